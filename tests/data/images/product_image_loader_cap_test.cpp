// A loader with a size cap over loopback: an answer past the cap is dropped, one within it
// decodes.

#include "data/images/product_image_loader.h"

#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/solid_png.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

TEST(ProductImageLoaderCap, AnAnswerPastTheCapIsDropped)
{
    FakeBackend backend;
    const QByteArray small = solidPng(QSize(8, 8), Qt::red);
    backend.on("GET", u"/small.png"_s, FakeResponse::raw(200, small, "image/png"));
    backend.on("GET", u"/large.png"_s,
               FakeResponse::raw(200, small + QByteArray(64 * 1024, '\0'), "image/png"));
    ProductImageLoader::Options options;
    options.maxResponseBytes = 32 * 1024;
    ProductImageLoader loader(options);
    const QString base = backend.baseUrl().toString();
    EXPECT_FALSE(await(loader.load(base + u"/small.png"_s)).isNull());
    EXPECT_TRUE(await(loader.fetchBytes(base + u"/large.png"_s)).isEmpty());
    EXPECT_TRUE(await(loader.load(base + u"/large.png"_s)).isNull());

    // Without a cap the same answer is taken.
    ProductImageLoader open{ProductImageLoader::Options()};
    EXPECT_FALSE(await(open.fetchBytes(base + u"/large.png"_s)).isEmpty());
}
