// The demo backend's quotations driven through the real repository, so trying a development
// build by hand meets the answers the repository reads: pages, statistics, the status steps
// and their refusals, conversions into the store's orders, and the till's saved cart in the
// list.

#include "data/repositories/quotations_repository.h"

#include "data/api/endpoints/order_api.h"
#include "data/api/endpoints/quotations_api.h"
#include "data/repositories/order_repository.h"
#include "foundation/errors/exceptions.h"
#include "support/demo_routes.h"
#include "support/failure_of.h"
#include "support/json_fields.h"
#include "support/retail_client_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class QuotationDemoRoutesTest : public RetailClientFixture {
protected:
    // A conversion makes its order through the order routes, priced with the store's tax.
    QuotationDemoRoutesTest()
    {
        registerDemoTaxRoutes(backend);
        registerDemoOrderRoutes(backend);
        registerDemoQuotationRoutes(backend);
    }

    QList<QuotationModel> inStatus(QuotationStatus status)
    {
        return await(repository.list(status, std::nullopt, false, 1)).data();
    }

    QuotationsRepository repository{std::make_shared<QuotationsApi>(client)};
    OrderRepository orders{std::make_shared<OrderApi>(client)};
};

} // namespace

TEST_F(QuotationDemoRoutesTest, PagesAndStatisticsReadAsTheListExpects)
{
    const PaginatedResult<QuotationModel> first =
        await(repository.list(std::nullopt, std::nullopt, false, 1));
    EXPECT_EQ(first.data().size(), 25);
    EXPECT_TRUE(first.meta().hasMore());
    EXPECT_EQ(first.meta().total(), 32);
    EXPECT_EQ(first.data()[0].quotationNumber(), "Q-1032") << "newest first";
    const PaginatedResult<QuotationModel> second =
        await(repository.list(std::nullopt, std::nullopt, false, 2));
    EXPECT_EQ(second.data().size(), 7);
    EXPECT_FALSE(second.meta().hasMore());

    for (const QuotationModel &quotation : first.data()) {
        SCOPED_TRACE(quotation.quotationNumber().toStdString());
        EXPECT_EQ(quotation.currency(), "MVR");
        qint64 lines = 0;
        for (const QuotationItemModel &line : quotation.items())
            lines += line.lineTotalCents();
        EXPECT_EQ(quotation.subtotalCents() - quotation.totalDiscountCents() +
                      quotation.totalTaxCents(),
                  quotation.totalCents());
        EXPECT_LE(lines, quotation.subtotalCents());
    }

    const Json stats = await(repository.stats());
    int counted = 0;
    for (const QuotationStatus status : allQuotationStatuses()) {
        const int count =
            fieldOf(fieldOf(stats, "by_status"), quotationStatusWireText(status).toStdString());
        EXPECT_GT(count, 0) << enumText(status).toStdString();
        counted += count;
    }
    EXPECT_EQ(counted, 32);
    EXPECT_EQ(fieldOf(stats, "expiring_soon"), 2);
    EXPECT_EQ(fieldOf(stats, "pending_approval"), 3);
    EXPECT_EQ(await(repository.list(std::nullopt, std::nullopt, true, 1)).data().size(), 2);

    const auto searched = await(repository.list(std::nullopt, QStringLiteral("mARIyam"), false, 1));
    ASSERT_FALSE(searched.data().isEmpty());
    for (const QuotationModel &quotation : searched.data())
        EXPECT_EQ(quotation.customerName(), "Mariyam Shareef");
    EXPECT_EQ(
        await(repository.list(std::nullopt, QStringLiteral("q-1005"), false, 1)).data().size(), 1);
    const QList<QuotationModel> awaiting = inStatus(QuotationStatus::pendingApproval);
    ASSERT_EQ(awaiting.size(), 3);
    EXPECT_TRUE(awaiting[0].requiresApproval());
    EXPECT_TRUE(inStatus(QuotationStatus::partiallyConverted).value(0).isPartiallyConverted());
}

TEST_F(QuotationDemoRoutesTest, StepsConvertAndRefuseAsTheServerDoes)
{
    const QuotationModel accepted = inStatus(QuotationStatus::accepted).value(0);
    const QuotationConvertResult order =
        await(repository.convertToOrder(accepted.id(), QStringLiteral("conv-1")));
    EXPECT_EQ(order.orderNumber, "1003") << "the store's next order number";
    EXPECT_EQ(await(repository.convertToOrder(accepted.id(), QStringLiteral("conv-1"))).orderNumber,
              "1003")
        << "a repeated key makes no second order";
    const QuotationModel converted = await(repository.get(accepted.id()));
    EXPECT_EQ(converted.status(), QuotationStatus::converted);
    EXPECT_TRUE(converted.convertedOrderId());
    const std::exception_ptr again =
        failureOf(repository.convertToOrder(accepted.id(), QStringLiteral("conv-2")));
    EXPECT_FALSE(userMessage(again).isEmpty());
    EXPECT_TRUE(failureOf(repository.remove(accepted.id()))) << "a converted one stays";

    const QuotationModel draft = inStatus(QuotationStatus::draft).value(0);
    EXPECT_TRUE(failureOf(repository.accept(draft.id()))) << "a draft is not accepted";
    const QuotationModel sent = await(repository.send(draft.id()));
    EXPECT_EQ(sent.status(), QuotationStatus::sent);
    EXPECT_TRUE(sent.publicUrl());
    EXPECT_TRUE(sent.sentAt());
    const Json link = await(repository.regenerateToken(draft.id()));
    EXPECT_NE(fieldOf(link, "public_url"), json::fromQString(*sent.publicUrl()));
    const QuotationModel declined = await(repository.decline(draft.id(), QString()));
    EXPECT_EQ(declined.status(), QuotationStatus::declined);
    EXPECT_FALSE(declined.declineReason());
    const QList<Json> events = await(repository.activity(draft.id()));
    ASSERT_GE(events.size(), 4);
    EXPECT_EQ(fieldOf(events.first(), "event"), "created");
    EXPECT_EQ(fieldOf(events.last(), "event"), "declined") << "newest last";

    const QuotationModel copy = await(repository.duplicate(draft.id(), QStringLiteral("dup-1")));
    EXPECT_EQ(copy.status(), QuotationStatus::draft);
    EXPECT_NE(copy.id(), draft.id());
    EXPECT_EQ(copy.items().size(), draft.items().size());
    EXPECT_EQ(await(repository.duplicate(draft.id(), QStringLiteral("dup-1"))).id(), copy.id());
    const QuotationModel waiting = await(repository.submitForApproval(copy.id()));
    EXPECT_EQ(waiting.status(), QuotationStatus::pendingApproval);
    EXPECT_EQ(await(repository.approve(copy.id())).status(), QuotationStatus::approved);
    await(repository.remove(copy.id()));
    EXPECT_TRUE(failureOf(repository.get(copy.id())));

    const Json bulk = await(repository.bulk(
        QStringLiteral("send"), {inStatus(QuotationStatus::approved).value(0).id(), "qt_none"},
        std::nullopt));
    EXPECT_EQ(fieldOf(bulk, "queued"), 1);
}

// The order a conversion reports is the one the orders list shows: under that number, with
// the quotation's lines, customer and total.
TEST_F(QuotationDemoRoutesTest, AConvertedQuotationsOrderIsListedUnderItsNumber)
{
    const QList<QuotationModel> accepted = inStatus(QuotationStatus::accepted);
    ASSERT_GE(accepted.size(), 2);
    for (const QuotationModel &quotation : accepted.mid(0, 2)) {
        SCOPED_TRACE(quotation.quotationNumber().toStdString());
        const QuotationConvertResult converted =
            await(repository.convertToOrder(quotation.id(), u"conv-"_s + quotation.id()));
        const QList<OrderModel> listed = await(orders.getOrders(20));
        ASSERT_FALSE(listed.isEmpty());
        const OrderModel &order = listed.front();
        EXPECT_EQ(order.displayOrderNumber(), u'#' + converted.orderNumber);
        EXPECT_EQ(await(repository.get(quotation.id())).convertedOrderId(), order.id());
        EXPECT_EQ(order.customerName().value_or(QString()),
                  quotation.customerName().value_or(QString()));
        EXPECT_EQ(order.totalPriceCents(), quotation.totalCents());
        EXPECT_EQ(order.totalTaxCents(), quotation.totalTaxCents());
        EXPECT_EQ(order.financialStatus(), u"pending"_s);
        ASSERT_EQ(order.lineItems().size(), quotation.items().size());
        for (qsizetype i = 0; i < quotation.items().size(); ++i) {
            EXPECT_EQ(order.lineItems()[i].title(), quotation.items()[i].title());
            EXPECT_EQ(order.lineItems()[i].priceCents(), quotation.items()[i].unitPriceCents());
        }
    }
    EXPECT_EQ(await(orders.getOrders(20)).front().displayOrderNumber(), u"#1004"_s);
}

TEST_F(QuotationDemoRoutesTest, ACreatedQuotationIsPricedAndListedFirst)
{
    const Json body = Json{{"customer_name", "Walk-in customer"},
                           {"issue_date", "2026-12-17"},
                           {"discount_type", "fixed"},
                           {"discount_value", 10},
                           {"items", Json::array({Json{{"product_id", "p-2"},
                                                       {"title", "Tuna flakes"},
                                                       {"unit_price", 32.0},
                                                       {"quantity", 3},
                                                       {"discount_amount", 6.0}}})}};
    const QuotationModel created = await(repository.create(body, QStringLiteral("k-1")));
    EXPECT_EQ(created.quotationNumber(), "Q-1");
    ASSERT_EQ(created.items().size(), 1);
    EXPECT_EQ(created.items()[0].lineTotalCents(), 9000);
    EXPECT_EQ(created.subtotalCents(), 9600);
    EXPECT_EQ(created.totalDiscountCents(), 1600);
    EXPECT_EQ(created.totalTaxCents(), 560);
    EXPECT_EQ(created.totalCents(), 8560);
    EXPECT_EQ(await(repository.list(std::nullopt, std::nullopt, false, 1)).data()[0].id(),
              created.id());

    Json changed = body;
    changed["items"][0]["quantity"] = 1;
    const QuotationModel updated = await(repository.update(created.id(), changed));
    EXPECT_EQ(updated.subtotalCents(), 3200);
    EXPECT_EQ(updated.id(), created.id());
}
