// The tax section of the administration panel, offscreen against the demo backend (Kelvra Demo
// Mart): the settings form and rates table as drawn, the rate editor's guard and body, the
// manager's create approved by PIN, and the delete question.

#include "features/admin_settings/ui/admin_settings_panel.h"

#include "features/admin_settings/state/admin_settings_panel_controller.h"
#include "features/admin_settings/ui/tax_settings_panels.h"
#include "features/auth/ui/step_up_dialog.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/session_restore_fixture.h"
#include "support/shown_texts.h"
#include "support/staff_session.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class TaxSettingsScreensTest : public SessionRestoreFixture {
protected:
    TaxSettingsScreensTest()
    {
        registerDemoRetailRoutes(retail);
        // The manager (PIN 1111) without "tax:write": the writes are approved by PIN first.
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11.501"_s);
        store->set(QString(StorageKeys::storeId), u"11"_s);
        session = overrideAuth(container, staffSession(u"11"_s, u"501"_s, {}));
        applyTheme(*qApp, AppTheme::light());
    }
    void TearDown() override
    {
        panel.reset();
        SessionRestoreFixture::TearDown();
    }

    AdminSettingsPanel &open()
    {
        panel = std::make_unique<AdminSettingsPanel>(container, AdminSettingsSection::tax);
        panel->resize(1200, 1000);
        panel->show();
        settle();
        return *panel;
    }
    void settle()
    {
        EXPECT_TRUE(waitUntil([this] {
            return !panel->controller().state().loading && !panel->controller().state().busy;
        }));
        drainEvents();
    }
    template<typename W> W *child(const QString &name) const { return panel->findChild<W *>(name); }
    template<typename D> D *topDialog() const
    {
        D *found = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<D *>(top); dialog && dialog->isVisible())
                    found = dialog;
            }
            return found != nullptr;
        }));
        return found;
    }
    void approveByPin()
    {
        StepUpDialog *approval = topDialog<StepUpDialog>();
        ASSERT_NE(approval, nullptr);
        EXPECT_EQ(approval->windowTitle(), u"Tax Settings confirmation"_s);
        QTest::mouseClick(approval->managerModeButton(), Qt::LeftButton);
        approval->pinField()->setText(QString::fromLatin1(demo::kRetailManagerPin));
        QTest::mouseClick(approval->authoriseButton(), Qt::LeftButton);
    }

    std::shared_ptr<TestAuthNotifier> session;
    std::unique_ptr<AdminSettingsPanel> panel;
};

QStringList taxSettingsScreensLabelTexts(const QWidget *root)
{
    QStringList out;
    for (const QLabel *label : root->findChildren<QLabel *>())
        out << label->text();
    return out;
}

} // namespace

TEST_F(TaxSettingsScreensTest, TheRatesTableShowsRatesLocationsAndTheirCount)
{
    const Json rates{
        {"data",
         {{"rates", Json::array({Json{{"id", "a"},
                                      {"name", "Flat"},
                                      {"rate", 5},
                                      {"shipping_taxable", true},
                                      {"is_active", true}},
                                 Json{{"id", "b"},
                                      {"name", "CA"},
                                      {"rate", 8.25},
                                      {"country_code", "US"},
                                      {"province_code", "CA"},
                                      {"zip_codes", Json::array({"902*", "10001"})}},
                                 Json("not a rate"), Json{{"name", "Odd"}, {"rate", "abc"}}})}}}};
    TaxRatesPanel table(rates, TaxRatesPanelActions{});
    const QStringList shown = taxSettingsScreensLabelTexts(&table);
    for (const QString &expected :
         {u"5.00%"_s, u"8.250%"_s, u"0.00%"_s, u"United States / CA / 902*, 10001"_s,
          u"All locations"_s, u"Showing 3 results"_s})
        EXPECT_TRUE(shown.contains(expected)) << expected.toStdString();
    const QList<BooleanStatusIcon *> icons = table.findChildren<BooleanStatusIcon *>();
    ASSERT_EQ(icons.size(), 6);
    EXPECT_TRUE(icons[0]->isOn());
    EXPECT_FALSE(icons[3]->isOn()) << "an absent flag is off";
    // Without its actions every button is disabled.
    for (const QPushButton *button : table.findChildren<QPushButton *>())
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();

    TaxRatesPanel empty(Json{{"data", {{"rates", "oops"}}}}, TaxRatesPanelActions{});
    EXPECT_EQ(empty.findChild<QLabel *>(u"taxRatesEmpty"_s)->text(), u"No tax rates configured."_s);
}

TEST_F(TaxSettingsScreensTest, TheSettingsFormEditsACopyAndAnEmptyCountryShowsMaldives)
{
    std::optional<Json> reported;
    TaxSettingsPanel form([&reported](Json values) { reported = std::move(values); });
    const Json stored{{"taxes_included", true}, {"tax_country_code", ""}, {"extra", 1}};
    form.setValues(stored);
    auto *country = form.findChildren<CountryDropdownField *>().front();
    EXPECT_EQ(country->comboBox()->currentText(), u"Maldives"_s);
    EXPECT_FALSE(reported.has_value()) << "showing Maldives reports nothing";
    form.vatNumber()->setText(u"VAT-77"_s);
    ASSERT_TRUE(reported.has_value());
    EXPECT_EQ(*reported, (Json{{"taxes_included", true},
                               {"tax_country_code", ""},
                               {"extra", 1},
                               {"tax_vat_number", "VAT-77"}}));

    // A stored code outside the nine stays selectable, first.
    CountryDropdownField rateCountry(u"Country"_s, u"FR"_s, {}, QString(), true);
    EXPECT_EQ(rateCountry.comboBox()->itemText(0), u"All countries"_s);
    EXPECT_EQ(rateCountry.comboBox()->itemText(1), u"FR"_s);
    EXPECT_EQ(rateCountry.comboBox()->currentText(), u"FR"_s);
    CountryDropdownField none(u"Country"_s, std::nullopt, {}, QString(), true);
    EXPECT_EQ(none.comboBox()->currentIndex(), -1);
}

TEST_F(TaxSettingsScreensTest, TheManagersNewRateIsApprovedByPinAndListed)
{
    open();
    EXPECT_TRUE(taxSettingsScreensLabelTexts(panel.get()).contains(u"Tax Collection"_s));
    EXPECT_TRUE(taxSettingsScreensLabelTexts(panel.get()).contains(u"7.00%"_s));
    EXPECT_EQ(child<QLabel>(u"taxRatesCount"_s)->text(), u"Showing 1 result"_s);
    EXPECT_FALSE(saveSnapshot(panel.get(), u"admin_settings_tax"_s).isEmpty());

    QTest::mouseClick(child<QPushButton>(u"taxRateCreate"_s), Qt::LeftButton);
    TaxRateEditorDialog *editor = topDialog<TaxRateEditorDialog>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), u"New Tax Rate"_s);
    EXPECT_EQ(editor->submitButton()->text(), u"Create"_s);
    EXPECT_FALSE(editor->submitButton()->isEnabled());
    editor->nameField()->setText(u"California"_s);
    editor->rateField()->setText(u"abc"_s);
    EXPECT_FALSE(editor->submitButton()->isEnabled()) << "a rate that reads as no number";
    editor->rateField()->setText(u"8.25"_s);
    editor->zipField()->setText(u"902*, 10001"_s);
    editor->priorityField()->setText(u"2.5"_s);
    QComboBox *country = editor->countryField()->comboBox();
    country->setCurrentIndex(country->findData(u"US"_s));
    Q_EMIT country->activated(country->currentIndex());
    country->setCurrentIndex(0); // "All countries" again
    Q_EMIT country->activated(0);
    EXPECT_FALSE(saveSnapshot(editor, u"admin_settings_tax_rate_editor"_s).isEmpty());
    QTest::mouseClick(editor->submitButton(), Qt::LeftButton);

    approveByPin();
    ASSERT_TRUE(waitUntil([&] { return retail.count("POST", u"/api/v1/tax/rates"_s) == 1; }));
    settle();
    const RecordedRequest sent = retail.requests("POST", u"/api/v1/tax/rates"_s).front();
    EXPECT_EQ(fieldOf(sent.json(), "country_code"), Json());
    EXPECT_EQ(fieldOf(sent.json(), "priority"), Json(1));
    EXPECT_EQ(fieldOf(sent.json(), "rate"), Json(8.25));
    EXPECT_FALSE(sent.header("idempotency-key").isEmpty());
    EXPECT_EQ(shownSnack(panel.get()), u"Tax rate created"_s);
    ASSERT_TRUE(waitUntil(
        [&] { return child<QLabel>(u"taxRatesCount"_s)->text() == u"Showing 2 results"_s; }));
}

TEST_F(TaxSettingsScreensTest, ADeleteAsksFirstAndDismissingSendsNothing)
{
    open();
    QTest::mouseClick(child<QPushButton>(u"taxRateDelete"_s), Qt::LeftButton);
    ConfirmDialog *question = topDialog<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(taxSettingsScreensLabelTexts(question).contains(u"Delete GST?"_s));
    QTest::mouseClick(question->cancelButton(), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(retail.count("DELETE", u"/api/v1/tax/rates/:id"_s), 0);
    EXPECT_EQ(taxRateDeleteQuestion(Json{{"name", "  "}}), u"Delete this tax rate?"_s);

    QTest::mouseClick(child<QPushButton>(u"taxRateDelete"_s), Qt::LeftButton);
    question = topDialog<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    approveByPin();
    ASSERT_TRUE(waitUntil([&] { return retail.count("DELETE", u"/api/v1/tax/rates/:id"_s) == 1; }));
    settle();
    EXPECT_EQ(child<QLabel>(u"taxRatesEmpty"_s)->text(), u"No tax rates configured."_s);
}

TEST_F(TaxSettingsScreensTest, TheHubOffersTheTaxSection)
{
    EXPECT_TRUE(BuiltScreens::ofThisBuild().contains(u"AdminSettingsSection.tax"_s));
}
