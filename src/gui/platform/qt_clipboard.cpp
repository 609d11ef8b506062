/*
 * Puts text on the system clipboard together with a private marker format, and recognises that
 * marker in clipboard data.
 */
#include "gui/platform/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace yz {

namespace {

const QString OwnCopyFormat = QStringLiteral("application/x-yanzhou-tilan-copy");

} // namespace

void QtClipboard::setText(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        auto *data = new QMimeData;
        data->setText(text);
        data->setData(OwnCopyFormat, QByteArray("1"));
        clipboard->setMimeData(data);
    }
}

bool QtClipboard::isOwnCopy(const QMimeData *data)
{
    // Only the format's presence counts, not its value; null data gives false.
    return data && data->hasFormat(OwnCopyFormat);
}

} // namespace yz
