# The product: the VST3 bundle (the reference), an LV2 bundle and a Standalone app link the shared code
# target Nimbo, our code and the framework as they ship. The tests, benchmarks and tools link the same
# compiled objects of ours (through nimbo_core), so what they test is what ships.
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

target_include_directories(Nimbo PUBLIC ${PROJECT_SOURCE_DIR}/source)

# One set of definitions for the plug-in and everything that links it. The editor's dialogs and the tests
# run modal loops; the Standalone app plays through JACK as well as ALSA (libjack is opened at run time,
# so the app still starts without it).
target_compile_definitions(Nimbo PUBLIC
    ${NIMBO_JUCE_DEFINITIONS}
    JUCE_JACK=1
    JUCE_MODAL_LOOPS_PERMITTED=1)

# Every XML file is checked by Debian's expat, which parses without recursion, before the framework's
# reader sees it (source/files/XmlCheck).
find_package(PkgConfig REQUIRED)
pkg_check_modules(EXPAT REQUIRED IMPORTED_TARGET expat)

# Our code around the sound pieces, compiled once with the plug-in's switches for the plug-in and the
# test programs alike.
add_library(nimbo_code OBJECT ${NIMBO_SOURCES})
target_include_directories(nimbo_code PUBLIC ${PROJECT_SOURCE_DIR}/source)
# The framework's headers are system headers to our code; our own are not.
target_include_directories(nimbo_code SYSTEM PRIVATE
    $<FILTER:$<TARGET_PROPERTY:Nimbo,INCLUDE_DIRECTORIES>,EXCLUDE,^${PROJECT_SOURCE_DIR}/source$>)
target_compile_definitions(nimbo_code PRIVATE $<TARGET_GENEX_EVAL:Nimbo,$<TARGET_PROPERTY:Nimbo,COMPILE_DEFINITIONS>>)
target_link_libraries(nimbo_code PRIVATE juce::juce_recommended_config_flags juce::juce_recommended_warning_flags PkgConfig::EXPAT)
set_target_properties(nimbo_code PROPERTIES
    POSITION_INDEPENDENT_CODE TRUE
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN TRUE)

target_sources(Nimbo PRIVATE $<TARGET_OBJECTS:nimbo_code> $<TARGET_OBJECTS:lum_syn>)

target_link_libraries(Nimbo
    PRIVATE
        ${NIMBO_JUCE_MODULES}
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS # Debian's JUCE decodes images with the system libraries
        nimbo_juce_processors
        PkgConfig::EXPAT
    PUBLIC
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)

# Debian's JUCE defines the LV2 URI as the plug-in's name before it reads the URI generated from LV2URI,
# which gives a URI with a space that no LV2 host can load; the wrapper must get ours directly.
get_target_property(NIMBO_LV2_URI Nimbo JUCE_LV2URI)
target_compile_definitions(Nimbo_LV2 PRIVATE JucePlugin_LV2URI="${NIMBO_LV2_URI}")

nimbo_compile_patched_wrappers(Nimbo)

# The app starts through our own application class, which checks its settings file first and follows
# the desktop's fractional scale.
target_sources(Nimbo_Standalone PRIVATE ${PROJECT_SOURCE_DIR}/source/app/NimboApp.cpp)
target_compile_definitions(Nimbo_Standalone PRIVATE JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=1)
# It reads the desktop's Xft.dpi from the X server itself.
target_link_libraries(Nimbo_Standalone PRIVATE X11)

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

# nimbo_core: our code as the tests, benchmarks and tools use it, the same objects as the plug-in's, with
# the framework's libraries the plug-in links but for juce_audio_processors, which here also hosts
# plug-ins: they load the built bundles through the framework's VST3 and LV2 hosting, which the shipped
# bundles never carry.
add_library(nimbo_core STATIC $<TARGET_OBJECTS:nimbo_code> $<TARGET_OBJECTS:lum_syn>)
target_include_directories(nimbo_core PUBLIC ${PROJECT_SOURCE_DIR}/source)
target_compile_definitions(nimbo_core PUBLIC $<TARGET_GENEX_EVAL:Nimbo,$<TARGET_PROPERTY:Nimbo,COMPILE_DEFINITIONS>>)
target_link_libraries(nimbo_core PUBLIC ${NIMBO_JUCE_MODULES} nimbo_juce_processors_hosting juce::juce_recommended_warning_flags
    PkgConfig::EXPAT)

include(GNUInstallDirs)
install(DIRECTORY "${NIMBO_VST3_BUNDLE}" DESTINATION "${CMAKE_INSTALL_LIBDIR}/vst3" USE_SOURCE_PERMISSIONS)
install(DIRECTORY "${NIMBO_LV2_BUNDLE}" DESTINATION "${CMAKE_INSTALL_LIBDIR}/lv2" USE_SOURCE_PERMISSIONS)
install(PROGRAMS $<TARGET_FILE:Nimbo_Standalone> DESTINATION "${CMAKE_INSTALL_BINDIR}" RENAME nimbo)
