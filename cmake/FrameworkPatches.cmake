# Faults in the framework's plug-in wrappers are mended without touching Debian's package: the plug-in
# client module is copied into the build tree, cmake/patches/NNNN-*.patch are applied to the copy in
# name order, and every format's wrapper compiles the copy. A patch that no longer applies (a framework
# upgrade changed the text it expects) stops the configure step with the patch's name.

set(NIMBO_PATCHED_MODULES "${CMAKE_BINARY_DIR}/patched-juce")
set(nimbo_patched_client "${NIMBO_PATCHED_MODULES}/juce_audio_plugin_client")

file(GLOB nimbo_framework_patches CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/cmake/patches/*.patch")
list(SORT nimbo_framework_patches)
# An edited patch configures again, so that the copy follows it.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${nimbo_framework_patches})

get_target_property(nimbo_juce_modules juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
set(nimbo_pristine_client "${nimbo_juce_modules}/juce_audio_plugin_client")

# The copy is redone only when the series or the framework changes, so the wrappers are not recompiled
# on every configure.
set(nimbo_patch_stamp "framework ${JUCE_VERSION} at ${nimbo_pristine_client}")
foreach(patch_file IN LISTS nimbo_framework_patches)
    file(SHA256 "${patch_file}" patch_hash)
    string(APPEND nimbo_patch_stamp "\n${patch_file} ${patch_hash}")
endforeach()

set(nimbo_stamp_file "${NIMBO_PATCHED_MODULES}/series.stamp")
set(nimbo_old_stamp "")
if(EXISTS "${nimbo_stamp_file}")
    file(READ "${nimbo_stamp_file}" nimbo_old_stamp)
endif()

if(NOT nimbo_old_stamp STREQUAL nimbo_patch_stamp)
    find_program(NIMBO_PATCH_PROGRAM patch REQUIRED)
    file(REMOVE_RECURSE "${NIMBO_PATCHED_MODULES}")
    file(COPY "${nimbo_pristine_client}" DESTINATION "${NIMBO_PATCHED_MODULES}")
    foreach(patch_file IN LISTS nimbo_framework_patches)
        get_filename_component(patch_name "${patch_file}" NAME)
        execute_process(
            COMMAND "${NIMBO_PATCH_PROGRAM}" -p1 --forward --fuzz=0 --batch --no-backup-if-mismatch
                    -d "${NIMBO_PATCHED_MODULES}" -i "${patch_file}"
            RESULT_VARIABLE patch_result
            OUTPUT_VARIABLE patch_output
            ERROR_VARIABLE patch_output)
        if(NOT patch_result EQUAL 0)
            file(REMOVE_RECURSE "${NIMBO_PATCHED_MODULES}")
            message(FATAL_ERROR "Framework patch ${patch_name} no longer applies to ${nimbo_pristine_client}:\n"
                                "${patch_output}")
        endif()
        message(STATUS "Framework patch applied: ${patch_name}")
    endforeach()
    file(WRITE "${nimbo_stamp_file}" "${nimbo_patch_stamp}")
endif()

# The wrappers' sources include their format's files by relative path, so pointing the sources at the
# copy is enough for every included file to come from it.
foreach(kind IN ITEMS VST3 LV2 Standalone)
    get_target_property(wrapper_sources juce_audio_plugin_client_${kind} INTERFACE_SOURCES)
    list(TRANSFORM wrapper_sources REPLACE "^${nimbo_pristine_client}/" "${nimbo_patched_client}/")
    set_target_properties(juce_audio_plugin_client_${kind} PROPERTIES INTERFACE_SOURCES "${wrapper_sources}")
endforeach()

# The copy also comes first in a wrapper's include path, so that a header the module includes by its
# module path is the same file as the one it includes by relative path: compilers that tell files apart
# by path, as clang does, would otherwise read both and find every definition twice.
function(nimbo_compile_patched_wrappers shared_code_target)
    foreach(kind IN ITEMS VST3 LV2 Standalone)
        target_include_directories(${shared_code_target}_${kind} BEFORE PRIVATE "${NIMBO_PATCHED_MODULES}")
    endforeach()
endfunction()
