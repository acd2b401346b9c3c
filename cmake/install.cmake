# Installing Wuselgarten as a desktop program: both programs, the menu entry, the icon at every
# size of the hicolor theme, the AppStream metainfo, the man pages and the documentation.
include(GNUInstallDirs)

# Who the program is to the desktop and to AppStream; the homepage also serves the screenshot.
set(WUSEL_APP_ID de.wuselgarten.Wuselgarten)
set(WUSEL_HOMEPAGE "https://wuselgarten.de" CACHE STRING "The program's homepage")
set(WUSEL_LICENSE GPL-3.0-or-later)
set(WUSEL_RELEASE_DATE 2026-12-21)
set(WUSEL_RELEASE_EPOCH 1797811200) # the release date's midnight UTC, for reproducible pages
set(WUSEL_ICON_SIZES 16 32 48 64 128 256)
set(WUSEL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/wuselgarten)
set(WUSEL_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS wuselgarten-headless RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(TARGET wuselgarten)
    install(TARGETS wuselgarten RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${WUSEL_PACKAGING_DIR}/${WUSEL_APP_ID}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    foreach(size IN LISTS WUSEL_ICON_SIZES)
        install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/wuselgarten-${size}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                RENAME wuselgarten.png)
    endforeach()

    # The metainfo names the screenshot's size, read from the picture's PNG header.
    file(READ ${WUSEL_PACKAGING_DIR}/screenshot.png header OFFSET 16 LIMIT 8 HEX)
    string(SUBSTRING "${header}" 0 8 width)
    string(SUBSTRING "${header}" 8 8 height)
    math(EXPR WUSEL_SCREENSHOT_WIDTH "0x${width}")
    math(EXPR WUSEL_SCREENSHOT_HEIGHT "0x${height}")
    configure_file(${WUSEL_PACKAGING_DIR}/${WUSEL_APP_ID}.metainfo.xml.in
                   ${CMAKE_BINARY_DIR}/packaging/${WUSEL_APP_ID}.metainfo.xml @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/${WUSEL_APP_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

# The man pages are made from each program's --help and --version by help2man, and installed
# compressed. The window's page is German: help2man reads its German help under a German locale
# where there is one, and gives the page German headings then.
find_program(WUSEL_HELP2MAN help2man REQUIRED)
find_program(WUSEL_GZIP gzip REQUIRED)
execute_process(COMMAND locale -a OUTPUT_VARIABLE locales ERROR_QUIET)
if(locales MATCHES "(^|\n)de_DE\\.(utf8|UTF-8)(\n|$)")
    set(WUSEL_GERMAN_LOCALE de_DE.UTF-8)
else()
    set(WUSEL_GERMAN_LOCALE C.UTF-8)
endif()

function(wusel_man_page program locale description)
    set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
    add_custom_command(
        OUTPUT ${page} ${page}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
        COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${WUSEL_RELEASE_EPOCH}
                ${WUSEL_HELP2MAN} --no-info --locale=${locale} --name=${description}
                --output=${page} $<TARGET_FILE:${program}>
        COMMAND ${WUSEL_GZIP} -9 -n -k -f ${page}
        DEPENDS ${program}
        COMMENT "Writing the man page of ${program}"
        VERBATIM)
    add_custom_target(${program}-man ALL DEPENDS ${page} ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

wusel_man_page(wuselgarten-headless C.UTF-8 "run the Wuselgarten ant colony from a scenario file")
if(TARGET wuselgarten)
    wusel_man_page(wuselgarten ${WUSEL_GERMAN_LOCALE} "eine Ameisenkolonie im Fenster")
endif()

# The documentation: the README with the reference it links to, the licence terms and the
# changelog in Debian's format.
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${WUSEL_PACKAGING_DIR}/changelog
            ${CMAKE_BINARY_DIR}/packaging/changelog
    COMMAND ${WUSEL_GZIP} -9 -n -f ${CMAKE_BINARY_DIR}/packaging/changelog
    DEPENDS ${WUSEL_PACKAGING_DIR}/changelog
    VERBATIM)
add_custom_target(wusel-changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${WUSEL_PACKAGING_DIR}/copyright
              ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${WUSEL_DOC_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION ${WUSEL_DOC_DIR}/docs)
