#pragma once

#include "core/store/search_query.h"

#include <QByteArrayView>
#include <QList>
#include <QStringList>
#include <QStringView>
#include <string>
#include <vector>

namespace yz {

// Where the bank stood when something was read from it: which opening of the main connection
// it was read on, the rows changed through that connection and the data version other
// connections move. A reopened connection starts both counters anew, so without the opening
// a stamp could look current after other connections wrote meanwhile. Two equal stamps mean
// no change came in between.
struct ChangeStamp {
    qint64 totalChanges = -1;
    qint64 dataVersion = -1;
    quint64 opening = 0;

    bool isValid() const { return totalChanges >= 0 && dataVersion >= 0 && opening != 0; }
    bool operator==(const ChangeStamp &) const = default;
};

// The columns of every record, in the table's own order, as the full load read them.
struct MirrorColumns {
    QList<qint64> ids;
    QStringList questions;
    QStringList answers;
    std::vector<bool> questionNull;
    std::vector<bool> answerNull;
    // Initials are kept in one buffer: a million short strings would cost an allocation each.
    std::u16string initials;
    std::vector<qsizetype> initialsEnd;
    std::vector<bool> initialsNull;

    void appendInitials(QByteArrayView utf8, bool isNull);
    void reserve(qsizetype rows);
};

// The whole bank's searchable columns in memory, so a keystroke matches them without a
// statement. A match finds exactly what `column LIKE '%' || text || '%'` finds in the bank:
// '%' any run, '_' one character, only A-Z and a-z compare without case, no escape
// character, NULL never matches, and a pattern longer than the connection's limit (in UTF-8
// bytes) matches nothing, as the store refuses it.
class BankMirror {
public:
    // Takes the columns of a full load read at `stamp`.
    void load(MirrorColumns columns, ChangeStamp stamp, int likePatternLimit);
    // Forgets everything; searches go to the bank until the next full load.
    void invalidate();

    bool isLoaded() const { return m_loaded; }
    // True when the mirror was loaded and nothing has changed the bank since.
    bool isFreshAt(const ChangeStamp &now) const { return m_loaded && now.isValid() && now == m_stamp; }
    void setStamp(ChangeStamp stamp) { m_stamp = stamp; }

    // The stored initials of the records `ids` are now `initials` (already cut to the stored
    // length). Records not named keep theirs. False (and the mirror forgotten) when the stored
    // form of a text cannot be known here.
    bool updateInitials(const QList<qint64> &ids, const QStringList &initials);

    // Rows (0-based, ascending) whose column matches '%' + text + '%'.
    QList<int> match(SearchMode mode, QStringView text) const;

    qsizetype rowCount() const { return m_columns.ids.size(); }
    qint64 id(qsizetype row) const { return m_columns.ids.at(row); }
    const QString &question(qsizetype row) const { return m_columns.questions.at(row); }
    const QString &answer(qsizetype row) const { return m_columns.answers.at(row); }
    QStringView initials(qsizetype row) const;
    bool initialsIsNull(qsizetype row) const { return m_columns.initialsNull.at(static_cast<size_t>(row)); }

private:
    MirrorColumns m_columns;
    ChangeStamp m_stamp;
    int m_likePatternLimit = 0;
    bool m_loaded = false;
};

} // namespace yz
