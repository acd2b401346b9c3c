# The Debian package, made by CPack from the installed files (./dev package).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wuselgarten)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Wuselgarten developers")
set(CPACK_PACKAGE_CONTACT "The Wuselgarten developers <wuselgarten@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ant colony simulation on a sandy field")
set(CPACK_PACKAGE_DESCRIPTION "\
Two thousand ants walk over a sandy field, starting out as the word “Ameisen”.
They look for food, carry it home to their nests and tell the ants they meet
how recently they were at the place the other one seeks. With the mouse one
sets stones, food sources and nest entrances, scares ants away and removes
objects, and the side panel sets the number of ants, their randomness and
their speed. The user interface is German.

The package also holds wuselgarten-headless, which runs the same deterministic
simulation without a window from a scenario file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The programs are stripped as Debian's own packages are, without their debugging data and without
# the compilers' notes.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/strip_programs.cmake)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${WUSEL_HOMEPAGE})
# The libraries (Qt 6 Widgets and Charts among them) come from dpkg-shlibdeps; the fonts are
# found at run time through fontconfig:
# Terminus for the start word, DejaVu Sans for the window's texts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-terminus-otb, fonts-dejavu-core")

include(CPack)

# A new screenshot for the metainfo, taken by the window itself under a virtual X server:
# cmake --build build --target screenshot
if(TARGET wuselgarten)
    add_custom_target(screenshot
        COMMAND xvfb-run --auto-servernum "--server-args=-screen 0 1024x768x24"
                $<TARGET_FILE:wuselgarten> --screenshot ${WUSEL_PACKAGING_DIR}/screenshot.png
                --screenshot-after 40
        DEPENDS wuselgarten
        COMMENT "Taking the screenshot of the window"
        VERBATIM)
endif()
