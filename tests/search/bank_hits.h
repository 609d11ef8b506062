#pragma once

#include "core/store/record_set.h"
#include "core/store/search_query.h"
#include "gui/app/program.h"

#include <QList>
#include <QString>

// What the lists show compared with what the bank's own LIKE finds.
namespace bank_hits {

inline QString column(yz::SearchMode mode)
{
    switch (mode) {
    case yz::SearchMode::Pinyin:
        return QStringLiteral("首拼音");
    case yz::SearchMode::AnswersOnly:
        return QStringLiteral("答案");
    case yz::SearchMode::Question:
        break;
    }
    return QStringLiteral("题目");
}

struct Hit {
    qint64 id;
    QString question, answer;
    bool operator==(const Hit &) const = default;
};

// The bank's rows for the pattern written into the statement as a literal, single quotes doubled.
inline QList<Hit> inBank(yz::Program &p, yz::SearchMode mode, QString text)
{
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    QList<Hit> hits;
    yz::RecordSet r = p.外部数据库1.query(QStringLiteral("select * from 考题信息 where ") + column(mode) +
                                          QStringLiteral(" like '%") + text + QStringLiteral("%'"));
    for (; r.hasRecord(); r.moveNext())
        hits.append({r.integer(1), r.text(2), r.text(3)});
    return hits;
}

// The bank's rows for a pinyin search by every reading: its statement, run on the bank.
inline QList<Hit> byReadingsInBank(yz::Program &p, const QString &text)
{
    QList<Hit> hits;
    yz::RecordSet r = p.外部数据库1.query(yz::readingSearchStatement(), {yz::searchPattern(text), text});
    for (; r.hasRecord(); r.moveNext())
        hits.append({r.integer(1), r.text(2), r.text(3)});
    return hits;
}

inline QList<Hit> listed(const yz::Program &p)
{
    QList<Hit> hits;
    for (int i = 0; i < p.lists.questions.rowCount(); ++i)
        hits.append({p.lists.questions.value(i), p.lists.questions.text(i), p.lists.answers.text(i)});
    return hits;
}

} // namespace bank_hits
