/*
 * Checks which password the bank gets: the one in the settings file, or a built-in one when the
 * file or the value is missing. Each data row works in its own temporary folder, writes the
 * setting if asked, and compares the result of bankPassword. It then creates a bank with that
 * password and reopens it, to show that the password is really in use.
 */
#include "core/platform/program_folder.h"
#include "core/settings/settings.h"
#include "core/store/bank_password.h"
#include "core/store/question_bank.h"
#include "core/store/statement_channel.h"

#include <QTemporaryDir>
#include <QTest>

using namespace yz;

class TestBankPassword : public QObject {
    Q_OBJECT

private slots:
    void comesFromTheSettingsFile_data()
    {
        QTest::addColumn<bool>("write");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no file") << false << QString() << QStringLiteral("mvrxe830461");
        QTest::newRow("empty value") << true << QString() << QStringLiteral("mvrxe830461");
        // Quotes of both kinds, a space and Chinese characters must survive the settings file and
        // the keying of the bank unchanged.
        QTest::newRow("own password")
            << true << QStringLiteral("题库'密\"码 1") << QStringLiteral("题库'密\"码 1");
    }

    void comesFromTheSettingsFile()
    {
        QFETCH(bool, write);
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        const Settings settings(folder);
        if (write)
            settings.writeValue(QStringLiteral("数据库"), QStringLiteral("密码"), stored);
        QCOMPARE(bankPassword(settings), expected);

        // The password really keys the bank: made and reopened with it, refused with the default.
        StatementChannel channel;
        QCOMPARE(openBank(channel, QuestionBank::file(folder), bankPassword(settings)).status,
                 BankOpenResult::Created);
        channel.close();
        QVERIFY(channel.open(QuestionBank::file(folder), bankPassword(settings)));
        channel.close();
        // Opening with the default must succeed exactly when it is the expected password, so a row
        // with its own password needs a refusal here.
        QCOMPARE(channel.open(QuestionBank::file(folder), QString::fromUtf16(DefaultBankPassword)),
                 expected == QString::fromUtf16(DefaultBankPassword));
    }
};

QTEST_GUILESS_MAIN(TestBankPassword)
#include "test_bank_password.moc"
