#pragma once

#include "gui/search/record_browser.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

class QCheckBox;

namespace yz {

class BalloonTip;
class Commands;
class PictureBox;
class Settings;
class TextBox;

// The tip markup of a record: the list's header with its links, the question, the answer,
// their translations when translation is on, and the picture links when it has a picture.
// The texts go in as they are.
QString recordTipMarkup(RecordTipForm form, bool translationOn, bool hasPicture, const QString &question,
                        const QString &answer, const QString &questionTranslation,
                        const QString &answerTranslation);

// The main window's controls the record tip reads and shows in.
struct RecordTipControls {
    BalloonTip *汽球提示框1 = nullptr;
    QCheckBox *选择框6 = nullptr; // the tip switch beside the lists
    TextBox *编辑框_题目 = nullptr;
    TextBox *编辑框_答案 = nullptr;
    TextBox *编辑框1 = nullptr;
    TextBox *编辑框2 = nullptr;
    PictureBox *图片框1 = nullptr;
};

// The balloon with the whole record that pops up at the mouse after a selection, its links,
// and the tip switch: the menu item "气泡提示" and 选择框6 always agree, and every change is
// stored.
class RecordTip : public QObject {
    Q_OBJECT
public:
    struct Services {
        Settings &settings;
        std::function<bool()> translationOn;
        std::function<void()> readBothTranslations; // the "阅全翻" link
        std::function<QPoint()> mousePosition;
    };

    RecordTip(const RecordTipControls &controls, Commands &commands, Services services);

    // Composes the tip for what the window shows now and pops it up at the mouse; the
    // balloon asks whether the switch is on before it shows anything.
    void show(RecordTipForm form);

    bool isOn() const;
    // Sets the menu item and 选择框6 and stores the word.
    void setOn(bool on);
    void toggle();

    void linkClicked(const QString &event);

private:
    RecordTipControls m_window;
    Commands &m_commands;
    Services m_services;
};

} // namespace yz
