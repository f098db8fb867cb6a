"""The build a run takes its DOS programs from (the .COM files and their
link maps in one folder, build/ by default)."""

import os

from .link_map import LinkMap


class Build:
    def __init__(self, directory):
        self.dir = os.path.abspath(directory)
        self._maps = {}

    def path(self, name):
        """Host path of a file of the build ('XRUN.COM', 'dist/VXM120.IMG')."""
        return os.path.join(self.dir, *name.split("/"))

    def link_map(self, program="VXM"):
        """The link map of a program of the build (VXM.map for VXM.COM)."""
        if program not in self._maps:
            self._maps[program] = LinkMap(self.path(program + ".map"))
        return self._maps[program]

    @property
    def map(self):
        """The launcher's link map."""
        return self.link_map("VXM")
