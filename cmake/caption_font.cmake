# The caption strip's font of a recorded frame (media/caption_font.h): tools/make_caption_font.cpp
# renders the glyphs once with the screens' font and writes them as a C++ source compiled into
# both programs, so neither needs a font library to record a GIF. The tool runs with no display
# and neither the home nor the settings of the person building.
add_executable(make_caption_font ${CMAKE_SOURCE_DIR}/tools/make_caption_font.cpp)
target_link_libraries(make_caption_font PRIVATE kestrava_widgets Qt6::Gui)

set(_caption_dir ${CMAKE_BINARY_DIR}/generated/media)
set(_caption_home ${CMAKE_BINARY_DIR}/caption_font_home)
file(MAKE_DIRECTORY ${_caption_dir} ${_caption_home}/runtime)
file(CHMOD ${_caption_home}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
add_custom_command(
  OUTPUT ${_caption_dir}/caption_font_data.cpp
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 HOME=${_caption_home}
          XDG_CONFIG_HOME=${_caption_home}/.config XDG_RUNTIME_DIR=${_caption_home}/runtime
          $<TARGET_FILE:make_caption_font> ${_caption_dir}/caption_font_data.cpp
  DEPENDS make_caption_font
  COMMENT "Drawing the caption strip's font"
  VERBATIM)
target_sources(kestrava_cli PRIVATE ${_caption_dir}/caption_font_data.cpp)
