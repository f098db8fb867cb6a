# Benchmark programs: the entry scan on the native build. The DOS helpers
# it uses (TICK, FLOOR) come with the other tests/dos_helpers.
option(VXM_BENCH "Build the benchmark programs" ON)
if(VXM_BENCH)
  add_executable(native_scan ${CMAKE_SOURCE_DIR}/bench/native_scan.cpp)
  target_link_libraries(native_scan vxm_native)
  target_compile_options(native_scan PRIVATE ${native_warnings})
endif()

# The instruction-counting profiler of the DOS launcher: one run of it on
# the built VXM.COM, so that it keeps up with the program.
add_test(NAME bench_profile
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/bench/test_profile.py ${CMAKE_BINARY_DIR})
