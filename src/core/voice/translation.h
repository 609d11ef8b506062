#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace yz {

class Settings;

// Where and how patiently the online translation is asked.
struct TranslationService {
    QString address;           // scheme and host, e.g. "https://fanyi.baidu.com"; http and https only
    int connectTimeoutMs = 0;  // to reach the host
    int totalTimeoutMs = 0;    // for the whole exchange

    // The service as the settings file names it (section "翻译"), with the defaults where the
    // file says nothing usable.
    static TranslationService fromSettings(const Settings &settings);
};

// The pieces of one exchange, apart so each can be checked on its own.
namespace translation {

// "&query=" and the text's UTF-8 bytes, every byte but 0-9, A-Z and a-z written as "%XX"
// (upper-case hex).
QByteArray requestBody(const QString &text);

// "%" and two hex digits (either case) become that byte; anything else is copied as it is,
// a "%" without two hex digits after it included.
QByteArray percentDecode(QByteArrayView body);

// The translation inside a decoded reply: between "dst":" and the next ", ", or else between
// <\/h4><p> and the next <\/p><a href= with every <\/p><p> made a CR LF; empty when neither
// gives any text. Nothing is unescaped further.
QString extract(const QString &reply);

} // namespace translation

// One blocking exchange: POST of requestBody(text) to the service's "/transcontent" with the
// headers "Accept: */*", "Referer:" (empty), "Accept-Languge: zh-CN", "Content-Type:
// application/x-www-form-urlencoded" in this order; the reply body (whatever the status, read
// up to 1 MiB) percent-decoded, taken as UTF-8, and extracted. Empty on any failure,
// time-outs included.
QString translateText(const QString &text, const TranslationService &service);

} // namespace yz
