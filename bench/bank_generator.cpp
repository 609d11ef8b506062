/*
 * Builds question banks from random but repeatable text and writes them to a database file.
 * generateBank creates the file, opens it and inserts records 1 to `count` in one transaction,
 * drawing each question and then its answer from a single seeded generator. Both texts get their
 * middle part from body, which mixes Chinese characters with terms, numbers and commas.
 * Repeatability rests on the order of the draws: one added or removed call to the generator
 * changes the text that follows it.
 */
#include "bank_generator.h"

#include "core/platform/gbk.h"
#include "core/store/bank_connection.h"
#include "core/store/initials_refresh.h"
#include "core/store/pinyin_initials.h"
#include "core/store/question_bank.h"
#include "core/store/sqlite_api.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QStringList>
#include <array>

namespace yz::bench {

namespace {

const std::array Stems{u"下列关于", u"以下哪项", u"根据", u"简述", u"在", u"关于", u"请说明", u"Which of "};
const std::array Endings{u"的说法正确的是？", u"是什么？",     u"？",
                         u"的说法哪个正确？", u"有哪些特点？", u"。"};
const std::array Terms{u"CPU", u"TCP/IP", u"HTTP", u"Excel", u"Windows", u"DNA", u"GDP", u"SQL", u"ISO 9001"};

// A GB2312 level-1 character: the everyday characters of exam texts.
QChar commonHanzi(QRandomGenerator &random)
{
    // Decoded on the first call and kept, so later calls cost one draw and one lookup.
    static QString table;
    if (table.isEmpty()) {
        QByteArray bytes;
        for (int lead = 0xB0; lead <= 0xD7; ++lead) {
            for (int trail = 0xA1; trail <= 0xFE; ++trail) {
                // The last lead byte has only 89 characters, so the table holds 39 * 94 + 89 =
                // 3755.
                if (lead == 0xD7 && trail > 0xF9)
                    break;
                bytes += static_cast<char>(lead);
                bytes += static_cast<char>(trail);
            }
        }
        table = gbk::decode(bytes);
    }
    return table.at(random.bounded(static_cast<int>(table.size())));
}

// `length` is a minimum: a term or number is appended whole, so at 5 of 6 characters "ISO 9001"
// still goes in and gives 13.
QString body(QRandomGenerator &random, int length)
{
    QString text;
    while (text.size() < length) {
        // Of 20 equally likely values, 0 to 16 give a Chinese character (85%), and 17, 18 and 19
        // give a term, a number and a comma.
        const int kind = random.bounded(20);
        if (kind < 17)
            text += commonHanzi(random);
        else if (kind < 18)
            text += QString::fromUtf16(Terms[random.bounded(static_cast<int>(Terms.size()))]);
        else if (kind < 19)
            text += QString::number(random.bounded(1000));
        else
            text += QStringLiteral("，");
    }
    return text;
}

QString question(QRandomGenerator &random, int index)
{
    QString text = QString::fromUtf16(Stems[random.bounded(static_cast<int>(Stems.size()))]);
    text += body(random, 6 + random.bounded(60));
    // answer tests the index the same way, which puts both rare phrases on the same records.
    if (index % 9973 == 0)
        text += BenchPatterns::rareQuestion();
    // Two of the six endings contain this phrase too, so about 1/3 + 2/3 * 1/3 = 5/9 of the
    // questions hold it.
    if (random.bounded(3) == 0)
        text += BenchPatterns::commonQuestion();
    text += QString::fromUtf16(Endings[random.bounded(static_cast<int>(Endings.size()))]);
    return text;
}

QString answer(QRandomGenerator &random, int index)
{
    QString text;
    if (random.bounded(2) == 0)
        text += BenchPatterns::commonAnswer() + QStringLiteral("：");
    if (random.bounded(3) == 0)
        text += QChar(u'A' + random.bounded(4)) + QStringLiteral("、");
    text += body(random, 2 + random.bounded(50));
    if (index % 9973 == 0)
        text += BenchPatterns::rareAnswer();
    return text;
}

// A few real pictures, as small diagrams photographed into a bank would be.
QList<QByteArray> pictures()
{
    QList<QByteArray> result;
    for (int i = 0; i < 3; ++i) {
        QImage image(240, 160, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 100, 40, 250));
        QPainter painter(&image);
        painter.setPen(QPen(Qt::darkBlue, 3));
        painter.drawEllipse(20 + i * 30, 20, 120, 100);
        painter.drawLine(0, 150, 240, 10 + i * 40);
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 80);
        result.append(bytes);
    }
    return result;
}

} // namespace

QString generatedQuestion(QRandomGenerator &random, int index)
{
    return question(random, index);
}

bool generateBank(const QString &file, const QString &password, int count, QString *error)
{
    if (QFile::exists(file)) {
        *error = QStringLiteral("exists already: ") + file;
        return false;
    }
    if (!QuestionBank::createEmpty(file, password, error))
        return false;
    sqlite3 *db = openBankConnection(file, password, error);
    if (!db)
        return false;

    // Must outlive the insert statement, which is given pointers into these arrays rather than
    // copies.
    const QList<QByteArray> images = pictures();
    // The seed includes the count, so banks of different sizes do not begin with the same records.
    QRandomGenerator random(20170918u + static_cast<quint32>(count));
    sqlite3_stmt *insert = nullptr;
    int rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db, "INSERT INTO 考题信息 (题目, 答案, 照片, 首拼音) VALUES (?, ?, ?, ?)", -1,
                                &insert, nullptr);
    for (int i = 1; i <= count && rc == SQLITE_OK; ++i) {
        const QString q = question(random, i);
        const QString a = answer(random, i);
        const QString initials = QuestionBank::storedInitials(pinyinInitials(QStringView(q)));
        // The length is in bytes, two per UTF-16 unit. SQLite copies the text because the strings
        // die at the end of each pass while the binding stays.
        sqlite3_bind_text16(insert, 1, q.utf16(), static_cast<int>(q.size() * 2), SQLITE_TRANSIENT);
        sqlite3_bind_text16(insert, 2, a.utf16(), static_cast<int>(a.size() * 2), SQLITE_TRANSIENT);
        if (i % 100 == 0) {
            const QByteArray &picture = images.at((i / 100) % images.size());
            sqlite3_bind_blob(insert, 3, picture.constData(), static_cast<int>(picture.size()),
                              SQLITE_STATIC);
        } else {
            // Bindings survive sqlite3_reset, so without this record 101 would store the picture
            // of record 100 again.
            sqlite3_bind_null(insert, 3);
        }
        sqlite3_bind_text16(insert, 4, initials.utf16(), static_cast<int>(initials.size() * 2),
                            SQLITE_TRANSIENT);
        rc = sqlite3_step(insert);
        // A finished insert reports SQLITE_DONE; mapping it to SQLITE_OK keeps the loop running,
        // and another code ends it.
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    // After a failure nothing is committed, and closing the connection rolls the open transaction
    // back.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // The message is read from the connection, so this has to come before the close.
    if (rc != SQLITE_OK)
        *error = sqlite::message(db, rc);
    sqlite3_close_v2(db);
    return rc == SQLITE_OK;
}

} // namespace yz::bench
