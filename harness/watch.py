"""The watchdog of a suite's runs: each case's batch lines begin by writing
a start mark (NNN.GO in the marks folder); a case counts as running from
its mark until the next case's mark or the end of the run. A case that runs
longer than its limit hangs: the run is ended, the case is recorded as
hung and the suite starts again with the case after it. A case during
which the emulator quits is recorded the same way.

run_watched is that loop for every machine; watch_process is the watch
itself for an emulator that writes to host folders as it runs (DOSBox
0.74). DOSBox-X keeps its files inside until the run ends: run.js watches
the marks there."""

import os
import time

POLL = 0.05
# The emulator's own start, before the first case's mark.
START_ALLOWANCE = 15


def start_mark_line(marks_dos, index):
    return "echo go > %s\\%03d.GO" % (marks_dos, index)


def clear_marks(marks_dir):
    """Only a run's own marks may name its hung case."""
    for name in os.listdir(marks_dir):
        if name.upper().endswith(".GO"):
            os.remove(os.path.join(marks_dir, name))


def has_mark(marks_dir, index):
    return os.path.exists(os.path.join(marks_dir, "%03d.GO" % index))


def _last_started(marks_dir, indices):
    """The last of the cases (in order) that has its mark, or None."""
    last = None
    for i in indices:
        if not has_mark(marks_dir, i):
            break
        last = i
    return last


class Outcome:
    """How one run ended. finished: its last command ran. problem: why
    nothing of the run counts (the emulator failed, the wrong machine), or
    None. timed_out: the run's own limit ended it. hung: the case whose mark
    stayed too long; quit_in: the case during which the emulator quit."""

    def __init__(self, finished=False, problem=None, timed_out=False, hung=None,
                 quit_in=None, took=0.0, console=""):
        self.finished = finished
        self.problem = problem
        self.timed_out = timed_out
        self.hung = hung
        self.quit_in = quit_in
        self.took = took
        self.console = console


def watch_process(process, done_path, limit, marks_dir=None, indices=(), case_limit=None):
    """Watches an emulator process until done_path exists (then lets it
    quit), the limit runs out, or, with marks, a case hangs. The process is
    ended in every case but the first."""
    started = time.monotonic()
    running, since = None, started
    allowance = START_ALLOWANCE + (case_limit or 0)
    outcome = None
    while outcome is None:
        quit_ = process.poll() is not None
        now = time.monotonic()
        if marks_dir is not None:
            last = _last_started(marks_dir, indices)
            if last != running:
                running, since, allowance = last, now, case_limit
        if os.path.exists(done_path):
            try:
                process.wait(timeout=5)
            except Exception:
                pass
            outcome = Outcome(finished=True)
        elif quit_:
            outcome = Outcome(quit_in=running)
        elif now - started > limit:
            outcome = Outcome(timed_out=True)
        elif marks_dir is not None and now - since > allowance:
            # Before the first mark: the emulator never reached a case.
            outcome = Outcome(hung=running) if running is not None else \
                Outcome(problem="the emulator reached no case within %g s" % allowance)
        else:
            time.sleep(POLL)
    if process.poll() is None:
        process.kill()
    process.wait()
    outcome.took = time.monotonic() - started
    return outcome


def run_watched(indices, write_batch, run_from, case_limit, total_limit):
    """Runs the cases (their numbers, in order) in as few starts as their
    hangs allow. write_batch(rest) writes the batch for the cases of rest;
    run_from(rest, seconds) runs it and gives its Outcome. Returns (stopped:
    {case: what happened}, the last run's Outcome)."""
    stopped = {}
    rest = list(indices)
    deadline = time.monotonic() + total_limit
    outcome = Outcome(finished=True)
    while rest:
        write_batch(rest)
        outcome = run_from(rest, max(1, deadline - time.monotonic()))
        if outcome.problem is not None:
            return stopped, outcome
        cut = outcome.hung if outcome.hung is not None else outcome.quit_in
        if cut is None or cut not in rest:
            return stopped, outcome
        stopped[cut] = ("hung: stopped after %g s" % case_limit if outcome.hung is not None
                        else "the emulator quit during this case")
        rest = rest[rest.index(cut) + 1:]
        if not rest:
            return stopped, Outcome(finished=True, took=outcome.took)
        # The hang's own time does not count against the rest.
        deadline += START_ALLOWANCE + case_limit
    return stopped, outcome
