#include "gui/search/initials_list.h"

#include "core/store/result_lists.h"
#include "core/store/result_scan.h"
#include "gui/search/record_browser.h"

#include <memory>

namespace yz {

InitialsList::InitialsList(ResultLists &lists, ResultScan &scan, RecordBrowser &browser, BankFile bank)
    : m_lists(lists), m_scan(scan), m_browser(browser), m_bank(std::move(bank))
{
}

InitialsList::~InitialsList()
{
    if (m_worker.joinable())
        m_worker.join();
}

void InitialsList::buildInitialsList()
{
    const InitialsSnapshot snapshot = snapshotForInitials(m_lists.questions, BankMirror(), ChangeStamp());
    showWorkedOut(snapshot, workOutInitials(snapshot));
}

void InitialsList::showWorkedOut(const InitialsSnapshot &snapshot, const InitialsWork &work)
{
    if (m_lists.questions.generation() != snapshot.listGeneration)
        return;
    m_lists.initials.show(work.initials, firstRows(work.initials->rowCount()));
    m_browser.selectRow(m_browser.selectedRow());
}

InitialsRefreshResult InitialsList::refreshOnOwnConnection(const BankFile &bank, const QString &password,
                                                           const InitialsSnapshot &snapshot,
                                                           const InitialsWork &work)
{
    QList<qint64> ids;
    QStringList initials;
    QStringList questions;
    ids.reserve(static_cast<qsizetype>(snapshot.size()));
    initials.reserve(ids.capacity());
    questions.reserve(ids.capacity());
    for (size_t i = 0; i < snapshot.size(); ++i) {
        ids.append(snapshot.id(i));
        initials.append(work.initials->text(static_cast<qsizetype>(i)));
        questions.append(snapshot.question(i).toString());
    }
    // The write on another connection looks to the mirror like a change it was not told of,
    // so searches go to the bank until the next full load: nothing here pretends otherwise.
    return refreshStoredInitials(bank.file, password, ids, initials, &questions);
}

InitialsRefreshResult InitialsList::refreshInitials()
{
    const InitialsSnapshot snapshot =
        snapshotForInitials(m_lists.questions, m_scan.mirror(), m_scan.changeStamp());
    const InitialsWork work = workOutInitials(snapshot);
    showWorkedOut(snapshot, work);
    bool movedOn = true;
    if (snapshot.stamp.isValid()) {
        const InitialsRefreshResult stored =
            storeWorkedOutInitials(m_scan.channel(), m_scan.mirror(), snapshot, work, &movedOn);
        if (!movedOn)
            return stored;
    }
    return refreshOnOwnConnection(m_bank, m_bank.password(), snapshot, work);
}

void InitialsList::refreshInBackground(std::function<void(const InitialsRefreshResult &)> done)
{
    if (m_worker.joinable())
        return;
    m_done = std::move(done);
    auto snapshot = std::make_shared<const InitialsSnapshot>(
        snapshotForInitials(m_lists.questions, m_scan.mirror(), m_scan.changeStamp()));
    // The worker reads the mirror's columns in place; until it is done the mirror changes
    // none of them (an edit meanwhile leaves the mirror behind instead).
    if (snapshot->stamp.isValid())
        m_hold = m_scan.mirror().hold();
    const QString password = m_bank.password();
    m_worker = std::thread([this, snapshot, password, bank = m_bank] {
        auto work = std::make_shared<const InitialsWork>(workOutInitials(*snapshot));
        // Without a current mirror the whole refresh stays on this thread, as it needs no
        // part of the window.
        std::shared_ptr<const InitialsRefreshResult> own;
        if (!snapshot->stamp.isValid())
            own = std::make_shared<const InitialsRefreshResult>(
                refreshOnOwnConnection(bank, password, *snapshot, *work));
        QMetaObject::invokeMethod(
            &m_receiver,
            [this, snapshot, work, own, password] {
                finishInBackground();
                showWorkedOut(*snapshot, *work);
                InitialsRefreshResult result;
                bool movedOn = true;
                if (own) {
                    result = *own;
                } else {
                    // The few differing records go through the main connection, so the mirror
                    // learns them; had anything changed meanwhile, the own connection does it.
                    result = storeWorkedOutInitials(m_scan.channel(), m_scan.mirror(), *snapshot, *work, &movedOn);
                    if (movedOn)
                        result = refreshOnOwnConnection(m_bank, password, *snapshot, *work);
                }
                if (m_done)
                    std::exchange(m_done, {})(result);
            },
            Qt::QueuedConnection);
    });
}

void InitialsList::finishInBackground()
{
    if (m_worker.joinable())
        m_worker.join();
    m_hold.reset();
}

} // namespace yz
