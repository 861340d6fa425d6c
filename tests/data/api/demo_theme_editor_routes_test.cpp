// The demo's theme editor routes as the editor meets them: every write wants a "themes:write"
// approval, an add repeated under its key adds once, uploads answer where they were kept, and
// the menu's destinations come in pages of ten by type and search.

#include "data/api/endpoints/admin_settings_api.h"

#include "data/api/endpoints/admin_settings_api_provider.h"
#include "data/api/theme_font_file_loader.h"
#include "foundation/constants/storage_keys.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/failure_of.h"
#include "support/fake_clock.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class DemoThemeEditorRoutesTest : public BackendSessionFixture {
protected:
    DemoThemeEditorRoutesTest()
    {
        registerDemoRetailRoutes(retail);
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11.501"_s);
        store->set(QString(StorageKeys::storeId), u"11"_s);
    }
    AdminSettingsApi &api() { return *container.read(adminSettingsApiProvider); }
    QString approveThemes()
    {
        const Json answer =
            await(retailClient()->post(u"/api/v1/auth/pos/step-up"_s,
                                       Json{{"mode", "manager"},
                                            {"abilities", Json::array({"themes:write"})},
                                            {"manager_pin", demo::kRetailManagerPin}}))
                .body;
        return QString::fromStdString(answer["data"]["token"].get<std::string>());
    }
    QStringList homeNames()
    {
        QStringList out;
        const Json answer = await(api().listThemeSections(u"7"_s));
        for (const Json &section : answer["data"]) {
            if (section["page_type"] == "home")
                out << QString::fromStdString(section["name"].get<std::string>());
        }
        return out;
    }
};

} // namespace

TEST_F(DemoThemeEditorRoutesTest, TheActiveThemeOpensWithItsHomeSectionsAndAFooter)
{
    EXPECT_EQ(await(api().getTheme(u"7"_s))["data"]["name"], "Harbour");
    EXPECT_EQ(homeNames(), (QStringList{u"Hero banner"_s, u"Featured products"_s, u"Newsletter"_s,
                                        u"Instagram feed"_s}));
    const Json menu = await(api().getMenuSettings(u"7"_s));
    EXPECT_FALSE(menu["data"]["menu_items"].empty());
    EXPECT_FALSE(await(api().getThemeSectionTypes())["data"].empty());
    EXPECT_TRUE(await(api().getThemeEditorSchema())["data"].contains("visibility"));
}

TEST_F(DemoThemeEditorRoutesTest, WritesWantAnApprovalAndAnAddUnderOneKeyAddsOnce)
{
    const Json hero{{"type", "hero"}, {"name", "Second hero"}, {"page_type", "home"}};
    EXPECT_EQ(failureStatus(failureOf(api().createThemeSection(u"7"_s, hero))), 403);
    const QString token = approveThemes();
    await(api().createThemeSection(u"7"_s, hero, token, u"key-1"_s));
    await(api().createThemeSection(u"7"_s, hero, token, u"key-1"_s));
    EXPECT_EQ(homeNames().count(u"Second hero"_s), 1);

    await(api().seedThemeDefaults(u"7"_s, u"cart"_s, token));
    int cart = 0;
    const Json sections = await(api().listThemeSections(u"7"_s));
    for (const Json &section : sections["data"])
        cart += section["page_type"] == "cart";
    EXPECT_EQ(cart, 2);

    const Json media =
        await(api().uploadThemeImage(u"7"_s, AdminSettingsUploadFile{u"a.png"_s, "PNG"}, token));
    EXPECT_EQ(media["data"]["path"], "/storage/themes/7/media/a.png");
    await(api().uploadThemeFont(u"7"_s, AdminSettingsUploadFile{u"b.woff2"_s, "wOF2"}, token,
                                u"Brand"_s, u"normal"_s, u"400"_s));
    const Json theme = await(api().getTheme(u"7"_s));
    const Json &fonts = theme["data"]["custom_fonts"];
    // After the demo's own font.
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts[0]["family"], "Harbour Serif");
    EXPECT_EQ(fonts[1]["family"], "Brand");
    EXPECT_EQ(fonts[1]["weight"], "400");
    // At a full address the backend serves, as a storage server would answer it.
    const QString fontUrl = QString::fromStdString(fonts[1]["url"].get<std::string>());
    EXPECT_EQ(fontUrl, retail.baseUrl().toString() + u"/storage/fonts/b.woff2"_s);
    FakeClock clock;
    ThemeFontFileLoader loader(clock, true);
    EXPECT_EQ(await(loader.fetch(fontUrl)), QByteArray("wOF2"));

    // The editor's menu save goes under the same approval.
    await(api().updateDocument(
        AdminSettingsDocument::menu,
        Json{{"theme_id", "7"}, {"menu_items", Json::array({Json{{"label", "Sale"}}})}}, token));
    const Json menu = await(api().getMenuSettings(u"7"_s));
    EXPECT_EQ(menu["data"]["menu_items"][0]["label"], "Sale");
}

TEST_F(DemoThemeEditorRoutesTest, DestinationsComeInPagesOfTenByTypeAndSearch)
{
    const Json first = await(api().getMenuDestinations(1, QString(), QString()));
    EXPECT_EQ(first["data"].size(), 10u);
    EXPECT_EQ(first["meta"]["last_page"], 2);
    const Json second = await(api().getMenuDestinations(2, QString(), QString()));
    EXPECT_EQ(second["data"].size(), 6u);
    const Json found = await(api().getMenuDestinations(1, u"JUICE"_s, u"product"_s));
    ASSERT_EQ(found["data"].size(), 1u);
    EXPECT_EQ(found["data"][0]["title"], "Mango juice");
}

TEST_F(DemoThemeEditorRoutesTest, PickerDestinationsComeByPluralTypeWithCollectionsOverThreePages)
{
    const Json first = await(api().getMenuDestinations(1, QString(), u"collections"_s));
    EXPECT_EQ(first["data"].size(), 10u);
    EXPECT_EQ(first["meta"]["current_page"], 1);
    EXPECT_EQ(first["meta"]["last_page"], 3);
    EXPECT_EQ(first["data"][0]["title"], "Fresh produce");
    EXPECT_EQ(first["data"][0]["url"], "/collections/fresh-produce");
    const Json last = await(api().getMenuDestinations(3, QString(), u"collections"_s));
    EXPECT_EQ(last["data"].size(), 4u);
    const Json tea = await(api().getMenuDestinations(1, u"TEA"_s, u"collections"_s));
    ASSERT_EQ(tea["data"].size(), 1u);
    EXPECT_EQ(tea["data"][0]["title"], "Coffee and tea");
    const Json pages = await(api().getMenuDestinations(1, u"our"_s, u"pages"_s));
    ASSERT_EQ(pages["data"].size(), 1u);
    EXPECT_EQ(pages["data"][0]["url"], "/pages/stores");
    const Json rice = await(api().getMenuDestinations(1, u"rice"_s, u"products"_s));
    ASSERT_EQ(rice["data"].size(), 1u);
    EXPECT_EQ(rice["meta"]["last_page"], 1);
}
