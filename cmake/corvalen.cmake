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
  add_library(${name} STATIC ${sources})
  corvalen_target_defaults(${name})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINK} ${ARG_SYSTEM})
endfunction()

# The build folder doubles as the package: data, texts, assets and shaders are linked beside the executable.
function(corvalen_stage_package)
  foreach(item data i18n assets)
    if(EXISTS ${CMAKE_SOURCE_DIR}/${item} AND NOT EXISTS ${CMAKE_BINARY_DIR}/${item})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${item} ${CMAKE_BINARY_DIR}/${item} SYMBOLIC)
    endif()
  endforeach()
  if(NOT EXISTS ${CMAKE_BINARY_DIR}/src)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/src SYMBOLIC)
  endif()
endfunction()
