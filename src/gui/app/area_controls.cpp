/*
 * Copies control pointers out of the main window into one small struct per area, so that an area
 * can work on its controls without knowing the window. The window must have created its controls
 * before these functions are called, because each pointer is taken as it stands at that moment.
 * Several structs share controls, such as 编辑框_题目 and 编辑框_答案, so a change made by one area is
 * visible to the others.
 */
#include "gui/app/area_controls.h"

#include "gui/app/main_window.h"
#include "gui/widgets/clickable_label.h"

#include "gui/widgets/result_list_view.h"
#include <QMenu>

namespace yz {

SearchControls searchControls(MainWindow &w)
{
    SearchControls c;
    c.列表框1 = w.列表框1;
    c.列表框2 = w.列表框2;
    c.列表框3 = w.列表框3;
    c.编辑框_题目 = w.编辑框_题目;
    c.编辑框_答案 = w.编辑框_答案;
    c.图片框1 = w.图片框1;
    c.编辑框_查询 = w.编辑框_查询;
    c.标签2 = w.标签2;
    c.标签9 = w.标签9;
    c.选择框1 = w.选择框1;
    c.选择框3 = w.选择框3;
    c.选择框4 = w.选择框4;
    c.透明标签1 = w.透明标签1;
    return c;
}

EditControls editControls(MainWindow &w)
{
    EditControls c;
    c.编辑框_题目 = w.编辑框_题目;
    c.编辑框_答案 = w.编辑框_答案;
    c.图片框1 = w.图片框1;
    c.编辑框_查询 = w.编辑框_查询;
    c.按钮_添加信息 = w.按钮_添加信息;
    c.按钮_复制 = w.按钮_复制;
    c.标签1 = w.标签1;
    c.标签8 = w.标签8;
    return c;
}

StoredSettingsControls storedSettingsControls(MainWindow &w)
{
    StoredSettingsControls c;
    c.编辑框_题目 = w.编辑框_题目;
    c.编辑框_答案 = w.编辑框_答案;
    c.选择框6 = w.选择框6;
    c.透明标签1 = w.透明标签1;
    return c;
}

LockControls lockControls(MainWindow &w)
{
    LockControls c;
    c.编辑框_题目 = w.编辑框_题目;
    c.编辑框_答案 = w.编辑框_答案;
    c.列表框1 = w.列表框1;
    c.列表框2 = w.列表框2;
    c.编辑框_查询 = w.编辑框_查询;
    c.标签9 = w.标签9;
    c.标签2 = w.标签2;
    c.气球提示框2 = w.气球提示框2;
    // The four menus must already exist under exactly these titles, since menuAction() is called
    // on each result directly. The actions, not the menus, are collected because they carry the
    // visibility in the menu bar.
    for (const QString &top :
         {QStringLiteral("系统"), QStringLiteral("工具"), QStringLiteral("风格"), QStringLiteral("帮助")})
        c.topMenus.append(w.topMenu(top)->menuAction());
    return c;
}

TransferControls transferControls(MainWindow &window)
{
    return TransferControls{window.超级列表框1};
}

VoiceControls voiceControls(MainWindow &window)
{
    return VoiceControls{window.编辑框_题目, window.编辑框_答案, window.图片框1, window.编辑框1, window.编辑框2};
}

RecordTipControls recordTipControls(MainWindow &window)
{
    // The values are matched to the struct's fields by position, so this order must follow its
    // declaration.
    return RecordTipControls{window.汽球提示框1, window.选择框6, window.编辑框_题目, window.编辑框_答案,
                             window.编辑框1,     window.编辑框2, window.图片框1};
}

ColourControls colourControls(MainWindow &w)
{
    // The inner braces group the seven picture boxes into one member, in the order 1 to 7.
    return ColourControls{w.编辑框_题目, w.编辑框_答案, w.列表框1, w.列表框2,
                          {w.图片框1, w.图片框2, w.图片框3, w.图片框4, w.图片框5, w.图片框6, w.图片框7}};
}

FontControls fontControls(MainWindow &w)
{
    return FontControls{w.编辑框_题目, w.编辑框_答案, w.列表框1, w.列表框2};
}

PictureControls pictureControls(MainWindow &w)
{
    // The central widget stands for the client area, which excludes the menu bar.
    PictureControls c;
    c.clientArea = w.centralWidget();
    c.标签1 = w.标签1;
    c.编辑框_题目 = w.编辑框_题目;
    c.编辑框_答案 = w.编辑框_答案;
    c.列表框1 = w.列表框1;
    c.列表框2 = w.列表框2;
    c.图片框1 = w.图片框1;
    return c;
}

} // namespace yz
