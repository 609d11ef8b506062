/*
 * Runs the workbook reader as a child process and carries its result back as bytes.
 * encodeWorkbookRead() and decodeWorkbookRead() are the two ends of one stream format, guarded by
 * Magic and Version, and must change together. readWorkbookApart() starts the program, waits for
 * it and decodes its standard output, turning a failure on the way into a CannotOpen result.
 */
#include "core/transfer/workbook_process.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFileInfo>
#include <QProcess>

namespace yz {

namespace {

constexpr quint32 Magic = 0x59'5A'57'42; // "YZWB"
constexpr quint32 Version = 1;

WorkbookRead cannotRead(const QString &cause)
{
    WorkbookRead read;
    read.status = WorkbookRead::CannotOpen;
    read.cause = cause;
    return read;
}

} // namespace

QByteArray encodeWorkbookRead(const WorkbookRead &read)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Pinned on both sides, so the layout does not depend on the default of the Qt each program
    // runs with.
    out.setVersion(QDataStream::Qt_6_4);
    out << Magic << Version << qint32(read.status) << read.cause << read.missingColumns << read.hasIdColumn
        << qint64(read.rows.size());
    for (const ImportRow &row : read.rows)
        out << row.id << row.question << row.answer << row.picture << row.initials;
    return bytes;
}

// Fills a local result first, so *read stays untouched when this returns false.
bool decodeWorkbookRead(const QByteArray &bytes, WorkbookRead *read)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0, version = 0;
    qint32 status = -1;
    qint64 rows = 0;
    WorkbookRead got;
    in >> magic >> version >> status >> got.cause >> got.missingColumns >> got.hasIdColumn >> rows;
    if (in.status() != QDataStream::Ok || magic != Magic || version != Version || status < WorkbookRead::Read ||
        status > WorkbookRead::MissingColumns || rows < 0)
        return false;
    got.status = static_cast<WorkbookRead::Status>(status);
    // Each row takes at least five length fields, so a count beyond that is a damaged stream.
    if (rows > bytes.size() / 20)
        return false;
    // Reserved only after the count is bounded: a 200-byte stream may claim at most 10 rows.
    got.rows.reserve(rows);
    for (qint64 i = 0; i < rows; ++i) {
        ImportRow row;
        in >> row.id >> row.question >> row.answer >> row.picture >> row.initials;
        got.rows.append(std::move(row));
    }
    // Reads past the end leave an error in the stream, so one check after the loop covers all
    // rows. Leftover bytes are refused too.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return false;
    *read = std::move(got);
    return true;
}

QString workbookReaderProgram()
{
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/duqu");
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QStringLiteral(YZ_BUILT_PROGRAM_DIR "/duqu");
}

WorkbookRead readWorkbookApart(const QString &path, const QString &reader, int timeoutMs)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    // The reader's own complaints are of no use to the user; only its result counts.
    process.setStandardErrorFile(QProcess::nullDevice());
    // The path is passed as a separate argument without a shell, so spaces in it need no quoting.
    process.start(reader, {path});
    if (!process.waitForStarted())
        return cannotRead(QStringLiteral("无法启动读取程序（%1）").arg(reader));
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Waits for the killed child to go before the QProcess object is destroyed.
        process.waitForFinished();
        return cannotRead(QStringLiteral("读取工作簿超时，文件可能已损坏"));
    }
    WorkbookRead read;
    // Output is decoded only after a normal exit with code 0. A decoded result may still carry a
    // failure of its own, such as MissingColumns, and is returned as it is.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 ||
        !decodeWorkbookRead(process.readAllStandardOutput(), &read))
        return cannotRead(QStringLiteral("文件已损坏"));
    return read;
}

} // namespace yz
