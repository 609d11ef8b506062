#include "search/initials_list.h"

#include "app/program.h"
#include "search/record_browser.h"
#include "store/bank_password.h"
#include "store/pinyin_initials.h"
#include "store/question_bank.h"

namespace yz {

InitialsList::InitialsList(Program &program, RecordBrowser &browser) : m_program(program), m_browser(browser)
{
    connect(&m_program.window, &MainWindow::firstActivated, this, [this] { refreshInitials(); });
}

void InitialsList::buildInitialsList()
{
    const QStringList &questions = m_program.lists.questions.texts();
    QStringList initials;
    initials.reserve(questions.size());
    for (const QString &question : questions)
        initials.append(pinyinInitials(QStringView(question)));
    m_program.lists.initials.setRows(std::move(initials));
    m_browser.selectRow(m_browser.selectedRow());
}

InitialsRefreshResult InitialsList::refreshInitials()
{
    buildInitialsList();
    const ResultListModel &questions = m_program.lists.questions;
    QList<qint64> ids;
    ids.reserve(questions.rowCount());
    for (int row = 0; row < questions.rowCount(); ++row)
        ids.append(questions.value(row));
    const QStringList &initials = m_program.lists.initials.texts();
    ResultScan &scan = m_program.scan;
    const bool mirrorWasFresh = scan.mirror().isFreshAt(scan.changeStamp());
    const InitialsRefreshResult result = refreshStoredInitials(
        QuestionBank::file(m_program.services.folder), bankPassword(m_program.settings), ids, initials);
    // The refresh writes on a connection of its own, which the mirror would take for a change
    // it was not told of: it learns the written initials here and takes the new stamp.
    // With nothing written the mirror already holds what the bank holds.
    if (mirrorWasFresh && result.ok && result.written == 0) {
        scan.mirror().setStamp(scan.changeStamp());
    } else if (mirrorWasFresh && result.ok) {
        QStringList stored;
        stored.reserve(initials.size());
        for (const QString &text : initials)
            stored.append(text.size() > StoredInitialsLength ? text.left(StoredInitialsLength) : text);
        if (scan.mirror().updateInitials(ids, stored))
            scan.mirror().setStamp(scan.changeStamp());
    }
    return result;
}

} // namespace yz
