#pragma once

#include <QString>

namespace yz {

enum class MessageIcon { None, Information, Question, Exclamation, Stop };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

struct FileDialogRequest {
    QString title;
    QString filter;        // Qt filter syntax, e.g. "图片文件（*.jpg *.gif *.bmp）"
    QString defaultSuffix; // without the dot
    QString directory;
    QString fileName;
};

// Every message box and file dialog of the program goes through this, so tests can
// script the answers and read back exactly what the user would have seen.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual MessageAnswer message(const QString &title, const QString &text, MessageIcon icon,
                                  MessageButtons buttons) = 0;
    // Empty text when the user cancels.
    virtual QString openFileName(const FileDialogRequest &request) = 0;
    virtual QString saveFileName(const FileDialogRequest &request) = 0;

    bool askYesNo(const QString &title, const QString &text, MessageIcon icon = MessageIcon::Question)
    {
        return message(title, text, icon, MessageButtons::YesNo) == MessageAnswer::Yes;
    }
    void inform(const QString &title, const QString &text, MessageIcon icon = MessageIcon::Information)
    {
        message(title, text, icon, MessageButtons::Ok);
    }
};

} // namespace yz
