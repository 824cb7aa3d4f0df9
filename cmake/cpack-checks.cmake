# Read by cpack before it makes a package: refuses a build directory that
# would give a package for the wrong place or without its changelog entry.
if(NOT CPACK_VORNIX_INSTALL_PREFIX STREQUAL "/usr")
  message(FATAL_ERROR "The Debian package installs into /usr: configure its build directory with "
                      "-DCMAKE_INSTALL_PREFIX=/usr (scripts/package.sh does), not ${CPACK_VORNIX_INSTALL_PREFIX}.")
endif()
if(NOT CPACK_VORNIX_BUILD_TYPE STREQUAL "Release")
  message(FATAL_ERROR "The Debian package is made from a Release build (-DCMAKE_BUILD_TYPE=Release), "
                      "not ${CPACK_VORNIX_BUILD_TYPE}.")
endif()
set(version "${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
if(NOT CPACK_VORNIX_CHANGELOG_VERSION STREQUAL version)
  message(FATAL_ERROR "packaging/changelog.in starts with version ${CPACK_VORNIX_CHANGELOG_VERSION}: "
                      "add an entry for ${version} at its top.")
endif()
