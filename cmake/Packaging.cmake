# What an operator installs: the files beside the executables, and CPack's packages.
#
#   Linux:   cpack -G DEB   the panel, the simulated station, a desktop entry with its
#                           icon, AppStream metadata, manual pages, a sample
#                           configuration, README.Debian, the copyright file and the
#                           changelog
#   Windows: cpack -G NSIS  an installer of the panel with the Qt and MinGW DLLs and the
#                           Qt plugins it needs, a Start-menu entry, an uninstaller and a
#                           sample configuration; `cmake --install` alone gives the same
#                           runnable folder
#
# scripts/package-deb builds the Debian package and checks it
# (tests/packaging/check-deb.sh); scripts/windows-panel builds the Windows ones.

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
  # The desktop entry is named by the AppStream id (com.tarvix.panel), as the metadata's
  # launchable names it.
  install(FILES ${TARVIX_PACKAGING_DIR}/com.tarvix.panel.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${TARVIX_PACKAGING_DIR}/com.tarvix.panel.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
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

  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tarvix Panel maintainers <maintainers@tarvix.example>")

  # What Debian asks of every package: a machine-readable copyright file, made from the
  # LICENSE file (its copyright line and its licence text, each paragraph of the text
  # indented and a lone "." between them), and the changelog and the manual pages
  # compressed as Debian compresses them (gzip -9n: neither name nor time inside, so
  # every build gives the same bytes).
  set(deb_docs ${CMAKE_BINARY_DIR}/debian-docs)
  file(READ ${CMAKE_SOURCE_DIR}/LICENSE license)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
  if(NOT license MATCHES "Copyright \\(c\\) ([^\n]+)\n")
    message(FATAL_ERROR "LICENSE has no \"Copyright (c) YEARS HOLDER\" line")
  endif()
  set(TARVIX_COPYRIGHT "${CMAKE_MATCH_1}")
  string(FIND "${license}" "Permission is hereby granted" text_start)
  if(text_start LESS 0)
    message(FATAL_ERROR "LICENSE holds no MIT licence text")
  endif()
  string(SUBSTRING "${license}" ${text_start} -1 license_text)
  string(STRIP "${license_text}" license_text)
  string(REGEX REPLACE "\n\n+" "\n.\n" license_text "${license_text}")
  string(REPLACE "\n" "\n " license_text " ${license_text}")
  set(TARVIX_LICENSE_TEXT "${license_text}")
  set(TARVIX_MAINTAINER "${CPACK_DEBIAN_PACKAGE_MAINTAINER}")
  configure_file(${TARVIX_PACKAGING_DIR}/copyright.in ${deb_docs}/copyright @ONLY)
  install(FILES ${deb_docs}/copyright DESTINATION ${doc_dir})

  find_program(TARVIX_GZIP gzip REQUIRED)
  set(compressed)
  foreach(source IN ITEMS changelog man/tarvix-panel.1 man/tarvix-sim.1)
    get_filename_component(name ${source} NAME)
    add_custom_command(OUTPUT ${deb_docs}/${name}.gz
      COMMAND ${CMAKE_COMMAND} -E copy ${TARVIX_PACKAGING_DIR}/${source} ${deb_docs}/${name}
      COMMAND ${TARVIX_GZIP} -9nf ${deb_docs}/${name}
      DEPENDS ${TARVIX_PACKAGING_DIR}/${source}
      COMMENT "Compressing ${name}"
      VERBATIM)
    list(APPEND compressed ${deb_docs}/${name}.gz)
  endforeach()
  add_custom_target(tarvix_deb_docs ALL DEPENDS ${compressed})
  install(FILES ${deb_docs}/changelog.gz DESTINATION ${doc_dir})
  install(FILES ${deb_docs}/tarvix-panel.1.gz ${deb_docs}/tarvix-sim.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The libraries the executables link, with their versions, as dpkg-shlibdeps finds
  # them.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The panel opens its window through Qt's platform plugin for X11 (xcb), which Qt loads
  # at run time, so dpkg-shlibdeps does not see it: the package that holds it is named
  # here, as this machine's dpkg knows it. Debian 12 keeps the plugin in libqt6gui6
  # itself, which shlibdeps names already (with its version); a release that moves it
  # into a package of its own (such as qt6-qpa-plugins, which libqt6gui6 only
  # recommends) gets that package named, or an install without recommended packages
  # would leave a panel that cannot open a window.
  # (Debian's Qt defines no targets of its plugins: the plugin is looked up as a file.)
  if(TARGET Qt6::Gui)
    find_file(TARVIX_QT_XCB_PLUGIN libqxcb.so
              PATHS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/platforms" NO_DEFAULT_PATH)
    set(xcb_plugin "${TARVIX_QT_XCB_PLUGIN}")
    get_target_property(gui_library Qt6::Gui LOCATION)
    set(owners)
    foreach(file IN ITEMS "${xcb_plugin}" "${gui_library}")
      execute_process(COMMAND dpkg-query -S "${file}" OUTPUT_VARIABLE owner
                      RESULT_VARIABLE failed ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
      string(REGEX REPLACE "[:,].*" "" owner "${owner}")
      if(failed OR owner STREQUAL "")
        set(owner "?")
      endif()
      list(APPEND owners "${owner}")
    endforeach()
    list(GET owners 0 plugin_package)
    list(GET owners 1 gui_package)
    if(plugin_package STREQUAL "?")
      message(WARNING "Qt's X11 platform plugin (${xcb_plugin}) is in no Debian package "
                      "of this machine: the package's dependencies name none")
    elseif(NOT plugin_package STREQUAL gui_package)
      set(CPACK_DEBIAN_PACKAGE_DEPENDS "${plugin_package}")
    endif()
  endif()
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

if(WIN32 AND TARVIX_WITH_QT)
  # The CPACK_ values below reach the installer as written here. Without this, CPack
  # writes them into CPackConfig.cmake unescaped and reads that back as CMake, which
  # unescapes them once more: a path's "\t" (bin\tarvix-panel.exe) became a TAB.
  set(CPACK_VERBATIM_VARIABLES ON)
  install(FILES ${TARVIX_PACKAGING_DIR}/tarvix-panel-windows.ini
          DESTINATION . RENAME tarvix-panel-sample.ini)
  # The plugins Qt loads from beside the executable: the Windows platform and the
  # native style.
  set(deploy_roots "\${CMAKE_INSTALL_PREFIX}/bin/tarvix-panel.exe")
  foreach(plugin IN ITEMS platforms/QWindowsIntegrationPlugin styles/QWindowsVistaStylePlugin)
    string(REGEX MATCH "^[^/]+" kind "${plugin}")
    string(REGEX REPLACE "^[^/]+/" "Qt6::" target "${plugin}")
    if(TARGET ${target})
      install(FILES $<TARGET_FILE:${target}> DESTINATION bin/${kind})
      string(APPEND deploy_roots ";\${CMAKE_INSTALL_PREFIX}/bin/${kind}/$<TARGET_FILE_NAME:${target}>")
    elseif(kind STREQUAL "platforms")
      message(FATAL_ERROR "Qt has no Windows platform plugin (${target})")
    endif()
  endforeach()
  # Qt's DLLs, and the MinGW run-time's where the compiler keeps them.
  if(QT6_INSTALL_PREFIX AND QT6_INSTALL_BINS)
    set(dll_dirs "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
  else()
    get_filename_component(dll_dirs "${Qt6_DIR}/../../../bin" ABSOLUTE)
  endif()
  foreach(dll IN ITEMS libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(IS_ABSOLUTE "${path}")
      get_filename_component(dir "${path}" DIRECTORY)
      list(APPEND dll_dirs "${dir}")
    endif()
  endforeach()
  list(APPEND dll_dirs ${CMAKE_FIND_ROOT_PATH})
  list(TRANSFORM dll_dirs APPEND "/lib" OUTPUT_VARIABLE lib_dirs)
  list(APPEND dll_dirs ${lib_dirs})
  install(CODE "
    set(TARVIX_DEPLOY_DIR \"\${CMAKE_INSTALL_PREFIX}/bin\")
    set(TARVIX_DEPLOY_ROOTS \"${deploy_roots}\")
    set(TARVIX_DLL_DIRS \"${dll_dirs}\")
    set(TARVIX_OBJDUMP \"${CMAKE_OBJDUMP}\")
    include(\"${CMAKE_SOURCE_DIR}/cmake/DeployWindowsRuntime.cmake\")")

  # The icon of the executable (and so of its window and Start-menu entry) and of the
  # installer, made from the project's drawing by rsvg-convert and icotool (Debian's
  # librsvg2-bin, icoutils; scripts/windows-panel installs them).
  find_program(TARVIX_RSVG_CONVERT rsvg-convert)
  find_program(TARVIX_ICOTOOL icotool)
  if(TARVIX_RSVG_CONVERT AND TARVIX_ICOTOOL)
    set(icon_dir ${CMAKE_BINARY_DIR}/icons)
    set(ico ${icon_dir}/tarvix-panel.ico)
    set(render)
    set(pngs)
    foreach(size IN ITEMS 16 32 48 256)
      list(APPEND render COMMAND ${TARVIX_RSVG_CONVERT} -w ${size} -h ${size}
           ${TARVIX_PACKAGING_DIR}/tarvix-panel.svg -o ${icon_dir}/${size}.png)
      list(APPEND pngs ${icon_dir}/${size}.png)
    endforeach()
    add_custom_command(OUTPUT ${ico}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
      ${render}
      COMMAND ${TARVIX_ICOTOOL} -c -o ${ico} ${pngs}
      DEPENDS ${TARVIX_PACKAGING_DIR}/tarvix-panel.svg
      COMMENT "Windows icon")
    add_custom_target(tarvix_windows_icon DEPENDS ${ico})
    # IDI_ICON1: the name Qt takes a window's icon by when none is set.
    file(WRITE ${icon_dir}/tarvix-panel-icon.rc "IDI_ICON1 ICON \"${ico}\"\n")
    target_sources(tarvix-panel PRIVATE ${icon_dir}/tarvix-panel-icon.rc)
    set_source_files_properties(${icon_dir}/tarvix-panel-icon.rc TARGET_DIRECTORY tarvix-panel
                                PROPERTIES OBJECT_DEPENDS ${ico})
    add_dependencies(tarvix-panel tarvix_windows_icon)
    set(CPACK_NSIS_MUI_ICON ${ico})
    set(CPACK_NSIS_MUI_UNIICON ${ico})
    # The uninstall entry's icon (DisplayIcon): the installed panel's, relative to the
    # installation folder, in NSIS's spelling (a backslash is no escape there).
    set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\tarvix-panel.exe")
  endif()

  set(CPACK_GENERATOR NSIS)
  set(CPACK_PACKAGE_INSTALL_DIRECTORY "Tarvix Panel")
  # The name of the uninstall entry (Software\Microsoft\Windows\CurrentVersion\Uninstall\
  # Tarvix Panel) and of the key that keeps the installation folder
  # (Software\Tarvix\Tarvix Panel), both in HKLM for an administrator's install.
  set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Tarvix Panel")
  # CPack's uninstaller deletes both keys but leaves the vendor's key Software\Tarvix
  # behind, empty; this deletes the installation's key first, then the vendor's if
  # nothing else (another Tarvix program's key, a value) is in it.
  set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
      "DeleteRegKey SHCTX \"Software\\${CPACK_PACKAGE_VENDOR}\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}\"
  DeleteRegKey /ifempty SHCTX \"Software\\${CPACK_PACKAGE_VENDOR}\"")
  set(CPACK_NSIS_PACKAGE_NAME "Tarvix Panel")
  set(CPACK_NSIS_DISPLAY_NAME "Tarvix Panel")
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
  # A 64-bit installer for the 64-bit panel (NSIS's default stub is 32-bit, which
  # 64-bit-only Wine cannot start either).
  set(CPACK_NSIS_DEFINES "Target amd64-unicode")
  # The Start-menu entry: bin/tarvix-panel.exe as "Tarvix Panel".
  set(CPACK_PACKAGE_EXECUTABLES tarvix-panel "Tarvix Panel")
  set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
  set(CPACK_NSIS_MODIFY_PATH OFF)
  set(CPACK_PACKAGE_FILE_NAME "tarvix-panel-${PROJECT_VERSION}-win64-setup")
endif()

include(CPack)
