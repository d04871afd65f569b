# Installing like a desktop program (cmake --install) and the Debian package
# (cpack). Included at the end of CMakeLists.txt, once the targets exist.
include(GNUInstallDirs)

set(DENICOMDELO_APP_ID org.example.denicomdelo)
# The release's day, for the manual pages, the metadata and the changelog:
# SOURCE_DATE_EPOCH when the build sets it (a Debian build takes it from the
# changelog), otherwise the time of the last commit in a git checkout,
# otherwise the day the build is configured.
set(DENICOMDELO_RELEASE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
if(DENICOMDELO_RELEASE_EPOCH STREQUAL "")
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${CMAKE_CURRENT_SOURCE_DIR} log -1 --format=%ct
      OUTPUT_VARIABLE DENICOMDELO_RELEASE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
endif()
set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
if(NOT DENICOMDELO_RELEASE_EPOCH STREQUAL "")
  set(ENV{SOURCE_DATE_EPOCH} ${DENICOMDELO_RELEASE_EPOCH})  # string(TIMESTAMP) reads it
endif()
string(TIMESTAMP DENICOMDELO_RELEASE_DATE "%Y-%m-%d" UTC)
# The same moment as the Debian changelog writes it.
string(TIMESTAMP DENICOMDELO_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
if(saved_epoch STREQUAL "")
  unset(ENV{SOURCE_DATE_EPOCH})
else()
  set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
endif()
set(DENICOMDELO_CONTACT "Denicomdelo's jugglers <jugglers@denicomdelo.example.org>")
set(DENICOMDELO_DATA_DIR ${CMAKE_INSTALL_DATADIR}/denicomdelo)
file(RELATIVE_PATH DENICOMDELO_DATA_FROM_BIN
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/denicomdelo)

# Version and layout for the programs, from one place (denicomdelo_build_info).
# The build's date is the day it was configured (SOURCE_DATE_EPOCH, when set,
# fixes it).
string(TIMESTAMP DENICOMDELO_BUILD_DATE "%Y-%m-%d" UTC)
configure_file(cmake/BuildInfo.h.in ${DENICOMDELO_GENERATED}/BuildInfo.h @ONLY)

set(PACKAGING ${CMAKE_CURRENT_SOURCE_DIR}/packaging)

# Manual pages, gzipped as Debian keeps them.
find_program(GZIP gzip REQUIRED)
set(MAN_PAGES denicomdelo-cli)
if(DENICOMDELO_WINDOWS)
  list(APPEND MAN_PAGES denicomdelo)
endif()
set(MAN_PAGE_FILES)
foreach(page IN LISTS MAN_PAGES)
  configure_file(${PACKAGING}/${page}.1.in ${DENICOMDELO_GENERATED}/${page}.1 @ONLY)
  add_custom_command(OUTPUT ${DENICOMDELO_GENERATED}/${page}.1.gz
    COMMAND ${GZIP} -9nc ${DENICOMDELO_GENERATED}/${page}.1 > ${DENICOMDELO_GENERATED}/${page}.1.gz
    DEPENDS ${DENICOMDELO_GENERATED}/${page}.1 VERBATIM)
  list(APPEND MAN_PAGE_FILES ${DENICOMDELO_GENERATED}/${page}.1.gz)
endforeach()
add_custom_target(man_pages ALL DEPENDS ${MAN_PAGE_FILES})

# The licence and the changelog where Debian keeps them (the changelog gzipped).
set(DENICOMDELO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/denicomdelo)
configure_file(${PACKAGING}/changelog.in ${DENICOMDELO_GENERATED}/changelog @ONLY)
add_custom_command(OUTPUT ${DENICOMDELO_GENERATED}/changelog.gz
  COMMAND ${GZIP} -9nc ${DENICOMDELO_GENERATED}/changelog > ${DENICOMDELO_GENERATED}/changelog.gz
  DEPENDS ${DENICOMDELO_GENERATED}/changelog VERBATIM)
add_custom_target(changelog ALL DEPENDS ${DENICOMDELO_GENERATED}/changelog.gz)
install(FILES ${PACKAGING}/copyright ${DENICOMDELO_GENERATED}/changelog.gz DESTINATION ${DENICOMDELO_DOC_DIR})

install(TARGETS denicomdelo-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${MAN_PAGE_FILES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PACKAGING}/denicomdelo-cli.bash-completion
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME denicomdelo-cli)

if(DENICOMDELO_WINDOWS)
  # The icon's PNG sizes, rendered from the SVG.
  find_program(RSVG_CONVERT rsvg-convert REQUIRED)
  set(ICON_SVG ${PACKAGING}/${DENICOMDELO_APP_ID}.svg)
  set(ICON_PNGS)
  foreach(size 48 128)
    set(png ${DENICOMDELO_GENERATED}/icons/${size}/${DENICOMDELO_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${DENICOMDELO_GENERATED}/icons/${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${ICON_SVG}
      DEPENDS ${ICON_SVG} VERBATIM)
    list(APPEND ICON_PNGS ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(icons ALL DEPENDS ${ICON_PNGS})
  install(FILES ${ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

  configure_file(${PACKAGING}/${DENICOMDELO_APP_ID}.metainfo.xml.in
    ${DENICOMDELO_GENERATED}/${DENICOMDELO_APP_ID}.metainfo.xml @ONLY)
  install(TARGETS denicomdelo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(DIRECTORY app/pictures/backgrounds app/pictures/balls DESTINATION ${DENICOMDELO_DATA_DIR})
  install(FILES ${PACKAGING}/${DENICOMDELO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${DENICOMDELO_GENERATED}/${DENICOMDELO_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

# Everything `cmake --install` copies, built by one target: the scripts build
# it, so that installing after them finds every file.
set(DENICOMDELO_INSTALLED_TARGETS denicomdelo-cli man_pages changelog)
if(DENICOMDELO_WINDOWS)
  list(APPEND DENICOMDELO_INSTALLED_TARGETS denicomdelo icons)
endif()
add_custom_target(installable DEPENDS ${DENICOMDELO_INSTALLED_TARGETS})

# The Debian package: cpack -G DEB in the build folder (scripts/package.sh).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME denicomdelo)
set(CPACK_PACKAGE_VENDOR "Denicomdelo's jugglers")
set(CPACK_PACKAGE_CONTACT ${DENICOMDELO_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "juggling simulator for siteswap patterns")
set(CPACK_PACKAGE_DESCRIPTION
  "Denicomdelo animates juggling patterns written in siteswap notation, moves
smoothly from one pattern to the next through computed transition throws, lists
every siteswap of a given number of balls, period and highest throw, and
performs routines of patterns. denicomdelo-cli checks, traces and generates
patterns from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Stripped programs also lose the compiler's notes (.comment), which strip
# keeps: lintian mentions them.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  file(GLOB programs \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/denicomdelo*\")
  foreach(program IN LISTS programs)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment \"\${program}\")
  endforeach()
endif()")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The programs live in /usr/bin, as the command-line companion should: the
# games section would want them in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# No Homepage field until the program has a web page.
# The dependencies come from the libraries the executables link (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

# Tests of the installed layout and of the package, on the built tree.
# (Not in the sanitizer build: the package would ship instrumented programs.)
if(DENICOMDELO_TESTS AND DENICOMDELO_WINDOWS AND NOT DENICOMDELO_SANITIZE)
  add_test(NAME InstalledLayout
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/install/installed-layout.sh ${CMAKE_CURRENT_BINARY_DIR})
  add_test(NAME DebianPackage
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/install/debian-package.sh ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(InstalledLayout DebianPackage PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endif()
