#include "core/store/text_column.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace yz {

namespace {

// Large enough that a million rows need a few dozen blocks, small enough that the unused end
// of the last one does not matter. A block is one huge page where the system offers them:
// touching a million small pages for the first time costs more than decoding the text.
constexpr size_t BlockBytes = size_t(2) << 20;
constexpr size_t BlockUnits = BlockBytes / sizeof(char16_t);
constexpr size_t SmallBlockUnits = 4096;

char16_t *allocateBlock(size_t units)
{
    if (units < BlockUnits) {
        auto *small = static_cast<char16_t *>(std::malloc(units * sizeof(char16_t)));
        if (!small)
            throw std::bad_alloc();
        return small;
    }
    const size_t bytes = (units * sizeof(char16_t) + BlockBytes - 1) / BlockBytes * BlockBytes;
    void *memory = std::aligned_alloc(BlockBytes, bytes);
    if (!memory)
        throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
    madvise(memory, bytes, MADV_HUGEPAGE);
#endif
    return static_cast<char16_t *>(memory);
}

} // namespace

void TextColumn::FreeBlock::operator()(char16_t *data) const
{
    std::free(data);
}

char16_t *TextColumn::room(size_t units)
{
    if (m_blocks.empty() || m_blocks.back().capacity - m_blocks.back().used < units) {
        Block block;
        // Small columns start small; from the second block on every block is full size.
        const size_t wanted = m_blocks.empty() ? SmallBlockUnits : BlockUnits;
        block.capacity = std::max(wanted, units);
        block.data.reset(allocateBlock(block.capacity));
        m_blocks.push_back(std::move(block));
    }
    Block &last = m_blocks.back();
    return last.data.get() + last.used;
}

quint8 TextColumn::flagsOf(QStringView text, bool isNull)
{
    return static_cast<quint8>((isNull ? NullFlag : 0) | (text.contains(QChar(0)) ? ZeroFlag : 0));
}

void TextColumn::pushRow(const char16_t *begin, size_t size, quint8 flags, qint64 value)
{
    m_begin.push_back(begin);
    m_size.push_back(static_cast<quint32>(size));
    m_flags.push_back(flags);
    // Values are kept only once a row has one: a column of answers needs none.
    if (value != 0 && !m_hasValues) {
        m_values.assign(m_begin.size() - 1, 0);
        m_hasValues = true;
    }
    if (m_hasValues)
        m_values.push_back(value);
}

const char16_t *TextColumn::write(QStringView text)
{
    const size_t size = static_cast<size_t>(text.size());
    char16_t *out = room(size);
    if (size > 0)
        std::memcpy(out, text.utf16(), size * sizeof(char16_t));
    m_blocks.back().used += size;
    return out;
}

bool TextColumn::append(QStringView text, bool isNull, qint64 value)
{
    const size_t size = static_cast<size_t>(text.size());
    if (size > std::numeric_limits<quint32>::max())
        return false;
    pushRow(write(text), size, flagsOf(text, isNull), value);
    return true;
}

namespace {

// Decodes well-formed UTF-8 into `out` and returns the units written, or -1 at the first
// byte that is not part of a well-formed sequence (those texts go the slow, exact way).
qsizetype decodeWellFormed(const unsigned char *in, size_t size, char16_t *out)
{
    const unsigned char *p = in;
    const unsigned char *const end = in + size;
    char16_t *const start = out;
    auto isContinuation = [](unsigned byte) { return (byte & 0xC0) == 0x80; };
    while (p < end) {
        // Runs of ASCII go eight bytes at a time.
        while (end - p >= 8) {
            quint64 eight;
            std::memcpy(&eight, p, sizeof eight);
            if (eight & 0x8080808080808080ULL)
                break;
            for (int k = 0; k < 8; ++k)
                out[k] = p[k];
            out += 8;
            p += 8;
        }
        if (p == end)
            break;
        const unsigned byte = *p;
        if (byte < 0x80) {
            *out++ = static_cast<char16_t>(byte);
            ++p;
        } else if ((byte & 0xF0) == 0xE0) {
            // Most of a Chinese bank: three bytes, one unit.
            if (end - p < 3 || !isContinuation(p[1]) || !isContinuation(p[2]))
                return -1;
            const unsigned code = ((byte & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
            // Overlong forms and surrogates are not well formed.
            if (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))
                return -1;
            *out++ = static_cast<char16_t>(code);
            p += 3;
        } else if (byte >= 0xC2 && byte <= 0xDF) {
            if (end - p < 2 || !isContinuation(p[1]))
                return -1;
            *out++ = static_cast<char16_t>(((byte & 0x1Fu) << 6) | (p[1] & 0x3Fu));
            p += 2;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            if (end - p < 4 || !isContinuation(p[1]) || !isContinuation(p[2]) || !isContinuation(p[3]))
                return -1;
            const unsigned code = ((byte & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) |
                                  (p[3] & 0x3Fu);
            if (code < 0x10000 || code > 0x10FFFF)
                return -1;
            *out++ = static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
            p += 4;
        } else {
            return -1;
        }
    }
    return out - start;
}

} // namespace

bool TextColumn::appendUtf8(QByteArrayView utf8, bool isNull, qint64 value)
{
    // UTF-8 never needs more UTF-16 units than it has bytes.
    const size_t bytes = static_cast<size_t>(utf8.size());
    if (bytes > std::numeric_limits<quint32>::max())
        return false;
    char16_t *out = room(bytes);
    const auto *in = reinterpret_cast<const unsigned char *>(utf8.data());
    // A leading byte-order mark is dropped, as QString::fromUtf8 drops it: every other reader
    // of the bank shows the text that way.
    const size_t mark = bytes >= 3 && in[0] == 0xEF && in[1] == 0xBB && in[2] == 0xBF ? 3 : 0;
    qsizetype size = decodeWellFormed(in + mark, bytes - mark, out);
    if (size < 0) {
        // Broken sequences are replaced exactly as QString::fromUtf8 replaces them.
        const QString decoded = QString::fromUtf8(utf8);
        size = decoded.size();
        std::memcpy(out, decoded.utf16(), static_cast<size_t>(size) * sizeof(char16_t));
    }
    m_blocks.back().used += static_cast<size_t>(size);
    // A zero byte is U+0000 and nothing else in UTF-8, and no replacement makes one.
    const bool zero = bytes > 0 && std::memchr(in, 0, bytes) != nullptr;
    pushRow(out, static_cast<size_t>(size), static_cast<quint8>((isNull ? NullFlag : 0) | (zero ? ZeroFlag : 0)),
            value);
    return true;
}

bool TextColumn::replace(qsizetype row, QStringView text, bool isNull)
{
    const size_t size = static_cast<size_t>(text.size());
    if (size > std::numeric_limits<quint32>::max())
        return false;
    // The old text stays where it is: a reader may still be looking at it.
    const size_t index = static_cast<size_t>(row);
    m_begin[index] = write(text);
    m_size[index] = static_cast<quint32>(size);
    m_flags[index] = flagsOf(text, isNull);
    return true;
}


void TextColumn::appendShared(const std::shared_ptr<const TextColumn> &source, qsizetype row)
{
    if (m_sources.empty() || m_sources.back() != source)
        m_sources.push_back(source);
    const auto r = static_cast<size_t>(row);
    pushRow(source->m_begin[r], source->m_size[r], source->m_flags[r], source->value(row));
}

void TextColumn::reserveRows(qsizetype rows)
{
    m_begin.reserve(static_cast<size_t>(rows));
    m_size.reserve(static_cast<size_t>(rows));
    m_flags.reserve(static_cast<size_t>(rows));
}

} // namespace yz
