/*
 * Tests the online translation from its text helpers up to complete HTTP exchanges. The helper
 * tables cover the form body, percent decoding and finding the translation in a reply. For the
 * exchanges, translateText() blocks the test's thread while a LoopbackServer answers on a thread
 * of its own; finish() then joins that thread and hands over the request it received. The last
 * test checks how the address and the time-outs are read from a settings file.
 */
#include "core/platform/gbk.h"
#include "core/settings/settings.h"
#include "core/voice/translation.h"
#include "support/temp_program_folder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace yz;
using namespace Qt::StringLiterals;

namespace {

// Long enough for any exchange of these tests, short enough that a lost client does not hang
// the run.
constexpr int ServerPatienceMs = 20000;

// True also when the peer has closed, so a following recv() returns at once but may deliver 0
// bytes. On a listening socket it means a connection is waiting. A time-out and a poll() error
// both give false.
bool waitReadable(int fd, int timeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, timeoutMs) == 1;
}

// Reads one request: the header block and as many body bytes as its Content-Length says.
QByteArray readRequest(int fd)
{
    QByteArray request;
    // Stays -1 until the whole header block has arrived; from then on it is the full size of the
    // request.
    qsizetype wanted = -1;
    char buffer[65536];
    while (wanted < 0 || request.size() < wanted) {
        // A time-out, an error or a closed connection ends the loop, and the caller gets whatever
        // arrived until then.
        if (!waitReadable(fd, ServerPatienceMs))
            break;
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        request.append(buffer, got);
        // Searched again from the start each time, because the blank line may be split between two
        // recv() calls.
        const qsizetype headerEnd = request.indexOf("\r\n\r\n");
        if (wanted < 0 && headerEnd >= 0) {
            // Header names are case-insensitive, so the block is lowered before the search. The
            // cut also drops the last header's own CR LF.
            const QByteArray header = request.first(headerEnd).toLower();
            const qsizetype field = header.indexOf("\r\ncontent-length:");
            // The match begins with a CR LF, and "+ 2" steps over it to find the end of this line.
            // When Content-Length is the last header there is none, and mid() with -1 takes the
            // rest.
            const qsizetype lineEnd = field < 0 ? -1 : header.indexOf("\r\n", field + 2);
            // sizeof counts the terminating NUL of the literal, hence the "- 1".
            const qsizetype from = field + qsizetype(sizeof "\r\ncontent-length:") - 1;
            const qsizetype length =
                field < 0 ? 0 : header.mid(from, lineEnd < 0 ? -1 : lineEnd - from).trimmed().toLongLong();
            // With the header block ending at 100 and a Content-Length of 15, the request is
            // complete at 100 + 4 + 15 = 119 bytes. Without that header the body counts as empty.
            wanted = headerEnd + 4 + length;
        }
    }
    return request;
}

void sendAll(int fd, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        // send() may take only part of the bytes, so the loop goes on with the remainder.
        // MSG_NOSIGNAL turns a write to a closed connection into an error return, where SIGPIPE
        // would otherwise end the test program.
        const ssize_t sent = ::send(fd, bytes.data(), static_cast<size_t>(bytes.size()), MSG_NOSIGNAL);
        if (sent <= 0)
            return; // the client gave up, as it does on an oversized reply
        bytes = bytes.sliced(sent);
    }
}

// The translation service on 127.0.0.1 at a free port: each answerNext() takes one connection
// on a thread of its own (the exchange blocks the test's thread), keeps the request's bytes
// and sends the scripted reply, or nothing at all until the client leaves.
class LoopbackServer {
public:
    enum Mode { Listening, Refusing };

    explicit LoopbackServer(Mode mode = Listening)
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port stays 0, which makes bind() choose a free one.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        auto *generic = reinterpret_cast<sockaddr *>(&address);
        // Bound but not listening, a port refuses every connection and no other program takes it.
        m_ready = m_socket >= 0 && ::bind(m_socket, generic, size) == 0 &&
                  (mode == Refusing || ::listen(m_socket, 8) == 0) &&
                  ::getsockname(m_socket, generic, &size) == 0;
        // getsockname() has overwritten the address with the port actually bound, in network byte
        // order.
        m_port = ntohs(address.sin_port);
    }
    // The thread is joined before the socket is closed, because serve() still uses it. Destroying
    // a joinable std::thread would also terminate the program, for instance when a failed check
    // leaves a test early.
    ~LoopbackServer()
    {
        finish();
        if (m_socket >= 0)
            ::close(m_socket);
    }
    // The object owns a descriptor, and its thread holds a pointer to it, so it must not be
    // copied.
    LoopbackServer(const LoopbackServer &) = delete;
    LoopbackServer &operator=(const LoopbackServer &) = delete;

    bool isReady() const { return m_ready; }
    QString address() const { return u"http://127.0.0.1:%1"_s.arg(m_port); }
    int port() const { return m_port; }

    // nullopt: read the request, then stay silent.
    void answerNext(std::optional<QByteArray> reply)
    {
        // The previous exchange has to be over first: assigning to a joinable std::thread
        // terminates the program, and the old thread may still be writing m_request.
        finish();
        m_request.clear();
        m_thread = std::thread([this, reply = std::move(reply)] { serve(reply); });
    }
    // The bytes of the request once the connection is over.
    QByteArray finish()
    {
        // The join is what makes m_request readable here, as no lock guards it. Calling finish()
        // again returns the same bytes.
        if (m_thread.joinable())
            m_thread.join();
        return m_request;
    }
    // Looks without waiting or accepting. The kernel completes connections up to the listen
    // backlog on its own, so an attempt shows even when no thread serves it.
    bool connectionWaiting() const { return waitReadable(m_socket, 0); }

private:
    void serve(const std::optional<QByteArray> &reply)
    {
        // The wait is bounded so that finish() returns even if no client ever connects; the
        // request then stays empty.
        if (!waitReadable(m_socket, ServerPatienceMs))
            return;
        const int client = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        // The request is read in full before the reply goes out. Closing a socket with unread
        // bytes can reset the connection and cost the client its reply.
        m_request = readRequest(client);
        if (reply) {
            sendAll(client, *reply);
        } else {
            char buffer[256];
            // Reads and drops further bytes until the client closes, an error occurs or the line
            // stays quiet for ServerPatienceMs.
            while (waitReadable(client, ServerPatienceMs) && ::recv(client, buffer, sizeof buffer, 0) > 0) {
            }
        }
        ::close(client);
    }

    int m_socket = -1;
    int m_port = 0;
    bool m_ready = false;
    std::thread m_thread;
    // Written by m_thread and read by the test's thread only after the join in finish().
    QByteArray m_request;
};

// Content-Length counts the bytes of the body, not characters, and "Connection: close" matches a
// server that serves one exchange per connection.
QByteArray httpReply(int status, const QByteArray &body)
{
    return "HTTP/1.1 " + QByteArray::number(status) +
           " Status\r\nContent-Type: text/html; charset=utf-8\r\n" +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

QByteArray allByteValues()
{
    QByteArray bytes(256, '\0');
    for (int i = 0; i < 256; ++i)
        bytes[i] = static_cast<char>(i);
    return bytes;
}

// A reply of exactly `size` bytes whose translation is "ok".
QByteArray paddedBody(qsizetype size)
{
    // The padding goes after the JSON, so the translation always lies at the front. The size must
    // be at least the 23 bytes of this text.
    QByteArray body = R"({"dst":"ok", "src":"x"})";
    return body + QByteArray(size - body.size(), ' ');
}

} // namespace

// The slot bodies stay outside the class: moc reads a raw string literal as an ordinary one,
// and one with an odd number of quotes inside would hide the rest of the class from it.
class TestTranslation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void requestBody_data();
    void requestBody();
    void percentDecode_data();
    void percentDecode();
    void extract_data();
    void extract();
    void sendsTheForm_data();
    void sendsTheForm();
    void readsTheReply_data();
    void readsTheReply();
    void stalledReplyGivesUp();
    void refusedConnection();
    void refusesOtherAddresses_data();
    void refusesOtherAddresses();
    void fromSettings_data();
    void fromSettings();
};

// QtTest runs this once before the other tests. The plain HTTP variable is listed in lower case
// only, because libcurl does not read HTTP_PROXY.
void TestTranslation::initTestCase()
{
    // libcurl honours the proxy variables; the loopback service must be reached directly.
    for (const char *name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        qunsetenv(name);
}

void TestTranslation::requestBody_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("body");
    // Each character takes three UTF-8 bytes, and each byte becomes a percent sign with two
    // upper-case digits.
    QTest::newRow("Chinese") << u"你好"_s << QByteArray("&query=%E4%BD%A0%E5%A5%BD");
    // A space is sent as %20, not as the plus sign that HTML forms commonly use.
    QTest::newRow("space") << u"a b"_s << QByteArray("&query=a%20b");
    QTest::newRow("CR LF") << u"\r\n"_s << QByteArray("&query=%0D%0A");
    // These four marks may stand unencoded in a URL, but here only ASCII letters and digits are
    // left as they are.
    QTest::newRow("unreserved marks too") << u"-._~"_s << QByteArray("&query=%2D%2E%5F%7E");
    QTest::newRow("empty") << QString() << QByteArray("&query=");
    QTest::newRow("letters and digits") << u"AZaz09Qm"_s << QByteArray("&query=AZaz09Qm");
    // One character held as two UTF-16 units must give the four bytes of a single UTF-8 sequence,
    // not two separate ones.
    QTest::newRow("outside the BMP") << u"𠀀"_s << QByteArray("&query=%F0%A0%80%80");
    QTest::newRow("punctuation and control") << u"+&=%\t\x7F"_s << QByteArray("&query=%2B%26%3D%25%09%7F");
}

void TestTranslation::requestBody()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, body);
    QCOMPARE(translation::requestBody(text), body);
}

void TestTranslation::percentDecode_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("upper and lower case hex") << QByteArray("%E4%bd%a0") << QByteArray("\xE4\xBD\xA0");
    QTest::newRow("%41") << QByteArray("x%41y") << QByteArray("xAy");
    // After the percent sign come a space and "o", not two hex digits, so it is kept as it stands.
    QTest::newRow("percent and a space kept") << QByteArray("50% off") << QByteArray("50% off");
    QTest::newRow("lone percent at the end") << QByteArray("100%") << QByteArray("100%");
    // Only one character follows the percent sign; the decoder must not read past the end to find
    // a second.
    QTest::newRow("one hex digit at the end") << QByteArray("a%4") << QByteArray("a%4");
    QTest::newRow("not hex") << QByteArray("%G1%1G") << QByteArray("%G1%1G");
    // The first percent sign is followed by "%4", which is no escape, so it is kept and decoding
    // goes on at the second: %41 gives A.
    QTest::newRow("percent before an escape") << QByteArray("%%41") << QByteArray("%A");
    // %25 yields a percent sign, and the "41" behind it is copied as text. A second pass would
    // wrongly turn it into A.
    QTest::newRow("decoded percent is not decoded again") << QByteArray("%2541") << QByteArray("%41");
    // The length is given because the constructor would otherwise stop at the NUL and compare only
    // "a".
    QTest::newRow("NUL") << QByteArray("a%00b") << QByteArray("a\0b", 3);
    // The percent byte is followed by "&" and "'", so the whole range passes through unchanged.
    QTest::newRow("binary junk") << allByteValues() << allByteValues();
}

void TestTranslation::percentDecode()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, bytes);
    QCOMPARE(translation::percentDecode(body), bytes);
}

void TestTranslation::extract_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("text");
    QTest::newRow("dst pair") << uR"({"trans":[{"dst":"Hello world", "src":"你好"}]})"_s << u"Hello world"_s;
    QTest::newRow("first dst wins") << uR"("dst":"one", "dst":"two", ")"_s << u"one"_s;
    QTest::newRow("page pair") << uR"(<h4>t<\/h4><p>line<\/p><a href="#">)"_s << u"line"_s;
    // The closing and opening tags between two paragraphs become one CR LF. The backslashes are
    // really in the replies, and raw string literals keep them.
    QTest::newRow("paragraphs become CR LF")
        << uR"(<\/h4><p>one<\/p><p>two<\/p><p>three<\/p><a href=)"_s << u"one\r\ntwo\r\nthree"_s;
    // The dst value is followed by a quote and a brace, not by quote, comma, space, quote, so it
    // has no recognised end and the page text is used.
    QTest::newRow("dst without its end falls back")
        << uR"({"dst":"half"}<\/h4><p>page<\/p><a href=)"_s << u"page"_s;
    QTest::newRow("empty dst falls back") << uR"("dst":"", "<\/h4><p>page<\/p><a href=)"_s << u"page"_s;
    // QCOMPARE treats a null and an empty QString as equal, so these rows ask only for no text.
    QTest::newRow("neither") << uR"({"error":997,"msg":"busy"})"_s << QString();
    // The end mark stands before the start mark and must not be paired with it.
    QTest::newRow("end before start") << uR"(", ""dst":"x)"_s << QString();
    QTest::newRow("dst at the very end") << uR"(abc"dst":")"_s << QString();
    QTest::newRow("page start at the very end") << uR"(abc<\/h4><p>)"_s << QString();
    QTest::newRow("case matters") << uR"("DST":"x", ")"_s << QString();
    // The value is cut out as it stands, without undoing JSON escapes. The quote in the middle is
    // followed by "b", so it does not end the value.
    QTest::newRow("backslash sequences kept") << uR"("dst":"a\"b\u4f60\n\/", ")"_s << uR"(a\"b\u4f60\n\/)"_s;
}

void TestTranslation::extract()
{
    QFETCH(QString, reply);
    QFETCH(QString, text);
    QCOMPARE(translation::extract(reply), text);
}

// What goes over the wire: the request line, Host and Content-Length from libcurl, our
// four headers in their order and nothing else, and the form body byte for byte.
void TestTranslation::sendsTheForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("Chinese") << u"你好"_s;
    QTest::newRow("spaces, marks and line breaks") << u"a b-._~\r\n"_s;
    // Each 题 is three UTF-8 bytes and each byte three characters, so the body is 120,000 × 9 + 7 =
    // 1,080,007 bytes, above 1,048,576.
    QTest::newRow("body over 1 MiB") << QString(120000, u'题');
}

void TestTranslation::sendsTheForm()
{
    QFETCH(QString, text);
    LoopbackServer server;
    QVERIFY(server.isReady());
    server.answerNext(httpReply(200, R"({"dst":"done", "src":"x"})"));
    QCOMPARE(translateText(text, {server.address(), 2000, 10000}), u"done"_s);

    const QByteArray request = server.finish();
    const qsizetype headerEnd = request.indexOf("\r\n\r\n");
    QVERIFY(headerEnd > 0);
    const QByteArray body = request.sliced(headerEnd + 4);
    QCOMPARE(body, translation::requestBody(text));

    // Each line with its CR LF, the last one's included.
    QList<QByteArray> lines = request.first(headerEnd + 2).split('\n');
    // The block ends with an LF, so split() adds an empty last piece, which is removed here.
    QCOMPARE(lines.takeLast(), QByteArray());
    for (QByteArray &line : lines) {
        QVERIFY2(line.endsWith('\r'), line.constData());
        line.chop(1);
    }
    QCOMPARE(lines.takeFirst(), "POST /transcontent HTTP/1.1");
    // removeAll() returns how many lines it removed, so 1 means the header occurs exactly once,
    // wherever libcurl placed it.
    QCOMPARE(lines.removeAll("Host: 127.0.0.1:" + QByteArray::number(server.port())), 1);
    QCOMPARE(lines.removeAll("Content-Length: " + QByteArray::number(body.size())), 1);
    const QList<QByteArray> ours{"Accept: */*", "Referer:", "Accept-Languge: zh-CN",
                                 "Content-Type: application/x-www-form-urlencoded"};
    // Whatever is left must be these four headers, compared as spelled here. An extra one, such as
    // the "Expect: 100-continue" that libcurl adds to large bodies by default, would fail the
    // test.
    QCOMPARE(lines, ours);
}

void TestTranslation::readsTheReply_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("text");
    QTest::newRow("dst pair, percent-encoded")
        << httpReply(200, R"({"trans":[{"dst":"%E4%BD%A0%E5%A5%BD", "src":"hello"}]})") << u"你好"_s;
    QTest::newRow("page pair") << httpReply(200, R"(<h4>x<\/h4><p>one<\/p><p>two<\/p><a href="#">)")
                               << u"one\r\ntwo"_s;
    QTest::newRow("neither pair") << httpReply(200, R"({"error":997})") << QString();
    QTest::newRow("50% kept") << httpReply(200, R"("dst":"50% off", ")") << u"50% off"_s;
    QTest::newRow("%41") << httpReply(200, R"("dst":"%41", ")") << u"A"_s;
    QTest::newRow("error status still read") << httpReply(500, R"("dst":"anyway", ")") << u"anyway"_s;
    // The body is exactly 15 bytes long. The server takes one connection only, and the text has to
    // come from the 302 reply itself.
    QTest::newRow("redirect not followed")
        << QByteArray("HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\nContent-Length: 15\r\n\r\n") +
               R"("dst":"here", ")"
        << u"here"_s;
    QTest::newRow("no length, ends at close")
        << QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n") + R"("dst":"closed", ")" << u"closed"_s;
    // Both the raw 0xFF and the decoded %FF end up as one U+FFFD each, which requires percent
    // decoding to happen before the bytes are read as UTF-8.
    QTest::newRow("not UTF-8") << httpReply(200, R"("dst":"a)" + QByteArray("\xFF%FFb") + R"(", ")")
                               << u"a\uFFFD\uFFFDb"_s;
    // The quote in the junk is followed by "#", so it forms no part of a mark; the NUL bytes must
    // not cut the reply short.
    QTest::newRow("binary junk") << httpReply(200, allByteValues() + R"("dst":"ok", ")" + allByteValues())
                                 << u"ok"_s;
    // The limit is inclusive: 1,048,576 bytes are still read. With one byte more the result is
    // empty, although the translation stands at the front.
    QTest::newRow("exactly 1 MiB") << httpReply(200, paddedBody(1024 * 1024)) << u"ok"_s;
    QTest::newRow("over 1 MiB") << httpReply(200, paddedBody(1024 * 1024 + 1)) << QString();
}

void TestTranslation::readsTheReply()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, text);
    LoopbackServer server;
    QVERIFY(server.isReady());
    server.answerNext(reply);
    QCOMPARE(translateText(u"题目"_s, {server.address(), 2000, 5000}), text);
    QVERIFY(server.finish().startsWith("POST /transcontent "));
}

void TestTranslation::stalledReplyGivesUp()
{
    LoopbackServer server;
    QVERIFY(server.isReady());
    server.answerNext(std::nullopt);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(translateText(u"题目"_s, {server.address(), 300, 1000}), QString());
    // Well above the 1000 ms allowed, so a slow machine still passes, but below the server's
    // 20,000 ms of patience, so an exchange ended by the server closing would fail.
    QVERIFY2(timer.elapsed() < 15000, "the total time-out did not end the exchange");
    // The complete form did arrive, so the time ran out while waiting for the reply and not while
    // sending.
    QVERIFY(server.finish().endsWith(translation::requestBody(u"题目"_s)));
}

void TestTranslation::refusedConnection()
{
    const LoopbackServer closed(LoopbackServer::Refusing);
    QVERIFY(closed.isReady());
    QCOMPARE(translateText(u"题目"_s, {closed.address(), 2000, 5000}), QString());
}

// Only the web schemes are asked; anything else ends before a connection is made.
void TestTranslation::refusesOtherAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("file") << u"file:///etc/passwd"_s;
    // %1 is replaced by the port of a server that is listening, so an attempt to connect would
    // succeed and be noticed.
    QTest::newRow("ftp") << u"ftp://127.0.0.1:%1"_s;
    QTest::newRow("no scheme") << u"127.0.0.1:%1"_s;
    QTest::newRow("scheme-relative") << u"//127.0.0.1:%1"_s;
    QTest::newRow("empty") << QString();
}

void TestTranslation::refusesOtherAddresses()
{
    QFETCH(QString, address);
    // No answerNext() here: a connection would stay in the backlog, where connectionWaiting() can
    // see it.
    const LoopbackServer server;
    QVERIFY(server.isReady());
    // Guarded because arg() on a string without a place marker prints a warning.
    if (address.contains(u"%1"))
        address = address.arg(server.port());
    QCOMPARE(translateText(u"题目"_s, {address, 300, 1000}), QString());
    QVERIFY(!server.connectionWaiting());
}

void TestTranslation::fromSettings_data()
{
    QTest::addColumn<QString>("ini"); // written as GBK; null: no settings file
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("connectMs");
    QTest::addColumn<int>("totalMs");
    const QString fallback = u"https://fanyi.baidu.com"_s;
    QTest::newRow("no file") << QString() << fallback << 3000 << 8000;
    QTest::newRow("other sections only") << u"[开启翻译]\r\n开翻译=开\r\n"_s << fallback << 3000 << 8000;
    // The spaces around 2500 are ignored.
    QTest::newRow("all given")
        << u"[翻译]\r\n地址=http://127.0.0.1:8080\r\n连接超时毫秒=500\r\n总超时毫秒= 2500 \r\n"_s
        << u"http://127.0.0.1:8080"_s << 500 << 2500;
    // An empty address, a word in place of a number and a zero each give way to their own default.
    QTest::newRow("unusable values") << u"[翻译]\r\n地址=\r\n连接超时毫秒=快\r\n总超时毫秒=0\r\n"_s
                                     << fallback << 3000 << 8000;
    // A negative value falls back to the default, while one too large is cut to 60,000.
    // 99999999999 does not fit in 32 bits, yet it still has to be capped and not treated as
    // unusable.
    QTest::newRow("negative, and capped")
        << u"[翻译]\r\n连接超时毫秒=-5\r\n总超时毫秒=99999999999\r\n"_s << fallback << 3000 << 60000;
    QTest::newRow("at the cap") << u"[翻译]\r\n连接超时毫秒=60000\r\n总超时毫秒=60001\r\n"_s << fallback
                                << 60000 << 60000;
}

void TestTranslation::fromSettings()
{
    QFETCH(QString, ini);
    QFETCH(QString, address);
    QFETCH(int, connectMs);
    QFETCH(int, totalMs);
    const test::TempProgramFolder temp;
    QVERIFY(temp.isValid());
    // isNull(), not isEmpty(), decides whether a file is written at all.
    if (!ini.isNull()) {
        // The inner block closes the file, and so flushes it, before the settings are read.
        // NewOnly makes the open fail if the folder already has a settings file.
        QFile file(temp.folder().settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::NewOnly));
        QVERIFY(file.write(gbk::encode(ini)) > 0);
    }
    const TranslationService service = TranslationService::fromSettings(Settings(temp.folder()));
    QCOMPARE(service.address, address);
    QCOMPARE(service.connectTimeoutMs, connectMs);
    QCOMPARE(service.totalTimeoutMs, totalMs);
}

QTEST_GUILESS_MAIN(TestTranslation)
#include "test_translation.moc"
