#include "foundation/utils/dictionary_packer.h"

#include "foundation/errors/exceptions.h"

#include <QtCore/QRandomGenerator>
#include <gtest/gtest.h>

using namespace kelvra;

namespace {

const QByteArray kPackerDictionary =
    R"({"id":"","title":"","sku":"","barcode":"","price":0,"requires_shipping":true})";

QByteArray packerRandomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(7);
    for (char &c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

} // namespace

TEST(DictionaryPackerTest, TextsReadBackAsTheyWereAndCommonOnesShrink)
{
    const QByteArray product =
        R"({"id":"7","title":"Cola","variants":[{"id":"7-0","title":"Single","sku":"S-7","barcode":"89","price":1.5,"requires_shipping":true},{"id":"7-1","title":"Six","sku":"S-7-6","barcode":"890","price":9,"requires_shipping":true}]})";
    const struct {
        const char *name;
        QByteArray text;
    } cases[] = {
        {"empty", QByteArray()},
        {"one byte", QByteArray("x")},
        {"the dictionary itself", kPackerDictionary},
        {"a product", product},
        {"text with zero bytes and UTF-8", QByteArray("a\0b\xc3\xa9\xf0\x9f\x8d\xba", 9)},
        {"incompressible", packerRandomBytes(100'000)},
    };
    // The default level, one of zstd's fast ones (a prepared dictionary too) and a higher one.
    for (const int level : {1, -1, 3}) {
        SCOPED_TRACE(level);
        const DictionaryPacker packer(kPackerDictionary, level);
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(packer.unpack(packer.pack(c.text)), c.text);
        }
        // The member names come from the dictionary: far less than the text's size.
        EXPECT_LT(packer.pack(product).size(), product.size() / 2);
        EXPECT_LT(packer.pack(product).size(),
                  DictionaryPacker(QByteArray(), level).pack(product).size());
    }
}

TEST(DictionaryPackerTest, BytesItDidNotMakeAreRefused)
{
    const DictionaryPacker packer(kPackerDictionary);
    const QByteArray packed = packer.pack(QByteArray(300, 'a') + kPackerDictionary);
    for (const QByteArray &bad : {QByteArray(), QByteArray("not packed at all"),
                                  packed.left(packed.size() - 3), packed.left(4)}) {
        SCOPED_TRACE(bad.toHex().toStdString());
        EXPECT_THROW(packer.unpack(bad), FormatException);
    }
}

TEST(DictionaryPackerTest, ADictionaryLearntFromTextsOfOneKindPacksThemSmallerThanTheirNames)
{
    std::vector<QByteArray> texts;
    for (int n = 0; n < 300; ++n)
        texts.push_back(QByteArrayLiteral(R"({"id":")") + QByteArray::number(n) +
                        R"(","title":"Sparkling water )" + QByteArray::number(n % 40) +
                        R"(","vendor":"Northern Springs","sku":"NS-)" + QByteArray::number(n) +
                        R"(","barcode":"5012345)" + QByteArray::number(100000 + n) +
                        R"(","price":1.5,"requires_shipping":true})");
    const std::optional<QByteArray> learnt = DictionaryPacker::trainedOn(texts, 16 * 1024);
    ASSERT_TRUE(learnt);
    EXPECT_LE(learnt->size(), 16 * 1024);
    for (const int level : {-1, 1, 3}) {
        SCOPED_TRACE(level);
        const DictionaryPacker packer(*learnt, level);
        const DictionaryPacker names(kPackerDictionary, level);
        qsizetype learntBytes = 0;
        qsizetype namesBytes = 0;
        for (const QByteArray &text : texts) {
            const QByteArray packed = packer.pack(text);
            ASSERT_EQ(packer.unpack(packed), text);
            learntBytes += packed.size();
            namesBytes += names.pack(text).size();
        }
        EXPECT_LT(learntBytes * 2, namesBytes);
        // Texts unlike the ones it learnt from still read back.
        for (const QByteArray &other : {QByteArray(), packerRandomBytes(5000), kPackerDictionary})
            EXPECT_EQ(packer.unpack(packer.pack(other)), other);
    }
    // Too few, or too small, to learn from.
    EXPECT_FALSE(DictionaryPacker::trainedOn({texts.begin(), texts.begin() + 5}, 16 * 1024));
    EXPECT_FALSE(DictionaryPacker::trainedOn(std::vector<QByteArray>(300, "ab"), 16 * 1024));
}
