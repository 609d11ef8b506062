/*
 * Checks an INI reader and writer on GBK files by comparing whole files byte for byte. A test puts
 * raw bytes on disk without the class under test, lets IniFile read or write one key, then looks
 * at the file again with a plain QFile. Reads must be tolerant of spacing, case, quotes and
 * damaged lines, while writes may touch one line only and must leave the old file intact when they
 * fail. Every test function and data row starts without the settings file, since init() removes
 * it.
 */
#include "core/platform/gbk.h"
#include "core/platform/ini_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace yz;

namespace {

QByteArray g(const QString &text)
{
    return gbk::encode(text);
}

// The marker text makes a file that cannot be opened differ from an empty one, so a missing file
// fails the comparison instead of passing as no content.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QByteArray("<unreadable>");
    }
    return file.readAll();
}

// Sets up a file without going through IniFile. The QFile closes as it goes out of scope, so the
// bytes are on disk before the test opens the file again.
bool put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A file such as the program finds after a few runs and a hand edit: a comment, a key
// the program does not know, blank lines between sections.
QByteArray fixture(const QByteArray &eol)
{
    // The data rows replace pieces of this text literally, so they depend on its details: the
    // spaces around one '=', the blank line after the first section, the empty last value and the
    // final line break.
    return g(QStringLiteral("; 用户的注释")) + eol + g(QStringLiteral("[界面模式]")) + eol +
           g(QStringLiteral("简约模式=是")) + eol + g(QStringLiteral("旧的键 = 保留")) + eol + eol +
           g(QStringLiteral("[字体大小设置]")) + eol + g(QStringLiteral("字体=四号")) + eol + eol +
           QByteArray("[password]") + eol + QByteArray("is=") + eol;
}

} // namespace

class IniFileTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void newFileIsGbkWithCrlf();
    void missingReadsEmpty_data();
    void missingReadsEmpty();
    void readsLikeWindows_data();
    void readsLikeWindows();
    void writeChangesOnlyItsLine_data();
    void writeChangesOnlyItsLine();
    void unreadableNamesAreRefused_data();
    void unreadableNamesAreRefused();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void fullDiskKeepsOldFile();
    void damagedFileKeepsItsOtherLines_data();
    void damagedFileKeepsItsOtherLines();
    void largeFileIsReadAnewOnceChanged();

private:
    // Lives as long as the test object, so files under other names and subfolders stay from one
    // test to the next.
    QTemporaryDir m_dir;
    QString m_path;
};

// Qt Test calls this before every test function and every data row. The result of remove() is
// ignored because there is often no file to remove.
void IniFileTest::init()
{
    QVERIFY(m_dir.isValid());
    m_path = m_dir.filePath(QStringLiteral("tarvine.ini"));
    QFile::remove(m_path);
}

// Two writes through one object: the first creates the file, the second finds its section missing
// and appends it. No blank line is put between the sections, and both values must then be readable
// through the same object.
void IniFileTest::newFileIsGbkWithCrlf()
{
    const IniFile ini(m_path);
    QVERIFY(ini.write(QStringLiteral("界面模式"), QStringLiteral("简约模式"), QStringLiteral("是")));
    QVERIFY(ini.write(QStringLiteral("关键字的长度"), QStringLiteral("长度"), QStringLiteral("10")));

    QCOMPARE(contentOf(m_path),
             g(QStringLiteral("[界面模式]\r\n简约模式=是\r\n[关键字的长度]\r\n长度=10\r\n")));
    QCOMPARE(ini.read(QStringLiteral("界面模式"), QStringLiteral("简约模式")), QStringLiteral("是"));
    QCOMPARE(ini.read(QStringLiteral("关键字的长度"), QStringLiteral("长度")), QStringLiteral("10"));
}

void IniFileTest::missingReadsEmpty_data()
{
    QTest::addColumn<QByteArray>("content"); // "<none>" for no file at all
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");

    QTest::newRow("no file") << QByteArray("<none>") << QStringLiteral("界面模式")
                             << QStringLiteral("简约模式");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("界面模式") << QStringLiteral("简约模式");
    QTest::newRow("no section") << fixture("\r\n") << QStringLiteral("开启翻译") << QStringLiteral("开翻译");
    // The name asked for is the tail of a key that exists, so the match has to cover the whole
    // name.
    QTest::newRow("no key") << fixture("\r\n") << QStringLiteral("界面模式") << QStringLiteral("模式");
    // The key exists, but under the font section; the search must stop where its own section ends.
    QTest::newRow("key of another section")
        << fixture("\n") << QStringLiteral("界面模式") << QStringLiteral("字体");
    QTest::newRow("empty names") << fixture("\n") << QString() << QString();
}

void IniFileTest::missingReadsEmpty()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    if (content != "<none>") {
        QVERIFY(put(m_path, content));
    }
    const QString value = IniFile(m_path).read(section, key);
    QVERIFY(value.isEmpty());
}

// Content is given as text and encoded to GBK by the test, so these rows show how characters, not
// raw bytes, are interpreted. An empty expected value means that the lookup must find nothing.
void IniFileTest::readsLikeWindows_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QString sec = QStringLiteral("S");
    QTest::newRow("plain") << QStringLiteral("[S]\nk=v\n") << sec << QStringLiteral("k")
                           << QStringLiteral("v");
    // Blanks go from around the section name, the key and the value, but the one inside "v w"
    // stays.
    QTest::newRow("blanks around everything") << QStringLiteral("  [ S ]  \r\n \t k \t=  v w \t\r\n") << sec
                                              << QStringLiteral("k") << QStringLiteral("v w");
    QTest::newRow("ascii case ignored") << QStringLiteral("[PassWord]\nIS=x\n") << QStringLiteral("password")
                                        << QStringLiteral("is") << QStringLiteral("x");
    // Only ASCII letters are folded. A general Unicode case comparison would treat these two
    // full-width letters as equal and find the key.
    QTest::newRow("full-width letters keep case")
        << QStringLiteral("[Ｓ]\nk=v\n") << QStringLiteral("ｓ") << QStringLiteral("k") << QString();
    QTest::newRow("quotes dropped") << QStringLiteral("[S]\nk=\"a b\"\n") << sec << QStringLiteral("k")
                                    << QStringLiteral("a b");
    QTest::newRow("single quotes dropped")
        << QStringLiteral("[S]\nk='ab'\n") << sec << QStringLiteral("k") << QStringLiteral("ab");
    // Quotes are dropped as a pair only; a lone opening quote belongs to the value.
    QTest::newRow("unbalanced quote kept")
        << QStringLiteral("[S]\nk=\"ab\n") << sec << QStringLiteral("k") << QStringLiteral("\"ab");
    // The line splits at its first '=', so the second one is part of the value.
    QTest::newRow("value holds =") << QStringLiteral("[S]\nk=a=b\n") << sec << QStringLiteral("k")
                                   << QStringLiteral("a=b");
    QTest::newRow("first of two keys")
        << QStringLiteral("[S]\nk=1\nk=2\n") << sec << QStringLiteral("k") << QStringLiteral("1");
    // The second [S] does hold k, but a repeated section is not searched, so the result is empty.
    QTest::newRow("only first section searched")
        << QStringLiteral("[S]\na=1\n[T]\n[S]\nk=2\n") << sec << QStringLiteral("k") << QString();
    QTest::newRow("comment is not a key")
        << QStringLiteral("[S]\n;k=1\n") << sec << QStringLiteral(";k") << QString();
    QTest::newRow("key before any section")
        << QStringLiteral("k=1\n[S]\n") << sec << QStringLiteral("k") << QString();
    // U+3000 counts as white space for QString::trimmed(), so trimming here has to be limited to
    // ASCII blanks.
    QTest::newRow("full-width space is text")
        << QStringLiteral("[S]\nk=　是　\n") << sec << QStringLiteral("k") << QStringLiteral("　是　");
    QTest::newRow("last line without break")
        << QStringLiteral("[S]\nk=末") << sec << QStringLiteral("k") << QStringLiteral("末");
    // 0xB05D ends with the byte of ']': the header must be read as characters, not bytes.
    QTest::newRow("trail byte like ]") << QStringLiteral("[\u7669节]\n键=值\n") << QStringLiteral("\u7669节")
                                       << QStringLiteral("键") << QStringLiteral("值");
    QTest::newRow("names trimmed on lookup") << QStringLiteral("[S]\nk=v\n") << QStringLiteral(" S ")
                                             << QStringLiteral("\tk") << QStringLiteral("v");
}

void IniFileTest::readsLikeWindows()
{
    QFETCH(QString, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QVERIFY(put(m_path, g(content)));
    QCOMPARE(IniFile(m_path).read(section, key), expected);
}

// Each row gives the complete file before and after. The first group runs once with CRLF and once
// with LF, because added lines must use the line break the file already has.
void IniFileTest::writeChangesOnlyItsLine_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    for (const QByteArray &eol : {QByteArray("\r\n"), QByteArray("\n")}) {
        const char *tag = eol.size() == 2 ? "crlf" : "lf";
        const QByteArray base = fixture(eol);
        // The fixture is copied first because QByteArray::replace() changes the array it is called
        // on, and the later rows need it unchanged.
        QTest::addRow("%s: existing key", tag)
            << base << QStringLiteral("界面模式") << QStringLiteral("简约模式") << QStringLiteral("否")
            << QByteArray(base).replace(g(QStringLiteral("简约模式=是")), g(QStringLiteral("简约模式=否")));
        // Only the text after the '=' and its space is exchanged, so "旧的键 = 保留" becomes "旧的键 = 新".
        QTest::addRow("%s: spacing of the line kept", tag)
            << base << QStringLiteral("界面模式") << QStringLiteral("旧的键") << QStringLiteral("新")
            << QByteArray(base).replace(g(QStringLiteral("旧的键 = 保留")), g(QStringLiteral("旧的键 = 新")));
        // The existing line is found and keeps its lower-case spelling; neither a second section
        // nor a second key appears.
        QTest::addRow("%s: key matched ignoring case", tag)
            << base << QStringLiteral("PASSWORD") << QStringLiteral("IS") << QStringLiteral("$argon2id$x")
            << QByteArray(base).replace("is=", "is=$argon2id$x");
        // The new line goes straight after the last key of the section, ahead of the blank line
        // that separates it from the next one.
        QTest::addRow("%s: new key at end of a middle section", tag)
            << base << QStringLiteral("界面模式") << QStringLiteral("新键") << QStringLiteral("值")
            << QByteArray(base).replace(
                   QByteArray(g(QStringLiteral("旧的键 = 保留")) + eol),
                   QByteArray(g(QStringLiteral("旧的键 = 保留")) + eol + g(QStringLiteral("新键=值")) + eol));
        QTest::addRow("%s: new section at the end", tag)
            << base << QStringLiteral("开启翻译") << QStringLiteral("开翻译") << QStringLiteral("开")
            << base + g(QStringLiteral("[开启翻译]")) + eol + g(QStringLiteral("开翻译=开")) + eol;
        // An empty value keeps the line with its key and '='; it does not delete the key.
        QTest::addRow("%s: empty value", tag)
            << base << QStringLiteral("字体大小设置") << QStringLiteral("字体") << QString()
            << QByteArray(base).replace(g(QStringLiteral("字体=四号")), g(QStringLiteral("字体=")));
    }
    // The unfinished last line is closed with CRLF, as used earlier in the file, before the new
    // key follows. Without that the result would be "k=1n=2".
    QTest::newRow("no final line break, new key")
        << QByteArray("[a]\r\nk=1") << QStringLiteral("a") << QStringLiteral("n") << QStringLiteral("2")
        << QByteArray("[a]\r\nk=1\r\nn=2\r\n");
    QTest::newRow("no final line break, new section")
        << QByteArray("[a]\nk=1") << QStringLiteral("b") << QStringLiteral("n") << QStringLiteral("2")
        << QByteArray("[a]\nk=1\n[b]\nn=2\n");
    // Replacing the last line adds no line break where there was none.
    QTest::newRow("no final line break, existing key")
        << QByteArray("[a]\nk=1") << QStringLiteral("a") << QStringLiteral("k") << QStringLiteral("22")
        << QByteArray("[a]\nk=22");
    // A line without '=' still counts as the key. It is rewritten as a whole, so its indentation
    // is not kept.
    QTest::newRow("bare key gets a value")
        << QByteArray("[a]\n  k  \n") << QStringLiteral("a") << QStringLiteral("k") << QStringLiteral("v")
        << QByteArray("[a]\nk=v\n");
    // The three bytes after x= must come through unchanged, which a write that decoded and
    // re-encoded the whole file could not promise.
    QTest::newRow("unreadable bytes elsewhere survive")
        << QByteArray("[a]\nk=1\n[b]\nx=\xff\x80\x81\n") << QStringLiteral("a") << QStringLiteral("k")
        << QStringLiteral("2") << QByteArray("[a]\nk=2\n[b]\nx=\xff\x80\x81\n");
}

void IniFileTest::writeChangesOnlyItsLine()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    QVERIFY(put(m_path, before));

    // One object does both the write and the read, so the read must show the new value and not
    // anything remembered from before.
    const IniFile ini(m_path);
    QVERIFY(ini.write(section, key, value));
    QCOMPARE(contentOf(m_path), after);
    QCOMPARE(ini.read(section, key), value);
}

// Names and values that would not read back as given, or would change the structure of the file.
// The write has to report failure and leave every byte alone.
void IniFileTest::unreadableNamesAreRefused_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    // Written as it stands, this value would end its own line and open a section [x].
    QTest::newRow("line break in value")
        << QStringLiteral("a") << QStringLiteral("k") << QStringLiteral("1\r\n[x]");
    QTest::newRow("line break in key")
        << QStringLiteral("a") << QStringLiteral("k\nj") << QStringLiteral("1");
    // Read back, this line would split at the first '=' into key k and value "j=1".
    QTest::newRow("= in key") << QStringLiteral("a") << QStringLiteral("k=j") << QStringLiteral("1");
    QTest::newRow("] in section") << QStringLiteral("a]b") << QStringLiteral("k") << QStringLiteral("1");
    // Names are trimmed, so two blanks amount to no name at all.
    QTest::newRow("empty section") << QStringLiteral("  ") << QStringLiteral("k") << QStringLiteral("1");
    QTest::newRow("empty key") << QStringLiteral("a") << QString() << QStringLiteral("1");
    // A line starting with ';' is read as a comment, so the key could never be found again.
    QTest::newRow("comment key") << QStringLiteral("a") << QStringLiteral(";k") << QStringLiteral("1");
}

void IniFileTest::unreadableNamesAreRefused()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QByteArray before("[a]\r\nk=0\r\n");
    QVERIFY(put(m_path, before));
    QVERIFY(!IniFile(m_path).write(section, key, value));
    QCOMPARE(contentOf(m_path), before);
}

void IniFileTest::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("missing folder") << false;
    QTest::newRow("read-only folder") << true;
}

void IniFileTest::failedWriteKeepsOldFile()
{
    QFETCH(bool, readOnlyFolder);
    // The write must not create the missing folder, so afterwards there is still no file.
    if (!readOnlyFolder) {
        const QString path = m_dir.filePath(QStringLiteral("gone/tarvine.ini"));
        QVERIFY(!IniFile(path).write(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("1")));
        QVERIFY(!QFile::exists(path));
        return;
    }
    if (geteuid() == 0) {
        QSKIP("folder permissions do not bind the superuser; the full-disk case covers this run");
    }
    const QString folder = m_dir.filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/tarvine.ini");
    const QByteArray before("[a]\r\nk=0\r\n");
    QVERIFY(put(path, before));
    // Takes away the right to add or rename entries in the folder. The file itself stays writable,
    // so a writer that overwrote it in place would succeed and fail this test.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const bool written = IniFile(path).write(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("1"));
    // The rights come back before the checks: a failed QVERIFY returns at once, and the temporary
    // folder could not be emptied while this one is locked.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!written);
    QCOMPARE(contentOf(path), before);
}

void IniFileTest::fullDiskKeepsOldFile()
{
    // A file-size limit makes the write of the new content fail half-way, as a full disk would.
    const QByteArray before = fixture("\r\n");
    QVERIFY(put(m_path, before));

    // Exceeding the limit raises SIGXFSZ, which ends the process by default. Once it is ignored,
    // the write call returns an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again afterwards. The 600 characters
    // below take 1200 bytes in GBK, far beyond the 16 bytes of room left over the old size.
    small.rlim_cur = static_cast<rlim_t>(before.size() + 16);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = IniFile(m_path).write(QStringLiteral("界面模式"), QStringLiteral("简约模式"),
                                               QString(600, QChar(u'长')));
    // The limit holds for the whole process, so it is lifted before any check can return early.
    setrlimit(RLIMIT_FSIZE, &saved);

    QVERIFY(!written);
    QCOMPARE(contentOf(m_path), before);
    // No temporary file is left behind either.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("tarvine.ini")});
}

void IniFileTest::damagedFileKeepsItsOtherLines_data()
{
    QTest::addColumn<QByteArray>("damage"); // put between the sections of the fixture
    QTest::addColumn<bool>("hitsKey");      // the damage holds a 字体 of its own, read first

    QByteArray binary(4096, '\0');
    // A fixed seed gives the same 4096 bytes on every run. The top byte of the state is used
    // because the low bits of such a generator repeat after short cycles.
    quint32 state = 12345;
    for (char &byte : binary) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 24);
    }
    QTest::newRow("invalid GBK line") << QByteArray("\x81\x20\xff\xfe\x80=\xa1") << false;
    // 0x7F is not a valid second byte. The damage brings its own section header, so this section
    // comes before the intact one.
    QTest::newRow("invalid GBK value") << g(QStringLiteral("[字体大小设置]\r\n字体=")) + QByteArray("\x81\x7f\xff") << true;
    QTest::newRow("binary") << binary << false;
    // The line has no break of its own; the CRLF at the start of the tail ends it.
    QTest::newRow("100 MB line") << QByteArray(100 * 1024 * 1024, 'x') << false;
    QTest::newRow("100 MB key line") << g(QStringLiteral("[字体大小设置]\r\n字体=")) + QByteArray(100 * 1024 * 1024, '1')
                                     << true;
}

// Damage in one part of the file neither hides the other keys nor is lost by a write: the
// written line changes and every other byte, damaged or not, stays as it was.
void IniFileTest::damagedFileKeepsItsOtherLines()
{
    QFETCH(QByteArray, damage);
    QFETCH(bool, hitsKey);
    const QByteArray head = g(QStringLiteral("; 注释\r\n[界面模式]\r\n简约模式=是\r\n"));
    // Starts with a line break so that [password] begins a line of its own, whatever the damage
    // ends with.
    const QByteArray tail = g(QStringLiteral("\r\n[password]\r\nis=\r\n"));
    // The damage sits before the first 字体 the reader would otherwise find, when it has one.
    const QByteArray before = head + damage + tail + g(QStringLiteral("[字体大小设置]\r\n字体=四号\r\n"));
    QVERIFY(put(m_path, before));
    const IniFile ini(m_path);
    QCOMPARE(ini.read(QStringLiteral("界面模式"), QStringLiteral("简约模式")), QStringLiteral("是"));
    QCOMPARE(ini.read(QStringLiteral("password"), QStringLiteral("is")), QString());
    const QString size = ini.read(QStringLiteral("字体大小设置"), QStringLiteral("字体"));
    if (!hitsKey)
        QCOMPARE(size, QStringLiteral("四号"));
    else
        QVERIFY(size != QStringLiteral("四号")); // the first section of a name is the one read

    QVERIFY(ini.write(QStringLiteral("界面模式"), QStringLiteral("简约模式"), QStringLiteral("否")));
    QCOMPARE(ini.read(QStringLiteral("界面模式"), QStringLiteral("简约模式")), QStringLiteral("否"));
    QByteArray expected = before;
    const QByteArray line = g(QStringLiteral("简约模式=是"));
    // Both lines are 11 bytes long, so the positions of everything behind them stay the same.
    expected.replace(expected.indexOf(line), line.size(), g(QStringLiteral("简约模式=否")));
    QVERIFY(contentOf(m_path) == expected);

    // A key after the damage can be written and read back too.
    QVERIFY(ini.write(QStringLiteral("password"), QStringLiteral("is"), QStringLiteral("x")));
    QCOMPARE(ini.read(QStringLiteral("password"), QStringLiteral("is")), QStringLiteral("x"));
    const QByteArray after = contentOf(m_path);
    // head.size() is still right after the first write because 是 and 否 take two bytes each.
    // Everything up to the end of the damage must match; what follows has changed by the second
    // write.
    QVERIFY(after.startsWith(expected.left(head.size() + damage.size())));
}

// The lines of a large file are kept between reads only while the file is the same: a change
// in place by another program is seen at the next read.
void IniFileTest::largeFileIsReadAnewOnceChanged()
{
    const QByteArray before = QByteArray(2 * 1024 * 1024, 'x') + g(QStringLiteral("\r\n[字体大小设置]\r\n字体=四号\r\n"));
    QVERIFY(put(m_path, before));
    const IniFile ini(m_path);
    QCOMPARE(ini.read(QStringLiteral("字体大小设置"), QStringLiteral("字体")), QStringLiteral("四号"));
    // Asked twice with the file untouched, so the second answer may come from lines kept since the
    // first.
    QCOMPARE(ini.read(QStringLiteral("字体大小设置"), QStringLiteral("字体")), QStringLiteral("四号"));
    // File times are as fine as the system's clock tick; the change comes a few ticks later.
    QTest::qSleep(50);
    {
        // ReadWrite opens the file without truncating it. The inner block closes it, so the new
        // bytes have reached the disk before the next read.
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Steps back 6 bytes from the end: 4 for 四号 and 2 for the line break. The replacement is
        // also 4 bytes, so the file size stays equal and cannot give the change away.
        QVERIFY(file.seek(before.size() - g(QStringLiteral("四号\r\n")).size()));
        QVERIFY(file.write(g(QStringLiteral("五号"))) == 4);
    }
    QCOMPARE(ini.read(QStringLiteral("字体大小设置"), QStringLiteral("字体")), QStringLiteral("五号"));
    // Also writes after the outside change, and the read that follows must not return either
    // earlier value.
    QVERIFY(ini.write(QStringLiteral("字体大小设置"), QStringLiteral("字体"), QStringLiteral("小四")));
    QCOMPARE(ini.read(QStringLiteral("字体大小设置"), QStringLiteral("字体")), QStringLiteral("小四"));
}

QTEST_GUILESS_MAIN(IniFileTest)
#include "ini_file_test.moc"
