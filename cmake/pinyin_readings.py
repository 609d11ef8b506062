"""Writes the reading table of the pinyin search from Unihan's readings.

    python3 pinyin_readings.py Unihan_Readings.txt[.bz2] OUT.cpp

Every character with a kHanyuPinyin, kXHC1983 or kMandarin reading gets the set of all its
readings, toneless and in lower case; 'ü' is written 'v', and the same reading with 'u' is
added as well, so that both spellings find it. Equal sets are stored once, and each character
names its set by a 16-bit number (0: no reading). Only the standard library is used.
"""

import bz2
import os
import sys
import unicodedata

FIELDS = ("kHanyuPinyin", "kXHC1983", "kMandarin")


def toneless(reading):
    """'lǜ' -> ['lv', 'lu'], 'zhòng' -> ['zhong']; [] when nothing of it is a Latin letter."""
    letters = []
    for ch in unicodedata.normalize("NFD", reading.strip().lower()):
        if "a" <= ch <= "z":
            letters.append(ch)
        elif ch == "\u0308" and letters and letters[-1] == "u":
            letters[-1] = "v"
        # other combining marks (tones, the circumflex of ê) are dropped
    text = "".join(letters)
    if not text:
        return []
    forms = [text]
    if "v" in text:
        forms.append(text.replace("v", "u"))
    return forms


def readings_of(field, value):
    out = []
    for entry in value.split():
        if ":" in entry:
            entry = entry.split(":", 1)[1]
        for reading in entry.split(","):
            out.extend(toneless(reading))
    return out


def main():
    source, target = sys.argv[1], sys.argv[2]
    opener = bz2.open if source.endswith(".bz2") else open
    readings = {}
    with opener(source, "rt", encoding="utf-8") as lines:
        for line in lines:
            if not line.startswith("U+"):
                continue
            parts = line.rstrip("\n").split("\t")
            if len(parts) != 3 or parts[1] not in FIELDS:
                continue
            code = int(parts[0][2:], 16)
            found = readings.setdefault(code, set())
            found.update(readings_of(parts[1], parts[2]))
    readings = {code: r for code, r in readings.items() if r}
    if len(readings) < 20000:
        sys.exit("pinyin_readings.py: only %d characters with readings in %s" % (len(readings), source))

    syllables = sorted({s for r in readings.values() for s in r})
    syllable_id = {s: i for i, s in enumerate(syllables)}
    sets = [()]
    set_id = {(): 0}
    codes = sorted(readings)
    code_sets = []
    for code in codes:
        key = tuple(sorted(syllable_id[s] for s in readings[code]))
        if key not in set_id:
            set_id[key] = len(sets)
            sets.append(key)
        code_sets.append(set_id[key])
    if len(sets) > 65535 or len(syllables) > 65535:
        sys.exit("pinyin_readings.py: too many reading sets for 16-bit numbers")

    def rows(values, per_line=16):
        values = list(values)
        return ",\n".join(
            "    " + ", ".join(str(v) for v in values[i:i + per_line]) for i in range(0, len(values), per_line))

    set_starts = [0]
    flat = []
    for key in sets:
        flat.extend(key)
        set_starts.append(len(flat))

    # Written beside the target and moved into place, so a stopped build leaves no half table.
    with open(target + ".part", "w", encoding="utf-8") as out:
        out.write("// Made by cmake/pinyin_readings.py from Unihan_Readings.txt; not edited by hand.\n")
        out.write('#include "core/platform/pinyin_readings_data.h"\n\n')
        out.write("namespace yz::pinyin_readings_data {\n\n")
        out.write("const char *const Syllables[] = {\n")
        out.write(",\n".join('    "%s"' % s for s in syllables))
        out.write("\n};\nconst int SyllableCount = %d;\n\n" % len(syllables))
        out.write("const unsigned short SetSyllables[] = {\n%s\n};\n" % rows(flat or [0]))
        out.write("const unsigned int SetStarts[] = {\n%s\n};\n" % rows(set_starts))
        out.write("const int SetCount = %d;\n\n" % len(sets))
        out.write("const unsigned int Codes[] = {\n%s\n};\n" % rows(codes, 10))
        out.write("const unsigned short CodeSets[] = {\n%s\n};\n" % rows(code_sets))
        out.write("const int CodeCount = %d;\n\n" % len(codes))
        out.write("} // namespace yz::pinyin_readings_data\n")
    os.replace(target + ".part", target)


if __name__ == "__main__":
    main()
