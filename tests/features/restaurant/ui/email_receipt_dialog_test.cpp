#include "features/restaurant/common/ui/email_receipt_dialog.h"

#include "data/api/api_client.h"
#include "data/api/http_connection.h"
#include "data/api/interceptors/error_interceptor.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"
#include "support/widget_snapshot.h"
#include "ui_common/themed_widget_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kEmailReceiptTestRoute = QStringLiteral("/api/v1/documents/receipt/email");

class EmailRestaurantReceiptDialogTest : public ThemedWidgetTest {
protected:
    void SetUp() override
    {
        ThemedWidgetTest::SetUp();
        useTheme(AppTheme::light());
        backend.setClock(clock);
        auto connection = std::make_shared<HttpConnection>(backend.baseUrl(), clock);
        connection->addInterceptor(std::make_unique<ErrorInterceptor>());
        client = std::make_shared<ApiClient>(connection);
        window.resize(900, 700);
        window.show();
    }

    // Posts the address, as a restaurant document e-mail would.
    EmailRestaurantReceiptDialog::SendAction postingAction()
    {
        return [this](QString address) -> QCoro::Task<> {
            sentTo.append(address);
            auto client = this->client;
            auto posting =
                client->post(kEmailReceiptTestRoute, Json{{"email", address.toStdString()}});
            co_await std::move(posting);
        };
    }
    std::unique_ptr<EmailRestaurantReceiptDialog>
    open(EmailRestaurantReceiptDialog::SendAction action, std::optional<QString> initial,
         QString word)
    {
        auto dialog = std::make_unique<EmailRestaurantReceiptDialog>(&window, std::move(action),
                                                                     std::move(initial), word);
        dialog->show();
        return dialog;
    }

    FakeClock clock;
    FakeBackend backend;
    std::shared_ptr<ApiClient> client;
    QStringList sentTo;
    QWidget window;
};

TEST_F(EmailRestaurantReceiptDialogTest, SendsTheTrimmedAddressAndClosesAccepted)
{
    backend.on("POST", kEmailReceiptTestRoute,
               FakeResponse::json(200, Json{{"ok", true}}).withDelay(1s));
    auto dialog = open(postingAction(), QString("  guest@mail.mv "), "receipt");
    EXPECT_EQ(dialog->windowTitle(), "Email receipt");
    EXPECT_EQ(dialog->sendButton()->text(), "Send receipt");
    EXPECT_EQ(dialog->addressField()->maxLength(), 255);
    saveSnapshot(dialog.get(), "restaurant_email_receipt");

    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return backend.pendingResponses() == 1; }));
    // While the send runs nothing closes the dialog.
    EXPECT_EQ(dialog->sendButton()->text(), "Sending...");
    EXPECT_FALSE(dialog->cancelButton()->isEnabled());
    EXPECT_FALSE(dialog->addressField()->isEnabled());
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());

    clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return !dialog->isVisible(); }));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(sentTo, QStringList{"guest@mail.mv"});
}

TEST_F(EmailRestaurantReceiptDialogTest, RefusesAnAddressOnlyWhenSending)
{
    auto dialog = open(postingAction(), std::nullopt, "check");
    for (const char *bad : {"guest@mailmv", "gu est@mail.mv", "a@b@mail.mv", ""}) {
        SCOPED_TRACE(bad);
        dialog->addressField()->setText(bad);
        EXPECT_FALSE(dialog->fieldError()->isVisible()); // not while typing
        dialog->send();
        EXPECT_TRUE(dialog->fieldError()->isVisible());
        EXPECT_EQ(dialog->fieldError()->text(), "Enter a valid email address");
        dialog->fieldError()->hide();
    }
    EXPECT_TRUE(sentTo.isEmpty());
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(EmailRestaurantReceiptDialogTest, FailureTextDependsOnWhatCameBack)
{
    struct Case {
        const char *name;
        const char *word;
        int status; // 0: the send action refuses before any request
        Json body;
        const char *shown;
    };
    const Case cases[] = {
        {"server message", "receipt", 422, Json{{"message", "Mailbox unknown"}}, "Mailbox unknown"},
        {"object without message", "receipt", 500, Json{{"error_code", 9}}, ""},
        {"refused receipt", "receipt", 0, Json(),
         "Receipt could not be emailed. Check the connection and retry."},
        {"refused check", "check", 0, Json(),
         "Check could not be emailed. Check the connection and retry."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EmailRestaurantReceiptDialog::SendAction action = postingAction();
        if (c.status)
            backend.onJson("POST", kEmailReceiptTestRoute, c.body, c.status);
        else
            action = [](QString) -> QCoro::Task<> {
                throw std::runtime_error("no printer profile");
            };
        auto dialog = open(action, QString("guest@mail.mv"), c.word);
        dialog->send();
        ASSERT_TRUE(waitUntil([&] { return !dialog->form().sending(); }));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->failureLabel()->isVisible());
        if (*c.shown)
            EXPECT_EQ(dialog->failureLabel()->text(), c.shown);
        else // the failure's own text
            EXPECT_FALSE(dialog->failureLabel()->text().contains("could not be emailed"));
        EXPECT_TRUE(dialog->sendButton()->isEnabled());
        if (QString(c.name) == "refused check")
            saveSnapshot(dialog.get(), "restaurant_email_check_failed");
    }
}

} // namespace
