#pragma once

// Every section, key and word of the settings file "tarvine.ini", as data. Readers compare
// stored text with these words exactly and in the order given here; writers only ever
// write one of them. The colour words double as the captions of the colour menu items, and
// the size names and keyword-length captions as the captions of their menu items.

#include <QString>
#include <array>
#include <string_view>

namespace yz {

inline QString toQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

struct SettingKey {
    std::u16string_view section;
    std::u16string_view key;
};

namespace settings_keys {

inline constexpr SettingKey InterfaceMode{u"界面模式", u"简约模式"};
inline constexpr std::u16string_view SimpleInterface = u"是";
inline constexpr std::u16string_view FullInterface = u"否";

inline constexpr SettingKey Translation{u"开启翻译", u"开翻译"};
inline constexpr std::u16string_view TranslationOn = u"开";
inline constexpr std::u16string_view TranslationOff = u"关";

// Where the online translation is asked; only ever read, and each falls back to its default.
inline constexpr SettingKey TranslationAddress{u"翻译", u"地址"};
inline constexpr SettingKey TranslationConnectTimeout{u"翻译", u"连接超时毫秒"};
inline constexpr SettingKey TranslationTotalTimeout{u"翻译", u"总超时毫秒"};

inline constexpr SettingKey RecordTip{u"气泡提示", u"提示"};
inline constexpr std::u16string_view RecordTipOn = u"真";
inline constexpr std::u16string_view RecordTipOff = u"假";

inline constexpr SettingKey FontSize{u"字体大小设置", u"字体"};

inline constexpr SettingKey KeywordLength{u"关键字的长度", u"长度"};

inline constexpr SettingKey EditMode{u"输入模式", u"模式"};
inline constexpr std::u16string_view EditReadOnly = u"只读";
inline constexpr std::u16string_view EditWritable = u"写入";

// The unlocking word is "非"; "否" belongs to the interface mode only.
inline constexpr SettingKey EntryLock{u"禁止编辑", u"禁止"};
inline constexpr std::u16string_view EntryLocked = u"是";
inline constexpr std::u16string_view EntryUnlocked = u"非";

inline constexpr SettingKey Password{u"password", u"is"};

// "多音字拼音": the pinyin search by every reading of a character; on unless the file says "关".
inline constexpr SettingKey AllReadings{u"拼音查询", u"多音字拼音"};
inline constexpr std::u16string_view AllReadingsOn = u"开";
inline constexpr std::u16string_view AllReadingsOff = u"关";

// "剪贴板查询": every new text on the clipboard is looked up; off unless the file says "开".
inline constexpr SettingKey ClipboardLookup{u"剪贴板查询", u"剪贴板查询"};
inline constexpr std::u16string_view ClipboardLookupOn = u"开";
inline constexpr std::u16string_view ClipboardLookupOff = u"关";

// All eight colour sections use this one key.
inline constexpr std::u16string_view ColourKey = u"颜色";

} // namespace settings_keys

// The eight painted properties, in the order start-up applies them.
enum class ColourTarget {
    QuestionBoxBackground,
    AnswerBoxBackground,
    QuestionListBackground,
    AnswerListBackground,
    QuestionBoxText,
    AnswerBoxText,
    QuestionListText,
    AnswerListText,
};

inline constexpr int ColourCount = 8;
inline constexpr int ColourTargetCount = 8;

// Palette order: white, black, red, yellow, green, blue, purple, orange.
enum ColourIndex { White, Black, Red, Yellow, Green, Blue, Purple, Orange };

struct PaletteColour {
    int red;
    int green;
    int blue;
};

inline constexpr std::array<PaletteColour, ColourCount> Palette{{
    {255, 255, 255},
    {0, 0, 0},
    {255, 0, 0},
    {255, 255, 0},
    {0, 255, 0},
    {0, 0, 255},
    {144, 0, 255},
    {255, 128, 0},
}};

// Windows colour value 0x00BBGGRR of a palette colour.
constexpr unsigned colourValue(int colourIndex)
{
    const PaletteColour &c = Palette[static_cast<std::size_t>(colourIndex)];
    return static_cast<unsigned>(c.red) | (static_cast<unsigned>(c.green) << 8) |
           (static_cast<unsigned>(c.blue) << 16);
}

struct ColourTargetRow {
    ColourTarget target;
    std::u16string_view section;     // key is settings_keys::ColourKey
    std::u16string_view menuGroup;   // "背景颜色" or "字体颜色" in the 风格 menu
    std::u16string_view menuCaption; // the target's own sub-menu
    int designedColour;
    std::array<std::u16string_view, ColourCount> words; // white ... orange
};

inline constexpr std::array<ColourTargetRow, ColourTargetCount> ColourRows{{
    {ColourTarget::QuestionBoxBackground,
     u"编辑框题目背景颜色",
     u"背景颜色",
     u"题目编辑框",
     Black,
     {u"白色", u"黑色", u"红色", u"黄色", u"绿色", u"蓝色", u"紫色", u"橙色"}},
    {ColourTarget::AnswerBoxBackground,
     u"编辑框答案背景颜色",
     u"背景颜色",
     u"答案编辑框",
     Black,
     {u"白色色", u"黑色色", u"红色色", u"黄色色", u"绿色色", u"蓝色色", u"紫色色", u"橙色色"}},
    {ColourTarget::QuestionListBackground,
     u"题目列表框背景颜色",
     u"背景颜色",
     u"题目列表框",
     Black,
     {u"白的", u"黑的", u"红的", u"黄的", u"绿的", u"蓝的", u"紫的", u"橙的"}},
    {ColourTarget::AnswerListBackground,
     u"答案列表框背景颜色",
     u"背景颜色",
     u"答案列表框",
     Black,
     {u"白白", u"黑黑", u"红红", u"黄黄", u"绿绿", u"蓝蓝", u"紫紫", u"橙橙"}},
    {ColourTarget::QuestionBoxText,
     u"编辑框题目字体颜色",
     u"字体颜色",
     u"编辑框题目",
     Green,
     {u"色白", u"色黑", u"色红", u"色黄", u"色绿", u"色蓝", u"色紫", u"色橙"}},
    {ColourTarget::AnswerBoxText,
     u"编辑框答案字体颜色",
     u"字体颜色",
     u"编辑框答案",
     Yellow,
     {u"色色白", u"色色黑", u"色色红", u"色色黄", u"色色绿", u"色色蓝", u"色色紫", u"色色橙"}},
    {ColourTarget::QuestionListText,
     u"列表框题目字体颜色",
     u"字体颜色",
     u"列表框题目",
     Green,
     {u"是白", u"是黑", u"是红", u"是黄", u"是绿", u"是蓝", u"是紫", u"是橙"}},
    {ColourTarget::AnswerListText,
     u"列表框答案字体颜色",
     u"字体颜色",
     u"列表框答案",
     Yellow,
     {u"白", u"黑", u"红", u"黄", u"绿", u"蓝", u"紫", u"橙"}},
}};

inline constexpr const ColourTargetRow &colourRow(ColourTarget target)
{
    return ColourRows[static_cast<std::size_t>(target)];
}

// Font sizes: the menu captions and stored words, largest first, with their points.
struct FontSizeChoice {
    std::u16string_view name;
    int points;
};

inline constexpr int FontSizeCount = 12;
inline constexpr int DesignedFontSizeIndex = 8; // "四号", 14 points

inline constexpr std::array<FontSizeChoice, FontSizeCount> FontSizes{{
    {u"初号", 42},
    {u"小初", 36},
    {u"一号", 26},
    {u"小一", 24},
    {u"二号", 22},
    {u"小二", 18},
    {u"三号", 16},
    {u"小三", 15},
    {u"四号", 14},
    {u"小四", 12},
    {u"五号", 11},
    {u"小五", 9},
}};

// Minimum keyword lengths in GBK bytes: the stored word, the number and the menu caption,
// in the order readers compare them.
struct KeywordLengthChoice {
    std::u16string_view word;
    int minimum;
    std::u16string_view caption;
};

inline constexpr std::array<KeywordLengthChoice, 5> KeywordLengths{{
    {u"4", 4, u"中文最少两字英文最少四字"},
    {u"6", 6, u"中文最少三字英文最少六字"},
    {u"8", 8, u"中文最少四字英文最少八字"},
    {u"10", 10, u"中文最少五字英文最少十字"},
    {u"0", 0, u"不限制长度"},
}};

} // namespace yz
