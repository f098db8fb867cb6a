"""Running DOS code on the emulators and reading back what it did: one
class per machine (machines.py), the Case record (case.py), the suite run
with its watchdog (run_suite.py, watch.py), the link map (link_map.py),
the result files (results.py) and the probe's log (probe.py). See README.md."""

from .build import Build
from .case import Case
from .link_map import LinkMap
from .machines import MACHINES, Machine, machine
from .results import Result, read_file

__all__ = ["Build", "Case", "LinkMap", "MACHINES", "Machine", "machine", "Result", "read_file"]
