#include "gui/widgets/text_box.h"

#include "gui/widgets/cjk_fonts.h"

#include <QEvent>

namespace yz {

TextBox::TextBox(QWidget *parent) : QPlainTextEdit(parent)
{
    document()->setDefaultFont(withoutNeedlessShaping(font()));
}

void TextBox::changeEvent(QEvent *event)
{
    // The box hands its font to the document on every change of it.
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        document()->setDefaultFont(withoutNeedlessShaping(font()));
}

void TextBox::setText(const QString &text)
{
    // The record shown already, untouched: laying it out again would only cost time (each
    // keystroke that keeps the first hit shows it again).
    if (text == m_text && !m_shown.isNull() && toPlainText() == m_shown)
        return;
    m_text = text;
    setPlainText(text);
    m_shown = toPlainText();
}

QString TextBox::text() const
{
    QString now = toPlainText();
    if (now == m_shown)
        return m_text;
    now.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return now;
}

} // namespace yz
