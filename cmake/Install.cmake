# What `cmake --install` puts below the prefix: the tool in bin/, the stub files in
# share/glimmerfold/ (gf_pack_stub), and what the desktop needs to offer the tool and open
# project files with it. The tool sees the desktop entry and the MIME package there and then
# registers nothing per user.

install(TARGETS glimmerfold RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${PROJECT_SOURCE_DIR}/data/glimmerfold-sca.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
# The tips and the help manual, where toolDataPath() finds them from bin/.
install(FILES ${PROJECT_SOURCE_DIR}/data/tips.txt
        DESTINATION ${CMAKE_INSTALL_DATADIR}/glimmerfold)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/help
        DESTINATION ${CMAKE_INSTALL_DATADIR}/glimmerfold)

# The application icon and the project-file icon, scalable and in every drawn size.
install(FILES ${PROJECT_SOURCE_DIR}/data/glimmerfold.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/data/application-x-glimmerfold-project.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes)
file(GLOB GF_ICON_SIZES RELATIVE ${PROJECT_SOURCE_DIR}/data/icons
     ${PROJECT_SOURCE_DIR}/data/icons/*x*)
foreach(size ${GF_ICON_SIZES})
  install(FILES ${PROJECT_SOURCE_DIR}/data/icons/${size}/glimmerfold.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
  install(FILES ${PROJECT_SOURCE_DIR}/data/icons/${size}/application-x-glimmerfold-project.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/mimetypes)
endforeach()

# The manual page of the command line, compressed as Debian keeps manual pages, and the
# AppStream description that software centres show.
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/glimmerfold.1.gz
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/data/glimmerfold.1 > ${PROJECT_BINARY_DIR}/glimmerfold.1.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/data/glimmerfold.1
  COMMENT "Compressing the manual page")
add_custom_target(gf_manual_page ALL DEPENDS ${PROJECT_BINARY_DIR}/glimmerfold.1.gz)
install(FILES ${PROJECT_BINARY_DIR}/glimmerfold.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/data/org.example.glimmerfold.Glimmerfold.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The licence of the tool, and the licence texts of the libraries its players carry into every
# screen saver it builds.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/glimmerfold
        RENAME copyright)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/licences
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/glimmerfold)

# The desktop entry starts the tool by its full path, which is known only once the prefix is:
# `cmake --install --prefix DIR` may choose another one than the configure step did. So it is
# written at install time, straight into its place.
install(CODE "
  set(bin \"${CMAKE_INSTALL_BINDIR}\")
  if(NOT IS_ABSOLUTE \"\${bin}\")
    set(bin \"\${CMAKE_INSTALL_PREFIX}/\${bin}\")
  endif()
  set(data \"${CMAKE_INSTALL_DATADIR}\")
  if(NOT IS_ABSOLUTE \"\${data}\")
    set(data \"\${CMAKE_INSTALL_PREFIX}/\${data}\")
  endif()
  set(GF_PROGRAM \"\${bin}/glimmerfold\")
  set(GF_DISPLAY_NAME \"${PROJECT_NAME}\")
  set(entry \"\$ENV{DESTDIR}\${data}/applications/glimmerfold.desktop\")
  message(STATUS \"Installing: \${entry}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/data/glimmerfold.desktop.in\" \"\${entry}\" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${entry}\")
")
