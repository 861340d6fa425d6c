// A menu item's photo rules from plain values: reordering and removal, the address check, the
// address found in an image generator's answer, the prompt made from the item, and which
// addresses get the restaurant's image headers.

#include "features/restaurant/common/state/restaurant_image_headers_provider.h"
#include "features/restaurant/menu/state/menu_item_photos.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

TEST(MenuItemPhotos, MakePrimaryMovesOnePhotoToTheFrontAndRemoveShiftsTheRest)
{
    const QStringList four{u"a"_s, u"b"_s, u"c"_s, u"d"_s};
    EXPECT_EQ(menuPhotosMadePrimary(four, 2), (QStringList{u"c"_s, u"a"_s, u"b"_s, u"d"_s}));
    EXPECT_EQ(menuPhotosMadePrimary(four, 0), four);
    EXPECT_EQ(menuPhotosMadePrimary(four, 4), four);
    EXPECT_EQ(menuPhotosRemoved(four, 0), (QStringList{u"b"_s, u"c"_s, u"d"_s}));
    EXPECT_EQ(menuPhotosRemoved(four, -1), four);
}

TEST(MenuItemPhotos, OnlyHttpAndHttpsAddressesAreAccepted)
{
    const struct {
        const char *text;
        std::optional<const char *> error;
    } cases[] = {
        {"https://cdn.example.com/a.png", std::nullopt},
        {"  HTTP://cdn.example.com/a.png ", std::nullopt},
        {"", "Enter a URL"},
        {"   ", "Enter a URL"},
        {"ftp://x", "Must be an http(s) URL"},
        {"cdn.example.com/a.png", "Must be an http(s) URL"},
        {"file:///etc/passwd", "Must be an http(s) URL"},
        {"javascript:alert(1)", "Must be an http(s) URL"},
    };
    for (const auto &c : cases) {
        const std::optional<QString> error = menuPhotoUrlError(QString::fromUtf8(c.text));
        EXPECT_EQ(error,
                  c.error ? std::optional<QString>(QString::fromUtf8(*c.error)) : std::nullopt)
            << c.text;
    }
}

TEST(MenuItemPhotos, GeneratedAddressIsTheFirstNonEmptyCandidate)
{
    const struct {
        const char *answer;
        std::optional<const char *> url;
    } cases[] = {
        {R"({"result_url":"r","url":"u"})", "r"},
        {R"({"result_url":"","url":"u"})", "u"},
        {R"({"data":{"image":{"image_url":"deep"}}})", "deep"},
        {R"({"data":{"image":{"url":"","image_url":"deep"},"url":"late"}})", "deep"},
        {R"({"data":{"image":"x","result_url":"dr","url":"du"}})", "dr"},
        {R"({"data":{"url":"du"}})", "du"},
        {R"({"url":7,"data":[]})", std::nullopt},
        {R"({})", std::nullopt},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(menuGeneratedImageUrl(Json::parse(c.answer)),
                  c.url ? std::optional<QString>(QString::fromUtf8(*c.url)) : std::nullopt)
            << c.answer;
    }
}

TEST(MenuItemPhotos, InitialPromptJoinsTheFilledNameAndDescription)
{
    EXPECT_EQ(menuAiInitialPrompt(u" Ribeye "_s, u" On slate "_s), u"Ribeye — On slate"_s);
    EXPECT_EQ(menuAiInitialPrompt(u"Ribeye"_s, u"  "_s), u"Ribeye"_s);
    EXPECT_EQ(menuAiInitialPrompt(u""_s, u""_s), QString());
}

TEST(RestaurantImageHeaders, GoOnlyToTheBackendsSchemeHostAndPort)
{
    const ImageRequestHeaders headers{{"Authorization", "Bearer t"}, {"X-Restaurant-Id", "21"}};
    const QString base = u"https://pos.example.com"_s;
    const struct {
        const char *url;
        bool sent;
    } cases[] = {
        {"https://pos.example.com/media/a.png", true},
        {"https://POS.example.com:443/media/a.png", true},
        {"http://pos.example.com/media/a.png", false},
        {"https://pos.example.com:8443/media/a.png", false},
        {"https://cdn.example.com/a.png", false},
        {"https://pos.example.com.evil.test/a.png", false},
        {"//pos.example.com/a.png", false},
        {"not a url", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(restaurantImageHeadersFor(QString::fromUtf8(c.url), headers, base).has_value(),
                  c.sent)
            << c.url;
    EXPECT_EQ(restaurantImageHeadersFor(u"https://pos.example.com/a.png"_s, {}, base),
              std::nullopt);
    EXPECT_EQ(restaurantImageHeadersFor(u"http://127.0.0.1:8081/a.png"_s, headers,
                                        u"http://127.0.0.1:8081"_s),
              headers);
}

} // namespace
} // namespace kelvra
