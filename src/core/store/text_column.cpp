#include "core/store/text_column.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <limits>

namespace yz {

namespace {

// Large enough that a million rows need a few dozen blocks, small enough that the unused end
// of the last one does not matter.
constexpr size_t BlockUnits = size_t(1) << 20;

} // namespace

char16_t *TextColumn::room(size_t units)
{
    if (m_blocks.empty() || m_blocks.back().capacity - m_blocks.back().used < units) {
        Block block;
        block.capacity = std::max(BlockUnits, units);
        block.data.reset(new char16_t[block.capacity]);
        m_blocks.push_back(std::move(block));
    }
    Block &last = m_blocks.back();
    return last.data.get() + last.used;
}

void TextColumn::pushRow(const char16_t *begin, size_t size, bool isNull, qint64 value)
{
    m_begin.push_back(begin);
    m_size.push_back(static_cast<quint32>(size));
    m_null.push_back(isNull ? 1 : 0);
    // Values are kept only once a row has one: a column of answers needs none.
    if (value != 0 && !m_hasValues) {
        m_values.assign(m_begin.size() - 1, 0);
        m_hasValues = true;
    }
    if (m_hasValues)
        m_values.push_back(value);
}

bool TextColumn::append(QStringView text, bool isNull, qint64 value)
{
    const size_t size = static_cast<size_t>(text.size());
    if (size > std::numeric_limits<quint32>::max())
        return false;
    char16_t *out = room(size);
    if (size > 0)
        std::memcpy(out, text.utf16(), size * sizeof(char16_t));
    m_blocks.back().used += size;
    pushRow(out, size, isNull, value);
    return true;
}

bool TextColumn::appendUtf8(QByteArrayView utf8, bool isNull, qint64 value)
{
    // UTF-8 never needs more UTF-16 units than it has bytes.
    const size_t bytes = static_cast<size_t>(utf8.size());
    if (bytes > std::numeric_limits<quint32>::max())
        return false;
    char16_t *out = room(bytes);
    const auto *in = reinterpret_cast<const unsigned char *>(utf8.data());
    // Most stored text starts with, or is all, ASCII: that part is widened unit for byte.
    size_t ascii = 0;
    while (ascii < bytes && in[ascii] < 0x80) {
        out[ascii] = in[ascii];
        ++ascii;
    }
    size_t size = ascii;
    if (ascii < bytes) {
        // Stateless, so a broken sequence at the end of one text never reaches into the next;
        // an initial byte-order mark is kept as a character, as QString::fromUtf8 keeps it.
        QStringDecoder decoder(QStringConverter::Utf8,
                               QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        QChar *end = decoder.appendToBuffer(reinterpret_cast<QChar *>(out + ascii), utf8.sliced(qsizetype(ascii)));
        size = static_cast<size_t>(reinterpret_cast<char16_t *>(end) - out);
    }
    m_blocks.back().used += size;
    pushRow(out, size, isNull, value);
    return true;
}

bool TextColumn::replace(qsizetype row, QStringView text, bool isNull)
{
    const size_t size = static_cast<size_t>(text.size());
    if (size > std::numeric_limits<quint32>::max())
        return false;
    // The old text stays where it is: a reader may still be looking at it.
    char16_t *out = room(size);
    if (size > 0)
        std::memcpy(out, text.utf16(), size * sizeof(char16_t));
    m_blocks.back().used += size;
    const size_t index = static_cast<size_t>(row);
    m_begin[index] = out;
    m_size[index] = static_cast<quint32>(size);
    m_null[index] = isNull ? 1 : 0;
    return true;
}

void TextColumn::setValue(qsizetype row, qint64 value)
{
    if (!m_hasValues && value == 0)
        return;
    m_values.resize(m_begin.size(), 0);
    m_hasValues = true;
    m_values[static_cast<size_t>(row)] = value;
}

void TextColumn::reserveRows(qsizetype rows)
{
    m_begin.reserve(static_cast<size_t>(rows));
    m_size.reserve(static_cast<size_t>(rows));
    m_null.reserve(static_cast<size_t>(rows));
}

} // namespace yz
