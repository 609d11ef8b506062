#pragma once

#include "gui/commands/commands.h"
#include "gui/commands/menu_table.h"
#include "gui/widgets/text_box.h" // the text boxes are used as QPlainTextEdit everywhere

#include <QMainWindow>
#include <QPoint>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTextBrowser;
class QTreeView;

namespace yz {

class ResultListView;

class BalloonTip;
class ClickableLabel;
class PictureBox;

// The one window the user works in. Every control keeps its designed name, both as the
// member below and as its objectName, and sits at its designed place on the central widget
// (client-area coordinates, no layouts: the layout rules move controls themselves). The
// behaviour of the controls is connected by the classes of each area, not here: the
// assembly point hands each area the controls it acts on and the window's commands, so the
// members below are read only there and by tests.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // ---- commands of the menu items and buttons ----
    Commands &commands() { return m_commands; }

    // ---- menus ----
    // Path of captions joined by '/', e.g. "风格/背景颜色/题目编辑框/白色".
    QAction *menuItem(const QString &path) const;
    // For captions that occur once in the whole menu tree; nullptr otherwise.
    QAction *menuItemByCaption(const QString &caption) const;
    // "系统", "工具", "风格" or "帮助".
    QMenu *topMenu(const QString &caption) const;
    const MenuTree &menus() const { return m_menus; }

    // Opens a top-level menu as a pop-up at a screen position (right clicks on the lists,
    // labels and colour panels).
    void popupTopMenu(const QString &caption, const QPoint &globalPos);
    QMenu *lastPopup() const { return m_lastPopup; }
    QPoint lastPopupPos() const { return m_lastPopupPos; }

    // ---- always-on-top ----
    // The menu item "总在前面": empties the query box (giving it the focus), then flips.
    void toggleAlwaysOnTop();
    void dropAlwaysOnTop();
    void setAlwaysOnTop(bool on);
    bool isAlwaysOnTop() const;

    // Asked before the window closes; a false answer keeps it open. Unset: closes.
    std::function<bool()> closeGuard;
    // Runs after every size change, with the controls' area already at the new size.
    std::function<void()> sizeChanged;

    // ---- upper area ----
    ClickableLabel *标签1 = nullptr;
    TextBox *编辑框_题目 = nullptr;
    QPushButton *按钮_添加信息 = nullptr;
    QPushButton *按钮_修改信息 = nullptr;
    ClickableLabel *标签8 = nullptr;
    TextBox *编辑框_答案 = nullptr;
    QPushButton *按钮_添加照片 = nullptr;

    // ---- lists ----
    ResultListView *列表框1 = nullptr;
    ResultListView *列表框2 = nullptr;
    ResultListView *列表框3 = nullptr;

    // ---- bottom row ----
    QCheckBox *选择框1 = nullptr;
    QCheckBox *选择框4 = nullptr;
    QCheckBox *选择框3 = nullptr;
    ClickableLabel *标签9 = nullptr;
    QLineEdit *编辑框_查询 = nullptr;
    ClickableLabel *标签2 = nullptr;
    QPushButton *按钮_上一条 = nullptr;
    QPushButton *按钮_下一条 = nullptr;
    QPushButton *按钮3 = nullptr;
    QPushButton *按钮7 = nullptr;
    QPushButton *按钮_显示信息 = nullptr;
    QPushButton *按钮_删除 = nullptr;
    QPushButton *按钮_复制 = nullptr;
    QPushButton *按钮5 = nullptr;
    QCheckBox *选择框6 = nullptr;
    QCheckBox *选择框5 = nullptr;
    QPushButton *按钮4 = nullptr;

    // ---- picture row ----
    PictureBox *图片框4 = nullptr;
    PictureBox *图片框2 = nullptr;
    PictureBox *图片框3 = nullptr;
    PictureBox *图片框1 = nullptr;
    PictureBox *图片框5 = nullptr;
    PictureBox *图片框6 = nullptr;
    PictureBox *图片框7 = nullptr;

    QTextBrowser *超文本浏览框2 = nullptr;

    // ---- hidden controls that hold values or serve as commands ----
    ClickableLabel *版本 = nullptr;
    ClickableLabel *标签3 = nullptr;
    TextBox *编辑框1 = nullptr;
    TextBox *编辑框2 = nullptr;
    QLabel *透明标签1 = nullptr; // inside 图片框2
    QCheckBox *选择框2 = nullptr;
    QPushButton *按钮2 = nullptr;
    QPushButton *按钮6 = nullptr;
    QPushButton *按钮1 = nullptr;
    QPushButton *按钮_查询 = nullptr;
    QTreeView *超级列表框1 = nullptr; // holds the staging list of a workbook import

    // ---- components without a place on screen ----
    BalloonTip *气球提示框1 = nullptr; // hover tips
    BalloonTip *汽球提示框1 = nullptr; // record tip and the hover tip of 标签9
    BalloonTip *气球提示框2 = nullptr; // lock notices

signals:
    // Once, the first time the window becomes active.
    void firstActivated();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createControls();
    void applyDesignedLook();
    void connectPopups();
    void bindButtons();

    Commands m_commands;
    MenuTree m_menus;
    QMenu *m_lastPopup = nullptr;
    QPoint m_lastPopupPos;
    bool m_activatedOnce = false;
};

} // namespace yz
