// The workbook reader: reads one Excel 97-2003 workbook and writes what it found to its
// output for the program, which runs it apart so that a workbook that crashes the reading
// library costs only this process.
//
//   duqu FILE

#include "core/transfer/workbook_process.h"

#include <QCoreApplication>
#include <QFile>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2)
        return 2;
    const QByteArray bytes = yz::encodeWorkbookRead(yz::readWorkbook(args.at(1)));
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush())
        return 1;
    return 0;
}
