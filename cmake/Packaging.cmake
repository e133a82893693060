# What an operator installs: the files beside the executables, and CPack's packages.
#
#   Linux:   cpack -G DEB   the panel, the simulated station, a desktop entry with its
#                           icon, a sample configuration and README.Debian
#
# scripts/package-deb builds the package and checks it (tests/packaging/check-deb.sh).

set(TARVIX_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
# Installing (and so packaging) builds nothing by itself: the package's targets are built
# by name first, and a build folder with the tests on does not build them all for it.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_PACKAGE_NAME tarvix-panel)
set(CPACK_PACKAGE_VENDOR "Tarvix")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Operator's control panel for Tarvix laser stations")
set(CPACK_STRIP_FILES ON)

if(NOT WIN32)
  include(GNUInstallDirs)
  set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/tarvix-panel)
  install(FILES ${TARVIX_PACKAGING_DIR}/tarvix-panel.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${TARVIX_PACKAGING_DIR}/tarvix-panel.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  # Bitmaps of the icon for desktops and menus that draw no SVG, rendered from it.
  find_program(TARVIX_RSVG_CONVERT rsvg-convert)
  if(TARVIX_RSVG_CONVERT)
    set(icon_sizes 48 256)
    set(icon_files)
    foreach(size IN LISTS icon_sizes)
      set(png ${CMAKE_BINARY_DIR}/icons/${size}/tarvix-panel.png)
      add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}
        COMMAND ${TARVIX_RSVG_CONVERT} -w ${size} -h ${size}
                ${TARVIX_PACKAGING_DIR}/tarvix-panel.svg -o ${png}
        DEPENDS ${TARVIX_PACKAGING_DIR}/tarvix-panel.svg
        COMMENT "Icon ${size}x${size}")
      list(APPEND icon_files ${png})
      install(FILES ${png}
              DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    add_custom_target(tarvix_icons ALL DEPENDS ${icon_files})
  endif()
  install(FILES ${TARVIX_PACKAGING_DIR}/tarvix-panel.ini DESTINATION ${doc_dir}/examples)
  install(FILES ${TARVIX_PACKAGING_DIR}/README.Debian DESTINATION ${doc_dir})

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tarvix Panel maintainers <maintainers@tarvix.example>")
  set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The libraries the executables link, with their versions, as dpkg-shlibdeps finds
  # them.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"The panel finds the station on a serial port, reads its identity, shapes its
window for the model, polls its status every second and turns every operator
action into commands on the line. tarvix-sim plays a station on a
pseudo-terminal, to try the panel without one.
.
Serial ports belong to the group dialout: add the operator to it
(sudo adduser <user> dialout) and log in again, or the panel finds no unit.
See /usr/share/doc/tarvix-panel/README.Debian.")
endif()

include(CPack)
