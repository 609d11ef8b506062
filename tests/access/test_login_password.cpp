// The login password as the settings file keeps it: hash records, clear text from older
// files, the empty password, damaged records and passwords that cannot be kept.

#include "core/access/login_password.h"
#include "core/platform/files.h"
#include "core/platform/gbk.h"
#include "core/settings/settings.h"
#include "support/temp_program_folder.h"

#include <QTest>

using namespace yz;

// Each run works on settings in its own temporary folder, so no password carries over from one row
// or test to the next.
class TestLoginPassword : public QObject {
    Q_OBJECT

private slots:
    void verify_data();
    void verify();
    void changeReplacesClearText();
    void awkwardPasswordsRoundTrip_data();
    void awkwardPasswordsRoundTrip();
    void unkeepablePasswordRefused();
};

// Covers the forms a stored password can take; the prefixes in the first column are understood by
// verify() below, not by the program.
void TestLoginPassword::verify_data()
{
    QTest::addColumn<QString>("stored"); // "<none>": no key; "record:X": a hash record of X
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");

    // A missing key and an empty value both stand for the empty password, so only empty input is
    // accepted.
    QTest::newRow("no key, empty") << "<none>"
                                   << "" << true;
    QTest::newRow("no key, text") << "<none>"
                                  << "a" << false;
    QTest::newRow("empty value, empty") << ""
                                        << "" << true;
    QTest::newRow("clear text") << "abc"
                                << "abc" << true;
    QTest::newRow("clear text, case") << "abc"
                                      << "ABC" << false;
    QTest::newRow("clear text, space") << "abc"
                                       << " abc" << false;
    QTest::newRow("clear text, Chinese") << "密码"
                                         << "密码" << true;
    // The emoji has no GBK form. A conversion that put "?" in its place would make it equal to the
    // stored text, so this must be refused.
    QTest::newRow("clear text, not GBK typed") << "?"
                                               << "😀" << false;
    QTest::newRow("record, spaces kept") << "record: pass "
                                         << " pass " << true;
    QTest::newRow("record, spaces trimmed") << "record: pass "
                                            << "pass" << false;
    QTest::newRow("record, Chinese") << "record:题澜"
                                     << "题澜" << true;
    QTest::newRow("record, case") << "record:Pass"
                                  << "pass" << false;
    QTest::newRow("record of empty") << "record:"
                                     << "" << true;
    QTest::newRow("record of empty, text") << "record:"
                                           << "x" << false;
    // A damaged record must not count as no password, or empty input would open the program.
    QTest::newRow("damaged record, empty") << "$argon2id$v=19$m=65536,t=2,p=1$garbage"
                                           << "" << false;
    // Nor may it be taken for clear text, which would let its own characters in as the password.
    QTest::newRow("damaged record, its own text") << "$argon2id$v=19$m=65536,t=2,p=1$garbage"
                                                  << "$argon2id$v=19$m=65536,t=2,p=1$garbage" << false;
}

void TestLoginPassword::verify()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    test::TempProgramFolder dir;
    Settings settings(dir.folder());
    // The prefix is 7 characters long, so "record:" makes a record of the empty password and
    // "record: pass " keeps both spaces.
    if (stored.startsWith(u"record:")) {
        const QByteArray record = LoginPassword::makeRecord(stored.mid(7));
        QVERIFY(record.startsWith(LoginPassword::RecordMarker));
        settings.writeValue(u"password"_qs, u"is"_qs, QString::fromLatin1(record));
    } else if (stored != u"<none>") {
        settings.writeValue(u"password"_qs, u"is"_qs, stored);
    }

    QCOMPARE(LoginPassword::verify(settings, typed), accepted);
}

// Starts from a clear text password, as older files have it, and checks that setting a new one
// leaves neither password readable in the file.
void TestLoginPassword::changeReplacesClearText()
{
    test::TempProgramFolder dir;
    Settings settings(dir.folder());
    settings.writeValue(u"password"_qs, u"is"_qs, u"旧的明文"_qs);
    QVERIFY(LoginPassword::verify(settings, u"旧的明文"_qs));

    QVERIFY(LoginPassword::set(settings, u"新 密码"_qs));

    // The raw file is read because readValue would show only the one key, not clear text left
    // elsewhere.
    const QByteArray file = readWholeFile(dir.file(u"tarvine.ini"_qs));
    // The bytes searched for must be in the file's encoding, otherwise these checks would pass
    // whatever it contained.
    QVERIFY(!file.contains(gbk::encode(u"旧的明文")));
    QVERIFY(!file.contains(gbk::encode(u"新 密码")));
    QVERIFY(settings.readValue(u"password"_qs, u"is"_qs)
                .startsWith(QLatin1StringView(LoginPassword::RecordMarker)));
    QVERIFY(LoginPassword::verify(settings, u"新 密码"_qs));
    QVERIFY(!LoginPassword::verify(settings, u"旧的明文"_qs));
    // A fresh salt each time: the same password gives another record.
    const QString first = settings.readValue(u"password"_qs, u"is"_qs);
    // Setting the same password again must still rewrite the record, so equal passwords cannot be
    // recognised by equal records.
    QVERIFY(LoginPassword::set(settings, u"新 密码"_qs));
    QVERIFY(settings.readValue(u"password"_qs, u"is"_qs) != first);
}

// Each row could break a plain key=value line: separators and quotes, line breaks, great length,
// or no content.
void TestLoginPassword::awkwardPasswordsRoundTrip_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("ini syntax") << "a=b;c[d]\"e'f";
    QTest::newRow("line breaks") << "第一行\r\n第二行\n";
    QTest::newRow("10000 characters") << QString(10000, u'密');
    QTest::newRow("empty") << "";
}

void TestLoginPassword::awkwardPasswordsRoundTrip()
{
    QFETCH(QString, password);
    test::TempProgramFolder dir;
    Settings settings(dir.folder());
    // An unrelated key is written first, to show whether an awkward password damages its
    // neighbours.
    settings.writeValue(u"别的"_qs, u"键"_qs, u"值"_qs);

    QVERIFY(LoginPassword::set(settings, password));

    QVERIFY(LoginPassword::verify(settings, password));
    // One extra space must be refused, for the empty password too; with 10000 characters this also
    // shows that the end of a long password counts.
    QVERIFY(!LoginPassword::verify(settings, password + u' '));
    // The file stays one key per line and every other key readable.
    QCOMPARE(settings.readValue(u"别的"_qs, u"键"_qs), u"值"_qs);
    const QByteArray file = readWholeFile(dir.file(u"tarvine.ini"_qs));
    // A password written raw would raise the count: the "line breaks" row contains two line feeds
    // and would give 6.
    QCOMPARE(file.count('\n'), 4); // [别的], 键, [password], is
}

void TestLoginPassword::unkeepablePasswordRefused()
{
    test::TempProgramFolder dir;
    Settings settings(dir.folder());
    // A password that can be kept comes first, so the refused change has something it could spoil.
    QVERIFY(LoginPassword::set(settings, u"旧"_qs));
    const QByteArray before = readWholeFile(dir.file(u"tarvine.ini"_qs));

    // refusal() returns a text when a password cannot be kept and an empty string when it can;
    // set() must agree with it.
    QVERIFY(!LoginPassword::refusal(u"表情😀"_qs).isEmpty());
    QVERIFY(!LoginPassword::set(settings, u"表情😀"_qs));

    // The refused set() must leave the file the same byte for byte, so the old password goes on
    // working.
    QCOMPARE(readWholeFile(dir.file(u"tarvine.ini"_qs)), before);
    QVERIFY(LoginPassword::verify(settings, u"旧"_qs));
    QVERIFY(LoginPassword::refusal(u"普通 password"_qs).isEmpty());
}

// Nothing here needs a window, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TestLoginPassword)
#include "test_login_password.moc"
