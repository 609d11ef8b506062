#include "store/pinyin_initials.h"

#include "platform/pinyin_table.h"

#include <algorithm>
#include <memory>
#include <unicode/ucnv.h>
#include <vector>

namespace yz {

namespace {

struct ConverterCloser {
    void operator()(UConverter *converter) const { ucnv_close(converter); }
};

// The encoder of this thread. A character that the code page lacks is skipped rather than
// replaced: a substituted '?' would turn up in the initials as if the user had typed it.
UConverter *encoder()
{
    thread_local const std::unique_ptr<UConverter, ConverterCloser> converter = [] {
        UErrorCode status = U_ZERO_ERROR;
        UConverter *opened = ucnv_open("windows-936", &status);
        if (U_SUCCESS(status)) {
            ucnv_setFromUCallBack(opened, UCNV_FROM_U_CALLBACK_SKIP, nullptr, nullptr, nullptr, &status);
        }
        return std::unique_ptr<UConverter, ConverterCloser>(U_SUCCESS(status) ? opened : nullptr);
    }();
    return converter.get();
}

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
    UConverter *converter = encoder();
    if (!converter) {
        return out;
    }
    // One buffer per thread, grown as needed: GBK needs at most two bytes per UTF-16 unit.
    thread_local std::vector<char> buffer;
    const auto length = static_cast<int32_t>(question.size());
    const auto needed = static_cast<std::size_t>(length) * 2;
    if (buffer.size() < needed) {
        buffer.resize(needed);
    }
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetFromUnicode(converter);
    const int32_t written =
        ucnv_fromUChars(converter, buffer.data(), static_cast<int32_t>(buffer.size()),
                        reinterpret_cast<const UChar *>(question.utf16()), length, &status);
    if (U_FAILURE(status)) {
        return out;
    }
    return initialsOf(QByteArrayView(buffer.data(), written));
}

} // namespace yz
