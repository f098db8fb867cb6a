# The DOS programs: this same tree configured once more in build/dos with
# cmake/dos-toolchain.cmake; the programs land in build/ (VXM.COM, VXM.map
# and one NAME.COM per DOS test helper). The sub-build keeps its
# own dependencies, headers included, so it is asked every time.
include(ExternalProject)

# The toolchain's flags are cached by the sub-build's first configure, so
# a changed toolchain file starts the sub-build afresh (the outer project
# is configured again whenever the file changes).
set(dos_toolchain ${CMAKE_SOURCE_DIR}/cmake/dos-toolchain.cmake)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${dos_toolchain})
file(MD5 ${dos_toolchain} dos_toolchain_md5)
set(dos_toolchain_stamp ${CMAKE_BINARY_DIR}/dos-toolchain.md5)
if(EXISTS ${dos_toolchain_stamp})
  file(READ ${dos_toolchain_stamp} dos_toolchain_seen)
else()
  set(dos_toolchain_seen "")
endif()
if(NOT dos_toolchain_seen STREQUAL dos_toolchain_md5)
  file(REMOVE_RECURSE ${CMAKE_BINARY_DIR}/dos ${CMAKE_BINARY_DIR}/dos-prefix)
  file(WRITE ${dos_toolchain_stamp} ${dos_toolchain_md5})
endif()
ExternalProject_Add(dos
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/dos
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/dos-toolchain.cmake
             -DVXM_OUTPUT_DIR=${CMAKE_BINARY_DIR}
             -DPython3_EXECUTABLE=${Python3_EXECUTABLE}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON)
