# Faults in the framework are mended without touching Debian's package: each module that one of
# cmake/patches/NNNN-*.patch touches is copied into the build tree, the patches are applied to the
# copies in name order, and the targets compile the copies. A patch that no longer applies (a framework
# upgrade changed the text it expects) stops the configure step with the patch's name.

set(NIMBO_PATCHED_MODULES "${CMAKE_BINARY_DIR}/patched-juce")

file(GLOB nimbo_framework_patches CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/cmake/patches/*.patch")
list(SORT nimbo_framework_patches)
# An edited patch configures again, so that the copy follows it.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${nimbo_framework_patches})

get_target_property(nimbo_juce_modules juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)

# The modules the series touches, named by the paths its patches write to.
set(nimbo_patched_module_names "")
foreach(patch_file IN LISTS nimbo_framework_patches)
    file(STRINGS "${patch_file}" written REGEX "^\\+\\+\\+ b/juce_[a-z0-9_]+/")
    list(TRANSFORM written REPLACE "^\\+\\+\\+ b/(juce_[a-z0-9_]+)/.*$" "\\1")
    list(APPEND nimbo_patched_module_names ${written})
endforeach()
list(REMOVE_DUPLICATES nimbo_patched_module_names)

# The copies are redone only when the series or the framework changes, so their users are not
# recompiled on every configure.
set(nimbo_patch_stamp "framework ${JUCE_VERSION} at ${nimbo_juce_modules}")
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
    foreach(module IN LISTS nimbo_patched_module_names)
        file(COPY "${nimbo_juce_modules}/${module}" DESTINATION "${NIMBO_PATCHED_MODULES}")
    endforeach()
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
            message(FATAL_ERROR "Framework patch ${patch_name} no longer applies to ${nimbo_juce_modules}:\n"
                                "${patch_output}")
        endif()
        message(STATUS "Framework patch applied: ${patch_name}")
    endforeach()
    file(WRITE "${nimbo_stamp_file}" "${nimbo_patch_stamp}")
endif()

# A module's sources include its files by relative path, so pointing the sources at the copy is enough
# for every included file to come from it. The plug-in client's sources are its format wrappers.
foreach(module IN LISTS nimbo_patched_module_names)
    set(users ${module})
    if(module STREQUAL "juce_audio_plugin_client")
        set(users juce_audio_plugin_client_VST3 juce_audio_plugin_client_LV2 juce_audio_plugin_client_Standalone)
    endif()
    foreach(user IN LISTS users)
        get_target_property(user_sources ${user} INTERFACE_SOURCES)
        list(TRANSFORM user_sources REPLACE "^${nimbo_juce_modules}/${module}/" "${NIMBO_PATCHED_MODULES}/${module}/")
        set_target_properties(${user} PROPERTIES INTERFACE_SOURCES "${user_sources}")
    endforeach()
endforeach()

# The copy also comes first in a wrapper's include path, so that a header the module includes by its
# module path is the same file as the one it includes by relative path: compilers that tell files apart
# by path, as clang does, would otherwise read both and find every definition twice.
function(nimbo_compile_patched_wrappers shared_code_target)
    foreach(kind IN ITEMS VST3 LV2 Standalone)
        target_include_directories(${shared_code_target}_${kind} BEFORE PRIVATE "${NIMBO_PATCHED_MODULES}")
    endforeach()
endfunction()
