#include "core/store/bank_mirror.h"

#include "core/store/like_pattern.h"

#include <QHash>

namespace yz {

namespace {

// A cut at the stored length can split a surrogate pair; what the bank keeps of half a pair
// is not known here.
bool hasLoneSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (ch.isSurrogate())
            return true;
    }
    return false;
}

template <typename ValueAt>
QList<int> matchingRows(const LikePattern &pattern, qsizetype rows, const std::vector<bool> &isNull,
                        ValueAt valueAt)
{
    QList<int> hits;
    for (qsizetype row = 0; row < rows; ++row) {
        if (!isNull[static_cast<size_t>(row)] && pattern.matches(valueAt(row)))
            hits.append(static_cast<int>(row));
    }
    return hits;
}

} // namespace

void MirrorColumns::appendInitials(QByteArrayView utf8, bool isNull)
{
    // Initials are ASCII almost always and then copy over byte for unit.
    const size_t size = static_cast<size_t>(utf8.size());
    const size_t at = initials.size();
    initials.resize(at + size);
    char16_t *out = initials.data() + at;
    bool ascii = true;
    for (size_t i = 0; i < size && ascii; ++i) {
        const auto byte = static_cast<unsigned char>(utf8[static_cast<qsizetype>(i)]);
        ascii = byte < 0x80;
        out[i] = byte;
    }
    if (!ascii) {
        initials.resize(at);
        const QString text = QString::fromUtf8(utf8);
        initials.append(reinterpret_cast<const char16_t *>(text.utf16()), static_cast<size_t>(text.size()));
    }
    initialsEnd.push_back(static_cast<qsizetype>(initials.size()));
    initialsNull.push_back(isNull);
}

void MirrorColumns::reserve(qsizetype rows)
{
    ids.reserve(rows);
    questions.reserve(rows);
    answers.reserve(rows);
    questionNull.reserve(static_cast<size_t>(rows));
    answerNull.reserve(static_cast<size_t>(rows));
    initialsEnd.reserve(static_cast<size_t>(rows));
    initialsNull.reserve(static_cast<size_t>(rows));
}

void BankMirror::load(MirrorColumns columns, ChangeStamp stamp, int likePatternLimit)
{
    const size_t rows = static_cast<size_t>(columns.ids.size());
    if (static_cast<size_t>(columns.questions.size()) != rows ||
        static_cast<size_t>(columns.answers.size()) != rows || columns.questionNull.size() != rows ||
        columns.answerNull.size() != rows || columns.initialsEnd.size() != rows ||
        columns.initialsNull.size() != rows || !stamp.isValid()) {
        invalidate();
        return;
    }
    m_columns = std::move(columns);
    m_stamp = stamp;
    m_likePatternLimit = likePatternLimit;
    m_loaded = true;
}

void BankMirror::invalidate()
{
    m_columns = MirrorColumns();
    m_stamp = ChangeStamp();
    m_loaded = false;
}

QStringView BankMirror::initials(qsizetype row) const
{
    const size_t index = static_cast<size_t>(row);
    const qsizetype begin = index == 0 ? 0 : m_columns.initialsEnd[index - 1];
    const qsizetype end = m_columns.initialsEnd[index];
    return QStringView(m_columns.initials.data() + begin, end - begin);
}

bool BankMirror::updateInitials(const QList<qint64> &ids, const QStringList &initials)
{
    if (!m_loaded)
        return false;
    const qsizetype named = std::min(ids.size(), initials.size());
    // The lists usually hold the records in the table's order, so rows are paired by walking
    // both together, and by ID only when a record is out of step.
    std::vector<qsizetype> source(static_cast<size_t>(rowCount()), -1);
    QHash<qint64, qsizetype> rowOfId;
    qsizetype inStep = 0;
    for (qsizetype i = 0; i < named; ++i) {
        const qint64 id = ids.at(i);
        qsizetype row = -1;
        if (inStep < rowCount() && m_columns.ids.at(inStep) == id) {
            row = inStep++;
        } else {
            if (rowOfId.isEmpty()) {
                rowOfId.reserve(rowCount());
                for (qsizetype r = 0; r < rowCount(); ++r)
                    rowOfId.insert(m_columns.ids.at(r), r);
            }
            row = rowOfId.value(id, -1);
        }
        if (row < 0)
            continue;
        if (hasLoneSurrogate(initials.at(i))) {
            invalidate();
            return false;
        }
        source[static_cast<size_t>(row)] = i;
    }

    std::u16string pool;
    pool.reserve(m_columns.initials.size());
    std::vector<qsizetype> ends;
    ends.reserve(source.size());
    for (size_t row = 0; row < source.size(); ++row) {
        if (source[row] >= 0) {
            const QString &text = initials.at(source[row]);
            pool.append(reinterpret_cast<const char16_t *>(text.utf16()), static_cast<size_t>(text.size()));
            m_columns.initialsNull[row] = false;
        } else {
            const QStringView kept = this->initials(static_cast<qsizetype>(row));
            pool.append(reinterpret_cast<const char16_t *>(kept.utf16()), static_cast<size_t>(kept.size()));
        }
        ends.push_back(static_cast<qsizetype>(pool.size()));
    }
    m_columns.initials = std::move(pool);
    m_columns.initialsEnd = std::move(ends);
    return true;
}

QList<int> BankMirror::match(SearchMode mode, QStringView text) const
{
    if (!m_loaded)
        return {};
    // The text exactly as the store hands it to the bank: '%' on both sides, in UTF-8. A
    // pattern over the bank's limit is refused there, so it finds nothing here either.
    const QByteArray bound = searchPattern(text.toString()).toUtf8();
    if (bound.size() > m_likePatternLimit)
        return {};
    const QString pattern = QString::fromUtf8(bound);
    const LikePattern like(QStringView(pattern).sliced(1, pattern.size() - 2));
    const qsizetype rows = rowCount();
    switch (mode) {
    case SearchMode::Pinyin:
        return matchingRows(like, rows, m_columns.initialsNull,
                            [this](qsizetype row) { return initials(row); });
    case SearchMode::AnswersOnly:
        return matchingRows(like, rows, m_columns.answerNull,
                            [this](qsizetype row) { return QStringView(m_columns.answers.at(row)); });
    case SearchMode::Question:
        break;
    }
    return matchingRows(like, rows, m_columns.questionNull,
                        [this](qsizetype row) { return QStringView(m_columns.questions.at(row)); });
}

} // namespace yz
