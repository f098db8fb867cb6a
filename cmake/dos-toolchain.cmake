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

# The switches that make a freestanding 16-bit program: -m16 and
# -march=i386 for the target; no C library, exceptions, RTTI, unwind
# tables, PIC, stack protector or guarded statics, and no built-in
# functions in place of ours; --param=min-pagesize=0, as the PSP lies at
# address 0, which is no null pointer here.
#
# The others are choices, each with what it buys as measured on
# build/VXM.COM with that switch alone taken out (bench/run_bench.py
# lists them on every run), and, where it changes the speed, the
# instructions of `VXM -t` finding the last of 1,000 entries
# (bench/profile.py; DOSBox's fixed cycles charge the same):
#   -Oz                 optimise for size (76 bytes against -Os, which
#                       takes 0.2% fewer instructions)
#   -mregparm=3 -mrtd   arguments in registers, and the callee takes its
#                       stack arguments off (-mrtd 40 bytes; -mregparm
#                       nothing under LTO, which passes local functions'
#                       arguments in registers anyway)
#   -mpreferred-stack-boundary=2  frames not padded to 16 bytes (20)
#   -flto               the program compiled as one unit (2,292 bytes)
#   -fomit-frame-pointer  no BP frame in every function, which -Oz keeps
#                       (544 bytes, for 0.1% more instructions)
#   -malign-data=abi    arrays at their own alignment, not 32 bytes (132)
#   -ffunction-sections -fdata-sections  one section a function and a
#                       datum (0.2% fewer instructions, for 4 bytes); the
#                       buffers that src/dos/com.ld places are marked by
#                       section in the code and need neither
#   -fno-if-conversion  branches kept, not turned into flag arithmetic
#                       (40 bytes, 0.2% fewer instructions)
#   -fno-tree-tail-merge  (8 bytes, 0.3% fewer instructions)
#   -fno-tree-copy-prop (16 bytes)
#   -fno-tree-loop-im   loop invariants left in their loops (120 bytes)
#   -fno-jump-tables    switches as compares (72 bytes)
set(CMAKE_CXX_FLAGS_INIT
    "-m16 -march=i386 -ffreestanding -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables \
-fno-pic -fno-stack-protector -fno-threadsafe-statics -fno-builtin --param=min-pagesize=0 \
-Oz -mregparm=3 -mrtd -mpreferred-stack-boundary=2 -flto -fomit-frame-pointer -malign-data=abi \
-ffunction-sections -fdata-sections -fno-if-conversion -fno-tree-tail-merge \
-fno-tree-copy-prop -fno-tree-loop-im -fno-jump-tables -std=c++17 -Wall -Wextra -Werror")
# The linker script lays out the .COM image; see src/dos/com.ld.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-nostdlib -static -Wl,-m,elf_i386 -Wl,-T,${CMAKE_CURRENT_LIST_DIR}/../src/dos/com.ld \
-Wl,--gc-sections")
