#include "features/register/ui/cart_panel.h"
#include "features/register/ui/batch_picker_dialog.h"

#include "features/register/ui/shipping_method_picker.h"

#include "features/cart/state/cart_provider.h"
#include "features/cart/state/discount_preview_provider.h"
#include "features/register/ui/discount_entry_sheet.h"
#include "features/register/ui/register_dialogs.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/shared_result.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/format/formatting.h"
#include "session/selected_location_notifier.h"
#include "session/session_context.h"
#include "ui_common/buttons.h"
#include "ui_common/fitted_text.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QColor kCartPanelGreen(0x2E, 0x7D, 0x32); // green shade 700

QLabel *cartPanelIcon(LineIcon icon, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(lineIconPixmap(icon, color, size));
    label->setFixedSize(size, size);
    return label;
}

void cartPanelColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

QWidget *cartPanelSpinner(int size, QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(size * 2, std::max(4, size / 3));
    return bar;
}

// A label left, an amount right.
QWidget *cartPanelAmountRow(const QString &caption, QLabel **amount, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(plainLabel(caption, row));
    layout->addStretch();
    *amount = plainLabel(QString(), row);
    layout->addWidget(*amount);
    return row;
}

QString cartPanelStyleBox(const QString &name, const QColor &background, int radius)
{
    return u"#%1 { background: %2; border-radius: %3px; }"_s.arg(name, background.name())
        .arg(radius);
}

} // namespace

QString cartCurrency(ProviderContainer &container)
{
    const AuthState auth = container.read(sessionContextProvider);
    const std::optional<StoreModel> &store = auth.selectedStore();
    return store && store->currency() ? *store->currency() : QString();
}

bool CartPanelServices::offers(RegisterDialogs::Dialog dialog) const
{
    return dialogs && dialogs->offers(dialog);
}

QCoro::Task<void> openHeldOrdersOver(std::shared_ptr<RegisterDialogs> dialogs,
                                     QPointer<QWidget> anchor)
{
    if (dialogs && anchor)
        co_await dialogs->openHeldOrders(anchor.data());
}

QToolButton *makeSaveQuotationButton(const QString &objectName,
                                     std::shared_ptr<RegisterDialogs> dialogs, TaskScope &tasks,
                                     QWidget *anchor, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setIcon(lineIcon(LineIcon::requestQuote, appliedTheme().colors().primary));
    button->setToolTip(QObject::tr("Save as quotation"));
    QObject::connect(button, &QToolButton::clicked, button,
                     [dialogs, &tasks, at = QPointer<QWidget>(anchor)] {
                         tasks.start(
                             [](std::shared_ptr<RegisterDialogs> d,
                                QPointer<QWidget> owner) -> QCoro::Task<void> {
                                 if (owner)
                                     co_await d->saveAsQuotation(owner.data());
                             }(dialogs, at),
                             u"[POS] save as quotation"_s);
                     });
    return button;
}

bool maySaveQuotation(ProviderContainer &container)
{
    const AuthState auth = container.read(sessionContextProvider);
    return auth.isAdmin() || auth.hasPermission(u"quotations:write"_s);
}

QCoro::Task<void> pushAndWaitUntilClosed(Router &router, QString location)
{
    QPointer<Router> guard(&router);
    const std::size_t depth = router.stack().size();
    auto closed = std::make_shared<SharedResult<void>>();
    const QMetaObject::Connection changed =
        QObject::connect(&router, &Router::changed, &router, [guard, depth, closed] {
            if (guard && guard->stack().size() <= depth)
                closed->setDone();
        });
    const QMetaObject::Connection gone =
        QObject::connect(&router, &QObject::destroyed, [closed] { closed->setDone(); });
    router.push(location);
    if (router.stack().size() <= depth)
        closed->setDone();
    co_await closed->wait();
    QObject::disconnect(changed);
    QObject::disconnect(gone);
}

CartPanelServices appCartPanelServices(ProviderContainer &container)
{
    return CartPanelServices{
        .dialogs = makeRegisterDialogs(container),
        .batchPicker = [&container](QWidget *parent, std::optional<QString> batchId,
                                    std::optional<QString> locationId, QString variantId)
            -> QCoro::Task<std::optional<BatchPickerResult>> {
            auto picker = showBatchPickerDialog(parent, container, std::move(batchId),
                                                std::move(locationId), std::move(variantId));
            co_return co_await std::move(picker);
        },
        .shippingPicker = [&container](QWidget *parent) -> QCoro::Task<void> {
            auto sheet = showShippingMethodPicker(parent, container);
            co_await std::move(sheet);
        },
    };
}

CartLineActions cartLineActionsFor(ProviderContainer &container, const CartPanelServices &services,
                                   QWidget *owner, TaskScope &tasks, bool offerBatch)
{
    std::weak_ptr<CartNotifier> weak = container.notifier(cartProvider);
    auto withCart = [weak](auto change) {
        return [weak, change](const auto &...args) {
            if (const auto cart = weak.lock())
                change(*cart, args...);
        };
    };
    CartLineActions actions;
    actions.clock = container.read(clockProvider);
    actions.remove = withCart([](CartNotifier &c, const QString &id) { c.removeItem(id); });
    // A tile may outlive its line by an event (a removal lands later): such a tap is dropped
    // rather than let the holder throw "Item not found".
    auto holds = [](const CartNotifier &c, const QString &id) {
        return std::any_of(c.state().items().begin(), c.state().items().end(),
                           [&id](const CartItem &line) { return line.id() == id; });
    };
    actions.increment = withCart([holds](CartNotifier &c, const QString &id) {
        if (holds(c, id))
            c.incrementQuantity(id);
    });
    actions.decrement = withCart([holds](CartNotifier &c, const QString &id) {
        if (holds(c, id))
            c.decrementQuantity(id);
    });
    actions.setQuantity = withCart(
        [](CartNotifier &c, const QString &id, int quantity) { c.updateQuantity(id, quantity); });
    actions.clearBatch = withCart(
        [](CartNotifier &c, const QString &id) { c.setItemBatch(id, std::nullopt, std::nullopt); });
    QPointer<QWidget> anchor(owner);
    if (offerBatch && services.batchPicker) {
        BatchPicker picker = services.batchPicker;
        actions.chooseBatch = [&tasks, picker, anchor, weak, &container](const CartItem &item) {
            const std::optional<QString> locationId = container.read(selectedLocationIdProvider);
            tasks.start(
                [](BatchPicker pick, QPointer<QWidget> at, std::weak_ptr<CartNotifier> cart,
                   CartItem line, std::optional<QString> where) -> QCoro::Task<void> {
                    const std::optional<BatchPickerResult> chosen =
                        co_await pick(at.data(), line.batchId(), where, line.variantId());
                    if (!chosen || !at)
                        co_return;
                    if (const auto holder = cart.lock())
                        holder->setItemBatch(line.id(), chosen->batchId, chosen->batchLabel);
                }(picker, anchor, weak, item, locationId),
                u"[POS] batch picker"_s);
        };
    }
    if (services.offers(RegisterDialogs::Dialog::PriceOverride)) {
        actions.overridePrice = [&tasks, dialogs = services.dialogs, anchor](const CartItem &item) {
            if (!anchor)
                return;
            tasks.start(
                [](std::shared_ptr<RegisterDialogs> d, QPointer<QWidget> at,
                   CartItem line) -> QCoro::Task<void> {
                    if (at)
                        co_await d->overridePrice(at.data(), std::move(line));
                }(dialogs, anchor, item),
                u"[POS] price override"_s);
        };
    }
    return actions;
}

// ---- tax row -------------------------------------------------------------------------------

CartTaxRow::CartTaxRow(ProviderContainer &container, QString currency, std::optional<QFont> font,
                       QWidget *parent)
    : QWidget(parent)
    , m_currency(std::move(currency))
{
    setObjectName(u"cartTaxRow"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_label = plainLabel(QString(), this);
    m_label->setObjectName(u"cartTaxLabel"_s);
    m_spinner = cartPanelSpinner(12, this);
    m_mark = new QLabel(this);
    m_mark->setObjectName(u"cartTaxMark"_s);
    m_amount = plainLabel(QString(), this);
    m_amount->setObjectName(u"cartTaxAmount"_s);
    const QFont base = font.value_or(appliedTheme().font(TextStyleRole::bodyMedium));
    m_label->setFont(base);
    m_amount->setFont(base);
    row->addWidget(m_label);
    row->addWidget(m_spinner);
    row->addWidget(m_mark);
    row->addStretch();
    row->addWidget(m_amount);
    m_subscription = container.listen(
        taxSummaryProvider, [this](const TaxSummary *, const TaxSummary &next) { show(next); },
        true);
}

void CartTaxRow::setCurrency(const QString &currency)
{
    m_currency = currency;
    show(m_summary);
}

void CartTaxRow::show(const TaxSummary &summary)
{
    m_summary = summary;
    const ColorScheme &colors = appliedTheme().colors();
    m_label->setText(summary.taxLabel);
    m_amount->setText(formatMoneyCents(summary.taxCents, m_currency));
    m_spinner->setVisible(summary.isLoading);
    const bool exempt = summary.isTaxExempt;
    for (QLabel *label : {m_label, m_amount}) {
        QFont font = label->font();
        font.setItalic(exempt);
        label->setFont(font);
        cartPanelColor(label, exempt ? kCartPanelGreen : colors.onSurface);
    }
    if (exempt) {
        m_mark->setPixmap(lineIconPixmap(LineIcon::verifiedShield, kCartPanelGreen, 14));
        m_mark->setToolTip(QString());
        m_mark->show();
    } else if (summary.taxesIncluded) {
        m_mark->setPixmap(lineIconPixmap(LineIcon::info, colors.onSurfaceVariant, 14));
        m_mark->setToolTip(tr("Tax included in prices"));
        m_mark->show();
    } else {
        m_mark->hide();
    }
}

// ---- customer tile -------------------------------------------------------------------------

CartCustomerTile::CartCustomerTile(ProviderContainer &container,
                                   std::shared_ptr<RegisterDialogs> dialogs, Options options,
                                   QWidget *parent)
    : QFrame(parent)
    , m_container(container)
    , m_dialogs(std::move(dialogs))
    , m_options(options)
{
    setObjectName(u"cartCustomerTile"_s);
    new QHBoxLayout(this);
    if (m_dialogs && m_dialogs->offers(RegisterDialogs::Dialog::CustomerSearch))
        setCursor(Qt::PointingHandCursor);
    rebuild();
}

void CartCustomerTile::setCart(const CartState &cart)
{
    if (cart.customer() == m_cart.customer() &&
        !m_cart.items().isEmpty() == !cart.items().isEmpty())
        return;
    m_cart = cart;
    rebuild();
}

void CartCustomerTile::setOptions(Options options)
{
    m_options = options;
    rebuild();
}

void CartCustomerTile::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    m_themeRedraw.changed(event);
}

void CartCustomerTile::rebuild()
{
    m_themeRedraw.drawn();
    const ColorScheme &colors = appliedTheme().colors();
    QLayout *row = layout();
    while (QLayoutItem *item = row->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_remove = nullptr;
    const bool has = m_cart.customer().has_value();
    const bool canSearch = m_dialogs && m_dialogs->offers(RegisterDialogs::Dialog::CustomerSearch);
    setStyleSheet(has ? cartPanelStyleBox(objectName(), colors.primaryContainer, 10)
                      : cartPanelStyleBox(objectName(), colors.surfaceContainerHighest, 10));
    auto *avatar = new QLabel(this);
    avatar->setObjectName(u"cartCustomerAvatar"_s);
    avatar->setFixedSize(m_options.avatar, m_options.avatar);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setPixmap(lineIconPixmap(has ? LineIcon::person : LineIcon::personAdd,
                                     has ? colors.onPrimary : colors.onSurfaceVariant,
                                     m_options.avatar / 2));
    avatar->setStyleSheet(u"#cartCustomerAvatar { background: %1; border-radius: %2px; }"_s
                              .arg((has ? colors.primary : colors.outlineVariant).name())
                              .arg(m_options.avatar / 2));
    row->addWidget(avatar);
    auto *text = new QWidget(this);
    auto *column = new QVBoxLayout(text);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // On one line the name is cut to the width the tile has, with an ellipsis.
    QLabel *name = m_options.nameOnOneLine ? new ElidedLabel(m_cart.customerDisplayName(), 1, text)
                                           : plainLabel(m_cart.customerDisplayName(), text);
    name->setObjectName(u"cartCustomerName"_s);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    // On the highlighted box the theme's own pairing for it: the primary colour read 1.7:1
    // on the light box.
    const QColor &ink = colors.onPrimaryContainer;
    if (has)
        cartPanelColor(name, ink);
    if (!m_options.nameOnOneLine)
        name->setWordWrap(true);
    column->addWidget(name);
    if (m_options.showHint && canSearch) {
        auto *hint = plainLabel(has ? tr("Tap to change") : tr("Tap to add customer"), text);
        hint->setObjectName(u"cartCustomerHint"_s);
        hint->setFont(appliedTheme().font(TextStyleRole::bodySmall));
        cartPanelColor(hint, has ? ink : colors.onSurfaceVariant);
        column->addWidget(hint);
    }
    static_cast<QHBoxLayout *>(row)->addWidget(text, 1);
    if (has) {
        m_remove = new QToolButton(this);
        m_remove->setObjectName(u"cartCustomerRemove"_s);
        m_remove->setAutoRaise(true);
        m_remove->setIcon(lineIcon(LineIcon::close, ink));
        m_remove->setToolTip(tr("Remove customer"));
        connect(m_remove, &QToolButton::clicked, this,
                [this] { m_container.notifier(cartProvider)->setCustomer(std::nullopt); });
        row->addWidget(m_remove);
    } else if (canSearch) {
        row->addWidget(cartPanelIcon(LineIcon::chevronRight, colors.onSurfaceVariant, 18, this));
    }
}

void CartCustomerTile::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    if (!m_dialogs || !m_dialogs->offers(RegisterDialogs::Dialog::CustomerSearch))
        return;
    m_tasks.start(
        [](std::shared_ptr<RegisterDialogs> dialogs, QPointer<QWidget> at) -> QCoro::Task<void> {
            if (at)
                co_await dialogs->openCustomerSearch(at.data());
        }(m_dialogs, QPointer<QWidget>(this)),
        u"[POS] customer search"_s);
}

// ---- totals --------------------------------------------------------------------------------

CartTotalsBlock::CartTotalsBlock(ProviderContainer &container,
                                 std::shared_ptr<RegisterDialogs> dialogs, Options options,
                                 QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_dialogs(std::move(dialogs))
    , m_options(options)
{
    setObjectName(u"cartTotals"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(options.compact ? 2 : 4);
    const std::optional<QFont> font =
        options.compact ? std::optional<QFont>(appliedTheme().font(TextStyleRole::bodySmall))
                        : std::nullopt;

    // The way into the discount entry, first and full width; hidden when not offered.
    m_discountEntry = new DiscountBadge(container, m_dialogs, this);
    column->addWidget(m_discountEntry);
    column->addWidget(cartPanelAmountRow(tr("Subtotal"), &m_subtotal, this));
    m_discountRow = cartPanelAmountRow(tr("Discount"), &m_discount, this);
    cartPanelColor(m_discount, kCartPanelGreen);
    column->addWidget(m_discountRow);
    m_promotionsRow = new QWidget(this);
    {
        auto *row = new QHBoxLayout(m_promotionsRow);
        row->setContentsMargins(0, 0, 0, 0);
        auto *caption = plainLabel(tr("Checking promotions"), m_promotionsRow);
        caption->setFont(appliedTheme().font(TextStyleRole::bodySmall));
        cartPanelColor(caption, colors.onSurfaceVariant);
        row->addWidget(caption);
        row->addWidget(cartPanelSpinner(12, m_promotionsRow));
        row->addStretch();
    }
    column->addWidget(m_promotionsRow);
    m_tax = new CartTaxRow(container, QString(), font, this);
    column->addWidget(m_tax);
    m_shippingRow = cartPanelAmountRow(tr("Shipping"), &m_shipping, this);
    column->addWidget(m_shippingRow);
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setProperty("divider", true);
    column->addWidget(divider);
    QLabel *total = nullptr;
    QWidget *totalRow = cartPanelAmountRow(tr("Total"), &total, this);
    m_total = total;
    m_total->setObjectName(u"cartTotal"_s);
    QFont bold = appliedTheme().font(options.compact ? TextStyleRole::titleSmall
                                                     : TextStyleRole::titleMedium);
    bold.setBold(true);
    for (QLabel *label : totalRow->findChildren<QLabel *>())
        label->setFont(bold);
    cartPanelColor(m_total, colors.primary);
    column->addWidget(totalRow);
    if (font) {
        for (QLabel *label : {m_subtotal, m_discount})
            label->setFont(*font);
    }

    m_subscriptions.push_back(container.listen(
        effectiveDiscountSummaryProvider,
        [this](const EffectiveDiscountSummary *, const EffectiveDiscountSummary &) { refresh(); }));
    // The total follows the checkout total alone.
    m_subscriptions.push_back(container.listen(
        taxSummaryProvider,
        [this](const TaxSummary *, const TaxSummary &next) {
            m_total->setText(formatMoneyCents(next.totalCents, m_currency));
        },
        true));
    refresh();
}

void CartTotalsBlock::setCart(const CartState &cart)
{
    m_cart = cart;
    refresh();
}

void CartTotalsBlock::setCurrency(const QString &currency)
{
    m_currency = currency;
    m_tax->setCurrency(currency);
    m_total->setText(formatMoneyCents(m_container.read(taxSummaryProvider).totalCents, m_currency));
    refresh();
}

void CartTotalsBlock::refresh()
{
    const EffectiveDiscountSummary discounts = m_container.read(effectiveDiscountSummaryProvider);
    m_subtotal->setText(formatMoneyCents(m_cart.subtotalCents(), m_currency));
    const qint64 discount =
        addCents(discounts.manualDiscountCents, discounts.automaticDiscountCents);
    m_discountRow->setVisible(discount > 0);
    m_discount->setText(u"-"_s + formatMoneyCents(discount, m_currency));
    m_promotionsRow->setVisible(m_options.showPromotionsCheck && discounts.isLoading);
    const std::optional<SelectedShippingMethod> &method = m_cart.shippingMethod();
    const bool shipping = m_options.showShipping && method && method->priceCents() > 0;
    m_shippingRow->setVisible(shipping);
    if (shipping)
        m_shipping->setText(formatMoneyCents(method->priceCents(), m_currency));
}

// ---- panel ---------------------------------------------------------------------------------

CartPanel::CartPanel(ProviderContainer &container, Router &router, CartPanelServices services,
                     QWidget *parent)
    : QFrame(parent)
    , m_container(container)
    , m_router(router)
    , m_services(std::move(services))
{
    setObjectName(u"cartPanel"_s);
    const ColorScheme &colors = appliedTheme().colors();
    const std::shared_ptr<RegisterDialogs> &dialogs = m_services.dialogs;
    m_currency = cartCurrency(container);

    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    auto *columnWidget = new QWidget(this);
    columnWidget->setObjectName(u"cartPanelColumn"_s);
    m_row->addWidget(columnWidget, 1);
    auto *column = new QVBoxLayout(columnWidget);
    m_column = column;
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    // Header.
    auto *header = new QHBoxLayout;
    m_header = header;
    m_title = plainLabel(tr("Current Order"), columnWidget);
    m_title->setObjectName(u"cartPanelTitle"_s);
    header->addWidget(m_title);
    m_badge = plainLabel(QString(), columnWidget);
    m_badge->setObjectName(u"cartPanelBadge"_s);
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setStyleSheet(
        u"#cartPanelBadge { background: %1; color: %2; border-radius: 9px;"
        u" padding: 1px 7px; }"_s.arg(colors.primary.name(), colors.onPrimary.name()));
    m_badge->setFixedHeight(20);
    header->addWidget(m_badge);
    header->addStretch();
    if (m_services.offers(RegisterDialogs::Dialog::SaveQuotation)) {
        m_saveQuotation = makeSaveQuotationButton(u"cartSaveQuotation"_s, m_services.dialogs,
                                                  m_tasks, this, columnWidget);
        header->addWidget(m_saveQuotation);
    }
    m_clear = new QToolButton(columnWidget);
    m_clear->setObjectName(u"cartClear"_s);
    m_clear->setAutoRaise(true);
    m_clear->setIcon(lineIcon(LineIcon::bin, colors.error));
    m_clear->setToolTip(tr("Clear cart"));
    connect(m_clear, &QToolButton::clicked, this,
            [this] { m_container.notifier(cartProvider)->clearCart(); });
    header->addWidget(m_clear);
    column->addLayout(header);

    m_customer = new CartCustomerTile(container, dialogs, {}, columnWidget);
    column->addWidget(m_customer);

    m_fulfilment = new QFrame(columnWidget);
    m_fulfilment->setObjectName(u"cartFulfilment"_s);
    new QHBoxLayout(m_fulfilment);
    m_fulfilment->installEventFilter(this);
    column->addWidget(m_fulfilment);

    m_model = new CartLinesModel(this);
    m_lines =
        new CartLinesView(m_model, CartLineTileStyle{},
                          cartLineActionsFor(container, m_services, this, m_tasks), columnWidget);
    m_lines->setCurrency(m_currency);
    column->addWidget(m_lines, 1);
    m_empty = new QWidget(columnWidget);
    m_empty->setObjectName(u"cartPanelEmpty"_s);
    {
        auto *emptyColumn = new QVBoxLayout(m_empty);
        emptyColumn->addStretch();
        auto *icon = cartPanelIcon(LineIcon::cart, colors.outline, 64, m_empty);
        emptyColumn->addWidget(icon, 0, Qt::AlignHCenter);
        auto *text = plainLabel(tr("Cart is empty"), m_empty);
        cartPanelColor(text, colors.onSurfaceVariant);
        emptyColumn->addWidget(text, 0, Qt::AlignHCenter);
        emptyColumn->addStretch();
    }
    column->addWidget(m_empty, 1);

    m_totals = new CartTotalsBlock(container, dialogs, {}, columnWidget);
    m_totals->setCurrency(m_currency);
    column->addWidget(m_totals);

    // Payment buttons.
    if (m_services.offers(RegisterDialogs::Dialog::HeldOrders)) {
        m_heldOrders =
            makeButton(ButtonKind::outlined, lineIcon(LineIcon::productBox, colors.primary),
                       tr("View Held Orders"), columnWidget);
        m_heldOrders->setObjectName(u"cartViewHeldOrders"_s);
        connect(m_heldOrders, &QPushButton::clicked, this, [this] {
            m_tasks.start(openHeldOrdersOver(m_services.dialogs, this), u"[POS] held orders"_s);
        });
        column->addWidget(m_heldOrders);
    }
    auto *buttons = new QHBoxLayout;
    if (m_services.offers(RegisterDialogs::Dialog::HoldCart)) {
        m_hold = makeButton(ButtonKind::outlined,
                            lineIcon(LineIcon::pause, colors.primary, colors.outline), tr("Hold"),
                            columnWidget);
        m_hold->setObjectName(u"cartHold"_s);
        connect(m_hold, &QPushButton::clicked, this,
                [this] { m_tasks.start(hold(), u"[POS] hold cart"_s); });
        buttons->addWidget(m_hold, 1);
    }
    if (container.read(builtScreensProvider).offers(router, u"/payment"_s)) {
        m_checkout =
            makeButton(ButtonKind::filled, lineIcon(LineIcon::shoppingBag, colors.onPrimary),
                       tr("Checkout"), columnWidget);
        m_checkout->setObjectName(u"cartCheckout"_s);
        connect(m_checkout, &QPushButton::clicked, this,
                [this] { m_tasks.start(openPaymentScreen(), u"[POS] payment"_s); });
        buttons->addWidget(m_checkout, 2);
    }
    column->addLayout(buttons);
    for (QPushButton *button : {m_heldOrders, m_hold, m_checkout})
        if (button)
            button->setMinimumHeight(44);

    m_subscriptions.push_back(container.listen(
        cartProvider, [this](const CartState *, const CartState &next) { showCart(next); }, true));
    m_subscriptions.push_back(
        container.listen(sessionContextProvider, [this](const AuthState *, const AuthState &) {
            m_currency = cartCurrency(m_container);
            m_lines->setCurrency(m_currency);
            m_totals->setCurrency(m_currency);
            showCart(m_container.read(cartProvider));
        }));
    setCompact(false);
}

CartPanel::~CartPanel() = default;

void CartPanel::setCompact(bool compact)
{
    m_compact = compact;
    // Compact: smaller type and spacing, so a column of 270 holds the title, the tools and
    // both payment buttons whole.
    QFont title =
        appliedTheme().font(compact ? TextStyleRole::titleSmall : TextStyleRole::titleLarge);
    title.setBold(true);
    m_title->setFont(title);
    const int margin = compact ? 8 : 12;
    m_column->setContentsMargins(margin, margin, margin, margin);
    m_header->setSpacing(compact ? 2 : 6);
    for (QPushButton *button : {m_heldOrders, m_hold, m_checkout})
        if (button)
            button->setStyleSheet(compact ? u"QPushButton { padding: 4px 8px; }"_s : QString());
    m_customer->setOptions(
        {.showHint = !compact, .nameOnOneLine = true, .avatar = compact ? 32 : 40});
    m_lines->setStyle({.thumbnail = compact ? 40 : 48, .titleLines = 1, .compact = compact});
}

void CartPanel::setTabsRail(QWidget *rail)
{
    if (!rail)
        return;
    rail->setParent(this);
    m_row->insertWidget(0, rail);
}

void CartPanel::showCart(const CartState &cart)
{
    const bool has = cart.hasItems();
    m_badge->setVisible(has);
    m_badge->setText(QString::number(cart.totalItems()));
    if (m_saveQuotation)
        m_saveQuotation->setVisible(has && maySaveQuotation(m_container));
    m_clear->setVisible(has);
    m_customer->setCart(cart);
    showFulfilment(cart);
    m_model->setItems(cart.items());
    m_lines->setVisible(has);
    m_empty->setVisible(!has);
    m_totals->setCart(cart);
    m_totals->setVisible(has);
    if (m_hold)
        m_hold->setEnabled(has);
    if (m_checkout)
        m_checkout->setEnabled(has);
}

void CartPanel::showFulfilment(const CartState &cart)
{
    const ColorScheme &colors = appliedTheme().colors();
    const std::optional<SelectedShippingMethod> &shownMethod = cart.shippingMethod();
    // Built again only when what it shows changes, not with every line scanned.
    const QString key =
        u"%1|%2|%3|%4|%5"_s.arg(cart.hasShippableItems() ? 1 : 0)
            .arg(cart.customer() ? 1 : 0)
            .arg(shownMethod ? shownMethod->title() + u'|' + shownMethod->code() + u'|' +
                                   formatAmountCents(shownMethod->priceCents())
                             : u"-"_s)
            .arg(m_currency)
            .arg(colors.primary.name());
    if (key == m_fulfilmentKey)
        return;
    m_fulfilmentKey = key;
    QLayout *row = m_fulfilment->layout();
    while (QLayoutItem *item = row->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const std::optional<SelectedShippingMethod> &method = cart.shippingMethod();
    const bool canPick = bool(m_services.shippingPicker);
    // Without the picker only a stored method is worth a tile: it can still be removed.
    const bool shown = cart.hasShippableItems() && (canPick || method);
    m_fulfilment->setVisible(shown);
    if (!shown)
        return;
    const bool hasCustomer = cart.customer().has_value();
    m_fulfilment->setStyleSheet(
        cartPanelStyleBox(m_fulfilment->objectName(),
                          method ? colors.primaryContainer : colors.surfaceContainerHighest, 10));
    row->addWidget(cartPanelIcon(LineIcon::localShipping,
                                 method ? colors.primary : colors.onSurfaceVariant, 22,
                                 m_fulfilment));
    auto *text = new QWidget(m_fulfilment);
    auto *column = new QVBoxLayout(text);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QString title;
    QString second;
    if (method) {
        title = method->title();
        second = formatMoneyCents(method->priceCents(), m_currency) + u" • "_s + method->code();
    } else if (!hasCustomer) {
        title = tr("Add customer to ship");
        second = tr("Shipping needs an address");
    } else {
        title = tr("Choose fulfilment");
        second = tr("Pickup or shipping");
    }
    auto *titleLabel = plainLabel(title, text);
    titleLabel->setObjectName(u"cartFulfilmentTitle"_s);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    // A compact column is narrower than "Add customer to ship": onto a second line, not cut.
    titleLabel->setWordWrap(true);
    column->addWidget(titleLabel);
    auto *secondLabel = plainLabel(second, text);
    secondLabel->setWordWrap(true);
    secondLabel->setFont(appliedTheme().font(TextStyleRole::bodySmall));
    cartPanelColor(secondLabel, colors.onSurfaceVariant);
    column->addWidget(secondLabel);
    static_cast<QHBoxLayout *>(row)->addWidget(text, 1);
    const bool tappable = canPick && hasCustomer;
    if (method) {
        auto *remove = new QToolButton(m_fulfilment);
        remove->setObjectName(u"cartRemoveShipping"_s);
        remove->setAutoRaise(true);
        remove->setIcon(lineIcon(LineIcon::close, colors.onSurfaceVariant));
        remove->setToolTip(tr("Remove shipping"));
        connect(remove, &QToolButton::clicked, this, [this] {
            const auto cart = m_container.notifier(cartProvider);
            cart->clearShippingMethod();
            cart->setFulfillmentType(std::nullopt);
        });
        row->addWidget(remove);
    } else if (canPick) {
        row->addWidget(
            cartPanelIcon(LineIcon::chevronRight, colors.onSurfaceVariant, 18, m_fulfilment));
    }
    m_fulfilment->setProperty("tappable", tappable);
    m_fulfilment->setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

bool CartPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_fulfilment && event->type() == QEvent::MouseButtonRelease &&
        m_fulfilment->property("tappable").toBool() && m_services.shippingPicker) {
        m_tasks.start(
            [](ShippingMethodPicker pick, QPointer<QWidget> at) -> QCoro::Task<void> {
                if (at)
                    co_await pick(at.data());
            }(m_services.shippingPicker, QPointer<QWidget>(this)),
            u"[POS] shipping method picker"_s);
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

QCoro::Task<void> CartPanel::openPaymentScreen()
{
    QPointer<CartPanel> self(this);
    co_await pushAndWaitUntilClosed(m_router, u"/payment"_s);
    if (self && self->isVisible())
        Q_EMIT self->paymentClosed();
}

QCoro::Task<void> CartPanel::hold()
{
    QPointer<CartPanel> self(this);
    const auto cart = m_container.notifier(cartProvider);
    const bool hadLines = cart->state().hasItems();
    co_await m_services.dialogs->holdCart(this);
    // The hold dialog empties the cart once the cart was held, and only then.
    if (!self || !hadLines || cart->state().hasItems())
        co_return;
    SnackBar::show(self, tr("Order placed on hold"),
                   liftedSnackOptions(SnackBarTone::success, LineIcon::check));
}

} // namespace kelvra

#include "moc_cart_panel.cpp"
