/*
 * Joins menu items and buttons to handlers through a Command value, so neither side holds the
 * other. Binding records a source and connects its signal to run(), which looks the handler up
 * only at that moment, so binding and registering may happen in either order. Handlers reach an
 * item's state through item(), isTicked() and setTicked(), which find the action by command and
 * argument together.
 */
#include "gui/commands/commands.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QSignalBlocker>

namespace yz {

Commands::Commands(QObject *parent) : QObject(parent)
{
}

// Two items bound with the same command and argument would both run the handler, but item() would
// find only the later one, because the insert replaces the entry.
void Commands::bindItem(QAction *item, Command command, const QString &name, int argument)
{
    m_sources.append({command, argument, name, item, nullptr});
    m_items.insert(key(command, argument), item);
    connect(item, &QAction::triggered, this, [this, command, argument] { run(command, argument); });
}

void Commands::bindButton(QAbstractButton *button, Command command)
{
    m_sources.append({command, 0, button->objectName(), nullptr, button});
    connect(button, &QAbstractButton::clicked, this, [this, command] { run(command); });
}

void Commands::bindDoubleClick(QAbstractButton *button, Command command)
{
    m_sources.append({command, 0, button->objectName(), nullptr, button});
    // An index stays valid because sources are only ever appended; a pointer into the list could
    // dangle once the list grows.
    m_doubleClickSources.insert(button, m_sources.size() - 1);
    button->installEventFilter(this);
}

void Commands::on(Command command, Handler handler)
{
    Q_ASSERT(!isHandled(command));
    // The wrapper drops the argument, so both kinds of handler fit in one table.
    m_handlers.insert(int(command), [handler = std::move(handler)](int) { handler(); });
}

void Commands::onEach(Command command, FamilyHandler handler)
{
    Q_ASSERT(!isHandled(command));
    m_handlers.insert(int(command), std::move(handler));
}

QAction *Commands::item(Command command, int argument) const
{
    return m_items.value(key(command, argument));
}

bool Commands::isTicked(Command command, int argument) const
{
    const QAction *found = item(command, argument);
    return found && found->isChecked();
}

void Commands::setTicked(Command command, bool ticked, int argument)
{
    if (QAction *found = item(command, argument)) {
        const QSignalBlocker blocker(found);
        found->setChecked(ticked);
    }
}

void Commands::setEnabled(Command command, bool enabled, int argument)
{
    if (QAction *found = item(command, argument))
        found->setEnabled(enabled);
}

void Commands::run(Command command, int argument)
{
    // A command without a handler does nothing here; unhandled() is the way to find it.
    const auto handler = m_handlers.constFind(int(command));
    if (handler != m_handlers.cend())
        (*handler)(argument);
}

void Commands::trigger(Command command, int argument)
{
    if (QAction *found = item(command, argument))
        found->trigger();
}

QStringList Commands::unhandled(bool visibleOnly) const
{
    QStringList names;
    for (const Source &source : m_sources) {
        if (isHandled(source.command))
            continue;
        // Designed visibility: a hidden control is hidden on purpose, a widget not yet shown
        // is not.
        const bool visible = source.item ? source.item->isVisible() : !source.button->isHidden();
        if (!visibleOnly || visible)
            names.append(source.name);
    }
    return names;
}

bool Commands::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        const auto source = m_doubleClickSources.constFind(watched);
        if (source != m_doubleClickSources.cend()) {
            const Source &bound = m_sources.at(*source);
            // run() ignores the enabled state, so a disabled button has to be stopped here.
            if (bound.button->isEnabled())
                run(bound.command, bound.argument);
        }
    }
    // The base class returns false, so the button still receives the double click itself.
    return QObject::eventFilter(watched, event);
}

} // namespace yz
