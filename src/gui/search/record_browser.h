#pragma once

#include "gui/search/query_box.h"
#include "gui/search/search_controls.h"

#include <QObject>
#include <functional>


namespace yz {

class ResultListView;

class Commands;
class ResultView;
class StatementChannel;
struct ResultLists;

// Which list a selection came from; the record tip shows a different form for each.
enum class RecordTipForm { QuestionList, AnswerList };

// Showing the record of the selected row and moving through the result lists. The three
// lists always have the same row selected. Only a selection the user makes in a list runs
// the selection reactions; selections the program makes itself go through selectRow() and
// run none of them.
class RecordBrowser : public QObject {
    Q_OBJECT
public:
    RecordBrowser(const SearchControls &controls, Commands &commands, StatementChannel &bank,
                  ResultLists &lists, ResultView &results);

    // The selected row of 列表框1, or -1.
    int selectedRow() const;
    // Selects `row` (or nothing, for -1 or a row out of range) in the question and answer
    // lists and in the initials list, without running any selection reaction.
    void selectRow(int row);

    // Fetches the record of the selected question row by its ID and shows it in the two
    // text boxes and the picture box (all emptied when there is no row or no such record),
    // then aligns the other two lists.
    void showSelectedRecord();

    // The user's selections in each of the three lists.
    void questionRowSelected();
    void answerRowSelected();
    void initialsRowSelected();

    void next();
    void previous();
    void last();
    void first();

    // What follows a user's selection once the record is shown: its translation and the
    // record tip, which belong to their own areas and are handed in here.
    struct FollowUps {
        std::function<void()> translate;
        std::function<void(RecordTipForm)> showTip;
    };
    void setFollowUps(FollowUps followUps) { m_followUps = std::move(followUps); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void afterUserSelection(RecordTipForm form);
    void connectLists();
    void connectNavigation();
    void connectMouse();
    void focusQueryBox();

    SearchControls m_controls;
    Commands &m_commands;
    StatementChannel &m_bank;
    ResultLists &m_lists;
    ResultView &m_results;
    QueryBox m_queryBox;
    FollowUps m_followUps;
    // The row of each list that was selected when the left button went down on it: a click
    // that leaves the selection as it was shows the record again all the same.
    int m_rowAtPress = -1;
    // Above 0 while the program itself changes a selection.
    int m_quiet = 0;
};

} // namespace yz
