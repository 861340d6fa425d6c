#include "features/register/ui/checkout_address_picker.h"

#include "data/models/customer_address_write.h"
#include "features/cart/state/cart_provider.h"
#include "features/register/state/customer_address_actions.h"
#include "features/register/ui/address_form_dialog.h"
#include "features/register/ui/checkout_choice_tile.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/phone/country_chooser_sheet.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QStringList>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>

namespace kelvra {

namespace {

QString checkoutAddressNames(const CustomerAddress &address)
{
    QStringList names;
    for (const std::optional<QString> &name : {address.firstName(), address.lastName()})
        if (name && !name->trimmed().isEmpty())
            names << name->trimmed();
    return names.join(QLatin1Char(' '));
}

AddressWrite checkoutAddressWrite(const AddressFormResult &typed)
{
    AddressWrite write;
    write.address1 = typed.address1;
    write.address2 = typed.address2;
    write.city = typed.city;
    write.province = typed.province;
    write.country = typed.country;
    write.countryCode = typed.countryCode;
    write.zip = typed.zip;
    write.firstName = typed.firstName;
    write.lastName = typed.lastName;
    write.phone = typed.phone;
    write.company = typed.company;
    write.isDefault = false;
    return write;
}

// The address the server stored for what was typed: same street, city, country and zip
// (an absent zip reads as empty).
std::optional<CustomerAddress> storedCheckoutAddress(const CustomerModel &customer,
                                                     const AddressFormResult &typed)
{
    for (const CustomerAddress &address : customer.addresses()) {
        if (address.address1() == std::optional<QString>(typed.address1) &&
            address.city() == std::optional<QString>(typed.city) &&
            address.country() == std::optional<QString>(typed.country) &&
            address.zip().value_or(QString()) == typed.zip.value_or(QString()))
            return address;
    }
    return std::nullopt;
}

std::optional<CustomerAddress> shownShippingAddress(const CartState &cart)
{
    if (cart.shippingAddress())
        return cart.shippingAddress();
    if (!cart.customer())
        return std::nullopt;
    if (cart.customer()->defaultAddress())
        return cart.customer()->defaultAddress();
    if (!cart.customer()->addresses().isEmpty())
        return cart.customer()->addresses().first();
    return std::nullopt;
}

CheckoutChoiceTile *checkoutAddressRow(LineIcon icon, const QString &label,
                                       const std::optional<CustomerAddress> &address,
                                       bool overridden, QWidget *parent)
{
    auto *row = new CheckoutChoiceTile(parent);
    setButtonKind(row, ButtonKind::text);
    row->setLeading(icon);
    row->setTitle(label);
    row->setBadge(overridden ? QStringLiteral("one-off") : QString());
    const QString formatted = address ? address->formattedAddress() : QString();
    row->setSubtitle(formatted.isEmpty() ? QStringLiteral("Choose an address…") : formatted, 4);
    row->setTrailing(QString());
    row->setTrailingIcon(LineIcon::edit);
    return row;
}

} // namespace

bool isSameCheckoutAddress(const CustomerAddress &address,
                           const std::optional<CustomerAddress> &current)
{
    if (!current)
        return false;
    if (address.id() && current->id())
        return *address.id() == *current->id();
    return address.address1() == current->address1() && address.city() == current->city() &&
           address.country() == current->country() && address.zip() == current->zip();
}

CheckoutAddressSheet::CheckoutAddressSheet(QWidget *parent, ProviderContainer &container,
                                           CustomerModel customer,
                                           std::optional<CustomerAddress> current,
                                           const QString &title)
    : BottomSheet(parent)
    , m_container(container)
    , m_customer(std::move(customer))
    , m_addresses(m_customer.addresses())
{
    setObjectName(QStringLiteral("checkoutAddressSheet"));
    setWindowTitle(title);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *heading = plainLabel(title, content);
    heading->setProperty("textStyle", QStringLiteral("titleLarge"));
    layout->addWidget(heading);

    if (m_addresses.isEmpty()) {
        auto *none =
            plainLabel(QStringLiteral("No saved addresses on this customer yet."), content);
        none->setObjectName(QStringLiteral("checkoutAddressNone"));
        none->setProperty("muted", true);
        layout->addWidget(none);
    }
    for (const CustomerAddress &address : m_addresses) {
        auto *tile = new CheckoutChoiceTile(content);
        tile->setObjectName(QStringLiteral("checkoutAddressTile"));
        const bool isCurrent = isSameCheckoutAddress(address, current);
        tile->setLeading(isCurrent ? LineIcon::checkCircle : LineIcon::place, isCurrent);
        tile->setTitle(checkoutAddressNames(address));
        tile->setBadge(address.isDefault() ? QStringLiteral("Default") : QString());
        const QString formatted = address.formattedAddress();
        tile->setSubtitle(formatted.isEmpty() ? QStringLiteral("(empty address)") : formatted, 4);
        connect(tile, &QPushButton::clicked, this,
                [this, address] { answer({.clearOverride = false, .address = address}); });
        layout->addWidget(tile);
        m_tiles.append(tile);
    }

    m_custom = new CheckoutChoiceTile(content);
    m_custom->setObjectName(QStringLiteral("checkoutAddressCustom"));
    setButtonKind(m_custom, ButtonKind::text);
    m_custom->setLeading(LineIcon::addLocation);
    m_custom->setTitle(QStringLiteral("Use a custom address…"));
    m_custom->setSubtitle(
        QStringLiteral("Type a one-off address; optionally save it to the customer."), 2);
    connect(m_custom, &QPushButton::clicked, this, [this] { addCustom(); });
    layout->addWidget(m_custom);

    if (current) {
        m_clear = new CheckoutChoiceTile(content);
        m_clear->setObjectName(QStringLiteral("checkoutAddressClear"));
        setButtonKind(m_clear, ButtonKind::text);
        m_clear->setLeading(LineIcon::close);
        m_clear->setTitle(QStringLiteral("Clear address override"));
        m_clear->setSubtitle(QStringLiteral("Fall back to the customer’s default at order time."),
                             2);
        connect(m_clear, &QPushButton::clicked, this,
                [this] { answer({.clearOverride = true, .address = std::nullopt}); });
        layout->addWidget(m_clear);
    }

    m_progress = new QProgressBar(content);
    m_progress->setObjectName(QStringLiteral("checkoutAddressSaving"));
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->hide();
    layout->addWidget(m_progress);
    setContent(content);
}

void CheckoutAddressSheet::answer(CheckoutAddressPickResult result)
{
    if (m_result)
        return;
    m_result = std::move(result);
    accept();
}

void CheckoutAddressSheet::setSaving(bool saving)
{
    m_saving = saving;
    m_progress->setVisible(saving);
    for (CheckoutChoiceTile *tile : m_tiles)
        tile->setEnabled(!saving);
    m_custom->setEnabled(!saving);
    if (m_clear)
        m_clear->setEnabled(!saving);
}

QCoro::Task<std::optional<bool>> CheckoutAddressSheet::confirmSaveToCustomer()
{
    const bool save = co_await confirm(
        this, QStringLiteral("Save address?"),
        QStringLiteral("Save this address to %1’s profile so it’s available for future orders?")
            .arg(m_customer.displayName()),
        QStringLiteral("Save to customer"), QStringLiteral("Use just for this order"));
    co_return save;
}

QCoro::Task<void> CheckoutAddressSheet::addCustom()
{
    QPointer<CheckoutAddressSheet> self(this);
    AddressFormOptions options;
    options.defaultFirstName = m_customer.firstName();
    options.defaultLastName = m_customer.lastName();
    options.defaultPhone = m_customer.phone();
    options.showDefaultToggle = false;
    options.confirmLabel = QStringLiteral("Use this address");
    const std::optional<AddressFormResult> typed = co_await AddressFormDialog::ask(this, options);
    if (!self || !typed)
        co_return;
    const std::optional<bool> save = co_await confirmSaveToCustomer();
    if (!self)
        co_return;
    if (save != true) {
        answer({.clearOverride = false, .address = typed->toCustomerAddress()});
        co_return;
    }
    setSaving(true);
    std::optional<CustomerAddress> chosen;
    try {
        const CustomerModel updated =
            co_await addCustomerAddress(m_container, m_customer.id(), checkoutAddressWrite(*typed));
        chosen = storedCheckoutAddress(updated, *typed);
    } catch (const std::exception &failure) {
        if (self)
            SnackBar::show(
                self,
                QStringLiteral("Failed to save address: %1").arg(QString::fromUtf8(failure.what())),
                liftedSnackOptions(SnackBarTone::error, std::nullopt));
    }
    if (!self)
        co_return;
    setSaving(false);
    // A failed save, or one not found again, still gives the sale what was typed.
    answer({.clearOverride = false, .address = chosen ? chosen : typed->toCustomerAddress()});
}

QCoro::Task<std::optional<CheckoutAddressPickResult>>
showCheckoutAddressPicker(QWidget *parent, CustomerModel customer, ProviderContainer &container,
                          std::optional<CustomerAddress> current, QString title)
{
    QPointer<CheckoutAddressSheet> sheet =
        new CheckoutAddressSheet(parent, container, std::move(customer), std::move(current), title);
    co_await showModal(sheet);
    if (!sheet)
        co_return std::nullopt;
    std::optional<CheckoutAddressPickResult> result = sheet->result();
    sheet->deleteLater();
    co_return result;
}

CheckoutAddressSection::CheckoutAddressSection(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("checkoutAddressSection"));
    m_rows = new QVBoxLayout(this);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(4);
    m_watches.push_back(m_container.listen(
        cartProvider, [this](const CartState *, const CartState &) { rebuild(); }));
    rebuild();
}

CheckoutAddressSection::~CheckoutAddressSection() = default;

void CheckoutAddressSection::rebuild()
{
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    m_ship = nullptr;
    m_bill = nullptr;
    m_same = nullptr;
    const CartState cart = m_container.read(cartProvider);
    const std::optional<QString> &type = cart.fulfillmentType();
    const bool shipped = type == std::optional<QString>(QStringLiteral("shipping")) ||
                         type == std::optional<QString>(QStringLiteral("local_delivery")) ||
                         cart.shippingMethod().has_value();
    if (!cart.customer() || !shipped) {
        hide();
        return;
    }
    const std::optional<CustomerAddress> shipping = shownShippingAddress(cart);
    const bool separate = cart.billingAddress().has_value();
    m_ship = checkoutAddressRow(LineIcon::localShipping, QStringLiteral("SHIP TO"), shipping,
                                cart.shippingAddress().has_value(), this);
    m_ship->setObjectName(QStringLiteral("checkoutShipTo"));
    connect(m_ship, &QPushButton::clicked, this, [this] { pickShipping(); });
    m_rows->addWidget(m_ship);

    m_same = new QCheckBox(QStringLiteral("Billing same as shipping"), this);
    m_same->setObjectName(QStringLiteral("checkoutBillingSame"));
    m_same->setChecked(!separate);
    connect(m_same, &QCheckBox::toggled, this, &CheckoutAddressSection::sameToggled);
    m_rows->addWidget(m_same);

    if (separate) {
        m_bill = checkoutAddressRow(LineIcon::longReceipt, QStringLiteral("BILL TO"),
                                    cart.billingAddress(), true, this);
        m_bill->setObjectName(QStringLiteral("checkoutBillTo"));
        connect(m_bill, &QPushButton::clicked, this, [this] { pickBilling(); });
        m_rows->addWidget(m_bill);
    }
    show();
}

void CheckoutAddressSection::sameToggled(bool on)
{
    if (on) {
        m_container.notifier(cartProvider)->setBillingAddress(std::nullopt);
        return;
    }
    pickBilling();
}

QCoro::Task<void> CheckoutAddressSection::pickShipping()
{
    QPointer<CheckoutAddressSection> self(this);
    const CartState cart = m_container.read(cartProvider);
    if (!cart.customer())
        co_return;
    const std::optional<CheckoutAddressPickResult> picked = co_await showCheckoutAddressPicker(
        this, *cart.customer(), m_container, shownShippingAddress(cart),
        QStringLiteral("Shipping address"));
    if (!self || !picked)
        co_return;
    m_container.notifier(cartProvider)
        ->setShippingAddress(picked->clearOverride ? std::nullopt : picked->address);
}

QCoro::Task<void> CheckoutAddressSection::pickBilling()
{
    QPointer<CheckoutAddressSection> self(this);
    const CartState cart = m_container.read(cartProvider);
    if (!cart.customer())
        co_return;
    const std::optional<CustomerAddress> shown =
        cart.billingAddress() ? cart.billingAddress() : shownShippingAddress(cart);
    const std::optional<CheckoutAddressPickResult> picked = co_await showCheckoutAddressPicker(
        this, *cart.customer(), m_container, shown, QStringLiteral("Billing address"));
    if (!self)
        co_return;
    if (!picked) {
        // Nothing picked: the switch stays on.
        if (m_same && !m_container.read(cartProvider).billingAddress()) {
            const QSignalBlocker quiet(m_same);
            m_same->setChecked(true);
        }
        co_return;
    }
    m_container.notifier(cartProvider)
        ->setBillingAddress(picked->clearOverride ? std::nullopt : picked->address);
}

} // namespace kelvra

#include "moc_checkout_address_picker.cpp"
