#pragma once

#include <QPlainTextEdit>

namespace yz {

// A multi-line text box that gives back exactly the text it was given. A plain-text
// document turns "\r\n" into "\n", which would quietly change a record's text the moment
// it is shown and saved again. Until the user edits the box, text() returns what setText()
// put in, byte for byte; once edited, line breaks come back as "\r\n", the line break of
// the bank's texts.
class TextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    QString m_text;  // as given
    QString m_shown; // what the document made of it
};

} // namespace yz
