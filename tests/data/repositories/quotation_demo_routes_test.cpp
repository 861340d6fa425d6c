// The demo backend's quotations driven through the real repository, so trying a development
// build by hand meets the answers the repository reads: pages, statistics, the status steps
// and their refusals, conversions numbered SO-1 on, and the till's saved cart in the list.

#include "data/repositories/quotations_repository.h"

#include "data/api/endpoints/quotations_api.h"
#include "foundation/errors/exceptions.h"
#include "support/demo_routes.h"
#include "support/failure_of.h"
#include "support/json_fields.h"
#include "support/retail_client_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class QuotationDemoRoutesTest : public RetailClientFixture {
protected:
    QuotationDemoRoutesTest() { registerDemoQuotationRoutes(backend); }

    QList<QuotationModel> inStatus(QuotationStatus status)
    {
        return await(repository.list(status, std::nullopt, false, 1)).data();
    }

    QuotationsRepository repository{std::make_shared<QuotationsApi>(client)};
};

qint64 quotationDemoCents(double amount)
{
    return qint64(amount * 100 + (amount < 0 ? -0.5 : 0.5));
}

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
            lines += quotationDemoCents(line.lineTotal());
        EXPECT_EQ(quotationDemoCents(quotation.subtotal()) -
                      quotationDemoCents(quotation.totalDiscount()) +
                      quotationDemoCents(quotation.totalTax()),
                  quotationDemoCents(quotation.total()));
        EXPECT_LE(lines, quotationDemoCents(quotation.subtotal()));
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
    EXPECT_EQ(order.orderNumber, "SO-1");
    EXPECT_EQ(await(repository.convertToOrder(accepted.id(), QStringLiteral("conv-1"))).orderNumber,
              "SO-1")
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
    EXPECT_DOUBLE_EQ(created.items()[0].lineTotal(), 90.0);
    EXPECT_DOUBLE_EQ(created.subtotal(), 96.0);
    EXPECT_DOUBLE_EQ(created.totalDiscount(), 16.0);
    EXPECT_DOUBLE_EQ(created.totalTax(), 5.6);
    EXPECT_DOUBLE_EQ(created.total(), 85.6);
    EXPECT_EQ(await(repository.list(std::nullopt, std::nullopt, false, 1)).data()[0].id(),
              created.id());

    Json changed = body;
    changed["items"][0]["quantity"] = 1;
    const QuotationModel updated = await(repository.update(created.id(), changed));
    EXPECT_DOUBLE_EQ(updated.subtotal(), 32.0);
    EXPECT_EQ(updated.id(), created.id());
}
