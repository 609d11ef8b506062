#include "gui/search/initials_list.h"

#include "core/store/pinyin_initials.h"
#include "core/store/question_bank.h"
#include "core/store/result_lists.h"
#include "core/store/result_scan.h"
#include "gui/search/record_browser.h"

namespace yz {

InitialsList::InitialsList(ResultLists &lists, ResultScan &scan, RecordBrowser &browser, BankFile bank)
    : m_lists(lists), m_scan(scan), m_browser(browser), m_bank(std::move(bank))
{
}

void InitialsList::buildInitialsList()
{
    const QStringList &questions = m_lists.questions.texts();
    QStringList initials;
    initials.reserve(questions.size());
    for (const QString &question : questions)
        initials.append(pinyinInitials(QStringView(question)));
    m_lists.initials.setRows(std::move(initials));
    m_browser.selectRow(m_browser.selectedRow());
}

InitialsRefreshResult InitialsList::refreshInitials()
{
    buildInitialsList();
    const ResultListModel &questions = m_lists.questions;
    QList<qint64> ids;
    ids.reserve(questions.rowCount());
    for (int row = 0; row < questions.rowCount(); ++row)
        ids.append(questions.value(row));
    const QStringList &initials = m_lists.initials.texts();
    ResultScan &scan = m_scan;
    const bool mirrorWasFresh = scan.mirror().isFreshAt(scan.changeStamp());
    const InitialsRefreshResult result = refreshStoredInitials(m_bank.file, m_bank.password(), ids, initials);
    // The refresh writes on a connection of its own, which the mirror would take for a change
    // it was not told of: it learns the written initials here and takes the new stamp.
    // With nothing written the mirror already holds what the bank holds.
    if (mirrorWasFresh && result.ok && result.written == 0) {
        scan.mirror().setStamp(scan.changeStamp());
    } else if (mirrorWasFresh && result.ok) {
        QStringList stored;
        stored.reserve(initials.size());
        for (const QString &text : initials)
            stored.append(QuestionBank::storedInitials(text));
        if (scan.mirror().updateInitials(ids, stored))
            scan.mirror().setStamp(scan.changeStamp());
    }
    return result;
}

} // namespace yz
