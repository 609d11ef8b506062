#pragma once

#include <QFont>

namespace yz {

// The window is designed with the Windows faces "黑体" and "宋体". Where those families are
// not installed they are mapped to the Noto CJK faces, so the designed family names can be
// kept in the fonts (a size or colour change later keeps the face as designed).
void installCjkFontSubstitutes();

// "黑体", bold, 14 points: the question and answer boxes.
QFont designedTextBoxFont();
// "宋体", regular, 14 points: the question and answer lists.
QFont designedListFont();

// `font` drawing Han and Latin text without shaping, which they do not need to be legible:
// shaping the text of each record shown was a good part of a keystroke's drawing. Scripts
// that need shaping are still shaped.
QFont withoutNeedlessShaping(QFont font);

} // namespace yz
