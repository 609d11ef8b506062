// The result lists keep the pictures of the rows they drew, and the record boxes skip showing
// the same record again: what they show must stay exactly what a fresh showing gives, also
// after rows, colours, the selection or the boxes' own text change.

#include "gui/widgets/cjk_fonts.h"
#include "gui/widgets/picture_box.h"
#include "gui/widgets/result_list_view.h"
#include "gui/widgets/text_box.h"

#include <QAbstractListModel>
#include <QBuffer>
#include <QEvent>
#include <QImage>
#include <QScrollBar>

#include <QGuiApplication>
#include <QScreen>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <memory>

using namespace yz;

namespace {

// Rows "row 0" to "row N-1", none of them stored, as the result lists hold a million hits.
class CountedRows : public QAbstractListModel {
public:
    explicit CountedRows(int rows) : m_rows(rows) {}
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("row %1").arg(index.row())) : QVariant();
    }
    void setRows(int rows)
    {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }

private:
    int m_rows;
};

// How far the smoothing of a letter's edge may move a colour channel.
constexpr int EdgeTolerance = 64;

struct Pair {
    QStandardItemModel model;
    std::unique_ptr<ResultListView> kept = std::make_unique<ResultListView>();
    std::unique_ptr<ResultListView> plain = std::make_unique<ResultListView>();

    explicit Pair(const QStringList &rows)
    {
        for (const QString &row : rows)
            model.appendRow(new QStandardItem(row));
        // The reference draws every row anew through the style, in the font the kept rows are
        // drawn in (text left unshaped).
        plain->setItemDelegate(new QStyledItemDelegate(plain.get()));
        plain->setFont(withoutNeedlessShaping(plain->font()));
        int x = 0;
        for (ResultListView *view : {kept.get(), plain.get()}) {
            view->setModel(&model);
            view->setGeometry(x, 0, 260, 200);
            x += 300;
            view->show();
        }
    }

    void setColours(const QColor &base, const QColor &text)
    {
        for (ResultListView *view : {kept.get(), plain.get()}) {
            QPalette palette = view->palette();
            palette.setColor(QPalette::Base, base);
            palette.setColor(QPalette::Text, text);
            view->setPalette(palette);
        }
    }

    void select(int row)
    {
        for (ResultListView *view : {kept.get(), plain.get()})
            view->selectRow(row);
    }

    static QImage shown(ResultListView *view)
    {
        view->viewport()->repaint();
        return QGuiApplication::primaryScreen()->grabWindow(view->winId()).toImage();
    }

    // The largest difference of one colour channel between two pictures of one size.
    static int largestDifference(const QImage &a, const QImage &b)
    {
        const QImage left = a.convertToFormat(QImage::Format_RGB32);
        const QImage right = b.convertToFormat(QImage::Format_RGB32);
        int largest = 0;
        for (int y = 0; y < left.height(); ++y) {
            const auto *l = reinterpret_cast<const QRgb *>(left.constScanLine(y));
            const auto *r = reinterpret_cast<const QRgb *>(right.constScanLine(y));
            for (int x = 0; x < left.width(); ++x) {
                largest = std::max({largest, std::abs(qRed(l[x]) - qRed(r[x])), std::abs(qGreen(l[x]) - qGreen(r[x])),
                                    std::abs(qBlue(l[x]) - qBlue(r[x]))});
            }
        }
        return largest;
    }

    // Drawn twice: the second time the kept pictures are used. The kept pictures smooth the
    // edges of letters without gamma correction, so partly covered pixels may differ a little;
    // every colour pair here differs by far more, so a wrong text, colour or selection shows.
    void compare()
    {
        QVERIFY(QTest::qWaitForWindowExposed(kept.get()));
        QVERIFY(QTest::qWaitForWindowExposed(plain.get()));
        shown(kept.get());
        const QImage fromKept = shown(kept.get());
        const QImage fromStyle = shown(plain.get());
        QVERIFY(!fromStyle.isNull());
        QCOMPARE(fromKept.size(), fromStyle.size());
        const int difference = largestDifference(fromKept, fromStyle);
        QVERIFY2(difference <= EdgeTolerance,
                 qPrintable(QStringLiteral("the list with kept row pictures shows something else than the style "
                                           "draws (a channel differs by %1)")
                                .arg(difference)));
    }
};

} // namespace

class ResultListViewTest : public QObject {
    Q_OBJECT
private slots:
    void drawsAsTheStyle_data();
    void drawsAsTheStyle();
    void changesAreDrawn();
    void sameRecordAgain();
    void samePictureAgain();
    void longListMovesAsAList_data();
    void longListMovesAsAList();
    void newRowsAreDrawnOnce();
};

void ResultListViewTest::drawsAsTheStyle_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("text");

    // Long rows are cut past the edge before they are laid out (RowImageDelegate::visiblePart):
    // Latin, mixed, combining marks and right-to-left text must look as the whole text does.
    const QStringList rows{
        QStringLiteral("光合作用的产物是什么"), QStringLiteral("Which gas do plants give off?"), QString(),
        QStringLiteral("量子纠缠是什么现象，它与经典物理中的关联有什么不同，为何被称为鬼魅般的超距作用"),
        QStringLiteral("Which of the following gases do green plants give off in sunlight, and which do they take in at night?"),
        QStringLiteral("第3题：已知 f(x) = x² + 2x + 1，求 f(x) 的最小值 WWWW iiii，并说明理由；再求 g(x) = f(x) − 1 的零点"),
        QString::fromUtf16(u"Cafe\u0301 re\u0301sume\u0301 ").repeated(8),
        QStringLiteral("问题：שלום עולם 是希伯来语，意思是你好世界，再写一遍 שלום עולם 和 مرحبا بالعالم")};
    QTest::newRow("black on green") << rows << -1 << QColor(0, 128, 0) << QColor(Qt::black);
    QTest::newRow("selected row") << rows << 0 << QColor(Qt::black) << QColor(0, 255, 0);
    QTest::newRow("long row selected") << rows << 3 << QColor(Qt::white) << QColor(Qt::blue);
}

void ResultListViewTest::drawsAsTheStyle()
{
    QFETCH(QStringList, rows);
    QFETCH(int, selected);
    QFETCH(QColor, base);
    QFETCH(QColor, text);
    Pair pair(rows);
    pair.setColours(base, text);
    if (selected >= 0)
        pair.select(selected);
    pair.compare();
}

void ResultListViewTest::changesAreDrawn()
{
    Pair pair({QStringLiteral("第一题"), QStringLiteral("第二题"), QStringLiteral("第三题")});
    pair.compare();
    // A row's new text, another selection and new colours each reach the screen.
    pair.model.item(1)->setText(QStringLiteral("第二题已改"));
    pair.compare();
    pair.select(2);
    pair.compare();
    pair.setColours(QColor(Qt::yellow), QColor(Qt::red));
    pair.compare();
}

void ResultListViewTest::sameRecordAgain()
{
    TextBox box;
    box.setText(QStringLiteral("第一行\r\n第二行"));
    box.moveCursor(QTextCursor::End);
    const int end = box.textCursor().position();
    // Shown again untouched: left as it is, the cursor where the user put it.
    box.setText(QStringLiteral("第一行\r\n第二行"));
    QCOMPARE(box.textCursor().position(), end);
    QCOMPARE(box.text(), QStringLiteral("第一行\r\n第二行"));
    // Changed by the user, or cleared: the record is shown anew.
    box.insertPlainText(QStringLiteral("改"));
    box.setText(QStringLiteral("第一行\r\n第二行"));
    QCOMPARE(box.toPlainText(), QStringLiteral("第一行\n第二行"));
    box.clear();
    box.setText(QStringLiteral("第一行\r\n第二行"));
    QCOMPARE(box.toPlainText(), QStringLiteral("第一行\n第二行"));
    box.setText(QString());
    QCOMPARE(box.toPlainText(), QString());
}

void ResultListViewTest::samePictureAgain()
{
    QImage red(8, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    QVERIFY(red.save(&out, "PNG"));
    PictureBox box;
    box.resize(80, 40);
    box.setPictureBytes(png);
    QVERIFY(box.hasPicture());
    box.setPictureBytes(png);
    QVERIFY(box.hasPicture());
    QCOMPARE(box.pictureBytes(), png);
    box.setPictureBytes(QByteArray());
    QVERIFY(!box.hasPicture());
    QVERIFY(box.pictureBytes().isEmpty());
    box.setPictureBytes(png);
    QVERIFY(box.hasPicture());
}

void ResultListViewTest::longListMovesAsAList_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("a million") << 1000000;
    QTest::newRow("fewer than a page") << 3;
}

void ResultListViewTest::longListMovesAsAList()
{
    QFETCH(int, rows);
    CountedRows model(rows);
    ResultListView view;
    view.setModel(&model);
    view.setGeometry(0, 0, 260, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const int height = view.rowHeight();
    const int page = std::max(1, view.viewport()->height() / height);
    const auto fullyShown = [&](int row) {
        const QRect rect = view.visualRect(model.index(row, 0));
        return view.currentIndex().row() == row && rect.top() >= 0 && rect.bottom() < view.viewport()->height();
    };

    view.setFocus();
    view.setCurrentIndex(model.index(0, 0));
    QTest::keyClick(&view, Qt::Key_End);
    QVERIFY(fullyShown(rows - 1));
    QCOMPARE(view.verticalScrollBar()->maximum(), std::max(0, rows - page));
    QCOMPARE(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
    QTest::keyClick(&view, Qt::Key_Up);
    QVERIFY(fullyShown(rows - 2));
    QTest::keyClick(&view, Qt::Key_Home);
    QVERIFY(fullyShown(0));
    QCOMPARE(view.verticalScrollBar()->value(), 0);
    QTest::keyClick(&view, Qt::Key_PageDown);
    QVERIFY(fullyShown(std::min(rows - 1, page)));
    QTest::keyClick(&view, Qt::Key_Right);
    QVERIFY(fullyShown(std::min(rows - 1, page)));

    // A click selects the row under it, wherever the list stands.
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    const int clicked = std::max(0, rows - 2);
    const QPoint at = view.visualRect(model.index(clicked, 0)).center();
    QCOMPARE(view.indexAt(at), model.index(clicked, 0));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(view.selectionModel()->selectedRows(), QModelIndexList{model.index(clicked, 0)});
    if (rows < page)
        QVERIFY(!view.indexAt(QPoint(5, rows * height + height / 2)).isValid());

    // A shorter list takes the scroll bar back.
    model.setRows(2);
    QCOMPARE(view.verticalScrollBar()->maximum(), 0);
    QCOMPARE(view.verticalScrollBar()->value(), 0);
    QCOMPARE(view.indexAt(QPoint(5, height + height / 2)), model.index(1, 0));
    QVERIFY(!view.indexAt(QPoint(5, 2 * height + height / 2)).isValid());
}

namespace {

// Counts the paint events a widget receives.
class PaintCount : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

// New rows (the model reset, as each search does) are drawn without being asked for, and only
// once: the layout an item view runs after a reset draws nothing new here.
void ResultListViewTest::newRowsAreDrawnOnce()
{
    CountedRows model(500);
    ResultListView view;
    view.setModel(&model);
    view.setGeometry(0, 0, 260, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    PaintCount count;
    view.viewport()->installEventFilter(&count);
    for (const int rows : {40, 7, 0, 900}) {
        QTest::qWait(50);
        count.paints = 0;
        model.setRows(rows);
        QTRY_COMPARE(count.paints, 1);
        QTest::qWait(50);
        QCOMPARE(count.paints, 1);
    }
}

QTEST_MAIN(ResultListViewTest)
#include "test_result_display.moc"
