#pragma once

#include <QCache>
#include <QImage>
#include <QStyledItemDelegate>
#include <QTableView>

namespace yz {

// Draws each row as the style would, but keeps the picture of the rows it drew last: while
// the user types on, the lists mostly show the same rows again, and laying out and
// rasterising their text is most of the time a keystroke takes. A row is drawn anew whenever
// anything that shapes its picture differs — text, size, state, palette, font.
class RowImageDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit RowImageDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Every row is drawn anew from the next paint on.
    void forget() { m_rows.clear(); }

protected:
    // Draws one row; the picture kept is what this draws.
    virtual void paintRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    // What else, beyond the row's text and look, shapes its picture.
    virtual QString rowKey(const QModelIndex &) const { return {}; }

private:
    // Room for a few screens of rows of a wide list.
    static constexpr qsizetype CacheBytes = 4 << 20;
    mutable QCache<QString, QImage> m_rows;
};

// A list box for result lists of any length: one column of one-line rows, no headers, no
// grid. It is a table underneath because a table lays out rows of one fixed height in
// constant time, where a list view walks every row after each change of the model; with half
// a million hits that walk would cost more than the search. Keys move as in a list.
class ResultListView : public QTableView {
    Q_OBJECT
public:
    explicit ResultListView(QWidget *parent = nullptr);

    // Rows are drawn anew, as on their first showing (benchmarks time that case).
    void forgetRowImages();

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void changeEvent(QEvent *event) override;

private:
    // Rows as high as a list of the current font makes them.
    void fitRowHeight();
};

} // namespace yz
