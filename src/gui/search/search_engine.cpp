/*
 * Turns the query text and the search switches into searches whose hits replace the result lists.
 * A text change goes through queryTextChanged(), which tests the length and queues runSearch();
 * that asks the in-memory mirror while it is fresh and the bank otherwise, then shows the first
 * hit. showSimilar() is the other way in: it may have to wait for a pair index, which
 * similarBuildTick() polls for, and a change of the query text drops the wait. The mode has no
 * member of its own but is read from the switches, so showModeState() must keep boxes and menu
 * ticks in step.
 */
#include "gui/search/search_engine.h"

#include "core/settings/settings.h"
#include "core/settings/settings_apply.h"
#include "core/settings/settings_keys.h"
#include "core/store/reading_match.h"
#include "core/store/result_lists.h"
#include "core/store/result_scan.h"
#include "core/store/statement_channel.h"
#include "gui/commands/commands.h"
#include "gui/search/match_delegate.h"
#include "gui/search/record_browser.h"
#include "gui/search/result_view.h"
#include "gui/widgets/clickable_label.h"
#include "gui/widgets/result_list_view.h"
#include "gui/widgets/text_box.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace yz {

namespace {

const QColor AnswersOnlyCaption{192, 96, 0};

// Sets both roles, so the caption takes the colour whichever of the two the style paints it with.
void setCaptionColour(QCheckBox *box, const QColor &colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    box->setPalette(palette);
}

void show(QCheckBox *box, bool ticked, bool enabled)
{
    // setChecked() emits no clicked(), so the handlers from connectSwitches() are not called back
    // from here.
    box->setChecked(ticked);
    box->setEnabled(enabled);
}

void show(Commands &commands, Command command, bool ticked, bool enabled)
{
    commands.setTicked(command, ticked);
    commands.setEnabled(command, enabled);
}

} // namespace

SearchEngine::SearchEngine(const SearchControls &controls, Commands &commands, Bank bank, ResultView &results,
                           RecordBrowser &browser, Settings &settings, ProgramFolder folder, SpeakText speak)
    : m_controls(controls), m_commands(commands), m_bank(bank), m_results(results), m_browser(browser),
      m_settings(settings), m_folder(std::move(folder)), m_speak(std::move(speak)),
      m_queryBox(controls.编辑框_查询, controls.选择框3, commands)
{
    connectQueryBox();
    connectSwitches();
    connectKeywordLengths();
    // Just the tick is restored from the settings; pinyinMatch() reads the choice from it.
    m_commands.setTicked(Command::AllReadings, storedAllReadings(m_settings));
    controls.列表框1->setItemDelegate(new MatchDelegate(m_spans, MatchSpans::List::Questions, controls.列表框1));
    controls.列表框2->setItemDelegate(new MatchDelegate(m_spans, MatchSpans::List::Answers, controls.列表框2));
    // Polls every 50 ms while a lookup waits: showSimilar() starts the timer and
    // stopWaitingForSimilar() stops it.
    m_similarTimer.setInterval(50);
    connect(&m_similarTimer, &QTimer::timeout, this, &SearchEngine::similarBuildTick);
}

// The override cursor belongs to the application, not to this object, so a lookup still waiting
// has to give it back here.
SearchEngine::~SearchEngine()
{
    stopWaitingForSimilar();
}

// Answers-only goes before pinyin, and the question search is what remains. For pinyin either the
// box or the menu tick is enough; the two can differ just after a click, when the box has changed
// and the tick has not.
SearchMode SearchEngine::mode() const
{
    if (m_queryBox.answersOnlyHolds())
        return SearchMode::AnswersOnly;
    if (m_controls.选择框4->isChecked() || m_commands.isTicked(Command::PinyinSearch))
        return SearchMode::Pinyin;
    return SearchMode::Question;
}

void SearchEngine::runSearch()
{
    ResultLists &lists = m_bank.lists;
    const SearchControls &w = m_controls;
    lists.initials.clear();
    const QString text = w.编辑框_查询->text();
    // The spans get the same mode, text and reading rule as the lookup below, so that what is
    // drawn fits the rows found.
    m_spans.setSearch(mode(), text, pinyinMatch());
    ScanOutcome outcome;
    const BankMirror &mirror = m_bank.scan.mirror();
    // Matters for the bank query alone; the mirror is given the mode and the reading rule
    // directly.
    const bool byReadings =
        mode() == SearchMode::Pinyin && pinyinMatch() == PinyinMatch::AllReadings && ReadingQuery::takes(text);
    if (mirror.isFreshAt(m_bank.scan.changeStamp())) {
        const SharedRows rows = mirror.match(mode(), text, pinyinMatch());
        lists.questions.clear();
        lists.answers.clear();
        outcome = m_results.resultScan(rows);
    } else {
        // The bank changed in a way the mirror was not told of: only the bank itself is right.
        RecordSet hits = byReadings
                             ? m_bank.channel.query(readingSearchStatement(), {searchPattern(text), text})
                             : m_bank.channel.query(searchStatement(mode()), {searchPattern(text)});
        lists.questions.clear();
        lists.answers.clear();
        outcome = m_results.resultScan(std::move(hits));
    }
    // Without a hit there is no first row to select, so the rest is skipped, the count label
    // included.
    if (outcome.appended == 0)
        return;
    w.编辑框_查询->setFocus();
    m_results.updateCountLabel();
    m_browser.selectRow(0);
    m_browser.questionRowSelected();
}

// Can run more than once for one lookup: the first call may just start the build and keep the
// text, and similarBuildTick() calls again with that text later.
void SearchEngine::showSimilar(const QString &text)
{
    ResultLists &lists = m_bank.lists;
    const SearchControls &w = m_controls;
    {
        // The text is there to be read and corrected; the typed search stays out of it.
        const QSignalBlocker quiet(w.编辑框_查询);
        // simplified() turns line breaks and runs of spaces into single spaces, so "a\n  b" is
        // shown as "a b". The lookup itself uses the text as it was given.
        w.编辑框_查询->setText(text.simplified());
    }
    // The old rows are still listed at this point; without the repaint their former highlight
    // would stay visible.
    m_spans.clear();
    w.列表框1->viewport()->update();
    w.列表框2->viewport()->update();
    lists.initials.clear();
    // The pair index lives beside the in-memory copy; a bank changed behind its back is read again.
    if (!m_bank.scan.mirror().isFreshAt(m_bank.scan.changeStamp())) {
        lists.clear();
        m_bank.scan.run();
    }
    // A large bank builds its pair index for seconds: the window goes on meanwhile, with a busy
    // pointer, and the lookup follows once the index is ready.
    BankMirror &mirror = m_bank.scan.mirror();
    // Adopting comes first: if it succeeds, the lookup goes on at once. Otherwise the row count
    // decides. With the default limit, 9999 rows go straight on to similar(), while 10000 rows
    // start a build and return.
    if (!mirror.adoptSimilarBuild() && mirror.rowCount() >= m_backgroundSimilarRows) {
        mirror.startSimilarBuild();
        // Override cursors stack, and stopWaitingForSimilar() restores one. A lookup that replaces
        // a waiting one therefore pushes no second cursor; it just takes over as the pending text.
        if (m_pendingSimilar.isNull())
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        m_pendingSimilar = text;
        m_similarTimer.start();
        return;
    }
    const std::vector<SimilarHit> hits = mirror.similar(text, SimilarListed);
    auto rows = std::make_shared<std::vector<int>>();
    rows->reserve(hits.size());
    // The hits come best first, and the row numbers keep that order for the scan.
    for (const SimilarHit &hit : hits)
        rows->push_back(hit.row);
    lists.questions.clear();
    lists.answers.clear();
    const ScanOutcome outcome = m_results.resultScan(SharedRows(std::move(rows)));
    m_results.updateCountLabel();
    if (outcome.appended == 0)
        return;
    w.编辑框_查询->setFocus();
    m_browser.selectRow(0);
    m_browser.questionRowSelected();
}

void SearchEngine::prepareSimilar()
{
    m_bank.scan.mirror().startSimilarBuild();
}

void SearchEngine::keepSimilarReady(bool on)
{
    m_bank.scan.mirror().setKeepSimilarIndex(on);
}

void SearchEngine::similarBuildTick()
{
    BankMirror &mirror = m_bank.scan.mirror();
    // Nothing to adopt and still building means waiting for the next tick. In the other cases the
    // build has ended or was stopped, and the wait is over.
    if (!mirror.adoptSimilarBuild() && mirror.isBuildingSimilar())
        return;
    // Copied first, because stopWaitingForSimilar() resets the member, and showSimilar() may set
    // it anew.
    const QString text = m_pendingSimilar;
    stopWaitingForSimilar();
    // A change of the bank may have stopped the build: the lookup then starts it again.
    if (!text.isNull())
        showSimilar(text);
}

void SearchEngine::stopWaitingForSimilar()
{
    m_similarTimer.stop();
    // Must be tested before the reset below: a null text means that no cursor was set, so calling
    // this with nothing waiting restores none.
    if (!m_pendingSimilar.isNull())
        QGuiApplication::restoreOverrideCursor();
    // Null and not merely empty, as isNull() is the test for a waiting lookup.
    m_pendingSimilar = QString();
}

void SearchEngine::queryTextChanged(const QString &text)
{
    // What the user types takes the place of a lookup still waiting for its index.
    stopWaitingForSimilar();
    // The lists no longer answer the query in the box.
    m_spans.clear();
    m_controls.列表框1->viewport()->update();
    m_controls.列表框2->viewport()->update();
    // Too short a text leaves the listed rows as they are; the waiting lookup and the highlight
    // are already gone.
    if (!meetsKeywordLength(text, keywordLength()))
        return;
    // This works on the rows still listed from before. The queued runSearch() replaces them later
    // and reads the box at that time, not the `text` passed here.
    m_results.updateCountLabel();
    m_browser.selectRow(0);
    m_browser.questionRowSelected();
    // After the change has been handled, like a press of Enter: never nested in it.
    QMetaObject::invokeMethod(this, &SearchEngine::runSearch, Qt::QueuedConnection);
}

// Clearing a filled box runs queryTextChanged() before this returns, thus before the caller has
// reached showModeState().
void SearchEngine::emptyQueryBox()
{
    QLineEdit *box = m_controls.编辑框_查询;
    box->setFocus();
    box->clear();
}

void SearchEngine::showModeState(SearchMode mode)
{
    const SearchControls &w = m_controls;
    // In pinyin mode 选择框1 gets ticked = false, enabled = true and 选择框4 the reverse. With
    // answers-only both flags are false for both boxes.
    const bool question = mode == SearchMode::Question;
    const bool pinyin = mode == SearchMode::Pinyin;
    const bool answers = mode == SearchMode::AnswersOnly;
    // The ticked one of the radio pair is disabled; answers-only disables both.
    show(w.选择框1, question, pinyin);
    show(w.选择框4, pinyin, question);
    w.选择框3->setChecked(answers);
    show(m_commands, Command::QuestionSearch, question, pinyin);
    show(m_commands, Command::PinyinSearch, pinyin, question);
    m_commands.setTicked(Command::AnswersOnly, answers);
    setCaptionColour(w.选择框3, answers ? AnswersOnlyCaption : QColor(Qt::black));
}

void SearchEngine::setQuestionMode()
{
    emptyQueryBox();
    showModeState(SearchMode::Question);
}

void SearchEngine::setPinyinMode()
{
    emptyQueryBox();
    showModeState(SearchMode::Pinyin);
}

void SearchEngine::setAnswersOnly(bool on)
{
    // The same name goes to m_speak below; the old file is removed whether the mode is switched on
    // or off.
    QFile::remove(m_folder.file(QStringLiteral("n.vbs")));
    emptyQueryBox();
    if (on) {
        showModeState(SearchMode::AnswersOnly);
        // Has to follow emptyQueryBox(): taking the focus paints the box white through
        // eventFilter(), which would cover the yellow.
        m_queryBox.setBackground(query_box::Yellow);
        if (m_speak)
            m_speak(QStringLiteral("请注意：仅搜索答案已启动"), QStringLiteral("n.vbs"));
    } else {
        m_queryBox.setBackground(query_box::White);
        // Leaving answers-only always returns to the question search, never to pinyin.
        showModeState(SearchMode::Question);
    }
}

void SearchEngine::setAllReadings(bool on)
{
    namespace k = settings_keys;
    m_settings.writeValue(toQString(k::AllReadings.section), toQString(k::AllReadings.key),
                          toQString(on ? k::AllReadingsOn : k::AllReadingsOff));
    // The tick must move before the search, since pinyinMatch() reads it there.
    m_commands.setTicked(Command::AllReadings, on);
    // The other modes do not depend on the choice. The search runs directly, without the
    // keyword-length test.
    if (mode() == SearchMode::Pinyin && !m_controls.编辑框_查询->text().isEmpty())
        runSearch();
}

PinyinMatch SearchEngine::pinyinMatch() const
{
    return m_commands.isTicked(Command::AllReadings) ? PinyinMatch::AllReadings : PinyinMatch::StoredInitials;
}

void SearchEngine::setKeywordLength(int minimum)
{
    const KeywordLengthChoice *chosen = nullptr;
    for (const KeywordLengthChoice &choice : KeywordLengths) {
        if (choice.minimum == minimum)
            chosen = &choice;
    }
    // An unlisted minimum leaves the settings, the ticks and the label untouched.
    if (!chosen)
        return;
    const QString section = toQString(settings_keys::KeywordLength.section);
    const QString key = toQString(settings_keys::KeywordLength.key);
    m_settings.writeValue(section, key, toQString(chosen->word));
    // The entries must be taken by reference, because the tick is decided by comparing addresses
    // within the table.
    for (const KeywordLengthChoice &choice : KeywordLengths)
        m_commands.setTicked(Command::KeywordLength, &choice == chosen, choice.minimum);
    // The rule is what the file holds now, read back.
    m_controls.透明标签1->setText(m_settings.readValue(section, key));
}

int SearchEngine::keywordLength() const
{
    return keywordMinimum(m_controls.透明标签1->text());
}

void SearchEngine::connectSwitches()
{
    const SearchControls &w = m_controls;
    // Connected to clicked() rather than toggled(), as showModeState() sets these boxes itself and
    // would otherwise call back into the handlers.
    connect(w.选择框1, &QCheckBox::clicked, this, [this](bool ticked) {
        emptyQueryBox();
        showModeState(ticked ? SearchMode::Question : mode());
    });
    connect(w.选择框4, &QCheckBox::clicked, this, [this](bool ticked) {
        emptyQueryBox();
        // A box that was unticked is set again from mode(). If 选择框4 loses its tick while the menu
        // item still has one, mode() gives Pinyin, unless answers-only holds, and the box is
        // ticked again.
        showModeState(ticked ? SearchMode::Pinyin : mode());
    });
    connect(w.选择框3, &QCheckBox::clicked, this, [this](bool ticked) { setAnswersOnly(ticked); });
    m_commands.on(Command::QuestionSearch, [this] { setQuestionMode(); });
    m_commands.on(Command::PinyinSearch, [this] { setPinyinMode(); });
    // The item's tick still shows the state before the choice.
    m_commands.on(Command::AnswersOnly,
                  [this] { setAnswersOnly(!m_commands.isTicked(Command::AnswersOnly)); });
    m_commands.on(Command::AllReadings,
                  [this] { setAllReadings(!m_commands.isTicked(Command::AllReadings)); });
}

void SearchEngine::connectKeywordLengths()
{
    // The item's argument is the minimum itself, the number setKeywordLength() also uses to
    // address the items.
    m_commands.onEach(Command::KeywordLength, [this](int minimum) { setKeywordLength(minimum); });
}

void SearchEngine::connectQueryBox()
{
    const SearchControls &w = m_controls;
    connect(w.编辑框_查询, &QLineEdit::textChanged, this, &SearchEngine::queryTextChanged);
    // The Search command and a click on 标签2 search at once, whatever the length of the text.
    m_commands.on(Command::Search, [this] { runSearch(); });
    connect(w.标签2, &ClickableLabel::clicked, this, &SearchEngine::runSearch);

    // Without tracking, move events arrive only while a button is held, and hovering would not
    // give the box the focus.
    w.编辑框_查询->setMouseTracking(true);
    w.编辑框_查询->installEventFilter(this);
    for (QPlainTextEdit *box : {w.编辑框_题目, w.编辑框_答案}) {
        box->installEventFilter(this);
        // Focus events reach the text box itself but mouse events its viewport, so both need the
        // filter.
        box->viewport()->installEventFilter(this);
    }
}

bool SearchEngine::eventFilter(QObject *watched, QEvent *event)
{
    const SearchControls &w = m_controls;
    const QEvent::Type type = event->type();
    if (watched == w.编辑框_查询) {
        switch (type) {
        case QEvent::FocusIn:
            m_queryBox.setBackground(query_box::White);
            m_results.updateCountLabel();
            break;
        case QEvent::FocusOut:
            m_queryBox.setBackground(query_box::Cyan);
            m_results.updateCountLabel();
            break;
        case QEvent::MouseMove:
            w.编辑框_查询->setFocus();
            m_queryBox.applyYellowRule();
            break;
        case QEvent::MouseButtonDblClick:
            w.编辑框_查询->clear();
            break;
        default:
            break;
        }
        // The box still handles the event itself; the filter just adds to it.
        return false;
    }
    for (QPlainTextEdit *box : {w.编辑框_题目, w.编辑框_答案}) {
        if (watched == box && type == QEvent::FocusIn)
            m_queryBox.applyYellowRule();
        else if (watched == box->viewport() && type == QEvent::MouseButtonDblClick)
            box->clear();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace yz
