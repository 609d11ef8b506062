#pragma once

#include <QCache>
#include <QImage>
#include <QStyledItemDelegate>
#include <QAbstractItemView>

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

    // The beginning of `text` that a row `width` pixels wide shows, with room to spare: the
    // text is cut a few characters' widths past the row's right edge, as laying out and drawing
    // the glyphs nobody sees is a good part of a row's time. Left whole when it is short, or
    // when anything in it could be laid out other than from left to right one line (right-to-
    // left scripts, direction marks, line breaks, characters outside the first plane).
    static QString visiblePart(const QString &text, const QFont &font, int width);
    static QString visiblePart(const QString &text, const QFont &font, const QString &fontKey, int width);

protected:
    // The row's text is cut to visiblePart() when the row's width is known.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    // Draws one row; the picture kept is what this draws.
    virtual void paintRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    // What else, beyond the row's text and look, shapes its picture.
    virtual QString rowKey(const QModelIndex &) const { return {}; }

private:
    // Room for a few screens of rows of a wide list.
    static constexpr qsizetype CacheBytes = 4 << 20;
    mutable QCache<QString, QImage> m_rows;
    // The key of the last font a row was drawn in: the rows of a list share one, and making it
    // anew for every row, twice, showed in the profile of a keystroke.
    const QString &keyOf(const QFont &font) const;
    mutable QFont m_keyedFont;
    mutable QString m_fontKey;
};

// A list box for result lists of any length: one column of one-line rows of one height, no
// headers, no grid. Rows are laid out by arithmetic alone: a list view walks every row after
// each change of the model, and a table keeps a header section per row, so with a million
// hits either costs more time and memory than the search. Keys move as in a list; the
// scroll bar counts rows.
class ResultListView : public QAbstractItemView {
    Q_OBJECT
public:
    explicit ResultListView(QWidget *parent = nullptr);

    // Rows are drawn anew, as on their first showing (benchmarks time that case).
    void forgetRowImages();
    // The height of every row, as a list of the current font makes it.
    int rowHeight() const { return m_rowHeight; }
    // Makes `row` the current and only selected row.
    void selectRow(int row);

    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;
    void reset() override;
    // Rows are laid out by arithmetic, so the layout an item view does after each change of its
    // model only sets the scroll bar; every change that shows other rows asks for the drawing
    // itself, so the rows are not drawn a second time.
    void doItemsLayout() override;
    void setModel(QAbstractItemModel *model) override;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &) const override { return false; }
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;

private:
    // The scroll area is being laid out from updateGeometries().
    bool m_layingOut = false;
    void fitRowHeight();
    int rowCount() const;
    // Rows that fit whole into the viewport, at least one.
    int rowsPerPage() const;
    // The scroll range follows the number of rows.
    void afterRowCountChanged();

    int m_rowHeight = 1;
    QList<QMetaObject::Connection> m_countWatch;
};

} // namespace yz
