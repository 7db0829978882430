# The tool as a Debian package: `cpack -G DEB` in the build folder (scripts/package.sh builds
# and runs it) makes glimmerfold_VERSION_ARCH.deb of what `cmake --install` puts below /usr.
# The libraries the tool links are found by dpkg-shlibdeps, and libheif, which it loads itself, is
# named; what it only loads at run time (sound and picture plugins, a font) is recommended.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glimmerfold)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Glimmerfold developers")
set(CPACK_PACKAGE_CONTACT "The Glimmerfold developers <glimmerfold@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "make slide-show screen savers from your pictures")
set(CPACK_PACKAGE_DESCRIPTION
    "Glimmerfold turns pictures into a slide-show screen saver with transitions, captions,\n"
    "pan and zoom, a splash picture and music: one file that runs on Linux with an X\n"
    "server or on Windows, alone or in a self-installing program. The show can also be\n"
    "made into a video.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://glimmerfold.example.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded when a HEIC or AVIF picture is first read, so dpkg-shlibdeps does not see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libheif1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "gstreamer1.0-plugins-good, qt6-image-formats-plugins, fonts-dejavu-core, ffmpeg")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver, gstreamer1.0-plugins-bad")
# Only the tool's own files: the build's other programs (tests, benchmarks) are not installed.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
