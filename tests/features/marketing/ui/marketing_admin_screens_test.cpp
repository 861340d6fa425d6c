// The "Discounts" and "Gift cards" tabs offscreen against the demo store on loopback: the
// search that asks once 300 ms after the last key on the fake clock, the count of every match,
// the cards' texts, the discount editor's checks and body, the gift card editor's default body,
// a debit's exact body, a disabled card enabled from its menu, and a card issued here taken by
// the till's gift card entry.

#include "features/marketing/ui/discount_codes_management_screen.h"
#include "features/marketing/ui/discount_editor_dialog.h"
#include "features/marketing/ui/gift_card_editor_dialog.h"
#include "features/marketing/ui/gift_cards_management_screen.h"
#include "features/marketing/ui/marketing_admin_widgets.h"

#include "data/repositories/gift_card_repository.h"
#include "features/marketing/state/discount_codes_management_provider.h"
#include "features/marketing/state/gift_cards_management_provider.h"
#include "features/register/ui/gift_card_dialogs.h"
#include "foundation/theme/app_theme.h"
#include "session/auth_state.h"
#include "support/demo_routes.h"
#include "support/session_restore_fixture.h"
#include "support/shown_texts.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

class MarketingAdminScreensTest : public SessionRestoreFixture {
protected:
    MarketingAdminScreensTest()
        : auth(overrideAuth(container))
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        store->set(u"auth_token"_s, u"staff-token"_s);
        StaffModel staff({.id = "4", .name = "Aisha", .role = "owner"});
        auth->set(AuthState({.status = AuthStatus::staffLoggedIn,
                             .selectedStore = StoreModel(
                                 {.id = "11", .name = "Kelvra Demo Mart", .currency = "MVR"}),
                             .staff = staff,
                             .selectedStoreBackend = StoreBackend::retail}));
        registerDemoCustomerRoutes(retail);
        registerDemoMarketingAdminRoutes(retail);
    }
    ~MarketingAdminScreensTest() override
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QDialog *>(top); dialog && dialog->isVisible())
                dialog->done(QDialog::Rejected);
        }
        discounts.reset();
        cards.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }
    template<class Screen> void showScreen(std::unique_ptr<Screen> &screen)
    {
        screen = std::make_unique<Screen>(container);
        screen->resize(900, 900);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        settle();
    }
    void settle()
    {
        ASSERT_TRUE(waitUntil([&] {
            drainEvents();
            const bool discountsIdle =
                !container.exists(discountCodesManagementProvider) ||
                (!container.notifier(discountCodesManagementProvider)->state().loading &&
                 !container.notifier(discountCodesManagementProvider)->state().saving);
            const bool cardsIdle =
                !container.exists(giftCardsManagementProvider) ||
                (!container.notifier(giftCardsManagementProvider)->state().loading &&
                 !container.notifier(giftCardsManagementProvider)->state().saving);
            return discountsIdle && cardsIdle && retail.pendingResponses() == 0;
        }));
        drainEvents();
    }
    template<typename T> T *shown()
    {
        T *found = nullptr;
        waitUntil([&] { return (found = shownTopLevel<T>()) != nullptr; }, 3s);
        return found;
    }
    static void choose(QToolButton *menu, const QString &label)
    {
        for (QAction *action : menu->menu()->actions())
            if (action->text() == label) {
                action->trigger();
                return;
            }
        ADD_FAILURE() << "no menu entry " << label.toStdString();
    }
    static QStringList menuLabels(QToolButton *menu)
    {
        QStringList labels;
        for (QAction *action : menu->menu()->actions())
            labels << action->text();
        return labels;
    }
    int rowOfCode(const QString &code)
    {
        const auto &items = container.notifier(giftCardsManagementProvider)->state().items;
        for (int i = 0; i < items.size(); ++i)
            if (items[i].code == code)
                return i;
        return -1;
    }

    std::shared_ptr<TestAuthNotifier> auth;
    std::unique_ptr<DiscountCodesManagementScreen> discounts;
    std::unique_ptr<GiftCardsManagementScreen> cards;
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST_F(MarketingAdminScreensTest, DiscountsTabSearchesOnceAfterTheLastKey)
{
    showScreen(discounts);
    EXPECT_EQ(discounts->filterBar()->countPill()->text(), u"20"_s);
    DiscountCard *first = discounts->cardAt(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->title(), u"Staff discount"_s) << "highest priority first";
    EXPECT_EQ(first->subtitle(), u"STAFF25"_s);
    EXPECT_EQ(first->status(), u"Disabled"_s);
    EXPECT_EQ(menuLabels(first->menuButton()), QStringList({"Applications", "Edit", "Delete"}));
    saveSnapshot(discounts.get(), u"discounts_tab"_s);

    retail.clearRequests();
    QTest::keyClicks(discounts->searchField(), u"sum"_s);
    EXPECT_EQ(discounts->body()->currentIndex(), 0) << "the spinner from the first letter";
    clock.advance(299ms);
    drainEvents();
    EXPECT_EQ(retail.count("GET", u"/api/v1/discounts"_s), 0);
    clock.advance(1ms);
    settle();
    ASSERT_EQ(retail.count("GET", u"/api/v1/discounts"_s), 1);
    EXPECT_EQ(retail.lastRequest().queryValue(u"search"_s), u"sum"_s);
    EXPECT_EQ(discounts->cardAt(0)->title(), u"Summer sale"_s);

    QTest::keyClicks(discounts->searchField(), u"zz"_s);
    clock.advance(300ms);
    settle();
    EXPECT_EQ(discounts->emptyMessage()->text(), u"No discount codes match your search"_s);
    EXPECT_TRUE(discounts->clearSearchButton()->isVisible());
    discounts->clearSearchButton()->click();
    clock.advance(300ms);
    settle();
    EXPECT_EQ(discounts->filterBar()->countPill()->text(), u"20"_s);
}

TEST_F(MarketingAdminScreensTest, TheCountIsTheServersTotal)
{
    Json rows = Json::array();
    for (int i = 0; i < 100; ++i)
        rows.push_back({{"id", "d-" + std::to_string(i)},
                        {"code", "C" + std::to_string(i)},
                        {"type", "fixed_amount"},
                        {"value", 5},
                        {"minimum_amount", 50},
                        {"minimum_quantity", 2},
                        {"exclusive", true},
                        {"starts_at", "2024-03-05T09:07:00"}});
    retail.onJson("GET", u"/api/v1/discounts"_s, {{"data", rows}, {"meta", {{"total", 250}}}});
    showScreen(discounts);
    EXPECT_EQ(discounts->filterBar()->countPill()->text(), u"250"_s);
    DiscountCard *card = discounts->cardAt(0);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->chipTexts(),
              QStringList({"Fixed amount", "5.00", "Code", "All products", "0 used",
                           "Min MVR 50.00", "Min qty 2", "Exclusive"}));
    EXPECT_EQ(card->window(), u"2024-03-05 09:07 to -"_s);
    saveSnapshot(discounts.get(), u"discounts_tab_250"_s);
}

TEST_F(MarketingAdminScreensTest, DiscountEditorChecksThenSendsItsBody)
{
    showScreen(discounts);
    discounts->newButton()->click();
    auto *editor = shown<DiscountEditorDialog>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), u"New discount"_s);
    editor->saveButton()->click();
    drainEvents();
    EXPECT_EQ(editor->problems(),
              QStringList({"Required for code-triggered discounts", "Enter a number"}));
    EXPECT_EQ(retail.count("POST", u"/api/v1/discounts"_s), 0);

    editor->textField(u"code"_s)->setText(u" fresh10 "_s);
    editor->textField(u"value"_s)->setText(u"10"_s);
    saveOverHost(discounts.get(), editor, u"discount_editor"_s);
    editor->saveButton()->click();
    settle();
    ASSERT_EQ(retail.count("POST", u"/api/v1/discounts"_s), 1);
    const Json body = retail.requests("POST", u"/api/v1/discounts"_s).last().json();
    EXPECT_EQ(body["code"], "FRESH10");
    EXPECT_EQ(json::dump(body["channels"]), "[]");
    EXPECT_FALSE(shownTopLevel<DiscountEditorDialog>()) << "closed after the save";
    EXPECT_EQ(discounts->filterBar()->countPill()->text(), u"21"_s);
}

TEST_F(MarketingAdminScreensTest, AnEditorsRefusalStandsUnderTheFieldsItNamesAndTheEditorStays)
{
    const Json taken = {{"message", "The given data was invalid."},
                        {"errors", {{"code", {"The code has already been taken."}}}}};
    retail.onJson("POST", u"/api/v1/discounts"_s, taken, 422);
    retail.onJson("POST", u"/api/v1/gift-cards"_s, taken, 422);

    showScreen(discounts);
    discounts->newButton()->click();
    auto *discount = shown<DiscountEditorDialog>();
    ASSERT_NE(discount, nullptr);
    discount->textField(u"code"_s)->setText(u"SPRING"_s);
    discount->textField(u"value"_s)->setText(u"10"_s);
    discount->saveButton()->click();
    settle();
    ASSERT_EQ(retail.count("POST", u"/api/v1/discounts"_s), 1);
    ASSERT_TRUE(shownTopLevel<DiscountEditorDialog>()) << "the editor stays";
    EXPECT_EQ(discount->problems(), QStringList{u"The code has already been taken."_s});
    EXPECT_EQ(discount->textField(u"code"_s)->text(), u"SPRING"_s);
    EXPECT_TRUE(discount->saveButton()->isEnabled());
    discount->reject();
    drainEvents();

    showScreen(cards);
    cards->newButton()->click();
    auto *card = shown<GiftCardEditorDialog>();
    ASSERT_NE(card, nullptr);
    card->codeField()->setText(u"SPRING"_s);
    card->saveButton()->click();
    settle();
    ASSERT_EQ(retail.count("POST", u"/api/v1/gift-cards"_s), 1);
    ASSERT_TRUE(shownTopLevel<GiftCardEditorDialog>()) << "the editor stays";
    auto *codeBox = card->findChild<MarketingField *>(u"giftCardFieldBox_code"_s);
    ASSERT_NE(codeBox, nullptr);
    EXPECT_EQ(codeBox->problem(), u"The code has already been taken."_s);
    EXPECT_EQ(card->codeField()->text(), u"SPRING"_s);
    card->reject();
    drainEvents();
}

TEST_F(MarketingAdminScreensTest, GiftCardsTabAndItsWrites)
{
    showScreen(cards);
    EXPECT_EQ(cards->filterBar()->countPill()->text(), u"15"_s);
    saveSnapshot(cards.get(), u"gift_cards_tab"_s);

    const int eur = rowOfCode(u"GIFT-4142"_s);
    ASSERT_GE(eur, 0);
    cards->list()->ensureVisible(0, 0);
    const AdminGiftCard euroCard =
        container.notifier(giftCardsManagementProvider)->state().items[eur];
    EXPECT_EQ(euroCard.currency, u"EUR"_s);

    // A disabled card offers "Enable", which posts to its enable path at once.
    const auto &items = container.notifier(giftCardsManagementProvider)->state().items;
    int disabledRow = -1;
    for (int i = 0; i < items.size(); ++i)
        if (items[i].status == u"disabled"_s)
            disabledRow = i;
    ASSERT_GE(disabledRow, 0);
    const QString disabledId = items[disabledRow].id;
    cards->toggle(items[disabledRow]);
    settle();
    EXPECT_EQ(retail.count("POST", u"/api/v1/gift-cards/"_s + disabledId + u"/enable"_s), 1);

    GiftCardCard *top = cards->cardAt(0);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(menuLabels(top->menuButton()),
              QStringList({"Transactions", "Adjust balance", "Edit", "Disable", "Delete"}));
    choose(top->menuButton(), u"Adjust balance"_s);
    auto *adjuster = shown<GiftCardAdjusterDialog>();
    ASSERT_NE(adjuster, nullptr);
    adjuster->applyButton()->click();
    drainEvents();
    EXPECT_EQ(shownSnack(adjuster), u"Enter an amount greater than zero."_s);
    adjuster->debitButton()->click();
    QTest::keyClicks(adjuster->amountField(), u"5x"_s);
    EXPECT_EQ(adjuster->amountField()->text(), u"5"_s) << "letters do not appear";
    adjuster->reasonField()->setText(u" x "_s);
    adjuster->applyButton()->click();
    settle();
    const QString path = u"/api/v1/gift-cards/"_s +
                         container.notifier(giftCardsManagementProvider)->state().items[0].id +
                         u"/adjust-balance"_s;
    ASSERT_EQ(retail.count("POST", path), 1);
    EXPECT_EQ(retail.requests("POST", path).last().body, R"({"amount":-5.0,"reason":"x"})");
}

TEST_F(MarketingAdminScreensTest, ADefaultNewGiftCardSendsItsValueAndCurrency)
{
    showScreen(cards);
    cards->newButton()->click();
    auto *editor = shown<GiftCardEditorDialog>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), u"New gift card"_s);
    EXPECT_EQ(editor->codeField()->placeholderText(), u"Auto-generated if empty"_s);
    EXPECT_EQ(editor->initialValuePrefix()->text(), u"MVR"_s);
    EXPECT_EQ(editor->customerField()->shown()->text(), u"No customer assigned"_s);
    saveOverHost(cards.get(), editor, u"gift_card_editor"_s);
    editor->saveButton()->click();
    settle();
    ASSERT_EQ(retail.count("POST", u"/api/v1/gift-cards"_s), 1);
    EXPECT_EQ(retail.requests("POST", u"/api/v1/gift-cards"_s).last().body,
              R"({"initial_value":25.0,"currency":"MVR"})");
    EXPECT_EQ(cards->filterBar()->countPill()->text(), u"16"_s);
}

// The till reads the same store's cards: one issued here is found with its balance, and
// one disabled here is refused.
TEST_F(MarketingAdminScreensTest, ACardIssuedHereIsTakenByTheTillsGiftCardEntry)
{
    registerDemoTaxRoutes(retail);
    showScreen(cards);
    cards->newButton()->click();
    auto *editor = shown<GiftCardEditorDialog>();
    ASSERT_NE(editor, nullptr);
    editor->codeField()->setText(u"SHOP-75"_s);
    editor->initialValueField()->setText(u"75"_s);
    editor->saveButton()->click();
    settle();
    ASSERT_EQ(rowOfCode(u"SHOP-75"_s), 0) << "newest first";

    const auto enter = [](GiftCardDialog &entry) {
        entry.show();
        QTest::keyClicks(entry.codeField(), u"shop-75"_s);
        entry.validateButton()->click();
        return waitUntil([&] { return !entry.controller().validating(); });
    };
    {
        GiftCardDialog entry(container.read(giftCardRepositoryProvider), u"MVR"_s, std::nullopt,
                             30.0);
        ASSERT_TRUE(enter(entry));
        EXPECT_TRUE(entry.controller().codeLocked())
            << entry.controller().error().value_or(QString()).toStdString();
        EXPECT_EQ(entry.controller().balanceLine(), u"Available Balance: MVR 75.00"_s);
        EXPECT_EQ(entry.amountField()->text(), u"30.00"_s) << "at most what is due";
        entry.done(QDialog::Rejected);
    }

    cards->toggle(container.notifier(giftCardsManagementProvider)->state().items[0]);
    settle();
    GiftCardDialog entry(container.read(giftCardRepositoryProvider), u"MVR"_s, std::nullopt, 30.0);
    ASSERT_TRUE(enter(entry));
    EXPECT_FALSE(entry.controller().codeLocked());
    EXPECT_EQ(entry.controller().error(), u"This gift card is disabled."_s);
    entry.done(QDialog::Rejected);
}

TEST_F(MarketingAdminScreensTest, PickersChooseTargetsAndTakeTheOwnerAway)
{
    registerDemoCatalogueRoutes(retail);
    showScreen(discounts);
    DiscountTargetPickerField field(container, u"product"_s,
                                    {{u"p-1"_s, u"p-1"_s, std::nullopt},
                                     {u"p-2"_s, u"p-2"_s, std::nullopt},
                                     {u"p-3"_s, u"p-3"_s, std::nullopt},
                                     {u"p-4"_s, u"p-4"_s, std::nullopt},
                                     {u"p-5"_s, u"p-5"_s, std::nullopt}},
                                    [](QList<MarketingSelectionOption>) {});
    EXPECT_EQ(field.chipTexts(), QStringList({"p-1", "p-2", "p-3", "+2"}));

    DiscountTargetPickerDialog picker(container, u"product"_s, {});
    ASSERT_TRUE(waitUntil([&] { return picker.results()->count() > 0; }));
    EXPECT_EQ(picker.useButton()->text(), u"Use 0"_s);
    for (int row = 0; row < 3; ++row)
        picker.results()->item(row)->setCheckState(Qt::Checked);
    EXPECT_EQ(picker.useButton()->text(), u"Use 3"_s);
    EXPECT_EQ(picker.selected().size(), 3);
    picker.searchField()->setText(u"no such thing at all"_s);
    picker.submitSearch();
    EXPECT_TRUE(picker.results()->isHidden()) << "the earlier answer goes while one is asked";
    ASSERT_TRUE(waitUntil([&] { return !picker.results()->isHidden(); }));
    EXPECT_EQ(picker.results()->count(), 3) << "the chosen ones stay listed first";

    // The owner taken away with "Unassign" goes as an explicit null.
    const AdminGiftCard owned = AdminGiftCard::fromJson(
        {{"id", "gc-2"}, {"code", "GIFT-4107"}, {"customer_id", "c-1"}, {"status", "active"}},
        QDateTime());
    GiftCardEditorDialog editor(container, u"MVR"_s, owned);
    EXPECT_EQ(editor.customerField()->shown()->text(), u"c-1"_s);
    editor.customerField()->clearButton()->click();
    EXPECT_EQ(editor.customerField()->shown()->text(), u"No customer assigned"_s);
    EXPECT_EQ(json::dump(editor.form().payload()), R"({"status":"active","customer_id":null})");
}
