# Shared build settings for every target of the project.

function(corvalen_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(CORVALEN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(CORVALEN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# A library of one layer: sources are every .cpp under the given folders (recursively),
# so adding a module never means editing a build file.
function(corvalen_layer_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;LINK;SYSTEM" ${ARGN})
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(pattern ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  corvalen_target_defaults(${name})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINK} ${ARG_SYSTEM})
endfunction()

# The build folder doubles as the package: data, texts and sources are linked beside the
# executable; assets/ is laid out at every build (stage_assets.cmake) so that the system's pixel
# font can be copied into assets/fonts/ without writing into the source tree.
set(CORVALEN_FONT_NAME wenquanyi_9pt.pcf)
find_file(CORVALEN_FONT_FILE ${CORVALEN_FONT_NAME} PATHS /usr/share/fonts/X11/misc NO_DEFAULT_PATH)
function(corvalen_stage_package)
  foreach(item data i18n src)
    set(link ${CMAKE_BINARY_DIR}/${item})
    # A build folder made before the layers moved under layers/ holds stale build directories here.
    if(IS_DIRECTORY ${link} AND NOT IS_SYMLINK ${link})
      file(REMOVE_RECURSE ${link})
    endif()
    if(EXISTS ${CMAKE_SOURCE_DIR}/${item} AND NOT EXISTS ${link})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${item} ${link} SYMBOLIC)
    endif()
  endforeach()
  if(NOT CORVALEN_FONT_FILE)
    message(WARNING "${CORVALEN_FONT_NAME} not found (Debian package xfonts-wqy): the package has no font")
    set(CORVALEN_FONT_FILE "")
  endif()
  add_custom_target(stage_assets ALL
    COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/assets -DDST=${CMAKE_BINARY_DIR}/assets
            -DFONT=${CORVALEN_FONT_FILE} -P ${CMAKE_SOURCE_DIR}/cmake/stage_assets.cmake
    COMMENT "Staging assets" VERBATIM)
  if(TARGET corvalen)
    add_dependencies(corvalen stage_assets)
  endif()
endfunction()
