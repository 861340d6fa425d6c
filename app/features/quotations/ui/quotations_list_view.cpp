#include "features/quotations/ui/quotations_list_view.h"

#include "features/quotations/state/quotation_list_rules.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "ui_common/fitted_text.h"
#include "ui_common/line_icon.h"
#include "ui_common/orders/order_list_tile.h"
#include "ui_common/theme_applier.h"
#include "ui_common/touch_gestures.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmapCache>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kQuotationBadgeIcon = 20;

QColor quotationAccentColor(const ColorScheme &colors)
{
    return colors.tertiary.isValid() ? colors.tertiary : colors.secondary;
}

// Neutral marks: the theme's outline is a border colour, too faint for text on either theme,
// so its text-strength sibling.
QColor quotationNeutralColor(const ColorScheme &colors)
{
    return colors.onSurfaceVariant;
}

} // namespace

QColor quotationStatusColor(QuotationStatus status, const ColorScheme &colors)
{
    switch (status) {
    case QuotationStatus::draft:
        return quotationNeutralColor(colors);
    case QuotationStatus::pendingApproval:
        return quotationAccentColor(colors);
    case QuotationStatus::approved:
        return colors.secondary;
    case QuotationStatus::sent:
    case QuotationStatus::viewed:
        return colors.primary;
    case QuotationStatus::accepted:
        return QColor::fromRgba(0xFF388E3C);
    case QuotationStatus::declined:
    case QuotationStatus::expired:
    case QuotationStatus::cancelled:
        return colors.error;
    case QuotationStatus::partiallyConverted:
    case QuotationStatus::converted:
        break;
    }
    return QColor::fromRgba(0xFF3949AB);
}

// ---- model ---------------------------------------------------------------------------------

QuotationsListModel::QuotationsListModel(QObject *parent)
    : PagedRowsModel(parent)
{}

QVariant QuotationsListModel::data(const QModelIndex &index, int role) const
{
    const QuotationModel *row = recordAt(index);
    if (!row)
        return {};
    const QuotationModel &quotation = *row;
    if (role == Qt::DisplayRole)
        return quotation.quotationNumber();
    if (role == IdRole)
        return quotation.id();
    return {};
}

// ---- badge ---------------------------------------------------------------------------------

QuotationStatusBadge::QuotationStatusBadge(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"quotationStatusBadge"_s);
    setFixedSize(40, 40);
}

void QuotationStatusBadge::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

void QuotationStatusBadge::paintEvent(QPaintEvent *)
{
    // Painted once per colour and kept: a scrolling list shows many of them.
    const qreal ratio = devicePixelRatioF();
    const QString key = u"quotationBadge|%1|%2"_s.arg(m_color.rgba()).arg(ratio);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QPixmap(size() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = m_color;
        fill.setAlphaF(0.18);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        const int offset = (width() - kQuotationBadgeIcon) / 2;
        painter.drawPixmap(
            offset, offset,
            lineIconPixmap(LineIcon::requestQuote, m_color, kQuotationBadgeIcon, ratio));
        QPixmapCache::insert(key, pixmap);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, pixmap);
}

// ---- row -----------------------------------------------------------------------------------

QuotationListTile::QuotationListTile(const QuotationModel &quotation, QuotationRowLook look,
                                     Clock &clock, QWidget *parent)
    : ListTapRow(true, parent)
{
    setObjectName(u"quotationListTile"_s);
    setFocusPolicy(Qt::StrongFocus);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    m_tick = new QCheckBox(this);
    m_tick->setObjectName(u"quotationTick"_s);
    // A click on it is a click on the row.
    m_tick->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_tick->setFocusPolicy(Qt::NoFocus);
    row->addWidget(m_tick, 0, Qt::AlignVCenter);
    m_badge = new QuotationStatusBadge(this);
    row->addWidget(m_badge, 0, Qt::AlignVCenter);

    const ListTileHeading heading = makeListTileHeading(
        this, u"quotationNumber"_s, u"quotationTotal"_s, u"quotationCustomer"_s);
    QVBoxLayout *main = heading.column;
    m_number = heading.number;
    m_total = heading.total;
    m_customer = heading.subtitle;
    auto *pills = new QHBoxLayout;
    pills->setContentsMargins(0, 2, 0, 0);
    pills->setSpacing(6);
    for (OrderPill **pill : {&m_status, &m_issued, &m_validUntil, &m_awaiting}) {
        *pill = new OrderPill(QString(), QColor(), false, this);
        (*pill)->setObjectName(u"quotationPill"_s);
        // The pill draws in its own small type; the label says so, so it is measured so.
        QFont small = (*pill)->font();
        small.setPixelSize(11);
        small.setWeight(QFont::DemiBold);
        (*pill)->setFont(small);
        pills->addWidget(*pill);
    }
    pills->addStretch(1);
    main->addLayout(pills);
    row->addLayout(main, 1);

    m_chevron = new QLabel(this);
    m_chevron->setObjectName(u"quotationChevron"_s);
    row->addWidget(m_chevron, 0, Qt::AlignVCenter);

    m_longPress = new LongPressFilter(this, &clock);
    connect(m_longPress, &LongPressFilter::longPressed, this, [this] {
        if (const auto press = m_look.onLongPress)
            press();
    });
    bind(quotation, std::move(look));
}

QLabel *QuotationListTile::numberLabel() const
{
    return m_number;
}

QLabel *QuotationListTile::customerLabel() const
{
    return m_customer;
}

QList<OrderPill *> QuotationListTile::pills() const
{
    QList<OrderPill *> shown;
    for (OrderPill *pill : {m_status, m_issued, m_validUntil, m_awaiting}) {
        if (!pill->isHidden())
            shown.append(pill);
    }
    return shown;
}

void QuotationListTile::bind(const QuotationModel &quotation, QuotationRowLook look)
{
    m_id = quotation.id();
    m_look = std::move(look);
    const ColorScheme &colors = appliedTheme().colors();
    const QColor statusColor = quotationStatusColor(quotation.status(), colors);
    const QColor accent = quotationAccentColor(colors);
    setCursor(m_look.onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);

    m_tick->setVisible(m_look.selectionMode);
    m_tick->setChecked(m_look.selected);
    m_badge->setVisible(!m_look.selectionMode);
    m_badge->setColor(statusColor);
    m_number->setText(quotation.quotationNumber());
    m_number->setToolTip(quotation.quotationNumber());
    m_total->setText(quotationTotalText(quotation));
    const QString customer = quotationCustomerText(quotation);
    m_customer->setText(customer);
    m_customer->setToolTip(customer);

    m_status->setLook(quotationStatusLabel(quotation.status()), statusColor, false);
    m_issued->setLook(quotationIssuedText(quotation), quotationNeutralColor(colors), false);
    const std::optional<QString> until = quotationValidUntilText(quotation);
    m_validUntil->setVisible(until.has_value());
    if (until) {
        m_validUntil->setLook(
            *until,
            quotationExpiresSoon(quotation, m_look.now) ? accent : quotationNeutralColor(colors),
            false);
    }
    m_awaiting->setVisible(quotationAwaitingApproval(quotation));
    m_awaiting->setLook(u"Awaiting approval"_s, accent, false);
    for (OrderPill *pill : {m_status, m_issued, m_validUntil, m_awaiting})
        pill->updateGeometry();

    m_chevron->setVisible(!m_look.selectionMode);
    m_chevron->setPixmap(
        lineIconPixmap(LineIcon::chevronRight, colors.onSurfaceVariant, 20, devicePixelRatioF()));
    layout()->invalidate();
    update();
}

void QuotationListTile::contextMenuEvent(QContextMenuEvent *event)
{
    // The right click does what the long press does.
    if (const auto press = m_look.onLongPress) {
        press();
        event->accept();
        return;
    }
    ListTapRow::contextMenuEvent(event);
}

void QuotationListTile::paintEvent(QPaintEvent *event)
{
    const ColorScheme &colors = appliedTheme().colors();
    QPainter painter(this);
    if (m_look.selected) {
        QColor fill = colors.primary;
        fill.setAlphaF(0.12);
        painter.fillRect(rect(), fill);
    }
    // The divider under the row.
    painter.fillRect(QRect(0, height() - 1, width(), 1), colors.outlineVariant);
    ListTapRow::paintEvent(event);
}

// ---- view ----------------------------------------------------------------------------------

QuotationsListView::QuotationsListView(QuotationsListModel *model, Clock &clock, QWidget *parent)
    : PooledListView(model,
                     PooledListOptions{.objectName = u"quotationsList"_s,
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

QuotationsListView::~QuotationsListView() = default;

void QuotationsListView::setOnTap(std::function<void(const QuotationModel &)> onTap)
{
    m_onTap = std::move(onTap);
    rebindTiles();
}

void QuotationsListView::setOnLongPress(std::function<void(const QuotationModel &)> onLongPress)
{
    m_onLongPress = std::move(onLongPress);
    rebindTiles();
}

void QuotationsListView::setSelection(bool selectionMode, const QSet<QString> &selected)
{
    if (m_selectionMode == selectionMode && m_selected == selected)
        return;
    m_selectionMode = selectionMode;
    m_selected = selected;
    rebindTiles();
}

QuotationListTile *QuotationsListView::tileAt(int row) const
{
    return static_cast<QuotationListTile *>(tileWidgetAt(row));
}

const QuotationModel *QuotationsListView::find(const QString &id) const
{
    for (const QuotationModel &candidate : m_model->quotations()) {
        if (candidate.id() == id)
            return &candidate;
    }
    return nullptr;
}

QuotationRowLook QuotationsListView::lookFor(const QuotationModel &quotation) const
{
    QuotationRowLook look;
    look.selectionMode = m_selectionMode;
    look.selected = m_selected.contains(quotation.id());
    look.now = m_clock.now();
    // By id: the row may show another quotation by the time it is pressed.
    if (m_onTap) {
        look.onTap = [this, id = quotation.id()] {
            if (const QuotationModel *found = find(id))
                m_onTap(*found);
        };
    }
    if (m_onLongPress) {
        look.onLongPress = [this, id = quotation.id()] {
            if (const QuotationModel *found = find(id))
                m_onLongPress(*found);
        };
    }
    return look;
}

QWidget *QuotationsListView::createTile(int row)
{
    const QuotationModel &quotation = m_model->quotationAt(row);
    return new QuotationListTile(quotation, lookFor(quotation), m_clock, column());
}

void QuotationsListView::bindTile(QWidget *tile, int row)
{
    const QuotationModel &quotation = m_model->quotationAt(row);
    static_cast<QuotationListTile *>(tile)->bind(quotation, lookFor(quotation));
}

} // namespace kelvra

#include "moc_quotations_list_view.cpp"
