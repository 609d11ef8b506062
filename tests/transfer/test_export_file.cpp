/*
 * Checks the exported bytes and the writing of the file. A record becomes three labelled lines,
 * for question, answer and initials, and a blank line. The file tests build their expected content
 * with exportBlock, so they rely on block() for the format itself.
 */
#include "core/platform/files.h"
#include "core/platform/gbk.h"
#include "core/transfer/export_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace yz;

class TestExportFile : public QObject {
    Q_OBJECT

private slots:
    void block_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("initials");
        QTest::addColumn<QByteArray>("bytes");
        // Spelled out in full, so this row does not depend on gbk::encode as the next two do.
        QTest::newRow("GBK") << u"中国"_qs << u"北京"_qs << u"zg"_qs
                             << QByteArray("\xCC\xE2\xC4\xBF\xA3\xBA\xD6\xD0\xB9\xFA\r\n"
                                           "\xB4\xF0\xB0\xB8\xA3\xBA\xB1\xB1\xBE\xA9\r\n"
                                           "\xCA\xD7\xC6\xB4\xD2\xF4\xA3\xBAzg\r\n\r\n");
        // Line breaks inside a text go out as they are.
        QTest::newRow("line break inside") << u"a\r\nb"_qs << QString() << QString()
                                           << gbk::encode(u"题目：a\r\nb\r\n答案：\r\n首拼音：\r\n\r\n");
        // Outside GBK: the GB18030 four bytes, not a question mark. The euro sign keeps its
        // code page byte.
        QTest::newRow("outside GBK") << u"𠀀€"_qs << QString() << QString()
                                     << gbk::encode(u"题目：") + QByteArray("\x95\x32\x82\x36\x80\r\n") +
                                            gbk::encode(u"答案：\r\n首拼音：\r\n\r\n");
    }
    void block()
    {
        QFETCH(QString, question);
        QFETCH(QString, answer);
        QFETCH(QString, initials);
        QFETCH(QByteArray, bytes);
        QCOMPARE(exportBlock(question, answer, initials), bytes);
    }

    // A shorter export over a longer file leaves nothing of the old content.
    void replacesLongerFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"题库.xls"_qs);
        QString error;
        QVERIFY(writeExport(path, {u"一"_qs, u"二"_qs, u"三"_qs}, {u"1"_qs, u"2"_qs, u"3"_qs}, {}, &error));
        QVERIFY(writeExport(path, {u"四"_qs}, {u"4"_qs}, {u"s"_qs}, &error));
        QCOMPARE(readWholeFile(path), exportBlock(u"四"_qs, u"4"_qs, u"s"_qs));
        // An export without rows still succeeds and empties the file; the previous block must not
        // stay.
        QVERIFY(writeExport(path, {}, {}, {}, &error));
        QCOMPARE(QFile(path).size(), 0);
    }

    // Large enough to go out in several pieces.
    void manyRows()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"many.xls"_qs);
        QStringList questions;
        QByteArray expected;
        for (int i = 0; i < 40000; ++i) {
            // A block takes at least 65 bytes, 37 for the question and 28 for labels and line
            // ends, so the file passes 2.6 MB. The number in each question makes a lost, repeated
            // or misplaced piece show in the comparison.
            questions.append(u"第%1题，内容稍长一些以便越过一块的大小"_qs.arg(i));
            expected += exportBlock(questions.last(), QString(), QString());
        }
        QString error;
        // The answer and initials lists may be empty: their lines are still written, with nothing
        // after the label.
        QVERIFY(writeExport(path, questions, {}, {}, &error));
        QCOMPARE(readWholeFile(path), expected);
    }

    void folderThatIsNotThere()
    {
        QTemporaryDir dir;
        QString error;
        QVERIFY(!writeExport(dir.filePath(u"没有/题库.xls"_qs), {u"一"_qs}, {u"1"_qs}, {}, &error));
        QVERIFY(!error.isEmpty());
        // The export must fail without creating the missing folder on the way.
        QVERIFY(!QFile::exists(dir.filePath(u"没有"_qs)));
    }
};

QTEST_GUILESS_MAIN(TestExportFile)
#include "test_export_file.moc"
