# Library helpers: one static library per layer folder, each with an include path of its own, and the
# layer manifest the include check reads.

# driveschool_include_root(TARGET PREFIX SOURCE_DIR): TARGET's public include path is a folder of its
# own in the build tree holding one link, PREFIX -> SOURCE_DIR, so headers read "PREFIX/Name.h" and a
# file sees only the headers of its own library and of the libraries its target links. An include of
# a library that is not linked fails to build instead of compiling by accident.
function(driveschool_include_root target prefix srcdir)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${srcdir} ${root}/${prefix} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# driveschool_layer(TARGET PREFIX PREFIX DEPS a b FILES x y): records TARGET for the include check
# (tools/layercheck): a file in FILES may include "p/..." only for a p of its own PREFIX or of a
# library named in DEPS, and every library in DEPS must be included somewhere. PREFIX may be empty
# (a library nobody includes by folder, like the app's).
function(driveschool_layer target)
  cmake_parse_arguments(ARG "" "PREFIX" "DEPS;FILES" ${ARGN})
  list(JOIN ARG_DEPS "," deps)
  list(JOIN ARG_FILES "," files)
  set_property(GLOBAL APPEND PROPERTY DRIVESCHOOL_LAYERS "${target}|${ARG_PREFIX}|${deps}|${files}")
endfunction()

# Writes the manifest of every recorded layer to FILE, one "target|prefix|deps|files" line each.
function(driveschool_write_layers file)
  get_property(layers GLOBAL PROPERTY DRIVESCHOOL_LAYERS)
  list(JOIN layers "\n" text)
  file(WRITE ${file} "${text}\n")
endfunction()

# driveschool_add_library(NAME DEPS a b c): one static library from the .cpp files of the current
# folder, included as "<folder>/Name.h". DEPS are exactly the libraries its files include (linked
# publicly, as headers include headers); PRIVATE_DEPS are linked but not included.
function(driveschool_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  driveschool_layer(${name} PREFIX ${folder} DEPS ${ARG_DEPS} FILES ${srcs} ${headers})
  if(NOT srcs)
    # Headers only: still a target others can link.
    add_library(${name} INTERFACE)
    driveschool_include_root(${name} ${folder} ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  driveschool_include_root(${name} ${folder} ${CMAKE_CURRENT_SOURCE_DIR})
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

# ---- Precompiled headers ----
# The standard library and nlohmann/json (which the object inspector and most data readers include)
# are parsed once per build instead of once a file: two shared precompiled headers, one for the game's
# libraries and programs and one that adds googletest for the tests, reused by every target. On by
# default only when no compiler cache is in use (ccache does not cache files built with a
# precompiled header unless told to, and then an incremental build would lose more than it gains).
if(CCACHE_PROGRAM AND NOT "$ENV{CCACHE_DISABLE}")
  set(driveschool_pch_default OFF)
else()
  set(driveschool_pch_default ON)
endif()
option(DRIVESCHOOL_PCH "Precompile the standard and JSON headers once for every target" ${driveschool_pch_default})
# GCC 12 reports std::string's own copies (inside char_traits.h) as out of bounds, over-read or
# overflowing in files built with a precompiled header, though not in the same files built without
# one: the same family of false positives as the -Wno-restrict of the root CMakeLists.txt. Those three
# are off where the header is precompiled; builds with ccache (no precompiled header) keep them, and
# so does the clang build, whose AddressSanitizer also checks every access the tests make.
if(DRIVESCHOOL_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(driveschool_warnings INTERFACE -Wno-array-bounds -Wno-stringop-overread
                                                        -Wno-stringop-overflow)
endif()

# driveschool_precompile_headers(DIR): gives every library and program under DIR (called once every
# target exists) the shared precompiled headers: the tests' one for targets in tests/, none for the
# build-time tools and the fuzz targets (they keep their own flags).
function(driveschool_precompile_headers dir)
  if(NOT DRIVESCHOOL_PCH)
    return()
  endif()
  if(NOT TARGET driveschool_pch)
    add_library(driveschool_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch/Empty.cpp)
    target_link_libraries(driveschool_pch PRIVATE nlohmann_json::nlohmann_json driveschool_warnings)
    target_precompile_headers(driveschool_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/Common.h)
    if(TARGET GTest::gtest)
      add_library(driveschool_pch_tests STATIC ${PROJECT_SOURCE_DIR}/cmake/pch/Empty.cpp)
      target_link_libraries(driveschool_pch_tests PRIVATE nlohmann_json::nlohmann_json GTest::gtest GTest::gmock
                                                          driveschool_warnings)
      if(TARGET driveschool_test_code)
        target_link_libraries(driveschool_pch_tests PRIVATE driveschool_test_code)
      endif()
      target_precompile_headers(driveschool_pch_tests PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/Tests.h)
    endif()
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    get_target_property(own_flags ${t} DRIVESCHOOL_OWN_OPTIMISATION)
    if(NOT (type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "EXECUTABLE") OR t MATCHES "^driveschool_pch"
       OR rel MATCHES "^(tools|fuzz)(/|$)" OR own_flags)
      continue()
    endif()
    if(rel MATCHES "^tests(/|$)" AND TARGET driveschool_pch_tests)
      target_precompile_headers(${t} REUSE_FROM driveschool_pch_tests)
    else()
      target_precompile_headers(${t} REUSE_FROM driveschool_pch)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    driveschool_precompile_headers(${sub})
  endforeach()
endfunction()
