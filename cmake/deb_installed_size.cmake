# Run by CPack after the Debian packages are built (CPACK_POST_BUILD_SCRIPTS, after
# deb_ldconfig_trigger.cmake). CPack's Installed-Size counts a symbolic link as the file it
# points to, so a package with a library and its links (libkestrava0: libkestrava.so.0;
# kestrava-engine-dev: libkestrava.a) told apt twice the room it takes. Each package whose field
# is off gets it as dpkg-gencontrol counts it: the bytes of its files, a link's own length, 1 KiB
# for each folder, in KiB rounded up.
cmake_policy(SET CMP0009 NEW)  # GLOB_RECURSE lists links, never follows them
foreach(_deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT _deb MATCHES "\\.deb$")
    continue()
  endif()
  set(_root ${CPACK_TOPLEVEL_DIRECTORY}/installed-size)
  file(REMOVE_RECURSE ${_root})
  execute_process(COMMAND dpkg-deb -R ${_deb} ${_root} COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB_RECURSE _entries LIST_DIRECTORIES true ${_root}/*)
  set(_bytes 1024)  # the package's root folder
  foreach(_entry IN LISTS _entries)
    string(FIND "${_entry}/" "${_root}/DEBIAN/" _control_part)
    if(_control_part EQUAL 0)
      continue()
    endif()
    if(IS_SYMLINK ${_entry})
      file(READ_SYMLINK ${_entry} _target)
      string(LENGTH "${_target}" _size)
    elseif(IS_DIRECTORY ${_entry})
      set(_size 1024)
    else()
      file(SIZE ${_entry} _size)
    endif()
    math(EXPR _bytes "${_bytes} + ${_size}")
  endforeach()
  math(EXPR _kib "(${_bytes} + 1023) / 1024")
  file(READ ${_root}/DEBIAN/control _control)
  string(REGEX REPLACE "Installed-Size: [0-9]+" "Installed-Size: ${_kib}" _fixed "${_control}")
  if(NOT _fixed STREQUAL _control)
    file(WRITE ${_root}/DEBIAN/control "${_fixed}")
    execute_process(COMMAND dpkg-deb --root-owner-group -Zxz --build ${_root} ${_deb}
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  endif()
  file(REMOVE_RECURSE ${_root})
endforeach()
