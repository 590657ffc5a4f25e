# SPDX-License-Identifier: MIT
# Runs in CPack after the installation into the staging folder and before the package is made:
# removes from every ELF file the sections that Debian's own tools remove, the compiler's .comment
# and the plain .note, which the start files bring in whatever the compiler is told.
file(GLOB_RECURSE files LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(file IN LISTS files)
    if(IS_SYMLINK "${file}")
        continue()
    endif()
    file(READ "${file}" magic LIMIT 4 HEX)
    if(NOT magic STREQUAL "7f454c46")
        continue()
    endif()
    execute_process(COMMAND "${CPACK_VELDRIN_STRIP}" --remove-section=.comment --remove-section=.note "${file}"
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "strip failed on ${file}")
    endif()
endforeach()
