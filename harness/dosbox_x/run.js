#!/usr/bin/env node
// Runs DOSBox-X headless on a folder of files and hands the folder back.
//
//   node run.js --emu DIR --conf FILE --dir DIR [--done PATH] [--timeout S]
//               [--console FILE] [--shot PNG] [--marks DIR --case-timeout S]
//               [--idle-shot PNG --idle-after TEXT --idle-key CODE]
//
// --emu    where setup installed the package (node_modules/, asyncify.json)
// --conf   the dosbox.conf; its [autoexec] ends by creating the --done file
//          (a path in the folder, DONE.TXT unless given), which ends the run
// --dir    every file under it is handed in (the emulator's current
//          directory: "mount c ." or "mount y y" reach it); when the run
//          ends the folder is replaced by what the emulated DOS left there
// --console  the text DOSBox-X's console showed
// --shot   a PNG of the screen when the run ends
// --marks, --case-timeout: DIR (in the folder) gets a mark NNN.GO as each
//          case starts; a case whose mark stays the last one for S seconds
//          hangs, and the run ends there (status 5)
// --idle-shot, --idle-after, --idle-key: once the console has shown TEXT
//          and nothing new for a second and a half after it, a PNG of the
//          screen, then that key pressed (a KBD_ code of the package, 257
//          Enter). The console text comes in whole lines, and holds only
//          the bytes below 80h of what DOS wrote.
//
// The limits hold whatever DOS does: a run that waits in a loop of the
// BIOS, which holds the event loop, is watched from the yield guard.
//
// Status: 0 done, 3 timed out, 4 the emulator failed, 5 a case hung.

"use strict";

const fs = require("fs");
const path = require("path");
const { install_guard } = require("./dosbox_x.js");
const { write_png } = require("./png.js");

function parse_args(argv) {
    const args = { timeout: 60, done: "DONE.TXT" };
    for (let i = 0; i < argv.length; i += 2) {
        const key = argv[i].replace(/^--/, "").replace(/-/g, "_");
        args[key] = argv[i + 1];
    }
    for (const need of ["emu", "conf", "dir"])
        if (args[need] === undefined)
            throw new Error("run.js: --" + need + " is missing");
    return args;
}

function walk(dir, rel, files, empty_dirs) {
    const names = fs.readdirSync(dir);
    if (names.length === 0 && rel !== "")
        empty_dirs.push(rel);
    for (const name of names) {
        const full = path.join(dir, name);
        const r = rel === "" ? name : rel + "/" + name;
        if (fs.statSync(full).isDirectory())
            walk(full, r, files, empty_dirs);
        else
            // A buffer of its own for each file: the package sends the whole
            // ArrayBuffer behind a typed array.
            files.push({ path: r, contents: new Uint8Array(fs.readFileSync(full)) });
    }
}

function copy_out(FS, from, to) {
    fs.mkdirSync(to, { recursive: true });
    for (const name of FS.readdir(from)) {
        if (name === "." || name === ".." || name === ".jsdos")
            continue;
        const src = from + "/" + name;
        const dst = path.join(to, name);
        if (FS.isDir(FS.stat(src).mode))
            copy_out(FS, src, dst);
        else
            fs.writeFileSync(dst, FS.readFile(src));
    }
}

// The number of the last case mark in dir, or -1.
function last_mark(FS, dir) {
    let last = -1;
    let names = [];
    try {
        names = FS.readdir(dir);
    } catch (e) {
        return last;
    }
    for (const name of names) {
        const m = /^(\d{3})\.GO$/i.exec(name);
        if (m !== null)
            last = Math.max(last, Number(m[1]));
    }
    return last;
}

function exists(FS, p) {
    try {
        FS.stat(p);
        return true;
    } catch (e) {
        return false;
    }
}

async function screenshot(ci, file) {
    const image = await ci.screenshot();
    write_png(file, image.width, image.height, image.data);
}

async function main() {
    const args = parse_args(process.argv.slice(2));
    const dist = path.resolve(args.emu, "node_modules", "emulators", "dist");
    globalThis.ImageData = class {
        constructor(data, width, height) {
            this.data = data;
            this.width = width;
            this.height = height;
        }
    };
    require(path.join(dist, "emulators.js"));
    const emulators = globalThis.emulators;
    emulators.pathPrefix = dist + "/";
    const frames = JSON.parse(fs.readFileSync(path.join(args.emu, "asyncify.json"), "utf8"));
    // The limits are watched from the event loop and, while the emulation
    // holds the event loop (a nested loop of the BIOS), from the guard.
    let watch = null;
    const stats = await install_guard(emulators, frames.instrumented,
                                      fs.readFileSync(path.join(dist, "wdosbox-x.wasm")),
                                      () => { if (watch !== null) watch(); });

    const files = [];
    const empty_dirs = [];
    walk(args.dir, "", files, empty_dirs);
    const conf = fs.readFileSync(args.conf, "utf8");
    let console_text = "";
    let last_output = Date.now();
    let failure = null;
    process.on("uncaughtException", (e) => { failure = e; });
    process.on("unhandledRejection", (e) => { failure = e; });

    const ci = await emulators.dosboxXNode([{ dosboxConf: conf, jsdosConf: { version: "8" } },
                                            ...files]);
    ci.events().onStdout((text) => {
        console_text += text;
        last_output = Date.now();
    });
    const FS = ci.transport.module.FS;
    const home = FS.cwd();
    for (const d of empty_dirs)
        FS.mkdirTree(home + "/" + d);

    const started = Date.now();
    let mark = -1;
    let mark_since = started;
    let watched = 0;

    // The folder back, the console and the report; then the process ends.
    function finish(status) {
        fs.rmSync(args.dir, { recursive: true, force: true });
        copy_out(FS, home, args.dir);
        if (args.console !== undefined)
            fs.writeFileSync(args.console, console_text);
        if (status === 4)
            console.error("run.js: the emulator failed: " + (failure && failure.message));
        if (status === 3)
            console.error("run.js: no " + args.done + " within " + args.timeout + " s");
        if (status === 5)
            console.error("run.js: case " + mark + " hung for " + args.case_timeout + " s");
        console.error("run.js: %d ms, yields let through %d, held back %d",
                      Date.now() - started, stats.passed, stats.held);
        process.exit(status);
    }

    // 3 or 5 once the run's limit or a case's has run out, else null.
    function limits() {
        if (args.marks !== undefined) {
            const now_mark = last_mark(FS, home + "/" + args.marks);
            if (now_mark !== mark) {
                mark = now_mark;
                mark_since = Date.now();
            } else if (mark >= 0 && Date.now() - mark_since > 1000 * Number(args.case_timeout)) {
                return 5;
            }
        }
        if (Date.now() - started > 1000 * Number(args.timeout))
            return 3;
        return null;
    }

    watch = () => {
        if (Date.now() - watched < 50)
            return;
        watched = Date.now();
        const status = limits();
        if (status !== null)
            finish(status);
    };

    let idle_done = args.idle_shot === undefined;
    let status = null;
    while (status === null) {
        await new Promise((r) => setTimeout(r, 50));
        if (failure !== null) {
            status = 4;
            break;
        }
        if (exists(FS, home + "/" + args.done)) {
            status = 0;
            break;
        }
        if (!idle_done && console_text.includes(args.idle_after || "") &&
            Date.now() - last_output > 1500) {
            idle_done = true;
            await screenshot(ci, args.idle_shot);
            ci.simulateKeyPress(Number(args.idle_key || 257));
        }
        status = limits();
    }
    watch = null;
    if (status === 0 && args.shot !== undefined) {
        // Let the last frame reach the screen.
        await new Promise((r) => setTimeout(r, 300));
        await screenshot(ci, args.shot);
    }
    finish(status);
}

main().catch((e) => {
    console.error("run.js: " + (e && e.stack ? e.stack : e));
    process.exit(4);
});
