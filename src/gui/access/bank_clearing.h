#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace yz {

class Commands;
class Dialogs;
class Settings;
class StatementChannel;

// "清空数据库窗口": the login password, then the last question, then the whole bank emptied.
class ClearDatabaseWindow : public QDialog {
    Q_OBJECT
public:
    struct Services {
        Dialogs &dialogs;
        const Settings &settings;
        StatementChannel &bank;
        // The lists after the statement: empty when the bank was emptied, the bank's true
        // content when it was not.
        std::function<void(bool cleared)> afterClearing;
        // A copy of the bank before it is emptied, or the user's Yes without one; true when
        // the clearing may go on.
        std::function<bool()> backUp;
    };

    explicit ClearDatabaseWindow(Services services, QWidget *parent = nullptr);

    void confirm(); // "确     定"

    QLabel *透明标签1 = nullptr;
    QLineEdit *编辑框1 = nullptr;
    QLabel *透明标签2 = nullptr;
    QPushButton *按钮1 = nullptr; // 确     定
    QPushButton *按钮2 = nullptr; // 返  回

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    Services m_services;
};

// The controls of the main window that arm the clearing.
struct ClearingControls {
    QPushButton *按钮4 = nullptr; // "清空数据库", acts on a double click while armed
    QCheckBox *选择框5 = nullptr; // the arming switch beside it
};

// Emptying the bank, guarded four times: it must be armed (the menu item or 选择框5), started
// with a double click on 按钮4, the login password typed, and a last question answered. Every
// way out of the sequence disarms it again.
class BankClearing {
public:
    BankClearing(const ClearingControls &controls, Commands &commands, ClearDatabaseWindow::Services services,
                 std::function<void()> dropAlwaysOnTop, QWidget *window);

    // The menu item "清空数据库" (and the settings window's button).
    void toggle();
    // A click on 选择框5, by its tick after the click.
    void switchClicked(bool ticked);
    // The double click on 按钮4.
    void start();

    bool isArmed() const;

    // The window of one clearing, not yet shown (tests drive it directly).
    std::unique_ptr<ClearDatabaseWindow> makeWindow();

private:
    void arm();
    void disarm();

    ClearingControls m_controls;
    Commands &m_commands;
    ClearDatabaseWindow::Services m_services;
    std::function<void()> m_dropAlwaysOnTop;
    QWidget *m_window;
};

} // namespace yz
