// The result lists keep the pictures of the rows they drew: what they show must stay exactly
// what the style draws, also after rows, colours or the selection change.

#include "gui/widgets/result_list_view.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTest>

#include <memory>

using namespace yz;

namespace {

// Shows one model in two list views and demands that their screen pictures match pixel for pixel.
// One view draws with its own row pictures, the other through a plain styled delegate that serves
// as the reference. Each change goes to the shared model or to both views alike, so a difference
// can only come from the way of drawing. The tests build a Pair, change it and call compare()
// after each change, when pictures from the earlier drawing are there to be wrongly reused.
struct Pair {
    QStandardItemModel model;
    std::unique_ptr<ResultListView> kept = std::make_unique<ResultListView>();
    std::unique_ptr<ResultListView> plain = std::make_unique<ResultListView>();

    explicit Pair(const QStringList &rows)
    {
        for (const QString &row : rows)
            model.appendRow(new QStandardItem(row));
        // The reference draws every row anew through the style.
        plain->setItemDelegate(new QStyledItemDelegate(plain.get()));
        // The views are 260 wide and stand at x = 0 and x = 300, so 40 pixels stay free between
        // them and neither covers the other when the screen is grabbed.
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
        // repaint() draws at once, where update() would only queue the drawing and the grab could
        // still hold the picture from before the change.
        view->viewport()->repaint();
        return QGuiApplication::primaryScreen()->grabWindow(view->winId()).toImage();
    }

    // Drawn twice: the second time the kept pictures are used.
    void compare()
    {
        // These checks return from compare() alone: after a failure the calling test is marked as
        // failed but still goes on to its next change.
        QVERIFY(QTest::qWaitForWindowExposed(kept.get()));
        QVERIFY(QTest::qWaitForWindowExposed(plain.get()));
        shown(kept.get());
        const QImage fromKept = shown(kept.get());
        const QImage fromStyle = shown(plain.get());
        QVERIFY(!fromStyle.isNull());
        QCOMPARE(fromKept.size(), fromStyle.size());
        QVERIFY2(fromKept == fromStyle, "the list with kept row pictures shows something else than the style draws");
    }
};

} // namespace

class ResultListViewTest : public QObject {
    Q_OBJECT
private slots:
    void drawsAsTheStyle_data();
    void drawsAsTheStyle();
    void changesAreDrawn();
};

void ResultListViewTest::drawsAsTheStyle_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("text");

    const QStringList rows{QStringLiteral("光合作用的产物是什么"), QStringLiteral("Which gas do plants give off?"),
                           QString(), QStringLiteral("量子纠缠是什么现象，它与经典物理中的关联有什么不同，为何被称为鬼魅般的超距作用")};
    // A selected row of -1 makes the test leave out select(), so this case shows the lists without
    // a chosen row.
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

QTEST_MAIN(ResultListViewTest)
#include "test_result_list_view.moc"
