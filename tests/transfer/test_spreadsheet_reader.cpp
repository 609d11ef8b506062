/*
 * Checks that .xls, .xlsx and .csv files all come out of readSpreadsheet as the same kind of
 * WorkbookRead: a status, a cause, whether there is an ID column, and rows. Sample workbooks are
 * compared with what readWorkbook gives for the .xls in this process, while other .xlsx files are
 * put together from XML parts by workbookParts and zipped by writeZip, so that single details or
 * damage can be tested. Rows are flattened by joined() into text for comparison. The last tests
 * cover the separate reader process for .xls and the encoded reply it sends back.
 */
#include "core/platform/gbk.h"
#include "core/transfer/workbook_process.h"
#include "core/transfer/workbook_reader.h"
#include "core/transfer/xlsx_reader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

using namespace yz;

namespace {

using Parts = QList<QPair<QString, QByteArray>>;

QString workbook(const char *name, const char *suffix)
{
    return QStringLiteral(YZ_TEST_WORKBOOKS "/") + QLatin1String(name) + QLatin1String(suffix);
}

// id|question|answer|picture|initials
QString joined(const ImportRow &row)
{
    return QStringList{row.id, row.question, row.answer, row.picture, row.initials}.join(u'|');
}

// One string per row keeps the order of the rows in the comparison and makes a difference readable
// in the test output.
QStringList joined(const QList<ImportRow> &rows)
{
    QStringList out;
    for (const ImportRow &row : rows)
        out.append(joined(row));
    return out;
}

// Flushing before the result is given makes a failed write show up here and not later as a strange
// read error.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// A zip archive of `parts`, written with libzip (deflated).
bool writeZip(const QString &path, const Parts &parts)
{
    int error = 0;
    // ZIP_TRUNCATE replaces an archive that is already there. badXlsx_data relies on this, as it
    // writes each of its archives to the same path.
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        return false;
    // The sources read the texts when the archive is closed, so they are kept until then.
    QList<QByteArray> kept;
    for (const auto &[name, bytes] : parts) {
        kept.append(bytes);
        // The pointer goes to the byte array's own heap data, which stays in place when the list
        // grows and moves its elements. The last argument, 0, tells libzip not to free the buffer,
        // since `kept` owns it.
        zip_source_t *source = zip_source_buffer(zip, kept.last().constData(), zip_uint64_t(kept.last().size()), 0);
        // A successful zip_file_add takes over the source; after a failure it still belongs to the
        // caller and has to be freed here. zip_source_free accepts null, so both failures share
        // this branch. zip_discard then drops the archive without writing it.
        if (!source || zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(zip);
            return false;
        }
    }
    // Compressing and writing happen in this call, so its result decides whether the file exists
    // as intended.
    return zip_close(zip) == 0;
}

// An empty list of types is enough: parts are found through the relationships and not through this
// one.
const QByteArray ContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
    "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>";
// The root relationship is the way in: it names xl/workbook.xml, whose own relationships lead to
// the sheets, strings and styles.
const QByteArray RootRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
    "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/></Relationships>";

// The parts of a workbook with the sheets named (each a sheetData body) and shared strings.
Parts workbookParts(const QList<QPair<QString, QByteArray>> &sheets, const QByteArray &sharedStrings = {},
                const QByteArray &styles = {})
{
    // book and rels grow side by side in the loop below and are closed and added at the end. Sheet
    // names and bodies are inserted without escaping, so a caller has to pass text that is valid
    // inside XML.
    QByteArray book = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook "
                      "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>";
    QByteArray rels = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    Parts parts{{QStringLiteral("[Content_Types].xml"), ContentTypes}, {QStringLiteral("_rels/.rels"), RootRels}};
    const QByteArray relType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        // Numbers start at 1, so the first sheet gets sheetId 1, relationship rId1 and the part
        // xl/worksheets/sheet1.xml. The r:id in the workbook and the Id in the relationships must
        // agree, or the sheet has no part.
        const QByteArray n = QByteArray::number(i + 1);
        book += "<sheet name=\"" + sheets.at(i).first.toUtf8() + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + relType + "worksheet\" Target=\"worksheets/sheet" + n +
                ".xml\"/>";
        parts.append({QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
                      "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" +
                          sheets.at(i).second + "</sheetData></worksheet>"});
    }
    // Without shared strings neither the part nor its relationship is written, as in a workbook
    // that does not use them. The same holds for the styles below.
    if (!sharedStrings.isEmpty()) {
        // This target is absolute, while the sheets and styles use targets relative to xl/, so a
        // reader has to resolve both forms.
        rels += "<Relationship Id=\"rS\" Type=\"" + relType + "sharedStrings\" Target=\"/xl/sharedStrings.xml\"/>";
        parts.append({QStringLiteral("xl/sharedStrings.xml"), sharedStrings});
    }
    if (!styles.isEmpty()) {
        rels += "<Relationship Id=\"rT\" Type=\"" + relType + "styles\" Target=\"styles.xml\"/>";
        parts.append({QStringLiteral("xl/styles.xml"), styles});
    }
    // The workbook and its relationships come after the sheets in the archive, so reading must not
    // depend on the order of the entries.
    parts.append({QStringLiteral("xl/workbook.xml"), book + "</sheets></workbook>"});
    parts.append({QStringLiteral("xl/_rels/workbook.xml.rels"), rels + "</Relationships>"});
    return parts;
}

// Cells with t="s" refer to these items by position from 0, so the order of the si elements
// matters to the sheets that use them.
QByteArray sst(const QByteArray &items)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst "
           "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
           items + "</sst>";
}

// The names are inline strings, so a sheet that starts with this row needs no shared strings. Data
// rows that follow have to start at row 2 with ID in A, 题目 in B and 答案 in C.
const QByteArray Header = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>ID</t></is></c><c r=\"B1\" "
                          "t=\"inlineStr\"><is><t>题目</t></is></c><c r=\"C1\" t=\"inlineStr\"><is><t>答案</t></is></c></row>";

// Sets the declared uncompressed size of every entry, in the central directory and in the
// local headers, to `size`: an archive that claims less (or more) than it holds.
QByteArray withDeclaredSize(QByteArray zip, quint32 size)
{
    // Zip stores its numbers with the lowest byte first: 100 is written as 64 00 00 00. The
    // archive was passed by value, so the caller's bytes stay as they were and can be used for the
    // next case.
    const auto put = [&zip](qsizetype at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            zip[at + i] = char((value >> (8 * i)) & 0xFF);
    };
    // In a local header the uncompressed size stands 22 bytes after the start of the signature, in
    // a central directory entry 24 bytes after it. Both are changed so that the two claims agree.
    for (qsizetype at = zip.indexOf("PK\x03\x04"); at >= 0; at = zip.indexOf("PK\x03\x04", at + 4))
        put(at + 22, size);
    for (qsizetype at = zip.indexOf("PK\x01\x02"); at >= 0; at = zip.indexOf("PK\x01\x02", at + 4))
        put(at + 24, size);
    return zip;
}

// A file that does not open gives an empty array, the same as an empty file.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSpreadsheetReader : public QObject {
    Q_OBJECT

private slots:
    // ---- .xlsx written by openpyxl

    // The same description as .xls and as .xlsx reads the same rows.
    void xlsxReadsAsTheXls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("reordered columns, dates, numbers, long text") << u"reordered"_qs;
        QTest::newRow("import questions") << u"import_questions"_qs;
    }
    void xlsxReadsAsTheXls()
    {
        QFETCH(QString, name);
        // The .xls is read in this process by readWorkbook and serves as the yardstick for the
        // .xlsx.
        const WorkbookRead xls = readWorkbook(workbook(name.toUtf8().constData(), ".xls"));
        const WorkbookRead xlsx = readSpreadsheet(workbook(name.toUtf8().constData(), ".xlsx"));
        QCOMPARE(xls.status, WorkbookRead::Read);
        QCOMPARE(xlsx.status, WorkbookRead::Read);
        QVERIFY(xlsx.hasIdColumn);
        // Two empty lists would also be equal, so the yardstick must hold some rows.
        QVERIFY(xls.rows.size() > 3);
        QCOMPARE(joined(xlsx.rows), joined(xls.rows));
    }

    // A hidden first sheet is passed over; merged cells read in their first cell only; a
    // formula without a cached value reads empty; a date by its format.
    void xlsxSheetsAndMergedCells()
    {
        const WorkbookRead read = readSpreadsheet(workbook("xlsx_sheets", ".xlsx"));
        QCOMPARE(read.status, WorkbookRead::Read);
        // The merged title cell leaves the answer of row 2 empty, and the ID merged over two rows
        // leaves the second of them without an ID. Such rows are still returned.
        QCOMPARE(joined(read.rows), (QStringList{u"1|合并前的一题|甲||"_qs, u"2|合并了题目和答案的格子|||"_qs,
                                                 u"3||公式没有缓存值||"_qs, u"4|合并的ID第一行|乙||"_qs,
                                                 u"|合并的ID第二行|丙||"_qs, u"5|2024-03-15|0.1||"_qs}));
    }

    void xlsxWithoutIdColumn()
    {
        const WorkbookRead read = readSpreadsheet(workbook("xlsx_no_id", ".xlsx"));
        QCOMPARE(read.status, WorkbookRead::Read);
        QVERIFY(!read.hasIdColumn);
        // One of the four rows has an answer but no question. The reader passes it on; the import
        // is what leaves it out later.
        QCOMPARE(read.rows.size(), 4);
        QCOMPARE(read.rows.at(1).question, u"没有ID列的第二题"_qs);
        QCOMPARE(read.rows.at(3).answer, u"3"_qs);
    }

    // LibreOffice's own .xlsx (shared strings, cached formula values) of the openpyxl one.
    void xlsxSavedByLibreOffice()
    {
        const QString soffice = QStringLiteral(YZ_SOFFICE);
        // CMake's find_program leaves a value ending in -NOTFOUND when it finds nothing, so both
        // that and an empty path mean skipping.
        if (soffice.isEmpty() || soffice.endsWith(u"-NOTFOUND"_qs))
            QSKIP("LibreOffice (soffice) is not installed; the workbook it saves is not tested");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString source = dir.filePath(u"reordered.xls"_qs);
        QVERIFY(QFile::copy(workbook("reordered", ".xls"), source));
        QProcess convert;
        // A profile folder of its own keeps this run apart from a LibreOffice the user may have
        // open and from the user's settings.
        convert.start(soffice, {u"-env:UserInstallation=file://"_qs + dir.filePath(u"profile"_qs), u"--headless"_qs,
                                u"--convert-to"_qs, u"xlsx"_qs, u"--outdir"_qs, dir.filePath(u"out"_qs), source});
        // The limit is three minutes, as a first start has to set up the new profile.
        QVERIFY(convert.waitForFinished(180000));
        const QString saved = dir.filePath(u"out/reordered.xlsx"_qs);
        // The exit code is not looked at; what counts is that the file appeared. Its name is the
        // source's base name with the new suffix, and the converter's error text is printed when
        // it is missing.
        QVERIFY2(QFile::exists(saved), convert.readAllStandardError().constData());
        const WorkbookRead read = readSpreadsheet(saved);
        QCOMPARE(read.status, WorkbookRead::Read);
        QCOMPARE(joined(read.rows), joined(readWorkbook(source).rows));
    }

    // ---- .xlsx made here, part by part

    void xlsxParts_data()
    {
        QTest::addColumn<Parts>("parts");
        QTest::addColumn<QStringList>("rows");

        // The s attribute of a cell counts into cellXfs from 0: s="1" gives built-in format 14, a
        // date; s="2" gives 164, a date with a time; s="3" gives 165, a number between quoted
        // words.
        const QByteArray styles =
            "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><numFmts count=\"2\">"
            "<numFmt numFmtId=\"164\" formatCode=\"yyyy/mm/dd hh:mm\"/><numFmt numFmtId=\"165\" "
            "formatCode=\"&quot;第&quot;0&quot;题&quot;\"/></numFmts><cellXfs count=\"4\"><xf numFmtId=\"0\"/>"
            "<xf numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/></cellXfs></styleSheet>";
        // 7.0 reads as 7, text runs are joined, the phonetic run is left out, _x000D_ becomes a
        // carriage return, and formulas give their cached values. The row and cells without an r
        // attribute take the next positions, here row 4, A to C. Serial 45366 is 2024-03-15, and
        // the half day in 45366.5 is 12:00:00. Dates come out in one fixed form whatever the
        // format's own pattern, and 1E-3 reads 0.001 without the words of its format.
        QTest::newRow("shared strings, runs, phonetics, escapes, formulas")
            << workbookParts({{u"Sheet1"_qs,
                           "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
                           "<c r=\"C1\" t=\"s\"><v>2</v></c></row>"
                           "<row r=\"2\"><c r=\"A2\"><v>7.0</v></c><c r=\"B2\" t=\"s\"><v>3</v></c>"
                           "<c r=\"C2\" t=\"s\"><v>4</v></c></row>"
                           "<row r=\"3\"><c r=\"A3\"><f>A2+1</f><v>8</v></c><c r=\"B3\" t=\"str\"><f>\"x\"&amp;\"y\"</f>"
                           "<v>xy</v></c><c r=\"C3\" t=\"b\"><v>1</v></c></row>"
                           "<row><c><v>9</v></c><c t=\"inlineStr\"><is><t>行内</t></is></c><c s=\"3\"><v>1E-3</v></c></row>"
                           "<row r=\"9\"><c r=\"A9\"><v>10</v></c><c r=\"B9\" s=\"1\"><v>45366</v></c>"
                           "<c r=\"C9\" s=\"2\"><v>45366.5</v></c></row>"}},
                         sst("<si><t>ID</t></si><si><r><t>题</t></r><r><rPr/><t>目</t></r></si><si><t>答案</t></si>"
                             "<si><r><t>牛</t></r><r><t>顿</t></r><rPh sb=\"0\" eb=\"1\"><t>にゅうとん</t></rPh></si>"
                             "<si><t>第一行_x000D_\n第二行</t></si>"),
                         styles)
            << QStringList{u"7|牛顿|第一行\r\n第二行||"_qs, u"8|xy|TRUE||"_qs, u"9|行内|0.001||"_qs,
                           u"10|2024-03-15|2024-03-15 12:00:00||"_qs};
        // The name is matched without regard to case and wins over position: taking the first
        // sheet would give a row with ID 1.
        QTest::newRow("sheet1 found by name among others")
            << workbookParts({{u"说明"_qs, Header + "<row r=\"2\"><c r=\"A2\"><v>1</v></c></row>"},
                          {u"SHEET1"_qs, Header + "<row r=\"2\"><c r=\"A2\"><v>2</v></c><c r=\"B2\" "
                                                  "t=\"inlineStr\"><is><t>这张</t></is></c></row>"}})
            << QStringList{u"2|这张|||"_qs};
        // No sheet is called sheet1, so the only one is used, and its header is found in row 3.
        // ZZZZ lies beyond XFD, the last column of the format. Row 4 has no cell there, so the
        // case shows only that a name so far out neither fails the read nor disturbs AA and AB.
        QTest::newRow("header further down, columns far right")
            << workbookParts({{u"Sheet"_qs, "<row r=\"3\"><c r=\"AA3\" t=\"inlineStr\"><is><t>题目</t></is></c>"
                                        "<c r=\"AB3\" t=\"inlineStr\"><is><t>答案</t></is></c><c r=\"ZZZZ3\" "
                                        "t=\"inlineStr\"><is><t>ID</t></is></c></row><row r=\"4\"><c r=\"AA4\" "
                                        "t=\"inlineStr\"><is><t>远</t></is></c><c r=\"AB4\"><v>1</v></c></row>"}})
            << QStringList{u"|远|1||"_qs};
    }
    void xlsxParts()
    {
        QFETCH(Parts, parts);
        QFETCH(QStringList, rows);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(u"题库.xlsx"_qs);
        QVERIFY(writeZip(path, parts));
        const WorkbookRead read = readSpreadsheet(path);
        // The cause is compared before the status, so that a failing case prints why the file was
        // refused.
        QCOMPARE(read.cause, QString());
        QCOMPARE(read.status, WorkbookRead::Read);
        QCOMPARE(joined(read.rows), rows);
    }

    // ---- bad archives: a clear cause, no rows, no crash

    void badXlsx_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // the file as it is written
        QTest::addColumn<int>("partLimit");    // 0: the default limits
        QTest::addColumn<QString>("cause");

        QTemporaryDir dir;
        // All archives go through one path and are read back at once, so the table holds
        // independent bytes and the folder can vanish when this function ends.
        const auto zipOf = [&dir](const Parts &parts) {
            const QString path = dir.filePath(u"z.zip"_qs);
            return writeZip(path, parts) ? fileBytes(path) : QByteArray("zip not written");
        };
        // The shared string is 3 << 20, or 3145728, letters long. That is over the 1 MB limit set
        // in one case and well under the default, and deflate makes the archive itself small.
        const QByteArray good = zipOf(workbookParts({{u"sheet1"_qs, Header + "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c></row>"}},
                                                sst("<si><t>" + QByteArray(3 << 20, 'x') + "</t></si>")));

        QTest::newRow("zip of something else")
            << zipOf({{u"readme.txt"_qs, "hello"}}) << 0 << u"文件不是Excel工作簿（.xlsx）：压缩包里没有工作簿"_qs;
        QTest::newRow("not a zip") << QByteArray("ID,题目,答案\r\n") << 0
                                   << u"文件不是Excel工作簿（.xlsx）：不是zip压缩包"_qs;
        // The central directory stands at the end of a zip, so half a file no longer has one and
        // is not recognised as an archive.
        QTest::newRow("cut off") << good.left(good.size() / 2) << 0 << u"文件不是Excel工作簿（.xlsx）：不是zip压缩包"_qs;
        QTest::newRow("shared strings over the limit") << good << 1 << u"工作簿中的xl/sharedStrings.xml太大（超过1 MB），无法读取"_qs;
        // 0xFFFFFF00 is 256 bytes short of 4 GB and avoids 0xFFFFFFFF, which would point to a
        // zip64 size. The cause is expected without a part name, as every entry makes the same
        // claim.
        QTest::newRow("declares 4 GB") << withDeclaredSize(good, 0xFFFFFF00u) << 0
                                       << u"太大（超过256 MB），无法读取"_qs;
        // A small declared size must not get a large part past the limits: what is really inflated
        // counts too, and running past the 100 bytes declared means damage.
        QTest::newRow("inflates to more than it declares") << withDeclaredSize(good, 100) << 0 << u"文件已损坏"_qs;
        // The table has one string, so 0 is the only valid number and 5 lies outside.
        QTest::newRow("shared string out of range")
            << zipOf(workbookParts({{u"sheet1"_qs, Header + "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>5</v></c></row>"}},
                               sst("<si><t>a</t></si>")))
            << 0 << u"文件已损坏（共享字符串的编号不对）"_qs;
        QTest::newRow("broken XML") << zipOf(workbookParts({{u"sheet1"_qs, Header + "<row><c><v>1</row>"}})) << 0
                                    << u"XML"_qs;
        QTest::newRow("no sheets") << zipOf(workbookParts({})) << 0 << u"工作簿中没有工作表"_qs;
    }
    void badXlsx()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, partLimit);
        QFETCH(QString, cause);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(u"题库.xlsx"_qs);
        QVERIFY(writeFile(path, bytes));
        XlsxLimits limits;
        // The table gives megabytes: 1 << 20 is 1048576 bytes. With 0 the defaults of XlsxLimits
        // stay in force.
        if (partLimit > 0)
            limits.partBytes = qint64(partLimit) << 20;
        // readXlsx is called directly because the limits have to be passed in.
        const WorkbookRead read = readXlsx(path, limits);
        QVERIFY(read.status != WorkbookRead::Read);
        // The cause in the table may be just a part of the message, such as XML, so it is searched
        // for and not compared whole.
        QVERIFY2(read.cause.contains(cause), qPrintable(read.cause));
        QVERIFY(read.rows.isEmpty());
    }

    // What the reader inflates at most stays well below a gigabyte.
    void defaultLimitsBelowAGigabyte()
    {
        const XlsxLimits limits;
        QVERIFY(limits.partBytes < (qint64(1) << 30));
        QVERIFY(limits.totalBytes < (qint64(1) << 30));
    }

    // ---- .csv

    void csv_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("cause"); // a part of it
        QTest::addColumn<bool>("hasId");
        QTest::addColumn<QStringList>("rows");

        // The status column is int, and a QTest table takes values of exactly the column's type,
        // so the enum value is converted once here.
        const int Read = WorkbookRead::Read;
        QTest::newRow("GBK, CR LF, quotes")
            << gbk::encode(u"答案,ID,题目\r\n\"北京\",1,\"首都,哪里\"\r\n\"他说\"\"好\"\"\",2,\"两\r\n行\"\r\n"_qs) << Read
            << QString() << true << QStringList{u"1|首都,哪里|北京||"_qs, u"2|两\r\n行|他说\"好\"||"_qs};
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + u"ID,题目,答案\n5,²的题,答\n"_qs.toUtf8() << Read
                                        << QString() << true << QStringList{u"5|²的题|答||"_qs};
        // The blank line and the record of two bare commas give no rows. CR LF, LF and CR each end
        // a record, and the last one ends with the data.
        QTest::newRow("mixed line ends, blank and empty records")
            << QByteArray("ID,\xCC\xE2\xC4\xBF,\xB4\xF0\xB0\xB8\r\n1,a,b\n\n2,c,d\r,,\r3,e,f") << Read << QString() << true
            << QStringList{u"1|a|b||"_qs, u"2|c|d||"_qs, u"3|e|f||"_qs};
        // Marks are dropped wherever they stand: the second one at the start, the one inside a
        // field, so that a and b join to ab, and the one before record 2.
        QTest::newRow("byte-order marks in the middle of UTF-8")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFID,") + u"题目,答案\r\n1,a\uFEFFb,c\r\n"_qs.toUtf8() +
                   QByteArray("\xEF\xBB\xBF") + "2,d,e\r\n"
            << Read << QString() << true << QStringList{u"1|ab|c||"_qs, u"2|d|e||"_qs};
        QTest::newRow("byte-order mark in the middle of GBK")
            << QByteArray("ID,\xCC\xE2\xC4\xBF,\xB4\xF0\xB0\xB8\r\n1,\xEF\xBB\xBF,x\r\n") << int(WorkbookRead::CannotOpen)
            << u"第 2 行：有不是GBK文字的字节"_qs << true << QStringList{};
        QTest::newRow("no ID column") << gbk::encode(u"题目,答案,备注\r\n甲,乙,丙\r\n"_qs) << Read << QString() << false
                                      << QStringList{u"|甲|乙||"_qs};
        // A fault anywhere discards the whole file, so no rows are returned even if some were read
        // before it.
        QTest::newRow("quote left open") << gbk::encode(u"ID,题目,答案\r\n1,\"开,x\r\n2,b,c\r\n"_qs)
                                         << int(WorkbookRead::CannotOpen) << u"第 2 行：双引号没有配对结束"_qs << true
                                         << QStringList{};
        QTest::newRow("no 答案") << gbk::encode(u"ID,题目\r\n1,a\r\n"_qs) << int(WorkbookRead::MissingColumns)
                                << u"缺少：答案"_qs << true << QStringList{};
        // hasIdColumn is true here although nothing was read: false is reported only for a file
        // whose names were found without ID among them.
        QTest::newRow("empty file") << QByteArray() << int(WorkbookRead::MissingColumns) << u"文件是空的"_qs << true
                                    << QStringList{};
    }
    void csv()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        QFETCH(QString, cause);
        QFETCH(bool, hasId);
        QFETCH(QStringList, rows);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The suffix is in capitals to show that the kind of file is chosen without regard to
        // case.
        const QString path = dir.filePath(u"题库.CSV"_qs);
        QVERIFY(writeFile(path, bytes));
        const WorkbookRead read = readSpreadsheet(path);
        // For good files the expected cause is empty, and contains() is then true for any text;
        // the status check below is what proves the success.
        QVERIFY2(read.cause.contains(cause), qPrintable(read.cause));
        QCOMPARE(int(read.status), status);
        QCOMPARE(read.hasIdColumn, hasId);
        QCOMPARE(joined(read.rows), rows);
    }

    // The .xls reader itself still wants an ID column; only .xlsx and .csv do without.
    void xlsStillNeedsId()
    {
        const WorkbookRead read = readSpreadsheet(workbook("no_answer_column", ".xls"));
        QCOMPARE(read.status, WorkbookRead::MissingColumns);
    }

    // .xls files are read in the reader process; what comes back is what reading them here
    // gives.
    void xlsReadApartAsHere_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("questions") << u"import_questions"_qs;
        QTest::newRow("reordered columns") << u"reordered"_qs;
        QTest::newRow("a column missing") << u"no_answer_column"_qs;
        QTest::newRow("no sheet1") << u"no_sheet1"_qs;
    }
    void xlsReadApartAsHere()
    {
        QFETCH(QString, name);
        const QString path = workbook(name.toUtf8().constData(), ".xls");
        const WorkbookRead here = readWorkbook(path);
        // Status, cause, missing columns, ID flag and rows are compared one by one, for failures
        // as well as good files, since each of them has to survive the way through the reply.
        const WorkbookRead apart = readSpreadsheet(path);
        QCOMPARE(apart.status, here.status);
        QCOMPARE(apart.cause, here.cause);
        QCOMPARE(apart.missingColumns, here.missingColumns);
        QCOMPARE(apart.hasIdColumn, here.hasIdColumn);
        QCOMPARE(joined(apart.rows), joined(here.rows));
    }

    // A cell longer than FreeXL reads reliably is refused apart too. It is not compared with a
    // read in this process: on such a cell FreeXL converts memory it never wrote, so whether it
    // hands back the garbled string or fails to open the file changes from run to run. Either
    // way the workbook is refused.
    void xlsCellTooLongReadApart()
    {
        const WorkbookRead apart = readSpreadsheet(workbook("long_cell", ".xls"));
        QCOMPARE(apart.status, WorkbookRead::CannotOpen);
        const QStringList refusals{u"工作簿中有单元格的文字超过4000个字，无法可靠读取"_qs, u"文件已损坏"_qs};
        QVERIFY2(refusals.contains(apart.cause), qPrintable(apart.cause));
    }

    // A workbook that crashes FreeXL (found by fuzzing) costs the reader process, and the user
    // gets a message.
    void xlsThatCrashesTheLibrary()
    {
        // Getting as far as the comparison is part of the test: a crash in this process would end
        // the whole run.
        const WorkbookRead read = readSpreadsheet(QStringLiteral(YZ_TEST_DAMAGED "/freexl_crash.xls"));
        QCOMPARE(read.status, WorkbookRead::CannotOpen);
        QCOMPARE(read.cause, u"文件已损坏"_qs);
    }

    // The second argument names the reader program, so a path that does not exist stands for one
    // that fails to start. Only the beginning of the cause is compared.
    void readerThatCannotStart()
    {
        const WorkbookRead read =
            readWorkbookApart(workbook("import_questions", ".xls"), QDir::temp().filePath(u"no-such-reader"_qs));
        QCOMPARE(read.status, WorkbookRead::CannotOpen);
        QVERIFY2(read.cause.startsWith(u"无法启动读取程序"_qs), qPrintable(read.cause));
    }

    // A reply cut short or with bytes after it is no reply.
    void damagedReply_data()
    {
        // A cut of 0 or more drops that many bytes from the end, and -1 means that only the first
        // 10 bytes are kept.
        QTest::addColumn<int>("cut");
        QTest::addColumn<QByteArray>("tail");
        QTest::newRow("cut in the rows") << 7 << QByteArray();
        QTest::newRow("cut in the header") << -1 << QByteArray();
        QTest::newRow("bytes after it") << 0 << QByteArray("x");
    }
    void damagedReply()
    {
        QFETCH(int, cut);
        QFETCH(QByteArray, tail);
        WorkbookRead read;
        read.status = WorkbookRead::Read;
        read.rows = {{u"1"_qs, u"题"_qs, u"答"_qs, {}, u"t"_qs}, {u"2"_qs, u"题二"_qs, u"答二"_qs, {}, {}}};
        const QByteArray whole = encodeWorkbookRead(read);
        WorkbookRead back;
        // The undamaged reply must decode first, or the refusal below would prove nothing about
        // the damage.
        QVERIFY(decodeWorkbookRead(whole, &back));
        QCOMPARE(joined(back.rows), joined(read.rows));
        // For example, 7 takes the last seven bytes off, while 0 with the tail x leaves the reply
        // whole and adds one byte.
        const QByteArray damaged = (cut < 0 ? whole.left(10) : whole.left(whole.size() - cut)) + tail;
        QVERIFY(!decodeWorkbookRead(damaged, &back));
    }
};

QTEST_GUILESS_MAIN(TestSpreadsheetReader)
#include "test_spreadsheet_reader.moc"
