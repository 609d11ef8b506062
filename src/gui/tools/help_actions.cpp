/*
 * Ties four menu commands to methods that each end in a message box or in a request to the shell
 * service. The handlers capture this, so the object must stay alive and at the same address for as
 * long as Commands can run them. Nothing is cached between calls: the version caption, the update
 * address and the calculator search are looked up afresh each time.
 */
#include "gui/tools/help_actions.h"

#include "core/platform/dialogs.h"
#include "core/platform/shell.h"
#include "core/settings/settings.h"
#include "gui/commands/commands.h"

#include <QLabel>
#include <QUrl>

namespace yz {

namespace {

// Where the update page's address is kept; nothing is opened until it is set.
const QString UpdateSection = QStringLiteral("检查更新");
const QString UpdateKey = QStringLiteral("地址");

} // namespace

HelpActions::HelpActions(QLabel *版本, Commands &commands, Services services)
    : m_version(版本), m_services(std::move(services))
{
    commands.on(Command::About, [this] { about(); });
    commands.on(Command::Readme, [this] { openReadme(); });
    commands.on(Command::CheckUpdate, [this] { openUpdatePage(); });
    commands.on(Command::Calculator, [this] { startCalculator(); });
}

QStringList HelpActions::calculators()
{
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),      QStringLiteral("mate-calc"),
            QStringLiteral("galculator"),       QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};
}

QString HelpActions::greeting(const QString &version)
{
    return QStringLiteral("您好！欢迎使用砚舟题澜，") + version +
           QStringLiteral("版。输入题目、答案或拼音首字母，答案马上就到。祝您学习进步，考试顺利！");
}

QString HelpActions::aboutText(const QString &version)
{
    return QStringLiteral("砚舟-题澜  ") + version +
           QStringLiteral("\r\n\r\n本地题库查询工具：输入题目、答案或题目拼音首字母的几个字，"
                          "每按一键即列出相符的题目和答案。\r\n\r\n"
                          "题库保存在程序目录的 date 文件夹中，已加密；设置保存在 tarvine.ini 中。\r\n"
                          "更多说明见“帮助”菜单的“自述说明”。");
}

void HelpActions::about()
{
    m_services.dropAlwaysOnTop();
    // Read once, so the spoken greeting and the box name the same version.
    const QString version = m_version->text();
    // A greeting that cannot be written is only not spoken; the box comes all the same.
    m_services.speak(greeting(version), QStringLiteral("banquan.vbs"));
    m_services.dialogs.inform(QStringLiteral("关于版权："), aboutText(version));
}

void HelpActions::openReadme()
{
    m_services.shell.openDocument(m_services.folder.file(QStringLiteral("gengxin.txt")));
}

void HelpActions::openUpdatePage()
{
    const QString address = m_services.settings.readValue(UpdateSection, UpdateKey).trimmed();
    // StrictMode makes QUrl reject a malformed address instead of repairing it. Blanks around the
    // address are already gone through trimmed().
    const QUrl url(address, QUrl::StrictMode);
    // Only a web page: the address comes from a file anybody can edit.
    if (url.isValid() && (url.scheme() == QStringLiteral("https") || url.scheme() == QStringLiteral("http")) &&
        !url.host().isEmpty()) {
        // QUrl lowercases the scheme, so an address typed with HTTPS passes too. An empty address
        // is not a valid QUrl and ends at the notice below, as does one without a host.
        m_services.shell.openUrl(address);
        return;
    }
    m_services.dialogs.inform(QStringLiteral("检查更新："),
                              QStringLiteral("还没有设置更新网页的地址。\r\n请在程序目录的 tarvine.ini 中写上：\r\n"
                                             "[检查更新]\r\n地址=https://……\r\n然后再选“检查更新”。"));
}

void HelpActions::startCalculator()
{
    // The first program found wins: with both kcalc and xcalc installed, kcalc is started and the
    // return keeps xcalc from starting as well. The notice appears only when all six names give an
    // empty path.
    for (const QString &name : calculators()) {
        const QString program = m_services.findProgram(name);
        if (!program.isEmpty()) {
            m_services.shell.startDetached(program);
            return;
        }
    }
    m_services.dialogs.inform(QStringLiteral("计算器："),
                              QStringLiteral("本机没有找到计算器程序。\r\n可以安装 gnome-calculator、kcalc 或 galculator "
                                             "等计算器后再试。"));
}

} // namespace yz
