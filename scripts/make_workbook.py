#!/usr/bin/env python3
"""Writes an Excel 97-2003 workbook (.xls) described by a JSON file, with xlwt.

    make_workbook.py DESCRIPTION.json OUTPUT.xls

The description:

    {"sheets": [{"name": "sheet1",
                 "widths": [8, 60],          # optional, in characters, first columns
                 "bold_first_row": true,     # optional
                 "rows": [["ID", "题目"], [1, "text"], [], [7.0, null]]}]}

A cell is a string, an integer, a number, null (left blank), or an object:
{"date": "YYYY-MM-DD"} for a date formatted as a date, or {"repeat": "text", "times": n}
for a long text. An empty list is a row with nothing in it.

The file is written beside OUTPUT first and renamed over it, so a failed run never leaves
a cut-off workbook under the real name.
"""

import datetime
import json
import os
import sys
import tempfile

import xlwt

# xlwt measures column widths in 1/256 of the width of the digit zero.
WIDTH_UNIT = 256


def cell_value(cell):
    """The value xlwt is given, and whether it needs the date format."""
    if isinstance(cell, dict):
        if 'date' in cell:
            return datetime.date.fromisoformat(cell['date']), True
        if 'repeat' in cell:
            return cell['repeat'] * cell['times'], False
        raise ValueError('unknown cell object: %r' % (cell,))
    return cell, False


def add_sheet(book, sheet_description):
    sheet = book.add_sheet(sheet_description['name'])
    for column, width in enumerate(sheet_description.get('widths', [])):
        sheet.col(column).width = int(width * WIDTH_UNIT)
    plain = xlwt.XFStyle()
    bold = xlwt.easyxf('font: bold on')
    date = xlwt.easyxf(num_format_str='YYYY-MM-DD')
    for row_index, row in enumerate(sheet_description.get('rows', [])):
        style = bold if row_index == 0 and sheet_description.get('bold_first_row') else plain
        for column, cell in enumerate(row):
            if cell is None:
                continue
            value, is_date = cell_value(cell)
            sheet.write(row_index, column, value, date if is_date else style)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write('usage: make_workbook.py DESCRIPTION.json OUTPUT.xls\n')
        return 2
    spec_path, output = argv[1], argv[2]
    with open(spec_path, encoding='utf-8') as description_file:
        description = json.load(description_file)

    book = xlwt.Workbook(encoding='utf-8')
    for sheet_description in description['sheets']:
        add_sheet(book, sheet_description)

    folder = os.path.dirname(os.path.abspath(output))
    os.makedirs(folder, exist_ok=True)
    handle, temp = tempfile.mkstemp(dir=folder, prefix='.', suffix='.xls.tmp')
    try:
        with os.fdopen(handle, 'wb') as stream:
            book.save(stream)
        # mkstemp makes the file private; the workbook is as readable as any new file.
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
