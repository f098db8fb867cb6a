"""The watchdog of a suite's DOSBox runs: each case's batch lines begin by
writing a start mark (Y:\\OUT\\nnn.GO); a case counts as running from its
mark until the next case's mark or the end mark. A case that runs longer
than its limit hangs: the emulator is stopped, the case is recorded as hung
and the suite starts again with the case after it. A case during which the
emulator quits is recorded the same way."""

import os
import subprocess
import time

POLL = 0.05
# The emulator's own start, before the first case's mark.
START_ALLOWANCE = 15


def start_mark_line(out_dir_dos, index):
    return "echo go > %s\\%03d.GO" % (out_dir_dos, index)


def end_mark_line(out_dir_dos):
    return "echo end > %s\\END" % out_dir_dos


def _marks(out_dir, first, count):
    """Index of the last case at or after first that has started, or None;
    and whether the end mark is there."""
    last = None
    for i in range(first, count):
        if not os.path.exists(os.path.join(out_dir, "%03d.GO" % i)):
            break
        last = i
    return last, os.path.exists(os.path.join(out_dir, "END"))


def _stop(process):
    process.kill()
    process.wait()


def run_watched(count, out_dir, write_batch, start, case_limit, total_limit):
    """Runs cases 0..count-1. write_batch(first) writes the batch for the
    cases from first on; start() starts the emulator on it and gives its
    Popen. Returns (stopped: {index: what happened}, finished: False when
    the total limit ran out or the emulator never reached a case)."""
    stopped = {}
    first = 0
    deadline = time.monotonic() + total_limit
    while first < count:
        write_batch(first)
        process = start()
        running, since = None, time.monotonic()
        limit = START_ALLOWANCE + case_limit
        while True:
            done = process.poll() is not None
            last, ended = _marks(out_dir, first, count)
            now = time.monotonic()
            if last != running:
                running, since, limit = last, now, case_limit
            if ended:
                process.wait()
                return stopped, True
            if done:
                if running is None:
                    return stopped, False
                stopped[running] = "the emulator quit during this case"
                first = running + 1
                break
            if now > deadline:
                _stop(process)
                return stopped, False
            if now - since > limit:
                _stop(process)
                if running is None:
                    # The emulator itself never reached the first case.
                    return stopped, False
                stopped[running] = "hung: stopped after %g s" % case_limit
                first = running + 1
                # The hang's own time does not count against the rest.
                deadline += START_ALLOWANCE + case_limit
                break
            time.sleep(POLL)
    return stopped, True
