#pragma once

#include "core/platform/program_folder.h"
#include "core/voice/speech.h"

#include <QString>
#include <functional>

namespace yz {

class Commands;
class Dialogs;
class PictureBox;
class Settings;
class Shell;
class TextBox;

// The main window's controls that reading aloud and translation act on.
struct VoiceControls {
    TextBox *编辑框_题目 = nullptr;
    TextBox *编辑框_答案 = nullptr;
    PictureBox *图片框1 = nullptr;
    TextBox *编辑框1 = nullptr; // the translated question (hidden)
    TextBox *编辑框2 = nullptr; // the translated answer (hidden)
};

struct VoiceServices {
    Dialogs &dialogs;
    Shell &shell;
    Settings &settings;
    ProgramFolder folder;
    SpeakText speak;
    // One exchange with the translation service; empty on any failure.
    std::function<QString(const QString &)> translate;
};

// Reading the shown record and its translation aloud, showing the translations, the voice
// installer, and the translation switch ("开启翻译" and "打开翻译" are one switch).
class VoiceActions {
public:
    VoiceActions(const VoiceControls &controls, Commands &commands, VoiceServices services);

    void readQuestion();
    void readAnswer();
    void readRecord();
    void readQuestionTranslation();
    void readAnswerTranslation();
    void readBothTranslations();
    void showQuestionTranslation();
    void showAnswerTranslation();
    void installVoice();

    // The translation switch as its menu items turn it: ticks, the four items that depend on
    // it, the stored word and the notice.
    void toggleTranslation();
    void setTranslation(bool on);
    bool translationOn() const;
    // With the switch on, the shown question and answer translated into 编辑框1 and 编辑框2;
    // with it off the boxes keep what they hold.
    void translateDisplayedRecord();

    // The spoken text of "阅读全题" for what the window shows now.
    QString wholeRecordText() const;

    static QString installerName() { return QStringLiteral("双击安装【砚舟】中文语音系统.bat"); }

private:
    VoiceControls m_window;
    Commands &m_commands;
    VoiceServices m_services;
};

} // namespace yz
