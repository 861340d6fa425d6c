// The restaurant profile dialog offscreen with a loader and a save action of the test's own:
// option lists read from either form of the configuration, the checks made on save, the
// trimmed flat body, a refused save kept open with its reason, a failed load with its retry,
// and the option picker's search.

#include "features/restaurant/settings/ui/restaurant_profile_dialog.h"

#include "foundation/errors/exceptions.h"
#include "foundation/theme/app_theme.h"
#include "support/async_test.h"
#include "support/json_fields.h"
#include "support/widget_snapshot.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

const Json kProfileDialogOptions = Json::parse(R"json({
    "currencies": [{"code": "MVR", "name": "Maldivian Rufiyaa"}, {"code": "EUR", "name": "Euro"}],
    "timezones": [{"value": "Indian/Maldives", "label": "Malé (UTC+5)"},
                  {"value": "Europe/Berlin", "label": "Berlin (UTC+1)"}]})json");

const Json kProfileDialogProfile = Json::parse(R"({
    "id": "21", "name": "Reef Grill", "email": "hello@reef.mv", "phone": "+960 300 1000",
    "currency": "MVR", "timezone": "Indian/Maldives",
    "address": {"line_1": "Boduthakurufaanu Magu", "city": "Malé", "state": "Kaafu",
                "postal_code": "20026"}})");

class RestaurantProfileDialogTest : public ::testing::Test {
protected:
    RestaurantProfileDialogTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        host.resize(1000, 800);
        host.show();
    }
    ~RestaurantProfileDialogTest() override
    {
        delete dialog;
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }

    RestaurantProfileDialog *open(Json profile)
    {
        dialog = new RestaurantProfileDialog(
            &host, RestaurantProfileRecord::fromJson(profile),
            [this]() -> QCoro::Task<Json> {
                ++loads;
                if (options.is_null())
                    throw AppException(u"Network down"_s);
                co_return options;
            },
            [this](Json body) -> QCoro::Task<> {
                saved.append(body);
                if (saveFailure)
                    throw AppException(*saveFailure);
                co_return;
            });
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        EXPECT_TRUE(waitUntil([&] { return !dialog->isLoading(); }));
        return dialog;
    }
    // Text set, not typed: the test keyboard has no keys for letters such as "é".
    static void type(QLineEdit *field, const QString &text) { field->setText(text); }

    QWidget host;
    QPointer<RestaurantProfileDialog> dialog;
    Json options = kProfileDialogOptions;
    int loads = 0;
    QList<Json> saved;
    std::optional<QString> saveFailure;

private:
    QString m_sheet;
};

TEST_F(RestaurantProfileDialogTest, LoadsTheOptionsAndSavesTheTrimmedFlatProfile)
{
    options = Json{{"data", kProfileDialogOptions}};
    RestaurantProfileDialog *d = open(kProfileDialogProfile);
    EXPECT_EQ(d->options().currencies.size(), 2) << "lists under \"data\"";
    EXPECT_EQ(d->currencySelector()->text(), u"MVR - Maldivian Rufiyaa"_s);
    EXPECT_EQ(d->timezoneSelector()->text(), u"Malé (UTC+5)"_s);
    EXPECT_EQ(d->addressLine1Field()->text(), u"Boduthakurufaanu Magu"_s);
    EXPECT_TRUE(d->saveButton()->isEnabled());
    EXPECT_FALSE(d->retryButton()->isVisibleTo(d));
    EXPECT_FALSE(d->loadingBar()->isVisibleTo(d));
    saveOverHost(&host, d, u"restaurant_settings_profile_dialog"_s);

    d->setPicker([](QWidget *, QString title,
                    QList<RestaurantProfileOption> offered) -> QCoro::Task<std::optional<QString>> {
        EXPECT_EQ(title, u"Select currency"_s);
        co_return offered.at(1).value;
    });
    d->selectCurrency();
    ASSERT_TRUE(waitUntil([&] { return d->currency() == u"EUR"_s; }));
    EXPECT_EQ(d->currencySelector()->text(), u"EUR - Euro"_s);

    type(d->nameField(), u"  Reef Grill & Bar "_s);
    type(d->emailField(), QString());
    type(d->cityField(), u" Hulhumalé "_s);
    d->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return dialog.isNull() || !dialog->isVisible(); }));
    EXPECT_EQ(d->result(), QDialog::Accepted);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.last(), Json::parse(R"({"name": "Reef Grill & Bar", "email": "",
        "phone": "+960 300 1000", "address_line_1": "Boduthakurufaanu Magu",
        "city": "Hulhumalé", "state": "Kaafu", "postal_code": "20026", "currency": "EUR",
        "timezone": "Indian/Maldives"})"))
        << saved.last().dump();
}

TEST_F(RestaurantProfileDialogTest, ChecksTheFieldsOnSaveAndKeepsARefusedSaveOpen)
{
    // Lists at the top level; a profile currency the lists lack shows as its bare code.
    Json profile = kProfileDialogProfile;
    profile["currency"] = "XAF";
    profile["address"] = "not a map";
    RestaurantProfileDialog *d = open(profile);
    EXPECT_EQ(d->currencySelector()->text(), u"XAF"_s);
    EXPECT_EQ(d->addressLine1Field()->text(), QString());
    EXPECT_EQ(d->postalCodeField()->text(), QString());

    type(d->nameField(), u"   "_s);
    type(d->emailField(), u"a@b"_s);
    d->saveButton()->click();
    EXPECT_EQ(d->nameError()->text(), u"Restaurant name is required."_s);
    EXPECT_TRUE(d->nameError()->isVisibleTo(d));
    EXPECT_EQ(d->emailError()->text(), u"Enter a valid email address."_s);
    EXPECT_FALSE(d->currencyError()->isVisibleTo(d));
    EXPECT_TRUE(saved.isEmpty());
    saveOverHost(&host, d, u"restaurant_settings_profile_refused"_s);

    for (const auto &[email, valid] :
         std::initializer_list<std::pair<const char *, bool>>{{"a@b", false},
                                                              {"a@b.", false},
                                                              {"a@.b", false},
                                                              {"a b@c.d", false},
                                                              {"a@b@c.d", false},
                                                              {"@c.d", false},
                                                              {"a@b.c", true},
                                                              {"first.last@mail.reef.mv", true}})
        EXPECT_EQ(restaurantProfileEmailValid(QString::fromUtf8(email)), valid) << email;

    type(d->nameField(), u"Reef"_s);
    type(d->emailField(), u"  owner@reef.mv "_s);
    saveFailure = u"Restaurant changed while saving."_s;
    d->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !d->isSaving() && !d->errorLabel()->text().isEmpty(); }));
    EXPECT_EQ(d->errorLabel()->text(), u"Profile not saved: Restaurant changed while saving."_s);
    EXPECT_TRUE(d->isVisible()) << "stays open";
    EXPECT_FALSE(d->nameError()->isVisibleTo(d));
    EXPECT_EQ(d->nameField()->text(), u"Reef"_s) << "entries stay as typed";
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.last()["currency"], "XAF") << "saved unchanged";
    EXPECT_EQ(saved.last()["email"], "owner@reef.mv");
}

TEST_F(RestaurantProfileDialogTest, AFailedLoadDisablesSavingUntilARetryLoads)
{
    const QList<std::pair<Json, QString>> broken{
        {Json(), u"Network down"_s},
        {Json{{"currencies", Json::array()},
              {"timezones", fieldOf(kProfileDialogOptions, "timezones")}},
         u"Configuration options are missing."_s},
        {Json{{"currencies", Json::parse(R"([{"code": 978, "name": "Euro"}])")},
              {"timezones", fieldOf(kProfileDialogOptions, "timezones")}},
         u"Invalid configuration option."_s},
    };
    for (const auto &[answer, reason] : broken) {
        options = answer;
        delete dialog;
        RestaurantProfileDialog *d = open(kProfileDialogProfile);
        EXPECT_EQ(d->errorLabel()->text(),
                  u"Could not load currency/timezone options: "_s + reason);
        EXPECT_FALSE(d->saveButton()->isEnabled());
        EXPECT_FALSE(d->currencySelector()->isEnabled());
        EXPECT_FALSE(d->timezoneSelector()->isEnabled());
        EXPECT_TRUE(d->retryButton()->isVisibleTo(d));
        EXPECT_EQ(d->currencySelector()->text(), u"MVR"_s);
    }
    saveOverHost(&host, dialog, u"restaurant_settings_profile_options_failed"_s);

    options = kProfileDialogOptions;
    const int before = loads;
    dialog->retryButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !dialog->isLoading(); }));
    EXPECT_EQ(loads, before + 1);
    EXPECT_TRUE(dialog->errorLabel()->isHidden());
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
    EXPECT_FALSE(dialog->retryButton()->isVisibleTo(dialog));
    EXPECT_EQ(dialog->currencySelector()->text(), u"MVR - Maldivian Rufiyaa"_s);
}

TEST_F(RestaurantProfileDialogTest, ThePickerSearchesValueAndLabelInAnyCase)
{
    const RestaurantProfileOptions lists = restaurantProfileOptionsFrom(kProfileDialogOptions);
    RestaurantProfileOptionPicker picker(&host, u"Select currency"_s, lists.currencies);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    EXPECT_TRUE(picker.searchField()->hasFocus());
    EXPECT_EQ(picker.shownValues(), (QStringList{u"MVR"_s, u"EUR"_s}));
    for (const auto &[search, shown] :
         std::initializer_list<std::pair<QString, QStringList>>{{u"eur"_s, {u"EUR"_s}},
                                                                {u"MVR"_s, {u"MVR"_s}},
                                                                {u"rufi"_s, {u"MVR"_s}},
                                                                {u"r"_s, {u"MVR"_s, u"EUR"_s}}}) {
        type(picker.searchField(), search);
        EXPECT_EQ(picker.shownValues(), shown) << search.toStdString();
        EXPECT_FALSE(picker.noMatchLabel()->isVisible());
    }
    type(picker.searchField(), u"yen"_s);
    EXPECT_TRUE(picker.noMatchLabel()->isVisible());
    EXPECT_EQ(picker.noMatchLabel()->text(), u"No matching options."_s);
    type(picker.searchField(), u"euro"_s);
    QListWidget *list = picker.list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(picker.chosen(), u"EUR"_s);
}

} // namespace
} // namespace kelvra::test
