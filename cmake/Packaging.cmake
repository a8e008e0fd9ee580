# Installation rules and the Debian package.
#
#   cmake --install <build> --prefix /usr     lays the programs out as the package does
#   cmake --build <build> --target package    writes <build>/studiodesk_<version>_<arch>.deb
#
# The programs live in bin, the template and the start script's companions in
# share/studiodesk (dbseed looks for the template there), the menu entries and the icon
# where desktops look for them, the manual with the documentation.
include(GNUInstallDirs)

set(SD_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/studiodesk)

install(TARGETS dbseed RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/dbseed/pebbledb.bak DESTINATION ${SD_SHARE_DIR})
install(FILES
          ${PROJECT_SOURCE_DIR}/README.md
          ${PROJECT_SOURCE_DIR}/docs/manual/软件安装及使用说明.doc
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(STUDIODESK_WIDGETS)
  install(TARGETS studiodesk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(PROGRAMS ${PROJECT_SOURCE_DIR}/packaging/studiodesk-start DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES
            ${PROJECT_SOURCE_DIR}/packaging/studiodesk.desktop
            ${PROJECT_SOURCE_DIR}/packaging/studiodesk-database.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  # The program icon as the artwork draws it (docs/artwork, written by artwork_test).
  foreach(size 16 32 48 256)
    install(FILES ${PROJECT_SOURCE_DIR}/docs/artwork/program-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME studiodesk.png)
  endforeach()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME studiodesk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "studiodesk maintainers <maintainers@studiodesk.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "order manager for a children's photography studio")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Every photo shoot is an order that moves through the studio's stages: shooting,\n"
    "design, album, courier, finished. The desktop client keeps the orders in a folder\n"
    "tree, prints work orders and period reports, and works on a SQLite file (one\n"
    "computer) or a shared PostgreSQL server (several workstations). dbseed creates,\n"
    "backs up and restores the studio's database.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The libraries the programs link come from dpkg-shlibdeps; what they load at run time
# is named here: both database drivers, the desktop's platform plugin, Qt's own Chinese
# texts (the standard buttons and Qt's dialogs) and a font that has the Chinese
# characters every window and report is written in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, libqt6sql6-psql, qt6-qpa-plugins, qt6-translations-l10n, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "postgresql")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
