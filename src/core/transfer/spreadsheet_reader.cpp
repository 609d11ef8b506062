#include "core/transfer/import_text.h"
#include "core/transfer/workbook_process.h"
#include "core/transfer/workbook_reader.h"
#include "core/transfer/xlsx_reader.h"

#include <QFile>
#include <QFileInfo>

namespace yz {

WorkbookRead readCsvSheet(const QString &path)
{
    WorkbookRead read;
    ImportTextReader reader(path, ImportTextReader::Options{true});
    ImportRow row;
    while (reader.next(&row)) {
        // A byte-order mark inside the text (files run together) is no part of a question.
        bool filled = false;
        for (int field = 0; field < import_columns::Count; ++field) {
            QString &text = import_columns::member(row, field);
            text.remove(QChar(0xFEFF));
            filled = filled || !text.isEmpty();
        }
        // As in a workbook, a row with nothing in it is no question.
        if (filled)
            read.rows.append(row);
    }
    if (reader.failed()) {
        read.rows.clear();
        read.status = reader.status() == ImportTextReader::MissingColumns ? WorkbookRead::MissingColumns
                                                                          : WorkbookRead::CannotOpen;
        read.cause = reader.line() > 0 ? QStringLiteral("第 %1 行：%2").arg(reader.line()).arg(reader.cause())
                                       : reader.cause();
        return read;
    }
    read.hasIdColumn = reader.hasIdColumn();
    read.status = WorkbookRead::Read;
    return read;
}

WorkbookRead readSpreadsheet(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
        return readCsvSheet(path);
    // A workbook is told by its first bytes: an .xlsx saved under .xls is read all the same.
    QFile file(path);
    const bool zip = file.open(QIODevice::ReadOnly) && file.read(4) == QByteArrayView("PK\x03\x04", 4);
    if (zip || suffix.compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0)
        return readXlsx(path);
    return readWorkbookApart(path, workbookReaderProgram());
}

} // namespace yz
