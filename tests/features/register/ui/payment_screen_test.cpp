// The checkout screen off screen over a real container: the layouts at 900 and 899 px, the
// order card's rows, the empty cart, the tender column's methods, amount field, quick amounts,
// reference field, legs and action buttons, and the keys.

#include "features/register/ui/payment_screen.h"

#include "features/cart/state/cart_provider.h"
#include "features/customer_display/state/customer_display_provider.h"
#include "features/customer_display/ui/customer_display_app.h"
#include "features/customer_display/ui/customer_display_screen.h"
#include "features/navigation/state/app_router.h"
#include "features/register/state/checkout_model.h"
#include "features/register/ui/cart_panel.h"
#include "features/register/ui/checkout_sheet_fixture.h"
#include "features/register/ui/payment_figures.h"
#include "features/register/ui/payment_order_card.h"
#include "features/register/ui/payment_tender_column.h"
#include "features/register/ui/sale_outcome_dialog.h"
#include "features/register/ui/sale_submission_ui.h"
#include "features/sessions/state/session_provider.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "foundation/theme/material_palette.h"
#include "foundation/utils/async/background_task.h"
#include "foundation/utils/card_number.h"
#include "foundation/utils/clock_provider.h"
#include "services/connectivity_service.h"
#include "services/multi_window/customer_display_window_service.h"
#include "services/multi_window/multi_window_facility.h"
#include "session/entries/order_custom_fields_provider.h"
#include "storage/secure_storage_provider.h"
#include "support/display_window_fakes.h"
#include "support/recorded_request.h"
#include "support/rendered_contrast.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/fitted_text.h"
#include "ui_common/product_image_viewer.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class PaymentScreenTest : public CheckoutSheetFixture {
protected:
    void SetUp() override
    {
        // The till's order fields come from the loopback backend, none defined.
        container.overrideProvider(envConfigProvider, [this](Ref &) {
            EnvConfig config;
            config.apiBaseUrl = backend.baseUrl().toString();
            return config;
        });
        container.overrideProvider(clockProvider, [this](Ref &) -> Clock * { return &clock; });
        container.overrideProvider(secureStorageProvider, [this](Ref &) { return storage; });
        CheckoutSheetFixture::SetUp();
        backend.onJson("GET", QStringLiteral("/api/v1/pos/app-config/order-fields"),
                       Json{{"data", {{"custom_fields", Json::array()}}}});
        router = makeAppRouter({}, {}, QStringLiteral("/payment"));
    }
    void TearDown() override
    {
        screen.reset();
        // A recorded sale's receipt print runs on its own; it ends while the container lives.
        EXPECT_TRUE(
            waitUntil([] { return runningBackgroundTasks() == 0; }, std::chrono::seconds(2)));
        CheckoutSheetFixture::TearDown();
    }

    // The till's open session and the server's booking of the sale as order `number`.
    void answerAnOpenSessionAndTheSale(int number)
    {
        backend.onJson("GET", QStringLiteral("/api/v1/pos/sessions/current"),
                       Json{{"data",
                             {{"id", "S1"},
                              {"opening_balance", "100.00"},
                              {"current_balance", "100.00"},
                              {"status", "open"}}}});
        const std::string id = "5d1f0c2e-7a3b-4c9d-8e1f-00000000" + std::to_string(number);
        backend.onJson("POST", QStringLiteral("/api/v1/orders"),
                       Json{{"data",
                             {{"id", id},
                              {"order_number", number},
                              {"order_name", "#" + std::to_string(number)},
                              {"financial_status", "paid"},
                              {"currency", "MVR"},
                              {"line_items", Json::array()}}}},
                       201);
    }
    void addLine(double price, std::int64_t quantity = 1,
                 const QString &title = QStringLiteral("Linen shirt"))
    {
        cart()->addCustomItem(std::nullopt, quantity, false, std::nullopt, false,
                              Money::fromReal(price), title);
    }
    PaymentScreen *open(int width, int height = 900)
    {
        screen = std::make_unique<PaymentScreen>(container, *router);
        screen->resize(width, height);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        drainEvents();
        return screen.get();
    }
    PaymentTenderColumn &tender() { return *screen->tenderColumn(); }
    CheckoutModel &model() { return screen->model(); }
    PaymentMethodButton *method(SplitPaymentMethod which)
    {
        for (PaymentMethodButton *button : tender().methodButtons())
            if (button->method() == which)
                return button;
        return nullptr;
    }
    void typeAmount(const QString &text)
    {
        tender().amountField()->setFocus();
        tender().amountField()->selectAll();
        QTest::keyClick(tender().amountField(), Qt::Key_Backspace);
        QTest::keyClicks(tender().amountField(), text);
    }

    std::unique_ptr<Router> router;
    std::unique_ptr<PaymentScreen> screen;
};

} // namespace

TEST_F(PaymentScreenTest, NineHundredPixelsIsWideWithTheShortcutsChip)
{
    addLine(40, 2);
    open(900);
    EXPECT_TRUE(screen->isWideLayout());
    EXPECT_EQ(screen->titleLabel()->text(), "Checkout");
    EXPECT_TRUE(screen->shortcutsChip()->isVisible());
    EXPECT_EQ(screen->shortcutsChip()->toolTip(),
              "Keyboard shortcuts:\nF1 = Cash, F2 = Card, F3 = Transfer, F4 = Credit\n"
              "Enter = Complete Payment");
    EXPECT_TRUE(screen->orderCard()->isVisible());
    EXPECT_FALSE(screen->compactOrderCard()->isVisible());
    // 4/9 and 5/9 of (900 − 72), side by side.
    EXPECT_EQ(screen->orderCard()->width(), 368);
    EXPECT_EQ(screen->tenderCard()->width(), 460);
    EXPECT_EQ(screen->orderCard()->y(), screen->tenderCard()->y());
    EXPECT_EQ(screen->orderCard()->itemCountLabel()->text(), "2 items");
    EXPECT_EQ(screen->orderCard()->rowKeys(), (QStringList{"subtotal", "tax", "total"}));
    EXPECT_EQ(screen->orderCard()->rowValue("subtotal")->text(), "MVR 80.00");
    EXPECT_EQ(screen->orderCard()->rowValue("tax")->text(), "MVR 0.00");
    EXPECT_EQ(screen->orderCard()->rowLabel("total")->text(), "Total");
    // The field starts with the total; the badges show on a 400+ px method row.
    EXPECT_EQ(tender().amountField()->text(), "80.00");
    EXPECT_TRUE(tender().amountField()->hasFocus());
    for (PaymentMethodButton *button : tender().methodButtons()) {
        EXPECT_TRUE(button->showsHint()) << button->text().toStdString();
        EXPECT_EQ(button->text(), splitPaymentLabel(button->method())) << "never cut at 900 px";
    }
    EXPECT_EQ(tender().payLabel()->text(), "Pay Now with Cash");
    EXPECT_EQ(tender().payAmountPill()->text(), "MVR 80.00");
    EXPECT_TRUE(tender().payButton()->isEnabled());
    EXPECT_FALSE(tender().optionsPanel()->isVisible()); // no option section built in
    EXPECT_FALSE(tender().insuranceSlot()->isVisible());
    EXPECT_FALSE(tender().customFieldsCard()->isVisible());
    // Every quick amount and the action buttons fit their rows.
    for (QPushButton *button : tender().quickAmountButtons()) {
        const QWidget *flow = button->parentWidget();
        EXPECT_LE(button->geometry().bottom(), flow->height()) << button->text().toStdString();
    }
    EXPECT_EQ(tender().payButton()->height(), 64);
    EXPECT_GE(tender().enterHint()->mapTo(screen.get(), QPoint()).y(),
              tender().payButton()->mapTo(screen.get(), QPoint(0, 64)).y());
    EXPECT_FALSE(saveSnapshot(screen.get(), "payment_wide").isEmpty());
}

// The order's lines are painted by one widget in either form: no widget per line, the
// texts each form writes, a long title on two lines in the wide form only, and a tap on a
// line's photo opens the viewer over it.
TEST_F(PaymentScreenTest, TheOrderLinesArePaintedRowsWithTheirTextsAndPhotos)
{
    addLine(12.5, 2, QStringLiteral("Tea"));
    cart()->addItemDirectly(CartItem({.id = "l2",
                                      .variantId = "v2",
                                      .productId = "p2",
                                      .title = "Hand-woven palm leaf basket with a lid, large",
                                      .imageUrl = "https://cdn.example/basket.png",
                                      .priceCents = 4000,
                                      .quantity = 1}));
    open(900);
    PaymentOrderCard *wide = screen->orderCard();
    PaymentLinesView *lines = wide->linesView();
    EXPECT_EQ(wide->lineCount(), 2);
    EXPECT_TRUE(lines->findChildren<QWidget *>().isEmpty());
    ASSERT_EQ(lines->lines().size(), 2);
    EXPECT_EQ(lines->lines().at(0).title, "Tea");
    EXPECT_EQ(lines->lines().at(0).detail, "MVR 12.50 × 2");
    EXPECT_EQ(lines->lines().at(0).amount, "MVR 25.00");
    EXPECT_EQ(lines->shownTitle(0), QStringList{"Tea"});
    EXPECT_EQ(lines->shownTitle(1).size(), 2);
    EXPECT_EQ(wide->linesScroll()->height(), lines->height()) << "as tall as its rows";

    QSignalSpy requested(lines, &PaymentLinesView::viewerRequested);
    QTest::mouseClick(lines, Qt::LeftButton, {}, lines->thumbnailRect(0).center());
    EXPECT_EQ(requested.count(), 0) << "a line without a photo opens nothing";
    QTest::mouseClick(lines, Qt::LeftButton, {}, lines->thumbnailRect(1).center());
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested.at(0).at(0).toStringList(), QStringList{"https://cdn.example/basket.png"});
    drainEvents();
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *viewer = qobject_cast<ProductImageViewer *>(top))
            viewer->reject();

    screen->resize(899, 900);
    drainEvents();
    PaymentLinesView *compact = screen->compactOrderCard()->linesView();
    ASSERT_EQ(compact->lines().size(), 2);
    EXPECT_EQ(compact->lines().at(0).detail, "2 × MVR 12.50");
    EXPECT_EQ(compact->shownTitle(1).size(), 1);
}

// A long order opens with the rows its first frame shows and gets the rest after it, a slice
// per turn of the event loop. In either form every line arrives once, in the cart's order,
// each right below the one before, a long title on two lines in the wide form, and the list
// reaches the last line.
TEST_F(PaymentScreenTest, ALongOrderArrivesWholeAndInOrderAfterTheFirstFrame)
{
    constexpr int count = 200;
    for (int i = 1; i <= count; ++i)
        addLine(0.25 * i, i % 3 + 1,
                i % 7 == 0
                    ? QStringLiteral("Hand-woven palm leaf basket with a lid, number %1").arg(i)
                    : QStringLiteral("Line %1").arg(i));
    const QList<CartItem> items = cartState().items();
    for (const int width : {1024, 899}) {
        SCOPED_TRACE(width);
        const bool wide = width >= kPaymentWideLayoutFrom;
        screen = std::make_unique<PaymentScreen>(container, *router);
        screen->resize(width, 768);
        screen->show();
        PaymentOrderCard *card = wide ? screen->orderCard() : screen->compactOrderCard();
        PaymentLinesView *lines = card->linesView();
        // The opening turn: the figures are the whole cart's, the rows cover the window.
        EXPECT_TRUE(lines->isFilling());
        EXPECT_LT(lines->lines().size(), count);
        EXPECT_GT(lines->rowRect(int(lines->lines().size()) - 1).bottom(), 768);
        EXPECT_EQ(card->itemCountLabel()->text(),
                  QString::number(cartState().totalItems()) + QStringLiteral(" items"));
        EXPECT_EQ(tender().payAmountPill()->text(),
                  paymentMoney(cartState().totalCents(), QStringLiteral("MVR")));

        ASSERT_TRUE(waitUntil([&] { return !lines->isFilling(); }));
        drainEvents();
        ASSERT_EQ(lines->lines().size(), count);
        const int gap = lines->rowRect(1).top() - lines->rowRect(0).bottom();
        for (int row = 0; row < count; ++row) {
            const CartItem &item = items.at(row);
            const PaymentLinesView::Line &line = lines->lines().at(row);
            ASSERT_EQ(line.title, item.displayTitle()) << row;
            ASSERT_EQ(line.amount, paymentMoney(wide ? item.totalCents() : item.subtotalCents(),
                                                QStringLiteral("MVR")))
                << row;
            const bool long_ = item.displayTitle().startsWith(u"Hand");
            ASSERT_EQ(lines->shownTitle(row).size(), wide && long_ ? 2 : 1) << row;
            if (row > 0)
                ASSERT_EQ(lines->rowRect(row).top() - lines->rowRect(row - 1).bottom(), gap) << row;
        }
        EXPECT_EQ(lines->height(), lines->rowRect(count - 1).bottom() + 1);
        if (wide) {
            EXPECT_EQ(card->linesScroll()->height(), 300);
            QScrollBar *bar = card->linesScroll()->verticalScrollBar();
            EXPECT_EQ(bar->maximum(), lines->height() - card->linesScroll()->viewport()->height());
        }
        screen.reset();
    }
}

// A cart that changes while the lines still fill is drawn as it now is, with nothing left of
// the rows of before.
TEST_F(PaymentScreenTest, ACartChangedDuringTheFillIsDrawnAsItNowIs)
{
    for (int i = 1; i <= 200; ++i)
        addLine(1.0 * i, 1, QStringLiteral("Line %1").arg(i));
    screen = std::make_unique<PaymentScreen>(container, *router);
    screen->resize(1024, 768);
    screen->show();
    PaymentLinesView *lines = screen->orderCard()->linesView();
    ASSERT_TRUE(lines->isFilling());
    cart()->removeItem(cartState().items().constFirst().id());
    addLine(7, 1, QStringLiteral("Late line"));
    ASSERT_TRUE(waitUntil([&] { return !lines->isFilling(); }));
    drainEvents();
    QStringList titles;
    for (const CartItem &item : cartState().items())
        titles << item.displayTitle();
    QStringList shown;
    for (const PaymentLinesView::Line &line : lines->lines())
        shown << line.title;
    EXPECT_EQ(shown, titles);
    EXPECT_EQ(shown.constLast(), "Late line");
    EXPECT_EQ(screen->orderCard()->lineCount(), 200);
}

// A pay tap in the opening turn, before the lines are all drawn, pays the cart's total: the
// figures come from the cart, not from the rows drawn so far.
TEST_F(PaymentScreenTest, APayTapDuringTheFillPaysTheCartsTotal)
{
    answerAnOpenSessionAndTheSale(1004);
    std::int64_t cents = 0;
    for (int i = 1; i <= 200; ++i) {
        addLine(0.05 * i, i % 2 + 1, QStringLiteral("Line %1").arg(i));
        cents += 5 * i * (i % 2 + 1);
    }
    screen = std::make_unique<PaymentScreen>(container, *router);
    screen->resize(1024, 768);
    screen->show();
    ASSERT_TRUE(screen->orderCard()->linesView()->isFilling());
    method(SplitPaymentMethod::card)->click();
    ASSERT_TRUE(tender().payButton()->isEnabled());
    tender().payButton()->click();
    ASSERT_TRUE(waitUntil([&] { return screen->submissionUi().outcomeDialog() != nullptr; }));
    const QList<RecordedRequest> posts = backend.requests("POST", QStringLiteral("/api/v1/orders"));
    ASSERT_EQ(posts.size(), 1);
    const Json transactions = posts.front().json()["transactions"];
    ASSERT_EQ(transactions.size(), 1u);
    EXPECT_EQ(transactions[0]["gateway"], "card");
    EXPECT_EQ(transactions[0]["amount"], Json(double(cents) / 100));
    EXPECT_TRUE(cartState().isEmpty());
    screen->submissionUi().outcomeDialog()->finishAnimation();
    screen->submissionUi().outcomeDialog()->doneButton()->click();
    drainEvents();
}

// A long sale in a 1024 × 768 window, in both themes: the painted lines of the checkout and
// the tiles of the register's cart column (307 wide, compact) read against what is behind
// them. The pictures are kept for a look.
TEST_F(PaymentScreenTest, ALongSaleReadsInBothThemesAt1024By768)
{
    for (int i = 1; i <= 40; ++i)
        addLine(1.25 * i, i % 3 + 1, QStringLiteral("Line item %1").arg(i));
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        useTheme(dark ? AppTheme::dark() : AppTheme::light());
        open(1024, 768);
        const QImage checkout = render(screen.get());
        EXPECT_FALSE(saveSnapshot(screen.get(), dark ? QStringLiteral("payment_1024_dark")
                                                     : QStringLiteral("payment_1024_light"))
                         .isEmpty());
        PaymentLinesView *lines = screen->orderCard()->linesView();
        const QRect row = lines->rowRect(0);
        const QPoint origin = lines->mapTo(screen.get(), QPoint(0, 0));
        const QRect title(origin + QPoint(60, row.top() + 4), QSize(80, 18));
        const QColor behind = checkout.pixelColor(origin + QPoint(54, row.top() + 2));
        EXPECT_GE(contrastRatio(strongestAgainst(checkout, title, behind), behind), 4.5);

        CartPanel panel(container, *router, CartPanelServices{});
        panel.setCompact(true);
        panel.resize(307, 768);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        drainEvents();
        CartLineTile *tile = panel.linesView()->tileAt(0);
        ASSERT_NE(tile, nullptr);
        const QImage column = render(&panel);
        EXPECT_FALSE(saveSnapshot(&panel, dark ? QStringLiteral("cart_panel_1024_dark")
                                               : QStringLiteral("cart_panel_1024_light"))
                         .isEmpty());
        auto *label = tile->findChild<QLabel *>(QStringLiteral("cartLineTitle"));
        const QRect shown(label->mapTo(&panel, QPoint(0, 0)), label->size());
        const QColor ground = column.pixelColor(shown.topLeft() + QPoint(0, -2));
        EXPECT_GE(contrastRatio(strongestAgainst(column, shown, ground), ground), 4.5);
        screen.reset();
    }
}

TEST_F(PaymentScreenTest, EightNinetyNinePixelsIsCompactWithoutTheChip)
{
    addLine(40, 2);
    open(899);
    EXPECT_FALSE(screen->isWideLayout());
    EXPECT_FALSE(screen->shortcutsChip()->isVisible());
    EXPECT_FALSE(screen->orderCard()->isVisible());
    EXPECT_TRUE(screen->compactOrderCard()->isVisible());
    EXPECT_LT(screen->compactOrderCard()->y(), screen->tenderCard()->y());
    EXPECT_EQ(screen->compactOrderCard()->rowValue("total")->text(), "MVR 80.00");
    EXPECT_FALSE(saveSnapshot(screen.get(), "payment_compact").isEmpty());

    // Growing the window to 900 switches to the wide form.
    screen->resize(900, 900);
    drainEvents();
    EXPECT_TRUE(screen->isWideLayout());
    EXPECT_TRUE(screen->shortcutsChip()->isVisible());
    EXPECT_EQ(screen->orderCard()->rowValue("total")->text(), "MVR 80.00");
}

TEST_F(PaymentScreenTest, AnEmptiedCartShowsTheEmptyViewAndStartShoppingGoesHome)
{
    addLine(10);
    open(900);
    EXPECT_FALSE(screen->isShowingEmptyCart());
    cart()->clearCart();
    drainEvents();
    ASSERT_TRUE(screen->isShowingEmptyCart());
    QStringList texts;
    for (QLabel *label : screen->emptyCartView()->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("Your cart is empty"));
    EXPECT_TRUE(texts.contains("Add items to start a sale"));
    EXPECT_FALSE(saveSnapshot(screen.get(), "payment_empty").isEmpty());
    QTest::mouseClick(screen->startShoppingButton(), Qt::LeftButton);
    EXPECT_EQ(router->location(), "/");
}

TEST_F(PaymentScreenTest, QuickAmountsStartAtTheBaseMarkedExactAndFillTheField)
{
    addLine(123.45);
    open(900);
    const QList<QPushButton *> buttons = tender().quickAmountButtons();
    QList<qint64> amounts;
    for (QPushButton *button : buttons)
        amounts << button->property("amountCents").toLongLong();
    EXPECT_EQ(amounts, (QList<qint64>{12345, 13000, 15000, 20000, 50000}));
    ASSERT_EQ(buttons.size(), 5);
    EXPECT_EQ(buttons[0]->text(), "MVR 123\nExact");
    EXPECT_EQ(buttons[1]->text(), "MVR 130");
    // The field holds the due amount, so the exact button is the highlighted one.
    EXPECT_TRUE(buttons[0]->property("chosen").toBool());

    buttons[3]->click();
    drainEvents();
    EXPECT_EQ(tender().amountField()->text(), "200.00");
    EXPECT_FALSE(tender().simpleChangePreview()->isHidden());
    EXPECT_EQ(tender().simpleChangeAmount()->text(), "MVR 76.55");
    QPushButton *exact = tender().quickAmountButtons().first();
    exact->click();
    drainEvents();
    EXPECT_EQ(tender().amountField()->text(), "123.45");
    EXPECT_TRUE(tender().simpleChangePreview()->isHidden());
}

// A typed amount moves the highlight to the quick amount it matches; the buttons themselves
// stay, and the row still holds the bolder one.
TEST_F(PaymentScreenTest, ATypedAmountMovesTheHighlightOverTheSameQuickAmounts)
{
    addLine(123.45);
    open(900);
    const QList<QPushButton *> before = tender().quickAmountButtons();
    ASSERT_EQ(before.size(), 5);
    QList<QPointer<QPushButton>> kept(before.cbegin(), before.cend());
    typeAmount("150");
    drainEvents();
    for (const QPointer<QPushButton> &button : kept)
        ASSERT_FALSE(button.isNull()) << "a typed amount made the quick amounts again";
    EXPECT_EQ(tender().quickAmountButtons(), before);
    QList<bool> chosen;
    for (QPushButton *button : before)
        chosen << button->property("chosen").toBool();
    EXPECT_EQ(chosen, (QList<bool>{false, false, true, false, false}));
    for (QPushButton *button : before) {
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
        EXPECT_LE(button->geometry().bottom(), button->parentWidget()->height());
    }
    // Another total makes other amounts.
    addLine(10);
    drainEvents();
    EXPECT_EQ(tender().quickAmountButtons().first()->property("amountCents").toLongLong(), 13345);
}

// The method, pay, split and quick-amount buttons carry no sheet of their own (each one
// polished apart at every change); the column's one sheet draws each of their states.
TEST_F(PaymentScreenTest, TheTenderButtonsDrawTheirStatesFromTheColumnsSheet)
{
    addLine(80);
    open(900);
    const ColorScheme &colors = appliedTheme().colors();
    const auto fill = [](QWidget *button) {
        return button->grab().toImage().pixelColor(8, button->height() / 2).rgb();
    };
    QList<QWidget *> buttons{tender().payButton(), tender().addButton(), tender().completeButton()};
    for (PaymentMethodButton *button : tender().methodButtons())
        buttons << button;
    for (QPushButton *button : tender().quickAmountButtons())
        buttons << button;
    for (QWidget *button : buttons)
        EXPECT_TRUE(button->styleSheet().isEmpty()) << button->objectName().toStdString();

    EXPECT_EQ(fill(method(SplitPaymentMethod::cash)), colors.primary.rgb());
    EXPECT_EQ(fill(method(SplitPaymentMethod::card)), colors.surface.rgb());
    EXPECT_EQ(fill(tender().payButton()), colors.primary.rgb());
    EXPECT_EQ(tender().payAmountPill()->palette().color(QPalette::WindowText).rgb(),
              QColor(Qt::white).rgb());
    method(SplitPaymentMethod::card)->click();
    drainEvents();
    EXPECT_EQ(fill(method(SplitPaymentMethod::card)), colors.primary.rgb());
    EXPECT_EQ(fill(method(SplitPaymentMethod::cash)), colors.surface.rgb());
    // Credit without a customer: the pay button greys.
    method(SplitPaymentMethod::credit)->click();
    drainEvents();
    ASSERT_FALSE(tender().payButton()->isEnabled());
    EXPECT_EQ(fill(tender().payButton()), colors.surfaceContainerHighest.rgb());
    EXPECT_EQ(tender().payAmountPill()->palette().color(QPalette::WindowText).rgb(),
              colors.onSurfaceVariant.rgb());

    method(SplitPaymentMethod::cash)->click();
    tender().splitButton()->click();
    drainEvents();
    ASSERT_FALSE(tender().completeButton()->isEnabled());
    EXPECT_EQ(fill(tender().completeButton()), colors.surfaceContainerHighest.rgb());
    typeAmount("80");
    tender().addButton()->click();
    drainEvents();
    ASSERT_TRUE(tender().completeButton()->isEnabled());
    EXPECT_EQ(fill(tender().completeButton()), material::green700().rgb());
}

// What the first frame of a wide checkout does not show is not made for it: the compact
// card, the empty-cart page, the split payment's parts and the options panel without a
// section. Each comes when it is needed, in its place.
TEST_F(PaymentScreenTest, AWideOpenMakesOnlyWhatItShows)
{
    addLine(123.45);
    open(1024, 768);
    EXPECT_EQ(screen->findChild<PaymentOrderCard *>("paymentCompactOrderCard"), nullptr);
    EXPECT_EQ(screen->findChild<QWidget *>("paymentEmptyCart"), nullptr);
    for (const char *part : {"paymentLegs", "paymentChangeCard", "paymentAdd", "paymentComplete",
                             "paymentCancelSplit", "paymentOptions"})
        EXPECT_EQ(screen->findChild<QWidget *>(part), nullptr) << part;

    tender().splitButton()->click();
    typeAmount("50");
    tender().addButton()->click();
    drainEvents();
    ASSERT_TRUE(tender().paymentsSection()->isVisible());
    const auto top = [this](QWidget *widget) { return widget->mapTo(screen.get(), QPoint()).y(); };
    EXPECT_LT(top(tender().quickAmounts()), top(tender().paymentsSection()));
    EXPECT_LT(top(tender().paymentsSection()), top(tender().addButton()));
    EXPECT_LT(top(tender().addButton()), top(tender().sendForPaymentButton()));
    EXPECT_EQ(tender().totalPaidLabel()->text(), "MVR 50.00");

    screen->resize(899, 768);
    drainEvents();
    ASSERT_TRUE(screen->compactOrderCard()->isVisible());
    EXPECT_FALSE(screen->orderCard()->isVisible());
    EXPECT_LT(screen->compactOrderCard()->y(), screen->tenderCard()->y());
    EXPECT_EQ(screen->compactOrderCard()->lineCount(), 1);
    cart()->clearCart();
    drainEvents();
    EXPECT_TRUE(screen->isShowingEmptyCart());
}

TEST_F(PaymentScreenTest, TheReferenceTheChangeAndTheErrorComeAtFirstNeedInTheirPlaces)
{
    addLine(80);
    open(1024, 768);
    for (const char *part : {"paymentReferenceBox", "paymentSimpleChange", "paymentErrorBanner"})
        EXPECT_EQ(screen->findChild<QWidget *>(part), nullptr) << part;
    const auto top = [this](QWidget *widget) { return widget->mapTo(screen.get(), QPoint()).y(); };

    // The reference under the quick amounts, and next after the amount field for Tab.
    model().setReferenceText(QStringLiteral("R-1"));
    method(SplitPaymentMethod::card)->click();
    drainEvents();
    ASSERT_TRUE(tender().referenceBox()->isVisible());
    EXPECT_EQ(tender().referenceField()->text(), "R-1");
    EXPECT_LT(top(tender().quickAmounts()), top(tender().referenceBox()));
    EXPECT_LT(top(tender().referenceBox()), top(tender().payButton()));
    tender().amountField()->setFocus();
    QTest::keyClick(tender().amountField(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), tender().referenceField());

    // The change of a cash sale under the amount, above the buttons.
    method(SplitPaymentMethod::cash)->click();
    typeAmount("100");
    ASSERT_TRUE(tender().simpleChangePreview()->isVisible());
    EXPECT_EQ(tender().simpleChangeAmount()->text(), "MVR 20.00");
    EXPECT_LT(top(tender().quickAmounts()), top(tender().simpleChangePreview()));
    EXPECT_LT(top(tender().simpleChangePreview()), top(tender().payButton()));

    // The error over the buttons, and the split legs still after the change.
    model().setErrorMessage(QStringLiteral("Payment failed. Try again."));
    drainEvents();
    ASSERT_TRUE(tender().errorBanner()->isVisible());
    EXPECT_LT(top(tender().simpleChangePreview()), top(tender().errorBanner()));
    EXPECT_LT(top(tender().errorBanner()), top(tender().payButton()));
    model().setErrorMessage(std::nullopt);
    tender().splitButton()->click();
    typeAmount("50");
    tender().addButton()->click();
    drainEvents();
    ASSERT_TRUE(tender().paymentsSection()->isVisible());
    EXPECT_LT(top(tender().quickAmounts()), top(tender().paymentsSection()));
    EXPECT_LT(top(tender().paymentsSection()), top(tender().addButton()));
}

TEST_F(PaymentScreenTest, TheCustomFieldCardComesWithTheFirstFieldInItsPlace)
{
    addLine(10);
    open(1024, 768);
    EXPECT_EQ(screen->findChild<QWidget *>("paymentCustomFields"), nullptr);

    backend.onJson(
        "GET", QStringLiteral("/api/v1/pos/app-config/order-fields"),
        Json{{"data",
              {{"custom_fields", {{{"key", "po"}, {"label", "PO number"}, {"required", true}}}}}}});
    QCoro::waitFor(container.notifier(orderCustomFieldsProvider)->loadFields());
    ASSERT_TRUE(waitUntil([&] {
        auto *card = screen->findChild<QWidget *>("paymentCustomFields");
        return card && card->isVisible();
    }));
    const auto top = [this](QWidget *widget) { return widget->mapTo(screen.get(), QPoint()).y(); };
    EXPECT_LT(top(tender().quickAmounts()), top(tender().customFieldsCard()));
    EXPECT_LT(top(tender().customFieldsCard()), top(tender().payButton()));
    EXPECT_EQ(tender().customFieldsCard()->findChildren<QLineEdit *>().size(), 1);
}

TEST_F(PaymentScreenTest, TheAmountFieldKeepsOnlyAMoneyPrefix)
{
    addLine(50);
    open(900);
    const struct {
        const char *typed;
        const char *kept;
    } cases[] = {{"12.345", "12.34"}, {"a", ""}, {"1.2.3", "1.23"}, {".25", ".25"}};
    for (const auto &c : cases) {
        typeAmount(QString::fromLatin1(c.typed));
        EXPECT_EQ(tender().amountField()->text(), QString::fromLatin1(c.kept)) << c.typed;
        EXPECT_EQ(model().amountText(), QString::fromLatin1(c.kept)) << c.typed;
    }
    // Pasted text keeps its leading amount; everything from the first other character goes.
    typeAmount(QString());
    tender().amountField()->insert(QStringLiteral("7.5x9"));
    EXPECT_EQ(tender().amountField()->text(), "7.5");
    // Under the amount due the cash sale cannot be paid.
    typeAmount("12.34");
    EXPECT_FALSE(tender().payButton()->isEnabled());
    EXPECT_EQ(tender().payAmountPill()->text(), "MVR 12.34");
}

TEST_F(PaymentScreenTest, MethodsDecideTheHeadingTheReferenceAndThePayButton)
{
    addLine(80);
    open(900);
    method(SplitPaymentMethod::card)->click();
    drainEvents();
    EXPECT_TRUE(method(SplitPaymentMethod::card)->isSelected());
    EXPECT_FALSE(tender().referenceBox()->isHidden());
    EXPECT_EQ(tender().referenceLabel()->text(), "Reference (optional)");
    EXPECT_EQ(tender().referenceField()->placeholderText(), "Transaction ID or reference");
    EXPECT_EQ(tender().payLabel()->text(), "Pay Now with Card");

    method(SplitPaymentMethod::bankTransfer)->click();
    drainEvents();
    EXPECT_EQ(tender().payLabel()->text(), "Pay Now with Transfer");
    EXPECT_FALSE(tender().referenceBox()->isHidden());

    // Credit: the whole amount due, read-only, no quick amounts nor reference.
    typeAmount("5");
    method(SplitPaymentMethod::credit)->click();
    drainEvents();
    EXPECT_EQ(tender().amountHeading()->text(), "Amount On Credit");
    EXPECT_TRUE(tender().amountField()->isReadOnly());
    EXPECT_EQ(tender().amountField()->text(), "80.00");
    EXPECT_EQ(tender().amountField()->selectedText(), "80.00");
    EXPECT_TRUE(tender().quickAmounts()->isHidden());
    EXPECT_TRUE(tender().referenceBox()->isHidden());
    EXPECT_EQ(tender().payLabel()->text(), "Record as Credit");
    // Without a cart customer a credit sale cannot be recorded.
    EXPECT_FALSE(tender().payButton()->isEnabled());
    EXPECT_FALSE(saveSnapshot(screen.get(), "payment_credit").isEmpty());

    method(SplitPaymentMethod::cash)->click();
    drainEvents();
    EXPECT_EQ(tender().amountHeading()->text(), "Amount Tendered");
    EXPECT_FALSE(tender().amountField()->isReadOnly());
    EXPECT_TRUE(tender().referenceBox()->isHidden());
}

TEST_F(PaymentScreenTest, SplitLegsClearAllCancelAndEscape)
{
    addLine(123.45);
    open(900);
    tender().splitButton()->click();
    drainEvents();
    EXPECT_EQ(tender().amountHeading()->text(), "Add Payment Amount");
    EXPECT_FALSE(tender().cancelSplitButton()->isHidden());
    EXPECT_TRUE(tender().paymentsSection()->isHidden());
    EXPECT_FALSE(tender().completeButton()->isEnabled());

    typeAmount("50");
    EXPECT_EQ(tender().addButton()->text(), "Add Cash");
    tender().addButton()->click();
    drainEvents();
    EXPECT_FALSE(tender().paymentsSection()->isHidden());
    EXPECT_TRUE(tender().clearAllButton()->isHidden()); // one leg
    EXPECT_TRUE(tender().cancelSplitButton()->isHidden());
    EXPECT_EQ(tender().amountField()->text(), "73.45");
    EXPECT_EQ(tender().totalPaidLabel()->text(), "MVR 50.00");
    EXPECT_EQ(tender().progressCard()->paidLabel()->text(), "Paid: MVR 50.00 of MVR 123.45");

    // A card leg above what remains is refused; the rest by card, with its reference.
    method(SplitPaymentMethod::card)->click();
    typeAmount("80");
    EXPECT_FALSE(tender().addButton()->isEnabled());
    typeAmount("73.45");
    tender().referenceField()->setFocus();
    QTest::keyClicks(tender().referenceField(), "AP-77");
    EXPECT_EQ(tender().addButton()->text(), "Add Card");
    tender().addButton()->click();
    drainEvents();
    EXPECT_FALSE(tender().clearAllButton()->isHidden());
    EXPECT_EQ(tender().removeLegButtons().size(), 2);
    EXPECT_TRUE(tender().progressCard()->isReady());
    EXPECT_EQ(tender().progressCard()->titleLabel()->text(), "Ready to Complete");
    EXPECT_TRUE(tender().completeButton()->isEnabled());
    QStringList refs;
    for (QLabel *label : tender().paymentsSection()->findChildren<QLabel *>("paymentLegReference"))
        refs << label->text();
    EXPECT_EQ(refs, QStringList{"Ref: AP-77"});
    EXPECT_FALSE(saveSnapshot(screen.get(), "payment_split").isEmpty());

    // Removing the card leg puts what remains back in the field; split mode stays.
    tender().removeLegButtons()[1]->click();
    drainEvents();
    EXPECT_EQ(tender().amountField()->text(), "73.45");
    EXPECT_EQ(tender().removeLegButtons().size(), 1);

    // Escape (focus on the screen) drops the legs and leaves split mode.
    screen->setFocus();
    QTest::keyClick(screen.get(), Qt::Key_Escape);
    drainEvents();
    EXPECT_FALSE(model().isSplitMode());
    EXPECT_TRUE(model().splitPaymentState().payments().isEmpty());
    EXPECT_FALSE(tender().splitButton()->isHidden());
    EXPECT_EQ(tender().amountField()->text(), "123.45");
}

TEST_F(PaymentScreenTest, FunctionKeysChooseMethodsOnlyOutsideTheAmountField)
{
    addLine(30);
    open(900);
    screen->setFocus();
    QTest::keyClick(screen.get(), Qt::Key_F2);
    EXPECT_EQ(model().selectedMethod(), SplitPaymentMethod::card);
    EXPECT_TRUE(method(SplitPaymentMethod::card)->isSelected());
    QTest::keyClick(screen.get(), Qt::Key_F4);
    EXPECT_EQ(model().selectedMethod(), SplitPaymentMethod::credit);
    EXPECT_EQ(tender().amountField()->text(), "30.00");
    QTest::keyClick(screen.get(), Qt::Key_F1);
    EXPECT_EQ(model().selectedMethod(), SplitPaymentMethod::cash);

    tender().amountField()->setFocus();
    QTest::keyClick(tender().amountField(), Qt::Key_F3);
    EXPECT_EQ(model().selectedMethod(), SplitPaymentMethod::cash);
}

TEST_F(PaymentScreenTest, ANarrowWindowWrapsTheMethodsAndScrollsTheQuickAmounts)
{
    addLine(123.45);
    open(360);
    EXPECT_FALSE(screen->isWideLayout());
    EXPECT_LT(tender().methodRow()->width(), 400);
    for (PaymentMethodButton *button : tender().methodButtons()) {
        EXPECT_FALSE(button->showsHint());
        EXPECT_EQ(button->text(), splitPaymentLabel(button->method()));
    }
    EXPECT_TRUE(tender().quickAmountsScroll());
    EXPECT_EQ(tender().quickAmountButtons().first()->text(), "MVR 123 · Exact");
    // Under 600 px the field does not take the focus.
    EXPECT_FALSE(tender().amountField()->hasFocus());

    // A phone's width: no amount loses a digit. The due amount and the field draw smaller, and
    // the pay button puts its amount under its text.
    auto *remaining = qobject_cast<FittedLabel *>(tender().progressCard()->remainingLabel());
    ASSERT_NE(remaining, nullptr);
    EXPECT_EQ(remaining->text(), "MVR 123.45");
    QFont drawn = remaining->font();
    drawn.setPixelSize(remaining->drawnPixelSize());
    EXPECT_LE(QFontMetrics(drawn).horizontalAdvance(remaining->text()),
              remaining->contentsRect().width());
    QLineEdit *field = tender().amountField();
    EXPECT_EQ(field->text(), "123.45");
    EXPECT_LT(QFontMetrics(field->font()).horizontalAdvance(field->text()),
              field->contentsRect().width() - 16);
    EXPECT_GT(tender().payAmountPill()->y(), tender().payLabel()->y());
    EXPECT_FALSE(saveSnapshot(screen.get(), "payment_narrow").isEmpty());
}

TEST_F(PaymentScreenTest, ATipShowsItsRowAndTheWideTotals)
{
    addLine(80);
    open(900);
    model().setTip(12, 15);
    drainEvents();
    PaymentOrderCard *card = screen->orderCard();
    ASSERT_NE(card->rowLabel("tip"), nullptr);
    EXPECT_EQ(card->rowLabel("tip")->text(), "Tip (15%)");
    EXPECT_EQ(card->rowValue("tip")->text(), "+MVR 12.00");
    EXPECT_EQ(card->rowLabel("total")->text(), "Subtotal");
    EXPECT_EQ(card->rowValue("totalWithTip")->text(), "MVR 92.00");
    EXPECT_EQ(card->rowValue("amountDue")->text(), "MVR 92.00");
    EXPECT_EQ(tender().progressCard()->remainingLabel()->text(), "MVR 92.00");

    model().setTip(5, std::nullopt);
    drainEvents();
    EXPECT_EQ(card->rowLabel("tip")->text(), "Tip");
}

TEST_F(PaymentScreenTest, ACustomerShowsInTheStripAndAChangeRunsTheSectionHooks)
{
    addLine(20);
    open(900);
    int refreshes = 0;
    screen->setSectionHooks({.cancelAppliedLoyaltyRedemption = {},
                             .refreshCustomerCreditSummary = [&] { ++refreshes; },
                             .refreshSections = {},
                             .left = {}});
    cart()->setCustomer(CustomerModel::fromJson(Json{{"id", "c9"},
                                                     {"first_name", "Aisha"},
                                                     {"last_name", "<b>Naseem</b>"},
                                                     {"phone", "+9607771234"},
                                                     {"orders_count", 4}}));
    drainEvents();
    EXPECT_EQ(refreshes, 1);
    QWidget *strip = screen->orderCard()->customerStrip();
    ASSERT_TRUE(strip->isVisible());
    QStringList texts;
    for (QLabel *label : strip->findChildren<QLabel *>()) {
        texts << label->text();
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
    EXPECT_TRUE(texts.contains("Aisha <b>Naseem</b>"));
    EXPECT_TRUE(texts.contains("+9607771234"));
    EXPECT_TRUE(texts.contains("4 orders"));

    cart()->setCustomer(std::nullopt);
    drainEvents();
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(screen->orderCard()->customerStrip()->isVisible());
}

TEST_F(PaymentScreenTest, PayNowSendsTheSaleAndShowsTheOutcome)
{
    answerAnOpenSessionAndTheSale(1003);
    cart()->addItemDirectly(CartItem({.id = "l1",
                                      .variantId = "v1",
                                      .productId = "12",
                                      .title = "Tea",
                                      .priceCents = 8000,
                                      .quantity = 1}));
    open(900);
    method(SplitPaymentMethod::card)->click();
    typeAmount("80");
    ASSERT_TRUE(tender().payButton()->isEnabled());
    QTest::mouseClick(tender().payButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->submissionUi().outcomeDialog() != nullptr; }));
    const QList<RecordedRequest> posts = backend.requests("POST", QStringLiteral("/api/v1/orders"));
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts.front().json()["transactions"],
              Json::parse(R"([{"kind":"sale","amount":80.0,"gateway":"card"}])"));
    EXPECT_TRUE(cartState().isEmpty());
    screen->submissionUi().outcomeDialog()->finishAnimation();
    screen->submissionUi().outcomeDialog()->doneButton()->click();
    drainEvents();
}

TEST_F(PaymentScreenTest, DiscountShippingAndCreditsInBothSummaryForms)
{
    addLine(100);
    cart()->applyOrderDiscount(QStringLiteral("SAVE10"), Money::fromReal(10));
    cart()->setShippingMethod(SelectedShippingMethod(
        {.title = "Express", .priceCents = 2500, .code = "standard", .source = "rate"}));
    open(900);
    model().setAppliedGiftCard(AppliedGiftCard{
        .code = "GC-1234", .balance = Money::fromReal(50), .amount = Money::fromReal(20)});
    model().setLoyaltyRedemption(LoyaltyRedemption{.id = "R1", .points = 500, .amountCents = 500});
    screen->setLoyaltyRewardName(QStringLiteral("Free <i>coffee</i>"));
    drainEvents();
    PaymentOrderCard *wide = screen->orderCard();
    EXPECT_EQ(wide->rowKeys(), (QStringList{"subtotal", "discount", "tax", "shipping", "giftCard",
                                            "loyalty", "total", "amountDue"}));
    EXPECT_EQ(wide->rowValue("discount")->text(), "-MVR 10.00");
    EXPECT_EQ(wide->rowLabel("shipping")->text(), "Shipping (Express)");
    EXPECT_EQ(wide->rowValue("shipping")->text(), "MVR 25.00");
    EXPECT_EQ(wide->rowLabel("giftCard")->text(), "Gift Card (GC-1234)");
    EXPECT_EQ(wide->rowValue("giftCard")->text(), "-MVR 20.00");
    EXPECT_EQ(wide->rowLabel("loyalty")->text(), "Loyalty (Free <i>coffee</i>)");
    EXPECT_EQ(wide->rowLabel("loyalty")->textFormat(), Qt::PlainText);
    const QString total = wide->rowValue("total")->text();
    EXPECT_EQ(wide->rowValue("amountDue")->text(),
              paymentMoney(model().orderTotalWithTipCents() - 2500, "MVR"));

    screen->resize(899, 900);
    drainEvents();
    PaymentOrderCard *compact = screen->compactOrderCard();
    EXPECT_EQ(compact->rowLabel("giftCard")->text(), "Gift Card");
    EXPECT_EQ(compact->rowLabel("loyalty")->text(), "Loyalty Reward");
    EXPECT_EQ(compact->rowValue("total")->text(),
              paymentMoney(model().orderTotalWithTipCents() - 2500, "MVR"));
    EXPECT_EQ(compact->rowValue("total")->text(), wide->rowValue("amountDue")->text());
    EXPECT_NE(total, compact->rowValue("total")->text());
}

TEST_F(PaymentScreenTest, TheCustomFieldCardAndTheErrorBanner)
{
    backend.onJson(
        "GET", QStringLiteral("/api/v1/pos/app-config/order-fields"),
        Json{{"data",
              {{"custom_fields", {{{"key", "po"}, {"label", "PO number"}, {"required", true}}}}}}});
    addLine(10);
    open(900);
    ASSERT_TRUE(waitUntil([&] { return tender().customFieldsCard()->isVisible(); }));
    const QString calm = tender().customFieldsCard()->styleSheet();
    EXPECT_FALSE(container.notifier(orderCustomFieldsProvider)->validateAll());
    drainEvents();
    EXPECT_NE(tender().customFieldsCard()->styleSheet(), calm);
    EXPECT_TRUE(tender().customFieldsCard()->styleSheet().contains(
        appliedTheme().colors().error.name(QColor::HexArgb)));

    EXPECT_TRUE(tender().errorBanner()->isHidden());
    model().setErrorMessage(QStringLiteral("Payment failed. Try again."));
    drainEvents();
    EXPECT_FALSE(tender().errorBanner()->isHidden());
    EXPECT_EQ(tender().errorBanner()->message(), "Payment failed. Try again.");
    tender().errorBanner()->closeButton()->click();
    drainEvents();
    EXPECT_FALSE(model().errorMessage().has_value());
    EXPECT_TRUE(tender().errorBanner()->isHidden());
}

// The customer's side of a cash sale: a display window of this process on the second of two
// screens, fed as the running program feeds it (the cart mirror, the checkout, the blanking
// on a session change). What the customer reads is the display's own labels.
TEST_F(PaymentScreenTest, TheDisplayShowsTheChangeGivenUntilTheNextCartAndBlanksAtSignOut)
{
    auto facility = std::make_shared<MultiWindowFacility>();
    facility->setMonitorSource([] { return twoScreenMonitors(); });
    installCustomerDisplayWindows(*facility, [this](ProviderContainer &own) {
        own.overrideProvider(clockProvider, [this](Ref &) -> Clock * { return &clock; });
    });
    auto windows = std::make_shared<CustomerDisplayWindowService>(facility, clock);
    container.overrideProvider(
        multiWindowServiceProvider,
        [windows](Ref &) -> std::shared_ptr<MultiWindowService> { return windows; });
    const StoreModel store(
        StoreModel::Fields{.id = "3", .name = "Harbour Shop", .currency = "MVR"});
    auth->set(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = store,
                         .staff = StaffModel({.id = "7", .name = "Ali"}),
                         .selectedStoreBackend = StoreBackend::retail}));
    Subscription mirror = container.listen(cartDisplaySyncProvider,
                                           [](const CartDisplaySync *, const CartDisplaySync &) {});
    Subscription blanking = container.listen(
        customerDisplaySessionBlankProvider,
        [](const CustomerDisplaySessionBlank *, const CustomerDisplaySessionBlank &) {});
    ASSERT_TRUE(runOnFakeClock(windows->openCustomerDisplay(1, false), clock));
    CustomerDisplayApp *customer = shownTopLevel<CustomerDisplayApp>();
    ASSERT_NE(customer, nullptr);
    const auto reads = [customer] { return shownTexts(customer->content()); };
    const auto mode = [customer] { return customer->displayState().mode; };
    // The lines are painted rows; their titles as the display holds them.
    const auto lines = [customer] {
        QStringList titles;
        for (const CustomerDisplayCartItem &item : customer->displayState().cart.items)
            titles << item.displayTitle;
        return titles;
    };

    answerAnOpenSessionAndTheSale(1003);
    // An online sale: offline, with no session known yet, cash asks for a session first.
    const auto connectivity = container.read(connectivityServiceProvider);
    ASSERT_TRUE(
        waitUntil([&] { return connectivity->currentStatus() == ConnectivityStatus::online; }));
    await(container.notifier(sessionProvider)->loadCurrentSession());
    cart()->addItemDirectly(CartItem({.id = "l1",
                                      .variantId = "v1",
                                      .productId = "12",
                                      .title = "Tea",
                                      .priceCents = 8250,
                                      .quantity = 1}));
    ASSERT_TRUE(waitUntil([&] { return lines() == QStringList{"Tea"}; }));
    open(900);
    typeAmount("100");
    ASSERT_TRUE(tender().payButton()->isEnabled());
    QTest::mouseClick(tender().payButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->submissionUi().outcomeDialog() != nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return mode() == CustomerDisplayMode::success; }));
    screen->submissionUi().outcomeDialog()->finishAnimation();
    screen->submissionUi().outcomeDialog()->doneButton()->click();
    drainEvents();
    screen.reset();

    // Back on the cart screen of the emptied cart: the change handed over, not the tender.
    ASSERT_TRUE(waitUntil([&] { return mode() == CustomerDisplayMode::cart; }));
    drainEvents();
    EXPECT_TRUE(reads().contains("Cart is empty")) << reads().join(u'|').toStdString();
    EXPECT_TRUE(reads().contains("Change: MVR 17.50")) << reads().join(u'|').toStdString();
    EXPECT_EQ(customer->displayState().cart.amountTendered, 100.0);

    // The next customer's first line: no change of the sale before.
    cart()->addItemDirectly(CartItem({.id = "l2",
                                      .variantId = "v2",
                                      .productId = "13",
                                      .title = "Coffee",
                                      .priceCents = 3000,
                                      .quantity = 1}));
    ASSERT_TRUE(waitUntil([&] { return lines() == QStringList{"Coffee"}; }));
    EXPECT_TRUE(reads().contains("Your Items (1)")) << reads().join(u'|').toStdString();
    for (const QString &text : reads())
        EXPECT_FALSE(text.startsWith("Change:")) << text.toStdString();
    EXPECT_EQ(customer->displayState().cart.changeAmount, 0.0);

    // The cashier signs out: the welcome screen, nothing of the cart left on it.
    auth->set(AuthState({.status = AuthStatus::storeSelected,
                         .selectedStore = store,
                         .selectedStoreBackend = StoreBackend::retail}));
    EXPECT_TRUE(waitUntil([&] { return mode() == CustomerDisplayMode::idle; }));
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_TRUE(reads().contains("Welcome!")) << reads().join(u'|').toStdString();

    mirror.close();
    blanking.close();
    delete customer;
    settleEvents();
}

// The restaurant's rule for a tender's reference: a card number typed there is refused with
// its sentence, and nothing reaches the server until the reference is one that may be sent.
TEST_F(PaymentScreenTest, ACardNumberTypedAsTheReferenceIsRefusedAndNeverSent)
{
    backend.onJson("POST", QStringLiteral("/api/v1/orders"),
                   Json{{"data",
                         {{"id", "5d1f0c2e-7a3b-4c9d-8e1f-000000001004"},
                          {"order_number", 1004},
                          {"order_name", "#1004"},
                          {"financial_status", "paid"},
                          {"currency", "MVR"},
                          {"line_items", Json::array()}}}},
                   201);
    cart()->addItemDirectly(CartItem({.id = "l1",
                                      .variantId = "v1",
                                      .productId = "12",
                                      .title = "Tea",
                                      .priceCents = 8000,
                                      .quantity = 1}));
    open(900);
    method(SplitPaymentMethod::card)->click();
    typeAmount("80");
    const QString refusal = *paymentReferenceRefusal(QStringLiteral("4111111111111111"));
    EXPECT_EQ(refusal, "The reference looks like a card number. Enter the terminal's approval or "
                       "transaction reference instead, never the card number.");
    const auto typeReference = [&](const QString &text) {
        tender().referenceField()->selectAll();
        QTest::keyClick(tender().referenceField(), Qt::Key_Backspace);
        QTest::keyClicks(tender().referenceField(), text);
        drainEvents();
    };
    for (const char *card : {"4111 1111 1111 1111", "5555-5555-5555-4444", "378282246310005"}) {
        SCOPED_TRACE(card);
        typeReference(QString::fromLatin1(card));
        EXPECT_EQ(model().referenceRefusal(), refusal);
        EXPECT_FALSE(tender().referenceError()->isHidden());
        EXPECT_EQ(tender().referenceError()->text(), refusal);
        EXPECT_FALSE(tender().payButton()->isEnabled());
        QTest::mouseClick(tender().payButton(), Qt::LeftButton);
        QTest::keyClick(screen.get(), Qt::Key_Return);
        drainEvents();
    }
    // As a split leg neither.
    model().setSplitMode(true);
    drainEvents();
    EXPECT_FALSE(model().canAddPayment());
    model().addPayment();
    EXPECT_TRUE(model().splitPaymentState().payments().isEmpty());
    model().setSplitMode(false);
    drainEvents();
    EXPECT_TRUE(backend.requests("POST", QStringLiteral("/api/v1/orders")).isEmpty());

    // A terminal's approval code goes as typed.
    typeReference(QStringLiteral("AUTH 552190"));
    EXPECT_FALSE(model().referenceRefusal());
    EXPECT_TRUE(tender().referenceError()->isHidden());
    ASSERT_TRUE(tender().payButton()->isEnabled());
    QTest::mouseClick(tender().payButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->submissionUi().outcomeDialog() != nullptr; }));
    const QList<RecordedRequest> posts = backend.requests("POST", QStringLiteral("/api/v1/orders"));
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts.front().json()["transactions"],
              Json::parse(
                  R"([{"kind":"sale","amount":80.0,"gateway":"card","reference":"AUTH 552190"}])"));
    screen->submissionUi().outcomeDialog()->finishAnimation();
    screen->submissionUi().outcomeDialog()->doneButton()->click();
    drainEvents();
}
