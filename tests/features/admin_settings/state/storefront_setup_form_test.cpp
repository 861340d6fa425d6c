// The launch wizard's copy of the storefront document: where it starts, what a save sends,
// what a document coming back refills, and the step held per store.

#include "features/admin_settings/state/storefront_setup_form.h"

#include "features/admin_settings/state/storefront_setup_step_provider.h"
#include "session/clear_all_caches_provider.h"
#include "support/json_fields.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class StorefrontSetupFormTest : public SessionRestoreFixture {
protected:
    StorefrontSetupFormTest()
    {
        overrideAuth(container,
                     AuthState({.status = AuthStatus::staffLoggedIn,
                                .selectedStore = StoreModel({.id = "11", .name = "Mart"}),
                                .selectedStoreBackend = StoreBackend::retail}));
    }
};

Json storefrontDocument(Json extra = Json::object())
{
    Json setup{{"store", {{"id", 11}, {"name", "Kelvra Demo Mart"}, {"email", "mart@kelvra.test"}}},
               {"theme",
                {{"primary_color", "#1E40AF"},
                 {"heading_font", "Lora"},
                 {"body_font", "Comic Sans"},
                 {"social_links", {{"instagram", "https://instagram.test/mart"}}}}},
               {"publication_status", "live"},
               {"coming_soon_message", "Back soon"}};
    for (const auto &[key, value] : extra.items())
        setup[key] = value;
    return setup;
}

} // namespace

TEST_F(StorefrontSetupFormTest, AnUntouchedStoreSavesTheDefaultsInTheBackendsOrder)
{
    StorefrontSetupForm form(container, Json::object());
    EXPECT_EQ(form.step(), 0);
    EXPECT_EQ(form.progressKey(), u"current-store"_s);
    form.advance();
    const Json expected = Json::parse(R"({
        "name": "", "description": "", "email": "", "phone": "",
        "theme": {"primary_color": "#16a34a", "secondary_color": "#0f172a",
                  "accent_color": "#f59e0b", "background_color": "#ffffff",
                  "text_color": "#1f2937", "heading_font": "Inter", "body_font": "Inter",
                  "social_links": {"instagram": "", "facebook": "", "tiktok": "", "youtube": ""}},
        "current_step": 1, "publication_status": "coming_soon",
        "coming_soon_message": "We are preparing something special. Our online store will be opening soon.",
        "completed": false})");
    // Byte for byte: the members' order is the backend's.
    EXPECT_EQ(form.payload(false).dump(), expected.dump());
}

TEST_F(StorefrontSetupFormTest, ADocumentFillsTheFieldsLeniently)
{
    StorefrontSetupForm form(container, storefrontDocument({{"current_step", "2"}}));
    EXPECT_EQ(form.step(), 2);
    EXPECT_EQ(form.progressKey(), u"11"_s);
    EXPECT_EQ(form.field(u"name"_s), u"Kelvra Demo Mart"_s);
    EXPECT_EQ(form.field(u"primary_color"_s), u"#1E40AF"_s);
    EXPECT_EQ(form.field(u"secondary_color"_s), u"#0f172a"_s);
    EXPECT_EQ(form.field(u"instagram"_s), u"https://instagram.test/mart"_s);
    EXPECT_EQ(form.field(u"coming_soon_message"_s), u"Back soon"_s);
    EXPECT_EQ(form.headingFont(), u"Lora"_s);
    EXPECT_EQ(form.bodyFont(), u"Inter"_s); // a font outside the list
    EXPECT_EQ(form.publicationStatus(), u"live"_s);

    // Members of the wrong type read as absent.
    StorefrontSetupForm odd(container, Json{{"store", "Mart"},
                                            {"theme", Json::array()},
                                            {"current_step", "two"},
                                            {"publication_status", true}});
    EXPECT_EQ(odd.step(), 0);
    EXPECT_EQ(odd.progressKey(), u"current-store"_s);
    EXPECT_EQ(odd.field(u"text_color"_s), u"#1f2937"_s);
    EXPECT_EQ(odd.publicationStatus(), u"coming_soon"_s);
}

TEST_F(StorefrontSetupFormTest, TheStepComesFromTheHolderFirstAndIsClamped)
{
    struct Case {
        Json currentStep;
        std::optional<int> held;
        int expected;
    };
    const Case cases[] = {
        {Json(), std::nullopt, 0},
        {Json(7), std::nullopt, 3},
        {Json(-1), std::nullopt, 0},
        {Json(3), 1, 1},
        {Json(0), 9, 3},
        {Json("1.5"), std::nullopt, 0},
    };
    int store = 100;
    for (const Case &c : cases) {
        const QString key = QString::number(++store);
        if (c.held)
            setStorefrontSetupStep(container, key, *c.held);
        Json setup{{"store", {{"slug", key.toStdString()}}}};
        if (!c.currentStep.is_null())
            setup["current_step"] = c.currentStep;
        EXPECT_EQ(StorefrontSetupForm(container, setup).step(), c.expected) << c.currentStep;
    }
}

TEST_F(StorefrontSetupFormTest, StepsAreHeldPerStoreAndForgottenWithTheStore)
{
    StorefrontSetupForm mart(container, storefrontDocument());
    mart.setStep(3);
    StorefrontSetupForm outlet(container, Json{{"store", {{"id", "12"}}}});
    outlet.advance();
    EXPECT_EQ(storefrontSetupStep(container, u"11"_s), 3);
    EXPECT_EQ(storefrontSetupStep(container, u"12"_s), 1);
    EXPECT_EQ(StorefrontSetupForm(container, storefrontDocument()).step(), 3);

    await(container.read(clearAllCachesProvider)());
    EXPECT_EQ(storefrontSetupStep(container, u"11"_s), std::nullopt);
    EXPECT_EQ(StorefrontSetupForm(container, storefrontDocument()).step(), 0);
}

TEST_F(StorefrontSetupFormTest, FinishingSendsCompletedAtTheLaunchStep)
{
    StorefrontSetupForm form(container, storefrontDocument({{"current_step", 3}}));
    form.setField(u"name"_s, u"  Mart Online  "_s);
    form.setPublicationStatus(u"coming_soon"_s);
    const Json body = form.payload(true);
    EXPECT_EQ(fieldOf(body, "completed"), Json(true));
    EXPECT_EQ(fieldOf(body, "current_step"), Json(3));
    EXPECT_EQ(fieldOf(body, "name"), Json("Mart Online"));
    EXPECT_EQ(fieldOf(body, "publication_status"), Json("coming_soon"));
}

TEST_F(StorefrontSetupFormTest, ADocumentBackFromASaveKeepsWhatWasTypedSinceTheSaveBegan)
{
    StorefrontSetupForm form(container, storefrontDocument());
    form.setField(u"name"_s, u"Mart Online"_s);
    const std::uint64_t saveBegan = form.editMark();
    // Typed on the next page while the save runs.
    form.setField(u"primary_color"_s, u"#000000"_s);
    form.setHeadingFont(u"Poppins"_s);
    form.setPublicationStatus(u"coming_soon"_s);

    Json saved = storefrontDocument();
    saved["store"]["name"] = "Mart Online (saved)";
    saved["theme"]["accent_color"] = "#111111";
    form.takeDocument(saved, saveBegan);
    EXPECT_EQ(form.field(u"name"_s), u"Mart Online (saved)"_s);
    EXPECT_EQ(form.field(u"accent_color"_s), u"#111111"_s);
    EXPECT_EQ(form.field(u"primary_color"_s), u"#000000"_s);
    EXPECT_EQ(form.headingFont(), u"Poppins"_s);
    EXPECT_EQ(form.publicationStatus(), u"coming_soon"_s);
    EXPECT_EQ(form.setup(), saved);

    // A document taken as of now refills everything.
    form.takeDocument(saved, form.editMark());
    EXPECT_EQ(form.field(u"primary_color"_s), u"#1E40AF"_s);
    EXPECT_EQ(form.headingFont(), u"Lora"_s);
    EXPECT_EQ(form.publicationStatus(), u"live"_s);
}
