// The GBK crossing: every text code page 936 can hold comes back unchanged from encode and
// decode, characters it lacks become '?' (or vanish, or take their GB18030 form) one for one,
// and bytes that decode strictly encode back to themselves.

#include "core/platform/gbk.h"
#include "fuzz_input.h"

#include <unicode/uchar.h>

#include <vector>

using namespace yz;

namespace {

// One character at a time: the text with what code page 936 lacks replaced (or, when it is
// invisible, dropped) and left out.
struct Expected {
    QString substituted;
    QString skipped;
    bool allMappable = true;
};

Expected expectedOf(QStringView text)
{
    Expected expected;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype width =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QStringView character = text.sliced(i, width);
        bool strict = false;
        const QString back = gbk::decodeStrict(gbk::encode(character), &strict);
        const bool mappable = strict && back == character;
        if (mappable) {
            expected.substituted += character;
            expected.skipped += character;
        } else {
            const char32_t code = width == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
            if (!u_hasBinaryProperty(static_cast<UChar32>(code), UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
                expected.substituted += u'?';
            expected.allMappable = false;
        }
        i += width;
    }
    return expected;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes = fuzz::bytesOf(data, size);

    // The input as UTF-16 units, lone surrogates and all.
    const QStringView text(reinterpret_cast<const char16_t *>(data), static_cast<qsizetype>(size / 2));
    const Expected expected = expectedOf(text);
    const QByteArray encoded = gbk::encode(text);
    if (gbk::decode(encoded) != expected.substituted) {
        fuzz::fail("decode(encode(text)) is not the text with '?' for what GBK lacks",
                   fuzz::shown(text.toString()) + u" -> " + fuzz::shown(gbk::decode(encoded)));
    }
    std::vector<char> room(static_cast<size_t>(text.size()) * 2 + 1);
    const int skippedSize = gbk::encodeSkippingUnmappable(text, room.data(), static_cast<int>(room.size()));
    if (skippedSize < 0 || gbk::decode(QByteArrayView(room.data(), skippedSize)) != expected.skipped) {
        fuzz::fail("encodeSkippingUnmappable does not leave out exactly what GBK lacks", fuzz::shown(text.toString()));
    }
    if (expected.allMappable) {
        bool strict = false;
        if (gbk::decodeStrict(encoded, &strict) != text || !strict) {
            fuzz::fail("encodable text does not decode strictly to itself", fuzz::shown(text.toString()));
        }
        if (gbk::encodeKeepingAll(text) != encoded) {
            fuzz::fail("encodeKeepingAll differs from encode on encodable text", fuzz::shown(text.toString()));
        }
    }

    // The input as GBK bytes.
    bool strict = false;
    const QString decoded = gbk::decodeStrict(bytes, &strict);
    const QString lenient = gbk::decode(bytes);
    if (strict) {
        if (lenient != decoded) {
            fuzz::fail("valid GBK decodes differently strictly and leniently", fuzz::hex(bytes));
        }
        if (gbk::encode(decoded) != bytes) {
            fuzz::fail("valid GBK does not encode back to its bytes", fuzz::hex(bytes));
        }
    } else if (!decoded.isEmpty()) {
        fuzz::fail("a failed strict decode returned text", fuzz::hex(bytes));
    }
    if (lenient.size() > bytes.size()) {
        fuzz::fail("decoding gave more units than bytes", fuzz::hex(bytes));
    }
    return 0;
}
