#include "gui/app/startup.h"

#include "core/app/calendar_text.h"
#include "core/app/shortcut_offer.h"
#include "core/store/bank_password.h"
#include "core/store/question_bank.h"
#include "gui/app/hover_tips.h"
#include "gui/app/program.h"
#include "gui/widgets/clickable_label.h"
#include "gui/widgets/text_box.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QResizeEvent>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

namespace yz {

namespace {

const QString VersionText = QStringLiteral("V3.2");

void openBankOrSay(Program &program)
{
    const QString file = QuestionBank::file(program.services.folder);
    const BankOpenResult result = openBank(program.外部数据库1, file, bankPassword(program.settings));
    if (result.status == BankOpenResult::Failed) {
        // Running on silently would look like an empty bank and invite the user to start
        // over; the file itself is left untouched.
        program.services.dialogs->inform(QStringLiteral("题库打不开！"),
                                         QStringLiteral("无法打开题库文件：\r\n") + file +
                                             QStringLiteral("\r\n原因：") + result.cause +
                                             QStringLiteral("\r\n题库文件保持原样，本次启动列表为空。"),
                                         MessageIcon::Stop);
    }
}

} // namespace

void fitToScreen(QWidget &window)
{
    QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect full = screen->geometry();
    const QRect available = screen->availableGeometry();
    // Only panels along the top or bottom edge take height away; side panels take none,
    // so a screen with a docked side bar still gets a usable window.
    const int panels = full.height() - available.height();
    const int frameExtra = window.frameGeometry().height() - window.geometry().height();
    window.move(full.topLeft());
    window.resize(full.width() - (window.frameGeometry().width() - window.geometry().width()),
                  full.height() - panels - frameExtra);
    // A hidden window would hear of its new size only when shown, after start-up has applied
    // the stored interface; the resize rules must run first, so the change is delivered now.
    if (!window.isVisible() && window.testAttribute(Qt::WA_PendingResizeEvent)) {
        if (QLayout *layout = window.layout())
            layout->activate();
        QResizeEvent resized(window.size(), QSize());
        QCoreApplication::sendEvent(&window, &resized);
        window.setAttribute(Qt::WA_PendingResizeEvent, false);
    }
}

void fillWelcomeTexts(Program &program)
{
    MainWindow &w = program.window;
    if (w.编辑框_题目->text().isEmpty())
        w.编辑框_题目->setText(QStringLiteral("砚舟-题澜  版本：") + w.版本->text());
    if (w.编辑框_答案->text().isEmpty())
        w.编辑框_答案->setText(calendarDateText(program.services.clock->now(), w.标签3->text()));
}

bool runStartup(Program &program, const StartupEnvironment &environment)
{
    MainWindow &w = program.window;

    // 1. The password window.
    if (environment.login && !environment.login())
        return false;
    // 2. One running copy: taken only now, so two copies waiting at their password windows
    //    can both pass; a failure is not reported.
    program.instanceLock.acquire(environment.executable);
    // 3–5. The window skin has no step on this platform; the window fills the screen.
    fitToScreen(w);
    // 6. Version, 7. day name.
    w.版本->setText(VersionText);
    w.标签3->setText(dayName(program.services.clock->now().date()));
    // 8. Desktop launcher, offered until it exists.
    offerDesktopShortcut(program.services.folder, environment.desktopDir, *program.services.dialogs);
    // 9. The bank, 10. every record listed.
    openBankOrSay(program);
    program.results.resultScan();
    // 11. Placeholder picture, 12. focus, 13. count.
    program.results.showPlaceholderPicture();
    w.编辑框_查询->setFocus();
    program.results.updateCountLabel();
    // 14. The initials column for banks made before it existed.
    upgradeSchema(program.外部数据库1);
    // 15. Hover help, 16. welcome texts.
    attachHoverTips(w, *w.气球提示框1, *w.汽球提示框1);
    fillWelcomeTexts(program);
    // 17. Stored settings last, so they act on a complete window.
    if (environment.applyStoredSettings)
        environment.applyStoredSettings();
    return true;
}

} // namespace yz
