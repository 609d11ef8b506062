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

// What each UTF-16 unit adds to pinyinInitials(QStringView) on its own: a unit, 0 for nothing,
// or InitialsByUnit::Mixed for a unit whose share depends on its neighbours (surrogates, U+0000,
// and units GBK writes as one byte from 0x80 on, which the initials read as a lead byte). A
// text without Mixed units has as initials the units its units add, in order.
struct InitialsByUnit {
    static constexpr char16_t Mixed = 0xFFFF;
    // 65,536 entries, made on first use.
    static const char16_t *table();
};

} // namespace yz
