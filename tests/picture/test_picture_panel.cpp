// The picture box's places, the picture menu items and the mouse on the row of picture boxes.

#include "gui/app/area_controls.h"
#include "gui/app/main_window.h"
#include "gui/app/program.h"
#include "gui/commands/commands.h"
#include "gui/picture/picture_panel.h"
#include "gui/widgets/picture_box.h"
#include "support/program_fixture.h"

#include <QAction>
#include "gui/widgets/result_list_view.h"
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

using namespace yz;

namespace {

using Places = QList<QRect>; // 列表框1, 列表框2, 图片框1, 编辑框_题目, 编辑框_答案

Places places(MainWindow &w)
{
    // The order is that of the comment on Places; every expected list in the data rows depends on
    // it.
    return {w.列表框1->geometry(), w.列表框2->geometry(), w.图片框1->geometry(), w.编辑框_题目->geometry(),
            w.编辑框_答案->geometry()};
}

// Gives the window a client area of exactly width × height below its menu bar.
bool setClientSize(MainWindow &w, int width, int height)
{
    // The menu bar takes its height from the window, so it is added on top of the wanted client
    // height.
    w.resize(width, height + w.menuBar()->height());
    // Lets pending resize and layout events run before the size is read back. The result is false
    // if the window did not take the size, and callers check it, since the expected places hold
    // for one width only.
    QApplication::processEvents();
    return w.centralWidget()->size() == QSize(width, height);
}

// The picture panel alone on a window at its designed places, with a client area 1200 wide.
// Sizing to the screen makes the client area 1366 wide, so a rule that reads the width after
// it shows that it ran first.
struct PanelAlone {
    MainWindow window;
    // Read through the lambda at each call, so a test may change it after the panel has been
    // built.
    bool maximised = false;
    int recordShown = 0;
    int fitted = 0;
    // Declared after window and therefore destroyed before it, while the controls it was given
    // still exist.
    std::unique_ptr<PicturePanel> panel;

    PanelAlone()
    {
        // isVisible() is true only when the parents are shown as well, so the tests' visibility
        // checks need a shown window.
        window.show();
        panel = std::make_unique<PicturePanel>(pictureControls(window), window.commands(),
                                               PicturePanel::Services{[this] { return maximised; },
                                                                      [this] { ++recordShown; },
                                                                      [this] {
                                                                          ++fitted;
                                                                          // Stands in for fitting to the screen and really
                                                                          // changes the width, so the order of fitting and
                                                                          // placing shows in the result.
                                                                          setClientSize(window, 1366, 700);
                                                                      }});
    }
};

// The whole program on an empty bank, its client area 1200 × 700.
struct ProgramAt1200 : test::ProgramFixture {
    // Null until start() has run; visible() and the tests use it only after that.
    MainWindow *w = nullptr;
    bool start()
    {
        w = &ProgramFixture::start().window;
        return setClientSize(*w, 1200, 700);
    }
    bool visible(Command command) const { return w->commands().item(command)->isVisible(); }
};

} // namespace

// Lets Places be used as a column type in the test data; the macro has to stand outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Places)

class TestPicturePanel : public QObject {
    Q_OBJECT

private slots:
    void operationsPlaceTheControls_data();
    void operationsPlaceTheControls();
    void mouseOnThePictureBox_data();
    void mouseOnThePictureBox();
    void rightClickAfterDoubleClickReturnsToThumbnail();
    void zoomOutReturnsToTheResizePlace();
    void menuItemsShowWhatCanBeDoneNext();
    void shownPictureIgnoresTheMouse();
    void panelsOpenTheStyleMenuOnRightClickOnly_data();
    void panelsOpenTheStyleMenuOnRightClickOnly();
    void pictureKeepsItsProportions();
};

void TestPicturePanel::operationsPlaceTheControls_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<Places>("expected");
    QTest::addColumn<int>("recordShown");
    QTest::addColumn<int>("fitted");

    // Designed: 列表框1 3,120 483×384; 列表框2 492,120 288×384; text boxes at 48; 标签1 40 wide.
    QTest::newRow("thumbnail") << u"thumbnail"_qs << false
                               << Places{{3, 120, 900, 384}, {906, 120, 288, 384}, {586, 536, 190, 190},
                                         {50, 1, 1145, 72}, {50, 72, 1145, 48}}
                               << 0 << 0;
    // The picture takes the place 列表框2 has in the thumbnail layout, 906 to 1194. 列表框2 shrinks to
    // 198 and moves to 706, ending at 904, and the record is shown once.
    QTest::newRow("top right") << u"topRight"_qs << false
                               << Places{{3, 120, 700, 384}, {706, 120, 198, 384}, {906, 120, 288, 384},
                                         {50, 1, 1145, 72}, {50, 72, 1145, 48}}
                               << 1 << 0;
    // When maximised, 列表框2 keeps its width of 288 and the question list gives way instead, 610 in
    // place of 700. The record is not shown again.
    QTest::newRow("top right, maximised") << u"topRight"_qs << true
                                          << Places{{3, 120, 610, 384}, {616, 120, 288, 384}, {906, 120, 288, 384},
                                                    {50, 1, 1145, 72}, {50, 72, 1145, 48}}
                                          << 0 << 0;
    // Placed after the fit to 1366: the box ends at 872 + 488 = 1360, 6 short of the client width.
    // With the old width of 1200 the same margin would put it at 706. Its height of 504 reaches
    // from the top to the lower edge of the lists, 120 + 384.
    QTest::newRow("enlarge") << u"enlarge"_qs << false
                             << Places{{3, 120, 576, 384}, {582, 120, 288, 384}, {872, 0, 488, 504},
                                       {48, 1, 821, 72}, {48, 72, 821, 48}}
                             << 0 << 1;
    // Zooming moves only the picture box; the lists and text boxes keep their designed places. The
    // right edge is 72 + 400 = 472, which is 20 left of 列表框2 at 492.
    QTest::newRow("zoom in") << u"zoomIn"_qs << false
                             << Places{{3, 120, 483, 384}, {492, 120, 288, 384}, {72, 101, 400, 400},
                                       {48, 1, 736, 72}, {48, 72, 736, 48}}
                             << 0 << 0;
    // The same right edge as zoomed in: 282 + 190 = 472.
    QTest::newRow("zoom out") << u"zoomOut"_qs << false
                              << Places{{3, 120, 483, 384}, {492, 120, 288, 384}, {282, 314, 190, 190},
                                        {48, 1, 736, 72}, {48, 72, 736, 48}}
                              << 0 << 0;
}

void TestPicturePanel::operationsPlaceTheControls()
{
    QFETCH(QString, operation);
    QFETCH(bool, maximised);
    QFETCH(Places, expected);
    QFETCH(int, recordShown);
    QFETCH(int, fitted);

    PanelAlone f;
    // The expected places are worked out for this width, so it is set before the operation runs.
    QVERIFY(setClientSize(f.window, 1200, 700));
    f.maximised = maximised;
    // The names must match the operation column: value() returns a null member pointer for an
    // unknown name, and calling through that is undefined.
    const QHash<QString, void (PicturePanel::*)()> operations{
        {u"thumbnail"_qs, &PicturePanel::pictureThumbnail}, {u"topRight"_qs, &PicturePanel::pictureToTopRight},
        {u"enlarge"_qs, &PicturePanel::pictureEnlarge},     {u"zoomIn"_qs, &PicturePanel::zoomPictureIn},
        {u"zoomOut"_qs, &PicturePanel::zoomPictureOut}};
    (f.panel.get()->*operations.value(operation))();

    QCOMPARE(places(f.window), expected);
    QVERIFY(f.window.图片框1->isVisible());
    QCOMPARE(f.recordShown, recordShown);
    QCOMPARE(f.fitted, fitted);
}

void TestPicturePanel::mouseOnThePictureBox_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QRect>("picture");
    QTest::addColumn<int>("questionListWidth");

    // Client area 1200 wide; the screen size that enlarging fits to is the offscreen screen's,
    // so that row reads only what does not depend on it.
    QTest::newRow("left press: top right") << u"left"_qs << QRect(906, 120, 288, 384) << 700;
    QTest::newRow("right press: thumbnail") << u"right"_qs << QRect(586, 536, 190, 190) << 900;
}

void TestPicturePanel::mouseOnThePictureBox()
{
    QFETCH(QString, gesture);
    QFETCH(QRect, picture);
    QFETCH(int, questionListWidth);

    ProgramAt1200 f;
    QVERIFY(f.start());
    PictureBox *box = f.w->图片框1;
    // A press without a release is enough, so the box must react to the press itself. Any gesture
    // other than "left" is sent as a right press.
    QTest::mousePress(box, gesture == u"left" ? Qt::LeftButton : Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(box->geometry(), picture);
    QCOMPARE(f.w->列表框1->width(), questionListWidth);
}

void TestPicturePanel::rightClickAfterDoubleClickReturnsToThumbnail()
{
    ProgramAt1200 f;
    QVERIFY(f.start());
    PictureBox *box = f.w->图片框1;
    QTest::mouseDClick(box, Qt::LeftButton, {}, QPoint(5, 5));
    // Only the size and the top edge are checked, because x follows the width of the screen.
    QCOMPARE(box->size(), QSize(488, 504));
    QCOMPARE(box->y(), 0);

    QTest::mousePress(box, Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(box->geometry(), QRect(586, 536, 190, 190));
    // The window keeps the width it was fitted to, so the 300 is taken from the current width and
    // not from 1200. The thumbnail's own place is the same as at 1200.
    QCOMPARE(f.w->列表框1->width(), f.w->centralWidget()->width() - 300);
}

void TestPicturePanel::zoomOutReturnsToTheResizePlace()
{
    ProgramAt1200 f;
    QVERIFY(f.start());
    Commands &c = f.w->commands();
    // After the resize: 列表框2 at 906, lists 384 high.
    QCOMPARE(f.w->图片框1->geometry(), QRect(696, 314, 190, 190));
    // Shown by hand first, so that finding it hidden after the trigger proves that zooming in hid
    // it.
    c.item(Command::ZoomPictureIn)->setVisible(true);
    c.trigger(Command::ZoomPictureIn);
    // The right edge stays put while the box grows: 696 + 190 = 886 and 486 + 400 = 886, both 20
    // left of 列表框2 at 906.
    QCOMPARE(f.w->图片框1->geometry(), QRect(486, 101, 400, 400));
    QVERIFY(!f.visible(Command::ZoomPictureIn));
    QVERIFY(f.visible(Command::ZoomPictureOut));
    c.trigger(Command::ZoomPictureOut);
    // Back to the place from the resize, not to the designed one at 282, which zooming out gives
    // when the lists have not moved.
    QCOMPARE(f.w->图片框1->geometry(), QRect(696, 314, 190, 190));
    QVERIFY(f.visible(Command::ZoomPictureIn));
    QVERIFY(!f.visible(Command::ZoomPictureOut));
}

void TestPicturePanel::menuItemsShowWhatCanBeDoneNext()
{
    ProgramAt1200 f;
    QVERIFY(f.start());
    Commands &c = f.w->commands();
    c.run(Command::HidePicture);
    QVERIFY(!f.w->图片框1->isVisible());
    // The order is hide, show, zoom in, zoom out. The extra parentheses keep the macro from
    // splitting the braced lists at their commas.
    QCOMPARE((QList<bool>{f.visible(Command::HidePicture), f.visible(Command::ShowPicture),
                          f.visible(Command::ZoomPictureIn), f.visible(Command::ZoomPictureOut)}),
             (QList<bool>{false, true, false, false}));
    c.trigger(Command::ShowPicture);
    QVERIFY(f.w->图片框1->isVisible());
    // Showing the picture offers both zoom items at once; only after a zoom does one of them go.
    QCOMPARE((QList<bool>{f.visible(Command::HidePicture), f.visible(Command::ShowPicture),
                          f.visible(Command::ZoomPictureIn), f.visible(Command::ZoomPictureOut)}),
             (QList<bool>{true, false, true, true}));
}

void TestPicturePanel::shownPictureIgnoresTheMouse()
{
    ProgramAt1200 f;
    QVERIFY(f.start());
    f.w->commands().run(Command::ShowPicture);
    // Qt does not deliver mouse events to a disabled widget, which is why the presses below change
    // nothing.
    QVERIFY(!f.w->图片框1->isEnabled());
    const QRect before = f.w->图片框1->geometry();
    QTest::mousePress(f.w->图片框1, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseDClick(f.w->图片框1, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(f.w->图片框1->geometry(), before);
    // 900 is the width from the resize; a left press that got through would have made it 700.
    QCOMPARE(f.w->列表框1->width(), 900);
}

void TestPicturePanel::panelsOpenTheStyleMenuOnRightClickOnly_data()
{
    QTest::addColumn<QString>("panel");
    // Each name serves as the row's label and as the object name that findChild looks up, so it
    // must match the window's own.
    for (const char *name : {"图片框2", "图片框3", "图片框4", "图片框5", "图片框6", "图片框7"})
        QTest::newRow(name) << QString::fromUtf8(name);
}

void TestPicturePanel::panelsOpenTheStyleMenuOnRightClickOnly()
{
    QFETCH(QString, panel);
    ProgramAt1200 f;
    QVERIFY(f.start());
    auto *box = f.w->findChild<PictureBox *>(panel);
    QVERIFY(box);
    const Places before = places(*f.w);

    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseDClick(box, Qt::LeftButton, {}, QPoint(10, 10));
    // Still null, so neither left gesture has opened a menu since the program started.
    QCOMPARE(f.w->lastPopup(), nullptr);
    QCOMPARE(places(*f.w), before);

    QTest::mousePress(box, Qt::RightButton, {}, QPoint(10, 10));
    // Compares pointers: it must be the menu bar's own 风格 menu, not a copy with the same items.
    QCOMPARE(f.w->lastPopup(), f.w->topMenu(u"风格"_qs));
    // The menu opens at the pressed point, converted from box to screen coordinates.
    QCOMPARE(f.w->lastPopupPos(), box->mapToGlobal(QPoint(10, 10)));
    // Closes the menu while its window still exists; f is destroyed at the end of each row.
    f.w->lastPopup()->close();
}

void TestPicturePanel::pictureKeepsItsProportions()
{
    // A 40 × 20 red picture in a 190 × 190 box: 190 × 95, centred, background above and below.
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // BMP keeps the pixels unchanged, so the colours can be compared exactly below.
    QVERIFY(red.save(&buffer, "BMP"));

    PictureBox box;
    box.setBackgroundColour(Qt::black);
    box.resize(190, 190);
    box.setPictureBytes(bytes);
    // grab() paints the widget into a pixmap without showing it.
    const QImage shown = box.grab().toImage();
    QCOMPARE(shown.pixelColor(95, 95), QColor(Qt::red));
    // The scale is 190 / 40 = 4.75, so the picture fills the full width and red reaches almost to
    // the left edge.
    QCOMPARE(shown.pixelColor(2, 95), QColor(Qt::red));
    // The height is 20 × 4.75 = 95, which leaves (190 − 95) / 2 = 47.5 above and below. Rows 20
    // and 170 fall into these bands.
    QCOMPARE(shown.pixelColor(95, 20), QColor(Qt::black));
    QCOMPARE(shown.pixelColor(95, 170), QColor(Qt::black));
}

QTEST_MAIN(TestPicturePanel)
#include "test_picture_panel.moc"
