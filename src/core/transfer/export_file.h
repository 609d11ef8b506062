#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

namespace yz {

// One exported question: "题目：", "答案：" and "首拼音：" lines and an empty line, each
// ended by CR LF, in GBK; a character GBK lacks is kept in its GB18030 form. Texts go out
// as they are, so one with line breaks spreads over several lines.
QByteArray exportBlock(const QString &question, const QString &answer, const QString &initials);

// Writes one block per question, in order, to `path`: the file is replaced as a whole once
// every byte is on disk, so a failed export leaves any earlier file as it was. `answers`
// and `initials` run row for row with `questions`. False with *error saying why.
bool writeExport(const QString &path, const QStringList &questions, const QStringList &answers,
                 const QStringList &initials, QString *error);

// The same for rows read one at a time: each function gives a row's text (empty past the
// end of what it holds), so the lists need no copy of their texts.
struct ExportRows {
    qsizetype count = 0;
    std::function<QStringView(qsizetype)> question;
    std::function<QStringView(qsizetype)> answer;
    std::function<QStringView(qsizetype)> initials;
};
bool writeExport(const QString &path, const ExportRows &rows, QString *error);

} // namespace yz
