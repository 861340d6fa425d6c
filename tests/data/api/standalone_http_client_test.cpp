// The bare client's replies in flight: one that finishes wins over a time-out firing in the
// same turn, and destroying the client cancels what it still has running.

#include "data/api/standalone_http_client.h"

#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"
#include "support/raw_tcp_fake.h"
#include "support/reply_finish_hook.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const StandaloneHttpClient::Options kStandaloneOptions{60s, 60s, 10, std::nullopt};

RequestFailure standaloneFailureOf(QCoro::Task<> task)
{
    try {
        await(std::move(task));
    } catch (const RequestFailure &failure) {
        return failure;
    }
    throw std::logic_error("request succeeded");
}

} // namespace

TEST(StandaloneHttpClient, AFinishedAnswerWinsOverATimeOutInTheSameTurn)
{
    FakeClock clock;
    FakeBackend backend;
    backend.on("GET", QStringLiteral("/policy.json"),
               FakeResponse::raw(200, "{\"schema_version\":1}", "application/json"));
    StandaloneHttpClient client(clock);
    ReplyFinishHook hook([&] { clock.advance(60s); });

    const QByteArray body = await(client.get(
        backend.baseUrl().resolved(QUrl(QStringLiteral("/policy.json"))), kStandaloneOptions));

    EXPECT_EQ(hook.calls(), 1);
    EXPECT_EQ(body, "{\"schema_version\":1}");
}

TEST(StandaloneHttpClient, DestroyingTheClientCancelsTheDownloadInFlight)
{
    FakeClock clock;
    RawTcpFake fake;
    fake.hang();
    QTemporaryDir dir;
    const QString target = QDir(dir.path()).filePath(QStringLiteral("kelvra_pos_2.0.0.exe"));
    auto client = std::make_unique<StandaloneHttpClient>(clock);
    auto task = client->download(fake.baseUrl().resolved(QUrl(QStringLiteral("/setup.exe"))),
                                 target, kStandaloneOptions, {}, std::nullopt);
    ASSERT_TRUE(fake.waitForBytes(1));
    drainEvents();

    client.reset();
    const RequestFailure failure = standaloneFailureOf(std::move(task));
    EXPECT_EQ(failure.kind(), FailureKind::Cancelled);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(clock.pendingCount(), 0);
    clock.advance(60s);
    drainEvents();
}
