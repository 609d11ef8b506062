// The main window as designed: every control, every menu item, the pop-up menus, the
// default button, the close guard and the first activation.

#include "gui/app/main_window.h"
#include "gui/platform/balloon_tip.h"
#include "gui/widgets/clickable_label.h"
#include "gui/widgets/picture_box.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include "gui/widgets/result_list_view.h"
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTreeView>

using namespace yz;

namespace {

// Kinds as the inventory names them.
QString kindOf(const QWidget *w)
{
    // Has to come before the QLabel test: a clickable label is a QLabel too and would otherwise be
    // reported as "transparent label".
    if (qobject_cast<const ClickableLabel *>(w))
        return QStringLiteral("label");
    if (qobject_cast<const QLabel *>(w))
        return QStringLiteral("transparent label");
    if (qobject_cast<const QPlainTextEdit *>(w))
        return QStringLiteral("multi-line text box");
    if (qobject_cast<const QLineEdit *>(w))
        return QStringLiteral("text box");
    if (qobject_cast<const ResultListView *>(w))
        return QStringLiteral("list box");
    if (qobject_cast<const QCheckBox *>(w))
        return QStringLiteral("check box");
    if (qobject_cast<const QPushButton *>(w))
        return QStringLiteral("button");
    if (qobject_cast<const PictureBox *>(w))
        return QStringLiteral("picture box");
    if (qobject_cast<const QTextBrowser *>(w))
        return QStringLiteral("web view");
    if (qobject_cast<const QTreeView *>(w))
        return QStringLiteral("report list");
    // Matches no kind in the table of controls_data(), so a control of an unknown class fails its
    // row.
    return QStringLiteral("?");
}

// Controls without a caption give a null string, which compares equal to the empty caption of
// their rows.
QString captionOf(const QWidget *w)
{
    // The common base class covers push buttons and check boxes alike.
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    return {};
}

// "hidden", "disabled", "ticked", joined by ',' in that order.
QString stateOf(const QWidget *w)
{
    // Collected in a fixed order because the result is compared as one string. 选择框1, for example,
    // must give "disabled,ticked" and not the reverse.
    QStringList s;
    // isHidden() reports only what was hidden on purpose. isVisible() would be false for each
    // control here, since controls() never shows the window.
    if (w->isHidden())
        s << QStringLiteral("hidden");
    if (!w->isEnabled())
        s << QStringLiteral("disabled");
    if (auto *c = qobject_cast<const QCheckBox *>(w); c && c->isChecked())
        s << QStringLiteral("ticked");
    return s.join(QLatin1Char(','));
}

// One line per menu entry, walking the menu bar in order:
//   path | shortcut | states (sub-menu, checkable, ticked, disabled, hidden)
// A separator is written as its menu's path followed by "/-".
void walkMenu(const QMenu *menu, const QString &path, QStringList &out)
{
    // An entry's own line comes first and the lines of its sub-menu follow at once, with the path
    // grown by one caption. expectedMenuLines() has to list its lines in the same depth-first
    // order.
    for (const QAction *a : menu->actions()) {
        // Separators are told apart first, as they have no caption, shortcut or state to report.
        if (a->isSeparator()) {
            out << path + QStringLiteral("/-");
            continue;
        }
        const QString itemPath = path + QLatin1Char('/') + a->text();
        QStringList s;
        if (a->menu())
            s << QStringLiteral("menu");
        if (a->isCheckable())
            s << QStringLiteral("checkable");
        if (a->isChecked())
            s << QStringLiteral("ticked");
        // A hidden action also reports itself disabled; only say what was designed.
        if (!a->isVisible())
            s << QStringLiteral("hidden");
        else if (!a->isEnabled())
            s << QStringLiteral("disabled");
        // PortableText gives the same spelling on each platform and in each language, so the line
        // can be compared with a literal. The fuzzy search item becomes
        // "系统/模糊查询|Shift+F1|checkable,ticked,disabled".
        out << itemPath + QLatin1Char('|') + a->shortcut().toString(QKeySequence::PortableText) +
                   QLatin1Char('|') + s.join(QLatin1Char(','));
        if (a->menu())
            walkMenu(a->menu(), itemPath, out);
    }
}

// Each entry of the menu bar must own a menu, because the pointer is handed on unchecked. The top
// line is written with an empty shortcut and the single state "menu", without looking at the
// entry's other states.
QStringList actualMenuLines(const MainWindow &w)
{
    QStringList out;
    for (const QAction *top : w.menuBar()->actions()) {
        out << top->text() + QStringLiteral("||menu");
        walkMenu(top->menu(), top->text(), out);
    }
    return out;
}

// The expected menu tree, written out from the design.
QStringList expectedMenuLines()
{
    QStringList e;
    // Builds a line in the format of walkMenu(). Without a shortcut and state the two bars remain,
    // as in "系统/优化数据库||".
    auto item = [&](const QString &path, const QString &key = {}, const QString &state = {}) {
        e << path + QLatin1Char('|') + key + QLatin1Char('|') + state;
    };
    // Takes the path of the menu that holds the separator, so separators of one menu give equal
    // lines and only their position tells them apart.
    auto sep = [&](const QString &menu) { e << menu + QStringLiteral("/-"); };
    const QString m = QStringLiteral("menu");
    const QString c = QStringLiteral("checkable");
    const QString t = QStringLiteral("checkable,ticked");

    e << QStringLiteral("系统||menu");
    item(u"系统/批导题库"_qs, {}, m);
    item(u"系统/批导题库/先设置模块"_qs);
    item(u"系统/批导题库/再导入数据"_qs);
    item(u"系统/录单题库"_qs, u"Ctrl+E"_qs);
    item(u"系统/导出题库"_qs, u"Ctrl+G"_qs);
    sep(u"系统"_qs);
    item(u"系统/修改密码"_qs, u"Ctrl+H"_qs);
    item(u"系统/总在前面"_qs, u"Ctrl+I"_qs, c);
    sep(u"系统"_qs);
    item(u"系统/优化数据库"_qs);
    item(u"系统/清空数据库"_qs, u"Ctrl+F"_qs, c);
    sep(u"系统"_qs);
    item(u"系统/拼音查询"_qs, u"Shift+F2"_qs, c);
    item(u"系统/搜索答案"_qs, {}, c);
    // The one designed item that is both ticked and disabled. Its states must be spelled in the
    // order in which walkMenu() collects them.
    item(u"系统/模糊查询"_qs, u"Shift+F1"_qs, u"checkable,ticked,disabled"_qs);
    sep(u"系统"_qs);
    item(u"系统/阅读全题"_qs, u"Ctrl+J"_qs);
    item(u"系统/只读题目"_qs, u"Ctrl+K"_qs);
    item(u"系统/翻译题目"_qs, {}, m);
    item(u"系统/翻译题目/开启翻译"_qs, {}, c);
    sep(u"系统/翻译题目"_qs);
    item(u"系统/翻译题目/语音阅读"_qs);
    item(u"系统/翻译题目/文本提示"_qs);
    sep(u"系统"_qs);
    item(u"系统/气泡提示"_qs, u"Ctrl+L"_qs, t);
    // Hidden items carry "hidden" alone: walkMenu() leaves out the disabled state that Qt reports
    // along with it.
    item(u"系统/显示图片"_qs, u"Ctrl+M"_qs, u"hidden"_qs);
    item(u"系统/隐藏图片"_qs, u"Ctrl+N"_qs, u"hidden"_qs);
    item(u"系统/放大图片"_qs, u"Ctrl+O"_qs);
    item(u"系统/缩小图片"_qs, u"Ctrl+P"_qs, u"hidden"_qs);

    e << QStringLiteral("工具||menu");
    item(u"工具/添加题目"_qs, u"Ctrl+Q"_qs);
    item(u"工具/修改题目"_qs, u"Ctrl+R"_qs);
    item(u"工具/删除题目"_qs, u"Ctrl+D"_qs);
    sep(u"工具"_qs);
    item(u"工具/初始数据"_qs, u"Ctrl+S"_qs);
    item(u"工具/增加图片"_qs, u"Ctrl+T"_qs);
    item(u"工具/复制考题"_qs, u"Ctrl+C"_qs);
    sep(u"工具"_qs);
    item(u"工具/到上一条"_qs);
    item(u"工具/到下一条"_qs);
    sep(u"工具"_qs);
    item(u"工具/到第一条"_qs);
    item(u"工具/到尾一条"_qs);
    sep(u"工具"_qs);
    item(u"工具/只读答案"_qs, u"Ctrl+V"_qs);
    item(u"工具/翻译答案"_qs, {}, m);
    item(u"工具/翻译答案/打开翻译"_qs, {}, c);
    sep(u"工具/翻译答案"_qs);
    item(u"工具/翻译答案/阅读出来"_qs);
    item(u"工具/翻译答案/文本显示"_qs);
    // Added after the designed items: the pinyin search by every reading, on by default.
    sep(u"工具"_qs);
    item(u"工具/多音字拼音"_qs, {}, t);
    item(u"工具/查找重复题目"_qs);
    // The lookup of a copied or recognised question: the clipboard switch, off by default.
    item(u"工具/剪贴板查询"_qs, {}, c);
    item(u"工具/截图查询"_qs, u"Ctrl+Alt+F"_qs);

    e << QStringLiteral("风格||menu");
    // The second group turns the words of each name round, so that no sub-menu caption occurs
    // twice in the tree.
    const QStringList colourMenus[2] = {
        {u"题目编辑框"_qs, u"答案编辑框"_qs, u"题目列表框"_qs, u"答案列表框"_qs},
        {u"编辑框题目"_qs, u"编辑框答案"_qs, u"列表框题目"_qs, u"列表框答案"_qs},
    };
    // Rows 0 to 3 belong to the background menus and rows 4 to 7 to the font menus, in the order
    // of colourMenus. The spellings differ from row to row because menuItemByCaption() must find
    // each colour item by its caption alone.
    const char16_t *words[8][8] = {
        {u"白色", u"黑色", u"红色", u"黄色", u"绿色", u"蓝色", u"紫色", u"橙色"},
        {u"白色色", u"黑色色", u"红色色", u"黄色色", u"绿色色", u"蓝色色", u"紫色色", u"橙色色"},
        {u"白的", u"黑的", u"红的", u"黄的", u"绿的", u"蓝的", u"紫的", u"橙的"},
        {u"白白", u"黑黑", u"红红", u"黄黄", u"绿绿", u"蓝蓝", u"紫紫", u"橙橙"},
        {u"色白", u"色黑", u"色红", u"色黄", u"色绿", u"色蓝", u"色紫", u"色橙"},
        {u"色色白", u"色色黑", u"色色红", u"色色黄", u"色色绿", u"色色蓝", u"色色紫", u"色色橙"},
        {u"是白", u"是黑", u"是红", u"是黄", u"是绿", u"是蓝", u"是紫", u"是橙"},
        {u"白", u"黑", u"红", u"黄", u"绿", u"蓝", u"紫", u"橙"},
    };
    const QString groups[2] = {u"风格/背景颜色"_qs, u"风格/字体颜色"_qs};
    // The row is g * 4 + i: the font group with its third menu gives 1 * 4 + 2 = 6, the row that
    // begins with 是白. Together the loops yield 2 × 4 × 8 = 64 colour items.
    for (int g = 0; g < 2; ++g) {
        item(groups[g], {}, m);
        for (int i = 0; i < 4; ++i) {
            const QString sub = groups[g] + QLatin1Char('/') + colourMenus[g][i];
            item(sub, {}, m);
            for (const char16_t *word : words[g * 4 + i])
                item(sub + QLatin1Char('/') + QString::fromUtf16(word), {}, c);
        }
    }
    item(u"风格/恢复默认颜色"_qs);
    sep(u"风格"_qs);
    item(u"风格/全局字体大小"_qs, {}, m);
    // Only 四号 is ticked at the start. A size added to the menu needs its place in this list, since
    // the order is compared as well.
    for (const QString &size : {u"初号"_qs, u"小初"_qs, u"一号"_qs, u"小一"_qs, u"二号"_qs, u"小二"_qs,
                                u"三号"_qs, u"小三"_qs, u"四号"_qs, u"小四"_qs, u"五号"_qs, u"小五"_qs})
        item(u"风格/全局字体大小/"_qs + size, {}, size == u"四号"_qs ? t : c);
    item(u"风格/默认四号字体"_qs);
    sep(u"风格"_qs);
    item(u"风格/列表框粗字体"_qs, {}, c);
    sep(u"风格"_qs);
    item(u"风格/关键字长度"_qs, {}, m);
    // None of the lengths is ticked in the bare window, nor is the item below that lifts the
    // limit.
    item(u"风格/关键字长度/中文最少两字英文最少四字"_qs, {}, c);
    item(u"风格/关键字长度/中文最少三字英文最少六字"_qs, {}, c);
    item(u"风格/关键字长度/中文最少四字英文最少八字"_qs, {}, c);
    item(u"风格/关键字长度/中文最少五字英文最少十字"_qs, {}, c);
    item(u"风格/不限制长度"_qs, {}, c);

    e << QStringLiteral("帮助||menu");
    item(u"帮助/计算器"_qs, u"Ctrl+W"_qs);
    sep(u"帮助"_qs);
    item(u"帮助/锁定编辑"_qs, {}, m);
    // Of the two ways of editing, writing is the one ticked by design.
    item(u"帮助/锁定编辑/只读方式"_qs, {}, c);
    item(u"帮助/锁定编辑/可以写入"_qs, {}, t);
    sep(u"帮助/锁定编辑"_qs);
    item(u"帮助/锁定编辑/锁定录入"_qs, {}, c);
    item(u"帮助/锁定列表"_qs, u"Ctrl+X"_qs, c);
    item(u"帮助/锁定搜索"_qs, u"Ctrl+Y"_qs, c);
    item(u"帮助/锁定全局"_qs, u"Ctrl+Z"_qs);
    sep(u"帮助"_qs);
    item(u"帮助/安装语音"_qs, u"Ctrl+F1"_qs);
    item(u"帮助/使用说明"_qs, u"Ctrl+F2"_qs, u"hidden"_qs);
    item(u"帮助/检查更新"_qs, u"Ctrl+F3"_qs);
    item(u"帮助/简约模式"_qs, u"Ctrl+F4"_qs, c);
    sep(u"帮助"_qs);
    item(u"帮助/系统设置"_qs, u"Ctrl+B"_qs);
    sep(u"帮助"_qs);
    item(u"帮助/自述说明"_qs);
    item(u"帮助/关于版权"_qs, u"Ctrl+A"_qs);
    item(u"帮助/退出系统"_qs, u"F12"_qs);
    return e;
}

} // namespace

// Each test builds a MainWindow of its own and no Program, so what is checked is the window itself
// and no state passes from one test to the next.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void windowAsDesigned();
    void controls_data();
    void controls();
    void everyControlIsAMember();
    void menuTree();
    void menuLookups();
    void shortcutsAreUnique();
    void tickIsLeftToTheHandler();
    void deleteShortcutReachesTheWindowFromTheQueryBox();
    void shortcutsWorkWhileTheMenusAreHidden();
    void popups_data();
    void popups();
    void enterInQueryBoxPressesSearch();
    void designedLook();
    void textBoxesGiveBackTheirText_data();
    void textBoxesGiveBackTheirText();
    void typedLineBreaksComeBackAsCrLf();
    void closeGuard();
    void firstActivatedOnce();
};

void TestMainWindow::windowAsDesigned()
{
    // The window is not shown, so size and position are those set at construction, before a window
    // manager can change them.
    MainWindow w;
    QCOMPARE(w.windowTitle(), u"砚舟-题澜"_qs);
    QCOMPARE(w.size(), QSize(793, 788));
    QCOMPARE(w.pos(), QPoint(50, 50));
    QCOMPARE(w.menuBar()->actions().size(), 4);
}

void TestMainWindow::controls_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("state");

    // The control's name becomes the row's tag, and controls() turns the tag back into the object
    // name to look up. The name must therefore match the object name exactly and occur only once
    // in the table.
    auto row = [](const char16_t *name, const char *kind, QRect place, const char16_t *caption = u"",
                  const char *state = "") {
        QTest::newRow(QString::fromUtf16(name).toUtf8().constData())
            << QString::fromUtf8(kind) << place << QString::fromUtf16(caption) << QString::fromUtf8(state);
    };
    // Upper area.
    row(u"标签1", "label", {8, 0, 40, 24}, u"题目：");
    row(u"编辑框_题目", "multi-line text box", {48, 1, 736, 72});
    row(u"按钮_添加信息", "button", {8, 24, 34, 20}, u"录入");
    row(u"按钮_修改信息", "button", {8, 50, 34, 20}, u"修改");
    row(u"标签8", "label", {8, 70, 40, 24}, u"答案：");
    row(u"编辑框_答案", "multi-line text box", {48, 72, 736, 48});
    row(u"按钮_添加照片", "button", {8, 96, 34, 20}, u"导图");
    // Lists.
    row(u"列表框1", "list box", {3, 120, 483, 384});
    row(u"列表框2", "list box", {492, 120, 288, 384});
    row(u"列表框3", "list box", {320, 120, 160, 384}, u"", "hidden");
    // Bottom row.
    row(u"选择框1", "check box", {8, 512, 72, 16}, u"模糊查询", "disabled,ticked");
    row(u"选择框4", "check box", {88, 512, 72, 16}, u"拼音查询");
    row(u"选择框3", "check box", {168, 512, 80, 16}, u"仅搜索答案");
    row(u"标签9", "label", {252, 510, 40, 22}, u"查询：");
    row(u"编辑框_查询", "text box", {288, 510, 296, 24});
    row(u"标签2", "label", {594, 508, 154, 24});
    row(u"按钮_上一条", "button", {760, 512, 34, 20}, u"上条");
    // From here on the buttons lie beyond the designed window width of 793, so they come into view
    // only when the window is widened.
    row(u"按钮_下一条", "button", {800, 512, 34, 20}, u"下条");
    row(u"按钮3", "button", {840, 512, 34, 20}, u"头条");
    row(u"按钮7", "button", {880, 512, 34, 20}, u"尾条");
    row(u"按钮_显示信息", "button", {920, 512, 34, 20}, u"显示");
    row(u"按钮_删除", "button", {960, 512, 34, 20}, u"删除");
    row(u"按钮_复制", "button", {1000, 512, 34, 20}, u"复制");
    row(u"按钮5", "button", {1040, 512, 34, 20}, u"清除");
    // The record tip is on at start, so its box is ticked like the menu item.
    row(u"选择框6", "check box", {1082, 512, 70, 24}, u"气泡提示", "ticked");
    row(u"选择框5", "check box", {1152, 515, 16, 16}, u"", "disabled");
    row(u"按钮4", "button", {1168, 512, 72, 20}, u"清空数据库", "disabled");
    // Picture row.
    row(u"图片框4", "picture box", {3, 536, 190, 190});
    row(u"图片框2", "picture box", {198, 536, 190, 190});
    row(u"图片框3", "picture box", {392, 536, 190, 190});
    row(u"图片框1", "picture box", {586, 536, 190, 190});
    row(u"图片框5", "picture box", {778, 536, 190, 190});
    row(u"图片框6", "picture box", {970, 536, 190, 190});
    row(u"图片框7", "picture box", {1162, 536, 190, 190});
    row(u"超文本浏览框2", "web view", {592, 848, 96, 72});
    // Hidden controls.
    row(u"版本", "label", {800, 112, 24, 32}, u"", "hidden");
    row(u"标签3", "label", {800, 72, 32, 32}, u"", "hidden");
    row(u"编辑框1", "multi-line text box", {832, 8, 32, 32}, u"", "hidden");
    row(u"编辑框2", "multi-line text box", {872, 16, 24, 24}, u"", "hidden");
    // The place is relative to 图片框2, its parent, which explains the negative value. On the client
    // area it would be 198 + 629 = 827 across and 536 − 53 = 483 down.
    row(u"透明标签1", "transparent label", {629, -53, 56, 16}, u"", "hidden");
    // The captions of hidden controls are compared as well, so these must keep their texts.
    row(u"选择框2", "check box", {832, 440, 104, 16}, u"窗口总在最前面", "hidden");
    row(u"按钮2", "button", {800, 352, 64, 20}, u"导出题库", "hidden");
    row(u"按钮6", "button", {870, 352, 64, 20}, u"导入题库", "hidden");
    row(u"按钮1", "button", {856, 400, 50, 20}, u"(&B)关于", "hidden");
    row(u"按钮_查询", "button", {912, 400, 48, 24}, u"查 找", "hidden");
    row(u"超级列表框1", "report list", {848, 176, 232, 100}, u"", "hidden");
}

void TestMainWindow::controls()
{
    QFETCH(QString, kind);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    QFETCH(QString, state);

    // Built anew for each row and never shown, so the geometry is the designed one, untouched by a
    // resize on screen.
    MainWindow w;
    const QString name = QString::fromUtf8(QTest::currentDataTag());
    auto *control = w.findChild<QWidget *>(name);
    // Ends the row with the missing name before the pointer is used below.
    QVERIFY2(control, qPrintable(name));
    QCOMPARE(kindOf(control), kind);
    QCOMPARE(control->geometry(), place);
    QCOMPARE(captionOf(control), caption);
    QCOMPARE(stateOf(control), state);
    // Every control sits on the client area, except the label kept inside 图片框2.
    QWidget *expectedParent = name == u"透明标签1"_qs ? static_cast<QWidget *>(w.图片框2) : w.centralWidget();
    QCOMPARE(control->parentWidget(), expectedParent);
}

void TestMainWindow::everyControlIsAMember()
{
    MainWindow w;
    // Pairs each member with its object name, 46 in all, the same controls as in controls_data().
    // A new control needs an entry here, a row there and a higher count below.
    const QList<std::pair<QWidget *, QString>> members{
        {w.标签1, u"标签1"_qs},
        {w.编辑框_题目, u"编辑框_题目"_qs},
        {w.按钮_添加信息, u"按钮_添加信息"_qs},
        {w.按钮_修改信息, u"按钮_修改信息"_qs},
        {w.标签8, u"标签8"_qs},
        {w.编辑框_答案, u"编辑框_答案"_qs},
        {w.按钮_添加照片, u"按钮_添加照片"_qs},
        {w.列表框1, u"列表框1"_qs},
        {w.列表框2, u"列表框2"_qs},
        {w.列表框3, u"列表框3"_qs},
        {w.选择框1, u"选择框1"_qs},
        {w.选择框4, u"选择框4"_qs},
        {w.选择框3, u"选择框3"_qs},
        {w.标签9, u"标签9"_qs},
        {w.编辑框_查询, u"编辑框_查询"_qs},
        {w.标签2, u"标签2"_qs},
        {w.按钮_上一条, u"按钮_上一条"_qs},
        {w.按钮_下一条, u"按钮_下一条"_qs},
        {w.按钮3, u"按钮3"_qs},
        {w.按钮7, u"按钮7"_qs},
        {w.按钮_显示信息, u"按钮_显示信息"_qs},
        {w.按钮_删除, u"按钮_删除"_qs},
        {w.按钮_复制, u"按钮_复制"_qs},
        {w.按钮5, u"按钮5"_qs},
        {w.选择框6, u"选择框6"_qs},
        {w.选择框5, u"选择框5"_qs},
        {w.按钮4, u"按钮4"_qs},
        {w.图片框1, u"图片框1"_qs},
        {w.图片框2, u"图片框2"_qs},
        {w.图片框3, u"图片框3"_qs},
        {w.图片框4, u"图片框4"_qs},
        {w.图片框5, u"图片框5"_qs},
        {w.图片框6, u"图片框6"_qs},
        {w.图片框7, u"图片框7"_qs},
        {w.超文本浏览框2, u"超文本浏览框2"_qs},
        {w.版本, u"版本"_qs},
        {w.标签3, u"标签3"_qs},
        {w.编辑框1, u"编辑框1"_qs},
        {w.编辑框2, u"编辑框2"_qs},
        {w.透明标签1, u"透明标签1"_qs},
        {w.选择框2, u"选择框2"_qs},
        {w.按钮2, u"按钮2"_qs},
        {w.按钮6, u"按钮6"_qs},
        {w.按钮1, u"按钮1"_qs},
        {w.按钮_查询, u"按钮_查询"_qs},
        {w.超级列表框1, u"超级列表框1"_qs},
    };
    QSet<QWidget *> seen;
    for (const auto &[widget, name] : members) {
        QVERIFY2(widget, qPrintable(name));
        QCOMPARE(widget->objectName(), name);
        // The search by name must lead back to the same widget, which also shows that the control
        // is a descendant of the window.
        QCOMPARE(w.findChild<QWidget *>(name), widget);
        seen.insert(widget);
    }
    // The set keeps each pointer once, so two members pointing at one widget would lower the
    // number to 45.
    QCOMPARE(seen.size(), 46);

    // The three tip components, each its own.
    const QList<std::pair<BalloonTip *, QString>> tips{{w.气球提示框1, u"气球提示框1"_qs},
                                                       {w.汽球提示框1, u"汽球提示框1"_qs},
                                                       {w.气球提示框2, u"气球提示框2"_qs}};
    for (const auto &[tip, name] : tips) {
        QVERIFY2(tip, qPrintable(name));
        QCOMPARE(tip->objectName(), name);
        QCOMPARE(w.findChild<BalloonTip *>(name), tip);
    }
}

void TestMainWindow::menuTree()
{
    MainWindow w;
    const QStringList actual = actualMenuLines(w);
    const QStringList expected = expectedMenuLines();
    // The common part is compared line by line before the sizes, so a failure shows the first line
    // that differs. After one inserted item the sizes alone would only say that the count is off
    // by one.
    for (qsizetype i = 0; i < std::min(actual.size(), expected.size()); ++i)
        QCOMPARE(actual.at(i), expected.at(i));
    QCOMPARE(actual.size(), expected.size());
}

void TestMainWindow::menuLookups()
{
    MainWindow w;
    QAction *white = w.menuItem(u"风格/背景颜色/题目编辑框/白色"_qs);
    QVERIFY(white);
    QCOMPARE(white->text(), u"白色"_qs);
    QCOMPARE(w.menuItemByCaption(u"白色"_qs), white);
    // 橙橙 occurs only in the answer list's background menu, so the search by caption must reach the
    // third level and find exactly that item.
    QCOMPARE(w.menuItemByCaption(u"橙橙"_qs), w.menuItem(u"风格/背景颜色/答案列表框/橙橙"_qs));
    QCOMPARE(w.menuItemByCaption(u"总在前面"_qs), w.menuItem(u"系统/总在前面"_qs));
    // A sub-menu is found as its menu action.
    QAction *sub = w.menuItem(u"系统/翻译题目"_qs);
    // The null test comes first and keeps a failed lookup from being dereferenced.
    QVERIFY(sub && sub->menu());
    QCOMPARE(sub->menu()->title(), u"翻译题目"_qs);
    // An unknown path or caption gives null and no substitute item, so callers can tell a miss
    // from a hit.
    QCOMPARE(w.menuItem(u"不存在"_qs), nullptr);
    QCOMPARE(w.menuItemByCaption(u"不存在"_qs), nullptr);
    for (const QString &top : {u"系统"_qs, u"工具"_qs, u"风格"_qs, u"帮助"_qs}) {
        QVERIFY(w.topMenu(top));
        QCOMPARE(w.topMenu(top)->title(), top);
        QVERIFY(w.menuBar()->actions().contains(w.topMenu(top)->menuAction()));
    }
    QCOMPARE(w.topMenu(u"背景颜色"_qs), nullptr); // not a top-level menu

    // Every caption of the tree is unique, so every item can be found by caption alone.
    for (const QString &line : expectedMenuLines()) {
        // The path is the part before the first bar: "系统/录单题库|Ctrl+E|" gives "系统/录单题库", and its
        // last section gives the caption 录单题库.
        const QString path = line.section(QLatin1Char('|'), 0, 0);
        // Separators have a line in the list but no item to look up.
        if (path.endsWith(u"/-"_qs))
            continue;
        const QString caption = path.section(QLatin1Char('/'), -1);
        QVERIFY2(w.menuItem(path), qPrintable(path));
        // The four top-level menus have no slash in their path. They are looked up by path only,
        // and the search by caption is checked for the entries beneath them.
        if (path.contains(QLatin1Char('/')))
            QCOMPARE(w.menuItemByCaption(caption), w.menuItem(path));
    }
}

void TestMainWindow::shortcutsAreUnique()
{
    MainWindow w;
    // Remembers the path that first used each key, so that a clash names both items. Qt triggers
    // neither of two actions that share a shortcut in the same window.
    QHash<QKeySequence, QString> owners;
    for (const auto &[path, action] : w.menus().items()) {
        // Items without a shortcut all have the same empty sequence and would otherwise count as
        // clashing.
        if (action->shortcut().isEmpty())
            continue;
        QVERIFY2(!owners.contains(action->shortcut()),
                 qPrintable(path + u" clashes with "_qs + owners.value(action->shortcut())));
        owners.insert(action->shortcut(), path);
    }
    // Two known owners are looked up at the end, which also proves that the loop really gathered
    // shortcuts.
    QCOMPARE(owners.value(QKeySequence(u"Ctrl+D"_qs)), u"工具/删除题目"_qs);
    QCOMPARE(owners.value(QKeySequence(u"Ctrl+C"_qs)), u"工具/复制考题"_qs);
}

void TestMainWindow::tickIsLeftToTheHandler()
{
    MainWindow w;
    QAction *bold = w.menuItem(u"风格/列表框粗字体"_qs);
    QAction *tip = w.menuItem(u"系统/气泡提示"_qs);
    // Starts as true so that the false expected below can come only from the handler having run.
    bool seenInHandler = true;
    connect(bold, &QAction::triggered, &w, [&] { seenInHandler = bold->isChecked(); });
    // Qt flips a checkable action before it emits triggered, so the window has to put the tick
    // back before this handler looks. Handlers set the tick themselves once their work has
    // succeeded or not.
    bold->trigger();
    QCOMPARE(seenInHandler, false); // the handler sees the tick as it was
    QCOMPARE(bold->isChecked(), false);
    // The same rule the other way round: this item starts ticked and must still be ticked after
    // being triggered.
    tip->trigger();
    QCOMPARE(tip->isChecked(), true);
}

void TestMainWindow::deleteShortcutReachesTheWindowFromTheQueryBox()
{
    // The query box has the focus nearly all the time, so the key chosen for "删除题目" must
    // not be one that a line edit keeps for itself.
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Shortcuts are matched for the active window, so showing the window is not enough.
    QApplication::setActiveWindow(&w);
    w.编辑框_查询->setFocus();
    w.编辑框_查询->setText(u"abcd"_qs);
    // With the cursor after the a, a line edit that took Ctrl+D as its own delete key would remove
    // the b and leave "acd". The comparison at the end would show that.
    w.编辑框_查询->setCursorPosition(1);
    // Exactly one signal is expected: none would mean that the edit kept the key, and two that the
    // shortcut is connected twice.
    QSignalSpy triggered(w.menuItem(u"工具/删除题目"_qs), &QAction::triggered);
    QTest::keyClick(w.编辑框_查询, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(w.编辑框_查询->text(), u"abcd"_qs);
}

void TestMainWindow::shortcutsWorkWhileTheMenusAreHidden()
{
    // The list lock hides the four menus; its own item must still answer to Ctrl+X.
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QApplication::setActiveWindow(&w);
    for (const QString &top : {u"系统"_qs, u"工具"_qs, u"风格"_qs, u"帮助"_qs})
        w.topMenu(top)->menuAction()->setVisible(false);
    // The focus goes to a list, and the menus are hidden by their menu actions only; the lock item
    // itself stays visible and enabled.
    w.列表框1->setFocus();
    QSignalSpy triggered(w.menuItem(u"帮助/锁定列表"_qs), &QAction::triggered);
    QTest::keyClick(&w, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(triggered.count(), 1);
}

void TestMainWindow::popups_data()
{
    // The tag names the control that is pressed and the column names the top-level menu it must
    // open. The six panels share one menu, and 图片框1 is not among the controls tried here.
    QTest::addColumn<QString>("menu");
    QTest::newRow("列表框1") << u"系统"_qs;
    QTest::newRow("列表框2") << u"工具"_qs;
    QTest::newRow("标签9") << u"风格"_qs;
    QTest::newRow("标签2") << u"帮助"_qs;
    QTest::newRow("图片框2") << u"风格"_qs;
    QTest::newRow("图片框3") << u"风格"_qs;
    QTest::newRow("图片框4") << u"风格"_qs;
    QTest::newRow("图片框5") << u"风格"_qs;
    QTest::newRow("图片框6") << u"风格"_qs;
    QTest::newRow("图片框7") << u"风格"_qs;
}

void TestMainWindow::popups()
{
    QFETCH(QString, menu);
    MainWindow w;
    // By the designed places 图片框7 ends at 1162 + 190 = 1352, so the window has to be wider than
    // its designed 793 for the press to fall inside it.
    w.resize(1400, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    auto *control = w.findChild<QWidget *>(QString::fromUtf8(QTest::currentDataTag()));
    QVERIFY(control);
    const QPoint local(10, 10);
    QPoint pointer = control->mapToGlobal(local);
    // Lists open their menu from a context-menu event, the other controls from the press itself,
    // so the two need different input. For a list the pointer is also measured from the viewport,
    // which is the widget that receives the event.
    if (auto *list = qobject_cast<ResultListView *>(control)) {
        // The platform sends a context-menu event for the right button over a list.
        pointer = list->viewport()->mapToGlobal(local);
        QContextMenuEvent event(QContextMenuEvent::Mouse, local, pointer);
        QApplication::sendEvent(list->viewport(), &event);
    } else {
        QTest::mousePress(control, Qt::RightButton, {}, local);
    }
    QMenu *expected = w.topMenu(menu);
    // Waits with the event loop running, since the menu need not be open the moment the event has
    // been sent.
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(expected));
    QCOMPARE(w.lastPopup(), expected);
    // Asked for under the pointer (the menu itself may be moved to fit on the screen).
    QCOMPARE(w.lastPopupPos(), pointer);
    // An open pop-up would remain the active one and spoil the check below that a left press opens
    // none.
    expected->close();

    // A left press opens nothing.
    if (!qobject_cast<ResultListView *>(control)) {
        QTest::mousePress(control, Qt::LeftButton, {}, local);
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
    }
}

void TestMainWindow::enterInQueryBoxPressesSearch()
{
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The search button is hidden by design, yet it must still answer as the window's default
    // button, so its clicked signal is what is watched.
    QSignalSpy clicked(w.按钮_查询, &QPushButton::clicked);
    w.编辑框_查询->setFocus();
    QTest::keyClicks(w.编辑框_查询, u"abc"_qs);
    // Ordinary typing must not start a search by way of the button.
    QCOMPARE(clicked.count(), 0);
    QTest::keyClick(w.编辑框_查询, Qt::Key_Return);
    QCOMPARE(clicked.count(), 1);
    // Qt reports the keypad key under a code of its own, so both keys need a check.
    QTest::keyClick(w.编辑框_查询, Qt::Key_Enter); // keypad Enter
    QCOMPARE(clicked.count(), 2);
    QVERIFY(w.按钮_查询->isDefault());
}

void TestMainWindow::designedLook()
{
    MainWindow w;
    const QColor green(0, 255, 0), yellow(255, 255, 0), purple(144, 0, 255);
    QCOMPARE(w.编辑框_题目->palette().color(QPalette::Base), QColor(Qt::black));
    QCOMPARE(w.编辑框_题目->palette().color(QPalette::Text), green);
    QCOMPARE(w.编辑框_答案->palette().color(QPalette::Base), QColor(Qt::black));
    QCOMPARE(w.编辑框_答案->palette().color(QPalette::Text), yellow);
    QCOMPARE(w.列表框1->palette().color(QPalette::Base), QColor(Qt::black));
    QCOMPARE(w.列表框1->palette().color(QPalette::Text), green);
    QCOMPARE(w.列表框2->palette().color(QPalette::Base), QColor(Qt::black));
    QCOMPARE(w.列表框2->palette().color(QPalette::Text), yellow);
    QCOMPARE(w.标签9->palette().color(QPalette::WindowText), purple);
    QCOMPARE(w.标签2->palette().color(QPalette::Window), purple);
    // A label paints its Window colour only with this flag set; without it the purple would be in
    // the palette but not on the screen.
    QVERIFY(w.标签2->autoFillBackground());
    QCOMPARE(w.图片框1->backgroundColour(), QColor(Qt::black));
    for (PictureBox *panel : {w.图片框2, w.图片框3, w.图片框4, w.图片框5, w.图片框6, w.图片框7})
        QCOMPARE(panel->backgroundColour(), QColor(96, 96, 96));

    // The casts bring the controls to one common type, so that the same font checks serve both.
    // The lists below are handled in the same way.
    for (QWidget *box : {static_cast<QWidget *>(w.编辑框_题目), static_cast<QWidget *>(w.编辑框_答案)}) {
        QCOMPARE(box->font().family(), u"黑体"_qs);
        QCOMPARE(box->font().pointSize(), 14);
        QVERIFY(box->font().bold());
    }
    for (QWidget *list : {static_cast<QWidget *>(w.列表框1), static_cast<QWidget *>(w.列表框2)}) {
        QCOMPARE(list->font().family(), u"宋体"_qs);
        QCOMPARE(list->font().pointSize(), 14);
        // Agrees with the menu, where the item for a bold list font starts without a tick.
        QVERIFY(!list->font().bold());
    }
    // Without the Windows faces the designed names resolve to installed CJK faces.
    QVERIFY(QFontInfo(w.编辑框_题目->font()).family().contains(u"CJK"_qs) ||
            QFontInfo(w.编辑框_题目->font()).family() == u"黑体"_qs);
    QVERIFY(QFontInfo(w.列表框1->font()).family().contains(u"CJK"_qs) ||
            QFontInfo(w.列表框1->font()).family() == u"宋体"_qs);

    // Rows of one height that follows the font, so any number of them is laid out at once.
    for (ResultListView *list : {w.列表框1, w.列表框2}) {
        // The row must hold at least one line of the current font, so a larger font has to give
        // taller rows.
        QVERIFY(list->rowHeight() >= QFontMetrics(list->font()).height());
        // The distance between rows can be measured only with two of them, so this part is passed
        // over for a list without a model or with fewer rows.
        if (list->model() && list->model()->rowCount() > 1) {
            const QModelIndex first = list->model()->index(0, 0);
            const QModelIndex second = list->model()->index(1, 0);
            QCOMPARE(list->visualRect(second).top() - list->visualRect(first).top(), list->rowHeight());
            // The way back from a point to a row must agree with the way from a row to its
            // rectangle, or a click would select the wrong line.
            QCOMPARE(list->indexAt(list->visualRect(second).center()), second);
        }
    }
    QVERIFY(!w.超文本浏览框2->toHtml().isEmpty());
    QVERIFY(w.超文本浏览框2->toPlainText().contains(u"砚舟-题澜"_qs));
}

// QPlainTextEdit turns each kind of line break into a block and gives back a bare \n. The rows
// with \r therefore pass only if the box does more than return its plain text.
void TestMainWindow::textBoxesGiveBackTheirText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("crlf") << u"第一行\r\n第二行"_qs;
    QTest::newRow("lf only") << u"a\nb"_qs;
    QTest::newRow("cr only") << u"a\rb"_qs;
    // A break at the very end leaves an empty last line, which must neither be trimmed nor gain a
    // second break.
    QTest::newRow("trailing crlf") << u"答案\r\n"_qs;
    QTest::newRow("tab and spaces") << u" \t x "_qs;
}

void TestMainWindow::textBoxesGiveBackTheirText()
{
    QFETCH(QString, text);
    MainWindow w;
    // Covers the two hidden boxes as well as the two visible ones, since the four share one class.
    for (TextBox *box : {w.编辑框_题目, w.编辑框_答案, w.编辑框1, w.编辑框2}) {
        box->setText(text);
        QCOMPARE(box->text(), text);
    }
}

void TestMainWindow::typedLineBreaksComeBackAsCrLf()
{
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The text already holds a CR LF pair, so the result shows that old and newly typed breaks
    // come out alike.
    w.编辑框_题目->setText(u"甲\r\n乙"_qs);
    w.编辑框_题目->setFocus();
    // The cursor has to be at the end first; otherwise the break and the c would go in elsewhere
    // and the expected order would not hold.
    w.编辑框_题目->moveCursor(QTextCursor::End);
    QTest::keyClick(w.编辑框_题目, Qt::Key_Return);
    QTest::keyClicks(w.编辑框_题目, u"c"_qs);
    // After typing, the text that was set no longer matches the contents, so the box has to build
    // its answer from the edited document, with \r\n between the lines.
    QCOMPARE(w.编辑框_题目->text(), u"甲\r\n乙\r\nc"_qs);
}

void TestMainWindow::closeGuard()
{
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    int asked = 0;
    bool answer = false;
    // The guard captures both variables by reference, so changing answer later alters its reply
    // without setting it again.
    w.closeGuard = [&] {
        ++asked;
        return answer;
    };
    // close() returns false when the close event is refused. The window must then stay visible,
    // and the guard must have been asked exactly once.
    QVERIFY(!w.close());
    QCOMPARE(asked, 1);
    QVERIFY(w.isVisible());
    answer = true;
    QVERIFY(w.close());
    // The second attempt has to ask again: an earlier refusal is not remembered.
    QCOMPARE(asked, 2);
    QVERIFY(!w.isVisible());
}

void TestMainWindow::firstActivatedOnce()
{
    MainWindow w;
    // The spy is attached before show(), because on some platforms the window is activated while
    // it is being shown.
    QSignalSpy spy(&w, &MainWindow::firstActivated);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Sent by hand so that at least one activation arrives even where the platform gives none.
    // With any real one before it, and the repeat after the deactivation, the total must still be
    // one signal.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&w, &activate);
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&w, &deactivate);
    QApplication::sendEvent(&w, &activate);
    QCOMPARE(spy.count(), 1);
}

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
