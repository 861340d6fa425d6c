#include "features/customers/ui/customer_addresses_section.h"

#include "features/customers/state/customer_crud_provider.h"
#include "features/customers/state/customer_editor_form.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/text_utils.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/customers/customer_dialogs_opener.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QString customerAddressNameLine(const CustomerAddress &address)
{
    QStringList parts;
    for (const std::optional<QString> &part : {address.firstName(), address.lastName()}) {
        if (part && !part->trimmed().isEmpty())
            parts << *part;
    }
    return parts.join(u' ');
}

} // namespace

CustomerAddressesSection::CustomerAddressesSection(ProviderContainer &container, QString customerId,
                                                   QWidget *parent)
    : QFrame(parent)
    , m_container(container)
    , m_customerId(std::move(customerId))
{
    setObjectName(u"customerAddressesSection"_s);
    setProperty("card", true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(10);
    QLabel *title = plainLabel(u"Addresses"_s, this);
    title->setProperty("textStyle", u"titleMedium"_s);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);
    m_list = new QVBoxLayout;
    m_list->setSpacing(8);
    column->addLayout(m_list);
    m_add =
        makeButton(ButtonKind::outlined, lineIcon(LineIcon::plus, appliedTheme().colors().primary),
                   u"Add address"_s, this);
    m_add->setObjectName(u"customerAddressAdd"_s);
    connect(m_add, &QPushButton::clicked, this,
            [this] { m_tasks.start(add(), u"customer address add"_s); });
    auto *addRow = new QHBoxLayout;
    addRow->addWidget(m_add);
    addRow->addStretch(1);
    column->addLayout(addRow);
    rebuild();
}

CustomerAddressesSection::~CustomerAddressesSection()
{
    m_tasks.end();
}

void CustomerAddressesSection::setCustomer(const CustomerModel &customer)
{
    m_customer = customer;
    m_firstName = customer.firstName();
    m_lastName = customer.lastName();
    m_phone = customer.phone();
    rebuild();
}

QList<QToolButton *> CustomerAddressesSection::menuButtons() const
{
    return m_menus;
}

void CustomerAddressesSection::rebuild()
{
    // A row's menu may have sent the action that brought us here.
    while (QLayoutItem *item = m_list->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_rows.clear();
    m_menus.clear();
    const QList<CustomerAddress> ordered =
        m_customer ? customerAddressesDefaultFirst(*m_customer) : QList<CustomerAddress>();
    if (ordered.isEmpty()) {
        QLabel *empty = plainLabel(u"No addresses yet."_s, this);
        empty->setObjectName(u"customerAddressesEmpty"_s);
        empty->setProperty("muted", true);
        m_list->addWidget(empty);
    }
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        if (i > 0)
            m_list->addWidget(divider(this));
        QWidget *row = makeRow(ordered[i]);
        m_rows << row;
        m_list->addWidget(row);
    }
    setBusy(m_busy);
}

QWidget *CustomerAddressesSection::makeRow(const CustomerAddress &address)
{
    auto *row = new QWidget(this);
    row->setObjectName(u"customerAddressRow"_s);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(12);
    auto *icon = new QLabel(row);
    icon->setPixmap(lineIconPixmap(LineIcon::place, appliedTheme().colors().onSurfaceVariant, 22,
                                   devicePixelRatioF()));
    line->addWidget(icon, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QString name = customerAddressNameLine(address);
    if (!name.isEmpty() || address.isDefault()) {
        auto *head = new QHBoxLayout;
        head->setSpacing(8);
        if (!name.isEmpty()) {
            QLabel *nameLabel = plainLabel(name, row);
            QFont bold = nameLabel->font();
            bold.setBold(true);
            nameLabel->setFont(bold);
            head->addWidget(nameLabel);
        }
        if (address.isDefault()) {
            QLabel *badge = plainLabel(u"Default"_s, row);
            badge->setObjectName(u"customerAddressDefaultBadge"_s);
            const ColorScheme &colors = appliedTheme().colors();
            badge->setStyleSheet(
                u"QLabel { background: %1; color: %2; border-radius: 8px; "
                u"padding: 1px 8px; font-size: 11px; }"_s.arg(colors.primaryContainer.name(),
                                                              colors.onPrimaryContainer.name()));
            head->addWidget(badge);
        }
        head->addStretch(1);
        texts->addLayout(head);
    }
    const QString formatted = address.formattedAddress();
    QLabel *body = plainLabel(formatted.isEmpty() ? u"(empty address)"_s : formatted, row);
    body->setWordWrap(true);
    texts->addWidget(body);
    if (hasText(address.phone())) {
        QLabel *phone = plainLabel(*address.phone(), row);
        phone->setProperty("muted", true);
        texts->addWidget(phone);
    }
    line->addLayout(texts, 1);

    if (hasText(address.id())) {
        auto *menuButton = new QToolButton(row);
        menuButton->setObjectName(u"customerAddressActions"_s);
        menuButton->setToolTip(u"Address actions"_s);
        menuButton->setAutoRaise(true);
        menuButton->setIcon(
            lineIcon(LineIcon::moreVertical, appliedTheme().colors().onSurfaceVariant));
        menuButton->setPopupMode(QToolButton::InstantPopup);
        auto *menu = new QMenu(menuButton);
        connect(menu->addAction(u"Edit"_s), &QAction::triggered, this,
                [this, address] { m_tasks.start(edit(address), u"customer address edit"_s); });
        if (!address.isDefault()) {
            connect(menu->addAction(u"Set as default"_s), &QAction::triggered, this,
                    [this, address] {
                        m_tasks.start(setDefault(address), u"customer address default"_s);
                    });
        }
        connect(menu->addAction(u"Delete"_s), &QAction::triggered, this,
                [this, address] { m_tasks.start(remove(address), u"customer address delete"_s); });
        menuButton->setMenu(menu);
        line->addWidget(menuButton, 0, Qt::AlignTop);
        m_menus << menuButton;
    }
    return row;
}

void CustomerAddressesSection::setBusy(bool busy)
{
    m_busy = busy;
    m_add->setEnabled(!busy);
    for (QToolButton *menu : std::as_const(m_menus))
        menu->setEnabled(!busy);
}

QCoro::Task<> CustomerAddressesSection::write(QCoro::Task<CustomerModel> change, QString done,
                                              QString failed)
{
    QPointer<CustomerAddressesSection> self = this;
    setBusy(true);
    std::optional<CustomerModel> changed;
    QString failure;
    try {
        changed = co_await std::move(change);
    } catch (...) {
        failure = describe(std::current_exception());
    }
    if (!self)
        co_return;
    setBusy(false);
    if (changed) {
        if (m_onChanged)
            m_onChanged(*changed);
        SnackBar::show(this, done);
    } else {
        SnackBar::show(this, failed + failure);
    }
}

QCoro::Task<> CustomerAddressesSection::add()
{
    if (m_busy)
        co_return;
    QPointer<CustomerAddressesSection> self = this;
    const CustomerDialogsOpener opener = m_container.read(customerDialogsOpenerProvider);
    if (!opener.editAddress)
        co_return;
    AddressDialogRequest request;
    request.defaultFirstName = m_firstName;
    request.defaultLastName = m_lastName;
    request.defaultPhone = m_phone;
    request.showDefaultToggle = true;
    const std::optional<CustomerAddress> typed = co_await opener.editAddress(this, request);
    if (!self || !typed || m_busy)
        co_return;
    auto controller = m_container.notifier(customerCrudControllerProvider);
    auto adding = write(controller->addAddress(m_customerId, customerAddressWrite(*typed)),
                        u"Address added"_s, u"Failed to add address: "_s);
    co_await std::move(adding);
}

QCoro::Task<> CustomerAddressesSection::edit(CustomerAddress address)
{
    if (m_busy || !hasText(address.id()))
        co_return;
    QPointer<CustomerAddressesSection> self = this;
    const CustomerDialogsOpener opener = m_container.read(customerDialogsOpenerProvider);
    if (!opener.editAddress)
        co_return;
    AddressDialogRequest request;
    request.address = address;
    request.defaultFirstName = m_firstName;
    request.defaultLastName = m_lastName;
    request.defaultPhone = m_phone;
    // The default stays the default: only another address may be made it here.
    request.showDefaultToggle = !address.isDefault();
    const std::optional<CustomerAddress> typed = co_await opener.editAddress(this, request);
    if (!self || !typed || m_busy)
        co_return;
    auto controller = m_container.notifier(customerCrudControllerProvider);
    auto updating =
        write(controller->updateAddress(m_customerId, *address.id(), customerAddressWrite(*typed)),
              u"Address updated"_s, u"Failed to update address: "_s);
    co_await std::move(updating);
}

QCoro::Task<> CustomerAddressesSection::setDefault(CustomerAddress address)
{
    if (m_busy || !hasText(address.id()) || address.isDefault())
        co_return;
    auto controller = m_container.notifier(customerCrudControllerProvider);
    auto choosing = write(controller->setDefaultAddress(m_customerId, *address.id()),
                          u"Default address updated"_s, u"Failed to set default: "_s);
    co_await std::move(choosing);
}

QCoro::Task<> CustomerAddressesSection::remove(CustomerAddress address)
{
    if (m_busy || !hasText(address.id()))
        co_return;
    QPointer<CustomerAddressesSection> self = this;
    const bool yes = co_await confirm(this, u"Delete address?"_s,
                                      customerAddressDeleteMessage(address.isDefault()),
                                      u"Delete"_s, u"Cancel"_s, true);
    if (!self || !yes || m_busy)
        co_return;
    auto controller = m_container.notifier(customerCrudControllerProvider);
    auto deleting = write(controller->deleteAddress(m_customerId, *address.id()),
                          u"Address deleted"_s, u"Failed to delete address: "_s);
    co_await std::move(deleting);
}

} // namespace kelvra

#include "moc_customer_addresses_section.cpp"
