// The text-import reader: any bytes end in a status without a fault, a failure names a line
// inside the file, and whatever it read in full comes back the same when written again in
// the file's documented layout (UTF-8 with its mark, every field quoted, CR LF).

#include "core/transfer/import_text.h"
#include "fuzz_input.h"

#include <QList>

using namespace yz;

namespace {

constexpr int maxRows = 10000;

QList<ImportRow> readAll(ImportTextReader &reader)
{
    QList<ImportRow> rows;
    ImportRow row;
    while (rows.size() < maxRows && reader.next(&row))
        rows.append(row);
    return rows;
}

QByteArray quoted(const QString &field)
{
    QByteArray bytes = field.toUtf8();
    bytes.replace('"', "\"\"");
    return '"' + bytes + '"';
}

QByteArray written(const QList<ImportRow> &rows)
{
    QByteArray file("\xEF\xBB\xBF");
    file += QStringLiteral("ID,题目,答案,照片,首拼音\r\n").toUtf8();
    for (const ImportRow &row : rows) {
        file += quoted(row.id) + ',' + quoted(row.question) + ',' + quoted(row.answer) + ',' + quoted(row.picture) +
                ',' + quoted(row.initials) + "\r\n";
    }
    return file;
}

bool same(const ImportRow &a, const ImportRow &b)
{
    return a.id == b.id && a.question == b.question && a.answer == b.answer && a.picture == b.picture &&
           a.initials == b.initials;
}

QString describe(const ImportRow &row)
{
    return fuzz::shown(row.id) + u" | " + fuzz::shown(row.question) + u" | " + fuzz::shown(row.answer) + u" | " +
           fuzz::shown(row.picture) + u" | " + fuzz::shown(row.initials);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size).toByteArray();
    ImportTextReader reader(bytes);
    const QList<ImportRow> rows = readAll(reader);
    if (rows.size() >= maxRows)
        return 0;
    if (reader.status() == ImportTextReader::Reading)
        fuzz::fail("the reader stopped without an end or a failure", fuzz::hex(bytes));
    if (reader.failed()) {
        // A line at fault lies within the file; a text fault may name none.
        const qsizetype lines = bytes.count('\n') + bytes.count('\r') + 1;
        if (reader.line() < 0 || reader.line() > lines || reader.cause().isEmpty())
            fuzz::fail("a failure names no line of the file or no cause", fuzz::hex(bytes));
        return 0;
    }

    const QByteArray again = written(rows);
    ImportTextReader second(again);
    const QList<ImportRow> back = readAll(second);
    if (second.status() != ImportTextReader::Finished)
        fuzz::fail("rows written in the import layout do not read back", second.cause() + u"\n" + fuzz::hex(again));
    if (back.size() != rows.size())
        fuzz::fail("rows written in the import layout read back as another number of rows", fuzz::hex(bytes));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!same(rows[i], back[i]))
            fuzz::fail("a row written in the import layout reads back differently",
                       describe(rows[i]) + u"\n" + describe(back[i]));
    }
    return 0;
}
