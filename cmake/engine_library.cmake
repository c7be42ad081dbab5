# The engine as a library for host games: `cmake --install build --prefix P` puts into P the
# static library (lib/[<architecture>/]libkestrava-engine.a), its public headers
# (include/kestrava/*.h), a CMake package (find_package(Kestrava) gives Kestrava::engine) and
# a pkg-config file (kestrava-engine.pc). All of it belongs to the install component "library", which becomes
# its own Debian package (cmake/packaging.cmake). Only the headers in include/kestrava are
# public; the engine's own headers in src/ stay inside the library.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The library is position independent code, so it links into a host's program and into a
# shared object of the host's own (a plugin) alike. Its calls into itself are bound inside it
# (-fno-semantic-interposition): nobody replaces an engine function from outside, and without
# it position independent code draws a frame about twice as slowly (sim_bench's DrawEntities
# 6.6 us against 3.2 us; with it 3.0 us, whole matches the same either way), so the program,
# which links the same library, loses nothing.
set_target_properties(kestrava_sim PROPERTIES OUTPUT_NAME kestrava-engine EXPORT_NAME engine
                                              POSITION_INDEPENDENT_CODE ON)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(kestrava_sim PRIVATE -fno-semantic-interposition)
endif()
# The public C++ headers need C++17 (include/kestrava/cxx_standard.h stops a compile below it);
# the library itself is built as C++20.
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

# The same archive under the shared library's name as well (a link), as Debian's development
# packages have it: `cc -static prog.c $(pkg-config --static --cflags --libs kestrava)` takes it.
file(CREATE_LINK libkestrava-engine.a ${CMAKE_BINARY_DIR}/library/libkestrava.a SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/library/libkestrava.a DESTINATION ${_lib_dir} COMPONENT library)

# pkg-config, for builds without CMake: kestrava-engine.pc (the static library) here and
# kestrava.pc (the shared one, cmake/shared_library.cmake). Their paths are ${prefix}-based and
# the prefix is the one installed into (`cmake --install --prefix P` gives P, the Debian
# packages /usr), written when the files are installed, so pkg-config drops -I/usr/include and
# -L/usr/lib/<architecture> as the compiler's own. Libs.private lists what the C++ compiler
# adds to a link beyond a C compiler's (libstdc++, libm) and the threads library where the C
# library has none of its own: what a C program linked statically (pkg-config --static) needs.
find_package(Threads REQUIRED)
set(_cxx_runtime ${CMAKE_CXX_IMPLICIT_LINK_LIBRARIES})
list(REMOVE_ITEM _cxx_runtime c gcc gcc_s gcc_eh)
list(REMOVE_DUPLICATES _cxx_runtime)
list(TRANSFORM _cxx_runtime PREPEND -l)
list(APPEND _cxx_runtime ${CMAKE_THREAD_LIBS_INIT})
list(JOIN _cxx_runtime " " KESTRAVA_PC_LIBS_PRIVATE)

# kestrava_install_pkg_config(NAME COMPONENT): cmake/NAME.pc.in, with its @...@ filled in now
# but for @KESTRAVA_PC_PREFIX@, which is filled in when it is installed.
function(kestrava_install_pkg_config name component)
  set(KESTRAVA_PC_PREFIX "@KESTRAVA_PC_PREFIX@")
  set(_stage ${CMAKE_BINARY_DIR}/library/${name}.pc.in)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/${name}.pc.in ${_stage} @ONLY)
  # Written into a folder of this installation's own, so that installs into several prefixes
  # at once (the tests do) never share a file.
  install(CODE "
    string(REGEX REPLACE \"/+$\" \"\" KESTRAVA_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    string(RANDOM LENGTH 16 _pc_key)
    set(_pc_dir \"${CMAKE_BINARY_DIR}/library/pc-\${_pc_key}\")
    configure_file(\"${_stage}\" \"\${_pc_dir}/${name}.pc\" @ONLY)
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${_lib_dir}/pkgconfig\" TYPE FILE FILES \"\${_pc_dir}/${name}.pc\")
    file(REMOVE_RECURSE \"\${_pc_dir}\")" COMPONENT ${component})
endfunction()
kestrava_install_pkg_config(kestrava-engine library)
