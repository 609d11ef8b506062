/*
 * Feeds rows to a QuestionImport batch on a real bank and checks what is stored, what is counted
 * and what remains of a batch that is not completed. A batch is started on an open channel, takes
 * rows through add and is kept by finish; if it is destroyed before that, its rows are undone. The
 * fixture and the channel are shared by the whole class, and init puts a new bank at the same path
 * before each test.
 */
#include "bank_fixture.h"

#include "core/store/question_edits.h"
#include "core/store/question_import.h"

#include <QTest>

using namespace yz;

class TestQuestionImport : public QObject {
    Q_OBJECT

    BankFixture m_bank;
    StatementChannel m_channel;

    // The IDs come sorted, so expected lists do not depend on the order of insertion.
    QList<qint64> storedIds()
    {
        QList<qint64> ids;
        RecordSet records = m_channel.query(QStringLiteral("select ID from 考题信息 order by ID"));
        for (; records.hasRecord(); records.moveNext())
            ids.append(records.integer(1));
        return ids;
    }

private slots:
    void init()
    {
        // The channel is closed first, so that no connection holds the old file when it is
        // removed. The result of the removal is not checked, as there may be no file yet.
        m_channel.close();
        QFile::remove(m_bank.file);
        QVERIFY(m_bank.create());
        QVERIFY(m_channel.open(m_bank.file, m_bank.password));
    }

    void parseId_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("id");
        QTest::newRow("plain") << u"12"_qs << qint64(12);
        QTest::newRow("spaces around") << u"  7 "_qs << qint64(7);
        // The accepted range is 1 to 2147483647. Everything else gives 0, which therefore means
        // "no usable ID" and cannot be imported as an ID itself.
        QTest::newRow("largest") << u"2147483647"_qs << qint64(2147483647);
        QTest::newRow("one past largest") << u"2147483648"_qs << qint64(0);
        QTest::newRow("huge") << u"99999999999999999999999"_qs << qint64(0);
        QTest::newRow("zero") << u"0"_qs << qint64(0);
        QTest::newRow("negative") << u"-5"_qs << qint64(0);
        QTest::newRow("fraction") << u"2.5"_qs << qint64(0);
        QTest::newRow("empty") << QString() << qint64(0);
        QTest::newRow("words") << u"第一题"_qs << qint64(0);
        // Unlike the text of questions in the duplicate search, IDs are not folded to ASCII first.
        QTest::newRow("full-width digits") << u"１２"_qs << qint64(0);
    }
    void parseId()
    {
        QFETCH(QString, text);
        QFETCH(qint64, id);
        QCOMPARE(QuestionImport::parseId(text), id);
    }

    // Rows with unusable or taken IDs are counted and skipped; the rest are stored with
    // their own IDs and computed initials, whatever the file said about initials.
    void storesGoodRowsAndCountsTheRest()
    {
        // This record makes the row with ID 5 collide with the bank, while the second row with ID
        // 3 collides with its own batch. Both count as taken.
        QVERIFY(BankFixture::insert(m_channel, 5, u"已有的题"_qs, u"答"_qs));
        {
            QuestionImport batch(m_channel);
            QVERIFY2(batch.isValid(), qPrintable(batch.error()));
            // A true result means that the batch can go on, not that the row was stored: the
            // skipped rows below return true as well.
            QVERIFY(batch.add(u"3"_qs, u"中国的首都"_qs, u"北京"_qs, QByteArray("GIF89a-picture")));
            QVERIFY(batch.add(u"5"_qs, u"撞了已有的ID"_qs, u"x"_qs, {}));
            QVERIFY(batch.add(u"3"_qs, u"文件里重复"_qs, u"x"_qs, {}));
            QVERIFY(batch.add(u"abc"_qs, u"不是数字"_qs, u"x"_qs, {}));
            QVERIFY(batch.add(QString(), u"空ID"_qs, u"x"_qs, {}));
            // Quotes and line breaks must come back unchanged, and an empty answer is no reason to
            // skip a row.
            QVERIFY(batch.add(u"9"_qs, u"含\"引号\"和\r\n换行"_qs, QString(), {}));
            QVERIFY(batch.finish());
            // Of the six rows, 3 and 9 are stored, 5 and the second 3 are taken, and "abc" and the
            // empty ID are bad.
            QCOMPARE(batch.counts().stored, 2);
            QCOMPARE(batch.counts().taken, 2);
            QCOMPARE(batch.counts().badId, 2);
        }
        QCOMPARE(storedIds(), (QList<qint64>{3, 5, 9}));
        const QuestionBank::Record three = QuestionBank::fetch(m_channel, 3);
        QCOMPARE(three.question, u"中国的首都"_qs);
        QCOMPARE(three.picture, QByteArray("GIF89a-picture"));
        QCOMPARE(QuestionBank::fetch(m_channel, 9).question, u"含\"引号\"和\r\n换行"_qs);
        RecordSet initials = m_channel.query(QStringLiteral("select 首拼音 from 考题信息 where ID=3"));
        QCOMPARE(initials.text(1), QuestionEdits::initialsOf(u"中国的首都"_qs));
    }

    // A batch that is never finished leaves the bank as it was.
    void unfinishedBatchIsUndone()
    {
        {
            // The rows are undone when the batch is destroyed, so the check has to follow this
            // block.
            QuestionImport batch(m_channel);
            QVERIFY(batch.add(u"1"_qs, u"题"_qs, u"答"_qs, {}));
        }
        QVERIFY(storedIds().isEmpty());
        // The connection is usable again afterwards.
        QVERIFY(BankFixture::insert(m_channel, 2, u"题"_qs, u"答"_qs));
    }

    // A bank that cannot start the batch reports it and stores nothing.
    void closedBankFails()
    {
        m_channel.close();
        QuestionImport batch(m_channel);
        QVERIFY(!batch.isValid());
        QVERIFY(!batch.add(u"1"_qs, u"题"_qs, u"答"_qs, {}));
        QVERIFY(!batch.finish());
        // The cause from the failed start must still be there after the calls to add and finish.
        QVERIFY(!batch.error().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestQuestionImport)
#include "test_question_import.moc"
