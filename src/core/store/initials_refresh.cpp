#include "core/store/initials_refresh.h"

#include "core/store/bank_connection.h"
#include "core/store/pinyin_initials.h"
#include "core/store/question_bank.h"
#include "core/store/result_lists.h"
#include "core/store/statement_channel.h"
#include "core/store/sqlite_api.h"

#include <QHash>
#include <utility>
#include <vector>

namespace yz {

namespace {

// Compares the stored UTF-8 bytes with the wanted text without making a string of them: initials
// are ASCII almost always, so the bytes are compared with the characters one for one, and only
// other text is decoded.
bool storedEquals(sqlite3_stmt *statement, int column, const QString &wanted)
{
    const auto *bytes = sqlite3_column_text(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    if (size == wanted.size()) {
        bool ascii = true;
        for (int i = 0; i < size && ascii; ++i) {
            if (bytes[i] >= 0x80 || wanted.at(i).unicode() >= 0x80)
                ascii = false;
            else if (bytes[i] != wanted.at(i).unicode())
                return false;
        }
        if (ascii)
            return true;
    }
    return QString::fromUtf8(reinterpret_cast<const char *>(bytes), size) == wanted;
}

} // namespace

InitialsRefreshResult refreshStoredInitials(const QString &file, const QString &password,
                                            const QList<qint64> &ids, const QStringList &initials,
                                            const QStringList *questions)
{
    InitialsRefreshResult result;
    const sqlite::Connection connection(openBankConnection(file, password, &result.error));
    if (!connection)
        return result;
    sqlite3 *db = connection.get();

    // The lists usually hold the table in its own order, so the records are paired by walking
    // both together; a record found out of step is looked up by its ID instead.
    const qsizetype rows = std::min(ids.size(), initials.size());
    qsizetype inStep = 0;
    QHash<qint64, qsizetype> rowOfId;
    auto rowOf = [&](qint64 id) -> qsizetype {
        if (inStep < rows && ids.at(inStep) == id)
            return inStep++;
        if (rowOfId.isEmpty()) {
            rowOfId.reserve(rows);
            for (qsizetype i = 0; i < rows; ++i)
                rowOfId.insert(ids.at(i), i);
        }
        const auto found = rowOfId.constFind(id);
        return found == rowOfId.constEnd() ? -1 : *found;
    };

    auto fail = [&](int rc) {
        result.error = sqlite::message(db, rc);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        result.ok = false;
        result.written = 0;
        return result;
    };

    // Reading and writing in one write transaction: nothing can change between the comparison
    // and the update.
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        result.error = sqlite::message(db, rc);
        return result;
    }

    // The differing records are gathered first and written after the scan has ended, so the
    // scan never walks a table that changes under it.
    std::vector<std::pair<qint64, QString>> changes;
    {
        const sqlite::Statement scan = sqlite::prepare(db, "SELECT ID, 首拼音, 题目 FROM 考题信息");
        if (!scan)
            return fail(sqlite3_errcode(db));
        while ((rc = sqlite3_step(scan.get())) == SQLITE_ROW) {
            const qint64 id = sqlite3_column_int64(scan.get(), 0);
            const qsizetype row = rowOf(id);
            if (row < 0)
                continue;
            // A question changed since the initials were worked out keeps what it has.
            if (questions && (row >= questions->size() || !storedEquals(scan.get(), 2, questions->at(row))))
                continue;
            const QString &computed = initials.at(row);
            const QString wanted = QuestionBank::storedInitials(computed);
            // A NULL column differs from empty initials: the pinyin search finds "" but not NULL.
            const bool isNull = sqlite3_column_type(scan.get(), 1) == SQLITE_NULL;
            if (isNull || !storedEquals(scan.get(), 1, wanted))
                changes.emplace_back(id, wanted);
        }
        if (rc != SQLITE_DONE)
            return fail(rc);
    }

    if (!changes.empty()) {
        const sqlite::Statement update = sqlite::prepare(db, "UPDATE 考题信息 SET 首拼音 = ? WHERE ID = ?");
        if (!update)
            return fail(sqlite3_errcode(db));
        for (const auto &[id, text] : changes) {
            sqlite3_bind_text16(update.get(), 1, text.utf16(), static_cast<int>(text.size() * 2),
                                SQLITE_TRANSIENT);
            sqlite3_bind_int64(update.get(), 2, id);
            rc = sqlite3_step(update.get());
            sqlite3_reset(update.get());
            if (rc != SQLITE_DONE)
                return fail(rc);
        }
    }

    rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return fail(rc);
    result.ok = true;
    result.written = static_cast<int>(changes.size());
    return result;
}

} // namespace yz

namespace yz {

InitialsSnapshot snapshotForInitials(const ResultListModel &list, const BankMirror &mirror, const ChangeStamp &now)
{
    InitialsSnapshot snapshot;
    snapshot.listGeneration = list.generation();
    if (list.rowCount() > 0 && list.column() == mirror.questionColumn() && mirror.isFreshAt(now)) {
        // The mirror's own columns, read where they are.
        snapshot.questions = list.column();
        snapshot.rows = list.columnRows();
        snapshot.stored = mirror.initialsColumn();
        snapshot.stamp = now;
        return snapshot;
    }
    // A column of the list's own may still grow: its rows are copied.
    auto copy = std::make_shared<TextColumn>();
    copy->reserveRows(list.rowCount());
    for (int row = 0; row < list.rowCount(); ++row)
        copy->append(list.view(row), list.text(row).isNull(), list.value(row));
    snapshot.rows = firstRows(list.rowCount());
    snapshot.questions = std::move(copy);
    return snapshot;
}

InitialsWork workOutInitials(const InitialsSnapshot &snapshot)
{
    InitialsWork work;
    work.initials = std::make_shared<TextColumn>();
    work.initials->reserveRows(static_cast<qsizetype>(snapshot.size()));
    const bool compare = snapshot.stamp.isValid();
    for (size_t i = 0; i < snapshot.size(); ++i) {
        const QString computed = pinyinInitials(snapshot.question(i));
        if (!compare) {
            work.initials->append(computed, computed.isNull());
            continue;
        }
        // A NULL column differs from empty initials: the pinyin search finds "" but not NULL.
        const QString wanted = QuestionBank::storedInitials(computed);
        const int row = (*snapshot.rows)[i];
        const bool same = !snapshot.stored->isNull(row) && snapshot.stored->view(row) == wanted;
        // Mostly the stored initials are the whole worked-out text: the list shares them
        // instead of holding a second copy of every row's initials.
        if (same && !computed.isNull() && wanted.size() == computed.size())
            work.initials->appendShared(snapshot.stored, row);
        else
            work.initials->append(computed, computed.isNull());
        if (!same) {
            work.changedRows.push_back(row);
            work.changedIds.append(snapshot.id(i));
            work.changedStored.append(wanted);
        }
    }
    return work;
}

InitialsRefreshResult storeWorkedOutInitials(StatementChannel &channel, BankMirror &mirror,
                                             const InitialsSnapshot &snapshot, const InitialsWork &work,
                                             bool *movedOn)
{
    InitialsRefreshResult result;
    *movedOn = !snapshot.stamp.isValid() || mirror.stamp() != snapshot.stamp;
    if (*movedOn)
        return result;
    if (work.changedRows.empty()) {
        result.ok = true;
        return result;
    }
    // Under the write lock nobody else can commit: if the bank still stands where the snapshot
    // saw it, the stored initials are the ones the work compared with.
    if (!channel.execute(QStringLiteral("BEGIN IMMEDIATE"))) {
        result.error = channel.lastError();
        return result;
    }
    const ChangeStamp inside = stampOf(channel);
    if (inside != snapshot.stamp) {
        channel.execute(QStringLiteral("ROLLBACK"));
        *movedOn = true;
        return result;
    }
    auto fail = [&](const QString &error) {
        result.error = error;
        channel.execute(QStringLiteral("ROLLBACK"));
        return result;
    };
    {
        RepeatedStatement update(channel, QStringLiteral("UPDATE 考题信息 SET 首拼音 = ? WHERE ID = ?"));
        if (!update.isValid())
            return fail(update.lastError());
        for (qsizetype i = 0; i < work.changedIds.size(); ++i) {
            if (update.run({work.changedStored.at(i), work.changedIds.at(i)}) != RepeatedStatement::Done)
                return fail(update.lastError());
        }
    }
    if (!channel.execute(QStringLiteral("COMMIT")))
        return fail(channel.lastError());
    result.ok = true;
    result.written = static_cast<int>(work.changedIds.size());
    // Only this connection wrote, by one row per statement: the data version read under the
    // lock still holds, and the mirror learns exactly what was written.
    const ChangeStamp after{channel.totalChanges(), inside.dataVersion, inside.opening};
    if (after.totalChanges == inside.totalChanges + result.written &&
        mirror.updateInitialsAt(work.changedRows, work.changedStored))
        mirror.setStamp(after);
    return result;
}

} // namespace yz
