# lum::syn, the sound pieces, as a library of their own: they see the framework's core and audio
# buffers and nothing else, so plug-in or window code cannot creep in. The plug-in and the test
# programs take its objects; its own tests link it with those two modules' libraries alone and run
# without a display.
add_library(lum_syn OBJECT ${NIMBO_SYN_SOURCES})
target_include_directories(lum_syn PUBLIC ${PROJECT_SOURCE_DIR}/source)
target_compile_definitions(lum_syn PUBLIC ${NIMBO_JUCE_DEFINITIONS})
target_link_libraries(lum_syn PUBLIC nimbo_juce_core nimbo_juce_audio_basics juce::juce_recommended_warning_flags)
set_target_properties(lum_syn PROPERTIES
    POSITION_INDEPENDENT_CODE TRUE
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN TRUE)
