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
        // ASCII is its own initials; U+0000 ends what the bank's LIKE reads.
        for (char16_t unit = 1; unit < 0x80; ++unit)
            made[unit] = unit;
        made[0] = Mixed;
        // Every other unit of the plane is encoded in one pass, each followed by a line feed
        // (no GBK character holds the byte 0x0A): one call per unit took 190 ms, which a build
        // of the reading index could not cut short.
        QString all;
        all.reserve(2 * 0x10000);
        for (char32_t code = 0x80; code < 0x10000; ++code) {
            if (QChar::isSurrogate(code)) {
                made[code] = Mixed;
                continue;
            }
            all += QChar(static_cast<char16_t>(code));
            all += u'\n';
        }
        std::vector<char> bytes(static_cast<size_t>(all.size()) * 3);
        const int written = gbk::encodeSkippingUnmappable(all, bytes.data(), static_cast<int>(bytes.size()));
        const PinyinTable &pinyin = PinyinTable::instance();
        int at = 0;
        for (char32_t code = 0x80; code < 0x10000; ++code) {
            if (QChar::isSurrogate(code))
                continue;
            if (written < 0) {
                made[code] = Mixed;
                continue;
            }
            const int begin = at;
            while (at < written && bytes[static_cast<size_t>(at)] != '\n')
                ++at;
            const int length = at - begin;
            ++at;
            const auto first = static_cast<uchar>(bytes[static_cast<size_t>(begin)]);
            if (length == 1 && first < 0x80)
                made[code] = first;
            else if (length == 2 && first >= 0x80 && first <= 0xFE)
                made[code] = static_cast<uchar>(
                    pinyin.initialOf(first, static_cast<uchar>(bytes[static_cast<size_t>(begin) + 1])));
            else if (length != 0)
                made[code] = Mixed;
        }
        return made;
    }();
    return units.data();
}

} // namespace yz
