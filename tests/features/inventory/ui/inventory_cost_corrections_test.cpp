// The cost corrections page offscreen against the demo store: who sees the editor, the drafts
// and their checks, a preview and its expiry, and the apply with its single-use token.

#include "data/models/product_model.h"
#include "features/inventory/state/inventory_provider.h"
#include "features/inventory/state/inventory_section_provider.h"
#include "features/inventory/ui/inventory_cost_corrections_screen.h"
#include "features/inventory/ui/inventory_screen_fixture.h"
#include "features/inventory/ui/variant_picker_dialog.h"
#include "features/navigation/state/app_router.h"
#include "foundation/router/router.h"
#include "support/demo_clock.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"

#include <QtGui/QStandardItemModel>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

Json costVariantJson(const char *id, const char *title, const char *sku, double cost,
                     bool pack = false)
{
    return Json{{"id", id},
                {"title", title},
                {"price", 40},
                {"sku", sku},
                {"cost_price", cost},
                {"is_pack_variant", pack},
                {"pack_quantity", pack ? 6 : 1}};
}

QStringList noticeTexts(QWidget *root)
{
    QStringList out;
    for (QLabel *label : root->findChildren<QLabel *>()) {
        if (label->objectName() == u"costWarningNotice"_s ||
            label->objectName() == u"costInfoNotice"_s)
            out << label->text();
    }
    return out;
}

class CostCorrectionsTest : public InventoryScreenFixture {
protected:
    CostCorrectionsTest()
    {
        container.overrideProvider(inventoryCatalogueProvider, [](Ref &) {
            return PagedRows<ProductModel>(QList<ProductModel>{
                ProductModel::fromJson(Json{
                    {"id", "p-1"},
                    {"title", "Coconut water"},
                    {"variants", Json::array({costVariantJson("v-1", "330 ml", "CW-330", 12.5)})}}),
                ProductModel::fromJson(
                    Json{{"id", "p-2"},
                         {"title", "Tuna flakes"},
                         {"variants",
                          Json::array({costVariantJson("v-2", "185 g", "TF-185", 20, true)})}})});
        });
    }

    void TearDown() override
    {
        closeScreens();
        router.reset();
        InventoryScreenFixture::TearDown();
    }

    InventoryCostCorrectionsScreen *showPage()
    {
        router->push(u"/inventory/cost-corrections"_s);
        return hold(new InventoryCostCorrectionsScreen(container, router.get()));
    }

    void addVariant(InventoryCostCorrectionsScreen *screen, const QString &code)
    {
        QTest::mouseClick(screen->addVariantButton(), Qt::LeftButton);
        auto *picker = waitForTopLevel<VariantPickerDialog>();
        ASSERT_NE(picker, nullptr);
        picker->searchField()->setText(code);
        QTest::keyClick(picker->searchField(), Qt::Key_Return);
        drainEvents();
    }

    void settingsWith(Json capabilities)
    {
        retail.onJson("GET", u"/api/v1/inventory/settings"_s,
                      Json{{"data",
                            {{"settings", {{"batch_tracking_enabled", true}}},
                             {"capabilities", std::move(capabilities)}}}});
    }

    QList<RecordedRequest> previews() const
    {
        return retail.requests("POST", u"/api/v1/inventory/cost-corrections/preview"_s);
    }

    std::unique_ptr<Router> router = makeAppRouter({}, {}, u"/inventory/overview"_s);
};

TEST_F(CostCorrectionsTest, WithoutTheRightsOnlyTheAccessTextShows)
{
    // Who holds the rights is the permission entry's to say; here: what the page shows.
    container.overrideProvider(canCorrectInventoryCostsProvider, [](Ref &) { return false; });
    InventoryCostCorrectionsScreen *screen = showPage();
    EXPECT_EQ(screen->gateText(), u"Cost corrections require inventory read/write and product "
                                  u"write access, plus an online connection."_s);
    EXPECT_FALSE(screen->retryButton()->isVisible());
    EXPECT_FALSE(screen->addVariantButton()->isVisible());
    saveSnapshot(screen, u"cost_corrections_access"_s);
}

TEST_F(CostCorrectionsTest, OnlyABackendWithTheCapabilityShowsTheEditor)
{
    settingsWith(Json{{"derived_pack_costs", true}});
    InventoryCostCorrectionsScreen *screen = showPage();
    ASSERT_TRUE(waitUntil([&] { return !screen->gateText().isEmpty(); }));
    EXPECT_EQ(screen->gateText(), u"Cost corrections are unavailable on this backend version."_s);
    closeScreens();

    retail.onJson("GET", u"/api/v1/inventory/settings"_s, Json{{"message", "Down"}}, 500);
    screen = showPage();
    ASSERT_TRUE(waitUntil([&] { return !screen->gateText().isEmpty(); }));
    EXPECT_EQ(screen->gateText(), u"Costing capabilities could not be loaded."_s);
    EXPECT_TRUE(screen->retryButton()->isVisible());
    settingsWith(Json{{"cost_corrections", true}});
    QTest::mouseClick(screen->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->gateText().isEmpty(); }));

    // Without derived pack costs a draft has no cost mode drop-down.
    addVariant(screen, u"TF-185"_s);
    ASSERT_EQ(screen->drafts().size(), 1);
    EXPECT_EQ(screen->drafts().first()->modeField(), nullptr);
    EXPECT_TRUE(screen->drafts().first()->manualCostField()->isVisibleTo(screen->drafts().first()));
    saveSnapshot(screen, u"cost_corrections"_s);
}

TEST_F(CostCorrectionsTest, DraftsAreCheckedBeforeAnythingIsSent)
{
    InventoryCostCorrectionsScreen *screen = showPage();
    ASSERT_TRUE(waitUntil(
        [&] { return screen->gateText().isEmpty() && screen->addVariantButton()->isVisible(); }));
    EXPECT_FALSE(screen->previewButton()->isEnabled());
    addVariant(screen, u"CW-330"_s);
    addVariant(screen, u"TF-185"_s);
    ASSERT_EQ(screen->drafts().size(), 2);
    addVariant(screen, u"CW-330"_s);
    EXPECT_EQ(shownSnack(screen), u"That variant is already in this correction."_s);
    ASSERT_EQ(screen->drafts().size(), 2);

    CorrectionDraftCard *base = screen->drafts()[0];
    CorrectionDraftCard *pack = screen->drafts()[1];
    EXPECT_EQ(base->manualCostField()->text(), u"12.5"_s);
    EXPECT_EQ(base->findChild<QLabel *>(u"correctionManualLabel"_s)->text(),
              u"New cost price * (current 12.5)"_s);
    EXPECT_EQ(pack->manualCostField()->text(), u"20.0"_s);
    // A base variant cannot take a derived cost.
    auto *modes = qobject_cast<QStandardItemModel *>(base->modeField()->model());
    ASSERT_NE(modes, nullptr);
    EXPECT_FALSE(modes->item(1)->isEnabled());
    // The field refuses a sign, a second point and a seventh decimal as they are typed.
    QLineEdit *field = base->manualCostField();
    for (const char *typed : {"-", "1.2.", "0.1234567"}) {
        SCOPED_TRACE(typed);
        field->clear();
        QTest::keyClicks(field, QString::fromLatin1(typed));
        EXPECT_NE(field->text(), QString::fromLatin1(typed));
    }

    field->setText(u"12.5"_s);
    pack->manualCostField()->clear();
    QTest::mouseClick(screen->previewButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] {
        return shownSnack(screen) ==
               u"Tuna flakes · 185 g · SKU TF-185: enter a valid manual cost."_s;
    }));
    EXPECT_TRUE(previews().isEmpty());

    // A derived draft with an empty packaging field sends no packaging cost.
    pack->modeField()->setCurrentIndex(1);
    Q_EMIT pack->modeField()->activated(1);
    EXPECT_TRUE(pack->packagingCostField()->isVisible());
    retail.onJson("POST", u"/api/v1/inventory/cost-corrections/preview"_s,
                  Json{{"data", {{"preview_token", "P1"}, {"items", Json::array()}}}});
    QTest::mouseClick(screen->previewButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !previews().isEmpty(); }));
    EXPECT_EQ(previews().last().body,
              R"({"items":[{"variant_id":"v-1","cost_mode":"manual","cost_price":12.5},)"
              R"({"variant_id":"v-2","cost_mode":"derived"}]})");
    EXPECT_TRUE(previews().last().header("idempotency-key").isEmpty());
}

TEST_F(CostCorrectionsTest, APreviewIsAppliedOnceWithItsReason)
{
    InventoryCostCorrectionsScreen *screen = showPage();
    ASSERT_TRUE(waitUntil(
        [&] { return screen->gateText().isEmpty() && screen->addVariantButton()->isVisible(); }));
    addVariant(screen, u"CW-330"_s);
    addVariant(screen, u"TF-185"_s);
    ASSERT_EQ(screen->drafts().size(), 2);
    screen->drafts()[0]->manualCostField()->setText(u"13"_s);
    QTest::mouseClick(screen->previewButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->previewCard() != nullptr; }));
    EXPECT_EQ(screen->previewButton()->text(), u"Refresh preview"_s);
    EXPECT_FALSE(screen->applyButton()->isEnabled()) << "no reason yet";
    screen->reasonField()->setPlainText(u"Invoice fix"_s);
    EXPECT_TRUE(screen->applyButton()->isEnabled());
    EXPECT_NE(screen->previewCard(), nullptr) << "the reason is not part of the preview";

    // An edited cost drops the preview.
    screen->drafts()[0]->manualCostField()->setText(u"14"_s);
    EXPECT_EQ(screen->previewCard(), nullptr);
    EXPECT_FALSE(screen->applyButton()->isEnabled());
    QTest::mouseClick(screen->previewButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->previewCard() != nullptr; }));
    const QList<QLabel *> titles =
        screen->previewCard()->findChildren<QLabel *>(u"costPreviewLineTitle"_s);
    ASSERT_EQ(titles.size(), 2);
    EXPECT_EQ(titles[0]->text(), u"Coconut water · 330 ml · SKU CW-330"_s);
    saveSnapshot(screen, u"cost_corrections_preview"_s);

    QTest::mouseClick(screen->applyButton(), Qt::LeftButton);
    auto *confirm = waitForTopLevel<ConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    confirm->confirmButton()->click();
    EXPECT_TRUE(waitUntil([&] {
        return shownSnack(screen).startsWith(u"Applied 2 cost correction(s) · Audit "_s);
    })) << shownSnack(screen).toStdString();
    const RecordedRequest applied =
        retail.requests("POST", u"/api/v1/inventory/cost-corrections/apply"_s).last();
    const Json sent = applied.json();
    EXPECT_EQ(json::dump(sent), R"({"preview_token":")"_ba +
                                    json::toQString(sent["preview_token"]).toUtf8() +
                                    R"(","reason":"Invoice fix"})");
    EXPECT_TRUE(screen->drafts().isEmpty());
    EXPECT_TRUE(screen->reasonField()->toPlainText().isEmpty());
    EXPECT_EQ(screen->previewCard(), nullptr);

    // The same token again is spent: the expired text, drafts kept.
    retail.onFilter(
        "POST", u"/api/v1/inventory/cost-corrections/preview"_s,
        [sent](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse answer = next();
            answer.body["data"]["preview_token"] = sent["preview_token"];
            return answer;
        });
    addVariant(screen, u"CW-330"_s);
    QTest::mouseClick(screen->previewButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->previewCard() != nullptr; }));
    screen->reasonField()->setPlainText(u"Invoice fix"_s);
    QTest::mouseClick(screen->applyButton(), Qt::LeftButton);
    confirm = waitForTopLevel<ConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    confirm->confirmButton()->click();
    EXPECT_TRUE(waitUntil([&] {
        return screen->errorLabel()->isVisible() &&
               screen->errorLabel()->text() ==
                   u"The preview expired or is no longer current. No correction was applied; "
                   u"preview again."_s;
    }));
    EXPECT_EQ(screen->previewCard(), nullptr);
    EXPECT_EQ(screen->drafts().size(), 1);
    EXPECT_EQ(screen->reasonField()->toPlainText(), u"Invoice fix"_s);
}

TEST_F(CostCorrectionsTest, APreviewPastItsExpiryCannotBeApplied)
{
    InventoryCostCorrectionsScreen *screen = showPage();
    ASSERT_TRUE(waitUntil(
        [&] { return screen->gateText().isEmpty() && screen->addVariantButton()->isVisible(); }));
    addVariant(screen, u"CW-330"_s);
    screen->reasonField()->setPlainText(u"Invoice fix"_s);
    retail.onJson(
        "POST", u"/api/v1/inventory/cost-corrections/preview"_s,
        Json{{"data",
              {{"preview_token", "P1"},
               {"expires_at", demoNowUtc().addSecs(2).toString(Qt::ISODate).toStdString()},
               {"items", Json::array()}}}});
    QTest::mouseClick(screen->previewButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->previewCard() != nullptr; }));
    EXPECT_TRUE(screen->applyButton()->isEnabled());
    clock.advance(std::chrono::seconds(2));
    // Pressed before a redraw: refused with its text, nothing sent.
    Q_EMIT screen->applyButton()->clicked();
    EXPECT_TRUE(waitUntil(
        [&] { return shownSnack(screen) == u"Preview the correction again before applying."_s; }));
    screen->redraw();
    EXPECT_FALSE(screen->applyButton()->isEnabled());
    EXPECT_TRUE(noticeTexts(screen->previewCard())
                    .contains(u"This preview has expired. Refresh it before applying."_s));
    EXPECT_TRUE(retail.requests("POST", u"/api/v1/inventory/cost-corrections/apply"_s).isEmpty());
}

} // namespace
} // namespace kelvra::test
