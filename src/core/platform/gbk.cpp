#include "core/platform/gbk.h"

#include <QtGlobal>
#include <memory>
#include <unicode/ucnv.h>

namespace yz::gbk {

namespace {

struct ConverterCloser {
    void operator()(UConverter *converter) const { ucnv_close(converter); }
};

// Opening an ICU converter loads its tables, which is far too slow for the keystroke path,
// so the program keeps one for its whole run. ICU's "windows-936" maps exactly like the
// Windows code page (0x80 is the euro sign, A1AA is U+2014), which is what the files hold.
UConverter *converter()
{
    static const std::unique_ptr<UConverter, ConverterCloser> instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        UConverter *opened = ucnv_open("windows-936", &status);
        if (U_FAILURE(status)) {
            qFatal("ICU has no windows-936 converter: %s", u_errorName(status));
        }
        // Windows writes '?' for a character the code page lacks; ICU would write 0x1A.
        ucnv_setSubstChars(opened, "?", 1, &status);
        return std::unique_ptr<UConverter, ConverterCloser>(opened);
    }();
    return instance.get();
}

// The same table without substitution, for texts whose unmappable characters must vanish.
UConverter *skippingConverter()
{
    static const std::unique_ptr<UConverter, ConverterCloser> instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        UConverter *opened = ucnv_open("windows-936", &status);
        if (U_FAILURE(status)) {
            qFatal("ICU has no windows-936 converter: %s", u_errorName(status));
        }
        ucnv_setFromUCallBack(opened, UCNV_FROM_U_CALLBACK_SKIP, nullptr, nullptr, nullptr, &status);
        return std::unique_ptr<UConverter, ConverterCloser>(opened);
    }();
    return instance.get();
}

// Converters that stop at the first character or byte sequence they cannot convert.
UConverter *openStopping(const char *name)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter *opened = ucnv_open(name, &status);
    if (U_FAILURE(status)) {
        qFatal("ICU has no %s converter: %s", name, u_errorName(status));
    }
    ucnv_setFromUCallBack(opened, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setToUCallBack(opened, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    return opened;
}

UConverter *stoppingConverter()
{
    static const std::unique_ptr<UConverter, ConverterCloser> instance(openStopping("windows-936"));
    return instance.get();
}

UConverter *gb18030Converter()
{
    static const std::unique_ptr<UConverter, ConverterCloser> instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        UConverter *opened = ucnv_open("gb18030", &status);
        if (U_FAILURE(status)) {
            qFatal("ICU has no gb18030 converter: %s", u_errorName(status));
        }
        // Only an unpaired surrogate has no GB18030 form.
        ucnv_setSubstChars(opened, "?", 1, &status);
        return std::unique_ptr<UConverter, ConverterCloser>(opened);
    }();
    return instance.get();
}

// Encodes with `cnv` into a fresh array; empty with *ok false when the converter stops.
QByteArray encodeWith(UConverter *cnv, QStringView text, bool *ok)
{
    const auto length = static_cast<int32_t>(text.size());
    QByteArray out(length * ucnv_getMaxCharSize(cnv) + 1, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetFromUnicode(cnv);
    const int32_t written = ucnv_fromUChars(cnv, out.data(), static_cast<int32_t>(out.size()),
                                            reinterpret_cast<const UChar *>(text.utf16()), length, &status);
    *ok = !U_FAILURE(status);
    if (!*ok) {
        return {};
    }
    out.truncate(written);
    return out;
}

const UChar *uchars(QStringView text)
{
    return reinterpret_cast<const UChar *>(text.utf16());
}

} // namespace

QByteArray encode(QStringView text)
{
    if (text.isEmpty()) {
        return {};
    }
    UConverter *cnv = converter();
    const auto length = static_cast<int32_t>(text.size());
    QByteArray out(length * ucnv_getMaxCharSize(cnv), Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetFromUnicode(cnv);
    int32_t written =
        ucnv_fromUChars(cnv, out.data(), static_cast<int32_t>(out.size()), uchars(text), length, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.resize(written);
        status = U_ZERO_ERROR;
        ucnv_resetFromUnicode(cnv);
        written =
            ucnv_fromUChars(cnv, out.data(), static_cast<int32_t>(out.size()), uchars(text), length, &status);
    }
    if (U_FAILURE(status)) {
        return {};
    }
    out.truncate(written);
    return out;
}

int encodeSkippingUnmappable(QStringView text, char *out, int capacity)
{
    if (text.isEmpty()) {
        return 0;
    }
    UConverter *cnv = skippingConverter();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetFromUnicode(cnv);
    const int32_t written =
        ucnv_fromUChars(cnv, out, capacity, uchars(text), static_cast<int32_t>(text.size()), &status);
    return U_FAILURE(status) ? -1 : written;
}

QByteArray encodeKeepingAll(QStringView text)
{
    if (text.isEmpty()) {
        return {};
    }
    bool ok = false;
    QByteArray whole = encodeWith(stoppingConverter(), text, &ok);
    if (ok) {
        return whole;
    }
    // Rare: some character lacks a code page 936 form. Character by character, each takes
    // the code page's bytes where it has them and GB18030's otherwise.
    QByteArray out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype width =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QStringView character = text.mid(i, width);
        QByteArray bytes = encodeWith(stoppingConverter(), character, &ok);
        if (!ok) {
            bytes = encodeWith(gb18030Converter(), character, &ok);
        }
        out += ok ? bytes : QByteArray("?");
        i += width;
    }
    return out;
}

QString decodeStrict(QByteArrayView bytes, bool *ok)
{
    *ok = true;
    if (bytes.isEmpty()) {
        return {};
    }
    UConverter *cnv = stoppingConverter();
    const auto length = static_cast<int32_t>(bytes.size());
    QString out(length + 1, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetToUnicode(cnv);
    const int32_t written = ucnv_toUChars(cnv, reinterpret_cast<UChar *>(out.data()),
                                          static_cast<int32_t>(out.size()), bytes.data(), length, &status);
    if (U_FAILURE(status)) {
        *ok = false;
        return {};
    }
    out.truncate(written);
    return out;
}

QString decode(QByteArrayView bytes)
{
    if (bytes.isEmpty()) {
        return {};
    }
    UConverter *cnv = converter();
    const auto length = static_cast<int32_t>(bytes.size());
    // GBK never yields more UTF-16 units than it had bytes; one more leaves room for ICU's
    // terminating zero.
    QString out(length + 1, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetToUnicode(cnv);
    int32_t written = ucnv_toUChars(cnv, reinterpret_cast<UChar *>(out.data()),
                                    static_cast<int32_t>(out.size()), bytes.data(), length, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.resize(written + 1);
        status = U_ZERO_ERROR;
        ucnv_resetToUnicode(cnv);
        written = ucnv_toUChars(cnv, reinterpret_cast<UChar *>(out.data()), static_cast<int32_t>(out.size()),
                                bytes.data(), length, &status);
    }
    if (U_FAILURE(status)) {
        return {};
    }
    out.truncate(written);
    return out;
}

int byteLength(QStringView text)
{
    qsizetype total = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            total += 1;
            continue;
        }
        total += 2;
        // The low half of a pair belongs to the character already counted.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        }
    }
    return static_cast<int>(total);
}

bool isDoubleByteLead(uchar byte)
{
    return byte >= 0x81 && byte <= 0xFE;
}

} // namespace yz::gbk
