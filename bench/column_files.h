#pragma once

#include <QString>

namespace yz::bench {

// Plain UTF-8 copies of the searched columns of a generated bank, for text tools to search:
// one record per line in ID order, line breaks inside a text turned into spaces.

// The copy of `column` (题目, 答案 or 首拼音) in `folder`; empty for any other column.
QString columnFile(const QString &folder, const QString &column);

// Writes the copies that `folder` does not hold yet; existing ones are left as they are.
// A copy appears under its name only once it is complete.
bool writeMissingColumnFiles(const QString &bank, const QString &password, const QString &folder,
                             QString *error);

} // namespace yz::bench
