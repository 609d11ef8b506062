#pragma once

#include <QStringView>
#include <QtGlobal>
#include <atomic>
#include <utility>
#include <vector>

namespace yz {

class TextColumn;

// Which stretches of rows of a text column hold each UTF-16 unit. A search for a text can only
// find it in rows holding every unit of it, so the stretches lacking one are never read: a
// question with four uncommon characters leaves a few percent of the column to scan.
//
// Rows are taken in blocks of RowsPerBlock. Each unit has a slot with one bit per block, set
// when a row of the block held the unit at some time (a changed row adds its new units and
// keeps the old bits: the answer may be too wide, never too narrow). The most frequent units
// of the column at build time have slots of their own; the others share a few slots. ASCII
// letters are kept in lower case, as the bank's LIKE compares them.
class UnitPresence {
public:
    static constexpr qsizetype RowsPerBlock = 64;

    // Built from every row of `column`; `stop`, when set, ends the build early (false).
    bool build(const TextColumn &column, const std::atomic<bool> *stop = nullptr);
    void clear();
    bool isBuilt() const { return m_built; }

    // Row `row` now holds `text` (rows past the last one add blocks).
    void addRow(qsizetype row, QStringView text);

    // The stretches [from, to) of rows below `rowCount` that may hold every unit of `units`, in
    // order; the whole of [0, rowCount) when nothing is built. Units are compared as the bank's
    // LIKE does (A-Z as a-z).
    std::vector<std::pair<qsizetype, qsizetype>> candidates(QStringView units, qsizetype rowCount) const;

    qsizetype bytes() const;

private:
    static constexpr int Slots = 4096;
    static constexpr int SharedSlots = 128;

    static char16_t folded(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? char16_t(unit + 32) : unit; }
    quint64 *slotWords(int slot) { return m_bits.data() + static_cast<size_t>(slot) * m_stride; }
    const quint64 *slotWords(int slot) const { return m_bits.data() + static_cast<size_t>(slot) * m_stride; }
    void setBit(int slot, qsizetype block) { slotWords(slot)[block / 64] |= quint64(1) << (block % 64); }
    // Room for `blocks` blocks in every slot.
    void reserveBlocks(qsizetype blocks);

    // Unit -> slot.
    std::vector<quint16> m_slot;
    int m_slotCount = 0;
    // Slot-major: slot s holds words [s * m_stride, (s + 1) * m_stride).
    std::vector<quint64> m_bits;
    size_t m_stride = 0;
    qsizetype m_blocks = 0;
    bool m_built = false;
};

} // namespace yz
