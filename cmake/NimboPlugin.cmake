include(${CMAKE_CURRENT_LIST_DIR}/FrameworkPatches.cmake)

# The product, and the one compiled copy of our code and the framework: the VST3 bundle (the reference),
# an LV2 bundle and a Standalone app link the shared code target Nimbo, and so do the tests, benchmarks
# and tools (through nimbo_core), so what they test is what ships.
juce_add_plugin(Nimbo
    PRODUCT_NAME "Nimbo"
    PLUGIN_NAME "LUM NIMBO"
    COMPANY_NAME "LUM Audio"
    COMPANY_WEBSITE ""
    COMPANY_EMAIL ""
    VERSION ${PROJECT_VERSION}
    PLUGIN_MANUFACTURER_CODE Lumv
    PLUGIN_CODE Lni1
    FORMATS VST3 LV2 Standalone
    LV2URI "urn:lum-audio:nimbo"
    IS_SYNTH TRUE
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    VST3_CATEGORIES Instrument Synth
    COPY_PLUGIN_AFTER_BUILD ${NIMBO_COPY_PLUGIN_AFTER_BUILD}
    VST3_COPY_DIR "$ENV{HOME}/.vst3"
    LV2_COPY_DIR "$ENV{HOME}/.lv2")

target_sources(Nimbo PRIVATE ${NIMBO_SOURCES})
target_include_directories(Nimbo PUBLIC ${PROJECT_SOURCE_DIR}/source)

# One set of definitions for the plug-in and everything that links it. The tests host the bundles
# through the framework's VST3 and LV2 hosting and run modal loops; the Standalone app plays through
# JACK as well as ALSA (libjack is opened at run time, so the app still starts without it).
target_compile_definitions(Nimbo PUBLIC
    ${NIMBO_JUCE_DEFINITIONS}
    JUCE_JACK=1
    JUCE_PLUGINHOST_VST3=1
    JUCE_PLUGINHOST_LV2=1
    JUCE_MODAL_LOOPS_PERMITTED=1)

target_link_libraries(Nimbo
    PRIVATE
        ${NIMBO_JUCE_MODULES}
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS # Debian's JUCE decodes images with the system libraries
    PUBLIC
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)

# Debian's JUCE defines the LV2 URI as the plug-in's name before it reads the URI generated from LV2URI,
# which gives a URI with a space that no LV2 host can load; the wrapper must get ours directly.
get_target_property(NIMBO_LV2_URI Nimbo JUCE_LV2URI)
target_compile_definitions(Nimbo_LV2 PRIVATE JucePlugin_LV2URI="${NIMBO_LV2_URI}")

nimbo_compile_patched_wrappers(Nimbo)

# The framework's headers are system headers to our code, and its own sources compile without
# warnings: a clean build prints only ours.
set(nimbo_framework_targets juce_audio_plugin_client juce_audio_plugin_client_utils)
foreach(module IN LISTS NIMBO_JUCE_MODULES ITEMS VST3 LV2 Standalone)
    string(REGEX REPLACE "^(VST3|LV2|Standalone)$" "juce_audio_plugin_client_\\1" module "${module}")
    string(REPLACE "juce::" "" module "${module}")
    list(APPEND nimbo_framework_targets ${module})
endforeach()
foreach(module IN LISTS nimbo_framework_targets)
    set_target_properties(${module} PROPERTIES SYSTEM TRUE)
    get_target_property(module_sources ${module} INTERFACE_SOURCES)
    if(module_sources)
        set_source_files_properties(${module_sources} TARGET_DIRECTORY Nimbo PROPERTIES COMPILE_OPTIONS -w)
    endif()
endforeach()

# A bundle shows its host the format's entry points and nothing else: the framework's own copies of
# lilv, serd, sord and sratom inside the LV2 must never stand in for the ones an LV2 host loads.
target_link_options(Nimbo_VST3 PRIVATE "-Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/exports/vst3.map")
target_link_options(Nimbo_LV2 PRIVATE "-Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/exports/lv2.map")
set_property(TARGET Nimbo_VST3 APPEND PROPERTY LINK_DEPENDS "${PROJECT_SOURCE_DIR}/cmake/exports/vst3.map")
set_property(TARGET Nimbo_LV2 APPEND PROPERTY LINK_DEPENDS "${PROJECT_SOURCE_DIR}/cmake/exports/lv2.map")

# A sanitizer's run-time lives in the executable that loads a bundle, not in the bundle itself.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
    target_link_options(Nimbo_VST3 PRIVATE -Wl,-z,undefs)
    target_link_options(Nimbo_LV2 PRIVATE -Wl,-z,undefs)
endif()

get_target_property(NIMBO_VST3_BUNDLE Nimbo_VST3 JUCE_PLUGIN_ARTEFACT_FILE)
get_target_property(NIMBO_LV2_BUNDLE Nimbo_LV2 JUCE_PLUGIN_ARTEFACT_FILE)

# nimbo_core: the shared code as the tests, benchmarks and tools use it. They see the framework's
# headers exactly as Nimbo compiled them (the same switches, so the same class layouts) but compile
# none of its sources again.
add_library(nimbo_core INTERFACE)
target_link_libraries(nimbo_core INTERFACE Nimbo)
target_include_directories(nimbo_core SYSTEM INTERFACE $<TARGET_PROPERTY:Nimbo,INCLUDE_DIRECTORIES>)
target_compile_definitions(nimbo_core INTERFACE
    $<FILTER:$<TARGET_PROPERTY:Nimbo,COMPILE_DEFINITIONS>,INCLUDE,^JucePlugin_Build_>)
# The modules' own switches reach only the target that compiles them; name them for their readers.
foreach(module IN LISTS NIMBO_JUCE_MODULES)
    string(REPLACE "juce::" "" module_name "${module}")
    target_compile_definitions(nimbo_core INTERFACE JUCE_MODULE_AVAILABLE_${module_name}=1)
endforeach()
target_compile_definitions(nimbo_core INTERFACE $<$<PLATFORM_ID:Linux>:LINUX=1>)

include(GNUInstallDirs)
install(DIRECTORY "${NIMBO_VST3_BUNDLE}" DESTINATION "${CMAKE_INSTALL_LIBDIR}/vst3" USE_SOURCE_PERMISSIONS)
install(DIRECTORY "${NIMBO_LV2_BUNDLE}" DESTINATION "${CMAKE_INSTALL_LIBDIR}/lv2" USE_SOURCE_PERMISSIONS)
install(PROGRAMS $<TARGET_FILE:Nimbo_Standalone> DESTINATION "${CMAKE_INSTALL_BINDIR}" RENAME nimbo)
