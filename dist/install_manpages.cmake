# Runs at install time: fills the installed paths into the manual pages, gzips them as Debian wants
# (maximum compression, no time stamp) and installs them.
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(PROJECT_VERSION "${VELDRIN_VERSION}")
set(CMAKE_INSTALL_FULL_BINDIR "${prefix}/${VELDRIN_BINDIR}")
set(CMAKE_INSTALL_FULL_DOCDIR "${prefix}/${VELDRIN_DOCDIR}")
set(VELDRIN_FULL_MODULE_DIR "${prefix}/${VELDRIN_MODULE_DIR}")
set(VELDRIN_FULL_TRANSLATIONS_DIR "${prefix}/${VELDRIN_TRANSLATIONS_DIR}")

# One work folder per destination: installs into different places may run at the same time.
string(MD5 destination "$ENV{DESTDIR}${prefix}")
string(APPEND VELDRIN_MAN_WORK_DIR "/${destination}")
file(MAKE_DIRECTORY "${VELDRIN_MAN_WORK_DIR}")
# The English pages, and the Japanese ones beside them in the language's own folder (man/ja/man1);
# each language has its own key table and program places.
foreach(language en ja)
    if(language STREQUAL en)
        set(suffix "")
        set(folder "${prefix}/${VELDRIN_MANDIR}/man1")
    else()
        set(suffix ".${language}")
        set(folder "${prefix}/${VELDRIN_MANDIR}/${language}/man1")
    endif()
    file(READ "${VELDRIN_MAN_SOURCE_DIR}/settings-keys${suffix}.roff" VELDRIN_SETTINGS_KEYS)
    string(STRIP "${VELDRIN_SETTINGS_KEYS}" VELDRIN_SETTINGS_KEYS)
    file(READ "${VELDRIN_MAN_SOURCE_DIR}/program-places${suffix}.roff" VELDRIN_PROGRAM_PLACES)
    string(STRIP "${VELDRIN_PROGRAM_PLACES}" VELDRIN_PROGRAM_PLACES)
    file(MAKE_DIRECTORY "${VELDRIN_MAN_WORK_DIR}/${language}")
    set(pages)
    foreach(page veldrin veldrin-cli)
        configure_file("${VELDRIN_MAN_SOURCE_DIR}/${page}${suffix}.1.in" "${VELDRIN_MAN_WORK_DIR}/${language}/${page}.1"
                       @ONLY)
        execute_process(COMMAND gzip -9nf "${page}.1" WORKING_DIRECTORY "${VELDRIN_MAN_WORK_DIR}/${language}"
                        RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "gzip failed on ${language}/${page}.1")
        endif()
        list(APPEND pages "${VELDRIN_MAN_WORK_DIR}/${language}/${page}.1.gz")
    endforeach()
    file(INSTALL ${pages} DESTINATION "${folder}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()
