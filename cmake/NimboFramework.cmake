# The framework compiled once, with the plug-in's switches, for the plug-in's shared code, the tests and
# the tools alike: one static library per module, nimbo_juce_<module>, from the patched copies where
# there are some. The modules' own targets keep their headers, switches and system libraries but give
# up their sources, so that linking them compiles nothing. Each library is compiled with every module's
# switches, as the plug-in's shared code compiled them, but hands on only its own module's switches and
# libraries: the sound library's tests link the core and the audio buffers alone.
#
# juce_audio_processors alone is compiled twice: as the plug-in ships it (nimbo_juce_processors) and
# with VST3 and LV2 hosting for the programs that load the built bundles
# (nimbo_juce_processors_hosting). The hosting switches change no class outside that module's hosting
# formats. juce_audio_utils, which needs one of the two, is compiled once and archived into both.

include(${CMAKE_CURRENT_LIST_DIR}/FrameworkPatches.cmake)

function(nimbo_compile_framework_module target module kind)
    get_target_property(sources ${module} INTERFACE_SOURCES)
    add_library(${target} ${kind} ${sources})
    target_link_libraries(${target} PUBLIC juce::${module} juce::juce_recommended_config_flags)
    # Every module's switches, as the plug-in's shared code has them, but only this module's libraries.
    foreach(each IN LISTS NIMBO_JUCE_MODULES)
        target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:${each},INTERFACE_COMPILE_DEFINITIONS>)
    endforeach()
    target_compile_definitions(${target} PRIVATE $<TARGET_GENEX_EVAL:Nimbo,$<TARGET_PROPERTY:Nimbo,COMPILE_DEFINITIONS>>)
    # The framework's own sources and headers: their warnings are not ours to mend.
    target_compile_options(${target} PRIVATE -w)
    target_include_directories(${target} SYSTEM INTERFACE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
    set_target_properties(${target} PROPERTIES
        POSITION_INDEPENDENT_CODE TRUE
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN TRUE)
endfunction()

set(nimbo_framework_modules ${NIMBO_JUCE_MODULES})
list(TRANSFORM nimbo_framework_modules REPLACE "^juce::" "")
list(REMOVE_ITEM nimbo_framework_modules juce_audio_processors juce_audio_utils)

# The libraries of the modules a module depends on, so that the static libraries link in order.
function(nimbo_link_framework_dependencies target)
    foreach(module IN LISTS ARGN)
        get_target_property(dependencies ${module} INTERFACE_LINK_LIBRARIES)
        foreach(dependency IN LISTS dependencies)
            if(dependency IN_LIST nimbo_framework_modules)
                target_link_libraries(${target} PUBLIC nimbo_${dependency})
            endif()
        endforeach()
    endforeach()
endfunction()

foreach(module IN LISTS nimbo_framework_modules)
    nimbo_compile_framework_module(nimbo_${module} ${module} STATIC)
    nimbo_link_framework_dependencies(nimbo_${module} ${module})
endforeach()
# Debian's JUCE decodes images with the system libraries.
target_link_libraries(nimbo_juce_graphics PRIVATE juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
# On Linux the window code calls back into juce_gui_extra's window embedding.
target_link_libraries(nimbo_juce_gui_basics PUBLIC nimbo_juce_gui_extra)

nimbo_compile_framework_module(nimbo_juce_audio_utils juce_audio_utils OBJECT)
foreach(variant IN ITEMS processors processors_hosting)
    nimbo_compile_framework_module(nimbo_juce_${variant} juce_audio_processors STATIC)
    target_sources(nimbo_juce_${variant} PRIVATE $<TARGET_OBJECTS:nimbo_juce_audio_utils>)
    target_link_libraries(nimbo_juce_${variant} PUBLIC juce::juce_audio_utils)
    nimbo_link_framework_dependencies(nimbo_juce_${variant} juce_audio_processors juce_audio_utils)
endforeach()
target_compile_definitions(nimbo_juce_processors_hosting PUBLIC JUCE_PLUGINHOST_VST3=1 JUCE_PLUGINHOST_LV2=1)

foreach(module IN LISTS NIMBO_JUCE_MODULES)
    string(REPLACE "juce::" "" module "${module}")
    set_target_properties(${module} PROPERTIES INTERFACE_SOURCES "")
endforeach()
