#pragma once

#include "core/transfer/workbook_reader.h"

#include <QByteArray>
#include <QString>

namespace yz {

// readWorkbook run in a process of its own, the `duqu` program: FreeXL, which reads .xls,
// crashes on some damaged workbooks, and such a file must cost the user a message, not the
// window. A reader that crashes, hangs past `timeoutMs` or cannot be started gives
// CannotOpen with the reason.
WorkbookRead readWorkbookApart(const QString &path, const QString &reader, int timeoutMs = 120000);

// The reader beside the running executable, or in the build tree when the running
// executable is a test or a benchmark.
QString workbookReaderProgram();

// What the reader writes to its output and readWorkbookApart reads back.
QByteArray encodeWorkbookRead(const WorkbookRead &read);
bool decodeWorkbookRead(const QByteArray &bytes, WorkbookRead *read);

} // namespace yz
