// The rules of the block lists: what a block dialog refuses, the block it returns, the rows'
// texts, the order a drag gives, and what a footer column's dialog keeps.

#include "features/storefront/state/schema_blocks.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

QList<SchemaBlockField> schemaBlocksTestCard(const QString &collection, const QString &colour)
{
    QList<SchemaBlockField> fields =
        schemaBlockFields(Json{{"collection_id", ""}, {"title", ""}, {"background_color", ""}});
    fields[0].text = collection;
    fields[2].text = colour;
    return fields;
}

Json schemaBlocksTestList(std::initializer_list<const char *> ids)
{
    Json list = Json::array();
    for (const char *id : ids)
        list.push_back(Json{{"id", id}});
    return list;
}

} // namespace

TEST(SchemaBlocks, TheSaveCheckWantsACollectionAndAHexColourOrNone)
{
    const QString colourMessage = u"Enter a hex color such as #e7e4d8, or leave it blank."_s;
    const struct {
        const char *colour;
        bool refused;
    } colours[] = {{"#e7e4d8", false},   {"#ABC", false},   {"#abcd", false},
                   {"#AaBbCcDd", false}, {"", false},       {"  #e7e4d8 ", false},
                   {"   ", false},       {"#12345", true},  {"#1234567", true},
                   {"e7e4d8", true},     {"#e7e4dg", true}, {"#e7e4d8\n#fff", true}};
    for (const auto &c : colours) {
        const std::optional<QString> error =
            schemaBlockSaveError(schemaBlocksTestCard(u"7"_s, QString::fromUtf8(c.colour)));
        EXPECT_EQ(error, c.refused ? std::optional(colourMessage) : std::nullopt) << c.colour;
    }
    // The missing collection is said first, whatever the colour.
    EXPECT_EQ(schemaBlockSaveError(schemaBlocksTestCard(QString(), u"#12345"_s)),
              u"Choose a collection for this override."_s);
    // A plain block has neither field and is never refused.
    EXPECT_EQ(schemaBlockSaveError(schemaBlockFields(std::nullopt)), std::nullopt);
}

TEST(SchemaBlocks, ANewBlockIsTitleAndContentWithAnIdFromTheClockTime)
{
    const QList<SchemaBlockField> fields = schemaBlockFields(std::nullopt);
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields[1].lines(), 4);
    const Json block = schemaBlockResult(fields, std::nullopt, 1796983200123456);
    EXPECT_EQ(block.dump(), R"({"title":"","content":"","id":"block-1796983200123456"})");
    // A template without an id (a new card override) gets one too; a null id counts as none.
    EXPECT_EQ(schemaBlockResult({}, Json{{"id", nullptr}}, 42)["id"], "block-42");
}

TEST(SchemaBlocks, AStoredBlockComesBackWithTextValuesItsIdAndItsListsAndMapsUnchanged)
{
    const Json stored = {{"id", 17},           {"title", "Sale"},        {"count", 3},
                         {"ratio", 2.5},       {"shown", true},          {"note", nullptr},
                         {"tags", {"a", "b"}}, {"style", {{"width", 2}}}};
    QList<SchemaBlockField> fields = schemaBlockFields(stored);
    ASSERT_EQ(fields.size(), 7);
    EXPECT_EQ(fields[1].key, u"count"_s);
    EXPECT_EQ(fields[1].text, u"3"_s);
    EXPECT_EQ(fields[2].text, u"2.5"_s);
    EXPECT_EQ(fields[3].text, u"true"_s);
    EXPECT_EQ(fields[4].text, QString());
    EXPECT_FALSE(fields[3].readOnly);
    EXPECT_TRUE(fields[5].readOnly);
    EXPECT_TRUE(fields[6].readOnly);
    fields[1].text = u"4 "_s;
    const Json block = schemaBlockResult(fields, stored, 99);
    EXPECT_EQ(block.dump(),
              R"({"title":"Sale","count":"4 ","ratio":"2.5","shown":"true","note":"",)"
              R"("tags":["a","b"],"style":{"width":2},"id":17})");
}

TEST(SchemaBlocks, RowTextsAndTheItemADialogEdits)
{
    EXPECT_EQ(schemaBlockTitle(Json{{"title", nullptr}, {"heading", 5}, {"name", "n"}}, 0), u"5"_s);
    EXPECT_EQ(schemaBlockTitle(Json{{"name", "Nora"}}, 0), u"Nora"_s);
    EXPECT_EQ(schemaBlockTitle(Json{{"id", "x"}, {"title", nullptr}}, 2), u"Item 3"_s);
    EXPECT_EQ(schemaBlockSubtitle(Json{{"title", "A"}, {"id", "x"}, {"count", 2}, {"tags", {1}}}),
              u"title: A · count: 2 · tags: [1]"_s);

    // The template's keys first, the stored values over them, then the stored extras.
    const Json item = schemaBlockItem(Json{{"collection_id", ""}, {"title", ""}},
                                      Json{{"extra", 1}, {"title", "Own"}, {"id", "c1"}});
    EXPECT_EQ(item.dump(), R"({"collection_id":"","title":"Own","extra":1,"id":"c1"})");
    EXPECT_EQ(schemaBlockItem(std::nullopt, Json{{"a", 1}}).dump(), R"({"a":1})");
    // Only objects make the working list.
    EXPECT_EQ(blockListObjects(Json::array({Json{{"a", 1}}, 3, "x", nullptr})).dump(),
              R"([{"a":1}])");
    EXPECT_EQ(blockListObjects(Json{{"a", 1}}), Json::array());
}

TEST(SchemaBlocks, ADropBelowTheOldPlaceIsLoweredByOne)
{
    const Json list = schemaBlocksTestList({"a", "b", "c"});
    const struct {
        int from;
        int to;
        Json expected;
    } cases[] = {{0, 2, schemaBlocksTestList({"b", "a", "c"})},
                 {0, 3, schemaBlocksTestList({"b", "c", "a"})},
                 {2, 0, schemaBlocksTestList({"c", "a", "b"})},
                 {1, 1, list},
                 {1, 2, list},
                 {3, 0, list},
                 {0, 4, list},
                 {-1, 0, list}};
    for (const auto &c : cases)
        EXPECT_EQ(blockListMoved(list, c.from, c.to), c.expected) << c.from << "->" << c.to;
}

TEST(SchemaBlocks, AFooterColumnIsSavedTrimmedWithTheKeysItCarried)
{
    EXPECT_FALSE(footerColumnSavable(u" \t "_s));
    EXPECT_TRUE(footerColumnSavable(u" Shop "_s));
    const Json column = {
        {"links", "old"}, {"id", "col-1"}, {"style", {{"bold", true}}}, {"title", "Old"}};
    const Json saved =
        footerColumnResult(column, u"  Help "_s, u"\nHome:/\n  About : /about \n  \n"_s);
    EXPECT_EQ(saved.dump(), R"({"title":"Help","links":"Home:/\n  About : /about",)"
                            R"("id":"col-1","style":{"bold":true}})");
    EXPECT_EQ(footerColumnResult(std::nullopt, u"A"_s, QString()).dump(),
              R"({"title":"A","links":""})");
    EXPECT_EQ(footerColumnTitle(Json{{"links", "x"}}), u"Link column"_s);
    EXPECT_EQ(footerColumnTitle(Json{{"title", "Shop"}}), u"Shop"_s);
    EXPECT_EQ(footerColumnLinks(Json{{"links", nullptr}}), QString());
    // Links another client stored as a list read as the lines the dialog edits.
    EXPECT_EQ(footerColumnLinks(
                  Json{{"links", {Json{{"label", "All"}, {"url", "/products"}}, "Sale:/sale"}}}),
              u"All:/products\nSale:/sale"_s);
}
