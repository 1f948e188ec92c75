include(${CMAKE_CURRENT_LIST_DIR}/FrameworkPatches.cmake)

# The product: the VST3 bundle (the reference), an LV2 bundle and a Standalone app from the same
# code. The bundles are copied into ~/.vst3 and ~/.lv2 after every build.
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
    COPY_PLUGIN_AFTER_BUILD TRUE
    VST3_COPY_DIR "$ENV{HOME}/.vst3"
    LV2_COPY_DIR "$ENV{HOME}/.lv2")

target_sources(Nimbo PRIVATE ${NIMBO_SOURCES})
target_include_directories(Nimbo PRIVATE ${PROJECT_SOURCE_DIR}/source)

# The Standalone app plays through JACK as well as ALSA; libjack is opened at run time, so the app
# still starts on a machine without it.
target_compile_definitions(Nimbo PUBLIC ${NIMBO_JUCE_DEFINITIONS} JUCE_JACK=1)

target_link_libraries(Nimbo
    PRIVATE
        ${NIMBO_JUCE_MODULES}
    PUBLIC
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)

# Debian's JUCE defines the LV2 URI as the plug-in's name before it reads the URI generated from LV2URI,
# which gives a URI with a space that no LV2 host can load; the wrapper must get ours directly.
get_target_property(NIMBO_LV2_URI Nimbo JUCE_LV2URI)
target_compile_definitions(Nimbo_LV2 PRIVATE JucePlugin_LV2URI="${NIMBO_LV2_URI}")

get_target_property(NIMBO_VST3_BUNDLE Nimbo_VST3 JUCE_PLUGIN_ARTEFACT_FILE)
get_target_property(NIMBO_LV2_BUNDLE Nimbo_LV2 JUCE_PLUGIN_ARTEFACT_FILE)
