#pragma once

// The reading table made at build time from Unihan (cmake/pinyin_readings.py): every
// syllable once, every distinct set of a character's readings once, and the characters in
// ascending order, each naming its set.
namespace yz::pinyin_readings_data {

// Toneless, lower case, 'v' for 'ü' (the 'u' spelling is a syllable of its own as well).
extern const char *const Syllables[];
extern const int SyllableCount;
// Set i is SetSyllables[SetStarts[i] .. SetStarts[i + 1]); set 0 is empty.
extern const unsigned short SetSyllables[];
extern const unsigned int SetStarts[];
extern const int SetCount;
// Characters with readings, ascending, and the set of each.
extern const unsigned int Codes[];
extern const unsigned short CodeSets[];
extern const int CodeCount;

} // namespace yz::pinyin_readings_data
