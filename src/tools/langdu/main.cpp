// langdu: the speech host. The program writes what it says as a one-line speech script and
// hands the file here; the line is parsed, never run, and its text spoken by espeak-ng.
//
//     langdu SCRIPT.vbs
//     langdu --wav OUT.wav SCRIPT.vbs     (into a WAV file instead of the sound card)

#include "core/voice/speech_script.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

using namespace yz;

namespace {

// A speech script is one line of text; anything this large was not written by the program.
constexpr qint64 MaxScriptBytes = 1024 * 1024;

enum Exit { Spoken = 0, Usage = 2, Refused = 3, NoSpeech = 4 };

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

std::optional<QString> readScript(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err() << "langdu: 无法读取 " << path << "：" << file.errorString() << Qt::endl;
        return std::nullopt;
    }
    // One byte more than allowed tells a file that is too large without reading it all.
    const QByteArray bytes = file.read(MaxScriptBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        err() << "langdu: 无法读取 " << path << "：" << file.errorString() << Qt::endl;
        return std::nullopt;
    }
    if (bytes.size() > MaxScriptBytes) {
        err() << "langdu: 文件过大，不是朗读脚本：" << path << Qt::endl;
        return std::nullopt;
    }
    std::optional<QString> text = speech_script::parse(bytes);
    if (!text) {
        err() << "langdu: 不是一行朗读脚本，未朗读：" << path << Qt::endl;
    }
    return text;
}

// The text goes in on standard input, so no text can ever be taken for an option.
int speak(const QString &text, const QString &wavFile)
{
    const QString espeak = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    if (espeak.isEmpty()) {
        err() << "langdu: 找不到 espeak-ng，无法朗读。请安装：sudo apt-get install espeak-ng" << Qt::endl;
        return NoSpeech;
    }
    QStringList arguments{QStringLiteral("-v"), QStringLiteral("cmn"), QStringLiteral("-b"),
                          QStringLiteral("1")};
    if (!wavFile.isEmpty()) {
        arguments << QStringLiteral("-w") << QFileInfo(wavFile).absoluteFilePath();
    }
    arguments << QStringLiteral("--stdin");

    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(espeak, arguments);
    if (!process.waitForStarted(-1)) {
        err() << "langdu: 无法启动 " << espeak << "：" << process.errorString() << Qt::endl;
        return NoSpeech;
    }
    process.write(text.toUtf8());
    process.closeWriteChannel();
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        err() << "langdu: espeak-ng 未能朗读（退出码 " << process.exitCode() << "）" << Qt::endl;
        return NoSpeech;
    }
    return Spoken;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);

    QString script, wavFile;
    if (arguments.size() == 1 && !arguments[0].startsWith(u'-')) {
        script = arguments[0];
    } else if (arguments.size() == 3 && arguments[0] == u"--wav") {
        wavFile = arguments[1];
        script = arguments[2];
    } else {
        err() << "用法：langdu 脚本.vbs" << Qt::endl << "      langdu --wav 输出.wav 脚本.vbs" << Qt::endl;
        return Usage;
    }

    const std::optional<QString> text = readScript(script);
    if (!text) {
        return Refused;
    }
    return speak(*text, wavFile);
}
