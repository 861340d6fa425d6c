#include "data/models/payment_proof_model.h"
#include "data/models/record_format_exception.h"

#include <gtest/gtest.h>

using namespace kelvra;

TEST(PaymentProofModelTest, DefaultsToPendingAndReadsAmountsAndDatesLeniently)
{
    const PaymentProofModel bare = PaymentProofModel::fromJson(Json{{"id", 12}});
    EXPECT_EQ(bare.id(), "12");
    EXPECT_EQ(bare.verificationStatus(), "pending");
    EXPECT_FALSE(bare.isApproved());
    EXPECT_FALSE(bare.isRejected());
    EXPECT_FALSE(bare.isImage());
    EXPECT_FALSE(bare.isPdf());
    EXPECT_FALSE(bare.amountCents());
    EXPECT_FALSE(bare.transferDate());

    const PaymentProofModel full =
        PaymentProofModel::fromJson(Json{{"id", "p1"},
                                         {"verification_status", "approved"},
                                         {"mime_type", "image/png"},
                                         {"amount", "150.00"},
                                         {"transfer_date", "2026-03-04T10:30:00Z"},
                                         {"notes", nullptr}});
    EXPECT_TRUE(full.isApproved());
    EXPECT_TRUE(full.isImage());
    EXPECT_FALSE(full.isPdf());
    EXPECT_EQ(full.amountCents(), 15000);
    ASSERT_TRUE(full.transferDate());
    EXPECT_EQ(full.transferDate()->toUTC(), QDateTime(QDate(2026, 3, 4), QTime(10, 30), Qt::UTC));

    const PaymentProofModel odd =
        PaymentProofModel::fromJson(Json{{"mime_type", "application/pdf"},
                                         {"amount", "a lot"},
                                         {"transfer_date", "soon"},
                                         {"verification_status", "rejected"}});
    EXPECT_TRUE(odd.isPdf());
    EXPECT_TRUE(odd.isRejected());
    EXPECT_FALSE(odd.amountCents());
    EXPECT_FALSE(odd.transferDate());

    // The server may send the date alone, as the upload sent it.
    const PaymentProofModel dated =
        PaymentProofModel::fromJson(Json{{"transfer_date", "2026-03-04"}, {"amount", 12}});
    ASSERT_TRUE(dated.transferDate());
    EXPECT_EQ(dated.transferDate()->date(), QDate(2026, 3, 4));
    EXPECT_EQ(dated.amountCents(), 1200);
    EXPECT_EQ(PaymentProofModel::fromJson(Json{{"amount", "12.345"}}).amountCents(), 1235)
        << "rounded once to the cent";

    // No transfer is beyond the shop's range.
    EXPECT_THROW(PaymentProofModel::fromJson(Json{{"amount", "1e12"}}), RecordFormatException);
}

TEST(PaymentProofModelTest, ANonTextUnderATextKeyFailsTheRead)
{
    for (const char *key : {"file_url", "original_name", "mime_type", "transfer_reference",
                            "bank_account_to", "notes", "rejection_reason"}) {
        EXPECT_THROW(PaymentProofModel::fromJson(Json{{"id", "p"}, {key, 5}}),
                     RecordFormatException)
            << key;
    }
}
