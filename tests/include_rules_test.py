#!/usr/bin/env python3
"""The include check on a small tree: which includes it names as against their folder's rule
(pointing up the floors, or out of a room), and which it lets pass."""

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
    "tools/check/check.cpp": ('#include "tools/check/pe_image.h"\n#include "host/escaped_text.h"\n'
                              '#include "hud/icon_table.h"\n#include "settings/config.h"\n'
                              '#include "sim/host/standin.h"  // the stand-in\n'
                              '#include "sim/paint/raster.h"  // the painters\n'
                              '#include "hud/fonts.h"  // more than the icon table\n'),
    "tools/preview/main.cpp": ('#include "sim/host/standin.h"\n#include "hud/icon_table.h"\n'
                               '#include "hud/panel_elements.h"\n'
                               '#include "options.h"\n#include "settings/config.h"\n'
                               '#include "hud/canvas.h"  // more than the plug-in\'s tables\n'
                               '#include "tools/check/check.h"  // another tool\n'),
    "tools/studio/page.cpp": ('#include "tools/preview/request.h"\n#include "sim/host/standin.h"\n'
                              '#include "host/host.h"\n'
                              '#include "tools/preview/layout_report.h"  // the preview\'s inside\n'
                              '#include "hud/frame.h"  // the plug-in\n'),
    "tools/make-icons/main.cpp": ('#include "hud/icon_table.h"\n'
                                  '#include "sim/paint/raster.h"  // the painters\n'),
    "tools/host-names/references.cpp": ('#include "host/host.h"\n'
                                        '#include "sim/msvc/msvc_runtime.h"\n'
                                        '#include "sim/host/standin.h"  // the stand-in\n'),
    "bench/replay.cpp": ('#include "host/game_layout.h"\n#include "sim/loader/plugin_loader.h"\n'
                         '#include "hud/frame.h"  // the plug-in\'s inside\n'
                         '#include "tests/harness.h"  // a test\'s\n'),
    "fuzz/fuzz_target.cpp": ('#include "fuzz/scenario.h"\n#include "tools/check/pe_image.h"\n'
                             '#include "tools/check/check.h"  // more than the PE reader\n'),
    "tests/frame_test.cpp": ('#include "hud/canvas.h"\n#include "tools/preview/sheet.h"\n'
                             '#include "fuzz/scenario.h"\n#include "sim/host/standin.h"\n'
                             '#include "shell/plugin.h"  // the entry: only the module holds it\n'
                             '#include "bench/replay.h"  // the benchmark\n'),
    "tests/wine/soak_win32.cpp": '#include "../soak.h"\n#include "tests/soak.h"\n',
    "tools/tool.cpp": '#include "hud/canvas.h"\n',  # no rule's folder: anything goes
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
        self.assertEqual(read, 17)


if __name__ == "__main__":
    unittest.main()
