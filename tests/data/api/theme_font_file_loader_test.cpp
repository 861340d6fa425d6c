// A theme font's download for its preview: which addresses it goes to, that it carries none
// of the session's headers, and that a slow or oversized answer gives nothing.

#include "data/api/theme_font_file_loader.h"

#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

TEST(ThemeFontFileLoader, OnlyHttpsGoesOutAndPlainHttpOnlyToThisMachineInDevelopment)
{
    struct Case {
        const char *url;
        bool development;
        bool fetchable;
    };
    const Case cases[] = {
        {"https://cdn.kelvra.test/fonts/a.ttf", false, true},
        {"HTTPS://cdn.kelvra.test/fonts/a.ttf", true, true},
        {"http://127.0.0.1:8787/storage/fonts/a.ttf", true, true},
        {"http://localhost/a.ttf", true, true},
        {"http://127.0.0.1:8787/storage/fonts/a.ttf", false, false},
        {"http://fonts.kelvra.test/a.ttf", true, false},
        {"http://192.168.1.9/a.ttf", true, false},
        {"ftp://cdn.kelvra.test/a.ttf", true, false},
        {"file:///usr/share/fonts/a.ttf", true, false},
        {"/storage/fonts/a.ttf", true, false},
        {"https://user:secret@cdn.kelvra.test/a.ttf", true, false},
    };
    for (const Case &each : cases)
        EXPECT_EQ(
            ThemeFontFileLoader::isFetchable(QUrl(QString::fromLatin1(each.url)), each.development),
            each.fetchable)
            << each.url << " development=" << each.development;
}

TEST(ThemeFontFileLoader, TheFileComesWithoutTheSessionsHeadersAndTooMuchOrTooLateGivesNothing)
{
    FakeClock clock;
    FakeBackend backend;
    backend.setClock(clock);
    const QByteArray font("\x00\x01\x00\x00font", 8);
    backend.on("GET", QStringLiteral("/fonts/brand.ttf"), FakeResponse::raw(200, font, "font/ttf"));
    backend.on(
        "GET", QStringLiteral("/fonts/huge.ttf"),
        FakeResponse::raw(200, QByteArray(ThemeFontFileLoader::kMaxBytes + 1, 'x'), "font/ttf"));
    backend.on("GET", QStringLiteral("/fonts/slow.ttf"),
               FakeResponse::raw(200, font, "font/ttf").withDelay(60s));
    ThemeFontFileLoader loader(clock, true);
    const auto at = [&backend](const char *path) {
        return backend.baseUrl().toString() + QString::fromLatin1(path);
    };

    EXPECT_EQ(await(loader.fetch(at("/fonts/brand.ttf"))), font);
    const RecordedRequest sent = backend.lastRequest();
    EXPECT_TRUE(sent.header("authorization").isEmpty());
    EXPECT_TRUE(sent.header("x-store-id").isEmpty());
    EXPECT_TRUE(sent.header("x-store-slug").isEmpty());

    EXPECT_TRUE(await(loader.fetch(at("/fonts/huge.ttf"))).isEmpty());

    auto slow = loader.fetch(at("/fonts/slow.ttf"));
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", QStringLiteral("/fonts/slow.ttf")); }));
    clock.advance(ThemeFontFileLoader::kTimeout - 1ms);
    drainEvents();
    EXPECT_FALSE(slow.isReady());
    clock.advance(1ms);
    EXPECT_TRUE(await(std::move(slow)).isEmpty());

    // Refused before anything is sent.
    const int before = backend.requests().size();
    EXPECT_TRUE(
        await(loader.fetch(QStringLiteral("http://fonts.kelvra.test/brand.ttf"))).isEmpty());
    ThemeFontFileLoader production(clock, false);
    EXPECT_TRUE(await(production.fetch(at("/fonts/brand.ttf"))).isEmpty());
    EXPECT_EQ(backend.requests().size(), before);
}
