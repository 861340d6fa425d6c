// The menu import's review rules from plain rows: the price rule, the first failing row's
// sentence, the body's key order with trimmed text prices, the reading of an extraction answer
// (one bad element rejects all), the template's bytes and the export's content type.

#include "features/restaurant/menu/state/menu_import_review.h"
#include "foundation/errors/exceptions.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

QStringList menuImportKeys(const Json &object)
{
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys << QString::fromStdString(it.key());
    return keys;
}

TEST(MenuImportReview, PricesPassOnlyWithUpToEightDigitsAndTwoDecimals)
{
    const struct {
        const char *price;
        bool valid;
    } cases[] = {
        {"12", true},      {"12.5", true},       {"12.50", true},
        {" 12.50 ", true}, {"0", true},          {"99999999", true},
        {"12.345", false}, {".5", false},        {"5.", false},
        {"1,5", false},    {"100000000", false}, {"99999999.50", false},
        {"-1", false},     {"", false},          {"1e3", false},
        {"١٢", false}, // digits of another script
    };
    for (const auto &c : cases)
        EXPECT_EQ(menuImportPriceIsValid(QString::fromUtf8(c.price)), c.valid) << c.price;
}

TEST(MenuImportReview, FirstFailingRowIsNamedCountingFromOne)
{
    QList<MenuImportRow> rows{{u"Drinks"_s, u"Cola"_s, u"25"_s, false},
                              {u"Mains"_s, u"  "_s, u"80"_s, true},
                              {u""_s, u"Tea"_s, u"x"_s, true}};
    EXPECT_EQ(menuImportRowsError(rows),
              u"Row 2 needs a category, name and valid price with at most two decimals."_s);
    rows[1].name = u"Curry"_s;
    EXPECT_EQ(menuImportRowsError(rows),
              u"Row 3 needs a category, name and valid price with at most two decimals."_s);
    rows.removeLast();
    EXPECT_EQ(menuImportRowsError(rows), std::nullopt);
}

TEST(MenuImportReview, BodyKeepsTheBackendsKeyOrderAndSendsTrimmedTextPrices)
{
    const Json body = menuImportBody(u"req-1"_s, u"menu-1"_s,
                                     {{u" Drinks "_s, u" Cola "_s, u" 25.00 "_s, false},
                                      {u"Mains"_s, u"Curry"_s, u"80"_s, true}});
    EXPECT_EQ(menuImportKeys(body), (QStringList{u"request_id"_s, u"menu_id"_s, u"items"_s}));
    EXPECT_EQ(body.dump(),
              R"({"request_id":"req-1","menu_id":"menu-1","items":[)"
              R"({"category":"Drinks","name":"Cola","price":"25.00","requires_kitchen":false},)"
              R"({"category":"Mains","name":"Curry","price":"80","requires_kitchen":true}]})");
}

TEST(MenuImportReview, ExtractionAnswerIsReadWholeOrRefused)
{
    const QList<MenuImportRow> rows = menuImportRowsFromAnswer(
        Json::parse(R"({"data":[{"category":"Drinks","name":"Cola","price":25.5},)"
                    R"({"category":null,"name":"Tea","requires_kitchen":false}]})"));
    EXPECT_EQ(rows, (QList<MenuImportRow>{{u"Drinks"_s, u"Cola"_s, u"25.5"_s, true},
                                          {u""_s, u"Tea"_s, u""_s, false}}));

    const struct {
        const char *answer;
        const char *message;
    } refused[] = {
        {R"({"data":{"rows":[]}})", "Invalid import response."},
        {R"({"rows":[]})", "Invalid import response."},
        {R"({"data":[{"name":"Cola"},"Tea"]})", "Invalid import row."},
        {R"({"data":[{"name":"Cola","requires_kitchen":"yes"}]})",
         "Invalid kitchen setting in import row."},
    };
    for (const auto &c : refused) {
        try {
            menuImportRowsFromAnswer(Json::parse(c.answer));
            ADD_FAILURE() << c.answer;
        } catch (const FormatException &error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(c.message)) << c.answer;
        }
    }
}

TEST(MenuImportReview, TemplateIsUtf8WithMarkAndCrLfLines)
{
    EXPECT_EQ(menuImportTemplateCsv(), QByteArray("\xEF\xBB\xBF"
                                                  "category,name,price,requires_kitchen\r\n"
                                                  "Drinks,Canned cola,25.00,no\r\n"
                                                  "Pastries,Croissant,35.00,no\r\n"));
}

TEST(MenuImportReview, OnlyCsvContentTypesCountAsAnExport)
{
    EXPECT_TRUE(menuImportIsCsvContentType("text/csv"));
    EXPECT_TRUE(menuImportIsCsvContentType(" Text/CSV ; charset=utf-8"));
    EXPECT_FALSE(menuImportIsCsvContentType("application/json"));
    EXPECT_FALSE(menuImportIsCsvContentType("text/html; charset=utf-8"));
    EXPECT_FALSE(menuImportIsCsvContentType(""));
}

} // namespace
} // namespace kelvra
