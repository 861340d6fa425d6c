// Which picture addresses the loader fetches at all: https everywhere, plain http only in a
// development build or to this machine, nothing else.

#include "data/images/product_image_loader.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

TEST(ProductImageLoaderAddress, PlainHttpOnlyInDevelopmentBuildsOrOnThisMachine)
{
    const struct {
        const char *url;
        bool released;    // a production or staging build
        bool development; // a development build
    } cases[] = {
        {"https://cdn.example.com/a.png", true, true},
        {"HTTPS://cdn.example.com/a.png", true, true},
        {"http://cdn.example.com/a.png", false, true},
        {"http://127.0.0.1:8080/a.png", true, true},
        {"http://localhost/a.png", true, true},
        {"ftp://cdn.example.com/a.png", false, false},
        {"file:///etc/passwd", false, false},
        {"data:image/png;base64,AAAA", false, false},
        {"https:///a.png", false, false},
    };
    for (const auto &c : cases) {
        const QUrl url(QString::fromUtf8(c.url));
        EXPECT_EQ(ProductImageLoader::isFetchable(url, false), c.released) << c.url;
        EXPECT_EQ(ProductImageLoader::isFetchable(url, true), c.development) << c.url;
    }
}

} // namespace
} // namespace kelvra
