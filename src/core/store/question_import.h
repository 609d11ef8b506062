#pragma once

#include "core/store/statement_channel.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringView>
#include <memory>

namespace yz {

// Many questions stored in one transaction, each with the ID its file gives. A row the bank
// cannot take as it stands (its ID is not a usable key, or is taken) is skipped and counted;
// anything else that goes wrong undoes the whole batch, so a bank never keeps half a file.
class QuestionImport {
public:
    // The IDs a file may give: whole numbers from 1 to 2147483647, the range the bank's
    // keys have always had. Larger keys would leave no room for the IDs the bank assigns to
    // questions typed in later.
    static constexpr qint64 LargestId = 2147483647;
    // The key written as `text` (digits, spaces around them allowed), or 0 when it is none.
    static qint64 parseId(QStringView text);

    struct Counts {
        qint64 stored = 0;
        qint64 taken = 0; // the ID is in the bank already, or came earlier in the same file
        qint64 badId = 0; // empty, not a whole number, or out of range
        qint64 noQuestion = 0; // a row for a new ID without a question (addWithNewId)
        qint64 skipped() const { return taken + badId + noQuestion; }
    };

    // Starts the transaction; isValid() false (and error() why) when it cannot.
    explicit QuestionImport(StatementChannel &channel);
    // A batch never finished is undone.
    ~QuestionImport();
    QuestionImport(const QuestionImport &) = delete;
    QuestionImport &operator=(const QuestionImport &) = delete;

    bool isValid() const { return m_valid; }
    // Stores one question; its initials are computed from the question as every new question
    // gets them. False only when the batch failed (and has been undone); a skipped row is no
    // failure.
    bool add(QStringView idText, const QString &question, const QString &answer, const QByteArray &picture);
    // Stores one question under a new ID the bank assigns, for files that give none. A row
    // without a question is skipped and counted. False only when the batch failed.
    bool addWithNewId(const QString &question, const QString &answer, const QByteArray &picture);
    // Commits. False (and the batch undone) when the bank would not take it.
    bool finish();

    const Counts &counts() const { return m_counts; }
    QString error() const { return m_error; }

private:
    void undo();

    StatementChannel &m_channel;
    std::unique_ptr<RepeatedStatement> m_insert;
    std::unique_ptr<RepeatedStatement> m_insertNew;
    Counts m_counts;
    QSet<qint64> m_seen;
    QString m_error;
    bool m_valid = false;
};

} // namespace yz
