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
# address 0, which is no null pointer here; -ffunction-sections
# -fdata-sections, one section a function and a datum, by which
# bench/profile.py names the functions it counts and the tests find data
# in the link map (.bss.child_plan).
set(vxm_needed_flags "-m16 -march=i386 -ffreestanding -fno-exceptions -fno-rtti \
-fno-asynchronous-unwind-tables -fno-pic -fno-stack-protector -fno-threadsafe-statics \
-fno-builtin --param=min-pagesize=0 -ffunction-sections -fdata-sections")
# The others are choices, one list item each; bench/run_bench.py reads the
# list from the cache and prices each item on every run (what it buys is
# in bench/results.md):
#   -Oz                 optimise for size
#   -mrtd               the callee takes its stack arguments off
#   -mpreferred-stack-boundary=2  frames not padded to 16 bytes
#   -flto               the program compiled as one unit
#   -fomit-frame-pointer  no BP frame in every function, which -Oz keeps
#   -malign-data=abi    arrays at their own alignment, not 32 bytes
#   -fno-if-conversion  branches kept, not turned into flag arithmetic
#   -fno-tree-tail-merge  like tails of branches kept apart, not joined
#                       by jumps
#   -fno-tree-copy-prop copies not propagated, which here lengthens the
#                       lives of values in the few registers there are
#   -fno-tree-loop-im   loop invariants left in their loops
#   -fno-jump-tables    switches as compares
set(VXM_DOS_CHOICES "-Oz;-mrtd;-mpreferred-stack-boundary=2;-flto;\
-fomit-frame-pointer;-malign-data=abi;-fno-if-conversion;\
-fno-tree-tail-merge;-fno-tree-copy-prop;-fno-tree-loop-im;-fno-jump-tables"
    CACHE STRING "The DOS build's optimiser switches, each a choice the benchmark prices")
string(REPLACE ";" " " vxm_choice_flags "${VXM_DOS_CHOICES}")
set(CMAKE_CXX_FLAGS_INIT "${vxm_needed_flags} ${vxm_choice_flags} -std=c++17 -Wall -Wextra -Werror")
# The linker script lays out the .COM image; see src/dos/com.ld.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-nostdlib -static -Wl,-m,elf_i386 -Wl,-T,${CMAKE_CURRENT_LIST_DIR}/../src/dos/com.ld \
-Wl,--gc-sections")
