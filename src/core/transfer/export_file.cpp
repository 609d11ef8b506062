/*
 * Turns questions into labelled GBK text blocks and writes them to a file through QSaveFile. Both
 * writers share one path: the list form wraps its lists in row functions and calls the ExportRows
 * form, which gathers blocks into a buffer, writes it out whenever it is full enough and commits
 * at the end.
 */
#include "core/transfer/export_file.h"

#include "core/platform/gbk.h"

#include <QSaveFile>

namespace yz {

namespace {

struct Labels {
    QByteArray question = gbk::encode(u"题目：");
    QByteArray answer = gbk::encode(u"答案：");
    QByteArray initials = gbk::encode(u"首拼音：");
};

const Labels &labels()
{
    // Encoded on the first call and reused for every row; initialising a local static is
    // thread-safe.
    static const Labels instance;
    return instance;
}

void appendLine(QByteArray *out, const QByteArray &label, QStringView text)
{
    out->append(label);
    out->append(gbk::encodeKeepingAll(text));
    out->append("\r\n");
}

void appendBlock(QByteArray *out, QStringView question, QStringView answer, QStringView initials)
{
    appendLine(out, labels().question, question);
    appendLine(out, labels().answer, answer);
    appendLine(out, labels().initials, initials);
    out->append("\r\n");
}

// Blocks are gathered into pieces of about this size before they go out.
constexpr qsizetype PieceSize = 1 << 20;

} // namespace

QByteArray exportBlock(const QString &question, const QString &answer, const QString &initials)
{
    QByteArray block;
    appendBlock(&block, question, answer, initials);
    return block;
}

bool writeExport(const QString &path, const QStringList &questions, const QStringList &answers,
                 const QStringList &initials, QString *error)
{
    const auto at = [](const QStringList &texts) {
        // A list shorter than the questions yields empty texts for the remaining rows. The views
        // point into the caller's lists, which outlive the call below.
        return [&texts](qsizetype row) { return row < texts.size() ? QStringView(texts.at(row)) : QStringView(); };
    };
    return writeExport(path, ExportRows{questions.size(), at(questions), at(answers), at(initials)}, error);
}

bool writeExport(const QString &path, const ExportRows &rows, QString *error)
{
    QSaveFile file(path);
    // Unbuffered, so a write error shows at the write() that caused it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *error = file.errorString();
        return false;
    }
    // A write that stops short (a full disk) is caught here: the file is committed only
    // when every piece went out whole.
    const auto put = [&file, error](const QByteArray &piece) {
        if (file.write(piece) == piece.size() && file.error() == QFileDevice::NoError)
            return true;
        *error = file.errorString();
        // Makes a later commit() fail, so the target keeps its earlier content.
        file.cancelWriting();
        return false;
    };
    QByteArray piece;
    piece.reserve(PieceSize + PieceSize / 4);
    for (qsizetype row = 0; row < rows.count; ++row) {
        appendBlock(&piece, rows.question(row), rows.answer(row), rows.initials(row));
        // Tested after a whole block is added, so a piece may pass the limit but never ends inside
        // a block.
        if (piece.size() >= PieceSize) {
            if (!put(piece))
                return false;
            piece.clear();
        }
    }
    // The last piece is usually short; with no rows nothing is written and an empty file is
    // committed.
    if (!piece.isEmpty() && !put(piece))
        return false;
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace yz
