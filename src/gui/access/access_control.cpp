/*
 * Shows the login window in three forms, each blocking its caller until it ends: at start, for a
 * password change and as a global lock. The constructor ties the last two to their commands, and
 * makeWindow gives every form the same services, with maximiseOnce as a callback.
 */
#include "gui/access/access_control.h"

#include "core/platform/dialogs.h"
#include "gui/commands/commands.h"

#include <QWidget>

namespace yz {

AccessControl::AccessControl(Commands &commands, Services services) : m_services(std::move(services))
{
    commands.on(Command::ChangePassword, [this] { changePassword(); });
    commands.on(Command::GlobalLock, [this] { globalLock(); });
}

std::unique_ptr<LoginWindow> AccessControl::makeWindow(LoginWindow::Form form, QWidget *parent)
{
    return std::make_unique<LoginWindow>(
        form,
        LoginWindow::Services{m_services.dialogs, m_services.settings, m_services.confirmClose,
                              [this] { maximiseOnce(); }},
        parent);
}

void AccessControl::maximiseOnce()
{
    // Only the first placement is switched: a window the user has restored since stays as
    // the user left it.
    if (m_placementSwitched || !m_services.window)
        return;
    m_placementSwitched = true;
    QWidget *window = m_services.window;
    // Adds the flag to the present state, so the others, such as full screen, are kept.
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

bool AccessControl::loginAtStart()
{
    // Any result other than Accepted counts as no login.
    return makeWindow(LoginWindow::Form::Start)->exec() == QDialog::Accepted;
}

void AccessControl::changePassword()
{
    m_services.dropAlwaysOnTop();
    makeWindow(LoginWindow::Form::Change, m_services.window)->exec();
}

void AccessControl::globalLock()
{
    if (!m_services.dialogs.askYesNo(
            QStringLiteral("锁定："),
            QStringLiteral("警告：【锁定全局】需要登录密码方能解锁！你确定真的要锁定全局吗？"),
            MessageIcon::Information))
        return;
    // Placed after the question, so a No changes nothing.
    m_services.dropAlwaysOnTop();
    makeWindow(LoginWindow::Form::Locked, m_services.window)->exec();
}

} // namespace yz
