#include "gui/app/startup.h"

#include "core/app/calendar_text.h"
#include "core/app/shortcut_offer.h"
#include "core/store/bank_backup.h"
#include "core/store/bank_connection.h"
#include "core/store/bank_password.h"
#include "core/store/question_bank.h"
#include "gui/app/hover_tips.h"
#include "gui/app/program.h"
#include "gui/widgets/clickable_label.h"
#include "gui/widgets/text_box.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLayout>
#include <QResizeEvent>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

namespace yz {

namespace {

const QString VersionText = QStringLiteral("V3.2");

QString bankFileOf(const Program &program)
{
    return QuestionBank::file(program.services.folder);
}

// The newest copy that opens with the bank password, or none. A copy that does not open
// either points at the password setting rather than at the bank, and restoring would not help.
QString usableBackup(const QString &bank, const QString &password)
{
    const QStringList copies = BankBackup::list(bank);
    for (const QString &copy : copies) {
        StatementChannel probe;
        if (probe.open(copy, password))
            return copy;
    }
    return {};
}

// A bank that will not open or read: named in a stop box, and when a copy is at hand the
// user may put it in the bank's place. Only a Yes changes any file; the bank it replaces is
// kept under another name.
void reportBankFault(Program &program, const QString &cause, const QString &leftAsIs)
{
    Dialogs &dialogs = *program.services.dialogs;
    const QString file = bankFileOf(program);
    const QString password = bankPassword(program.settings);
    const QString problem = QStringLiteral("无法读取题库文件：\r\n") + QDir::toNativeSeparators(file) +
                            QStringLiteral("\r\n原因：") + cause;
    // A bank that is only busy is sound: no copy is offered for it.
    const QString copy = cause == bankBusyCause() ? QString() : usableBackup(file, password);
    if (copy.isEmpty()) {
        // Running on silently would look like an empty bank and invite the user to start
        // over; the file itself is left untouched.
        dialogs.inform(QStringLiteral("题库打不开！"), problem + QStringLiteral("\r\n") + leftAsIs, MessageIcon::Stop);
        return;
    }
    const QString when = BankBackup::madeAt(copy).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dialogs.askYesNo(QStringLiteral("题库打不开！"),
                          problem + QStringLiteral("\r\n\r\n找到最新的题库备份（") + when + QStringLiteral("）：\r\n") +
                              QDir::toNativeSeparators(copy) +
                              QStringLiteral("\r\n\r\n是否用这个备份恢复题库？\r\n"
                                             "原来的题库文件会改名保留在同一文件夹中，不会删除。"),
                          MessageIcon::Stop)) {
        dialogs.inform(QStringLiteral("题库打不开！"), leftAsIs, MessageIcon::Stop);
        return;
    }
    program.外部数据库1.close();
    const BankBackup::Restored restored =
        BankBackup::restore(file, copy, password, program.services.clock->now());
    if (!restored.ok) {
        dialogs.inform(QStringLiteral("题库没有恢复："),
                       restored.error + QStringLiteral("\r\n\r\n") + leftAsIs,
                       MessageIcon::Stop);
        return;
    }
    const BankOpenResult reopened = openBank(program.外部数据库1, file, password);
    QString text = QStringLiteral("已用备份恢复题库：\r\n") + QDir::toNativeSeparators(copy);
    if (!restored.keptAside.isEmpty())
        text += QStringLiteral("\r\n\r\n原来的题库已改名保留为：\r\n") + QDir::toNativeSeparators(restored.keptAside);
    if (reopened.status == BankOpenResult::Failed)
        text += QStringLiteral("\r\n\r\n但恢复后的题库仍打不开：") + reopened.cause;
    dialogs.inform(QStringLiteral("题库已恢复："), text,
                   reopened.status == BankOpenResult::Failed ? MessageIcon::Stop : MessageIcon::Information);
}

// Opens the bank and lists every record. No check of the whole file runs at every start (a
// large bank would pay for it each time); a bank is examined only when it fails to open or
// to read to its end.
void openAndLoad(Program &program)
{
    const QString file = bankFileOf(program);
    const QString password = bankPassword(program.settings);
    const BankOpenResult result = openBank(program.外部数据库1, file, password);
    if (result.status == BankOpenResult::Failed) {
        reportBankFault(program, result.cause, QStringLiteral("题库文件保持原样，本次启动列表为空。"));
        if (!program.外部数据库1.isOpen())
            return;
        program.lists.clear();
        program.results.resultScan();
        return;
    }
    const ScanOutcome loaded = program.results.resultScan();
    if (loaded.readError.isEmpty())
        return;
    // Reading stopped part-way: what the quick check finds says more than the one failed read.
    QString cause = loaded.readError;
    const QString problems = BankBackup::verify(file, password, true);
    if (!problems.isEmpty())
        cause += QStringLiteral("\r\n完整性检查：") + problems.section(u'\n', 0, 4);
    reportBankFault(program, cause, QStringLiteral("题库文件保持原样，列表中只有读得出的题目。"));
    program.lists.clear();
    program.results.resultScan();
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
    openAndLoad(program);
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
