/*
 * Pins down the one-line script format that carries a text to the speech host, and the function
 * that writes such a script and opens it. One table drives both directions: line() is compared
 * with the exact bytes, and parse() has to read the same output back. A second table damages valid
 * scripts in small ways that parse() must refuse. The speakThroughScript() tests work in a
 * temporary program folder with a RecordingShell, whose list of calls shows what was opened.
 */
#include "core/platform/files.h"
#include "core/voice/speech_script.h"
#include "support/fakes.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTest>

using namespace yz;
using namespace yz::test;

namespace {

// Spelled out here instead of being taken from speech_script, so a change of the format there
// makes these tests fail. It ends with the opening quote of the literal.
const QByteArray Beginning("CreateObject(\"SAPI.SpVoice\").Speak \"");

// Adds only the frame. The caller supplies GBK bytes with quotes already doubled, which also lets
// parseRefuses_data() build malformed scripts.
QByteArray script(const QByteArray &literal)
{
    return Beginning + literal + '"';
}

} // namespace

class TestSpeechScript : public QObject {
    Q_OBJECT

private slots:
    // The exact bytes of a script, and the text a reader of those bytes gets back.
    void line_data()
    {
        // "spoken" differs from "text" where writing loses something, as with line ends and
        // characters that GBK lacks.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("spoken");

        QTest::newRow("plain") << u"你好 ok"_qs << script("\xC4\xE3\xBA\xC3 ok") << u"你好 ok"_qs;
        // Four quotes in the text become eight in the literal; the closing quote comes from
        // script().
        QTest::newRow("quotes doubled")
            << u"\"a\" \"\""_qs << script("\"\"a\"\" \"\"\"\"") << u"\"a\" \"\""_qs;
        // CR and LF are replaced one by one, so a CR LF pair leaves two spaces.
        QTest::newRow("line ends become spaces")
            << u"a\r\nb\rc\nd"_qs << script("a  b c d") << u"a  b c d"_qs;
        // An empty text still makes a valid script, and parse() has to return an empty string for
        // it, not nullopt.
        QTest::newRow("empty") << QString() << script("") << QString();
        QTest::newRow("10,000 characters")
            << QString(10000, u'题') << script(QByteArray("\xCC\xE2").repeated(10000))
            << QString(10000, u'题');
        // The emoji is two UTF-16 units but becomes a single question mark.
        QTest::newRow("outside GBK") << u"a😀b"_qs << script("a?b") << u"a?b"_qs;
        QTest::newRow("control characters")
            << u"a\tb\x01\x1b\x7f"_qs << script("a\tb\x01\x1b\x7f") << u"a\tb\x01\x1b\x7f"_qs;
        // A quote then a colon would end the string and start a statement, were the quote
        // not doubled.
        QTest::newRow("quote and colon") << u"x\": CreateObject(\"WScript.Shell\").Run \"y"_qs
                                         << script("x\"\": CreateObject(\"\"WScript.Shell\"\").Run \"\"y")
                                         << u"x\": CreateObject(\"WScript.Shell\").Run \"y"_qs;
    }
    void line()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(speech_script::line(text), bytes);
    }

    // Both tests share the rows; this one ignores the "bytes" column.
    void parseReadsWhatLineWrites_data() { line_data(); }
    void parseReadsWhatLineWrites()
    {
        QFETCH(QString, text);
        QFETCH(QString, spoken);
        const std::optional<QString> parsed = speech_script::parse(speech_script::line(text));
        QVERIFY(parsed.has_value());
        QCOMPARE(*parsed, spoken);
    }

    void parseRefuses_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("trailing LF") << QByteArray(script("a") + '\n');
        QTest::newRow("trailing CR LF") << QByteArray(script("a") + "\r\n");
        QTest::newRow("trailing space") << QByteArray(script("a") + ' ');
        QTest::newRow("LF inside") << script("a\nb");
        QTest::newRow("CR inside") << script("a\rb");
        QTest::newRow("second statement")
            << QByteArray(script("a") + " : CreateObject(\"WScript.Shell\").Run \"x\"");
        QTest::newRow("unpaired quote") << script("a\"b");
        QTest::newRow("no closing quote") << QByteArray(Beginning + "abc");
        // The last byte is a quote, but it is the opening one and must not count as the closing
        // one too.
        QTest::newRow("only the beginning") << Beginning;
        QTest::newRow("another beginning") << QByteArray("CreateObject(\"WScript.Shell\").Run \"x\"");
        // VBScript ignores case in names; parse() does not, and accepts the exact beginning only.
        QTest::newRow("other case") << QByteArray("createobject(\"SAPI.SpVoice\").Speak \"a\"");
        QTest::newRow("leading space") << QByteArray(' ' + script("a"));
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF" + script("a"));
        // 0x81 can start a two-byte GBK character, but 0x7F cannot finish one.
        QTest::newRow("invalid GBK") << script("\x81\x7F");
        // The byte after the lead byte is the script's closing quote, 0x22, which is no valid
        // second byte, so the character is incomplete.
        QTest::newRow("lead byte before the closing quote") << script("a\x81");
        QTest::newRow("empty file") << QByteArray();
    }
    void parseRefuses()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!speech_script::parse(bytes).has_value());
    }

    void speakWritesTheLineAndOpensIt_data()
    {
        QTest::addColumn<QByteArray>("old");
        QTest::newRow("no old script") << QByteArray();
        // Far longer than the new script, so any tail left by a write that does not truncate would
        // show in the comparison.
        QTest::newRow("longer old script") << script(QByteArray(5000, 'x'));
    }
    void speakWritesTheLineAndOpensIt()
    {
        QFETCH(QByteArray, old);
        TempProgramFolder temp;
        QVERIFY(temp.isValid());
        const QString path = temp.file(u"timu.vbs"_qs);
        if (!old.isEmpty()) {
            QVERIFY(writeWholeFile(path, old));
        }
        RecordingShell shell;

        QVERIFY(speakThroughScript(temp.folder(), shell, u"timu.vbs"_qs, u"题目\"一\""_qs));

        bool ok = false;
        QCOMPARE(readWholeFile(path, &ok), speech_script::line(u"题目\"一\""_qs));
        QVERIFY(ok);
        // Exactly one call is expected, with the script's full path.
        const QList<ShellCall> expected{{ShellAction::OpenDocument, path, {}}};
        QVERIFY(shell.calls == expected);
    }

    // Tests may run as root, where permissions stop no write; a folder where the script
    // should be, or a missing program folder, stops it for everyone.
    void speakReportsAFailedWrite_data()
    {
        QTest::addColumn<bool>("folderInTheWay");
        QTest::newRow("a folder of the script's name") << true;
        QTest::newRow("program folder missing") << false;
    }
    void speakReportsAFailedWrite()
    {
        QFETCH(bool, folderInTheWay);
        TempProgramFolder temp;
        QVERIFY(temp.isValid());
        ProgramFolder folder = temp.folder();
        if (folderInTheWay) {
            QVERIFY(QDir(temp.path()).mkdir(u"daan.vbs"_qs));
        } else {
            folder = ProgramFolder(temp.file(u"gone"_qs));
        }
        RecordingShell shell;

        QVERIFY(!speakThroughScript(folder, shell, u"daan.vbs"_qs, u"答案"_qs));

        // After a failed write nothing may be opened, or the shell would be given a path without
        // the new text.
        QVERIFY(shell.calls.isEmpty());
        // The folder in the way must survive the attempt; in the other row no such folder may
        // appear.
        QCOMPARE(QFileInfo(temp.file(u"daan.vbs"_qs)).isDir(), folderInTheWay);
    }

    void speakRefusesANameOutsideTheFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << u"../a.vbs"_qs;
        // On Linux a backslash is an ordinary character in a file name, yet this name has to be
        // refused too.
        QTest::newRow("parent, backslash") << u"..\\a.vbs"_qs;
        QTest::newRow("subfolder") << u"date/a.vbs"_qs;
    }
    void speakRefusesANameOutsideTheFolder()
    {
        QFETCH(QString, name);
        TempProgramFolder temp;
        QVERIFY(temp.isValid());
        // The program folder one level down, with its own "date", so a name that climbs out
        // or reaches down would have somewhere to land.
        QVERIFY(QDir(temp.path()).mkpath(u"program/date"_qs));
        const ProgramFolder folder(temp.file(u"program"_qs));
        RecordingShell shell;

        QVERIFY(!speakThroughScript(folder, shell, name, u"你好"_qs));

        QVERIFY(shell.calls.isEmpty());
        // Searches the whole temporary tree, hidden files included, so a script written beside or
        // below the program folder is found. The directories made above do not count.
        QDirIterator files(temp.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        QVERIFY2(!files.hasNext(), qPrintable(files.hasNext() ? files.next() : QString()));
    }
};

QTEST_GUILESS_MAIN(TestSpeechScript)
#include "test_speech_script.moc"
