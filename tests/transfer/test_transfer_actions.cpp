/*
 * Drives the transfer commands of the main window from end to end: the template on the desktop,
 * the workbook and text imports, and the export. Each test builds a small question bank through
 * start(), puts files in the fixture's folder, sets the answers and file names the dialogs will
 * give, and then triggers a command or clicks the button. Afterwards it compares the boxes shown,
 * the files written, the shell calls, the lists on screen and the rows stored. The order matters:
 * answers and hooks have to be in place before the trigger, because the command runs through its
 * dialogs within that call. The fixture holds all this state and is thrown away after each test.
 */
#include "editing/editing_fixture.h"

#include "core/platform/files.h"
#include "core/platform/gbk.h"
#include "core/store/bank_backup.h"
#include "core/store/pinyin_initials.h"
#include "core/store/question_edits.h"
#include "core/transfer/export_file.h"
#include "gui/search/search_engine.h"
#include "gui/transfer/transfer_actions.h"
#include "gui/widgets/clickable_label.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

using namespace yz;
using test::ShellAction;
using test::ShellCall;

namespace {

const MessageAnswer Yes = MessageAnswer::Yes;
const MessageAnswer No = MessageAnswer::No;

// These texts are compared whole, line breaks included. This one also marks a moment for the
// onMessage hooks: rows are staged but nothing is saved yet.
const QString SaveQuestion = u"是否将此数据批量保存到数据库？\r\n\r\n注意导入模块的[ID]数字不能重复，\r\n否则将会导入失败！\r\n"
                             u"导入时切忌关闭软件或计算机，\r\n导入成功后将会有信息提示。\r\n请耐心等待！"_qs;
const QString Warning = u"注意：编辑导入模块时注意[ID][题目]和[答案]必须填写，且[ID]不能重复，其他项目可忽略不写。"_qs;
const QString TextImportQuestion =
    u"导入考题前请将要导入的文件更名为“导入.txt”文本文件后，放在本软件主程序的同一目录下，注意检查将要导入的格式是否正确。"
    u"是否继续操作导入工作？"_qs;
const QString RestartQuestion =
    u"系统已执行您的导入操作，请您重启本软件后查看是否已导入成功，是否重启本软件刷新数据库？"_qs;

// One CSV field as the text import reads it: always quoted, quotes doubled.
QString csvField(const QString &text)
{
    // replace() changes the string it is called on, hence the copy. For example, a"b becomes
    // "a""b".
    return u'"' + QString(text).replace(u'"', u"\"\""_qs) + u'"';
}

enum class Encoding { Gbk, Utf8WithMark };

// Every field is quoted, even an ID or an empty one, so a record {5, 题, 答, empty, empty} becomes
// "5","题","答","","". Only the header line goes without quotes. UTF-8 gets its mark in front, as
// the reader would otherwise take the bytes for GBK.
QByteArray importFile(const QList<QStringList> &records, Encoding encoding = Encoding::Gbk)
{
    QString text = u"ID,题目,答案,照片,首拼音\r\n"_qs;
    for (const QStringList &record : records) {
        QStringList fields;
        for (const QString &field : record)
            fields.append(csvField(field));
        text += fields.join(u',') + u"\r\n"_qs;
    }
    return encoding == Encoding::Gbk ? gbk::encode(text) : QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

void search(Program &p, const QString &text)
{
    // A line edit reports a change only when its text differs. Going through another text first
    // makes the search run again even when the same text is searched twice, as the test of the
    // reopened connection does.
    p.window.编辑框_查询->setText(u"seed"_qs);
    EditingFixture::settle();
    p.window.编辑框_查询->setText(text);
    EditingFixture::settle();
}

} // namespace

class TestTransferActions : public QObject {
    Q_OBJECT

    std::unique_ptr<EditingFixture> m_f;

    // Makes a fresh fixture with a bank of these question and answer pairs, which get the IDs 1,
    // 2, 3 and so on, and starts the program on it. The reference points into the fixture and is
    // valid until cleanup() or the next start().
    Program &start(const QList<QPair<QString, QString>> &rows)
    {
        m_f = std::make_unique<EditingFixture>();
        // QVERIFY returns without a value on failure, which a function returning a reference
        // cannot do, so a bank that cannot be made ends the run.
        if (!m_f->makeBank(rows))
            qFatal("bank not made");
        return m_f->start();
    }

private slots:
    // QTest calls this after each test and each table row, also after a failure, so no bank,
    // answers or recorded boxes carry over.
    void cleanup() { m_f.reset(); }

    // ---- the template on the desktop

    void templateToDesktop_data()
    {
        QTest::addColumn<QByteArray>("onDesktop"); // empty: no copy there yet
        QTest::addColumn<QList<MessageAnswer>>("answers");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("opened"); // "copy" or "desktop"
        QTest::newRow("first time, open it") << QByteArray() << QList{Yes} << true << false << u"copy"_qs;
        QTest::newRow("first time, show the desktop") << QByteArray() << QList{No} << true << false << u"desktop"_qs;
        // =template= stands for the bytes of the real template, which are read only in the test
        // itself.
        QTest::newRow("blank copy there") << QByteArray("=template=") << QList{Yes} << true << false << u"copy"_qs;
        // With a changed copy on the desktop the first answer goes to the question about replacing
        // it and the second to the question about opening it.
        QTest::newRow("filled copy, replace it") << QByteArray("filled in") << QList{Yes, Yes} << true << true
                                                 << u"copy"_qs;
        // Keeping the filled copy does not end the command: the second question still comes, and
        // Yes opens the user's own file.
        QTest::newRow("filled copy, keep it") << QByteArray("filled in") << QList{No, Yes} << false << true
                                              << u"copy"_qs;
    }
    void templateToDesktop()
    {
        QFETCH(QByteArray, onDesktop);
        QFETCH(QList<MessageAnswer>, answers);
        QFETCH(bool, replaced);
        QFETCH(bool, asked);
        QFETCH(QString, opened);
        Program &p = start({});
        const QByteArray blank = readWholeFile(QStringLiteral(YZ_TEMPLATE));
        QVERIFY(!blank.isEmpty());
        // The template has to lie beside the program, where the command takes it from.
        // templateMissing leaves this step out.
        QVERIFY(writeWholeFile(m_f->folder.file(TransferActions::templateName()), blank));
        const QString copy = QDir(m_f->desktopDir()).filePath(TransferActions::templateName());
        if (!onDesktop.isEmpty()) {
            QVERIFY(QDir().mkpath(m_f->desktopDir()));
            QVERIFY(writeWholeFile(copy, onDesktop == "=template=" ? blank : onDesktop));
        }
        m_f->dialogs.answers = answers;
        p.window.commands().trigger(Command::TemplateToDesktop);

        // Replaced is also true when there was no copy or a blank one, so the expected bytes are
        // the template's except where the user chose to keep the file.
        QCOMPARE(readWholeFile(copy), replaced ? blank : onDesktop);
        QCOMPARE(m_f->dialogs.shown.size(), asked ? 2 : 1);
        // Both sides are truth values: the first box must be the one about replacing exactly when
        // a changed copy was there.
        QCOMPARE(m_f->dialogs.shown.first().title == u"替换模板："_qs, asked);
        QVERIFY(m_f->dialogs.last().text.startsWith(u"已创建导入模块模板到您的电脑桌面，是否直接打开导入模板进行编辑？\r\n"_qs));
        QCOMPARE(m_f->dialogs.last().icon, MessageIcon::Question);
        // One shell call is expected in every case, either for the copy or for the desktop folder.
        const ShellCall expected{ShellAction::OpenDocument, opened == u"copy"_qs ? copy : m_f->desktopDir(), {}};
        QCOMPARE(m_f->shell.calls, QList<ShellCall>{expected});
    }

    // No template beside the program: said so, nothing copied or opened.
    void templateMissing()
    {
        Program &p = start({});
        p.window.commands().trigger(Command::TemplateToDesktop);
        QCOMPARE(m_f->dialogs.shown.size(), 1);
        QCOMPARE(m_f->dialogs.last().icon, MessageIcon::Stop);
        QVERIFY(m_f->shell.calls.isEmpty());
        QVERIFY(!QFile::exists(QDir(m_f->desktopDir()).filePath(TransferActions::templateName())));
    }

    // ---- the workbook import

    void importWorkbook()
    {
        Program &p = start({{u"一"_qs, u"1"_qs}, {u"二"_qs, u"2"_qs}, {u"三"_qs, u"3"_qs}});
        const QString folder = m_f->folder.file(u"filled"_qs);
        QVERIFY(QDir().mkpath(folder + u"/pics"_qs));
        const QString workbook = folder + u"/题库.xls"_qs;
        QVERIFY(QFile::copy(QStringLiteral(YZ_TEST_WORKBOOKS "/import_questions.xls"), workbook));
        // The length is given because the data contains zero bytes; without it the array would end
        // after the seventh byte.
        const QByteArray gif("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14);
        QVERIFY(writeWholeFile(folder + u"/pics/apple.gif"_qs, gif));
        // Imported row 12 names a file that is no picture. The row must be stored all the same,
        // with an empty picture.
        QVERIFY(writeWholeFile(folder + u"/notes.txt"_qs, "not a picture"));

        m_f->dialogs.fileNames = {workbook};
        // The warning box comes first, but it has only an OK button and uses up no answer, so this
        // Yes reaches the save question.
        m_f->dialogs.answers = {Yes};
        QStringList staged;
        // The staging list is empty again once the import is done, so its size has to be caught
        // while the save question is on screen.
        m_f->dialogs.onMessage = [&](const test::ShownMessage &m) {
            if (m.text == SaveQuestion)
                staged.append(QString::number(p.transfer->stagingList().rowCount()));
        };
        p.window.commands().trigger(Command::ImportWorkbook);

        QCOMPARE(m_f->dialogs.fileRequests.size(), 1);
        QCOMPARE(m_f->dialogs.fileRequests.first().request.directory, m_f->desktopDir());
        // The designed filter first, then the newer workbook and CSV.
        QCOMPARE(m_f->dialogs.fileRequests.first().request.filter,
                 u"excel文件(*.xls);;Excel 2007工作簿(*.xlsx);;CSV逗号分隔文件(*.csv)"_qs);
        // A list with one entry shows both that seven rows were staged and that the question came
        // just once. The seven are the 3 imported, 2 repeated and 2 invalid ones of the final box.
        QCOMPARE(staged, QStringList{u"7"_qs});
        QCOMPARE(describeShown(m_f->dialogs),
                 (QStringList{u"警告：|"_qs + Warning + u"|exclamation|ok"_qs, u"|"_qs + SaveQuestion + u"|question|yes/no"_qs,
                              u"导入：|恭喜您，数据导入成功！[ID]重复的已自动排除。\r\n\r\n本次导入 3 条，排除[ID]已存在或重复的 2 条，"
                              u"[ID]为空或不是1到2147483647之间整数的 2 条。|information|ok"_qs}));

        const QList<EditingFixture::Stored> stored = m_f->stored();
        // The three rows that were there come first, so the imported ones are at 3, 4 and 5.
        QCOMPARE(stored.size(), 6);
        QCOMPARE(stored.at(3).id, 10);
        QCOMPARE(stored.at(3).question, u"导入的第一题 牛顿"_qs);
        QCOMPARE(stored.at(3).answer, u"万有引力"_qs);
        QCOMPARE(stored.at(3).picture, gif);
        // The initials are worked out from the question, whatever the file has in that column.
        QCOMPARE(stored.at(3).initials, QuestionEdits::initialsOf(stored.at(3).question));
        QCOMPARE(stored.at(4).id, 11);
        QVERIFY(stored.at(4).picture.isEmpty());
        QCOMPARE(stored.at(5).id, 12);
        QVERIFY(stored.at(5).picture.isEmpty());

        // The lists were reloaded and the staging list emptied; the initials search finds
        // the new question at once.
        QCOMPARE(p.lists.questions.rowCount(), 6);
        QCOMPARE(p.window.标签2->text(), u" 当前题目总共：6 条"_qs);
        QCOMPARE(p.transfer->stagingList().rowCount(), 0);
        p.search->setPinyinMode();
        // The letters are the initials of 导入的第一题, a row that exists only since the import.
        search(p, u"drddyt"_qs);
        QCOMPARE(p.lists.questions.texts(), QStringList{u"导入的第一题 牛顿"_qs});
    }

    // The same workbook as .xlsx, and the same rows as .csv: the same staging, counts and box.
    void importXlsxAndCsv_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("xlsx") << u"xlsx"_qs;
        QTest::newRow("csv") << u"csv"_qs;
    }
    void importXlsxAndCsv()
    {
        QFETCH(QString, suffix);
        Program &p = start({{u"一"_qs, u"1"_qs}, {u"二"_qs, u"2"_qs}, {u"三"_qs, u"3"_qs}});
        const QString file = m_f->folder.file(u"题库."_qs + suffix);
        if (suffix == u"xlsx"_qs) {
            QVERIFY(QFile::copy(QStringLiteral(YZ_TEST_WORKBOOKS "/import_questions.xlsx"), file));
        } else {
            // The seven rows cover each outcome: 10, 11 and 12 are imported, 2 is in the bank
            // already, the second 10 repeats one in the file, and an empty ID and abc are invalid.
            // The columns stand in another order and the lines end in CR LF, LF and CR. The
            // initials given as wrong must not be used.
            QVERIFY(writeWholeFile(file, gbk::encode(u"题目,ID,照片,答案,首拼音\r\n导入的第一题 牛顿,10,,万有引力,wrong\r\n"
                                                     u"撞了已有的ID,2,,x,\r\n导入的第二题,11,,答二,\n文件里重复,10,,x,\r"
                                                     u"没有ID,,,x,\r\nID不是数字,abc,,x,\r\n照片不是图片,12,notes.txt,答,\r\n"_qs)));
        }
        m_f->dialogs.fileNames = {file};
        m_f->dialogs.answers = {Yes};
        // -1 stays if the save question never comes, so that is told apart from an empty staging
        // list.
        int staged = -1;
        m_f->dialogs.onMessage = [&](const test::ShownMessage &m) {
            if (m.text == SaveQuestion)
                staged = p.transfer->stagingList().rowCount();
        };
        p.window.commands().trigger(Command::ImportWorkbook);
        QCOMPARE(staged, 7);
        QCOMPARE(describeShown(m_f->dialogs).last(),
                 u"导入：|恭喜您，数据导入成功！[ID]重复的已自动排除。\r\n\r\n本次导入 3 条，排除[ID]已存在或重复的 2 条，"
                 u"[ID]为空或不是1到2147483647之间整数的 2 条。|information|ok"_qs);
        const QList<EditingFixture::Stored> stored = m_f->stored();
        QCOMPARE(stored.size(), 6);
        QCOMPARE(stored.at(3).id, 10);
        QCOMPARE(stored.at(3).question, u"导入的第一题 牛顿"_qs);
        QCOMPARE(stored.at(4).answer, u"答二"_qs);
        QCOMPARE(p.lists.questions.rowCount(), 6);
        // An import that stores rows leaves exactly one copy of the bank behind.
        QCOMPARE(BankBackup::list(m_f->bankFile()).size(), 1);
    }

    // Without an ID column, .xlsx and .csv rows get new IDs from the bank, and the box says so.
    void importWithoutIdColumn_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("xlsx") << u"xlsx"_qs;
        QTest::newRow("csv") << u"csv"_qs;
    }
    void importWithoutIdColumn()
    {
        QFETCH(QString, suffix);
        Program &p = start({{u"一"_qs, u"1"_qs}, {u"二"_qs, u"2"_qs}});
        const QString file = m_f->folder.file(u"外来题库."_qs + suffix);
        if (suffix == u"xlsx"_qs) {
            QVERIFY(QFile::copy(QStringLiteral(YZ_TEST_WORKBOOKS "/xlsx_no_id.xlsx"), file));
        } else {
            // The mark makes the text read as UTF-8. The third row has an answer but no question
            // and is the one left out of the count.
            QVERIFY(writeWholeFile(file, QByteArray(QByteArray("\xEF\xBB\xBF") +
                                             u"题目,答案,照片\n没有ID列的第一题,答一,\n没有ID列的第二题,答二,\n"
                                             u",只有答案没有题目,\n没有ID列的第三题,3,\n"_qs.toUtf8())));
        }
        m_f->dialogs.fileNames = {file};
        m_f->dialogs.answers = {Yes};
        p.window.commands().trigger(Command::ImportWorkbook);
        QCOMPARE(describeShown(m_f->dialogs).last(),
                 u"导入：|恭喜您，数据导入成功！[ID]重复的已自动排除。\r\n\r\n本次导入 3 条，排除[题目]为空的 1 条。"
                 u"\r\n\r\n文件的第一行没有[ID]列，导入的题目已由题库自动编排新的[ID]。|information|ok"_qs);
        const QList<EditingFixture::Stored> stored = m_f->stored();
        QCOMPARE(stored.size(), 5);
        // The bank held IDs 1 and 2, so the three rows get 3, 4 and 5. The row left out takes no
        // number, or the last would be 6.
        QCOMPARE(stored.at(2).id, 3);
        QCOMPARE(stored.at(2).question, u"没有ID列的第一题"_qs);
        QCOMPARE(stored.at(4).id, 5);
        QCOMPARE(stored.at(4).answer, u"3"_qs);
        QCOMPARE(stored.at(4).initials, QuestionEdits::initialsOf(stored.at(4).question));
        QCOMPARE(p.lists.questions.rowCount(), 5);
    }

    // A damaged .xlsx is named with its cause; nothing is staged, copied or stored.
    void damagedXlsx()
    {
        Program &p = start({{u"一"_qs, u"1"_qs}});
        const QString file = m_f->folder.file(u"坏的.xlsx"_qs);
        const QByteArray whole = readWholeFile(QStringLiteral(YZ_TEST_WORKBOOKS "/import_questions.xlsx"));
        // A zip ends with a record of at least 22 bytes that leads to its directory. Taking 30
        // bytes off removes that record and some of the directory before it.
        QVERIFY(writeWholeFile(file, whole.left(whole.size() - 30)));
        m_f->dialogs.fileNames = {file};
        m_f->dialogs.answers = {Yes};
        p.window.commands().trigger(Command::ImportWorkbook);
        // These are the warning and the failure. The Yes set above stays unused, as the save
        // question must not come.
        QCOMPARE(m_f->dialogs.shown.size(), 2);
        QCOMPARE(m_f->dialogs.last().title, u"失败："_qs);
        QVERIFY(m_f->dialogs.last().text.startsWith(u"excel数据库打开失败\r\n"_qs));
        QVERIFY(m_f->dialogs.last().text.contains(u".xlsx"_qs));
        QCOMPARE(p.transfer->stagingList().rowCount(), 0);
        QCOMPARE(m_f->stored().size(), 1);
        QVERIFY(BankBackup::list(m_f->bankFile()).isEmpty());
    }

    // Declining the save keeps the bank as it was and the rows staged; the next import
    // starts with an empty staging list.
    void declinedSaveKeepsStagedRows()
    {
        Program &p = start({{u"一"_qs, u"1"_qs}});
        m_f->dialogs.fileNames = {QStringLiteral(YZ_TEST_WORKBOOKS "/import_questions.xls")};
        m_f->dialogs.answers = {No};
        p.window.commands().trigger(Command::ImportWorkbook);
        // All seven are staged, not just the three that could be stored: repeated and invalid IDs
        // are sorted out when saving.
        QCOMPARE(p.transfer->stagingList().rowCount(), 7);
        QCOMPARE(m_f->stored().size(), 1);
        QCOMPARE(m_f->dialogs.shown.size(), 2);
        // Sections count from 0, so this is the heading of the fifth column.
        QCOMPARE(p.window.超级列表框1->model()->headerData(4, Qt::Horizontal).toString(), u"首拼音"_qs);

        // No file is chosen this time, so the rows left from the first import can only have gone
        // because the list was emptied.
        m_f->dialogs.fileNames = {};
        m_f->dialogs.answers = {No};
        p.window.commands().trigger(Command::ImportWorkbook);
        QCOMPARE(p.transfer->stagingList().rowCount(), 0);
    }

    // A cancelled dialog still leads to the save question; saving nothing is said as such.
    void cancelledDialogSavesNothing()
    {
        Program &p = start({{u"一"_qs, u"1"_qs}});
        // No file name is set, which stands for a cancelled dialog; the Yes is for the save
        // question that still follows.
        m_f->dialogs.answers = {Yes};
        p.window.commands().trigger(Command::ImportWorkbook);
        QCOMPARE(describeShown(m_f->dialogs).mid(1),
                 (QStringList{u"|"_qs + SaveQuestion + u"|question|yes/no"_qs,
                              u"导入：|没有导入任何数据：没有可导入的题目。|exclamation|ok"_qs}));
        QCOMPARE(m_f->stored().size(), 1);
        QCOMPARE(p.lists.questions.rowCount(), 1);
    }

    // Not a workbook, or not one laid out as the template: said so, nothing staged, no save
    // question, and the bank still answers.
    void unreadableWorkbook_data()
    {
        QTest::addColumn<QString>("workbook");
        // The fixture's folder does not exist yet while the table is built, so text marks the case
        // whose file the test writes itself.
        QTest::newRow("text file") << u"text"_qs;
        QTest::newRow("no ID column") << QStringLiteral(YZ_TEST_WORKBOOKS "/no_answer_column.xls");
    }
    void unreadableWorkbook()
    {
        QFETCH(QString, workbook);
        Program &p = start({{u"牛顿定律"_qs, u"1"_qs}});
        if (workbook == u"text"_qs) {
            // The fetched value is a copy local to this test, so it can be replaced by the real
            // path.
            workbook = m_f->folder.file(u"bad.xls"_qs);
            QVERIFY(writeWholeFile(workbook, "ID,题目,答案\r\n1,a,b\r\n"));
        }
        m_f->dialogs.fileNames = {workbook};
        m_f->dialogs.answers = {Yes};
        p.window.commands().trigger(Command::ImportWorkbook);
        QCOMPARE(m_f->dialogs.shown.size(), 2);
        QCOMPARE(m_f->dialogs.last().title, u"失败："_qs);
        QVERIFY(m_f->dialogs.last().text.startsWith(u"excel数据库打开失败\r\n"_qs));
        QCOMPARE(m_f->dialogs.last().icon, MessageIcon::Stop);
        QCOMPARE(p.transfer->stagingList().rowCount(), 0);
        // The failed import must leave the main connection open; the search then shows that it
        // still answers.
        QVERIFY(p.外部数据库1.isOpen());
        search(p, u"牛顿"_qs);
        QCOMPARE(p.lists.questions.rowCount(), 1);
    }

    // ---- the text import

    void textImportDeclined()
    {
        Program &p = start({{u"一"_qs, u"1"_qs}});
        QVERIFY(writeWholeFile(m_f->folder.file(u"导入.txt"_qs), importFile({{u"5"_qs, u"题"_qs, u"答"_qs, {}, {}}})));
        const QByteArray before = readWholeFile(m_f->bankFile());
        // No answer was set, and the question then counts as declined. The file is valid, so only
        // that keeps it from being imported.
        p.window.按钮6->click();
        QCOMPARE(describeShown(m_f->dialogs),
                 QStringList{u"文件导入到数据库：|"_qs + TextImportQuestion + u"|question|yes/no"_qs});
        // Comparing the whole file byte for byte also rules out changes that would not show in the
        // stored questions.
        QCOMPARE(readWholeFile(m_f->bankFile()), before);
    }

    // A file that cannot be imported is named with the line at fault, and nothing of it is
    // stored; there is no restart question.
    void textImportRefused_data()
    {
        QTest::addColumn<QByteArray>("content"); // "<folder>": a folder of that name; "<none>": no file
        QTest::addColumn<QString>("says");
        QTest::newRow("no file") << QByteArray("<none>") << u"找不到文件"_qs;
        QTest::newRow("a folder") << QByteArray("<folder>") << u"文件夹"_qs;
        QTest::newRow("bad third line") << gbk::encode(u"ID,题目,答案\r\n7,好的,答\r\n8,\"坏的,答\r\n"_qs)
                                        << u"第 3 行："_qs;
    }
    void textImportRefused()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, says);
        Program &p = start({{u"一"_qs, u"1"_qs}});
        const QString file = m_f->folder.file(u"导入.txt"_qs);
        if (content == "<folder>")
            QVERIFY(QDir().mkpath(file));
        else if (content != "<none>")
            QVERIFY(writeWholeFile(file, content));
        // The first Yes starts the import. The second would agree to a restart, so a restart
        // question that wrongly came would show in `ended`.
        m_f->dialogs.answers = {Yes, Yes};
        bool ended = false;
        // The real function would end the test program, so it is replaced before the click.
        p.endProcess = [&ended] { ended = true; };
        p.window.按钮6->click();
        QCOMPARE(m_f->dialogs.shown.size(), 2);
        QCOMPARE(m_f->dialogs.last().icon, MessageIcon::Stop);
        QVERIFY2(m_f->dialogs.last().text.contains(says), qPrintable(m_f->dialogs.last().text));
        QVERIFY(m_f->dialogs.last().text.contains(QDir::toNativeSeparators(file)));
        QVERIFY(!ended);
        QCOMPARE(m_f->stored().size(), 1);
        // A file that is refused costs no copy of the bank.
        QVERIFY(BankBackup::list(m_f->bankFile()).isEmpty());
    }

    void importsCopyTheBankFirst_data()
    {
        QTest::addColumn<bool>("workbook"); // or the text file
        QTest::addColumn<bool>("goOn");     // false: no copy could be made and the user said No
        QTest::newRow("workbook") << true << true;
        QTest::newRow("workbook, stopped") << true << false;
        QTest::newRow("text file") << false << true;
        QTest::newRow("text file, stopped") << false << false;
    }
    // Both imports copy the bank before they store anything; without a copy and without the
    // user's Yes they store nothing.
    void importsCopyTheBankFirst()
    {
        QFETCH(bool, workbook);
        QFETCH(bool, goOn);
        Program &p = start({{u"一"_qs, u"1"_qs}});
        QStringList asked;
        if (!goOn) {
            // Stands for a copy that failed and a user who then said No: false tells the import to
            // stop. The name of the operation is kept to check which import asked. In the other
            // cases the program's own function stays in place.
            p.backUpBeforeChange = [&asked](const QString &operation) {
                asked.append(operation);
                return false;
            };
        }
        if (workbook) {
            const QString file = m_f->folder.file(u"题库.xls"_qs);
            QVERIFY(QFile::copy(QStringLiteral(YZ_TEST_WORKBOOKS "/import_questions.xls"), file));
            m_f->dialogs.fileNames = {file};
            m_f->dialogs.answers = {Yes};
            p.window.commands().trigger(Command::ImportWorkbook);
        } else {
            QVERIFY(writeWholeFile(m_f->folder.file(u"导入.txt"_qs), importFile({{u"5"_qs, u"题"_qs, u"答"_qs, {}, {}}})));
            // Yes to the import and No to the restart question after it. When the import is
            // stopped the second answer is not needed.
            m_f->dialogs.answers = {Yes, No};
            p.window.按钮6->click();
        }
        const QStringList copies = BankBackup::list(m_f->bankFile());
        if (!goOn) {
            // One entry means that the import asked once and did not go on to ask again.
            QCOMPARE(asked, QStringList{workbook ? u"导入数据"_qs : u"导入题库"_qs});
            QVERIFY(copies.isEmpty());
            QCOMPARE(m_f->stored().size(), 1);
            return;
        }
        QCOMPARE(copies.size(), 1);
        // The copy is opened like a bank, with the same password, and its first question is read
        // to show that it is a usable bank with the earlier content. Result columns count from 1.
        StatementChannel copy;
        QVERIFY(copy.open(copies.first(), m_f->password()));
        QCOMPARE(copy.query(u"select 题目 from 考题信息"_qs).text(1), u"一"_qs);
        QVERIFY(m_f->stored().size() > 1);
    }

    // Yes to the restart ends the program after its notice.
    void textImportRestart()
    {
        Program &p = start({});
        QVERIFY(writeWholeFile(m_f->folder.file(u"导入.txt"_qs), importFile({{u"5"_qs, u"题"_qs, u"答"_qs, {}, {}}})));
        m_f->dialogs.answers = {Yes, Yes};
        // A counter and not a flag, since the end must be asked for exactly once.
        int ended = 0;
        p.endProcess = [&ended] { ++ended; };
        p.window.按钮6->click();
        // The first box, the question before the import, is left out of the comparison.
        QCOMPARE(describeShown(m_f->dialogs).mid(1),
                 (QStringList{u"重启软件：|"_qs + RestartQuestion + u"|question|yes/no"_qs,
                              u"提示：|由于本软件禁止重复运行，请您手动另外启动一下本软件，谢谢！|information|ok"_qs}));
        QCOMPARE(ended, 1);
        // The bank was empty, so the one question is the imported one: it is stored before the
        // program ends.
        QCOMPARE(m_f->stored().size(), 1);
    }

    // The text import writes on a connection of its own while the lists keep what they
    // showed; a failed workbook import after it must not make the searches forget it.
    void searchFindsTextImportAfterFailedWorkbook()
    {
        Program &p = start({{u"牛顿定律"_qs, u"1"_qs}});
        search(p, u"牛顿"_qs);
        QCOMPARE(p.lists.questions.rowCount(), 1);
        QVERIFY(writeWholeFile(m_f->folder.file(u"导入.txt"_qs),
                               importFile({{u"20"_qs, u"文本导入的题甲"_qs, u"答"_qs, {}, {}},
                                           {u"21"_qs, u"文本导入的题乙"_qs, u"答"_qs, {}, {}}})));
        // No to the restart keeps the program running with lists that do not show the two new
        // questions yet.
        m_f->dialogs.answers = {Yes, No};
        p.window.按钮6->click();
        QCOMPARE(p.lists.questions.rowCount(), 1); // not refreshed, as the restart question says

        const QString bad = m_f->folder.file(u"bad.xls"_qs);
        QVERIFY(writeWholeFile(bad, "not a workbook"));
        m_f->dialogs.fileNames = {bad};
        p.window.commands().trigger(Command::ImportWorkbook);
        // Both new questions must be found although the lists were never reloaded after the text
        // import and the workbook failed in between.
        search(p, u"文本导入"_qs);
        QCOMPARE(p.lists.questions.texts(), (QStringList{u"文本导入的题甲"_qs, u"文本导入的题乙"_qs}));
    }

    // The main connection closed and opened again while other connections wrote: the
    // reopened connection counts anew, and once its counters reach the values the lists were
    // loaded at, the in-memory copy must still not take itself for current.
    void reopenedConnectionIsNotTakenForCurrent()
    {
        Program &p = start({{u"牛顿定律"_qs, u"1"_qs}});
        search(p, u"牛顿"_qs);
        // Taken after the search, when the in-memory copy has been filled. The check below makes
        // sure that it counts as current at this stamp; otherwise the test would show nothing.
        const ChangeStamp loaded = p.scan.changeStamp();
        QVERIFY(p.scan.mirror().isFreshAt(loaded));
        p.外部数据库1.close();
        QVERIFY(p.外部数据库1.open(m_f->bankFile(), EditingFixture::password()));
        int added = 0;
        // Looks at the two counters alone, because the test is about them being equal again while
        // the data behind them is not.
        const auto countersMet = [&] {
            const ChangeStamp now = p.scan.changeStamp();
            return now.totalChanges == loaded.totalChanges && now.dataVersion == loaded.dataVersion;
        };
        // Brings the counters back to the loaded values one insert at a time. If the loaded change
        // count were 2 and the reopened one 0, the main connection would write twice and the other
        // connection after that, until the data version matches. The bound of 20 ends the loop if
        // a counter runs past its target and can never meet it.
        while (!countersMet() && added < 20) {
            // The main connection's own writes move its change count, the others' its data version.
            StatementChannel &writer =
                p.scan.changeStamp().totalChanges < loaded.totalChanges ? p.外部数据库1 : m_f->bank;
            // Each new question contains 牛顿 and a number of its own, so the final search has to
            // find the first question and all the added ones.
            QVERIFY(writer.execute(u"insert into 考题信息 (题目, 答案) values (?, 'x')"_qs,
                                   {u"牛顿第%1定律"_qs.arg(++added)}));
        }
        QVERIFY2(countersMet(), "the reopened connection's counters never met the loaded ones");
        // Had the counters matched at once, nothing would have been written and an outdated copy
        // could not show.
        QVERIFY(added > 0);
        // The same text as before, so a copy wrongly taken for current would give one row and not
        // 1 + added.
        search(p, u"牛顿"_qs);
        QCOMPARE(p.lists.questions.rowCount(), 1 + added);
    }

    // The sample bank through the text file into an empty bank and out again by export. The
    // file is UTF-8, as some sample texts (a² + b²) have no GBK form.
    void sampleBankRoundTrip()
    {
        StatementChannel sample;
        QVERIFY(sample.open(QStringLiteral(YZ_TEST_SAMPLE_BANK), EditingFixture::password()));
        QList<QStringList> records;
        RecordSet r = sample.query(u"select ID, 题目, 答案 from 考题信息 order by ID"_qs);
        // Each record gets initials that are deliberately out of date, so that the check further
        // down can tell computed initials from copied ones.
        for (; r.hasRecord(); r.moveNext())
            records.append({QString::number(r.integer(1)), r.text(2), r.text(3), QString(), u"旧的首拼音"_qs});
        r.close();
        sample.close();
        // Guards against a sample bank that is nearly empty and would make the round trip pass
        // with little tested.
        QVERIFY(records.size() > 100);
        const auto hasInside = [&records](const QString &mark) {
            return std::any_of(records.cbegin(), records.cend(),
                               [&mark](const QStringList &x) { return x.at(1).contains(mark) || x.at(2).contains(mark); });
        };
        // The sample must really contain quotes, line breaks and commas, the characters that need
        // quoting in the file.
        QVERIFY(hasInside(u"\""_qs) && hasInside(u"\n"_qs) && hasInside(u","_qs));

        Program &p = start({});
        QVERIFY(writeWholeFile(m_f->folder.file(u"导入.txt"_qs), importFile(records, Encoding::Utf8WithMark)));
        m_f->dialogs.answers = {Yes, No};
        p.window.按钮6->click();
        const QList<EditingFixture::Stored> stored = m_f->stored();
        QCOMPARE(stored.size(), records.size());
        for (qsizetype i = 0; i < stored.size(); ++i) {
            // Both lists are in the order of the IDs, so the same index means the same question.
            // The IDs of the file are kept, not numbered anew.
            QCOMPARE(QString::number(stored.at(i).id), records.at(i).at(0));
            QCOMPARE(stored.at(i).question, records.at(i).at(1));
            QCOMPARE(stored.at(i).answer, records.at(i).at(2));
            QCOMPARE(stored.at(i).initials, QuestionEdits::initialsOf(records.at(i).at(1)));
        }

        // The text import leaves the lists as they were, and the export writes what they show, so
        // they are loaded again first.
        p.results.reloadAll();
        const QString exported = m_f->folder.file(u"题库.xls"_qs);
        m_f->dialogs.fileNames = {exported};
        p.window.commands().trigger(Command::Export);
        // The expected bytes come from exportBlock itself, so this checks which questions are
        // exported, their order and their content. The layout of a block is spelled out in
        // exportThreeRows.
        QByteArray expected;
        for (const EditingFixture::Stored &s : stored)
            expected += exportBlock(s.question, s.answer, pinyinInitials(QStringView(s.question)));
        QCOMPARE(readWholeFile(exported), expected);
    }

    // ---- export

    // A search of three questions exports exactly their three blocks.
    void exportThreeRows()
    {
        Program &p = start({{u"牛顿第一定律"_qs, u"惯性"_qs},
                            {u"化学式"_qs, u"H2O"_qs},
                            {u"牛顿第二定律"_qs, u"F=ma"_qs},
                            {u"牛顿第三定律"_qs, u"作用力与\r\n反作用力"_qs}});
        search(p, u"牛顿"_qs);
        QCOMPARE(p.lists.questions.rowCount(), 3);
        const QString path = m_f->folder.file(u"三题.xls"_qs);
        // The old file is far longer than the three blocks, so leftover bytes would show if it
        // were not cut to the new length.
        QVERIFY(writeWholeFile(path, QByteArray(5000, 'x')));
        m_f->dialogs.fileNames = {path};
        p.window.commands().trigger(Command::Export);
        QCOMPARE(m_f->dialogs.fileRequests.first().request.filter, u"文本文件(*.xls)"_qs);
        QCOMPARE(m_f->dialogs.fileRequests.first().request.defaultSuffix, u"xls"_qs);
        QCOMPARE(describeShown(m_f->dialogs),
                 QStringList{u"恭喜你：|数据库已全部成功导出到您指定的目录中！|information|ok"_qs});
        // Despite the .xls name the export is plain GBK text. 化学式 is missing because only the
        // questions listed by the search are written, and the line break inside the third answer
        // is kept.
        QCOMPARE(readWholeFile(path),
                 gbk::encode(u"题目：牛顿第一定律\r\n答案：惯性\r\n首拼音：nddydl\r\n\r\n"
                             u"题目：牛顿第二定律\r\n答案：F=ma\r\n首拼音：nddedl\r\n\r\n"
                             u"题目：牛顿第三定律\r\n答案：作用力与\r\n反作用力\r\n首拼音：nddsdl\r\n\r\n"));
    }

    void exportCancelledOrRefused_data()
    {
        QTest::addColumn<QString>("target"); // relative to the program folder; empty: cancelled
        QTest::newRow("cancelled") << QString();
        QTest::newRow("folder not there") << u"没有这个文件夹/题库.xls"_qs;
        QTest::newRow("a folder as the file") << u"date"_qs;
    }
    void exportCancelledOrRefused()
    {
        QFETCH(QString, target);
        Program &p = start({{u"一"_qs, u"1"_qs}});
        // An empty name stands for a cancelled dialog. The other targets are paths where no file
        // can be written.
        m_f->dialogs.fileNames = {target.isEmpty() ? QString() : m_f->folder.file(target)};
        p.window.commands().trigger(Command::Export);
        if (target.isEmpty()) {
            // Cancelling is silent, neither success nor failure is announced, while a refused path
            // gives exactly one box.
            QVERIFY(m_f->dialogs.shown.isEmpty());
            return;
        }
        QCOMPARE(m_f->dialogs.shown.size(), 1);
        QCOMPARE(m_f->dialogs.last().title, u"导出失败："_qs);
        QCOMPARE(m_f->dialogs.last().icon, MessageIcon::Stop);
    }
};

// These tests build real windows and widgets, so they need the full application object, unlike
// tests that only use the core.
QTEST_MAIN(TestTransferActions)
#include "test_transfer_actions.moc"
