# The Debian package of the window programs and the headless runner (cpack -G DEB, or
# ./run package): what cmake --install puts under /usr, with the dependencies that
# dpkg-shlibdeps reads from the programs' libraries (dpkg-dev).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorkelan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "demo group's application form and information viewer of 1998")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "The demo group Vorkelan's application form (vorkelan-apply) and eight-page
information viewer (vorkelan-info) as they ran on MS-DOS with a VGA, on a small
virtual PC, each in a window of its own with a menu entry; and a headless
runner (vorkelan-headless) for scripts and screenshots.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "vorkelan <maintainers@vorkelan.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)  # see vorkelan_install_program
include(CPack)

# What Debian's policy asks of every package: its copyright file, and its changelog
# compressed with gzip -9n (a native package's is changelog.gz).
include(GNUInstallDirs)
set(vorkelan_doc ${CMAKE_INSTALL_DATADIR}/doc/vorkelan)
install(FILES ${CMAKE_SOURCE_DIR}/tools/debian/copyright DESTINATION ${vorkelan_doc})
find_program(GZIP_EXECUTABLE gzip)
if(GZIP_EXECUTABLE)
  set(changelog ${CMAKE_BINARY_DIR}/changelog.gz)
  add_custom_command(
    OUTPUT ${changelog}
    COMMAND ${GZIP_EXECUTABLE} -9n -c ${CMAKE_SOURCE_DIR}/tools/debian/changelog > ${changelog}
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/debian/changelog
    COMMENT "Compressing the Debian changelog")
  add_custom_target(vorkelan_changelog ALL DEPENDS ${changelog})
  install(FILES ${changelog} DESTINATION ${vorkelan_doc})
endif()
