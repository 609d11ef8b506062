#pragma once

#include "gui/access/login_window.h"

#include <functional>
#include <memory>

class QWidget;

namespace yz {

class Commands;

// The password window in its three uses: the login step of start-up, "修改密码" and
// "锁定全局".
class AccessControl {
public:
    struct Services {
        Dialogs &dialogs;
        const Settings &settings;
        std::function<bool()> confirmClose; // true when the user chose to stay
        std::function<void()> dropAlwaysOnTop;
        QWidget *window = nullptr; // what the change and locked forms are shown over
    };

    AccessControl(Commands &commands, Services services);

    // The login step: true once the right password was entered, false when the user left
    // the program from the window.
    bool loginAtStart();
    // "修改密码": the change form over the running program.
    void changePassword();
    // "锁定全局": after its confirmation, the program waits behind the locked form.
    void globalLock();

    // The window of a form, not yet shown (tests drive it directly).
    std::unique_ptr<LoginWindow> makeWindow(LoginWindow::Form form, QWidget *parent = nullptr);

private:
    void maximiseOnce();

    Services m_services;
    bool m_placementSwitched = false;
};

} // namespace yz
