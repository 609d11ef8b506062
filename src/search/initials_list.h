#pragma once

#include "store/initials_refresh.h"

#include <QObject>

namespace yz {

class Program;
class RecordBrowser;

// The hidden initials list 列表框3, row for row with the question list, and the once-a-run
// refresh of the stored initials at the window's first activation.
class InitialsList : public QObject {
    Q_OBJECT
public:
    InitialsList(Program &program, RecordBrowser &browser);

    // Makes 列表框3 the pinyin initials of the rows of 列表框1, with the same row selected.
    void buildInitialsList();

    // BuildInitialsList, then the stored 首拼音 of every listed record brought in line with
    // it (only differing records are written). Failures change nothing and say nothing.
    InitialsRefreshResult refreshInitials();

private:
    Program &m_program;
    RecordBrowser &m_browser;
};

} // namespace yz
