#pragma once

#include "core/store/bank_password.h"
#include "core/store/question_bank.h"
#include "core/store/record_set.h"
#include "gui/app/program.h"
#include "support/fakes.h"
#include "support/program_fixture.h"
#include "support/temp_program_folder.h"

#include <QApplication>
#include "gui/widgets/result_list_view.h"
#include <QTest>
#include <memory>

// A program on a real bank in a temporary program folder, listed as after start-up, with a
// second connection of the test's own to look at (and tamper with) what the bank holds.
struct EditingFixture : yz::test::ProgramFixture {
    struct Stored {
        qint64 id = 0;
        QString question, answer, initials;
        QByteArray picture;
        bool pictureIsNull = false;
    };

    yz::StatementChannel bank;

    // Rows of (question, answer); IDs 1, 2, 3 ... in order.
    bool makeBank(const QList<QPair<QString, QString>> &rows)
    {
        if (yz::openBank(bank, bankFile(), password()).status == yz::BankOpenResult::Failed)
            return false;
        for (const auto &[question, answer] : rows) {
            if (!bank.execute(QStringLiteral("insert into [考题信息] (题目, 答案) values (?, ?)"),
                              {question, answer}))
                return false;
        }
        return true;
    }

    // Selects a row of the question list the way the user does: with the mouse.
    void clickQuestionRow(int row) const
    {
        yz::ResultListView *list = program->window.列表框1;
        const QRect place = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
    }

    QList<Stored> stored()
    {
        QList<Stored> records;
        yz::RecordSet r = bank.query(
            QStringLiteral("select ID, 题目, 答案, 照片, 首拼音, 照片 is null from [考题信息] order by ID"));
        for (; r.hasRecord(); r.moveNext())
            records.append({r.integer(1), r.text(2), r.text(3), r.text(5), r.bytes(4), r.integer(6) != 0});
        r.close();
        return records;
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
};

// One message box as a line, so a whole sequence of boxes compares (and prints) at once.
inline QString describe(const QString &title, const QString &text, yz::MessageIcon icon,
                        yz::MessageButtons buttons)
{
    static const char *const icons[] = {"none", "information", "question", "exclamation", "stop"};
    return title + u'|' + text + u'|' + QLatin1StringView(icons[static_cast<int>(icon)]) + u'|' +
           (buttons == yz::MessageButtons::YesNo ? QStringLiteral("yes/no") : QStringLiteral("ok"));
}

inline QStringList describeShown(const yz::test::ScriptedDialogs &dialogs)
{
    QStringList lines;
    for (const auto &m : dialogs.shown)
        lines.append(describe(m.title, m.text, m.icon, m.buttons));
    return lines;
}
