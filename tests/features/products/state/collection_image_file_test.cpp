// A collection image file's content type by extension in any case, the 5 MB limit at its
// boundary and the pending file's size line.

#include "features/products/state/collection_image_file.h"

#include <gtest/gtest.h>

using namespace kelvra;

TEST(CollectionImageFileTest, ContentTypeByExtension)
{
    struct Case {
        const char *name;
        std::optional<QString> type;
    };
    const Case cases[] = {
        {"A.JPG", QStringLiteral("image/jpeg")},
        {"b.jpeg", QStringLiteral("image/jpeg")},
        {"c.png", QStringLiteral("image/png")},
        {"d.WEBP", QStringLiteral("image/webp")},
        {"e.gif", QStringLiteral("image/gif")},
        {"f.tar.png", QStringLiteral("image/png")},
        {"g.bmp", std::nullopt},
        {"jpg", QStringLiteral("image/jpeg")},
        {"photo.jpg.exe", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(collectionImageContentType(QString::fromUtf8(c.name)), c.type) << c.name;
}

TEST(CollectionImageFileTest, SizeLimitAndPendingLine)
{
    EXPECT_FALSE(collectionImageSizeRefusal(QStringLiteral("a.jpg"), 5'242'880));
    EXPECT_EQ(collectionImageSizeRefusal(QStringLiteral("big.jpg"), 5'242'881),
              QStringLiteral("big.jpg is larger than 5 MB."));
    struct Case {
        std::int64_t bytes;
        const char *kilobytes;
    };
    for (const Case &c : {Case{1600, "2"}, Case{1000, "1"}, Case{400, "0"}, Case{512, "1"},
                          Case{511, "0"}, Case{0, "0"}}) {
        EXPECT_EQ(collectionPendingImageLine(c.bytes),
                  QString::fromUtf8(c.kilobytes) +
                      QStringLiteral(" KB · uploads after the collection is created"))
            << c.bytes;
    }
}
