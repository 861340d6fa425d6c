#include "features/register/ui/shipping_method_picker.h"

#include "features/cart/state/cart_provider.h"
#include "features/register/state/checkout_shipping.h"
#include "features/register/ui/checkout_choice_tile.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/format/formatting.h"
#include "session/selected_location_notifier.h"
#include "session/session_context.h"
#include "ui_common/buttons.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QStringList>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

namespace kelvra {

namespace {

QString shippingPickerCurrency(const AuthState &auth)
{
    const std::optional<StoreModel> &store = auth.selectedStore();
    if (store && store->currency() && !store->currency()->isEmpty())
        return *store->currency();
    return QString::fromLatin1(kDefaultCurrency);
}

void clearShippingPickerSlot(QVBoxLayout *slot)
{
    while (QLayoutItem *item = slot->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
}

QString pickupSubtitle(const LocationModel &location)
{
    QStringList parts{QStringLiteral("No shipping charge")};
    if (location.pickupLeadTimeMinutes().value_or(0) > 0)
        parts << QStringLiteral("Ready in ~%1 min").arg(*location.pickupLeadTimeMinutes());
    const QString instructions = location.pickupInstructions().value_or(QString()).trimmed();
    if (!instructions.isEmpty())
        parts << instructions;
    return parts.join(QStringLiteral(" • "));
}

} // namespace

ShippingPickerSheet::ShippingPickerSheet(QWidget *parent, ProviderContainer &container)
    : BottomSheet(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("shippingPickerSheet"));
    setWindowTitle(QStringLiteral("Fulfilment & Shipping"));
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto *title = plainLabel(QStringLiteral("Fulfilment & Shipping"), content);
    title->setProperty("textStyle", QStringLiteral("titleLarge"));
    layout->addWidget(title);
    m_pickupSlot = new QVBoxLayout;
    layout->addLayout(m_pickupSlot);
    auto *heading = plainLabel(QStringLiteral("Shipping rates"), content);
    heading->setProperty("textStyle", QStringLiteral("titleSmall"));
    layout->addWidget(heading);

    auto *scroll = new QScrollArea(content);
    scroll->setObjectName(QStringLiteral("shippingRatesArea"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *rates = new QWidget(scroll);
    m_ratesSlot = new QVBoxLayout(rates);
    m_ratesSlot->setContentsMargins(0, 0, 0, 0);
    m_ratesSlot->setSpacing(8);
    scroll->setWidget(rates);
    layout->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    m_remove = makeButton(ButtonKind::text, QStringLiteral("Remove shipping"), content);
    m_remove->setObjectName(QStringLiteral("shippingRemove"));
    m_remove->setIcon(lineIcon(LineIcon::close, appliedTheme().colors().primary));
    m_remove->setAutoDefault(false);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    m_close = makeButton(ButtonKind::outlined, QStringLiteral("Close"), content);
    m_close->setObjectName(QStringLiteral("shippingClose"));
    m_close->setAutoDefault(false);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    setContent(content);

    connect(m_remove, &QPushButton::clicked, this, &ShippingPickerSheet::clear);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    // The marks, the remove button and the pickup card follow the cart, store and location.
    const auto changed = [this](const auto *, const auto &) { rebuild(); };
    m_watches.push_back(m_container.listen(cartProvider, changed));
    m_watches.push_back(m_container.listen(sessionContextProvider, changed));
    m_watches.push_back(m_container.listen(selectedLocationProvider, changed));
    rebuild();
    load();
}

ShippingPickerSheet::~ShippingPickerSheet() = default;

void ShippingPickerSheet::showEvent(QShowEvent *event)
{
    // 85 % of the window's height, whatever the content asks.
    if (QWidget *window = parentWidget() ? parentWidget()->window() : nullptr)
        content()->setMinimumHeight(std::max(200, int(window->height() * 0.85) - 48));
    BottomSheet::showEvent(event);
}

QCoro::Task<void> ShippingPickerSheet::load()
{
    QPointer<ShippingPickerSheet> self(this);
    auto loading = checkoutShippingZones(m_container);
    QList<ShippingZone> zones;
    std::optional<QString> error;
    try {
        zones = co_await std::move(loading);
    } catch (const std::exception &failure) {
        error = QString::fromUtf8(failure.what());
    }
    if (!self)
        co_return;
    m_loading = false;
    m_error = std::move(error);
    m_zones = std::move(zones);
    rebuild();
}

void ShippingPickerSheet::rebuild()
{
    const CartState cart = m_container.read(cartProvider);
    const std::optional<SelectedShippingMethod> &chosen = cart.shippingMethod();
    const QString currency = shippingPickerCurrency(m_container.read(sessionContextProvider));
    const std::optional<LocationModel> location = m_container.read(selectedLocationProvider);

    clearShippingPickerSlot(m_pickupSlot);
    m_pickup = nullptr;
    if (location && location->pickupEnabled()) {
        auto *card = new CheckoutChoiceTile(content());
        card->setObjectName(QStringLiteral("shippingPickupCard"));
        card->setLeading(LineIcon::storefront, true);
        const QString name = location->name().trimmed();
        card->setTitle(QStringLiteral("Pickup at %1")
                           .arg(name.isEmpty() ? QStringLiteral("this location") : name));
        const bool hasInstructions =
            !location->pickupInstructions().value_or(QString()).trimmed().isEmpty();
        card->setSubtitle(pickupSubtitle(*location), hasInstructions ? 3 : 1);
        card->setCurrent(chosen && chosen->code() == QStringLiteral("pickup"));
        connect(card, &QPushButton::clicked, this, &ShippingPickerSheet::selectPickup);
        m_pickupSlot->addWidget(card);
        m_pickup = card;
    }

    clearShippingPickerSlot(m_ratesSlot);
    m_rateCards.clear();
    QWidget *rates = m_ratesSlot->parentWidget();
    if (m_loading) {
        auto *progress = new QProgressBar(rates);
        progress->setObjectName(QStringLiteral("shippingLoading"));
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        m_ratesSlot->addWidget(progress);
        m_ratesSlot->addStretch(1);
    } else if (m_error) {
        m_ratesSlot->addWidget(checkoutEmptyPlaceholder(LineIcon::error, *m_error, rates), 1);
    } else {
        bool first = true;
        for (const ShippingZone &zone : m_zones) {
            if (zone.rates().isEmpty())
                continue;
            if (!first)
                m_ratesSlot->addSpacing(12);
            first = false;
            auto *name = plainLabel(zone.name(), rates);
            name->setProperty("textStyle", QStringLiteral("titleSmall"));
            m_ratesSlot->addWidget(name);
            auto *where = plainLabel(zone.locationLabel(), rates);
            where->setProperty("muted", true);
            where->setProperty("textStyle", QStringLiteral("bodySmall"));
            m_ratesSlot->addWidget(where);
            for (const ShippingRate &rate : zone.rates()) {
                auto *card = new CheckoutChoiceTile(rates);
                card->setObjectName(QStringLiteral("shippingRateCard"));
                card->setLeading(LineIcon::localShipping);
                card->setTitle(rate.name());
                card->setSubtitle(rate.etaLabel().value_or(QString()));
                card->setTrailing(formatMoneyCents(rate.effectivePriceCents(), currency));
                card->setCurrent(chosen && chosen->source() == QStringLiteral("rate") &&
                                 chosen->refId() == rate.id());
                connect(card, &QPushButton::clicked, this, [this, rate] { selectRate(rate); });
                m_ratesSlot->addWidget(card);
                m_rateCards.append(card);
            }
        }
        if (first)
            m_ratesSlot->addWidget(
                checkoutEmptyPlaceholder(
                    LineIcon::localShipping,
                    QStringLiteral("No shipping rates configured. Add zones and rates in the "
                                   "admin."),
                    rates),
                1);
        else
            m_ratesSlot->addStretch(1);
    }
    m_remove->setVisible(chosen.has_value());
}

void ShippingPickerSheet::selectRate(const ShippingRate &rate)
{
    std::shared_ptr<CartNotifier> cart = m_container.notifier(cartProvider);
    cart->setShippingMethod(SelectedShippingMethod::fromRate(rate));
    cart->setFulfillmentType(QStringLiteral("shipping"));
    accept();
}

void ShippingPickerSheet::selectPickup()
{
    const std::optional<LocationModel> location = m_container.read(selectedLocationProvider);
    std::shared_ptr<CartNotifier> cart = m_container.notifier(cartProvider);
    cart->setShippingMethod(SelectedShippingMethod::inStorePickup(
        location ? std::optional<QString>(location->id()) : std::nullopt));
    cart->setFulfillmentType(QStringLiteral("pickup"));
    accept();
}

void ShippingPickerSheet::clear()
{
    std::shared_ptr<CartNotifier> cart = m_container.notifier(cartProvider);
    cart->clearShippingMethod();
    cart->setFulfillmentType(std::nullopt);
    accept();
}

QCoro::Task<void> showShippingMethodPicker(QWidget *parent, ProviderContainer &container)
{
    QPointer<ShippingPickerSheet> sheet = new ShippingPickerSheet(parent, container);
    co_await showModal(sheet);
    if (sheet)
        sheet->deleteLater();
}

} // namespace kelvra

#include "moc_shipping_method_picker.cpp"
