#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <functional>
#include <vector>

namespace yz {

class BankMirror;
class StatementChannel;

// The form two questions are compared in when duplicates are looked for: full-width ASCII
// (U+FF01-U+FF5E) and the ideographic space folded to their plain forms, A-Z to a-z, and
// every space, punctuation mark (Unicode P*) and invisible format character (Cf) left out.
// Letters, digits, symbols (+ = < > ...) and all other characters stay as they are.
QString normalizedQuestion(QStringView text);

struct DuplicateRecord {
    qint64 id = 0;
    QString question;
    QString answer;
};

// Records whose questions are equal in normalizedQuestion's form, in the table's order.
struct DuplicateGroup {
    QList<DuplicateRecord> records;
    // The answers are not all the same (compared in the same normalised form).
    bool answersDiffer = false;
};

// The questions to look through: `count` records reached by index.
struct QuestionSource {
    qsizetype count = 0;
    std::function<qint64(qsizetype)> id;
    std::function<QStringView(qsizetype)> question;
    std::function<QStringView(qsizetype)> answer;
};

// Every group of two or more records with the same normalised question, ordered by where
// its first record stands; questions that normalise to nothing (blank, only punctuation)
// form no group.
QList<DuplicateGroup> findDuplicateQuestions(const QuestionSource &source);

// The present records of a loaded mirror as a source; the mirror must outlive it and stay
// unchanged while it is used.
QuestionSource mirrorSource(const BankMirror &mirror);

// ID, question and answer of every record, read from the bank; the source owns its copy.
// False (and `error` why) when the bank could not be read to its end.
bool readQuestionSource(StatementChannel &channel, QuestionSource *source, QString *error);

} // namespace yz
