#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace yz {

// The pinyin initials of a question, the text searched when the user types initials.
//
// Works on the GBK bytes of the question: a byte from 0x80 to 0xFE opens a double-byte
// character, which adds the lower-case first letter of its first pinyin reading, or nothing
// when it has none (full-width punctuation and symbols); every other byte below 0x80 is copied
// as it is (Latin letters keep their case). A lead byte at the very end adds nothing. A stray
// 0xFF byte is no character and adds nothing either.
QString pinyinInitials(QByteArrayView gbk);

// The same for a question held as Unicode text. Characters that GBK cannot encode add nothing.
QString pinyinInitials(QStringView question);

} // namespace yz
