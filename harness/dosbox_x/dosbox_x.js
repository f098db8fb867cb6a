// DOSBox-X from the npm package "emulators", with one guard added: the
// package's DOSBox-X yields to the JavaScript event loop through Asyncify,
// and in PC-98 mode some BIOS paths (int 18h, the keyboard check behind
// int 21h 0Bh) run a nested emulation loop inside WebAssembly functions
// that Asyncify did not instrument. A yield there crashes the emulator
// ("RuntimeError: unreachable"). The guard lets a yield through only when
// every WebAssembly frame on the stack is an instrumented function (the
// list comes from asyncify_frames.py); otherwise the sleep is skipped and
// the emulation runs on. The package's files stay as installed: the guard
// wraps the loader's syncSleep import when the module is instantiated.
// While the emulation runs on in such a loop (a PC-98 waiting for a key
// in MORE) the event loop waits too: on_held, when given, is called at
// every sleep held back, so that a caller's time limits still hold.
//
// Works under node (require) and in a browser (a plain <script>, as
// globalThis.vxm_dosbox_x).

(function (root) {
    "use strict";

    function make_guard(instrumented, on_held) {
        const known = new Set(instrumented);
        const frame = /wasm-function\[(\d+)\]/g;
        const stats = { passed: 0, held: 0 };
        function clean_stack() {
            const limit = Error.stackTraceLimit;
            Error.stackTraceLimit = Infinity;
            const stack = new Error().stack;
            Error.stackTraceLimit = limit;
            frame.lastIndex = 0;
            let m;
            while ((m = frame.exec(stack)) !== null)
                if (!known.has(Number(m[1])))
                    return false;
            return true;
        }
        // A pure function of the stack, so a sleep let through on the way
        // out is let through again when Asyncify rewinds into it.
        function wrap_imports(imports) {
            let wrapped = 0;
            for (const [key, fn] of Object.entries(imports)) {
                if (typeof fn !== "function" || fn.name !== "syncSleep")
                    continue;
                imports[key] = function (...args) {
                    if (clean_stack()) {
                        ++stats.passed;
                        return fn(...args);
                    }
                    ++stats.held;
                    if (on_held !== undefined)
                        on_held();
                };
                ++wrapped;
            }
            if (wrapped !== 1)
                throw new Error("dosbox_x: expected one syncSleep import, found " + wrapped);
        }
        return { wrap_imports, stats };
    }

    // Puts the guard into the package's DOSBox-X module. emulators is the
    // package's global object; wasm_bytes (node only) the .wasm file.
    async function install_guard(emulators, instrumented, wasm_bytes, on_held) {
        const guard = make_guard(instrumented, on_held);
        const modules = await emulators.wasmModules();
        const dosboxx = await modules.dosboxx();
        if (dosboxx.instantiateWasm !== undefined) {
            // Browser: the package compiles the module and instantiates it
            // through its own instantiateWasm.
            const instantiate = dosboxx.instantiateWasm;
            dosboxx.instantiateWasm = (info, receive) => {
                guard.wrap_imports(info.a);
                return instantiate(info, receive);
            };
        } else {
            const instantiate = dosboxx.instantiate.bind(dosboxx);
            dosboxx.instantiate = (module) => {
                module.instantiateWasm = (info, receive) => {
                    guard.wrap_imports(info.a);
                    WebAssembly.instantiate(wasm_bytes, info)
                        .then((r) => receive(r.instance, r.module));
                    return {};
                };
                return instantiate(module);
            };
        }
        return guard.stats;
    }

    const api = { make_guard, install_guard };
    if (typeof module !== "undefined" && module.exports)
        module.exports = api;
    else
        root.vxm_dosbox_x = api;
})(typeof globalThis !== "undefined" ? globalThis : this);
