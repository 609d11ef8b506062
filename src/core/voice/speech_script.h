#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace yz {

class ProgramFolder;
class Shell;

// A speech script: one line of GBK, no line end, no byte-order mark:
//     CreateObject("SAPI.SpVoice").Speak "<text>"
// with every double quote of the text doubled and every CR and LF made a space, so the text
// can never end the string or the line. Characters GBK lacks become '?'.
namespace speech_script {

QByteArray line(const QString &text);

// The spoken text of a script file's bytes; nothing when the bytes are not exactly one such
// line (a line end, a second statement, an unpaired quote, anything after the closing quote).
std::optional<QString> parse(QByteArrayView bytes);

} // namespace speech_script

// Speaks `text` through the script file `scriptName` in the program folder: the old file is
// deleted, the new one written and marked hidden, and the shell asked to open it without
// waiting. False when the file could not be written (nothing is then opened or said).
bool speakThroughScript(const ProgramFolder &folder, Shell &shell, const QString &scriptName, const QString &text);

} // namespace yz
