# Where `cmake --install` puts NIMBO: the system folders hosts scan, the app and the renderer, and the
# desktop entry, icon, AppStream metadata and manual pages of packaging/. scripts/package.sh installs
# into a staging root with the prefix /usr and makes the Debian package from it.
set(NIMBO_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

install(DIRECTORY ${NIMBO_VST3_BUNDLE} DESTINATION lib/vst3 USE_SOURCE_PERMISSIONS)
install(DIRECTORY ${NIMBO_LV2_BUNDLE} DESTINATION lib/lv2 USE_SOURCE_PERMISSIONS)
install(PROGRAMS $<TARGET_FILE:Nimbo_Standalone> DESTINATION bin RENAME nimbo)
install(TARGETS nimbo-render RUNTIME DESTINATION bin)

install(FILES ${NIMBO_PACKAGING_DIR}/audio.lum.nimbo.desktop DESTINATION share/applications)
install(FILES ${NIMBO_PACKAGING_DIR}/audio.lum.nimbo.metainfo.xml DESTINATION share/metainfo)
install(FILES ${NIMBO_PACKAGING_DIR}/nimbo.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${NIMBO_PACKAGING_DIR}/nimbo.1 ${NIMBO_PACKAGING_DIR}/nimbo-render.1 DESTINATION share/man/man1)
