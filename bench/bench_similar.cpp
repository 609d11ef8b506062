// Looking up the questions most like a copied or recognised text.
//
//   bench_similar [--sizes 10000,1000000] [--lookups N] [--sample assets/sample_bank.txt]
//                 [--images DIR] [--no-ocr]
//
// 1. For each size, questions made as the generated banks make them are put into one column
//    in memory; the pair index is built over it (time, its own bytes, the process's peak
//    resident memory), then N lookups of edited questions of the column are timed (median,
//    95th percentile, slowest) and how often the edited question came first is counted.
// 2. On the sample bank: 50 copied texts with edits (punctuation changed, a character wrong,
//    a question number, line breaks, an option block) and 50 pictures of questions drawn in
//    three fonts and sizes (some with noise, some scaled), read with Tesseract: the share whose
//    question is ranked first and among the first five. With --images the pictures are kept.

#include "bank_generator.h"

#include "core/ocr/text_recognition.h"
#include "core/store/similar_index.h"
#include "core/store/text_column.h"
#include "gui/lookup/grey_image.h"
#include "tools/ys/sample_source.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

using namespace yz;

namespace {

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The process's peak resident memory so far (VmHWM), in MiB.
double peakMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// Everyday characters a wrong one is taken from.
const QString WrongCharacters = QStringLiteral("的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发年动同工也能下过子说产种面而方后多定行学法所民得经十三之进着等部度家电力里如水化高自二理起小物现实加量都两体制机当使点从业本去把性好应开它合还因由其些然前外天政四日那社义事平形相全表间样与关各重新线内数正心反你明看原又么利比或但质气第向道命此变条只没结解问意建月公无系军很情者最立代想已通并提直题党程展五果料象员革位入常文总次品式活设及管特件长求老头基资边流路级少图山统接知较将组见计别她手角期根论运农指几九区强放决西被干做必战先回则任取据处队南给色光门即保治北造百规热领七海口东导器压志世金增争济阶油思术极交受联什认六共权收证改清己美再采转更单风切打白教速花带安场身车例真务具万每目至达走积示议声报斗完类八离华名确才科张信马节话米整空元况今集温传土许步群广石记需段研界拉林律叫且究观越织装影算低持音众书布复容儿须际商非验连断深难近矿千周委素技备半办青省列习响约支般史感劳便团往酸历市克何除消构府称太准精值号率族维划选标写存候毛亲快效斯院查江型眼王按格养易置派层片始却专状育厂京识适属圆包火住调满县局照参红细引听该铁价严");

// A question as a user copies it from a page: edits chosen by `kind`, combined.
QString editedCopy(const QString &question, int kind, QRandomGenerator &random)
{
    QString text = question;
    // Punctuation of the other width, and spaces.
    if (kind % 2 == 0) {
        text.replace(QStringLiteral("？"), QStringLiteral("?"));
        text.replace(QStringLiteral("，"), QStringLiteral(", "));
        text.replace(QStringLiteral("（"), QStringLiteral("("));
        text.replace(QStringLiteral("）"), QStringLiteral(")"));
        text.replace(QStringLiteral("。"), QStringLiteral("."));
    } else {
        text.replace(QLatin1Char('?'), QStringLiteral("？"));
        text.replace(QLatin1Char(','), QStringLiteral("，"));
    }
    // One character wrong (a Chinese one where there is one).
    if (kind % 3 != 2) {
        std::vector<qsizetype> places;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i).unicode() >= 0x4E00 && text.at(i).unicode() <= 0x9FFF)
                places.push_back(i);
        }
        if (places.empty()) {
            for (qsizetype i = 0; i < text.size(); ++i) {
                if (text.at(i).isLetter())
                    places.push_back(i);
            }
        }
        if (!places.empty()) {
            const qsizetype at = places[size_t(random.bounded(int(places.size())))];
            text[at] = text.at(at).unicode() < 0x80 ? QChar(u'a' + random.bounded(26))
                                                   : WrongCharacters.at(random.bounded(int(WrongCharacters.size())));
        }
    }
    // A question number in front and a line break inside.
    if (kind % 4 == 1) {
        text = QString::number(1 + random.bounded(60)) + QStringLiteral(". ") + text;
        text.insert(text.size() / 2, QLatin1Char('\n'));
    }
    // The option block of a multiple-choice question.
    if (kind % 2 == 1) {
        text += QStringLiteral("\nA. 以上都对  B. 以上都不对\nC. 无法确定  D. 视情况而定");
    }
    return text;
}

struct Rates {
    int first = 0;
    int topFive = 0;
    int total = 0;
    void count(const std::vector<SimilarHit> &hits, int wanted)
    {
        ++total;
        for (size_t i = 0; i < hits.size() && i < 5; ++i) {
            if (hits[i].row == wanted) {
                first += i == 0 ? 1 : 0;
                ++topFive;
                break;
            }
        }
    }
    void print(const char *what) const
    {
        std::printf("%s: first %d/%d (%.0f%%), top 5 %d/%d (%.0f%%)\n", what, first, total,
                    100.0 * first / std::max(1, total), topFive, total, 100.0 * topFive / std::max(1, total));
    }
};

void timeSize(int size, int lookups)
{
    QRandomGenerator random(4242u + quint32(size));
    TextColumn column;
    column.reserveRows(size);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < size; ++i)
        column.append(bench::generatedQuestion(random, i + 1), false);
    const double madeMs = msSince(timer);
    const double beforeMiB = peakMiB();
    SimilarIndex index;
    timer.restart();
    index.build(column);
    const double buildMs = msSince(timer);
    std::printf("%d questions (made in %.0f ms): index built in %.0f ms, %.1f MiB of its own, peak resident "
                "%.0f MiB (%.0f MiB before the build)\n",
                size, madeMs, buildMs, double(index.bytes()) / (1 << 20), peakMiB(), beforeMiB);

    std::vector<double> times;
    Rates rates;
    for (int i = 0; i < lookups; ++i) {
        const int row = random.bounded(size);
        const QString text = editedCopy(column.text(row), i, random);
        timer.restart();
        const std::vector<SimilarHit> hits = index.rank(text, 10);
        times.push_back(msSince(timer));
        rates.count(hits, row);
    }
    std::sort(times.begin(), times.end());
    std::printf("  %d lookups of edited questions: median %.2f ms, 95%% %.2f ms, slowest %.2f ms\n", lookups,
                times[times.size() / 2], times[times.size() * 95 / 100], times.back());
    rates.print("  edited question ranked");

    // An edit that comes in while the index is built in the background stops the build first:
    // how long the edit waits for that, at points through the build.
    std::vector<double> waits;
    for (int i = 1; i <= 5; ++i) {
        SimilarIndex background;
        std::atomic<bool> stop{false};
        std::thread build([&] { background.build(column, &stop); });
        std::this_thread::sleep_for(std::chrono::milliseconds(qint64(buildMs * i / 6)));
        timer.restart();
        stop = true;
        build.join();
        waits.push_back(msSince(timer));
    }
    std::sort(waits.begin(), waits.end());
    std::printf("  stopping a build under way: median %.2f ms, slowest %.2f ms\n", waits[waits.size() / 2],
                waits.back());
}

// A question drawn as a page or an exam program shows it, in the `variant`'s font, size,
// noise and scale.
QImage drawnQuestion(const QString &question, int variant, QRandomGenerator &random, QString *described)
{
    static const char16_t *const Families[] = {u"Noto Sans CJK SC", u"Noto Sans Mono CJK SC", u"DejaVu Sans"};
    static const int Sizes[] = {18, 24, 32};
    const QString family = QString::fromUtf16(Families[variant % 3]);
    const int pixels = Sizes[(variant / 3) % 3];
    const bool noisy = variant % 4 == 3;
    const double scale = variant % 5 == 4 ? 0.85 : (variant % 7 == 6 ? 1.2 : 1.0);
    QFont font(family);
    font.setPixelSize(pixels);
    const int width = 40 * pixels;
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter measure(&probe);
    measure.setFont(font);
    const QRect bounds = measure.boundingRect(QRect(0, 0, width - 2 * pixels, 4000), Qt::TextWordWrap, question);
    measure.end();
    QImage image(width, bounds.height() + 2 * pixels, QImage::Format_RGB32);
    image.fill(QColor(250, 250, 246));
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(QColor(20, 20, 20));
    painter.drawText(QRect(pixels, pixels, width - 2 * pixels, bounds.height()), Qt::TextWordWrap, question);
    painter.end();
    if (noisy) {
        // Speckles and a slight grey veil, as a photographed or compressed page has.
        for (int n = 0; n < image.width() * image.height() / 40; ++n) {
            const int x = random.bounded(image.width());
            const int y = random.bounded(image.height());
            const int g = random.bounded(120, 256);
            image.setPixel(x, y, qRgb(g, g, g));
        }
    }
    if (scale != 1.0)
        image = image.scaled(qRound(image.width() * scale), qRound(image.height() * scale), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    *described = QStringLiteral("%1 %2px%3%4").arg(family).arg(pixels).arg(noisy ? QStringLiteral(" noise") : QString(),
                                                                          scale != 1.0 ? QStringLiteral(" scale %1").arg(scale) : QString());
    return image;
}

int accuracy(const QString &sampleFile, const QString &imageDir, bool withOcr)
{
    QList<ys::SampleQuestion> sample;
    QString error;
    if (!ys::readSampleSource(sampleFile, &sample, &error)) {
        std::printf("cannot read %s: %s\n", qPrintable(sampleFile), qPrintable(error));
        return 1;
    }
    TextColumn column;
    for (const ys::SampleQuestion &q : sample)
        column.append(q.question, false);
    SimilarIndex index;
    index.build(column);
    const int count = int(column.rowCount());
    std::printf("sample bank: %d questions\n", count);

    // Every third or fourth question, so both halves (Chinese and English) take part.
    std::vector<int> picked;
    for (int i = 0; i < 50; ++i)
        picked.push_back((i * 7 + 3) % count);

    QRandomGenerator random(99);
    Rates copied;
    for (int i = 0; i < 50; ++i) {
        const int row = picked[size_t(i)];
        const QString text = editedCopy(column.text(row), i, random);
        const std::vector<SimilarHit> hits = index.rank(text, 5);
        copied.count(hits, row);
        if (hits.empty() || hits.front().row != row)
            std::printf("  copied miss: %s -> %s\n", qPrintable(text.simplified()),
                        hits.empty() ? "nothing" : qPrintable(column.text(hits.front().row)));
    }
    copied.print("50 copied texts with edits");
    if (!withOcr)
        return 0;

    if (!imageDir.isEmpty())
        QDir().mkpath(imageDir);
    TextRecognizer recognizer;
    if (!TextRecognizer::missingData().isEmpty()) {
        std::printf("Tesseract data missing: %s\n", qPrintable(TextRecognizer::missingData().join(u", "_qs)));
        return 1;
    }
    Rates read;
    std::vector<double> times;
    for (int i = 0; i < 50; ++i) {
        const int row = picked[size_t((i * 3 + 1) % 50)];
        QString described;
        const QImage image = drawnQuestion(column.text(row), i, random, &described);
        if (!imageDir.isEmpty())
            image.save(QStringLiteral("%1/q%2.png").arg(imageDir).arg(i, 2, 10, QLatin1Char('0')));
        QElapsedTimer timer;
        timer.start();
        const Recognition result = recognizer.recognize(greyImageOf(image));
        times.push_back(msSince(timer));
        const std::vector<SimilarHit> hits = index.rank(result.text, 5);
        read.count(hits, row);
        if (hits.empty() || hits.front().row != row)
            std::printf("  picture miss (%s): read \"%s\" for \"%s\"\n", qPrintable(described),
                        qPrintable(result.text.simplified()), qPrintable(column.text(row)));
    }
    std::sort(times.begin(), times.end());
    read.print("50 drawn pictures read with Tesseract");
    std::printf("  reading a picture: median %.0f ms, slowest %.0f ms (the first includes loading the models)\n",
                times[times.size() / 2], times.back());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QList<int> sizes{10000, 1000000};
    int lookups = 200;
    QString sampleFile = QStringLiteral(YZ_SAMPLE_SOURCE);
    QString imageDir;
    bool withOcr = true;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (arg == u"--sizes"_qs && hasValue) {
            sizes.clear();
            for (const QString &n : args.at(++i).split(u','))
                sizes << n.toInt();
        } else if (arg == u"--lookups"_qs && hasValue) {
            lookups = std::max(1, args.at(++i).toInt());
        } else if (arg == u"--sample"_qs && hasValue) {
            sampleFile = args.at(++i);
        } else if (arg == u"--images"_qs && hasValue) {
            imageDir = args.at(++i);
        } else if (arg == u"--no-ocr"_qs) {
            withOcr = false;
        }
    }
    if (accuracy(sampleFile, imageDir, withOcr) != 0)
        return 1;
    for (const int size : sizes) {
        if (size > 0)
            timeSize(size, lookups);
    }
    return 0;
}
