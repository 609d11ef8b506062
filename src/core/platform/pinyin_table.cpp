#include "core/platform/pinyin_table.h"

#include <QList>
#include <algorithm>
#include <memory>
#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/uniset.h>

namespace yz {

namespace {

struct ConverterCloser {
    void operator()(UConverter *converter) const { ucnv_close(converter); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// A double-byte code of the table and the character it stands for.
struct Code {
    int index;
    UChar32 character;
};

// Every double-byte GBK code whose character is a CJK ideograph. Only those have a reading:
// full-width punctuation, symbols, letters and the private-use ranges do not.
QList<Code> ideographCodes(int trailCount)
{
    QList<Code> codes;
    UErrorCode status = U_ZERO_ERROR;
    // The code page as Windows defines it, the same mapping the rest of the program uses.
    const ConverterPtr converter(ucnv_open("windows-936", &status));
    if (U_FAILURE(status)) {
        return codes;
    }
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    codes.reserve(22000);
    for (int lead = PinyinTable::kFirstLead; lead <= PinyinTable::kLastLead; ++lead) {
        for (int trail = PinyinTable::kFirstTrail; trail <= PinyinTable::kLastTrail; ++trail) {
            if (trail == 0x7F) {
                continue;
            }
            const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            UChar units[4];
            status = U_ZERO_ERROR;
            ucnv_resetToUnicode(converter.get());
            const int32_t length = ucnv_toUChars(converter.get(), units, 4, bytes, 2, &status);
            if (U_FAILURE(status) || length != 1 || !u_hasBinaryProperty(units[0], UCHAR_IDEOGRAPHIC)) {
                continue;
            }
            const int index =
                (lead - PinyinTable::kFirstLead) * trailCount + (trail - PinyinTable::kFirstTrail);
            codes.append({index, units[0]});
        }
    }
    return codes;
}

// The lower-case first letter of a reading such as "zhōng" or "ā"; 0 when it starts with
// anything but a Latin letter (characters the transliterator leaves alone come back as they are).
char initialOfReading(const icu::UnicodeString &reading)
{
    const icu::UnicodeString trimmed = icu::UnicodeString(reading).trim();
    if (trimmed.isEmpty()) {
        return 0;
    }
    UChar32 first = trimmed.char32At(0);
    if (first >= 0x80) {
        // A tone mark on the first vowel: the letter is the base of the decomposition.
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2 *nfd = icu::Normalizer2::getNFDInstance(status);
        icu::UnicodeString decomposed;
        if (U_FAILURE(status) || !nfd->getDecomposition(first, decomposed) || decomposed.isEmpty()) {
            return 0;
        }
        first = decomposed.char32At(0);
    }
    if (first >= u'A' && first <= u'Z') {
        return static_cast<char>(first - u'A' + 'a');
    }
    if (first >= u'a' && first <= u'z') {
        return static_cast<char>(first);
    }
    return 0;
}

std::unique_ptr<icu::Transliterator> hanLatin()
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> transliterator(
        icu::Transliterator::createInstance(icu::UnicodeString(u"Han-Latin"), UTRANS_FORWARD, status));
    if (U_FAILURE(status)) {
        return nullptr;
    }
    return transliterator;
}

// The initial of every BMP character that the transliterator's reading table covers, taken from
// its rules "[characters] > reading;" (or "character > reading;"). A character listed under
// several readings takes the first, as the transliterator does for a character standing alone.
// Rules with context only apply next to other characters and are left out. 0 = not covered.
std::unique_ptr<std::array<char, 0x10000>> initialsFromRules(const icu::Transliterator &transliterator)
{
    auto initials = std::make_unique<std::array<char, 0x10000>>();
    initials->fill(0);
    const icu::UnicodeString arrow(u" > ");
    for (int32_t element = 0; element < transliterator.countElements(); ++element) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Transliterator &pass = transliterator.getElement(element, status);
        if (U_FAILURE(status)) {
            continue;
        }
        icu::UnicodeString rules;
        pass.toRules(rules, false);
        int32_t start = 0;
        while (start < rules.length()) {
            int32_t end = rules.indexOf(u'\n', start);
            if (end < 0) {
                end = rules.length();
            }
            const icu::UnicodeString line(rules, start, end - start);
            start = end + 1;
            const int32_t split = line.indexOf(arrow);
            if (split <= 0 || !line.endsWith(icu::UnicodeString(u";"))) {
                continue;
            }
            const icu::UnicodeString left(line, 0, split);
            const int32_t readingStart = split + arrow.length();
            const char initial =
                initialOfReading(icu::UnicodeString(line, readingStart, line.length() - 1 - readingStart));
            if (initial == 0) {
                continue;
            }
            icu::UnicodeSet characters;
            if (left.startsWith(icu::UnicodeString(u"["))) {
                status = U_ZERO_ERROR;
                characters.applyPattern(left, status);
                if (U_FAILURE(status)) {
                    continue;
                }
            } else if (left.countChar32() == 1) {
                characters.add(left.char32At(0));
            } else {
                continue;
            }
            for (int32_t range = 0; range < characters.getRangeCount(); ++range) {
                const UChar32 last = std::min<UChar32>(characters.getRangeEnd(range), 0xFFFF);
                for (UChar32 c = characters.getRangeStart(range); c <= last; ++c) {
                    char &slot = (*initials)[static_cast<std::size_t>(c)];
                    if (slot == 0) {
                        slot = initial;
                    }
                }
            }
        }
    }
    return initials;
}

// Transliterates the characters in a few large batches, one per line, and stores their
// initials. One call per character would cost the transliterator's set-up each time.
void transliterateInto(const icu::Transliterator &transliterator, const QList<Code> &codes, char *table)
{
    constexpr qsizetype kBatch = 2048;
    for (qsizetype first = 0; first < codes.size(); first += kBatch) {
        const qsizetype count = std::min(kBatch, codes.size() - first);
        icu::UnicodeString text;
        for (qsizetype i = first; i < first + count; ++i) {
            text.append(codes[i].character).append(u'\n');
        }
        transliterator.transliterate(text);
        int32_t start = 0;
        for (qsizetype i = first; i < first + count; ++i) {
            int32_t end = text.indexOf(u'\n', start);
            if (end < 0) {
                // The separators did not survive; give up this batch rather than misalign it.
                break;
            }
            table[codes[i].index] = initialOfReading(icu::UnicodeString(text, start, end - start));
            start = end + 1;
        }
    }
}

} // namespace

PinyinTable::PinyinTable(Source source)
{
    const QList<Code> codes = ideographCodes(kTrailCount);
    const std::unique_ptr<icu::Transliterator> transliterator = hanLatin();
    if (!transliterator) {
        return;
    }
    if (source == Source::Transliteration) {
        transliterateInto(*transliterator, codes, m_initials.data());
        return;
    }

    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfkc = icu::Normalizer2::getNFKCInstance(status);
    const auto fromRules = initialsFromRules(*transliterator);
    QList<Code> uncovered;
    for (const Code &code : codes) {
        // The transliterator first folds compatibility ideographs (NFKC); the rule table only
        // speaks for characters that folding leaves as they are.
        const bool folds = U_FAILURE(status) || !nfkc->isInert(code.character);
        const char initial = folds ? 0 : (*fromRules)[static_cast<std::size_t>(code.character)];
        if (initial != 0) {
            m_initials[static_cast<std::size_t>(code.index)] = initial;
        } else {
            uncovered.append(code);
        }
    }
    transliterateInto(*transliterator, uncovered, m_initials.data());
}

const PinyinTable &PinyinTable::instance()
{
    static const PinyinTable table;
    return table;
}

int PinyinTable::size() const
{
    return static_cast<int>(
        std::count_if(m_initials.begin(), m_initials.end(), [](char c) { return c != 0; }));
}

} // namespace yz
