/*
 * Puts the program together: it creates the classes of each area, hands them the controls, the
 * shared bank, lists and settings they work on, and connects them through the window's commands
 * and small callbacks. Areas passed by reference must exist before the ones that take them, while
 * callbacks look their target up only when they run and may point to areas created later. After
 * construction the stored settings are applied through applyStoredSettings(), and the settings
 * window gets its operations from makeSettingsWindow(). Closing goes through confirmClose() and
 * endProcess.
 */
#include "gui/app/program.h"

#include "core/app/backup_offer.h"
#include "core/settings/settings_keys.h"
#include "core/store/bank_password.h"
#include "core/store/question_bank.h"
#include "gui/access/access_control.h"
#include "gui/access/bank_clearing.h"
#include "gui/app/area_controls.h"
#include "gui/editing/edit_actions.h"
#include "gui/lookup/question_lookup.h"
#include "gui/search/bank_commands.h"
#include "gui/search/initials_list.h"
#include "gui/search/record_browser.h"
#include "gui/search/search_engine.h"
#include "gui/settings/colour_scheme.h"
#include "gui/settings/edit_locks.h"
#include "gui/settings/settings_window.h"
#include "gui/settings/font_sizes.h"
#include "gui/settings/stored_settings_target.h"
#include "core/voice/speech_script.h"
#include "core/voice/translation.h"
#include "gui/app/interface_layout.h"
#include "gui/app/startup.h"
#include "gui/picture/picture_panel.h"
#include "gui/search/record_tip.h"
#include "gui/tools/help_actions.h"
#include "gui/transfer/transfer_actions.h"
#include "gui/voice/voice_actions.h"
#include "gui/widgets/clickable_label.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace yz {

// `services` takes over the argument, so later initialisers read `services.folder` and not the
// emptied `s`. C++ initialises members in the order the class declares them, whatever the order
// written here, so `services` has to be declared before `settings`.
Program::Program(Services s)
    : services(std::move(s)), settings(services.folder), scan(外部数据库1, lists),
      results(searchControls(window), lists, scan)
{
    // Held as a replaceable function. The code that ends the program calls it through `this` at
    // the moment of need, so a function assigned later is the one that runs.
    endProcess = [] {
        // Nothing is left to clean up that the system does not release itself: every change
        // to the bank and the settings is on disk when its handler returns.
        std::fflush(nullptr);
        // _Exit() runs no destructors and no atexit handlers and need not write out buffered
        // streams, which is why fflush() comes first. Anything that must survive has to be saved
        // before this point.
        std::_Exit(0);
    };
    settings.onWriteFailure([this](const QString &file) {
        if (settingsFailureWaiting)
            return;
        // Joins failures that come close together into one message. If one handler fails to write
        // three values, the first queues the message and the other two return above; the text
        // names the file of the first. The zero timer delays the dialog until control is back in
        // the event loop, so it does not open in the middle of a write.
        settingsFailureWaiting = true;
        QTimer::singleShot(0, &window, [this, file] {
            // Reset before the dialog opens, because the dialog runs its own event loop: a failure
            // that happens while it is showing can then queue a message of its own.
            settingsFailureWaiting = false;
            services.dialogs->inform(QStringLiteral("保存设置："),
                                     QStringLiteral("设置没能写进 ") + QDir::toNativeSeparators(file) +
                                         QStringLiteral(" 。\r\n刚才改的设置只在这次运行中有效；请检查程序目录能否写入。"),
                                     MessageIcon::Exclamation);
        });
    });
    // The translation service is read from the settings at each call, so a changed setting counts
    // from the next translation on.
    translate = [this](const QString &text) { return translateText(text, TranslationService::fromSettings(settings)); };
    findProgram = [](const QString &name) { return QStandardPaths::findExecutable(name); };
    results.attachModels();
    Commands &commands = window.commands();
    const auto dropAlwaysOnTop = [this] { window.dropAlwaysOnTop(); };
    const QString bankFile = QuestionBank::file(services.folder);
    // A function rather than a value: the password is looked up in the settings each time it is
    // needed. A copy taken here would be out of date after a change of password.
    const auto password = [this] { return bankPassword(settings); };

    // confirmClose() answers true when the user wants to stay, the guard true when the window may
    // close, hence the negation. The Quit command needs no answer, since a yes ends the process
    // inside the call.
    window.closeGuard = [this] { return !confirmClose(); };
    commands.on(Command::Quit, [this] { confirmClose(); });
    // Clearing, both imports and the optimisation copy the bank first.
    backUpBeforeChange = [this, bankFile, password](const QString &operation) {
        return backUpOrAsk(*services.dialogs, bankFile, password(), services.clock->now(), operation);
    };
    // Calls the member instead of copying it, so that the areas holding `backUp` follow a later
    // replacement of backUpBeforeChange.
    const auto backUp = [this](const QString &operation) { return backUpBeforeChange(operation); };
    connectBankCommands(commands, results,
                        BankCommandServices{*services.dialogs, *services.shell, services.folder, dropAlwaysOnTop, backUp});

    const SearchControls searching = searchControls(window);
    // The search engine, the initials list and the editing area take the browser by reference, and
    // the lookup takes the search engine the same way. These objects must be created in this order
    // and not be replaced afterwards.
    browser = std::make_unique<RecordBrowser>(searching, commands, 外部数据库1, lists, results);
    search = std::make_unique<SearchEngine>(
        searching, commands, SearchEngine::Bank{外部数据库1, scan, lists}, results, *browser, settings,
        services.folder, [this](const QString &text, const QString &script) { speakText(text, script); });
    initialsList =
        std::make_unique<InitialsList>(lists, scan, *browser, InitialsList::BankFile{bankFile, password});
    // The refresh waits until the window is first active instead of running during construction.
    // The signal comes only once, so the connection has to be made before the window is shown.
    QObject::connect(&window, &MainWindow::firstActivated, &window,
                     [this] { initialsList->refreshInBackground(); });
    lookup = std::make_unique<QuestionLookup>(LookupControls{window.编辑框_查询, window.标签2}, commands, *search,
                                              settings, *services.dialogs);

    editing = std::make_unique<EditActions>(editControls(window), commands,
                                            EditServices{*services.dialogs, *services.clipboard, 外部数据库1,
                                                         lists, results, *browser, dropAlwaysOnTop, bankFile,
                                                         password, &window, backUp});
    locks = std::make_unique<EditLocks>(lockControls(window), commands, *services.dialogs, settings);
    colours = std::make_unique<ColourScheme>(colourControls(window), commands, *services.dialogs, settings);
    fontSizes = std::make_unique<FontSizeActions>(fontControls(window), commands, *services.dialogs, settings);
    access = std::make_unique<AccessControl>(
        commands, AccessControl::Services{*services.dialogs, settings, [this] { return confirmClose(); },
                                          dropAlwaysOnTop, &window});
    // The callback first empties the lists in both cases, so a new scan after an incomplete
    // clearing starts from empty lists and does not add to old rows.
    clearing =
        std::make_unique<BankClearing>(ClearingControls{window.按钮4, window.选择框5}, commands,
                                       ClearDatabaseWindow::Services{*services.dialogs, settings, 外部数据库1,
                                                                     [this](bool cleared) {
                                                                         // Emptied: nothing left to list or
                                                                         // show. Not emptied: the lists show
                                                                         // what the bank still holds.
                                                                         lists.clear();
                                                                         if (cleared) {
                                                                             window.编辑框_题目->clear();
                                                                             window.编辑框_答案->clear();
                                                                         } else {
                                                                             results.resultScan();
                                                                         }
                                                                         // Comes last, when the lists have been emptied or
                                                                         // filled again, so that the count matches what they
                                                                         // now hold.
                                                                         results.updateCountLabel();
                                                                     },
                                                                     [backUp] {
                                                                         return backUp(QStringLiteral("清空数据库"));
                                                                     }},
                                       dropAlwaysOnTop, &window);
    // Receives endProcess directly and not confirmClose(), so a transfer that ends the program
    // does so without the closing question.
    transfer = std::make_unique<TransferActions>(
        transferControls(window), commands,
        TransferServices{*services.dialogs, *services.shell, 外部数据库1, lists, results, *initialsList,
                         dropAlwaysOnTop, services.folder, services.desktopDir, bankFile, password,
                         [this] { endProcess(); }, backUp});

    const SpeakText speak = [this](const QString &text, const QString &script) { speakText(text, script); };
    voice = std::make_unique<VoiceActions>(
        voiceControls(window), commands,
        VoiceServices{*services.dialogs, *services.shell, settings, services.folder, speak,
                      [this](const QString &text) { return translate(text); }});
    // Created after `voice`, though its callbacks read that pointer only when a tip asks for it.
    recordTip = std::make_unique<RecordTip>(
        recordTipControls(window), commands,
        RecordTip::Services{settings, [this] { return voice->translationOn(); },
                            [this] { voice->readBothTranslations(); }, [] { return QCursor::pos(); }});
    // The browser had to exist before the voice and tip areas, so its calls into them are supplied
    // afterwards. This closes the circle: showing a record can start a translation and a tip,
    // while the search area is still built first.
    browser->setFollowUps({[this] { voice->translateDisplayedRecord(); },
                           [this](RecordTipForm form) { recordTip->show(form); }});
    help = std::make_unique<HelpActions>(
        window.版本, commands,
        HelpActions::Services{*services.dialogs, *services.shell, settings, services.folder, speak, dropAlwaysOnTop,
                              [this](const QString &name) { return findProgram(name); }});
    QObject::connect(window.标签2, &ClickableLabel::doubleClicked, &window, [this] { refreshWelcome(); });

    layout = std::make_unique<InterfaceLayout>(window, settings);
    // Set only after `layout` exists, because the hook uses the pointer without a check.
    window.sizeChanged = [this] { layout->layoutOnResize(); };
    picture = std::make_unique<PicturePanel>(
        pictureControls(window), commands,
        PicturePanel::Services{[this] { return window.isMaximized(); }, [this] { browser->showSelectedRecord(); },
                               [this] { fitToScreen(window); }});
    commands.on(Command::SettingsWindow, [this] { openSettingsWindow(); });
}

void Program::openSettingsWindow()
{
    // The stay-on-top state is dropped before the dialog opens and is not restored when it closes.
    window.dropAlwaysOnTop();
    // exec() blocks until the dialog is closed. The temporary owner lives to the end of this
    // statement, so the window is destroyed right after that.
    makeSettingsWindow()->exec();
}

// Returns the window without opening it; the caller owns it and must release it before the main
// window, its parent, goes. The lambdas capture `commands`, which refers to the main window's own
// object and not to a local copy, so they stay valid after this function returns. Most operations
// call an area directly, others run a command and thus take the same handler as the menu.
std::unique_ptr<SettingsWindow> Program::makeSettingsWindow()
{
    Commands &commands = window.commands();
    SettingsWindow::Operations o;
    o.setKeywordLength = [&commands](int minimum) { commands.run(Command::KeywordLength, minimum); };
    o.setInterfaceMode = [this](bool simple) {
        // The choice is stored whatever; the interface switches only when it is not in force.
        namespace k = settings_keys;
        settings.writeValue(toQString(k::InterfaceMode.section), toQString(k::InterfaceMode.key),
                            toQString(simple ? k::SimpleInterface : k::FullInterface));
        // toggleSimpleMode() only flips, so it may run only when the wish and the current mode
        // differ. Choosing simple in full mode flips once; choosing simple again only stores the
        // value, where a flip would switch back to full.
        if (layout->isSimple() != simple)
            layout->toggleSimpleMode();
    };
    o.setRecordTip = [this](bool on) { recordTip->setOn(on); };
    o.recordTipOn = [this] { return recordTip->isOn(); };
    o.chooseReadOnly = [this] { locks->chooseReadOnly(); };
    o.chooseWritable = [this] { locks->chooseWritable(); };
    o.setEntryLock = [this](bool locked) { locks->setEntryLockFromSettingsWindow(locked); };
    o.presetEditMode = [&commands](bool readOnly) {
        // The ticks only: the boxes keep their input mode.
        commands.setTicked(Command::ReadOnlyMode, readOnly);
        // The two ticks are set as opposites, so exactly one of the modes appears chosen.
        commands.setTicked(Command::WritableMode, !readOnly);
    };
    o.presetEntryLock = [this, &commands](bool locked) {
        showEntryLock(window.编辑框_题目, window.编辑框_答案, commands, locked);
    };
    o.chooseColour = [this](ColourTarget target, int colour) { colours->chooseColour(target, colour); };
    o.restoreBackgrounds = [this] { colours->restoreDesignedBackgrounds(); };
    o.restoreTexts = [this] { colours->restoreDesignedTextColours(); };
    o.restoreDesignedColours = [this] { return colours->restoreDesignedColours(); };
    o.chooseFontSize = [this](int size) { fontSizes->chooseSize(size); };
    o.defaultFontSize = [this] { fontSizes->setDefaultSize(); };
    o.exportBank = [this] { transfer->exportListed(); };
    o.importTextFile = [this] { transfer->importTextFile(); };
    o.changePassword = [&commands] { commands.run(Command::ChangePassword); };
    o.optimiseBank = [&commands] { commands.run(Command::OptimiseBank); };
    o.clearBank = [&commands] { commands.run(Command::ClearBank); };
    return std::make_unique<SettingsWindow>(settings, std::move(o), &window);
}

// The label's text is read out before the record is cleared, and the welcome texts are filled in
// last, so that the clearing cannot remove them again.
void Program::refreshWelcome()
{
    speakText(window.标签2->text(), QStringLiteral("a.vbs"));
    window.commands().run(Command::ClearRecord);
    fillWelcomeTexts(*this);
}

// Defined here because destroying a unique_ptr needs the complete type, and the headers included
// above supply the area classes.
Program::~Program() = default;

void Program::speakText(const QString &text, const QString &scriptName)
{
    // A script that cannot be written is only not spoken; whatever the caller does next
    // goes on.
    speakThroughScript(services.folder, *services.shell, scriptName, text);
}

// Needs the finished constructor, since the operations use the search, colour, font and layout
// objects without checks. They call the functions that put a value into force, not the ones the
// settings window uses for a new choice, such as chooseColour() and chooseSize().
void Program::applyStoredSettings()
{
    StoredSettingsOperations operations;
    operations.setKeywordLength = [this](int minimum) { search->setKeywordLength(minimum); };
    operations.applyColour = [this](ColourTarget target, int colourIndex) {
        colours->applyColour(target, colourIndex);
    };
    operations.setFontSize = [this](int sizeIndex) { fontSizes->setSize(sizeIndex); };
    operations.startInInterfaceMode = [this](bool simple) {
        if (simple)
            layout->startInSimpleMode();
        else
            layout->startInFullMode();
    };
    MainWindowSettingsTarget target(storedSettingsControls(window), window.commands(), operations);
    settings.applyStored(target);
}

// Returns true when the user declines and the program goes on. After a yes, endProcess normally
// does not return; false is reached only when a replacement does, and the closing then continues
// through the guard. The window loses its stay-on-top state before the question, whatever the
// answer.
bool Program::confirmClose()
{
    window.dropAlwaysOnTop();
    if (services.dialogs->askYesNo(QStringLiteral("当真要关闭？"),
                                   QStringLiteral("你果真要把[砚舟]-题澜程序关闭掉吗？"))) {
        endProcess();
        return false;
    }
    return true;
}

} // namespace yz
