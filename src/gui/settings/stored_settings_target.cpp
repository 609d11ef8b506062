/*
 * Puts stored settings on the main window in two ways: some go straight to controls and menu
 * commands, the others to functions handed in at construction. The object copies the control
 * pointers and takes over the functions, but holds only a reference to Commands, which must
 * outlive it. The pointers for the record tip box and the keyword-length label must be set before
 * their methods run.
 */
#include "gui/settings/stored_settings_target.h"

#include "gui/commands/commands.h"
#include "gui/settings/edit_locks.h"
#include "gui/widgets/text_box.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <utility>

namespace yz {

namespace {

} // namespace

MainWindowSettingsTarget::MainWindowSettingsTarget(const StoredSettingsControls &controls, Commands &commands,
                                                   StoredSettingsOperations operations)
    : m_window(controls), m_commands(commands), m_operations(std::move(operations))
{
}

void MainWindowSettingsTarget::applyInterfaceMode(bool simple)
{
    // Calling an empty std::function throws std::bad_function_call, hence the test here and in the
    // three similar methods below.
    if (m_operations.startInInterfaceMode)
        m_operations.startInInterfaceMode(simple);
}

void MainWindowSettingsTarget::applyTranslation(bool on)
{
    // Start-up sets ticks without running what a user's choice would run.
    m_commands.setTicked(Command::QuestionTranslation, on);
    m_commands.setTicked(Command::AnswerTranslation, on);
    // With the switch off, these four items are disabled as well as the two ticks cleared.
    for (Command command : {Command::SpeakQuestionTranslation, Command::ShowQuestionTranslation,
                            Command::SpeakAnswerTranslation, Command::ShowAnswerTranslation})
        m_commands.setEnabled(command, on);
}

void MainWindowSettingsTarget::applyRecordTip(bool on)
{
    m_commands.setTicked(Command::RecordTip, on);
    // The blocker lasts until the function returns, so setChecked emits no signal that a connected
    // handler could take for a user's click.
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
    showEditMode(m_window.编辑框_题目, m_window.编辑框_答案, m_commands, readOnly);
}

void MainWindowSettingsTarget::applyEntryLock(bool locked)
{
    showEntryLock(m_window.编辑框_题目, m_window.编辑框_答案, m_commands, locked);
}

void MainWindowSettingsTarget::setKeywordLengthLabel(const QString &text)
{
    m_window.透明标签1->setText(text);
}

} // namespace yz
