# Fuzz targets (libFuzzer with ASan and UBSan): one executable per
# tests/fuzz/fuzz_*.cpp over the stand-in platform, and the target "fuzz"
# for them all. In this configuration the layers themselves are built with
# clang's instrumentation, so the fuzz targets link them as the unit tests
# do. tests/fuzz/run_fuzz.sh builds and runs them.
option(VXM_FUZZ "Build the fuzz targets (needs clang)" OFF)
if(NOT VXM_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "VXM_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
endif()

set(fuzz_flags -fsanitize=address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer -g -O1)

foreach(layer vxm_runtime vxm_core vxm_dos_logic vxm_native)
  target_compile_options(${layer} PUBLIC ${fuzz_flags} -fsanitize=fuzzer-no-link)
  target_link_options(${layer} PUBLIC -fsanitize=address,undefined)
endforeach()

file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_*.cpp)
add_custom_target(fuzz)
foreach(source ${fuzz_sources})
  get_filename_component(fuzz_name ${source} NAME_WE)
  add_executable(${fuzz_name} EXCLUDE_FROM_ALL ${source})
  target_link_libraries(${fuzz_name} vxm_native)
  target_compile_options(${fuzz_name} PRIVATE -Wall -Wextra -Werror)
  target_link_options(${fuzz_name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzz ${fuzz_name})
endforeach()
