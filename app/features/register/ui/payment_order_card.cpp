#include "features/register/ui/payment_order_card.h"

#include "ui_common/product_image.h"

#include "data/models/sale/cart_state.h"
#include "features/cart/state/tax_provider.h"
#include "features/checkout/state/checkout_model.h"
#include "features/register/ui/checkout_address_picker.h"
#include "foundation/theme/app_theme.h"
#include "foundation/theme/material_palette.h"
#include "foundation/utils/format/formatting.h"
#include "ui_common/divider.h"
#include "ui_common/fitted_text.h"
#include "ui_common/line_icon.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kPaymentWideLinesMaxHeight = 300;

QLabel *paymentIconLabel(LineIcon icon, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(lineIconPixmap(icon, color, size, parent->devicePixelRatioF()));
    label->setFixedSize(size, size);
    return label;
}

void paymentBold(QLabel *label, bool bold = true)
{
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
}

// The line's photo from the image cache (a shopping bag while it has none); a tap opens the
// viewer when there is one.
QWidget *paymentThumbnail(const CartItem &item, int size, QWidget *parent)
{
    auto *photo = new CachedProductImage;
    photo->setObjectName(u"paymentLineThumbnail"_s);
    photo->setBoxSize(size, size);
    photo->setCornerRadius(8);
    photo->setPlaceholderIcon(LineIcon::shoppingBag);
    photo->setIconSize(size / 2);
    photo->setImageUrl(item.imageUrl());
    QStringList urls;
    if (item.imageUrl() && !item.imageUrl()->trimmed().isEmpty())
        urls << *item.imageUrl();
    auto *thumb = new TapToZoomImage(photo, urls, item.displayTitle(), 8, parent);
    thumb->setFixedSize(size, size);
    return thumb;
}

QString paymentInitial(const QString &name)
{
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? u"?"_s : trimmed.left(1).toUpper();
}

} // namespace

QLabel *paymentText(const QString &text, const char *role, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setProperty("textStyle", QString::fromLatin1(role));
    return label;
}

void clearPaymentLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget())
            delete widget;
        else if (QLayout *inner = item->layout())
            clearPaymentLayout(inner);
        delete item;
    }
}

QString paymentCss(const QColor &color)
{
    return color.name(QColor::HexArgb);
}

// ---- order card ----------------------------------------------------------------------------

PaymentOrderCard::PaymentOrderCard(ProviderContainer &container, bool compact, QWidget *parent)
    : QFrame(parent)
    , m_compact(compact)
{
    setObjectName(compact ? u"paymentCompactOrderCard"_s : u"paymentOrderCard"_s);
    setProperty("card", true);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(compact ? 16 : 20, 16, compact ? 16 : 20, 16);
    column->setSpacing(12);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(paymentIconLabel(LineIcon::longReceipt, colors.primary, 24, this));
    QLabel *title = paymentText(u"Order Summary"_s, compact ? "titleMedium" : "titleLarge", this);
    paymentBold(title);
    m_count = paymentText(QString(), "bodyMedium", this);
    m_count->setObjectName(u"paymentItemCount"_s);
    m_count->setProperty("muted", true);
    if (compact) {
        header->addWidget(title, 1);
        header->addWidget(m_count);
    } else {
        auto *titles = new QVBoxLayout;
        titles->setSpacing(2);
        titles->addWidget(title);
        titles->addWidget(m_count);
        header->addLayout(titles, 1);
    }
    column->addLayout(header);

    m_customer = new QWidget(this);
    m_customer->setObjectName(u"paymentCustomerStrip"_s);
    m_customerLayout = new QVBoxLayout(m_customer);
    m_customerLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_customer);

    m_address = new CheckoutAddressSection(container, this);
    column->addWidget(m_address);

    m_lines = new QWidget(this);
    m_lines->setObjectName(u"paymentLines"_s);
    m_linesLayout = new QVBoxLayout(m_lines);
    m_linesLayout->setContentsMargins(0, 0, 0, 0);
    m_linesLayout->setSpacing(8);
    if (compact) {
        column->addWidget(m_lines);
    } else {
        m_linesScroll = new QScrollArea(this);
        m_linesScroll->setObjectName(u"paymentLinesScroll"_s);
        m_linesScroll->setFrameShape(QFrame::NoFrame);
        m_linesScroll->setWidgetResizable(true);
        m_linesScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_linesScroll->setWidget(m_lines);
        m_linesScroll->setMaximumHeight(kPaymentWideLinesMaxHeight);
        column->addWidget(m_linesScroll);
    }

    m_summary = new QWidget(this);
    m_summary->setObjectName(u"paymentSummary"_s);
    m_summaryLayout = new QVBoxLayout(m_summary);
    m_summaryLayout->setContentsMargins(0, 0, 0, 0);
    m_summaryLayout->setSpacing(8);
    column->addWidget(m_summary);
}

void PaymentOrderCard::refresh(const PaymentSummaryInput &input)
{
    m_count->setText(QString::number(input.cart.totalItems()) + u" items"_s);
    rebuildCustomer(input.cart);
    rebuildLines(input.cart, input.currency);
    rebuildSummary(input);
}

void PaymentOrderCard::rebuildCustomer(const CartState &cart)
{
    clearPaymentLayout(m_customerLayout);
    const std::optional<CustomerModel> &customer = cart.customer();
    m_customer->setVisible(customer.has_value());
    if (!customer)
        return;
    const ColorScheme &colors = appliedTheme().colors();
    auto *strip = new QFrame(m_customer);
    strip->setObjectName(u"paymentCustomer"_s);
    strip->setStyleSheet(
        u"QFrame#paymentCustomer { background-color: %1; border-radius: 10px; }"
        u" QLabel { background: transparent; }"_s.arg(paymentCss(colors.surfaceContainerHighest)));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    const int avatarSize = m_compact ? 28 : 36;
    QLabel *avatar = paymentText(paymentInitial(customer->displayName()), "titleSmall", strip);
    avatar->setObjectName(u"paymentCustomerAvatar"_s);
    avatar->setFixedSize(avatarSize, avatarSize);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setStyleSheet(
        u"QLabel#paymentCustomerAvatar { background-color: %1; color: %2; "
        u"border-radius: %3px; }"_s
            .arg(paymentCss(colors.primaryContainer), paymentCss(colors.onPrimaryContainer))
            .arg(avatarSize / 2));
    row->addWidget(avatar);
    QLabel *name = paymentText(customer->displayName(), "titleSmall", strip);
    name->setObjectName(u"paymentCustomerName"_s);
    paymentBold(name);
    if (m_compact) {
        row->addWidget(name, 1);
    } else {
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(name);
        const std::optional<QString> contact = customer->email() && !customer->email()->isEmpty()
                                                   ? customer->email()
                                                   : customer->phone();
        if (contact && !contact->isEmpty()) {
            QLabel *line = paymentText(*contact, "bodySmall", strip);
            line->setObjectName(u"paymentCustomerContact"_s);
            line->setProperty("muted", true);
            texts->addWidget(line);
        }
        row->addLayout(texts, 1);
        QLabel *orders = paymentText(QString::number(customer->ordersCount()) + u" orders"_s,
                                     "labelSmall", strip);
        orders->setObjectName(u"paymentCustomerOrders"_s);
        orders->setStyleSheet(
            u"QLabel#paymentCustomerOrders { background-color: %1; color: %2; "
            u"border-radius: 10px; padding: 2px 8px; }"_s.arg(
                paymentCss(colors.secondaryContainer), paymentCss(colors.onSecondaryContainer)));
        row->addWidget(orders);
    }
    m_customerLayout->addWidget(strip);
}

void PaymentOrderCard::rebuildLines(const CartState &cart, const QString &currency)
{
    clearPaymentLayout(m_linesLayout);
    bool first = true;
    for (const CartItem &item : cart.items()) {
        if (!first && !m_compact)
            m_linesLayout->addWidget(divider(m_lines));
        first = false;
        auto *line = new QWidget(m_lines);
        line->setObjectName(u"paymentLine"_s);
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 4, 0, 4);
        row->setSpacing(12);
        row->addWidget(paymentThumbnail(item, m_compact ? 40 : 48, line), 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        QLabel *title = paymentText(item.displayTitle(), "bodyMedium", line);
        title->setObjectName(u"paymentLineTitle"_s);
        paymentBold(title);
        if (!m_compact) {
            title->setWordWrap(true);
            title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 2);
        }
        texts->addWidget(title);
        QString detail;
        qint64 amount = 0;
        if (m_compact) {
            if (item.soldByWeight() && item.weight().value_or(0) > 0)
                detail = item.displayQuantity() + u" × "_s +
                         paymentMoney(toCents(item.unitPrice().value_or(item.price())), currency);
            else
                detail = QString::number(item.quantity()) + u" × "_s +
                         paymentMoney(toCents(item.price()), currency);
            amount = toCents(item.subtotal());
        } else {
            detail = paymentMoney(toCents(item.price()), currency) + u" × "_s +
                     QString::number(item.quantity());
            amount = toCents(item.total());
        }
        QLabel *detailLabel = paymentText(detail, "bodySmall", line);
        detailLabel->setObjectName(u"paymentLineDetail"_s);
        detailLabel->setProperty("muted", true);
        texts->addWidget(detailLabel);
        row->addLayout(texts, 1);
        QLabel *total = paymentText(paymentMoney(amount, currency), "bodyMedium", line);
        total->setObjectName(u"paymentLineTotal"_s);
        paymentBold(total);
        row->addWidget(total, 0, Qt::AlignTop);
        m_linesLayout->addWidget(line);
    }
    m_linesLayout->addStretch(1);
    if (m_linesScroll) {
        // As tall as the lines up to the cap; beyond it the list scrolls inside the card.
        m_lines->adjustSize();
        m_linesScroll->setFixedHeight(
            std::min(kPaymentWideLinesMaxHeight, m_lines->sizeHint().height()));
    }
}

QWidget *PaymentOrderCard::summaryRow(const PaymentSummaryRow &row, const char *role,
                                      bool emphasised, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *widget = new QWidget(parent);
    widget->setObjectName(u"paymentRow_"_s + row.key);
    auto *line = new QHBoxLayout(widget);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    if (row.key == u"discount"_s)
        line->addWidget(paymentIconLabel(LineIcon::offer, material::green700(), 16, widget));
    else if (row.key == u"shipping"_s)
        line->addWidget(
            paymentIconLabel(LineIcon::localShipping, colors.onSurfaceVariant, 16, widget));
    QLabel *label = paymentText(row.label, role, widget);
    label->setObjectName(u"label"_s);
    line->addWidget(label, 1);
    QLabel *value = paymentText(row.value, role, widget);
    value->setObjectName(u"value"_s);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (row.tone == PaymentRowTone::discount)
        value->setStyleSheet(u"color: %1;"_s.arg(paymentCss(material::green700())));
    if (emphasised)
        paymentBold(value);
    line->addWidget(value);
    return widget;
}

void PaymentOrderCard::rebuildSummary(const PaymentSummaryInput &input)
{
    clearPaymentLayout(m_summaryLayout);
    const ColorScheme &colors = appliedTheme().colors();
    m_summaryLayout->addWidget(divider(m_summary));
    for (const PaymentSummaryRow &row : paymentSummaryRows(input, m_compact))
        m_summaryLayout->addWidget(summaryRow(row, "bodyMedium", false, m_summary));
    if (m_compact) {
        m_summaryLayout->addWidget(divider(m_summary));
        QWidget *total =
            summaryRow({u"total"_s, u"Total"_s,
                        paymentMoney(paymentCompactTotalCents(input.model), input.currency)},
                       "titleMedium", true, m_summary);
        total->findChild<QLabel *>(u"value"_s)
            ->setStyleSheet(u"color: %1;"_s.arg(paymentCss(colors.primary)));
        m_summaryLayout->addWidget(total);
        return;
    }
    auto *box = new QFrame(m_summary);
    box->setObjectName(u"paymentTotals"_s);
    QColor tint = colors.primary;
    tint.setAlpha(20);
    box->setStyleSheet(u"QFrame#paymentTotals { background-color: %1; border-radius: 12px; }"
                       u" QLabel { background: transparent; }"_s.arg(paymentCss(tint)));
    auto *totals = new QVBoxLayout(box);
    totals->setContentsMargins(16, 12, 16, 12);
    totals->setSpacing(6);
    bool first = true;
    for (const PaymentSummaryRow &row : paymentWideTotals(input)) {
        QWidget *widget = summaryRow(row, first ? "titleLarge" : "bodyMedium", first, box);
        if (first) {
            for (QLabel *label : widget->findChildren<QLabel *>())
                label->setStyleSheet(u"color: %1;"_s.arg(paymentCss(colors.primary)));
        }
        first = false;
        totals->addWidget(widget);
    }
    m_summaryLayout->addWidget(box);
}

QLabel *PaymentOrderCard::rowValue(const QString &key) const
{
    auto *row = m_summary->findChild<QWidget *>(u"paymentRow_"_s + key);
    return row ? row->findChild<QLabel *>(u"value"_s) : nullptr;
}

QLabel *PaymentOrderCard::rowLabel(const QString &key) const
{
    auto *row = m_summary->findChild<QWidget *>(u"paymentRow_"_s + key);
    return row ? row->findChild<QLabel *>(u"label"_s) : nullptr;
}

QStringList PaymentOrderCard::rowKeys() const
{
    QStringList keys;
    for (QWidget *child : m_summary->findChildren<QWidget *>()) {
        if (child->objectName().startsWith(u"paymentRow_"_s))
            keys << child->objectName().mid(11);
    }
    return keys;
}

int PaymentOrderCard::lineCount() const
{
    return int(
        m_lines->findChildren<QWidget *>(u"paymentLine"_s, Qt::FindDirectChildrenOnly).size());
}

// ---- progress card -------------------------------------------------------------------------

PaymentProgressCard::PaymentProgressCard(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"paymentProgress"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);
    auto *row = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->setSpacing(2);
    m_title = paymentText(QString(), "labelLarge", this);
    m_title->setObjectName(u"paymentProgressTitle"_s);
    left->addWidget(m_title);
    // Amounts are drawn smaller rather than cut on a narrow screen.
    m_remaining = new FittedLabel(QString(), this);
    m_remaining->setProperty("textStyle", u"headlineMedium"_s);
    m_remaining->setObjectName(u"paymentProgressRemaining"_s);
    paymentBold(m_remaining);
    left->addWidget(m_remaining);
    row->addLayout(left, 1);
    m_check = paymentIconLabel(LineIcon::checkCircle, material::green700(), 36, this);
    row->addWidget(m_check, 0, Qt::AlignVCenter);
    m_totalBox = new QWidget(this);
    auto *right = new QVBoxLayout(m_totalBox);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(2);
    QLabel *caption = paymentText(u"Total"_s, "labelMedium", m_totalBox);
    caption->setProperty("muted", true);
    caption->setAlignment(Qt::AlignRight);
    right->addWidget(caption);
    m_total = new FittedLabel(QString(), m_totalBox);
    m_total->setProperty("textStyle", u"titleMedium"_s);
    m_total->setObjectName(u"paymentProgressTotal"_s);
    m_total->setAlignment(Qt::AlignRight);
    right->addWidget(m_total);
    row->addWidget(m_totalBox, 0, Qt::AlignVCenter);
    column->addLayout(row);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(u"paymentProgressBar"_s);
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(6);
    column->addWidget(m_bar);
    m_paid = paymentText(QString(), "bodySmall", this);
    m_paid->setObjectName(u"paymentProgressPaid"_s);
    m_paid->setProperty("muted", true);
    column->addWidget(m_paid);
}

void PaymentProgressCard::refresh(const PaymentProgress &progress, const QString &currency)
{
    const ColorScheme &colors = appliedTheme().colors();
    m_ready = progress.ready;
    const QColor tone = progress.ready ? material::green700() : colors.primary;
    QColor tint = tone;
    tint.setAlpha(24);
    QColor edge = tone;
    edge.setAlpha(80);
    setStyleSheet(u"QFrame#paymentProgress { background-color: %1; border: 1px solid %2; "
                  u"border-radius: 12px; } QLabel { background: transparent; }"
                  u" QProgressBar { background-color: %3; border: none; border-radius: 3px; }"
                  u" QProgressBar::chunk { background-color: %4; border-radius: 3px; }"_s.arg(
                      paymentCss(tint), paymentCss(edge),
                      paymentCss(colors.surfaceContainerHighest), paymentCss(tone)));
    m_title->setText(progress.ready ? u"Ready to Complete"_s : u"Amount Due"_s);
    m_remaining->setText(paymentMoney(progress.remainingCents, currency));
    m_remaining->setStyleSheet(u"color: %1;"_s.arg(paymentCss(tone)));
    m_check->setVisible(progress.ready);
    m_totalBox->setVisible(!progress.ready);
    m_total->setText(paymentMoney(progress.totalWithTipCents, currency));
    m_bar->setVisible(progress.hasLegs);
    m_bar->setValue(int(progress.fraction * 1000));
    m_paid->setVisible(progress.hasLegs);
    m_paid->setText(u"Paid: "_s + paymentMoney(progress.paidCents, currency) + u" of "_s +
                    paymentMoney(progress.dueCents, currency));
}

} // namespace kelvra
