#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

namespace yz {

// The texts of many rows, each with an optional integer value (a record's ID), kept in a few
// large blocks of UTF-16 instead of one string object per row: a million rows cost a few
// dozen allocations. A text, once written, never moves and is never overwritten while the
// column lives (a changed row gets its new text written anew), so views of rows stay valid
// for whoever holds the column, on any thread, while rows are added or changed.
class TextColumn {
public:
    TextColumn() = default;
    TextColumn(const TextColumn &) = delete;
    TextColumn &operator=(const TextColumn &) = delete;

    qsizetype rowCount() const { return static_cast<qsizetype>(m_begin.size()); }
    QStringView view(qsizetype row) const
    {
        return QStringView(m_begin[static_cast<size_t>(row)], m_size[static_cast<size_t>(row)]);
    }
    bool isNull(qsizetype row) const { return (m_flags[static_cast<size_t>(row)] & NullFlag) != 0; }
    // The text as the bank's LIKE reads it: SQLite's pattern matching stops at the first
    // U+0000, so whatever follows one is never searched.
    QStringView likeView(qsizetype row) const
    {
        const QStringView text = view(row);
        return (m_flags[static_cast<size_t>(row)] & ZeroFlag) ? text.first(text.indexOf(QChar(0))) : text;
    }
    // A NULL column reads as a null string, as it does from a record.
    QString text(qsizetype row) const { return isNull(row) ? QString() : view(row).toString(); }
    qint64 value(qsizetype row) const
    {
        return static_cast<size_t>(row) < m_values.size() ? m_values[static_cast<size_t>(row)] : 0;
    }
    // The place of a row's text and its length, for readers that copy the layout.
    const std::vector<const char16_t *> &begins() const { return m_begin; }
    const std::vector<quint32> &sizes() const { return m_size; }
    // Per row: NullFlag, ZeroFlag (the text holds a U+0000), or 0 for a plain text.
    const std::vector<quint8> &flags() const { return m_flags; }
    static constexpr quint8 NullFlag = 1;
    static constexpr quint8 ZeroFlag = 2;

    // False when the text cannot be held (longer than 4 GiB units).
    bool append(QStringView text, bool isNull, qint64 value = 0);
    // The same from UTF-8 as the store hands it over, decoded as QString::fromUtf8 does.
    bool appendUtf8(QByteArrayView utf8, bool isNull, qint64 value = 0);
    bool replace(qsizetype row, QStringView text, bool isNull);
    // Row `row` of `source` (its text, NULL and value) as this column's next row, without a
    // copy of the text: this column keeps `source` alive as long as it lives.
    void appendShared(const std::shared_ptr<const TextColumn> &source, qsizetype row);
    void reserveRows(qsizetype rows);

private:
    // Room for `units` more units at the end of the last block, in a new block if needed.
    char16_t *room(size_t units);
    // Copies the text to the end of the last block; where it now lies.
    const char16_t *write(QStringView text);
    void pushRow(const char16_t *begin, size_t size, quint8 flags, qint64 value);
    static quint8 flagsOf(QStringView text, bool isNull);

    struct FreeBlock {
        void operator()(char16_t *data) const;
    };
    struct Block {
        std::unique_ptr<char16_t, FreeBlock> data;
        size_t used = 0;
        size_t capacity = 0;
    };
    std::vector<Block> m_blocks;
    std::vector<const char16_t *> m_begin;
    std::vector<quint32> m_size;
    // Per row: NULL, and whether the text holds a U+0000.
    std::vector<quint8> m_flags;
    std::vector<qint64> m_values;
    bool m_hasValues = false;
    // Columns whose texts some rows share.
    std::vector<std::shared_ptr<const TextColumn>> m_sources;
};

using SharedColumn = std::shared_ptr<TextColumn>;
// Row numbers into a column, shared between the lists and the search that found them.
using SharedRows = std::shared_ptr<const std::vector<int>>;

} // namespace yz
