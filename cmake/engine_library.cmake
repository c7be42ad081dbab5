# The engine as a library for host games: `cmake --install build --prefix P` puts into P the
# static library (lib/[<architecture>/]libkestrava-engine.a), its public headers
# (include/kestrava/*.h), a CMake package (find_package(Kestrava) gives Kestrava::engine) and
# a pkg-config file (kestrava-engine.pc). All of it belongs to the install component "library", which becomes
# its own Debian package (cmake/packaging.cmake). Only the headers in include/kestrava are
# public; the engine's own headers in src/ stay inside the library.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The library is compiled as the program is (position independent executable code where the
# compiler makes that by default, as Debian's does), so it links into a host's program. A host
# that wants it inside a shared object of its own configures with
# -DCMAKE_POSITION_INDEPENDENT_CODE=ON; it is not the default because position independent
# code draws a frame about a fifth slower.
set_target_properties(kestrava_sim PROPERTIES OUTPUT_NAME kestrava-engine EXPORT_NAME engine)
# The public headers need C++17; the library itself is built as C++20.
target_compile_features(kestrava_sim INTERFACE cxx_std_17)

# The library's files differ between architectures, so on a multiarch system (Debian) they go
# into lib/<architecture> whatever the prefix, where CMake and pkg-config look for them.
set(_lib_dir ${CMAKE_INSTALL_LIBDIR})
if(CMAKE_LIBRARY_ARCHITECTURE AND _lib_dir STREQUAL "lib")
  set(_lib_dir lib/${CMAKE_LIBRARY_ARCHITECTURE})
endif()
set(_lib_cmake_dir ${_lib_dir}/cmake/Kestrava)
install(TARGETS kestrava_sim EXPORT KestravaTargets ARCHIVE DESTINATION ${_lib_dir} COMPONENT library)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/include/kestrava DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        COMPONENT library FILES_MATCHING PATTERN "*.h")
install(EXPORT KestravaTargets NAMESPACE Kestrava:: DESTINATION ${_lib_cmake_dir} COMPONENT library)

configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/KestravaConfig.cmake.in
  ${CMAKE_BINARY_DIR}/library/KestravaConfig.cmake INSTALL_DESTINATION ${_lib_cmake_dir})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/library/KestravaConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/library/KestravaConfig.cmake ${CMAKE_BINARY_DIR}/library/KestravaConfigVersion.cmake
        DESTINATION ${_lib_cmake_dir} COMPONENT library)

# pkg-config, for builds without CMake. The paths are relative to the file's own place, so
# the prefix can move (a package installed elsewhere, the test's temporary prefix).
file(RELATIVE_PATH _pc_to_prefix /${_lib_dir}/pkgconfig /)
string(REGEX REPLACE "/$" "" _pc_to_prefix "${_pc_to_prefix}")
configure_file(${CMAKE_SOURCE_DIR}/cmake/kestrava-engine.pc.in ${CMAKE_BINARY_DIR}/library/kestrava-engine.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/library/kestrava-engine.pc DESTINATION ${_lib_dir}/pkgconfig COMPONENT library)
