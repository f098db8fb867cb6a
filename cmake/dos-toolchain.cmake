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

# -malign-data=abi: arrays keep their own alignment instead of 32 bytes,
# which only padded the texts. -Oz and the -fno-* passes below each made
# the image smaller, as measured on build/VXM.BIN: in .code16gcc nearly
# every instruction carries size prefixes, so code hoisting, loop-invariant
# and store motion, partial redundancy elimination and saves around calls
# cost more bytes than they save. The passes from -fno-peephole2 on were
# chosen on the packed build/VXM.COM, which is what counts: a few make
# VXM.BIN larger yet its packed form smaller, with code that repeats
# itself more; value-range driven rewrites, once off, now make it smaller. -mrtd: a function takes its stack arguments off
# itself, so no caller adjusts the stack after the call (the assembly
# calls only functions without arguments). The same flags go to the link,
# where LTO compiles the program. -B: the assembler is tools/shortcall/as,
# which gives 16-bit calls and returns to the functions that take no stack
# arguments (a call three bytes shorter, a return one); it needs the
# program as one unit, hence one LTO partition.
set(CMAKE_CXX_FLAGS_INIT
    "-B${CMAKE_CURRENT_LIST_DIR}/../tools/shortcall/ -flto-partition=one -m16 -march=i386 -Oz -malign-data=abi -fno-code-hoisting -fno-tree-loop-im \
-fno-caller-saves -fno-tree-pre \
-fno-peephole2 -fno-forward-propagate -fno-move-loop-invariants -fno-tree-slsr \
-fno-ipa-pure-const -fno-tree-copy-prop -fno-guess-branch-probability \
-fno-if-conversion -fno-tree-dominator-opts -fno-shrink-wrap -fno-tree-ccp -mregparm=3 -mrtd -fomit-frame-pointer \
-mpreferred-stack-boundary=2 -fno-jump-tables -ffreestanding -fno-exceptions \
-fno-rtti -fno-asynchronous-unwind-tables -fno-pic -fno-stack-protector \
-fno-threadsafe-statics -fno-builtin -ffunction-sections -fdata-sections \
--param=min-pagesize=0 -flto -std=c++17 -Wall -Wextra -Werror")
# The linker script lays out the .COM image; see src/dos/com.ld.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-nostdlib -static -Wl,-m,elf_i386 -Wl,-T,${CMAKE_CURRENT_LIST_DIR}/../src/dos/com.ld \
-Wl,--gc-sections")
