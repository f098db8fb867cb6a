# Start-up phases for the benchmark: VXMS<n>.COM is the unpacked launcher
# built to end with status 0 right after phase n (VXM_STOP_AT in
# src/dos/start.cpp and src/driver/main.cpp); only bench/run_bench.py asks
# for them. The core and the DOS platform are compiled again with the
# define, the other layers shared.
if(VXM_BENCH_PHASES)
  foreach(phase 0 1 2 3 4)
    add_library(vxm_core_s${phase} OBJECT ${vxm_core_sources})
    target_link_libraries(vxm_core_s${phase} PUBLIC vxm_runtime)
    add_library(vxm_dos_s${phase} OBJECT ${vxm_dos_sources})
    target_include_directories(vxm_dos_s${phase} PUBLIC ${CMAKE_SOURCE_DIR}/src/dos)
    target_link_libraries(vxm_dos_s${phase} PUBLIC vxm_dos_logic vxm_runtime)
    foreach(lib vxm_core_s${phase} vxm_dos_s${phase})
      target_compile_definitions(${lib} PRIVATE VXM_STOP_AT=${phase})
    endforeach()
    dos_program(VXMS${phase})
    target_link_libraries(VXMS${phase} PRIVATE vxm_runtime vxm_core_s${phase} vxm_dos_logic
                          vxm_dos_s${phase})
  endforeach()
endif()
