# Benchmark programs: the entry scan on the native build. The DOS helpers
# it uses (TICK, FLOOR) come with the other tests/dos_helpers.
option(VXM_BENCH "Build the benchmark programs" ON)
if(VXM_BENCH)
  add_executable(native_scan ${CMAKE_SOURCE_DIR}/bench/native_scan.cpp)
  target_link_libraries(native_scan vxm_native)
  target_compile_options(native_scan PRIVATE ${native_warnings})
endif()
