# The Debian package (CPack's DEB generator) and the software centre's metainfo.
# scripts/package builds quillmark_<version>_amd64.deb from a Release build without tests.

set(QUILLMARK_APPSTREAM_ID "example.varnok.quillmark"
    CACHE STRING "The AppStream component id (names data/<id>.metainfo.xml)")
install(FILES ${PROJECT_SOURCE_DIR}/data/${QUILLMARK_APPSTREAM_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmark)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR varnok)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Benchmark Crysis and Crysis Warhead unattended")
set(CPACK_PACKAGE_INSTALL_DIRECTORY quillmark)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER
    "Quillmark maintainers <maintainers@users.noreply.c-seed-cfd8c846.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION
    "Quillmark queues benchmark jobs of Crysis and Crysis Warhead (quality levels, resolution,\n\
anti-aliasing, DirectX level, runs, time of day and more), starts the game for each, watches it\n\
and shows the average frame rates and play times of every run. Finished jobs are kept in a\n\
results history in CSV.")
# The run-time libraries, computed by dpkg-shlibdeps from what the program links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# (Qt's X11 platform plugin, loaded at run time, is part of libqt6gui6 and brings its own.)

include(CPack)
