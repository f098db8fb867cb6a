"""The linker's map of a DOS program (BUILD/NAME.map, GNU ld's -Map): the
values of its symbols and the places of its input sections."""

import re

_SYMBOL = re.compile(r"^\s+0x([0-9a-f]+)\s+([A-Za-z_$][\w.$]*)(?: = .*)?$")
_OUTPUT = re.compile(r"^(\.\S+)\s+0x[0-9a-f]+\s+0x[0-9a-f]+")
_SECTION = re.compile(r"^ (\.\S+)\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)")
_SECTION_NAME = re.compile(r"^ (\.\S+)$")
_PLACE = re.compile(r"^\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)")


class LinkMap:
    def __init__(self, path):
        self.path = path
        self.symbols = {}     # name -> value (symbols and assignments alike)
        # (name, address, size, output section) of every input section
        self.sections = []
        output = None
        pending = None
        with open(path, encoding="latin-1") as f:
            for line in f:
                line = line.rstrip("\n")
                m = _OUTPUT.match(line)
                if m:
                    output = m.group(1)
                    continue
                m = _SECTION.match(line)
                if m:
                    self.sections.append((m.group(1), int(m.group(2), 16), int(m.group(3), 16),
                                          output))
                    pending = None
                    continue
                m = _SECTION_NAME.match(line)
                if m:
                    # A long name: its place comes on the next line.
                    pending = m.group(1)
                    continue
                m = _PLACE.match(line)
                if m and pending:
                    self.sections.append((pending, int(m.group(1), 16), int(m.group(2), 16),
                                          output))
                    pending = None
                    continue
                pending = None
                m = _SYMBOL.match(line)
                if m:
                    self.symbols[m.group(2)] = int(m.group(1), 16)

    def symbol(self, name):
        """Value of a symbol or of a linker-script assignment ('__bss_end')."""
        if name not in self.symbols:
            raise KeyError("%s: no symbol %s" % (self.path, name))
        return self.symbols[name]

    def section(self, name):
        """(address, size) of the input section of that name ('.bss.zz_stack')."""
        for section, address, size, _ in self.sections:
            if section == name:
                return address, size
        raise KeyError("%s: no section %s" % (self.path, name))

    def inputs(self, output):
        """(name, address, size) of the input sections placed in an output
        section ('.text'), in the map's order."""
        return [(n, a, z) for n, a, z, o in self.sections if o == output]
