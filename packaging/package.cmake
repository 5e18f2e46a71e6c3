# Installing and packaging: the layout of a desktop game on Debian under /usr,
# and a .deb of it built by CPack (`make package`, or `cpack` in the build folder).

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX /usr CACHE PATH "Where cmake --install puts the game" FORCE)
endif()
# cpack (and `make install`) install what is built and never build: the
# package test runs cpack while other tests run the same binaries.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
# Whatever the umask of the machine that builds the package.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(VESSURIN_APP_ID io.github.vessurin.Vessurin)
set(PKG_SRC ${CMAKE_SOURCE_DIR}/packaging)
set(PKG_OUT ${CMAKE_BINARY_DIR}/packaging)

# Icons drawn from the game's own token art at each size; the package
# installs ICON_SIZES, the web build's manifest names the rest too. gzip -n
# leaves the timestamp out, so the same sources give the same package bytes.
set(ICON_SIZES 48 128 256)
list(TRANSFORM ICON_SIZES REPLACE "(.+)" "${PKG_OUT}/icon-\\1.png" OUTPUT_VARIABLE ICON_FILES)
list(APPEND ICON_FILES ${PKG_OUT}/icon-192.png ${PKG_OUT}/icon-512.png ${PKG_OUT}/icon-maskable-512.png)
add_custom_command(
  OUTPUT ${ICON_FILES}
  COMMAND vessurin_art --icons ${PKG_OUT}
  DEPENDS vessurin_art
  COMMENT "Drawing the desktop icons")
add_custom_command(
  OUTPUT ${PKG_OUT}/vessurin.6.gz ${PKG_OUT}/changelog.gz
  COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/man/vessurin.6 > ${PKG_OUT}/vessurin.6.gz
  COMMAND gzip -9n -c ${PKG_SRC}/changelog > ${PKG_OUT}/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/man/vessurin.6 ${PKG_SRC}/changelog)
add_custom_target(package_files ALL
  DEPENDS ${ICON_FILES} ${PKG_OUT}/vessurin.6.gz ${PKG_OUT}/changelog.gz)

install(TARGETS vessurin RUNTIME DESTINATION games)
# Bind at load time so the relocations can be read-only (as Debian builds do),
# and, when stripping for the package, drop the notes strip leaves behind.
target_link_options(vessurin PRIVATE -Wl,-z,relro,-z,now)
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/vessurin\" COMMAND_ERROR_IS_FATAL ANY)
  endif()")
# The pictures and the font, gfx/2x/ (the same pictures at twice the size,
# for high-density screens) within.
install(DIRECTORY ${CMAKE_BINARY_DIR}/gfx/ DESTINATION share/games/vessurin/gfx)
install(FILES ${PKG_SRC}/${VESSURIN_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${PKG_SRC}/${VESSURIN_APP_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(size IN LISTS ICON_SIZES)
  install(FILES ${PKG_OUT}/icon-${size}.png RENAME ${VESSURIN_APP_ID}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PKG_OUT}/vessurin.6.gz DESTINATION share/man/man6)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${PKG_SRC}/copyright ${PKG_OUT}/changelog.gz
  DESTINATION share/doc/vessurin)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vessurin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vessurin developers")
set(CPACK_PACKAGE_CONTACT "The Vessurin developers <vessurin@users.noreply.github.com>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "number puzzle: change digits until three equal tokens touch")
set(CPACK_PACKAGE_DESCRIPTION [=[
Vessurin is a puzzle game for one player, played with the mouse. A click
adds the first of five queued numbers to a token's digit; three or more
equal digits that touch across or down vanish a second later, the tokens
above fall, and the groups they form count again with a growing chain
multiplier. A move that clears nothing drops new tokens, more the longer
the game lasts; the game ends when a column reaches the top row.

The best score is kept between games. All texts in the game are German.]=])
include(CPack)
