#pragma once

#include "gui/commands/command.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QAbstractButton;
class QAction;
class QWidget;

namespace yz {

// The main window's commands: the menu items and buttons that ask for each one, and the one
// handler each command has. Areas register their handlers here by command and read or set
// the ticks of the items they own; they never look an item up by its caption.
class Commands : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void()>;
    using FamilyHandler = std::function<void(int argument)>;

    explicit Commands(QObject *parent = nullptr);

    // ---- sources, bound by whoever builds the window ----
    // `name` is how a list of unhandled sources shows it (the item's caption path).
    void bindItem(QAction *item, Command command, const QString &name, int argument = 0);
    void bindButton(QAbstractButton *button, Command command);
    // A button that acts on a double click only.
    void bindDoubleClick(QAbstractButton *button, Command command);

    // ---- handlers, registered by the area that owns the behaviour ----
    void on(Command command, Handler handler);
    // For a family of items: the handler gets the argument of the item chosen.
    void onEach(Command command, FamilyHandler handler);
    bool isHandled(Command command) const { return m_handlers.contains(int(command)); }

    // ---- what handlers act on ----
    // The menu item of a command (the one with `argument` in a family); nullptr if none.
    QAction *item(Command command, int argument = 0) const;
    bool isTicked(Command command, int argument = 0) const;
    // Sets a checkable item's tick without running anything.
    void setTicked(Command command, bool ticked, int argument = 0);
    void setEnabled(Command command, bool enabled, int argument = 0);

    // Runs the command's handler, whatever the enabled state of its items.
    void run(Command command, int argument = 0);
    // As a user's choice of the menu item: nothing happens while the item is disabled.
    void trigger(Command command, int argument = 0);

    // The bound sources whose command nobody handles, in binding order; with
    // `visibleOnly`, only the items and buttons designed to be seen.
    QStringList unhandled(bool visibleOnly) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Source {
        Command command;
        int argument;
        QString name;
        QAction *item; // nullptr for a button
        QAbstractButton *button;
    };
    static qint64 key(Command command, int argument) { return qint64(command) << 32 | quint32(argument); }

    QList<Source> m_sources;
    QHash<qint64, QAction *> m_items;
    QHash<QObject *, qsizetype> m_doubleClickSources;
    QHash<int, FamilyHandler> m_handlers; // by command
};

} // namespace yz
