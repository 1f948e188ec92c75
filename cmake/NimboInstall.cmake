# What a desktop and its users need beside the bundles, the app and the renderer (installed where they
# are built): the menu entry, the icon, AppStream metadata and the manual pages. scripts/package.sh
# installs it all into a staging root with the prefix /usr and makes the Debian package from it.
set(NIMBO_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

install(FILES ${NIMBO_PACKAGING_DIR}/audio.lum.nimbo.desktop DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES ${NIMBO_PACKAGING_DIR}/audio.lum.nimbo.metainfo.xml DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES ${NIMBO_PACKAGING_DIR}/nimbo.svg DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
install(FILES ${NIMBO_PACKAGING_DIR}/nimbo.1 ${NIMBO_PACKAGING_DIR}/nimbo-render.1 DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
# The well-known scales and mappings that come with the instrument, where the editor's settings menu
# looks beside the user's own tuning folder.
install(DIRECTORY ${NIMBO_PACKAGING_DIR}/tunings/ DESTINATION "${CMAKE_INSTALL_DATADIR}/LUM/NIMBO/Tunings")
