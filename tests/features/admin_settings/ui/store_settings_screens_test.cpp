// The store and commerce sections of the administration panel, offscreen against the demo
// backend (Kelvra Demo Mart): the general section's brand images, slug field and generic form,
// fields kept while typing, a refused whole number, the searchable select, the custom-field
// editors, the payment methods with their masked secrets and webhook addresses, and the
// redirects with their editor.

#include "features/admin_settings/ui/admin_settings_panel.h"

#include "features/admin_settings/state/admin_settings_panel_controller.h"
#include "features/admin_settings/state/storefront_setup_step_provider.h"
#include "features/admin_settings/ui/settings_form.h"
#include "features/admin_settings/ui/store_settings_panels.h"
#include "features/admin_settings/ui/storefront_setup_panel.h"
#include "features/admin_settings/ui/tax_settings_panels.h"
#include "features/auth/ui/step_up_dialog.h"
#include "foundation/config/env_config.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/session_restore_fixture.h"
#include "support/staff_session.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/file_picker.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScroller>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Answers each pick with the next file of the test's.
class ListedFilePicker : public FilePicker {
public:
    QList<PickedFile> files;
    QList<QStringList> asked;
    QCoro::Task<std::optional<PickedFile>> pickFile(QWidget *, QString,
                                                    QStringList extensions) override
    {
        asked << extensions;
        if (files.isEmpty())
            co_return std::nullopt;
        co_return files.takeFirst();
    }
    QCoro::Task<std::optional<QDate>> pickDate(QWidget *, QDate, QDate, QDate) override
    {
        co_return std::nullopt;
    }
};

class StoreSettingsScreensTest : public SessionRestoreFixture {
protected:
    StoreSettingsScreensTest()
    {
        registerDemoRetailRoutes(retail);
        // The owner's own token: it holds the writes, so a Save goes without the step-up dialog.
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11"_s);
        store->set(QString(StorageKeys::storeId), u"11"_s);
        session =
            overrideAuth(container, staffSession(u"11"_s, u"501"_s,
                                                 {u"settings:write"_s, u"redirects:write"_s}));
        applyTheme(*qApp, AppTheme::light());
    }
    void TearDown() override
    {
        panel.reset();
        setFilePickerForTests(nullptr);
        SessionRestoreFixture::TearDown();
    }

    AdminSettingsPanel &open(AdminSettingsSection section, int width = 1200)
    {
        panel = std::make_unique<AdminSettingsPanel>(container, section);
        panel->resize(width, 1000);
        panel->show();
        settle();
        return *panel;
    }
    void settle()
    {
        EXPECT_TRUE(waitUntil([this] {
            return !panel->controller().state().loading && !panel->controller().state().busy;
        }));
        drainEvents();
    }
    template<typename W> W *child(const QString &name) const { return panel->findChild<W *>(name); }
    template<typename W> W *fieldEditor(const QString &path) const
    {
        QWidget *field = panel->settingsForm() ? panel->settingsForm()->fieldAt(path) : nullptr;
        return field ? field->findChild<W *>(u"settingsFieldEditor"_s) : nullptr;
    }
    void save()
    {
        QTest::mouseClick(child<QPushButton>(u"adminSettingsSave"_s), Qt::LeftButton);
        settle();
    }
    QString errorText() const
    {
        const auto *label = child<QLabel>(u"adminSettingsErrorText"_s);
        return label && label->isVisible() ? label->text() : QString();
    }
    template<typename D> D *openDialog()
    {
        D *dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            dialog = panel->findChild<D *>();
            return dialog && dialog->isVisible();
        }));
        return dialog;
    }

    std::shared_ptr<TestAuthNotifier> session;
    std::unique_ptr<AdminSettingsPanel> panel;
};

} // namespace

TEST_F(StoreSettingsScreensTest, TheGeneralSectionShowsItsImagesSlugAndForm)
{
    EXPECT_TRUE(BuiltScreens::ofThisBuild().contains(u"AdminSettingsScreen"_s));
    open(AdminSettingsSection::general);
    EXPECT_TRUE(child<QLabel>(u"brandAssetURL"_s)->text().endsWith(u"/logo.png"_s));
    auto *slug = child<QLineEdit>(u"slugEditor"_s);
    ASSERT_NE(slug, nullptr);
    EXPECT_EQ(slug->text(), u"demo-mart"_s);
    EXPECT_EQ(child<QLabel>(u"slugStatus"_s)->text(), u"Current slug."_s);
    EXPECT_EQ(child<QLabel>(u"slugAddress"_s)->text(),
              u"demo-mart."_s + EnvConfig::current().storefrontDomain);
    EXPECT_FALSE(child<QPushButton>(u"slugCheck"_s)->isEnabled());
    // The form leaves out what has its own controls; "is_active" comes first.
    SettingsForm *form = panel->settingsForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->fieldAt(u"slug"_s), nullptr);
    EXPECT_EQ(form->fieldAt(u"logo_url"_s), nullptr);
    QWidget *status = form->fieldAt(u"is_active"_s);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->findChild<QLabel *>(u"settingsStatusText"_s)->text(), u"Store is active"_s);
    EXPECT_FALSE(saveSnapshot(panel.get(), u"admin_settings_general"_s).isEmpty());

    // A new slug is checked after the pause, then saved.
    slug->setFocus();
    QTest::keyClicks(slug, u"-2"_s);
    EXPECT_EQ(panel->controller().slugState().current, u"demo-mart-2"_s);
    clock.advance(450ms);
    ASSERT_TRUE(
        waitUntil([&] { return child<QLabel>(u"slugStatus"_s)->text() == u"Available."_s; }));
    EXPECT_EQ(retail.count("GET", u"/api/v1/check-slug"_s), 1);
    EXPECT_EQ(retail.requests("GET", u"/api/v1/check-slug"_s).front().queryValue(u"slug"_s),
              u"demo-mart-2"_s);
    EXPECT_FALSE(saveSnapshot(panel.get(), u"admin_settings_general_slug"_s).isEmpty());
    save();
    EXPECT_EQ(errorText(), QString());
    ASSERT_EQ(retail.count("PUT", u"/api/v1/settings/general"_s), 1);
    EXPECT_EQ(fieldOf(retail.lastRequest().json(), "slug"), Json("demo-mart-2"));
}

TEST_F(StoreSettingsScreensTest, APickedFaviconWaitsForTheSaveAndAnOversizedOneIsRefused)
{
    QTemporaryDir folder;
    const QString icon = folder.filePath(u"icon.png"_s);
    {
        QFile file(icon);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("PNGBYTES");
    }
    auto picker = std::make_shared<ListedFilePicker>();
    picker->files = {PickedFile{icon, u"big.png"_s, kBrandAssetMaxBytes + 1},
                     PickedFile{icon, u"icon.png"_s, 8}};
    setFilePickerForTests(picker);
    open(AdminSettingsSection::general);
    const auto choose = [this](const QString &tile) {
        auto *box = panel->findChild<QWidget *>(u"brandAssetTile:"_s + tile);
        QTest::mouseClick(box->findChild<QToolButton *>(u"brandAssetChoose"_s), Qt::LeftButton);
    };
    choose(u"Favicon"_s);
    ASSERT_TRUE(waitUntil([&] { return errorText() == u"big.png is larger than 5 MB."_s; }));
    choose(u"Favicon"_s);
    ASSERT_TRUE(waitUntil([&] { return panel->controller().state().pendingFavicon.has_value(); }));
    drainEvents();
    EXPECT_EQ(picker->asked.back(),
              (QStringList{u"ico"_s, u"png"_s, u"jpg"_s, u"jpeg"_s, u"svg"_s}));
    EXPECT_EQ(child<QLabel>(u"brandAssetSelected"_s)->text(), u"icon.png"_s);
    EXPECT_EQ(retail.count("PUT", u"/api/v1/settings/general"_s), 0);
    save();
    ASSERT_EQ(retail.count("PUT", u"/api/v1/settings/general"_s), 1);
    const RecordedRequest sent = retail.lastRequest();
    EXPECT_TRUE(sent.body.contains("name=\"favicon\"; filename=\"icon.png\""));
    EXPECT_FALSE(sent.body.contains("name=\"logo\""));
}

TEST_F(StoreSettingsScreensTest, AFieldBeingTypedInStaysAndADeepEditSendsTheWholeDocument)
{
    open(AdminSettingsSection::checkout);
    auto *label = fieldEditor<QLineEdit>(u"order_note_label"_s);
    ASSERT_NE(label, nullptr);
    label->setFocus();
    QTest::keyClicks(label, u" please"_s);
    drainEvents();
    EXPECT_EQ(fieldEditor<QLineEdit>(u"order_note_label"_s), label) << "made once, kept";
    EXPECT_EQ(label->text(), u"Delivery instructions please"_s);
    EXPECT_EQ(fieldOf(panel->controller().state().sectionData, "order_note_label"),
              Json("Delivery instructions please"));

    // A nested select: its option set in place, the whole document sent in its order.
    QWidget *email = panel->settingsForm()->fieldAt(u"checkout_fields.email"_s);
    ASSERT_NE(email, nullptr);
    QTest::mouseClick(email->findChild<QPushButton *>(u"settingsSelectBox"_s), Qt::LeftButton);
    auto *dialog = openDialog<SearchableSelectDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->list()->itemClicked(dialog->list()->item(1)); // "Optional"
    ASSERT_TRUE(waitUntil([&] { return !dialog || !dialog->isVisible(); }));
    drainEvents();
    EXPECT_EQ(email->findChild<QPushButton *>(u"settingsSelectBox"_s)->text(), u"Optional"_s);
    save();
    ASSERT_EQ(retail.count("PUT", u"/api/v1/settings/checkout"_s), 1);
    const Json sent = retail.lastRequest().json();
    QStringList keys;
    for (const auto &[key, value] : sent.items())
        keys << QString::fromStdString(key);
    EXPECT_EQ(keys, (QStringList{u"checkout_fields"_s, u"show_order_note"_s, u"order_note_label"_s,
                                 u"order_custom_fields"_s}));
    EXPECT_EQ(fieldOf(fieldOf(sent, "checkout_fields"), "email"), Json("optional"));
    EXPECT_EQ(fieldOf(fieldOf(sent, "checkout_fields"), "default_country"), Json("MV"));
}

TEST_F(StoreSettingsScreensTest, AWholeNumberEditedIntoADecimalHoldsTheSaveBack)
{
    open(AdminSettingsSection::orders);
    auto *days = fieldEditor<QLineEdit>(u"auto_archive_days"_s);
    ASSERT_NE(days, nullptr);
    days->setFocus();
    days->selectAll();
    QTest::keyClicks(days, u"1.5x"_s);
    EXPECT_EQ(days->text(), u"1.5"_s) << "a numeric field takes digits, '.' and '-' only";
    auto *error = panel->settingsForm()
                      ->fieldAt(u"auto_archive_days"_s)
                      ->findChild<QLabel *>(u"settingsFieldError"_s);
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->text(), u"Enter a whole number."_s);
    // The last whole number typed on the way stays; "1.5" is not passed on.
    EXPECT_EQ(fieldOf(panel->controller().state().sectionData, "auto_archive_days"), Json(1));
    save();
    EXPECT_EQ(errorText(), u"Enter a whole number."_s);
    EXPECT_EQ(retail.count("PUT", u"/api/v1/settings/orders"_s), 0);

    days->setFocus();
    days->selectAll();
    QTest::keyClicks(days, u"45"_s);
    EXPECT_FALSE(error->isVisible());
    save();
    ASSERT_EQ(retail.count("PUT", u"/api/v1/settings/orders"_s), 1);
    EXPECT_EQ(fieldOf(retail.lastRequest().json(), "auto_archive_days"), Json(45));
}

TEST_F(StoreSettingsScreensTest, TheSelectDialogSearchesAndKeepsAStoredValue)
{
    open(AdminSettingsSection::general);
    panel->controller().mergeIntoSection(Json{
        {"timezone", "Asia/Kathmandu"},
        {"currency", ""},
        {"extra_eight", Json::parse(R"({"a":1,"b":2,"c":3,"d":4,"e":5,"f":6,"g":7,"h":8})")},
        {"extra_nine", Json::parse(R"({"a":1,"b":2,"c":3,"d":4,"e":5,"f":6,"g":7,"h":8,"i":9})")}});
    drainEvents();
    SettingsForm *form = panel->settingsForm();
    EXPECT_TRUE(form->fieldAt(u"extra_eight"_s)
                    ->findChild<QToolButton *>(u"settingsGroupHeader"_s)
                    ->isChecked());
    EXPECT_FALSE(form->fieldAt(u"extra_nine"_s)
                     ->findChild<QToolButton *>(u"settingsGroupHeader"_s)
                     ->isChecked());
    EXPECT_EQ(
        form->fieldAt(u"currency"_s)->findChild<QPushButton *>(u"settingsSelectBox"_s)->text(),
        u"Select Currency"_s);

    QWidget *zone = form->fieldAt(u"timezone"_s);
    QTest::mouseClick(zone->findChild<QPushButton *>(u"settingsSelectBox"_s), Qt::LeftButton);
    auto *dialog = openDialog<SearchableSelectDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"Select Timezone"_s);
    ASSERT_EQ(dialog->list()->count(), 36);
    EXPECT_EQ(dialog->list()->item(0)->text(), u"Asia/Kathmandu\nCurrent value"_s);
    QTest::keyClicks(dialog->search(), u"japan"_s);
    ASSERT_EQ(dialog->list()->count(), 1);
    EXPECT_EQ(dialog->list()->item(0)->text(), u"Asia/Tokyo\nJapan"_s);
    dialog->search()->setText(u"atlantis"_s);
    EXPECT_TRUE(dialog->findChild<QLabel *>(u"searchableSelectNone"_s)->isVisible());
    dialog->search()->setText(u"tokyo"_s);
    dialog->list()->itemClicked(dialog->list()->item(0));
    ASSERT_TRUE(waitUntil([&] {
        return fieldOf(panel->controller().state().sectionData, "timezone") == Json("Asia/Tokyo");
    }));
}

TEST_F(StoreSettingsScreensTest, CustomFieldsAreAddedWithADerivedKeyAndADuplicateIsRefused)
{
    open(AdminSettingsSection::checkout);
    QWidget *order = panel->settingsForm()->fieldAt(u"order_custom_fields"_s);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->findChildren<QWidget *>(u"settingsCustomFieldTile"_s).size(), 1);

    const auto add = [&](const QString &label) {
        QTest::mouseClick(order->findChild<QPushButton *>(u"settingsCustomFieldAdd"_s),
                          Qt::LeftButton);
        auto *dialog = openDialog<CustomFieldDialog>();
        dialog->labelField()->setText(label);
        return dialog;
    };
    CustomFieldDialog *dialog = add(u"Gift message"_s);
    EXPECT_EQ(dialog->windowTitle(), u"Add Custom Field"_s);
    EXPECT_EQ(dialog->keyField()->text(), u"gift_message"_s);
    QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible()) << "a key already in the list is refused";
    EXPECT_EQ(dialog->keyError()->text(), u"A field with this key already exists."_s);
    dialog->reject();
    drainEvents();

    dialog = add(u"Delivery Note"_s);
    EXPECT_EQ(dialog->keyField()->text(), u"delivery_note"_s);
    dialog->keyField()->setFocus();
    QTest::keyClicks(dialog->keyField(), u"X 2"_s);
    EXPECT_EQ(dialog->keyField()->text(), u"delivery_note2"_s) << "capitals and blanks are dropped";
    QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return fieldOf(panel->controller().state().sectionData, "order_custom_fields").size() == 2;
    }));
    drainEvents();
    EXPECT_EQ(order->findChildren<QWidget *>(u"settingsCustomFieldTile"_s).size(), 2);
    const Json added = fieldOf(panel->controller().state().sectionData, "order_custom_fields")[1];
    EXPECT_EQ(fieldOf(added, "key"), Json("delivery_note2"));
    EXPECT_EQ(fieldOf(added, "show_on_checkout"), Json(true));

    // The customer fields' own section sends only its list.
    open(AdminSettingsSection::customerFields);
    QWidget *customer = panel->settingsForm()->fieldAt(u"customer_custom_fields"_s);
    ASSERT_NE(customer, nullptr);
    QTest::mouseClick(customer->findChild<QToolButton *>(u"settingsCustomFieldRemove"_s),
                      Qt::LeftButton);
    drainEvents();
    save();
    ASSERT_EQ(retail.count("PUT", u"/api/v1/settings/checkout"_s), 1);
    EXPECT_EQ(retail.lastRequest().json(), (Json{{"customer_custom_fields", Json::array()}}));
}

TEST_F(StoreSettingsScreensTest, PaymentSecretsAreMaskedAndTheWebhookNeedsAPlainSlug)
{
    open(AdminSettingsSection::payment);
    const QStringList secrets{u"payment:stripe.secret_key"_s, u"payment:stripe.webhook_secret"_s,
                              u"payment:bml_connect.api_key"_s};
    for (const QString &name : secrets) {
        auto *field = panel->findChild<QWidget *>(name);
        ASSERT_NE(field, nullptr) << name.toStdString();
        auto *line = field->findChild<QLineEdit *>();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->echoMode(), QLineEdit::Password);
        EXPECT_EQ(line->contextMenuPolicy(), Qt::NoContextMenu);
        EXPECT_FALSE(line->dragEnabled());
        QGuiApplication::clipboard()->setText(u"before"_s);
        line->setFocus();
        line->selectAll();
        QTest::keySequence(line, QKeySequence::Copy);
        QTest::keySequence(line, QKeySequence::Cut);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), u"before"_s) << name.toStdString();
    }
    QStringList webhooks;
    for (QLabel *url : panel->findChildren<QLabel *>(u"webhookUrl"_s))
        webhooks << url->text();
    EXPECT_EQ(webhooks, (QStringList{u"Select a store to view webhook URL"_s,
                                     u"Select a store to view webhook URL"_s}));

    const QString domain = EnvConfig::current().storefrontDomain;
    const auto withStoreSlug = [&](const QString &slug) {
        AuthState base = staffSession(u"11"_s, u"501"_s, {u"settings:write"_s});
        session->set(AuthState({.status = AuthStatus::staffLoggedIn,
                                .selectedStore = StoreModel(
                                    {.id = u"11"_s, .name = u"Kelvra Demo Mart"_s, .slug = slug}),
                                .staff = base.staff(),
                                .selectedStoreBackend = StoreBackend::retail,
                                .permissions = base.permissions()}));
        open(AdminSettingsSection::payment);
        QStringList out;
        for (QLabel *url : panel->findChildren<QLabel *>(u"webhookUrl"_s))
            out << url->text();
        return out;
    };
    EXPECT_EQ(withStoreSlug(u" shop1 "_s),
              (QStringList{u"https://shop1."_s + domain + u"/webhooks/stripe"_s,
                           u"https://shop1."_s + domain + u"/webhooks/bml"_s}));
    EXPECT_EQ(withStoreSlug(u"shop.evil/x"_s),
              (QStringList{u"Select a store to view webhook URL"_s,
                           u"Select a store to view webhook URL"_s}));
    withStoreSlug(u"demo-mart"_s);
    EXPECT_EQ(panel->findChildren<QWidget *>(u"bankAccountTile"_s).size(), 2);
    EXPECT_FALSE(saveSnapshot(panel.get(), u"admin_settings_payment"_s).isEmpty());

    QTest::mouseClick(child<QPushButton>(u"bankAccountAdd"_s), Qt::LeftButton);
    drainEvents();
    const QList<QWidget *> tiles = panel->findChildren<QWidget *>(u"bankAccountTile"_s);
    ASSERT_EQ(tiles.size(), 3);
    EXPECT_EQ(tiles[2]->findChild<QLabel *>(u"bankAccountHeading"_s)->text(), u"Bank Account"_s);
    auto *bankName = tiles[2]->findChild<QLineEdit *>();
    bankName->setFocus();
    QTest::keyClicks(bankName, u"BML"_s);
    EXPECT_EQ(tiles[2]->findChild<QLabel *>(u"bankAccountHeading"_s)->text(), u"BML"_s);
    const Json accounts =
        fieldOf(fieldOf(panel->controller().state().sectionData, "bank_transfer"), "accounts");
    ASSERT_EQ(accounts.size(), 3u);
    EXPECT_EQ(fieldOf(accounts[2], "currency"), Json("MVR"));
    EXPECT_EQ(fieldOf(accounts[2], "bank_name"), Json("BML"));
    EXPECT_EQ(fieldOf(accounts[0], "bank_name"), Json("Bank of Maldives")) << "the others kept";
    save();
    EXPECT_EQ(errorText(), QString());
    EXPECT_EQ(retail.count("PUT", u"/api/v1/settings/payment"_s), 1);
}

TEST_F(StoreSettingsScreensTest, TheRedirectsShowTheirFirstPageAndACreateIsPostedOnce)
{
    open(AdminSettingsSection::redirects);
    EXPECT_EQ(child<QLabel>(u"redirectsCount"_s)->text(), u"1-25 of 40"_s);
    EXPECT_EQ(panel->findChildren<QWidget *>(u"redirectTile"_s).size(), 25);
    EXPECT_FALSE(saveSnapshot(panel.get(), u"admin_settings_redirects"_s).isEmpty());

    QTest::mouseClick(child<QPushButton>(u"redirectsAdd"_s), Qt::LeftButton);
    auto *dialog = openDialog<RedirectEditorDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->createButton()->isEnabled());
    dialog->oldPath()->setText(u"  /old-kettle "_s);
    dialog->newPath()->setText(u"   "_s);
    EXPECT_FALSE(dialog->createButton()->isEnabled());
    dialog->newPath()->setText(u"/products/kettle"_s);
    dialog->setType(u"temporary"_s);
    QTest::mouseClick(dialog->createButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return retail.count("POST", u"/api/v1/redirects"_s) == 1; }));
    settle();
    const QList<RecordedRequest> posts = retail.requests("POST", u"/api/v1/redirects"_s);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts.front().json(), (Json{{"old_path", "/old-kettle"},
                                          {"new_path", "/products/kettle"},
                                          {"redirect_type", "temporary"},
                                          {"is_active", true}}));
    EXPECT_FALSE(posts.front().header("idempotency-key").isEmpty());
    ASSERT_TRUE(
        waitUntil([&] { return child<QLabel>(u"redirectsCount"_s)->text() == u"1-25 of 41"_s; }));
    EXPECT_EQ(panel->findChildren<QLabel *>(u"redirectCode"_s).front()->text(), u"302"_s);
}

TEST_F(StoreSettingsScreensTest, TheDeliveryLogDragsSidewaysByTouch)
{
    open(AdminSettingsSection::notificationLogs);
    auto *table = panel->findChild<QTableWidget *>();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(QScroller::hasScroller(table->viewport()));
}

TEST(BrandPreviewAddress, OnlyHttpsOrThisMachineInADevelopmentBuildIsFetched)
{
    const struct {
        const char *url;
        bool released;
        bool development;
    } cases[] = {
        {"https://cdn.example.com/logo.png", true, true},
        {"http://cdn.example.com/logo.png", false, false},
        {"http://127.0.0.1:8080/logo.png", false, true},
        {"http://localhost/logo.png", false, true},
        {"file:///etc/passwd", false, false},
        {"ftp://cdn.example.com/logo.png", false, false},
        {"brand/11/logo.png", false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(brandPreviewFetchable(QString::fromUtf8(c.url), false), c.released) << c.url;
        EXPECT_EQ(brandPreviewFetchable(QString::fromUtf8(c.url), true), c.development) << c.url;
    }
}

// The demo's road: the manager (PIN 1111) lacks "settings:write", so the general save asks for
// an approval first and goes with the approval's own token.
TEST_F(StoreSettingsScreensTest, TheManagersSaveIsApprovedByPinFirst)
{
    store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11.501"_s);
    session->set(staffSession(u"11"_s, u"501"_s, {}));
    open(AdminSettingsSection::general);
    auto *slug = child<QLineEdit>(u"slugEditor"_s);
    slug->setFocus();
    QTest::keyClicks(slug, u"-2"_s);
    clock.advance(450ms);
    ASSERT_TRUE(
        waitUntil([&] { return child<QLabel>(u"slugStatus"_s)->text() == u"Available."_s; }));

    QTest::mouseClick(child<QPushButton>(u"adminSettingsSave"_s), Qt::LeftButton);
    StepUpDialog *approval = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<StepUpDialog *>(top); dialog && dialog->isVisible())
                approval = dialog;
        }
        return approval != nullptr;
    }));
    EXPECT_EQ(approval->windowTitle(), u"General Settings confirmation"_s);
    EXPECT_EQ(retail.count("PUT", u"/api/v1/settings/general"_s), 0) << "asked before sending";
    QTest::mouseClick(approval->managerModeButton(), Qt::LeftButton);
    approval->pinField()->setText(QString::fromLatin1(demo::kRetailManagerPin));
    QTest::mouseClick(approval->authoriseButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return retail.count("PUT", u"/api/v1/settings/general"_s) == 1; }));
    settle();
    const RecordedRequest sent = retail.lastRequest();
    EXPECT_NE(sent.header("authorization"), "Bearer demo-retail.1001.11.501");
    EXPECT_EQ(fieldOf(sent.json(), "slug"), Json("demo-mart-2"));
    EXPECT_EQ(errorText(), QString());
    EXPECT_EQ(fieldOf(panel->controller().state().sectionData, "slug"), Json("demo-mart-2"));
}

TEST_F(StoreSettingsScreensTest, BadInputIsToldBesideItsFieldAndNothingIsSent)
{
    // The rate writes are held too: a rate that passed would go out at once.
    session->set(staffSession(u"11"_s, u"501"_s,
                              {u"settings:write"_s, u"redirects:write"_s, u"tax:write"_s}));
    const auto typeInto = [](QLineEdit *edit, const QString &text) {
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, text);
    };
    // The message a visible line under a field shows; none without one.
    const auto shownIn = [](QWidget *parent, const QString &name) -> std::optional<QString> {
        if (!parent)
            return std::nullopt;
        for (QLabel *label : parent->findChildren<QLabel *>(name)) {
            if (label->isVisible())
                return label->text();
        }
        return std::nullopt;
    };
    // The wizard opened at the page of the field: moving there by Continue would save.
    const auto wizard = [&](bool storePage, const char *key, const char *text) {
        return [&, storePage, key, text]() -> std::optional<QString> {
            open(AdminSettingsSection::storefront);
            auto *shown = panel->findChild<StorefrontSetupPanel *>();
            if (!shown)
                return std::nullopt;
            setStorefrontSetupStep(container, shown->form().progressKey(), storePage ? 0 : 2);
            open(AdminSettingsSection::storefront);
            typeInto(child<QLineEdit>(u"storefrontField_"_s + QString::fromLatin1(key)),
                     QString::fromUtf8(text));
            QTest::mouseClick(child<QPushButton>(u"storefrontSetupContinue"_s), Qt::LeftButton);
            settle();
            return shownIn(panel.get(), u"storefrontFieldError_"_s + QString::fromLatin1(key));
        };
    };
    struct Case {
        const char *name;
        std::function<std::optional<QString>()> enter; // opens, types, asks to save; the message
        const char *message;
    };
    const Case cases[] = {
        {"an empty store name",
         [&]() -> std::optional<QString> {
             open(AdminSettingsSection::general);
             typeInto(fieldEditor<QLineEdit>(u"name"_s), QString());
             save();
             QWidget *field = panel->settingsForm()->fieldAt(u"name"_s);
             return shownIn(field, u"settingsFieldError"_s);
         },
         "Store name is required."},
        {"a tax rate below 0",
         [&]() -> std::optional<QString> {
             open(AdminSettingsSection::tax);
             QTest::mouseClick(child<QPushButton>(u"taxRateCreate"_s), Qt::LeftButton);
             auto *editor = openDialog<TaxRateEditorDialog>();
             if (!editor)
                 return std::nullopt;
             typeInto(editor->nameField(), u"GST"_s);
             typeInto(editor->rateField(), u"-5"_s);
             QTest::mouseClick(editor->submitButton(), Qt::LeftButton);
             drainEvents();
             const std::optional<QString> shown = shownIn(editor, u"dialogFieldError"_s);
             editor->reject();
             drainEvents();
             return shown;
         },
         "Enter a rate of 0 or more."},
        {"an empty store name in the launch wizard", wizard(true, "name", ""),
         "Store name is required."},
        {"a colour with a G", wizard(false, "primary_color", "#12345G"),
         "Enter a colour as # and six hex digits, e.g. #1f2937."},
        {"a script as a social link", wizard(false, "instagram", "javascript:alert(1)"),
         "Enter a store path such as /products or a web address such as https://example.com."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        retail.clearRequests();
        EXPECT_EQ(c.enter(), QString::fromUtf8(c.message)) << "a message beside the field";
        for (const RecordedRequest &request : retail.requests())
            EXPECT_EQ(request.method, "GET") << request.path.toStdString();
    }
}
