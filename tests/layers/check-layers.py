#!/usr/bin/env python3
"""Dependencies point downwards only: every include of a layer names its own folder or a layer
below it (search/ and reports/ share a level and include neither the other); the engine's
dialect internals stay inside the engine; nothing depends on the host or the tools; the
library's layers never reach into the enterprise database. Tests and benchmarks may use
anything.

The links agree with the includes: each build target of a layer links the targets of the
folders its sources include (itself or through a PUBLIC link of what it links), and links no
target of the project whose folder none of its sources include.

Usage: check-layers.py [ROOT]; the tree of the project by default."""
import os
import re
import sys

LEVEL = {
    'platform/db': 0, 'platform/format': 1, 'platform/export': 1.5, 'platform/vision': 1.6, 'platform/ui': 2,
    'platform/camera': 2.5, 'platform/report': 3,
    'boundary': 4, 'framework': 5,
    # The lookups and filter and the reports stand side by side: neither includes the other.
    'search': 6, 'reports': 6,
    'browse': 7, 'gatehouse': 8, 'library': 9,
}
INCLUDE_PREFIX = {
    'db/': 'platform/db', 'format/': 'platform/format', 'export/': 'platform/export', 'vision/': 'platform/vision',
    'ui/': 'platform/ui', 'camera/': 'platform/camera', 'report/': 'platform/report',
    'boundary/': 'boundary', 'framework/': 'framework', 'search/': 'search', 'reports/': 'reports',
    'browse/': 'browse', 'gatehouse/': 'gatehouse', 'library/': 'library',
}
FORBIDDEN_EVERYWHERE = ('host/', 'tools/')
PRIVATE_ENGINE = ('db/oracle/', 'db/sqlite/', 'db/postgres/')
SKIPPED_FOLDERS = ('build', '.git', 'out')
INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')
LINK_KEYWORDS = {'PUBLIC': 'PUBLIC', 'INTERFACE': 'PUBLIC', 'LINK_PUBLIC': 'PUBLIC',
                 'LINK_INTERFACE_LIBRARIES': 'PUBLIC', 'PRIVATE': 'PRIVATE', 'LINK_PRIVATE': 'PRIVATE'}
LIBRARY_KINDS = {'STATIC', 'SHARED', 'MODULE', 'OBJECT', 'INTERFACE', 'EXCLUDE_FROM_ALL'}


def layer_of(path):
    for layer in sorted(LEVEL, key=len, reverse=True):
        if path.startswith(layer + '/'):
            return layer
    return None


def layer_of_include(target):
    for prefix, layer in INCLUDE_PREFIX.items():
        if target.startswith(prefix):
            return layer
    return None


def includes_of(path):
    """The quoted includes of a file: (line number, text) pairs."""
    found = []
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                found.append((number, m.group(1)))
    return found


# ---------------------------------------------------------------------------------------
# Includes

def include_faults(root):
    faults = []
    for folder, dirs, files in os.walk(root):
        rel_folder = os.path.relpath(folder, root)
        if rel_folder.startswith(SKIPPED_FOLDERS):
            dirs[:] = []
            continue
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(('.h', '.cpp')):
                continue
            rel = os.path.normpath(os.path.join(rel_folder, name))
            own = layer_of(rel)
            if own is None and not rel.startswith('enterprise/'):
                continue
            for number, target in includes_of(os.path.join(folder, name)):
                where = f'{rel}:{number}: "{target}"'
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
                layer = layer_of_include(target)
                if layer is None or layer == own:
                    continue
                if LEVEL[layer] > LEVEL[own]:
                    faults.append(f'{where} depends on the higher layer {layer}')
                elif LEVEL[layer] == LEVEL[own]:
                    faults.append(f'{where} depends on {layer}, which stands beside it')
    return faults


# ---------------------------------------------------------------------------------------
# The build: targets, their sources and links, read from each layer's CMakeLists.txt

def cmake_commands(text):
    """The commands of a CMake file as (name, arguments), comments dropped."""
    lines = []
    for line in text.splitlines():
        quoted = False
        for i, ch in enumerate(line):
            if ch == '"':
                quoted = not quoted
            elif ch == '#' and not quoted:
                line = line[:i]
                break
        lines.append(line)
    text = '\n'.join(lines)
    commands = []
    head = re.compile(r'\s*([A-Za-z_][A-Za-z0-9_]*)\s*\(')
    pos = 0
    while True:
        m = head.match(text, pos)
        if not m:
            break
        depth, i, quoted = 1, m.end(), False
        while i < len(text) and depth:
            ch = text[i]
            if ch == '"':
                quoted = not quoted
            elif not quoted and ch == '(':
                depth += 1
            elif not quoted and ch == ')':
                depth -= 1
            i += 1
        body = text[m.end():i - 1]
        args = [a[1:-1] if a.startswith('"') else a for a in re.findall(r'"[^"]*"|[^\s"]+', body)]
        commands.append((m.group(1).lower(), args))
        pos = i
    return commands


def expand(value, variables):
    return re.sub(r'\$\{(\w+)\}', lambda m: variables.get(m.group(1), m.group(0)), value)


class Target:
    def __init__(self, name, folder):
        self.name = name
        self.folder = folder
        self.sources = []
        self.links = []  # (target name, 'PUBLIC' or 'PRIVATE')


def read_build(root, folder, cmake_file, targets, variables):
    with open(cmake_file, encoding='utf-8') as f:
        commands = cmake_commands(f.read())
    list_dir = os.path.dirname(cmake_file)
    outer_list_dir = variables.get('CMAKE_CURRENT_LIST_DIR')
    variables['CMAKE_CURRENT_LIST_DIR'] = list_dir  # an included file sets in the same scope
    for name, args in commands:
        args = [expand(a, variables) for a in args]
        if name == 'set' and args:
            values = [a for a in args[1:] if a not in ('PARENT_SCOPE', 'CACHE')]
            variables[args[0]] = ';'.join(values)
        elif name == 'include' and args and args[0].endswith('.cmake'):
            included = os.path.join(list_dir, args[0])
            if os.path.isfile(included):
                read_build(root, folder, included, targets, variables)
        elif name in ('add_library', 'add_executable') and args:
            if any(a in ('IMPORTED', 'ALIAS') for a in args[1:]):
                continue
            target = targets.setdefault(args[0], Target(args[0], folder))
            for value in args[1:]:
                if value not in LIBRARY_KINDS:
                    target.sources.extend(value.split(';'))
        elif name == 'target_sources' and args and args[0] in targets:
            targets[args[0]].sources.extend(v for a in args[1:] for v in a.split(';'))
        elif name == 'target_link_libraries' and args and args[0] in targets:
            visibility = 'PUBLIC'  # the plain signature passes every link on
            for value in args[1:]:
                if value in LINK_KEYWORDS:
                    visibility = LINK_KEYWORDS[value]
                else:
                    targets[args[0]].links.extend((v, visibility) for v in value.split(';') if v)
    variables['CMAKE_CURRENT_LIST_DIR'] = outer_list_dir


def read_targets(root):
    targets = {}
    for folder in LEVEL:
        cmake_file = os.path.join(root, folder, 'CMakeLists.txt')
        if os.path.isfile(cmake_file):
            source_dir = os.path.join(root, folder)
            read_build(root, folder, cmake_file, targets,
                       {'CMAKE_CURRENT_SOURCE_DIR': source_dir, 'PROJECT_SOURCE_DIR': root,
                        'CMAKE_SOURCE_DIR': root})
    return targets


def resolve(root, including, text):
    """The file an include names, relative to root; None when there is no such file."""
    layer = layer_of_include(text)
    if layer is not None:
        prefix = next(p for p, l in INCLUDE_PREFIX.items() if l == layer and text.startswith(p))
        candidate = os.path.join(layer, text[len(prefix):])
    else:
        candidate = os.path.join(os.path.dirname(including), text)
    candidate = os.path.normpath(candidate)
    return candidate if os.path.isfile(os.path.join(root, candidate)) else None


def own_files(root, target):
    """The files a target compiles, with the headers of its own folder they include, followed
    through its own folder; and what they include of other layers: (file, line, include text,
    header or None, layer) tuples."""
    pending = []
    for source in target.sources:
        if '${' in source or '$<' in source:
            continue
        path = source if os.path.isabs(source) else os.path.join(root, target.folder, source)
        rel = os.path.normpath(os.path.relpath(path, root))
        if rel.endswith(('.cpp', '.h')) and os.path.isfile(os.path.join(root, rel)):
            pending.append(rel)
    seen, outside = set(), []
    while pending:
        rel = pending.pop()
        if rel in seen:
            continue
        seen.add(rel)
        for number, text in includes_of(os.path.join(root, rel)):
            header = resolve(root, rel, text)
            layer = layer_of(header) if header else layer_of_include(text)
            if layer is None:
                continue
            if layer == target.folder:
                if header:
                    pending.append(header)
            else:
                outside.append((rel, number, text, header, layer))
    return seen, outside


def link_faults(root):
    targets = read_targets(root)
    files, outside = {}, {}
    for name, target in targets.items():
        files[name], outside[name] = own_files(root, target)

    # The targets that compile a header, or when none does, every target of its folder; none
    # for a folder that builds nothing.
    def provided_by(header, layer):
        owners = {n for n, t in targets.items() if t.folder == layer and header in files[n]}
        return owners or {n for n, t in targets.items() if t.folder == layer}

    def passed_on(name, found):
        for link, visibility in targets[name].links:
            if visibility == 'PUBLIC' and link in targets and link not in found:
                found.add(link)
                passed_on(link, found)
        return found

    faults = []
    for name in sorted(targets):
        target = targets[name]
        cmake = f'{target.folder}/CMakeLists.txt'
        reached = set()
        for link, _ in target.links:
            if link in targets:
                reached.add(link)
                passed_on(link, reached)
        included = {layer for *_, layer in outside[name]}
        for link, _ in target.links:
            if link in targets and targets[link].folder != target.folder \
                    and targets[link].folder not in included:
                faults.append(f'{cmake}: {name} links {link}, but none of its sources includes '
                              f'{targets[link].folder}/ (unused link)')
        reported = set()
        for rel, number, text, header, layer in sorted(outside[name]):
            owners = provided_by(header, layer)
            if not owners or owners & reached or frozenset(owners) in reported:
                continue
            reported.add(frozenset(owners))
            faults.append(f'{cmake}: {name} does not link {" or ".join(sorted(owners))}, directly or '
                          f'through a PUBLIC link, but {rel}:{number} includes "{text}" (missing link)')
    return faults


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
    faults = include_faults(root) + link_faults(root)
    for fault in faults:
        print(fault)
    print(f'{len(faults)} layering faults')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
