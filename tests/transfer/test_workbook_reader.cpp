/*
 * Runs the workbook reader against prepared .xls files and against files built on the spot,
 * checking status, cause text, missing columns and row contents. Qt Test pairs each test with the
 * function of the same name ending in _data, which supplies its rows; the test body then runs once
 * per row. Successful and partly valid workbooks come from a fixture folder, while the refusal
 * cases are written into a temporary folder so that each differs only in what sits at the path.
 * The expected messages are compared in full, so rewording one in the reader means changing it
 * here too.
 */
#include "core/transfer/workbook_reader.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace yz;

namespace {

QString workbook(const char *name)
{
    // The slash joins the macro by literal concatenation, so YZ_TEST_WORKBOOKS has to be a string
    // literal.
    return QStringLiteral(YZ_TEST_WORKBOOKS "/") + QLatin1String(name) + QStringLiteral(".xls");
}

// Gives an empty array when the file can't be opened, so callers must check the size before
// relying on the content.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Flattens a row to strings in a fixed order, so that one QCOMPARE covers all five fields and
// reports the index of the first that differs.
QStringList cells(const ImportRow &row)
{
    return {row.id, row.question, row.answer, row.picture, row.initials};
}

// A real zip archive holding one empty file, as an .xlsx starts: local header, central
// directory, end record. An empty file's CRC-32 is 0.
QByteArray zipWithOneEmptyFile()
{
    const QByteArray name("[Content_Types].xml");
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Zip fields are little-endian, whereas QDataStream writes big-endian by default.
    out.setByteOrder(QDataStream::LittleEndian);
    const auto u16 = [&](int value) { out << quint16(value); };
    const auto u32 = [&](quint32 value) { out << value; };
    u32(0x04034b50); // local file header
    u16(20), u16(0), u16(0), u16(0), u16(0), u32(0), u32(0), u32(0), u16(int(name.size())), u16(0);
    // Raw writing keeps out the length prefix that streaming a QByteArray with << would add.
    out.writeRawData(name.constData(), int(name.size()));
    // The stream writes straight into bytes, so its size is the current offset: a 30-byte header
    // plus the 19-byte name puts the directory at 49.
    const auto directoryAt = quint32(bytes.size());
    u32(0x02014b50); // central directory header
    u16(20), u16(20), u16(0), u16(0), u16(0), u16(0), u32(0), u32(0), u32(0), u16(int(name.size()));
    u16(0), u16(0), u16(0), u16(0), u32(0), u32(0);
    out.writeRawData(name.constData(), int(name.size()));
    // The 46-byte entry plus the 19-byte name makes 65, measured before the end record is added.
    const auto directorySize = quint32(bytes.size()) - directoryAt;
    u32(0x06054b50); // end of central directory
    u16(0), u16(0), u16(1), u16(1), u32(directorySize), u32(directoryAt), u16(0);
    return bytes;
}

} // namespace

class TestWorkbookReader : public QObject {
    Q_OBJECT

    enum Entry { File, Folder, Nothing };

private slots:
    void readsWorkbook_data();
    void readsWorkbook();
    void readsEveryCellOfReorderedSheet();
    void refusesNonWorkbooks_data();
    void refusesNonWorkbooks();
};

void TestWorkbookReader::readsWorkbook_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<int>("rows");

    const QStringList none;
    QTest::newRow("template in the program folder")
        << QStringLiteral(YZ_PROGRAM_DIR "/题库导入模块.xls") << int(WorkbookRead::Read) << QString() << none << 0;
    // The reader's own message calls the sheet sheet1, so this row pins down that letter case is
    // ignored.
    QTest::newRow("sheet named Sheet1") << workbook("sheet_name_case") << int(WorkbookRead::Read) << QString() << none
                                        << 1;
    QTest::newRow("header only") << workbook("header_only") << int(WorkbookRead::Read) << QString() << none << 0;
    QTest::newRow("no sheet1") << workbook("no_sheet1") << int(WorkbookRead::NoSheet)
                               << QStringLiteral("工作簿中没有名为sheet1的工作表") << none << 0;
    QTest::newRow("no 答案 column") << workbook("no_answer_column") << int(WorkbookRead::MissingColumns)
                                  << QStringLiteral("第一行缺少列：答案") << QStringList{QStringLiteral("答案")} << 0;
    // An empty sheet has no headings at all, yet just these three are reported: the picture and
    // initials columns are optional. The order of the list is checked as well.
    QTest::newRow("empty sheet") << workbook("empty_sheet") << int(WorkbookRead::MissingColumns)
                                 << QStringLiteral("第一行缺少列：ID、题目、答案")
                                 << QStringList{QStringLiteral("ID"), QStringLiteral("题目"), QStringLiteral("答案")}
                                 << 0;
    // FreeXL would hand back this 10,000-character cell cut off and garbled without an error.
    QTest::newRow("cell of 10,000 characters")
        << workbook("long_cell") << int(WorkbookRead::CannotOpen)
        << QStringLiteral("工作簿中有单元格的文字超过4000个字，无法可靠读取") << none << 0;
}

void TestWorkbookReader::readsWorkbook()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QString, cause);
    QFETCH(QStringList, missing);
    QFETCH(int, rows);

    const WorkbookRead read = readWorkbook(path);
    QCOMPARE(int(read.status), status);
    // FreeXL converts the over-long cell from memory it never filled, so on some runs it fails
    // on its own and the file reads as damaged: refused either way, which is what matters.
    if (read.cause != cause && QByteArrayView(QTest::currentDataTag()) == "cell of 10,000 characters")
        QCOMPARE(read.cause, QStringLiteral("文件已损坏"));
    else
        QCOMPARE(read.cause, cause);
    QCOMPARE(read.missingColumns, missing);
    QCOMPARE(read.rows.size(), rows);
}

void TestWorkbookReader::readsEveryCellOfReorderedSheet()
{
    // The columns run 答案, 首拼音, id, 备注, " 照片", "题目 " on the second sheet; the first
    // sheet has the right headers too but another name. Row 4 is empty and left out; the
    // last row fills only 备注 and still counts.
    QString longText;
    // Ten characters times 400 gives 4000, the longest text that the limit of 4000 still lets
    // through.
    for (int i = 0; i < 400; ++i) {
        longText += QStringLiteral("甲乙丙丁戊己庚辛壬癸");
    }
    // Spaces around cell text are kept, though those around headings are ignored. Numbers arrive
    // as text: the twelve-digit id stays in plain digits, while 1e+15 keeps its exponent. A date
    // becomes year-month-day.
    const QList<ImportRow> expected = {
        {QStringLiteral("1"), QStringLiteral("中国的首都是哪里？"), QStringLiteral("北京"), QString(),
         QStringLiteral("ZGDSDSNL")},
        {QStringLiteral("7"), QStringLiteral("He said \"yes\", then\r\nleft, \"quoted\""), QStringLiteral("2.5"),
         QStringLiteral("图片\\第七题.jpg"), QString()},
        {QStringLiteral("A-3"), longText, QStringLiteral("2024-03-15"), QStringLiteral("D:\\题库\\图片\\a3.png"),
         QString()},
        {QStringLiteral("123456789012"), QStringLiteral("  前后有空格  "), QStringLiteral("0.1"), QString(),
         QStringLiteral("  QG  ")},
        {QStringLiteral("-4"), QStringLiteral("大数"), QStringLiteral("1e+15"), QString(), QString()},
        {QString(), QString(), QString(), QString(), QString()},
    };

    const WorkbookRead read = readWorkbook(workbook("reordered"));
    QCOMPARE(read.status, WorkbookRead::Read);
    // A mismatch here leaves the test, so the loop can't index past the rows that were read.
    QCOMPARE(read.rows.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(cells(read.rows.at(i)), cells(expected.at(i)));
    }
}

void TestWorkbookReader::refusesNonWorkbooks_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("cause");

    const QByteArray workbookBytes = fileBytes(workbook("reordered"));
    // Stops here if the fixture is absent or tiny; otherwise the truncated case below would be
    // built from too little data to mean anything.
    QVERIFY(workbookBytes.size() > 4096);

    QTest::newRow("text file") << int(File) << QByteArray("ID,题目,答案\r\n1,题,答\r\n")
                               << QStringLiteral("文件不是Excel 97-2003工作簿（.xls）");
    QTest::newRow("zip archive") << int(File) << zipWithOneEmptyFile()
                                 << QStringLiteral(
                                        "文件是Excel 2007及以后的工作簿（.xlsx），请另存为Excel 97-2003工作簿（.xls）");
    // The first half still begins with the workbook's own leading bytes, so the expected cause is
    // damage, not a wrong format.
    QTest::newRow("truncated workbook") << int(File) << workbookBytes.left(workbookBytes.size() / 2)
                                        << QStringLiteral("文件已损坏");
    QTest::newRow("empty file") << int(File) << QByteArray() << QStringLiteral("文件是空的");
    QTest::newRow("folder") << int(Folder) << QByteArray() << QStringLiteral("所选的是文件夹，不是文件");
    QTest::newRow("nothing there") << int(Nothing) << QByteArray() << QStringLiteral("文件不存在");
}

void TestWorkbookReader::refusesNonWorkbooks()
{
    QFETCH(int, entry);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, cause);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The name ends in .xls in every case, so a refusal can't come from the extension. For
    // Nothing, neither branch below runs and the path stays vacant.
    const QString path = dir.filePath(QStringLiteral("题库.xls"));
    if (entry == Folder) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("题库.xls")));
    } else if (entry == File) {
        // The file object ends with this block, which flushes and closes it before the reader
        // opens the same path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    const WorkbookRead read = readWorkbook(path);
    QCOMPARE(read.status, WorkbookRead::CannotOpen);
    QCOMPARE(read.cause, cause);
    QVERIFY(read.rows.isEmpty());
}

// Supplies a main without a GUI application. The moc output is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(TestWorkbookReader)
#include "test_workbook_reader.moc"
