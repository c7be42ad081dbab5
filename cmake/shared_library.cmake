# The engine as a shared library for hosts in any language (C through include/kestrava/kestrava.h,
# C++ through include/kestrava/match.h): libkestrava.so.<soversion>.<minor>.<patch> with the SONAME
# libkestrava.so.<soversion> and the development link libkestrava.so. Built from the same sources
# as the static library (kestrava_sim, which the program links, so the program stays as it is),
# as position independent code.
#
# What it exports: everything is compiled hidden but what the public headers mark KESTRAVA_API
# (include/kestrava/export.h: the C interface and the C++ match object), and the version script
# cmake/kestrava.map lists the public API by name, so neither an engine function nor the standard
# library's template copies the library holds can show (tests/library/check_exports.sh checks
# the result both ways). Not on other systems (the Windows DLL is built apart), where neither
# works this way.
#
# KESTRAVA_SOVERSION changes with every change that breaks the ABI: the test run compares the
# library with the baseline abi/libkestrava.so.<soversion>.abi (tests/library/check_abi.sh;
# scripts/update_abi refreshes it on purpose).
set(KESTRAVA_SOVERSION 0)
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()
if(PROJECT_VERSION_PATCH STREQUAL "")
  set(_patch 0)
else()
  set(_patch ${PROJECT_VERSION_PATCH})
endif()
set(KESTRAVA_SHARED_VERSION ${KESTRAVA_SOVERSION}.${PROJECT_VERSION_MINOR}.${_patch})

get_target_property(_shared_sources kestrava_sim SOURCES)
add_library(kestrava_shared SHARED ${_shared_sources})
add_library(Kestrava::shared ALIAS kestrava_shared)
target_include_directories(kestrava_shared PRIVATE ${CMAKE_SOURCE_DIR}/src
  PUBLIC $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}/include> $<INSTALL_INTERFACE:include>)
target_compile_features(kestrava_shared INTERFACE cxx_std_17)
target_compile_definitions(kestrava_shared PRIVATE KESTRAVA_BUILDING KESTRAVA_SHARED)
set(_map ${CMAKE_SOURCE_DIR}/cmake/kestrava.map)
# Every symbol the library uses must come from a library it names (-z defs), so a host never
# meets an unresolved one at load time; immediate binding and a read-only relocation table, as
# Debian's hardening asks.
target_link_options(kestrava_shared PRIVATE -Wl,--version-script=${_map} -Wl,-z,defs -Wl,-z,relro -Wl,-z,now)
set_target_properties(kestrava_shared PROPERTIES
  OUTPUT_NAME kestrava
  EXPORT_NAME shared
  VERSION ${KESTRAVA_SHARED_VERSION}
  SOVERSION ${KESTRAVA_SOVERSION}
  POSITION_INDEPENDENT_CODE ON
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON
  LINK_DEPENDS ${_map})

# ---- Installation ----------------------------------------------------------------------------
# The run-time files (libkestrava.so.0 and the file it links to) are the component "runtime",
# the Debian package libkestrava0; the development link libkestrava.so and the pkg-config file of
# the C interface (kestrava.pc) belong to the development package with the headers (the
# component "library", cmake/engine_library.cmake). The CMake package gives Kestrava::shared.
install(TARGETS kestrava_shared EXPORT KestravaTargets
        LIBRARY DESTINATION ${_lib_dir} COMPONENT runtime NAMELINK_COMPONENT library)
kestrava_install_pkg_config(kestrava library)
