# AddressSanitizer and UndefinedBehaviorSanitizer for the whole build (DRIVESCHOOL_SANITIZE=ON): every
# library, test and tool is instrumented; any undefined behaviour stops the program like a crash.
if(NOT DRIVESCHOOL_SANITIZE)
  return()
endif()
add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
add_link_options(-fsanitize=address,undefined)

add_library(driveschool_keep_modules OBJECT ${CMAKE_CURRENT_LIST_DIR}/sanitize/KeepModulesLoaded.cpp)

# Called once every target exists: links the object above into each executable of the build.
function(driveschool_sanitize_executables dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_link_libraries(${t} PRIVATE driveschool_keep_modules)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    driveschool_sanitize_executables(${sub})
  endforeach()
endfunction()

# The libraries whose code the sanitizer run spends its time in are built at -O1, still fully
# instrumented: the parking planner's searches and the engine's frame (physics bridge, transforms,
# glm and the standard containers inlined) took most of the run at -O0, a clean -O1 build of them
# costs far less than it saves. They go without the shared precompiled header, built at -O0.
set(DRIVESCHOOL_SANITIZE_OPTIMISED engine game_autopilot platform_traffic)
function(driveschool_sanitize_optimise)
  foreach(t ${DRIVESCHOOL_SANITIZE_OPTIMISED})
    if(TARGET ${t})
      target_compile_options(${t} PRIVATE -O1)
      set_target_properties(${t} PROPERTIES DRIVESCHOOL_OWN_OPTIMISATION ON)
    endif()
  endforeach()
endfunction()
