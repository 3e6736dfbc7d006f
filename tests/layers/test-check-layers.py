#!/usr/bin/env python3
"""The layer checker on a small tree (fixture/) that holds one fault of each kind beside
includes and links that are in order: it must report exactly these faults and fail."""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
EXPECTED = [
    'boundary/Module.cpp:3: "host/Shell.h" depends on a program',
    'framework/Form.cpp:3: "reports/Listing.h" depends on the higher layer reports',
    'framework/Form.cpp:4: "db/oracle/Parser.h" reaches into the engine\'s internals',
    'framework/Form.cpp:5: "enterprise/Schema.h" depends on what lies outside the library',
    'framework/Form.cpp:6: "Local.h" does not name its layer',
    'reports/Listing.cpp:4: "search/Lookup.h" depends on search, which stands beside it',
    'browse/CMakeLists.txt: fx_browse links fx_boundary, but none of its sources includes boundary/'
    ' (unused link)',
    'browse/CMakeLists.txt: fx_browse does not link fx_search, directly or through a PUBLIC link,'
    ' but browse/Browse.cpp:4 includes "search/Lookup.h" (missing link)',
    'gatehouse/CMakeLists.txt: fx_gatehouse does not link fx_settings, directly or through a PUBLIC link,'
    ' but gatehouse/Gate.cpp:4 includes "boundary/Settings.h" (missing link)',
    '9 layering faults',
]


def main():
    run = subprocess.run([sys.executable, os.path.join(HERE, 'check-layers.py'), os.path.join(HERE, 'fixture')],
                         capture_output=True, text=True)
    lines = run.stdout.splitlines()
    ok = run.returncode == 1 and lines == EXPECTED
    if not ok:
        print(f'exit code {run.returncode}, expected 1')
        for line in sorted(set(EXPECTED) - set(lines)):
            print(f'not reported: {line}')
        for line in sorted(set(lines) - set(EXPECTED)):
            print(f'reported, not expected: {line}')
        print('the checker said:')
        print(run.stdout + run.stderr)
    return 0 if ok else 1


if __name__ == '__main__':
    sys.exit(main())
