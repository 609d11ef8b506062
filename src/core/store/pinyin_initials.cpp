#include "core/store/pinyin_initials.h"

#include "core/platform/gbk.h"
#include "core/platform/pinyin_table.h"

#include <algorithm>
#include <vector>

namespace yz {

namespace {

// Writes the initials of the bytes into `out`, which must have room for one character per byte
// (the most there can be); returns how many were written.
qsizetype writeInitials(QByteArrayView gbk, const PinyinTable &table, QChar *out)
{
    const auto *bytes = reinterpret_cast<const uchar *>(gbk.data());
    const qsizetype size = gbk.size();
    QChar *const start = out;
    qsizetype pos = 0;
    while (pos < size) {
        const uchar byte = bytes[pos];
        if (byte >= 0x80 && byte <= 0xFE) {
            if (pos + 1 < size) {
                if (const char initial = table.initialOf(byte, bytes[pos + 1])) {
                    *out++ = QLatin1Char(initial);
                }
            }
            pos += 2;
        } else {
            if (byte < 0x80) {
                *out++ = QLatin1Char(static_cast<char>(byte));
            }
            pos += 1;
        }
    }
    return out - start;
}

// The result is built in a scratch buffer and copied once, so that each question's initials
// take no more memory than their length: a bank keeps a million of them.
QString initialsOf(QByteArrayView gbk)
{
    thread_local std::vector<QChar> scratch;
    if (scratch.size() < static_cast<std::size_t>(gbk.size())) {
        scratch.resize(static_cast<std::size_t>(gbk.size()));
    }
    const qsizetype length = writeInitials(gbk, PinyinTable::instance(), scratch.data());
    return QString(scratch.data(), length);
}

} // namespace

QString pinyinInitials(QByteArrayView gbk)
{
    return initialsOf(gbk);
}

QString pinyinInitials(QStringView question)
{
    QString out;
    if (question.isEmpty()) {
        return out;
    }
    // Pure ASCII is its own initials; most questions are not, but the check is cheap.
    const bool ascii =
        std::all_of(question.begin(), question.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
        return question.toString();
    }
    // One buffer per thread, grown as needed: GBK needs at most two bytes per UTF-16 unit.
    // Characters outside GBK are left out, so they have no initials rather than a '?'.
    thread_local std::vector<char> buffer;
    const auto needed = static_cast<std::size_t>(question.size()) * 2;
    if (buffer.size() < needed) {
        buffer.resize(needed);
    }
    const int written =
        gbk::encodeSkippingUnmappable(question, buffer.data(), static_cast<int>(buffer.size()));
    if (written < 0) {
        return out;
    }
    return initialsOf(QByteArrayView(buffer.data(), written));
}

const char16_t *InitialsByUnit::table()
{
    static const std::vector<char16_t> units = [] {
        std::vector<char16_t> made(0x10000, 0);
        const PinyinTable &pinyin = PinyinTable::instance();
        for (char32_t code = 0; code < 0x10000; ++code) {
            const auto unit = static_cast<char16_t>(code);
            if (code == 0 || QChar::isSurrogate(code)) {
                made[code] = Mixed;
                continue;
            }
            char bytes[4] = {};
            const int written = gbk::encodeSkippingUnmappable(QStringView(&unit, 1), bytes, sizeof bytes);
            const auto first = static_cast<uchar>(bytes[0]);
            if (written == 1 && first < 0x80)
                made[code] = first;
            else if (written == 2 && first >= 0x80 && first <= 0xFE)
                made[code] = static_cast<uchar>(pinyin.initialOf(first, static_cast<uchar>(bytes[1])));
            else if (written != 0)
                made[code] = Mixed;
        }
        return made;
    }();
    return units.data();
}

} // namespace yz
