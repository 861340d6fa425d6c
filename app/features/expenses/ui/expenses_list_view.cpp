#include "features/expenses/ui/expenses_list_view.h"

#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "ui_common/fitted_text.h"
#include "ui_common/item_list_layout.h"
#include "ui_common/line_icon.h"
#include "ui_common/orders/order_list_tile.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kExpenseAvatarSize = 40;
// Status, payment, day, category, overdue, balance.
constexpr int kExpenseTilePills = 6;

QPixmap expenseAvatarPixmap(const QColor &color, qreal ratio)
{
    QPixmap pixmap(QSize(kExpenseAvatarSize, kExpenseAvatarSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = color;
    fill.setAlphaF(0.18);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(0.5, 0.5, kExpenseAvatarSize - 1, kExpenseAvatarSize - 1));
    const int offset = (kExpenseAvatarSize - 20) / 2;
    painter.drawPixmap(offset, offset, lineIconPixmap(LineIcon::longReceipt, color, 20, ratio));
    return pixmap;
}

} // namespace

QColor expenseToneColor(ExpenseTone tone, const ColorScheme &colors)
{
    switch (tone) {
    case ExpenseTone::outline:
        // The theme's outline is a border colour, too faint for text: its text-strength
        // sibling.
        return colors.onSurfaceVariant;
    case ExpenseTone::accent:
        return colors.tertiary.isValid() ? colors.tertiary : colors.secondary;
    case ExpenseTone::primary:
        return colors.primary;
    case ExpenseTone::amber:
        return QColor::fromRgba(0xFFFF8F00);
    case ExpenseTone::green:
        return QColor::fromRgba(0xFF388E3C);
    case ExpenseTone::error:
        return colors.error;
    }
    return colors.outline;
}

ExpenseListTile::ExpenseListTile(QWidget *parent)
    : ListTapRow(false, parent)
{
    setObjectName(u"expenseListTile"_s);
    setFocusPolicy(Qt::StrongFocus);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    m_avatar = new QLabel(this);
    m_avatar->setObjectName(u"expenseAvatar"_s);
    m_avatar->setFixedSize(kExpenseAvatarSize, kExpenseAvatarSize);
    row->addWidget(m_avatar, 0, Qt::AlignVCenter);

    const ListTileHeading heading =
        makeListTileHeading(this, u"expenseNumber"_s, u"expenseTotal"_s, u"expenseVendor"_s);
    QVBoxLayout *main = heading.column;
    m_number = heading.number;
    m_total = heading.total;
    m_subtitle = heading.subtitle;
    // The pills wrap onto a second row rather than squeeze.
    auto *pillBox = new QWidget(this);
    pillBox->setObjectName(u"expensePills"_s);
    auto *pills = new WrappingItemLayout(pillBox, 6);
    for (int i = 0; i < kExpenseTilePills; ++i) {
        auto *pill = new OrderPill(QString(), QColor(), false, pillBox);
        pill->setObjectName(u"expensePill"_s);
        QFont small = pill->font();
        small.setPixelSize(11);
        small.setWeight(QFont::DemiBold);
        pill->setFont(small);
        pills->addWidget(pill);
        m_pills.append(pill);
    }
    main->addWidget(pillBox);
    row->addLayout(main, 1);
    m_chevron = new QLabel(this);
    m_chevron->setObjectName(u"expenseChevron"_s);
    row->addWidget(m_chevron, 0, Qt::AlignVCenter);
}

QLabel *ExpenseListTile::numberLabel() const
{
    return m_number;
}

QLabel *ExpenseListTile::subtitleLabel() const
{
    return m_subtitle;
}

QList<OrderPill *> ExpenseListTile::pills() const
{
    QList<OrderPill *> shown;
    for (OrderPill *pill : m_pills) {
        if (!pill->isHidden())
            shown.append(pill);
    }
    return shown;
}

QStringList ExpenseListTile::pillTexts() const
{
    QStringList texts;
    for (OrderPill *pill : pills())
        texts << pill->text();
    return texts;
}

void ExpenseListTile::bind(const ExpenseModel &bill, const QDateTime &now,
                           std::function<void()> onTap)
{
    m_id = bill.id();
    m_onTap = std::move(onTap);
    const ColorScheme &colors = appliedTheme().colors();
    setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_avatar->setPixmap(expenseAvatarPixmap(
        expenseToneColor(expenseStatusTone(bill.status()), colors), devicePixelRatioF()));
    m_number->setText(bill.expenseNumber());
    m_number->setToolTip(bill.expenseNumber());
    m_total->setText(expenseMoneyText(bill.totalCents(), bill));
    const QString subtitle = expenseTileSubtitle(bill);
    m_subtitle->setText(subtitle);
    m_subtitle->setToolTip(subtitle);
    const QList<ExpensePill> shown = expenseTilePills(bill, now);
    for (int i = 0; i < m_pills.size(); ++i) {
        OrderPill *pill = m_pills.at(i);
        pill->setVisible(i < shown.size());
        if (i < shown.size())
            pill->setLook(shown.at(i).text, expenseToneColor(shown.at(i).tone, colors), false);
        pill->updateGeometry();
    }
    m_pills.first()->parentWidget()->layout()->invalidate();
    m_chevron->setPixmap(
        lineIconPixmap(LineIcon::chevronRight, colors.onSurfaceVariant, 20, devicePixelRatioF()));
    layout()->invalidate();
    update();
}

void ExpenseListTile::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // The divider under the row.
    painter.fillRect(QRect(0, height() - 1, width(), 1), appliedTheme().colors().outlineVariant);
    ListTapRow::paintEvent(event);
}

ExpensesListView::ExpensesListView(ExpensesListModel *model, Clock &clock, QWidget *parent)
    : PooledListView(model,
                     PooledListOptions{.objectName = u"expensesList"_s,
                                       .margin = 0,
                                       .gap = 0,
                                       .ringSize = 20,
                                       .ringWidth = 2.0,
                                       .footerHeight = 44,
                                       .overscan = 96,
                                       .nearEnd = 240,
                                       .estimate = 84,
                                       .footerNeedsRows = true},
                     parent)
    , m_model(model)
    , m_clock(clock)
{}

void ExpensesListView::setOnTap(std::function<void(const ExpenseModel &)> onTap)
{
    m_onTap = std::move(onTap);
    rebindTiles();
}

ExpenseListTile *ExpensesListView::tileAt(int row) const
{
    return static_cast<ExpenseListTile *>(tileWidgetAt(row));
}

QWidget *ExpensesListView::createTile(int row)
{
    auto *tile = new ExpenseListTile(column());
    bindTile(tile, row);
    return tile;
}

void ExpensesListView::bindTile(QWidget *tile, int row)
{
    const ExpenseModel &bill = m_model->bill(row);
    std::function<void()> tap;
    if (m_onTap) {
        // By row and id: the row may show another bill by the time it is pressed.
        tap = [this, row, id = bill.id()] {
            if (row < m_model->rowCount() && m_model->bill(row).id() == id)
                m_onTap(m_model->bill(row));
        };
    }
    static_cast<ExpenseListTile *>(tile)->bind(bill, m_clock.now(), std::move(tap));
}

} // namespace kelvra

#include "moc_expenses_list_view.cpp"
