// Which proof links may be opened, who may upload or review, and the upload a form asks for.

#include "features/orders/state/payment_proofs_provider.h"
#include "session/auth_state.h"

#include <gtest/gtest.h>

using namespace kelvra;

TEST(PaymentProofsRulesTest, OnlyHttpsLinksWithAHostOpen)
{
    struct Case {
        const char *url;
        bool opens;
    };
    const Case cases[] = {{"https://files.example.test/p.png", true},
                          {"HTTPS://files.example.test/p.pdf", true},
                          {"http://files.example.test/p.png", false},
                          {"file:///etc/passwd", false},
                          {"https:///no-host", false},
                          {"javascript:alert(1)", false},
                          {"//files.example.test/p.png", false},
                          {"", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(openableProofUrl(QString::fromLatin1(c.url)).has_value(), c.opens);
    }
    EXPECT_FALSE(openableProofUrl(std::nullopt).has_value());
}

TEST(PaymentProofsRulesTest, UploadAndReviewRights)
{
    struct Case {
        QStringList permissions;
        bool upload;
        bool review;
    };
    const Case cases[] = {{{"orders:payment_proof"}, true, false},
                          {{"orders:write"}, false, true},
                          {{"orders:read"}, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.permissions.join(u',').toStdString());
        const PaymentProofPerms perms =
            resolvePaymentProofPerms(AuthState({.permissions = c.permissions}));
        EXPECT_EQ(perms.canUpload, c.upload);
        EXPECT_EQ(perms.canReview, c.review);
    }
}

TEST(PaymentProofsRulesTest, TheUploadTrimsAndDropsWhatIsEmptyOrNoNumber)
{
    PaymentProofUploadForm form{QStringLiteral("/tmp/slip.png"),
                                QStringLiteral("slip.png"),
                                QStringLiteral("  REF-1 "),
                                QStringLiteral("   "),
                                QStringLiteral("12,5"),
                                QStringLiteral(" paid "),
                                QDate(2024, 3, 5)};
    PaymentProofUpload upload = paymentProofUploadFrom(form);
    EXPECT_EQ(upload.filePath, QStringLiteral("/tmp/slip.png"));
    EXPECT_EQ(upload.transferReference, QStringLiteral("REF-1"));
    EXPECT_EQ(upload.bankAccountTo, std::nullopt);
    EXPECT_EQ(upload.amount, std::nullopt) << "12,5 is no number";
    EXPECT_EQ(upload.notes, QStringLiteral("paid"));
    ASSERT_TRUE(upload.transferDate.has_value());
    EXPECT_EQ(upload.transferDate->toString(Qt::ISODate).left(10), "2024-03-05");

    form.amount = QStringLiteral(" 98.50 ");
    EXPECT_EQ(paymentProofUploadFrom(form).amount, 98.5);
    // Only an amount to the cent is one: an exponent, a sign or a third decimal is not.
    for (const char *typed : {"1e3", "-5", "12.995"}) {
        form.amount = QString::fromLatin1(typed);
        EXPECT_EQ(paymentProofUploadFrom(form).amount, std::nullopt) << typed;
    }
}
