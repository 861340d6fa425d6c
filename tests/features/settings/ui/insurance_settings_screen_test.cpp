// The insurance settings page offscreen against the demo backend on loopback: the switch and
// the payers as stored, every control off while a write runs, a deactivated payer kept in
// the list, the load failures, the payer-name dialog's check and trimmed name, and the
// manager's approval asked through the step-up dialog after a refusal.

#include "features/settings/ui/insurance_settings_screen.h"

#include "data/repositories/insurance_repository.h"
#include "features/auth/ui/step_up_dialog.h"
#include "foundation/theme/app_theme.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/shown_texts.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

const QString kInsuranceScreenSettings = u"/api/v1/settings/pos"_s;
const QString kInsuranceScreenPayers = u"/api/v1/insurance/payers"_s;

class InsuranceSettingsScreenTest : public BackendSessionFixture {
protected:
    InsuranceSettingsScreenTest()
        : auth(overrideAuth(container, retailStaffSession({u"settings:write"_s})))
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        store->set(u"auth_token"_s, u"staff-token"_s);
        registerDemoLoyaltyRoutes(retail);
    }
    ~InsuranceSettingsScreenTest() override
    {
        screen.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    InsuranceSettingsScreen *open()
    {
        screen.reset();
        screen = std::make_unique<InsuranceSettingsScreen>(container);
        screen->resize(720, 560);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        return screen.get();
    }
    bool loaded(size_t rows)
    {
        // Rows put into a shown layout are shown on a later turn of the loop.
        return waitUntil([&] {
            if (screen->page() != InsuranceSettingsScreen::Page::settings ||
                screen->payerRows().size() != rows)
                return false;
            for (const auto &row : screen->payerRows()) {
                if (!row.name->isVisible())
                    return false;
            }
            return true;
        });
    }
    template<typename Dialog> Dialog *dialog()
    {
        Dialog *found = nullptr;
        waitUntil([&] {
            found = screen->findChild<Dialog *>();
            return found && found->isVisible();
        });
        return found;
    }
    QString snack() const { return shownSnack(screen.get()); }
    // Everything that starts a write, on or off together.
    QList<QWidget *> writeControls() const
    {
        QList<QWidget *> out{screen->moduleSwitch(), screen->addButton()};
        for (const auto &row : screen->payerRows())
            out << row.edit << row.active;
        return out;
    }

    std::shared_ptr<TestAuthNotifier> auth;
    std::unique_ptr<InsuranceSettingsScreen> screen;

private:
    QString m_sheet;
    QPalette m_palette;
};

TEST_F(InsuranceSettingsScreenTest, ShowsTheStoredValuesAndKeepsADeactivatedPayerListed)
{
    open();
    ASSERT_TRUE(loaded(2));
    const QStringList texts = shownTexts(screen.get());
    for (const char *text : {"Insurance", "Insurance at checkout",
                             "Show coverage entry in POS checkout and insurance reporting.",
                             "Insurance payers", "Aasandha", "Allied Insurance"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(texts.contains(u"No payers configured."_s));
    EXPECT_TRUE(screen->moduleSwitch()->isChecked());
    EXPECT_EQ(screen->addButton()->toolTip(), u"Add payer"_s);
    for (const auto &row : screen->payerRows()) {
        EXPECT_EQ(row.edit->toolTip(), u"Edit payer"_s);
        EXPECT_TRUE(row.active->isChecked());
        EXPECT_EQ(row.name->textFormat(), Qt::PlainText);
    }
    EXPECT_FALSE(screen->busyBar()->isVisibleTo(screen.get()));
    saveSnapshot(screen.get(), u"insurance_settings"_s);

    // The switch shows the stored value until the server took the change and the list was
    // read again; meanwhile nothing else can start a write.
    QTest::mouseClick(screen->payerRows()[1].active, Qt::LeftButton);
    EXPECT_TRUE(screen->isBusy());
    EXPECT_TRUE(screen->payerRows()[1].active->isChecked());
    for (QWidget *control : writeControls())
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_TRUE(screen->busyBar()->isVisibleTo(screen.get()));
    ASSERT_TRUE(waitUntil([&] { return snack() == u"Payer deactivated"_s; }));
    ASSERT_TRUE(waitUntil([&] {
        return screen->payerRows().size() == 2 && !screen->payerRows()[1].active->isChecked();
    }));
    EXPECT_EQ(screen->payerRows()[1].name->text(), u"Allied Insurance"_s) << "still listed";
    for (QWidget *control : writeControls())
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_FALSE(screen->busyBar()->isVisibleTo(screen.get()));
    saveSnapshot(screen.get(), u"insurance_settings_deactivated"_s);

    // Policy entry offers only the active ones.
    const QList<InsurancePayer> offered =
        await(container.read(insuranceRepositoryProvider)->getPayers(false));
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered.front().name, u"Aasandha"_s);
}

TEST_F(InsuranceSettingsScreenTest, LoadFailuresSayWhatFailed)
{
    retail.on("GET", kInsuranceScreenSettings,
              FakeResponse::json(500, {{"message", "Settings are unavailable"}}));
    open();
    ASSERT_TRUE(waitUntil([&] { return screen->page() == InsuranceSettingsScreen::Page::error; }));
    const QString error = screen->loadErrorLabel()->text();
    EXPECT_TRUE(error.startsWith(u"Unable to load insurance settings. "_s)) << error.toStdString();
    EXPECT_TRUE(error.contains(u"Settings are unavailable"_s)) << error.toStdString();
    EXPECT_FALSE(shownTexts(screen.get()).contains(u"Insurance payers"_s)) << "nothing else";
    EXPECT_EQ(screen->loadErrorLabel()->textFormat(), Qt::PlainText);

    // The payers alone fail: the switch still works, and "Retry" reads them again.
    retail.clearRoutes();
    registerDemoLoyaltyRoutes(retail);
    retail.on("GET", kInsuranceScreenPayers,
              FakeResponse::json(500, {{"message", "Payers are unavailable"}}));
    container.invalidate(insuranceSettingsProvider);
    container.invalidate(insurancePayersProvider(true));
    open();
    ASSERT_TRUE(waitUntil([&] { return screen->payersErrorRow()->isVisibleTo(screen.get()); }));
    EXPECT_TRUE(shownTexts(screen.get()).contains(u"Could not load payers"_s));
    EXPECT_TRUE(screen->payersErrorText()->text().contains(u"Payers are unavailable"_s));
    EXPECT_TRUE(screen->moduleSwitch()->isEnabled());
    saveSnapshot(screen.get(), u"insurance_settings_payers_failed"_s);

    retail.onJson("GET", kInsuranceScreenPayers, {{"data", {{"payers", Json::array()}}}});
    QTest::mouseClick(screen->payersRetryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->noPayersLabel()->isVisibleTo(screen.get()); }));
    EXPECT_EQ(screen->noPayersLabel()->text(), u"No payers configured."_s);
    EXPECT_FALSE(screen->payersErrorRow()->isVisibleTo(screen.get()));
    EXPECT_TRUE(screen->addButton()->isEnabled());
    saveSnapshot(screen.get(), u"insurance_settings_no_payers"_s);

    // The switch works too.
    QTest::mouseClick(screen->moduleSwitch(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return snack() == u"Insurance disabled"_s; }));
    ASSERT_TRUE(waitUntil([&] { return !screen->moduleSwitch()->isChecked(); }));
}

TEST_F(InsuranceSettingsScreenTest, APayerNameIsRequiredAndGoesTrimmed)
{
    open();
    ASSERT_TRUE(loaded(2));
    QTest::mouseClick(screen->addButton(), Qt::LeftButton);
    auto *dialog = this->dialog<InsurancePayerNameDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(), u"Add insurance payer"_s);
    EXPECT_EQ(dialog->nameField()->text(), QString());
    EXPECT_EQ(dialog->nameField()->maxLength(), 120);
    EXPECT_EQ(dialog->counterLabel()->text(), u"0/120"_s);
    EXPECT_EQ(dialog->focusWidget(), dialog->nameField());

    QTest::keyClicks(dialog->nameField(), u"   "_s);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible()) << "refused";
    EXPECT_TRUE(dialog->errorLabel()->isVisible());
    EXPECT_EQ(dialog->errorLabel()->text(), u"Enter a payer name"_s);
    saveOverHost(screen.get(), dialog, u"insurance_settings_payer_name_refused"_s);

    dialog->nameField()->clear();
    QTest::keyClicks(dialog->nameField(), u"  Mutual Health  "_s);
    EXPECT_EQ(dialog->counterLabel()->text(), u"17/120"_s);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return retail.count("POST", kInsuranceScreenPayers) == 1; }));
    const RecordedRequest created = retail.requests("POST", kInsuranceScreenPayers).front();
    EXPECT_EQ(created.json(), Json({{"name", "Mutual Health"}}));
    EXPECT_FALSE(created.header("Idempotency-Key").isEmpty());
    ASSERT_TRUE(waitUntil([&] { return snack() == u"Payer added"_s; }));
    ASSERT_TRUE(loaded(3));
    EXPECT_EQ(screen->payerRows()[2].name->text(), u"Mutual Health"_s);

    // A rename starts from the name and is sent even unchanged.
    QTest::mouseClick(screen->payerRows()[0].edit, Qt::LeftButton);
    dialog = this->dialog<InsurancePayerNameDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(), u"Edit payer"_s);
    EXPECT_EQ(dialog->nameField()->text(), u"Aasandha"_s);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return snack() == u"Payer updated"_s; }));
    const RecordedRequest renamed =
        retail.requests("PUT", u"/api/v1/insurance/payers/:id"_s).back();
    EXPECT_EQ(renamed.path, u"/api/v1/insurance/payers/1"_s);
    EXPECT_EQ(renamed.json(), Json({{"name", "Aasandha"}}));

    // Cancel sends nothing; a payer without a name is edited from an empty field.
    retail.onJson("GET", kInsuranceScreenPayers,
                  {{"data", {{"payers", Json::array({{{"id", 5}, {"is_active", true}}})}}}});
    container.invalidate(insurancePayersProvider(true));
    ASSERT_TRUE(loaded(1));
    EXPECT_EQ(screen->payerRows()[0].name->text(), QString());
    QTest::mouseClick(screen->payerRows()[0].edit, Qt::LeftButton);
    dialog = this->dialog<InsurancePayerNameDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(), u"Add insurance payer"_s);
    EXPECT_EQ(dialog->nameField()->text(), QString());
    const int writes = retail.requests().size();
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !screen->findChild<InsurancePayerNameDialog *>(); }));
    drainEvents();
    EXPECT_EQ(retail.requests().size(), writes);
    EXPECT_FALSE(screen->isBusy());
}

// A refusal asks for a manager's approval, and the write goes again with its token; a
// cancelled approval sends nothing and says nothing.
TEST_F(InsuranceSettingsScreenTest, ApprovalIsAskedThroughTheStepUpDialog)
{
    retail.onJson("POST", u"/api/v1/auth/pos/step-up"_s,
                  {{"data", {{"token", "elevated-9"}, {"expires_at", "2026-12-15T09:05:00"}}}});
    retail.onFilter(
        "PUT", kInsuranceScreenSettings,
        [](const RecordedRequest &request, const RouteParams &, const FakeBackend::Next &next) {
            if (request.header("Authorization") == "Bearer elevated-9")
                return next();
            return FakeResponse::json(403, {{"message", "Approval required."}});
        });
    open();
    ASSERT_TRUE(loaded(2));
    QTest::mouseClick(screen->moduleSwitch(), Qt::LeftButton);
    auto *approval = dialog<StepUpDialog>();
    ASSERT_NE(approval, nullptr);
    const QStringList asked = shownTexts(approval);
    EXPECT_TRUE(asked.contains(u"Insurance settings confirmation"_s))
        << asked.join('|').toStdString();
    EXPECT_TRUE(asked.contains(
        u"Confirm with a manager PIN or your account password to update store settings."_s));
    EXPECT_EQ(snack(), QString()) << "the refusal itself is not reported";
    saveOverHost(screen.get(), approval, u"insurance_settings_step_up"_s);
    QTest::keyClicks(approval->pinField(), u"1234"_s);
    QTest::mouseClick(approval->authoriseButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return snack() == u"Insurance disabled"_s; }));
    QList<QByteArray> bearers;
    for (const RecordedRequest &request : retail.requests("PUT", kInsuranceScreenSettings))
        bearers << request.header("Authorization");
    EXPECT_EQ(bearers, QList<QByteArray>({"Bearer staff-token", "Bearer elevated-9"}));
    const RecordedRequest stepUp = retail.requests("POST", u"/api/v1/auth/pos/step-up"_s).back();
    EXPECT_EQ(json::member(stepUp.json(), "abilities"), Json::array({"settings:write"}));
    ASSERT_TRUE(waitUntil([&] { return !screen->moduleSwitch()->isChecked(); }));

    // Without the permission the approval comes first; cancelled, nothing goes.
    auth->set(retailStaffSession({}));
    open();
    ASSERT_TRUE(loaded(2));
    retail.clearRequests();
    QTest::mouseClick(screen->payerRows()[0].active, Qt::LeftButton);
    approval = dialog<StepUpDialog>();
    ASSERT_NE(approval, nullptr);
    EXPECT_TRUE(screen->isBusy());
    QTest::mouseClick(approval->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !screen->isBusy(); }));
    drainEvents();
    EXPECT_EQ(retail.count("PUT", u"/api/v1/insurance/payers/:id"_s), 0);
    EXPECT_EQ(snack(), QString());
    EXPECT_TRUE(screen->payerRows()[0].active->isChecked());
    for (QWidget *control : writeControls())
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
}

} // namespace
} // namespace kelvra::test
