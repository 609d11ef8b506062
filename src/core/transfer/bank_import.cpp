/*
 * Feeds imported rows, with their picture cells resolved, into a QuestionImport batch and turns
 * the result into an outcome. Workbook rows come ready in a list, on a channel the caller
 * supplies; a text file is pulled row by row through ImportTextReader onto a connection opened
 * here. The check-only path drains the same reader and stores nothing.
 */
#include "core/transfer/bank_import.h"

#include "core/store/statement_channel.h"
#include "core/transfer/import_text.h"
#include "core/transfer/picture_cell.h"

#include <QFileInfo>

namespace yz {

ImportOutcome storeImportRows(StatementChannel &channel, const QList<ImportRow> &rows,
                              const QString &pictureFolder, bool newIds)
{
    ImportOutcome outcome;
    QuestionImport batch(channel);
    for (const ImportRow &row : rows) {
        const QByteArray picture = pictureOfCell(row.picture, pictureFolder);
        // A refused row ends the loop, but finish() is still called below, and its result alone
        // decides `ok`.
        if (!(newIds ? batch.addWithNewId(row.question, row.answer, picture)
                     : batch.add(row.id, row.question, row.answer, picture)))
            break;
    }
    outcome.ok = batch.finish();
    outcome.error = batch.error();
    outcome.counts = batch.counts();
    return outcome;
}

TextImportOutcome checkTextFile(const QString &path)
{
    TextImportOutcome outcome;
    ImportTextReader reader(path);
    ImportRow row;
    // The rows are discarded; reading to the end is what brings out a fault on a late line.
    while (!reader.failed() && reader.next(&row)) {
    }
    if (reader.failed()) {
        outcome.status = TextImportOutcome::FileRefused;
        outcome.line = reader.line();
        outcome.cause = reader.cause();
        return outcome;
    }
    outcome.status = TextImportOutcome::Stored;
    return outcome;
}

TextImportOutcome importTextFile(const QString &path, const QString &bankFile, const QString &password)
{
    TextImportOutcome outcome;
    ImportTextReader reader(path);
    if (reader.failed()) {
        outcome.status = TextImportOutcome::FileRefused;
        outcome.line = reader.line();
        outcome.cause = reader.cause();
        return outcome;
    }
    StatementChannel connection;
    // `status` keeps its initial BankFailed on this return and on the one after finish().
    if (!connection.open(bankFile, password)) {
        outcome.cause = connection.lastError();
        return outcome;
    }
    const QString pictureFolder = QFileInfo(path).absolutePath();
    QuestionImport batch(connection);
    ImportRow row;
    while (batch.isValid() && reader.next(&row)) {
        if (!batch.add(row.id, row.question, row.answer, pictureOfCell(row.picture, pictureFolder)))
            break;
    }
    // A false next() does not tell the end of the file from a fault, so the reader is asked before
    // finish() can commit anything.
    if (reader.failed()) {
        // Nothing of a file that is wrong somewhere is kept; the batch is undone when it goes.
        outcome.status = TextImportOutcome::FileRefused;
        outcome.line = reader.line();
        outcome.cause = reader.cause();
        return outcome;
    }
    if (!batch.finish()) {
        outcome.cause = batch.error();
        return outcome;
    }
    outcome.status = TextImportOutcome::Stored;
    outcome.counts = batch.counts();
    return outcome;
}

} // namespace yz
