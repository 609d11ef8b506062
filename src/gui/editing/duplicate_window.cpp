/*
 * Groups the questions that occur more than once, shows them as a two-level tree with a tick box
 * on each record, and deletes what is ticked. refresh() fills m_groups from memory or from the
 * bank, then fill() rebuilds the tree from it. Ticks live in the tree items alone, so each rebuild
 * drops them. Top-level row g and m_groups[g] stand for the same group, which tickRepeats() relies
 * on. The constructor leaves the tree empty, so refresh() has to run before there is anything to
 * tick.
 */
#include "gui/editing/duplicate_window.h"

#include "core/platform/dialogs.h"
#include "core/store/question_bank.h"
#include "core/store/question_edits.h"
#include "core/store/result_scan.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace yz {

namespace {

// Column 0 of a record's row keeps its ID under this role, so look-ups do not parse the displayed
// text. Group rows carry no ID.
constexpr int IdRole = Qt::UserRole + 1;

// One line of a long text for a list cell.
QString oneLine(const QString &text)
{
    // The pair \r\n is replaced first so that it becomes one space; handling \n and \r singly
    // first would leave two.
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
    // The cut counts UTF-16 units: a text of 200 stays whole, one of 201 becomes its first 200
    // plus the ellipsis.
    return line.size() > 200 ? line.left(200) + QStringLiteral("…") : line;
}

} // namespace

DuplicateWindow::DuplicateWindow(Services services, QWidget *parent)
    : QDialog(parent), m_services(std::move(services))
{
    setWindowTitle(title());
    resize(900, 560);
    m_summary = new QLabel(this);
    m_tree = new QTreeWidget(this);
    m_tree->setColumnCount(3);
    m_tree->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("题目"), QStringLiteral("答案")});
    m_tree->header()->resizeSection(0, 170);
    m_tree->header()->resizeSection(1, 380);
    // Lets the view measure one row and reuse the height, which holds because oneLine() keeps line
    // breaks out of the question and answer cells.
    m_tree->setUniformRowHeights(true);
    m_tickRepeats = new QPushButton(QStringLiteral("勾选答案相同的多余题目"), this);
    m_delete = new QPushButton(QStringLiteral("删除勾选的题目"), this);
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    connect(m_tickRepeats, &QPushButton::clicked, this, [this] { tickRepeats(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteTicked(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_tickRepeats);
    buttons->addStretch();
    buttons->addWidget(m_delete);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_tree, 1);
    layout->addLayout(buttons);
}

bool DuplicateWindow::refresh()
{
    ResultScan &scan = m_services.scan;
    // The in-memory copy answers when nothing changed the bank since it was read; otherwise
    // the bank itself is read.
    QuestionSource source;
    bool ok = true;
    QString error;
    // The copy counts as current when it matches the bank's present change stamp. This path cannot
    // fail, so ok keeps its initial true.
    if (scan.mirror().isFreshAt(scan.changeStamp()))
        source = mirrorSource(scan.mirror());
    else
        ok = readQuestionSource(m_services.bank, &source, &error);
    if (!ok) {
        // The old groups go before the message appears, so no row from an earlier search can still
        // be ticked and deleted after a failed read.
        m_groups.clear();
        fill();
        m_services.dialogs.inform(QStringLiteral("查找重复题目："),
                                  QStringLiteral("题库读取失败：") + error + QuestionBank::busyNote(m_services.bank),
                                  MessageIcon::Stop);
        return false;
    }
    m_groups = findDuplicateQuestions(source);
    fill();
    return true;
}

// Rebuilds the tree, summary and button states from m_groups. Group rows show a number, a size and
// whether the answers agree; the records hang below them as children. With no groups both action
// buttons are disabled.
void DuplicateWindow::fill()
{
    m_tree->clear();
    qsizetype records = 0;
    // The group rows are collected first and handed to the tree in one call, instead of updating
    // the view once per group.
    QList<QTreeWidgetItem *> tops;
    tops.reserve(m_groups.size());
    for (qsizetype g = 0; g < m_groups.size(); ++g) {
        const DuplicateGroup &group = m_groups.at(g);
        auto *top = new QTreeWidgetItem;
        // Numbering starts at 1 for the user: g = 0 with three records reads "第1组（3条）".
        top->setText(0, QStringLiteral("第%1组（%2条）").arg(g + 1).arg(group.records.size()));
        // Needs a group with at least one record, since first() may not be called on an empty
        // list.
        top->setText(1, oneLine(group.records.first().question));
        top->setText(2, group.answersDiffer ? QStringLiteral("答案不同") : QStringLiteral("答案相同"));
        if (group.answersDiffer)
            top->setForeground(2, QBrush(Qt::red));
        for (const DuplicateRecord &record : group.records) {
            auto *child = new QTreeWidgetItem(top);
            child->setText(0, QString::number(record.id));
            child->setData(0, IdRole, record.id);
            // Setting a state is what makes the tick box appear. Group rows get none, so a whole
            // group cannot be ticked with one click.
            child->setCheckState(0, Qt::Unchecked);
            child->setText(1, oneLine(record.question));
            child->setText(2, oneLine(record.answer));
        }
        records += group.records.size();
        tops.append(top);
    }
    m_tree->addTopLevelItems(tops);
    m_tree->expandAll();
    m_summary->setText(m_groups.isEmpty()
                           ? QStringLiteral("题库中没有重复的题目。")
                           : QStringLiteral("找到 %1 组重复的题目，共 %2 条。勾选要删除的题目后点“删除勾选的题目”。")
                                 .arg(m_groups.size())
                                 .arg(records));
    m_delete->setEnabled(!m_groups.isEmpty());
    m_tickRepeats->setEnabled(!m_groups.isEmpty());
}

// Searches the children of every group and stops at the first row with this ID.
bool DuplicateWindow::setTicked(qint64 id, bool ticked)
{
    for (int g = 0; g < m_tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem *top = m_tree->topLevelItem(g);
        for (int r = 0; r < top->childCount(); ++r) {
            if (top->child(r)->data(0, IdRole).toLongLong() == id) {
                top->child(r)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
                return true;
            }
        }
    }
    return false;
}

// The IDs come back in display order, group by group. The list is a copy, so it stays valid when
// the tree is rebuilt later.
QList<qint64> DuplicateWindow::tickedIds() const
{
    QList<qint64> ids;
    for (int g = 0; g < m_tree->topLevelItemCount(); ++g) {
        const QTreeWidgetItem *top = m_tree->topLevelItem(g);
        for (int r = 0; r < top->childCount(); ++r) {
            if (top->child(r)->checkState(0) == Qt::Checked)
                ids.append(top->child(r)->data(0, IdRole).toLongLong());
        }
    }
    return ids;
}

// Sets every tick anew, so the user's own choices are overwritten. A group of three with equal
// answers ends as unticked, ticked, ticked; a group whose answers differ ends with no ticks,
// leaving that choice to the user.
void DuplicateWindow::tickRepeats()
{
    for (int g = 0; g < m_tree->topLevelItemCount() && g < m_groups.size(); ++g) {
        QTreeWidgetItem *top = m_tree->topLevelItem(g);
        const bool same = !m_groups.at(g).answersDiffer;
        for (int r = 0; r < top->childCount(); ++r)
            top->child(r)->setCheckState(0, same && r > 0 ? Qt::Checked : Qt::Unchecked);
    }
}

// Runs in a fixed order: collect the IDs, confirm, back up, remove, relist, refresh, report.
// Leaving at any point before the removal loop changes neither the bank nor the ticks.
void DuplicateWindow::deleteTicked()
{
    Dialogs &dialogs = m_services.dialogs;
    const QList<qint64> ids = tickedIds();
    if (ids.isEmpty()) {
        dialogs.inform(QStringLiteral("删除错误："), QStringLiteral("请先勾选要删除的题目。"), MessageIcon::Exclamation);
        return;
    }
    // A group ticked through loses the question altogether; the user is told before.
    int emptied = 0;
    for (int g = 0; g < m_tree->topLevelItemCount(); ++g) {
        const QTreeWidgetItem *top = m_tree->topLevelItem(g);
        int ticked = 0;
        for (int r = 0; r < top->childCount(); ++r)
            ticked += top->child(r)->checkState(0) == Qt::Checked ? 1 : 0;
        // A group counts when its ticks equal its size. With groups of 2 and 3 records and 2 and 1
        // ticks, emptied is 1 and the warning names one group.
        emptied += ticked == top->childCount() ? 1 : 0;
    }
    QString text = QStringLiteral("是否确定删除勾选的 %1 条题目？").arg(ids.size());
    if (emptied > 0)
        text += QStringLiteral("\r\n\r\n其中 %1 组的题目全部勾选了，删除后题库中一条也不剩。").arg(emptied);
    text += QStringLiteral("\r\n\r\n删除前会先备份题库。注意了，删除后在本软件中不能恢复！");
    if (!dialogs.askYesNo(QStringLiteral("严重警告！"), text, MessageIcon::Exclamation))
        return;
    // A false result cancels the whole deletion. Without a backUp function the step is skipped.
    if (m_services.backUp && !m_services.backUp(QStringLiteral("删除重复题目")))
        return;

    BankMirror &mirror = m_services.scan.mirror();
    qsizetype removed = 0;
    QStringList failed;
    // One failed removal does not stop the rest; its ID is kept for the final message. Handing
    // over the mirror lets the in-memory copy follow each removal.
    for (const qint64 id : ids) {
        if (QuestionEdits::remove(m_services.bank, id, &mirror))
            ++removed;
        else
            failed.append(QString::number(id));
    }
    // The note is taken right after the removals, before relisting and refreshing work with the
    // bank again.
    const QString note = failed.isEmpty() ? QString() : QuestionBank::busyNote(m_services.bank);
    if (m_services.relist)
        m_services.relist();
    // Runs after partial failures too, so the tree shows what is left by the time the message
    // appears. Records that could not be removed come back unticked.
    refresh();
    if (failed.isEmpty()) {
        dialogs.inform(QStringLiteral("删除："), QStringLiteral("已删除 %1 条题目。").arg(removed));
    } else {
        dialogs.inform(QStringLiteral("删除失败："),
                       QStringLiteral("已删除 %1 条题目；以下 %2 条没有从数据库删除：%3")
                               .arg(removed)
                               .arg(failed.size())
                               .arg(failed.join(QStringLiteral("、"))) +
                           note,
                       MessageIcon::Stop);
    }
}

} // namespace yz
