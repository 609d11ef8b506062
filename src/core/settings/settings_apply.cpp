#include "core/settings/settings_apply.h"

#include "core/settings/settings.h"

#include <span>

namespace yz {

namespace {

QString read(const Settings &settings, SettingKey key)
{
    return settings.readValue(toQString(key.section), toQString(key.key));
}

// Index of the first word equal to text, or -1.
int matchWord(const QString &text, std::span<const std::u16string_view> words)
{
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (text == toQString(words[i]))
            return static_cast<int>(i);
    }
    return -1;
}

// Two-word keys: 1 for the first word, 0 for the second, -1 for anything else.
int matchPair(const QString &text, std::u16string_view first, std::u16string_view second)
{
    const std::u16string_view words[] = {first, second};
    const int found = matchWord(text, words);
    return found < 0 ? -1 : (found == 0 ? 1 : 0);
}

} // namespace

void applyStored(const Settings &settings, StoredSettingsTarget &target)
{
    namespace k = settings_keys;

    // 1. Interface mode ("否" full, "是" simple).
    if (const int full = matchPair(read(settings, k::InterfaceMode), k::FullInterface, k::SimpleInterface);
        full >= 0)
        target.applyInterfaceMode(full == 0);

    // 2. Translation.
    if (const int on = matchPair(read(settings, k::Translation), k::TranslationOn, k::TranslationOff);
        on >= 0)
        target.applyTranslation(on == 1);

    // 3. Record tip ("假" is compared first).
    if (const int off = matchPair(read(settings, k::RecordTip), k::RecordTipOff, k::RecordTipOn); off >= 0)
        target.applyRecordTip(off == 0);

    // 4. The eight colour targets, each with its own row of words only.
    for (const ColourTargetRow &row : ColourRows) {
        const QString stored = settings.readValue(toQString(row.section), toQString(k::ColourKey));
        if (const int colour = matchWord(stored, row.words); colour >= 0)
            target.applyColour(row.target, colour);
    }

    // 5. Font size, "初号" to "小五".
    {
        const QString stored = read(settings, k::FontSize);
        for (std::size_t i = 0; i < FontSizes.size(); ++i) {
            if (stored == toQString(FontSizes[i].name)) {
                target.applyFontSize(static_cast<int>(i));
                break;
            }
        }
    }

    // 6. Keyword length, "4", "6", "8", "10", "0".
    const QString keywordLength = read(settings, k::KeywordLength);
    for (const KeywordLengthChoice &choice : KeywordLengths) {
        if (keywordLength == toQString(choice.word)) {
            target.applyKeywordLength(choice.minimum);
            break;
        }
    }

    // 7. Edit mode.
    if (const int readOnly = matchPair(read(settings, k::EditMode), k::EditReadOnly, k::EditWritable);
        readOnly >= 0)
        target.applyEditMode(readOnly == 1);

    // 8. Entry lock: "是" locks, "非" unlocks; nothing else (not even "否") counts.
    if (const int locked = matchPair(read(settings, k::EntryLock), k::EntryLocked, k::EntryUnlocked);
        locked >= 0)
        target.applyEntryLock(locked == 1);

    // 9. The keyword-length text as read becomes the rule the search goes by.
    target.setKeywordLengthLabel(keywordLength);
}

bool storedAllReadings(const Settings &settings)
{
    return read(settings, settings_keys::AllReadings) != toQString(settings_keys::AllReadingsOff);
}

bool storedClipboardLookup(const Settings &settings)
{
    return read(settings, settings_keys::ClipboardLookup) == toQString(settings_keys::ClipboardLookupOn);
}

void Settings::applyStored(StoredSettingsTarget &target) const
{
    yz::applyStored(*this, target);
}

} // namespace yz
