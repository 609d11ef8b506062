/*
 * Checks that settings values live in the program folder's file and nowhere else. Each test makes
 * a folder of its own, writes through a Settings object or straight into the file, then compares
 * what readValue returns or the exact bytes on disk. The byte comparisons fix the GBK encoding,
 * the line ends and the order of sections. The last test covers a folder that cannot be written,
 * where the failure has to reach both the caller and the registered callback.
 */
#include "core/platform/gbk.h"
#include "core/settings/settings.h"
#include "support/temp_program_folder.h"

#include <QFile>
#include <QTest>

using namespace yz;

namespace {

// Opened without the Text flag, so \r\n arrives as it is on disk. A file that cannot be opened
// gives an empty array, which then fails the comparison with the expected text.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class SettingsValueTest : public QObject {
    Q_OBJECT

private slots:
    void freshFolderReadsEmpty();
    void roundTripThroughTheFile();
    void readsGoToTheFileEachTime();
    void writeKeepsForeignKeys();
    void failedWriteIsReported();
};

void SettingsValueTest::freshFolderReadsEmpty()
{
    const test::TempProgramFolder temp;
    const Settings settings(temp.folder());
    QVERIFY(settings.readValue(QStringLiteral("界面模式"), QStringLiteral("简约模式")).isEmpty());
    // Reading a missing value must not create the file.
    QVERIFY(!QFile::exists(temp.folder().settingsFile()));
}

void SettingsValueTest::roundTripThroughTheFile()
{
    const test::TempProgramFolder temp;
    const Settings settings(temp.folder());
    settings.writeValue(QStringLiteral("禁止编辑"), QStringLiteral("禁止"), QStringLiteral("非"));
    settings.writeValue(QStringLiteral("编辑框答案背景颜色"), QStringLiteral("颜色"),
                        QStringLiteral("紫色色"));

    // A second object over the same folder sees the values: they live in the file only.
    const Settings again(temp.folder());
    QCOMPARE(again.readValue(QStringLiteral("禁止编辑"), QStringLiteral("禁止")), QStringLiteral("非"));
    QCOMPARE(again.readValue(QStringLiteral("编辑框答案背景颜色"), QStringLiteral("颜色")),
             QStringLiteral("紫色色"));
    // The file name is spelled out here, while the other tests ask settingsFile() for it, so this
    // is the check that pins the name. A new file gets \r\n line ends and its sections in the
    // order they were written.
    QCOMPARE(contentOf(temp.file(QStringLiteral("tarvine.ini"))),
             gbk::encode(u"[禁止编辑]\r\n禁止=非\r\n[编辑框答案背景颜色]\r\n颜色=紫色色\r\n"));
}

void SettingsValueTest::readsGoToTheFileEachTime()
{
    const test::TempProgramFolder temp;
    const Settings settings(temp.folder());
    settings.writeValue(QStringLiteral("关键字的长度"), QStringLiteral("长度"), QStringLiteral("4"));
    QCOMPARE(settings.readValue(QStringLiteral("关键字的长度"), QStringLiteral("长度")), QStringLiteral("4"));

    QFile file(temp.folder().settingsFile());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(gbk::encode(u"[关键字的长度]\r\n长度=8\r\n"));
    // Closing flushes the buffered bytes; before that the read below could still find an empty
    // file.
    file.close();
    // The same object returned 4 a moment ago, so a cached value would show here.
    QCOMPARE(settings.readValue(QStringLiteral("关键字的长度"), QStringLiteral("长度")), QStringLiteral("8"));
}

void SettingsValueTest::writeKeepsForeignKeys()
{
    const test::TempProgramFolder temp;
    // Bare \n line ends and a foreign value, purple, both differ from what the program writes for
    // itself. The write below may change 真 to 假 and nothing else.
    const QByteArray before = gbk::encode(u"[编辑框题目背景颜色]\n颜色=purple\n[气泡提示]\n提示=真\n");
    QFile file(temp.folder().settingsFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(before);
    file.close();

    Settings(temp.folder())
        .writeValue(QStringLiteral("气泡提示"), QStringLiteral("提示"), QStringLiteral("假"));
    QCOMPARE(contentOf(temp.folder().settingsFile()),
             gbk::encode(u"[编辑框题目背景颜色]\n颜色=purple\n[气泡提示]\n提示=假\n"));
}

void SettingsValueTest::failedWriteIsReported()
{
    // The parent folder does not exist, so the settings file cannot be created.
    Settings settings(ProgramFolder(QStringLiteral("/nonexistent/砚舟")));
    QStringList reported;
    settings.onWriteFailure([&](const QString &file) { reported << file; });
    QVERIFY(!settings.writeValue(QStringLiteral("输入模式"), QStringLiteral("模式"), QStringLiteral("只读")));
    // The refused value must not linger in memory and be read back as if it had been stored.
    QVERIFY(settings.readValue(QStringLiteral("输入模式"), QStringLiteral("模式")).isEmpty());
    // Exactly one report, with the full path of the file.
    QCOMPARE(reported, QStringList{settings.folder().settingsFile()});

    // A write that lands reports nothing.
    const test::TempProgramFolder temp;
    Settings writable(temp.folder());
    writable.onWriteFailure([&](const QString &file) { reported << file; });
    QVERIFY(writable.writeValue(QStringLiteral("输入模式"), QStringLiteral("模式"), QStringLiteral("只读")));
    // Both callbacks append to the same list, so it still holds just the one entry from the failed
    // write.
    QCOMPARE(reported.size(), 1);
}

QTEST_GUILESS_MAIN(SettingsValueTest)
#include "settings_value_test.moc"
