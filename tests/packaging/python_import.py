"""The installed module: `import chua` from the install root's dist-packages, computes, and
loads no Qt.  python3 python_import.py ROOT"""
import os
import sys

root = sys.argv[1]
sys.path.insert(0, os.path.join(root, "usr/lib/python3/dist-packages"))
import chua  # noqa: E402

assert chua.__file__.startswith(root), chua.__file__
section = chua.section(chua.Circuit(), transient=2, periods=3)
assert len(section["vC"]) == 3
with open("/proc/self/maps", encoding="utf-8") as maps:
    assert "libQt" not in maps.read()
