#include "core/voice/translation.h"

#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"

#include <curl/curl.h>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace yz {

namespace {

constexpr int DefaultConnectTimeoutMs = 3000;
constexpr int DefaultTotalTimeoutMs = 8000;
constexpr int LongestTimeoutMs = 60000;
// A reply page is a few kilobytes; anything near this is not a translation.
constexpr qsizetype ReplyCap = 1024 * 1024;

int timeoutSetting(const Settings &settings, SettingKey key, int fallback)
{
    // Wide enough that a number past int is still a number, and so capped, not discarded.
    bool ok = false;
    const qint64 value = settings.readValue(toQString(key.section), toQString(key.key)).toLongLong(&ok);
    if (!ok || value <= 0)
        return fallback;
    return static_cast<int>(qMin<qint64>(value, LongestTimeoutMs));
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool isAsciiAlphanumeric(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The text between the first `open` and the next `close` after it; empty when either is missing.
QStringView between(QStringView reply, QStringView open, QStringView close)
{
    const qsizetype start = reply.indexOf(open);
    if (start < 0)
        return {};
    const qsizetype from = start + open.size();
    const qsizetype end = reply.indexOf(close, from);
    if (end < 0)
        return {};
    return reply.sliced(from, end - from);
}

// libcurl wants one global set-up before any handle; a function-local static makes it once
// and thread-safe.
bool curlReady()
{
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

struct CurlDeleter {
    void operator()(CURL *handle) const { curl_easy_cleanup(handle); }
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;
using HeaderList = std::unique_ptr<curl_slist, CurlDeleter>;

struct ReplyBody {
    QByteArray bytes;
    bool overCap = false;
};

// Returning less than was offered makes libcurl stop the transfer with a write error, so an
// oversized reply is never read to its end and counts as a failure.
size_t collect(char *data, size_t size, size_t count, void *target)
{
    auto *reply = static_cast<ReplyBody *>(target);
    const size_t length = size * count;
    if (length > static_cast<size_t>(ReplyCap - reply->bytes.size())) {
        reply->overCap = true;
        return 0;
    }
    reply->bytes.append(data, static_cast<qsizetype>(length));
    return length;
}

bool appendHeader(HeaderList &list, const char *line)
{
    curl_slist *grown = curl_slist_append(list.get(), line);
    if (!grown)
        return false;
    list.release();
    list.reset(grown);
    return true;
}

// The service answers the form the way its own page sends it, so the headers stay as that
// page has them, the misspelt "Accept-Languge" included.
HeaderList requestHeaders()
{
    static const char *const lines[] = {
        "Accept: */*",
        "Referer;", // "Name;" is how libcurl sends a header with an empty value ("Name:" drops it)
        "Accept-Languge: zh-CN",
        "Content-Type: application/x-www-form-urlencoded",
        "Expect:", // no "100-continue" round trip for a large text
    };
    HeaderList list;
    for (const char *line : lines) {
        if (!appendHeader(list, line))
            return {};
    }
    return list;
}

bool isWebAddress(const QString &address)
{
    return address.startsWith(u"http://", Qt::CaseInsensitive) ||
           address.startsWith(u"https://", Qt::CaseInsensitive);
}

// The reply body, or nothing when the exchange failed.
std::optional<QByteArray> exchange(const QByteArray &url, const QByteArray &body,
                                   const TranslationService &service)
{
    if (!curlReady())
        return std::nullopt;
    const CurlHandle curl(curl_easy_init());
    HeaderList headers = requestHeaders();
    if (!curl || !headers)
        return std::nullopt;

    CURL *h = curl.get();
    ReplyBody reply;
    bool set = true;
    const auto option = [&](CURLoption name, auto value) {
        set = set && curl_easy_setopt(h, name, value) == CURLE_OK;
    };
    option(CURLOPT_URL, url.constData());
    option(CURLOPT_PROTOCOLS_STR, "http,https");
    option(CURLOPT_FOLLOWLOCATION, 0L);
    // The same request over either scheme; HTTP/2 would send the header names in lower case.
    option(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    option(CURLOPT_NOSIGNAL, 1L);
    option(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(service.connectTimeoutMs));
    option(CURLOPT_TIMEOUT_MS, static_cast<long>(service.totalTimeoutMs));
    option(CURLOPT_HTTPHEADER, headers.get());
    option(CURLOPT_POSTFIELDS, body.constData());
    option(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    option(CURLOPT_WRITEFUNCTION, collect);
    option(CURLOPT_WRITEDATA, static_cast<void *>(&reply));
    if (!set || curl_easy_perform(h) != CURLE_OK || reply.overCap)
        return std::nullopt;
    return reply.bytes;
}

} // namespace

TranslationService TranslationService::fromSettings(const Settings &settings)
{
    using namespace settings_keys;
    TranslationService service;
    service.address =
        settings.readValue(toQString(TranslationAddress.section), toQString(TranslationAddress.key));
    if (service.address.isEmpty())
        service.address = QStringLiteral("https://fanyi.baidu.com");
    service.connectTimeoutMs = timeoutSetting(settings, TranslationConnectTimeout, DefaultConnectTimeoutMs);
    service.totalTimeoutMs = timeoutSetting(settings, TranslationTotalTimeout, DefaultTotalTimeoutMs);
    return service;
}

namespace translation {

QByteArray requestBody(const QString &text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QByteArray body("&query=");
    body.reserve(body.size() + 3 * utf8.size());
    for (const char c : utf8) {
        if (isAsciiAlphanumeric(c)) {
            body.append(c);
        } else {
            const auto byte = static_cast<uchar>(c);
            body.append('%').append(Hex[byte >> 4]).append(Hex[byte & 0xF]);
        }
    }
    return body;
}

QByteArray percentDecode(QByteArrayView body)
{
    QByteArray bytes;
    bytes.reserve(body.size());
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body[i] == '%' && i + 2 < body.size() && hexValue(body[i + 1]) >= 0 &&
            hexValue(body[i + 2]) >= 0) {
            bytes.append(static_cast<char>(hexValue(body[i + 1]) * 16 + hexValue(body[i + 2])));
            i += 2;
        } else {
            bytes.append(body[i]);
        }
    }
    return bytes;
}

QString extract(const QString &reply)
{
    const QStringView dst = between(reply, u"dst\":\"", u"\", \"");
    if (!dst.isEmpty())
        return dst.toString();
    QString page = between(reply, u"<\\/h4><p>", u"<\\/p><a href=").toString();
    page.replace(u"<\\/p><p>"_s, u"\r\n"_s);
    return page;
}

} // namespace translation

QString translateText(const QString &text, const TranslationService &service)
{
    if (!isWebAddress(service.address))
        return {};
    const std::optional<QByteArray> reply =
        exchange((service.address + u"/transcontent").toUtf8(), translation::requestBody(text), service);
    if (!reply)
        return {};
    return translation::extract(QString::fromUtf8(translation::percentDecode(*reply)));
}

} // namespace yz
