/*
 * Finds records whose questions are equal once case, width, spaces and punctuation are set aside.
 * A QuestionSource supplies the records through index-based callbacks, filled either from the
 * mirror's columns or from a query on the bank. The search hashes every folded question, sorts the
 * hashes so that equal ones lie together, and builds the folded text only for those runs. The hash
 * and the text use the same fold, so equal folded texts cannot end up in different runs.
 */
#include "core/store/duplicate_questions.h"

#include "core/store/bank_mirror.h"
#include "core/store/record_set.h"
#include "core/store/statement_channel.h"

#include <algorithm>
#include <array>
#include <memory>
#include <thread>

namespace yz {

namespace {

// For each ASCII character: what it folds to, or 0 when it is left out.
constexpr std::array<char16_t, 128> asciiFolds()
{
    // Value-initialised to zeros, so a character that no branch below names is left out.
    std::array<char16_t, 128> fold{};
    for (char16_t c = 0; c < 128; ++c) {
        if ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z'))
            fold[c] = c;
        else if (c >= u'A' && c <= u'Z')
            fold[c] = char16_t(c - u'A' + u'a');
        // The ASCII symbols (Unicode S*) stay; punctuation (P*), spaces and controls go.
        else if (c == u'$' || c == u'+' || c == u'<' || c == u'=' || c == u'>' || c == u'^' || c == u'`' ||
                 c == u'|' || c == u'~')
            fold[c] = c;
    }
    return fold;
}
constexpr std::array<char16_t, 128> AsciiFold = asciiFolds();

// The folded character, or 0 when it is left out.
inline char16_t fold(char16_t c)
{
    if (c < 0x80)
        return AsciiFold[c];
    if (c >= 0x4E00 && c <= 0x9FFF) // the common ideographs, most of every Chinese question
        return c;
    // Full-width forms lie 0xFEE0 above their ASCII twins and share their table: U+FF21 gives
    // 0x41, 'A', which folds to 'a'.
    if (c >= 0xFF01 && c <= 0xFF5E)
        return AsciiFold[c - 0xFEE0];
    if (c == 0x3000)
        return 0;
    // Surrogate halves are in none of these categories, so characters beyond U+FFFF pass through
    // unit by unit.
    if (QChar::isPunct(c) || QChar::isSpace(c) || QChar::category(char32_t(c)) == QChar::Other_Format)
        return 0;
    return c;
}

quint64 normalizedHash(QStringView text)
{
    // FNV-1a over the folded characters; equal hashes are compared in full afterwards.
    quint64 hash = 0xcbf29ce484222325ull;
    bool any = false;
    for (const QChar ch : text) {
        const char16_t c = fold(ch.unicode());
        if (c == 0)
            continue;
        any = true;
        hash = (hash ^ c) * 0x100000001b3ull;
    }
    // Nothing left: no question to compare (0 marks it).
    return any ? (hash | 1) : 0;
}

} // namespace

// "1＋1 = ?" becomes "1+1=": the wide plus is narrowed and kept as a symbol, the spaces and the
// question mark go.
QString normalizedQuestion(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        if (const char16_t c = fold(ch.unicode()))
            out.append(QChar(c));
    }
    return out;
}

QList<DuplicateGroup> findDuplicateQuestions(const QuestionSource &source)
{
    const qsizetype count = source.count;
    struct Keyed {
        quint64 hash;
        qsizetype index;
    };
    std::vector<Keyed> keyed(static_cast<size_t>(count));
    // The hashing is the bulk of the work; two threads halve it on a large bank.
    const auto hashRange = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i)
            keyed[size_t(i)] = {normalizedHash(source.question(i)), i};
    };
    if (count >= 100000) {
        // Both threads call source.question at once, so that callback must bear concurrent reads.
        // Each writes only its own slots of the presized vector: with 100001 records, 0 to 49999
        // here and 50000 to 100000 on the second.
        std::thread second(hashRange, count / 2, count);
        hashRange(0, count / 2);
        second.join();
    } else {
        hashRange(0, count);
    }
    // Questions made up of nothing but punctuation or spaces would otherwise all form one group.
    std::erase_if(keyed, [](const Keyed &k) { return k.hash == 0; });
    std::sort(keyed.begin(), keyed.end(),
              [](const Keyed &a, const Keyed &b) { return a.hash != b.hash ? a.hash < b.hash : a.index < b.index; });

    // Groups as lists of indices, each in table order.
    std::vector<std::vector<qsizetype>> groups;
    for (size_t run = 0; run < keyed.size();) {
        size_t end = run + 1;
        while (end < keyed.size() && keyed[end].hash == keyed[run].hash)
            ++end;
        if (end - run >= 2) {
            // Equal hashes almost always mean equal questions; a collision splits the run.
            std::vector<std::pair<QString, qsizetype>> members;
            for (size_t k = run; k < end; ++k)
                members.emplace_back(normalizedQuestion(source.question(keyed[k].index)), keyed[k].index);
            // If records 0, 3, 5 and 8 share a hash but 0 and 5 hold one text and 3 and 8 another,
            // sorting by text yields the groups {0, 5} and {3, 8}. A text held by one record gives
            // no group.
            std::stable_sort(members.begin(), members.end(),
                             [](const auto &a, const auto &b) { return a.first < b.first; });
            for (size_t m = 0; m < members.size();) {
                size_t same = m + 1;
                while (same < members.size() && members[same].first == members[m].first)
                    ++same;
                if (same - m >= 2) {
                    std::vector<qsizetype> group;
                    for (size_t k = m; k < same; ++k)
                        group.push_back(members[k].second);
                    std::sort(group.begin(), group.end());
                    groups.push_back(std::move(group));
                }
                m = same;
            }
        }
        run = end;
    }
    // Groups were found in hash order; this puts them in the order of their first records. Each
    // has at least two members, so front() exists.
    std::sort(groups.begin(), groups.end(), [](const auto &a, const auto &b) { return a.front() < b.front(); });

    QList<DuplicateGroup> result;
    result.reserve(qsizetype(groups.size()));
    for (const std::vector<qsizetype> &group : groups) {
        DuplicateGroup out;
        QString firstAnswer;
        for (size_t k = 0; k < group.size(); ++k) {
            const qsizetype i = group[k];
            const QStringView answer = source.answer(i);
            out.records.append({source.id(i), source.question(i).toString(), answer.toString()});
            // Answers are compared folded too, so "A。" and "ａ" count as the same, while the group
            // still shows them as stored.
            const QString folded = normalizedQuestion(answer);
            if (k == 0)
                firstAnswer = folded;
            else if (folded != firstAnswer)
                out.answersDiffer = true;
        }
        result.append(std::move(out));
    }
    return result;
}

QuestionSource mirrorSource(const BankMirror &mirror)
{
    // Source indexes count present rows only, and this list maps them to mirror rows: with row 1
    // gone, index 1 means row 2. The callbacks share ownership of the list and columns, but that
    // doesn't stop the mirror from changing the columns; BankMirror::hold does.
    auto rows = std::make_shared<std::vector<int>>(mirror.presentRows());
    QuestionSource source;
    source.count = qsizetype(rows->size());
    const SharedColumn questions = mirror.questionColumn();
    const SharedColumn answers = mirror.answerColumn();
    source.id = [rows, questions](qsizetype i) { return questions->value((*rows)[size_t(i)]); };
    source.question = [rows, questions](qsizetype i) { return questions->view((*rows)[size_t(i)]); };
    source.answer = [rows, answers](qsizetype i) { return answers->view((*rows)[size_t(i)]); };
    return source;
}

bool readQuestionSource(StatementChannel &channel, QuestionSource *source, QString *error)
{
    struct Copy {
        std::vector<qint64> ids;
        QStringList questions;
        QStringList answers;
    };
    // The callbacks return views into these lists, so each shares ownership of the copy, which
    // stays unchanged once they are set.
    auto copy = std::make_shared<Copy>();
    RecordSet records = channel.query(QStringLiteral("select ID, 题目, 答案 from 考题信息"));
    if (!records.isValid()) {
        *error = channel.lastError();
        return false;
    }
    for (; records.hasRecord(); records.moveNext()) {
        copy->ids.push_back(records.integer(1));
        copy->questions.append(records.text(2));
        copy->answers.append(records.text(3));
    }
    // The loop also ends when reading fails midway, so the error is checked before the source is
    // touched; on false, *source is as the caller left it.
    if (!records.error().isEmpty()) {
        *error = records.error();
        return false;
    }
    records.close();
    source->count = copy->questions.size();
    source->id = [copy](qsizetype i) { return copy->ids[size_t(i)]; };
    source->question = [copy](qsizetype i) { return QStringView(copy->questions.at(i)); };
    source->answer = [copy](qsizetype i) { return QStringView(copy->answers.at(i)); };
    return true;
}

} // namespace yz
