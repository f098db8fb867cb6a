# The DOS target: flat .COM programs from Debian's g++ in 16-bit mode, with
# no C library, optimised for size across files (LTO). The native build
# configures the DOS side with this file (cmake/dos-build.cmake).
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(VXM_DOS ON)

set(CMAKE_CXX_COMPILER g++)
# Archives of LTO objects need the plugin's symbol index.
set(CMAKE_AR gcc-ar)
set(CMAKE_RANLIB gcc-ranlib)
# No C library to link a test program against.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# The compiler's own switches for a freestanding 16-bit program: -m16 and
# -march=i386 for the target, no C library, exceptions, RTTI, unwind
# tables, PIC, stack protector or guarded statics, and no built-in
# functions in place of ours. --param=min-pagesize=0: the PSP lies at
# address 0, which is no null pointer here. One section a function and a
# datum, so that the link drops what nothing uses and the linker script
# can place single buffers (src/dos/com.ld). Sizes below are of
# build/VXM.COM, each switch taken out of this set alone.
# -Oz: optimise for size; every instruction here carries size prefixes.
# -mregparm=3 -mrtd: arguments in registers, the callee takes its stack
# arguments off (36 bytes; -mregparm changes nothing under LTO, which
# already passes local functions' arguments in registers, but keeps
# every function on one convention). -mpreferred-stack-boundary=2: no
# padding of frames to 16 bytes (196 bytes). -flto: the program compiled
# as one unit at the link (2,456 bytes). -malign-data=abi: arrays keep
# their own alignment instead of 32 bytes, which only padded the texts
# (156 bytes).
set(CMAKE_CXX_FLAGS_INIT
    "-m16 -march=i386 -Oz -mregparm=3 -mrtd -mpreferred-stack-boundary=2 -flto -malign-data=abi \
-ffreestanding -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables -fno-pic \
-fno-stack-protector -fno-threadsafe-statics -fno-builtin -ffunction-sections -fdata-sections \
--param=min-pagesize=0 -std=c++17 -Wall -Wextra -Werror")
# The linker script lays out the .COM image; see src/dos/com.ld.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-nostdlib -static -Wl,-m,elf_i386 -Wl,-T,${CMAKE_CURRENT_LIST_DIR}/../src/dos/com.ld \
-Wl,--gc-sections")
