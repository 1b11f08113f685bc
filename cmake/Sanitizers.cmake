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
