#pragma once

#include <QString>
#include <QStringView>

namespace yz {

// Converts the markup of balloon tips into the rich text (HTML subset) that Qt's text widgets
// render. Understood, in any letter case:
//   <b>…</b>                 bold
//   <br>                     line break
//   <font color=NAME>…</font> coloured text (a colour name or #rrggbb)
//   <hr color=NAME>          horizontal rule in that colour
//   <a event=NAME>…</a>      link whose activation reports NAME (see tipEventFromLink)
//   <image index=N …>        picture N of the tip's picture list (tipImageSource(N))
// Attribute values may be bare or quoted. Everything else is text: '&', '<' and '>' are escaped
// so that no text can become markup of its own, runs of spaces are kept, and "\r\n" (or a lone
// "\n" or "\r") becomes a line break. Tags left open are closed at the end.
QString tipMarkupToHtml(QStringView markup);

// The href given to the link of event NAME: "event:" followed by NAME percent-encoded as UTF-8.
QString tipEventLink(QStringView eventName);

// The event name of a link made by tipMarkupToHtml, in the form a text widget reports it (raw
// or percent-encoded); a null string when the link is no tip event.
QString tipEventFromLink(const QString &link);

// The image source that stands for picture N of the tip's picture list ("tipimage:N"); the
// widget showing the tip supplies the picture under that name.
QString tipImageSource(int index);

} // namespace yz
