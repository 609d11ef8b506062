/*
 * Keeps the three lists on one row and shows the record behind it. A user's selection in a list
 * reaches its handler through selectionChanged; the handler brings 列表框1 to that row, and
 * showSelectedRecord reads the row from 列表框1, loads the record and aligns the other two lists.
 * Selections made by the code itself run with m_quiet raised, so they set off no handler here and
 * the caller must show the record itself. Stepping to the next, previous or last row works that
 * way.
 */
#include "search/record_browser.h"

#include "app/program.h"
#include "app/widgets/clickable_label.h"
#include "app/widgets/picture_box.h"
#include "search/query_box.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>

namespace yz {

namespace {

// Gives -1 when nothing is selected. setCurrentIndex selects before it moves the current index, so
// inside a selectionChanged handler the current index may still be the old, deselected row; the
// selected indexes then give the row.
int selectedRowOf(const QListView *view)
{
    const QItemSelectionModel *selection = view->selectionModel();
    if (!selection)
        return -1;
    const QModelIndex current = selection->currentIndex();
    if (current.isValid() && selection->isSelected(current))
        return current.row();
    const QModelIndexList rows = selection->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

void select(QListView *view, int row)
{
    QItemSelectionModel *selection = view->selectionModel();
    if (!selection)
        return;
    const QModelIndex index = view->model() ? view->model()->index(row, 0) : QModelIndex();
    if (index.isValid()) {
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    } else {
        // A row without a valid index, such as -1, ends up here. clearSelection leaves the current
        // index in place, so that is taken away separately, with NoUpdate so that nothing gets
        // selected.
        selection->clearSelection();
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

// The speech and message-box operations behind these menu items run whatever the
// translation switch says, while a disabled item ignores trigger(); so the item's own
// signal is raised, which reaches the one implementation all the same.
void runMenuOperation(QAction *item)
{
    // Unlike trigger(), raising the signal leaves the tick of a checkable item as it is.
    if (item)
        emit item->triggered(item->isChecked());
}

} // namespace

RecordBrowser::RecordBrowser(Program &program) : m_program(program)
{
    connectLists();
    connectNavigation();
    connectMouse();
}

int RecordBrowser::selectedRow() const
{
    return selectedRowOf(m_program.window.列表框1);
}

void RecordBrowser::selectRow(int row)
{
    MainWindow &w = m_program.window;
    // A counter rather than a flag lets quiet stretches nest. The record boxes are not touched:
    // callers follow up with showSelectedRecord or questionRowSelected.
    ++m_quiet;
    select(w.列表框1, row);
    select(w.列表框2, row);
    select(w.列表框3, row);
    --m_quiet;
}

void RecordBrowser::showSelectedRecord()
{
    MainWindow &w = m_program.window;
    // With no row, or no record under the row's ID, the three values stay empty and the boxes are
    // blanked.
    const int row = selectedRow();
    QString question;
    QString answer;
    QByteArray picture;
    if (row >= 0) {
        // By the row's ID: records that share a question each show their own answer and picture.
        RecordSet record = m_program.外部数据库1.query(
            QStringLiteral("select * from [考题信息] where ID = ?"), {m_program.lists.questions.value(row)});
        if (record.hasRecord()) {
            question = record.text(QStringLiteral("题目"));
            answer = record.text(QStringLiteral("答案"));
            picture = record.bytes(QStringLiteral("照片"));
        }
        record.close();
    }
    // Exactly as stored: a modify that changed nothing must write back the same bytes.
    w.编辑框_题目->setText(question);
    w.编辑框_答案->setText(answer);
    w.图片框1->setPictureBytes(picture);
    ++m_quiet;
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
    MainWindow &w = m_program.window;
    ++m_quiet;
    // 列表框1 must move first, because showSelectedRecord takes its row from there.
    select(w.列表框1, selectedRowOf(w.列表框2));
    --m_quiet;
    showSelectedRecord();
    afterUserSelection(RecordTipForm::AnswerList);
}

void RecordBrowser::initialsRowSelected()
{
    MainWindow &w = m_program.window;
    const int row = selectedRowOf(w.列表框3);
    ++m_quiet;
    select(w.列表框1, row);
    select(w.列表框2, row);
    --m_quiet;
    // No afterUserSelection here: a choice in this list does not move the focus or repaint the
    // query box.
    showSelectedRecord();
}

void RecordBrowser::afterUserSelection(RecordTipForm form)
{
    // The focus goes first: gaining it paints the box white in SearchEngine's event filter, so the
    // yellow rule has to come last.
    focusQueryBox();
    translateDisplayedRecord();
    showRecordTip(form);
    query_box::applyYellowRule(m_program.window);
}

void RecordBrowser::translateDisplayedRecord()
{
    // Online translation of the shown question and answer into 编辑框1 and 编辑框2 is not
    // part of this build; the hidden boxes keep what they hold.
}

void RecordBrowser::showRecordTip(RecordTipForm form)
{
    // The record tip at the mouse pointer is not part of this build.
    Q_UNUSED(form);
}

void RecordBrowser::next()
{
    const int s = selectedRow();
    // Nothing selected counts as row -1, so the first press selects row 0 if there is one. With 5
    // rows, row 4 is the end: 5 < 5 fails and only the focus moves.
    if (s + 1 < m_program.lists.questions.rowCount()) {
        selectRow(s + 1);
        showSelectedRecord();
    }
    focusQueryBox();
}

void RecordBrowser::previous()
{
    const int s = selectedRow();
    if (s > 0) {
        selectRow(s - 1);
        showSelectedRecord();
    }
    focusQueryBox();
}

void RecordBrowser::last()
{
    const int s = selectedRow();
    const int n = m_program.lists.questions.rowCount();
    if (s + 1 < n) {
        selectRow(n - 1);
        showSelectedRecord();
    }
    focusQueryBox();
}

void RecordBrowser::first()
{
    m_program.results.reloadAll();
    focusQueryBox();
}

void RecordBrowser::focusQueryBox()
{
    m_program.window.编辑框_查询->setFocus();
}

void RecordBrowser::connectLists()
{
    MainWindow &w = m_program.window;
    // A selection the user makes: the program's own selections run with m_quiet raised.
    auto onUserSelection = [this](QListView *view, void (RecordBrowser::*reaction)()) {
        // The connection belongs to the selection model the view has now: the lists need their
        // models before this runs, and setting another model later would lose the reaction. A
        // cleared selection has no row and is ignored.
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
    MainWindow &w = m_program.window;
    const struct {
        QPushButton *button;
        const char16_t *menuPath;
        void (RecordBrowser::*operation)();
    } commands[] = {
        {w.按钮_下一条, u"工具/到下一条", &RecordBrowser::next},
        {w.按钮_上一条, u"工具/到上一条", &RecordBrowser::previous},
        {w.按钮7, u"工具/到尾一条", &RecordBrowser::last},
        {w.按钮3, u"工具/到第一条", &RecordBrowser::first},
    };
    for (const auto &command : commands) {
        // Copied, because the lambdas outlive the commands array.
        const auto operation = command.operation;
        connect(command.button, &QPushButton::clicked, this, [this, operation] { (this->*operation)(); });
        if (QAction *item = w.menuItem(QString::fromUtf16(command.menuPath)))
            connect(item, &QAction::triggered, this, [this, operation] { (this->*operation)(); });
    }
}

void RecordBrowser::connectMouse()
{
    MainWindow &w = m_program.window;
    connect(w.标签9, &ClickableLabel::clicked, this,
            [&w] { w.menuItem(QStringLiteral("系统/阅读全题"))->trigger(); });
    connect(w.标签1, &ClickableLabel::clicked, this, [&w] { w.按钮_添加信息->click(); });
    connect(w.列表框1, &QAbstractItemView::doubleClicked, this, [&w] {
        runMenuOperation(w.menuItem(QStringLiteral("系统/翻译题目/语音阅读")));
        runMenuOperation(w.menuItem(QStringLiteral("系统/翻译题目/文本提示")));
    });
    connect(w.列表框2, &QAbstractItemView::doubleClicked, this, [&w] {
        runMenuOperation(w.menuItem(QStringLiteral("工具/翻译答案/阅读出来")));
        runMenuOperation(w.menuItem(QStringLiteral("工具/翻译答案/文本显示")));
    });
}

} // namespace yz
