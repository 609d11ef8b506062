// Speech scripts as the speech host reads them: any bytes either give nothing or a text whose
// own script is exactly those bytes (so nothing after the closing quote, no second statement,
// ever passes), and every text comes back from its script with line breaks made spaces and
// what GBK lacks made '?'.

#include "core/platform/gbk.h"
#include "core/voice/speech_script.h"
#include "fuzz_input.h"

using namespace yz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes = fuzz::bytesOf(data, size);
    const std::optional<QString> parsed = speech_script::parse(bytes);
    if (parsed && speech_script::line(*parsed) != bytes)
        fuzz::fail("a script was accepted that is not the one line its text makes", fuzz::hex(bytes));

    // The input as text (UTF-8, then as UTF-16 units with lone surrogates and all).
    for (const QString &text : {QString::fromUtf8(bytes),
                                QString(reinterpret_cast<const QChar *>(data), static_cast<qsizetype>(size / 2))}) {
        const QByteArray script = speech_script::line(text);
        if (script.contains('\n') || script.contains('\r'))
            fuzz::fail("a script holds a line end", fuzz::shown(text));
        QString expected = text;
        expected.replace(u'\r', u' ').replace(u'\n', u' ');
        expected = gbk::decode(gbk::encode(expected));
        const std::optional<QString> back = speech_script::parse(script);
        if (!back || *back != expected)
            fuzz::fail("a text does not come back from its script", fuzz::shown(text));
    }
    return 0;
}
