#!/usr/bin/env python3
"""Runs check_layers.py on small trees made here: one with a cycle between folders, one
whose core/ reaches Qt GUI headers and gui/, and a clean one.

    test_check_layers.py CHECK_LAYERS [--qt-module-dir DIR ...]
"""

import os
import subprocess
import sys
import tempfile

failures = []


def make_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, 'w', encoding='utf-8') as f:
            f.write(text)


def run(check, qt_args, files):
    with tempfile.TemporaryDirectory() as root:
        make_tree(root, files)
        result = subprocess.run([sys.executable, check, '--root', root, *qt_args],
                                capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


def expect(name, condition, output):
    if not condition:
        failures.append(f'{name}\n--- output ---\n{output}--------------')


def main():
    check, qt_args = sys.argv[1], sys.argv[2:]

    # The second edge is only found through the including file's own directory.
    code, out = run(check, qt_args, {
        'core/store/bank.h': '#include "core/search/mirror.h"\n',
        'core/store/keys.h': '#pragma once\n',
        'core/search/mirror.h': '#pragma once\n#include "../store/keys.h"\n',
        'gui/app/window.cpp': '#include "core/store/bank.h"\n#include <QWidget>\n',
    })
    expect('a cycle fails', code == 1, out)
    expect('the cycle names both folders and an include on each edge',
           'core/search -> core/store' in out and 'core/store -> core/search' in out
           and '"../store/keys.h"' in out and '"core/search/mirror.h"' in out, out)
    expect('gui/ is not in the cycle', 'gui/app' not in out, out)

    code, out = run(check, qt_args, {
        'core/text/colour.h': '#pragma once\n#include <QColor>\n#include <QString>\n',
        'core/text/colour.cpp': '#include "colour.h"\n#include <QtWidgets/QWidget>\n',
        'core/text/bad.cpp': '#include "gui/widgets/box.h"\n',
        'gui/widgets/box.h': '#pragma once\n#include <QWidget>\n',
    })
    expect('Qt GUI headers in core fail', code == 1, out)
    expect('the folder and both header forms are named',
           'core/text: core/text/colour.h:2' in out and '<QColor>' in out
           and '<QtWidgets/QWidget>' in out, out)
    expect('core including gui is named', 'from gui/widgets' in out, out)
    expect('Qt Core headers are fine in core', 'QString' not in out, out)

    code, out = run(check, qt_args, {
        'core/a/a.h': '#pragma once\n#include <QString>\n#include "core/b/b.h"\n',
        'core/b/b.h': '#pragma once\n#include <QByteArray>\n',
        'gui/w/w.h': '#pragma once\n#include <QWidget>\n#include <QColor>\n',
        'gui/w/w.cpp': '#include "w.h"\n#include "core/a/a.h"\n#include "ui_w.h"\n',
        'tools/ys/main.cpp': '#include "core/a/a.h"\n#include <QImage>\n',
    })
    expect('a clean tree passes', code == 0, out)

    for failure in failures:
        print('FAIL:', failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
