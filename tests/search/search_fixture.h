#pragma once

#include "core/store/bank_password.h"
#include "core/store/question_bank.h"
#include "gui/app/program.h"
#include "support/fakes.h"
#include "support/program_fixture.h"
#include "support/temp_program_folder.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <memory>

// A program on a real bank in a temporary program folder, with every record listed as after
// start-up. Rows are inserted in order, so their IDs are 1, 2, 3 ...
struct SearchFixture : yz::test::ProgramFixture {
    struct Row {
        QVariant question;
        QVariant answer;
        QByteArray picture = {};
        QVariant initials = {};
    };

    bool makeBank(const QList<Row> &rows) const
    {
        yz::StatementChannel channel;
        if (yz::openBank(channel, bankFile(), password()).status == yz::BankOpenResult::Failed)
            return false;
        for (const Row &row : rows) {
            const QVariant picture = row.picture.isEmpty() ? QVariant() : QVariant(row.picture);
            if (!channel.execute(
                    QStringLiteral("insert into [考题信息] (题目, 答案, 照片, 首拼音) values (?, ?, ?, ?)"),
                    {row.question, row.answer, picture, row.initials}))
                return false;
        }
        return true;
    }

    // A copy of a bank made once, for tests that start from the same rows many times.
    bool copyBank(const QString &from) const { return QFile::copy(from, bankFile()); }

    // Lets the queued search run.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
};
