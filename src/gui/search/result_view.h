#pragma once

#include "core/store/result_scan.h"
#include "gui/search/search_controls.h"

namespace yz {

struct ResultLists;

// The result lists as the main window shows them: the row scan with its effects on the
// window, the full reload behind "显示" / "初始数据", and the count label.
class ResultView {
public:
    ResultView(const SearchControls &controls, ResultLists &lists, ResultScan &scan);

    // Puts the three list models into their views.
    void attachModels();

    // The load when no scan is open, or the scan of a search's record set. When rows were
    // listed and ran out, the question and answer boxes are emptied; with any rows listed
    // the query box gets the focus.
    ScanOutcome resultScan();
    ScanOutcome resultScan(RecordSet records);
    // A search answered from the mirror: `rows` of it, with the same effects on the window.
    ScanOutcome resultScan(const SharedRows &mirrorRows);

    // Empties the lists, lists the whole bank again and resets the query box, the record
    // boxes, the picture and the count.
    void reloadAll();
    void updateCountLabel();
    void showPlaceholderPicture();

    ResultScan &scan() { return m_scan; }

private:
    ScanOutcome afterScan(ScanOutcome outcome);

    SearchControls m_window;
    ResultLists &m_lists;
    ResultScan &m_scan;
};

} // namespace yz
