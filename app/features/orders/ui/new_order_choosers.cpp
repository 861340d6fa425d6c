#include "features/orders/ui/new_order_choosers.h"

#include "features/orders/state/order_perms.h"
#include "features/orders/ui/order_sheet_parts.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/text_utils.h"
#include "ui_common/amount_input_filter.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QLocale>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QIcon newOrderChooserIcon(LineIcon icon)
{
    return lineIcon(icon, appliedTheme().colors().onSurfaceVariant);
}

QToolButton *newOrderCloseButton(const QString &toolTip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(newOrderChooserIcon(LineIcon::close));
    button->setAutoRaise(true);
    button->setToolTip(toolTip);
    return button;
}

// A row button: icon, a title with an optional subtitle, and a chevron.
QPushButton *newOrderRowButton(LineIcon icon, const QString &text, QWidget *parent)
{
    QPushButton *row = makeButton(ButtonKind::text, newOrderChooserIcon(icon), text, parent);
    row->setStyleSheet(u"text-align: left; padding: 8px;"_s);
    return row;
}

} // namespace

QString newOrderPickupText(const QDateTime &at)
{
    return QLocale::c().toString(at, u"ddd d MMM, HH:mm"_s);
}

// ---- section card ---------------------------------------------------------------------------

NewOrderSectionCard::NewOrderSectionCard(LineIcon icon, const QString &title,
                                         const QString &subtitle, QWidget *parent)
    : QFrame(parent)
{
    setProperty("card", true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(orderIconSquare(icon, appliedTheme().colors().primary, 32, this));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    m_title = orderSheetText(title, u"titleMedium"_s, false, this);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_subtitle = orderSheetText(subtitle, u"bodySmall"_s, true, this);
    m_subtitle->setVisible(!subtitle.isEmpty());
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    head->addLayout(titles, 1);
    column->addLayout(head);
    m_body = new QVBoxLayout;
    m_body->setSpacing(8);
    column->addLayout(m_body);
}

void NewOrderSectionCard::setSubtitle(const QString &subtitle)
{
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}

// ---- chips ----------------------------------------------------------------------------------

NewOrderChips::NewOrderChips(QWidget *parent)
    : QWidget(parent)
    , m_flow(new OrderFlowLayout(this, 8))
{}

void NewOrderChips::setOptions(const QList<Option> &options, int selected)
{
    // A chip may be the sender of the click that brought us here.
    for (QAbstractButton *old : std::as_const(m_chips)) {
        m_flow->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    m_chips.clear();
    for (const Option &option : options) {
        QPushButton *chip =
            option.icon
                ? makeButton(option.value == selected ? ButtonKind::filled : ButtonKind::outlined,
                             newOrderChooserIcon(*option.icon), option.label, this)
                : makeButton(option.value == selected ? ButtonKind::filled : ButtonKind::outlined,
                             option.label, this);
        chip->setCheckable(true);
        chip->setChecked(option.value == selected);
        const int value = option.value;
        connect(chip, &QPushButton::clicked, this, [this, chip, value] {
            chip->setChecked(true); // a chip cannot be deselected
            Q_EMIT chosen(value);
        });
        m_flow->addWidget(chip);
        m_chips << chip;
    }
}

QAbstractButton *NewOrderChips::chip(const QString &label) const
{
    for (QAbstractButton *chip : m_chips) {
        if (chip->text() == label)
            return chip;
    }
    return nullptr;
}

QString NewOrderChips::selectedLabel() const
{
    for (QAbstractButton *chip : m_chips) {
        if (chip->isChecked())
            return chip->text();
    }
    return {};
}

QList<NewOrderChips::Option> newOrderChannelOptions()
{
    const QList<QPair<OrderSourceChannel, LineIcon>> channels{
        {OrderSourceChannel::phone, LineIcon::telephone},
        {OrderSourceChannel::whatsapp, LineIcon::chat},
        {OrderSourceChannel::instagram, LineIcon::photoLibrary},
        {OrderSourceChannel::facebook, LineIcon::people},
        {OrderSourceChannel::tiktok, LineIcon::play},
        {OrderSourceChannel::other, LineIcon::globe},
    };
    QList<NewOrderChips::Option> options;
    for (const auto &[channel, icon] : channels)
        options << NewOrderChips::Option{int(channel), orderSourceChannelLabel(channel), icon};
    return options;
}

QList<NewOrderChips::Option> newOrderPaymentOptions(const QList<NewOrderPayment> &modes)
{
    QList<NewOrderChips::Option> options;
    for (NewOrderPayment mode : modes)
        options << NewOrderChips::Option{int(mode), newOrderPaymentLabel(mode), std::nullopt};
    return options;
}

// ---- fulfilment -----------------------------------------------------------------------------

NewOrderFulfilmentPicker::NewOrderFulfilmentPicker(QWidget *parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QList<QPair<NewOrderFulfilment, LineIcon>> segments{
        {NewOrderFulfilment::undecided, LineIcon::info},
        {NewOrderFulfilment::pickup, LineIcon::storefront},
        {NewOrderFulfilment::shipping, LineIcon::localShipping},
    };
    for (const auto &[mode, icon] : segments) {
        QPushButton *segment = makeButton(ButtonKind::outlined, newOrderChooserIcon(icon),
                                          newOrderFulfilmentLabel(mode), this);
        segment->setCheckable(true);
        m_group->addButton(segment, int(mode));
        row->addWidget(segment, 1);
    }
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idClicked, this,
            [this](int id) { Q_EMIT chosen(NewOrderFulfilment(id)); });
}

void NewOrderFulfilmentPicker::setMode(NewOrderFulfilment mode)
{
    for (QAbstractButton *button : m_group->buttons()) {
        const bool on = m_group->id(button) == int(mode);
        button->setChecked(on);
        setButtonKind(button, on ? ButtonKind::filled : ButtonKind::outlined);
        button->style()->unpolish(button);
        button->style()->polish(button);
    }
}

QAbstractButton *NewOrderFulfilmentPicker::segment(NewOrderFulfilment mode) const
{
    return m_group->button(int(mode));
}

// ---- locations ------------------------------------------------------------------------------

NewOrderLocationDropdown::NewOrderLocationDropdown(const QString &label, LineIcon icon,
                                                   bool preferPickup, QWidget *parent)
    : QFrame(parent)
    , m_preferPickup(preferPickup)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *head = new QHBoxLayout;
    auto *iconLabel = new QLabel(this);
    iconLabel->setPixmap(lineIconPixmap(icon, appliedTheme().colors().onSurfaceVariant, 20));
    head->addWidget(iconLabel);
    head->addWidget(orderSheetText(label, u"labelMedium"_s, true, this), 1);
    column->addLayout(head);
    m_state = orderSheetText(QString(), u"bodyMedium"_s, false, this);
    m_state->setObjectName(u"newOrderLocationState"_s);
    m_detail = orderSheetText(QString(), u"bodySmall"_s, true, this);
    m_combo = new QComboBox(this);
    m_combo->setObjectName(u"newOrderLocationCombo"_s);
    m_combo->setFrame(false);
    column->addWidget(m_state);
    column->addWidget(m_detail);
    column->addWidget(m_combo);
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        if (!m_filling && index >= 0)
            Q_EMIT chosen(m_combo->itemData(index).toString());
    });
}

void NewOrderLocationDropdown::setSource(const Source &source,
                                         const std::optional<QString> &selected)
{
    QList<LocationModel> offered;
    for (const LocationModel &location : source.locations) {
        if (location.isActive())
            offered << location;
    }
    if (m_preferPickup) {
        QList<LocationModel> pickup;
        for (const LocationModel &location : offered) {
            if (location.pickupEnabled())
                pickup << location;
        }
        if (!pickup.isEmpty())
            offered = pickup;
    }
    m_detail->hide();
    if (source.loading && source.locations.isEmpty()) {
        m_state->setText(u"Loading locations…"_s);
    } else if (source.error) {
        m_state->setText(u"Could not load locations"_s);
        m_detail->setText(*source.error);
        m_detail->show();
    } else if (offered.isEmpty()) {
        m_state->setText(u"No active locations available."_s);
    } else {
        m_state->clear();
    }
    const bool showCombo = m_state->text().isEmpty();
    m_state->setVisible(!showCombo);
    m_combo->setVisible(showCombo);

    m_filling = true;
    m_combo->clear();
    for (const LocationModel &location : offered) {
        m_combo->addItem(location.name(), location.id());
        const QString address = location.shortAddress();
        if (!address.isEmpty())
            m_combo->setItemData(m_combo->count() - 1, address, Qt::ToolTipRole);
    }
    m_filling = false;
    select(selected);
}

void NewOrderLocationDropdown::select(const std::optional<QString> &selected)
{
    m_filling = true;
    m_combo->setCurrentIndex(selected ? m_combo->findData(*selected) : -1);
    m_filling = false;
}

QStringList NewOrderLocationDropdown::offeredIds() const
{
    QStringList ids;
    for (int i = 0; i < m_combo->count(); ++i)
        ids << m_combo->itemData(i).toString();
    return ids;
}

// ---- pickup time ----------------------------------------------------------------------------

NewOrderPickupCard::NewOrderPickupCard(QWidget *parent)
    : QFrame(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_row = newOrderRowButton(LineIcon::dateRange, QString(), this);
    m_row->setObjectName(u"newOrderPickupRow"_s);
    m_clear = newOrderCloseButton(QString(), this);
    row->addWidget(m_row, 1);
    row->addWidget(m_clear);
    connect(m_row, &QPushButton::clicked, this, &NewOrderPickupCard::pickRequested);
    connect(m_clear, &QToolButton::clicked, this, &NewOrderPickupCard::clearRequested);
    setPickupAt(std::nullopt);
}

void NewOrderPickupCard::setPickupAt(const std::optional<QDateTime> &at)
{
    m_row->setText(at ? newOrderPickupText(*at) : u"Set pickup time (optional)"_s);
    m_clear->setVisible(at.has_value());
}

// ---- discounts ------------------------------------------------------------------------------

NewOrderDiscountsSection::NewOrderDiscountsSection(QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_skip = new QCheckBox(u"Skip automatic discounts"_s, this);
    column->addWidget(m_skip);
    column->addWidget(
        orderSheetText(u"Active automatic promotions will not be applied to this order."_s,
                       u"bodySmall"_s, true, this));
    m_manualLabel = orderSheetText(QString(), u"labelMedium"_s, true, this);
    column->addWidget(m_manualLabel);
    m_manual = new QLineEdit(this);
    m_manual->setObjectName(u"newOrderManualDiscount"_s);
    m_manual->setPlaceholderText(u"0.00"_s);
    m_manual->addAction(newOrderChooserIcon(LineIcon::offer), QLineEdit::LeadingPosition);
    applyAmountFilter(m_manual);
    column->addWidget(m_manual);
    column->addWidget(orderSheetText(u"Discount code"_s, u"labelMedium"_s, true, this));
    m_code = new QLineEdit(this);
    m_code->setObjectName(u"newOrderDiscountCode"_s);
    m_code->setPlaceholderText(u"e.g. WELCOME10"_s);
    m_code->addAction(newOrderChooserIcon(LineIcon::giftCard), QLineEdit::LeadingPosition);
    column->addWidget(m_code);
    connect(m_skip, &QCheckBox::toggled, this, &NewOrderDiscountsSection::skipChanged);
    connect(m_manual, &QLineEdit::textEdited, this, &NewOrderDiscountsSection::manualEdited);
    connect(m_code, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Capitals as they are typed, the cursor where it was.
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = m_code->cursorPosition();
            m_code->setText(upper);
            m_code->setCursorPosition(cursor);
        }
        Q_EMIT codeEdited(upper);
    });
}

void NewOrderDiscountsSection::setValues(bool skip, const QString &currency)
{
    const QSignalBlocker block(m_skip);
    m_skip->setChecked(skip);
    m_manualLabel->setText(u"Manual discount ("_s + currency + u')');
}

// ---- totals ---------------------------------------------------------------------------------

NewOrderTotalsCard::NewOrderTotalsCard(QWidget *parent)
    : QFrame(parent)
{
    setProperty("card", true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(4);
    column->addLayout(m_rows);
    m_busy = new QProgressBar(this);
    m_busy->setObjectName(u"newOrderTotalsBusy"_s);
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->setFixedHeight(3);
    m_busy->hide();
    column->addWidget(m_busy);
    column->addWidget(divider(this));
    auto *total = new QHBoxLayout;
    m_totalLabel = orderSheetText(u"Total"_s, u"titleMedium"_s, false, this);
    m_total = orderSheetText(QString(), u"titleLarge"_s, false, this);
    m_total->setObjectName(u"newOrderTotal"_s);
    QFont bold = m_total->font();
    bold.setBold(true);
    m_total->setFont(bold);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total->addWidget(m_totalLabel, 1);
    total->addWidget(m_total);
    column->addLayout(total);
}

void NewOrderTotalsCard::setTotals(const NewOrderTotals &totals,
                                   const std::function<QString(qint64)> &money)
{
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        if (QLayout *row = item->layout()) {
            while (QLayoutItem *cell = row->takeAt(0)) {
                delete cell->widget();
                delete cell;
            }
        }
        delete item;
    }
    const ColorScheme &colors = appliedTheme().colors();
    const auto addRow = [this](const QString &label, const QString &amount,
                               std::optional<QColor> color) {
        auto *row = new QHBoxLayout;
        QLabel *left = orderSheetText(label, u"bodyMedium"_s, false, this);
        QLabel *right = orderSheetText(amount, u"bodyMedium"_s, false, this);
        left->setWordWrap(false);
        left->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (color) {
            const QString sheet = u"color: %1;"_s.arg(color->name());
            left->setStyleSheet(sheet);
            right->setStyleSheet(sheet);
        }
        left->setProperty("totalsRow", true);
        right->setProperty("totalsAmount", true);
        row->addWidget(left, 1);
        row->addWidget(right);
        m_rows->addLayout(row);
    };
    addRow(u"Subtotal"_s, money(totals.subtotal), std::nullopt);
    if (totals.automaticDiscount > 0)
        addRow(u"Automatic discount"_s, u"- "_s + money(totals.automaticDiscount), colors.primary);
    if (totals.manualDiscount > 0)
        addRow(u"Manual discount"_s, u"- "_s + money(totals.manualDiscount), colors.error);
    if (totals.shippingLabel) {
        QString label = u"Shipping"_s;
        if (!totals.shippingLabel->isEmpty())
            label += u" · "_s + *totals.shippingLabel;
        addRow(label, totals.shipping > 0 ? money(totals.shipping) : u"Free"_s, std::nullopt);
    }
    if (totals.tax > 0)
        addRow(totals.taxLabel, money(totals.tax), std::nullopt);
    m_busy->setVisible(totals.busy);
    m_total->setText(money(totals.total));
}

QList<QPair<QString, QString>> NewOrderTotalsCard::rows() const
{
    QList<QPair<QString, QString>> rows;
    for (int i = 0; i < m_rows->count(); ++i) {
        QLayout *row = m_rows->itemAt(i)->layout();
        if (!row || row->count() < 2)
            continue;
        const auto *left = qobject_cast<QLabel *>(row->itemAt(0)->widget());
        const auto *right = qobject_cast<QLabel *>(row->itemAt(1)->widget());
        if (left && right)
            rows << QPair<QString, QString>(left->text(), right->text());
    }
    rows << QPair<QString, QString>(m_totalLabel->text(), m_total->text());
    return rows;
}

// ---- customer -------------------------------------------------------------------------------

NewOrderCustomerCard::NewOrderCustomerCard(QWidget *parent)
    : QFrame(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(10);
    m_badge = new QLabel(this);
    m_badge->setObjectName(u"newOrderCustomerBadge"_s);
    m_badge->setFixedSize(36, 36);
    m_badge->setAlignment(Qt::AlignCenter);
    m_row = makeButton(ButtonKind::text, QString(), this);
    m_row->setObjectName(u"newOrderCustomerRow"_s);
    auto *texts = new QVBoxLayout(m_row);
    texts->setContentsMargins(8, 6, 8, 6);
    texts->setSpacing(0);
    m_title = orderSheetText(QString(), u"bodyLarge"_s, false, m_row);
    m_subtitle = orderSheetText(QString(), u"bodySmall"_s, true, m_row);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    m_row->setMinimumHeight(52);
    m_clear = newOrderCloseButton(u"Remove customer"_s, this);
    row->addWidget(m_badge);
    row->addWidget(m_row, 1);
    row->addWidget(m_clear);
    connect(m_row, &QPushButton::clicked, this, &NewOrderCustomerCard::pickRequested);
    connect(m_clear, &QToolButton::clicked, this, &NewOrderCustomerCard::clearRequested);
    setCustomer(std::nullopt);
}

void NewOrderCustomerCard::setCustomer(const std::optional<CustomerModel> &customer)
{
    const ColorScheme &colors = appliedTheme().colors();
    if (!customer) {
        m_badge->setPixmap(lineIconPixmap(LineIcon::personAdd, colors.primary, 24));
        m_badge->setStyleSheet(QString());
        m_title->setText(u"Pick or create a customer"_s);
        m_subtitle->setText(u"Optional — leave blank for a walk-in."_s);
        m_subtitle->show();
        m_clear->hide();
        setStyleSheet(QString());
        return;
    }
    const QString first = customer->firstName().value_or(QString()).trimmed();
    m_badge->setPixmap(QPixmap());
    m_badge->setText(first.isEmpty() ? u"?"_s : first.left(1).toUpper());
    m_badge->setStyleSheet(
        u"QLabel#newOrderCustomerBadge { border-radius: 18px; background: %1;"
        " color: %2; font-weight: bold; }"_s.arg(colors.primary.name(), colors.onPrimary.name()));
    m_title->setText(customer->displayName());
    QStringList parts;
    if (hasText(customer->phone()))
        parts << *customer->phone();
    if (hasText(customer->email()))
        parts << *customer->email();
    m_subtitle->setText(parts.join(u" · "_s));
    m_subtitle->setVisible(!parts.isEmpty());
    m_clear->show();
    setStyleSheet(u"kelvra--NewOrderCustomerCard { background: %1; border-radius: 12px; }"_s.arg(
        colors.primaryContainer.name()));
}

} // namespace kelvra

#include "moc_new_order_choosers.cpp"
