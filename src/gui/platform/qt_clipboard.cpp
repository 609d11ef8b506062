#include "gui/platform/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace yz {

void QtClipboard::setText(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(text);
    }
}

} // namespace yz
