#pragma once

#include <QDialog>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace yz {

class BalloonTip;
class Dialogs;
class Settings;

// "砚舟-题澜": the password window. At start it guards the program and offers the choice of
// the interface mode; while the program runs it changes the password, and it re-locks the
// program. It has no close box; Esc and the window manager's close do nothing, so it is left
// only through "进入系统" with the right password or through "关闭软件".
class LoginWindow : public QDialog {
    Q_OBJECT
public:
    enum class Form { Start, Change, Locked };

    struct Services {
        Dialogs &dialogs;
        const Settings &settings;
        // "关闭软件": the program's close confirmation; true when the user chose to stay.
        std::function<bool()> confirmClose;
        // Every press of "进入系统", right or wrong, before the password is checked: the main
        // window leaves its first, centred placement for the maximised one.
        std::function<void()> enterPressed = {};
    };

    LoginWindow(Form form, Services services, QWidget *parent = nullptr);
    ~LoginWindow() override;

    Form form() const { return m_form; }

    void enter();    // "进入系统"
    void change();   // "修 改"
    void clearAll(); // "清 除"
    void quit();     // "关闭软件"

    // Ends with the help text of the two password messages.
    static QString contactLine();

    QGroupBox *分组框2 = nullptr;
    QRadioButton *单选框2 = nullptr; // 简约模式
    QRadioButton *单选框1 = nullptr; // 完整模式
    QPushButton *按钮3 = nullptr;    // 进入系统
    QLabel *标签1 = nullptr;
    QLineEdit *编辑框1 = nullptr;
    QLabel *标签5 = nullptr;
    QGroupBox *分组框1 = nullptr;
    QLabel *标签2 = nullptr;
    QLineEdit *编辑框2 = nullptr;
    QLabel *标签3 = nullptr;
    QLineEdit *编辑框3 = nullptr;
    QLabel *标签4 = nullptr;
    QLineEdit *编辑框4 = nullptr;
    QLabel *标签6 = nullptr;
    QPushButton *按钮1 = nullptr; // 清 除
    QPushButton *按钮2 = nullptr; // 修 改
    QLabel *透明标签1 = nullptr;  // lock notice
    QPushButton *按钮4 = nullptr; // 关闭软件
    QLabel *透明标签3 = nullptr;  // maker's notice
    BalloonTip *气球提示框1 = nullptr;

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void applyForm();
    void readInterfaceMode();
    void writeInterfaceMode(bool simple);
    void highlightFor(QLineEdit *box);
    void afterChangeError();

    Form m_form;
    Services m_services;
    bool m_activatedOnce = false;
};

} // namespace yz
