// The translation exchange's pieces: a reply body of any bytes decodes and yields either
// nothing or text that stands in the reply between the documented marks; the request body
// percent-decodes back to the text's UTF-8 and holds nothing but letters, digits and "%XX".

#include "core/voice/translation.h"
#include "fuzz_input.h"

using namespace yz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes = fuzz::bytesOf(data, size);

    // The reply path exactly as translateText takes it.
    const QByteArray decoded = translation::percentDecode(bytes);
    if (decoded.size() > bytes.size())
        fuzz::fail("percent-decoding made the body longer", fuzz::hex(bytes));
    if (!bytes.contains('%') && decoded != bytes)
        fuzz::fail("a body without '%' changed when percent-decoded", fuzz::hex(bytes));
    const QString reply = QString::fromUtf8(decoded);
    const QString text = translation::extract(reply);
    if (!text.isEmpty()) {
        // Either the text after the first "dst":" up to the next ", " ...
        const QString open = QStringLiteral("dst\":\"");
        const qsizetype dst = reply.indexOf(open);
        const bool fromDst = dst >= 0 && reply.indexOf(open + text + QStringLiteral("\", \""), dst) == dst;
        // ... or the page's paragraphs, each break standing for "<\/p><p>".
        if (!fromDst && !reply.contains(u'\r')) {
            QString page = text;
            page.replace(QStringLiteral("\r\n"), QStringLiteral("<\\/p><p>"));
            if (!reply.contains(QStringLiteral("<\\/h4><p>") + page + QStringLiteral("<\\/p><a href=")))
                fuzz::fail("the translation stands neither after \"dst\" nor in the reply's page", fuzz::shown(reply));
        }
    }

    // The request: the input as text goes out and comes back byte for byte.
    const QString query = QString::fromUtf8(bytes);
    const QByteArray body = translation::requestBody(query);
    if (!body.startsWith("&query="))
        fuzz::fail("the request body does not start with &query=", fuzz::shown(query));
    const QByteArrayView encoded = QByteArrayView(body).sliced(7);
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool escape = c == '%' && i + 2 < encoded.size() && QByteArrayView("0123456789ABCDEF").contains(encoded[i + 1]) &&
                            QByteArrayView("0123456789ABCDEF").contains(encoded[i + 2]);
        if (!plain && !escape)
            fuzz::fail("the request body holds a byte that is neither plain nor an escape", fuzz::hex(body));
        if (escape)
            i += 2;
    }
    if (translation::percentDecode(encoded) != query.toUtf8())
        fuzz::fail("the request body does not decode back to the text", fuzz::shown(query));
    return 0;
}
