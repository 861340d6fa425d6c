// The navigation menu's link rule, the common destinations and the destination picker's loads
// on a fake clock: the search pause, the newest load alone landing, pages and failures.

#include "features/storefront/state/navigation_links.h"

#include "data/api/request_failure.h"
#include "support/async_test.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;
using std::chrono::milliseconds;

namespace {

struct NavigationLinksCall {
    QString type;
    QString search;
    int page = 0;
};

// A loader whose answers take `delay` of fake time; `answer` makes each page's answer.
struct NavigationLinksFakeLoader {
    FakeClock &clock;
    QList<NavigationLinksCall> calls;
    std::function<milliseconds(const NavigationLinksCall &)> delay = [](const auto &) {
        return milliseconds(0);
    };
    std::function<Json(const NavigationLinksCall &)> answer;

    MenuDestinationLoader loader()
    {
        return [this](QString type, QString search, int page) -> QCoro::Task<Json> {
            const NavigationLinksCall call{type, search, page};
            calls.append(call);
            const milliseconds wait = delay(call);
            if (wait.count() > 0)
                co_await clock.sleepFor(wait);
            co_return answer(call);
        };
    }
};

Json navigationLinksPage(const QStringList &titles, std::optional<int> current,
                         std::optional<int> last)
{
    Json data = Json::array();
    for (const QString &title : titles)
        data.push_back(Json{{"id", title.toStdString()},
                            {"title", title.toStdString()},
                            {"url", "/collections/" + title.toLower().toStdString()}});
    data.push_back("not an object");
    Json page{{"data", data}};
    if (current || last) {
        page["meta"] = Json::object();
        if (current)
            page["meta"]["current_page"] = *current;
        if (last)
            page["meta"]["last_page"] = *last;
    }
    return page;
}

QStringList navigationLinksTitles(const QList<Json> &rows)
{
    QStringList out;
    for (const Json &row : rows)
        out << json::textOf(row.at("title"));
    return out;
}

} // namespace

TEST(MenuLinkRuleTest, AcceptsStorePathsFragmentsWebAndContactAddressesOnly)
{
    const QString refused = u"Choose a destination or enter a valid store path or web address."_s;
    const struct {
        const char *link;
        bool passes;
    } cases[] = {
        {"/a/b", true},
        {"#x", true},
        {"https://h.test", true},
        {"http://h.test/p?q=1", true},
        {"mailto:a@b.c", true},
        {"tel:123", true},
        {"", true},
        {"   ", true},
        {"  /cart  ", true},
        {"a/b", false},
        {"//h", false},
        {"ftp://h", false},
        {"javascript:x", false},
        {"a b", false},
        {"a\\b", false},
        {"https://", false},
        {"example.com", false},
    };
    for (const auto &c : cases) {
        const std::optional<QString> error = menuLinkError(QString::fromUtf8(c.link));
        EXPECT_EQ(!error.has_value(), c.passes) << c.link;
        if (error)
            EXPECT_EQ(*error, refused) << c.link;
    }
}

TEST(MenuLinkRuleTest, ReadersKeepOnlyObjects)
{
    EXPECT_EQ(menuMap(Json::array({1})), Json::object());
    EXPECT_EQ(menuMap(Json{{"a", 1}}), (Json{{"a", 1}}));
    const QList<Json> list = menuList(Json::array({Json{{"label", "A"}}, 3, "x", Json::object()}));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0], (Json{{"label", "A"}}));
    EXPECT_TRUE(menuList(Json{{"label", "A"}}).isEmpty());
}

TEST(MenuLinkRuleTest, CommonDestinationsFilterByTitleIgnoringCase)
{
    EXPECT_EQ(navigationLinksTitles(menuCommonDestinations()),
              (QStringList{u"Home"_s, u"All products"_s, u"All collections"_s, u"Search"_s,
                           u"Contact"_s, u"Cart"_s}));
    EXPECT_EQ(navigationLinksTitles(menuCommonDestinations(u"car"_s)), QStringList{u"Cart"_s});
    EXPECT_EQ(navigationLinksTitles(menuCommonDestinations(u"ALL "_s)),
              (QStringList{u"All products"_s, u"All collections"_s}));
    // Not trimmed: a trailing blank matches no title ending in "cart".
    EXPECT_TRUE(menuCommonDestinations(u"cart "_s).isEmpty());
    EXPECT_EQ(menuDestinationTypes(true).size(), 1);
    EXPECT_EQ(menuDestinationTypes(true)[0].key, u"collections"_s);
}

TEST(MenuLinkRuleTest, LoadFailuresReadTheAnswersMessageOrSayWhatFailed)
{
    const auto failed = [](int status, Json body) {
        HttpResponse response;
        response.statusCode = status;
        response.body = std::move(body);
        return std::make_exception_ptr(
            RequestFailure(HttpRequest{}, FailureKind::BadResponse, response));
    };
    EXPECT_EQ(menuDestinationLoadError(failed(422, Json{{"message", "Type is unknown."}})),
              u"Type is unknown."_s);
    EXPECT_EQ(menuDestinationLoadError(failed(500, Json{{"error", "x"}})),
              u"Could not load destinations."_s);
    EXPECT_EQ(menuDestinationLoadError(std::make_exception_ptr(
                  std::logic_error("Bad state: Destination access was not approved."))),
              u"Could not load destinations. Bad state: Destination access was not approved."_s);
    const QString plain = menuDestinationLoadError(failed(502, Json("Bad gateway")));
    EXPECT_TRUE(plain.startsWith(u"Could not load destinations. "_s)) << plain.toStdString();
}

class DestinationPickerLoadsTest : public ::testing::Test {
protected:
    DestinationPickerLoadsTest()
    {
        fake.answer = [](const NavigationLinksCall &call) {
            return navigationLinksPage({call.search + u" "_s + QString::number(call.page)},
                                       call.page, 3);
        };
    }

    std::unique_ptr<DestinationPickerLoads> open(bool collectionsOnly)
    {
        return std::make_unique<DestinationPickerLoads>(fake.loader(), collectionsOnly, clock,
                                                        [this] { ++redraws; });
    }

    FakeClock clock;
    NavigationLinksFakeLoader fake{.clock = clock};
    int redraws = 0;
};

TEST_F(DestinationPickerLoadsTest, TypingLoadsOncePausedAndEnterLoadsAtOnce)
{
    auto picker = open(false);
    EXPECT_EQ(picker->view().type, u"common"_s);
    picker->chooseType(u"collections"_s);
    ASSERT_EQ(fake.calls.size(), 1);
    for (const QString &text : {u"b"_s, u"be"_s, u"bev"_s}) {
        picker->editSearch(text);
        clock.advance(milliseconds(200));
    }
    EXPECT_EQ(fake.calls.size(), 1);
    clock.advance(milliseconds(99));
    EXPECT_EQ(fake.calls.size(), 1);
    clock.advance(milliseconds(1));
    ASSERT_EQ(fake.calls.size(), 2);
    EXPECT_EQ(fake.calls[1].type, u"collections"_s);
    EXPECT_EQ(fake.calls[1].search, u"bev"_s);
    EXPECT_EQ(fake.calls[1].page, 1);
    EXPECT_EQ(navigationLinksTitles(picker->shown()), QStringList{u"bev 1"_s});

    picker->editSearch(u"  tea "_s);
    picker->submitSearch();
    ASSERT_EQ(fake.calls.size(), 3);
    EXPECT_EQ(fake.calls[2].search, u"tea"_s);
    clock.advance(milliseconds(1000));
    EXPECT_EQ(fake.calls.size(), 3);
}

TEST_F(DestinationPickerLoadsTest, PagesAppendUntilTheLastAndAMissingMetaEndsThem)
{
    auto picker = open(true);
    picker->submitSearch();
    EXPECT_TRUE(picker->view().hasMore);
    picker->loadMore();
    picker->loadMore();
    EXPECT_EQ(fake.calls.last().page, 3);
    EXPECT_EQ(navigationLinksTitles(picker->shown()), (QStringList{u" 1"_s, u" 2"_s, u" 3"_s}));
    EXPECT_FALSE(picker->view().hasMore);

    fake.answer = [](const NavigationLinksCall &) {
        return navigationLinksPage({u"Only"_s}, std::nullopt, std::nullopt);
    };
    picker->retry();
    EXPECT_EQ(navigationLinksTitles(picker->shown()), QStringList{u"Only"_s});
    EXPECT_FALSE(picker->view().hasMore);
}

TEST_F(DestinationPickerLoadsTest, OnlyTheNewestLoadLandsAndClosingDropsEverything)
{
    auto picker = open(true);
    // "slow" answers after 500 ms, everything else at once.
    fake.delay = [](const NavigationLinksCall &call) {
        return milliseconds(call.search == u"slow"_s ? 500 : 0);
    };
    picker->editSearch(u"slow"_s);
    clock.advance(milliseconds(300));
    EXPECT_TRUE(picker->view().loading);
    picker->editSearch(u"fast"_s);
    EXPECT_FALSE(picker->view().loading);
    picker->submitSearch();
    EXPECT_EQ(navigationLinksTitles(picker->shown()), QStringList{u"fast 1"_s});
    clock.advance(milliseconds(500));
    drainEvents();
    EXPECT_EQ(navigationLinksTitles(picker->shown()), QStringList{u"fast 1"_s});
    EXPECT_FALSE(picker->view().loading);

    // A type switch while a load runs: that load's outcome is dropped too.
    auto full = open(false);
    full->editSearch(u"slow"_s);
    full->chooseType(u"pages"_s);
    full->chooseType(u"products"_s);
    clock.advance(milliseconds(500));
    drainEvents();
    EXPECT_EQ(fake.calls.last().type, u"products"_s);
    EXPECT_TRUE(full->view().results.size() == 1);

    picker->editSearch(u"slow"_s);
    picker->submitSearch();
    const int before = redraws;
    picker->close();
    clock.advance(milliseconds(500));
    drainEvents();
    EXPECT_EQ(redraws, before);
    EXPECT_TRUE(picker->view().loading);
}

TEST_F(DestinationPickerLoadsTest, AFailedPageKeepsEarlierResultsAndHidesMore)
{
    auto picker = open(true);
    picker->submitSearch();
    fake.answer = [](const NavigationLinksCall &) -> Json {
        throw std::logic_error("Bad state: Destination access was not approved.");
    };
    picker->loadMore();
    EXPECT_EQ(navigationLinksTitles(picker->shown()), QStringList{u" 1"_s});
    ASSERT_TRUE(picker->view().error);
    EXPECT_EQ(*picker->view().error,
              u"Could not load destinations. Bad state: Destination access was not approved."_s);
    EXPECT_FALSE(picker->view().loading);

    // Retry starts over from the first page and clears the error.
    fake.answer = [](const NavigationLinksCall &call) {
        return navigationLinksPage({u"again"_s}, call.page, 1);
    };
    picker->retry();
    EXPECT_FALSE(picker->view().error);
    EXPECT_EQ(navigationLinksTitles(picker->shown()), QStringList{u"again"_s});

    // Back on "common" nothing is loaded and nothing is left over.
    auto full = open(false);
    full->chooseType(u"collections"_s);
    full->chooseType(u"common"_s);
    EXPECT_TRUE(full->view().results.isEmpty());
    EXPECT_EQ(full->shown().size(), 6);
}

TEST(MenuColumnDraftTest, ANewColumnWritesEveryKeyWithItsDefaults)
{
    MenuColumnDraft draft(std::nullopt);
    EXPECT_TRUE(draft.isNew());
    EXPECT_EQ(draft.source, u"static"_s);
    EXPECT_EQ(draft.maxLinks, u"10"_s);
    EXPECT_EQ(draft.missing(), u"Add at least one link."_s);
    draft.source = u"collections"_s;
    draft.title = u"  Shop by aisle "_s;
    EXPECT_FALSE(draft.missing());
    EXPECT_EQ(draft.result(), Json::parse(R"({"title": "Shop by aisle", "source": "collections",
        "links": [], "collection_ids": [], "parent_collection_id": null,
        "include_descendants": false, "max_links": 10, "view_all_url": "",
        "collection_titles": {}})"));

    draft.source = u"child_collections"_s;
    EXPECT_EQ(draft.missing(), u"Select a parent collection."_s);
    EXPECT_EQ(draft.parentCaption(), u"No parent collection selected."_s);
}

TEST(MenuColumnDraftTest, AStoredColumnReadsLenientlyAndKeepsWhatTheDialogDoesNotKnow)
{
    const Json stored = Json::parse(R"({"title": "Aisles", "source": "static", "max_links": 7,
        "links": [{"label": "Tea", "url": "/tea"}, "junk"], "collection_ids": "5",
        "parent_collection_id": 4, "include_descendants": "yes",
        "collection_titles": {"4": "Drinks", "8": 8}, "view_all_url": " /all ", "tint": "blue"})");
    MenuColumnDraft draft(stored);
    EXPECT_FALSE(draft.isNew());
    EXPECT_TRUE(draft.collections.isEmpty());
    EXPECT_EQ(draft.parent, u"4"_s);
    EXPECT_FALSE(draft.descendants);
    EXPECT_EQ(draft.parentCaption(), u"Drinks"_s);
    EXPECT_EQ(draft.collectionCaption(u"8"_s), u"8"_s);
    EXPECT_EQ(draft.collectionCaption(u"9"_s), u"Saved collection (9)"_s);
    draft.parent = u"9"_s;
    EXPECT_EQ(draft.parentCaption(), u"Saved parent collection (9)"_s);

    // A custom links column keeps its stored limit whatever is typed.
    draft.maxLinks = u"30"_s;
    Json saved = draft.result();
    EXPECT_EQ(saved["max_links"], 7);
    EXPECT_EQ(saved["tint"], "blue");
    EXPECT_EQ(saved["view_all_url"], "/all");
    EXPECT_EQ(saved["links"], Json::parse(R"([{"label": "Tea", "url": "/tea"}])"));
    EXPECT_EQ(saved["collection_titles"], Json::parse(R"({"4": "Drinks", "8": "8"})"));

    // Switched to product types it keeps its links and writes the typed limit.
    draft.source = u"product_types"_s;
    saved = draft.result();
    EXPECT_EQ(saved["source"], "product_types");
    EXPECT_EQ(saved["links"].size(), 1u);
    EXPECT_EQ(saved["max_links"], 30);

    EXPECT_TRUE(MenuColumnDraft(Json::parse(R"({"collection_ids": [3, "4", null]})")).collections ==
                (QStringList{u"3"_s, u"4"_s}));
}

TEST(MenuColumnDraftTest, PicksJoinOnceOrReplaceTheParentAndRemovalsKeepTheName)
{
    MenuColumnDraft draft(std::nullopt);
    draft.source = u"collections"_s;
    draft.pick(Json{{"id", 3}, {"title", "Beverages"}});
    draft.pick(Json{{"id", "3"}, {"title", "Beverages"}});
    draft.pick(Json{{"id", "5"}, {"title", "Bakery"}});
    draft.pick(Json{{"title", "No id"}});
    EXPECT_EQ(draft.collections, (QStringList{u"3"_s, u"5"_s}));
    draft.removeCollection(u"3"_s);
    EXPECT_EQ(draft.collections, QStringList{u"5"_s});
    EXPECT_EQ(draft.collectionCaption(u"3"_s), u"Beverages"_s);

    draft.source = u"child_collections"_s;
    draft.pick(Json{{"id", "7"}, {"title", "Drinks"}});
    draft.pick(Json{{"id", "8"}, {"title", "Snacks"}});
    EXPECT_EQ(draft.parent, u"8"_s);
    EXPECT_EQ(draft.collections, QStringList{u"5"_s});
    EXPECT_FALSE(draft.missing());
    EXPECT_EQ(draft.result()["collection_titles"].size(), 4u);
}

TEST(MenuColumnDraftTest, MaximumLinksIsAWholeNumberFromOneToFifty)
{
    for (const char *refused : {"0", "51", "ten", "", "1.5", "-3", "5 links"})
        EXPECT_EQ(MenuColumnDraft::maxLinksError(QString::fromUtf8(refused)),
                  u"Enter a number from 1 to 50."_s)
            << refused;
    for (const char *accepted : {"1", "50", " 12 "})
        EXPECT_FALSE(MenuColumnDraft::maxLinksError(QString::fromUtf8(accepted))) << accepted;
}
