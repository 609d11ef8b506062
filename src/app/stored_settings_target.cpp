/*
 * Carries stored settings into the main window, either by setting widgets directly or by
 * forwarding the value to an operation the caller handed in. Menu ticks go through one helper that
 * ignores a missing action and keeps its signals quiet. Widgets that show the same setting are
 * therefore each set here, as no handler brings them into line.
 */
#include "app/stored_settings_target.h"

#include "app/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <utility>

namespace yz {

namespace {

// Start-up sets ticks without running what a user's choice would run.
void tick(QAction *action, bool on)
{
    if (!action)
        return;
    const QSignalBlocker blocker(action);
    action->setChecked(on);
}

} // namespace

MainWindowSettingsTarget::MainWindowSettingsTarget(MainWindow &window, StoredSettingsOperations operations)
    : m_window(window), m_operations(std::move(operations))
{
}

void MainWindowSettingsTarget::applyInterfaceMode(bool simple)
{
    // An operation left empty must not be called; the step then changes nothing.
    if (m_operations.startInInterfaceMode)
        m_operations.startInInterfaceMode(simple);
}

void MainWindowSettingsTarget::applyTranslation(bool on)
{
    tick(m_window.menuItem(QStringLiteral("系统/翻译题目/开启翻译")), on);
    tick(m_window.menuItem(QStringLiteral("工具/翻译答案/打开翻译")), on);
    for (const QString &path :
         {QStringLiteral("系统/翻译题目/语音阅读"), QStringLiteral("系统/翻译题目/文本提示"),
          QStringLiteral("工具/翻译答案/阅读出来"), QStringLiteral("工具/翻译答案/文本显示")}) {
        // Only availability follows the switch; the ticks of these items stay as they were.
        if (QAction *item = m_window.menuItem(path))
            item->setEnabled(on);
    }
}

void MainWindowSettingsTarget::applyRecordTip(bool on)
{
    tick(m_window.menuItem(QStringLiteral("系统/气泡提示")), on);
    // The check box mirrors the menu item, so its signals are blocked too.
    const QSignalBlocker blocker(m_window.选择框6);
    m_window.选择框6->setChecked(on);
}

void MainWindowSettingsTarget::applyColour(ColourTarget target, int colourIndex)
{
    if (m_operations.applyColour)
        m_operations.applyColour(target, colourIndex);
}

void MainWindowSettingsTarget::applyFontSize(int sizeIndex)
{
    if (m_operations.setFontSize)
        m_operations.setFontSize(sizeIndex);
}

void MainWindowSettingsTarget::applyKeywordLength(int minimum)
{
    if (m_operations.setKeywordLength)
        m_operations.setKeywordLength(minimum);
}

void MainWindowSettingsTarget::applyEditMode(bool readOnly)
{
    tick(m_window.menuItem(QStringLiteral("帮助/锁定编辑/只读方式")), readOnly);
    // With readOnly true the first item is ticked and this one cleared.
    tick(m_window.menuItem(QStringLiteral("帮助/锁定编辑/可以写入")), !readOnly);
    m_window.编辑框_题目->setReadOnly(readOnly);
    m_window.编辑框_答案->setReadOnly(readOnly);
}

void MainWindowSettingsTarget::applyEntryLock(bool locked)
{
    tick(m_window.menuItem(QStringLiteral("帮助/锁定编辑/锁定录入")), locked);
    // Stronger than read-only: a disabled box takes no focus, so its text cannot be selected
    // either.
    m_window.编辑框_题目->setEnabled(!locked);
    m_window.编辑框_答案->setEnabled(!locked);
}

void MainWindowSettingsTarget::setKeywordLengthLabel(const QString &text)
{
    m_window.透明标签1->setText(text);
}

} // namespace yz
