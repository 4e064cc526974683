# The software centre's metainfo. The Debian package itself is built from debian/ with
# dpkg-buildpackage (scripts/package), which installs what the install rules name.

set(QUILLMARK_APPSTREAM_ID "example.varnok.quillmark"
    CACHE STRING "The AppStream component id (names data/<id>.metainfo.xml)")
install(FILES ${PROJECT_SOURCE_DIR}/data/${QUILLMARK_APPSTREAM_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
