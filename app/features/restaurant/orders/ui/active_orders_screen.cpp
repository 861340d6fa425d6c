#include "features/restaurant/orders/ui/active_orders_screen.h"

#include "features/restaurant/orders/state/active_orders_controller.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/pooled_list_view.h"
#include "ui_common/progress_ring.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

#include <functional>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QString kActiveOrdersEntryRoute = u"restaurantOrderEntry"_s;
constexpr std::uint32_t kActiveOrdersOrange = 0xFFFF9800u;

QColor activeOrderStatusColor(RestaurantOrderStatus status, const ColorScheme &colors)
{
    const std::optional<std::uint32_t> rgb = activeOrderStatusRgb(status);
    return rgb ? QColor::fromRgba(*rgb) : colors.primary;
}

// A small bold label in its colour on a pale tint of it, with a thin border of it.
void styleActiveOrderChip(QLabel *chip, const QColor &color)
{
    const QString key = color.name(QColor::HexArgb);
    if (chip->property("chipColor").toString() == key)
        return;
    chip->setProperty("chipColor", key);
    QColor tint = color;
    tint.setAlphaF(0.12);
    chip->setStyleSheet(u"QLabel { color: %1; background-color: %2; border: 1px solid %1; "
                        "border-radius: 6px; padding: 1px 6px; font-weight: 700; "
                        "font-size: 11px; }"_s.arg(color.name(), tint.name(QColor::HexArgb)));
}

QLabel *activeOrderChip(QWidget *parent, const QString &objectName)
{
    QLabel *chip = plainLabel(QString(), parent);
    chip->setObjectName(objectName);
    return chip;
}

// One order: a card that is one tap target. Shown again in place when its row changes.
class ActiveOrderRowWidget : public QFrame {
public:
    ActiveOrderRowWidget(QWidget *parent, std::function<void(const QString &)> onTap)
        : QFrame(parent)
        , m_onTap(std::move(onTap))
    {
        setObjectName(u"activeOrderRow"_s);
        setProperty("card", true);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(12);
        m_bar = new QFrame(this);
        m_bar->setObjectName(u"activeOrderStatusBar"_s);
        m_bar->setFixedSize(4, 40);
        row->addWidget(m_bar, 0, Qt::AlignVCenter);

        auto *column = new QVBoxLayout;
        column->setSpacing(4);
        auto *top = new QHBoxLayout;
        top->setSpacing(8);
        m_number = plainLabel(QString(), this);
        m_number->setObjectName(u"activeOrderNumber"_s);
        m_number->setProperty("textStyle", u"titleMedium"_s);
        m_number->setStyleSheet(u"font-weight: 700;"_s);
        top->addWidget(m_number);
        m_type = activeOrderChip(this, u"activeOrderType"_s);
        m_status = activeOrderChip(this, u"activeOrderStatus"_s);
        m_overdue = activeOrderChip(this, u"activeOrderOverdue"_s);
        m_overdue->setText(u"Overdue >24h"_s);
        m_unsent = activeOrderChip(this, u"activeOrderUnsent"_s);
        for (QLabel *chip : {m_type, m_status, m_overdue, m_unsent})
            top->addWidget(chip);
        top->addStretch(1);
        column->addLayout(top);
        m_details = plainLabel(QString(), this);
        m_details->setObjectName(u"activeOrderDetails"_s);
        m_details->setProperty("textStyle", u"bodySmall"_s);
        m_details->setProperty("muted", true);
        column->addWidget(m_details);
        row->addLayout(column, 1);

        auto *money = new QVBoxLayout;
        money->setSpacing(2);
        m_total = plainLabel(QString(), this);
        m_total->setObjectName(u"activeOrderTotal"_s);
        m_total->setProperty("textStyle", u"titleMedium"_s);
        m_total->setStyleSheet(u"font-weight: 700;"_s);
        m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        money->addWidget(m_total);
        m_items = plainLabel(QString(), this);
        m_items->setObjectName(u"activeOrderItems"_s);
        m_items->setProperty("textStyle", u"bodySmall"_s);
        m_items->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        money->addWidget(m_items);
        row->addLayout(money);

        m_chevron = new QLabel(this);
        row->addWidget(m_chevron);
    }

    void bind(const ActiveOrderRow &shown)
    {
        m_orderId = shown.orderId;
        setProperty("orderId", shown.orderId);
        setAccessibleName(shown.number + u", "_s + shown.statusLabel);
        const ColorScheme &colors = appliedTheme().colors();
        const QColor status = activeOrderStatusColor(shown.status, colors);
        const QColor orange = QColor::fromRgba(kActiveOrdersOrange);
        m_bar->setStyleSheet(u"background-color: %1; border-radius: 2px;"_s.arg(status.name()));
        m_number->setText(shown.number);
        m_type->setText(shown.typeLabel);
        styleActiveOrderChip(m_type, colors.primary);
        m_status->setText(shown.statusLabel);
        styleActiveOrderChip(m_status, status);
        m_overdue->setVisible(shown.overdue);
        styleActiveOrderChip(m_overdue, orange);
        m_unsent->setVisible(shown.unsent > 0);
        m_unsent->setText(QString::number(shown.unsent) + u" unsent"_s);
        styleActiveOrderChip(m_unsent, orange);
        m_details->setText(shown.details);
        m_total->setText(shown.total);
        m_items->setText(shown.itemsText);
        if (m_chevronColor != colors.onSurfaceVariant) {
            m_chevronColor = colors.onSurfaceVariant;
            m_chevron->setPixmap(
                lineIconPixmap(LineIcon::chevronRight, m_chevronColor, 20, devicePixelRatioF()));
        }
    }

    const QString &orderId() const { return m_orderId; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QFrame::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            tap();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
            event->key() == Qt::Key_Space) {
            tap();
            return;
        }
        QFrame::keyPressEvent(event);
    }

private:
    void tap()
    {
        if (m_onTap && !m_orderId.isEmpty())
            m_onTap(m_orderId);
    }

    std::function<void(const QString &)> m_onTap;
    QString m_orderId;
    QFrame *m_bar = nullptr;
    QLabel *m_number = nullptr;
    QLabel *m_type = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_overdue = nullptr;
    QLabel *m_unsent = nullptr;
    QLabel *m_details = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_items = nullptr;
    QLabel *m_chevron = nullptr;
    QColor m_chevronColor;
};

} // namespace

class ActiveOrderRowsModel : public PagedRowsModel<ActiveOrderRow> {
public:
    using PagedRowsModel::PagedRowsModel;

    void show(const QList<ActiveOrderRow> &rows) { setRows(rows); }
    const ActiveOrderRow *rowAt(int row) const { return recordAt(index(row)); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const ActiveOrderRow *row = recordAt(index);
        if (!row)
            return {};
        if (role == IdRole)
            return row->orderId;
        if (role == Qt::DisplayRole)
            return row->number;
        return {};
    }
};

class ActiveOrdersList : public PooledListView {
public:
    ActiveOrdersList(ActiveOrderRowsModel *rows, QWidget *parent,
                     std::function<void(const QString &)> onTap)
        : PooledListView(rows, options(), parent)
        , m_rows(rows)
        , m_onTap(std::move(onTap))
    {}

protected:
    QWidget *createTile(int row) override
    {
        auto *widget = new ActiveOrderRowWidget(column(), m_onTap);
        bindTile(widget, row);
        return widget;
    }
    void bindTile(QWidget *tile, int row) override
    {
        if (const ActiveOrderRow *shown = m_rows->rowAt(row))
            static_cast<ActiveOrderRowWidget *>(tile)->bind(*shown);
    }

private:
    static PooledListOptions options()
    {
        PooledListOptions options;
        options.objectName = u"activeOrdersList"_s;
        options.margin = 16;
        options.gap = 8;
        options.estimate = 72;
        return options;
    }

    ActiveOrderRowsModel *m_rows;
    std::function<void(const QString &)> m_onTap;
};

ActiveOrdersScreen::ActiveOrdersScreen(ProviderContainer &container, Router &router,
                                       ActiveOrdersScreenParts parts, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
    , m_parts(std::move(parts))
    , m_redraw(this, [this] {
        styleHeader();
        if (m_list)
            m_list->rebuildTiles();
        m_redraw.drawn();
    })
{
    setObjectName(u"activeOrdersScreen"_s);
    m_controller = std::make_unique<ActiveOrdersController>(container, [this] { showView(); });

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_pages = new QStackedWidget(this);
    if (m_parts.historyPage) {
        m_tabs = new QTabBar(this);
        m_tabs->setObjectName(u"activeOrdersTabs"_s);
        m_tabs->addTab(u"Active"_s);
        m_tabs->addTab(u"History"_s);
        m_tabs->setExpanding(false);
        m_tabs->setDrawBase(false);
        outer->addWidget(m_tabs);
    }
    m_pages->addWidget(buildActivePage());
    outer->addWidget(m_pages, 1);
    if (m_tabs) {
        // The history page is made the first time its tab is chosen.
        connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
            if (index == 1 && m_pages->count() == 1) {
                if (QWidget *history = m_parts.historyPage(m_pages))
                    m_pages->addWidget(history);
            }
            m_pages->setCurrentIndex(std::min(index, m_pages->count() - 1));
        });
    }

    styleHeader();
    m_redraw.drawn();
    m_controller->start();
    showView();
}

ActiveOrdersScreen::~ActiveOrdersScreen()
{
    // The controller's callbacks reach into widgets: it goes first.
    m_controller->stop();
}

QWidget *ActiveOrdersScreen::buildActivePage()
{
    auto *page = new QWidget(this);
    page->setObjectName(u"activeOrdersActive"_s);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());

    m_body = new QStackedWidget(page);
    auto *loading = new QWidget(m_body);
    auto *loadingColumn = new QVBoxLayout(loading);
    m_progress = new ProgressRing(32, 3.0, QColor(), loading);
    m_progress->setObjectName(u"activeOrdersLoading"_s);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(m_progress, 0, Qt::AlignCenter);
    loadingColumn->addStretch(1);
    m_body->addWidget(loading);

    m_errorView = new QWidget(m_body);
    m_errorView->setObjectName(u"activeOrdersError"_s);
    auto *errorColumn = new QVBoxLayout(m_errorView);
    errorColumn->addStretch(1);
    auto *errorIcon = new QLabel(m_errorView);
    errorIcon->setObjectName(u"activeOrdersErrorIcon"_s);
    errorColumn->addWidget(errorIcon, 0, Qt::AlignCenter);
    auto *errorTitle = plainLabel(u"Failed to load orders"_s, m_errorView);
    errorTitle->setProperty("textStyle", u"titleMedium"_s);
    errorColumn->addWidget(errorTitle, 0, Qt::AlignCenter);
    m_errorText = plainLabel(QString(), m_errorView);
    m_errorText->setObjectName(u"activeOrdersErrorText"_s);
    m_errorText->setWordWrap(true);
    m_errorText->setAlignment(Qt::AlignCenter);
    errorColumn->addWidget(m_errorText);
    errorColumn->addStretch(1);
    m_body->addWidget(m_errorView);

    m_rows = new ActiveOrderRowsModel(this);
    const auto counted = [this] { ++m_modelUpdates; };
    connect(m_rows, &QAbstractItemModel::rowsInserted, this, counted);
    connect(m_rows, &QAbstractItemModel::dataChanged, this, counted);
    connect(m_rows, &QAbstractItemModel::modelReset, this, counted);
    m_list = new ActiveOrdersList(m_rows, m_body, [this](const QString &id) { openOrder(id); });

    m_empty = new QWidget(m_list);
    m_empty->setObjectName(u"activeOrdersEmpty"_s);
    auto *emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->setContentsMargins(24, 48, 24, 24);
    emptyColumn->setSpacing(8);
    auto *emptyIcon = new QLabel(m_empty);
    emptyIcon->setObjectName(u"activeOrdersEmptyIcon"_s);
    emptyColumn->addWidget(emptyIcon, 0, Qt::AlignCenter);
    m_emptyTitle = plainLabel(QString(), m_empty);
    m_emptyTitle->setObjectName(u"activeOrdersEmptyTitle"_s);
    m_emptyTitle->setProperty("textStyle", u"titleMedium"_s);
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(m_emptyTitle);
    m_emptyHint = plainLabel(QString(), m_empty);
    m_emptyHint->setObjectName(u"activeOrdersEmptyHint"_s);
    m_emptyHint->setProperty("muted", true);
    m_emptyHint->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(m_emptyHint);
    m_emptyClear = makeButton(ButtonKind::text, u"Clear filters"_s, m_empty);
    m_emptyClear->setObjectName(u"activeOrdersClearFilters"_s);
    emptyColumn->addWidget(m_emptyClear, 0, Qt::AlignCenter);
    emptyColumn->addStretch(1);
    connect(m_emptyClear, &QPushButton::clicked, this, [this] { m_controller->clearFilters(); });
    m_list->setPlaceholder(m_empty);
    m_body->addWidget(m_list);
    column->addWidget(m_body, 1);
    return page;
}

QWidget *ActiveOrdersScreen::buildHeader()
{
    m_header = new QWidget(this);
    m_header->setObjectName(u"activeOrdersHeader"_s);
    m_icon = new QLabel(m_header);
    m_title = plainLabel(u"Orders"_s, m_header);
    m_title->setObjectName(u"activeOrdersTitle"_s);
    m_title->setProperty("textStyle", u"titleLarge"_s);

    m_newOrder = makeButton(ButtonKind::filled, u"New order"_s, m_header);
    m_newOrder->setObjectName(u"activeOrdersNewOrder"_s);
    m_newOrder->setVisible(bool(m_parts.startNewOrder));
    connect(m_newOrder, &QPushButton::clicked, this, [this] {
        if (m_parts.startNewOrder)
            m_tasks.start(m_parts.startNewOrder(this), u"[ActiveOrdersScreen] new order"_s);
    });

    m_chipRow = new QWidget(m_header);
    auto *chipLayout = new QHBoxLayout(m_chipRow);
    chipLayout->setContentsMargins(0, 0, 0, 0);
    chipLayout->setSpacing(6);
    auto *group = new QButtonGroup(m_chipRow);
    group->setExclusive(true);
    for (ActiveOrderTypeFilter filter : allActiveOrderTypeFilters()) {
        auto *chip = new QPushButton(withoutMnemonic(activeOrderFilterLabel(filter)), m_chipRow);
        chip->setObjectName(u"activeOrdersChip"_s);
        chip->setProperty("filterChip", true);
        chip->setCheckable(true);
        chip->setMinimumHeight(32);
        group->addButton(chip);
        chipLayout->addWidget(chip);
        m_chips.append(chip);
        connect(chip, &QPushButton::clicked, this,
                [this, filter] { m_controller->setFilter(filter); });
    }
    chipLayout->addStretch(1);
    auto *chipScroll = new QScrollArea(m_header);
    chipScroll->setObjectName(u"activeOrdersChips"_s);
    chipScroll->setWidget(m_chipRow);
    chipScroll->setWidgetResizable(true);
    chipScroll->setFrameShape(QFrame::NoFrame);
    chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setFixedHeight(m_chipRow->sizeHint().height() + 4);
    chipScroll->setStyleSheet(u"QScrollArea { background: transparent; }"_s);
    chipScroll->viewport()->setAutoFillBackground(false);
    m_chipRow->setAutoFillBackground(false);

    m_search = new QLineEdit(m_header);
    m_search->setObjectName(u"activeOrdersSearch"_s);
    m_search->setPlaceholderText(u"Search #, table, server…"_s);
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumWidth(260);
    m_search->setMaximumWidth(320);
    connect(m_search, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_controller->setSearch(text); });

    m_filterButton = new QToolButton(m_header);
    m_filterButton->setObjectName(u"activeOrdersFilters"_s);
    m_filterButton->setToolTip(u"Search and filter orders"_s);
    m_filterButton->setAutoRaise(true);
    m_filterButton->setIconSize(QSize(24, 24));
    m_filterDot = new QLabel(m_filterButton);
    m_filterDot->setObjectName(u"activeOrdersFilterDot"_s);
    m_filterDot->setFixedSize(8, 8);
    m_filterDot->move(24, 4);
    m_filterDot->hide();
    connect(m_filterButton, &QToolButton::clicked, this, &ActiveOrdersScreen::showFilterSheet);

    auto *row = new QHBoxLayout(m_header);
    row->setContentsMargins(16, 12, 16, 8);
    row->setSpacing(12);
    row->addWidget(m_icon);
    row->addWidget(m_title);
    row->addWidget(m_newOrder);
    row->addWidget(chipScroll, 1);
    row->addWidget(m_search);
    row->addStretch(0);
    row->addWidget(m_filterButton);
    placeHeader();
    return m_header;
}

void ActiveOrdersScreen::styleHeader()
{
    const ColorScheme &colors = appliedTheme().colors();
    const qreal ratio = devicePixelRatioF();
    m_icon->setPixmap(lineIconPixmap(LineIcon::longReceipt, colors.primary, 24, ratio));
    m_newOrder->setIcon(lineIcon(LineIcon::plus, colors.onPrimary));
    for (QAction *action : m_search->actions())
        m_search->removeAction(action);
    m_search->addAction(lineIcon(LineIcon::search, colors.onSurfaceVariant),
                        QLineEdit::LeadingPosition);
    m_filterButton->setIcon(lineIcon(LineIcon::tune, colors.onSurface));
    m_filterDot->setStyleSheet(
        u"background-color: %1; border-radius: 4px;"_s.arg(colors.error.name()));
    if (auto *icon = m_errorView->findChild<QLabel *>(u"activeOrdersErrorIcon"_s))
        icon->setPixmap(lineIconPixmap(LineIcon::error, colors.error, 48, ratio));
    if (auto *icon = m_empty->findChild<QLabel *>(u"activeOrdersEmptyIcon"_s))
        icon->setPixmap(lineIconPixmap(LineIcon::longReceipt, colors.onSurfaceVariant, 48, ratio));
    m_emptyClear->setIcon(lineIcon(LineIcon::close, colors.primary));
}

void ActiveOrdersScreen::placeHeader()
{
    // The band's own width: the page inside the home's shell.
    m_wide = width() >= kWideBand;
    m_icon->setVisible(m_wide);
    m_title->setStyleSheet(m_wide ? u"font-weight: 700;"_s : u"font-weight: 400;"_s);
    if (auto *chips = m_header->findChild<QScrollArea *>(u"activeOrdersChips"_s))
        chips->setVisible(m_wide);
    m_search->setVisible(m_wide);
    m_filterButton->setVisible(!m_wide);
    auto *row = static_cast<QHBoxLayout *>(m_header->layout());
    // Narrow: title, button, then the filter button at the far end.
    row->setStretch(row->count() - 2, m_wide ? 0 : 1);
}

void ActiveOrdersScreen::showView()
{
    const ActiveOrdersView &view = m_controller->view();
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        const bool on = allActiveOrderTypeFilters().at(i) == view.filter;
        if (m_chips.at(i)->isChecked() != on)
            m_chips.at(i)->setChecked(on);
    }
    if (m_search->text().trimmed() != view.search) {
        const QSignalBlocker quiet(m_search);
        m_search->setText(view.search);
    }
    m_filterDot->setVisible(!view.search.isEmpty() || view.filter != ActiveOrderTypeFilter::all);

    if (view.error) {
        m_errorText->setText(*view.error);
        m_body->setCurrentWidget(m_errorView);
        return;
    }
    if (view.loading) {
        m_body->setCurrentIndex(0);
        return;
    }
    const ActiveOrdersEmptyTexts empty = activeOrdersEmptyTexts(view.anyOrders);
    m_emptyTitle->setText(empty.title);
    m_emptyHint->setText(empty.hint);
    m_emptyClear->setVisible(empty.offersClear);
    m_rows->show(view.rows);
    m_body->setCurrentWidget(m_list);
}

QAbstractItemModel *ActiveOrdersScreen::rowsModel() const
{
    return m_rows;
}

QList<QWidget *> ActiveOrdersScreen::rowWidgets() const
{
    QList<QWidget *> out;
    for (int i = 0; i < m_rows->rowCount(); ++i) {
        if (QWidget *widget = m_list->tileWidgetAt(i))
            out.append(widget);
    }
    return out;
}

void ActiveOrdersScreen::openOrder(const QString &orderId)
{
    const std::optional<RestaurantOrderEntryArgs> args = m_controller->entryArgs(orderId);
    if (!args)
        return;
    m_router.pushNamed(kActiveOrdersEntryRoute, {{u"tableId"_s, activeOrderEntryTableId(*args)}},
                       {}, *args);
}

void ActiveOrdersScreen::showFilterSheet()
{
    if (m_sheet)
        return;
    const ColorScheme &colors = appliedTheme().colors();
    auto *sheet = new BottomSheet(window());
    sheet->setObjectName(u"activeOrdersFilterSheet"_s);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 8, 20, 20);
    column->setSpacing(12);
    auto *title = plainLabel(u"Search and filter orders"_s, content);
    title->setProperty("textStyle", u"titleLarge"_s);
    column->addWidget(title);
    auto *search = new QLineEdit(content);
    search->setObjectName(u"activeOrdersSheetSearch"_s);
    search->setPlaceholderText(u"Search #, table, server"_s);
    search->setText(m_controller->view().search);
    search->addAction(lineIcon(LineIcon::search, colors.onSurfaceVariant),
                      QLineEdit::LeadingPosition);
    column->addWidget(search);
    auto *grid = new QGridLayout;
    grid->setSpacing(6);
    auto *group = new QButtonGroup(content);
    group->setExclusive(true);
    const QList<ActiveOrderTypeFilter> &filters = allActiveOrderTypeFilters();
    for (qsizetype i = 0; i < filters.size(); ++i) {
        const ActiveOrderTypeFilter filter = filters.at(i);
        auto *chip = new QPushButton(withoutMnemonic(activeOrderFilterLabel(filter)), content);
        chip->setObjectName(u"activeOrdersSheetChip"_s);
        chip->setProperty("filterChip", true);
        chip->setCheckable(true);
        chip->setChecked(filter == m_controller->view().filter);
        chip->setMinimumHeight(32);
        group->addButton(chip);
        grid->addWidget(chip, int(i / 3), int(i % 3));
        connect(chip, &QPushButton::clicked, this,
                [this, filter] { m_controller->setFilter(filter); });
    }
    column->addLayout(grid);
    auto *done = makeButton(ButtonKind::filled, u"Show orders"_s, content);
    done->setObjectName(u"activeOrdersShowOrders"_s);
    column->addWidget(done);
    connect(search, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_controller->setSearch(text); });
    connect(done, &QPushButton::clicked, sheet, &QDialog::accept);
    sheet->setContent(content);
    m_sheet = sheet;
    connect(sheet, &QObject::destroyed, this, [this] { m_sheet = nullptr; });
    sheet->open();
}

void ActiveOrdersScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_firstRefreshAsked)
        return;
    m_firstRefreshAsked = true;
    // After the first frame, and only while the page still exists.
    QTimer::singleShot(0, this, [this] { m_controller->refreshNow(); });
}

void ActiveOrdersScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if ((width() >= kWideBand) != m_wide)
        placeHeader();
}

void ActiveOrdersScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    m_redraw.changed(event);
}

} // namespace kelvra

#include "moc_active_orders_screen.cpp"
