#include "features/restaurant/floor/ui/floor_table_details_panel.h"

#include "features/restaurant/floor/state/floor_plan_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kFloorDetailIconSize = 18;
constexpr int kFloorDetailStackIndent = 26;

QColor floorStatusColour(TableStatus status, qreal alpha = 1.0)
{
    QColor colour = QColor::fromRgba(floorStatusLook(status).argb);
    colour.setAlphaF(alpha);
    return colour;
}

LineIcon floorDetailLineIcon(FloorDetailIcon icon)
{
    switch (icon) {
    case FloorDetailIcon::capacity:
        return LineIcon::people;
    case FloorDetailIcon::reservation:
        return LineIcon::dateRange;
    case FloorDetailIcon::guests:
        return LineIcon::person;
    case FloorDetailIcon::server:
        return LineIcon::badge;
    case FloorDetailIcon::seated:
        return LineIcon::schedule;
    case FloorDetailIcon::total:
        return LineIcon::payments;
    case FloorDetailIcon::combined:
        return LineIcon::restaurantTable;
    }
    return LineIcon::info;
}

// The header's diagonal tint of the status colour, strongest at the top left.
class FloorDetailsHeader : public QWidget {
public:
    FloorDetailsHeader(TableStatus status, QWidget *parent)
        : QWidget(parent)
        , m_status(status)
    {
        setObjectName(u"floorDetailsHeader"_s);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QLinearGradient tint(rect().topLeft(), rect().bottomRight());
        tint.setColorAt(0, floorStatusColour(m_status, 0.16));
        tint.setColorAt(1, floorStatusColour(m_status, 0.04));
        painter.fillRect(rect(), tint);
    }

private:
    TableStatus m_status;
};

// The 40 × 40 rounded square with the status icon.
class FloorStatusBadge : public QWidget {
public:
    FloorStatusBadge(TableStatus status, QWidget *parent)
        : QWidget(parent)
        , m_status(status)
    {
        setObjectName(u"floorDetailsStatusIcon"_s);
        setFixedSize(40, 40);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(floorStatusColour(m_status, 0.2));
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
        paintLineIcon(painter, QRectF(8, 8, 24, 24),
                      floorStatusLineIcon(floorStatusLook(m_status).icon),
                      floorStatusColour(m_status));
    }

private:
    TableStatus m_status;
};

} // namespace

LineIcon floorStatusLineIcon(FloorStatusIcon icon)
{
    switch (icon) {
    case FloorStatusIcon::checkCircle:
        return LineIcon::checkCircle;
    case FloorStatusIcon::knifeAndFork:
        return LineIcon::restaurant;
    case FloorStatusIcon::longReceipt:
        return LineIcon::longReceipt;
    case FloorStatusIcon::requestQuote:
        return LineIcon::requestQuote;
    case FloorStatusIcon::calendarEvent:
        return LineIcon::dateRange;
    case FloorStatusIcon::cleaningSpray:
        // The nearest drawn picture to a spray bottle.
        return LineIcon::flask;
    case FloorStatusIcon::washing:
        return LineIcon::hourglass;
    case FloorStatusIcon::blocked:
        return LineIcon::blocked;
    }
    return LineIcon::checkCircle;
}

LineIcon floorActionLineIcon(FloorTableActionKind kind)
{
    switch (kind) {
    case FloorTableActionKind::viewClosedOrder:
        return LineIcon::longReceipt;
    case FloorTableActionKind::releaseSettledTable:
    case FloorTableActionKind::markCleanAndAvailable:
        return LineIcon::checkCircle;
    case FloorTableActionKind::seatGuests:
    case FloorTableActionKind::seatCombinedGroup:
    case FloorTableActionKind::seatReservation:
        return LineIcon::people;
    case FloorTableActionKind::reserve:
    case FloorTableActionKind::reserveAnotherTime:
        return LineIcon::dateRange;
    case FloorTableActionKind::markDirty:
        return LineIcon::flask;
    case FloorTableActionKind::blockTable:
        return LineIcon::blocked;
    case FloorTableActionKind::combineWith:
        return LineIcon::addCircle;
    case FloorTableActionKind::splitCombined:
        return LineIcon::unfoldMore;
    case FloorTableActionKind::startOrder:
        return LineIcon::play;
    case FloorTableActionKind::viewEditOrder:
        return LineIcon::note;
    case FloorTableActionKind::presentCheck:
        return LineIcon::requestQuote;
    case FloorTableActionKind::transferOrder:
        return LineIcon::swap;
    case FloorTableActionKind::cancelReservation:
        return LineIcon::close;
    case FloorTableActionKind::unblockTable:
        return LineIcon::lockOpen;
    }
    return LineIcon::info;
}

FloorTableDetailsPanel::FloorTableDetailsPanel(const TableModel &table,
                                               FloorTableDetailsOptions options, QWidget *parent)
    : QWidget(parent)
    , m_tableId(table.id())
{
    setObjectName(u"floorTableDetails"_s);
    const ColorScheme &colors = appliedTheme().colors();
    const TableStatus shown = options.shownStatus.value_or(table.status());
    const FloorStatusLook look = floorStatusLook(shown);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 16);
    outer->setSpacing(0);

    auto *header = new FloorDetailsHeader(shown, this);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 16, 16, 16);
    headerRow->setSpacing(12);
    headerRow->addWidget(new FloorStatusBadge(shown, header), 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_name = plainLabel(table.displayName(), header);
    m_name->setObjectName(u"floorDetailsName"_s);
    m_name->setProperty("textStyle", u"titleLarge"_s);
    m_name->setStyleSheet(u"font-weight: 700;"_s);
    m_name->setWordWrap(true);
    titles->addWidget(m_name);
    m_status = plainLabel(look.label, header);
    m_status->setObjectName(u"floorDetailsStatus"_s);
    m_status->setStyleSheet(u"font-weight: 700; color: %1;"_s.arg(floorStatusColour(shown).name()));
    titles->addWidget(m_status);
    headerRow->addLayout(titles, 1);
    if (!options.inSheet) {
        m_close = new QToolButton(header);
        m_close->setObjectName(u"floorDetailsClose"_s);
        m_close->setIcon(lineIcon(LineIcon::close, colors.onSurfaceVariant));
        m_close->setAutoRaise(true);
        m_close->setToolTip(u"Close"_s);
        m_close->setAccessibleName(u"Close"_s);
        headerRow->addWidget(m_close, 0, Qt::AlignTop);
        if (options.onClose)
            connect(m_close, &QToolButton::clicked, this, options.onClose);
    }
    outer->addWidget(header);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 16, 16, 0);
    body->setSpacing(8);
    auto *rows = new QWidget(this);
    auto *rowColumn = new QVBoxLayout(rows);
    rowColumn->setContentsMargins(0, 0, 0, 0);
    rowColumn->setSpacing(8);
    for (const FloorDetailRow &row : floorDetailRows(table, options.now, options.currency))
        addRow(rows, row);
    body->addWidget(rows);

    body->addSpacing(8);
    body->addWidget(divider(this));
    QLabel *heading = plainLabel(u"Actions"_s, this);
    heading->setObjectName(u"floorDetailsActionsHeading"_s);
    heading->setProperty("textStyle", u"titleSmall"_s);
    heading->setStyleSheet(u"font-weight: 600;"_s);
    body->addWidget(heading);
    for (const FloorTableAction &action : options.actions) {
        m_actionTexts << action.text;
        if (action.isNote()) {
            QLabel *note = plainLabel(action.text, this);
            note->setObjectName(u"floorDetailsNote"_s);
            note->setProperty("textStyle", u"bodyMedium"_s);
            note->setWordWrap(true);
            body->addWidget(note);
            continue;
        }
        const FloorTableActionKind kind = *action.kind;
        const QColor tone = action.primary       ? colors.onPrimary
                            : action.destructive ? colors.error
                                                 : colors.primary;
        QPushButton *button =
            makeButton(action.primary ? ButtonKind::filled : ButtonKind::outlined,
                       lineIcon(floorActionLineIcon(kind), tone), action.text, this);
        button->setObjectName(u"floorAction"_s);
        button->setProperty("destructive", action.destructive);
        button->setAutoDefault(false);
        button->setMinimumHeight(40);
        button->setEnabled(!options.busy);
        body->addWidget(button);
        m_actionButtons.insert(int(kind), button);
        if (options.onAction)
            connect(button, &QPushButton::clicked, this,
                    [onAction = options.onAction, kind] { onAction(kind); });
    }

    body->addSpacing(8);
    body->addWidget(divider(this));
    m_changeStatus =
        makeButton(ButtonKind::outlined, lineIcon(LineIcon::unfoldMore, colors.primary),
                   u"Change status…"_s, this);
    m_changeStatus->setObjectName(u"floorChangeStatus"_s);
    m_changeStatus->setAutoDefault(false);
    m_changeStatus->setMinimumHeight(40);
    m_changeStatus->setEnabled(!options.busy);
    if (options.onChangeStatus)
        connect(m_changeStatus, &QPushButton::clicked, this, options.onChangeStatus);
    body->addWidget(m_changeStatus);
    outer->addLayout(body);
    outer->addStretch(1);
}

void FloorTableDetailsPanel::addRow(QWidget *host, const FloorDetailRow &row)
{
    const AppTheme &theme = appliedTheme();
    const ColorScheme &colors = theme.colors();
    m_rowTexts << row.label + u": "_s + row.value;

    auto *line = new QWidget(host);
    line->setObjectName(u"floorDetailRow"_s);
    auto *column = new QVBoxLayout(line);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *first = new QHBoxLayout;
    first->setSpacing(8);
    QLabel *icon = plainLabel(QString(), line);
    icon->setPixmap(lineIconPixmap(floorDetailLineIcon(row.icon), colors.onSurfaceVariant,
                                   kFloorDetailIconSize, devicePixelRatioF()));
    icon->setFixedSize(kFloorDetailIconSize, kFloorDetailIconSize);
    first->addWidget(icon);
    QLabel *caption = plainLabel(row.label, line);
    caption->setProperty("muted", true);
    first->addWidget(caption);

    // Values are server text (a guest's or a server's name).
    QLabel *value = plainLabel(row.value, line);
    value->setObjectName(u"floorDetailValue"_s);
    if (row.emphasised) {
        value->setProperty("textStyle", u"titleMedium"_s);
        value->setStyleSheet(u"font-weight: 700; color: %1;"_s.arg(colors.primary.name()));
    } else {
        value->setStyleSheet(u"font-weight: 600;"_s);
    }
    value->setWordWrap(true);
    if (row.stacked) {
        first->addStretch(1);
        column->addLayout(first);
        auto *second = new QHBoxLayout;
        second->setContentsMargins(kFloorDetailStackIndent, 0, 0, 0);
        value->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        second->addWidget(value, 1);
        column->addLayout(second);
    } else {
        first->addStretch(1);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        first->addWidget(value, 0);
        column->addLayout(first);
    }
    host->layout()->addWidget(line);
}

QPushButton *FloorTableDetailsPanel::actionButton(FloorTableActionKind kind) const
{
    return m_actionButtons.value(int(kind), nullptr);
}

QStringList FloorTableDetailsPanel::rowTexts() const
{
    return m_rowTexts;
}

QStringList FloorTableDetailsPanel::actionTexts() const
{
    return m_actionTexts;
}

FloorLiveTableDetails::FloorLiveTableDetails(ProviderContainer &container, QString tableId,
                                             OptionsFor optionsFor, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_tableId(std::move(tableId))
    , m_optionsFor(std::move(optionsFor))
{
    setObjectName(u"floorLiveTableDetails"_s);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    rebuild();
    m_watch = m_container.listen(
        floorPlanProvider, [this](const FloorPlanState *, const FloorPlanState &) { rebuild(); });
}

FloorLiveTableDetails::~FloorLiveTableDetails() = default;

void FloorLiveTableDetails::rebuild()
{
    // A control of the old panel may be the one whose click led here: it goes once the
    // click is over.
    if (m_panel) {
        m_column->removeWidget(m_panel);
        m_panel->hide();
        m_panel->deleteLater();
        m_panel = nullptr;
    }
    const FloorPlanState &floor = m_container.read(floorPlanProvider);
    for (const TableModel &table : floor.tables) {
        if (table.id() != m_tableId)
            continue;
        m_panel = new FloorTableDetailsPanel(table, m_optionsFor(table), this);
        m_column->addWidget(m_panel);
        break;
    }
}

QWidget *makeFloorSidePanel(ProviderContainer &container, const QString &tableId,
                            FloorLiveTableDetails::OptionsFor optionsFor, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *frame = new QFrame(parent);
    frame->setObjectName(u"floorSidePanel"_s);
    frame->setFixedWidth(kFloorDetailsPanelWidth);
    frame->setStyleSheet(
        u"QFrame#floorSidePanel { background-color: %1; border: none; "
        "border-left: 1px solid %2; }"_s.arg(colors.surface.name(), colors.outlineVariant.name()));
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(1, 0, 0, 0);
    layout->setSpacing(0);
    auto *scroll = new QScrollArea(frame);
    scroll->setObjectName(u"floorSidePanelScroll"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(new FloorLiveTableDetails(container, tableId, std::move(optionsFor), scroll));
    layout->addWidget(scroll);
    return frame;
}

} // namespace kelvra

#include "moc_floor_table_details_panel.cpp"
