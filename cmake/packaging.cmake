# Installation (cmake --install) and the Debian package. The package is made
# by cpack in a Release build directory configured with
# -DCMAKE_INSTALL_PREFIX=/usr; scripts/package.sh makes one and runs it.
include(GNUInstallDirs)

# The one place naming the package's maintainer: the Maintainer field, the
# changelog's signature and the copyright file's contact come from here.
set(VORNIX_MAINTAINER "The Vornix developers <developers@vornix.example>")
# The Debian revision of this version's package (4.1.0-1); packaging/changelog.in
# needs an entry for every version and revision.
set(VORNIX_DEB_REVISION 1)
set(VORNIX_COPYRIGHT "2026 The Vornix developers")

# Documents in docs/ written for developers; every other one (.md, and the
# JSON Schema of the run report) is the sysop's and goes into
# /usr/share/doc/vornix/.
set(VORNIX_DEVELOPER_DOCS ARCHITECTURE.md benchmarks.md testing.md)

set(VORNIX_DEFAULTS_FILE ${CMAKE_INSTALL_FULL_SYSCONFDIR}/default/vornix)
set(pkg ${CMAKE_BINARY_DIR}/packaging)
find_program(VORNIX_GZIP gzip REQUIRED)
# Ninja makes the directories of a command's outputs, the Makefiles
# generator does not.
file(MAKE_DIRECTORY ${pkg}/man)

foreach(program vornix vornixcfg vornixupd vornixview vornixsample)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# Gzipped at the highest level and without a time stamp, as Debian wants
# manual pages and changelogs, so that the same sources give the same files.
function(vornix_gzip source target)
  add_custom_command(OUTPUT ${target}
                     COMMAND sh -c "\"$0\" -9 -n -c \"$1\" >\"$2\"" ${VORNIX_GZIP} ${source} ${target}
                     DEPENDS ${source} VERBATIM)
endfunction()

file(GLOB man_pages CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/man/*.1)
set(packed)
foreach(page ${man_pages})
  get_filename_component(name ${page} NAME)
  vornix_gzip(${page} ${pkg}/man/${name}.gz)
  list(APPEND packed ${pkg}/man/${name}.gz)
  install(FILES ${pkg}/man/${name}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${pkg}/changelog.Debian @ONLY)
file(STRINGS ${pkg}/changelog.Debian newest LIMIT_COUNT 1)
string(REGEX REPLACE "^[^(]*\\(([^)]*)\\).*" "\\1" VORNIX_CHANGELOG_VERSION "${newest}")
vornix_gzip(${pkg}/changelog.Debian ${pkg}/changelog.Debian.gz)
list(APPEND packed ${pkg}/changelog.Debian.gz)
add_custom_target(vornix_packed_docs ALL DEPENDS ${packed})

# The licence's text below its copyright line, as the copyright file's
# indented paragraph (an empty line there is a lone ".").
file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "^.*Copyright[^\n]*\n\n" "" licence "${licence}")
string(STRIP "${licence}" licence)
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " licence "${licence}")
set(VORNIX_LICENSE_TEXT " ${licence}")
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${pkg}/copyright @ONLY)

file(GLOB docs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/*.md ${CMAKE_SOURCE_DIR}/docs/*.json)
foreach(doc ${VORNIX_DEVELOPER_DOCS} user-README.md)
  list(REMOVE_ITEM docs ${CMAKE_SOURCE_DIR}/docs/${doc})
endforeach()
install(FILES ${docs} ${pkg}/copyright ${pkg}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/docs/user-README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME README.md)
# The reason for each lintian tag that stays.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
        RENAME vornix)

# The daily run under systemd: a timer and a service per board (named after
# its user), both disabled until the sysop enables one, the script the service
# runs, and their settings file.
set(VORNIX_DAILY_RUN ${CMAKE_INSTALL_PREFIX}/lib/vornix/vornix-daily)
configure_file(${CMAKE_SOURCE_DIR}/packaging/vornix@.service.in ${pkg}/vornix@.service @ONLY)
install(PROGRAMS ${CMAKE_SOURCE_DIR}/packaging/vornix-daily DESTINATION lib/vornix)
install(FILES ${pkg}/vornix@.service ${CMAKE_SOURCE_DIR}/packaging/vornix@.timer DESTINATION lib/systemd/system)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/vornix.default DESTINATION ${CMAKE_INSTALL_FULL_SYSCONFDIR}/default
        RENAME vornix)
file(WRITE ${pkg}/conffiles "${VORNIX_DEFAULTS_FILE}\n")
configure_file(${CMAKE_SOURCE_DIR}/packaging/postinst ${pkg}/postinst COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/postrm ${pkg}/postrm COPYONLY)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vornix)
set(CPACK_PACKAGE_VENDOR "The Vornix developers")
set(CPACK_PACKAGE_CONTACT "${VORNIX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VORNIX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${VORNIX_DEB_REVISION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "bulletin generator for multi-node dial-up BBS systems")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Vornix reads a DOS BBS's activity logs, user and file databases and writes
the daily bulletins its callers see, in code page 437 with the BBS's display
codes: who called yesterday, statistics per node and for all nodes, top ten
uploaders, downloaders, callers and message writers, today's birthdays, a file
listing and the fifteen most downloaded files. It keeps running statistics and
trims old calls out of the logs.

The package holds the generator vornix (with a systemd timer for the daily
run), the configuration editor vornixcfg, the upgrade tool vornixupd, the
sample BBS maker vornixsample and the bulletin viewer vornixview.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Installs at the configured prefix, so that /etc/default/vornix lands in /etc.
set(CPACK_SET_DESTDIR ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${pkg}/conffiles ${pkg}/postinst ${pkg}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)
# Read back by cmake/cpack-checks.cmake when cpack runs.
set(CPACK_VORNIX_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_VORNIX_BUILD_TYPE ${CMAKE_BUILD_TYPE})
set(CPACK_VORNIX_CHANGELOG_VERSION ${VORNIX_CHANGELOG_VERSION})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/cpack-checks.cmake)
include(CPack)
