# nimbo_core: the instrument's code plus one compiled copy of the JUCE modules (with VST3 and LV2 hosting),
# shared by the tests, the benchmarks and the command-line tools so the framework compiles once.
add_library(nimbo_core STATIC ${NIMBO_SOURCES})

target_include_directories(nimbo_core PUBLIC ${PROJECT_SOURCE_DIR}/source)

target_link_libraries(nimbo_core
    PRIVATE
        ${NIMBO_JUCE_MODULES}
        # Debian's juce_graphics decodes images with the system libpng and libjpeg.
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS
    PUBLIC
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS # Debian's JUCE decodes images with the system libraries
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)

target_compile_definitions(nimbo_core
    PUBLIC
        ${NIMBO_JUCE_DEFINITIONS}
        JUCE_STANDALONE_APPLICATION=1
        JUCE_PLUGINHOST_VST3=1
        JUCE_PLUGINHOST_LV2=1
        JUCE_MODAL_LOOPS_PERMITTED=1)

# Consumers must see the framework exactly as nimbo_core compiled it (debug switches, module flags),
# or the framework's classes would differ in layout between the two.
foreach(module IN LISTS NIMBO_JUCE_MODULES)
    target_compile_definitions(nimbo_core INTERFACE $<TARGET_PROPERTY:${module},INTERFACE_COMPILE_DEFINITIONS>)
endforeach()

# The module sources stay private to nimbo_core; consumers get only their headers.
target_include_directories(nimbo_core SYSTEM INTERFACE $<TARGET_PROPERTY:nimbo_core,INCLUDE_DIRECTORIES>)

set_target_properties(nimbo_core PROPERTIES
    POSITION_INDEPENDENT_CODE TRUE
    VISIBILITY_INLINES_HIDDEN TRUE
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)
