/*
 * Empties the whole question bank, but only at the end of a chain of steps: arming, a warning, the
 * password, a last warning and an optional backup. BankClearing keeps the armed state in the tick
 * of Command::ClearBank and sets 按钮4 and 选择框5 to match. Its start opens the password window, whose
 * confirm does the remaining steps, and disarms afterwards.
 */
#include "gui/access/bank_clearing.h"

#include "core/access/login_password.h"
#include "core/platform/dialogs.h"
#include "core/store/question_bank.h"
#include "gui/commands/commands.h"
#include "gui/widgets/placement.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>

namespace yz {

ClearDatabaseWindow::ClearDatabaseWindow(Services services, QWidget *parent)
    : QDialog(parent), m_services(std::move(services))
{
    setObjectName(QStringLiteral("ClearDatabaseWindow"));
    setWindowTitle(QStringLiteral("清空数据库窗口"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(380, 88);
    透明标签1 = place(new QLabel(QStringLiteral("请输入进入系统时的密码："), this),
                      QStringLiteral("透明标签1"), 8, 16, 152, 16);
    编辑框1 = place(new QLineEdit(this), QStringLiteral("编辑框1"), 152, 8, 216, 24);
    编辑框1->setEchoMode(QLineEdit::Password);
    编辑框1->setAlignment(Qt::AlignCenter);
    透明标签2 =
        place(new QLabel(QStringLiteral("为了您数据的安全，输入错误的密码将无法删除清空数据库。"), this),
              QStringLiteral("透明标签2"), 8, 40, 136, 40);
    透明标签2->setWordWrap(true);
    for (QLabel *label : {透明标签1, 透明标签2})
        label->setAttribute(Qt::WA_TranslucentBackground);
    按钮1 = placeButton(this, QStringLiteral("按钮1"), QStringLiteral("确     定"), 152, 48, 136, 24);
    按钮2 = placeButton(this, QStringLiteral("按钮2"), QStringLiteral("返  回"), 304, 48, 64, 24);
    按钮1->setDefault(true);
    connect(按钮1, &QPushButton::clicked, this, &ClearDatabaseWindow::confirm);
    // Calls done() directly, because reject() is overridden to do nothing.
    connect(按钮2, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    编辑框1->setFocus();
}

void ClearDatabaseWindow::confirm()
{
    Dialogs &dialogs = m_services.dialogs;
    // One try per window: a wrong password closes it, and start then disarms, so another try
    // begins with arming.
    if (!LoginPassword::verify(m_services.settings, 编辑框1->text())) {
        dialogs.inform(
            QStringLiteral("警告："),
            QStringLiteral("密码错误，你不是管理员还是忘记密码啊？\r\n忘记密码就不让你删除清空数据库，哼！"),
            MessageIcon::Stop);
        done(QDialog::Rejected);
        return;
    }
    if (!dialogs.askYesNo(QStringLiteral("严重警告！"), QStringLiteral("最后警告：是否确定全部删除数据库？"),
                          MessageIcon::Exclamation)) {
        done(QDialog::Rejected);
        return;
    }
    // Without a backup function this step is skipped. With one, a false result ends the window
    // before the bank is touched.
    if (m_services.backUp && !m_services.backUp()) {
        done(QDialog::Rejected);
        return;
    }
    const bool cleared = QuestionBank::clear(m_services.bank);
    if (cleared)
        dialogs.inform(
            QStringLiteral("终于删除了"),
            QStringLiteral("哇哈哈~数据库里面的数据已经全面删除了，后悔不？你现在后悔也来不及了！"));
    else
        dialogs.inform(QStringLiteral("清空失败："), QStringLiteral("数据库没有清空，里面的题目都还在。"),
                       MessageIcon::Stop);
    // Called after a failure too, with the result as argument. It is not tested for being set, as
    // backUp is, so it has to be supplied: calling an empty std::function throws.
    m_services.afterClearing(cleared);
    done(cleared ? QDialog::Accepted : QDialog::Rejected);
}

void ClearDatabaseWindow::reject()
{
    // Esc leaves nothing behind the user's back: "返  回" is the way out.
}

void ClearDatabaseWindow::closeEvent(QCloseEvent *event)
{
    // Refuses a close request such as Alt+F4, which leaves the two buttons as the user's ways out.
    event->ignore();
}

void ClearDatabaseWindow::showEvent(QShowEvent *event)
{
    centreOnScreen(this);
    QDialog::showEvent(event);
}

BankClearing::BankClearing(const ClearingControls &controls, Commands &commands,
                           ClearDatabaseWindow::Services services, std::function<void()> dropAlwaysOnTop,
                           QWidget *window)
    : m_controls(controls), m_commands(commands), m_services(std::move(services)),
      m_dropAlwaysOnTop(std::move(dropAlwaysOnTop)), m_window(window)
{
    commands.on(Command::ClearBank, [this] { toggle(); });
    commands.on(Command::ClearBankButton, [this] { start(); });
    // Listens to clicked, which setChecked does not emit. With toggled, the setChecked calls in
    // arm and disarm would call switchClicked again.
    QObject::connect(m_controls.选择框5, &QCheckBox::clicked, m_controls.选择框5,
                     [this](bool ticked) { switchClicked(ticked); });
}

bool BankClearing::isArmed() const
{
    // The tick is the only record of the state, so no separate flag can drift away from it.
    return m_commands.isTicked(Command::ClearBank);
}

void BankClearing::arm()
{
    m_commands.setTicked(Command::ClearBank, true);
    m_controls.按钮4->setEnabled(true);
    m_controls.选择框5->setChecked(true);
    m_controls.选择框5->setEnabled(true);
}

void BankClearing::disarm()
{
    m_commands.setTicked(Command::ClearBank, false);
    m_controls.按钮4->setEnabled(false);
    m_controls.选择框5->setChecked(false);
    m_controls.选择框5->setEnabled(false);
}

// Shows both controls in either direction, so after disarming they stay visible but disabled.
void BankClearing::toggle()
{
    m_dropAlwaysOnTop();
    m_controls.按钮4->show();
    m_controls.选择框5->show();
    if (isArmed()) {
        disarm();
        return;
    }
    arm();
    m_services.dialogs.inform(
        QStringLiteral("注意："),
        QStringLiteral("警告！“清空数据库”按钮已启动！\r\n双击此按钮可执行操作。\r\n\r\n"
                       "如果您不是要全部删除数据库的数据，请您返回离开。"),
        MessageIcon::Exclamation);
}

void BankClearing::switchClicked(bool ticked)
{
    m_dropAlwaysOnTop();
    // disarm also disables the checkbox, so once it is unticked only the ClearBank command can arm
    // again.
    if (!ticked) {
        disarm();
        return;
    }
    arm();
    m_services.dialogs.inform(
        QStringLiteral("注意："),
        QStringLiteral("警告！这里很危险，如果您不是要全部删除数据库里面的数据的话请您返回离开。"),
        MessageIcon::Exclamation);
}

// Each call builds a new window with its own copy of the services, so the password box starts
// empty every time.
std::unique_ptr<ClearDatabaseWindow> BankClearing::makeWindow()
{
    return std::make_unique<ClearDatabaseWindow>(m_services, m_window);
}

void BankClearing::start()
{
    // The command can arrive while disarmed; it is then dropped without a message.
    if (!isArmed())
        return;
    m_dropAlwaysOnTop();
    if (m_services.dialogs.askYesNo(
            QStringLiteral("警告！"),
            QStringLiteral(
                "警告：是否确定删除数据库的全部吗？如果删除数据库里面的数据将全部丢失不可恢复！请谨慎操作。"),
            MessageIcon::Exclamation))
        makeWindow()->exec();
    // Whatever the outcome, the sequence starts again from arming.
    disarm();
}

} // namespace yz
