# Installation layout and the Debian package (CPack):
#   cmake --build build/release --target package   ->  build/release/trickpuzzle_<version>_<arch>.deb
#   cmake --preset package && cmake --build --preset package   (the same without tests and benchmarks)
# The game installs as bin/trickpuzzle and finds its content in share/trickpuzzle/content beside
# it; the services' units are installed disabled.
include_guard(GLOBAL)
include(GNUInstallDirs)

set(TP_APP_ID com.corvane.trickpuzzle)
set(TP_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

if(TARGET game)
  install(PROGRAMS $<TARGET_FILE:game> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME trickpuzzle)
endif()
foreach(exe redeem-server log-server rdmctl content-check)
  if(TARGET ${exe})
    install(TARGETS ${exe} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/trickpuzzle/content
        PATTERN "README.md" EXCLUDE)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/server/redeem/rules/ DESTINATION ${CMAKE_INSTALL_DATADIR}/trickpuzzle/redeem-rules
        PATTERN "README.md" EXCLUDE)

install(FILES ${TP_PACKAGING_DIR}/${TP_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TP_PACKAGING_DIR}/${TP_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TP_PACKAGING_DIR}/${TP_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${TP_PACKAGING_DIR}/systemd/trickpuzzle-redeem-server.service
              ${TP_PACKAGING_DIR}/systemd/trickpuzzle-log-server.service
        DESTINATION lib/systemd/system)

# PNG icon sizes, rasterised from the SVG at build time.
find_program(RSVG_CONVERT rsvg-convert)
set(_tp_icons)
if(RSVG_CONVERT)
  foreach(size 32 48 64 128 256 512)
    set(_png ${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}/${TP_APP_ID}.png)
    add_custom_command(OUTPUT ${_png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${_png} ${TP_PACKAGING_DIR}/${TP_APP_ID}.svg
      DEPENDS ${TP_PACKAGING_DIR}/${TP_APP_ID}.svg
      COMMENT "Icon ${size}x${size}")
    list(APPEND _tp_icons ${_png})
    install(FILES ${_png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
else()
  message(STATUS "rsvg-convert not found (scripts/install-deps): the package carries the SVG icon only")
endif()

# Manual pages, compressed as Debian wants them.
set(_tp_man)
foreach(page trickpuzzle.6 content-check.1 rdmctl.1 redeem-server.8 log-server.8)
  string(REGEX REPLACE "^.*\\.([0-9])$" "\\1" _section ${page})
  set(_gz ${CMAKE_BINARY_DIR}/packaging/man/${page}.gz)
  add_custom_command(OUTPUT ${_gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/man
    COMMAND gzip -9n -c ${TP_PACKAGING_DIR}/man/${page} > ${_gz}
    DEPENDS ${TP_PACKAGING_DIR}/man/${page}
    COMMENT "Manual page ${page}")
  list(APPEND _tp_man ${_gz})
  install(FILES ${_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${_section})
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${_tp_icons} ${_tp_man})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trickpuzzle)
set(CPACK_PACKAGE_VERSION ${TP_VERSION})
set(CPACK_PACKAGE_VENDOR "Corvane")
set(CPACK_PACKAGE_CONTACT "Trick Puzzle maintainers <trickpuzzle@corvane.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "trick puzzles with one hidden solution each")
set(CPACK_PACKAGE_DESCRIPTION "A single-player trick-puzzle game with a reward economy, and its redeem and log services.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Fonts are read from the system's Noto folders at run time; the HTTP library and the sound
# mixer are opened at run time too (engine/net, engine/audio), so shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-core, fonts-noto-cjk, fonts-noto-ui-core, libcurl4, libsdl2-mixer-2.0-0")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
