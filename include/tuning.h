// Size and speed devices: what the program could do without, each
// written with a name of its own so that it can be priced alone. Building
// with -DVXM_OFF_name=1 turns the device of that name off (the function is
// left to the compiler, the storage is zeroed with the rest, the faster way
// is never taken); the benchmark builds VXM.COM once without each and keeps what each buys.
//
//   no_inline(name)     kept out of line
//   force_inline(name)  inlined at every call
//   unzeroed(name)      storage that is always written before it is read:
//                       the DOS start-up leaves it as DOS left the memory
//                       instead of zeroing it (src/dos/com.ld keeps the
//                       section apart)
//   fast_path(name)     1, or 0 when off: the condition of a faster way
//                       through that has the plain way behind it, which
//                       then takes every case alone
#ifndef VXM_TUNING_H
#define VXM_TUNING_H

#define no_inline(name) tuning_unless_off(VXM_OFF_##name, __attribute__((noinline)))
#define force_inline(name) tuning_unless_off(VXM_OFF_##name, __attribute__((always_inline)))
#define unzeroed(name) tuning_unless_off(VXM_OFF_##name, __attribute__((section(".bss.unzeroed"))))
#define fast_path(name) tuning_on(VXM_OFF_##name)

// The attribute, or nothing when off (its name a macro defined as 1).
// tuning_off_probe_1 expands to a comma, which moves 1 into the second
// place; any other name leaves 0 there.
#define tuning_unless_off(off, attribute) tuning_pick(tuning_is_one(off), attribute)
// 1, or 0 when off.
#define tuning_on(off) (!tuning_is_one(off))
#define tuning_is_one(value) tuning_is_one_(tuning_off_probe_##value)
#define tuning_is_one_(probe) tuning_second(probe 1, 0, 0)
#define tuning_off_probe_1 0,
#define tuning_second(first, second, ...) second
#define tuning_pick(is_off, attribute) tuning_pick_(is_off, attribute)
#define tuning_pick_(is_off, attribute) tuning_pick_##is_off(attribute)
#define tuning_pick_0(attribute) attribute
#define tuning_pick_1(attribute)

#endif
