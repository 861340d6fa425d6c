// The table QR codes page's choices: which floor plan and table are shown when the remembered
// one is gone, how a table is named, when a code counts as on, and which links may be opened.

#include "features/restaurant/floor/state/table_qr_provider.h"

#include <QtCore/QUrl>

#include <gtest/gtest.h>

#include <optional>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

FloorPlanModel tableQrTestPlan(const char *id, bool active, bool isDefault)
{
    return FloorPlanModel::fromJson(Json{{"id", id},
                                         {"name", id},
                                         {"restaurant_id", "21"},
                                         {"is_active", active},
                                         {"is_default", isDefault}});
}

} // namespace

TEST(TableQrChoices, TheShownPlanFallsBackToTheDefaultActiveOneThenTheFirst)
{
    const QList<FloorPlanModel> plans{tableQrTestPlan("A", true, false),
                                      tableQrTestPlan("B", false, true),
                                      tableQrTestPlan("C", true, true)};
    const QList<FloorPlanModel> active = tableQrActivePlans(plans);
    ASSERT_EQ(active.size(), 2);
    struct Case {
        std::optional<QString> chosen;
        const char *shown;
    };
    const Case cases[] = {
        {u"A"_s, "A"},
        {u"B"_s, "C"}, // became inactive
        {std::nullopt, "C"},
        {u"gone"_s, "C"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tableQrShownPlan(active, c.chosen)->id().toStdString(), c.shown);
    const QList<FloorPlanModel> noDefault{tableQrTestPlan("A", true, false),
                                          tableQrTestPlan("B", true, false)};
    EXPECT_EQ(tableQrShownPlan(noDefault, u"gone"_s)->id(), u"A"_s);
    EXPECT_FALSE(
        tableQrShownPlan(tableQrActivePlans({tableQrTestPlan("B", false, true)}), std::nullopt));
}

TEST(TableQrChoices, TablesCodesAndLinksReadAsTheServerMeansThem)
{
    const QList<TableQrTable> tables =
        TableQrTable::listFrom({Json{{"id", 7}, {"name", "T7"}, {"number", "7"}},
                                Json{{"id", "t2"}, {"name", "Bar"}, {"number", ""}}});
    EXPECT_EQ(tableQrShownTable(tables, u"7"_s)->name, u"T7"_s);
    EXPECT_EQ(tableQrShownTable(tables, u"t2"_s)->name, u"Bar"_s);
    EXPECT_EQ(tableQrShownTable(tables, u"gone"_s)->name, u"T7"_s);
    EXPECT_EQ(tableQrTableLabel(tables[0]), u"T7 (7)"_s);
    EXPECT_EQ(tableQrTableLabel(tables[1]), u"Bar"_s);

    EXPECT_TRUE(TableQrCode::fromJson(Json{{"enabled", true}}).enabled);
    EXPECT_FALSE(TableQrCode::fromJson(Json{{"enabled", "true"}}).enabled);
    EXPECT_FALSE(TableQrCode::fromJson(Json{{"enabled", 1}}).enabled);
    EXPECT_FALSE(TableQrCode::fromJson(Json::object()).enabled);

    struct Case {
        const char *url;
        bool development;
        bool mayOpen;
    };
    const Case cases[] = {
        {"https://order.test/t/1", false, true},   {"http://order.test/t/1", false, false},
        {"http://127.0.0.1:8080/t/1", true, true}, {"file:///etc/passwd", true, false},
        {"javascript:alert(1)", true, false},      {"https:///no-host", false, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tableQrMayOpen(QUrl(QString::fromLatin1(c.url)), c.development), c.mayOpen)
            << c.url;
}
