# Run by CPack after the Debian packages are built (CPACK_POST_BUILD_SCRIPTS). CPack calls
# ldconfig from postinst and postrm scripts of its own for a package with a shared library; Debian
# runs ldconfig once per dpkg run through the trigger instead (lintian: lacks-ldconfig-trigger,
# maintscript-calls-ldconfig). So the shared library's package is built again from its own
# contents with the trigger in place of those two scripts, as debhelper would have made it.
foreach(_deb IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(_name ${_deb} NAME)
  if(NOT _name MATCHES "^libkestrava[0-9]+_.*\\.deb$")
    continue()
  endif()
  set(_root ${CPACK_TOPLEVEL_DIRECTORY}/ldconfig-trigger)
  file(REMOVE_RECURSE ${_root})
  execute_process(COMMAND dpkg-deb -R ${_deb} ${_root} COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE ${_root}/DEBIAN/postinst ${_root}/DEBIAN/postrm)
  file(WRITE ${_root}/DEBIAN/triggers "activate-noawait ldconfig\n")
  file(CHMOD ${_root}/DEBIAN/triggers PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  execute_process(COMMAND dpkg-deb --root-owner-group -Zxz --build ${_root} ${_deb}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${_root})
endforeach()
