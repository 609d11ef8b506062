// The column that holds the texts of every record: what goes in as the store's UTF-8 comes out
// as QString::fromUtf8 would give it, and a changed row never disturbs a view of its old text.

#include "core/store/text_column.h"

#include <QTest>

using namespace yz;

class TestTextColumn : public QObject {
    Q_OBJECT

private slots:
    void decodesAsFromUtf8_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        QTest::newRow("ascii") << QByteArray("It's a test");
        QTest::newRow("cjk and ascii") << QByteArray("中国的首都 is 北京");
        QTest::newRow("four bytes") << QByteArray("a\xF0\x9F\x98\x80z");
        QTest::newRow("leading byte-order mark") << QByteArray("\xEF\xBB\xBF题");
        QTest::newRow("truncated at the end") << QByteArray("ab\xE4\xB8");
        QTest::newRow("lone continuation") << QByteArray("a\x80z");
        QTest::newRow("overlong") << QByteArray("\xC0\xAF\xE0\x80\xAF");
        QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80x");
        QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80");
        QTest::newRow("inner byte-order mark") << QByteArray("题\xEF\xBB\xBF");
        QTest::newRow("empty") << QByteArray("");
    }

    void decodesAsFromUtf8()
    {
        QFETCH(QByteArray, utf8);
        TextColumn column;
        QVERIFY(column.appendUtf8(utf8, false, 7));
        QCOMPARE(column.text(0), QString::fromUtf8(utf8));
        QCOMPARE(column.value(0), 7);
        QVERIFY(!column.text(0).isNull());
    }

    void nullsValuesAndChangedRows()
    {
        TextColumn column;
        QVERIFY(column.append(u"一", false));
        QVERIFY(column.appendUtf8({}, true));
        QVERIFY(column.text(1).isNull());
        // Values appear with the first row that has one; earlier rows read 0.
        QCOMPARE(column.value(0), 0);
        QVERIFY(column.append(u"三", false, 30));
        QCOMPARE(column.value(2), 30);
        QCOMPARE(column.value(0), 0);

        const QStringView before = column.view(0);
        // Enough rows to fill more than one block: earlier texts stay where they are.
        const QString long_(300000, QLatin1Char('x'));
        for (int i = 0; i < 8; ++i)
            QVERIFY(column.replace(0, QString(long_ + QString::number(i)), false));
        QCOMPARE(before, u"一");
        QCOMPARE(column.text(0), QString(long_ + u'7'));
        QVERIFY(column.replace(2, {}, true));
        QVERIFY(column.text(2).isNull());
        QCOMPARE(column.value(2), 30);
    }

    // A row shared from another column reads as it did there, stays so when the other column
    // changes the row afterwards, and outlives the other column's last owner.
    void sharedRowsOutliveTheirColumn()
    {
        auto source = std::make_shared<TextColumn>();
        QVERIFY(source->append(u"zgdsd", false));
        QVERIFY(source->appendUtf8({}, true));
        QVERIFY(source->append(QStringView(u"a\0b", 3), false, 7));
        TextColumn shared;
        QVERIFY(shared.append(u"own", false));
        for (qsizetype row = 0; row < source->rowCount(); ++row)
            shared.appendShared(source, row);
        QVERIFY(source->replace(0, u"changed", false));
        source.reset();
        QCOMPARE(shared.rowCount(), 4);
        QCOMPARE(shared.text(0), u"own");
        QCOMPARE(shared.text(1), u"zgdsd");
        QVERIFY(shared.text(2).isNull());
        QCOMPARE(shared.view(3).size(), 3);
        QCOMPARE(shared.likeView(3), u"a");
        QCOMPARE(shared.value(3), 7);
        QCOMPARE(shared.value(1), 0);
    }
};

QTEST_GUILESS_MAIN(TestTextColumn)
#include "test_text_column.moc"
