#pragma once

#include "core/ocr/text_recognition.h"
#include "gui/lookup/region_picker.h"

#include <QImage>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <memory>

class QLabel;
class QLineEdit;
class QThread;

namespace yz {

class Commands;
class Dialogs;
class GlobalHotkey;
class SearchEngine;
class Settings;

struct LookupControls {
    QLineEdit *编辑框_查询 = nullptr;
    QLabel *标签2 = nullptr; // count label; says so while a picture is being read
};

// Looking up the question in front of the user: "剪贴板查询" looks up every text another
// program puts on the clipboard, "截图查询" (and its desktop-wide shortcut) reads a region of
// the screen and looks its text up. Long texts are ranked by likeness
// (SearchEngine::showSimilar); short ones go through the typed search.
class QuestionLookup : public QObject {
    Q_OBJECT
public:
    QuestionLookup(const LookupControls &controls, Commands &commands, SearchEngine &search, Settings &settings,
                   Dialogs &dialogs);
    ~QuestionLookup() override;

    // The "剪贴板查询" switch: stores the choice and moves the tick.
    void setClipboardLookup(bool on);
    bool clipboardLookupIsOn() const;

    // A text to look up: below the keyword length (or with fewer than two letters left in the
    // compared form) it is searched as if typed and confirmed; otherwise it is ranked.
    void lookUp(const QString &text);

    // "截图查询": a still picture of the screen under the pointer, on which the user drags the
    // region to read.
    void pickScreenRegion();
    // The picker while it is open (for tests).
    RegionPicker *picker() const { return m_picker; }
    // Reads the text of `picture` on a thread of its own, with a busy pointer and a note in the
    // count label meanwhile, then looks it up. A picture handed in while one is read is dropped.
    void recognize(const QImage &picture);
    bool isRecognizing() const { return m_worker != nullptr; }

    // The desktop-wide shortcut of "截图查询". When it cannot be taken the user is told so,
    // once, and the menu item goes on working.
    static QKeySequence shortcut();
    void registerShortcut();
    bool shortcutIsRegistered() const;

    // Texts longer than this are looked up by their beginning.
    static constexpr qsizetype LookedUpCharacters = 2000;

signals:
    // A picture has been read and its text looked up (or the failure told).
    void recognitionFinished(const yz::Recognition &result);

private:
    void clipboardChanged();
    void recognitionDone(const Recognition &result);

    LookupControls m_controls;
    Commands &m_commands;
    SearchEngine &m_search;
    Settings &m_settings;
    Dialogs &m_dialogs;
    std::shared_ptr<TextRecognizer> m_recognizer;
    QThread *m_worker = nullptr;
    QString m_countText;
    QPointer<RegionPicker> m_picker;
    std::unique_ptr<GlobalHotkey> m_hotkey;
    bool m_shortcutReported = false;
};

} // namespace yz
