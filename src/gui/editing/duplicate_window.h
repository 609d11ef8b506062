#pragma once

#include "core/store/duplicate_questions.h"

#include <QDialog>
#include <QList>
#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace yz {

class Dialogs;
class ResultScan;
class StatementChannel;

// "查找重复题目": the groups of records whose questions are the same after normalisation
// (normalizedQuestion), each with its records' IDs and answers and whether the answers
// differ. Records ticked here are deleted in one batch: one confirmation, a copy of the bank
// first, then each through the same edit as the main window's delete, so the in-memory copy
// of the bank follows every removal.
class DuplicateWindow : public QDialog {
    Q_OBJECT
public:
    struct Services {
        Dialogs &dialogs;
        StatementChannel &bank; // the main window's connection
        ResultScan &scan;       // its in-memory copy of the bank
        // A copy of the bank before the deletion, or the user's Yes without one.
        std::function<bool(const QString &operation)> backUp;
        // The main window's lists and count after records went.
        std::function<void()> relist;
    };

    DuplicateWindow(Services services, QWidget *parent = nullptr);

    // Looks through the bank again and shows what it found; false (after saying why) when
    // the bank could not be read.
    bool refresh();

    const QList<DuplicateGroup> &groups() const { return m_groups; }
    QTreeWidget *tree() const { return m_tree; }

    // Ticks or unticks the record with that ID; false when it is not listed.
    bool setTicked(qint64 id, bool ticked);
    QList<qint64> tickedIds() const;
    // Ticks every record but the first of each group whose answers are all the same.
    void tickRepeats();
    // Deletes the ticked records after the user's Yes and a copy of the bank.
    void deleteTicked();

    static QString title() { return QStringLiteral("查找重复题目"); }

private:
    void fill();

    Services m_services;
    QList<DuplicateGroup> m_groups;
    QLabel *m_summary = nullptr;
    QTreeWidget *m_tree = nullptr;
    QPushButton *m_tickRepeats = nullptr;
    QPushButton *m_delete = nullptr;
};

} // namespace yz
