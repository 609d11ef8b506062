/*
 * Turns one constant table into the menu bar. build() walks the rows from top to bottom: a
 * sub-menu row creates a menu filed under its slash-joined path, and later rows name that path as
 * their parent, so a parent has to come before its contents, and row order is also display order.
 * An item's choice reaches its handler through Commands, under the command and argument of its
 * row. The lookups by path and by caption are filled during build() and find nothing before it.
 */
#include "gui/commands/menu_table.h"

#include "core/settings/settings_keys.h"
#include "gui/commands/commands.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <array>

namespace yz {

namespace {

using R = MenuRow;
using C = Command;
constexpr unsigned Checkable = R::Checkable;
// Checked has to contain the Checkable bit as well: build() looks at the tick only inside its
// Checkable test, and rows such as 气泡提示 give Checked alone.
constexpr unsigned Checked = R::Checked;
constexpr unsigned Disabled = R::Disabled;
constexpr unsigned Hidden = R::Hidden;

// Ctrl+D for "删除题目": it is free in the whole tree (Ctrl+A to Ctrl+Z are otherwise all
// taken except U) and D reads as "delete".
constexpr std::array Rows{
    R{R::SubMenu, u"", u"系统"},
    R{R::SubMenu, u"系统", u"批导题库"},
    R{R::Item, u"系统/批导题库", u"先设置模块", C::TemplateToDesktop},
    R{R::Item, u"系统/批导题库", u"再导入数据", C::ImportWorkbook},
    R{R::Item, u"系统", u"录单题库", C::EntryWindow, u"Ctrl+E"},
    R{R::Item, u"系统", u"导出题库", C::Export, u"Ctrl+G"},
    R{R::Separator, u"系统"},
    R{R::Item, u"系统", u"修改密码", C::ChangePassword, u"Ctrl+H"},
    R{R::Item, u"系统", u"总在前面", C::AlwaysOnTop, u"Ctrl+I", Checkable},
    R{R::Separator, u"系统"},
    R{R::Item, u"系统", u"优化数据库", C::OptimiseBank},
    R{R::Item, u"系统", u"清空数据库", C::ClearBank, u"Ctrl+F", Checkable},
    R{R::Separator, u"系统"},
    R{R::Item, u"系统", u"拼音查询", C::PinyinSearch, u"Shift+F2", Checkable},
    R{R::Item, u"系统", u"搜索答案", C::AnswersOnly, u"", Checkable},
    R{R::Item, u"系统", u"模糊查询", C::QuestionSearch, u"Shift+F1", Checked | Disabled},
    R{R::Separator, u"系统"},
    R{R::Item, u"系统", u"阅读全题", C::ReadRecord, u"Ctrl+J"},
    R{R::Item, u"系统", u"只读题目", C::ReadQuestion, u"Ctrl+K"},
    R{R::SubMenu, u"系统", u"翻译题目"},
    R{R::Item, u"系统/翻译题目", u"开启翻译", C::QuestionTranslation, u"", Checkable},
    R{R::Separator, u"系统/翻译题目"},
    R{R::Item, u"系统/翻译题目", u"语音阅读", C::SpeakQuestionTranslation},
    R{R::Item, u"系统/翻译题目", u"文本提示", C::ShowQuestionTranslation},
    R{R::Separator, u"系统"},
    R{R::Item, u"系统", u"气泡提示", C::RecordTip, u"Ctrl+L", Checked},
    R{R::Item, u"系统", u"显示图片", C::ShowPicture, u"Ctrl+M", Hidden},
    R{R::Item, u"系统", u"隐藏图片", C::HidePicture, u"Ctrl+N", Hidden},
    R{R::Item, u"系统", u"放大图片", C::ZoomPictureIn, u"Ctrl+O"},
    R{R::Item, u"系统", u"缩小图片", C::ZoomPictureOut, u"Ctrl+P", Hidden},

    R{R::SubMenu, u"", u"工具"},
    R{R::Item, u"工具", u"添加题目", C::AddQuestion, u"Ctrl+Q"},
    R{R::Item, u"工具", u"修改题目", C::ModifyQuestion, u"Ctrl+R"},
    R{R::Item, u"工具", u"删除题目", C::DeleteQuestion, u"Ctrl+D"},
    R{R::Separator, u"工具"},
    R{R::Item, u"工具", u"初始数据", C::ReloadAll, u"Ctrl+S"},
    R{R::Item, u"工具", u"增加图片", C::AttachPicture, u"Ctrl+T"},
    R{R::Item, u"工具", u"复制考题", C::CopyQuestion, u"Ctrl+C"},
    R{R::Separator, u"工具"},
    R{R::Item, u"工具", u"到上一条", C::Previous},
    R{R::Item, u"工具", u"到下一条", C::Next},
    R{R::Separator, u"工具"},
    R{R::Item, u"工具", u"到第一条", C::First},
    R{R::Item, u"工具", u"到尾一条", C::Last},
    R{R::Separator, u"工具"},
    R{R::Item, u"工具", u"只读答案", C::ReadAnswer, u"Ctrl+V"},
    R{R::SubMenu, u"工具", u"翻译答案"},
    R{R::Item, u"工具/翻译答案", u"打开翻译", C::AnswerTranslation, u"", Checkable},
    R{R::Separator, u"工具/翻译答案"},
    R{R::Item, u"工具/翻译答案", u"阅读出来", C::SpeakAnswerTranslation},
    R{R::Item, u"工具/翻译答案", u"文本显示", C::ShowAnswerTranslation},
    R{R::Separator, u"工具"},
    R{R::Item, u"工具", u"多音字拼音", C::AllReadings, u"", Checked},
    R{R::Item, u"工具", u"查找重复题目", C::FindDuplicates},
    R{R::Item, u"工具", u"剪贴板查询", C::ClipboardLookup, u"", Checkable},
    R{R::Item, u"工具", u"截图查询", C::ScreenLookup, u"Ctrl+Alt+F"},

    R{R::SubMenu, u"", u"风格"},
    R{R::SubMenu, u"风格", u"背景颜色"},
    R{R::ColourItems, u"风格/背景颜色", u"", C::Colour, u"", 0, int(ColourTarget::QuestionBoxBackground)},
    R{R::ColourItems, u"风格/背景颜色", u"", C::Colour, u"", 0, int(ColourTarget::AnswerBoxBackground)},
    R{R::ColourItems, u"风格/背景颜色", u"", C::Colour, u"", 0, int(ColourTarget::QuestionListBackground)},
    R{R::ColourItems, u"风格/背景颜色", u"", C::Colour, u"", 0, int(ColourTarget::AnswerListBackground)},
    R{R::SubMenu, u"风格", u"字体颜色"},
    R{R::ColourItems, u"风格/字体颜色", u"", C::Colour, u"", 0, int(ColourTarget::QuestionBoxText)},
    R{R::ColourItems, u"风格/字体颜色", u"", C::Colour, u"", 0, int(ColourTarget::AnswerBoxText)},
    R{R::ColourItems, u"风格/字体颜色", u"", C::Colour, u"", 0, int(ColourTarget::QuestionListText)},
    R{R::ColourItems, u"风格/字体颜色", u"", C::Colour, u"", 0, int(ColourTarget::AnswerListText)},
    R{R::Item, u"风格", u"恢复默认颜色", C::RestoreColours},
    R{R::Separator, u"风格"},
    R{R::SubMenu, u"风格", u"全局字体大小"},
    R{R::FontSizeItems, u"风格/全局字体大小", u"", C::FontSize},
    R{R::Item, u"风格", u"默认四号字体", C::DefaultFontSize},
    R{R::Separator, u"风格"},
    R{R::Item, u"风格", u"列表框粗字体", C::BoldLists, u"", Checkable},
    R{R::Separator, u"风格"},
    R{R::SubMenu, u"风格", u"关键字长度"},
    R{R::Item, u"风格/关键字长度", KeywordLengths[0].caption, C::KeywordLength, u"", Checkable,
      KeywordLengths[0].minimum},
    R{R::Item, u"风格/关键字长度", KeywordLengths[1].caption, C::KeywordLength, u"", Checkable,
      KeywordLengths[1].minimum},
    R{R::Item, u"风格/关键字长度", KeywordLengths[2].caption, C::KeywordLength, u"", Checkable,
      KeywordLengths[2].minimum},
    R{R::Item, u"风格/关键字长度", KeywordLengths[3].caption, C::KeywordLength, u"", Checkable,
      KeywordLengths[3].minimum},
    R{R::Item, u"风格", KeywordLengths[4].caption, C::KeywordLength, u"", Checkable,
      KeywordLengths[4].minimum},

    R{R::SubMenu, u"", u"帮助"},
    R{R::Item, u"帮助", u"计算器", C::Calculator, u"Ctrl+W"},
    R{R::Separator, u"帮助"},
    R{R::SubMenu, u"帮助", u"锁定编辑"},
    R{R::Item, u"帮助/锁定编辑", u"只读方式", C::ReadOnlyMode, u"", Checkable},
    R{R::Item, u"帮助/锁定编辑", u"可以写入", C::WritableMode, u"", Checked},
    R{R::Separator, u"帮助/锁定编辑"},
    R{R::Item, u"帮助/锁定编辑", u"锁定录入", C::EntryLock, u"", Checkable},
    R{R::Item, u"帮助", u"锁定列表", C::ListLock, u"Ctrl+X", Checkable},
    R{R::Item, u"帮助", u"锁定搜索", C::SearchLock, u"Ctrl+Y", Checkable},
    R{R::Item, u"帮助", u"锁定全局", C::GlobalLock, u"Ctrl+Z"},
    R{R::Separator, u"帮助"},
    R{R::Item, u"帮助", u"安装语音", C::InstallVoice, u"Ctrl+F1"},
    R{R::Item, u"帮助", u"使用说明", C::Manual, u"Ctrl+F2", Hidden},
    R{R::Item, u"帮助", u"检查更新", C::CheckUpdate, u"Ctrl+F3"},
    R{R::Item, u"帮助", u"简约模式", C::SimpleMode, u"Ctrl+F4", Checkable},
    R{R::Separator, u"帮助"},
    R{R::Item, u"帮助", u"系统设置", C::SettingsWindow, u"Ctrl+B"},
    R{R::Separator, u"帮助"},
    R{R::Item, u"帮助", u"自述说明", C::Readme},
    R{R::Item, u"帮助", u"关于版权", C::About, u"Ctrl+A"},
    R{R::Item, u"帮助", u"退出系统", C::Quit, u"F12"},
};

// An empty parent yields the bare caption, so a top-level menu is filed as 系统 without a leading
// slash; 系统 and 批导题库 give 系统/批导题库, the form in which rows name their parents.
QString joinPath(const QString &parent, const QString &caption)
{
    return parent.isEmpty() ? caption : parent + QLatin1Char('/') + caption;
}

} // namespace

// The span refers to Rows itself, which has static storage, so a caller may keep it for the life
// of the program.
std::span<const MenuRow> menuRows()
{
    return Rows;
}

// Meant for one call per tree: a second would add the menus to the bar again and point the paths
// at the new copies. Handlers need not be registered yet, since binding only connects the items to
// run().
void MenuTree::build(QMenuBar *bar, QWidget *window, Commands &commands)
{
    auto addAction = [&](const QString &parent, const QString &caption, Command command, int argument,
                         std::u16string_view shortcut, unsigned flags) {
        // value() gives nullptr for a path not created so far, which means a misspelt parent or a
        // row placed above its sub-menu.
        QMenu *menu = m_menus.value(parent);
        Q_ASSERT(menu);
        QAction *action = menu->addAction(caption);
        // With the action on the window too, its shortcut does not depend on the menu bar being
        // visible.
        window->addAction(action);
        if (!shortcut.empty())
            action->setShortcut(QKeySequence(toQString(shortcut), QKeySequence::PortableText));
        if (flags & R::Checkable) {
            action->setCheckable(true);
            // The comparison asks for all the bits of Checked; a plain non-zero test would also
            // tick items that share just the Checkable bit with it.
            action->setChecked((flags & R::Checked) == R::Checked);
            // Undo Qt's own flip before any later-connected handler runs.
            QObject::connect(action, &QAction::triggered, action, [action](bool checked) {
                // Choosing an unticked item makes Qt tick it and pass true; this sets it back to
                // false, so the handler sees the state from before the choice and decides itself
                // whether to call setTicked(). The blocker keeps the reversal from emitting
                // toggled.
                const QSignalBlocker blocker(action);
                action->setChecked(!checked);
            });
        }
        action->setEnabled(!(flags & R::Disabled));
        // A hidden item is still created, filed and bound, so code can find it and show it later.
        action->setVisible(!(flags & R::Hidden));
        const QString path = joinPath(parent, caption);
        m_items.insert(path, action);
        // Captions may repeat under different parents, so each one keeps a list; the full path is
        // what has to be unique.
        m_byCaption[caption].append(action);
        m_ordered.append({path, action});
        // Has to stay below the tick reversal: Qt calls slots in the order they were connected,
        // and binding first would let the handler see the flipped tick.
        commands.bindItem(action, command, path, argument);
        return action;
    };

    auto addMenu = [&](const QString &parent, const QString &caption) {
        QMenu *menu = nullptr;
        if (parent.isEmpty()) {
            menu = bar->addMenu(caption);
        } else {
            QMenu *holder = m_menus.value(parent);
            Q_ASSERT(holder);
            menu = holder->addMenu(caption);
        }
        const QString path = joinPath(parent, caption);
        m_menus.insert(path, menu);
        // Filing the menu's own action lets item() and itemByCaption() find sub-menus as well. It
        // is not bound to a command, so unhandled() does not list sub-menus.
        m_items.insert(path, menu->menuAction());
        m_byCaption[caption].append(menu->menuAction());
        m_ordered.append({path, menu->menuAction()});
        return menu;
    };

    for (const MenuRow &row : Rows) {
        const QString parent = toQString(row.parent);
        switch (row.kind) {
        case R::SubMenu:
            addMenu(parent, toQString(row.caption));
            break;
        case R::Item:
            // The argument separates items that share a command. The keyword length rows carry
            // their minimum in it, so the fifth, placed directly under 风格, belongs to the same
            // family as the four in the sub-menu.
            addAction(parent, toQString(row.caption), row.command, row.arg, row.shortcut, row.flags);
            break;
        case R::Separator:
            m_menus.value(parent)->addSeparator();
            break;
        case R::ColourItems: {
            // The argument of the row is a ColourTarget used as an index, so ColourRows has to
            // keep the order of that enum.
            const ColourTargetRow &target = ColourRows[static_cast<std::size_t>(row.arg)];
            const QString sub = joinPath(parent, toQString(target.menuCaption));
            addMenu(parent, toQString(target.menuCaption));
            // One row grows into a sub-menu with ColourCount items. All targets share one command,
            // so the argument has to encode both numbers: by the rule in command.h, colour 3 of
            // target 2 is 2 * ColourCount + 3.
            for (int colour = 0; colour < ColourCount; ++colour)
                addAction(sub, toQString(target.words[static_cast<std::size_t>(colour)]), row.command,
                          colourArgument(row.arg, colour), {}, Checkable);
            break;
        }
        case R::FontSizeItems:
            // The argument is the index into FontSizes, and only the designed size starts ticked.
            // No action group joins the items, so moving the tick to another size is left to the
            // handler.
            for (int i = 0; i < FontSizeCount; ++i)
                addAction(parent, toQString(FontSizes[static_cast<std::size_t>(i)].name), row.command, i, {},
                          i == DesignedFontSizeIndex ? Checked : Checkable);
            break;
        }
    }
}

// Takes the full path, such as 系统/翻译题目/开启翻译, and gives nullptr when nothing is filed under it.
QAction *MenuTree::item(const QString &path) const
{
    return m_items.value(path);
}

// Gives nullptr both for an unknown caption and for one used more than once, so an ambiguous
// caption never silently picks the wrong item; use item() with the path for those.
QAction *MenuTree::itemByCaption(const QString &caption) const
{
    const QList<QAction *> found = m_byCaption.value(caption);
    return found.size() == 1 ? found.first() : nullptr;
}

// Knows sub-menus only: the path of an ordinary item gives nullptr here, although item() finds it.
QMenu *MenuTree::menu(const QString &path) const
{
    return m_menus.value(path);
}

} // namespace yz
