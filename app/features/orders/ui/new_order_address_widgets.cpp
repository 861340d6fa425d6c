#include "features/orders/ui/new_order_address_widgets.h"

#include "features/orders/state/new_order_pickers.h"
#include "features/orders/ui/new_order_sheet_pick.h"
#include "features/orders/ui/order_sheet_parts.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/text_utils.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QString newOrderAddressPart(const std::optional<QString> &text)
{
    return text.value_or(QString()).trimmed();
}

QString newOrderJoinedLines(const QStringList &lines, const QString &separator)
{
    QStringList kept;
    for (const QString &line : lines) {
        if (!line.isEmpty())
            kept << line;
    }
    return kept.join(separator);
}

QString newOrderPlaceLine(const CustomerAddress &address)
{
    return newOrderJoinedLines({newOrderAddressPart(address.city()),
                                newOrderAddressPart(address.province()),
                                newOrderAddressPart(address.country())},
                               u", "_s);
}

QIcon newOrderAddressIcon(LineIcon icon, const QColor &color = QColor())
{
    return lineIcon(icon, color.isValid() ? color : appliedTheme().colors().onSurfaceVariant);
}

// A left-aligned row button whose text may run over several lines.
QPushButton *newOrderAddressRow(LineIcon icon, QWidget *parent)
{
    QPushButton *row = makeButton(ButtonKind::text, newOrderAddressIcon(icon), QString(), parent);
    row->setStyleSheet(u"text-align: left; padding: 8px;"_s);
    return row;
}

QWidget *newOrderShippingEmpty(LineIcon icon, const QString &message, QLabel **messageLabel)
{
    auto *view = new QWidget;
    auto *column = new QVBoxLayout(view);
    column->addStretch(1);
    auto *iconLabel = new QLabel(view);
    iconLabel->setAlignment(Qt::AlignCenter);
    iconLabel->setPixmap(lineIconPixmap(icon, appliedTheme().colors().onSurfaceVariant, 48));
    column->addWidget(iconLabel);
    QLabel *text = orderSheetText(message, u"bodyMedium"_s, true, view);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    column->addStretch(1);
    if (messageLabel)
        *messageLabel = text;
    return view;
}

} // namespace

QString newOrderAddressTitle(const CustomerAddress &address)
{
    return address.address1() ? *address.address1() : u"(no street)"_s;
}

QString newOrderAddressLines(const CustomerAddress &address)
{
    return newOrderJoinedLines({newOrderAddressPart(address.address2()), newOrderPlaceLine(address),
                                newOrderAddressPart(address.phone())},
                               u"\n"_s);
}

QString newOrderSavedAddressTitle(const CustomerAddress &address, int position)
{
    const QString names = newOrderJoinedLines(
        {newOrderAddressPart(address.firstName()), newOrderAddressPart(address.lastName())},
        u" "_s);
    if (!names.isEmpty())
        return names;
    if (address.address1())
        return *address.address1();
    return u"Address "_s + QString::number(position + 1);
}

// ---- address card ---------------------------------------------------------------------------

NewOrderAddressCard::NewOrderAddressCard(QString emptyTitle, QString swapTitle, QWidget *parent)
    : QFrame(parent)
    , m_emptyTitle(std::move(emptyTitle))
    , m_swapTitle(std::move(swapTitle))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *top = new QHBoxLayout;
    m_main = newOrderAddressRow(LineIcon::addLocation, this);
    m_main->setObjectName(u"newOrderAddressMain"_s);
    m_clear = new QToolButton(this);
    m_clear->setAutoRaise(true);
    m_clear->setIcon(newOrderAddressIcon(LineIcon::close));
    top->addWidget(m_main, 1);
    top->addWidget(m_clear);
    column->addLayout(top);
    m_rule = divider(this);
    column->addWidget(m_rule);
    m_saved = newOrderAddressRow(LineIcon::people, this);
    m_saved->setObjectName(u"newOrderAddressSaved"_s);
    column->addWidget(m_saved);
    connect(m_main, &QPushButton::clicked, this, &NewOrderAddressCard::editRequested);
    connect(m_clear, &QToolButton::clicked, this, &NewOrderAddressCard::clearRequested);
    connect(m_saved, &QPushButton::clicked, this, &NewOrderAddressCard::pickSavedRequested);
    setAddress(std::nullopt, false);
}

void NewOrderAddressCard::setAddress(const std::optional<CustomerAddress> &address, bool offerSaved)
{
    if (address) {
        const QString lines = newOrderAddressLines(*address);
        m_main->setIcon(newOrderAddressIcon(LineIcon::place));
        m_main->setText(newOrderAddressTitle(*address) +
                        (lines.isEmpty() ? QString() : u"\n"_s + lines));
        m_saved->setIcon(newOrderAddressIcon(LineIcon::swap));
        m_saved->setText(m_swapTitle);
    } else {
        m_main->setIcon(newOrderAddressIcon(LineIcon::addLocation));
        m_main->setText(m_emptyTitle);
        m_saved->setIcon(newOrderAddressIcon(LineIcon::people));
        m_saved->setText(u"Choose from saved addresses"_s);
    }
    m_clear->setVisible(address.has_value());
    m_rule->setVisible(offerSaved);
    m_saved->setVisible(offerSaved);
}

NewOrderAddressCard *newOrderShippingAddressCard(QWidget *parent)
{
    auto *card = new NewOrderAddressCard(u"Add shipping address"_s,
                                         u"Use a different saved address"_s, parent);
    card->setObjectName(u"newOrderShippingAddressCard"_s);
    return card;
}

// ---- billing --------------------------------------------------------------------------------

NewOrderBillingSection::NewOrderBillingSection(QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_same = new QCheckBox(u"Same as shipping address"_s, this);
    m_hint = orderSheetText(QString(), u"bodySmall"_s, true, this);
    m_rule = divider(this);
    m_card = new NewOrderAddressCard(u"Add billing address"_s, u"Use a different address"_s, this);
    m_card->setObjectName(u"newOrderBillingAddressCard"_s);
    column->addWidget(m_same);
    column->addWidget(m_hint);
    column->addWidget(m_rule);
    column->addWidget(m_card);
    connect(m_same, &QCheckBox::toggled, this, &NewOrderBillingSection::sameChanged);
}

void NewOrderBillingSection::setValues(bool sameAsShipping, bool hasShippingAddress,
                                       const std::optional<CustomerAddress> &billing,
                                       bool offerSaved)
{
    const QSignalBlocker block(m_same);
    m_same->setChecked(sameAsShipping);
    m_hint->setText(hasShippingAddress
                        ? u"Use the shipping address as the billing address."_s
                        : u"Turn off to capture a billing address when there is no shipping "
                          u"address (e.g. pickup or unshipped orders)."_s);
    m_rule->setVisible(!sameAsShipping);
    m_card->setVisible(!sameAsShipping);
    m_card->setAddress(billing, offerSaved);
}

// ---- saved addresses ------------------------------------------------------------------------

NewOrderSavedAddressPicker::NewOrderSavedAddressPicker(const QList<CustomerAddress> &addresses,
                                                       const std::optional<QString> &defaultId,
                                                       const std::optional<QString> &currentId,
                                                       QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"newOrderSavedAddressPicker"_s);
    auto *column = new QVBoxLayout(this);
    column->addWidget(orderSheetText(u"Customer addresses"_s, u"titleMedium"_s, false, this));
    m_list = new QListWidget(this);
    m_list->setObjectName(u"newOrderSavedAddressList"_s);
    const ColorScheme &colors = appliedTheme().colors();
    int height = 4;
    for (int i = 0; i < addresses.size(); ++i) {
        const CustomerAddress &address = addresses[i];
        const bool hasId = hasText(address.id());
        const bool current = hasId && address.id() == currentId;
        const bool isDefault = hasId && address.id() == defaultId;
        auto *item = new QListWidgetItem(m_list);
        auto *row = new QWidget;
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(8, 6, 8, 6);
        auto *icon = new QLabel(row);
        icon->setObjectName(current ? u"newOrderSavedCurrent"_s : u"newOrderSavedPlace"_s);
        icon->setPixmap(current ? lineIconPixmap(LineIcon::checkCircle, colors.primary, 22, 1.0,
                                                 LineIconForm::filled)
                                : lineIconPixmap(LineIcon::place, colors.onSurfaceVariant, 22));
        layout->addWidget(icon, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto *titleRow = new QHBoxLayout;
        QLabel *title = plainLabel(newOrderSavedAddressTitle(address, i), row);
        title->setObjectName(u"newOrderSavedTitle"_s);
        QFont semiBold = title->font();
        semiBold.setWeight(QFont::DemiBold);
        title->setFont(semiBold);
        titleRow->addWidget(title);
        if (isDefault) {
            QLabel *chip = plainLabel(u"Default"_s, row);
            chip->setObjectName(u"newOrderSavedDefault"_s);
            chip->setStyleSheet(
                u"background: %1; color: %2; border-radius: 8px; padding: 0 6px;"_s.arg(
                    colors.primaryContainer.name(), colors.onPrimaryContainer.name()));
            titleRow->addWidget(chip);
        }
        titleRow->addStretch(1);
        texts->addLayout(titleRow);
        const QString lines = newOrderJoinedLines(
            {newOrderAddressPart(address.company()), newOrderAddressPart(address.address1()),
             newOrderAddressPart(address.address2()), newOrderPlaceLine(address),
             newOrderAddressPart(address.zip()), newOrderAddressPart(address.phone())},
            u"\n"_s);
        QLabel *subtitle = orderSheetText(lines, u"bodySmall"_s, true, row);
        subtitle->setObjectName(u"newOrderSavedLines"_s);
        texts->addWidget(subtitle);
        layout->addLayout(texts, 1);
        item->setSizeHint(row->sizeHint());
        m_list->setItemWidget(item, row);
        height += row->sizeHint().height();
    }
    m_list->setFixedHeight(height);
    column->addWidget(m_list);
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { Q_EMIT chosen(m_list->row(item)); });
}

QCoro::Task<std::optional<CustomerAddress>>
askNewOrderSavedAddress(QWidget *parent, const QList<CustomerAddress> &addresses,
                        const std::optional<QString> &defaultId,
                        const std::optional<QString> &currentId)
{
    auto picking =
        pickInNewOrderSheet(parent, u"newOrderSavedAddressSheet"_s,
                            new NewOrderSavedAddressPicker(addresses, defaultId, currentId),
                            &NewOrderSavedAddressPicker::chosen, false);
    const std::optional<int> chosen = co_await std::move(picking);
    if (!chosen || *chosen >= addresses.size())
        co_return std::nullopt;
    co_return addresses.at(*chosen);
}

// ---- shipping method ------------------------------------------------------------------------

NewOrderShippingMethodCard::NewOrderShippingMethodCard(QWidget *parent)
    : QFrame(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_row = makeButton(ButtonKind::text, QString(), this);
    m_row->setObjectName(u"newOrderShippingMethodRow"_s);
    m_row->setMinimumHeight(52);
    auto *inside = new QHBoxLayout(m_row);
    inside->setContentsMargins(8, 6, 8, 6);
    auto *icon = new QLabel(m_row);
    icon->setPixmap(lineIconPixmap(LineIcon::localShipping, appliedTheme().colors().primary, 22));
    inside->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_title = orderSheetText(QString(), u"bodyLarge"_s, false, m_row);
    m_subtitle = orderSheetText(QString(), u"bodySmall"_s, true, m_row);
    for (QLabel *label : {m_title, m_subtitle})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    inside->addLayout(texts, 1);
    m_remove = new QToolButton(this);
    m_remove->setAutoRaise(true);
    m_remove->setIcon(newOrderAddressIcon(LineIcon::close));
    m_remove->setToolTip(u"Remove shipping"_s);
    row->addWidget(m_row, 1);
    row->addWidget(m_remove);
    connect(m_row, &QPushButton::clicked, this, &NewOrderShippingMethodCard::pickRequested);
    connect(m_remove, &QToolButton::clicked, this, &NewOrderShippingMethodCard::removeRequested);
}

void NewOrderShippingMethodCard::setValues(const std::optional<SelectedShippingMethod> &method,
                                           const QString &currency, bool canChoose)
{
    if (method) {
        m_title->setText(method->title());
        m_subtitle->setText(newOrderShippingPriceText(method->priceCents(), currency));
        m_row->setEnabled(true);
    } else {
        m_title->setText(u"Add shipping method"_s);
        m_subtitle->setText(canChoose ? u"Choose from configured rates"_s
                                      : u"Add address and items first"_s);
        m_row->setEnabled(canChoose);
    }
    m_remove->setVisible(method.has_value());
}

// ---- rates ----------------------------------------------------------------------------------

NewOrderShippingPicker::NewOrderShippingPicker(ProviderContainer &container, QString countryCode,
                                               std::optional<QString> provinceCode,
                                               double orderTotal, QString currency,
                                               std::optional<SelectedShippingMethod> current,
                                               QWidget *parent)
    : QWidget(parent)
    , m_quote(std::make_unique<NewOrderShippingQuote>(container, std::move(countryCode),
                                                      std::move(provinceCode), orderTotal))
    , m_currency(std::move(currency))
    , m_current(std::move(current))
{
    setObjectName(u"newOrderShippingPicker"_s);
    auto *column = new QVBoxLayout(this);
    column->addWidget(orderSheetText(u"Shipping method"_s, u"titleMedium"_s, false, this));
    m_destination = orderSheetText(m_quote->destinationText(), u"bodySmall"_s, true, this);
    column->addWidget(m_destination);
    m_body = new QStackedWidget(this);
    auto *loading = new QWidget;
    auto *loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(new ProgressRing(32, 3.0), 0, Qt::AlignCenter);
    loadingColumn->addStretch(1);
    m_body->addWidget(loading);
    m_list = new QListWidget;
    m_list->setObjectName(u"newOrderRateList"_s);
    m_body->addWidget(m_list);
    m_body->addWidget(newOrderShippingEmpty(LineIcon::localShipping, QString(), &m_empty));
    m_empty->setObjectName(u"newOrderRatesEmpty"_s);
    m_emptyIcon = m_body->widget(2)->findChild<QLabel *>();
    column->addWidget(m_body, 1);
    m_quote->onChanged = [this] { sync(); };
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int row = m_list->row(item);
        if (row >= 0 && row < m_quote->rates().size())
            Q_EMIT chosen(SelectedShippingMethod::fromRate(m_quote->rates().at(row)));
    });
    m_quote->start();
    sync();
}

NewOrderShippingPicker::~NewOrderShippingPicker() = default;

void NewOrderShippingPicker::sync()
{
    const ColorScheme &colors = appliedTheme().colors();
    m_rows.clear();
    switch (m_quote->phase()) {
    case NewOrderShippingQuote::Phase::loading:
        m_body->setCurrentIndex(0);
        return;
    case NewOrderShippingQuote::Phase::failed:
        m_emptyIcon->setPixmap(lineIconPixmap(LineIcon::error, colors.onSurfaceVariant, 48));
        m_empty->setText(m_quote->error());
        m_body->setCurrentIndex(2);
        return;
    case NewOrderShippingQuote::Phase::loaded:
        break;
    }
    if (m_quote->rates().isEmpty()) {
        m_emptyIcon->setPixmap(
            lineIconPixmap(LineIcon::localShipping, colors.onSurfaceVariant, 48));
        m_empty->setText(u"No shipping rates available for this destination. Configure "
                         u"zones/rates in the admin or ship the order manually."_s);
        m_body->setCurrentIndex(2);
        return;
    }
    m_list->clear();
    for (const ShippingRate &rate : m_quote->rates()) {
        RateRow data;
        data.name = rate.name();
        data.detail = newOrderJoinedLines(
            {rate.etaLabel().value_or(QString()), newOrderAddressPart(rate.description())},
            u" · "_s);
        data.price = newOrderShippingPriceText(rate.effectivePriceCents(), m_currency);
        data.checked =
            m_current && m_current->source() == u"rate"_s && m_current->refId() == rate.id();
        auto *item = new QListWidgetItem(m_list);
        auto *row = new QFrame;
        row->setProperty("card", true);
        auto *layout = new QHBoxLayout(row);
        auto *icon = new QLabel(row);
        icon->setPixmap(lineIconPixmap(LineIcon::localShipping, colors.primary, 22));
        layout->addWidget(icon);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(plainLabel(data.name, row));
        if (!data.detail.isEmpty())
            texts->addWidget(orderSheetText(data.detail, u"bodySmall"_s, true, row));
        layout->addLayout(texts, 1);
        auto *right = new QVBoxLayout;
        right->addWidget(plainLabel(data.price, row), 0, Qt::AlignRight);
        if (data.checked) {
            auto *check = new QLabel(row);
            check->setObjectName(u"newOrderRateChecked"_s);
            check->setPixmap(lineIconPixmap(LineIcon::check, colors.primary, 16));
            right->addWidget(check, 0, Qt::AlignRight);
        }
        layout->addLayout(right);
        item->setSizeHint(row->sizeHint());
        m_list->setItemWidget(item, row);
        m_rows << data;
    }
    m_body->setCurrentIndex(1);
}

QCoro::Task<std::optional<SelectedShippingMethod>>
askNewOrderShippingMethod(QWidget *parent, ProviderContainer &container, QString countryCode,
                          std::optional<QString> provinceCode, double orderTotal, QString currency,
                          std::optional<SelectedShippingMethod> current)
{
    auto picking = pickInNewOrderSheet(
        parent, u"newOrderShippingSheet"_s,
        new NewOrderShippingPicker(container, std::move(countryCode), std::move(provinceCode),
                                   orderTotal, std::move(currency), std::move(current)),
        &NewOrderShippingPicker::chosen, true);
    co_return co_await std::move(picking);
}

} // namespace kelvra

#include "moc_new_order_address_widgets.cpp"
