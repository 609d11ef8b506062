#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The program's text lives in files and byte counts as GBK (Windows code page 936);
// inside the program it is QString. These are the only crossings between the two.
namespace yz::gbk {

// Characters that code page 936 cannot represent become '?', as Windows does.
QByteArray encode(QStringView text);
// Byte sequences that are not valid GBK become U+FFFD.
QString decode(QByteArrayView bytes);

// Length in GBK bytes as the program measures it: an ASCII character counts 1, every other
// character 2, including one outside GBK (a surrogate pair is one character).
int byteLength(QStringView text);

// True for a byte that opens a two-byte GBK character (0x81..0xFE).
bool isDoubleByteLead(uchar byte);

} // namespace yz::gbk
