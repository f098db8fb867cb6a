# DOS target: flat .COM programs from the same g++ in 16-bit mode, with no
# C library, optimised for size across files (LTO). dos_program(NAME sources...) builds build/NAME.COM.
# -malign-data=abi: arrays keep their own alignment instead of 32 bytes,
# which only padded the texts. -Oz and the -fno-* passes below each made
# the image smaller, as measured on build/VXM.BIN: in .code16gcc nearly
# every instruction carries size prefixes, so code hoisting, loop-invariant
# and store motion, partial redundancy elimination, value-range driven
# rewrites and saves around calls cost more bytes than they save.
set(dos_cxx_flags -m16 -march=i386 -Oz -malign-data=abi -fno-code-hoisting -fno-tree-loop-im
    -fno-tree-vrp -fno-caller-saves -fno-tree-pre -mregparm=3 -fomit-frame-pointer
    -mpreferred-stack-boundary=2 -fno-jump-tables -ffreestanding -fno-exceptions
    -fno-rtti -fno-asynchronous-unwind-tables -fno-pic -fno-stack-protector
    -fno-threadsafe-statics -fno-builtin -ffunction-sections -fdata-sections
    --param=min-pagesize=0 -flto -std=c++17 -Wall -Wextra -Werror
    -I${CMAKE_SOURCE_DIR}/include -I${CMAKE_SOURCE_DIR}/src/dos)
set(dos_link_script ${CMAKE_SOURCE_DIR}/src/dos/com.ld)

# The DOS platform: start-up and the int 21h services.
file(GLOB dos_platform_sources CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/src/dos/*.cpp ${CMAKE_SOURCE_DIR}/src/dos/logic/*.cpp)
set(dos_runtime_sources ${dos_platform_sources} ${CMAKE_SOURCE_DIR}/src/driver/texts.cpp
    ${CMAKE_SOURCE_DIR}/src/driver/console.cpp
    ${CMAKE_SOURCE_DIR}/src/driver/strings.cpp)

function(dos_object out_var source)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${source})
  string(REPLACE "/" "_" flat ${rel})
  set(obj ${CMAKE_BINARY_DIR}/dos_obj/${flat}.o)
  add_custom_command(OUTPUT ${obj}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dos_obj
    COMMAND ${CMAKE_CXX_COMPILER} ${dos_cxx_flags} -c ${source} -o ${obj}
    DEPENDS ${source} ${CMAKE_SOURCE_DIR}/include/vxm.h
            ${CMAKE_SOURCE_DIR}/include/platform.h ${CMAKE_SOURCE_DIR}/include/streams.h
            ${CMAKE_SOURCE_DIR}/include/config.h ${CMAKE_SOURCE_DIR}/include/run.h
            ${CMAKE_SOURCE_DIR}/include/driver.h ${CMAKE_SOURCE_DIR}/include/texts.h
    VERBATIM)
  set(${out_var} ${obj} PARENT_SCOPE)
endfunction()

# Objects are built once by dos_objects; every program links after it, so
# that parallel builds never compile the same object twice at once.
add_custom_target(dos_objects)

# dos_program(NAME [PACKED] sources...): with PACKED the linked image is
# build/NAME.BIN and build/NAME.COM its self-unpacking form.
function(dos_program name)
  set(objs)
  set(sources ${ARGN})
  set(packed FALSE)
  list(GET sources 0 first)
  if(first STREQUAL "PACKED")
    set(packed TRUE)
    list(REMOVE_AT sources 0)
  endif()
  foreach(src ${sources})
    dos_object(obj ${src})
    list(APPEND objs ${obj})
  endforeach()
  list(REMOVE_DUPLICATES objs)
  set_property(GLOBAL APPEND PROPERTY dos_all_objects ${objs})
  set(com ${CMAKE_BINARY_DIR}/${name}.COM)
  set(image ${com})
  if(packed)
    set(image ${CMAKE_BINARY_DIR}/${name}.BIN)
  endif()
  add_custom_command(OUTPUT ${image}
    COMMAND ${CMAKE_CXX_COMPILER} ${dos_cxx_flags} -nostdlib -static -Wl,-m,elf_i386
            -Wl,-T,${dos_link_script} -Wl,--gc-sections
            -Wl,-Map,${CMAKE_BINARY_DIR}/${name}.map -o ${image} ${objs}
    DEPENDS ${objs} ${dos_link_script}
    VERBATIM)
  if(packed)
    add_custom_command(OUTPUT ${com}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/pack_com.py ${image}
              ${CMAKE_BINARY_DIR}/${name}.map ${com}
      DEPENDS ${image} ${CMAKE_SOURCE_DIR}/tools/pack_com.py ${CMAKE_SOURCE_DIR}/tools/com_unpack.S
      VERBATIM)
  endif()
  add_custom_target(dos_${name} ALL DEPENDS ${com})
  add_dependencies(dos_${name} dos_objects)
endfunction()

dos_program(VXM PACKED ${core_sources} ${dos_runtime_sources})

# Test helpers: one .COM for each tests/dos_helpers/*.cpp, on the same
# runtime (without the launcher's own code).
file(GLOB dos_helper_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/dos_helpers/*.cpp)
foreach(helper ${dos_helper_sources})
  get_filename_component(helper_name ${helper} NAME_WE)
  string(TOUPPER ${helper_name} helper_upper)
  dos_program(${helper_upper} ${helper} ${dos_runtime_sources}
              ${CMAKE_SOURCE_DIR}/src/config/file_name.cpp)
endforeach()

get_property(all_objects GLOBAL PROPERTY dos_all_objects)
list(REMOVE_DUPLICATES all_objects)
add_custom_target(dos_object_files DEPENDS ${all_objects})
add_dependencies(dos_objects dos_object_files)
