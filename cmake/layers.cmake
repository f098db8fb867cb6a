# The layers, lowest first. Each is an object library: a program links the
# objects of the layers it names, and the platform under them is the one
# the program links (vxm_dos on DOS, vxm_native in the tests).
#
#   vxm_runtime    console streams, string helpers, find_byte, the texts
#   vxm_core       driver -> config -> run: the launcher's own logic
#   vxm_dos_logic  pure DOS start-up logic over byte buffers (native too)
#
# All three call down only into include/platform.h.

file(GLOB vxm_runtime_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/runtime/*.cpp)
add_library(vxm_runtime OBJECT ${vxm_runtime_sources})
target_include_directories(vxm_runtime PUBLIC ${CMAKE_SOURCE_DIR}/include)

# In the order of the calls, which is also the order of the objects.
set(vxm_core_sources)
foreach(part driver config run)
  file(GLOB part_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${part}/*.cpp)
  list(APPEND vxm_core_sources ${part_sources})
endforeach()
add_library(vxm_core OBJECT ${vxm_core_sources})
target_link_libraries(vxm_core PUBLIC vxm_runtime)

file(GLOB vxm_dos_logic_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/dos/logic/*.cpp)
add_library(vxm_dos_logic OBJECT ${vxm_dos_logic_sources})
target_include_directories(vxm_dos_logic PUBLIC ${CMAKE_SOURCE_DIR}/src/dos/logic)
target_link_libraries(vxm_dos_logic PUBLIC vxm_runtime)
