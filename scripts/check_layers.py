#!/usr/bin/env python3
"""Checks the include structure of the source tree.

Every folder under the root (a file's directory relative to it) is one node; a quoted
include that resolves to a file of another folder is an edge. The check fails when

  * the folders include each other in a cycle,
  * a file under core/ includes a Qt Widgets or Qt Gui header (core must build and test
    without a window system), or
  * a file under core/ includes a file under gui/ or tools/ (which would bring those in
    through the back door).

A quoted include is looked up relative to the root first, then relative to the including
file's directory; one that resolves to neither (generated files, Qt headers written with
quotes) adds no edge to the folder graph.

    check_layers.py [--root DIR] [--qt-module-dir DIR ...]

--qt-module-dir names an installed Qt header directory such as .../qt6/QtWidgets; every
file name in it is a header that core/ may not include, as <QWidget> or <QtWidgets/QWidget>.
Without it the directories are asked of qmake6.
"""

import argparse
import os
import re
import subprocess
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = ('.h', '.cpp')
FORBIDDEN_IN_CORE = ('gui', 'tools')


def folder_of(path, root):
    folder = os.path.relpath(os.path.dirname(path), root)
    return folder.replace(os.sep, '/')


def in_layer(folder, layer):
    return folder == layer or folder.startswith(layer + '/')


def source_files(root):
    for directory, subdirs, files in os.walk(root):
        subdirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(directory, name)


def read_includes(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        for number, line in enumerate(f, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1), match.group(2).strip()


def resolve(name, including_file, root):
    for base in (root, os.path.dirname(including_file)):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(candidate):
            return candidate
    return None


def qt_module_dirs_from_qmake():
    try:
        headers = subprocess.run(['qmake6', '-query', 'QT_INSTALL_HEADERS'], check=True,
                                 capture_output=True, text=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError) as error:
        sys.exit(f'check_layers: no --qt-module-dir given and qmake6 failed: {error}')
    return [os.path.join(headers, module) for module in ('QtWidgets', 'QtGui')]


def qt_header_names(module_dirs):
    """The include names that reach a header of these modules, with and without the
    module prefix."""
    names = set()
    for directory in module_dirs:
        module = os.path.basename(os.path.normpath(directory))
        try:
            entries = os.listdir(directory)
        except OSError as error:
            sys.exit(f'check_layers: cannot read the Qt headers in {directory}: {error}')
        for entry in entries:
            if os.path.isfile(os.path.join(directory, entry)):
                names.add(entry)
                names.add(f'{module}/{entry}')
        if not entries:
            sys.exit(f'check_layers: {directory} holds no headers')
    return names


def find_cycle(start, edges, members):
    """One cycle through start that stays inside members, as a list of folders."""
    path = [start]
    on_path = {start}
    seen = set()

    def walk(node):
        for target in sorted(edges[node]):
            if target not in members:
                continue
            if target == start:
                return True
            if target in on_path or target in seen:
                continue
            seen.add(target)
            path.append(target)
            on_path.add(target)
            if walk(target):
                return True
            path.pop()
            on_path.discard(target)
        return False

    return path if walk(start) else None


def strongly_connected(nodes, edges):
    """Tarjan's algorithm; components of more than one folder, each sorted."""
    index = {}
    low = {}
    stack = []
    on_stack = set()
    components = []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for target in sorted(edges[node]):
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], index[target])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1:
                components.append(sorted(component))

    sys.setrecursionlimit(max(1000, 4 * len(nodes) + 100))
    for node in sorted(nodes):
        if node not in index:
            visit(node)
    return sorted(components)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description='Checks the include structure of src/.')
    parser.add_argument('--root', default=os.path.join(here, '..', 'src'),
                        help='the source tree (default: src/ beside this script)')
    parser.add_argument('--qt-module-dir', action='append', default=[],
                        help='an installed Qt header directory core/ may not include from')
    args = parser.parse_args()

    root = os.path.abspath(args.root)
    if not os.path.isdir(root):
        sys.exit(f'check_layers: {root} is not a directory')
    forbidden_qt = qt_header_names(args.qt_module_dir or qt_module_dirs_from_qmake())

    edges = defaultdict(set)
    witness = {}  # (from, to) -> the first include seen on that edge
    nodes = set()
    problems = []

    for path in source_files(root):
        folder = folder_of(path, root)
        nodes.add(folder)
        shown = os.path.relpath(path, root).replace(os.sep, '/')
        for number, kind, name in read_includes(path):
            target = resolve(name, path, root) if kind == '"' else None
            if target is None:
                if in_layer(folder, 'core') and name in forbidden_qt:
                    problems.append(f'{folder}: {shown}:{number} includes the Qt GUI header '
                                    f'{kind}{name}{">" if kind == "<" else kind}')
                continue
            if os.path.commonpath([root, target]) != root:
                continue  # outside the tree
            target_folder = folder_of(target, root)
            if in_layer(folder, 'core'):
                for layer in FORBIDDEN_IN_CORE:
                    if in_layer(target_folder, layer):
                        problems.append(f'{folder}: {shown}:{number} includes "{name}" '
                                        f'from {target_folder}')
            if target_folder != folder:
                edges[folder].add(target_folder)
                witness.setdefault((folder, target_folder), f'{shown}:{number} "{name}"')

    for component in strongly_connected(nodes, edges):
        cycle = find_cycle(component[0], edges, set(component))
        steps = [f'  {a} -> {b}   ({witness[(a, b)]})'
                 for a, b in zip(cycle, cycle[1:] + cycle[:1])]
        message = f'folders include each other: {" -> ".join(cycle + cycle[:1])}\n'
        message += '\n'.join(steps)
        if len(component) > len(cycle):
            # The other edges inside the group: any of them may be the one to break.
            members = set(component)
            shown_edges = set(zip(cycle, cycle[1:] + cycle[:1]))
            rest = [f'  {a} -> {b}   ({witness[(a, b)]})'
                    for a in component for b in sorted(edges[a])
                    if b in members and (a, b) not in shown_edges]
            message += (f'\n  these folders are all tied together: {", ".join(component)}; '
                        f'the other includes between them:\n' + '\n'.join(rest))
        problems.append(message)

    if problems:
        for problem in problems:
            print(problem)
        print(f'check_layers: {len(problems)} problem(s) in {root}')
        return 1
    print(f'check_layers: {len(nodes)} folders, no cycles, core/ free of Qt GUI headers')
    return 0


if __name__ == '__main__':
    sys.exit(main())
