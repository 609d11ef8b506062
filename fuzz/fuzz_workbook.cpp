// The workbook reader on damaged and mutated .xls files: every file ends in one of the
// documented outcomes, with a cause for the user when it is not read, and a read sheet never
// hands over a cell longer than the reader's limit. FreeXL itself is not built with the
// sanitizers, so only what reaches our side is checked here.

#include "core/platform/files.h"
#include "core/transfer/workbook_reader.h"
#include "fuzz_input.h"

using namespace yz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::scratchFolder() + QStringLiteral("/book.xls");
    if (!writeWholeFile(path, fuzz::bytesOf(data, size)))
        fuzz::fail("cannot write the scratch file");
    const WorkbookRead read = readWorkbook(path);
    switch (read.status) {
    case WorkbookRead::Read:
        for (const ImportRow &row : read.rows) {
            for (const QString *cell : {&row.id, &row.question, &row.answer, &row.picture, &row.initials}) {
                if (cell->size() > 2 * 4000)
                    fuzz::fail("a cell over the reader's limit was handed over");
            }
        }
        break;
    case WorkbookRead::MissingColumns:
        if (read.missingColumns.isEmpty() || read.cause.isEmpty())
            fuzz::fail("missing columns without their names or a cause");
        break;
    case WorkbookRead::CannotOpen:
    case WorkbookRead::NoSheet:
        if (read.cause.isEmpty())
            fuzz::fail("a workbook not read without a cause");
        break;
    default:
        fuzz::fail("an outcome the reader does not document");
    }
    return 0;
}
