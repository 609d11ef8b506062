// The settings file: over any existing file, writing one key (through IniFile and through
// Settings) reads back as the value written, and leaves every other line of the file byte
// for byte as it was (new lines only added, and a line break added to an unfinished last
// line). A write refused leaves the file untouched.
//
// Input: the section, a line break, the key, a line break, the value, a line break, then the
// file's bytes; the three names are UTF-8.

#include "core/platform/files.h"
#include "core/platform/gbk.h"
#include "core/platform/ini_file.h"
#include "core/settings/settings.h"
#include "fuzz_input.h"

#include <QFile>

using namespace yz;

namespace {

// Lines with their breaks, so that joined they are the file again.
QList<QByteArray> linesOf(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', start);
        const qsizetype end = newline < 0 ? bytes.size() : newline + 1;
        lines.append(bytes.sliced(start, end - start));
        start = end;
    }
    return lines;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar(0x1A);
}

// A value the file can hold as it is: GBK has every character, no blank at either end (the
// reader trims them) and no pair of quotes around it (the reader drops them).
bool keptAsIs(const QString &value)
{
    bool strict = false;
    if (gbk::decodeStrict(gbk::encode(value), &strict) != value || !strict)
        return false;
    if (!value.isEmpty() && (isBlank(value.front()) || isBlank(value.back())))
        return false;
    return !(value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front());
}

bool encodable(const QString &name)
{
    bool strict = false;
    return gbk::decodeStrict(gbk::encode(name), &strict) == name && strict;
}

void checkOtherLinesKept(const QByteArray &before, const QByteArray &after, const QString &detail)
{
    const QList<QByteArray> old = linesOf(before);
    const QList<QByteArray> now = linesOf(after);
    qsizetype head = 0;
    while (head < old.size() && head < now.size() && old[head] == now[head])
        ++head;
    qsizetype tail = 0;
    while (tail < old.size() - head && tail < now.size() - head &&
           old[old.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;
    const qsizetype oldMiddle = old.size() - head - tail;
    const qsizetype newMiddle = now.size() - head - tail;
    // At most the key's own line is rewritten; up to a section header and the key are added.
    if (oldMiddle > 1 || newMiddle > 3 || newMiddle < oldMiddle)
        fuzz::fail("a write changed more than the key's line", detail);
    if (oldMiddle == 1 && !old[head].endsWith('\n') && newMiddle > 1 && !now[head].startsWith(old[head]))
        fuzz::fail("a write changed the last line while adding after it", detail);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = fuzz::splitInput(fuzz::bytesOf(data, size), 4);
    if (parts.size() < 4)
        return 0;
    const QString section = QString::fromUtf8(parts[0]);
    const QString key = QString::fromUtf8(parts[1]);
    const QString value = QString::fromUtf8(parts[2]);
    const QByteArray before = parts[3];
    const QString detail = u"[" + fuzz::shown(section) + u"] " + fuzz::shown(key) + u" = " + fuzz::shown(value) +
                           u"\nfile: " + fuzz::hex(before);

    const ProgramFolder folder(fuzz::scratchFolder());
    const QString path = folder.settingsFile();
    if (!writeWholeFile(path, before))
        fuzz::fail("cannot write the scratch file");
    const IniFile ini(path);
    const bool written = ini.write(section, key, value);
    const QByteArray after = readWholeFile(path);
    if (!written) {
        if (after != before)
            fuzz::fail("a refused write changed the file", detail);
        return 0;
    }
    checkOtherLinesKept(before, after, detail);
    if (encodable(section.trimmed()) && encodable(key.trimmed()) && keptAsIs(value)) {
        if (ini.read(section, key) != value)
            fuzz::fail("a written value reads back differently", detail + u"\nread: " + fuzz::shown(ini.read(section, key)));
        // The same again through the settings, over the file as it now stands.
        const Settings settings(folder);
        settings.writeValue(section, key, value);
        if (readWholeFile(path) != after)
            fuzz::fail("writing the same value again changed the file", detail);
        if (settings.readValue(section, key) != value)
            fuzz::fail("a value written through the settings reads back differently", detail);
    }
    return 0;
}
