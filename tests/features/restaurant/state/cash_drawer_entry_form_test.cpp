// What a cash operation dialog accepts before it sends anything, what a blind count hides,
// and which movements the "Session activity" filters list.

#include "features/restaurant/common/state/cash_drawer_provider.h"
#include "features/restaurant/payments/state/cash_drawer_entry_form.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using kelvra::test::fieldOf;
using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

CashDrawerState cashEntryTestDrawer(bool blindClose)
{
    CashDrawerState drawer;
    drawer.session = CashDrawerSession::fromJson(Json{
        {"id", "cds-1"}, {"status", "open"}, {"currency", "MVR"}, {"blind_close", blindClose}});
    drawer.summary = CashDrawerFigures::fromJson(Json{{"expected_amount", "1500.00"}});
    drawer.configuration = CashDrawerConfiguration::fromJson(Json{{"can_manage", false}});
    return drawer;
}

} // namespace

TEST(CashDrawerEntryFormTest, AmountsAndReasonsAreCheckedByKind)
{
    const struct {
        const char *name;
        const char *kind;
        bool blind;
        QString amount;
        QString notes;
        std::optional<QString> amountProblem;
        std::optional<QString> notesProblem;
    } cases[] = {
        {"a paid out of 0", "paid_out", false, u"0"_s, u"Ice"_s, u"Enter a valid amount"_s, {}},
        {"a paid in past the shop's range",
         "paid_in",
         false,
         u"1000000000.01"_s,
         u"Float"_s,
         u"Enter a valid amount"_s,
         {}},
        {"a paid in at the range's end", "paid_in", false, u"1000000000"_s, u"Float"_s, {}, {}},
        {"a movement without a reason",
         "safe_drop",
         false,
         u"100"_s,
         u"  "_s,
         {},
         u"A reason is required"_s},
        {"an opening float of 0", "open", false, u"0"_s, QString(), {}, {}},
        {"no amount at all", "open", false, QString(), QString(), u"Enter a valid amount"_s, {}},
        {"a no-sale needs only a reason",
         "no_sale",
         false,
         QString(),
         QString(),
         {},
         u"A reason is required"_s},
        {"a count that matches", "close", false, u"1500"_s, QString(), {}, {}},
        {"a count off by a cent",
         "close",
         false,
         u"1499.99"_s,
         u" "_s,
         {},
         u"Explain the over/short variance"_s},
        {"a blind count is judged by the server", "close", true, u"1400"_s, QString(), {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CashDrawerEntryForm form(QString::fromLatin1(c.kind), cashEntryTestDrawer(c.blind));
        form.setAmountText(c.amount);
        form.setNotes(c.notes);
        const CashDrawerEntryForm::Problems problems = form.validate();
        EXPECT_EQ(problems.amount, c.amountProblem);
        EXPECT_EQ(problems.notes, c.notesProblem);
    }
}

TEST(CashDrawerEntryFormTest, ABlindCloseShowsNoExpectedAmount)
{
    const CashDrawerEntryForm counted(u"close"_s, cashEntryTestDrawer(false));
    EXPECT_EQ(counted.expectedLine(), u"Expected: MVR 1,500.00"_s);
    const CashDrawerEntryForm blind(u"close"_s, cashEntryTestDrawer(true));
    EXPECT_EQ(blind.expectedLine(), std::nullopt);
    // Without the right to manage the drawer the PIN field is there from the start.
    EXPECT_TRUE(blind.managerPinShown());
    EXPECT_EQ(blind.title(), u"Count & close session"_s);
}

TEST(CashDrawerEntryFormTest, TheAmountKeepsItsLeadingNumberAndTypingDropsTheCount)
{
    const struct {
        QString typed;
        QString kept;
    } cases[] = {{u"12.345"_s, u"12.34"_s},
                 {u"12a3"_s, u"12"_s},
                 {u"1.2.3"_s, u"1.2"_s},
                 {u"-5"_s, QString()}};
    for (const auto &c : cases)
        EXPECT_EQ(CashDrawerEntryForm::filteredAmount(c.typed), c.kept) << c.typed.toStdString();

    CashDrawerEntryForm form(u"open"_s, cashEntryTestDrawer(false));
    form.takeCount(Json{{"500", 1}}, 50000);
    EXPECT_EQ(form.amountText(), u"500.00"_s);
    form.setAmountText(u"450"_s);
    EXPECT_EQ(form.counts(), std::nullopt);
}

TEST(CashDrawerActivityTest, TheFiltersListAtMostTheLatestHundred)
{
    // 30 cash sales and refunds among 120 manual movements.
    QList<CashDrawerMovement> movements;
    for (int i = 0; i < 150; ++i) {
        const char *type = i % 5 == 0   ? (i % 2 == 0 ? "cash_in" : "cash_out")
                           : i % 2 == 0 ? "paid_out"
                                        : "no_sale";
        movements << CashDrawerMovement::fromJson(Json{{"id", i}, {"type", type}});
    }
    const struct {
        CashDrawerActivityFilter filter;
        qsizetype rows;
        qsizetype matched;
    } cases[] = {{CashDrawerActivityFilter::all, 100, 150},
                 {CashDrawerActivityFilter::manual, 100, 120},
                 {CashDrawerActivityFilter::sales, 30, 30}};
    for (const auto &c : cases) {
        const CashDrawerActivity activity = cashDrawerActivity(movements, c.filter);
        EXPECT_EQ(activity.rows.size(), c.rows);
        EXPECT_EQ(activity.matched, c.matched);
        EXPECT_EQ(activity.truncated(), c.matched > 100);
    }
    const CashDrawerActivity manual =
        cashDrawerActivity(movements, CashDrawerActivityFilter::manual);
    EXPECT_EQ(manual.rows.first().id(), u"1"_s) << "in the holder's order";
}

} // namespace kelvra
