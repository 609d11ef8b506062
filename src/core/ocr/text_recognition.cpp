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

// Screen text is small for the models, which read letters best some 30 pixels high: smaller
// pictures are read at twice their size.
constexpr qint64 EnlargedBelowPixels = 2'000'000;

GreyImage doubled(const GreyImage &image)
{
    GreyImage out;
    out.width = image.width * 2;
    out.height = image.height * 2;
    out.bytesPerLine = out.width;
    out.pixels.resize(qsizetype(out.width) * out.height);
    const auto *in = reinterpret_cast<const uchar *>(image.pixels.constData());
    auto *to = reinterpret_cast<uchar *>(out.pixels.data());
    // Bilinear: each new pixel lies a quarter pixel from its nearest source pixel.
    for (int y = 0; y < out.height; ++y) {
        const double sy = std::clamp((y + 0.5) / 2.0 - 0.5, 0.0, double(image.height - 1));
        const int y0 = int(sy);
        const int y1 = std::min(y0 + 1, image.height - 1);
        const double fy = sy - y0;
        const uchar *row0 = in + qsizetype(y0) * image.bytesPerLine;
        const uchar *row1 = in + qsizetype(y1) * image.bytesPerLine;
        for (int x = 0; x < out.width; ++x) {
            const double sx = std::clamp((x + 0.5) / 2.0 - 0.5, 0.0, double(image.width - 1));
            const int x0 = int(sx);
            const int x1 = std::min(x0 + 1, image.width - 1);
            const double fx = sx - x0;
            const double top = row0[x0] * (1 - fx) + row0[x1] * fx;
            const double bottom = row1[x0] * (1 - fx) + row1[x1] * fx;
            to[qsizetype(y) * out.width + x] = uchar(top * (1 - fy) + bottom * fy + 0.5);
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
    const bool enlarge = qint64(image.width) * image.height < EnlargedBelowPixels;
    const GreyImage read = enlarge ? doubled(image) : image;
    tesseract::TessBaseAPI &api = m_engine->api;
    api.SetPageSegMode(tesseract::PSM_AUTO);
    api.SetImage(reinterpret_cast<const unsigned char *>(read.pixels.constData()), read.width, read.height, 1,
                 read.bytesPerLine);
    // Screen pictures carry no resolution; this is what the models were trained around.
    api.SetSourceResolution(enlarge ? 192 : 96);
    std::unique_ptr<char[]> text(api.GetUTF8Text());
    api.Clear();
    if (!text) {
        result.error = QStringLiteral("文字识别失败");
        return result;
    }
    result.ok = true;
    result.text = tidyRecognizedText(QString::fromUtf8(text.get()));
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
