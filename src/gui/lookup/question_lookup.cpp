/*
 * Feeds text from the clipboard or from a picked screen region into the search. Both paths meet in
 * lookUp(), which chooses between ranking by likeness and the typed search. On the screen path a
 * picker hands its region to recognize(), a worker thread reads it, and the result is queued back
 * to recognitionDone() on this object's thread. m_worker is both the thread and the busy flag, so
 * one picture is read at a time and the count label's saved text belongs to that reading.
 */
#include "gui/lookup/question_lookup.h"

#include "core/platform/dialogs.h"
#include "core/settings/settings.h"
#include "core/settings/settings_apply.h"
#include "core/settings/settings_keys.h"
#include "core/store/search_query.h"
#include "core/store/similar_index.h"
#include "gui/commands/commands.h"
#include "gui/lookup/grey_image.h"
#include "gui/lookup/region_picker.h"
#include "gui/platform/global_hotkey.h"
#include "gui/platform/qt_clipboard.h"
#include "gui/search/search_engine.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>
#include <QSignalBlocker>
#include <QThread>

namespace yz {

namespace {

const QString LookupTitle = QStringLiteral("截图查询");

} // namespace

QuestionLookup::QuestionLookup(const LookupControls &controls, Commands &commands, SearchEngine &search,
                               Settings &settings, Dialogs &dialogs)
    : m_controls(controls), m_commands(commands), m_search(search), m_settings(settings), m_dialogs(dialogs),
      m_recognizer(std::make_shared<TextRecognizer>())
{
    // The tick is restored first because clipboardLookupIsOn() reads it, and the index is then
    // prepared to match.
    m_commands.setTicked(Command::ClipboardLookup, storedClipboardLookup(m_settings));
    m_search.keepSimilarReady(clipboardLookupIsOn());
    // The item's tick still shows the state before the choice.
    m_commands.on(Command::ClipboardLookup,
                  [this] { setClipboardLookup(!m_commands.isTicked(Command::ClipboardLookup)); });
    m_commands.on(Command::ScreenLookup, [this] { pickScreenRegion(); });
    // The connection stays for the object's lifetime; the switch is tested at each change in
    // clipboardChanged().
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, &QuestionLookup::clipboardChanged);
}

QuestionLookup::~QuestionLookup()
{
    if (m_picker)
        delete m_picker.data();
    // The reading thread uses the recognizer and reports to this object: it ends first.
    if (m_worker) {
        // A result still queued for this object is dropped with it, so recognitionDone() will not
        // run and the busy pointer has to be restored here.
        m_worker->wait();
        delete m_worker;
        QApplication::restoreOverrideCursor();
    }
}

// The setting keeps the choice for the next start, while the tick is the state the running program
// goes by.
void QuestionLookup::setClipboardLookup(bool on)
{
    namespace k = settings_keys;
    m_settings.writeValue(toQString(k::ClipboardLookup.section), toQString(k::ClipboardLookup.key),
                          toQString(on ? k::ClipboardLookupOn : k::ClipboardLookupOff));
    m_commands.setTicked(Command::ClipboardLookup, on);
    // Copied questions are looked up at once only with their index ready.
    m_search.keepSimilarReady(on);
}

bool QuestionLookup::clipboardLookupIsOn() const
{
    return m_commands.isTicked(Command::ClipboardLookup);
}

void QuestionLookup::clipboardChanged()
{
    if (!clipboardLookupIsOn())
        return;
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    // What the program copied itself is already on screen.
    if (!data || QtClipboard::isOwnCopy(data) || !data->hasText())
        return;
    const QString text = data->text();
    if (text.trimmed().isEmpty())
        return;
    lookUp(text);
}

// Two forms are used: the shortened text with its line breaks for ranking, and a single line with
// runs of white space collapsed for the search field. "A  B", a line break and "C" become "A B C";
// of 2500 characters the first 2000 count.
void QuestionLookup::lookUp(const QString &text)
{
    const QString looked = text.left(LookedUpCharacters);
    const QString line = looked.simplified();
    // The length is measured on the collapsed line, so padding does not lift a short text over the
    // limit. A text long enough but without bigrams has nothing to rank by and is searched as
    // typed.
    if (meetsKeywordLength(line, m_search.keywordLength()) && !similarityBigrams(looked).empty()) {
        m_search.showSimilar(looked);
        return;
    }
    // As if typed and confirmed with Enter: one search of the designed kind.
    {
        // Signals are blocked only within these braces, so setting the text starts nothing and
        // runSearch() below is the one search.
        const QSignalBlocker quiet(m_controls.编辑框_查询);
        m_controls.编辑框_查询->setText(line);
    }
    m_search.runSearch();
}

void QuestionLookup::pickScreenRegion()
{
    // The menu item and the desktop-wide shortcut both come here, so this guard keeps a second
    // picker from opening. m_picker turns null by itself once the picker is deleted.
    if (m_picker || isRecognizing())
        return;
    // The index is built while the user picks the region and the picture is read.
    m_search.prepareSimilar();
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QImage shot = screen ? screen->grabWindow(0).toImage() : QImage();
    // Without a screen the picture is null as well, so past this point screen is set and its
    // geometry can be used.
    if (shot.isNull()) {
        m_dialogs.inform(LookupTitle, QStringLiteral("无法截取屏幕画面。"), MessageIcon::Exclamation);
        return;
    }
    m_picker = new RegionPicker(shot, screen->geometry());
    connect(m_picker, &RegionPicker::picked, this, &QuestionLookup::recognize);
    // Over panels and docks too, where the window manager allows it.
    m_picker->showFullScreen();
    m_picker->raise();
    m_picker->activateWindow();
    m_picker->setFocus();
}

void QuestionLookup::recognize(const QImage &picture)
{
    if (isRecognizing())
        return;
    const GreyImage grey = greyImageOf(picture);
    // Saved before the note replaces it; recognitionDone() puts it back.
    m_countText = m_controls.标签2->text();
    m_controls.标签2->setText(QStringLiteral(" 正在识别文字……"));
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // The thread gets its own share of the recognizer and a copy of the picture, and uses no
    // widget.
    std::shared_ptr<TextRecognizer> recognizer = m_recognizer;
    m_worker = QThread::create([this, recognizer, grey] {
        const Recognition result = recognizer->recognize(grey);
        // Widgets and dialogs belong to the main thread, so the result is queued there rather than
        // handled in the worker.
        QMetaObject::invokeMethod(this, [this, result] { recognitionDone(result); }, Qt::QueuedConnection);
    });
    m_worker->start();
}

void QuestionLookup::recognitionDone(const Recognition &result)
{
    // The result is posted before the thread's function returns, so the thread may still be
    // running and must end before it is deleted.
    m_worker->wait();
    delete m_worker;
    // Cleared before the dialogs and the lookup below, so isRecognizing() is already false while
    // they run. The label is likewise restored first, or the old count would replace whatever the
    // search writes there.
    m_worker = nullptr;
    QApplication::restoreOverrideCursor();
    m_controls.标签2->setText(m_countText);
    if (!result.ok)
        m_dialogs.inform(LookupTitle, result.error, MessageIcon::Exclamation);
    else if (result.text.trimmed().isEmpty())
        m_dialogs.inform(LookupTitle, QStringLiteral("所选区域中没有识别出文字。"));
    else
        lookUp(result.text);
    // Sent after success, an empty reading and an error alike.
    emit recognitionFinished(result);
}

QKeySequence QuestionLookup::shortcut()
{
    return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F);
}

// May be called repeatedly: the hotkey object and its connection are made once, and a registered
// shortcut is left alone.
void QuestionLookup::registerShortcut()
{
    if (!m_hotkey) {
        m_hotkey = std::make_unique<GlobalHotkey>();
        connect(m_hotkey.get(), &GlobalHotkey::activated, this, &QuestionLookup::pickScreenRegion);
    }
    // The reported flag is tested last, so each call tries to register again but only the first
    // failure is shown.
    if (m_hotkey->isRegistered() || m_hotkey->registerKeys(shortcut()) || m_shortcutReported)
        return;
    m_shortcutReported = true;
    m_dialogs.inform(LookupTitle,
                     QStringLiteral("全局快捷键 %1 无法注册：%2。\n在本程序窗口中仍可用这个快捷键或“工具”菜单中的“截图查询”。")
                         .arg(shortcut().toString(QKeySequence::NativeText), m_hotkey->error()),
                     MessageIcon::Exclamation);
}

bool QuestionLookup::shortcutIsRegistered() const
{
    return m_hotkey && m_hotkey->isRegistered();
}

} // namespace yz
