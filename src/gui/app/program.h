#pragma once

#include "core/app/single_instance.h"
#include "core/platform/services.h"
#include "core/settings/settings.h"
#include "core/store/result_lists.h"
#include "core/store/result_scan.h"
#include "core/store/statement_channel.h"
#include "gui/app/main_window.h"
#include "gui/search/result_view.h"

#include <functional>
#include <memory>

namespace yz {

class AccessControl;
class ColourScheme;
class FontSizeActions;
class BankClearing;
class EditActions;
class EditLocks;
class InitialsList;
class RecordBrowser;
class SearchEngine;
class TransferActions;
class VoiceActions;
class RecordTip;
class HelpActions;
class SettingsWindow;
class InterfaceLayout;
class PicturePanel;
class QuestionLookup;

// One running copy of the program and its one assembly point: it builds the main window,
// the connections to the bank and the objects of each area, hands each area exactly the
// controls and services it acts on, and connects them. Areas never see this object; tests
// reach the pieces through it.
class Program {
public:
    explicit Program(Services services);
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    Services services;
    Settings settings;
    // A settings write that failed since the user was last told: one box per action, however
    // many keys it wrote.
    bool settingsFailureWaiting = false;
    StatementChannel 外部数据库1;
    ResultLists lists;
    ResultScan scan;
    MainWindow window;
    ResultView results;
    SingleInstanceLock instanceLock;

    // Ends the process at once; tests replace it to see that it was asked for.
    std::function<void()> endProcess;

    // Reading aloud: `scriptName` is the script file of that use ("n.vbs", "a.vbs" ...), written
    // into the program folder and opened through the shell.
    void speakText(const QString &text, const QString &scriptName);

    // One exchange with the online translation service named in the settings; tests replace
    // it so that nothing goes out to the network.
    std::function<QString(const QString &)> translate;
    // Before clearing, an import or the optimisation: a copy of the bank, or the user's Yes
    // to go on without one (backUpOrAsk). True when the operation may go on.
    std::function<bool(const QString &operation)> backUpBeforeChange;
    // The path of an installed program, empty when there is none; tests replace it.
    std::function<QString(const QString &)> findProgram;

    // The double click on the count label: the count read aloud, the record boxes cleared and
    // the welcome texts put back.
    void refreshWelcome();

    // The last step of start-up: every stored setting applied in its fixed order, through
    // the same operations as the menu items where those own the setting.
    void applyStoredSettings();

    // Every way out comes here: always-on-top off, then the question. True when the
    // user chose to stay (the process has not ended).
    bool confirmClose();

    // Search and browsing: record display and navigation, search as you type, initials.
    std::unique_ptr<RecordBrowser> browser;
    std::unique_ptr<SearchEngine> search;
    std::unique_ptr<InitialsList> initialsList;

    // Editing: add, modify, delete, copy, clear, attach picture and the entry window.
    std::unique_ptr<EditActions> editing;

    // Read-only and writable record boxes; entry, list and search locks.
    std::unique_ptr<EditLocks> locks;

    // Colours of the record boxes and lists; the global font size and bold lists.
    std::unique_ptr<ColourScheme> colours;
    std::unique_ptr<FontSizeActions> fontSizes;

    // The password window: the login step, the password change and the global lock.
    std::unique_ptr<AccessControl> access;
    // Emptying the whole bank.
    std::unique_ptr<BankClearing> clearing;

    // Import template, workbook and text import, export.
    std::unique_ptr<TransferActions> transfer;

    // Reading aloud, translations and the translation switch; the record tip and its switch.
    std::unique_ptr<VoiceActions> voice;
    std::unique_ptr<RecordTip> recordTip;

    // About, readme, update page, calculator.
    std::unique_ptr<HelpActions> help;

    // The resize rules and the simple and full interface; the settings window switches the
    // interface through it.
    std::unique_ptr<InterfaceLayout> layout;
    // The places of the picture box and the picture menu items.
    std::unique_ptr<PicturePanel> picture;

    // Looking up a copied or recognised question: the clipboard switch, the screen region and
    // the desktop-wide shortcut.
    std::unique_ptr<QuestionLookup> lookup;

    // "系统设置": always-on-top off, then the settings window, modal, built anew each time.
    void openSettingsWindow();
    // The settings window as that item opens it, preset and connected, not yet shown.
    std::unique_ptr<SettingsWindow> makeSettingsWindow();
};

} // namespace yz
