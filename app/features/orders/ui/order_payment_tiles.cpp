#include "features/orders/ui/order_payment_tiles.h"

#include "features/orders/ui/order_sheet_parts.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/text_utils.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/orders/order_list_tile.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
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
                                                 const OrderMoneyFormat &money,
                                                 std::function<void()> onRecordPayment,
                                                 QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"orderInsuranceClaimCard"_s);
    setProperty("card", true);
    const ColorScheme &colors = appliedTheme().colors();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(4);
    auto *head = new QHBoxLayout;
    head->setSpacing(12);
    head->addWidget(orderIconSquare(LineIcon::verifiedShield, colors.onPrimaryContainer, 36, this),
                    0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel *payer = plainLabel(figures.payerName.value_or(u"Payer"_s), this);
    QFont semi = payer->font();
    semi.setWeight(QFont::DemiBold);
    payer->setFont(semi);
    titles->addWidget(payer);
    if (hasText(figures.claimReference))
        titles->addWidget(
            orderSheetText(u"Claim #"_s + *figures.claimReference, u"bodySmall"_s, true, this));
    head->addLayout(titles, 1);
    head->addWidget(orderSheetText(humanizeOrderStatus(figures.status.value_or(u"pending"_s)),
                                   u"labelSmall"_s, true, this),
                    0, Qt::AlignTop);
    layout->addLayout(head);
    auto *rule = new QFrame(this);
    rule->setProperty("divider", true);
    rule->setFixedHeight(1);
    layout->addWidget(rule);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(2);
    int row = 0;
    const auto addRow = [&](const QString &label, const Money &amount, bool emphasised = false) {
        QLabel *name = orderSheetText(label, u"bodyMedium"_s, false, this);
        QLabel *value = orderSheetText(money(amount), u"bodyMedium"_s, false, this);
        value->setAlignment(Qt::AlignRight);
        for (QLabel *text : {name, value}) {
            QFont font = text->font();
            font.setWeight(emphasised ? QFont::Bold : QFont::Normal);
            text->setFont(font);
            if (emphasised)
                text->setStyleSheet(u"color: %1;"_s.arg(colors.primary.name()));
        }
        grid->addWidget(name, row, 0);
        grid->addWidget(value, row, 1);
        ++row;
    };
    if (figures.approved) {
        addRow(u"Expected"_s, figures.expected);
        addRow(u"Approved coverage"_s, *figures.approved);
    } else {
        addRow(u"Expected coverage"_s, figures.expected);
    }
    addRow(u"Received"_s, figures.paid);
    addRow(u"Outstanding"_s, figures.outstanding, true);
    layout->addLayout(grid);
    if (onRecordPayment) {
        m_record = makeButton(ButtonKind::outlined,
                              lineIcon(LineIcon::creditCard, colors.primary, colors.outline),
                              u"Record insurer payment"_s, this);
        m_record->setObjectName(u"recordInsurerPayment"_s);
        connect(m_record, &QPushButton::clicked, this, std::move(onRecordPayment));
        layout->addWidget(m_record, 0, Qt::AlignRight);
    }
}

void OrderInsuranceClaimCard::setRecording(bool recording)
{
    if (m_record)
        m_record->setEnabled(!recording);
}

QStringList OrderInsuranceClaimCard::texts() const
{
    QStringList shown;
    for (const QLabel *label : findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            shown << label->text();
    }
    return shown;
}

} // namespace kelvra

#include "moc_order_payment_tiles.cpp"
