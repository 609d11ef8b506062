#pragma once

#include <QTableView>

namespace yz {

// A list box for result lists of any length: one column of one-line rows, no headers, no
// grid. It is a table underneath because a table lays out rows of one fixed height in
// constant time, where a list view walks every row after each change of the model; with half
// a million hits that walk would cost more than the search. Keys move as in a list.
class ResultListView : public QTableView {
    Q_OBJECT
public:
    explicit ResultListView(QWidget *parent = nullptr);

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void changeEvent(QEvent *event) override;

private:
    // Rows as high as a list of the current font makes them.
    void fitRowHeight();
};

} // namespace yz
