#include "features/restaurant/payments/ui/cash_drawer_activity_list.h"

#include "features/restaurant/payments/state/cash_report.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/line_icon.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QEvent>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QStyledItemDelegate>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kActivityGap = 6;
constexpr int kActivityPadX = 12;
constexpr int kActivityPadY = 8;
constexpr int kActivityIcon = 20;
constexpr int kActivityTextGap = 2;

// One card per movement, painted in the looks of the page's other cards.
class CashDrawerActivityDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        Q_UNUSED(index);
        const AppTheme &theme = appliedTheme();
        const QFontMetrics title(theme.font(TextStyleRole::titleSmall));
        const QFontMetrics body(theme.font(TextStyleRole::bodySmall));
        // The subtitle is always two lines: the reason, then who and when.
        const int texts = title.height() + kActivityTextGap + 2 * body.lineSpacing();
        const int inner = std::max(texts, kActivityIcon);
        return QSize(option.rect.width(), inner + 2 * kActivityPadY + 2 + kActivityGap);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const AppTheme &theme = appliedTheme();
        const ColorScheme &colors = theme.colors();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        const QRectF card =
            QRectF(option.rect.adjusted(0, 0, 0, -kActivityGap)).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(card, theme.card().radius, theme.card().radius);
        painter->fillPath(shape, theme.card().color);
        painter->setPen(QPen(colors.outlineVariant, 1));
        painter->drawPath(shape);

        const QRect inner = card.toAlignedRect().adjusted(kActivityPadX + 1, kActivityPadY + 1,
                                                          -kActivityPadX - 1, -kActivityPadY - 1);
        const bool inward = index.data(CashDrawerActivityModel::InwardRole).toBool();
        const QPixmap icon =
            lineIconPixmap(inward ? LineIcon::arrowDownward : LineIcon::arrowUpward,
                           inward ? colors.primary : colors.error, kActivityIcon,
                           painter->device() ? painter->device()->devicePixelRatioF() : 1.0);
        painter->drawPixmap(QRect(inner.left(), inner.center().y() - kActivityIcon / 2,
                                  kActivityIcon, kActivityIcon),
                            icon);

        const QFont titleFont = theme.font(TextStyleRole::titleSmall);
        const QFont bodyFont = theme.font(TextStyleRole::bodySmall);
        const QString amount = index.data(CashDrawerActivityModel::AmountRole).toString();
        const int amountWidth = QFontMetrics(titleFont).horizontalAdvance(amount);
        const QRect amountRect(inner.right() - amountWidth + 1, inner.top(), amountWidth,
                               inner.height());
        painter->setFont(titleFont);
        painter->setPen(colors.onSurface);
        painter->drawText(amountRect, Qt::AlignRight | Qt::AlignVCenter, amount);

        const int textLeft = inner.left() + kActivityIcon + 8;
        const QRect texts(textLeft, inner.top(), amountRect.left() - 8 - textLeft, inner.height());
        const QFontMetrics titleMetrics(titleFont);
        const QFontMetrics bodyMetrics(bodyFont);
        const int textsHeight =
            titleMetrics.height() + kActivityTextGap + 2 * bodyMetrics.lineSpacing();
        int y = texts.top() + std::max(0, (texts.height() - textsHeight) / 2);
        painter->drawText(QRect(texts.left(), y, texts.width(), titleMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          titleMetrics.elidedText(index.data(Qt::DisplayRole).toString(),
                                                  Qt::ElideRight, texts.width()));
        y += titleMetrics.height() + kActivityTextGap;
        painter->setFont(bodyFont);
        painter->setPen(colors.onSurfaceVariant);
        const QStringList lines =
            index.data(CashDrawerActivityModel::SubtitleRole).toString().split(u'\n');
        for (const QString &line : lines) {
            painter->drawText(QRect(texts.left(), y, texts.width(), bodyMetrics.lineSpacing()),
                              Qt::AlignLeft | Qt::AlignVCenter,
                              bodyMetrics.elidedText(line, Qt::ElideRight, texts.width()));
            y += bodyMetrics.lineSpacing();
        }
        painter->restore();
    }
};

} // namespace

CashDrawerActivityModel::CashDrawerActivityModel(QObject *parent)
    : PagedRowsModel<CashDrawerMovement>(parent)
{}

void CashDrawerActivityModel::setMovements(const QList<CashDrawerMovement> &movements,
                                           const QString &currency)
{
    const bool newCurrency = currency != m_currency;
    m_currency = currency;
    setRows(movements);
    if (newCurrency && rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}

QVariant CashDrawerActivityModel::data(const QModelIndex &index, int role) const
{
    const CashDrawerMovement *movement = recordAt(index);
    if (!movement)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cashLabel(movement->type());
    case SubtitleRole:
        return movement->reason() + u'\n' + movement->performedBy() + u" • "_s +
               cashDate(movement->createdAt());
    case AmountRole:
        return cashMoneyCents(m_currency, movement->amountCents());
    case InwardRole:
        return movement->isInward();
    case IdRole:
        return movement->id();
    default:
        return {};
    }
}

CashDrawerActivityView::CashDrawerActivityView(CashDrawerActivityModel *model, QWidget *parent)
    : QListView(parent)
    , m_model(model)
{
    setObjectName(u"cashDrawerActivity"_s);
    setModel(model);
    setItemDelegate(new CashDrawerActivityDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(u"QListView#cashDrawerActivity { background: transparent; }"_s);
    connect(model, &QAbstractItemModel::modelReset, this, &CashDrawerActivityView::fitRows);
    connect(model, &QAbstractItemModel::rowsInserted, this, &CashDrawerActivityView::fitRows);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &CashDrawerActivityView::fitRows);
    fitRows();
}

QSize CashDrawerActivityView::sizeHint() const
{
    const int rows = m_model->rowCount();
    const int row = rows > 0 ? sizeHintForRow(0) : 0;
    return QSize(QListView::sizeHint().width(), rows * row);
}

void CashDrawerActivityView::changeEvent(QEvent *event)
{
    QListView::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
        scheduleDelayedItemsLayout();
        fitRows();
    }
}

void CashDrawerActivityView::fitRows()
{
    const int height = sizeHint().height();
    if (height != this->height() || minimumHeight() != height)
        setFixedHeight(height);
    setVisible(m_model->rowCount() > 0);
}

} // namespace kelvra

#include "moc_cash_drawer_activity_list.cpp"
