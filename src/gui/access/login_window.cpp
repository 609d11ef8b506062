/*
 * Builds a fixed-size password dialog from absolutely placed controls and trims it to one of three
 * forms: start, password change or lock. The constructor creates the controls, ticks the stored
 * interface mode, applies the form and marks the first password box; the event filter then moves
 * that mark with the focus. Button clicks lead to the password check, the password change, the
 * clearing of the boxes or the closing of the program. Esc and window-close events are swallowed,
 * so the dialog ends through accept() in enter() or done() in quit(). Passwords and the interface
 * mode are read from and written to the settings passed in with the services.
 */
#include "gui/access/login_window.h"

#include "core/access/login_password.h"
#include "core/platform/dialogs.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "gui/platform/balloon_tip.h"
#include "gui/widgets/colours.h"
#include "gui/widgets/placement.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace yz {

namespace {

const QColor EnterYellow(216, 216, 0);
const QColor ChangeCyan(0, 255, 255);

// The typed text is shown masked, and the name given here becomes the box's object name through
// place().
QLineEdit *passwordBox(QWidget *parent, const QString &name, int left, int top, int width, int height)
{
    auto *box = place(new QLineEdit(parent), name, left, top, width, height);
    box->setEchoMode(QLineEdit::Password);
    box->setAlignment(Qt::AlignCenter);
    return box;
}

QLabel *label(QWidget *parent, const QString &name, const QString &text, int left, int top, int width,
              int height)
{
    return place(new QLabel(text, parent), name, left, top, width, height);
}

// Reading and writing the mode both go through this section and the key below, so they cannot
// drift apart.
QString section()
{
    return toQString(settings_keys::InterfaceMode.section);
}

QString key()
{
    return toQString(settings_keys::InterfaceMode.key);
}

} // namespace

// The order of the calls matters: the steps after createControls() dereference the control
// pointers, which are null until then. highlightFor() is called directly because setFocus() on a
// window not yet shown delivers no focus event that the filter could act on.
LoginWindow::LoginWindow(Form form, Services services, QWidget *parent)
    : QDialog(parent), m_form(form), m_services(std::move(services))
{
    setObjectName(QStringLiteral("LoginWindow"));
    setWindowTitle(QStringLiteral("砚舟-题澜"));
    // A title bar without a close box or a system menu.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The controls sit at fixed coordinates without a layout, so a resizable window would gain
    // nothing but empty space.
    setFixedSize(407, 300);
    createControls();
    readInterfaceMode();
    applyForm();
    highlightFor(编辑框1);
    编辑框1->setFocus();
}

LoginWindow::~LoginWindow() = default;

QString LoginWindow::contactLine()
{
    return QStringLiteral("找回的办法：用文本编辑器打开程序文件夹里的 tarvine.ini，删掉 [password] 下面 is "
                          "那一行，密码就恢复为空。");
}

void LoginWindow::createControls()
{
    // The two mode buttons are children of the dialog, not of this group box. Sharing that parent
    // makes them exclude each other, and hiding the box alone would leave them on screen. They are
    // created after the box so that they lie above it.
    分组框2 = place(new QGroupBox(QStringLiteral("当前系统界面模式为："), this), QStringLiteral("分组框2"), 8,
                    8, 312, 48);
    单选框2 =
        place(new QRadioButton(QStringLiteral("简约模式"), this), QStringLiteral("单选框2"), 120, 24, 80, 24);
    单选框1 =
        place(new QRadioButton(QStringLiteral("完整模式"), this), QStringLiteral("单选框1"), 224, 24, 80, 24);
    按钮3 = placeButton(this, QStringLiteral("按钮3"), QStringLiteral("进入系统"), 328, 16, 72, 72);
    标签1 = label(this, QStringLiteral("标签1"), QStringLiteral("请输入密码："), 8, 64, 80, 24);
    编辑框1 = passwordBox(this, QStringLiteral("编辑框1"), 88, 64, 232, 24);
    标签5 = label(this, QStringLiteral("标签5"),
                  QStringLiteral("提示：首次使用请直接进入系统，初始密码为空。如需设置密码请在以下\r\n"
                                 "      进行修改，修改后输入新密码点击系统即可进入。进入系统需输入\r\n"
                                 "      正确密码。"),
                  8, 94, 392, 40);
    // Three lines in the designed 40 pixels: a smaller face than the window's own.
    QFont hintFont = 标签5->font();
    // Three lines in 40 pixels leave about 13 for each, which a 9 pixel face fits.
    hintFont.setPixelSize(9);
    标签5->setFont(hintFont);
    标签5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The controls created with this box as parent use coordinates relative to it: 编辑框2 at (112,
    // 16) lands at (120, 152) in the window. They also disappear with it.
    分组框1 =
        place(new QGroupBox(QStringLiteral("密码修改："), this), QStringLiteral("分组框1"), 8, 136, 392, 128);
    标签2 = label(分组框1, QStringLiteral("标签2"), QStringLiteral("  原   密   码："), 8, 16, 96, 24);
    编辑框2 = passwordBox(分组框1, QStringLiteral("编辑框2"), 112, 16, 272, 24);
    标签3 = label(分组框1, QStringLiteral("标签3"), QStringLiteral("  新   密   码："), 8, 40, 96, 32);
    编辑框3 = passwordBox(分组框1, QStringLiteral("编辑框3"), 112, 44, 272, 24);
    标签4 = label(分组框1, QStringLiteral("标签4"), QStringLiteral("再次输入新密码："), 8, 72, 104, 24);
    编辑框4 = passwordBox(分组框1, QStringLiteral("编辑框4"), 112, 72, 272, 24);
    标签6 = label(分组框1, QStringLiteral("标签6"), QStringLiteral("密码修改后或无修改请按“进入系统”返回。"),
                  8, 104, 240, 16);
    按钮1 = placeButton(分组框1, QStringLiteral("按钮1"), QStringLiteral("清 除"), 256, 102, 56, 20);
    按钮2 = placeButton(分组框1, QStringLiteral("按钮2"), QStringLiteral("修 改"), 328, 102, 56, 20);
    // The lock notice lies over the area of 分组框1, so it stays hidden until the Locked form has
    // hidden the controls beneath it.
    透明标签1 =
        label(this, QStringLiteral("透明标签1"),
              QStringLiteral("    注意：软件系统已锁，解锁请输入密码后方能“进入系统”。"), 24, 128, 352, 120);
    透明标签1->setWordWrap(true);
    透明标签1->setAttribute(Qt::WA_TranslucentBackground);
    透明标签1->hide();
    按钮4 = placeButton(this, QStringLiteral("按钮4"), QStringLiteral("关闭软件"), 24, 270, 72, 24);
    透明标签3 = label(this, QStringLiteral("透明标签3"), QStringLiteral("砚舟-题澜 · 本地题库查询"), 104, 276,
                      296, 20);
    透明标签3->setAttribute(Qt::WA_TranslucentBackground);

    气球提示框1 = new BalloonTip(this);
    气球提示框1->setObjectName(QStringLiteral("气球提示框1"));
    气球提示框1->attachHoverTip(按钮3, QStringLiteral("输入正确的密码后启动或返回软件。"));
    气球提示框1->attachHoverTip(按钮1, QStringLiteral("清除上面所有的内容。"));
    气球提示框1->attachHoverTip(按钮2, QStringLiteral("修改密码"));
    气球提示框1->attachHoverTip(按钮4, QStringLiteral("关闭退出整个软件系统。"));

    connect(按钮3, &QPushButton::clicked, this, &LoginWindow::enter);
    connect(按钮2, &QPushButton::clicked, this, &LoginWindow::change);
    connect(按钮1, &QPushButton::clicked, this, &LoginWindow::clearAll);
    connect(按钮4, &QPushButton::clicked, this, &LoginWindow::quit);
    // All four boxes report to eventFilter(), which moves the highlight and the default button as
    // the focus changes.
    for (QLineEdit *box : {编辑框1, 编辑框2, 编辑框3, 编辑框4})
        box->installEventFilter(this);
}

void LoginWindow::applyForm()
{
    // Each form starts from the full set of controls and takes away what it does not offer. Change
    // shows the stored mode but does not let it be altered; Locked keeps 编辑框1, its label and 按钮3,
    // so the right password is the way out.
    switch (m_form) {
    case Form::Start:
        // The choice is stored at once; the main window reads it when it is built.
        connect(单选框1, &QRadioButton::clicked, this, [this] { writeInterfaceMode(false); });
        connect(单选框2, &QRadioButton::clicked, this, [this] { writeInterfaceMode(true); });
        break;
    case Form::Change:
        单选框1->setEnabled(false);
        单选框2->setEnabled(false);
        按钮4->hide();
        break;
    case Form::Locked:
        for (QWidget *hidden :
             std::initializer_list<QWidget *>{单选框1, 单选框2, 编辑框2, 编辑框3, 编辑框4, 按钮1, 按钮2,
                                              按钮4, 标签6, 标签5, 分组框2, 分组框1, 标签2, 标签3, 标签4})
            hidden->hide();
        透明标签1->show();
        break;
    }
}

// A missing or unknown value ticks neither button. showEvent() relies on that to recognise that no
// mode has been chosen yet.
void LoginWindow::readInterfaceMode()
{
    const QString stored = m_services.settings.readValue(section(), key());
    if (stored == toQString(settings_keys::FullInterface))
        单选框1->setChecked(true);
    else if (stored == toQString(settings_keys::SimpleInterface))
        单选框2->setChecked(true);
}

void LoginWindow::writeInterfaceMode(bool simple)
{
    m_services.settings.writeValue(
        section(), key(), toQString(simple ? settings_keys::SimpleInterface : settings_keys::FullInterface));
}

// 编辑框1 belongs to entering and every other box to changing the password; the default button
// follows, so Enter presses the one that fits. With 编辑框3 focused, 按钮2 becomes the default, 编辑框3
// turns cyan, the other three turn white and the group title says that a change is under way.
void LoginWindow::highlightFor(QLineEdit *box)
{
    const bool entering = box == 编辑框1;
    QPushButton *chosen = entering ? 按钮3 : 按钮2;
    QPushButton *other = entering ? 按钮2 : 按钮3;
    other->setDefault(false);
    chosen->setDefault(true);
    for (QLineEdit *each : {编辑框1, 编辑框2, 编辑框3, 编辑框4})
        setControlColour(each, QPalette::Base,
                         each == box ? (entering ? EnterYellow : ChangeCyan) : QColor(Qt::white));
    分组框1->setTitle(entering ? QStringLiteral("密码修改：") : QStringLiteral("正在修改密码："));
}

// The callback runs before the check, so it also fires for a wrong password; it is optional and
// may be unset. Either outcome empties 编辑框1, but only the right password ends the dialog.
void LoginWindow::enter()
{
    if (m_services.enterPressed)
        m_services.enterPressed();
    if (LoginPassword::verify(m_services.settings, 编辑框1->text())) {
        编辑框1->clear();
        accept();
        return;
    }
    m_services.dialogs.inform(QStringLiteral("警告："),
                              QStringLiteral("密码错误了，重新输入吧！否则不让你进！\r\n难道你真的忘记了？"
                                             "联系本软件作者他能帮你找回密码，不骗你。\r\n") +
                                  contactLine(),
                              MessageIcon::Stop);
    编辑框1->clear();
    编辑框1->setFocus();
}

// The checks run in a fixed order: the old password, then the match of the two new entries, then
// whether the new one is acceptable and could be stored. The first failure shows its message,
// resets the change boxes and returns before anything is written.
void LoginWindow::change()
{
    Dialogs &dialogs = m_services.dialogs;
    if (!LoginPassword::verify(m_services.settings, 编辑框2->text())) {
        dialogs.inform(
            QStringLiteral("错误："),
            QStringLiteral("原密码不对！难道你真的忘记了？联系本软件作者他能帮你找回密码，不骗你。\r\n") +
                contactLine(),
            MessageIcon::Stop);
        afterChangeError();
        return;
    }
    if (编辑框4->text() != 编辑框3->text()) {
        dialogs.inform(QStringLiteral("警告："),
                       QStringLiteral("手抽筋吗？两次新密码输入都不一致，请重新输入吧！"), MessageIcon::Stop);
        // This failure also empties the entry box, which afterChangeError() leaves alone.
        编辑框1->clear();
        afterChangeError();
        return;
    }
    const QString password = 编辑框4->text();
    // A password is only ever kept whole: one that cannot be, or a record that did not reach
    // the file, is said so and the old password stays.
    const QString refused = LoginPassword::refusal(password);
    // set() runs only when refusal() gave no reason. An empty reason inside this branch therefore
    // means that the storing failed, and the message below is chosen by that.
    if (!refused.isEmpty() || !LoginPassword::set(m_services.settings, password)) {
        dialogs.inform(QStringLiteral("错误："),
                       refused.isEmpty() ? QStringLiteral("新密码没有保存到设置文件，原密码不变。") : refused,
                       MessageIcon::Stop);
        afterChangeError();
        return;
    }
    // The highlight is set explicitly as well, since focusing a box that already has the focus
    // raises no event for the filter.
    编辑框1->setFocus();
    highlightFor(编辑框1);
    dialogs.inform(QStringLiteral("成功："), QStringLiteral("恭喜你，密码修改成功！请直接进入系统。"));
    // "进入系统" lets the user in at once.
    编辑框1->setText(password);
    // The new password now remains in 编辑框1 alone, where 按钮3 as the default button takes it on
    // Enter.
    编辑框2->clear();
    编辑框3->clear();
    编辑框4->clear();
}

// Moving the focus to 编辑框2 also makes 按钮2 the default again through the event filter, ready for
// another try.
void LoginWindow::afterChangeError()
{
    编辑框2->clear();
    编辑框3->clear();
    编辑框4->clear();
    编辑框2->setFocus();
}

void LoginWindow::clearAll()
{
    for (QLineEdit *box : {编辑框1, 编辑框2, 编辑框3, 编辑框4})
        box->clear();
    编辑框2->setFocus();
}

// confirmClose returns true when the user stays, so only false, or an unset callback, ends the
// dialog. It ends through done() because reject() is overridden to do nothing.
void LoginWindow::quit()
{
    if (m_form != Form::Start)
        return;
    if (!m_services.confirmClose || !m_services.confirmClose())
        done(QDialog::Rejected);
}

// QDialog turns Esc into a call of this method. accept() and done() do not pass through it, so the
// buttons still work.
void LoginWindow::reject()
{
    // Esc leaves nothing: the window ends through its buttons only.
}

// A close() called from code is refused here too, not just the window manager's request.
void LoginWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

// The filter only observes: it passes the event on to the base class instead of returning true, so
// the box still handles its own focus and double click.
bool LoginWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto *box = qobject_cast<QLineEdit *>(watched))
            highlightFor(box);
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == 编辑框1) {
        编辑框1->clear();
    }
    return QDialog::eventFilter(watched, event);
}

// The window is centred at every show, but the fallback to the simple mode is considered at the
// first one only.
void LoginWindow::showEvent(QShowEvent *event)
{
    centreOnScreen(this);
    QDialog::showEvent(event);
    if (!m_activatedOnce) {
        m_activatedOnce = true;
        if (!单选框1->isChecked() && !单选框2->isChecked()) {
            // setChecked() does not emit clicked(), so the value has to be written here rather
            // than by the button's handler.
            writeInterfaceMode(true);
            单选框2->setChecked(true);
        }
    }
}

} // namespace yz
