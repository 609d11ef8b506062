#include "core/platform/tip_markup.h"

#include <QList>
#include <QRegularExpression>
#include <QUrl>

namespace yz {

namespace {

using namespace Qt::StringLiterals;

constexpr QStringView kEventScheme = u"event:";

enum class Tag { Bold, Font, Link };

// One tag at the start of the text: "<", an optional "/", a known name right after it, attributes
// after white space, ">" (or "/>"). Anything else that starts with "<" is text.
const QRegularExpression &tagPattern()
{
    static const QRegularExpression pattern(
        uR"(<(/?)(b|br|font|hr|a|image)((?:\s(?:[^<>"']|"[^"]*"|'[^']*')*)?)/?>)"_s,
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression &attributePattern()
{
    static const QRegularExpression pattern(uR"(([A-Za-z_-]+)(?:\s*=\s*("[^"]*"|'[^']*'|[^\s"'>]+))?)"_s);
    return pattern;
}

QString attribute(QStringView attributes, QStringView name)
{
    QRegularExpressionMatchIterator it = attributePattern().globalMatch(attributes);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedView(1).compare(name, Qt::CaseInsensitive) != 0) {
            continue;
        }
        QString value = match.captured(2);
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
            value.back() == value.front()) {
            value = value.mid(1, value.size() - 2);
        }
        return value;
    }
    return {};
}

// A colour the renderer can take safely inside an attribute: a name made of letters or a hex
// value. Anything else is dropped and the text keeps its colour.
QString safeColour(const QString &colour)
{
    static const QRegularExpression pattern(uR"(^(?:[A-Za-z]{1,40}|#[0-9A-Fa-f]{3}|#[0-9A-Fa-f]{6})$)"_s);
    return pattern.match(colour).hasMatch() ? colour : QString();
}

void appendText(QStringView text, QString &out)
{
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            out += u"<br/>"_s;
            // "\r\n" is one break.
            i += (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
            continue;
        }
        if (c == u' ') {
            // Rich text folds runs of spaces; the tips use them to set links apart. Keep the
            // first space breakable and pin the rest.
            out += u' ';
            ++i;
            while (i < text.size() && text[i] == u' ') {
                out += u"&nbsp;"_s;
                ++i;
            }
            continue;
        }
        if (c == u'&') {
            out += u"&amp;"_s;
        } else if (c == u'<') {
            out += u"&lt;"_s;
        } else if (c == u'>') {
            out += u"&gt;"_s;
        } else if (c == u'"') {
            out += u"&quot;"_s;
        } else {
            out += c;
        }
        ++i;
    }
}

QString closing(Tag tag)
{
    switch (tag) {
    case Tag::Bold:
        return u"</b>"_s;
    case Tag::Font:
        return u"</font>"_s;
    case Tag::Link:
        return u"</a>"_s;
    }
    return {};
}

// Closes the innermost open tag of this kind and everything opened inside it; a closing tag with
// nothing to close is dropped.
void close(Tag tag, QList<Tag> &open, QString &out)
{
    const qsizetype at = open.lastIndexOf(tag);
    if (at < 0) {
        return;
    }
    while (open.size() > at) {
        out += closing(open.takeLast());
    }
}

void appendTag(QStringView name, bool isClosing, QStringView attributes, QList<Tag> &open, QString &out)
{
    if (name.compare(u"br", Qt::CaseInsensitive) == 0) {
        out += u"<br/>"_s;
    } else if (name.compare(u"hr", Qt::CaseInsensitive) == 0) {
        const QString colour = safeColour(attribute(attributes, u"color"));
        out += colour.isEmpty() ? u"<hr/>"_s : u"<hr style=\"background-color:"_s + colour + u"\"/>"_s;
    } else if (name.compare(u"image", Qt::CaseInsensitive) == 0) {
        bool ok = false;
        const int index = attribute(attributes, u"index").toInt(&ok);
        if (ok && index >= 0) {
            out += u"<img src=\""_s + tipImageSource(index) + u"\"/>"_s;
        }
    } else if (name.compare(u"b", Qt::CaseInsensitive) == 0) {
        if (isClosing) {
            close(Tag::Bold, open, out);
        } else {
            out += u"<b>"_s;
            open.append(Tag::Bold);
        }
    } else if (name.compare(u"font", Qt::CaseInsensitive) == 0) {
        if (isClosing) {
            close(Tag::Font, open, out);
        } else {
            const QString colour = safeColour(attribute(attributes, u"color"));
            out += colour.isEmpty() ? u"<font>"_s : u"<font color=\""_s + colour + u"\">"_s;
            open.append(Tag::Font);
        }
    } else if (name.compare(u"a", Qt::CaseInsensitive) == 0) {
        if (isClosing) {
            close(Tag::Link, open, out);
        } else {
            out += u"<a href=\""_s + tipEventLink(attribute(attributes, u"event")) + u"\">"_s;
            open.append(Tag::Link);
        }
    }
}

} // namespace

QString tipMarkupToHtml(QStringView markup)
{
    QString out;
    out.reserve(markup.size() * 2);
    QList<Tag> open;
    qsizetype textStart = 0;
    qsizetype pos = 0;
    while ((pos = markup.indexOf(u'<', pos)) >= 0) {
        const QRegularExpressionMatch match = tagPattern().match(
            markup, pos, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        if (!match.hasMatch()) {
            ++pos;
            continue;
        }
        appendText(markup.mid(textStart, pos - textStart), out);
        appendTag(match.capturedView(2), !match.capturedView(1).isEmpty(), match.capturedView(3), open, out);
        pos = match.capturedEnd(0);
        textStart = pos;
    }
    appendText(markup.mid(textStart), out);
    while (!open.isEmpty()) {
        out += closing(open.takeLast());
    }
    return out;
}

QString tipEventLink(QStringView eventName)
{
    return kEventScheme + QString::fromLatin1(QUrl::toPercentEncoding(eventName.toString()));
}

QString tipEventFromLink(const QString &link)
{
    if (!link.startsWith(kEventScheme, Qt::CaseInsensitive)) {
        return {};
    }
    const QString name = QUrl::fromPercentEncoding(QStringView(link).mid(kEventScheme.size()).toUtf8());
    // An empty event name is still an event; keep it distinguishable from "no event".
    return name.isNull() ? QString(u""_s) : name;
}

QString tipImageSource(int index)
{
    return u"tipimage:"_s + QString::number(index);
}

} // namespace yz
