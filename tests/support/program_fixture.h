#pragma once

#include "core/store/bank_password.h"
#include "core/store/question_bank.h"
#include "gui/app/program.h"
#include "gui/search/initials_list.h"
#include "support/fakes.h"
#include "support/temp_program_folder.h"

#include <QApplication>
#include <QTest>
#include <memory>

namespace yz::test {

// A program in a temporary program folder with doubles for the outside world. The bank is
// real; each test fills it the way it needs before start().
struct ProgramFixture {
    TempProgramFolder folder;
    ScriptedDialogs dialogs;
    RecordingShell shell;
    FixedClock clock;
    FakeClipboard clipboard;
    // What the program copies to; a test that needs the system clipboard points it there.
    Clipboard *programClipboard = &clipboard;
    std::unique_ptr<Program> program;

    QString bankFile() const { return QuestionBank::file(folder.folder()); }
    static QString password() { return QString::fromUtf16(DefaultBankPassword); }
    // The desktop of the test's user: a folder inside the program folder, made when needed.
    QString desktopDir() const { return folder.folder().file(QStringLiteral("desktop")); }

    // The program as start-up leaves it: the bank open and every record listed, the window
    // shown and active with the focus in the query box.
    Program &start()
    {
        program = std::make_unique<Program>(
            Services{folder.folder(), &dialogs, &shell, &clock, programClipboard, desktopDir()});
        program->endProcess = [] {};
        program->外部数据库1.open(bankFile(), password());
        program->results.resultScan();
        program->results.updateCountLabel();
        program->window.show();
        QApplication::setActiveWindow(&program->window);
        QApplication::processEvents();
        // The first activation's initials work runs beside the window; start-up ends with it.
        if (!QTest::qWaitFor([this] { return !program->initialsList->isRefreshing(); }, 30000))
            qWarning("the first activation's initials work did not end");
        return *program;
    }
};

} // namespace yz::test
