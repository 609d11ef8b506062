#include "gui/widgets/cjk_fonts.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace yz {

namespace {

void substituteIfMissing(const QString &family, const QStringList &candidates)
{
    if (QFontDatabase::hasFamily(family))
        return;
    // Filtering keeps the order of preference: if only the second and fourth candidates are
    // installed, the second is tried first. With none installed, nothing is registered and Qt
    // picks its own fallback.
    QStringList present;
    for (const QString &candidate : candidates) {
        if (QFontDatabase::hasFamily(candidate))
            present.append(candidate);
    }
    if (!present.isEmpty())
        QFont::insertSubstitutions(family, present);
}

} // namespace

void installCjkFontSubstitutes()
{
    // Repeated calls would add the same substitutes to Qt's list again.
    static bool done = false;
    if (done)
        return;
    done = true;
    substituteIfMissing(QStringLiteral("黑体"),
                        {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"),
                         QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Droid Sans Fallback")});
    substituteIfMissing(QStringLiteral("宋体"),
                        {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Serif SC"),
                         QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Sans CJK SC")});
}

QFont designedTextBoxFont()
{
    installCjkFontSubstitutes();
    QFont font(QStringLiteral("黑体"));
    font.setPointSize(14);
    font.setBold(true);
    return font;
}

QFont designedListFont()
{
    installCjkFontSubstitutes();
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(14);
    font.setBold(false);
    return font;
}

QFont withoutNeedlessShaping(QFont font)
{
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}

} // namespace yz
