// The demo backend's returns and proofs behave as the server the program expects: status
// changes follow the order detail's table, and a repeated key stores nothing new.

#include "data/api/endpoints/payment_proof_api.h"
#include "data/api/endpoints/returns_api.h"
#include "data/repositories/payment_proof_repository.h"
#include "data/repositories/returns_repository.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class ReturnsDemoRoutesTest : public BackendSessionFixture {
protected:
    ReturnsDemoRoutesTest() { registerDemoReturnRoutes(retail); }

    ReturnsRepository returns{std::make_shared<ReturnsApi>(retailClient())};
    PaymentProofRepository proofs{std::make_shared<PaymentProofApi>(retailClient())};
};

} // namespace

TEST_F(ReturnsDemoRoutesTest, ReturnsReadAndMoveAlongTheTable)
{
    const auto page = await(returns.list(QStringLiteral("ord-1001")));
    ASSERT_EQ(page.data().size(), 2);
    EXPECT_EQ(page.data()[1].returnType(), ReturnType::storeCredit);
    EXPECT_TRUE(await(returns.list(QStringLiteral("9999"))).data().isEmpty());

    EXPECT_EQ(await(returns.updateStatus(QStringLiteral("ret-1"), ReturnStatus::approved)).status(),
              ReturnStatus::approved);
    EXPECT_THROW(await(returns.updateStatus(QStringLiteral("ret-1"), ReturnStatus::completed)),
                 RequestFailure);
}

TEST_F(ReturnsDemoRoutesTest, ARetriedUploadWithItsKeyStoresOneProof)
{
    PaymentProofUpload upload;
    upload.bytes = QByteArray("slip");
    upload.fileName = QStringLiteral("slip.png");
    upload.amount = 150;
    const PaymentProofModel first =
        await(proofs.upload(QStringLiteral("ord-1001"), upload, QStringLiteral("dialog-key")));
    const PaymentProofModel again =
        await(proofs.upload(QStringLiteral("ord-1001"), upload, QStringLiteral("dialog-key")));
    EXPECT_EQ(again.id(), first.id());
    EXPECT_EQ(first.amountCents(), 15000);
    EXPECT_EQ(await(proofs.list(QStringLiteral("ord-1001"))).size(), 1);

    const PaymentProofModel approved = await(proofs.approve(
        true, QStringLiteral("ord-1001"), first.id(), QStringLiteral("approve-key")));
    EXPECT_TRUE(approved.isApproved());
    await(proofs.remove(QStringLiteral("ord-1001"), first.id()));
    EXPECT_TRUE(await(proofs.list(QStringLiteral("ord-1001"))).isEmpty());
}
