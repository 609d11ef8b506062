#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace yz::test {

// What a command-line tool of the program folder did: its exit code (-1 when it crashed or
// did not finish in time) and what it printed.
struct ToolRun {
    int code = -1;
    QString output;
};

inline ToolRun runTool(const QString &tool, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.start(tool, arguments);
    ToolRun run;
    if (!process.waitForFinished(timeoutMs))
        return run;
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    return run;
}

} // namespace yz::test
