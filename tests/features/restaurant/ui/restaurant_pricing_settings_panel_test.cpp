// The restaurant pricing form offscreen: the stored values and their defaults as shown, the
// update body built from the entries (rates as plain fractions, presets in typed order, empty
// party size as null), and the entries it refuses with nothing handed to the save action.

#include "features/restaurant/settings/ui/restaurant_pricing_settings_panel.h"

#include "foundation/theme/app_theme.h"
#include "support/async_test.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

class RestaurantPricingPanelTest : public ::testing::Test {
protected:
    RestaurantPricingPanelTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
    }
    ~RestaurantPricingPanelTest() override
    {
        panel.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }

    RestaurantPricingSettingsPanel *open(Json tax, Json tip, Json settings, bool saving = false)
    {
        panel.reset();
        panel = std::make_unique<RestaurantPricingSettingsPanel>(
            RestaurantTaxConfig::fromJson(tax), RestaurantTipConfig::fromJson(tip),
            RestaurantServiceSettings::fromJson(settings), saving,
            [this](Json body) -> QCoro::Task<> {
                sent.append(std::move(body));
                co_return;
            });
        panel->resize(760, 1100);
        panel->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        return panel.get();
    }
    static void type(QLineEdit *field, const QString &text)
    {
        field->selectAll();
        field->clear();
        QTest::keyClicks(field, text);
    }

    std::unique_ptr<RestaurantPricingSettingsPanel> panel;
    QList<Json> sent;

private:
    QString m_sheet;
};

TEST_F(RestaurantPricingPanelTest, ShowsStoredValuesAndTheDefaultsOfMissingOnes)
{
    RestaurantPricingSettingsPanel *form =
        open(Json{{"default_rate", 0.075}, {"inclusive_pricing", 1}},
             Json{{"auto_gratuity_party_size", 8}, {"auto_gratuity_percentage", 18.5}},
             Json{{"service_charge_rate", "0.1"},
                  {"service_charge_order_types", {"delivery", "dine_in"}},
                  {"service_charge_basis", "after_discount"},
                  {"service_charge_taxable", true}});
    EXPECT_EQ(form->taxRateField()->text(), u"7.50"_s);
    EXPECT_EQ(form->alcoholRateField()->text(), u"0.00"_s) << "missing shows 0.00";
    EXPECT_EQ(form->serviceChargeField()->text(), u"10.00"_s) << "a rate as numeric text";
    EXPECT_FALSE(form->inclusiveSwitch()->isChecked()) << "1 is not true";
    EXPECT_TRUE(form->serviceChargeTaxableSwitch()->isChecked());
    EXPECT_EQ(form->taxLabelField()->text(), u"Tax"_s);
    EXPECT_EQ(form->taxLabelCounter()->text(), u"3/24"_s);
    EXPECT_EQ(form->maxDiscountField()->text(), u"100"_s);
    EXPECT_EQ(form->tipPresetsField()->text(), u"15, 18, 20, 25"_s);
    EXPECT_EQ(form->partySizeField()->text(), u"8"_s);
    EXPECT_EQ(form->autoGratuityField()->text(), u"18.5"_s);
    EXPECT_EQ(form->serviceChargeBasisBox()->currentText(), u"After discounts"_s);
    QStringList chips;
    QStringList chosen;
    for (QPushButton *chip : form->orderTypeChips()) {
        chips << chip->text();
        if (chip->isChecked())
            chosen << chip->text();
    }
    EXPECT_EQ(chips, (QStringList{u"dine in"_s, u"takeout"_s, u"delivery"_s, u"pickup"_s,
                                  u"drive thru"_s, u"catering"_s}));
    EXPECT_EQ(chosen, (QStringList{u"dine in"_s, u"delivery"_s}));
    saveSnapshot(form, u"restaurant_settings_pricing_panel"_s);

    open(Json::object(), Json::object(),
         Json{{"inclusive_pricing", "true"}, {"service_charge_basis", "net"}});
    EXPECT_EQ(panel->partySizeField()->text(), QString()) << "no party size: empty";
    EXPECT_EQ(panel->autoGratuityField()->text(), QString());
    for (QPushButton *chip : panel->orderTypeChips())
        EXPECT_TRUE(chip->isChecked()) << "missing order types select all six";
    EXPECT_EQ(panel->serviceChargeBasisBox()->currentText(), u"net"_s);
    panel->saveButton()->click();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.last()["settings"]["service_charge_basis"], "net")
        << "a basis of another form goes back unchanged";
    EXPECT_EQ(sent.last()["settings"]["service_charge_order_types"],
              Json::parse(R"(["dine_in","takeout","delivery","pickup","drive_thru","catering"])"));
}

TEST_F(RestaurantPricingPanelTest, SendsRatesAsFractionsAndPresetsAsTyped)
{
    RestaurantPricingSettingsPanel *form =
        open(Json{{"default_rate", 0.08}}, Json::object(),
             Json{{"tax_label", "VAT"}, {"service_charge_order_types", {"dine_in", "takeout"}}});
    type(form->taxLabelField(), u"  GST  "_s);
    type(form->taxRateField(), u"7.25"_s);
    type(form->alcoholRateField(), u"100"_s);
    type(form->serviceChargeField(), u"10"_s);
    type(form->maxDiscountField(), u"12.5"_s);
    type(form->tipPresetsField(), u"15, 18,20, 18"_s);
    type(form->partySizeField(), QString());
    type(form->autoGratuityField(), QString());
    form->inclusiveSwitch()->click();
    form->serviceChargeBasisBox()->setCurrentIndex(1);
    Q_EMIT form->serviceChargeBasisBox()->activated(1);
    // Unchosen, then chosen again: the set's order follows the choices.
    form->orderTypeChips()[0]->click();
    form->orderTypeChips()[5]->click();
    form->orderTypeChips()[0]->click();
    form->saveButton()->click();
    ASSERT_EQ(sent.size(), 1);
    const Json expected = Json::parse(R"({
        "tax_config": {"default_rate": 0.0725, "alcohol_rate": 1.0, "inclusive_pricing": true},
        "tip_config": {"tip_percentages": [15, 18, 20, 18], "auto_gratuity_party_size": null,
                       "auto_gratuity_percentage": 0},
        "settings": {"service_charge_rate": 0.1, "service_charge_taxable": false,
                     "tax_label": "GST", "service_charge_basis": "after_discount",
                     "service_charge_order_types": ["takeout", "catering", "dine_in"],
                     "max_discount_percentage": 12.5}})");
    EXPECT_EQ(sent.last(), expected) << sent.last().dump();
    EXPECT_EQ(json::dump(sent.last()["tip_config"]["tip_percentages"]), "[15,18,20,18]");

    for (QPushButton *chip : form->orderTypeChips()) {
        if (chip->isChecked())
            chip->click();
    }
    type(form->partySizeField(), u"6"_s);
    form->saveButton()->click();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.last()["settings"]["service_charge_order_types"], Json::array());
    EXPECT_EQ(sent.last()["tip_config"]["auto_gratuity_party_size"], 6);
}

TEST_F(RestaurantPricingPanelTest, RefusesEntriesOutOfRuleAndSendsNothing)
{
    struct Case {
        const char *what;
        QLineEdit *(RestaurantPricingSettingsPanel::*field)() const;
        QString text;
    };
    const QList<Case> cases{
        {"two commas in a row", &RestaurantPricingSettingsPanel::tipPresetsField, u"15,,18"_s},
        {"a trailing comma", &RestaurantPricingSettingsPanel::tipPresetsField, u"15, 18,"_s},
        {"no presets", &RestaurantPricingSettingsPanel::tipPresetsField, QString()},
        {"party of 0", &RestaurantPricingSettingsPanel::partySizeField, u"0"_s},
        {"party of 101", &RestaurantPricingSettingsPanel::partySizeField, u"101"_s},
        {"party of 6.5", &RestaurantPricingSettingsPanel::partySizeField, u"6.5"_s},
        {"rate over 100", &RestaurantPricingSettingsPanel::taxRateField, u"100.5"_s},
        {"negative rate", &RestaurantPricingSettingsPanel::alcoholRateField, u"-1"_s},
        {"decimal comma", &RestaurantPricingSettingsPanel::serviceChargeField, u"8,5"_s},
        {"discount over 100", &RestaurantPricingSettingsPanel::maxDiscountField, u"101"_s},
        {"gratuity over 100", &RestaurantPricingSettingsPanel::autoGratuityField, u"120"_s},
        {"blank label", &RestaurantPricingSettingsPanel::taxLabelField, u"   "_s},
    };
    for (const Case &c : cases) {
        RestaurantPricingSettingsPanel *form = open(Json::object(), Json::object(), Json::object());
        type((form->*c.field)(), c.text);
        form->saveButton()->click();
        EXPECT_TRUE(waitUntil([&] {
            return shownSnack(form) == RestaurantPricingSettingsPanel::refusalText();
        })) << c.what;
        EXPECT_TRUE(sent.isEmpty()) << c.what;
        EXPECT_EQ((form->*c.field)()->text(), c.text) << c.what << ": the entry stays as typed";
        if (std::string(c.what) == "two commas in a row")
            saveSnapshot(form, u"restaurant_settings_pricing_refused"_s);
    }
}

TEST_F(RestaurantPricingPanelTest, EverythingIsOffWhileTheHostSaves)
{
    RestaurantPricingSettingsPanel *form =
        open(Json::object(), Json::object(), Json::object(), true);
    QList<QWidget *> controls{form->taxLabelField(),
                              form->taxRateField(),
                              form->alcoholRateField(),
                              form->inclusiveSwitch(),
                              form->serviceChargeField(),
                              form->serviceChargeBasisBox(),
                              form->maxDiscountField(),
                              form->tipPresetsField(),
                              form->partySizeField(),
                              form->autoGratuityField(),
                              form->serviceChargeTaxableSwitch(),
                              form->saveButton()};
    for (QPushButton *chip : form->orderTypeChips())
        controls << chip;
    for (QWidget *control : controls)
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_TRUE(form->findChild<QWidget *>(u"restaurantPricingSaving"_s)->isVisible());
    form->save();
    EXPECT_TRUE(sent.isEmpty());

    form->setSaving(false);
    for (QWidget *control : controls)
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_FALSE(form->findChild<QWidget *>(u"restaurantPricingSaving"_s)->isVisible());
}

} // namespace
} // namespace kelvra::test
