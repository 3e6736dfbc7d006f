#!/usr/bin/env python3
"""Dependencies point downwards only: every include of a layer names a layer at its own
level or below; the engine's dialect internals stay inside the engine; nothing depends on
the host or the tools; the library's layers never reach into the enterprise database. Tests and
benchmarks may use anything."""
import os
import re
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LEVEL = {
    'platform/db': 0, 'platform/format': 1, 'platform/ui': 2, 'platform/report': 3,
    # The base forms, the lookups and filter, the reports, and the browse and detail forms
    # lean on each other in one level; their build targets keep the order among them.
    'boundary': 4, 'framework': 5, 'search': 5, 'reports': 5, 'gatehouse': 7, 'library': 8,
}
INCLUDE_PREFIX = {
    'db/': 'platform/db', 'format/': 'platform/format', 'ui/': 'platform/ui', 'report/': 'platform/report',
    'boundary/': 'boundary', 'framework/': 'framework', 'search/': 'search', 'reports/': 'reports',
    'gatehouse/': 'gatehouse', 'library/': 'library',
}
FORBIDDEN_EVERYWHERE = ('host/', 'tools/')
PRIVATE_ENGINE = ('db/oracle/', 'db/sqlite/', 'db/postgres/')


def layer_of(path):
    for layer in sorted(LEVEL, key=len, reverse=True):
        if path.startswith(layer + '/'):
            return layer
    return None


def main():
    faults = []
    for folder, _, files in os.walk(ROOT):
        rel_folder = os.path.relpath(folder, ROOT)
        if rel_folder.startswith(('build', '.git', 'out')):
            continue
        for name in files:
            if not name.endswith(('.h', '.cpp')):
                continue
            rel = os.path.normpath(os.path.join(rel_folder, name))
            own = layer_of(rel)
            with open(os.path.join(folder, name), encoding='utf-8') as f:
                for number, line in enumerate(f, 1):
                    m = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
                    if not m:
                        continue
                    target = m.group(1)
                    where = f'{rel}:{number}: "{target}"'
                    if own is None and not rel.startswith('enterprise/'):
                        continue
                    if target.startswith(FORBIDDEN_EVERYWHERE):
                        faults.append(f'{where} depends on a program')
                    if own is None:
                        continue
                    if target.startswith(PRIVATE_ENGINE) and own != 'platform/db':
                        faults.append(f'{where} reaches into the engine\'s internals')
                    if target.startswith(('enterprise/', 'tests/', 'bench/')):
                        faults.append(f'{where} depends on what lies outside the library')
                    if '/' not in target:
                        faults.append(f'{where} does not name its layer')
                        continue
                    for prefix, layer in INCLUDE_PREFIX.items():
                        if target.startswith(prefix) and LEVEL[layer] > LEVEL[own]:
                            faults.append(f'{where} depends on the higher layer {layer}')
    for fault in faults:
        print(fault)
    print(f'{len(faults)} layering faults')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
