#!/usr/bin/env python3
"""Writes an Excel 2007+ workbook (.xlsx) described by a JSON file, with openpyxl.

    make_xlsx.py DESCRIPTION.json OUTPUT.xlsx

The description is the one make_workbook.py reads, with a few additions:

    {"sheets": [{"name": "sheet1",
                 "state": "hidden",           # optional: "hidden" or "veryHidden"
                 "merge": ["A3:B3"],          # optional: merged ranges
                 "rows": [["ID", "题目"], [1, "text"], [], [7.0, null]]}]}

A cell is a string, an integer, a number, null (left blank), or an object:
{"date": "YYYY-MM-DD"} for a date formatted as a date, {"repeat": "text", "times": n} for a
long text, or {"formula": "=1+1"} for a formula (openpyxl stores no cached value for it).

The file is written beside OUTPUT first and renamed over it, so a failed run never leaves
a cut-off workbook under the real name.
"""

import datetime
import json
import os
import sys
import tempfile

import openpyxl


def cell_value(cell):
    if isinstance(cell, dict):
        if 'date' in cell:
            return datetime.date.fromisoformat(cell['date'])
        if 'repeat' in cell:
            return cell['repeat'] * cell['times']
        if 'formula' in cell:
            return cell['formula']
        raise ValueError('unknown cell object: %r' % (cell,))
    return cell


def add_sheet(book, description):
    sheet = book.create_sheet(description['name'])
    for row_index, row in enumerate(description.get('rows', []), start=1):
        for column, cell in enumerate(row, start=1):
            if cell is None:
                continue
            target = sheet.cell(row=row_index, column=column, value=cell_value(cell))
            if isinstance(cell, dict) and 'date' in cell:
                target.number_format = 'yyyy-mm-dd'
    for cells in description.get('merge', []):
        sheet.merge_cells(cells)
    if 'state' in description:
        sheet.sheet_state = description['state']


def main(argv):
    if len(argv) != 3:
        sys.stderr.write('usage: make_xlsx.py DESCRIPTION.json OUTPUT.xlsx\n')
        return 2
    spec_path, output = argv[1], argv[2]
    with open(spec_path, encoding='utf-8') as description_file:
        description = json.load(description_file)

    book = openpyxl.Workbook()
    book.remove(book.active)
    for sheet_description in description['sheets']:
        add_sheet(book, sheet_description)
    # A workbook opens on a visible sheet.
    for index, sheet in enumerate(book.worksheets):
        if sheet.sheet_state == 'visible':
            book.active = index
            break

    folder = os.path.dirname(os.path.abspath(output))
    os.makedirs(folder, exist_ok=True)
    handle, temp = tempfile.mkstemp(dir=folder, prefix='.', suffix='.xlsx.tmp')
    os.close(handle)
    try:
        book.save(temp)
        umask = os.umask(0)
        os.umask(umask)
        os.chmod(temp, 0o666 & ~umask)
        os.replace(temp, output)
    except BaseException:
        os.unlink(temp)
        raise
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
