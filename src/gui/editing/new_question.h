#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

namespace yz {

class Dialogs;
class BankMirror;
class StatementChannel;

// The steps a new question goes through in both windows that add one: the main window and
// the entry window.

// The add and entry confirmation.
QString addConfirmationText(const QString &question, const QString &answer);

// Spaces at both ends do not count as content for the add checks (they are stored all the same).
bool isBlankEntry(const QString &text);

// The confirmation of a new question, then the checks that follow it: false when the user
// said No or a box was blank (its error shown and the focus given to that box).
bool confirmNewQuestion(Dialogs &dialogs, const QString &question, const QString &answer,
                        QWidget *questionBox, QWidget *answerBox);

// Stores the question with the picture shown beside it (never the placeholder). A record
// the bank refuses is reported; true when it was stored.
bool storeNewQuestion(StatementChannel &bank, Dialogs &dialogs, const QString &question,
                      const QString &answer, const QByteArray &shownPicture, BankMirror *mirror = nullptr);

} // namespace yz
