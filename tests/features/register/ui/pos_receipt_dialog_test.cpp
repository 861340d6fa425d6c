#include "features/register/ui/pos_receipt_dialog.h"

#include "data/api/api_client.h"
#include "data/api/http_connection.h"
#include "data/api/interceptors/error_interceptor.h"
#include "data/local/daos/sync_queue_dao.h"
#include "data/local/database/app_database.h"
#include "foundation/state/provider_container.h"
#include "services/connectivity_service.h"
#include "session/entries/pos_receipt_service_provider.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"
#include "support/json_fields.h"
#include "support/widget_snapshot.h"
#include "ui_common/snack_bar.h"
#include "ui_common/themed_widget_test.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

#include <memory>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kPosReceiptDialogTestPost = QStringLiteral("/api/v1/orders/:id/pos-receipts");

class PosReceiptDialogTest : public ThemedWidgetTest {
protected:
    void SetUp() override
    {
        ThemedWidgetTest::SetUp();
        useTheme(AppTheme::light());
        backend.setClock(clock);
        database = std::make_shared<AppDatabase>(dir.filePath("kelvra_pos.sqlite"));
        database->setClock(clock);
        auto connection = std::make_shared<HttpConnection>(backend.baseUrl(), clock);
        connection->addInterceptor(std::make_unique<ErrorInterceptor>());
        service = std::make_shared<PosReceiptService>(
            database, std::make_shared<ApiClient>(connection), PosReceiptContext{"3", "u1:9"},
            [] { return true; });
        container.overrideProvider(posReceiptServiceProvider, [this](Ref &) { return service; });
        container.overrideProvider(isOnlineProvider, [this](Ref &) { return online; });
        window.resize(900, 700);
        window.show();
    }
    void TearDown() override
    {
        database->close();
        ThemedWidgetTest::TearDown();
    }

    std::unique_ptr<PosReceiptDialog> open(PosReceiptDialogArgs args)
    {
        auto dialog = std::make_unique<PosReceiptDialog>(&window, container, std::move(args));
        dialog->show();
        EXPECT_TRUE(waitUntil([&] { return !dialog->model().loading(); }));
        return dialog;
    }
    std::vector<SyncQueueData> rows(const QString &key)
    {
        return await(database->syncQueueDao().getByEntityLocalId(key));
    }
    static void type(QLineEdit *field, const QString &text)
    {
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    QTemporaryDir dir;
    FakeClock clock;
    FakeBackend backend;
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<PosReceiptService> service;
    bool online = true;
    ProviderContainer container;
    QWidget window;
};

TEST_F(PosReceiptDialogTest, OfflineSaleIsSavedForLaterAndTheOpenerSaysSo)
{
    PosReceiptDialogArgs args{"L1", true, "mail", std::nullopt, "key-mail"};
    auto showing = showPosReceiptDialog(&window, container, args);
    PosReceiptDialog *dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = window.findChild<PosReceiptDialog *>();
        return dialog && !dialog->model().loading();
    }));
    EXPECT_EQ(dialog->windowTitle(), "Email receipt");
    EXPECT_EQ(dialog->width(), 400);
    EXPECT_TRUE(dialog->shownNotes().contains(
        "Digital delivery will wait until the sale synchronizes and the register is online."));
    EXPECT_EQ(dialog->closeButton()->text(), "Cancel");
    EXPECT_EQ(dialog->sendButton()->text(), "Send receipt");

    type(dialog->emailField(), " guest@mail.mv ");
    saveSnapshot(dialog, "pos_receipt_email_offline");
    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
    await(std::move(showing));

    const SnackBar *snack = window.findChild<SnackBar *>();
    ASSERT_NE(snack, nullptr);
    EXPECT_EQ(snack->text(), "Receipt saved. Will send after synchronization.");
    const auto saved = rows("key-mail");
    ASSERT_EQ(saved.size(), 1u);
    const Json payload = json::parse(saved[0].payload());
    EXPECT_TRUE(fieldOf(payload, "order_id").is_null());
    EXPECT_EQ(fieldOf(payload, "recipient"), "guest@mail.mv");
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(PosReceiptDialogTest, TextReceiptSplitsTheProposedNumberAndSendsItWhole)
{
    backend.onJson("POST", kPosReceiptDialogTestPost,
                   Json{{"data", {{"status", "queued"}, {"id", "D1"}, {"last_error", nullptr}}}});
    auto dialog = open({"O1", false, "sms", QString("+9607771234"), "key-sms"});

    EXPECT_EQ(dialog->windowTitle(), "Text receipt");
    EXPECT_EQ(dialog->model().country().isoCode, "MV");
    EXPECT_EQ(dialog->phoneField()->text(), "7771234");
    EXPECT_EQ(dialog->countryButton()->text().right(4), "+960");
    EXPECT_FALSE(dialog->shownNotes().join('|').contains("Digital delivery"));
    saveSnapshot(dialog.get(), "pos_receipt_sms");

    // A number the country does not allow is caught before anything is saved.
    type(dialog->phoneField(), "12");
    EXPECT_EQ(dialog->findChild<QLabel *>("phoneFieldError")->text(), "Invalid Mobile Number");
    dialog->send();
    EXPECT_EQ(dialog->errorLabel()->text(), "Enter a valid phone number for Maldives.");
    EXPECT_TRUE(rows("key-sms").empty());

    // A whole number typed into the field picks its own country.
    type(dialog->phoneField(), "+12025550123");
    dialog->send();
    ASSERT_TRUE(waitUntil([&] { return dialog->resultMessage().has_value(); }));
    EXPECT_EQ(backend.lastRequest().json()["recipient"], "+12025550123");
    EXPECT_EQ(dialog->model().country().isoCode, "US");
    dialog = open({"O1", false, "sms", QString("+9607771234"), "key-sms-2"});

    type(dialog->phoneField(), "7771234");
    dialog->send();
    ASSERT_TRUE(waitUntil([&] { return dialog->resultMessage().has_value(); }));
    EXPECT_EQ(*dialog->resultMessage(), "Receipt request submitted.");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(backend.lastRequest().json()["recipient"], "+9607771234");
}

TEST_F(PosReceiptDialogTest, FailedSubmissionLocksTheDestinationForARetry)
{
    backend.onJson("POST", kPosReceiptDialogTestPost, Json{{"message", "Gateway down"}}, 503);
    auto dialog = open({"O1", false, "mail", QString("a@b.mv"), "key-retry"});
    dialog->send();
    ASSERT_TRUE(waitUntil([&] { return !dialog->model().sending(); }));

    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->errorLabel()->text().startsWith("Could not submit receipt request: "));
    EXPECT_TRUE(dialog->errorLabel()->text().endsWith(
        ". Any locally saved request remains in Sync; do not recreate the sale."));
    EXPECT_EQ(dialog->closeButton()->text(), "Close");
    EXPECT_EQ(dialog->sendButton()->text(), "Retry submission");
    EXPECT_FALSE(dialog->emailField()->isEnabled());
    EXPECT_EQ(dialog->emailField()->text(), "a@b.mv");
    saveSnapshot(dialog.get(), "pos_receipt_failed");

    // The retry goes to the same row with the same destination.
    backend.onJson("POST", kPosReceiptDialogTestPost,
                   Json{{"data", {{"status", "failed"}, {"id", "D2"}, {"last_error", "x"}}}});
    dialog->send();
    ASSERT_TRUE(waitUntil([&] { return dialog->resultMessage().has_value(); }));
    EXPECT_EQ(*dialog->resultMessage(),
              "Receipt request failed. See Notification Logs for details.");
    EXPECT_EQ(rows("key-retry").size(), 1u);
}

TEST_F(PosReceiptDialogTest, ReopenedAcceptedRequestOnlyInforms)
{
    backend.onJson("POST", kPosReceiptDialogTestPost,
                   Json{{"data", {{"status", "sent"}, {"id", "D1"}, {"last_error", nullptr}}}});
    await(service->request("sms", false, true, "O1", "+9607771234", "key-done"));

    auto dialog = open({"O1", false, "sms", std::nullopt, "key-done"});

    EXPECT_TRUE(dialog->model().locked());
    EXPECT_TRUE(dialog->shownNotes().contains("This receipt request has already been submitted."));
    EXPECT_FALSE(dialog->sendButton()->isVisible());
    EXPECT_EQ(dialog->closeButton()->text(), "Close");
    EXPECT_EQ(dialog->phoneField()->text(), "7771234");
    EXPECT_FALSE(dialog->phoneField()->isEnabled());
    saveSnapshot(dialog.get(), "pos_receipt_submitted");
}

TEST(PosReceiptDialogModelSplit, PicksTheCountryByItsCodeAndLength)
{
    struct Case {
        const char *text;
        const char *iso; // "" when the country stays
        const char *national;
    };
    const Case cases[] = {
        {"+9607771234", "MV", "7771234"},
        {" 7771234 ", "", "7771234"},
        {"+12025550123", "US", "2025550123"},
        {"+", "", "+"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const auto split = PosReceiptDialogModel::splitPhone(c.text);
        EXPECT_EQ(split.country ? split.country->isoCode : QString(), c.iso);
        EXPECT_EQ(split.nationalNumber, c.national);
    }
}

} // namespace
