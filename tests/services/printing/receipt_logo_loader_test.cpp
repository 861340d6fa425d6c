// Receipt logos: only https, at most 512 KB, 5 s on the clock, and each address asked once
// (a failure again only after 5 minutes), so no print waits on a bad logo host twice.

#include "services/printing/receipt_logo_loader.h"

#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"
#include "support/raw_tcp_fake.h"
#include "support/solid_png.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

// The loopback servers speak plain http; the rule against it has its own test.
ReceiptLogoLoader::Options receiptLogoLoopbackOptions()
{
    ReceiptLogoLoader::Options options;
    options.httpsOnly = false;
    return options;
}

} // namespace

TEST(ReceiptLogoLoader, AnHttpAddressIsNeverAsked)
{
    FakeClock clock;
    FakeBackend backend;
    backend.on("GET", QStringLiteral("/logo.png"),
               FakeResponse::raw(200, solidPng(QSize(40, 20), Qt::red), "image/png"));
    ReceiptLogoLoader loader(clock);

    const auto result = await(loader.load(backend.baseUrl().toString() + "/logo.png"));
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error, QStringLiteral("only https addresses are fetched"));
    EXPECT_FALSE(await(loader.load(QStringLiteral("file:///etc/passwd"))).ok());
    EXPECT_EQ(backend.requests().size(), 0);
    EXPECT_EQ(loader.fetchCount(), 0);
}

// A logo address from the server or a typed override names a picture on the web: a real image
// on this disk is never read, however its path is spelled, even where plain http is allowed.
TEST(ReceiptLogoLoader, APathOnThisDiskIsNeverOpened)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("logo.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(solidPng(QSize(40, 20), Qt::red));
    file.close();
    FakeClock clock;
    for (const bool httpsOnly : {true, false}) {
        ReceiptLogoLoader::Options options;
        options.httpsOnly = httpsOnly;
        ReceiptLogoLoader loader(clock, options);
        for (const QString &address :
             {path, QDir::toNativeSeparators(path), QUrl::fromLocalFile(path).toString(),
              QStringLiteral("https://") + path, QStringLiteral("https:") + path,
              QStringLiteral("C:\\logo.png"), QStringLiteral("\\\\fileserver\\share\\logo.png"),
              QStringLiteral("qrc:/logo.png")}) {
            SCOPED_TRACE(address.toStdString());
            const auto result = await(loader.load(address));
            EXPECT_FALSE(result.ok());
            EXPECT_EQ(result.error, QStringLiteral("only https addresses are fetched"));
        }
        EXPECT_EQ(loader.fetchCount(), 0);
    }
}

TEST(ReceiptLogoLoader, ALogoIsFetchedOnceForTheProgramsLife)
{
    FakeClock clock;
    FakeBackend backend;
    backend.on("GET", QStringLiteral("/logo.png"),
               FakeResponse::raw(200, solidPng(QSize(40, 20), Qt::red), "image/png"));
    ReceiptLogoLoader loader(clock, receiptLogoLoopbackOptions());
    const QString address = backend.baseUrl().toString() + "/logo.png";

    // Two prints at once share one request.
    auto first = loader.load(address);
    auto second = loader.load(address);
    const auto a = await(std::move(first));
    const auto b = await(std::move(second));
    ASSERT_TRUE(a.ok()) << a.error.toStdString();
    EXPECT_EQ(a.image.size(), QSize(40, 20));
    EXPECT_TRUE(b.ok());

    clock.advance(24h);
    EXPECT_TRUE(await(loader.load(address)).ok());
    EXPECT_EQ(backend.count("GET", QStringLiteral("/logo.png")), 1);
}

TEST(ReceiptLogoLoader, AnOversizedLogoIsRefusedAndRememberedForFiveMinutes)
{
    FakeClock clock;
    FakeBackend backend;
    backend.on("GET", QStringLiteral("/huge.png"),
               FakeResponse::raw(200, QByteArray(8 * 1024 * 1024, 'x'), "image/png"));
    backend.on("GET", QStringLiteral("/bytes.png"),
               FakeResponse::raw(200, QByteArray("not an image at all"), "image/png"));
    ReceiptLogoLoader loader(clock, receiptLogoLoopbackOptions());
    const QString huge = backend.baseUrl().toString() + "/huge.png";

    const auto refused = await(loader.load(huge));
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error.contains(QStringLiteral("larger than 524288 bytes")))
        << refused.error.toStdString();
    EXPECT_FALSE(await(loader.load(backend.baseUrl().toString() + "/bytes.png")).ok());

    clock.advance(4min + 59s);
    EXPECT_EQ(await(loader.load(huge)).error, refused.error);
    EXPECT_EQ(backend.count("GET", QStringLiteral("/huge.png")), 1);

    clock.advance(1s);
    EXPECT_FALSE(await(loader.load(huge)).ok());
    EXPECT_EQ(backend.count("GET", QStringLiteral("/huge.png")), 2);
}

TEST(ReceiptLogoLoader, ASilentServerEndsTheWaitAfterFiveSeconds)
{
    FakeClock clock;
    RawTcpFake server;
    server.hang();
    ReceiptLogoLoader loader(clock, receiptLogoLoopbackOptions());
    const QString address = server.baseUrl().toString() + "/logo.png";

    auto task = loader.load(address);
    ASSERT_TRUE(server.waitForBytes(1));
    drainEvents();
    clock.advance(4999ms);
    drainEvents();
    clock.advance(1ms);
    const auto result = await(std::move(task));
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error, QStringLiteral("no answer within 5000 ms"));

    // The next print goes on at once.
    auto again = loader.load(address);
    drainEvents();
    EXPECT_FALSE(await(std::move(again), 1s).ok());
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_EQ(loader.fetchCount(), 1);
}

TEST(ReceiptLogoLoader, AnUnannouncedOversizedBodyIsCutOffAsItArrives)
{
    FakeClock clock;
    RawTcpFake server;
    // No length announced: the body runs until the server closes.
    server.respondRaw(QByteArray("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n"
                                 "Connection: close\r\n\r\n") +
                      QByteArray(600 * 1024, 'x'));
    ReceiptLogoLoader loader(clock, receiptLogoLoopbackOptions());

    const auto result = await(loader.load(server.baseUrl().toString() + "/logo.png"));
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.error.contains(QStringLiteral("larger than 524288 bytes")))
        << result.error.toStdString();
}
