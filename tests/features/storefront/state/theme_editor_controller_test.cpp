// The theme editor's load, writes, uploads and destinations over a loopback backend.

#include "features/storefront/state/theme_editor_controller.h"

#include "foundation/constants/storage_keys.h"
#include "support/json_fields.h"
#include "support/session_restore_fixture.h"
#include "support/staff_session.h"
#include "support/test_auth_notifier.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Theme "7" with two home sections, a footer, one type and a one-item menu.
class ThemeEditorControllerTest : public SessionRestoreFixture {
protected:
    ThemeEditorControllerTest()
    {
        session = overrideAuth(container, staffSession(u"11"_s, u"501"_s, {u"themes:write"_s}));
        store->set(StorageKeys::authTokenRetail, u"session-bearer"_s);
        retail.onJson("GET", u"/api/v1/themes/7"_s,
                      Json{{"data", {{"id", 7}, {"name", "Harbour"}}}});
        retail.onJson("GET", u"/api/v1/themes/7/sections"_s, Json{{"data", Json::parse(R"([
            {"id": 1, "type": "hero", "name": "Hero", "page_type": "home", "position": 0},
            {"id": 2, "type": "newsletter", "name": "News", "page_type": "home", "position": 1},
            {"id": 3, "type": "footer", "name": "Footer", "page_type": "all", "position": 999}
        ])")}});
        retail.onJson("GET", u"/api/v1/themes/section-types"_s,
                      Json{{"data", Json::array({Json{{"type", "hero"}, {"name", "Hero"}}})}});
        retail.onJson("GET", u"/api/v1/settings/menu"_s,
                      Json{{"data", {{"menu_items", Json::array({Json{{"label", "Shop"}}})}}}});
        retail.onJson("GET", u"/api/v1/themes/editor-schema"_s,
                      Json{{"data", {{"pages", {{"home", "Home"}}}}}});
        retail.onJson("GET", u"/api/v1/collections"_s,
                      Json{{"data", Json::array({Json{{"id", 1}}})}});
        retail.onJson("GET", u"/api/v1/products"_s, Json{{"data", Json::array({Json{{"id", 9}}})}});
        retail.onJson("PUT", u"/api/v1/themes/7/sections/:id"_s, Json{{"data", Json::object()}});
        retail.onJson("POST", u"/api/v1/themes/7/sections"_s, Json{{"data", Json::object()}}, 201);
    }

    ThemeEditorController &open(const QString &themeId = u"7"_s)
    {
        ThemeEditorUi ui;
        ui.notice = [this](QString text) { notices << text; };
        ui.failureNotice = [this](QString text) { failures << text; };
        ui.stepUp = [this](StepUpPrompt prompt) -> QCoro::Task<std::optional<StepUpResult>> {
            prompts.append(prompt);
            if (!approve)
                co_return std::nullopt;
            co_return StepUpResult(u"T"_s + QString::number(prompts.size()),
                                   clock.now().addSecs(300));
        };
        ui.confirm = [this](QString title, QString, QString, QString) -> QCoro::Task<bool> {
            questions << title;
            co_return answer;
        };
        ui.pickSectionType = [this](QList<Json> types) -> QCoro::Task<std::optional<Json>> {
            offered = types;
            co_return std::optional<Json>(picked);
        };
        ui.pickImage = [this]() -> QCoro::Task<std::optional<ThemeEditorPickedFile>> {
            co_return std::optional<ThemeEditorPickedFile>(file);
        };
        ui.pickFont = ui.pickImage;
        ui.fontDetails = [this]() -> QCoro::Task<std::optional<Json>> {
            co_return std::optional<Json>(font);
        };
        ui.refreshPreview = [this] { ++previews; };
        editor = std::make_unique<ThemeEditorController>(container, themeId, ui);
        return *editor;
    }

    ThemeEditorController &loaded()
    {
        ThemeEditorController &controller = open();
        await(controller.load());
        return controller;
    }

    ThemeEditorPickedFile writeFile(const QString &name, qint64 size)
    {
        const QString path = dir.filePath(name);
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(QByteArray(size, 'x'));
        return {path, name, size};
    }

    void TearDown() override
    {
        editor.reset();
        SessionRestoreFixture::TearDown();
    }

    std::shared_ptr<TestAuthNotifier> session;
    std::unique_ptr<ThemeEditorController> editor;
    QTemporaryDir dir;
    QList<StepUpPrompt> prompts;
    QStringList notices;
    QStringList failures;
    QStringList questions;
    QList<Json> offered;
    std::optional<Json> picked;
    std::optional<ThemeEditorPickedFile> file;
    std::optional<Json> font;
    bool approve = true;
    bool answer = true;
    int previews = 0;
};

QStringList themeEditorTestOrder(const QList<RecordedRequest> &requests)
{
    QStringList out;
    for (const RecordedRequest &request : requests)
        out << request.path + (request.rawQuery.isEmpty() ? QString() : u'?' + request.rawQuery);
    return out;
}

} // namespace

TEST_F(ThemeEditorControllerTest, OpeningReadsFourTogetherThenTheSchemaCollectionsAndProducts)
{
    retail.on("GET", u"/api/v1/themes/7"_s,
              FakeResponse::json(200, Json{{"data", {{"name", "Harbour"}}}}).withDelay(2s));
    ThemeEditorController &controller = open();
    controller.tasks().start(controller.load(), u"test"_s);
    ASSERT_TRUE(waitUntil([this] { return retail.count("GET", u"/api/v1/settings/menu"_s) == 1; }));
    ASSERT_TRUE(waitUntil([this] { return retail.requests().size() == 4; }));
    EXPECT_EQ(retail.count("GET", u"/api/v1/themes/editor-schema"_s), 0);
    clock.advance(3s);
    ASSERT_TRUE(waitUntil([&] { return !controller.state().loading; }));
    const QStringList order = themeEditorTestOrder(retail.requests());
    ASSERT_EQ(order.size(), 7);
    EXPECT_EQ(
        QSet<QString>(order.begin(), order.begin() + 4),
        (QSet<QString>{u"/api/v1/themes/7"_s, u"/api/v1/themes/7/sections"_s,
                       u"/api/v1/themes/section-types"_s, u"/api/v1/settings/menu?theme_id=7"_s}));
    EXPECT_EQ(order.mid(4), (QStringList{u"/api/v1/themes/editor-schema"_s,
                                         u"/api/v1/collections?page=1&per_page=100"_s,
                                         u"/api/v1/products?page=1&per_page=100&status=active"_s}));
    const ThemeEditorState &state = controller.state();
    EXPECT_EQ(themeEditorText(state.theme, "name"), u"Harbour"_s);
    EXPECT_EQ(state.sections.size(), 3);
    EXPECT_EQ(state.menuItems.size(), 1);
    EXPECT_EQ(state.collections.size(), 1);
    EXPECT_EQ(state.products.size(), 1);
    EXPECT_EQ(controller.pageOptions().size(), 1);
    // The footer is not listed.
    EXPECT_EQ(controller.pageSections().size(), 2);
}

TEST_F(ThemeEditorControllerTest, AFailedFirstReadKeepsNothingAndOptionalReadsMayFail)
{
    retail.onJson("GET", u"/api/v1/themes/section-types"_s, Json{{"message", "Types are down."}},
                  500);
    retail.onJson("GET", u"/api/v1/themes/editor-schema"_s, Json{{"message", "x"}}, 500);
    ThemeEditorController &controller = open();
    await(controller.load());
    EXPECT_EQ(controller.state().error, u"Types are down."_s);
    EXPECT_EQ(failures, QStringList{u"Types are down."_s});
    EXPECT_TRUE(controller.state().theme.empty());
    EXPECT_EQ(retail.count("GET", u"/api/v1/themes/editor-schema"_s), 0);

    retail.onJson("GET", u"/api/v1/themes/section-types"_s, Json{{"data", Json::array()}});
    retail.onJson("GET", u"/api/v1/products"_s, Json{{"message", "x"}}, 500);
    await(controller.load());
    EXPECT_FALSE(controller.state().error);
    EXPECT_EQ(controller.pageOptions().size(), 7);
    EXPECT_EQ(controller.state().collections.size(), 1);
    EXPECT_TRUE(controller.state().products.isEmpty());
}

TEST_F(ThemeEditorControllerTest, OfTwoOverlappingLoadsOnlyTheNewerLands)
{
    ThemeEditorController &controller = open();
    retail.on("GET", u"/api/v1/themes/7"_s,
              FakeResponse::json(200, Json{{"data", {{"name", "Older"}}}}).withDelay(2s));
    controller.tasks().start(controller.load(), u"older"_s);
    ASSERT_TRUE(waitUntil([this] { return retail.count("GET", u"/api/v1/themes/7"_s) == 1; }));
    retail.onJson("GET", u"/api/v1/themes/7"_s, Json{{"data", {{"name", "Newer"}}}});
    await(controller.load());
    EXPECT_EQ(themeEditorText(controller.state().theme, "name"), u"Newer"_s);
    clock.advance(3s);
    ASSERT_TRUE(waitUntil([&] { return controller.tasks().isIdle(); }));
    EXPECT_EQ(themeEditorText(controller.state().theme, "name"), u"Newer"_s);
}

TEST_F(ThemeEditorControllerTest, WritesEndingTogetherShareOneReloadAndOneMore)
{
    ThemeEditorController &controller = loaded();
    const int before = retail.count("GET", u"/api/v1/themes/7"_s);
    retail.on("GET", u"/api/v1/themes/7"_s,
              FakeResponse::json(200, Json{{"data", {{"name", "Harbour"}}}}).withDelay(2s));
    const Json hero = controller.state().sections[0];
    for (int i = 0; i < 4; ++i)
        controller.tasks().start(controller.setSectionVisibility(hero, i % 2 == 0), u"write"_s);
    ASSERT_TRUE(
        waitUntil([this] { return retail.count("PUT", u"/api/v1/themes/7/sections/1"_s) == 4; }));
    ASSERT_TRUE(waitUntil([&] { return retail.count("GET", u"/api/v1/themes/7"_s) > before; }));
    clock.advance(3s);
    ASSERT_TRUE(
        waitUntil([&] { return retail.count("GET", u"/api/v1/themes/7"_s) == before + 2; }));
    clock.advance(3s);
    ASSERT_TRUE(waitUntil([&] { return controller.tasks().isIdle(); }));
    EXPECT_EQ(retail.count("GET", u"/api/v1/themes/7"_s), before + 2);
    EXPECT_EQ(notices.size(), 4);
    EXPECT_EQ(previews, 4);
    EXPECT_FALSE(controller.state().busy());
}

TEST_F(ThemeEditorControllerTest, HidingASectionPutsOnlyItsVisibilityAndSaysSo)
{
    ThemeEditorController &controller = loaded();
    EXPECT_TRUE(await(controller.setSectionVisibility(controller.state().sections[1], false)));
    const RecordedRequest sent = retail.requests("PUT", u"/api/v1/themes/7/sections/2"_s).last();
    EXPECT_EQ(sent.json().dump(), R"({"is_visible":false})");
    EXPECT_EQ(notices, QStringList{u"Section hidden"_s});
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(await(controller.setSectionVisibility(controller.state().sections[1], true)));
    EXPECT_EQ(notices.last(), u"Section shown"_s);
}

TEST_F(ThemeEditorControllerTest, AddingAHeroPostsItsSettingsAtThePagesCountUnderOneKey)
{
    session->set(staffSession(u"11"_s, u"501"_s, {}));
    int answered = 0;
    retail.on("POST", u"/api/v1/themes/7/sections"_s,
              [&answered](const RecordedRequest &, const RouteParams &) {
                  return ++answered == 1 ? FakeResponse::json(403, Json{{"message", "Denied"}})
                                         : FakeResponse::json(201, Json{{"data", {{"id", 8}}}});
              });
    ThemeEditorController &controller = loaded();
    picked = Json{{"type", "hero"}, {"name", "Hero"}};
    EXPECT_TRUE(await(controller.addSection()));
    EXPECT_EQ(offered.size(), 1);
    ASSERT_EQ(prompts.size(), 2);
    EXPECT_EQ(prompts[0].abilities, QStringList{u"themes:write"_s});
    EXPECT_EQ(prompts[0].title, u"Theme management confirmation"_s);
    const QList<RecordedRequest> sent = retail.requests("POST", u"/api/v1/themes/7/sections"_s);
    ASSERT_EQ(sent.size(), 2);
    const Json body = sent[0].json();
    EXPECT_EQ(body.at("position"), 2);
    EXPECT_EQ(body.at("page_type"), "home");
    EXPECT_EQ(body.at("settings").size(), 7u);
    EXPECT_FALSE(sent[0].header("idempotency-key").isEmpty());
    EXPECT_EQ(sent[1].header("idempotency-key"), sent[0].header("idempotency-key"));
    EXPECT_EQ(sent[1].header("authorization"), "Bearer T2");
    EXPECT_EQ(notices, QStringList{u"Section added"_s});
    EXPECT_FALSE(controller.state().selectedSectionId);

    // A second add is another action with its own key.
    EXPECT_TRUE(await(controller.addSection()));
    EXPECT_NE(
        retail.requests("POST", u"/api/v1/themes/7/sections"_s).last().header("idempotency-key"),
        sent[0].header("idempotency-key"));
}

TEST_F(ThemeEditorControllerTest, ACancelledStepUpWritesAndShowsNothing)
{
    session->set(staffSession(u"11"_s, u"501"_s, {}));
    approve = false;
    ThemeEditorController &controller = loaded();
    const int reads = static_cast<int>(retail.requests().size());
    EXPECT_FALSE(await(controller.setSectionVisibility(controller.state().sections[0], false)));
    EXPECT_FALSE(await(controller.saveTheme(Json{{"name", "X"}})));
    picked = Json{{"type", "hero"}};
    EXPECT_FALSE(await(controller.addSection()));
    EXPECT_EQ(retail.requests().size(), reads);
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_FALSE(controller.state().error);
    EXPECT_FALSE(controller.state().busy());
    EXPECT_EQ(previews, 0);
}

TEST_F(ThemeEditorControllerTest, ADragPostsPositionsFromZeroAndShowsTheOrderAtOnce)
{
    retail.on("POST", u"/api/v1/themes/7/sections/reorder"_s,
              FakeResponse::json(500, Json{{"message", "Reorder failed."}}));
    ThemeEditorController &controller = loaded();
    EXPECT_FALSE(await(controller.reorder(0, 2)));
    const RecordedRequest sent =
        retail.requests("POST", u"/api/v1/themes/7/sections/reorder"_s).last();
    EXPECT_EQ(sent.json().dump(), R"({"sections":[{"id":2,"position":0},{"id":1,"position":1}]})");
    // A failed reorder keeps the new order on screen.
    EXPECT_EQ(themeEditorText(controller.pageSections().front(), "id"), u"2"_s);
    EXPECT_EQ(controller.state().error, u"Reorder failed."_s);
}

TEST_F(ThemeEditorControllerTest, UnsavedMenuEditsSurviveASectionSaveAndAskBeforeLeaving)
{
    retail.onJson("PUT", u"/api/v1/settings/menu"_s, Json{{"data", Json::object()}});
    ThemeEditorController &controller = loaded();
    controller.setMenuItems({Json{{"label", "Edited"}}});
    EXPECT_TRUE(await(controller.saveSection(controller.state().sections[0], Json{{"name", "H"}})));
    EXPECT_EQ(notices, QStringList{u"Section saved"_s});
    EXPECT_EQ(themeEditorText(controller.state().menuItems.front(), "label"), u"Edited"_s);

    int left = 0;
    answer = false;
    EXPECT_FALSE(await(controller.leave([&left] { ++left; })));
    EXPECT_EQ(questions, QStringList{u"Discard navigation changes?"_s});
    EXPECT_EQ(left, 0);
    answer = true;
    EXPECT_TRUE(await(controller.leave([&left] { ++left; })));
    EXPECT_EQ(left, 1);

    EXPECT_TRUE(await(controller.saveMenu(controller.state().menuItems)));
    EXPECT_EQ(retail.requests("PUT", u"/api/v1/settings/menu"_s).last().json().dump(),
              R"({"theme_id":"7","menu_items":[{"label":"Edited"}]})");
    // Saved: the reload brings the server's menu, and leaving asks nothing.
    EXPECT_EQ(themeEditorText(controller.state().menuItems.front(), "label"), u"Shop"_s);
    EXPECT_TRUE(await(controller.leave([&left] { ++left; })));
    EXPECT_EQ(questions.size(), 2);
    EXPECT_EQ(left, 2);
}

TEST_F(ThemeEditorControllerTest, IdsGoIntoPathsAsOneEncodedSegment)
{
    retail.onJson("GET", u"/api/v1/themes/:id"_s, Json{{"data", {{"name", "Odd"}}}});
    retail.onJson("GET", u"/api/v1/themes/:id/sections"_s,
                  Json{{"data", Json::array({Json{{"id", "s/1"}, {"page_type", "home"}}})}});
    retail.onJson("DELETE", u"/api/v1/themes/:id/sections/:section"_s, Json::object());
    ThemeEditorController &controller = open(u"a/b?c"_s);
    await(controller.load());
    QList<QByteArray> paths;
    for (const RecordedRequest &request : retail.requests())
        paths << request.rawPath;
    EXPECT_TRUE(paths.contains("/api/v1/themes/a%2Fb%3Fc"));
    EXPECT_TRUE(paths.contains("/api/v1/themes/a%2Fb%3Fc/sections"));
    controller.selectSection(u"s/1"_s);
    EXPECT_TRUE(await(controller.deleteSection(controller.state().sections[0])));
    EXPECT_EQ(retail.requests("DELETE", u"/api/v1/themes/:id/sections/:section"_s).last().rawPath,
              "/api/v1/themes/a%2Fb%3Fc/sections/s%2F1");
    EXPECT_EQ(questions, QStringList{u"Remove section?"_s});
    EXPECT_EQ(notices, QStringList{u"Section removed"_s});
    EXPECT_FALSE(controller.state().selectedSectionId);
}

TEST_F(ThemeEditorControllerTest, ARemovalNotConfirmedSendsNothingAndStillClearsTheSelection)
{
    ThemeEditorController &controller = loaded();
    controller.selectSection(u"1"_s);
    answer = false;
    EXPECT_FALSE(await(controller.deleteSection(controller.state().sections[0])));
    EXPECT_EQ(retail.count("DELETE", u"/api/v1/themes/7/sections/1"_s), 0);
    EXPECT_FALSE(controller.state().selectedSectionId);
}

TEST_F(ThemeEditorControllerTest, TheFooterIsSelectedWhenThereAndOtherwiseCreatedOnce)
{
    ThemeEditorController &controller = loaded();
    controller.selectPanel(u"colors"_s);
    EXPECT_TRUE(await(controller.selectFooter()));
    EXPECT_EQ(controller.state().selectedSectionId, u"3"_s);
    EXPECT_TRUE(controller.state().selectedPanel.isEmpty());
    EXPECT_EQ(retail.count("POST", u"/api/v1/themes/7/sections"_s), 0);

    retail.onJson("GET", u"/api/v1/themes/7/sections"_s, Json{{"data", Json::array()}});
    await(controller.load());
    retail.on("GET", u"/api/v1/themes/7/sections"_s,
              [this](const RecordedRequest &, const RouteParams &) {
                  const bool created = retail.count("POST", u"/api/v1/themes/7/sections"_s) > 0;
                  return FakeResponse::json(
                      200,
                      Json{{"data", created ? Json::array({Json{{"id", 40}, {"type", "footer"}}})
                                            : Json::array()}});
              });
    EXPECT_TRUE(await(controller.selectFooter()));
    const RecordedRequest sent = retail.requests("POST", u"/api/v1/themes/7/sections"_s).last();
    EXPECT_EQ(sent.json().at("location"), "footer");
    EXPECT_FALSE(sent.header("idempotency-key").isEmpty());
    EXPECT_EQ(notices.last(), u"Footer added"_s);
    EXPECT_EQ(controller.state().selectedSectionId, u"40"_s);
}

TEST_F(ThemeEditorControllerTest, AnImageUploadSendsItsPartAndGivesThePathWithoutAReload)
{
    retail.onJson("POST", u"/api/v1/themes/7/media"_s,
                  Json{{"data", {{"path", "/storage/themes/7/a.png"}}}}, 201);
    ThemeEditorController &controller = loaded();
    const int reads = retail.count("GET", u"/api/v1/themes/7"_s);
    file = writeFile(u"a.png"_s, 16);
    EXPECT_EQ(await(controller.pickAndUploadImage()), u"/storage/themes/7/a.png"_s);
    const RecordedRequest sent = retail.requests("POST", u"/api/v1/themes/7/media"_s).last();
    EXPECT_TRUE(sent.header("content-type").startsWith("multipart/form-data"));
    EXPECT_TRUE(sent.body.contains(R"(name="image"; filename="a.png")"));
    EXPECT_EQ(retail.count("GET", u"/api/v1/themes/7"_s), reads);
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_EQ(previews, 0);
    EXPECT_FALSE(controller.state().busy());

    // An answer without a path gives nothing and says nothing.
    retail.onJson("POST", u"/api/v1/themes/7/media"_s, Json{{"data", Json::object()}}, 201);
    EXPECT_EQ(await(controller.pickAndUploadImage()), std::nullopt);
    EXPECT_FALSE(controller.state().error);
    EXPECT_FALSE(controller.state().busy());
}

TEST_F(ThemeEditorControllerTest, AnImageThatCannotBeTakenIsNeverSent)
{
    ThemeEditorController &controller = loaded();
    struct Case {
        std::optional<ThemeEditorPickedFile> file;
        std::optional<QString> error;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {ThemeEditorPickedFile{dir.filePath(u"gone.png"_s), u"gone.png"_s, 5},
         u"Could not read the selected image."_s},
        {ThemeEditorPickedFile{dir.filePath(u"big.png"_s), u"big.png"_s,
                               kThemeEditorImageMaxBytes + 1},
         u"The selected file is too large."_s},
    };
    for (const Case &each : cases) {
        controller.dismissError();
        file = each.file;
        EXPECT_EQ(await(controller.pickAndUploadImage()), std::nullopt);
        EXPECT_EQ(controller.state().error, each.error);
        EXPECT_FALSE(controller.state().busy());
    }
    EXPECT_EQ(retail.count("POST", u"/api/v1/themes/7/media"_s), 0);
}

TEST_F(ThemeEditorControllerTest, AFontGoesWithItsTrimmedFamilyAsRegularWeight)
{
    retail.onJson("POST", u"/api/v1/themes/7/fonts"_s, Json{{"data", Json::object()}}, 201);
    ThemeEditorController &controller = loaded();
    file = writeFile(u"brand.woff2"_s, 32);
    font = std::nullopt;
    EXPECT_FALSE(await(controller.uploadFont()));
    font = Json{{"family", "  Brand Sans "}, {"weight", "400"}, {"style", "normal"}};
    EXPECT_TRUE(await(controller.uploadFont()));
    const QList<RecordedRequest> sent = retail.requests("POST", u"/api/v1/themes/7/fonts"_s);
    ASSERT_EQ(sent.size(), 1);
    const QByteArray &body = sent[0].body;
    EXPECT_TRUE(body.contains("name=\"font\"; filename=\"brand.woff2\""));
    EXPECT_TRUE(body.contains("name=\"family\"\r\n\r\nBrand Sans\r\n"));
    EXPECT_TRUE(body.contains("name=\"weight\"\r\n\r\n400\r\n"));
    EXPECT_TRUE(body.contains("name=\"style\"\r\n\r\nnormal\r\n"));
    EXPECT_EQ(notices, QStringList{u"Font uploaded"_s});

    file = ThemeEditorPickedFile{dir.filePath(u"huge.ttf"_s), u"huge.ttf"_s,
                                 kThemeEditorFontMaxBytes + 1};
    EXPECT_FALSE(await(controller.uploadFont()));
    EXPECT_EQ(controller.state().error, u"The selected file is too large."_s);
    EXPECT_EQ(retail.count("POST", u"/api/v1/themes/7/fonts"_s), 1);
}

TEST_F(ThemeEditorControllerTest, ARefusedDestinationsPageAsksOnceAndACancelSaysSo)
{
    session->set(staffSession(u"11"_s, u"501"_s, {}));
    retail.on("GET", u"/api/v1/settings/menu/destinations"_s,
              [](const RecordedRequest &request, const RouteParams &) {
                  if (request.header("authorization") == "Bearer T1")
                      return FakeResponse::json(
                          200, Json{{"data", Json::array()}, {"meta", {{"last_page", 1}}}});
                  return FakeResponse::json(403, Json{{"message", "Denied"}});
              });
    ThemeEditorController &controller = loaded();
    const Json page = await(controller.loadMenuDestinations(u"product"_s, u"rice"_s, 2));
    EXPECT_TRUE(page.contains("meta"));
    const RecordedRequest first =
        retail.requests("GET", u"/api/v1/settings/menu/destinations"_s)[0];
    EXPECT_EQ(first.rawQuery, "type=product&search=rice&page=2");
    EXPECT_EQ(prompts.size(), 1);

    clock.advance(301s);
    approve = false;
    try {
        await(controller.loadMenuDestinations(u"page"_s, QString(), 1));
        ADD_FAILURE() << "a cancelled approval must fail the page";
    } catch (const std::logic_error &e) {
        EXPECT_STREQ(e.what(), "Bad state: Destination access was not approved.");
    }
    EXPECT_EQ(prompts.size(), 2);
}
