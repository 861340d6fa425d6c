// The till's order fields holder against a loopback backend: loading (a failed load is tried
// again, a good one never), entered values with their errors, and the note attributes.

#include "foundation/errors/exceptions.h"
#include "session/entries/order_custom_fields_provider.h"
#include "support/backend_session_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kOrderFieldsPath = QStringLiteral("/api/v1/pos/app-config/order-fields");

Json orderFieldsAnswer()
{
    return {{"data",
             {{"custom_fields",
               {{{"key", "po"}, {"label", "PO number"}, {"type", "number"}, {"required", true}},
                {{"key", "email"}, {"label", "Receipt e-mail"}, {"type", "email"}},
                {{"key", "web"},
                 {"label", "Web note"},
                 {"required", true},
                 {"show_on_pos", false}}}}}}};
}

class OrderCustomFieldsProviderTest : public BackendSessionFixture {
protected:
    std::shared_ptr<OrderCustomFieldsNotifier> holder()
    {
        return container.notifier(orderCustomFieldsProvider);
    }
    const OrderCustomFieldsState &state() { return holder()->state(); }
};

} // namespace

TEST_F(OrderCustomFieldsProviderTest, AFailedLoadIsTriedAgainAndAGoodOneIsKept)
{
    retail.onSequence("GET", kOrderFieldsPath,
                      {FakeResponse::json(500, {{"message", "Settings unavailable"}}),
                       FakeResponse::json(200, {{"data", {{"custom_fields", {"not a field"}}}}}),
                       FakeResponse::json(200, orderFieldsAnswer())});
    holder()->setValue(QStringLiteral("po"), QStringLiteral("12"));

    await(holder()->loadFields());
    EXPECT_TRUE(state().isLoaded);
    EXPECT_FALSE(state().isLoading);
    EXPECT_EQ(state().errorMessage, QStringLiteral("Settings unavailable"));
    EXPECT_TRUE(state().fields.isEmpty());

    await(holder()->loadFields());
    EXPECT_TRUE(state().errorMessage.has_value()) << "a malformed definition fails the load";
    EXPECT_TRUE(state().fields.isEmpty());

    await(holder()->loadFields());
    EXPECT_EQ(state().errorMessage, std::nullopt);
    EXPECT_EQ(state().fields.size(), 3);
    EXPECT_EQ(state().values.value(QStringLiteral("po")), "12") << "values survive a load";

    await(holder()->loadFields());
    EXPECT_EQ(retail.count("GET", kOrderFieldsPath), 3);
}

TEST_F(OrderCustomFieldsProviderTest, ValuesErrorsAndNoteAttributes)
{
    retail.onJson("GET", kOrderFieldsPath, orderFieldsAnswer());
    await(holder()->loadFields());

    // Only till fields are checked: the required web field is not.
    EXPECT_FALSE(holder()->validateAll());
    EXPECT_EQ(state().errors,
              (QMap<QString, QString>{{"po", QStringLiteral("PO number is required")}}));

    holder()->setValue(QStringLiteral("po"), QStringLiteral("1.2.3"));
    EXPECT_TRUE(state().errors.isEmpty()) << "a change clears the error, valid or not";
    holder()->validateField(QStringLiteral("po"));
    EXPECT_EQ(state().errors.value(QStringLiteral("po")), "Please enter a valid number");
    holder()->validateField(QStringLiteral("web"));
    EXPECT_EQ(state().errors.value(QStringLiteral("web")), "Web note is required");
    try {
        holder()->validateField(QStringLiteral("nope"));
        FAIL() << "an unknown key was accepted";
    } catch (const AppException &e) {
        EXPECT_EQ(e.message(), "Field not found: nope");
    }

    holder()->setValue(QStringLiteral("po"), QStringLiteral("42"));
    holder()->setValue(QStringLiteral("email"), QStringLiteral("ali@shop.mv "));
    holder()->setValue(QStringLiteral("web"), QStringLiteral("hidden"));
    EXPECT_FALSE(holder()->validateAll());
    EXPECT_EQ(state().errors, (QMap<QString, QString>{
                                  {"email", QStringLiteral("Please enter a valid email address")}}))
        << "errors of fields off the till are dropped";
    EXPECT_EQ(container.read(noteAttributesProvider),
              Json::array({{{"name", "po"}, {"value", "42"}},
                           {{"name", "email"}, {"value", "ali@shop.mv"}}}));

    holder()->setValue(QStringLiteral("email"), QString());
    EXPECT_TRUE(holder()->validateAll());

    holder()->clearValues();
    EXPECT_TRUE(state().values.isEmpty());
    EXPECT_TRUE(state().errors.isEmpty());
    EXPECT_EQ(state().fields.size(), 3);
    EXPECT_EQ(container.read(noteAttributesProvider), Json::array());
}
