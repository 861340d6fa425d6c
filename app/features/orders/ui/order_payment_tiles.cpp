#include "features/orders/ui/order_payment_tiles.h"

#include "features/orders/ui/order_sheet_parts.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/text_utils.h"
#include "ui_common/line_icon.h"
#include "ui_common/orders/order_list_tile.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

OrderTransactionTile::OrderTransactionTile(const TransactionModel &transaction,
                                           const OrderMoneyFormat &money, const Clock &clock,
                                           QWidget *parent)
    : QFrame(parent)
    , m_role(orderTransactionRole(transaction))
{
    setObjectName(u"orderTransactionTile"_s);
    const ColorScheme &colors = appliedTheme().colors();
    QColor color = kOrderSheetGreen;
    LineIcon icon = LineIcon::checkCircle;
    switch (m_role) {
    case OrderTransactionRole::failed:
        color = colors.error;
        icon = LineIcon::error;
        break;
    case OrderTransactionRole::refund:
        color = kOrderSheetOrange;
        icon = LineIcon::history;
        break;
    case OrderTransactionRole::voided:
        color = colors.outline;
        icon = LineIcon::close;
        break;
    case OrderTransactionRole::taken:
        break;
    }
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(12);
    row->addWidget(orderIconSquare(icon, color, 36, this), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *titleRow = new QHBoxLayout;
    m_title = plainLabel(humanizeOrderStatus(orderTransactionKind(transaction)), this);
    QFont semi = m_title->font();
    semi.setWeight(QFont::DemiBold);
    m_title->setFont(semi);
    titleRow->addWidget(m_title, 1);
    const QString sign = m_role == OrderTransactionRole::refund ? u"-"_s : QString();
    m_amount = plainLabel(sign + money(transaction.amount()), this);
    m_amount->setFont(semi);
    m_amount->setStyleSheet(u"color: %1;"_s.arg(color.name()));
    titleRow->addWidget(m_amount);
    texts->addLayout(titleRow);

    QStringList first;
    if (hasText(transaction.gateway()))
        first << humanizeOrderStatus(*transaction.gateway());
    first << humanizeOrderStatus(transaction.status());
    if (hasText(transaction.authorization()))
        first << u"#"_s + *transaction.authorization();
    const QString firstLine = first.join(u" · "_s);
    if (!firstLine.isEmpty()) {
        m_lines << orderSheetText(firstLine, u"bodySmall"_s, false, this);
        texts->addWidget(m_lines.last());
    }
    if (hasText(transaction.message())) {
        QLabel *message = orderSheetText(*transaction.message(), u"bodySmall"_s, false, this);
        message->setProperty("error", true);
        m_lines << message;
        texts->addWidget(message);
    }
    if (transaction.createdAt()) {
        m_lines << orderSheetText(
            formatRelativeDay(transaction.createdAt()->toLocalTime(), clock.now().toLocalTime()),
            u"bodySmall"_s, true, this);
        texts->addWidget(m_lines.last());
    }
    row->addLayout(texts, 1);
}

QString OrderTransactionTile::title() const
{
    return m_title->text();
}

QString OrderTransactionTile::amountText() const
{
    return m_amount->text();
}

QStringList OrderTransactionTile::lines() const
{
    QStringList texts;
    for (const QLabel *line : m_lines)
        texts << line->text();
    return texts;
}

OrderInsuranceClaimCard::OrderInsuranceClaimCard(const OrderInsuranceFigures &figures,
                                                 const OrderMoneyFormat &money, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"orderInsuranceClaimCard"_s);
    setProperty("card", true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(4);
    auto *head = new QHBoxLayout;
    QLabel *payer = plainLabel(figures.payerName.value_or(u"Insurance"_s), this);
    QFont semi = payer->font();
    semi.setWeight(QFont::DemiBold);
    payer->setFont(semi);
    head->addWidget(payer, 1);
    if (hasText(figures.status))
        head->addWidget(
            orderSheetText(humanizeOrderStatus(*figures.status), u"labelSmall"_s, true, this));
    layout->addLayout(head);
    if (hasText(figures.claimReference))
        layout->addWidget(
            orderSheetText(u"Claim "_s + *figures.claimReference, u"bodySmall"_s, true, this));
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(2);
    int row = 0;
    const auto addRow = [&](const QString &label, double amount) {
        grid->addWidget(orderSheetText(label, u"bodySmall"_s, true, this), row, 0);
        QLabel *value = orderSheetText(money(amount), u"bodySmall"_s, false, this);
        value->setAlignment(Qt::AlignRight);
        grid->addWidget(value, row, 1);
        ++row;
    };
    addRow(u"Expected"_s, figures.expected);
    if (figures.approved)
        addRow(u"Approved"_s, *figures.approved);
    addRow(u"Paid"_s, figures.paid);
    addRow(u"Outstanding"_s, figures.outstanding);
    layout->addLayout(grid);
}

QStringList OrderInsuranceClaimCard::texts() const
{
    QStringList shown;
    for (const QLabel *label : findChildren<QLabel *>())
        shown << label->text();
    return shown;
}

} // namespace kelvra

#include "moc_order_payment_tiles.cpp"
