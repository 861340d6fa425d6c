#include "features/orders/ui/order_sheet_parts.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QPainter>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

QColor orderSheetTint(const QColor &color, int alpha)
{
    QColor tint = color;
    tint.setAlpha(alpha);
    return tint;
}

QLabel *orderSectionLabel(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setObjectName(u"orderSectionLabel"_s);
    label->setProperty("textStyle", u"titleSmall"_s);
    label->setProperty("muted", true);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLabel *orderSheetText(const QString &text, const QString &textStyle, bool muted, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setProperty("textStyle", textStyle);
    if (muted)
        label->setProperty("muted", true);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QLabel *orderIconSquare(LineIcon icon, const QColor &color, int size, QWidget *parent)
{
    const qreal ratio = parent ? parent->devicePixelRatioF() : 1.0;
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(orderSheetTint(color, 40));
        painter.drawRoundedRect(QRectF(0, 0, size, size), 8, 8);
        const qreal inset = size * 0.22;
        paintLineIcon(painter, QRectF(inset, inset, size - 2 * inset, size - 2 * inset), icon,
                      color);
    }
    auto *label = new QLabel(parent);
    label->setPixmap(pixmap);
    label->setFixedSize(size, size);
    return label;
}

OrderSheetCard::OrderSheetCard(QWidget *parent)
    : QFrame(parent)
{
    setProperty("card", true);
    m_entries = new QVBoxLayout(this);
    m_entries->setContentsMargins(12, 8, 12, 8);
    m_entries->setSpacing(8);
}

OrderFlowLayout::OrderFlowLayout(QWidget *parent, int spacing)
    : QLayout(parent)
    , m_gap(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

OrderFlowLayout::~OrderFlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void OrderFlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *OrderFlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

QSize OrderFlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    return size;
}

void OrderFlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    place(rect, true);
}

int OrderFlowLayout::place(const QRect &rect, bool apply) const
{
    // Rows are measured first so a right-aligned row can be shifted as a whole.
    struct Row {
        QList<QLayoutItem *> items;
        int width = 0;
        int height = 0;
    };
    QList<Row> rows(1);
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        Row &row = rows.last();
        const int wanted = row.items.isEmpty() ? hint.width() : row.width + m_gap + hint.width();
        if (!row.items.isEmpty() && wanted > rect.width()) {
            rows.append(Row{});
            rows.last().items << item;
            rows.last().width = hint.width();
            rows.last().height = hint.height();
            continue;
        }
        row.items << item;
        row.width = wanted;
        row.height = std::max(row.height, hint.height());
    }
    int y = rect.y();
    for (const Row &row : rows) {
        if (row.items.isEmpty())
            continue;
        int x = m_right ? rect.x() + std::max(0, rect.width() - row.width) : rect.x();
        for (QLayoutItem *item : row.items) {
            const QSize hint = item->sizeHint();
            if (apply)
                item->setGeometry(QRect(
                    QPoint(x, y), QSize(std::min(hint.width(), rect.width()), hint.height())));
            x += hint.width() + m_gap;
        }
        y += row.height + m_gap;
    }
    return std::max(0, y - rect.y() - m_gap);
}

OrderDialogButtons addOrderDialogButtons(QDialog *dialog, QVBoxLayout *layout,
                                         const QString &confirmText,
                                         const QString &confirmObjectName, int topMargin)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, topMargin, 0, 0);
    row->setSpacing(8);
    row->addStretch(1);
    OrderDialogButtons buttons;
    buttons.cancel = makeButton(ButtonKind::text, QStringLiteral("Cancel"), dialog);
    buttons.cancel->setObjectName(QStringLiteral("cancelButton"));
    buttons.cancel->setAutoDefault(false);
    buttons.confirm = makeButton(ButtonKind::filled, confirmText, dialog);
    buttons.confirm->setObjectName(confirmObjectName);
    buttons.confirm->setAutoDefault(false);
    row->addWidget(buttons.cancel);
    row->addWidget(buttons.confirm);
    layout->addLayout(row);
    QObject::connect(buttons.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return buttons;
}

} // namespace kelvra

#include "moc_order_sheet_parts.cpp"
