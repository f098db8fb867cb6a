# The DOS programs: this same tree configured once more in build/dos with
# cmake/dos-toolchain.cmake; the programs land in build/ (VXM.COM, VXM.BIN,
# VXM.map and one NAME.COM per DOS test helper). The sub-build keeps its
# own dependencies, headers included, so it is asked every time.
include(ExternalProject)
option(VXM_BENCH_PHASES "Build the start-up phase variants of the launcher (bench/)" OFF)
ExternalProject_Add(dos
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/dos
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/dos-toolchain.cmake
             -DVXM_OUTPUT_DIR=${CMAKE_BINARY_DIR}
             -DPython3_EXECUTABLE=${Python3_EXECUTABLE}
             -DVXM_BENCH_PHASES=${VXM_BENCH_PHASES}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON)
