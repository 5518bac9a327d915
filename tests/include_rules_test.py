#!/usr/bin/env python3
"""The include check on a small tree: which includes it names as pointing up, and which it lets
pass."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_includes  # noqa: E402

# Each file's text; the comment on a line says whether the check must name it.
TREE = {
    "host/host.h": '#include <cstdint>\n#include "host/game_state.h"\n',
    "host/game_state.h": '#include "settings/theme.h"  // up\n',
    "settings/config.h": '#include "settings/theme.h"\n#include "host/host.h"\n',
    "settings/theme.h": '#include "hud/canvas.h"  // up\n',
    "hud/frame.cpp": ('#include "hud/canvas.h"\n#include "canvas.h"\n#include "settings/theme.h"\n'
                      '#include "settings/config.h"  // more than the value types\n'
                      '#include "../shell/plugin.h"  // up, through a relative path\n'),
    "hud/canvas.h": "",
    "shell/plugin.h": '#include "hud/frame.h"\n#include "settings/config.h"\n',
    "sim/host/core.cpp": ('#include "sim/host/core.h"\n#include "host/host.h"\n'
                          '#include "hud/canvas.h"  // sideways\n'),
    "tools/tool.cpp": '#include "hud/canvas.h"\n',  # not a floor: anything goes
}


class IncludeRulesTest(unittest.TestCase):
    def test_only_the_includes_that_point_up_are_named(self):
        with tempfile.TemporaryDirectory() as root:
            for name, text in TREE.items():
                os.makedirs(os.path.join(root, os.path.dirname(name)), exist_ok=True)
                with open(os.path.join(root, name), "w", encoding="utf-8") as out:
                    out.write(text)
            findings, read = check_includes.violations(root)
        expected = [f"{name}:{number}" for name, text in sorted(TREE.items())
                    for number, line in enumerate(text.splitlines(), 1) if "//" in line]
        self.assertEqual(sorted(finding.split(": ")[0] for finding in findings), sorted(expected))
        self.assertEqual(read, 8)


if __name__ == "__main__":
    unittest.main()
