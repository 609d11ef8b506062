#pragma once

#include "core/store/initials_refresh.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <thread>

namespace yz {

class RecordBrowser;
class ResultScan;
struct ResultLists;

// The hidden initials list 列表框3, row for row with the question list, and the once-a-run
// refresh of the stored initials at the window's first activation.
class InitialsList {
public:
    // The bank file and its password, read when the refresh runs.
    struct BankFile {
        QString file;
        std::function<QString()> password;
    };

    InitialsList(ResultLists &lists, ResultScan &scan, RecordBrowser &browser, BankFile bank);
    ~InitialsList();
    InitialsList(const InitialsList &) = delete;
    InitialsList &operator=(const InitialsList &) = delete;

    // Makes 列表框3 the pinyin initials of the rows of 列表框1, with the same row selected.
    void buildInitialsList();

    // BuildInitialsList, then the stored 首拼音 of every listed record brought in line with
    // it (only differing records are written). Failures change nothing and say nothing.
    InitialsRefreshResult refreshInitials();
    // The same with the initials worked out on a thread of their own, so the window keeps
    // answering on a large bank; `done` runs on this thread when everything is written.
    void refreshInBackground(std::function<void(const InitialsRefreshResult &)> done = {});
    bool isRefreshing() const { return m_worker.joinable(); }

private:
    // 列表框3 takes the worked-out initials, unless the question list changed meanwhile.
    void showWorkedOut(const InitialsSnapshot &snapshot, const InitialsWork &work);
    // Whatever the mirror could not take is brought up to date on a connection of its own.
    static InitialsRefreshResult refreshOnOwnConnection(const BankFile &bank, const QString &password,
                                                        const InitialsSnapshot &snapshot,
                                                        const InitialsWork &work);
    void finishInBackground();

    ResultLists &m_lists;
    ResultScan &m_scan;
    RecordBrowser &m_browser;
    BankFile m_bank;

    // The background refresh: one thread at a time, its results handed back through the
    // event loop of this object's thread.
    QObject m_receiver;
    std::thread m_worker;
    std::shared_ptr<const void> m_hold;
    std::function<void(const InitialsRefreshResult &)> m_done;
};

} // namespace yz
