#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace yz {

// An 8-bit grey picture, rows top to bottom, `bytesPerLine` bytes apart.
struct GreyImage {
    int width = 0;
    int height = 0;
    int bytesPerLine = 0;
    QByteArray pixels;

    bool isValid() const
    {
        return width > 0 && height > 0 && bytesPerLine >= width &&
               pixels.size() >= qsizetype(bytesPerLine) * height;
    }
};

struct Recognition {
    bool ok = false;
    // The text as read, lines joined with '\n' (tidyRecognizedText's form).
    QString text;
    // Why nothing could be read (no data for a language, an unusable picture).
    QString error;
};

// Reads the text of pictures with Tesseract in simplified Chinese and English
// ("chi_sim+eng"), from the data the system installed (TESSDATA_PREFIX when set). The engine
// is started on first use and kept, because loading the Chinese model takes longer than
// reading a screenful; one recognizer serves one thread at a time.
class TextRecognizer {
public:
    TextRecognizer();
    ~TextRecognizer();
    TextRecognizer(const TextRecognizer &) = delete;
    TextRecognizer &operator=(const TextRecognizer &) = delete;

    Recognition recognize(const GreyImage &image);

    // The languages read, as Tesseract names them.
    static QString languages();
    // The data files a recognizer needs that cannot be found; empty when all are there.
    static QStringList missingData();

private:
    struct Engine;
    std::unique_ptr<Engine> m_engine;
};

// Tesseract puts a space between Chinese characters and keeps the picture's line breaks:
// spaces that touch a CJK character go, lines are joined with '\n', runs of spaces become one,
// and blank lines are dropped.
QString tidyRecognizedText(const QString &text);

} // namespace yz
