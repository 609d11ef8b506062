/*
 * Turns the text of the query box into filled result lists, in one of three modes. The mode is not
 * stored: mode() reads it from the check boxes and menu items, and showModeState sets them. A
 * change of text that meets the keyword length queues runSearch; the button and 标签2 run it
 * directly. runSearch refills the lists from the mirror or the database and has RecordBrowser show
 * the first hit. The event filter recolours the query box as the focus and the mouse move.
 */
#include "search/search_engine.h"

#include "app/program.h"
#include "app/widgets/clickable_label.h"
#include "search/query_box.h"
#include "search/record_browser.h"
#include "settings/settings_keys.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace yz {

namespace {

const QColor AnswersOnlyCaption{192, 96, 0};

QAction *questionItem(const MainWindow &w)
{
    return w.menuItem(QStringLiteral("系统/模糊查询"));
}

QAction *pinyinItem(const MainWindow &w)
{
    return w.menuItem(QStringLiteral("系统/拼音查询"));
}

QAction *answersItem(const MainWindow &w)
{
    return w.menuItem(QStringLiteral("系统/搜索答案"));
}

void setCaptionColour(QCheckBox *box, const QColor &colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    box->setPalette(palette);
}

void show(QCheckBox *box, bool ticked, bool enabled)
{
    // setChecked raises neither clicked nor, for an action, triggered, so showing a state never
    // runs a switch's handler.
    box->setChecked(ticked);
    box->setEnabled(enabled);
}

void show(QAction *item, bool ticked, bool enabled)
{
    if (!item)
        return;
    item->setChecked(ticked);
    item->setEnabled(enabled);
}

} // namespace

SearchEngine::SearchEngine(Program &program, RecordBrowser &browser) : m_program(program), m_browser(browser)
{
    connectQueryBox();
    connectSwitches();
    connectKeywordLengths();
}

SearchMode SearchEngine::mode() const
{
    const MainWindow &w = m_program.window;
    // Answers-only wins over pinyin: with 选择框3 and 选择框4 both ticked the result is AnswersOnly.
    // Question is what remains, whatever 选择框1 shows.
    if (query_box::answersOnlyHolds(w))
        return SearchMode::AnswersOnly;
    const QAction *pinyin = pinyinItem(w);
    if (w.选择框4->isChecked() || (pinyin && pinyin->isChecked()))
        return SearchMode::Pinyin;
    return SearchMode::Question;
}

void SearchEngine::runSearch()
{
    ResultLists &lists = m_program.lists;
    MainWindow &w = m_program.window;
    lists.initials.clear();
    const QString text = w.编辑框_查询->text();
    ScanOutcome outcome;
    const BankMirror &mirror = m_program.scan.mirror();
    if (mirror.isFreshAt(m_program.scan.changeStamp())) {
        const QList<int> rows = mirror.match(mode(), text);
        lists.questions.clear();
        lists.answers.clear();
        outcome = m_program.results.resultScan(rows);
    } else {
        // The bank changed in a way the mirror was not told of: only the bank itself is right.
        RecordSet hits = m_program.外部数据库1.query(searchStatement(mode()), {searchPattern(text)});
        lists.questions.clear();
        lists.answers.clear();
        outcome = m_program.results.resultScan(std::move(hits));
    }
    if (outcome.appended == 0)
        return;
    w.编辑框_查询->setFocus();
    m_program.results.updateCountLabel();
    // selectRow works quietly, so the reaction to a user's choice is called by hand to load the
    // record.
    m_browser.selectRow(0);
    m_browser.questionRowSelected();
}

void SearchEngine::queryTextChanged(const QString &text)
{
    // A text that fails the keyword rule leaves list and record alone. Otherwise row 0 of the
    // present list is shown at once and the search follows; runSearch reads the box when it runs,
    // so it uses the text held by then.
    if (!meetsKeywordLength(text, keywordLength()))
        return;
    m_program.results.updateCountLabel();
    m_browser.selectRow(0);
    m_browser.questionRowSelected();
    // After the change has been handled, like a press of Enter: never nested in it.
    QMetaObject::invokeMethod(this, &SearchEngine::runSearch, Qt::QueuedConnection);
}

void SearchEngine::emptyQueryBox()
{
    QLineEdit *box = m_program.window.编辑框_查询;
    box->setFocus();
    box->clear();
}

void SearchEngine::showModeState(SearchMode mode)
{
    // Both members of each pair are written, since mode() takes a tick on either as a yes: one
    // left behind would keep the old mode in force.
    MainWindow &w = m_program.window;
    const bool question = mode == SearchMode::Question;
    const bool pinyin = mode == SearchMode::Pinyin;
    const bool answers = mode == SearchMode::AnswersOnly;
    // The ticked one of the radio pair is disabled; answers-only disables both.
    show(w.选择框1, question, pinyin);
    show(w.选择框4, pinyin, question);
    // 选择框3 and its menu item are not disabled here, so answers-only can be switched off while the
    // other switches are disabled.
    w.选择框3->setChecked(answers);
    show(questionItem(w), question, pinyin);
    show(pinyinItem(w), pinyin, question);
    if (QAction *item = answersItem(w))
        item->setChecked(answers);
    setCaptionColour(w.选择框3, answers ? AnswersOnlyCaption : QColor(Qt::black));
}

void SearchEngine::setQuestionMode()
{
    // Clearing the box may queue a search. It runs after showModeState has finished, so it already
    // uses the new mode.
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
    QFile::remove(m_program.services.folder.file(QStringLiteral("n.vbs")));
    emptyQueryBox();
    if (on) {
        showModeState(SearchMode::AnswersOnly);
        // Set after emptyQueryBox, because the focus it brings paints the box white.
        query_box::setBackground(m_program.window, query_box::Yellow);
        m_program.speakText(QStringLiteral("请注意：仅搜索答案已启动"), QStringLiteral("n.vbs"));
    } else {
        // Until showModeState runs, one of the two ticks may still hold, and clearing the box can
        // then turn it yellow; so white is set after the clearing.
        query_box::setBackground(m_program.window, query_box::White);
        // Leaving answers-only always returns to the question search, never to pinyin.
        showModeState(SearchMode::Question);
    }
}

void SearchEngine::setKeywordLength(int minimum)
{
    const KeywordLengthChoice *chosen = nullptr;
    for (const KeywordLengthChoice &choice : KeywordLengths) {
        if (choice.minimum == minimum)
            chosen = &choice;
    }
    // A length outside the table changes neither the file nor the ticks.
    if (!chosen)
        return;
    const QString section = toQString(settings_keys::KeywordLength.section);
    const QString key = toQString(settings_keys::KeywordLength.key);
    m_program.settings.writeValue(section, key, toQString(chosen->word));
    for (const KeywordLengthChoice &choice : KeywordLengths) {
        // Compared by address, so exactly the chosen entry's item is ticked and the others lose
        // theirs.
        if (QAction *item = m_program.window.menuItemByCaption(toQString(choice.caption)))
            item->setChecked(&choice == chosen);
    }
    // The rule is what the file holds now, read back.
    m_program.window.透明标签1->setText(m_program.settings.readValue(section, key));
}

int SearchEngine::keywordLength() const
{
    // The text of 透明标签1 is the rule in force; changing that text changes when typing starts a
    // search.
    return keywordMinimum(m_program.window.透明标签1->text());
}

void SearchEngine::connectSwitches()
{
    MainWindow &w = m_program.window;
    connect(w.选择框1, &QCheckBox::clicked, this, [this](bool ticked) {
        emptyQueryBox();
        showModeState(ticked ? SearchMode::Question : mode());
    });
    connect(w.选择框4, &QCheckBox::clicked, this, [this](bool ticked) {
        emptyQueryBox();
        // Unticking does not leave the mode: the pinyin menu item still has its tick, so mode()
        // answers Pinyin and the box is ticked again.
        showModeState(ticked ? SearchMode::Pinyin : mode());
    });
    connect(w.选择框3, &QCheckBox::clicked, this, [this](bool ticked) { setAnswersOnly(ticked); });
    if (QAction *item = questionItem(w))
        connect(item, &QAction::triggered, this, &SearchEngine::setQuestionMode);
    if (QAction *item = pinyinItem(w))
        connect(item, &QAction::triggered, this, &SearchEngine::setPinyinMode);
    if (QAction *item = answersItem(w)) {
        // The item's tick still shows the state before the choice.
        connect(item, &QAction::triggered, this, [this, item] { setAnswersOnly(!item->isChecked()); });
    }
}

void SearchEngine::connectKeywordLengths()
{
    for (const KeywordLengthChoice &choice : KeywordLengths) {
        if (QAction *item = m_program.window.menuItemByCaption(toQString(choice.caption))) {
            const int minimum = choice.minimum;
            connect(item, &QAction::triggered, this, [this, minimum] { setKeywordLength(minimum); });
        }
    }
}

void SearchEngine::connectQueryBox()
{
    MainWindow &w = m_program.window;
    connect(w.编辑框_查询, &QLineEdit::textChanged, this, &SearchEngine::queryTextChanged);
    connect(w.按钮_查询, &QPushButton::clicked, this, &SearchEngine::runSearch);
    connect(w.标签2, &ClickableLabel::clicked, this, &SearchEngine::runSearch);

    // Without tracking, mouse moves arrive only while a button is held.
    w.编辑框_查询->setMouseTracking(true);
    w.编辑框_查询->installEventFilter(this);
    // Focus events go to the text box itself but mouse events to its viewport, so both are
    // filtered.
    for (QPlainTextEdit *box : {w.编辑框_题目, w.编辑框_答案}) {
        box->installEventFilter(this);
        box->viewport()->installEventFilter(this);
    }
}

bool SearchEngine::eventFilter(QObject *watched, QEvent *event)
{
    MainWindow &w = m_program.window;
    const QEvent::Type type = event->type();
    if (watched == w.编辑框_查询) {
        switch (type) {
        case QEvent::FocusIn:
            query_box::setBackground(w, query_box::White);
            m_program.results.updateCountLabel();
            break;
        case QEvent::FocusOut:
            query_box::setBackground(w, query_box::Cyan);
            m_program.results.updateCountLabel();
            break;
        case QEvent::MouseMove:
            // Gaining the focus paints the box white, so the yellow rule follows it.
            w.编辑框_查询->setFocus();
            query_box::applyYellowRule(w);
            break;
        case QEvent::MouseButtonDblClick:
            w.编辑框_查询->clear();
            break;
        default:
            break;
        }
        // The events are only observed: false lets the box handle them itself as well.
        return false;
    }
    for (QPlainTextEdit *box : {w.编辑框_题目, w.编辑框_答案}) {
        if (watched == box && type == QEvent::FocusIn)
            query_box::applyYellowRule(w);
        else if (watched == box->viewport() && type == QEvent::MouseButtonDblClick)
            box->clear();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace yz
