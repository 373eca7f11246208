# The Debian package of the window programs and the headless runner (cpack -G DEB, or
# ./run package): what cmake --install puts under /usr, with the dependencies that
# dpkg-shlibdeps reads from the programs' libraries (dpkg-dev).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorkelan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Vorkelan's application form and information viewer of 1998, rebuilt")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "The demo group Vorkelan's application form (vorkelan-apply) and eight-page
information viewer (vorkelan-info) as they ran on MS-DOS with a VGA, on a small
virtual PC, each in a window of its own with a menu entry; and a headless
runner (vorkelan-headless) for scripts and screenshots.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "vorkelan <vorkelan@invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
