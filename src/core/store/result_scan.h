#pragma once

#include "core/store/bank_mirror.h"
#include "core/store/record_set.h"

#include <QString>

namespace yz {

class StatementChannel;
struct ResultLists;

struct ScanOutcome {
    int appended = 0;
    // True when the scan listed records and ran out of them; the caller then empties the
    // question and answer boxes. False when there was nothing to list.
    bool exhausted = false;
    // A full load that could not read the bank to its end (a damaged file, a failing disk)
    // says why here; the rows read before the fault are listed all the same.
    QString readError;
};

// Appends the records of a record set to the question and answer lists, row for row:
// question text with the ID as row value, and the answer. The load and the search share
// one instance; a scan opens and ends inside one call.
class ResultScan {
public:
    ResultScan(StatementChannel &channel, ResultLists &lists);

    // With no scan open this is the load: every record in natural order, from the mirror when
    // nothing changed the bank since it was read.
    ScanOutcome run();
    // The search hands over its own record set, already on its first record.
    ScanOutcome continueWith(RecordSet records);
    // The same for a search answered by the mirror: its rows, in order, appended as the
    // records they stand for.
    ScanOutcome listMirrored(const SharedRows &rows);

    bool isOpen() const { return m_open; }
    // The ID read at the previous step; empty when no scan is open.
    QString lastId() const { return m_open ? m_lastId : QString(); }

    // The searchable columns of every record as the last full load read them.
    BankMirror &mirror() { return m_mirror; }
    const BankMirror &mirror() const { return m_mirror; }
    // Where the bank stands now, to compare with the mirror's stamp.
    ChangeStamp changeStamp() const;

    StatementChannel &channel() { return m_channel; }

private:
    ScanOutcome scan(bool fullLoad);
    // Every present record of the mirror, as a full load would list them.
    ScanOutcome listWhole();
    static ScanOutcome outcomeOf(qsizetype appended);
    void end();

    StatementChannel &m_channel;
    ResultLists &m_lists;
    bool m_open = false;
    RecordSet m_records;
    QString m_lastId;
    BankMirror m_mirror;
    ChangeStamp m_loadStamp;
};

// The count label: " 当前题目总共：" + rows + " 条".
QString countLabelText(int rows);

} // namespace yz
