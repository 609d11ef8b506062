/*
 * Builds and queries a bitmap index that narrows a text search to the blocks of rows that may hold
 * every character wanted. A build passes over the column twice: the first pass counts units to
 * hand out slots, the second sets one bit per slot and block. Rows added later go through the same
 * slot map, and a query ANDs the bit words of its units' slots and joins neighbouring blocks into
 * ranges. Until a build completes, additions are ignored and queries return all rows.
 */
#include "core/store/unit_presence.h"

#include "core/store/text_column.h"

#include <algorithm>
#include <bit>
#include <thread>

namespace yz {

namespace {

// Below this many rows a second thread costs more than it saves.
constexpr qsizetype SplitRows = 20000;
// Rows between two looks at the stop flag; a multiple of 64 blocks, so that two threads that
// split the rows there never write the same word.
constexpr qsizetype StepRows = 64 * UnitPresence::RowsPerBlock;

// Runs `part(from, to)` over [0, rows), on two threads for large counts, split at a step.
template<typename Part>
void overHalves(qsizetype rows, Part part)
{
    if (rows < SplitRows || std::thread::hardware_concurrency() < 2) {
        part(0, rows);
        return;
    }
    // Rounds the split down to a whole step: 20000 rows give 10000 / 4096 = 2 steps, so the second
    // half starts at row 8192, which is block 128 and the first bit of word 2.
    const qsizetype middle = (rows / 2) / StepRows * StepRows;
    std::thread helper([&] { part(middle, rows); });
    part(0, middle);
    helper.join();
}

} // namespace

bool UnitPresence::build(const TextColumn &column, const std::atomic<bool> *stop)
{
    clear();
    const qsizetype rows = column.rowCount();
    auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };

    // How often each unit occurs: the frequent ones get slots of their own.
    std::vector<quint32> counts[2] = {std::vector<quint32>(0x10000), std::vector<quint32>(0x10000)};
    overHalves(rows, [&](qsizetype from, qsizetype to) {
        // Each half counts into its own table, so no lock is needed; an undivided run leaves the
        // second table at zero.
        std::vector<quint32> &count = counts[from == 0 ? 0 : 1];
        for (qsizetype row = from; row < to; ++row) {
            if ((row - from) % StepRows == 0 && stopped())
                return;
            if (column.isNull(row))
                continue;
            for (const QChar ch : column.view(row))
                ++count[folded(ch.unicode())];
        }
    });
    if (stopped())
        return false;
    std::vector<char16_t> seen;
    for (int unit = 0; unit < 0x10000; ++unit) {
        counts[0][static_cast<size_t>(unit)] += counts[1][static_cast<size_t>(unit)];
        if (counts[0][static_cast<size_t>(unit)] != 0)
            seen.push_back(static_cast<char16_t>(unit));
    }
    // Stable sorting keeps equally frequent units in ascending order, so the same column gets the
    // same slots each time.
    std::stable_sort(seen.begin(), seen.end(), [&](char16_t a, char16_t b) { return counts[0][a] > counts[0][b]; });
    const int own = static_cast<int>(std::min<size_t>(seen.size(), Slots - SharedSlots));
    m_slotCount = own + SharedSlots;
    m_slot.resize(0x10000);
    // Every unit starts in a shared slot, and the loop below moves the frequent ones out. With
    // 5000 distinct units `own` is 3968, so unit 0x4E00 (19968, a multiple of 128) starts in slot
    // 3968. Units absent at build time stay shared, which lets later rows bring them in.
    for (int unit = 0; unit < 0x10000; ++unit)
        m_slot[static_cast<size_t>(unit)] = static_cast<quint16>(own + unit % SharedSlots);
    for (int i = 0; i < own; ++i)
        m_slot[seen[static_cast<size_t>(i)]] = static_cast<quint16>(i);

    // Sized before the threads start, because setBit writes without growing anything.
    reserveBlocks((rows + RowsPerBlock - 1) / RowsPerBlock);
    overHalves(rows, [&](qsizetype from, qsizetype to) {
        for (qsizetype row = from; row < to; ++row) {
            if ((row - from) % StepRows == 0 && stopped())
                return;
            if (column.isNull(row))
                continue;
            const qsizetype block = row / RowsPerBlock;
            for (const QChar ch : column.view(row))
                setBit(m_slot[folded(ch.unicode())], block);
        }
    });
    // A half-filled index would lack bits and hide matching rows, so it is dropped whole.
    if (stopped()) {
        clear();
        return false;
    }
    m_built = true;
    return true;
}

void UnitPresence::clear()
{
    m_slot = {};
    m_slotCount = 0;
    m_bits = {};
    m_stride = 0;
    m_blocks = 0;
    m_built = false;
}

void UnitPresence::reserveBlocks(qsizetype blocks)
{
    const size_t words = static_cast<size_t>((blocks + 63) / 64);
    if (words > m_stride) {
        // Rows added one at a time after the build leave room for many before copying again;
        // the build itself takes exactly what it needs.
        const size_t stride = m_stride == 0 ? words : words + words / 8 + 1;
        // A new stride moves the words of every slot but the first, so each slot is copied across
        // while m_stride still holds the old spacing. Growing from 10 words to 11 gives 11 + 1 + 1
        // = 13.
        std::vector<quint64> bits(static_cast<size_t>(m_slotCount) * stride);
        for (int slot = 0; slot < m_slotCount && m_stride > 0; ++slot)
            std::copy_n(slotWords(slot), m_stride, bits.data() + static_cast<size_t>(slot) * stride);
        m_bits = std::move(bits);
        m_stride = stride;
    }
    m_blocks = std::max(m_blocks, blocks);
}

void UnitPresence::addRow(qsizetype row, QStringView text)
{
    if (!m_built)
        return;
    const qsizetype block = row / RowsPerBlock;
    reserveBlocks(block + 1);
    for (const QChar ch : text)
        setBit(m_slot[folded(ch.unicode())], block);
}

std::vector<std::pair<qsizetype, qsizetype>> UnitPresence::candidates(QStringView units, qsizetype rowCount) const
{
    std::vector<std::pair<qsizetype, qsizetype>> ranges;
    if (rowCount <= 0)
        return ranges;
    std::vector<int> wanted;
    if (m_built) {
        for (const QChar ch : units) {
            const int slot = m_slot[folded(ch.unicode())];
            if (std::find(wanted.begin(), wanted.end(), slot) == wanted.end())
                wanted.push_back(slot);
        }
    }
    // Nothing built, or no units asked for: no row can be ruled out.
    if (wanted.empty()) {
        ranges.emplace_back(0, rowCount);
        return ranges;
    }
    auto add = [&](qsizetype from, qsizetype to) {
        to = std::min(to, rowCount);
        if (from >= to)
            return;
        if (!ranges.empty() && ranges.back().second == from)
            ranges.back().second = to;
        else
            ranges.emplace_back(from, to);
    };
    const qsizetype coveredBlocks = std::min(m_blocks, (rowCount + RowsPerBlock - 1) / RowsPerBlock);
    const qsizetype words = (coveredBlocks + 63) / 64;
    for (qsizetype word = 0; word < words; ++word) {
        // A bit survives only where every wanted slot has it; clearing the lowest set bit then
        // walks the blocks in ascending order, which the joining in `add` relies on. Blocks 2 and
        // 3 give [128, 192), then [128, 256).
        quint64 all = ~quint64(0);
        for (const int slot : wanted)
            all &= slotWords(slot)[word];
        while (all != 0) {
            const qsizetype block = word * 64 + std::countr_zero(all);
            all &= all - 1;
            if (block < coveredBlocks)
                add(block * RowsPerBlock, (block + 1) * RowsPerBlock);
        }
    }
    // Rows no block covers yet are read as they are.
    add(coveredBlocks * RowsPerBlock, rowCount);
    return ranges;
}

qsizetype UnitPresence::bytes() const
{
    return static_cast<qsizetype>(m_bits.capacity() * sizeof(quint64) + m_slot.capacity() * sizeof(quint16));
}

} // namespace yz
