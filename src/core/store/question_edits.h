#pragma once

#include <QByteArray>
#include <QString>

namespace yz {

class BankMirror;
class StatementChannel;

// The three changes the editing windows make to the bank. Every text and the picture go in
// as bound parameters, so whatever the user typed is stored exactly and never becomes part
// of a statement. A question gets its pinyin initials in the same statement, so a search by
// initials finds a new or changed question at once, not only after the next start.
namespace QuestionEdits {

QString initialsOf(const QString &question);

// Each change is also told to `mirror` when one is given, so it stays current without
// reading the bank again (it is left behind when anything else changed the bank meanwhile).

// A new record; the bank assigns its ID. True when the record was stored.
bool insert(StatementChannel &channel, const QString &question, const QString &answer,
            const QByteArray &picture, BankMirror *mirror = nullptr);

// Rewrites question, answer, picture and initials of one record. True only when a record
// with that ID was there and was changed.
bool update(StatementChannel &channel, qint64 id, const QString &question, const QString &answer,
            const QByteArray &picture, BankMirror *mirror = nullptr);

// True only when a record with that ID was there and is gone.
bool remove(StatementChannel &channel, qint64 id, BankMirror *mirror = nullptr);

} // namespace QuestionEdits

} // namespace yz
