#include "core/ocr/text_recognition.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <tesseract/baseapi.h>

#include <algorithm>
#include <vector>

namespace yz {

namespace {

// Where Debian's tesseract-ocr-* packages put the models, newest layout first.
const char *const SystemDataFolders[] = {
    "/usr/share/tesseract-ocr/5/tessdata",
    "/usr/share/tesseract-ocr/4.00/tessdata",
    "/usr/share/tessdata",
};

QString dataFolder()
{
    const QByteArray prefix = qgetenv("TESSDATA_PREFIX");
    if (!prefix.isEmpty())
        return QString::fromLocal8Bit(prefix);
    for (const char *folder : SystemDataFolders) {
        if (QFileInfo::exists(QString::fromLatin1(folder) + QStringLiteral("/eng.traineddata")))
            return QString::fromLatin1(folder);
    }
    return QString::fromLatin1(SystemDataFolders[0]);
}

// The models read characters best some 40 pixels high; screen text is mostly half that.
constexpr int WantedLineHeight = 40;
constexpr int LargestEnlargement = 4;

struct TextLayout {
    // The height of a line of text: rows holding ink form runs, and the middle run is taken;
    // 0 when the picture holds no clear line.
    int lineHeight = 0;
    // Light text on a dark background, as dark themes show it.
    bool darkBackground = false;
};

// Ink is whatever is darker than halfway between the darkest and lightest grey, or lighter
// where most of the picture is darker than that.
TextLayout layoutOf(const GreyImage &image)
{
    TextLayout layout;
    const auto *pixels = reinterpret_cast<const uchar *>(image.pixels.constData());
    int darkest = 255;
    int lightest = 0;
    qint64 sum = 0;
    for (int y = 0; y < image.height; ++y) {
        const uchar *row = pixels + qsizetype(y) * image.bytesPerLine;
        for (int x = 0; x < image.width; ++x) {
            darkest = std::min<int>(darkest, row[x]);
            lightest = std::max<int>(lightest, row[x]);
            sum += row[x];
        }
    }
    if (lightest - darkest < 40)
        return layout;
    const int threshold = (darkest + lightest) / 2;
    const bool darkBackground = sum < qint64(threshold) * image.width * image.height;
    layout.darkBackground = darkBackground;
    // Stray specks are no line: a row is inked when a share of it is.
    const int inkedFrom = std::max(2, image.width / 200);
    std::vector<int> runs;
    int run = 0;
    for (int y = 0; y <= image.height; ++y) {
        int ink = 0;
        if (y < image.height) {
            const uchar *row = pixels + qsizetype(y) * image.bytesPerLine;
            for (int x = 0; x < image.width; ++x)
                ink += (darkBackground ? row[x] > threshold : row[x] < threshold) ? 1 : 0;
        }
        if (ink >= inkedFrom) {
            ++run;
        } else {
            if (run >= 3)
                runs.push_back(run);
            run = 0;
        }
    }
    if (runs.empty())
        return layout;
    std::nth_element(runs.begin(), runs.begin() + std::ptrdiff_t(runs.size() / 2), runs.end());
    layout.lineHeight = runs[runs.size() / 2];
    return layout;
}

// The picture `factor` times as large, bilinear; light text on dark turned dark on light.
GreyImage prepared(const GreyImage &image, int factor, bool invert)
{
    GreyImage out;
    out.width = image.width * factor;
    out.height = image.height * factor;
    out.bytesPerLine = out.width;
    out.pixels.resize(qsizetype(out.width) * out.height);
    const auto *in = reinterpret_cast<const uchar *>(image.pixels.constData());
    auto *to = reinterpret_cast<uchar *>(out.pixels.data());
    for (int y = 0; y < out.height; ++y) {
        const double sy = std::clamp((y + 0.5) / factor - 0.5, 0.0, double(image.height - 1));
        const int y0 = int(sy);
        const int y1 = std::min(y0 + 1, image.height - 1);
        const double fy = sy - y0;
        const uchar *row0 = in + qsizetype(y0) * image.bytesPerLine;
        const uchar *row1 = in + qsizetype(y1) * image.bytesPerLine;
        for (int x = 0; x < out.width; ++x) {
            const double sx = std::clamp((x + 0.5) / factor - 0.5, 0.0, double(image.width - 1));
            const int x0 = int(sx);
            const int x1 = std::min(x0 + 1, image.width - 1);
            const double fx = sx - x0;
            const double top = row0[x0] * (1 - fx) + row0[x1] * fx;
            const double bottom = row1[x0] * (1 - fx) + row1[x1] * fx;
            const int grey = int(top * (1 - fy) + bottom * fy + 0.5);
            to[qsizetype(y) * out.width + x] = uchar(invert ? 255 - grey : grey);
        }
    }
    return out;
}

bool isCjk(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x3000 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF) ||
           c.isSurrogate();
}

} // namespace

struct TextRecognizer::Engine {
    tesseract::TessBaseAPI api;
    bool started = false;
    QString error;
};

TextRecognizer::TextRecognizer() = default;

TextRecognizer::~TextRecognizer()
{
    if (m_engine && m_engine->started)
        m_engine->api.End();
}

QString TextRecognizer::languages()
{
    return QStringLiteral("chi_sim+eng");
}

QStringList TextRecognizer::missingData()
{
    QStringList missing;
    const QString folder = dataFolder();
    for (const QString &language : languages().split(QLatin1Char('+'))) {
        const QString file = folder + QLatin1Char('/') + language + QStringLiteral(".traineddata");
        if (!QFileInfo::exists(file))
            missing << file;
    }
    return missing;
}

Recognition TextRecognizer::recognize(const GreyImage &image)
{
    Recognition result;
    if (!image.isValid()) {
        result.error = QStringLiteral("图片为空或已损坏");
        return result;
    }
    if (!m_engine) {
        m_engine = std::make_unique<Engine>();
        const QStringList missing = missingData();
        if (!missing.isEmpty()) {
            m_engine->error = QStringLiteral("缺少文字识别数据：") + missing.join(QStringLiteral("、"));
        } else if (m_engine->api.Init(QFile::encodeName(dataFolder()).constData(),
                                      languages().toLatin1().constData(), tesseract::OEM_LSTM_ONLY) != 0) {
            m_engine->error = QStringLiteral("无法启动文字识别（tesseract %1）").arg(languages());
        } else {
            m_engine->started = true;
            // Spaces between Chinese characters are tidied afterwards; this keeps fewer of them.
            m_engine->api.SetVariable("preserve_interword_spaces", "1");
        }
    }
    if (!m_engine->started) {
        result.error = m_engine->error;
        return result;
    }
    const TextLayout layout = layoutOf(image);
    const int lineHeight = layout.lineHeight;
    const int factor =
        lineHeight <= 0 ? 2 : std::clamp((WantedLineHeight + lineHeight / 2) / lineHeight, 1, LargestEnlargement);
    const bool invert = layout.darkBackground;
    const GreyImage read = factor == 1 && !invert ? image : prepared(image, factor, invert);
    tesseract::TessBaseAPI &api = m_engine->api;
    // A picked region is mostly one block of text; the page layout analysis finds nothing in
    // some single lines, and is only asked when the block reading gives nothing.
    QString text;
    for (const tesseract::PageSegMode mode : {tesseract::PSM_SINGLE_BLOCK, tesseract::PSM_AUTO}) {
        api.SetPageSegMode(mode);
        api.SetImage(reinterpret_cast<const unsigned char *>(read.pixels.constData()), read.width, read.height, 1,
                     read.bytesPerLine);
        // Screen pictures carry no resolution; this is what the models were trained around.
        api.SetSourceResolution(96 * factor);
        std::unique_ptr<char[]> utf8(api.GetUTF8Text());
        api.Clear();
        if (!utf8) {
            result.error = QStringLiteral("文字识别失败");
            return result;
        }
        text = tidyRecognizedText(QString::fromUtf8(utf8.get()));
        if (!text.isEmpty())
            break;
    }
    result.ok = true;
    result.text = text;
    return result;
}

QString tidyRecognizedText(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        QString tidy;
        const QString simple = line.simplified();
        for (qsizetype i = 0; i < simple.size(); ++i) {
            const QChar c = simple.at(i);
            if (c == QLatin1Char(' ') && i > 0 && i + 1 < simple.size() &&
                (isCjk(simple.at(i - 1)) || isCjk(simple.at(i + 1))))
                continue;
            tidy.append(c);
        }
        if (!tidy.isEmpty())
            lines << tidy;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace yz
