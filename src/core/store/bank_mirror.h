#pragma once

#include "core/store/reading_match.h"
#include "core/store/reading_slices.h"
#include "core/store/search_query.h"
#include "core/store/similar_index.h"
#include "core/store/text_column.h"
#include "core/store/unit_presence.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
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

class StatementChannel;
// Where the bank stands now, seen from the main connection.
ChangeStamp stampOf(StatementChannel &channel);

// The searchable columns of every record, in the table's own order. The question column
// carries the IDs as its values.
struct MirrorColumns {
    SharedColumn questions = std::make_shared<TextColumn>();
    SharedColumn answers = std::make_shared<TextColumn>();
    SharedColumn initials = std::make_shared<TextColumn>();

    qsizetype rowCount() const { return questions->rowCount(); }
};

// The whole bank's searchable columns in memory, so a keystroke matches them without a
// statement. A match finds exactly what `column LIKE '%' || text || '%'` finds in the bank:
// '%' any run, '_' one character, only A-Z and a-z compare without case, no escape
// character, NULL never matches, and a pattern longer than the connection's limit (in UTF-8
// bytes) matches nothing, as the store refuses it.
//
// Rows are the records in the table's order. A record removed through the main connection
// keeps its row, marked gone, until the next full load, so row numbers held by the lists
// stay valid.
class BankMirror {
public:
    BankMirror();
    ~BankMirror();
    BankMirror(const BankMirror &) = delete;
    BankMirror &operator=(const BankMirror &) = delete;

    // Takes the columns of a full load read at `stamp`. The reading index and the unit presence
    // of the questions and answers are then built, for a large bank on a thread of its own, so
    // the lists can be shown meanwhile: a search by readings, a change and anything that reads them wait for the
    // build; other searches go on without the presence until it is there.
    void load(MirrorColumns columns, ChangeStamp stamp, int likePatternLimit);
    // Waits for the indexes of the last load.
    void finishIndexBuild() const;
    bool isBuildingIndexes() const { return m_indexBuild != nullptr; }
    // Forgets everything; searches go to the bank until the next full load.
    void invalidate();

    bool isLoaded() const { return m_loaded; }
    // True when the mirror was loaded and nothing has changed the bank since.
    bool isFreshAt(const ChangeStamp &now) const { return m_loaded && now.isValid() && now == m_stamp; }
    const ChangeStamp &stamp() const { return m_stamp; }
    void setStamp(ChangeStamp stamp) { m_stamp = stamp; }

    // The stored initials of rows `rows[i]` are now `initials[i]` (already cut to the stored
    // length). Rows not named keep theirs. False (and the mirror forgotten) when the stored
    // form of a text cannot be known here.
    bool updateInitialsAt(const std::vector<int> &rows, const QStringList &initials);

    // One statement of the main connection changed one record, and `before` / `after` are
    // the bank's stamps around it. The mirror takes the change and `after` only when it was
    // current at `before` and nothing but that statement came in between; otherwise it is left
    // behind, and the next search or load goes to the bank. True when the change was taken.
    bool recordInserted(qint64 id, const QString &question, const QString &answer, const QString &initials,
                        const ChangeStamp &before, const ChangeStamp &after);
    bool recordUpdated(qint64 id, const QString &question, const QString &answer, const QString &initials,
                       const ChangeStamp &before, const ChangeStamp &after);
    bool recordRemoved(qint64 id, const ChangeStamp &before, const ChangeStamp &after);

    // Rows (ascending) whose column matches '%' + text + '%'. When the text only adds to the
    // previous search's in the same mode (neither with wildcards) and nothing changed since,
    // only that search's hits are tried.
    //
    // A pinyin search with AllReadings adds the rows whose question matches the text by the
    // readings of its characters (ReadingQuery); a text with '%', '_' or U+0000 keeps the
    // designed search alone. Each row's reading initials and pairs (readingInitials,
    // readingPairs), with the letters and pairs of its stored initials, are kept beside the
    // columns, so most rows are turned down without reading their question, and for a plain
    // text few rows hold, without reading their stored initials either.
    SharedRows match(SearchMode mode, QStringView text, PinyinMatch pinyin = PinyinMatch::StoredInitials) const;
    // Every record still in the bank, in the table's order.
    std::vector<int> presentRows() const;

    // The present rows whose question is most like `text` (SimilarIndex::rank), best first.
    // Without a pair index the lookup builds it first, or waits for the build under way
    // (seconds on a million questions).
    std::vector<SimilarHit> similar(QStringView text, int limit) const;
    // The pair index of the questions: empty until built, then kept with every change like
    // the columns.
    const SimilarIndex &similarIndex() const { return m_similar; }
    bool hasSimilarIndex() const { return m_similarBuilt; }

    // Starts building the pair index on a thread of its own, unless it is built or being
    // built. A change of the questions stops the build first (within milliseconds) and the
    // change goes in as usual; the index is then built anew by the next start or lookup.
    void startSimilarBuild();
    bool isBuildingSimilar() const { return m_similarBuild != nullptr; }
    // While on, the pair index is started after every load and after a change that stopped
    // its build, so lookups find it ready.
    void setKeepSimilarIndex(bool on);
    // Takes the index of a build that has finished. True when the index is built now.
    bool adoptSimilarBuild() const;

    qsizetype rowCount() const { return m_columns.rowCount(); }
    qint64 id(qsizetype row) const { return m_columns.questions->value(row); }
    QString question(qsizetype row) const { return m_columns.questions->text(row); }
    QString answer(qsizetype row) const { return m_columns.answers->text(row); }
    QStringView initials(qsizetype row) const { return m_columns.initials->view(row); }
    bool initialsIsNull(qsizetype row) const { return m_columns.initials->isNull(row); }
    bool isGone(qsizetype row) const { return m_gone[static_cast<size_t>(row)] != 0; }
    // The reading initials of a row's question (readingInitials) and the letters of its
    // stored initials, kept with every change.
    quint32 readingInitialsAt(qsizetype row) const
    {
        finishIndexBuild();
        return m_readingSlices.initialsAt(row);
    }
    // The reading pairs of a row's question (readingPairs) and the letter pairs of its stored
    // initials, kept with every change.
    ReadingPairs readingPairsAt(qsizetype row) const
    {
        finishIndexBuild();
        return m_readingSlices.pairsAt(row);
    }
    // Bytes the reading initials and pairs take (449 bits a row).
    qsizetype readingIndexBytes() const
    {
        finishIndexBuild();
        return m_readingSlices.bytes();
    }
    // Bytes the unit presence of the questions and answers takes.
    qsizetype presenceBytes() const
    {
        finishIndexBuild();
        return m_questionUnits.bytes() + m_answerUnits.bytes();
    }
    // The row of a present record, or -1.
    qsizetype rowOfId(qint64 id) const;

    // While a token is held (by work reading the columns on another thread) the columns are
    // never changed: a change the mirror is told of forgets the mirror instead.
    std::shared_ptr<const void> hold();
    bool isHeld() const { return !m_hold.expired(); }

    const SharedColumn &questionColumn() const { return m_columns.questions; }
    const SharedColumn &answerColumn() const { return m_columns.answers; }
    const SharedColumn &initialsColumn() const { return m_columns.initials; }

private:
    bool takesChange(const ChangeStamp &before, const ChangeStamp &after) const;
    void changed() { ++m_generation; }
    void stopSimilarBuild() const;
    void stopIndexBuild();
    // Builds the reading index (and with `withPresence` the unit presence) of the columns as
    // they stand: on a thread of its own for large banks.
    void startIndexBuild(bool withPresence);
    // Keeps whether a changed row's stored initials follow from its question, where the
    // reading index tracks it.
    void noteFollows(qsizetype row);
    // Takes what a build under way has finished; true when none is under way any more.
    bool adoptIndexBuild() const;

    struct SimilarBuild;
    struct IndexBuild;

    MirrorColumns m_columns;
    std::vector<quint8> m_gone;
    // Filled by the build after a load (mutable: a search may be the one to take them over).
    mutable ReadingSlices m_readingSlices;
    mutable UnitPresence m_questionUnits;
    mutable UnitPresence m_answerUnits;
    mutable std::unique_ptr<IndexBuild> m_indexBuild;
    mutable SimilarIndex m_similar;
    mutable bool m_similarBuilt = false;
    mutable std::unique_ptr<SimilarBuild> m_similarBuild;
    bool m_keepSimilar = false;
    ChangeStamp m_stamp;
    int m_likePatternLimit = 0;
    bool m_loaded = false;
    // Moves with every change of the columns, so a remembered search is never reused across one.
    quint64 m_generation = 0;

    struct LastSearch {
        bool valid = false;
        SearchMode mode = SearchMode::Question;
        PinyinMatch pinyin = PinyinMatch::StoredInitials;
        QString text;
        quint64 generation = 0;
        SharedRows hits;
        // m_matchEnds holds an entry for each of the hits.
        bool endsKept = false;
    };
    mutable LastSearch m_last;
    // Per row, where the last search's match by readings ended (for its hits only).
    mutable std::vector<quint16> m_matchEnds;
    std::weak_ptr<const void> m_hold;
};

// Rows of `column` (all, or only `within`, ascending) whose text matches the LIKE pattern
// '%' + text + '%' (text already in the form the bank receives). Large columns are split
// over two threads.
// `presence`, when built for the column, leaves out the rows that cannot hold the text.
SharedRows matchColumn(const TextColumn &column, QStringView text, const std::vector<int> *within = nullptr,
                       const UnitPresence *presence = nullptr);

} // namespace yz
