# The framework compiled into a static library of its own, for the programs that link our code without
# the plug-in's copy of it. Its users see the modules' headers and switches but not their sources, so
# nothing that links it compiles the framework again.
function(nimbo_add_framework target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "MODULES;DEFINITIONS")
    add_library(${target} STATIC)
    target_link_libraries(${target} PRIVATE ${arg_MODULES} PUBLIC juce::juce_recommended_config_flags)
    target_compile_definitions(${target} PRIVATE ${arg_DEFINITIONS})
    # The framework's own sources: their warnings are not ours to mend.
    target_compile_options(${target} PRIVATE -w)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE TRUE)
    target_include_directories(${target} SYSTEM INTERFACE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} INTERFACE
        $<TARGET_GENEX_EVAL:${target},$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>>)
endfunction()
