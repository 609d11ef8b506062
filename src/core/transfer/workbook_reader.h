#pragma once

#include "core/transfer/import_row.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace yz {

// What reading a filled import template gave.
struct WorkbookRead {
    enum Status {
        Read,           // rows holds the questions
        CannotOpen,     // not a readable Excel 97-2003 workbook (or encrypted, damaged, ...)
        NoSheet,        // no worksheet named "sheet1"
        MissingColumns, // the first row does not name ID, 题目 and 答案
    };
    Status status = CannotOpen;
    QString cause;              // a short reason for the user when status is not Read
    QStringList missingColumns; // the names the first row lacks (MissingColumns)
    QList<ImportRow> rows;      // the rows after the first, in sheet order
    // False when the first row names no "ID" column; only the .xlsx and .csv readers accept
    // that, and their rows are then stored under new IDs from the bank.
    bool hasIdColumn = true;
};

// Reads the worksheet "sheet1" (name compared without case) of an Excel 97-2003 workbook.
// The first row names the columns "ID", "题目", "答案", "照片" and "首拼音" in any order;
// 照片 and 首拼音 may be missing and then read as empty. Every cell is read as text: whole
// numbers without a fraction, other numbers in their shortest exact form, dates and times
// as ISO text. Rows with no cell filled in are left out. A workbook holding a cell of more
// than 4,000 characters cannot be read reliably and is refused (CannotOpen).
WorkbookRead readWorkbook(const QString &path);

// What "再导入数据" reads: a file named .csv as comma-separated text (the layout and
// encodings of the text import, see ImportTextReader), an .xlsx workbook (readXlsx; told by
// its zip signature, whatever its name) or an Excel 97-2003 workbook. Only the .csv and .xlsx
// paths accept a first row without "ID".
WorkbookRead readSpreadsheet(const QString &path);

// A .csv file read whole into rows, as readSpreadsheet reads it.
WorkbookRead readCsvSheet(const QString &path);

} // namespace yz
