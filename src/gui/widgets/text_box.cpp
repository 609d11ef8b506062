#include "gui/widgets/text_box.h"

namespace yz {

TextBox::TextBox(QWidget *parent) : QPlainTextEdit(parent)
{
}

void TextBox::setText(const QString &text)
{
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
