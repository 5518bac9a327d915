#!/usr/bin/env python3
"""The Markdown link check on a small tree: which links it finds broken, and which it leaves."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_doc_links  # noqa: E402

PAGE = """# The page

## The `--sheet` flag, and [its report](docs/other.md)

[good file](docs/other.md) [good anchor](docs/other.md#a-heading) [own](#the-page)
[own flag](#the---sheet-flag-and-its-report) ![picture](docs/pic.png) [site](https://example.org/x)
[lost file](docs/gone.md) [lost anchor](docs/other.md#no-heading) [lost picture](pic.png)
`[in code](gone-too.md)`

```
[in a fence](gone-three.md)
```

[ref]: docs/gone-four.md
"""


class DocLinksTest(unittest.TestCase):
    def test_only_the_broken_links_are_named(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "docs"))
            os.makedirs(os.path.join(root, "build"))
            files = {"README.md": PAGE, "docs/other.md": "# A heading\n\n[up](../README.md)\n",
                     "docs/pic.png": "", "build/skipped.md": "[x](nowhere.md)\n"}
            for name, text in files.items():
                with open(os.path.join(root, name), "w", encoding="utf-8") as out:
                    out.write(text)
            found, checked = check_doc_links.broken_links(root)
        self.assertEqual(len(checked), 2)
        self.assertEqual([(path, line, target) for path, line, target, _ in found], [
            ("README.md", 7, "docs/gone.md"),
            ("README.md", 7, "docs/other.md#no-heading"),
            ("README.md", 7, "pic.png"),
            ("README.md", 14, "docs/gone-four.md"),
        ])


if __name__ == "__main__":
    unittest.main()
