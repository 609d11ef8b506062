#pragma once

// Small helpers the fuzz targets share: cutting one input into parts and a scratch folder.

#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace yz::fuzz {

inline QByteArrayView bytesOf(const uint8_t *data, size_t size)
{
    return QByteArrayView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// The first `parts - 1` pieces up to each '\n', and whatever follows as the last piece, so a
// seed file reads as one field per line and the fuzzer can still put any byte in the last.
inline QList<QByteArray> splitInput(QByteArrayView input, int parts)
{
    QList<QByteArray> pieces;
    qsizetype from = 0;
    for (int i = 0; i + 1 < parts; ++i) {
        const qsizetype newline = input.indexOf('\n', from);
        if (newline < 0) {
            break;
        }
        pieces.append(input.sliced(from, newline - from).toByteArray());
        from = newline + 1;
    }
    pieces.append(input.sliced(from).toByteArray());
    return pieces;
}

// A folder for the files a target writes, in memory where the machine has /dev/shm: the
// writes sync to disk, which on a real disk would make every run wait for it.
inline QString scratchFolder()
{
    static QTemporaryDir *dir = [] {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        auto *made = new QTemporaryDir(base + QStringLiteral("/yz-fuzz-XXXXXX"));
        if (!made->isValid()) {
            std::fprintf(stderr, "cannot make a scratch folder under %s\n", qPrintable(base));
            std::abort();
        }
        // Removed at exit, also when the run ends at a finding.
        std::atexit([] { delete dir; });
        return made;
    }();
    return dir->path();
}

// Ends the run as a finding, with what differed.
[[noreturn]] inline void fail(const char *what, const QString &detail = {})
{
    std::fprintf(stderr, "FINDING: %s\n%s\n", what, detail.toUtf8().constData());
    std::abort();
}

inline QString shown(const QString &text)
{
    QString out;
    for (const QChar ch : text) {
        if (ch.unicode() >= 0x20 && ch.unicode() < 0x7F) {
            out += ch;
        } else {
            out += QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'));
        }
    }
    return out;
}

inline QString hex(QByteArrayView bytes)
{
    return QString::fromLatin1(bytes.toByteArray().toHex(' '));
}

} // namespace yz::fuzz
