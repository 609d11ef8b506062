#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace yz {

class Program;

// Places the window at the top left of its screen, as wide as the screen and as high as the
// screen less the panels along its top and bottom edges.
void fitToScreen(QWidget &window);

// Fills the question box with the title and version, and the answer box with the calendar
// line, each only while it is empty.
void fillWelcomeTexts(Program &program);

struct StartupEnvironment {
    QString executable; // the file the single-instance lock is taken on
    QString desktopDir; // where the desktop launcher goes
    // Runs the password window; false when the user left the program from it.
    std::function<bool()> login;
    // Applies the stored settings, the last step.
    std::function<void()> applyStoredSettings;
};

// The creation sequence of the main window, in its fixed order; each step runs once.
// False when the program was left during the login.
bool runStartup(Program &program, const StartupEnvironment &environment);

} // namespace yz
