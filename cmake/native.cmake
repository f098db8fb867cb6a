# Native build: the layers over the stand-in platform, unit tests in
# GoogleTest, end-to-end tests in DOSBox.
option(VXM_SANITIZE "Build the native code with ASan and UBSan" OFF)

set(native_warnings -Wall -Wextra -Werror)

# The stand-in platform, and with it the layers: what the tests link.
add_library(vxm_native STATIC ${CMAKE_SOURCE_DIR}/src/native/fake_platform.cpp)
target_include_directories(vxm_native PUBLIC ${CMAKE_SOURCE_DIR}/src/native)
target_link_libraries(vxm_native PUBLIC vxm_core vxm_dos_logic vxm_runtime)
foreach(layer vxm_runtime vxm_core vxm_dos_logic vxm_native)
  target_compile_options(${layer} PRIVATE ${native_warnings})
  if(VXM_SANITIZE)
    target_compile_options(${layer} PUBLIC -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${layer} PUBLIC -fsanitize=address,undefined)
  endif()
endforeach()
# The driver's entry is main on DOS; natively the tests call it by name.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/driver/main.cpp
                            PROPERTIES COMPILE_DEFINITIONS main=vxm_main)

enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB unit_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/unit/*.cpp)
add_executable(unit_tests ${unit_sources})
target_link_libraries(unit_tests vxm_native GTest::gtest GTest::gtest_main)
target_compile_options(unit_tests PRIVATE -Wall -Wextra -Werror)
# Rows are named by their descriptions; the printed row value stays out.
gtest_discover_tests(unit_tests TEST_PREFIX "unit." DISCOVERY_TIMEOUT 30 NO_PRETTY_VALUES)

# End-to-end suites: each tests/e2e/suite_*.py is one run of the harness
# (harness/run_suite.py) on the programs of the DOS sub-build, on DOSBox
# 0.74 (e2e_NAME) and on DOSBox-X as a PC-98 (e2e_pc98_NAME) and as an IBM
# PC (e2e_ibm_NAME).
set(run_suite ${CMAKE_SOURCE_DIR}/harness/run_suite.py)
file(GLOB e2e_suites CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/suite_*.py)
foreach(suite ${e2e_suites})
  get_filename_component(suite_name ${suite} NAME_WE)
  string(REPLACE "suite_" "" suite_name ${suite_name})
  foreach(machine dosbox pc98 ibm)
    if(machine STREQUAL dosbox)
      set(test_name e2e_${suite_name})
    else()
      set(test_name e2e_${machine}_${suite_name})
    endif()
    add_test(NAME ${test_name}
             COMMAND ${Python3_EXECUTABLE} ${run_suite}
                     --build ${CMAKE_BINARY_DIR} --suite ${suite} --machine ${machine})
    set_tests_properties(${test_name} PROPERTIES TIMEOUT 300)
  endforeach()
endforeach()

# The harness itself: the watchdog of hanging cases with a stand-in
# emulator, then on each machine with cases that never end; and the time
# limit of a run on each machine.
add_test(NAME case_watch COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/harness/test_watch.py)
add_test(NAME link_map COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/harness/test_link_map.py
         ${CMAKE_BINARY_DIR})
foreach(machine dosbox pc98 ibm)
  add_test(NAME case_watch_${machine}
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/harness/test_hang.py
                   ${CMAKE_BINARY_DIR} ${machine})
  set_tests_properties(case_watch_${machine} PROPERTIES TIMEOUT 150)
  add_test(NAME time_limit_${machine}
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/harness/test_time_limit.py
                   ${CMAKE_BINARY_DIR} ${machine})
  set_tests_properties(time_limit_${machine} PROPERTIES TIMEOUT 150)
endforeach()

# The processor test at the start of VXM.COM decodes as 8086 code.
add_test(NAME cpu_check COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/test_cpu_check.py
         ${CMAKE_BINARY_DIR})
# The demo's web page: DOSBox-X in headless Chromium shows VXM's listing.
add_test(NAME demo_page COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/demo/test_page.py
         ${CMAKE_BINARY_DIR})
set_tests_properties(demo_page PROPERTIES TIMEOUT 300)
# demo.sh --pc98 writes its pictures (the key prompt's only once the
# launcher waits for a key).
add_test(NAME demo_pc98 COMMAND env VXM_DEMO_NO_SETUP=1 bash ${CMAKE_SOURCE_DIR}/scripts/demo.sh --pc98)
set_tests_properties(demo_pc98 PROPERTIES TIMEOUT 300)
