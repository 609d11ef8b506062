/*
 * Turns a UTF-8 text of question records, separated by blank lines, into a list. readSampleSource
 * fills one current record line by line, and finish checks it and appends it at each blank line
 * and once more at the end of the text. The record's line number doubles as its started flag, 0
 * meaning that nothing has been read yet. A failure stops the reading at once and leaves the
 * records appended so far in the list.
 */
#include "tools/ys/sample_source.h"

#include <QFile>

namespace yz::ys {

namespace {

bool finish(SampleQuestion &current, QList<SampleQuestion> *questions, QString *error)
{
    // Repeated, leading or trailing blank lines end up here and add no record.
    if (current.line == 0)
        return true;
    if (current.question.isEmpty() || current.answer.isEmpty()) {
        *error = QStringLiteral("第 %1 行的题目缺少 Q: 或 A:").arg(current.line);
        return false;
    }
    questions->append(current);
    current = SampleQuestion();
    return true;
}

} // namespace

bool readSampleSource(const QString &path, QList<SampleQuestion> *questions, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法读取 ") + path + QStringLiteral("：") + file.errorString();
        return false;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    SampleQuestion current;
    // Points into current, the field a continuation line extends; null when there is none, as
    // after a blank line or a P: line.
    QString *lastField = nullptr;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const int number = i + 1;
        // Tested before the blank line, so a comment inside a record neither ends it nor breaks a
        // continuation.
        if (line.startsWith(QLatin1Char('#')))
            continue;
        if (line.trimmed().isEmpty()) {
            if (!finish(current, questions, error))
                return false;
            lastField = nullptr;
            continue;
        }
        const QString tag = line.left(2);
        const QString rest = line.mid(2).startsWith(QLatin1Char(' ')) ? line.mid(3) : line.mid(2);
        if (tag == QStringLiteral("> ") || line == QStringLiteral(">")) {
            if (!lastField) {
                *error = QStringLiteral("第 %1 行：续行前没有 Q: 或 A:").arg(number);
                return false;
            }
            // A lone ">" appends just a line break, which is how a field gets an empty line, since
            // a truly blank one ends the record.
            lastField->append(QLatin1Char('\n') + line.mid(2));
            continue;
        }
        if (current.line == 0)
            current.line = number;
        if (tag == QStringLiteral("Q:")) {
            current.question = rest;
            lastField = &current.question;
        } else if (tag == QStringLiteral("A:")) {
            current.answer = rest;
            lastField = &current.answer;
        } else if (tag == QStringLiteral("P:")) {
            current.picture = rest.trimmed();
            lastField = nullptr;
        } else {
            *error = QStringLiteral("第 %1 行：无法识别的行").arg(number);
            return false;
        }
    }
    return finish(current, questions, error);
}

} // namespace yz::ys
