#pragma once

#include "core/platform/dialogs.h"

#include <QPointer>
#include <QWidget>

namespace yz {

// The real message boxes and file dialogs, modal over the given parent window.
class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(QWidget *parent = nullptr);

    // The main window exists only after the services are made, so the parent can come later.
    void setParent(QWidget *parent) { m_parent = parent; }

    MessageAnswer message(const QString &title, const QString &text, MessageIcon icon,
                          MessageButtons buttons) override;
    QString openFileName(const FileDialogRequest &request) override;
    QString saveFileName(const FileDialogRequest &request) override;

    // Qt takes the patterns of a filter from ASCII parentheses; a Chinese description written
    // with full-width ones ("图片文件（*.jpg *.bmp）") gets an ASCII pattern list added.
    static QString qtFilter(const QString &filter);

private:
    QString fileName(const FileDialogRequest &request, bool save);

    QPointer<QWidget> m_parent;
};

} // namespace yz
