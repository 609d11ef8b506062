/*
 * Maps the import columns between field numbers, header names and ImportRow members, with any
 * number outside the first four treated as the initials column.
 */
#include "core/transfer/import_row.h"

namespace yz::import_columns {

QString name(int field)
{
    switch (field) {
    case Id: return QStringLiteral("ID");
    case Question: return QStringLiteral("题目");
    case Answer: return QStringLiteral("答案");
    case Picture: return QStringLiteral("照片");
    default: return QStringLiteral("首拼音");
    }
}

int fieldOfHeader(const QString &header)
{
    const QString trimmed = header.trimmed();
    if (trimmed.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
        return Id;
    // Starts after Id, which was matched without case above; these names must match exactly, and
    // an unknown header falls through to -1.
    for (int field = Question; field < Count; ++field) {
        if (trimmed == name(field))
            return field;
    }
    return -1;
}

QString &member(ImportRow &row, int field)
{
    switch (field) {
    case Id: return row.id;
    case Question: return row.question;
    case Answer: return row.answer;
    case Picture: return row.picture;
    default: return row.initials;
    }
}

} // namespace yz::import_columns
