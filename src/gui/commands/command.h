#pragma once

namespace yz {

// What a menu item or a button of the main window asks for. Menu items and buttons name a
// command; the area that owns the behaviour registers the handler of the command, so a
// caption can change without losing its handler and an item nobody handles can be listed.
// Families of items (colours, font sizes, keyword lengths) share one command and tell their
// items apart by an argument.
enum class Command {
    None, // sub-menus and separators
    // 系统
    TemplateToDesktop,        // 先设置模块
    ImportWorkbook,           // 再导入数据
    EntryWindow,              // 录单题库
    Export,                   // 导出题库, 按钮2
    ChangePassword,           // 修改密码
    AlwaysOnTop,              // 总在前面
    OptimiseBank,             // 优化数据库
    ClearBank,                // 清空数据库 (menu item)
    PinyinSearch,             // 拼音查询
    AnswersOnly,              // 搜索答案
    QuestionSearch,           // 模糊查询
    ReadRecord,               // 阅读全题, left click on 标签9
    ReadQuestion,             // 只读题目
    QuestionTranslation,      // 开启翻译
    SpeakQuestionTranslation, // 语音阅读
    ShowQuestionTranslation,  // 文本提示
    RecordTip,                // 气泡提示
    ShowPicture,              // 显示图片
    HidePicture,              // 隐藏图片
    ZoomPictureIn,            // 放大图片
    ZoomPictureOut,           // 缩小图片
    // 工具
    AddQuestion,            // 添加题目, 按钮_添加信息
    ModifyQuestion,         // 修改题目, 按钮_修改信息
    DeleteQuestion,         // 删除题目, 按钮_删除
    ReloadAll,              // 初始数据, 按钮_显示信息
    AttachPicture,          // 增加图片, 按钮_添加照片
    CopyQuestion,           // 复制考题, 按钮_复制
    Previous,               // 到上一条, 按钮_上一条
    Next,                   // 到下一条, 按钮_下一条
    First,                  // 到第一条, 按钮3
    Last,                   // 到尾一条, 按钮7
    ReadAnswer,             // 只读答案
    AnswerTranslation,      // 打开翻译
    SpeakAnswerTranslation, // 阅读出来
    ShowAnswerTranslation,  // 文本显示
    AllReadings,            // 多音字拼音
    FindDuplicates,         // 查找重复题目
    ClipboardLookup,        // 剪贴板查询
    ScreenLookup,           // 截图查询
    // 风格
    Colour,          // argument: target * ColourCount + colour index
    RestoreColours,  // 恢复默认颜色
    FontSize,        // argument: size index
    DefaultFontSize, // 默认四号字体
    BoldLists,       // 列表框粗字体
    KeywordLength,   // argument: the minimum in bytes
    // 帮助
    Calculator,     // 计算器
    ReadOnlyMode,   // 只读方式
    WritableMode,   // 可以写入
    EntryLock,      // 锁定录入
    ListLock,       // 锁定列表
    SearchLock,     // 锁定搜索
    GlobalLock,     // 锁定全局
    InstallVoice,   // 安装语音
    Manual,         // 使用说明
    CheckUpdate,    // 检查更新
    SimpleMode,     // 简约模式
    SettingsWindow, // 系统设置
    Readme,         // 自述说明
    About,          // 关于版权, 按钮1
    Quit,           // 退出系统
    // Buttons without a menu item
    ClearRecord,     // 按钮5
    ClearBankButton, // 按钮4, on a double click
    TextImport,      // 按钮6
    Search,          // 按钮_查询
};

} // namespace yz
