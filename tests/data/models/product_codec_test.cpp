#include "data/models/product_codec.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using kelvra::test::fieldOf;
using namespace kelvra;

namespace {

QStringList codecIds(const QList<ProductModel> &products)
{
    QStringList ids;
    for (const ProductModel &p : products)
        ids << p.id();
    return ids;
}

} // namespace

TEST(ProductCodecTest, AnswerListsAndRecords)
{
    EXPECT_TRUE(productsOfAnswerList(Json()).isEmpty()) << "null is an empty list";
    EXPECT_EQ(codecIds(productsOfAnswerList(Json::array(
                  {Json{{"id", "p1"}, {"title", "One"}}, Json{{"id", "p2"}, {"title", "Two"}}}))),
              (QStringList{"p1", "p2"}));
    for (const Json &malformed : {Json::object(), Json("list"), Json(3)})
        EXPECT_ANY_THROW(productsOfAnswerList(malformed)) << malformed.dump();

    const Json answer{{"data", {{"id", "p1"}}}};
    EXPECT_EQ(&recordOfAnswer(answer), &fieldOf(answer, "data"));
    for (const Json &without : {Json::object(), Json{{"data", nullptr}},
                                Json{{"data", Json::array()}}, Json{{"message", "Saved"}}})
        EXPECT_ANY_THROW(recordOfAnswer(without)) << without.dump();
}

TEST(ProductCodecTest, CollectionRowsReadBackAndRefuseWhatIsNotTheirs)
{
    const QList<CollectionModel> collections{
        CollectionModel::fromJson(Json{{"id", "c1"}, {"title", "Drinks"}}),
        CollectionModel::fromJson(Json{{"id", "c2"}, {"title", "Snacks"}})};
    EXPECT_EQ(decodeCachedCollections(encodeCachedCollections(collections)), collections);
    for (const char *none : {"{\"id\":\"c1\"}", "[{", ""})
        EXPECT_TRUE(decodeCachedCollections(QString::fromLatin1(none)).isEmpty()) << none;

    const QStringList ids{"p1", "p 2", "p\"3"};
    EXPECT_EQ(encodeCachedCollectionIds(ids), QStringLiteral("[\"p1\",\"p 2\",\"p\\\"3\"]"));
    EXPECT_EQ(decodeCachedCollectionIds(encodeCachedCollectionIds(ids)), ids);
    EXPECT_EQ(decodeCachedCollectionIds(QStringLiteral("[]")), QStringList());
    for (const char *none : {"{}", "[\"p1\"", ""})
        EXPECT_EQ(decodeCachedCollectionIds(QString::fromLatin1(none)), std::nullopt) << none;
    EXPECT_ANY_THROW(decodeCachedCollectionIds(QStringLiteral("[\"p1\", 2]")))
        << "an id that is not a text";
}
