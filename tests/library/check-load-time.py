#!/usr/bin/env python3
"""The library's load step builds forms before C++ runs the dynamic initialisers of its
other files, in an order nobody chooses. So the library holds no object that needs one:
constants are constexpr or made on first use. Only Qt's own resource registrations may run
at load. Usage: check-load-time.py LIBRARY"""
import re
import subprocess
import sys

symbols = subprocess.run(["nm", "--defined-only", sys.argv[1]], check=True, capture_output=True, text=True).stdout
found = sorted(set(re.findall(r"_GLOBAL__sub_I_(\S+)", symbols)))
bad = [name for name in found if not name.startswith("qrc_")]
for name in bad:
    print(f"{sys.argv[1]}: {name} has objects built by a dynamic initialiser at load time")
sys.exit(1 if bad else 0)
