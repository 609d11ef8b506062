#pragma once

#include <QRandomGenerator>
#include <QString>

namespace yz::bench {

// Patterns the generated banks are built around: a rare phrase in about one question in
// ten thousand (with a rare answer phrase on the same records), and common phrases that most
// questions and answers share.
struct BenchPatterns {
    static QString rareQuestion() { return QStringLiteral("量子纠缠"); }
    static QString rareInitials() { return QStringLiteral("lzjc"); }
    static QString rareAnswer() { return QStringLiteral("光合作用"); }
    static QString commonQuestion() { return QStringLiteral("正确"); }
    static QString commonInitials() { return QStringLiteral("zq"); }
    static QString commonAnswer() { return QStringLiteral("答案"); }
};

// Writes a new bank of `count` records to `file` (which must not exist yet): questions of
// 10 to 80 characters, mostly Chinese with ASCII terms and digits, answers of 2 to 60
// characters, a small JPEG picture on one record in a hundred, and the stored pinyin
// initials of every question. Same count, same bank.
bool generateBank(const QString &file, const QString &password, int count, QString *error);

// A question made the way generateBank makes record `index`'s (0-based), for benchmarks that
// keep the texts in memory only.
QString generatedQuestion(QRandomGenerator &random, int index);

} // namespace yz::bench
