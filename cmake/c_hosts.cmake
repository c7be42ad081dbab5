# Hosts over the shared library's C interface, built and run in the test run: the C host
# (examples/c_host), the C# host (examples/csharp_host, built with Mono's mcs and run with mono,
# which must print what the C host prints), and the whole-match timing program that
# scripts/windows --bench runs beside its Windows build. The Windows build (windows/, made by
# scripts/windows) compares its own C host with the one built here.
enable_language(C)
set(CMAKE_C_STANDARD 99)
set(CMAKE_C_STANDARD_REQUIRED ON)
set(CMAKE_C_EXTENSIONS OFF)

# The hosts link the engine as a host game does: the shared library (cmake/shared_library.cmake);
# in the sanitizer build, which has none, the static one.
if(TARGET kestrava_shared)
  set(_engine kestrava_shared)
else()
  set(_engine kestrava_sim)
endif()

add_executable(c_host ${CMAKE_SOURCE_DIR}/examples/c_host/main.c)
add_executable(bench_match ${CMAKE_SOURCE_DIR}/windows/bench_match.c)
foreach(program c_host bench_match)
  target_link_libraries(${program} PRIVATE ${_engine})
  set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/examples)
endforeach()

# A host that gives both squads, changes the other team's tactic at minute 60 and prints every
# player's figures (examples/squads_host).
add_executable(squads_host ${CMAKE_SOURCE_DIR}/examples/squads_host/main.c)
target_link_libraries(squads_host PRIVATE ${_engine})
set_target_properties(squads_host PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/examples)
add_test(NAME squads_host_plays_two_squads COMMAND squads_host 7)
set_tests_properties(squads_host_plays_two_squads PROPERTIES PASS_REGULAR_EXPRESSION "team 2 plays storm \\(taken\\)")

# Always listed in the normal build: without Mono the test fails and says so, so a run cannot
# pass without it. Not in the sanitizer build, where mono cannot load a library built with
# them: there the C host runs on its own, under the sanitizers.
if(KESTRAVA_SANITIZE)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/c_host_run)
  add_test(NAME c_host_runs COMMAND c_host WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/c_host_run)
  return()
endif()
find_program(KESTRAVA_MCS mcs)
find_program(KESTRAVA_MONO mono)
if(KESTRAVA_MCS AND KESTRAVA_MONO)
  add_test(NAME csharp_host_same_as_c_host
    COMMAND ${CMAKE_SOURCE_DIR}/examples/csharp_host/check_same_as_c_host.sh ${KESTRAVA_MCS} ${KESTRAVA_MONO}
            $<TARGET_LINKER_FILE_DIR:${_engine}> $<TARGET_FILE:c_host> ${CMAKE_BINARY_DIR}/csharp_host)
else()
  add_test(NAME csharp_host_same_as_c_host
    COMMAND sh -c "echo 'mcs or mono is missing: scripts/setup_windows installs mono-mcs and mono-runtime' >&2; exit 1")
endif()

