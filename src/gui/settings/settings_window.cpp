/*
 * Builds the settings dialog, shows the stored choices in it and passes the user's clicks and
 * picks on to functions supplied by the caller. build() creates the controls with their designed
 * states, preset() replaces those states where it recognises a stored word, and connectControls()
 * wires the signals last. After that, a control calls its function in m_operations, and this code
 * itself never writes to the settings. The restore buttons also reset the combo boxes here, as the
 * operations have no access to them through their arguments.
 */
#include "gui/settings/settings_window.h"

#include "core/settings/settings.h"
#include "gui/widgets/placement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace yz {

namespace {

// The parent matters: radio buttons with the same parent exclude one another, so each set of
// choices needs its own group box.
QRadioButton *radio(QWidget *parent, const QString &name, const QString &caption, int x, int y, int w, int h)
{
    return place(new QRadioButton(caption, parent), name, x, y, w, h);
}

// The longer side decides the direction: 544 by 8 gives a horizontal line, 8 by 144 a vertical
// one. Equal sides would give a vertical line.
QFrame *splitter(QWidget *parent, const QString &name, int x, int y, int w, int h)
{
    auto *line = place(new QFrame(parent), name, x, y, w, h);
    line->setFrameShape(w > h ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// The result refers to the caller's string, which must not be null. The next read into the same
// holder overwrites it.
const QString &read(const Settings &settings, const SettingKey &key, QString *holder)
{
    *holder = settings.readValue(toQString(key.section), toQString(key.key));
    return *holder;
}

} // namespace

// Made once, at the first call. A name's position is the row number in each colour box and is
// passed on as the colour index, so the order must agree with the words in ColourRows.
const std::array<QString, ColourCount> &SettingsWindow::colourNames()
{
    static const std::array<QString, ColourCount> names{
        QStringLiteral("白色"), QStringLiteral("黑色"), QStringLiteral("红色"), QStringLiteral("黄色"),
        QStringLiteral("绿色"), QStringLiteral("蓝色"), QStringLiteral("紫色"), QStringLiteral("橙色")};
    return names;
}

SettingsWindow::SettingsWindow(const Settings &settings, Operations operations, QWidget *parent)
    : QDialog(parent), m_operations(std::move(operations))
{
    setObjectName(QStringLiteral("SettingsWindow"));
    setWindowTitle(QStringLiteral("全局系统设置"));
    // CustomizeWindowHint drops the default title-bar buttons and only the title is asked for
    // again, so 按钮11 serves as the visible way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The controls sit at fixed coordinates without a layout, so a resized window would not
    // rearrange them.
    setFixedSize(563, 402);
    build();
    // The preset sets states only: the operations are connected afterwards, and they hang
    // on the user's clicks and picks, which setting a state from here never raises.
    preset(settings);
    connectControls();
    centreOnScreen(this);
}

// The states set here remain wherever preset() finds no known word. The keyword length and
// interface mode groups get no checked button here, so an unknown stored value leaves them without
// a selection.
void SettingsWindow::build()
{
    分组框1 = place(new QGroupBox(QStringLiteral("关键字长度："), this), QStringLiteral("分组框1"), 16, 8, 240, 144);
    单选框3 = radio(分组框1, QStringLiteral("单选框3"), QStringLiteral("中文最少两字英文最少四字"), 40, 16, 168, 24);
    单选框4 = radio(分组框1, QStringLiteral("单选框4"), QStringLiteral("中文最少三字英文最少六字"), 40, 40, 168, 24);
    单选框5 = radio(分组框1, QStringLiteral("单选框5"), QStringLiteral("中文最少四字英文最少八字"), 40, 64, 168, 24);
    单选框6 = radio(分组框1, QStringLiteral("单选框6"), QStringLiteral("中文最少五字英文最少十字"), 40, 88, 168, 24);
    单选框7 = radio(分组框1, QStringLiteral("单选框7"), QStringLiteral("不限制长度"), 40, 120, 80, 16);
    分隔条4 = splitter(this, QStringLiteral("分隔条4"), 280, 8, 8, 144);

    分组框3 = place(new QGroupBox(QStringLiteral("界面模式："), this), QStringLiteral("分组框3"), 312, 8, 216, 40);
    单选框2 = radio(分组框3, QStringLiteral("单选框2"), QStringLiteral("简约模式"), 48, 16, 72, 16);
    单选框1 = radio(分组框3, QStringLiteral("单选框1"), QStringLiteral("完整模式"), 136, 16, 72, 16);

    按钮3 = placeButton(this, QStringLiteral("按钮3"), QStringLiteral("修改密码"), 304, 48, 72, 24);
    按钮1 = placeButton(this, QStringLiteral("按钮1"), QStringLiteral("导出题库"), 384, 48, 72, 24);
    按钮2 = placeButton(this, QStringLiteral("按钮2"), QStringLiteral("导入题库"), 464, 48, 72, 24);
    按钮4 = placeButton(this, QStringLiteral("按钮4"), QStringLiteral("优化数据库"), 304, 80, 72, 24);
    按钮5 = placeButton(this, QStringLiteral("按钮5"), QStringLiteral("清空数据库"), 384, 80, 72, 24);
    选择框5 = place(new QCheckBox(QStringLiteral("气泡提示"), this), QStringLiteral("选择框5"), 472, 80, 72, 16);
    // Stays checked when the caller supplies no recordTipOn function.
    选择框5->setChecked(true);

    分组框2 = place(new QGroupBox(QStringLiteral("题目答案编辑方式："), this), QStringLiteral("分组框2"), 304, 112, 232,
                    40);
    单选框8 = radio(分组框2, QStringLiteral("单选框8"), QStringLiteral("只读方式"), 4, 16, 68, 16);
    单选框9 = radio(分组框2, QStringLiteral("单选框9"), QStringLiteral("写入方式"), 80, 16, 68, 16);
    单选框9->setChecked(true);
    // Sits in the same group box as the two radio buttons but stays independent, because check
    // boxes are not exclusive by default.
    选择框1 = place(new QCheckBox(QStringLiteral("锁定录入"), 分组框2), QStringLiteral("选择框1"), 160, 16, 68, 16);
    分隔条1 = splitter(this, QStringLiteral("分隔条1"), 8, 160, 544, 8);

    分组框4 = place(new QGroupBox(QStringLiteral("背景颜色设置"), this), QStringLiteral("分组框4"), 8, 176, 152, 120);
    分组框5 = place(new QGroupBox(QStringLiteral("字体颜色设置"), this), QStringLiteral("分组框5"), 168, 176, 152, 120);
    const QString captions[] = {QStringLiteral("题目编辑框："), QStringLiteral("答案编辑框："),
                                QStringLiteral("题目列表框："), QStringLiteral("答案列表框：")};
    QStringList names;
    for (const QString &name : colourNames())
        names.append(name);
    // Targets 0 to 3 are backgrounds in the left group, 4 to 7 text colours in the right one, and
    // i % 4 is the row in both. For i = 6 the row is 2: label 标签8 at y 68 and box 组合框7 at y 64,
    // both in 分组框5.
    for (int i = 0; i < ColourTargetCount; ++i) {
        QGroupBox *group = i < 4 ? 分组框4 : 分组框5;
        const int row = i % 4;
        // The label starts at x 8 and the box at x 88, so 80 is the widest label that does not run
        // under the box.
        const int labelWidth = i >= 5 ? 80 : 72;
        colourLabels[size_t(i)] = place(new QLabel(captions[row], group), QStringLiteral("标签%1").arg(i + 2), 8,
                                        20 + 24 * row, labelWidth, 16);
        QComboBox *box = place(new QComboBox(group), QStringLiteral("组合框%1").arg(i + 1), 88, 16 + 24 * row, 48, 20);
        box->addItems(names);
        colourBoxes[size_t(i)] = box;
        setColourBox(ColourTarget(i), colourRow(ColourTarget(i)).designedColour);
    }
    按钮7 = placeButton(this, QStringLiteral("按钮7"), QStringLiteral("恢复背景全部默认为黑色"), 8, 304, 152, 24);
    按钮8 = placeButton(this, QStringLiteral("按钮8"), QStringLiteral("恢复字体默认绿色与黄色"), 168, 304, 152, 24);
    按钮9 = placeButton(this, QStringLiteral("按钮9"),
                        QStringLiteral("恢复背景全部默认为黑色和字体默认题目绿色与答案黄色"), 8, 336, 312, 24);
    分隔条2 = splitter(this, QStringLiteral("分隔条2"), 328, 176, 8, 192);

    标签1 = place(new QLabel(QStringLiteral("全局字体大小："), this), QStringLiteral("标签1"), 376, 176, 80, 24);
    组合框9 = place(new QComboBox(this), QStringLiteral("组合框9"), 464, 176, 48, 20);
    // Rows are added in the order of FontSizes, so a row number can be used directly as a size
    // index.
    for (const FontSizeChoice &size : FontSizes)
        组合框9->addItem(toQString(size.name));
    组合框9->setCurrentIndex(DesignedFontSizeIndex);
    按钮10 = placeButton(this, QStringLiteral("按钮10"), QStringLiteral("快速默认为四号字体"), 384, 208, 128, 24);
    分隔条3 = splitter(this, QStringLiteral("分隔条3"), 344, 240, 200, 8);
    标签10 = place(new QLabel(QStringLiteral("设置说明：\r\n\r\n    本设置如有修改将即刻生效，无需确定保存，"
                                              "并会在下次启动软件的时候执行相同的命令。"),
                             this),
                   QStringLiteral("标签10"), 344, 256, 208, 64);
    标签10->setWordWrap(true);
    标签10->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Five lines in the designed 64 pixels: the note is set smaller than the captions.
    QFont noteFace = 标签10->font();
    noteFace.setPixelSize(9);
    标签10->setFont(noteFace);
    按钮11 = placeButton(this, QStringLiteral("按钮11"), QStringLiteral("离 开   --》"), 376, 328, 168, 32);
}

// The boxes are connected to activated, which setCurrentIndex() does not emit. The restore buttons
// can therefore call this without running chooseColour once per box.
void SettingsWindow::setColourBox(ColourTarget target, int colourIndex)
{
    colourBoxes[size_t(target)]->setCurrentIndex(colourIndex);
}

// A missing or unknown word changes nothing, so the state from build() stands. Most steps touch
// this window alone; the edit mode and entry lock steps also call the caller's preset functions,
// so the main window agrees with what is shown here.
void SettingsWindow::preset(const Settings &settings)
{
    namespace k = settings_keys;
    // Shared by all the steps: each must finish its comparisons before the next read replaces the
    // text.
    QString value;
    // 1. Colours: a word of the target's own row, shown as the palette's name.
    for (const ColourTargetRow &row : ColourRows) {
        read(settings, SettingKey{row.section, k::ColourKey}, &value);
        // Each target has its own list of words, so the stored word is compared with that row's
        // and the position found becomes the colour index. Without a match the designed colour
        // stays in the box.
        for (int colour = 0; colour < ColourCount; ++colour) {
            if (value == toQString(row.words[size_t(colour)])) {
                setColourBox(row.target, colour);
                break;
            }
        }
    }
    // 2. Font size.
    read(settings, k::FontSize, &value);
    for (int size = 0; size < FontSizeCount; ++size) {
        if (value == toQString(FontSizes[size_t(size)].name))
            组合框9->setCurrentIndex(size);
    }
    // 3. Keyword length.
    read(settings, k::KeywordLength, &value);
    // The number is the minimum for English given in the caption, twice the one for Chinese: 两字
    // and 四字 go with 4. 0 stands for no minimum. The comparison is by text, and the buttons must
    // keep the same numbers as in connectControls().
    const std::pair<const char16_t *, QRadioButton *> lengths[] = {
        {u"4", 单选框3}, {u"6", 单选框4}, {u"8", 单选框5}, {u"10", 单选框6}, {u"0", 单选框7}};
    for (const auto &[word, button] : lengths) {
        if (value == QString::fromUtf16(word))
            button->setChecked(true);
    }
    // 4. Interface mode.
    read(settings, k::InterfaceMode, &value);
    if (value == toQString(k::FullInterface))
        单选框1->setChecked(true);
    else if (value == toQString(k::SimpleInterface))
        单选框2->setChecked(true);
    // 5. The record tip as the menu shows it; the file is not read for it.
    if (m_operations.recordTipOn)
        选择框5->setChecked(m_operations.recordTipOn());
    // 6. Edit mode.
    read(settings, k::EditMode, &value);
    // Both words are tested first, so that an unknown one is not taken for writable: in that case
    // 单选框9 keeps its check from build() and presetEditMode is not called.
    if (value == toQString(k::EditReadOnly) || value == toQString(k::EditWritable)) {
        const bool readOnly = value == toQString(k::EditReadOnly);
        (readOnly ? 单选框8 : 单选框9)->setChecked(true);
        if (m_operations.presetEditMode)
            m_operations.presetEditMode(readOnly);
    }
    // 7. Entry lock.
    read(settings, k::EntryLock, &value);
    // As with the edit mode, an unknown word leaves the box unchecked and the main window's lock
    // as it is.
    if (value == toQString(k::EntryLocked) || value == toQString(k::EntryUnlocked)) {
        const bool locked = value == toQString(k::EntryLocked);
        选择框1->setChecked(locked);
        if (m_operations.presetEntryLock)
            m_operations.presetEntryLock(locked);
    }
}

// Uses clicked and activated, which come from the user's action, and not signals that also follow
// a state set by code. Functions the caller left empty are tested before each call, so their
// controls simply have no operation to run.
void SettingsWindow::connectControls()
{
    const Operations &o = m_operations;
    // The inner lambda holds its own copy of the operation: the parameter is a reference to
    // something that may be gone by the time of the click.
    const auto onClick = [this](QAbstractButton *button, const std::function<void()> &operation) {
        connect(button, &QAbstractButton::clicked, this, [operation] {
            if (operation)
                operation();
        });
    };
    const std::pair<QRadioButton *, int> lengths[] = {{单选框3, 4}, {单选框4, 6}, {单选框5, 8}, {单选框6, 10}, {单选框7, 0}};
    for (const auto &[button, minimum] : lengths) {
        // A plain copy, because a structured binding cannot be captured by a lambda before C++20.
        const int chosen = minimum;
        onClick(button, [this, chosen] {
            if (m_operations.setKeywordLength)
                m_operations.setKeywordLength(chosen);
        });
    }
    // The argument means simple: 单选框2 passes true and 单选框1 passes false.
    onClick(单选框2, [this] {
        if (m_operations.setInterfaceMode)
            m_operations.setInterfaceMode(true);
    });
    onClick(单选框1, [this] {
        if (m_operations.setInterfaceMode)
            m_operations.setInterfaceMode(false);
    });
    // clicked carries the state after the click, so the operation gets the wanted value and has
    // nothing to toggle.
    connect(选择框5, &QCheckBox::clicked, this, [this](bool on) {
        if (m_operations.setRecordTip)
            m_operations.setRecordTip(on);
    });
    onClick(单选框8, o.chooseReadOnly);
    onClick(单选框9, o.chooseWritable);
    connect(选择框1, &QCheckBox::clicked, this, [this](bool locked) {
        if (m_operations.setEntryLock)
            m_operations.setEntryLock(locked);
    });
    // i is captured by value, which ties each box to its own target. The range test keeps an
    // invalid row, such as -1, from reaching the operation as a colour index.
    for (int i = 0; i < ColourTargetCount; ++i) {
        // A pick, even of the item already shown, runs the operation; texts set from here
        // never do.
        connect(colourBoxes[size_t(i)], &QComboBox::activated, this, [this, i](int colour) {
            if (m_operations.chooseColour && colour >= 0 && colour < ColourCount)
                m_operations.chooseColour(ColourTarget(i), colour);
        });
    }
    // The operation deals with the main window; the loop then brings the four background boxes, 0
    // to 3, into line with it.
    onClick(按钮7, [this] {
        if (m_operations.restoreBackgrounds)
            m_operations.restoreBackgrounds();
        for (int i = 0; i < 4; ++i)
            setColourBox(ColourTarget(i), Black);
    });
    // The text colours differ between targets, so each of the boxes from 4 on takes the designed
    // colour of its own row.
    onClick(按钮8, [this] {
        if (m_operations.restoreTexts)
            m_operations.restoreTexts();
        for (int i = 4; i < ColourTargetCount; ++i)
            setColourBox(ColourTarget(i), colourRow(ColourTarget(i)).designedColour);
    });
    // The operation asks the user first. On false the boxes are left alone, since the colours they
    // show are still in force.
    onClick(按钮9, [this] {
        if (!m_operations.restoreDesignedColours || !m_operations.restoreDesignedColours())
            return;
        for (int i = 0; i < ColourTargetCount; ++i)
            setColourBox(ColourTarget(i), colourRow(ColourTarget(i)).designedColour);
    });
    connect(组合框9, &QComboBox::activated, this, [this](int size) {
        if (m_operations.chooseFontSize && size >= 0 && size < FontSizeCount)
            m_operations.chooseFontSize(size);
    });
    // The reset of the combo box does not emit activated, so chooseFontSize is not run on top of
    // defaultFontSize.
    onClick(按钮10, [this] {
        if (m_operations.defaultFontSize)
            m_operations.defaultFontSize();
        组合框9->setCurrentIndex(DesignedFontSizeIndex);
    });
    // These buttons have no state to show, so the functions are connected as they are; onClick()
    // covers the empty ones.
    onClick(按钮1, o.exportBank);
    onClick(按钮2, o.importTextFile);
    onClick(按钮3, o.changePassword);
    onClick(按钮4, o.optimiseBank);
    onClick(按钮5, o.clearBank);
    // Accepting just closes the dialog: the choices took effect when they were made, so there is
    // nothing to save here.
    connect(按钮11, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace yz
