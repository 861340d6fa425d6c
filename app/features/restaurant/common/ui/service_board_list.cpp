#include "features/restaurant/common/ui/service_board_list.h"

#include "features/restaurant/common/ui/service_board_parts.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QAbstractProxyModel>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListView>
#include <QtWidgets/QStackedWidget>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kMargin = 6;
constexpr int kPad = 12;
constexpr int kLead = 40;
constexpr int kGap = 8;
constexpr int kButtonHeight = 32;

// The row behind an index of the board's model, or of a filter over it.
const ServiceBoardRow &rowOf(const QModelIndex &index)
{
    QModelIndex at = index;
    while (const auto *proxy = qobject_cast<const QAbstractProxyModel *>(at.model()))
        at = proxy->mapToSource(at);
    return static_cast<const ServiceBoardModel *>(at.model())->row(at.row());
}

QFont boldOf(QFont font)
{
    font.setBold(true);
    return font;
}

QRect cardOf(const QRect &item)
{
    return item.adjusted(kMargin, kMargin / 2, -kMargin, -kMargin / 2);
}

int textLeft(const QRect &card, const ServiceBoardRow &row)
{
    return card.left() + kPad + (row.icon || row.avatarFill ? kLead + kGap : 0);
}

int buttonWidth(const QFontMetrics &metrics, const ServiceBoardStep &step)
{
    return metrics.horizontalAdvance(step.label) + 2 * 12 + 20;
}

// The room the chip takes at the title's right, its gap included.
int chipRoom(const QFontMetrics &metrics, const ServiceBoardRow &row)
{
    return row.chip.isEmpty() ? 0 : statusChipSize(metrics, row.chip).width() + kGap;
}

// The room the trailing text takes at the far right, its gap included.
int trailingRoom(const QFontMetrics &metrics, const ServiceBoardRow &row)
{
    return row.trailing.isEmpty() ? 0 : metrics.horizontalAdvance(row.trailing) + kGap;
}

} // namespace

void ServiceBoardModel::setRows(QList<ServiceBoardRow> rows)
{
    if (rows == m_rows)
        return;
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int ServiceBoardModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ServiceBoardModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ServiceBoardRow &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case titleRole:
        return row.title;
    case Qt::AccessibleTextRole: {
        QStringList head{row.title, row.chip};
        if (!row.trailing.isEmpty())
            head.append(row.trailing);
        return head.join(u", "_s) + u", "_s + row.lines.join(u", "_s);
    }
    case chipRole:
        return row.chip;
    case trailingRole:
        return row.trailing;
    case linesRole:
        return row.lines;
    case idRole:
        return row.id;
    default:
        return {};
    }
}

QList<QRect> ServiceBoardDelegate::stepRects(const QRect &item, const ServiceBoardRow &row,
                                             const QFont &font)
{
    const QRect card = cardOf(item);
    const QFontMetrics metrics(font);
    const int left = textLeft(card, row);
    const int right = card.right() - kPad;
    int x = left;
    int y = card.top() + kPad + metrics.height() + 6 +
            int(row.lines.size()) * (metrics.height() + 4) + 6;
    QList<QRect> rects;
    for (const ServiceBoardStep &step : row.steps) {
        const int width = buttonWidth(metrics, step);
        if (x > left && x + width > right) {
            x = left;
            y += kButtonHeight + 6;
        }
        rects.append(QRect(x, y, width, kButtonHeight));
        x += width + 8;
    }
    return rects;
}

QRect ServiceBoardDelegate::titleRect(const QRect &item, const ServiceBoardRow &row,
                                      const QFont &font)
{
    const QRect card = cardOf(item);
    const QFontMetrics metrics(font);
    const int left = textLeft(card, row);
    const int width =
        card.right() - kPad - left - chipRoom(metrics, row) - trailingRoom(metrics, row);
    return QRect(left, card.top() + kPad, std::max(0, width), metrics.height());
}

QRect ServiceBoardDelegate::trailingRect(const QRect &item, const ServiceBoardRow &row,
                                         const QFont &font)
{
    if (row.trailing.isEmpty())
        return {};
    const QRect card = cardOf(item);
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(row.trailing);
    return QRect(card.right() - kPad - width, card.top() + kPad, width, metrics.height());
}

QRect ServiceBoardDelegate::stepRect(const QListView *list, int row, const QString &label)
{
    const auto *model = dynamic_cast<const ServiceBoardModel *>(list->model());
    if (!model || row < 0 || row >= model->rowCount())
        return {};
    const ServiceBoardRow &shown = model->row(row);
    const QList<QRect> rects = stepRects(list->visualRect(model->index(row)), shown, list->font());
    for (int i = 0; i < rects.size(); ++i)
        if (shown.steps.at(i).label == label)
            return rects.at(i);
    return {};
}

QSize ServiceBoardDelegate::sizeHint(const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    const ServiceBoardRow &row = rowOf(index);
    const QFontMetrics metrics(option.font);
    // The card spans the viewport: its buttons wrap at the width they get.
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    const int width = view ? view->viewport()->width() : option.rect.width();
    const QRect item(0, 0, std::max(width, 320), 0);
    const QList<QRect> buttons = stepRects(item, row, option.font);
    int bottom =
        kMargin / 2 + kPad + metrics.height() + 6 + int(row.lines.size()) * (metrics.height() + 4);
    if (!buttons.isEmpty())
        bottom = buttons.last().bottom() + 1;
    const int height = std::max(bottom + kPad + kMargin / 2, kMargin + 2 * kPad + kLead);
    // No width of its own, so the list never scrolls sideways.
    return {0, height};
}

void ServiceBoardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const ServiceBoardRow &row = rowOf(index);
    const ColorScheme &colors = appliedTheme().colors();
    const QRect card = cardOf(option.rect);
    const QFontMetrics metrics(option.font);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setFont(option.font);
    painter->setPen(colors.outlineVariant);
    painter->setBrush(row.cardFill.value_or(colors.surface));
    painter->drawRoundedRect(card, 12, 12);

    const QRect lead(card.left() + kPad, card.top() + kPad, kLead, kLead);
    if (row.avatarFill) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(*row.avatarFill);
        painter->drawEllipse(lead);
        paintLineIcon(*painter, QRectF(lead).adjusted(9, 9, -9, -9), LineIcon::person,
                      row.avatarIconColor);
    } else if (row.icon) {
        paintLineIcon(*painter, QRectF(lead).adjusted(8, 8, -8, -8), *row.icon, row.iconColor);
    }

    const int left = textLeft(card, row);
    int y = card.top() + kPad;
    painter->setFont(boldOf(option.font));
    painter->setPen(colors.onSurface);
    const QRect title = titleRect(option.rect, row, option.font);
    painter->drawText(
        title, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(painter->font()).elidedText(row.title, Qt::ElideRight, title.width()));
    painter->setFont(option.font);
    if (!row.trailing.isEmpty())
        painter->drawText(trailingRect(option.rect, row, option.font),
                          Qt::AlignRight | Qt::AlignVCenter, row.trailing);
    if (!row.chip.isEmpty())
        paintStatusChip(
            *painter,
            QPoint(card.right() - kPad - trailingRoom(metrics, row) - chipRoom(metrics, row) + kGap,
                   y - 3),
            row.chip, row.chipColor);
    y += metrics.height() + 6;
    painter->setPen(colors.onSurfaceVariant);
    for (const QString &line : row.lines) {
        const QRect at(left, y, card.right() - kPad - left, metrics.height());
        painter->drawText(at, Qt::AlignLeft | Qt::AlignVCenter,
                          metrics.elidedText(line, Qt::ElideRight, at.width()));
        y += metrics.height() + 4;
    }

    const QList<QRect> buttons = stepRects(option.rect, row, option.font);
    for (int i = 0; i < buttons.size(); ++i) {
        const ServiceBoardStep &step = row.steps.at(i);
        const bool enabled = !row.id.isEmpty() && step.enabled;
        QColor accent = step.danger ? colors.error : colors.primary;
        if (!enabled)
            accent = colors.outline;
        const QRect button = buttons.at(i);
        QColor ink = accent;
        if (step.inert) {
            QColor tint = accent;
            tint.setAlphaF(0.15);
            painter->setPen(Qt::NoPen);
            painter->setBrush(tint);
        } else if (step.kind == ButtonKind::filled) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(accent);
            ink = enabled ? (step.danger ? colors.onError : colors.onPrimary) : colors.surface;
        } else {
            painter->setPen(step.kind == ButtonKind::outlined ? QPen(colors.outline) : Qt::NoPen);
            painter->setBrush(Qt::NoBrush);
        }
        painter->drawRoundedRect(button, kButtonHeight / 2, kButtonHeight / 2);
        paintLineIcon(*painter, QRectF(button.left() + 10, button.center().y() - 8, 16, 16),
                      step.icon, ink);
        painter->setPen(ink);
        painter->drawText(button.adjusted(30, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          step.label);
    }
    painter->restore();
}

bool ServiceBoardDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                       const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const ServiceBoardRow &row = rowOf(index);
    // A row without an id has its steps disabled: nothing is sent for it.
    if (row.id.isEmpty())
        return false;
    const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
    const QList<QRect> buttons = stepRects(option.rect, row, option.font);
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons.at(i).contains(at)) {
            if (!row.steps.at(i).enabled || row.steps.at(i).inert)
                return true;
            Q_EMIT stepChosen(row.id, row.steps.at(i).code);
            return true;
        }
    return false;
}

ServiceBoardPage makeServiceBoardPage(const QString &name, const QString &emptyText,
                                      QWidget *parent)
{
    ServiceBoardPage page;
    page.body = new QStackedWidget(parent);
    page.list = new QListView(page.body);
    page.list->setObjectName(name);
    page.list->setFrameShape(QFrame::NoFrame);
    page.list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    page.list->setResizeMode(QListView::Adjust);
    page.list->setSelectionMode(QAbstractItemView::NoSelection);
    page.model = new ServiceBoardModel(page.list);
    page.list->setModel(page.model);
    page.delegate = new ServiceBoardDelegate(page.list);
    page.list->setItemDelegate(page.delegate);
    page.body->addWidget(page.list);
    page.empty = styledPlainLabel(emptyText, u"bodyLarge"_s, page.body);
    page.empty->setObjectName(name + u"None"_s);
    page.empty->setAlignment(Qt::AlignCenter);
    page.body->addWidget(page.empty);
    return page;
}

} // namespace kelvra

#include "moc_service_board_list.cpp"
