#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The program's text lives in files and byte counts as GBK (Windows code page 936);
// inside the program it is QString. These are the only crossings between the two.
namespace yz::gbk {

// Characters that code page 936 cannot represent become '?', as Windows does; invisible
// ones among them (Unicode's default-ignorable characters: zero-width spaces and joiners,
// direction marks, the soft hyphen, variation selectors …) are left out instead, as ICU's
// substitution does, so no '?' appears where the text showed nothing.
QByteArray encode(QStringView text);
// Encodes into `out`, leaving out the characters code page 936 cannot represent (where a
// substituted '?' would read as typed text). `capacity` of two bytes per UTF-16 unit always
// suffices. Returns the bytes written, or -1 when they did not fit.
int encodeSkippingUnmappable(QStringView text, char *out, int capacity);

// Characters that code page 936 lacks are written in their GB18030 form instead of being
// lost. GB18030 agrees with code page 936 on every character the latter has, so text that
// fits code page 936 gives exactly the bytes of encode().
QByteArray encodeKeepingAll(QStringView text);

// Byte sequences that are not valid GBK become U+FFFD.
QString decode(QByteArrayView bytes);
// Decodes text that must be valid GBK: *ok false (and an empty result) at the first byte
// sequence that is not.
QString decodeStrict(QByteArrayView bytes, bool *ok);

// Length in GBK bytes as the program measures it: an ASCII character counts 1, every other
// character 2, including one outside GBK (a surrogate pair is one character).
int byteLength(QStringView text);

// True for a byte that opens a two-byte GBK character (0x81..0xFE).
bool isDoubleByteLead(uchar byte);

} // namespace yz::gbk
