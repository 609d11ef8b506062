#pragma once

#include "core/transfer/import_row.h"

#include <QByteArray>
#include <QString>

namespace yz {

// Reads the questions of "导入.txt": comma-separated values, a field that holds commas,
// quotes or line breaks is put in double quotes and its quotes doubled, and the first line
// names the columns "ID", "题目", "答案", "照片" and "首拼音" (any order; 照片 and 首拼音
// may be left out, other columns are ignored). The text is GBK, or UTF-8 when the file
// starts with a UTF-8 byte-order mark. Records end at CR LF, LF or CR outside quotes;
// blank lines are skipped; a record with fewer fields than the header reads the missing
// ones as empty.
//
// The file is read once and its records are handed out one at a time, so a file of a
// million questions never becomes a million rows in memory.
class ImportTextReader {
public:
    enum Status {
        Reading,        // records may follow
        Finished,       // every record was read
        CannotRead,     // the file is missing, is a folder or cannot be read
        BadText,        // bytes that are not text in the file's encoding
        BadLayout,      // a quote left open, text after a closing quote, too many fields
        MissingColumns, // the first line does not name ID, 题目 and 答案
    };

    struct Options {
        // A first line without "ID" is accepted (the rows then read an empty ID); the
        // spreadsheet import assigns new IDs to such files.
        bool idOptional = false;
    };

    // Reads the whole file; status() says whether records can follow.
    explicit ImportTextReader(const QString &path) : ImportTextReader(path, Options()) {}
    ImportTextReader(const QString &path, Options options);
    // For bytes already in memory.
    explicit ImportTextReader(QByteArray bytes) : ImportTextReader(std::move(bytes), Options()) {}
    ImportTextReader(QByteArray bytes, Options options);

    // The next record; false at the end or at an error (see status()).
    bool next(ImportRow *row);

    Status status() const { return m_status; }
    // False when the first line names no "ID" column (only with Options::idOptional).
    bool hasIdColumn() const { return m_columnOf[static_cast<int>(Field::Id)] >= 0; }
    bool failed() const { return m_status != Reading && m_status != Finished; }
    // The line (from 1) where the record that failed begins, 0 when no line is at fault.
    qsizetype line() const { return m_failedLine; }
    // A short reason for the user when failed().
    QString cause() const { return m_cause; }

private:
    enum class Field { Id, Question, Answer, Picture, Initials, Count };

    void start();
    // Splits the next record into raw fields; false at the end or an error.
    bool readRecord(QList<QByteArray> *fields);
    qsizetype nextRecordLine() const;
    bool decodeField(const QByteArray &raw, QString *text);
    void fail(Status status, qsizetype line, const QString &cause);

    QByteArray m_bytes;
    Options m_options;
    qsizetype m_pos = 0;
    qsizetype m_line = 1;
    bool m_utf8 = false;
    int m_columns = 0;
    int m_columnOf[static_cast<int>(Field::Count)] = {-1, -1, -1, -1, -1};
    Status m_status = Reading;
    qsizetype m_failedLine = 0;
    QString m_cause;
};

} // namespace yz
