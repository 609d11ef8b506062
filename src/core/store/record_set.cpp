/*
 * Steps a prepared SQLite statement through its rows and answers column reads. While there is a
 * current record, values come straight from SQLite; before the statement moves on, keepCurrent
 * copies the columns in use, and reads past the end answer from that copy. Reading a column
 * through text, integer or bytes is what marks it for copying. The record set owns its statement
 * and finalizes it when closed, destroyed or assigned over.
 */
#include "core/store/record_set.h"

#include "core/store/sqlite_api.h"

#include <cstring>
#include <vector>

namespace yz {

namespace {

// One column of the last record read, kept so that reads past the end still answer.
struct Cell {
    // Starting as NULL makes a column that was never kept read as empty, or as 0 for a number.
    int type = SQLITE_NULL;
    qint64 number = 0;
    double real = 0;
    QByteArray raw; // reused from record to record, so keeping it costs no allocation
};

bool declaredAsText(sqlite3_stmt *statement, int index)
{
    // SQLite gives a declared type only for plain table columns. An expression such as count(*)
    // has none, so its text reads "0" in a set without records.
    const char *declared = sqlite3_column_decltype(statement, index);
    if (!declared)
        return false;
    const QByteArray type = QByteArray(declared).toUpper();
    // Searches for parts of the name, so that VARCHAR(20) counts as text too.
    return type.contains("CHAR") || type.contains("CLOB") || type.contains("TEXT") || type.contains("BLOB");
}

} // namespace

struct RecordSet::Private {
    enum class Position { OnRecord, AfterLast };

    sqlite3_stmt *statement = nullptr;
    Position position = Position::AfterLast;
    qint64 recordIndex = -1;
    // Stays true once set, even through moveFirst, and so decides whether reads without a record
    // use the kept cells or the defaults.
    bool hadRecord = false;
    QString error;
    // Columns someone has read in this record set.
    mutable std::vector<bool> wanted;
    std::vector<Cell> last;

    explicit Private(sqlite3_stmt *stmt) : statement(stmt)
    {
        const int n = sqlite3_column_count(stmt);
        wanted.assign(static_cast<size_t>(n), false);
        last.resize(static_cast<size_t>(n));
    }

    ~Private() { sqlite3_finalize(statement); }

    void step()
    {
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            position = Position::OnRecord;
            hadRecord = true;
            ++recordIndex;
            return;
        }
        // A failed step ends the set just as the last row does; only `error` tells the two apart.
        position = Position::AfterLast;
        if (rc != SQLITE_DONE)
            error = sqlite::message(sqlite3_db_handle(statement), rc);
    }

    // Must run while the statement still stands on the record: the next step or reset invalidates
    // SQLite's pointers to the row's values.
    void keepCurrent()
    {
        for (size_t i = 0; i < wanted.size(); ++i) {
            // Only columns the reader uses are kept: copying every column of every record
            // would cost a full load a good part of its time.
            if (!wanted[i])
                continue;
            const int col = static_cast<int>(i);
            const int type = sqlite3_column_type(statement, col);
            Cell &cell = last[i];
            cell.type = type;
            switch (cell.type) {
            case SQLITE_INTEGER:
                cell.number = sqlite3_column_int64(statement, col);
                break;
            case SQLITE_FLOAT:
                cell.real = sqlite3_column_double(statement, col);
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const void *data = cell.type == SQLITE_TEXT
                                       ? static_cast<const void *>(sqlite3_column_text(statement, col))
                                       : sqlite3_column_blob(statement, col);
                // Asked for after the text or blob call, since a conversion there can change the
                // length.
                const int size = sqlite3_column_bytes(statement, col);
                cell.raw.resize(size);
                // For an empty value SQLite may return a null pointer, which memcpy must not be
                // given even for zero bytes.
                if (size > 0)
                    std::memcpy(cell.raw.data(), data, static_cast<size_t>(size));
                break;
            }
            default:
                break;
            }
        }
    }

    // 0-based index of a readable column, or -1.
    int indexOf(int column) const
    {
        if (column < 1 || column > static_cast<int>(wanted.size()))
            return -1;
        // `wanted` is mutable so that the const readers can mark columns. A first read on the last
        // record is still in time, because the copy is made on leaving it.
        wanted[static_cast<size_t>(column - 1)] = true;
        return column - 1;
    }
};

// The special members are defaulted here and not in the header because unique_ptr needs the
// complete Private to delete it.
RecordSet::RecordSet() = default;
RecordSet::RecordSet(RecordSet &&other) noexcept = default;
RecordSet &RecordSet::operator=(RecordSet &&other) noexcept = default;
RecordSet::~RecordSet() = default;

RecordSet::RecordSet(sqlite3_stmt *statement) : d(std::make_unique<Private>(statement))
{
    d->step();
}

bool RecordSet::isValid() const
{
    return d != nullptr;
}

bool RecordSet::hasRecord() const
{
    return d && d->position == Private::Position::OnRecord;
}

// Also true for an invalid set, and for one without records, which is thus before the first and
// after the last at once.
bool RecordSet::isAfterLast() const
{
    return !hasRecord();
}

bool RecordSet::isBeforeFirst() const
{
    // Records are only ever entered from the first one, so "before the first" can only
    // mean that there is no first record at all.
    return !d || !d->hadRecord;
}

bool RecordSet::moveFirst()
{
    if (!d)
        return false;
    // Already on the first record, so the query need not run again.
    if (hasRecord() && d->recordIndex == 0)
        return true;
    // Kept before the reset, in case the query finds no rows this time: reads then still answer
    // from this record. After the end, the cells already hold the last one.
    if (hasRecord())
        d->keepCurrent();
    // The reset keeps the bound parameters, and the next step runs the query anew, so the rows may
    // differ from the first pass.
    sqlite3_reset(d->statement);
    d->recordIndex = -1;
    d->error.clear();
    d->step();
    return hasRecord();
}

bool RecordSet::moveNext()
{
    // Stops here after the end, because another sqlite3_step could start the query over from its
    // first row.
    if (!hasRecord())
        return false;
    d->keepCurrent();
    d->step();
    return hasRecord();
}

// Finalizes the statement. Views from storedText become invalid and error() reads empty
// afterwards, so fetch the error first.
void RecordSet::close()
{
    d.reset();
}

int RecordSet::columnCount() const
{
    return d ? static_cast<int>(d->wanted.size()) : 0;
}

// With duplicate names the first column wins. The 0 for an unknown name is no valid column number,
// so reads through it find nothing.
int RecordSet::columnIndex(const QString &name) const
{
    if (!d)
        return 0;
    const int n = columnCount();
    for (int i = 0; i < n; ++i) {
        const QString column = QString::fromUtf8(sqlite3_column_name(d->statement, i));
        if (column.compare(name, Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

QString RecordSet::text(int column) const
{
    if (!d)
        return QStringLiteral("0");
    const int i = d->indexOf(column);
    if (i < 0)
        return {};
    if (hasRecord()) {
        // The text call comes before the length for the same reason as in keepCurrent. A NULL
        // column gives a null pointer and length 0, hence a null QString.
        const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(d->statement, i));
        return QString::fromUtf8(data, sqlite3_column_bytes(d->statement, i));
    }
    if (!d->hadRecord)
        return declaredAsText(d->statement, i) ? QString() : QStringLiteral("0");
    const Cell &cell = d->last[static_cast<size_t>(i)];
    switch (cell.type) {
    case SQLITE_INTEGER:
        return QString::number(cell.number);
    case SQLITE_FLOAT:
        return QString::number(cell.real, 'g', 15);
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        return QString::fromUtf8(cell.raw);
    default:
        return {};
    }
}

qint64 RecordSet::integer(int column) const
{
    if (!d)
        return 0;
    const int i = d->indexOf(column);
    if (i < 0)
        return 0;
    if (hasRecord())
        return sqlite3_column_int64(d->statement, i);
    if (!d->hadRecord)
        return 0;
    const Cell &cell = d->last[static_cast<size_t>(i)];
    switch (cell.type) {
    case SQLITE_INTEGER:
        return cell.number;
    case SQLITE_FLOAT:
        // The cast cuts towards zero: 2.9 reads as 2 and -2.9 as -2.
        return static_cast<qint64>(cell.real);
    case SQLITE_TEXT:
        return cell.raw.trimmed().toLongLong();
    default:
        return 0;
    }
}

QByteArray RecordSet::bytes(int column) const
{
    if (!d)
        return {};
    const int i = d->indexOf(column);
    if (i < 0)
        return {};
    if (hasRecord()) {
        const int type = sqlite3_column_type(d->statement, i);
        // Blobs are taken as they are; other types go through SQLite's text form, so the integer
        // 12 gives the two bytes "12".
        const void *data = type == SQLITE_BLOB
                               ? sqlite3_column_blob(d->statement, i)
                               : static_cast<const void *>(sqlite3_column_text(d->statement, i));
        const int size = sqlite3_column_bytes(d->statement, i);
        // Makes a deep copy, as SQLite's buffer does not outlive the next step.
        return size > 0 ? QByteArray(static_cast<const char *>(data), size) : QByteArray();
    }
    if (!d->hadRecord)
        return {};
    const Cell &cell = d->last[static_cast<size_t>(i)];
    switch (cell.type) {
    case SQLITE_INTEGER:
        return QByteArray::number(cell.number);
    case SQLITE_FLOAT:
        return QByteArray::number(cell.real, 'g', 15);
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        // Shares the cell's buffer; a later keepCurrent detaches before it writes, so the caller's
        // array does not change.
        return cell.raw;
    default:
        return {};
    }
}

// Looks at the current record only: past the end this is true even where text() still answers from
// the kept cell.
bool RecordSet::isNull(int column) const
{
    if (!hasRecord() || column < 1 || column > columnCount())
        return true;
    return sqlite3_column_type(d->statement, column - 1) == SQLITE_NULL;
}

// Neither copies the value nor marks the column as wanted, so a column read only this way reads
// empty through text() after the end.
QByteArrayView RecordSet::storedText(int column) const
{
    if (!hasRecord() || column < 1 || column > columnCount())
        return {};
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(d->statement, column - 1));
    return QByteArrayView(data, sqlite3_column_bytes(d->statement, column - 1));
}

QString RecordSet::error() const
{
    return d ? d->error : QString();
}

} // namespace yz
