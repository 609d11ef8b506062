/*
 * Shows message boxes and file choosers as modal Qt dialogs with Chinese button and label texts.
 * Message boxes translate the program's icon and button kinds to Qt's and the result back. Opening
 * and saving share fileName(), which first passes the filter through qtFilter() so that Qt can
 * read its patterns. A call returns only once the dialog is closed, and a cancelled file dialog
 * gives an empty string.
 */
#include "gui/platform/qt_dialogs.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace yz {

namespace {

QMessageBox::Icon qtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Stop:
        return QMessageBox::Critical;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

QtDialogs::QtDialogs(QWidget *parent) : m_parent(parent)
{
}

MessageAnswer QtDialogs::message(const QString &title, const QString &text, MessageIcon icon,
                                 MessageButtons buttons)
{
    QMessageBox box(qtIcon(icon), title, text, QMessageBox::NoButton, m_parent);
    // Enter answers yes here, while Esc or closing the box counts as no.
    if (buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
    }
    // The program speaks Chinese throughout, also where Qt would fall back to English.
    for (QAbstractButton *button : box.buttons()) {
        switch (box.standardButton(button)) {
        case QMessageBox::Yes:
            button->setText(QStringLiteral("是"));
            break;
        case QMessageBox::No:
            button->setText(QStringLiteral("否"));
            break;
        case QMessageBox::Ok:
            button->setText(QStringLiteral("确定"));
            break;
        default:
            break;
        }
    }
    const int result = box.exec();
    // A box with the single button answers Ok however it was closed.
    if (buttons == MessageButtons::Ok) {
        return MessageAnswer::Ok;
    }
    return result == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

QString QtDialogs::openFileName(const FileDialogRequest &request)
{
    return fileName(request, false);
}

QString QtDialogs::saveFileName(const FileDialogRequest &request)
{
    return fileName(request, true);
}

QString QtDialogs::fileName(const FileDialogRequest &request, bool save)
{
    const QString filter = qtFilter(request.filter);
    QFileDialog dialog(m_parent, request.title, request.directory, filter);
    if (filter != request.filter) {
        // The description already shows its patterns in full-width parentheses.
        dialog.setOption(QFileDialog::HideNameFilterDetails);
    }
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setLabelText(QFileDialog::Accept, save ? QStringLiteral("保存") : QStringLiteral("打开"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("查找范围："));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("文件名："));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("文件类型："));
    // Saving accepts a name that does not exist yet; opening insists on one existing file.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Qt appends this suffix to a name typed without one.
    if (!request.defaultSuffix.isEmpty()) {
        dialog.setDefaultSuffix(request.defaultSuffix);
    }
    if (!request.fileName.isEmpty()) {
        dialog.selectFile(request.fileName);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    const QStringList chosen = dialog.selectedFiles();
    // Both file modes select a single file, so the first entry is the whole choice.
    return chosen.isEmpty() ? QString() : chosen.first();
}

// Qt takes the patterns from ASCII parentheses, so an entry ending in full-width ones gets an
// ASCII copy: "文本（*.txt）" becomes "文本（*.txt） (*.txt)". Other entries keep their text, and empty
// ones are dropped.
QString QtDialogs::qtFilter(const QString &filter)
{
    QStringList entries = filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    for (QString &entry : entries) {
        const QString trimmedEntry = entry.trimmed();
        if (trimmedEntry.endsWith(u')') || !trimmedEntry.endsWith(u'）')) {
            continue;
        }
        // Searching from the end keeps earlier parentheses in the description: "甲（乙）（*.txt）"
        // yields "*.txt".
        const qsizetype open = trimmedEntry.lastIndexOf(u'（');
        if (open < 0) {
            continue;
        }
        // The 2 stands for the two parentheses. "文本（*.txt）" has 9 characters and open is 2, so 5
        // characters are taken from index 3.
        const QString patterns = trimmedEntry.sliced(open + 1, trimmedEntry.size() - open - 2).trimmed();
        if (!patterns.isEmpty()) {
            entry = trimmedEntry + QStringLiteral(" (") + patterns + u')';
        }
    }
    return entries.join(QStringLiteral(";;"));
}

} // namespace yz
