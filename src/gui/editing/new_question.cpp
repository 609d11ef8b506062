/*
 * Takes a new question from confirmation to the bank. A caller first runs confirmNewQuestion() and
 * goes on to storeNewQuestion() only when it returns true, since the second does not check for
 * blank texts. Both tell the user about a failure themselves, so the caller needs only the
 * returned value.
 */
#include "gui/editing/new_question.h"

#include "core/platform/dialogs.h"
#include "core/store/question_bank.h"
#include "core/store/question_edits.h"
#include "gui/editing/stored_picture.h"

#include <QWidget>

namespace yz {

QString addConfirmationText(const QString &question, const QString &answer)
{
    return QStringLiteral("你确定真的要将这条\r\n\r\n题目：") + question + QStringLiteral("\r\n答案：") +
           answer +
           QStringLiteral("\r\n\r\n添加到数据库吗？\r\n\r\n\r\n"
                          "友情提示：在录入题库的时候，为了避免鼠标误点到其他题目，\r\n"
                          "          您可以在菜单里面的【帮助】锁定列表或锁定搜索。");
}

// An empty text is blank because the loop never runs. "   " is blank too, while " 7 " is not,
// decided at its second character.
bool isBlankEntry(const QString &text)
{
    // Only the space character is cut off, as the check has always done: a line break or a
    // tab is content.
    for (const QChar c : text) {
        if (c != u' ')
            return false;
    }
    return true;
}

bool confirmNewQuestion(Dialogs &dialogs, const QString &question, const QString &answer,
                        QWidget *questionBox, QWidget *answerBox)
{
    // The confirmation comes before the blank checks, so even a blank entry is first asked about.
    // A No returns without a message or a change of focus.
    if (!dialogs.askYesNo(QStringLiteral("添加题目："), addConfirmationText(question, answer),
                          MessageIcon::Information))
        return false;
    // The question is checked first, so with both boxes blank only this error appears and the
    // focus goes to the question.
    if (isBlankEntry(question)) {
        dialogs.inform(QStringLiteral("错误："),
                       QStringLiteral("您好象还没有输入题目吧？难道忘记了？请输入题目先。"),
                       MessageIcon::Stop);
        questionBox->setFocus();
        return false;
    }
    if (isBlankEntry(answer)) {
        dialogs.inform(QStringLiteral("错误："),
                       QStringLiteral("您好象还没有输入答案吧？是不是忘记了？请输入答案。"),
                       MessageIcon::Stop);
        answerBox->setFocus();
        return false;
    }
    return true;
}

bool storeNewQuestion(StatementChannel &bank, Dialogs &dialogs, const QString &question,
                      const QString &answer, const QByteArray &shownPicture, BankMirror *mirror)
{
    // The picture is converted here, so callers may pass the box's bytes as shown, placeholder
    // included.
    if (QuestionEdits::insert(bank, question, answer, pictureToStore(shownPicture), mirror))
        return true;
    // The note is asked of the same connection right after its insert failed.
    dialogs.inform(QStringLiteral("添加失败："),
                   QStringLiteral("这条题目没有存入数据库，请稍后再试。") + QuestionBank::busyNote(bank),
                   MessageIcon::Stop);
    return false;
}

} // namespace yz
