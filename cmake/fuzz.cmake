# Fuzz targets (libFuzzer with ASan and UBSan): the portable code and the
# stand-in platform built once more with clang's instrumentation, one
# executable per tests/fuzz/fuzz_*.cpp, and the target "fuzz" for them all.
# tests/fuzz/run_fuzz.sh builds and runs them.
option(VXM_FUZZ "Build the fuzz targets (needs clang)" OFF)
if(NOT VXM_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "VXM_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
endif()

set(fuzz_flags -fsanitize=address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer -g -O1)

add_library(vxm_fuzz_core STATIC EXCLUDE_FROM_ALL ${vxm_runtime_sources} ${vxm_core_sources}
            ${vxm_dos_logic_sources} ${CMAKE_SOURCE_DIR}/src/native/fake_platform.cpp)
target_include_directories(vxm_fuzz_core PUBLIC ${CMAKE_SOURCE_DIR}/include
                           ${CMAKE_SOURCE_DIR}/src/native ${CMAKE_SOURCE_DIR}/src/dos/logic)
target_compile_options(vxm_fuzz_core PRIVATE -Wall -Wextra -Werror)
target_compile_options(vxm_fuzz_core PUBLIC ${fuzz_flags} -fsanitize=fuzzer-no-link)
target_link_options(vxm_fuzz_core PUBLIC -fsanitize=address,undefined)

file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_*.cpp)
add_custom_target(fuzz)
foreach(source ${fuzz_sources})
  get_filename_component(fuzz_name ${source} NAME_WE)
  add_executable(${fuzz_name} EXCLUDE_FROM_ALL ${source})
  target_link_libraries(${fuzz_name} vxm_fuzz_core)
  target_compile_options(${fuzz_name} PRIVATE -Wall -Wextra -Werror)
  target_link_options(${fuzz_name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzz ${fuzz_name})
endforeach()
