// "ys similar" and "ys ocr": the ranking and the reading of the window, from the command line,
// run for real on a small bank and a drawn picture in a program folder of their own.

#include "core/ocr/text_recognition.h"
#include "core/platform/program_folder.h"
#include "core/settings/settings.h"
#include "core/store/bank_password.h"
#include "core/store/question_bank.h"
#include "core/store/similar_index.h"
#include "core/store/statement_channel.h"
#include "support/tool_run.h"
#include "rendered_text.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace yz;

namespace {

// The order matters: initTestCase gives these the IDs 11, 12 and so on, so ID = index + 11, and
// readsAPictureFile relies on the index itself. Adding a question anywhere but at the end shifts
// the expected values.
const QStringList Questions = {
    QStringLiteral("圆的面积公式是什么？"),
    QStringLiteral("圆的周长公式是什么？"),
    QStringLiteral("牛顿第一定律的内容是什么？"),
    QStringLiteral("牛顿第二定律的公式是什么？"),
    QStringLiteral("串联电路中电流有什么特点？"),
    QStringLiteral("并联电路中电压有什么特点？"),
    QStringLiteral("What is the SI unit of force?"),
    QStringLiteral("水的化学式是什么？"),
    QStringLiteral("光在真空中的传播速度约是多少？"),
    QStringLiteral("声音能在真空中传播吗？"),
    QStringLiteral("什么是质数？"),
    QStringLiteral("三角形内角和是多少度？"),
};

} // namespace

// The tests share one folder, tool copy and bank, which initTestCase prepares once before the
// first of them; afterwards they only read the bank.
class TestYsSimilar : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    QString m_tool;
    QString m_bank;

    using Run = test::ToolRun;

    Run ys(const QStringList &arguments) const { return test::runTool(m_tool, arguments, 120000); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        m_tool = m_folder.filePath(QStringLiteral("ys"));
        // The tool runs from this copy, so the folder it stands in is the temporary one.
        QVERIFY(QFile::copy(QStringLiteral(YZ_TEST_YS), m_tool));
        m_bank = m_folder.filePath(QStringLiteral("bank.kvt"));
        // Taken from the settings of the same folder the tool stands in; the bank is created,
        // opened and filled with this one password.
        const QString password = bankPassword(Settings(ProgramFolder(m_folder.path())));
        QString error;
        QVERIFY2(QuestionBank::createEmpty(m_bank, password, &error), qPrintable(error));
        StatementChannel channel;
        QVERIFY(channel.open(m_bank, password));
        int id = 11;
        for (const QString &q : Questions) {
            // Three values are bound: the ID, the question and an empty picture. The answer is a
            // fixed letter and 首拼音 is left empty, as these tests look at neither.
            QVERIFY(channel.execute(QStringLiteral("INSERT INTO [考题信息] (ID, 题目, 答案, 照片, 首拼音) "
                                                   "VALUES (?, ?, 'a', ?, '')"),
                                    {id++, q, QByteArray()}));
        }
    }

    void listsTheClosestQuestions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("first");
        // The question number in front and the options behind must not outweigh the question
        // itself. Index 5 gives ID 5 + 11 = 16.
        QTest::newRow("option block and number") << QStringLiteral("3、并联电路中电压有什么特点 A.相等 B.不等 C.为零 D.无法确定")
                                                 << QStringLiteral("16");
        // 公戈 stands for 公式. The first-law question (ID 13) is a close rival to the expected 14.
        QTest::newRow("a character wrong") << QStringLiteral("牛顿第二定律的公戈是什么") << QStringLiteral("14");
        // Differs from the stored question in case, in the dots of S.I. and in the missing
        // question mark.
        QTest::newRow("English") << QStringLiteral("what is the S.I. unit of force") << QStringLiteral("17");
    }

    void listsTheClosestQuestions()
    {
        QFETCH(QString, text);
        QFETCH(QString, first);
        const Run run = ys({QStringLiteral("similar"), text, m_bank});
        QCOMPARE(run.code, 0);
        const QStringList lines = run.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The bank holds 12 questions, so the limit of 10 lines can really be exceeded.
        QVERIFY(!lines.isEmpty() && lines.size() <= 10);
        const QStringList best = lines.first().split(QLatin1Char('\t'));
        // A line is ID, score and question, separated by tabs.
        QCOMPARE(best.size(), 3);
        QCOMPARE(best.at(0), first);
        // Compares whole strings, so the question must be printed exactly as stored.
        QVERIFY(Questions.contains(best.at(2)));
        // Scores from best to worst, each in (0, 1].
        double previous = 1.0;
        for (const QString &line : lines) {
            const double score = line.split(QLatin1Char('\t')).at(1).toDouble();
            QVERIFY(score > 0 && score <= previous);
            previous = score;
        }
    }

    void missingBankIsAnError()
    {
        const Run run = ys({QStringLiteral("similar"), QStringLiteral("圆的面积"), m_folder.filePath(QStringLiteral("none.kvt"))});
        QVERIFY(run.code != 0);
        // Nothing may appear in the output, or a caller could take an error message for a result
        // line.
        QVERIFY(run.output.isEmpty());
    }

    void readsAPictureFile()
    {
        if (!TextRecognizer::missingData().isEmpty())
            QSKIP("Tesseract data missing (install tesseract-ocr-chi-sim and tesseract-ocr-eng)");
        const QString picture = m_folder.filePath(QStringLiteral("question.png"));
        QVERIFY(renderedText(Questions.at(4), QStringLiteral("Noto Sans Mono CJK SC"), 30).save(picture));
        const Run run = ys({QStringLiteral("ocr"), picture});
        QCOMPARE(run.code, 0);
        TextColumn column;
        for (const QString &q : Questions)
            column.append(q, false);
        SimilarIndex index;
        index.build(column);
        const std::vector<SimilarHit> hits = index.rank(run.output, 1);
        // The index is built here from Questions, so the row is the plain index 4 and not the ID
        // 15. The rival is row 5, which differs in two characters.
        QVERIFY2(!hits.empty() && hits.front().row == 4, qPrintable(run.output));
        QVERIFY(ys({QStringLiteral("ocr"), m_folder.filePath(QStringLiteral("none.png"))}).code != 0);
    }
};

QTEST_MAIN(TestYsSimilar)
#include "test_ys_similar.moc"
