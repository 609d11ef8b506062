#include "core/voice/speech_script.h"

#include "core/platform/files.h"
#include "core/platform/gbk.h"
#include "core/platform/program_folder.h"
#include "core/platform/shell.h"

#include <QFile>

namespace yz {

namespace {

constexpr QLatin1StringView Beginning("CreateObject(\"SAPI.SpVoice\").Speak \"");

} // namespace

namespace speech_script {

QByteArray line(const QString &text)
{
    QString script;
    script.reserve(Beginning.size() + text.size() + 16);
    script += Beginning;
    for (const QChar c : text) {
        if (c == u'"') {
            script += u"\"\"";
        } else if (c == u'\r' || c == u'\n') {
            script += u' ';
        } else {
            script += c;
        }
    }
    script += u'"';
    return gbk::encode(script);
}

std::optional<QString> parse(QByteArrayView bytes)
{
    // GBK's second bytes are all 0x40 or above, so a quote, CR or LF byte is always that
    // character; decoding first and reading characters afterwards sees the same quotes.
    bool ok = false;
    const QString script = gbk::decodeStrict(bytes, &ok);
    if (!ok || !script.startsWith(Beginning)) {
        return std::nullopt;
    }
    QString text;
    qsizetype i = Beginning.size();
    for (; i < script.size(); ++i) {
        const QChar c = script[i];
        if (c == u'\r' || c == u'\n') {
            return std::nullopt;
        }
        if (c == u'"') {
            if (i + 1 < script.size() && script[i + 1] == u'"') {
                text += u'"';
                ++i;
                continue;
            }
            break;
        }
        text += c;
    }
    // The closing quote must be there and be the last character: whatever follows it would
    // be a further statement for whoever runs the file.
    if (i != script.size() - 1) {
        return std::nullopt;
    }
    return text;
}

} // namespace speech_script

bool speakThroughScript(const ProgramFolder &folder, Shell &shell, const QString &scriptName,
                        const QString &text)
{
    // Script names are fixed file names beside the program; nothing may reach outside it.
    if (scriptName.isEmpty() || scriptName.contains(u'/') || scriptName.contains(u'\\') ||
        scriptName.contains(u'\0') || scriptName.contains(u"..")) {
        return false;
    }
    const QString path = folder.file(scriptName);
    // The old script goes first, so a failed write can never leave it to be spoken again.
    QFile::remove(path);
    if (!writeWholeFile(path, speech_script::line(text))) {
        return false;
    }
    setHiddenAttribute(path);
    shell.openDocument(path);
    return true;
}

} // namespace yz
