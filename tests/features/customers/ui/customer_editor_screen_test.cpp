// The customer editor offscreen against the demo customer book on loopback: the form loads
// the server's copy and an edit puts only what changed; the checks that refuse a save before
// any approval; a protected change without the right asks for a manager (cancel sends
// nothing, approval sends its token as that request's bearer); a duplicate's message; an
// offline creation with protected fields refused with the form kept; the addresses card
// (default first, delete with the promotion line, add with the default box). Pictured wide
// and narrow.

#include "features/auth/ui/step_up_dialog.h"
#include "features/customers/ui/customer_addresses_section.h"
#include "features/customers/ui/customer_editor_screen.h"
#include "features/customers/ui/customer_editor_section_card.h"
#include "features/customers/ui/customer_tags_field.h"
#include "features/navigation/state/app_router.h"
#include "features/register/ui/address_form_dialog.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "services/connectivity_service.h"
#include "session/auth_state.h"
#include "support/demo_routes.h"
#include "support/session_restore_fixture.h"
#include "support/shown_texts.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/phone/country_chooser_sheet.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kCustomerEditorStepUp = QStringLiteral("/api/v1/auth/pos/step-up");
const QString kCustomerEditorFields = QStringLiteral("/api/v1/pos/app-config/customer-fields");

class CustomerEditorScreenTest : public SessionRestoreFixture {
protected:
    CustomerEditorScreenTest()
        : auth(overrideAuth(container))
    {
        container.overrideProvider(
            connectivityProbeProvider, [this](Ref &) -> ConnectivityService::Probe {
                return [this]() -> QCoro::Task<bool> { co_return reachable; };
            });
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        store->set(QStringLiteral("auth_token"), QStringLiteral("staff-token"));
        registerDemoCustomerRoutes(retail);
        retail.onJson("GET", kCustomerEditorFields,
                      Json{{"data",
                            {{"custom_fields",
                              {{{"key", "member_no"}, {"label", "Member no"}, {"type", "text"}},
                               {{"key", "channel"},
                                {"label", "Preferred contact"},
                                {"type", "select"},
                                {"options", {"SMS", "Email"}}}}}}}});
        retail.onJson("POST", kCustomerEditorStepUp,
                      {{"data", {{"token", "elevated-9"}, {"expires_at", "2026-12-17T09:05:00"}}}});
        signIn({u"customers:write"_qs, u"customers:credit_limit"_qs});
        router = makeAppRouter({}, {}, QStringLiteral("/backoffice/customers"));
        connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
    }
    ~CustomerEditorScreenTest() override
    {
        // The policies card reads the store's insurance switch; its answer lands on this
        // test's clock and connection, not the next test's.
        waitUntil([this] { return retail.pendingResponses() == 0; }, std::chrono::seconds(1));
        drainEvents();
        screen.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    void signIn(QStringList permissions)
    {
        auth->set(AuthState({.status = AuthStatus::staffLoggedIn,
                             .user = UserModel({.id = "u-1", .name = "Hassan"}),
                             .selectedStore = StoreModel(
                                 {.id = "11", .name = "Kelvra Demo Mart", .currency = u"MVR"_qs}),
                             .staff = StaffModel({.id = "4", .name = "Aisha", .role = "cashier"}),
                             .selectedStoreBackend = StoreBackend::retail,
                             .permissions = std::move(permissions)}));
    }

    CustomerEditorScreen *show(std::optional<QString> id, int width = 1280)
    {
        screen = std::make_unique<CustomerEditorScreen>(container, *router, id);
        screen->resize(width, 900);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        EXPECT_TRUE(waitUntil([&] { return screen->isReady() || !screen->isLoading(); }));
        drainEvents();
        return screen.get();
    }
    static QString mariyam() { return demo::customerId(1001); }

    QList<RecordedRequest> sent(const QByteArray &method, const QString &suffix)
    {
        QList<RecordedRequest> out;
        for (const RecordedRequest &request : retail.requests()) {
            if (request.method == method && request.path.endsWith(suffix))
                out << request;
        }
        return out;
    }
    QString snack() { return shownSnack(screen.get()); }
    void clickSave() { QTest::mouseClick(screen->headerSaveButton(), Qt::LeftButton); }
    StepUpDialog *approval()
    {
        StepUpDialog *dialog = nullptr;
        waitUntil([&] {
            dialog = screen->findChild<StepUpDialog *>();
            return dialog && dialog->isVisible();
        });
        return dialog;
    }
    template<typename D> D *shownDialog()
    {
        D *dialog = nullptr;
        waitUntil([&] {
            dialog = screen->findChild<D *>();
            return dialog && dialog->isVisible();
        });
        return dialog;
    }
    void tag(const QString &text)
    {
        QLineEdit *input = screen->tagsField()->input();
        input->setText(text);
        QTest::keyClick(input, Qt::Key_Return);
    }

    bool reachable = true;
    std::shared_ptr<TestAuthNotifier> auth;
    std::unique_ptr<Router> router;
    std::shared_ptr<ConnectivityService> connectivity;
    std::unique_ptr<CustomerEditorScreen> screen;

private:
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST_F(CustomerEditorScreenTest, AnEditLoadsTheServersCopyAndPutsOnlyWhatChanged)
{
    show(mariyam());
    ASSERT_TRUE(screen->isReady());
    EXPECT_EQ(screen->titleLabel()->text(), u"Edit customer"_qs);
    EXPECT_EQ(screen->firstNameField()->text(), u"Mariyam"_qs);
    EXPECT_EQ(screen->emailField()->text(), u"mariyam.shareef@example.mv"_qs);
    EXPECT_TRUE(screen->marketingSwitch()->isChecked());
    EXPECT_EQ(retail.count("GET", u"/api/v1/customers/"_qs + mariyam()), 1);
    ASSERT_TRUE(screen->customFieldsCard()->isVisible());
    EXPECT_FALSE(screen->approvalHintLabel()) << "every right held: no approval hint";
    EXPECT_FALSE(screen->stickySaveBar()->isVisible());
    EXPECT_TRUE(screen->isWide());
    saveSnapshot(screen.get(), u"customer_editor_wide"_qs);

    // A holder of every right who changes only the note sends only the note: tags and tax
    // exemption, left as they were, are not put back over a change made elsewhere.
    screen->noteField()->setPlainText(u" Pays on Fridays "_qs);
    clickSave();
    ASSERT_TRUE(waitUntil([&] { return !sent("PUT", mariyam()).isEmpty(); }));
    EXPECT_EQ(sent("PUT", mariyam()).first().json(), (Json{{"note", "Pays on Fridays"}}));
    ASSERT_TRUE(waitUntil([&] { return snack() == u"Saved Mariyam Shareef"_qs; }));
    EXPECT_EQ(router->location(), u"/backoffice/customers"_qs);

    // A cleared email stays on the server; a cleared last name is cleared.
    show(mariyam());
    screen->emailField()->clear();
    screen->lastNameField()->clear();
    clickSave();
    ASSERT_TRUE(waitUntil([&] { return sent("PUT", mariyam()).size() == 2; }));
    EXPECT_EQ(sent("PUT", mariyam()).last().json(), (Json{{"last_name", ""}}));
}

TEST_F(CustomerEditorScreenTest, SavesRefusedBeforeAnyApprovalSendNothing)
{
    signIn({u"customers:create"_qs});
    show(std::nullopt, 480);
    EXPECT_EQ(screen->titleLabel()->text(), u"New customer"_qs);
    ASSERT_TRUE(screen->stickySaveBar()->isVisible());
    EXPECT_FALSE(screen->headerSaveButton()->isVisible());
    EXPECT_EQ(screen->barSaveButton()->text(), u"Create customer"_qs);
    ASSERT_TRUE(waitUntil([&] { return screen->customFieldsCard()->isVisible(); }));
    EXPECT_EQ(screen->approvalHintLabel()->text(),
              u"Saving changes to tags, tax-exempt or credit limit will prompt a manager PIN "
              u"(or your account password) for approval."_qs);
    screen->firstNameField()->setText(u"Aisha"_qs);
    tag(u"  regular "_qs);
    saveSnapshot(screen.get(), u"customer_editor_narrow"_qs);

    const auto refused = [&](const QString &message) {
        QTest::mouseClick(screen->barSaveButton(), Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return snack() == message; })) << message.toStdString();
        drainEvents();
        EXPECT_FALSE(screen->findChild<StepUpDialog *>());
    };
    refused(u"Provide at least an email or phone."_qs);
    screen->phoneField()->setText(u"7771234"_qs);
    screen->creditLimitField()->setText(u"-1"_qs);
    refused(u"Credit limit must be a positive number."_qs);
    screen->creditLimitField()->setText(u"abc"_qs);
    refused(u"Credit limit must be a positive number."_qs);
    screen->emailField()->setText(u"aisha@example"_qs);
    QTest::mouseClick(screen->barSaveButton(), Qt::LeftButton);
    EXPECT_TRUE(screen->emailErrorLabel()->isVisible());
    EXPECT_EQ(screen->emailErrorLabel()->text(), u"Enter a valid email"_qs);
    drainEvents();
    EXPECT_EQ(retail.count("POST", u"/api/v1/customers"_qs), 0);
    EXPECT_EQ(retail.count("POST", kCustomerEditorStepUp), 0);
}

TEST_F(CustomerEditorScreenTest, AProtectedChangeWithoutTheRightGoesOnlyWithAManagersToken)
{
    signIn({u"customers:create"_qs, u"customers:credit_limit"_qs});
    show(mariyam());
    ASSERT_TRUE(screen->isReady());
    EXPECT_EQ(screen->approvalHintLabel()->text(),
              u"Saving changes to tags or tax-exempt will prompt a manager PIN (or your account "
              u"password) for approval."_qs);
    tag(u"wholesale"_qs);

    clickSave();
    StepUpDialog *dialog = approval();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"Manager approval required"_qs);
    EXPECT_EQ(dialog->reasonField()->toPlainText(), u"Edit customer Mariyam Shareef"_qs);
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !screen->findChild<StepUpDialog *>(); }));
    drainEvents();
    EXPECT_TRUE(sent("PUT", mariyam()).isEmpty()) << "cancelled: nothing sent";
    EXPECT_EQ(snack(), QString());
    EXPECT_TRUE(screen->headerSaveButton()->isEnabled());

    clickSave();
    dialog = approval();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->pinField(), u"1234"_qs);
    QTest::mouseClick(dialog->authoriseButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !sent("PUT", mariyam()).isEmpty(); }));
    const RecordedRequest put = sent("PUT", mariyam()).first();
    EXPECT_EQ(put.header("Authorization"), QByteArray("Bearer elevated-9"));
    EXPECT_EQ(put.json(), (Json{{"tags", {"vip", "wholesale"}}})) << "tax exemption unchanged";
    ASSERT_TRUE(waitUntil([&] { return snack() == u"Saved Mariyam Shareef"_qs; }));
    // The token went with that one request only: the next read is the staff member's again.
    show(mariyam());
    EXPECT_EQ(retail.lastRequest().header("Authorization"), QByteArray("Bearer staff-token"));
}

TEST_F(CustomerEditorScreenTest, ACreationShowsTheServersRefusalsAndKeepsTheForm)
{
    show(std::nullopt);
    // The demo book already holds this phone.
    screen->phoneField()->setText(u"+9607701002"_qs);
    screen->firstNameField()->setText(u"Ahmed"_qs);
    clickSave();
    ASSERT_TRUE(
        waitUntil([&] { return snack() == u"A customer with this e-mail or phone exists."_qs; }));
    EXPECT_EQ(screen->firstNameField()->text(), u"Ahmed"_qs);
    EXPECT_EQ(router->location(), u"/backoffice/customers"_qs);
    const QByteArray key = sent("POST", u"/api/v1/customers"_qs).first().header("Idempotency-Key");

    // Offline, a creation with a protected field is refused, not queued without it.
    reachable = false;
    network->change({ConnectionKind::none});
    ASSERT_TRUE(waitUntil([&] { return !connectivity->isOnline(); }));
    screen->phoneField()->setText(u"+9607709999"_qs);
    screen->taxExemptSwitch()->setChecked(true);
    clickSave();
    ASSERT_TRUE(waitUntil([&] {
        return snack() ==
               u"Failed to save: Exception: Connect to save tags, tax exemption or a credit limit."_qs;
    }));
    EXPECT_TRUE(screen->taxExemptSwitch()->isChecked());

    // Online again the creation goes under a new request id: the refusal ended the first.
    reachable = true;
    network->change({ConnectionKind::wired});
    ASSERT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
    clickSave();
    ASSERT_TRUE(waitUntil([&] { return snack().startsWith(u"Created Ahmed"_qs); }));
    EXPECT_NE(sent("POST", u"/api/v1/customers"_qs).last().header("Idempotency-Key"), key);
    EXPECT_EQ(json::member(sent("POST", u"/api/v1/customers"_qs).last().json(), "tax_exempt"),
              Json(true));
}

TEST_F(CustomerEditorScreenTest, ACreationKeepsItsRequestIdOnlyWhileItsOutcomeIsUnknown)
{
    // Each answer the server gives in turn; then the demo book answers as it does.
    QList<int> answers = {409, 503, 429, 422};
    retail.onFilter(
        "POST", u"/api/v1/customers"_qs,
        [&answers](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            if (answers.isEmpty())
                return next();
            const int status = answers.takeFirst();
            if (status == 409)
                return FakeResponse::json(409,
                                          Json{{"message", "A customer with this phone exists."},
                                               {"data", {{"duplicate_field", "phone"}}}});
            return FakeResponse::json(status, Json{{"message", "Not now"}});
        });
    show(std::nullopt);
    screen->phoneField()->setText(u"+9607705555"_qs);
    screen->firstNameField()->setText(u"Nashwa"_qs);
    // refused, unknown (5xx), put off (429), refused, created
    const bool sameAsBefore[] = {false, false, true, true, false};
    QList<QByteArray> keys;
    for (const bool same : sameAsBefore) {
        const int before = retail.count("POST", u"/api/v1/customers"_qs);
        clickSave();
        ASSERT_TRUE(waitUntil([&] {
            return retail.count("POST", u"/api/v1/customers"_qs) > before && !screen->isBusy();
        }));
        keys << sent("POST", u"/api/v1/customers"_qs).last().header("Idempotency-Key");
        if (keys.size() > 1)
            EXPECT_EQ(keys.last() == keys[keys.size() - 2], same) << keys.size();
    }
    ASSERT_TRUE(waitUntil([&] { return snack().startsWith(u"Created Nashwa"_qs); }));
    EXPECT_EQ(retail.count("POST", u"/api/v1/customers"_qs), 5);
}

TEST_F(CustomerEditorScreenTest, TheAddressesCardListsTheDefaultFirstAddsAndDeletes)
{
    const QString hassan = demo::customerId(1004);
    show(hassan);
    CustomerAddressesSection *card = screen->addressesSection();
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->rows().size(), 1);

    // A second address, made the default from the dialog's box; the phone starts filled in.
    card->addButton()->click();
    AddressFormDialog *form = shownDialog<AddressFormDialog>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->phoneField()->text(), u"+9607701004"_qs);
    ASSERT_NE(form->defaultToggle(), nullptr);
    form->address1Field()->setText(u"Lot 9"_qs);
    form->cityField()->setText(u"Hulhumale"_qs);
    form->pickCountry();
    ASSERT_TRUE(form->countryChooser()->choose(u"MV"_qs));
    form->defaultToggle()->setChecked(true);
    form->submit();
    ASSERT_TRUE(waitUntil([&] { return snack() == u"Address added"_qs; })) << snack().toStdString();
    const RecordedRequest added = sent("POST", u"/addresses"_qs).first();
    EXPECT_EQ(json::member(added.json(), "is_default"), Json(true));
    EXPECT_EQ(json::member(added.json(), "country_code"), Json("MV"));
    ASSERT_TRUE(waitUntil([&] { return card->rows().size() == 2; }));
    // The new default is listed first, though stored last.
    EXPECT_TRUE(shownTexts(card->rows()[0]).contains(u"Default"_qs));
    EXPECT_TRUE(shownTexts(card->rows()[0]).join(u"\n"_qs).contains(u"Lot 9"_qs))
        << shownTexts(card->rows()[0]).join(u"|"_qs).toStdString() << " / "
        << shownTexts(card->rows()[1]).join(u"|"_qs).toStdString();

    // The default's menu offers no "Set as default"; deleting it names the promotion.
    QMenu *menu = card->menuButtons()[0]->menu();
    QStringList items;
    for (QAction *action : menu->actions())
        items << action->text();
    EXPECT_EQ(items, (QStringList{"Edit", "Delete"}));
    menu->actions().last()->trigger();
    ConfirmDialog *question = shownDialog<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->windowTitle(), u"Delete address?"_qs);
    EXPECT_TRUE(shownTexts(question).contains(
        u"This will remove the address.\nIt is the default address \u2014 another address will "
        u"be promoted."_qs));
    question->cancelButton()->click();
    drainEvents();
    EXPECT_EQ(retail.count("DELETE", u"/api/v1/customers/:id/addresses/:addressId"_qs), 0);

    card->menuButtons()[0]->menu()->actions().last()->trigger();
    question = shownDialog<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    question->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return snack() == u"Address deleted"_qs; }));
    ASSERT_TRUE(waitUntil([&] { return card->rows().size() == 1; }));
    EXPECT_TRUE(shownTexts(card->rows()[0]).join(u"\n"_qs).contains(u"Boduthakurufaanu"_qs));
    EXPECT_TRUE(shownTexts(card->rows()[0]).contains(u"Default"_qs)) << "promoted";
}

TEST_F(CustomerEditorScreenTest, ACustomerThatCannotBeLoadedShowsWhyAndCannotBeSaved)
{
    show(u"missing-1"_qs);
    EXPECT_FALSE(screen->isReady());
    ASSERT_TRUE(screen->loadErrorLabel()->isVisible());
    EXPECT_TRUE(screen->loadErrorLabel()->text().contains(u"Customer not found."_qs))
        << screen->loadErrorLabel()->text().toStdString();
    EXPECT_EQ(screen->loadErrorLabel()->textFormat(), Qt::PlainText);
    EXPECT_FALSE(screen->headerSaveButton()->isEnabled());
    EXPECT_TRUE(screen->headerCancelButton()->isEnabled());
    EXPECT_EQ(retail.count("GET", kCustomerEditorFields), 0);
}

TEST_F(CustomerEditorScreenTest, AnAddressWriteKeepsSaveAndTheCardsActionsDisabledUntilItEnds)
{
    const QString hassan = demo::customerId(1004);
    show(hassan);
    CustomerAddressesSection *card = screen->addressesSection();
    ASSERT_NE(card, nullptr);
    card->addButton()->click();
    AddressFormDialog *form = shownDialog<AddressFormDialog>();
    ASSERT_NE(form, nullptr);
    form->address1Field()->setText(u"Lot 9"_qs);
    form->cityField()->setText(u"Hulhumale"_qs);
    form->pickCountry();
    ASSERT_TRUE(form->countryChooser()->choose(u"MV"_qs));
    form->submit();
    ASSERT_TRUE(waitUntil([&] { return snack() == u"Address added"_qs; }));
    ASSERT_TRUE(waitUntil([&] { return card->menuButtons().size() == 2; }));

    // An answer held back until the clock moves.
    retail.on("POST", u"/api/v1/customers/:id/addresses/:addressId/set-default"_qs,
              FakeResponse::json(200, Json{{"data", Json::object()}}).withDelay(1s));
    QMenu *menu = card->menuButtons()[1]->menu();
    QStringList items;
    for (QAction *action : menu->actions())
        items << action->text();
    ASSERT_EQ(items, (QStringList{"Edit", "Set as default", "Delete"}));
    menu->actions()[1]->trigger();
    ASSERT_TRUE(waitUntil([&] { return card->isBusy(); }));
    EXPECT_FALSE(screen->headerSaveButton()->isEnabled());
    EXPECT_FALSE(card->addButton()->isEnabled());
    EXPECT_FALSE(card->menuButtons()[0]->isEnabled());
    ASSERT_TRUE(waitUntil([&] {
        return retail.count("POST", u"/api/v1/customers/:id/addresses/:addressId/set-default"_qs) ==
               1;
    }));
    drainEvents();
    clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return snack() == u"Default address updated"_qs; }))
        << snack().toStdString();
    EXPECT_TRUE(screen->headerSaveButton()->isEnabled());
    EXPECT_TRUE(card->addButton()->isEnabled());
}
