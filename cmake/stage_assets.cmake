# Lays out <build>/assets: every entry of the source assets/ linked in, except fonts/, which is a
# real folder holding links to the source fonts and a copy of the system's pixel font. Run at
# every build, so new art shows up without a fresh configure; the source tree is never written.
# Arguments: SRC (source assets folder), DST (build assets folder), FONT (font file, may be empty).
if(IS_SYMLINK "${DST}")
  file(REMOVE "${DST}")
endif()
file(MAKE_DIRECTORY "${DST}/fonts")

function(_link_entries from to skip)
  if(NOT IS_DIRECTORY "${from}")
    return()
  endif()
  file(GLOB entries RELATIVE "${from}" "${from}/*")
  foreach(entry ${entries})
    if(entry STREQUAL skip)
      continue()
    endif()
    if(NOT EXISTS "${to}/${entry}" AND NOT IS_SYMLINK "${to}/${entry}")
      file(CREATE_LINK "${from}/${entry}" "${to}/${entry}" SYMBOLIC)
    endif()
  endforeach()
endfunction()

# Drop links whose source entry went away.
foreach(dir "${DST}" "${DST}/fonts")
  file(GLOB present "${dir}/*")
  foreach(entry ${present})
    if(IS_SYMLINK "${entry}" AND NOT EXISTS "${entry}")
      file(REMOVE "${entry}")
    endif()
  endforeach()
endforeach()

_link_entries("${SRC}" "${DST}" "fonts")
_link_entries("${SRC}/fonts" "${DST}/fonts" "")

if(FONT AND EXISTS "${FONT}")
  get_filename_component(font_name "${FONT}" NAME)
  if(IS_SYMLINK "${DST}/fonts/${font_name}")
    file(REMOVE "${DST}/fonts/${font_name}")
  endif()
  file(COPY_FILE "${FONT}" "${DST}/fonts/${font_name}" ONLY_IF_DIFFERENT)
endif()
