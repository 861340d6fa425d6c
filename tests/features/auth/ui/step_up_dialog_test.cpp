// The step-up dialog against the loopback retail backend: an approval's token is the bearer
// of the caller's next protected request, the server's refusals show their fixed texts, the
// Authorise rules per mode, and nothing typed survives the dialog.

#include "data/api/api_client.h"
#include "features/auth/ui/step_up_dialog.h"
#include "foundation/errors/exceptions.h"
#include "support/async_test.h"
#include "support/backend_session_fixture.h"
#include "support/widget_snapshot.h"
#include "ui_common/themed_widget_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kStepUp = QStringLiteral("/api/v1/auth/pos/step-up");
const QString kProtected = QStringLiteral("/api/v1/settings/store");

class StepUpDialogTest : public BackendSessionFixture {
protected:
    StepUpDialogTest()
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        store->set(QStringLiteral("auth_token"), QStringLiteral("staff-token"));
        host.resize(800, 600);
        host.show();
    }
    ~StepUpDialogTest() override
    {
        host.hide();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    QCoro::Task<std::optional<StepUpResult>> open(QString defaultReason = QString())
    {
        return showStepUpDialog(&host, {QStringLiteral("settings:write")},
                                QStringLiteral("Changing tax settings needs a manager."), container,
                                QStringLiteral("Manager approval"), defaultReason);
    }
    StepUpDialog *dialog() const { return host.findChild<StepUpDialog *>(); }
    bool idle()
    {
        return waitUntil([this] { return dialog() && !dialog()->isBusy(); });
    }

    QWidget host;

private:
    QString m_sheet;
    QPalette m_palette;
};

TEST_F(StepUpDialogTest, AManagerPinApprovalIsTheBearerOfTheNextProtectedRequest)
{
    retail.onJson("POST", kStepUp,
                  {{"data", {{"token", "elevated-1"}, {"expires_at", "2026-12-15T09:04:00"}}}});
    retail.onJson("PUT", kProtected, {{"data", Json::object()}});

    auto approval = open(QStringLiteral("Price correction"));
    StepUpDialog *shown = dialog();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    EXPECT_EQ(shown->reasonField()->toPlainText(), QStringLiteral("Price correction"));
    saveSnapshot(shown, QStringLiteral("step_up_manager"));
    QLineEdit *pin = shown->pinField();
    EXPECT_EQ(pin->echoMode(), QLineEdit::Password);
    QTest::keyClicks(pin, QStringLiteral(" 1234"));
    EXPECT_EQ(pin->text(), QStringLiteral("1234")); // digits only
    QTest::mouseClick(shown->authoriseButton(), Qt::LeftButton);

    const std::optional<StepUpResult> result = await(std::move(approval));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->token(), QStringLiteral("elevated-1"));
    EXPECT_EQ(result->expiresAt(), QDateTime(QDate(2026, 12, 15), QTime(9, 4), Qt::LocalTime));
    EXPECT_EQ(dialog(), nullptr);

    const RecordedRequest sent = retail.lastRequest();
    EXPECT_EQ(sent.header("Authorization"), QByteArray("Bearer staff-token"));
    EXPECT_EQ(sent.json().dump(), Json({{"mode", "manager"},
                                        {"abilities", {"settings:write"}},
                                        {"manager_pin", "1234"},
                                        {"reason", "Price correction"}})
                                      .dump());

    // The caller's write carries the elevated token instead of the session's.
    RequestOptions options;
    options.headers.insert("authorization", "Bearer " + result->token().toUtf8());
    auto write = retailClient()->put(kProtected, Json{{"tax_inclusive", true}}, options);
    await(std::move(write));
    EXPECT_EQ(retail.lastRequest().path, kProtected);
    EXPECT_EQ(retail.lastRequest().header("Authorization"), QByteArray("Bearer elevated-1"));
}

TEST_F(StepUpDialogTest, RefusalsShowTheirTextsAndTheDialogStaysOpen)
{
    struct Case {
        const char *what;
        int status;
        Json body;
        QString shown;
    };
    const Case cases[] = {
        {"wrong PIN",
         422,
         {{"message", "Invalid manager PIN"}},
         QStringLiteral("Invalid manager PIN.")},
        {"incorrect",
         401,
         {{"message", "The password is incorrect"}},
         QStringLiteral("The password is incorrect.")},
        {"no right",
         403,
         {{"message", "Approver is not permitted to grant settings:write"}},
         QStringLiteral("That user is not permitted to authorise this action.")},
        {"empty token",
         200,
         {{"data", {{"token", ""}}}},
         QStringLiteral("Server did not return a token")},
        {"other",
         500,
         {{"message", "Database unavailable"}},
         QStringLiteral("Database unavailable")},
    };
    auto approval = open();
    StepUpDialog *shown = dialog();
    ASSERT_NE(shown, nullptr);
    for (const Case &c : cases) {
        retail.onJson("POST", kStepUp, c.body, c.status);
        shown->pinField()->setText(QStringLiteral("9999"));
        QTest::mouseClick(shown->authoriseButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !shown->isBusy() && shown->errorLabel()->isVisible(); }))
            << c.what;
        EXPECT_EQ(shown->errorLabel()->text(), c.shown) << c.what;
        EXPECT_TRUE(shown->isVisible()) << c.what;
        EXPECT_TRUE(shown->authoriseButton()->isEnabled()) << c.what;
        EXPECT_TRUE(shown->cancelButton()->isEnabled()) << c.what;
    }
    saveSnapshot(shown, QStringLiteral("step_up_error"));
    // Switching mode clears the error and keeps the typed PIN.
    QTest::mouseClick(shown->selfModeButton(), Qt::LeftButton);
    EXPECT_FALSE(shown->errorLabel()->isVisible());
    QTest::mouseClick(shown->managerModeButton(), Qt::LeftButton);
    EXPECT_EQ(shown->pinField()->text(), QStringLiteral("9999"));

    QTest::mouseClick(shown->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(await(std::move(approval)).has_value());
}

TEST_F(StepUpDialogTest, AuthoriseFollowsTheEntryOfEachMode)
{
    retail.onJson("POST", kStepUp, {{"token", "elevated-2"}});
    auto approval = open();
    StepUpDialog *shown = dialog();
    ASSERT_NE(shown, nullptr);

    QTest::keyClicks(shown->pinField(), QStringLiteral("123"));
    EXPECT_FALSE(shown->authoriseButton()->isEnabled());
    QTest::keyClick(shown->pinField(), Qt::Key_Return);
    drainEvents();
    EXPECT_EQ(retail.count("POST", kStepUp), 0);
    QTest::keyClicks(shown->pinField(), QStringLiteral("45"));
    EXPECT_EQ(shown->pinField()->text(), QStringLiteral("1234")); // no fifth digit
    EXPECT_TRUE(shown->authoriseButton()->isEnabled());

    QTest::mouseClick(shown->selfModeButton(), Qt::LeftButton);
    EXPECT_EQ(shown->mode(), StepUpDialog::Mode::self);
    EXPECT_FALSE(shown->pinField()->isVisible());
    EXPECT_EQ(shown->passwordField()->echoMode(), QLineEdit::Password);
    QTest::keyClicks(shown->passwordField(), QStringLiteral("   "));
    EXPECT_FALSE(shown->authoriseButton()->isEnabled());
    shown->passwordField()->setText(QStringLiteral("  s3cret pass "));
    shown->reasonField()->setPlainText(QStringLiteral("   "));
    saveSnapshot(shown, QStringLiteral("step_up_password"));
    QTest::keyClick(shown->passwordField(), Qt::Key_Return); // Enter submits

    const std::optional<StepUpResult> result = await(std::move(approval));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->token(), QStringLiteral("elevated-2"));
    EXPECT_EQ(result->expiresAt(), clock.now().addSecs(300));
    // Trimmed password, no PIN, and a blank reason is not sent at all.
    EXPECT_EQ(
        retail.lastRequest().json().dump(),
        Json({{"mode", "self"}, {"abilities", {"settings:write"}}, {"password", "s3cret pass"}})
            .dump());
}

TEST_F(StepUpDialogTest, WhileARequestRunsNothingCanBePressedAndCancelGivesNothing)
{
    retail.on("POST", kStepUp, FakeResponse::json(200, {{"token", "late"}}).withDelay(5s));
    auto approval = open();
    StepUpDialog *shown = dialog();
    ASSERT_NE(shown, nullptr);
    QPointer<QLineEdit> pin = shown->pinField();
    QTest::keyClicks(pin, QStringLiteral("1234"));
    QTest::mouseClick(shown->authoriseButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 1; }));
    EXPECT_TRUE(shown->isBusy());
    EXPECT_FALSE(shown->authoriseButton()->isEnabled());
    EXPECT_FALSE(shown->cancelButton()->isEnabled());
    EXPECT_FALSE(shown->selfModeButton()->isEnabled());
    QTest::keyClick(shown, Qt::Key_Escape);
    EXPECT_TRUE(shown->isVisible());
    saveSnapshot(shown, QStringLiteral("step_up_busy"));

    // Taken down by navigation while waiting: no result, and the late answer changes nothing.
    delete shown;
    EXPECT_FALSE(await(std::move(approval)).has_value());
    clock.advance(5s);
    drainEvents();
    EXPECT_EQ(retail.count("POST", kStepUp), 1);
}

TEST_F(StepUpDialogTest, CancelSendsNothingAndKeepsNothingTyped)
{
    auto approval = open();
    StepUpDialog *shown = dialog();
    ASSERT_NE(shown, nullptr);
    QPointer<QLineEdit> pin = shown->pinField();
    QTest::keyClicks(pin, QStringLiteral("12"));
    shown->passwordField()->setText(QStringLiteral("secret"));
    bool emptiedOnClose = false;
    QObject::connect(shown, &QDialog::finished, [&] {
        emptiedOnClose = shown->pinField()->text().isEmpty() &&
                         shown->passwordField()->text().isEmpty() &&
                         shown->reasonField()->toPlainText().isEmpty();
    });
    QTest::mouseClick(shown->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(await(std::move(approval)).has_value());
    EXPECT_TRUE(emptiedOnClose);
    EXPECT_EQ(retail.count("POST", kStepUp), 0);
}

TEST(StepUpDialogTextTest, FailuresReadAsTheFirstMatchingRule)
{
    struct Case {
        std::exception_ptr failure;
        QString shown;
    };
    const Case cases[] = {
        {std::make_exception_ptr(
             AppException(QStringLiteral("Password incorrect; Invalid manager PIN"))),
         QStringLiteral("The password is incorrect.")},
        {std::make_exception_ptr(AppException(QStringLiteral("Incorrect PIN"))), // case counts
         QStringLiteral("Incorrect PIN")},
        {std::make_exception_ptr(std::runtime_error(" offline ")), QStringLiteral("offline")},
        {std::make_exception_ptr(NoInternetException(QStringLiteral("No internet connection."))),
         QStringLiteral("No internet connection.")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StepUpDialog::humaniseError(c.failure), c.shown);
    EXPECT_EQ(StepUpDialog::modeText(StepUpDialog::Mode::self), QStringLiteral("_StepUpMode.self"));
}

} // namespace
