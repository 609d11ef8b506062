/*
 * Switches the two record boxes between read-only and writable, and locks entry, the lists and the
 * search box. The constructor binds five menu commands to these operations. The menu ticks held by
 * Commands are the state: a toggle reads its tick, flips it and brings the controls into line, and
 * no lock flag is kept in the class. The edit mode and the entry lock set from the settings window
 * are also written to the settings, while the three menu toggles write nothing.
 */
#include "gui/settings/edit_locks.h"

#include "core/platform/dialogs.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "gui/commands/commands.h"
#include "gui/platform/balloon_tip.h"
#include "gui/widgets/clickable_label.h"
#include "gui/widgets/colours.h"
#include "gui/widgets/text_box.h"

#include <QAction>
#include <QLineEdit>
#include "gui/widgets/result_list_view.h"

namespace yz {

namespace {

// Shared by the query box's background, the query label's text and the count label's background
// while the search is locked.
const QColor LockGrey(128, 128, 128);

} // namespace

// The two ticks are set as opposites from one flag, so the menu shows exactly one edit mode:
// readOnly true ticks ReadOnlyMode and clears WritableMode. It neither writes the key nor shows a
// message; callers add those.
void showEditMode(TextBox *question, TextBox *answer, Commands &commands, bool readOnly)
{
    commands.setTicked(Command::ReadOnlyMode, readOnly);
    commands.setTicked(Command::WritableMode, !readOnly);
    question->setReadOnly(readOnly);
    answer->setReadOnly(readOnly);
}

// Works on the enabled state and leaves the read-only flag alone, so unlocking brings back
// whichever edit mode was set before.
void showEntryLock(TextBox *question, TextBox *answer, Commands &commands, bool locked)
{
    commands.setTicked(Command::EntryLock, locked);
    question->setEnabled(!locked);
    answer->setEnabled(!locked);
}

// The handlers capture this, and the last three members are references. The object must therefore
// stay alive while a command can fire, and Commands, Dialogs and Settings must outlive it.
EditLocks::EditLocks(const LockControls &controls, Commands &commands, Dialogs &dialogs,
                     const Settings &settings)
    : m_controls(controls), m_commands(commands), m_dialogs(dialogs), m_settings(settings)
{
    commands.on(Command::ReadOnlyMode, [this] { setReadOnly(); });
    commands.on(Command::WritableMode, [this] { setWritable(); });
    commands.on(Command::EntryLock, [this] { toggleEntryLock(); });
    commands.on(Command::ListLock, [this] { toggleListLock(); });
    commands.on(Command::SearchLock, [this] { toggleSearchLock(); });
}

// Stores one of two fixed words. The settings window's preset compares against the same two, so a
// new word here needs a matching case there.
void EditLocks::writeEditMode(bool readOnly)
{
    m_settings.writeValue(toQString(settings_keys::EditMode.section), toQString(settings_keys::EditMode.key),
                          toQString(readOnly ? settings_keys::EditReadOnly : settings_keys::EditWritable));
}

void EditLocks::tell(const QString &text)
{
    m_dialogs.inform(QStringLiteral("提示："), text);
}

// The notice comes last, when the key, the ticks and both boxes already agree with its text.
void EditLocks::setReadOnly()
{
    writeEditMode(true);
    showEditMode(m_controls.编辑框_题目, m_controls.编辑框_答案, m_commands, true);
    tell(QStringLiteral("现在题目和答案编辑框为只读方式。"));
}

void EditLocks::setWritable()
{
    writeEditMode(false);
    showEditMode(m_controls.编辑框_题目, m_controls.编辑框_答案, m_commands, false);
    tell(QStringLiteral("题目和答案编辑框已正常可以写入录入或修改编辑。"));
}

void EditLocks::chooseReadOnly()
{
    writeEditMode(true);
    setReadOnly();
}

void EditLocks::chooseWritable()
{
    writeEditMode(false);
    setWritable();
}

// Takes the tick as the current state and passes the opposite to showEntryLock(), which updates
// the tick and the boxes together. The stored word is not touched.
void EditLocks::toggleEntryLock()
{
    if (!m_commands.isTicked(Command::EntryLock)) {
        showEntryLock(m_controls.编辑框_题目, m_controls.编辑框_答案, m_commands, true);
        tell(QStringLiteral(
            "题目和答案录入功能已暂时锁定，解锁请在菜单“系统”的“题目答案”去掉锁定录入的打钩。"));
    } else {
        showEntryLock(m_controls.编辑框_题目, m_controls.编辑框_答案, m_commands, false);
        tell(QStringLiteral("锁定录入题目和答案已成功解锁！"));
    }
}

// Takes the wanted state instead of flipping the tick, so a repeated call with the same value
// changes nothing further.
void EditLocks::setEntryLockFromSettingsWindow(bool locked)
{
    m_settings.writeValue(toQString(settings_keys::EntryLock.section),
                          toQString(settings_keys::EntryLock.key),
                          toQString(locked ? settings_keys::EntryLocked : settings_keys::EntryUnlocked));
    showEntryLock(m_controls.编辑框_题目, m_controls.编辑框_答案, m_commands, locked);
}

bool EditLocks::isListLocked() const
{
    return m_commands.isTicked(Command::ListLock);
}

bool EditLocks::isSearchLocked() const
{
    return m_commands.isTicked(Command::SearchLock);
}

void EditLocks::toggleListLock()
{
    // Worked out once, before the tick changes: isListLocked() reads that same tick and would give
    // the opposite answer after the next line.
    const bool lock = !isListLocked();
    m_commands.setTicked(Command::ListLock, lock);
    m_controls.列表框1->setEnabled(!lock);
    m_controls.列表框2->setEnabled(!lock);
    for (QAction *menu : m_controls.topMenus)
        menu->setVisible(!lock);
    if (!lock) {
        tell(QStringLiteral("锁定列表已成功解锁！"));
        return;
    }
    // The notice points at the count label, whose right click still opens the 帮助 menu. The
    // label's top gives the horizontal and its left the vertical coordinate, as the notice has
    // always been placed.
    const QPoint at(m_controls.标签2->y() + 70, m_controls.标签2->x() - 20);
    m_controls.气球提示框2->popUp(
        at, QStringLiteral(
                "菜单栏、题目和答案列表已暂时锁定，\r\n\r\n解锁请鼠标右键在这里把“锁定列表”的打钩去掉。"));
}

// The tick decides the branch. Both branches touch the same things (tick, query box, two label
// colours, label text), so an addition to one needs its counterpart in the other.
void EditLocks::toggleSearchLock()
{
    QLineEdit *query = m_controls.编辑框_查询;
    if (isSearchLocked()) {
        m_commands.setTicked(Command::SearchLock, false);
        // Must come before setFocus() below, because a disabled widget does not take the focus and
        // the white repaint depends on it.
        query->setEnabled(true);
        // The query label is coloured through its text and the count label through its background,
        // hence the two different palette roles.
        setControlColour(m_controls.标签9, QPalette::WindowText, LabelPurple);
        setControlColour(m_controls.标签2, QPalette::Window, LabelPurple);
        m_controls.标签9->setText(QStringLiteral("查询："));
        // Its focus behaviour paints the box white again.
        query->setFocus();
        tell(QStringLiteral("搜索功能成功解锁！"));
        return;
    }
    m_commands.setTicked(Command::SearchLock, true);
    // Disabled first: losing the focus repaints the box, and the grey must be what stays.
    query->setEnabled(false);
    setControlColour(query, QPalette::Base, LockGrey);
    setControlColour(m_controls.标签9, QPalette::WindowText, LockGrey);
    setControlColour(m_controls.标签2, QPalette::Window, LockGrey);
    m_controls.标签9->setText(QStringLiteral("已锁："));
    tell(QStringLiteral("搜索功能已暂时锁定，解锁请在菜单“帮助”的“锁定搜索”去掉打钩。"));
}

} // namespace yz
