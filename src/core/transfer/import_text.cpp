/*
 * Turns comma-separated bytes into rows, one call at a time. Once the bytes are loaded, start()
 * consumes the header and maps the known names to their columns; next() then splits one record
 * with readRecord() and decodes just the mapped fields. These steps share m_pos and m_line, so
 * reading moves forward through m_bytes and cannot go back. Errors go through fail(), which takes
 * the status off Reading, and from then on next() returns false.
 */
#include "core/transfer/import_text.h"

#include "core/platform/gbk.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace yz {

namespace {

// The marks are all ASCII, and neither GBK nor UTF-8 uses an ASCII byte inside a
// multi-byte character, so records split correctly before any decoding.
constexpr char Quote = '"';
constexpr char Comma = ',';

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// Indexed by Field, so the order of the names must match that enum.
const QString &columnName(int field)
{
    static const QString names[] = {QStringLiteral("ID"), QStringLiteral("题目"), QStringLiteral("答案"),
                                    QStringLiteral("照片"), QStringLiteral("首拼音")};
    return names[field];
}

} // namespace

ImportTextReader::ImportTextReader(const QString &path, Options options) : m_options(options)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        fail(CannotRead, 0, QStringLiteral("找不到文件"));
        return;
    }
    if (info.isDir()) {
        fail(CannotRead, 0, QStringLiteral("这是一个文件夹，不是文本文件"));
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(CannotRead, 0, QStringLiteral("文件打不开：") + file.errorString());
        return;
    }
    m_bytes = file.readAll();
    // readAll() hands back whatever it got before an error, so without this check a half-read file
    // would pass for a shorter one.
    if (file.error() != QFileDevice::NoError) {
        fail(CannotRead, 0, QStringLiteral("文件读不出来：") + file.errorString());
        return;
    }
    start();
}

ImportTextReader::ImportTextReader(QByteArray bytes, Options options) : m_bytes(std::move(bytes)), m_options(options)
{
    start();
}

// Drops the bytes as well, which ends reading for good. Pointers into m_bytes are invalid
// afterwards, so readRecord() returns straight after calling this.
void ImportTextReader::fail(Status status, qsizetype line, const QString &cause)
{
    m_status = status;
    m_failedLine = line;
    m_cause = cause;
    m_bytes.clear();
}

void ImportTextReader::start()
{
    if (m_bytes.startsWith("\xEF\xBB\xBF")) {
        m_utf8 = true;
        // Skipping the mark also matters for a quoted first name: a quote counts only as the first
        // byte of its field.
        m_pos = 3;
    }
    QList<QByteArray> header;
    const qsizetype headerLine = nextRecordLine();
    if (!readRecord(&header)) {
        // readRecord() also returns false for a layout error in the header; that cause is kept,
        // and only a file without any record is called empty.
        if (!failed())
            fail(MissingColumns, 1,
                 QStringLiteral("文件是空的，第一行应写列名：ID,题目,答案,照片,首拼音"));
        return;
    }
    m_columns = static_cast<int>(header.size());
    for (int column = 0; column < m_columns; ++column) {
        QString name;
        if (!decodeField(header.at(column), &name)) {
            m_failedLine = headerLine;
            return;
        }
        // A second byte-order mark (two files run together, or one saved twice) is no part
        // of the name.
        name = name.remove(QChar(0xFEFF)).trimmed();
        for (int field = 0; field < static_cast<int>(Field::Count); ++field) {
            const bool same = field == static_cast<int>(Field::Id)
                                  ? name.compare(columnName(field), Qt::CaseInsensitive) == 0
                                  : name == columnName(field);
            // The first column of a repeated name wins: with "ID,题目,ID" the ID is read from column
            // 0.
            if (same && m_columnOf[field] < 0)
                m_columnOf[field] = column;
        }
    }
    QStringList missing;
    for (const Field required : {Field::Id, Field::Question, Field::Answer}) {
        if (required == Field::Id && m_options.idOptional)
            continue;
        if (m_columnOf[static_cast<int>(required)] < 0)
            missing.append(columnName(static_cast<int>(required)));
    }
    if (!missing.isEmpty())
        fail(MissingColumns, headerLine,
             QStringLiteral("第一行的列名里缺少：%1（第一行应写列名：ID,题目,答案,照片,首拼音）")
                 .arg(missing.join(QStringLiteral("、"))));
}

// Looks ahead without moving m_pos or m_line, so it has to be called before readRecord(), which
// moves both. CR LF counts once, at its LF: with m_line at 4 and CR LF LF ahead, the result is 6.
qsizetype ImportTextReader::nextRecordLine() const
{
    // The record begins after any blank lines, which readRecord skips.
    qsizetype line = m_line;
    for (qsizetype at = m_pos; at < m_bytes.size() && isLineEnd(m_bytes.at(at)); ++at) {
        if (m_bytes.at(at) == '\n' || at + 1 >= m_bytes.size() || m_bytes.at(at + 1) != '\n')
            ++line;
    }
    return line;
}

// On success m_pos stands just past the record's line ending, or at the end of the bytes, ready
// for the next call. False means either the end or an error, which failed() tells apart.
bool ImportTextReader::readRecord(QList<QByteArray> *fields)
{
    fields->clear();
    const qsizetype size = m_bytes.size();
    const char *bytes = m_bytes.constData();
    // Blank lines carry no record.
    while (m_pos < size && isLineEnd(bytes[m_pos])) {
        if (bytes[m_pos] == '\r' && m_pos + 1 < size && bytes[m_pos + 1] == '\n')
            ++m_pos;
        ++m_pos;
        ++m_line;
    }
    if (m_pos >= size)
        return false;

    for (;;) {
        QByteArray field;
        // m_pos is below size each time round, so this read stays in bounds. A quote further
        // inside an unquoted field is plain text: ab"c is kept as it stands.
        if (bytes[m_pos] == Quote) {
            // An open quote swallows everything up to the end of the file, so the line is noted
            // here; m_line would by then point at the last one.
            const qsizetype openedOn = m_line;
            ++m_pos;
            for (;;) {
                if (m_pos >= size) {
                    fail(BadLayout, openedOn, QStringLiteral("双引号没有配对结束"));
                    return false;
                }
                // Copy the run up to the next quote in one go.
                qsizetype end = m_pos;
                while (end < size && bytes[end] != Quote) {
                    // Line breaks inside quotes belong to the field but still count as lines; the
                    // CR of a CR LF is passed over and its LF counted.
                    if (bytes[end] == '\n' || (bytes[end] == '\r' && (end + 1 >= size || bytes[end + 1] != '\n')))
                        ++m_line;
                    ++end;
                }
                field.append(bytes + m_pos, end - m_pos);
                m_pos = end;
                // Going round again reaches the check at the top of the loop, which reports the
                // open quote.
                if (m_pos >= size)
                    continue;
                // A doubled quote stands for one: "a""b" yields a, then a quote, then b. A single
                // quote closes the field.
                if (m_pos + 1 < size && bytes[m_pos + 1] == Quote) {
                    field.append(Quote);
                    m_pos += 2;
                    continue;
                }
                ++m_pos;
                break;
            }
            if (m_pos < size && bytes[m_pos] != Comma && !isLineEnd(bytes[m_pos])) {
                fail(BadLayout, m_line, QStringLiteral("双引号结束后应紧跟逗号或换行"));
                return false;
            }
        } else {
            const qsizetype start = m_pos;
            while (m_pos < size && bytes[m_pos] != Comma && !isLineEnd(bytes[m_pos]))
                ++m_pos;
            field = QByteArray(bytes + start, m_pos - start);
        }
        fields->append(std::move(field));
        // A last record without a line ending is complete too.
        if (m_pos >= size)
            return true;
        if (bytes[m_pos] == Comma) {
            ++m_pos;
            // A comma at the very end still opens one more, empty field.
            if (m_pos >= size) {
                fields->append(QByteArray());
                return true;
            }
            continue;
        }
        if (bytes[m_pos] == '\r' && m_pos + 1 < size && bytes[m_pos + 1] == '\n')
            ++m_pos;
        ++m_pos;
        ++m_line;
        return true;
    }
}

// Works on a field already cut out and copied, so clearing m_bytes in fail() does not touch raw.
// It does not know the line and reports 0; callers put the record's line in afterwards. Stateless
// decoding makes a UTF-8 sequence cut off at the end of the field an error.
bool ImportTextReader::decodeField(const QByteArray &raw, QString *text)
{
    bool ok = true;
    if (m_utf8) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        *text = decoder(raw);
        ok = !decoder.hasError();
    } else {
        *text = gbk::decodeStrict(raw, &ok);
    }
    if (!ok)
        fail(BadText, 0,
             m_utf8 ? QStringLiteral("有不是UTF-8文字的字节")
                    : QStringLiteral("有不是GBK文字的字节（UTF-8的文件请存为带BOM的UTF-8）"));
    return ok;
}

// The row is complete only when this returns true; a decoding error can leave it partly
// overwritten.
bool ImportTextReader::next(ImportRow *row)
{
    if (m_status != Reading)
        return false;
    const qsizetype recordLine = nextRecordLine();
    QList<QByteArray> fields;
    if (!readRecord(&fields)) {
        if (!failed()) {
            m_status = Finished;
            m_bytes.clear();
        }
        return false;
    }
    // A trailing comma counts as well: under three column names, "1,a,b," has four fields and is
    // refused.
    if (fields.size() > m_columns) {
        fail(BadLayout, recordLine,
             QStringLiteral("这一行有%1个字段，比第一行的%2个列名多（含逗号的文字要放在双引号里）")
                 .arg(fields.size())
                 .arg(m_columns));
        return false;
    }
    // Same order as Field, since the loop uses one index for both this array and m_columnOf.
    QString *targets[] = {&row->id, &row->question, &row->answer, &row->picture, &row->initials};
    for (int field = 0; field < static_cast<int>(Field::Count); ++field) {
        const int column = m_columnOf[field];
        // Cleared before the column check, so a row reused between calls keeps nothing of the
        // previous record when a field is absent.
        targets[field]->clear();
        if (column < 0 || column >= fields.size())
            continue;
        if (!decodeField(fields.at(column), targets[field])) {
            m_failedLine = recordLine;
            return false;
        }
    }
    return true;
}

} // namespace yz
