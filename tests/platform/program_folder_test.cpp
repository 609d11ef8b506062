/*
 * Checks how the paths of the program's files are built from one folder, how that folder is found
 * for the running executable, and the temporary folder used in its place by tests. The path rows
 * use plain string comparison and need no such folder on disk.
 */
#include "core/platform/program_folder.h"
#include "support/temp_program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace yz;

class ProgramFolderTest : public QObject {
    Q_OBJECT

private slots:
    void filePaths_data();
    void filePaths();
    void executableFolder();
    void temporaryFolderHasDate();
};

void ProgramFolderTest::filePaths_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("clean");

    QTest::newRow("plain") << QStringLiteral("/opt/砚舟") << QStringLiteral("/opt/砚舟");
    QTest::newRow("trailing slash") << QStringLiteral("/opt/砚舟/") << QStringLiteral("/opt/砚舟");
    // The ".." is resolved before any file name is appended, so the derived paths are clean too.
    QTest::newRow("dot-dot") << QStringLiteral("/opt/x/../砚舟") << QStringLiteral("/opt/砚舟");
}

void ProgramFolderTest::filePaths()
{
    QFETCH(QString, folder);
    QFETCH(QString, clean);
    const ProgramFolder program(folder);
    QCOMPARE(program.path(), clean);
    QCOMPARE(program.settingsFile(), clean + QStringLiteral("/tarvine.ini"));
    QCOMPARE(program.bankFile(), clean + QStringLiteral("/date/考题信息数据库.kvt"));
    QCOMPARE(program.file(QStringLiteral("index.ini")), clean + QStringLiteral("/index.ini"));
}

void ProgramFolderTest::executableFolder()
{
    // The folder of the executable, whatever the current directory is.
    const QString before = QDir::currentPath();
    // Moves away from the starting directory, so a result taken from the current directory would
    // normally differ. It is restored before the comparison, which returns on failure.
    QVERIFY(QDir::setCurrent(QDir::tempPath()));
    const ProgramFolder program = ProgramFolder::ofExecutable();
    QDir::setCurrent(before);
    QCOMPARE(program.path(), QFileInfo(QCoreApplication::applicationFilePath()).absolutePath());
}

void ProgramFolderTest::temporaryFolderHasDate()
{
    QString path;
    {
        // The block ends the life of the object; its path is copied out first for the check
        // afterwards.
        const test::TempProgramFolder temp;
        QVERIFY(temp.isValid());
        path = temp.path();
        QVERIFY(QFileInfo(temp.folder().file(QStringLiteral("date"))).isDir());
        QCOMPARE(QFileInfo(temp.folder().bankFile()).absolutePath(), path + QStringLiteral("/date"));
    }
    QVERIFY(!QFileInfo::exists(path)); // gone with the object
}

QTEST_GUILESS_MAIN(ProgramFolderTest)
#include "program_folder_test.moc"
