// The theme editor's readers and section list rules.

#include "features/storefront/state/theme_editor_controller.h"
#include "features/storefront/state/theme_editor_documents.h"

#include "data/api/request_failure.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

QStringList themeDocIds(const QList<Json> &sections)
{
    QStringList out;
    for (const Json &section : sections)
        out << themeEditorText(section, "id");
    return out;
}

} // namespace

TEST(ThemeEditorDocuments, PagesComeFromTheSchemaInItsOrderElseTheSevenBuiltIn)
{
    const QList<ThemeEditorPageOption> builtIn = themeEditorPageOptions(Json::object());
    ASSERT_EQ(builtIn.size(), 7);
    EXPECT_EQ(builtIn.front(), (ThemeEditorPageOption{u"home"_s, u"Homepage"_s}));
    EXPECT_EQ(builtIn.back(), (ThemeEditorPageOption{u"page"_s, u"Custom pages"_s}));
    EXPECT_EQ(themeEditorPageOptions(Json{{"pages", Json::object()}}), builtIn);
    EXPECT_EQ(themeEditorPageOptions(Json{{"pages", "home"}}), builtIn);
    // Insertion order of the answer, labels by their text form.
    const Json schema = Json::parse(R"({"pages": {"landing": "Landing", "home": 1}})");
    EXPECT_EQ(themeEditorPageOptions(schema),
              (QList<ThemeEditorPageOption>{{u"landing"_s, u"Landing"_s}, {u"home"_s, u"1"_s}}));
    EXPECT_EQ(themeEditorPageLabel(builtIn, u"cart"_s), u"Cart"_s);
    EXPECT_EQ(themeEditorPageLabel(builtIn, u"blog"_s), u"page"_s);
}

TEST(ThemeEditorDocuments, APageListsItsOwnAndAllPagesSectionsByPositionNeverTheFooter)
{
    const QList<Json> sections = themeEditorList(Json::parse(R"([
        {"id": 1, "type": "hero", "page_type": "home", "position": "3"},
        {"id": 2, "type": "footer", "page_type": "all", "position": 0},
        {"id": 3, "type": "banner", "page_type": "all", "position": 1},
        {"id": 4, "type": "newsletter", "page_type": "home"},
        {"id": 5, "type": "details", "page_type": "product", "position": 0},
        {"id": 6, "type": "odd", "page_type": "home", "position": "2.5"},
        "not a section"
    ])"));
    EXPECT_EQ(sections.size(), 6);
    // "3" sorts as 3; an absent or fractional position as 0, ties in the load's order.
    EXPECT_EQ(themeDocIds(themeEditorPageSections(sections, u"home"_s)),
              (QStringList{u"4"_s, u"6"_s, u"3"_s, u"1"_s}));
    EXPECT_EQ(themeDocIds(themeEditorPageSections(sections, u"cart"_s)), QStringList{u"3"_s});
    EXPECT_EQ(themeEditorText(*themeEditorFooter(sections), "id"), u"2"_s);
}

TEST(ThemeEditorDocuments, VisibilityIsOffOnlyForAnExactFalse)
{
    EXPECT_TRUE(themeEditorVisible(Json::object()));
    EXPECT_TRUE(themeEditorVisible(Json{{"is_visible", nullptr}}));
    EXPECT_TRUE(themeEditorVisible(Json{{"is_visible", 0}}));
    EXPECT_FALSE(themeEditorVisible(Json{{"is_visible", false}}));
}

TEST(ThemeEditorDocuments, TypesOnOfferFollowTheirPages)
{
    const QList<Json> types = themeEditorList(Json::parse(R"([
        {"type": "any"},
        {"type": "everywhere", "pages": ["all"]},
        {"type": "home-only", "pages": ["home"]},
        {"type": "odd", "pages": "product"}
    ])"));
    QStringList onProduct;
    for (const Json &type : themeEditorTypesForPage(types, u"product"_s))
        onProduct << themeEditorText(type, "type");
    EXPECT_EQ(onProduct, (QStringList{u"any"_s, u"everywhere"_s, u"odd"_s}));
    EXPECT_EQ(themeEditorTypesForPage(types, u"home"_s).size(), 4);
}

TEST(ThemeEditorDocuments, ANewSectionStartsWithItsTypesSettingsAtTheEndOfThePage)
{
    const Json hero = themeEditorNewSection(
        Json{{"type", "hero"}, {"name", "Hero"}, {"locations", Json::array({"header"})}}, u"home"_s,
        4);
    EXPECT_EQ(hero.dump(),
              R"({"page_type":"home","location":"header","type":"hero","name":"Hero",)"
              R"("is_visible":true,"position":4,"settings":{"heading":"Welcome to our store",)"
              R"("subheading":"Discover something new.","text_alignment":"center",)"
              R"("background_type":"solid","background_color":"#0f172a","text_color":"#ffffff",)"
              R"("height":"medium"}})");
    const Json plain =
        themeEditorNewSection(Json{{"type", "gallery"}, {"locations", "x"}}, u"cart"_s, 0);
    EXPECT_EQ(plain.at("location"), "main");
    EXPECT_EQ(plain.at("settings"), Json::object());
    EXPECT_FALSE(plain.contains("blocks"));
    EXPECT_EQ(themeEditorDefaultSectionSettings(u"featured-products"_s).at("products_count"), 8);
    EXPECT_EQ(themeEditorDefaultSectionSettings(u"newsletter"_s).at("button_text"), "Subscribe");
    const Json footer = themeEditorFooterSection();
    EXPECT_EQ(footer.at("page_type"), "all");
    EXPECT_EQ(footer.at("position"), 999);
    EXPECT_EQ(footer.at("blocks"), Json::array());
}

TEST(ThemeEditorDocuments, ADragUsesQtsIndicesAndNumbersTheOrderFromZero)
{
    const QList<Json> page =
        themeEditorList(Json::parse(R"([{"id": "a"}, {"id": 2}, {"id": "c"}])"));
    struct Move {
        int from;
        int to;
        QStringList order;
    };
    const Move moves[] = {
        {0, 3, {u"2"_s, u"c"_s, u"a"_s}}, // down to the end: the target counts the moved row
        {0, 2, {u"2"_s, u"a"_s, u"c"_s}},
        {2, 0, {u"c"_s, u"a"_s, u"2"_s}},
        {1, 1, {u"a"_s, u"2"_s, u"c"_s}},
        {5, 0, {u"a"_s, u"2"_s, u"c"_s}}, // out of range: unchanged
    };
    for (const Move &move : moves)
        EXPECT_EQ(themeDocIds(themeEditorReordered(page, move.from, move.to)), move.order)
            << move.from << " -> " << move.to;
    // The ids go back as received: a number stays a number.
    EXPECT_EQ(themeEditorReorderEntries(themeEditorReordered(page, 0, 3)).dump(),
              R"([{"id":2,"position":0},{"id":"c","position":1},{"id":"a","position":2}])");
}

TEST(ThemeEditorDocuments, AFailureReadsTheAnswersMessageAndTheEditorsOwnReadBadState)
{
    HttpRequest request;
    HttpResponse answer;
    answer.statusCode = 422;
    answer.body = Json{{"message", "Heading is required."}};
    EXPECT_EQ(themeEditorMessage(std::make_exception_ptr(
                  RequestFailure(request, FailureKind::BadResponse, answer, nullptr, u"Bad"_s))),
              u"Heading is required."_s);
    answer.body = Json{{"errors", Json::object()}};
    EXPECT_EQ(themeEditorMessage(std::make_exception_ptr(RequestFailure(
                  request, FailureKind::BadResponse, answer, nullptr, u"Unprocessable"_s))),
              u"Unprocessable"_s);
    EXPECT_EQ(themeEditorMessage(std::make_exception_ptr(
                  std::logic_error("Bad state: Destination access was not approved."))),
              u"Bad state: Destination access was not approved."_s);
}

TEST(ThemeEditorDocuments, APickedFileOverItsLimitIsRefusedUnread)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"font.woff"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(64, 'x'));
    file.close();
    const ThemeEditorFileBytes exact = themeEditorReadPicked({path, u"font.woff"_s, 64}, 64);
    ASSERT_TRUE(exact.bytes);
    EXPECT_EQ(exact.bytes->size(), 64);
    // The file as it is now counts too, whatever size the picker reported.
    EXPECT_TRUE(themeEditorReadPicked({path, u"font.woff"_s, 10}, 63).tooLarge);
    EXPECT_FALSE(themeEditorReadPicked({path, u"font.woff"_s, 10}, 63).bytes);
    const ThemeEditorFileBytes gone =
        themeEditorReadPicked({dir.filePath(u"gone.png"_s), u"gone.png"_s, 1}, 64);
    EXPECT_FALSE(gone.bytes);
    EXPECT_FALSE(gone.tooLarge);
}
