# Installation rules and the Debian package.
#
#   cmake --install <build> --prefix /usr     lays the programs out as the package does
#   cmake --build <build> --target package    writes <build>/studiodesk_<version>_<arch>.deb
#
# The programs live in bin, the template and the start script's companions in
# share/studiodesk (dbseed looks for the template there), the menu entries and the icon
# where desktops look for them, the manual with the documentation, a manual page for
# every program (in English, and in Chinese for a zh_CN desktop) where man looks.
#
# The package is checked against Debian's rules by lintian (tests/packaging/lintian_test.sh);
# what those rules ask beyond a plain install is said where it is done below.
include(GNUInstallDirs)

set(SD_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/studiodesk)
set(sd_package_out ${PROJECT_BINARY_DIR}/packaging)

# Debian wants the changelog and the manual pages compressed with gzip -9n: the best
# compression, and no name or time stamp inside, so that the same sources give the same
# package. The manual pages carry the version they describe (@PROJECT_VERSION@); the
# changelog is copied as it is.
find_program(SD_GZIP gzip REQUIRED)
set(sd_compressed_docs)
function(sd_compressed_doc source copy mode)
  configure_file(${source} ${copy} ${mode})
  add_custom_command(OUTPUT ${copy}.gz
                     COMMAND ${SD_GZIP} -9nkf ${copy}
                     DEPENDS ${copy}
                     VERBATIM)
  set(sd_compressed_docs ${sd_compressed_docs} ${copy}.gz PARENT_SCOPE)
endfunction()

sd_compressed_doc(${PROJECT_SOURCE_DIR}/packaging/changelog ${sd_package_out}/changelog COPYONLY)
set(sd_programs dbseed)
if(STUDIODESK_WIDGETS)
  list(APPEND sd_programs studiodesk studiodesk-start)
endif()
set(sd_manual_pages)
set(sd_manual_pages_zh)
foreach(program ${sd_programs})
  foreach(language "" zh_CN/)
    sd_compressed_doc(${PROJECT_SOURCE_DIR}/packaging/man/${language}${program}.1
                      ${sd_package_out}/man/${language}${program}.1 @ONLY)
  endforeach()
  list(APPEND sd_manual_pages ${sd_package_out}/man/${program}.1.gz)
  list(APPEND sd_manual_pages_zh ${sd_package_out}/man/zh_CN/${program}.1.gz)
endforeach()
add_custom_target(package_docs ALL DEPENDS ${sd_compressed_docs})

install(TARGETS dbseed RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/dbseed/pebbledb.bak DESTINATION ${SD_SHARE_DIR})
install(FILES
          ${PROJECT_SOURCE_DIR}/README.md
          ${PROJECT_SOURCE_DIR}/docs/manual/软件安装及使用说明.doc
          ${PROJECT_SOURCE_DIR}/packaging/copyright
          ${sd_package_out}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${sd_manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${sd_manual_pages_zh} DESTINATION ${CMAKE_INSTALL_MANDIR}/zh_CN/man1)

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

# Bound at start-up: with every symbol resolved before main, the loader can make the
# whole relocation table read-only (full RELRO), as Debian's hardened builds do.
foreach(program dbseed studiodesk)
  if(TARGET ${program})
    target_link_options(${program} PRIVATE LINKER:-z,now)
  endif()
endforeach()
# The package's strip (cmake --install --strip) calls strip without options, which leaves
# the compilers' .comment and the .note section in the programs; Debian's packaging
# removes both, and so does this, after the programs are installed and stripped.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program dbseed studiodesk)
      set(file \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\")
      if(EXISTS \"\${file}\")
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note \"\${file}\"
                        COMMAND_ERROR_IS_FATAL ANY)
      endif()
    endforeach()
  endif()")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME studiodesk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "studiodesk maintainers <maintainers@studiodesk.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "order manager for a children's photography studio")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Every photo shoot is an order that moves through the studio's stages:\n"
    "shooting, design, album, courier, finished. The desktop client keeps the\n"
    "orders in a folder tree, prints work orders and period reports, and works on\n"
    "a SQLite file (one computer) or a shared PostgreSQL server (several\n"
    "workstations). dbseed creates, backs up and restores the studio's database.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The libraries the programs link come from dpkg-shlibdeps; what they load at run time
# is named here: both database drivers, the desktop's platform plugin, Qt's own Chinese
# texts (the standard buttons and Qt's dialogs), a font that has the Chinese
# characters every window and report is written in, and the library the lists and
# reports are exported to XLSX with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, libqt6sql6-psql, qt6-qpa-plugins, qt6-translations-l10n, fonts-noto-cjk, passwd, libxlsxwriter4")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "postgresql")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# postinst makes the installation's credential key and the group `studio` that may read it
# (groupadd, from passwd).
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/postinst)
include(CPack)
