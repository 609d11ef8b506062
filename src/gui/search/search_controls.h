#pragma once

class QCheckBox;
class QLabel;
class QLineEdit;

namespace yz {

class ResultListView;

class ClickableLabel;
class PictureBox;
class TextBox;

// The main window's controls that searching and browsing act on.
struct SearchControls {
    ResultListView *列表框1 = nullptr; // questions, row value ID
    ResultListView *列表框2 = nullptr; // answers
    ResultListView *列表框3 = nullptr; // initials (hidden)
    TextBox *编辑框_题目 = nullptr;
    TextBox *编辑框_答案 = nullptr;
    PictureBox *图片框1 = nullptr;
    QLineEdit *编辑框_查询 = nullptr;
    ClickableLabel *标签2 = nullptr; // count label; a left click searches
    ClickableLabel *标签9 = nullptr; // a left click reads the record aloud
    QCheckBox *选择框1 = nullptr;    // question search
    QCheckBox *选择框3 = nullptr;    // answers only
    QCheckBox *选择框4 = nullptr;    // pinyin search
    QLabel *透明标签1 = nullptr;     // the keyword-length rule in force
};

} // namespace yz
