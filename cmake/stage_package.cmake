# Lays out the package in the build folder: what the game reads at run time, linked to the
# source tree, and nothing else. data/ is one link; i18n/ holds links to the catalogues (its
# .json files); assets/ links every entry of the source assets/ except fonts/, a real folder
# holding links to the source fonts and a copy of the system's pixel font; src/vfx/shaders links
# the shader sources. Run at every build, so new files show up without a fresh configure; the
# source tree is never written.
# Arguments: SRC (source root), DST (build folder), FONT (font file, may be empty).

# A real folder at `dir`: a link left there by an older layout (or a stale build directory) goes.
function(_real_folder dir)
  if(IS_SYMLINK "${dir}")
    file(REMOVE "${dir}")
  endif()
  file(MAKE_DIRECTORY "${dir}")
endfunction()

function(_link from to)
  if(EXISTS "${from}" AND NOT EXISTS "${to}" AND NOT IS_SYMLINK "${to}")
    file(CREATE_LINK "${from}" "${to}" SYMBOLIC)
  endif()
endfunction()

# Links in `to` to every entry of `from` matching `pattern`, except `skip`.
function(_link_entries from to pattern skip)
  if(NOT IS_DIRECTORY "${from}")
    return()
  endif()
  file(GLOB entries RELATIVE "${from}" "${from}/${pattern}")
  foreach(entry ${entries})
    if(NOT entry STREQUAL skip)
      _link("${from}/${entry}" "${to}/${entry}")
    endif()
  endforeach()
endfunction()

# A build folder made before the layers moved under layers/ holds build directories here.
foreach(item data i18n src)
  if(IS_DIRECTORY "${DST}/${item}" AND NOT IS_SYMLINK "${DST}/${item}" AND EXISTS "${DST}/${item}/CMakeFiles")
    file(REMOVE_RECURSE "${DST}/${item}")
  endif()
endforeach()

_real_folder("${DST}/i18n")
_real_folder("${DST}/assets")
_real_folder("${DST}/assets/fonts")
_real_folder("${DST}/src")
_real_folder("${DST}/src/vfx")

# Drop links whose source entry went away.
foreach(dir "${DST}" "${DST}/i18n" "${DST}/assets" "${DST}/assets/fonts" "${DST}/src/vfx")
  file(GLOB present "${dir}/*")
  foreach(entry ${present})
    if(IS_SYMLINK "${entry}" AND NOT EXISTS "${entry}")
      file(REMOVE "${entry}")
    endif()
  endforeach()
endforeach()

_link("${SRC}/data" "${DST}/data")
_link_entries("${SRC}/i18n" "${DST}/i18n" "*.json" "")
_link_entries("${SRC}/assets" "${DST}/assets" "*" "fonts")
_link_entries("${SRC}/assets/fonts" "${DST}/assets/fonts" "*" "")
_link("${SRC}/src/vfx/shaders" "${DST}/src/vfx/shaders")

if(FONT AND EXISTS "${FONT}")
  get_filename_component(font_name "${FONT}" NAME)
  if(IS_SYMLINK "${DST}/assets/fonts/${font_name}")
    file(REMOVE "${DST}/assets/fonts/${font_name}")
  endif()
  file(COPY_FILE "${FONT}" "${DST}/assets/fonts/${font_name}" ONLY_IF_DIFFERENT)
endif()
