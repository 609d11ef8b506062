#include "core/platform/files.h"
#include "core/voice/speech_script.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace yz;

namespace {

// A crash leaves exitCode at -1, which passes neither the "== 0" nor the "> 0" checks below, so a
// crashing host does not count as one that refused a script.
struct Run {
    int exitCode = -1;
    QString errorText;
};

Run runLangdu(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(YZ_TEST_LANGDU), arguments);
    process.waitForFinished(120000);
    Run run;
    if (process.exitStatus() == QProcess::NormalExit) {
        run.exitCode = process.exitCode();
    }
    // QProcess buffers the child's output on this side, so it can still be read after the child
    // has ended.
    run.errorText = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// A stand-in espeak-ng (shell built-ins only, PATH holds nothing else) that writes down its
// arguments, one a line, and then what came on its standard input.
QString writeRecordingEspeak(const QTemporaryDir &dir, const QString &record)
{
    const QString bin = dir.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    const QString program = bin + QStringLiteral("/espeak-ng");
    const QByteArray text = "#!/bin/sh\n"
                            "{ printf '%s\\n' \"$@\"\n"
                            "  while IFS= read -r l || [ -n \"$l\" ]; do printf '%s' \"$l\"; done\n"
                            "} > '" +
                            record.toUtf8() + "'\n";
    // The file needs its execute bit before it can be started. On failure the result is empty, and
    // callers check that before using it as PATH.
    if (!writeWholeFile(program, text) ||
        !QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        return {};
    }
    return bin;
}

} // namespace

class TestSpeechHost : public QObject {
    Q_OBJECT

private slots:
    // The real espeak-ng, into a file: the WAV must hold sound, not silence.
    void speaksIntoAWavFile()
    {
        const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
        QVERIFY2(!sox.isEmpty(), "sox is needed to measure the speech");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString script = dir.filePath(QStringLiteral("timu.vbs"));
        const QString wav = dir.filePath(QStringLiteral("out.wav"));
        QVERIFY(writeWholeFile(script, speech_script::line(QStringLiteral("你好，今天考\"物理\"。"))));

        // The system environment is kept so that the host can find the real espeak-ng.
        const Run run =
            runLangdu({QStringLiteral("--wav"), wav, script}, QProcessEnvironment::systemEnvironment());
        QVERIFY2(run.exitCode == 0, qPrintable(run.errorText));

        QProcess stat;
        // "-n" is sox's null output: nothing is written, and "stat" prints its figures on standard
        // error, which is why that stream is read below.
        stat.start(sox, {wav, QStringLiteral("-n"), QStringLiteral("stat")});
        QVERIFY(stat.waitForFinished(60000));
        QCOMPARE(stat.exitCode(), 0);
        const QString report = QString::fromUtf8(stat.readAllStandardError());
        // sox also reports an "RMS delta", so the word "amplitude" has to be part of the match.
        const QRegularExpressionMatch rms =
            QRegularExpression(QStringLiteral("RMS\\s+amplitude:\\s*([0-9.]+)")).match(report);
        QVERIFY2(rms.hasMatch(), qPrintable(report));
        // The amplitude is a fraction of full scale. A silent file reports 0.000000 and fails;
        // 0.05 would pass.
        QVERIFY2(rms.captured(1).toDouble() > 0.001, qPrintable(report));
    }

    void refusesAnythingButOneScriptLine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray line = speech_script::line(QStringLiteral("你好"));
        // Every row starts from a valid line, so a refusal can only come from what was added to it
        // or from its size.
        QTest::newRow("second statement")
            << QByteArray(line + " : CreateObject(\"WScript.Shell\").Run \"calc\"");
        QTest::newRow("trailing LF") << QByteArray(line + '\n');
        QTest::newRow("trailing CR LF") << QByteArray(line + "\r\n");
        // Each 题 takes two bytes in GBK, so the literal alone is 1,200,000 bytes, above 1,048,576.
        // The script is otherwise well formed.
        QTest::newRow("over 1 MiB") << speech_script::line(QString(600000, u'题'));
    }
    void refusesAnythingButOneScriptLine()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString script = dir.filePath(QStringLiteral("timu.vbs"));
        const QString wav = dir.filePath(QStringLiteral("out.wav"));
        const QString mark = dir.filePath(QStringLiteral("espeak-ran"));
        QVERIFY(writeWholeFile(script, bytes));
        const QString bin = writeRecordingEspeak(dir, mark);
        QVERIFY(!bin.isEmpty());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PATH"), bin);

        const Run run = runLangdu({QStringLiteral("--wav"), wav, script}, environment);

        QVERIFY(run.exitCode > 0);
        // Neither the record nor the WAV may exist: the script has to be refused before speech is
        // started or output is created.
        QVERIFY(!QFileInfo::exists(mark));
        QVERIFY(!QFileInfo::exists(wav));
    }

    // The text reaches espeak-ng on its standard input, as UTF-8, so even a text that looks
    // like options is only ever spoken.
    void handsTheTextToEspeak()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString script = dir.filePath(QStringLiteral("timu.vbs"));
        const QString record = dir.filePath(QStringLiteral("espeak-ran"));
        QVERIFY(writeWholeFile(script, speech_script::line(QStringLiteral("-w /tmp/x \"题目\""))));
        const QString bin = writeRecordingEspeak(dir, record);
        QVERIFY(!bin.isEmpty());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PATH"), bin);

        const Run run = runLangdu({script}, environment);

        QVERIFY2(run.exitCode == 0, qPrintable(run.errorText));
        // Five arguments, one a line, then the text with no line end. The quotes doubled in the
        // script are single again, and "-w /tmp/x" appears after "--stdin" as input, not as an
        // argument.
        QCOMPARE(QString::fromUtf8(readWholeFile(record)),
                 QStringLiteral("-v\ncmn\n-b\n1\n--stdin\n-w /tmp/x \"题目\""));
    }

    void needsEspeak()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString script = dir.filePath(QStringLiteral("timu.vbs"));
        QVERIFY(writeWholeFile(script, speech_script::line(QStringLiteral("你好"))));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // This directory is never created, so a lookup through PATH finds nothing.
        environment.insert(QStringLiteral("PATH"), dir.filePath(QStringLiteral("empty")));

        const Run run = runLangdu({script}, environment);

        QVERIFY(run.exitCode > 0);
        QVERIFY2(run.errorText.contains(QStringLiteral("espeak-ng")), qPrintable(run.errorText));
    }
};

QTEST_GUILESS_MAIN(TestSpeechHost)
#include "test_speech_host.moc"
