#pragma once

#include "core/store/question_import.h"
#include "core/transfer/import_row.h"

#include <QList>
#include <QString>

namespace yz {

class StatementChannel;

// What storing a batch of imported questions came to.
struct ImportOutcome {
    bool ok = false;      // the batch was committed (possibly with no row stored)
    QString error;        // why not, when !ok
    QuestionImport::Counts counts;
};

// Stores staged workbook rows on the open bank connection, in one transaction. A picture
// cell is looked up relative to `pictureFolder`; the initials cell is replaced by the
// question's computed initials. With `newIds` the rows' ID cells are not read and every
// row with a question gets a new ID from the bank (a file without an "ID" column).
ImportOutcome storeImportRows(StatementChannel &channel, const QList<ImportRow> &rows,
                              const QString &pictureFolder, bool newIds = false);

// What the text import came to.
struct TextImportOutcome {
    enum Status {
        Stored,        // the file was read to its end and the batch committed
        FileRefused,   // the file is missing, unreadable or not laid out as it must be
        BankFailed,    // the bank could not be opened or would not take the batch
    };
    Status status = BankFailed;
    qsizetype line = 0; // FileRefused: the line at fault, 0 for the file as a whole
    QString cause;
    QuestionImport::Counts counts;
};

// Reads the file at `path` to its end without touching any bank: FileRefused (with the line
// and cause) when importTextFile would refuse it, Stored otherwise (counts stay zero).
TextImportOutcome checkTextFile(const QString &path);

// Reads "导入.txt" at `path` and stores its questions in the bank file on a connection of
// its own, in one transaction: a file that turns out bad part-way stores nothing. Pictures
// are looked up relative to the file's folder.
TextImportOutcome importTextFile(const QString &path, const QString &bankFile, const QString &password);

} // namespace yz
