// Start-up cost of the pinyin initials: building the table once, then the initials of a large
// bank of generated questions, from Unicode text and from GBK bytes.
#include "core/platform/gbk.h"
#include "core/platform/pinyin_table.h"
#include "core/store/pinyin_initials.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStringList>
#include <cstdio>
#include <ctime>

namespace {

// CPU time of this thread in milliseconds: on a busy machine it says more than the wall clock.
double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Questions of 10 to 80 characters: mostly GB2312 hanzi, some ASCII words, digits and
// full-width punctuation, as in a typical exam bank.
QStringList makeQuestions(int count)
{
    QRandomGenerator random(20170918);
    QStringList questions;
    questions.reserve(count);
    for (int i = 0; i < count; ++i) {
        QByteArray gbk;
        const int length = 10 + random.bounded(71);
        for (int c = 0; c < length; ++c) {
            const int kind = random.bounded(20);
            if (kind < 16) {
                gbk += static_cast<char>(0xB0 + random.bounded(0xD7 - 0xB0));
                gbk += static_cast<char>(0xA1 + random.bounded(0xFE - 0xA1));
            } else if (kind < 18) {
                gbk += static_cast<char>('a' + random.bounded(26));
            } else if (kind < 19) {
                gbk += static_cast<char>('0' + random.bounded(10));
            } else {
                gbk += "\xA3\xAC"; // full-width comma
            }
        }
        questions << yz::gbk::decode(gbk);
    }
    return questions;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 200000;

    QElapsedTimer timer;
    timer.start();
    double cpu = cpuMs();
    const yz::PinyinTable &table = yz::PinyinTable::instance();
    std::printf(
        "pinyin table (first use, from the transliterator's rules): %lld ms wall, %.0f ms CPU, %d initials\n",
        static_cast<long long>(timer.elapsed()), cpuMs() - cpu, table.size());
    timer.restart();
    cpu = cpuMs();
    const yz::PinyinTable plain(yz::PinyinTable::Source::Transliteration);
    std::printf("pinyin table (every character transliterated, for comparison): %lld ms wall, %.0f ms CPU\n",
                static_cast<long long>(timer.elapsed()), cpuMs() - cpu);

    const QStringList questions = makeQuestions(count);
    qsizetype characters = 0;
    for (const QString &q : questions) {
        characters += q.size();
    }

    timer.restart();
    cpu = cpuMs();
    qsizetype total = 0;
    for (const QString &q : questions) {
        total += yz::pinyinInitials(QStringView(q)).size();
    }
    const qint64 textNs = timer.nsecsElapsed();
    const double textCpu = cpuMs() - cpu;
    std::printf("initials from text: %d questions (%lld characters) in %.1f ms wall, %.1f ms CPU = %.2f M "
                "questions/s (%lld letters)\n",
                count, static_cast<long long>(characters), textNs / 1e6, textCpu, count / textCpu / 1e3,
                static_cast<long long>(total));

    QList<QByteArray> encoded;
    encoded.reserve(count);
    for (const QString &q : questions) {
        encoded << yz::gbk::encode(q);
    }
    timer.restart();
    cpu = cpuMs();
    total = 0;
    for (const QByteArray &b : encoded) {
        total += yz::pinyinInitials(QByteArrayView(b)).size();
    }
    const qint64 bytesNs = timer.nsecsElapsed();
    const double bytesCpu = cpuMs() - cpu;
    std::printf("initials from GBK bytes: %.1f ms wall, %.1f ms CPU = %.2f M questions/s (%lld letters)\n",
                bytesNs / 1e6, bytesCpu, count / bytesCpu / 1e3, static_cast<long long>(total));

    // The obvious alternative: the codec's own encoder per question, then the byte walk.
    timer.restart();
    cpu = cpuMs();
    total = 0;
    for (const QString &q : questions) {
        total += yz::pinyinInitials(QByteArrayView(yz::gbk::encode(q))).size();
    }
    const qint64 encodeNs = timer.nsecsElapsed();
    const double encodeCpu = cpuMs() - cpu;
    std::printf("initials via gbk::encode + bytes: %.1f ms wall, %.1f ms CPU = %.2f M questions/s\n",
                encodeNs / 1e6, encodeCpu, count / encodeCpu / 1e3);
    return 0;
}
