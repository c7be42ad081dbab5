# Installing Kestrava like a desktop program (`cmake --install build --prefix P`) and its
# Debian packages (`cpack -G DEB` in the build folder). Everything the program's installation
# holds belongs to the install component "game", which becomes the package `kestrava`; the
# command line program without windows is the component "cli", the package `kestrava-cli`
# (in /usr/bin, with no GUI library among its dependencies); the engine library for host
# games (cmake/engine_library.cmake) is the component "library", which becomes the package
# `kestrava-engine-dev`.
#
# Made by the build into <build>/packaging: the icons (drawn by tools/make_assets.cpp from the
# sprite templates), the manual page (help2man from the program's own --help and --version,
# so the two cannot disagree), the AppStream metadata, the Debian copyright file (from
# LICENSE), the changelog, and the AppStream screenshot (a frame of a recorded match; it is
# published with the home page, not installed).
include(GNUInstallDirs)

set(_pkg_in ${CMAKE_SOURCE_DIR}/packaging)
set(_pkg_out ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${_pkg_out})

# The build's runs of the program and the asset tool see no display and neither the home nor
# the settings of the person building; Qt gets the private runtime folder a session would give.
# In the sanitizer build, Qt's one-time allocations are not leaks of ours.
file(MAKE_DIRECTORY ${_pkg_out}/runtime)
file(CHMOD ${_pkg_out}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(_quiet_env ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 HOME=${_pkg_out}/home
    XDG_CONFIG_HOME=${_pkg_out}/home/.config XDG_RUNTIME_DIR=${_pkg_out}/runtime)

# The release date as seconds since 1970 (days_from_civil), for tools that stamp a date:
# help2man and the changelog then give the same bytes on every build of a version.
string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _date_ok "${KESTRAVA_RELEASE_DATE}")
if(NOT _date_ok)
  message(FATAL_ERROR "KESTRAVA_RELEASE_DATE must be YYYY-MM-DD: ${KESTRAVA_RELEASE_DATE}")
endif()
math(EXPR _y "${CMAKE_MATCH_1}")
math(EXPR _m "${CMAKE_MATCH_2}")
math(EXPR _d "${CMAKE_MATCH_3}")
if(_m LESS_EQUAL 2)
  math(EXPR _y "${_y} - 1")
  math(EXPR _mp "${_m} + 9")
else()
  math(EXPR _mp "${_m} - 3")
endif()
math(EXPR _era "${_y} / 400")
math(EXPR _yoe "${_y} - ${_era} * 400")
math(EXPR _doe "${_yoe} * 365 + ${_yoe} / 4 - ${_yoe} / 100 + (153 * ${_mp} + 2) / 5 + ${_d} - 1")
math(EXPR KESTRAVA_RELEASE_EPOCH "(${_era} * 146097 + ${_doe} - 719468) * 86400")
set(_saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${KESTRAVA_RELEASE_EPOCH})
string(TIMESTAMP _release_rfc2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${_saved_epoch}")

# ---- Icons ---------------------------------------------------------------------------------
add_executable(make_assets ${CMAKE_SOURCE_DIR}/tools/make_assets.cpp)
target_link_libraries(make_assets PRIVATE kestrava_sim Qt6::Gui)

set(KESTRAVA_ICON_SIZES 16 22 24 32 48 64 128 256)
set(_icon_files "")
foreach(_size IN LISTS KESTRAVA_ICON_SIZES)
  list(APPEND _icon_files ${_pkg_out}/icons/${_size}x${_size}/kestrava.png)
endforeach()
add_custom_command(
  OUTPUT ${_icon_files}
  COMMAND ${_quiet_env} $<TARGET_FILE:make_assets> --icons ${_pkg_out}/icons
  DEPENDS make_assets
  COMMENT "Drawing the icons"
  VERBATIM)

# ---- AppStream screenshot: seed 7 in open play at minute 1 --------------------------------
set(KESTRAVA_SCREENSHOT_FRAME 80)
add_custom_command(
  OUTPUT ${_pkg_out}/screenshot.png
  COMMAND ${_quiet_env} sh -c "\"$0\" \"$@\" >/dev/null 2>&1" $<TARGET_FILE:kestrava>
          --headless --seed 7 --close-at 2 --record ${_pkg_out}/screenshot-match.gif
  COMMAND ${_quiet_env} $<TARGET_FILE:make_assets> --screenshot ${_pkg_out}/screenshot-match.gif
          ${KESTRAVA_SCREENSHOT_FRAME} ${_pkg_out}/screenshot.png
  COMMAND ${CMAKE_COMMAND} -E rm -f ${_pkg_out}/screenshot-match.gif
  DEPENDS kestrava make_assets
  COMMENT "Taking the AppStream screenshot from a recorded match"
  VERBATIM)

# ---- Manual page -----------------------------------------------------------------------------
# help2man writes the page in the character set of the locale it is given (its own default
# is C), where the Russian words of the help become question marks: it gets C.UTF-8, which
# every Debian system has.
find_program(KESTRAVA_HELP2MAN help2man REQUIRED)
find_program(KESTRAVA_GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${_pkg_out}/kestrava.6 ${_pkg_out}/kestrava.6.gz
  COMMAND ${_quiet_env} SOURCE_DATE_EPOCH=${KESTRAVA_RELEASE_EPOCH}
          ${KESTRAVA_HELP2MAN} --locale C.UTF-8 --no-info --section 6 --manual "Games"
          --name "watch a simulated football match" --include ${_pkg_in}/kestrava.h2m
          --output ${_pkg_out}/kestrava.6 $<TARGET_FILE:kestrava>
  COMMAND ${KESTRAVA_GZIP} -9 -n -k -f ${_pkg_out}/kestrava.6
  DEPENDS kestrava ${_pkg_in}/kestrava.h2m
  COMMENT "Writing the manual page from --help"
  VERBATIM)

# The command line program's page, in section 1 (a command, not a game), made the same way.
add_custom_command(
  OUTPUT ${_pkg_out}/kestrava-cli.1 ${_pkg_out}/kestrava-cli.1.gz
  COMMAND ${_quiet_env} SOURCE_DATE_EPOCH=${KESTRAVA_RELEASE_EPOCH}
          ${KESTRAVA_HELP2MAN} --locale C.UTF-8 --no-info --section 1 --manual "User Commands"
          --name "play simulated football matches on the command line" --include ${_pkg_in}/kestrava-cli.h2m
          --output ${_pkg_out}/kestrava-cli.1 $<TARGET_FILE:kestrava-cli>
  COMMAND ${KESTRAVA_GZIP} -9 -n -k -f ${_pkg_out}/kestrava-cli.1
  DEPENDS kestrava-cli ${_pkg_in}/kestrava-cli.h2m
  COMMENT "Writing the command line program's manual page from --help"
  VERBATIM)

# ---- Metadata, copyright, changelog, README ----------------------------------------------------
set(KESTRAVA_METAINFO ${_pkg_out}/${KESTRAVA_APP_ID}.metainfo.xml)
configure_file(${_pkg_in}/kestrava.metainfo.xml.in ${KESTRAVA_METAINFO} @ONLY)

# Debian's machine-readable copyright file, with LICENSE's text (MIT is "Expat" there).
file(READ ${CMAKE_SOURCE_DIR}/LICENSE _licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" _ "${_licence}")
set(_copyright_holders "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^MIT License\n\nCopyright \\(c\\) [^\n]*\n\n" "" _licence "${_licence}")
string(REGEX REPLACE "\n+$" "" _licence "${_licence}")
string(REPLACE "\n\n" "\n.\n" _licence "${_licence}")
string(REPLACE "\n" "\n " _licence "${_licence}")
file(WRITE ${_pkg_out}/copyright.new
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: Kestrava\n"
  "Source: ${PROJECT_HOMEPAGE_URL}\n\n"
  "Files: *\n"
  "Copyright: ${_copyright_holders}\n"
  "License: Expat\n ${_licence}\n")
configure_file(${_pkg_out}/copyright.new ${_pkg_out}/copyright COPYONLY)

file(WRITE ${_pkg_out}/changelog.new
  "kestrava (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
  "  * The first packaged release.\n\n"
  " -- ${KESTRAVA_MAINTAINER}  ${_release_rfc2822}\n")
configure_file(${_pkg_out}/changelog.new ${_pkg_out}/changelog.debian COPYONLY)
foreach(_doc changelog README.md)
  if(_doc STREQUAL "README.md")
    set(_doc_in ${CMAKE_SOURCE_DIR}/README.md)
  else()
    set(_doc_in ${_pkg_out}/changelog.debian)
  endif()
  add_custom_command(
    OUTPUT ${_pkg_out}/${_doc}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${_doc_in} ${_pkg_out}/${_doc}
    COMMAND ${KESTRAVA_GZIP} -9 -n -f ${_pkg_out}/${_doc}
    DEPENDS ${_doc_in}
    VERBATIM)
endforeach()

add_custom_target(kestrava_install_files ALL
  DEPENDS ${_icon_files} ${_pkg_out}/screenshot.png ${_pkg_out}/kestrava.6.gz ${_pkg_out}/kestrava-cli.1.gz
          ${_pkg_out}/changelog.gz ${_pkg_out}/README.md.gz)

# ---- Install rules -----------------------------------------------------------------------------
# A game's program goes into games/, as Debian's policy (11.11) asks of a package in the games
# section: /usr/games and /usr/local/games are on every user's PATH there. A prefix whose
# games/ is not on the PATH (~/.local) can take bin/ with -DKESTRAVA_INSTALL_BINDIR=bin.
set(KESTRAVA_INSTALL_BINDIR games CACHE STRING "Where the program is installed, relative to the prefix")
install(TARGETS kestrava RUNTIME DESTINATION ${KESTRAVA_INSTALL_BINDIR} COMPONENT game)
install(FILES ${_pkg_in}/kestrava.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${KESTRAVA_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
foreach(_size IN LISTS KESTRAVA_ICON_SIZES)
  install(FILES ${_pkg_out}/icons/${_size}x${_size}/kestrava.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps COMPONENT game)
endforeach()
install(FILES ${_pkg_out}/kestrava.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
install(FILES ${_pkg_out}/copyright ${_pkg_out}/changelog.gz ${_pkg_out}/README.md.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kestrava COMPONENT game)
# The command line program: a command every user (root too) has on the PATH.
install(TARGETS kestrava-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT cli)
install(FILES ${_pkg_out}/kestrava-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT cli)
install(FILES ${_pkg_out}/copyright ${_pkg_out}/changelog.gz ${_pkg_out}/README.md.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kestrava-cli COMPONENT cli)
# The library's package carries its own copy, as Debian asks of every package; the README
# tells how to use the library ("Using the engine from your program").
install(FILES ${_pkg_out}/copyright ${_pkg_out}/changelog.gz ${_pkg_out}/README.md.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kestrava-engine-dev COMPONENT library)

# ---- Debian package ------------------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrava)
set(CPACK_PACKAGE_VENDOR "The Kestrava developers")
set(CPACK_PACKAGE_CONTACT "${KESTRAVA_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
# One package per component.
set(CPACK_COMPONENTS_ALL game cli library)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KESTRAVA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
# Depends comes from dpkg-shlibdeps' scan of the installed program, never from a hand list.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME kestrava)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# Each package's summary is the first line of its own description. CPack would put one
# summary above every package's description (and the project's DESCRIPTION when none is
# set), so the common summary is left empty.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_DEBIAN_GAME_DESCRIPTION
  "simulated football match with a Russian interface
Kestrava shows one football match played by the computer in a small window:
twenty-two players and a ball on a perspective pitch, set pieces announced by
banners, a clock of 90 minutes, statistics and substitutions.
.
A seed makes a match repeatable. Without a display the same program plays
matches headless, prints their results as text or JSON for other programs,
and records a match as an animated GIF.")
set(CPACK_DEBIAN_CLI_PACKAGE_NAME kestrava-cli)
set(CPACK_DEBIAN_CLI_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_CLI_DESCRIPTION
  "simulated football matches on the command line, without a display
The match of Kestrava as a command: the whole match (walk-on, 90 minutes,
set pieces and their banners, walk-off) played as fast as it goes, with no
window, no display and no graphical library, and its result printed as text
or JSON. It plays one match, many on every core, or a season from a fixture
list; records a match as a tick log, an animated GIF, its highlights or a
WAV soundtrack; and saves and replays match files.
.
Its outputs are byte for byte those of kestrava --headless: this is the
desktop program's command line for servers, scripts and host programs.")
# The library is static and has headers, so its package is a development package.
set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME kestrava-engine-dev)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION
  "Kestrava's football match engine as a C++ library for host games
The match of Kestrava without its windows: 22 players and a ball, set pieces,
a clock of 90 minutes and a cup's extra time, on a virtual time of its own.
A host game makes a match from its clubs and a seed, plays it live or to the
end, passes on the user's substitutions and reads back the result and the
goals. It needs nothing but the C++ standard library.
.
This package holds the headers of the C++ API and of the C interface, the
static library, the link to the shared library, a CMake package
(find_package(Kestrava), targets Kestrava::engine and Kestrava::shared) and
the pkg-config files kestrava-engine (static, C++) and kestrava (shared, C).")
# ---- The shared library's package ----------------------------------------------------------------
# libkestrava.so.0 (cmake/shared_library.cmake), named after its SONAME as Debian names a library's
# package; the development package above depends on its very version. Its symbols file is the
# maintained list packaging/libkestrava<soversion>.symbols (the test run checks it against the
# built library; scripts/update_abi writes it); shlibs come from CPack, the ldconfig trigger from
# cmake/deb_ldconfig_trigger.cmake.
set(_runtime_package libkestrava${KESTRAVA_SOVERSION})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${_runtime_package})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
  "Kestrava's football match engine as a shared library for host games
The match of Kestrava without its windows: 22 players and a ball, set pieces,
a clock of 90 minutes and a cup's extra time, on a virtual time of its own.
Host games in any language with a C foreign-function layer play matches
through its C interface; C++ games may use its C++ API.
.
This package holds the shared library libkestrava.so.${KESTRAVA_SOVERSION}.")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
configure_file(${CMAKE_SOURCE_DIR}/packaging/${_runtime_package}.symbols ${_pkg_out}/runtime-control/symbols COPYONLY)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${_pkg_out}/runtime-control/symbols)
install(FILES ${_pkg_out}/copyright ${_pkg_out}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${_runtime_package} COMPONENT runtime)
list(APPEND CPACK_COMPONENTS_ALL runtime)
# The ldconfig trigger in place of CPack's ldconfig calls in postinst and postrm, then each
# package's Installed-Size without its links counted as the files they point to.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/deb_ldconfig_trigger.cmake
                             ${CMAKE_SOURCE_DIR}/cmake/deb_installed_size.cmake)

include(CPack)
cpack_add_component(runtime DISPLAY_NAME "Kestrava engine shared library"
                    DESCRIPTION "The match engine for host games in any language: the shared library")
cpack_add_component(game DISPLAY_NAME "Kestrava" DESCRIPTION "The program, its menu entry, icons and manual page")
cpack_add_component(cli DISPLAY_NAME "Kestrava command line"
                    DESCRIPTION "The command line program without windows and its manual page")
cpack_add_component(library DISPLAY_NAME "Kestrava engine library"
                    DESCRIPTION "The match engine for host games: static library, headers, CMake and pkg-config files"
                    DEPENDS runtime)
