// Not a test: shows the main window as designed, widened to a given client size the way
// start-up fits it to the screen, for looking at it. With an output file it grabs the
// window into a PNG and quits; without one it stays open (for scripts/screenshot.sh).
//
//   show_main_window [WIDTHxHEIGHT] [output.png]

#include "gui/app/main_window.h"
#include "gui/widgets/clickable_label.h"

#include <QApplication>
#include <QLabel>
#include "gui/widgets/result_list_view.h"
#include <QPixmap>
#include <QPlainTextEdit>
#include <QStringListModel>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    QSize size(1920, 1080);
    if (args.size() > 1) {
        const QStringList parts = args.at(1).split(QLatin1Char('x'));
        if (parts.size() == 2)
            size = QSize(parts.at(0).toInt(), parts.at(1).toInt());
    }
    const QString output = args.size() > 2 ? args.at(2) : QString();

    yz::MainWindow window;
    // A little sample content, so that colours and fonts can be judged.
    auto *questions = new QStringListModel({QStringLiteral("下列哪一项是中国的首都？"),
                                            QStringLiteral("What is the capital of France?"),
                                            QStringLiteral("水的化学式是什么？")},
                                           &window);
    auto *answers = new QStringListModel(
        {QStringLiteral("北京"), QStringLiteral("Paris"), QStringLiteral("H2O")}, &window);
    window.列表框1->setModel(questions);
    window.列表框2->setModel(answers);
    window.列表框1->setCurrentIndex(questions->index(0));
    window.编辑框_题目->setPlainText(QStringLiteral("下列哪一项是中国的首都？"));
    window.编辑框_答案->setPlainText(QStringLiteral("北京"));
    window.标签2->setText(QStringLiteral(" 当前题目总共：3 条"));
    window.move(0, 0);
    window.resize(size);
    window.show();

    if (!output.isEmpty()) {
        QTimer::singleShot(500, &app, [&] {
            window.grab().save(output);
            app.quit();
        });
    }
    return QApplication::exec();
}
