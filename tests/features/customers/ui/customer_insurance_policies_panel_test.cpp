// The customer insurance policies panel offscreen over the loopback backend: shown only with
// insurance on, its rows and failures, the manager's approval for staff who may not write
// customers, the missing-payer notice, and a saved policy sent once under its key and read
// back.

#include "features/customers/ui/customer_insurance_policies_panel.h"

#include "data/repositories/insurance_repository.h"
#include "features/auth/ui/step_up_dialog.h"
#include "features/customers/state/customer_policies_controller.h"
#include "features/customers/ui/customer_insurance_policy_dialog.h"
#include "foundation/theme/app_theme.h"
#include "support/backend_session_fixture.h"
#include "support/shown_texts.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra::test {
namespace {

const QString kPoliciesPanelSettings = u"/api/v1/settings/pos"_s;
const QString kPoliciesPanelPayers = u"/api/v1/insurance/payers"_s;
const QString kPoliciesPanelList = u"/api/v1/customers/c-42/insurance-policies"_s;
const QString kPoliciesPanelOne = u"/api/v1/customers/c-42/insurance-policies/:policy"_s;

Json policiesPanelList()
{
    return Json::array(
        {{{"id", 11},
          {"payer_id", 7},
          {"payer_name", "Aasandha"},
          {"member_reference", "AAS-1"},
          {"subscriber_name", "Ahmed <b>Ali</b>"},
          {"relationship_to_subscriber", "spouse"},
          {"coverage_starts_on", "2026-01-01"},
          {"coverage_ends_on", "2026-12-31"},
          {"is_active", true}},
         {{"id", 12}, {"payer_id", 9}, {"member_reference", "OLD-2"}, {"is_active", false}}});
}

template<typename T> T *policiesPanelDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<T *>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

class CustomerInsurancePoliciesPanelTest : public BackendSessionFixture {
protected:
    CustomerInsurancePoliciesPanelTest()
        : auth(overrideAuth(container))
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(u"auth_token"_s, u"staff-token"_s);
        signIn({u"customers:write"_s});
        retail.onJson("GET", kPoliciesPanelSettings, {{"data", {{"insurance_enabled", true}}}});
        retail.onJson("GET", kPoliciesPanelPayers,
                      {{"data",
                        {{"payers", Json::array({{{"id", 7}, {"name", "Aasandha"}},
                                                 {{"id", 8}, {"name", "Allied"}}})}}}});
        retail.onJson("GET", kPoliciesPanelList, {{"data", {{"policies", policiesPanelList()}}}});
        window.resize(720, 520);
        layout = new QVBoxLayout(&window);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    ~CustomerInsurancePoliciesPanelTest() override
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog *>(widget))
                widget->deleteLater();
        delete panel;
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }

    void signIn(QStringList permissions) { auth->set(retailStaffSession(std::move(permissions))); }
    CustomerInsurancePoliciesPanel *open(bool canEdit = true)
    {
        panel = new CustomerInsurancePoliciesPanel(container, u"c-42"_s, canEdit, &window);
        layout->addWidget(panel);
        layout->addStretch(1);
        return panel;
    }
    QStringList texts(const char *name) const
    {
        QStringList out;
        for (QLabel *label : panel->findChildren<QLabel *>(QString::fromLatin1(name)))
            if (label->isVisibleTo(panel))
                out << label->text();
        return out;
    }
    // Rows added to a shown layout appear on the next turn of the event loop; rows replaced
    // linger hidden until deleted: only the ones shown count.
    bool rowsShown(int count) const
    {
        if (!panel || !panel->isVisible() || texts("policyTitle").size() != count)
            return false;
        for (QProgressBar *bar : panel->findChildren<QProgressBar *>(u"policiesLoading"_s))
            if (bar->isVisibleTo(panel))
                return false;
        return true;
    }
    CustomerInsurancePolicyDialog *openAddDialog()
    {
        panel->addButton()->click();
        CustomerInsurancePolicyDialog *dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            return (dialog = policiesPanelDialog<CustomerInsurancePolicyDialog>()) != nullptr;
        }));
        return dialog;
    }
    RecordedRequest lastPost() const
    {
        const QList<RecordedRequest> posts = retail.requests("POST", kPoliciesPanelList);
        return posts.isEmpty() ? RecordedRequest() : posts.last();
    }

    std::shared_ptr<TestAuthNotifier> auth;
    QWidget window;
    QVBoxLayout *layout = nullptr;
    QPointer<CustomerInsurancePoliciesPanel> panel;

private:
    QString m_sheet;
};

TEST_F(CustomerInsurancePoliciesPanelTest, TakesNoSpaceWhileSettingsLoadOrInsuranceIsOff)
{
    const struct {
        const char *name;
        Json settings;
    } cases[] = {{"switched off", {{"insurance_enabled", false}}},
                 {"switch absent", Json::object()},
                 {"switch as text", {{"insurance_enabled", "true"}}}};
    for (const auto &c : cases) {
        container.invalidate(insuranceSettingsProvider);
        retail.clearRequests();
        retail.on("GET", kPoliciesPanelSettings,
                  FakeResponse::json(200, {{"data", c.settings}}).withDelay(2s));
        open();
        EXPECT_FALSE(panel->isVisible()) << c.name;
        EXPECT_TRUE(waitUntil([&] { return retail.pendingResponses() == 1; })) << c.name;
        EXPECT_FALSE(panel->isVisible()) << c.name << ": while loading";
        clock.advance(2s);
        ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 0; })) << c.name;
        drainEvents();
        EXPECT_FALSE(panel->isVisible()) << c.name;
        // Nothing of the customer is asked for while insurance is off.
        EXPECT_EQ(retail.count("GET", kPoliciesPanelList), 0) << c.name;
        delete panel;
    }
}

TEST_F(CustomerInsurancePoliciesPanelTest, ListsEveryPolicyWithItsParts)
{
    open();
    ASSERT_TRUE(waitUntil([&] { return rowsShown(2); }));
    EXPECT_TRUE(panel->policiesCard()->isVisible());
    EXPECT_FALSE(panel->settingsFailureCard()->isVisible());
    EXPECT_EQ(retail.requests("GET", kPoliciesPanelList).last().queryValue(u"include_inactive"_s),
              "true");
    EXPECT_EQ(texts("policyTitle"), (QStringList{"Aasandha", "Payer"}));
    EXPECT_EQ(texts("policySubtitle"),
              (QStringList{u"Member AAS-1 \u00b7 Ahmed <b>Ali</b> \u00b7 spouse \u00b7 Starts "
                           u"2026-01-01 \u00b7 Ends 2026-12-31"_s,
                           u"Member OLD-2 \u00b7 self \u00b7 Inactive"_s}));
    for (QLabel *label : panel->findChildren<QLabel *>())
        if (!label->text().isEmpty())
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    ASSERT_NE(panel->addButton(), nullptr);
    EXPECT_EQ(panel->addButton()->toolTip(), "Add policy");
    ASSERT_EQ(panel->editButtons().size(), 2);
    EXPECT_EQ(panel->editButtons().first()->toolTip(), "Edit policy");
    saveSnapshot(&window, u"customer_policies_panel"_s);

    // Without the edit permission the rows stay, without add or edit.
    delete panel;
    open(false);
    ASSERT_TRUE(waitUntil([&] { return rowsShown(2); }));
    EXPECT_EQ(panel->addButton(), nullptr);
    EXPECT_TRUE(panel->editButtons().isEmpty());
}

TEST_F(CustomerInsurancePoliciesPanelTest, FailuresShowInTheCardWithARetry)
{
    retail.onSequence("GET", kPoliciesPanelSettings,
                      {FakeResponse::json(500, {{"message", "Settings down"}}),
                       FakeResponse::json(200, {{"data", {{"insurance_enabled", true}}}})});
    retail.onSequence("GET", kPoliciesPanelList,
                      {FakeResponse::json(500, {{"message", "Policies down"}}),
                       FakeResponse::json(200, {{"data", {{"policies", Json::array()}}}})});
    open();
    ASSERT_TRUE(waitUntil([&] { return panel->settingsFailureCard()->isVisible(); }));
    EXPECT_FALSE(panel->policiesCard()->isVisible());
    const QStringList failure = shownTexts(panel->settingsFailureCard());
    ASSERT_EQ(failure.size(), 2);
    EXPECT_EQ(failure[0], "Insurance settings unavailable");
    EXPECT_TRUE(failure[1].startsWith("Could not check whether insurance is enabled. "));
    EXPECT_TRUE(failure[1].contains("Settings down")) << failure[1].toStdString();
    QToolButton *retry = panel->settingsFailureCard()->findChild<QToolButton *>();
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->toolTip(), "Retry");
    retry->click();

    ASSERT_TRUE(waitUntil([&] { return panel->findChild<QWidget *>(u"policiesFailure"_s); }));
    EXPECT_FALSE(panel->settingsFailureCard()->isVisible());
    QWidget *listFailure = panel->findChild<QWidget *>(u"policiesFailure"_s);
    const QStringList listTexts = shownTexts(listFailure);
    EXPECT_EQ(listTexts.value(0), "Could not load insurance policies");
    EXPECT_TRUE(listTexts.value(1).contains("Policies down"));
    listFailure->findChild<QToolButton *>(u"policiesRetry"_s)->click();
    ASSERT_TRUE(waitUntil([&] { return panel->findChild<QLabel *>(u"policiesEmpty"_s); }));
    EXPECT_EQ(panel->findChild<QLabel *>(u"policiesEmpty"_s)->text(),
              "No insurance policies on file.");
}

TEST_F(CustomerInsurancePoliciesPanelTest, StaffWhoMayNotWriteCustomersAreAskedForApproval)
{
    EXPECT_TRUE(customerPolicySaveNeedsStepUp(retailStaffSession({u"customers:create"_s})));
    EXPECT_FALSE(customerPolicySaveNeedsStepUp(retailStaffSession({u"customers:write"_s})));
    EXPECT_FALSE(
        customerPolicySaveNeedsStepUp(retailStaffSession({u"customers:write:elevated"_s})));

    signIn({u"customers:create"_s});
    open();
    ASSERT_TRUE(waitUntil([&] { return rowsShown(2); }));
    CustomerInsurancePolicyDialog *dialog = openAddDialog();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->memberReferenceField(), "M-77");
    dialog->saveButton()->click();
    StepUpDialog *approval = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (approval = policiesPanelDialog<StepUpDialog>()) != nullptr; }));
    EXPECT_EQ(approval->windowTitle(), "Customer policy confirmation");
    EXPECT_TRUE(shownTexts(approval).contains(u"Confirm with a manager PIN or your account "
                                              u"password to save this insurance policy."_s));
    approval->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return panel->controller().tasks().isIdle(); }));
    EXPECT_EQ(retail.count("POST", kPoliciesPanelList), 0);
    EXPECT_FALSE(panel->isSaving());
    EXPECT_TRUE(panel->addButton()->isEnabled());
}

TEST_F(CustomerInsurancePoliciesPanelTest, WithoutAnActivePayerNoDialogOpens)
{
    retail.onJson("GET", kPoliciesPanelPayers, {{"data", {{"payers", Json::array()}}}});
    open();
    ASSERT_TRUE(waitUntil([&] { return rowsShown(2); }));
    for (QToolButton *button : {panel->addButton(), panel->editButtons().first()}) {
        button->click();
        ASSERT_TRUE(waitUntil([&] { return panel->controller().tasks().isIdle(); }));
        EXPECT_EQ(shownSnack(&window), "Add an insurance payer in Settings first.");
        EXPECT_EQ(policiesPanelDialog<CustomerInsurancePolicyDialog>(), nullptr);
    }
    EXPECT_EQ(retail.requests("GET", kPoliciesPanelPayers).last().queryValue(u"include_inactive"_s),
              "false");
    auto *snack = window.findChild<SnackBar *>();
    ASSERT_NE(snack, nullptr);
    clock.advance(3900ms);
    drainEvents();
    EXPECT_TRUE(snack->isVisible());
    clock.advance(200ms);
    EXPECT_TRUE(waitUntil([&] { return shownSnack(&window).isEmpty(); }));
}

TEST_F(CustomerInsurancePoliciesPanelTest, AnAddPostsTheDialogsBodyOnceAndReadsTheListAgain)
{
    // The first answer is lost to a server error: the retry resends the same create.
    retail.onSequence(
        "POST", kPoliciesPanelList,
        {FakeResponse::json(503, {{"message", "Unavailable"}}),
         FakeResponse::json(201, {{"data", {{"policy", {{"id", 13}, {"payer_id", "8"}}}}}})});
    open();
    ASSERT_TRUE(waitUntil([&] { return rowsShown(2); }));
    const int reads = retail.count("GET", kPoliciesPanelList);
    CustomerInsurancePolicyDialog *dialog = openAddDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->payerField()->setCurrentIndex(1);
    QTest::keyClicks(dialog->memberReferenceField(), " ALD-9 ");
    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return panel->controller().tasks().isIdle(); }));
    EXPECT_EQ(policiesPanelDialog<StepUpDialog>(), nullptr);
    ASSERT_EQ(retail.count("POST", kPoliciesPanelList), 1);
    const RecordedRequest first = lastPost();
    EXPECT_EQ(first.json().dump(), Json({{"payer_id", "8"},
                                         {"member_reference", "ALD-9"},
                                         {"subscriber_name", nullptr},
                                         {"relationship_to_subscriber", "self"},
                                         {"coverage_starts_on", nullptr},
                                         {"coverage_ends_on", nullptr}})
                                       .dump());
    const QByteArray key = first.header("Idempotency-Key");
    EXPECT_FALSE(key.isEmpty());
    EXPECT_TRUE(shownSnack(&window).startsWith("Could not save policy: "));
    EXPECT_EQ(retail.count("GET", kPoliciesPanelList), reads); // not read again after a failure
    EXPECT_TRUE(panel->addButton()->isEnabled());

    auto *snack = window.findChild<SnackBar *>();
    ASSERT_NE(snack, nullptr);
    ASSERT_NE(snack->actionButton(), nullptr);
    EXPECT_EQ(snack->actionButton()->text(), "Retry");
    snack->actionButton()->click();
    ASSERT_TRUE(waitUntil([&] { return shownSnack(&window) == u"Policy added"_s; }));
    ASSERT_EQ(retail.count("POST", kPoliciesPanelList), 2);
    EXPECT_EQ(lastPost().header("Idempotency-Key"), key);
    EXPECT_EQ(lastPost().body, first.body);
    EXPECT_TRUE(waitUntil([&] { return retail.count("GET", kPoliciesPanelList) == reads + 1; }));
    EXPECT_FALSE(panel->isSaving());
}

TEST_F(CustomerInsurancePoliciesPanelTest, AnEditPutsTheChangesUnderThePolicysId)
{
    retail.on("PUT", kPoliciesPanelOne,
              FakeResponse::json(200, {{"data", {{"policy", {{"id", 12}}}}}}).withDelay(1s));
    open();
    ASSERT_TRUE(waitUntil([&] { return rowsShown(2); }));
    panel->editButtons().last()->click();
    CustomerInsurancePolicyDialog *dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (dialog = policiesPanelDialog<CustomerInsurancePolicyDialog>()) != nullptr;
    }));
    // The retired policy's payer is no longer offered: the first payer is.
    EXPECT_EQ(dialog->payerField()->currentText(), "Aasandha");
    EXPECT_FALSE(dialog->activeField()->isChecked());
    dialog->activeField()->setChecked(true);
    dialog->saveButton()->click();
    // One write at a time: add and edit wait while it runs.
    ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 1; }));
    EXPECT_TRUE(panel->isSaving());
    EXPECT_TRUE(panel->savingBar()->isVisible());
    EXPECT_FALSE(panel->addButton()->isEnabled());
    EXPECT_FALSE(panel->editButtons().first()->isEnabled());
    clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return shownSnack(&window) == u"Policy updated"_s; }));
    EXPECT_FALSE(panel->savingBar()->isVisible());
    EXPECT_TRUE(panel->addButton()->isEnabled());
    const QList<RecordedRequest> puts = retail.requests("PUT", kPoliciesPanelOne);
    ASSERT_EQ(puts.size(), 1);
    EXPECT_EQ(puts[0].path, u"/api/v1/customers/c-42/insurance-policies/12"_s);
    EXPECT_EQ(json::member(puts[0].json(), "is_active"), Json(true));
    EXPECT_EQ(json::member(puts[0].json(), "payer_id"), Json("7"));
    EXPECT_FALSE(puts[0].hasHeader("Idempotency-Key"));
}

} // namespace
} // namespace kelvra::test
