/*
 * Keeps three result lists on one row and shows that row's record in the text boxes and the
 * picture box. A user's selection arrives through selectionChanged; its reaction lines up the
 * lists and fetches the record, and for the question and answer lists also moves the focus, runs
 * the follow-ups and applies the yellow rule. The same signal fires for the program's own
 * selections, so those raise m_quiet first. The event filter notes the selected row at a left
 * press, which lets the pressed signal recognise a click on a row that was already selected.
 */
#include "gui/search/record_browser.h"

#include "core/store/question_bank.h"
#include "core/store/result_lists.h"
#include "gui/commands/commands.h"
#include "gui/search/result_view.h"
#include "gui/widgets/clickable_label.h"
#include "gui/widgets/picture_box.h"
#include "gui/widgets/text_box.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include "gui/widgets/result_list_view.h"
#include <QPlainTextEdit>
#include <QPushButton>

namespace yz {

namespace {

int selectedRowOf(const ResultListView *view)
{
    const QItemSelectionModel *selection = view->selectionModel();
    if (!selection)
        return -1;
    // The current index can remain on a row that is no longer selected, so it counts only when it
    // is selected too; otherwise the first selected index decides.
    const QModelIndex current = selection->currentIndex();
    if (current.isValid() && selection->isSelected(current))
        return current.row();
    const QModelIndexList rows = selection->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

void select(ResultListView *view, int row)
{
    QItemSelectionModel *selection = view->selectionModel();
    if (!selection)
        return;
    const QModelIndex index = view->model() ? view->model()->index(row, 0) : QModelIndex();
    if (index.isValid()) {
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    } else {
        // Clearing the selection leaves the current index on its old row, so that is reset as
        // well; NoUpdate keeps the second step from touching the selection.
        selection->clearSelection();
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

} // namespace

RecordBrowser::RecordBrowser(const SearchControls &controls, Commands &commands, StatementChannel &bank,
                             ResultLists &lists, ResultView &results)
    : m_controls(controls), m_commands(commands), m_bank(bank), m_lists(lists), m_results(results),
      m_queryBox(controls.编辑框_查询, controls.选择框3, commands)
{
    connectLists();
    connectNavigation();
    connectMouse();
}

int RecordBrowser::selectedRow() const
{
    return selectedRowOf(m_controls.列表框1);
}

void RecordBrowser::selectRow(int row)
{
    const SearchControls &w = m_controls;
    // The selection signals arrive inside the calls below, so the count must be up before the
    // first and may drop right after the last. Being a count, it also allows one quiet stretch
    // inside another.
    ++m_quiet;
    select(w.列表框1, row);
    select(w.列表框2, row);
    select(w.列表框3, row);
    --m_quiet;
}

void RecordBrowser::showSelectedRecord()
{
    const SearchControls &w = m_controls;
    const int row = selectedRow();
    QString question;
    QString answer;
    QByteArray picture;
    if (row >= 0) {
        const QuestionBank::Record record = QuestionBank::fetch(m_bank, m_lists.questions.value(row));
        question = record.question;
        answer = record.answer;
        picture = record.picture;
    }
    // Exactly as stored: a modify that changed nothing must write back the same bytes.
    w.编辑框_题目->setText(question);
    w.编辑框_答案->setText(answer);
    w.图片框1->setPictureBytes(picture);
    ++m_quiet;
    // The row came from 列表框1, so only the other two have to follow; -1 clears them.
    select(w.列表框2, row);
    select(w.列表框3, row);
    --m_quiet;
}

void RecordBrowser::questionRowSelected()
{
    showSelectedRecord();
    afterUserSelection(RecordTipForm::QuestionList);
}

void RecordBrowser::answerRowSelected()
{
    const SearchControls &w = m_controls;
    ++m_quiet;
    // showSelectedRecord takes its row from 列表框1, so that list has to move first, or the record of
    // the old row would be shown.
    select(w.列表框1, selectedRowOf(w.列表框2));
    --m_quiet;
    showSelectedRecord();
    afterUserSelection(RecordTipForm::AnswerList);
}

// Unlike the other two reactions, this one ends with the record shown: focus, translation, tip and
// background are left alone.
void RecordBrowser::initialsRowSelected()
{
    const SearchControls &w = m_controls;
    const int row = selectedRowOf(w.列表框3);
    ++m_quiet;
    select(w.列表框1, row);
    select(w.列表框2, row);
    --m_quiet;
    showSelectedRecord();
}

// A follow-up that was not handed in is an empty function, and calling it would throw, hence the
// tests. The yellow rule comes last, so a colour set during the earlier steps does not stay while
// answers are searched.
void RecordBrowser::afterUserSelection(RecordTipForm form)
{
    focusQueryBox();
    if (m_followUps.translate)
        m_followUps.translate();
    if (m_followUps.showTip)
        m_followUps.showTip(form);
    m_queryBox.applyYellowRule();
}

void RecordBrowser::next()
{
    const int s = selectedRow();
    // With nothing selected s is -1, so this goes to row 0; on row 9 of 10 it stays put. selectRow
    // runs no reaction, so the record has to be shown explicitly.
    if (s + 1 < m_lists.questions.rowCount()) {
        selectRow(s + 1);
        showSelectedRecord();
    }
    focusQueryBox();
}

void RecordBrowser::previous()
{
    const int s = selectedRow();
    // Row 0 and no selection both stay as they are.
    if (s > 0) {
        selectRow(s - 1);
        showSelectedRecord();
    }
    focusQueryBox();
}

void RecordBrowser::last()
{
    const int s = selectedRow();
    const int n = m_lists.questions.rowCount();
    // Does nothing on the last row or in an empty list, where s is -1 and 0 < 0 fails.
    if (s + 1 < n) {
        selectRow(n - 1);
        showSelectedRecord();
    }
    focusQueryBox();
}

// Lists everything again instead of going to row 0 of the present results.
void RecordBrowser::first()
{
    m_results.reloadAll();
    focusQueryBox();
}

void RecordBrowser::focusQueryBox()
{
    m_controls.编辑框_查询->setFocus();
}

void RecordBrowser::connectLists()
{
    const SearchControls &w = m_controls;
    // A selection the user makes: the program's own selections run with m_quiet raised.
    auto onUserSelection = [this](ResultListView *view, void (RecordBrowser::*reaction)()) {
        // The connection belongs to the selection model the view has now, so the view needs its
        // model before this object is made; a later setModel would bring a new selection model
        // without this connection.
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, view, reaction] {
            if (m_quiet == 0 && selectedRowOf(view) >= 0)
                (this->*reaction)();
        });
    };
    onUserSelection(w.列表框1, &RecordBrowser::questionRowSelected);
    onUserSelection(w.列表框2, &RecordBrowser::answerRowSelected);
    onUserSelection(w.列表框3, &RecordBrowser::initialsRowSelected);
}

void RecordBrowser::connectNavigation()
{
    m_commands.on(Command::Next, [this] { next(); });
    m_commands.on(Command::Previous, [this] { previous(); });
    m_commands.on(Command::Last, [this] { last(); });
    m_commands.on(Command::First, [this] { first(); });
}

bool RecordBrowser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        for (ResultListView *view : {m_controls.列表框1, m_controls.列表框2}) {
            if (watched == view->viewport())
                m_rowAtPress = selectedRowOf(view);
        }
    }
    // The press is only observed here and still goes on to the view.
    return QObject::eventFilter(watched, event);
}

void RecordBrowser::connectMouse()
{
    const SearchControls &w = m_controls;
    // The reactions hang on a change of selection; a left click on the row that is already
    // selected changes nothing, so it is caught here and shows the record again.
    const auto reclick = [this](ResultListView *view, void (RecordBrowser::*reaction)()) {
        // Qt runs the filter installed last first, so this one reads the selection before the
        // view's own handling of the press can change it.
        view->viewport()->installEventFilter(this);
        connect(view, &QAbstractItemView::pressed, this, [this, view, reaction](const QModelIndex &index) {
            const int before = m_rowAtPress;
            m_rowAtPress = -1;
            // With row 4 selected, a left press on row 4 passes all the tests and shows the record
            // again. A press on row 6 fails, as the remembered row is 4, and is left to
            // selectionChanged. The last test drops a press that took the selection off the row.
            if (QApplication::mouseButtons() & Qt::LeftButton && index.isValid() && index.row() == before &&
                selectedRowOf(view) == before)
                (this->*reaction)();
        });
    };
    reclick(w.列表框1, &RecordBrowser::questionRowSelected);
    reclick(w.列表框2, &RecordBrowser::answerRowSelected);
    connect(w.标签9, &ClickableLabel::clicked, this, [this] { m_commands.trigger(Command::ReadRecord); });
    // The speech and message-box operations behind these items run whatever the translation
    // switch says, so they are run even while their items are disabled.
    connect(w.列表框1, &QAbstractItemView::doubleClicked, this, [this] {
        m_commands.run(Command::SpeakQuestionTranslation);
        m_commands.run(Command::ShowQuestionTranslation);
    });
    connect(w.列表框2, &QAbstractItemView::doubleClicked, this, [this] {
        m_commands.run(Command::SpeakAnswerTranslation);
        m_commands.run(Command::ShowAnswerTranslation);
    });
}

} // namespace yz
