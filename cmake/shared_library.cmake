# The engine as a shared library for hosts in any language: libkestrava.so.0 (SONAME
# libkestrava.so.0), built from the same sources as the static engine but as position
# independent code, with every name hidden except those its public headers mark KESTRAVA_API
# (the C interface kestrava_* and the C++ match object). The program itself stays linked with
# the static engine. Not in the sanitizer build, whose objects need the sanitizers' run-time
# in whatever loads them.
if(KESTRAVA_SANITIZE OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

add_library(kestrava_shared SHARED ${KESTRAVA_SIM_SOURCES})
set_target_properties(kestrava_shared PROPERTIES
  OUTPUT_NAME kestrava
  VERSION ${PROJECT_VERSION}.0
  SOVERSION 0
  POSITION_INDEPENDENT_CODE ON
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/shared)
target_compile_definitions(kestrava_shared PRIVATE KESTRAVA_BUILDING)
target_include_directories(kestrava_shared PUBLIC
  $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}/include> $<INSTALL_INTERFACE:include>
  PRIVATE ${CMAKE_SOURCE_DIR}/src)
# Nothing undefined is left for the host to supply; the version script keeps everything but
# the engine's names local (cmake/kestrava.map).
target_link_options(kestrava_shared PRIVATE -Wl,--no-undefined -Wl,-z,defs
                    -Wl,--version-script=${CMAKE_SOURCE_DIR}/cmake/kestrava.map)
set_property(TARGET kestrava_shared APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/kestrava.map)
