#include "core/platform/files.h"
#include "gui/platform/desktop_shell.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace yz;

class TestSpeechRouting : public QObject {
    Q_OBJECT

private slots:
    // A speech script goes to the speech host, its path one argument however it is spelled.
    void scriptGoesToTheHost_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("lower case") << QStringLiteral("timu.vbs");
        QTest::newRow("upper case, space and Chinese") << QStringLiteral("读 题 \"一\".VBS");
    }
    void scriptGoesToTheHost()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString record = dir.filePath(QStringLiteral("host-ran"));
        const QString host = dir.filePath(QStringLiteral("host"));
        // Written to a side file and then renamed, so the test never reads half a record.
        const QByteArray hostText = "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + record.toUtf8() +
                                    ".part' && mv '" + record.toUtf8() + ".part' '" + record.toUtf8() + "'\n";
        QVERIFY(writeWholeFile(host, hostText));
        QVERIFY(QFile::setPermissions(host, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QString script = dir.filePath(name);
        DesktopShell shell(host);

        QVERIFY(shell.openDocument(script));

        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(record), 20000);
        QCOMPARE(QString::fromUtf8(readWholeFile(record)), QStringLiteral("1\n") + script + u'\n');
    }

    // Without its host a script stays unspoken; it is never handed to the desktop instead.
    void noHostNoSpeech()
    {
        DesktopShell shell(QStringLiteral("/nonexistent/砚舟/langdu"));
        QVERIFY(!shell.openDocument(QStringLiteral("/tmp/timu.vbs")));
    }
};

QTEST_MAIN(TestSpeechRouting)
#include "test_speech_routing.moc"
