#!/usr/bin/python3
"""The renderer judges each figure against its goal and writes the README's
table between its markers alone, the same however often it runs.

    test_render.py
"""

import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import render  # noqa: E402

SIZE = "size of `VXM.COM`, bytes"
START = "memory free that the start needs, default environment, bytes"
TIGHT = "`VXM -t` finding the last of 100 entries, against the tight floor"
LINEAR = "its slowest rate against its fastest (linear when near 1)"


def results(size, start_need, ratio_100, rates):
    rows = [{"entries": 100, "ratio": {"tight": ratio_100}}]
    return {"size": {"bytes": size, "limit": 12288},
            "memory": {"start_need": start_need},       # the rest of it left out
            "scan": {"rows": rows},
            "native": [{"mb_per_s": r} for r in rates]}


# (results, measure -> met cell, or None where the row must be left out)
CASES = [
    (results(12288, 14336, 1.9, [100, 80]), {SIZE: "yes", START: "yes", TIGHT: "yes",
                                              LINEAR: "yes"}),
    (results(12289, 14337, 1.91, [100, 79]), {SIZE: "**no**", START: "**no**",
                                               TIGHT: "**no**", LINEAR: "**no**"}),
    # A timing that failed meets no goal.
    (results(1, 1, None, [1]), {TIGHT: "**no**"}),
    # A measurement left out leaves its rows out.
    ({"size": {"bytes": 1, "limit": 2}}, {SIZE: "yes", START: None, TIGHT: None}),
]


def main():
    failed = []
    for res, want in CASES:
        rows = {line.split(" | ")[0][2:]: line.split(" | ")[3][:-2]
                for line in render.figures(res)[2:]}
        for measure, met in want.items():
            if rows.get(measure) != met:
                failed.append("%r: %r gives %r, not %r" % (res, measure, rows.get(measure), met))
    with tempfile.TemporaryDirectory() as d:
        readme, md = os.path.join(d, "README.md"), os.path.join(d, "results.md")
        before, after = "# Title\n\nText.\n\n", "\n\n## Next\n\nMore text.\n"
        with open(readme, "w") as f:
            f.write(before + render.BEGIN + "\nstale\n" + render.END + after)
        res = CASES[3][0]
        texts = []
        for _ in range(2):
            render.write(res, md, readme)
            with open(readme) as f:
                texts.append(f.read())
        table = "\n".join(render.figures(res))
        if texts[0] != before + render.BEGIN + "\n\n" + table + "\n\n" + render.END + after:
            failed.append("README not written as its table between the markers:\n" + texts[0])
        if texts[1] != texts[0]:
            failed.append("a second run changed the README")
    print("\n".join(failed) or "%d cases and the README checked" % len(CASES))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
