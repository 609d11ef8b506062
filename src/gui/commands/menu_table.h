#pragma once

#include "core/settings/settings_keys.h"
#include "gui/commands/command.h"

#include <QHash>
#include <QList>
#include <QString>
#include <span>
#include <string_view>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace yz {

class Commands;

// One row of the main window's menu tree. Rows are listed in menu order; a row's parent
// is the '/'-joined path of captions of the menu that holds it ("风格/背景颜色/题目编辑框").
struct MenuRow {
    enum Kind : unsigned char {
        SubMenu, // a (sub-)menu; top-level menus have an empty parent
        Item,    // a plain or checkable item
        Separator,
        ColourItems,   // the eight colour items of one colour target (arg = target index)
        FontSizeItems, // the twelve size items, "四号" ticked
    };
    enum Flag : unsigned {
        Checkable = 1u << 0,
        Checked = 1u << 1 | Checkable,
        Disabled = 1u << 2,
        Hidden = 1u << 3,
    };

    constexpr MenuRow(Kind kind_, std::u16string_view parent_, std::u16string_view caption_ = {},
                      Command command_ = Command::None, std::u16string_view shortcut_ = {},
                      unsigned flags_ = 0, int arg_ = 0)
        : kind(kind_), parent(parent_), caption(caption_), command(command_), shortcut(shortcut_),
          flags(flags_), arg(arg_)
    {
    }

    Kind kind;
    std::u16string_view parent;
    std::u16string_view caption;
    Command command; // what the item asks for; a family's items tell themselves apart by argument
    std::u16string_view shortcut; // QKeySequence portable text, e.g. "Ctrl+E"
    unsigned flags;
    int arg; // ColourItems: the colour target; Item: the command's argument
};

// The argument of a colour item's command.
constexpr int colourArgument(int target, int colourIndex)
{
    return target * ColourCount + colourIndex;
}

std::span<const MenuRow> menuRows();

// The built menu tree and its look-ups by path and by caption.
//
// Ticks belong to the handlers: a checkable item keeps its tick when the user chooses it,
// and the operation behind it sets the ticks it owns. (QAction would otherwise flip the tick
// before any handler ran, and every "if the item is ticked" rule would read the wrong state.)
// Run an item's operation with trigger(); emitting triggered() by hand on a checkable item
// would flip its tick, because the flip is undone on every triggered().
class MenuTree {
public:
    // Items are also added to the window, so their shortcuts keep working while the
    // top-level menus are hidden. Every item is bound to its command in `commands`.
    void build(QMenuBar *bar, QWidget *window, Commands &commands);

    // Path of captions joined by '/'. Sub-menus are found too (their menu action).
    QAction *item(const QString &path) const;
    // Only for captions that occur once in the whole tree; nullptr otherwise.
    QAction *itemByCaption(const QString &caption) const;
    QMenu *menu(const QString &path) const;
    // Every item and sub-menu action, in building order, with its path.
    const QList<std::pair<QString, QAction *>> &items() const { return m_ordered; }

private:
    QHash<QString, QAction *> m_items;
    QHash<QString, QMenu *> m_menus;
    QHash<QString, QList<QAction *>> m_byCaption;
    QList<std::pair<QString, QAction *>> m_ordered;
};

} // namespace yz
