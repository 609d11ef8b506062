// Balloon-tip markup: whatever the text, the rich text holds only the tags the converter
// writes, properly nested and all closed, with every other '<', '>', '&' and '"' escaped; a
// text without '<' shows exactly its characters; event names survive their link.

#include "core/platform/tip_markup.h"
#include "fuzz_input.h"

#include <QList>
#include <QRegularExpression>

using namespace yz;
using namespace Qt::StringLiterals;

namespace {

// The tags the converter writes, each at the start of the rest of the output.
const QRegularExpression &outputTag()
{
    static const QRegularExpression pattern(
        uR"(<(?:(b|font|a)(?: color="[A-Za-z#0-9]+"| href="event:[A-Za-z0-9._~%-]*")?>|/(b|font|a)>|br/>|hr(?: style="background-color:[A-Za-z#0-9]+")?/>|img src="tipimage:[0-9]+"/>))"_s);
    return pattern;
}

const QRegularExpression &entity()
{
    static const QRegularExpression pattern(u"&(?:amp|lt|gt|quot|nbsp);"_s);
    return pattern;
}

// Checks the output and gives its visible text (entities resolved, tags left out).
QString visibleText(const QString &html, const QString &input)
{
    QString visible;
    QList<QString> open;
    qsizetype i = 0;
    while (i < html.size()) {
        const QChar c = html[i];
        if (c == u'<') {
            const QRegularExpressionMatch tag = outputTag().match(
                html, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            if (!tag.hasMatch())
                fuzz::fail("a '<' in the output starts no tag the converter writes", fuzz::shown(input));
            if (!tag.captured(1).isEmpty()) {
                open.append(tag.captured(1));
            } else if (!tag.captured(2).isEmpty()) {
                if (open.isEmpty() || open.last() != tag.captured(2))
                    fuzz::fail("a closing tag does not close the innermost open one", fuzz::shown(input));
                open.removeLast();
            }
            i = tag.capturedEnd(0);
        } else if (c == u'&') {
            const QRegularExpressionMatch name = entity().match(
                html, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            if (!name.hasMatch())
                fuzz::fail("a bare '&' in the output", fuzz::shown(input));
            static const QStringList names = {u"&amp;"_s, u"&lt;"_s, u"&gt;"_s, u"&quot;"_s, u"&nbsp;"_s};
            static const QString chars = u"&<>\" "_s;
            visible += chars[names.indexOf(name.captured(0))];
            i = name.capturedEnd(0);
        } else if (c == u'>' || c == u'"') {
            fuzz::fail("a bare '>' or '\"' in the output", fuzz::shown(input));
        } else {
            visible += c;
            ++i;
        }
    }
    if (!open.isEmpty())
        fuzz::fail("a tag is left open", fuzz::shown(input));
    return visible;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = QString::fromUtf8(fuzz::bytesOf(data, size));
    const QString html = tipMarkupToHtml(input);
    const QString visible = visibleText(html, input);
    if (!input.contains(u'<')) {
        QString expected = input;
        expected.remove(u'\r').remove(u'\n');
        if (visible != expected)
            fuzz::fail("text without markup does not show as itself", fuzz::shown(input) + u" -> " + fuzz::shown(html));
    }
    // Any text names an event that its link gives back.
    const QString link = tipEventLink(input);
    if (tipEventFromLink(link) != input || tipEventFromLink(link).isNull())
        fuzz::fail("an event name does not survive its link", fuzz::shown(input));
    return 0;
}
