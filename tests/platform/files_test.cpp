/*
 * Exercises the whole-file helpers on real files in one temporary folder that Qt deletes when the
 * test object goes. The tests share that folder, so each uses file names of its own and none
 * depends on the order of the others. Content goes in through writeWholeFile and comes back
 * through readWholeFile, with the bool out-parameter telling an empty result from a failed read.
 */
#include "core/platform/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace yz;

class FilesTest : public QObject {
    Q_OBJECT

private slots:
    void existsOnlyForFiles();
    void readWholeFile();
    void writeWholeFileReplacesContent();
    void writeIntoMissingFolderFails();
    void hiddenAttributeIsHarmless();

private:
    QTemporaryDir m_dir;
};

void FilesTest::existsOnlyForFiles()
{
    const QString path = m_dir.filePath(QStringLiteral("index.ini"));
    QVERIFY(!fileExists(path));
    QVERIFY(writeWholeFile(path, ""));
    QVERIFY(fileExists(path)); // an empty file exists too
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("date")));
    QVERIFY(!fileExists(m_dir.filePath(QStringLiteral("date"))));
}

void FilesTest::readWholeFile()
{
    const QString path = m_dir.filePath(QStringLiteral("bytes.bin"));
    // The length is given because the first byte is zero: without it the array would be built as a
    // C string and come out empty.
    const QByteArray bytes("\x00\xd6\xd0\r\n\xff", 6);
    QVERIFY(writeWholeFile(path, bytes));

    bool ok = false;
    QCOMPARE(yz::readWholeFile(path, &ok), bytes);
    QVERIFY(ok);

    // Set to true first, so the check below proves that the failed read cleared it.
    ok = true;
    QVERIFY(yz::readWholeFile(m_dir.filePath(QStringLiteral("missing")), &ok).isEmpty());
    QVERIFY(!ok);
    ok = true;
    QVERIFY(yz::readWholeFile(m_dir.path(), &ok).isEmpty()); // a folder is not a file
    QVERIFY(!ok);
}

void FilesTest::writeWholeFileReplacesContent()
{
    const QString path = m_dir.filePath(QStringLiteral("replace.txt"));
    // 27 bytes, then 5: a write that did not truncate would leave the old tail behind.
    QVERIFY(writeWholeFile(path, "a much longer first content"));
    QVERIFY(writeWholeFile(path, "short"));
    QCOMPARE(yz::readWholeFile(path), QByteArray("short"));
}

void FilesTest::writeIntoMissingFolderFails()
{
    const QString path = m_dir.filePath(QStringLiteral("nowhere/file.txt"));
    QVERIFY(!writeWholeFile(path, "x"));
    QVERIFY(!QFile::exists(path));
}

void FilesTest::hiddenAttributeIsHarmless()
{
    const QString path = m_dir.filePath(QStringLiteral("tarvine.ini"));
    QVERIFY(writeWholeFile(path, "[a]\r\n"));
    QVERIFY(setHiddenAttribute(path));
    // POSIX has no hidden flag: the file keeps its name and content.
    QCOMPARE(yz::readWholeFile(path), QByteArray("[a]\r\n"));
}

QTEST_GUILESS_MAIN(FilesTest)
#include "files_test.moc"
