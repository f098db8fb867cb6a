# Benchmark programs: the entry scan on the native build. Its DOS helpers
# (bench/dos: TICK, FLOOR, TFLOOR) are built with the other DOS programs.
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

# The size and speed devices: each can be turned off alone, and the
# benchmark's ledger sees them all.
add_test(NAME bench_tuning
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/bench/test_tuning.py)

# The renderer: each figure against its goal, the README's table between
# its markers alone.
add_test(NAME bench_render
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/bench/test_render.py)
