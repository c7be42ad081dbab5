# The built-in sound set, made by the build: espeak-ng speaks the score digits 0..8 in
# Russian, and tools/make_sounds.cpp trims them, synthesises the click and the goal's roar
# and whistle, matches the levels and writes everything as a C++ source compiled into the
# program. The cues also land as WAV files in <build>/sounds for listening and checking.
find_program(KESTRAVA_ESPEAK_NG espeak-ng REQUIRED)

add_executable(make_sounds ${CMAKE_SOURCE_DIR}/tools/make_sounds.cpp)

set(_sound_dir ${CMAKE_BINARY_DIR}/sounds)
set(_sound_words "ноль" "один" "два" "три" "четыре" "пять" "шесть" "семь" "восемь")
set(_speech_wavs "")
set(_cue_wavs ${_sound_dir}/Click.wav ${_sound_dir}/Goal.wav)
foreach(_digit RANGE 8)
  list(GET _sound_words ${_digit} _word)
  add_custom_command(
    OUTPUT ${_sound_dir}/speech_${_digit}.wav
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_sound_dir}
    COMMAND ${KESTRAVA_ESPEAK_NG} -v ru -w ${_sound_dir}/speech_${_digit}.wav ${_word}
    COMMENT "Speaking the digit ${_digit}"
    VERBATIM)
  list(APPEND _speech_wavs ${_sound_dir}/speech_${_digit}.wav)
  list(APPEND _cue_wavs ${_sound_dir}/${_digit}.wav)
endforeach()

add_custom_command(
  OUTPUT ${_sound_dir}/sound_set_data.cpp
  BYPRODUCTS ${_cue_wavs}
  COMMAND make_sounds ${_sound_dir}/sound_set_data.cpp ${_speech_wavs} --wav-dir ${_sound_dir}
  DEPENDS make_sounds ${_speech_wavs}
  COMMENT "Making the sound set"
  VERBATIM)

target_sources(kestrava_cli PRIVATE ${_sound_dir}/sound_set_data.cpp)
