# The DOS programs, built with cmake/dos-toolchain.cmake: the platform
# library and the .COM programs over it.

# Where the programs go; the tests and scripts find them there.
set(VXM_OUTPUT_DIR ${CMAKE_BINARY_DIR} CACHE PATH "Directory for the .COM programs")
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${VXM_OUTPUT_DIR})
set(CMAKE_EXECUTABLE_SUFFIX .COM)

# The DOS platform: start-up, the int 21h services and the overlay loader.
file(GLOB vxm_dos_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/dos/*.cpp)
add_library(vxm_dos OBJECT ${vxm_dos_sources})
target_include_directories(vxm_dos PUBLIC ${CMAKE_SOURCE_DIR}/src/dos)
target_link_libraries(vxm_dos PUBLIC vxm_dos_logic vxm_runtime)

# dos_program(NAME sources...): NAME.COM with its link map beside it. The
# layers it links give their objects in the order named, which LTO's
# output depends on.
function(dos_program name)
  add_executable(${name} ${ARGN})
  target_link_options(${name} PRIVATE -Wl,-Map,${VXM_OUTPUT_DIR}/${name}.map)
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/src/dos/com.ld)
endfunction()

# The launcher: VXM.COM is the linked image. Every link checks its size
# against the limit and prints what is left.
set(VXM_SIZE_LIMIT 12288 CACHE STRING "Most bytes VXM.COM may have")
dos_program(VXM)
target_link_libraries(VXM PRIVATE vxm_runtime vxm_core vxm_dos_logic vxm_dos)
add_custom_command(TARGET VXM POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DFILE=$<TARGET_FILE:VXM> -DLIMIT=${VXM_SIZE_LIMIT}
          -P ${CMAKE_SOURCE_DIR}/cmake/check-size.cmake
  VERBATIM)

# Test helpers and the benchmark's own: one .COM for each
# tests/dos_helpers/*.cpp and bench/dos/*.cpp on the runtime and the DOS
# platform, without the launcher's own code.
file(GLOB dos_helper_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/dos_helpers/*.cpp
     ${CMAKE_SOURCE_DIR}/bench/dos/*.cpp)
foreach(helper ${dos_helper_sources})
  get_filename_component(helper_name ${helper} NAME_WE)
  string(TOUPPER ${helper_name} helper_upper)
  dos_program(${helper_upper} ${helper})
  target_link_libraries(${helper_upper} PRIVATE vxm_runtime vxm_dos_logic vxm_dos)
  # Their shared headers (the number writer, the junk fill, the program
  # to start) live with the test helpers.
  target_include_directories(${helper_upper} PRIVATE ${CMAKE_SOURCE_DIR}/tests/dos_helpers)
endforeach()
# SHOWARGS names itself with the file-name parts of the core.
target_sources(SHOWARGS PRIVATE ${CMAKE_SOURCE_DIR}/src/config/file_name.cpp)

# RUN86: the processor tests' runner, 8086 code alone, assembled and linked
# flat at 100h without the platform.
add_custom_command(OUTPUT ${VXM_OUTPUT_DIR}/RUN86.COM
  COMMAND as --32 ${CMAKE_SOURCE_DIR}/tests/dos_helpers/run86.S -o ${CMAKE_CURRENT_BINARY_DIR}/run86.o
  COMMAND ld -m elf_i386 -Ttext=0x100 --oformat=binary -e start
          ${CMAKE_CURRENT_BINARY_DIR}/run86.o -o ${VXM_OUTPUT_DIR}/RUN86.COM
  DEPENDS ${CMAKE_SOURCE_DIR}/tests/dos_helpers/run86.S
  VERBATIM)
add_custom_target(RUN86 ALL DEPENDS ${VXM_OUTPUT_DIR}/RUN86.COM)
