#pragma once

#include "core/store/initials_refresh.h"

#include <QString>
#include <functional>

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

    // Makes 列表框3 the pinyin initials of the rows of 列表框1, with the same row selected.
    void buildInitialsList();

    // BuildInitialsList, then the stored 首拼音 of every listed record brought in line with
    // it (only differing records are written). Failures change nothing and say nothing.
    InitialsRefreshResult refreshInitials();

private:
    ResultLists &m_lists;
    ResultScan &m_scan;
    RecordBrowser &m_browser;
    BankFile m_bank;
};

} // namespace yz
