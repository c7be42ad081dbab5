# kestrava.exe, the Win32 face of a watched match (included by windows/CMakeLists.txt), with
# what it is made of that the build makes: the sound set (espeak-ng and tools/make_sounds.cpp,
# built for this machine, as the Linux build makes it), the close and exit pictures and the
# icon (make_pictures.py), the resources (icon, manifest, version); the command line program
# kestrava-cli.exe. Then the installer (makensis) and the portable zip of the same files.
enable_language(RC)
set(_app ${CMAKE_CURRENT_SOURCE_DIR}/app)
set(_gen ${CMAKE_BINARY_DIR}/app)
file(MAKE_DIRECTORY ${_gen})

# ---- The sound set: the same cues as the Linux program's ---------------------------------------
find_program(KESTRAVA_ESPEAK_NG espeak-ng REQUIRED)
find_program(KESTRAVA_HOST_CXX NAMES c++ g++ REQUIRED)  # a compiler for this machine, for the tool
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(OUTPUT ${_gen}/make_sounds
  COMMAND ${KESTRAVA_HOST_CXX} -std=c++20 -O2 -o ${_gen}/make_sounds ${KESTRAVA_ROOT}/tools/make_sounds.cpp
  DEPENDS ${KESTRAVA_ROOT}/tools/make_sounds.cpp
  COMMENT "Building the sound set's tool for this machine" VERBATIM)
set(_sound_words "ноль" "один" "два" "три" "четыре" "пять" "шесть" "семь" "восемь")
set(_speech_wavs "")
foreach(_digit RANGE 8)
  list(GET _sound_words ${_digit} _word)
  add_custom_command(OUTPUT ${_gen}/speech_${_digit}.wav
    COMMAND ${KESTRAVA_ESPEAK_NG} -v ru -w ${_gen}/speech_${_digit}.wav ${_word}
    COMMENT "Speaking the digit ${_digit}" VERBATIM)
  list(APPEND _speech_wavs ${_gen}/speech_${_digit}.wav)
endforeach()
add_custom_command(OUTPUT ${_gen}/sound_set_data.cpp
  COMMAND ${_gen}/make_sounds ${_gen}/sound_set_data.cpp ${_speech_wavs}
  DEPENDS ${_gen}/make_sounds ${_speech_wavs}
  COMMENT "Making the sound set" VERBATIM)

# ---- Pictures, icon and resources ----------------------------------------------------------------
add_custom_command(OUTPUT ${_gen}/pictures_data.h ${_gen}/kestrava.ico
  COMMAND Python3::Interpreter ${_app}/make_pictures.py ${_gen}/pictures_data.h ${_gen}/kestrava.ico
          ${KESTRAVA_ROOT}/assets/close.png ${KESTRAVA_ROOT}/assets/exit.png
  DEPENDS ${_app}/make_pictures.py ${KESTRAVA_ROOT}/assets/close.png ${KESTRAVA_ROOT}/assets/exit.png
  COMMENT "Making the pictures and the icon" VERBATIM)
set(KESTRAVA_VERSION ${PROJECT_VERSION})
set(_v ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR})
foreach(_part PATCH TWEAK)
  if("${PROJECT_VERSION_${_part}}" STREQUAL "")
    list(APPEND _v 0)
  else()
    list(APPEND _v ${PROJECT_VERSION_${_part}})
  endif()
endforeach()
string(REPLACE ";" "," KESTRAVA_VERSION_COMMAS "${_v}")
string(REPLACE ";" "." KESTRAVA_VERSION_4 "${_v}")
set(KESTRAVA_ICON ${_gen}/kestrava.ico)
set(KESTRAVA_MANIFEST ${_gen}/kestrava.manifest)
configure_file(${_app}/kestrava.manifest ${_gen}/kestrava.manifest @ONLY)
configure_file(${_app}/kestrava.rc ${_gen}/kestrava.rc @ONLY)
set_source_files_properties(${_gen}/kestrava.rc PROPERTIES OBJECT_DEPENDS "${_gen}/kestrava.ico;${_gen}/kestrava.manifest")

# ---- The program ----------------------------------------------------------------------------------
# The view layer (src/view, standard library only: the driver of a match, every text, layout
# and offer of the screens and the watching actions, as the Linux program's screens take them)
# is part of kestrava_sim, as it is of the engine library.
add_executable(kestrava_app WIN32
  ${_app}/main.cpp ${_app}/match_face.cpp ${_app}/match_input.cpp ${_app}/screen_window.cpp ${_app}/settings.cpp
  ${_app}/sound_output.cpp ${_app}/pictures.cpp
  ${KESTRAVA_ROOT}/src/media/sound_mixer.cpp ${_gen}/sound_set_data.cpp ${_gen}/pictures_data.h
  ${_gen}/kestrava.rc)
set_target_properties(kestrava_app PROPERTIES OUTPUT_NAME kestrava)
# The sound set's header without Qt stands before src/ (app/qt_free/media/sound_set.h says why).
target_include_directories(kestrava_app BEFORE PRIVATE ${_app}/qt_free)
target_include_directories(kestrava_app PRIVATE ${_app} ${_gen})
target_compile_definitions(kestrava_app PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
target_link_options(kestrava_app PRIVATE -municode)
target_link_libraries(kestrava_app PRIVATE kestrava_sim winmm gdi32 user32 shell32 ole32 uuid)

# ---- kestrava-cli.exe: the command line program ------------------------------------------------
# A console program over the engine, the view and the results' text and JSON (src/report, the
# code the Linux command line writes its results with): one match with the Linux outputs byte
# for byte (windows/cli/main.cpp says which options it has).
file(GLOB KESTRAVA_REPORT_SOURCES CONFIGURE_DEPENDS ${KESTRAVA_ROOT}/src/report/*.cpp)
add_executable(kestrava_cli_exe ${CMAKE_CURRENT_SOURCE_DIR}/cli/main.cpp ${KESTRAVA_REPORT_SOURCES})
set_target_properties(kestrava_cli_exe PROPERTIES OUTPUT_NAME kestrava-cli)
target_compile_definitions(kestrava_cli_exe PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
target_link_options(kestrava_cli_exe PRIVATE -municode)
target_link_libraries(kestrava_cli_exe PRIVATE kestrava_sim)

# ---- The installer and the portable zip: the same files ---------------------------------------
set(_stage ${CMAKE_BINARY_DIR}/program/kestrava-${PROJECT_VERSION})
set(_setup ${CMAKE_BINARY_DIR}/kestrava-${PROJECT_VERSION}-setup.exe)
set(_portable kestrava-${PROJECT_VERSION}-windows-x64-portable)
configure_file(${_app}/README.txt ${_gen}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${KESTRAVA_ROOT}/LICENSE ${_gen}/LICENSE.txt COPYONLY)
file(READ ${_gen}/LICENSE.txt _licence)
string(REPLACE "\r\n" "\n" _licence "${_licence}")
string(REPLACE "\n" "\r\n" _licence "${_licence}")
file(WRITE ${_gen}/LICENSE.txt "${_licence}")
find_program(KESTRAVA_MAKENSIS makensis REQUIRED)
add_custom_command(OUTPUT ${_setup} ${CMAKE_BINARY_DIR}/${_portable}.zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_stage}
  # Without its debugging information: a tenth of the size.
  COMMAND ${CMAKE_STRIP} --strip-debug -o ${_stage}/kestrava.exe $<TARGET_FILE:kestrava_app>
  COMMAND ${CMAKE_STRIP} --strip-debug -o ${_stage}/kestrava-cli.exe $<TARGET_FILE:kestrava_cli_exe>
  COMMAND ${CMAKE_COMMAND} -E copy ${_gen}/kestrava.ico ${_gen}/README.txt ${_gen}/LICENSE.txt ${_stage}/
  COMMAND ${KESTRAVA_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DVERSION4=${KESTRAVA_VERSION_4}
          -DSTAGE=${_stage} -DOUTFILE=${_setup} ${CMAKE_CURRENT_SOURCE_DIR}/installer/kestrava.nsi
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/program/${_portable}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${_stage} ${CMAKE_BINARY_DIR}/program/${_portable}
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/program
          ${CMAKE_COMMAND} -E tar cf ${CMAKE_BINARY_DIR}/${_portable}.zip --format=zip ${_portable}
  DEPENDS kestrava_app kestrava_cli_exe ${_gen}/kestrava.ico ${_gen}/README.txt ${_gen}/LICENSE.txt
          ${CMAKE_CURRENT_SOURCE_DIR}/installer/kestrava.nsi
  COMMENT "Packing kestrava-${PROJECT_VERSION}-setup.exe and ${_portable}.zip")
add_custom_target(windows_program ALL DEPENDS ${_setup} ${CMAKE_BINARY_DIR}/${_portable}.zip)
