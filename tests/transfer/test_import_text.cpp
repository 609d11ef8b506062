/*
 * Runs ImportTextReader over byte arrays built in memory and over paths it cannot open, and checks
 * the rows, the final status, the line number and the cause. Each table row of bytes goes through
 * readAll, which calls next() until it returns false and only then takes status and line. The
 * reads cases must end as Finished with exact rows; the refuses cases must fail at a given line
 * after a given number of good rows. Most input is encoded as GBK; the other cases are about the
 * encoding itself.
 */
#include "core/platform/gbk.h"
#include "core/transfer/import_text.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace yz;

namespace {

using Rows = QList<QStringList>;

struct Read {
    Rows rows;
    ImportTextReader::Status status;
    qsizetype line;
};

// Rows handed out before a fault stay in the result, so refuses can count them. Status and line
// are read after the loop because they describe where the reading stopped.
Read readAll(ImportTextReader &reader)
{
    Read read;
    ImportRow row;
    // The fields are stored in this fixed order whatever the column order in the file, so expected
    // rows are written the same way.
    while (reader.next(&row))
        read.rows.append({row.id, row.question, row.answer, row.picture, row.initials});
    read.status = reader.status();
    read.line = reader.line();
    return read;
}

QByteArray gbkText(const QString &text)
{
    return gbk::encode(text);
}

} // namespace

class TestImportText : public QObject {
    Q_OBJECT

private slots:
    void reads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Rows>("rows");
        const QString header = u"ID,题目,答案,照片,首拼音\r\n"_qs;
        QTest::newRow("plain GBK") << gbkText(header + u"1,中国的首都,北京,,zgdsd\r\n2,二加二,四,a.jpg,\r\n"_qs)
                                   << Rows{{u"1"_qs, u"中国的首都"_qs, u"北京"_qs, QString(), u"zgdsd"_qs},
                                           {u"2"_qs, u"二加二"_qs, u"四"_qs, u"a.jpg"_qs, QString()}};
        // Inside quotes a doubled quote becomes one, and commas and line breaks belong to the
        // field. The \r\n and the bare \n both come back unchanged.
        QTest::newRow("quotes, commas and line breaks inside")
            << gbkText(header + u"3,\"他说：\"\"你好，世界\"\"\",\"第一行\r\n第二行\n第三行\",,\r\n"_qs)
            << Rows{{u"3"_qs, u"他说：\"你好，世界\""_qs, u"第一行\r\n第二行\n第三行"_qs, QString(), QString()}};
        QTest::newRow("UTF-8 with a byte-order mark")
            << QByteArray("\xEF\xBB\xBF") + (header + u"4,𠀀字,答\n"_qs).toUtf8()
            << Rows{{u"4"_qs, u"𠀀字"_qs, u"答"_qs, QString(), QString()}};
        // The name id matches in lower case too, and the column 备注 is dropped without shifting the
        // others.
        QTest::newRow("columns in another order, optional ones left out, extra column")
            << gbkText(u"答案,备注,id,题目\n北京,随便,1,首都\n"_qs)
            << Rows{{u"1"_qs, u"首都"_qs, u"北京"_qs, QString(), QString()}};
        // Record 5 stops after two fields and the rest read as empty. Record 6 ends with a lone
        // CR, record 7 with the end of the data, and the two blank lines give no rows. QString()
        // equals an empty string in a comparison, so null and empty are not told apart here.
        QTest::newRow("short records, blank lines, LF and CR endings, no final line end")
            << gbkText(header + u"\r\n5,只有题目\r\n\n6,题,答,,csz\r7,\"\",\"\""_qs)
            << Rows{{u"5"_qs, u"只有题目"_qs, QString(), QString(), QString()},
                    {u"6"_qs, u"题"_qs, u"答"_qs, QString(), u"csz"_qs},
                    {u"7"_qs, QString(), QString(), QString(), QString()}};
        // The last comma opens a fifth, empty field, which still fits the five names.
        QTest::newRow("trailing comma") << gbkText(header + u"8,题,答,,"_qs)
                                        << Rows{{u"8"_qs, u"题"_qs, u"答"_qs, QString(), QString()}};
        QTest::newRow("header only") << gbkText(header) << Rows{};
        QTest::newRow("ten thousand characters")
            << gbkText(header + u"9,"_qs + QString(10000, u'题') + u",答\r\n"_qs)
            << Rows{{u"9"_qs, QString(10000, u'题'), u"答"_qs, QString(), QString()}};
    }
    void reads()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Rows, rows);
        ImportTextReader reader(bytes);
        const Read read = readAll(reader);
        QCOMPARE(read.status, ImportTextReader::Finished);
        QCOMPARE(read.rows, rows);
    }

    // A file that is wrong somewhere is refused with the line where the fault begins.
    void refuses_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("rowsBefore");
        const QString header = u"ID,题目,答案,照片,首拼音\r\n"_qs;
        QTest::newRow("empty") << QByteArray() << int(ImportTextReader::MissingColumns) << 1 << 0;
        QTest::newRow("no ID column") << gbkText(u"题目,答案\r\n题,答\r\n"_qs) << int(ImportTextReader::MissingColumns)
                                      << 1 << 0;
        QTest::newRow("data where the names belong")
            << gbkText(u"1,题,答\r\n"_qs) << int(ImportTextReader::MissingColumns) << 1 << 0;
        QTest::newRow("quote never closed")
            << gbkText(header + u"1,题,答\r\n2,\"没有结束\r\n3,题,答\r\n"_qs) << int(ImportTextReader::BadLayout) << 3
            << 1;
        QTest::newRow("text after a closing quote")
            << gbkText(header + u"1,\"题\"外,答\r\n"_qs) << int(ImportTextReader::BadLayout) << 2 << 0;
        QTest::newRow("more fields than names")
            << gbkText(header + u"1,题,答,,,多出来\r\n"_qs) << int(ImportTextReader::BadLayout) << 2 << 0;
        QTest::newRow("line numbers count line breaks inside quotes")
            << gbkText(header + u"1,\"a\r\nb\nc\",答\r\n2,题,答,,,多\r\n"_qs) << int(ImportTextReader::BadLayout) << 5
            << 1;
        QTest::newRow("not GBK") << gbkText(header) + QByteArray("1,\xFF\xFE,x\r\n") << int(ImportTextReader::BadText)
                                 << 2 << 0;
        QTest::newRow("UTF-8 without its mark")
            << (header + u"1,题目,答案\r\n"_qs).toUtf8() << int(ImportTextReader::BadText) << 1 << 0;
        QTest::newRow("not UTF-8 after the mark")
            << QByteArray("\xEF\xBB\xBF") + header.toUtf8() + QByteArray("1,ok,x\n2,\xC3\x28,x\n")
            << int(ImportTextReader::BadText) << 3 << 1;
    }
    void refuses()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        QFETCH(int, line);
        QFETCH(int, rowsBefore);
        ImportTextReader reader(bytes);
        const Read read = readAll(reader);
        QCOMPARE(int(read.status), status);
        QVERIFY(reader.failed());
        QCOMPARE(read.line, line);
        QCOMPARE(read.rows.size(), rowsBefore);
        QVERIFY(!reader.cause().isEmpty());
    }

    void fileThatIsNotThere_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("missing") << false;
        QTest::newRow("a folder of that name") << true;
    }
    void fileThatIsNotThere()
    {
        QFETCH(bool, folder);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"导入.txt"_qs);
        if (folder)
            QVERIFY(QDir().mkpath(path));
        // A QString is taken as a path, a QByteArray as the content itself. The failure is known
        // right after construction, before the first next().
        ImportTextReader reader(path);
        QCOMPARE(reader.status(), ImportTextReader::CannotRead);
        ImportRow row;
        QVERIFY(!reader.next(&row));
        QVERIFY(!reader.cause().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestImportText)
#include "test_import_text.moc"
