// Reading the text of a picture: the tidying of Tesseract's output, and a question drawn with a
// Chinese font read back well enough to find it first among the sample questions.

#include "core/ocr/text_recognition.h"
#include "core/store/similar_index.h"
#include "gui/lookup/grey_image.h"
#include "rendered_text.h"

#include <QTest>

using namespace yz;

// The tidying is checked on plain strings, while the last test runs the full path: draw a
// question, recognise it, then rank the result against the sample questions. Ranking stands in for
// an exact comparison, so a few misread characters do not fail the test.
class TestTextRecognition : public QObject {
    Q_OBJECT

private slots:
    void tidy_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("tidy");
        QTest::newRow("spaces between Chinese characters go")
            << QStringLiteral("圆 的 面 积 公 式") << QStringLiteral("圆的面积公式");
        QTest::newRow("spaces between words stay") << QStringLiteral("What  is the  SI unit")
                                                    << QStringLiteral("What is the SI unit");
        // Only a space that touches a Chinese character goes; those around the plus sign lie
        // between non-Chinese characters and stay.
        QTest::newRow("a space beside Chinese goes") << QStringLiteral("方程 ax + b 的根")
                                                     << QStringLiteral("方程ax + b的根");
        // A line holding nothing but spaces counts as blank, and the final line break goes too.
        QTest::newRow("blank lines go") << QStringLiteral("第一行\n\n  \n第二行\n") << QStringLiteral("第一行\n第二行");
    }

    void tidy()
    {
        QFETCH(QString, raw);
        QFETCH(QString, tidy);
        QCOMPARE(tidyRecognizedText(raw), tidy);
    }

    void emptyPictureIsRefused()
    {
        TextRecognizer recognizer;
        const Recognition result = recognizer.recognize(GreyImage{});
        QVERIFY(!result.ok);
        QVERIFY(!result.error.isEmpty());
    }

    void renderedQuestionRanksFirst()
    {
        const QStringList missing = TextRecognizer::missingData();
        // Without the language data nothing can be read, so the test is skipped instead of
        // failing.
        if (!missing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("Tesseract data missing (install tesseract-ocr-chi-sim and "
                                            "tesseract-ocr-eng): ") + missing.join(QStringLiteral(", "))));
        const QStringList questions = {
            QStringLiteral("牛顿第一定律的内容是什么？"),
            QStringLiteral("牛顿第二定律的公式是什么？"),
            QStringLiteral("串联电路中电流有什么特点？"),
            QStringLiteral("并联电路中电压有什么特点？"),
            QStringLiteral("光在真空中的传播速度约是多少？"),
            QStringLiteral("声音能在真空中传播吗？"),
        };
        TextRecognizer recognizer;
        // Row 3 differs from row 2 in just two characters (并 for 串, 压 for 流), so a poor reading
        // could rank the wrong one first.
        const Recognition result = recognizer.recognize(greyImageOf(renderedText(questions.at(3))));
        QVERIFY2(result.ok, qPrintable(result.error));
        TextColumn column;
        // Appending in list order makes a hit's row equal to the index in questions.
        for (const QString &question : questions)
            column.append(question, false);
        SimilarIndex index;
        index.build(column);
        const std::vector<SimilarHit> hits = index.rank(result.text, 3);
        // Must come before front(), which is undefined on an empty vector.
        QVERIFY2(!hits.empty(), qPrintable(result.text));
        QVERIFY2(hits.front().row == 3, qPrintable(result.text));
    }
};

QTEST_MAIN(TestTextRecognition)
#include "test_text_recognition.moc"
