#pragma once

#include "core/transfer/workbook_reader.h"

#include <QString>

namespace yz {

// How much of a workbook is inflated at most. An .xlsx is a zip archive, and a small file can
// claim, or turn out, to hold gigabytes; a part is refused by its declared size before it is
// inflated and again by the bytes that actually come out of it.
struct XlsxLimits {
    qint64 partBytes = qint64(256) << 20;  // one XML part (the sheet, the shared strings ...)
    qint64 totalBytes = qint64(512) << 20; // every part read together
};

// Reads the worksheet "sheet1" (name compared without case) of an Excel 2007+ workbook, or
// its first visible worksheet when none has that name. The first row with anything in it
// names the columns as in readWorkbook; without an "ID" column the rows are read all the
// same and `hasIdColumn` is false. Every cell is read as text: shared and inline strings,
// whole numbers without a fraction, other numbers in their shortest exact form, dates (by
// their number format) as ISO text, formulas by their cached value, booleans as TRUE/FALSE.
// Rows with no cell filled in are left out.
WorkbookRead readXlsx(const QString &path, const XlsxLimits &limits = {});

} // namespace yz
