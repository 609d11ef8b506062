#pragma once

#include "core/store/bank_mirror.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace yz {

struct InitialsRefreshResult {
    bool ok = false;
    int written = 0; // records whose 首拼音 was rewritten
    QString error;   // why nothing was written; empty on success
};

class ResultListModel;
class StatementChannel;

// Brings the stored initials of the listed records up to date. ids[i] is the ID of a record
// and initials[i] the initials of its question; records are paired by ID, never by position.
// Only records whose stored 首拼音 differs from the (cut) initials are written, all in one
// transaction on a connection of its own, so a start on a large, unchanged bank writes
// nothing. Records the lists do not name are left as they are.
// With `questions` (row for row with `ids`), a record is written only while it still holds
// that question, so initials worked out from an older text never overwrite newer ones.
InitialsRefreshResult refreshStoredInitials(const QString &file, const QString &password,
                                            const QList<qint64> &ids, const QStringList &initials,
                                            const QStringList *questions = nullptr);

// The question rows of a list when the initials work began. The texts are read in place:
// the mirror's columns while the mirror is held (see BankMirror::hold), otherwise a copy.
struct InitialsSnapshot {
    SharedColumn questions;
    SharedRows rows;
    quint64 listGeneration = 0;
    // When the list shows the mirror's rows and the mirror matches the bank: the mirror's
    // stored initials (same rows) and the bank's stamp. Otherwise `stamp` is invalid.
    SharedColumn stored;
    ChangeStamp stamp;

    size_t size() const { return rows ? rows->size() : 0; }
    QStringView question(size_t i) const { return questions->view((*rows)[i]); }
    qint64 id(size_t i) const { return questions->value((*rows)[i]); }
};
InitialsSnapshot snapshotForInitials(const ResultListModel &questions, const BankMirror &mirror,
                                     const ChangeStamp &now);

// The initials of every snapshot row, and for a mirror snapshot the rows whose stored
// initials differ from them. Reads the snapshot only, so it may run on any thread.
struct InitialsWork {
    SharedColumn initials;
    std::vector<int> changedRows;
    QList<qint64> changedIds;
    QStringList changedStored;
};
InitialsWork workOutInitials(const InitialsSnapshot &snapshot);

// Writes the differing initials of a mirror snapshot through the main connection, in one
// transaction, only while the bank still stands where the snapshot saw it; the mirror then
// learns them and stays current. `movedOn` is set (and nothing written) when the bank or the
// mirror changed meanwhile.
InitialsRefreshResult storeWorkedOutInitials(StatementChannel &channel, BankMirror &mirror,
                                             const InitialsSnapshot &snapshot, const InitialsWork &work,
                                             bool *movedOn);

} // namespace yz
