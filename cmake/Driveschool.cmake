# driveschool_add_library(NAME DEPS a b c): one static library from the .cpp files of the current
# folder; its parent folder is the include root, so headers read "vehicle/CarController.h".
function(driveschool_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  # A sibling library that does not exist (yet) is left out rather than linked as -lname.
  set(deps "")
  foreach(dep ${ARG_DEPS})
    if(dep MATCHES "^(game|platform)_" AND NOT TARGET ${dep})
      message(STATUS "${name}: no library ${dep} (yet), not linked")
    else()
      list(APPEND deps ${dep})
    endif()
  endforeach()
  set(ARG_DEPS ${deps})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  get_filename_component(parent ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  if(NOT srcs)
    # Headers only (or a folder just started): still a target others can link.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${parent})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${parent})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE driveschool_warnings ${ARG_PRIVATE_DEPS})
endfunction()

# Adds every subfolder of the current folder that has a CMakeLists.txt: the ones named (in that order,
# so libraries exist before those that link them), then the rest in name order.
function(driveschool_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  list(REMOVE_ITEM children ${ARGN})
  list(PREPEND children ${ARGN})
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# A platform package library: platform_<folder>, registered for the `platform` aggregate.
function(driveschool_platform_library folder)
  driveschool_add_library(platform_${folder} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY DRIVESCHOOL_PLATFORM_LIBS platform_${folder})
endfunction()

# A game subsystem library: game_<folder>, registered for the `game` aggregate.
function(driveschool_game_library folder)
  driveschool_add_library(game_${folder} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY DRIVESCHOOL_GAME_LIBS game_${folder})
endfunction()
