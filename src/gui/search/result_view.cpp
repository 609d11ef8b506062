/*
 * Runs the row scan for the main window and applies its effects there. The resultScan() forms
 * differ in where the rows come from; each passes its outcome through afterScan(), which adjusts
 * the record boxes and the focus and hands the outcome back unchanged.
 */
#include "gui/search/result_view.h"

#include "core/store/result_lists.h"
#include "gui/widgets/clickable_label.h"
#include "gui/widgets/picture_box.h"
#include "gui/widgets/placeholder_picture.h"
#include "gui/widgets/text_box.h"

#include <QLineEdit>
#include "gui/widgets/result_list_view.h"

namespace yz {

ResultView::ResultView(const SearchControls &controls, ResultLists &lists, ResultScan &scan)
    : m_window(controls), m_lists(lists), m_scan(scan)
{
}

void ResultView::attachModels()
{
    m_window.列表框1->setModel(&m_lists.questions);
    m_window.列表框2->setModel(&m_lists.answers);
    m_window.列表框3->setModel(&m_lists.initials);
}

ScanOutcome ResultView::resultScan()
{
    return afterScan(m_scan.run());
}

ScanOutcome ResultView::resultScan(RecordSet records)
{
    return afterScan(m_scan.continueWith(std::move(records)));
}

ScanOutcome ResultView::resultScan(const SharedRows &mirrorRows)
{
    return afterScan(m_scan.listMirrored(mirrorRows));
}

ScanOutcome ResultView::afterScan(ScanOutcome outcome)
{
    if (outcome.exhausted) {
        m_window.编辑框_题目->clear();
        m_window.编辑框_答案->clear();
    }
    if (outcome.appended > 0)
        m_window.编辑框_查询->setFocus();
    return outcome;
}

void ResultView::reloadAll()
{
    m_lists.clear();
    resultScan();
    m_window.编辑框_查询->clear(); // a text change: the search reacts to it
    // Emptied here whatever the scan reported, because afterScan() clears the two boxes only when
    // the outcome is exhausted.
    m_window.编辑框_题目->clear();
    m_window.编辑框_答案->clear();
    showPlaceholderPicture();
    // Has to follow the scan, since the label is made from the number of rows listed by then.
    updateCountLabel();
    m_window.编辑框_查询->setFocus();
}

void ResultView::updateCountLabel()
{
    m_window.标签2->setText(countLabelText(m_lists.questions.rowCount()));
}

void ResultView::showPlaceholderPicture()
{
    m_window.图片框1->setPictureBytes(placeholderPictureBytes());
}

} // namespace yz
