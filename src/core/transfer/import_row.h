#pragma once

#include <QString>

namespace yz {

// One question as a workbook or an import file gives it: every cell as text, exactly as read.
// `picture` is what the file says about the picture (a path), not the picture itself.
struct ImportRow {
    QString id;
    QString question;
    QString answer;
    QString picture;
    QString initials;
};

// The five columns an import reads, by their names in the first row: "ID" (compared without
// case), "题目", "答案", "照片", "首拼音", each trimmed. The first three are required (only
// the spreadsheet paths that assign new IDs do without "ID").
namespace import_columns {

constexpr int Count = 5;
constexpr int Required = 3;
enum Field { Id, Question, Answer, Picture, Initials };

QString name(int field);
// The field a header cell names, or -1.
int fieldOfHeader(const QString &header);
QString &member(ImportRow &row, int field);

} // namespace import_columns

} // namespace yz
