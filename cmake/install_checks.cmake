# Checks of the installed files, run by ctest: the build is installed into a folder of its own,
# and the menu entry, the metainfo, the icons and the man pages there are validated.
find_program(WUSEL_DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
find_program(WUSEL_APPSTREAMCLI appstreamcli REQUIRED)
find_program(WUSEL_MAN man REQUIRED)

set(WUSEL_CHECK_PREFIX ${CMAKE_BINARY_DIR}/install-check)
add_test(NAME install_into_folder
         COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DPREFIX=${WUSEL_CHECK_PREFIX}
                 -P ${CMAKE_SOURCE_DIR}/cmake/check_install.cmake)
set_tests_properties(install_into_folder PROPERTIES FIXTURES_SETUP installed)

function(wusel_install_check name)
    add_test(NAME ${name} COMMAND ${ARGN})
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED installed)
endfunction()

set(quiet ${CMAKE_COMMAND} -P ${CMAKE_SOURCE_DIR}/cmake/check_quiet.cmake --)
set(quiet_errors ${CMAKE_COMMAND} -DSTDOUT=ALLOWED -P ${CMAKE_SOURCE_DIR}/cmake/check_quiet.cmake --)
set(share ${WUSEL_CHECK_PREFIX}/${CMAKE_INSTALL_DATADIR})
set(man ${WUSEL_CHECK_PREFIX}/${CMAKE_INSTALL_MANDIR}/man1)
wusel_install_check(man_page_headless ${CMAKE_COMMAND} -E env MANWIDTH=80 LC_ALL=C.UTF-8
                    ${quiet_errors} ${WUSEL_MAN} --warnings -l ${man}/wuselgarten-headless.1.gz)
if(TARGET wuselgarten)
    wusel_install_check(desktop_entry_valid
                        ${quiet} ${WUSEL_DESKTOP_FILE_VALIDATE}
                        ${share}/applications/${WUSEL_APP_ID}.desktop)
    wusel_install_check(metainfo_valid
                        ${WUSEL_APPSTREAMCLI} validate --no-net --strict
                        ${share}/metainfo/${WUSEL_APP_ID}.metainfo.xml)
    string(JOIN , sizes ${WUSEL_ICON_SIZES})
    wusel_install_check(icon_sizes
                        ${CMAKE_COMMAND} -DICONS=${share}/icons/hicolor -DSIZES=${sizes}
                        -P ${CMAKE_SOURCE_DIR}/cmake/check_icons.cmake)
    wusel_install_check(man_page_window ${CMAKE_COMMAND} -E env MANWIDTH=80 LC_ALL=C.UTF-8
                        ${quiet_errors} ${WUSEL_MAN} --warnings -l ${man}/wuselgarten.1.gz)
endif()

# The pictures in resources/ are what make-assets draws today.
add_test(NAME assets_match_their_generator
         COMMAND ${CMAKE_COMMAND} -DMAKE_ASSETS=$<TARGET_FILE:make-assets>
                 -DRESOURCES=${CMAKE_SOURCE_DIR}/resources -DOUT=${CMAKE_BINARY_DIR}/assets-check
                 -P ${CMAKE_SOURCE_DIR}/cmake/check_assets.cmake)

# The programs' own tests of --help and --version run the programs that were built.
if(TARGET wuselgarten)
    target_compile_definitions(wusel_tests PRIVATE WUSEL_WINDOW_PATH="$<TARGET_FILE:wuselgarten>")
endif()
