#include "core/platform/ini_file.h"

#include "core/platform/files.h"
#include "core/platform/gbk.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMutex>
#include <optional>
#include <sys/stat.h>
#include <utility>

namespace yz {

namespace {

enum class LineKind { Blank, Comment, Section, Key, Other };

// One line of the file as bytes, with what it means once decoded.
struct Line {
    qsizetype start = 0;      // first byte of the line
    qsizetype contentEnd = 0; // end of the text, before "\r\n" or "\n"
    qsizetype end = 0;        // after the line break (== contentEnd on a last line without one)
    LineKind kind = LineKind::Blank;
    QString name;            // section or key name, trimmed
    qsizetype valueFrom = 0; // for a key line: where the value starts in the decoded text
    QString text;            // the decoded line without its break
};

// Windows trims blanks and the old end-of-file mark around names and values; other
// whitespace (the full-width space of Chinese text among it) is part of the text.
bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\r' || u == u'\v' || u == u'\f' || u == 0x1A;
}

QStringView trimmed(QStringView text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isBlank(text[from])) {
        ++from;
    }
    while (to > from && isBlank(text[to - 1])) {
        --to;
    }
    return text.sliced(from, to - from);
}

bool sameName(QStringView a, QStringView b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x >= u'A' && x <= u'Z') {
            x = static_cast<char16_t>(x + (u'a' - u'A'));
        }
        if (y >= u'A' && y <= u'Z') {
            y = static_cast<char16_t>(y + (u'a' - u'A'));
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}

Line classify(Line line)
{
    const QStringView text = line.text;
    const QStringView body = trimmed(text);
    if (body.isEmpty()) {
        line.kind = LineKind::Blank;
        return line;
    }
    if (body.front() == u';') {
        line.kind = LineKind::Comment;
        return line;
    }
    if (body.front() == u'[') {
        const qsizetype close = body.lastIndexOf(u']');
        if (close > 0) {
            line.kind = LineKind::Section;
            line.name = trimmed(body.sliced(1, close - 1)).toString();
        } else {
            line.kind = LineKind::Other; // a broken header names nothing
        }
        return line;
    }
    line.kind = LineKind::Key;
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0) {
        // A bare word is a key without a value.
        line.name = body.toString();
        line.valueFrom = text.size();
        return line;
    }
    line.name = trimmed(text.first(equals)).toString();
    qsizetype from = equals + 1;
    while (from < text.size() && isBlank(text[from])) {
        ++from;
    }
    line.valueFrom = from;
    return line;
}

// No setting is anywhere near this long. A longer line is kept byte for byte like any other
// but never decoded or taken for a section or a key: a damaged file with a line of a hundred
// megabytes reads as quickly as a small one, and its other keys stay readable.
constexpr qsizetype LongestLine = 64 * 1024;

QList<Line> splitLines(const QByteArray &bytes)
{
    QList<Line> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        Line line;
        line.start = start;
        const qsizetype newline = bytes.indexOf('\n', start);
        if (newline < 0) {
            line.contentEnd = bytes.size();
            line.end = bytes.size();
        } else {
            line.contentEnd = (newline > start && bytes[newline - 1] == '\r') ? newline - 1 : newline;
            line.end = newline + 1;
        }
        if (line.contentEnd - start > LongestLine) {
            line.kind = LineKind::Other;
            lines.append(std::move(line));
            start = lines.last().end;
            continue;
        }
        // '\n' and '\r' never occur inside a two-byte GBK character, so splitting the bytes
        // first is safe; '[' and ']' can, which is why lines are decoded before parsing.
        line.text = gbk::decode(QByteArrayView(bytes).sliced(start, line.contentEnd - start));
        lines.append(classify(std::move(line)));
        start = lines.last().end;
    }
    return lines;
}

QString valueOf(const Line &line)
{
    QStringView value = trimmed(QStringView(line.text).sliced(line.valueFrom));
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front()) {
        value = value.sliced(1, value.size() - 2);
    }
    return value.toString();
}

struct Found {
    std::optional<qsizetype> section; // index of the header line
    std::optional<qsizetype> key;     // index of the key line
    qsizetype lastOfSection = -1;     // last non-blank line of the section
};

Found find(const QList<Line> &lines, QStringView section, QStringView key)
{
    Found found;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line &line = lines[i];
        if (!found.section) {
            if (line.kind == LineKind::Section && sameName(line.name, section)) {
                found.section = i;
                found.lastOfSection = i;
            }
            continue;
        }
        if (line.kind == LineKind::Section) {
            break;
        }
        if (line.kind != LineKind::Blank) {
            found.lastOfSection = i;
        }
        if (line.kind == LineKind::Key && !found.key && sameName(line.name, key)) {
            found.key = i;
        }
    }
    return found;
}

QByteArray lineBreakOf(const QByteArray &bytes)
{
    const qsizetype newline = bytes.indexOf('\n');
    if (newline > 0 && bytes[newline - 1] == '\r') {
        return QByteArrayLiteral("\r\n");
    }
    if (newline >= 0) {
        return QByteArrayLiteral("\n");
    }
    return QByteArrayLiteral("\r\n");
}

bool hasLineBreak(QStringView text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

bool acceptable(QStringView section, QStringView key, QStringView value)
{
    if (section.isEmpty() || key.isEmpty() || hasLineBreak(section) || hasLineBreak(key) ||
        hasLineBreak(value)) {
        return false;
    }
    return !section.contains(u']') && !key.contains(u'=') && key.front() != u'[' && key.front() != u';';
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path))
{
}

namespace {

// Start-up reads a score of keys, each from the file as it is at that moment. A small file
// costs nothing to read again; one grown to many megabytes (a damaged file) would cost a
// second or more every time, so its lines are kept for as long as the very same file, unchanged
// to the nanosecond, is there: any write replaces it, which makes it another file.
constexpr qint64 KeptLinesFrom = 1024 * 1024;

struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};

    bool operator==(const FileStamp &o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec;
    }
};

std::optional<FileStamp> stampOf(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return FileStamp{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

QList<Line> linesOf(const QString &path)
{
    const std::optional<FileStamp> stamp = stampOf(path);
    if (!stamp || stamp->size < KeptLinesFrom) {
        return splitLines(readWholeFile(path));
    }
    static QMutex guard;
    static QString keptPath;
    static FileStamp keptStamp;
    static QList<Line> kept;
    {
        const QMutexLocker locked(&guard);
        if (keptPath == path && keptStamp == *stamp) {
            return kept;
        }
    }
    QList<Line> lines = splitLines(readWholeFile(path));
    // Only lines read from a file that did not change while it was read are kept.
    if (stampOf(path) == stamp) {
        const QMutexLocker locked(&guard);
        keptPath = path;
        keptStamp = *stamp;
        kept = lines;
    }
    return lines;
}

} // namespace

QString IniFile::read(const QString &section, const QString &key) const
{
    const QStringView sectionName = trimmed(section);
    const QStringView keyName = trimmed(key);
    if (sectionName.isEmpty() || keyName.isEmpty()) {
        return {};
    }
    const QList<Line> lines = linesOf(m_path);
    const Found found = find(lines, sectionName, keyName);
    return found.key ? valueOf(lines[*found.key]) : QString();
}

bool IniFile::write(const QString &section, const QString &key, const QString &value) const
{
    const QStringView sectionName = trimmed(section);
    const QStringView keyName = trimmed(key);
    if (!acceptable(sectionName, keyName, value)) {
        return false;
    }

    QByteArray bytes;
    if (fileExists(m_path)) {
        bool ok = false;
        bytes = readWholeFile(m_path, &ok);
        if (!ok) {
            return false; // never replace a file whose content could not be read
        }
    }
    const QList<Line> lines = splitLines(bytes);
    const Found found = find(lines, sectionName, keyName);
    const QByteArray lineBreak = lineBreakOf(bytes);
    const QByteArray keyLine = gbk::encode(QString(keyName + u'=' + value));

    QByteArray out;
    out.reserve(bytes.size() + keyLine.size() + sectionName.size() * 2 + 8);
    if (found.key) {
        // Keep the key as written and the spacing before the value; only the value changes.
        const Line &line = lines[*found.key];
        QString text = line.text.first(line.valueFrom);
        if (line.valueFrom == line.text.size() && !line.text.contains(u'=')) {
            text = trimmed(line.text).toString() + u'=';
        }
        out.append(QByteArrayView(bytes).first(line.start));
        out.append(gbk::encode(QString(text + value)));
        out.append(QByteArrayView(bytes).sliced(line.contentEnd));
    } else if (found.section) {
        const Line &last = lines[found.lastOfSection];
        out.append(QByteArrayView(bytes).first(last.end));
        if (last.end == last.contentEnd) {
            out.append(lineBreak); // the section ends the file without a final line break
        }
        out.append(keyLine);
        out.append(lineBreak);
        out.append(QByteArrayView(bytes).sliced(last.end));
    } else {
        out = bytes;
        if (!out.isEmpty() && !out.endsWith('\n')) {
            out.append(lineBreak);
        }
        out.append('[');
        out.append(gbk::encode(sectionName));
        out.append(']');
        out.append(lineBreak);
        out.append(keyLine);
        out.append(lineBreak);
    }
    return writeWholeFile(m_path, out);
}

} // namespace yz
