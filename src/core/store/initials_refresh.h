#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace yz {

struct InitialsRefreshResult {
    bool ok = false;
    int written = 0; // records whose 首拼音 was rewritten
    QString error;   // why nothing was written; empty on success
};

// Brings the stored initials of the listed records up to date. ids[i] is the ID of a record
// and initials[i] the initials of its question; records are paired by ID, never by position.
// Only records whose stored 首拼音 differs from the (cut) initials are written, all in one
// transaction on a connection of its own, so a start on a large, unchanged bank writes
// nothing. Records the lists do not name are left as they are.
InitialsRefreshResult refreshStoredInitials(const QString &file, const QString &password,
                                            const QList<qint64> &ids, const QStringList &initials);

} // namespace yz
