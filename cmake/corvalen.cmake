# Shared build settings for every target of the project.

function(corvalen_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wold-style-cast)
  if(CORVALEN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(CORVALEN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
# The fuzz build: every library instrumented for libFuzzer's search; the fuzz programs link its driver.
if(CORVALEN_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# A library of one layer, its sources found by folder so that adding a module (or a screen's
# folder) never means editing a build file. DIRS: every .cpp under the folder; FLAT: the .cpp
# files of the folder itself; SUBDIRS: every .cpp in the folders under it, not its own files.
# A layer with no sources yet makes no target.
function(corvalen_layer_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;FLAT;SUBDIRS;LINK;SYSTEM" ${ARGN})
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(dir ${ARG_FLAT})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(dir ${ARG_SUBDIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(FILTER found EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${dir}/[^/]*$")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  corvalen_target_defaults(${name})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINK} ${ARG_SYSTEM})
endfunction()

# The build folder doubles as the package: what the game reads at run time (data, catalogues,
# assets and fonts, shader sources) is laid out beside the executable at every build by
# stage_package.cmake, so that the system's pixel font can be copied into assets/fonts/ without
# writing into the source tree.
set(CORVALEN_FONT_NAME wenquanyi_9pt.pcf)
find_file(CORVALEN_FONT_FILE ${CORVALEN_FONT_NAME} PATHS /usr/share/fonts/X11/misc NO_DEFAULT_PATH)
function(corvalen_stage_package)
  if(NOT CORVALEN_FONT_FILE)
    message(WARNING "${CORVALEN_FONT_NAME} not found (Debian package xfonts-wqy): the package has no font")
    set(CORVALEN_FONT_FILE "")
  endif()
  add_custom_target(stage_package ALL
    COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR} -DDST=${CMAKE_BINARY_DIR}
            -DFONT=${CORVALEN_FONT_FILE} -P ${CMAKE_SOURCE_DIR}/cmake/stage_package.cmake
    COMMENT "Staging the package" VERBATIM)
  if(TARGET corvalen)
    add_dependencies(corvalen stage_package)
  endif()
endfunction()
