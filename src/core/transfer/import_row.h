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

} // namespace yz
