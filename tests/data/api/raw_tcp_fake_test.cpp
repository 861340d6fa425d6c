#include "foundation/utils/network_reply_ptr.h"
#include "support/async_test.h"
#include "support/raw_tcp_fake.h"

#include "support/fake_clock.h"

#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QTcpSocket>
#include <gtest/gtest.h>
#include <qcoro/qcoronetworkreply.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

struct RawAnswer {
    int status = 0;
    QByteArray reason;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
};

QCoro::Task<RawAnswer> finishRawReply(QNetworkReply *reply)
{
    NetworkReplyPtr owned(reply); // Qt may still be in its finished signal
    if (!reply->isFinished())
        co_await reply;
    co_return RawAnswer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                        reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray(),
                        reply->isOpen() ? reply->readAll() : QByteArray(), reply->error()};
}

class RawTcpFakeTest : public ::testing::Test {
protected:
    QNetworkReply *start(const QString &path = QStringLiteral("/api/v1/orders"))
    {
        QNetworkRequest request(QUrl(fake.baseUrl().toString() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        return nam.post(request, QByteArrayLiteral(R"({"total":"10.00"})"));
    }
    RawAnswer send() { return await(finishRawReply(start())); }

    test::FakeClock clock;
    RawTcpFake fake;
    QNetworkAccessManager nam;
};

} // namespace

TEST_F(RawTcpFakeTest, HangKeepsTheRequestAndNeverAnswers)
{
    fake.hang();
    QNetworkRequest request(QUrl(fake.baseUrl().toString() + QStringLiteral("/api/v1/orders")));
    NetworkReplyPtr reply(nam.get(request));

    ASSERT_TRUE(fake.waitForBytes(1));
    ASSERT_TRUE(waitUntil([&] { return fake.receivedBytes().contains("\r\n\r\n"); }));
    drainEvents();
    EXPECT_FALSE(reply->isFinished());

    // Only the client giving up ends it.
    reply->abort();
    const RawAnswer answer = await(finishRawReply(reply.release()));
    EXPECT_EQ(answer.error, QNetworkReply::OperationCanceledError);
    EXPECT_EQ(answer.status, 0);
    EXPECT_TRUE(fake.receivedBytes(0).startsWith("GET /api/v1/orders HTTP/1.1\r\n"));
}

TEST_F(RawTcpFakeTest, ClientSeesErrorsForResetAndSilentClose)
{
    fake.resetAfterRequest();
    const RawAnswer reset = send();
    fake.clearScript();
    fake.closeWithoutAnswer();
    const RawAnswer closed = send();

    EXPECT_EQ(reset.status, 0);
    EXPECT_EQ(reset.error, QNetworkReply::RemoteHostClosedError);
    EXPECT_EQ(closed.status, 0);
    EXPECT_EQ(closed.error, QNetworkReply::RemoteHostClosedError);
    // Qt resends a request on a new connection when one ends before any answer, so a write
    // that must not happen twice needs the same request id on every attempt.
    EXPECT_GE(fake.connectionCount(), 3);
    for (const QByteArray &bytes : fake.connectionBytes())
        EXPECT_TRUE(bytes.startsWith("POST /api/v1/orders HTTP/1.1\r\n")) << bytes.constData();
}

TEST_F(RawTcpFakeTest, RespondRawSendsExactlyTheScriptedBytes)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        int status;
        QByteArray reason;
        QByteArray body;
        bool failed;
    };
    const Case cases[] = {
        {"odd status", "HTTP/1.1 299 Odd Thing\r\nContent-Length: 2\r\n\r\nhi", 299, "Odd Thing",
         "hi", false},
        {"no length, ends at close", "HTTP/1.1 200 OK\r\n\r\n{\"a\":1}", 200, "OK", "{\"a\":1}",
         false},
        {"truncated body",
         "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\n{\"a\":",
         200,
         "OK",
         {},
         true},
        {"not HTTP at all", "hello there\r\n\r\n", 0, {}, {}, true},
    };
    for (const Case &c : cases) {
        fake.clearScript();
        fake.respondRaw(c.bytes);
        const RawAnswer answer = send();
        EXPECT_EQ(answer.status, c.status) << c.name;
        EXPECT_EQ(answer.reason, c.reason) << c.name;
        if (!c.failed) {
            EXPECT_EQ(answer.body, c.body) << c.name;
        }
        EXPECT_EQ(answer.error != QNetworkReply::NoError, c.failed) << c.name << answer.error;
    }
}

TEST_F(RawTcpFakeTest, ScriptGoesConnectionByConnectionAndRepeatsTheLast)
{
    fake.closeWithoutAnswer();
    fake.respondRaw("HTTP/1.1 201 Created\r\nContent-Length: 0\r\n\r\n");

    QList<QByteArray> answers;
    for (int i = 0; i < 3; ++i) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, fake.port());
        ASSERT_TRUE(socket.waitForConnected(5000));
        socket.write("POST /x HTTP/1.1\r\nContent-Length: 3\r\n\r\n");
        socket.write(QByteArray::number(i) + "ab");
        QByteArray answer;
        ASSERT_TRUE(waitUntil([&] {
            answer += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        }));
        answers.append(answer);
    }

    EXPECT_EQ(answers.at(0), QByteArray());
    EXPECT_TRUE(answers.at(1).startsWith("HTTP/1.1 201 Created"));
    EXPECT_EQ(answers.at(2), answers.at(1));
    ASSERT_EQ(fake.connectionCount(), 3);
    EXPECT_TRUE(fake.receivedBytes(1).endsWith("1ab"));
    EXPECT_TRUE(fake.receivedBytes(2).endsWith("2ab"));
}

TEST_F(RawTcpFakeTest, DelayedAnswerWaitsForTheClock)
{
    fake.setClock(clock);
    fake.acceptThenDelay(30s, "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nlate");

    QNetworkReply *reply = start();
    ASSERT_TRUE(waitUntil([&] { return fake.receivedBytes().endsWith("}"); }));
    clock.advance(29s);
    drainEvents();
    EXPECT_FALSE(reply->isFinished());

    clock.advance(1s);
    const RawAnswer answer = await(finishRawReply(reply));
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "late");
}

TEST_F(RawTcpFakeTest, CapturesEveryByteLikeAPrinter)
{
    RawTcpFake printer;
    const QByteArray job = QByteArray("\x1b@", 2) + QByteArray(100'000, '\xff') + "\x1dV\x00";

    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, printer.port());
    ASSERT_TRUE(socket.waitForConnected(5000));
    socket.write(job.left(10));
    socket.write(job.mid(10));
    ASSERT_TRUE(printer.waitForBytes(job.size()));
    socket.disconnectFromHost();

    EXPECT_EQ(printer.receivedBytes(), job);
    EXPECT_EQ(printer.connectionCount(), 1);
    printer.clearReceived();
    EXPECT_TRUE(printer.receivedBytes().isEmpty());
}
