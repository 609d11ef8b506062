/*
 * Holds the table of hover texts for the main window and attaches each one to the control whose
 * object name it gives. The lookup is by string, so renaming a control without changing the table
 * loses its tip; such names are collected and returned instead of stopping the run.
 */
#include "gui/app/hover_tips.h"

#include "gui/platform/balloon_tip.h"

#include <QWidget>

using namespace Qt::StringLiterals;

namespace yz {

const QList<HoverTip> &mainWindowHoverTips()
{
    // Built once, at the first call, and kept until the program ends, so the returned reference
    // stays valid for callers.
    static const QList<HoverTip> tips = {
        {u"按钮_添加信息"_s, u"添加题目和答案，无内容不能添加。"_s, -1},
        {u"按钮_修改信息"_s, u"修改选中的题目答案，无内容不能修改。"_s, -1},
        {u"按钮_删除"_s, u"删除选中的题目和答案，如无内容无法删除。删除后的数据将不可恢复，请您谨慎操作！"_s,
         -1},
        {u"按钮_显示信息"_s, u"数据库初始化到软件刚启动时的状态。"_s, -1},
        {u"按钮_添加照片"_s, u"添加或修改题目的时候如果有图片，您可在这里添加图片到当前题目中。"_s, -1},
        {u"按钮_复制"_s, u"复制当前的题目和答案到剪辑板。"_s, -1},
        {u"按钮_上一条"_s, u"查看上一条的题目和答案"_s, -1},
        {u"按钮_下一条"_s, u"查看下一条的题目和答案"_s, -1},
        {u"按钮5"_s, u"清除当前题目和答案里面的内容，不会删除数据库的，放心使用吧！"_s, -1},
        {u"按钮4"_s,
         u"此操作将删除数据库里面的全部数据，请谨慎操作！\r\n如真需清空数据库请在此按钮上双击鼠标左键。"_s,
         -1},
        {u"选择框5"_s,
         u"“清空数据库”按钮的开关，请谨慎操作。\r\n 选中后双击按钮即可操作，反之关闭禁止使用按钮。"_s, -1},
        {u"图片框1"_s,
         u"单击鼠标左键跳到右上角放大查看；\r\n双击鼠标左键加大图片放大查看。\r\n点击鼠标右键返回缩略图状态。"_s,
         -1},
        {u"选择框1"_s, u"模糊查询您所需要的题目内容。"_s, -1},
        {u"选择框4"_s, u"此功能适合中文题目汉字拼音首字母输入查询。"_s, -1},
        {u"选择框3"_s, u"模糊查询答案内容，取消后默认选择模糊查询题目内容。"_s, -1},
        {u"标签2"_s,
         u"单击鼠标左键查询功能；\r\n双击鼠标左键清除题目和答案内容；\r\n单击鼠标右键弹出系统“帮助”菜单。"_s,
         -1},
        {u"标签1"_s,
         u"双击题目编辑框清除内容。\r\n单击左键添加题目和答案信息，\r\n单击右键复制题目和答案内容。"_s, -1},
        {u"标签8"_s,
         u"双击答案编辑框清除内容。\r\n单击左键修改题目和答案信息，\r\n单击右键清除题目和答案的编辑框内容。"_s,
         -1},
        {u"标签9"_s,
         u"请在编辑框输入要查询的内容，\r\n查询编辑框背景颜色如果为黄色说明当前状态只查询答案。\r\n点击右键到此处弹出风格设置字体颜色和大小。\r\n单击鼠标左键将会为您阅读出答题。"_s,
         3},
        {u"选择框6"_s,
         u"勾选状态时选中题目将弹出完整的题目和答案，\r\n反之关闭不弹出完整的题目和答案气泡提示。"_s, -1},
        {u"按钮3"_s, u"到列表的第一条题目记录。"_s, -1},
        {u"按钮7"_s, u"到列表的最后一条题目记录。"_s, -1},
    };
    return tips;
}

QStringList attachHoverTips(QWidget &window, BalloonTip &hover, BalloonTip &recordTip)
{
    QStringList missing;
    for (const HoverTip &tip : mainWindowHoverTips()) {
        // findChild() searches nested children as well, so a control inside a panel is found by
        // its name too.
        auto *control = window.findChild<QWidget *>(tip.control);
        if (!control) {
            missing << tip.control;
            continue;
        }
        // 标签9 is the one entry with its own option, 3, and the one sent to the record tip's
        // component; the others carry -1 and go to `hover`.
        BalloonTip &component = tip.control == u"标签9" ? recordTip : hover;
        component.attachHoverTip(control, tip.text, tip.option);
    }
    return missing;
}

} // namespace yz
