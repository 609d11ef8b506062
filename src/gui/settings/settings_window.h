#pragma once

#include "core/settings/settings_keys.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace yz {

class Settings;

// "全局系统设置": the choices of the menus on one page. Every control acts at once through the
// operation of its menu item, which writes its key; the window holds nothing of its own and
// is only left. It is built anew at every opening and shows what the settings file holds.
class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    // What the controls run: the operations of the areas that own each setting.
    struct Operations {
        std::function<void(int minimum)> setKeywordLength;
        std::function<void(bool simple)> setInterfaceMode;
        std::function<void(bool on)> setRecordTip;
        std::function<bool()> recordTipOn;
        std::function<void()> chooseReadOnly;
        std::function<void()> chooseWritable;
        std::function<void(bool locked)> setEntryLock;
        // The preset's effects on the main window: the two edit-mode ticks, and the entry
        // lock's tick and boxes. Nothing is written and no message shown.
        std::function<void(bool readOnly)> presetEditMode;
        std::function<void(bool locked)> presetEntryLock;
        std::function<void(ColourTarget, int colourIndex)> chooseColour;
        std::function<void()> restoreBackgrounds;
        std::function<void()> restoreTexts;
        // True when the user confirmed the restore.
        std::function<bool()> restoreDesignedColours;
        std::function<void(int sizeIndex)> chooseFontSize;
        std::function<void()> defaultFontSize;
        std::function<void()> exportBank;
        std::function<void()> importTextFile;
        std::function<void()> changePassword;
        std::function<void()> optimiseBank;
        std::function<void()> clearBank;
    };

    SettingsWindow(const Settings &settings, Operations operations, QWidget *parent = nullptr);

    // The designed controls, under their designed names.
    QGroupBox *分组框1 = nullptr;
    QRadioButton *单选框3 = nullptr; // keyword length 4
    QRadioButton *单选框4 = nullptr; // 6
    QRadioButton *单选框5 = nullptr; // 8
    QRadioButton *单选框6 = nullptr; // 10
    QRadioButton *单选框7 = nullptr; // no minimum
    QFrame *分隔条4 = nullptr;
    QGroupBox *分组框3 = nullptr;
    QRadioButton *单选框2 = nullptr; // simple interface
    QRadioButton *单选框1 = nullptr; // full interface
    QPushButton *按钮3 = nullptr;    // 修改密码
    QPushButton *按钮1 = nullptr;    // 导出题库
    QPushButton *按钮2 = nullptr;    // 导入题库
    QPushButton *按钮4 = nullptr;    // 优化数据库
    QPushButton *按钮5 = nullptr;    // 清空数据库
    QCheckBox *选择框5 = nullptr;    // record tip
    QGroupBox *分组框2 = nullptr;
    QRadioButton *单选框8 = nullptr; // read-only
    QRadioButton *单选框9 = nullptr; // writable
    QCheckBox *选择框1 = nullptr;    // entry lock
    QFrame *分隔条1 = nullptr;
    QGroupBox *分组框4 = nullptr;
    QGroupBox *分组框5 = nullptr;
    // 组合框1 to 组合框8, in ColourTarget order, and their labels 标签2 to 标签9.
    std::array<QComboBox *, ColourTargetCount> colourBoxes{};
    std::array<QLabel *, ColourTargetCount> colourLabels{};
    QPushButton *按钮7 = nullptr;
    QPushButton *按钮8 = nullptr;
    QPushButton *按钮9 = nullptr;
    QFrame *分隔条2 = nullptr;
    QLabel *标签1 = nullptr;
    QComboBox *组合框9 = nullptr; // font size
    QPushButton *按钮10 = nullptr;
    QFrame *分隔条3 = nullptr;
    QLabel *标签10 = nullptr;
    QPushButton *按钮11 = nullptr; // leave

    // The palette's names in the combo boxes, white to orange.
    static const std::array<QString, ColourCount> &colourNames();

private:
    void build();
    void preset(const Settings &settings);
    void connectControls();
    void setColourBox(ColourTarget target, int colourIndex);

    Operations m_operations;
};

} // namespace yz
