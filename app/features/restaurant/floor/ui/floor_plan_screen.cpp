#include "features/restaurant/floor/ui/floor_plan_screen.h"

#include "features/restaurant/floor/state/floor_plan_provider.h"
#include "features/restaurant/floor/ui/floor_grid_view.h"
#include "features/restaurant/floor/ui/floor_plan_view.h"
#include "features/restaurant/floor/ui/floor_service_hooks.h"
#include "features/restaurant/staff/state/staff_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock_provider.h"
#include "session/entries/restaurant_context_provider.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/buttons.h"
#include "ui_common/fitted_text.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QSignalBlocker>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <exception>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kFloorScreenDockMargin = 12;
constexpr int kFloorScreenSearchWidth = 240;

// Widgets of a part drawn again go after the event that may have come from one of them.
void floorScreenClearLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        } else if (QLayout *inner = item->layout()) {
            floorScreenClearLayout(inner);
        }
        delete item;
    }
}

// A widget added to a shown layout appears only after a queued show; these appear at once.
void floorScreenShowAll(QLayout *layout)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (QWidget *widget = item->widget())
            widget->show();
        else if (QLayout *inner = item->layout())
            floorScreenShowAll(inner);
    }
}

void floorScreenDrop(QPointer<QWidget> &widget)
{
    if (widget) {
        widget->hide();
        widget->deleteLater();
    }
    widget = nullptr;
}

QIcon floorScreenDotIcon(const QColor &color)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(6, 6, 12, 12));
    painter.end();
    return QIcon(pixmap);
}

QString floorScreenRgba(QColor color, double alpha)
{
    color.setAlphaF(alpha);
    return u"rgba(%1, %2, %3, %4)"_s.arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

QPushButton *floorScreenChip(const QString &text, bool checked, QWidget *parent,
                             const QString &objectName)
{
    auto *chip = new QPushButton(withoutMnemonic(text), parent);
    chip->setObjectName(objectName);
    chip->setProperty("filterChip", true);
    chip->setCheckable(true);
    chip->setChecked(checked);
    chip->setMinimumHeight(32);
    chip->setFocusPolicy(Qt::TabFocus);
    return chip;
}

// One floor figure: the count in bold, then the label, on a tint of the figure's colour.
QFrame *floorScreenStatPill(const QString &key, int count, const QString &label,
                            const QColor &color, QWidget *parent)
{
    auto *pill = new QFrame(parent);
    pill->setObjectName(u"floorStatPill"_s);
    pill->setProperty("statKey", key);
    pill->setStyleSheet(
        u"QFrame#floorStatPill { background-color: %1; border: 1px solid %2; "
        "border-radius: 12px; } QLabel { color: %3; background: transparent; }"_s.arg(
            floorScreenRgba(color, 0.12), floorScreenRgba(color, 0.35), color.name()));
    auto *row = new QHBoxLayout(pill);
    row->setContentsMargins(12, 4, 12, 4);
    row->setSpacing(6);
    auto *number = new QLabel(QString::number(count), pill);
    number->setObjectName(u"floorStatCount"_s);
    number->setTextFormat(Qt::PlainText);
    number->setStyleSheet(u"font-weight: 700;"_s);
    auto *text = new QLabel(label, pill);
    text->setObjectName(u"floorStatLabel"_s);
    text->setTextFormat(Qt::PlainText);
    row->addWidget(number);
    row->addWidget(text);
    return pill;
}

QWidget *floorScreenStatePage(QWidget *parent, const QString &objectName, const QString &title,
                              QLabel **textOut, const QString &text)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(objectName);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
    auto *mark = new QLabel(page);
    mark->setObjectName(objectName + u"Icon"_s);
    mark->setAlignment(Qt::AlignCenter);
    column->addWidget(mark);
    auto *heading = new QLabel(title, page);
    heading->setObjectName(objectName + u"Title"_s);
    heading->setTextFormat(Qt::PlainText);
    heading->setProperty("textStyle", u"titleLarge"_s);
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    QLabel *body = plainLabel(text, page);
    body->setObjectName(objectName + u"Text"_s);
    body->setProperty("muted", true);
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignCenter);
    column->addWidget(body);
    if (textOut)
        *textOut = body;
    column->addStretch(1);
    scroll->setWidget(page);
    return scroll;
}

QLineEdit *floorScreenSearchField(QWidget *parent, const QString &objectName)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setPlaceholderText(u"Search table…"_s);
    QAction *glass = field->addAction(lineIcon(LineIcon::search, colors.onSurfaceVariant),
                                      QLineEdit::LeadingPosition);
    glass->setObjectName(u"floorSearchIcon"_s);
    QAction *clear = field->addAction(lineIcon(LineIcon::close, colors.onSurfaceVariant),
                                      QLineEdit::TrailingPosition);
    clear->setObjectName(u"floorSearchClear"_s);
    clear->setToolTip(u"Clear search"_s);
    clear->setVisible(false);
    return field;
}

void floorScreenRestyleSearchField(QLineEdit *field)
{
    const ColorScheme &colors = appliedTheme().colors();
    if (auto *glass = field->findChild<QAction *>(u"floorSearchIcon"_s))
        glass->setIcon(lineIcon(LineIcon::search, colors.onSurfaceVariant));
    if (auto *clear = field->findChild<QAction *>(u"floorSearchClear"_s))
        clear->setIcon(lineIcon(LineIcon::close, colors.onSurfaceVariant));
}

QAction *floorScreenClearAction(QLineEdit *field)
{
    return field ? field->findChild<QAction *>(u"floorSearchClear"_s) : nullptr;
}

} // namespace

// The filters sheet's content: drawn again on every choice, the search field kept so typing
// keeps its focus.
class FloorFiltersSheetContent : public QWidget {
public:
    FloorFiltersSheetContent(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(u"floorFiltersSheet"_s);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(20, 8, 20, 20);
        column->setSpacing(12);
        auto *title = new QLabel(u"Filter tables"_s, this);
        title->setObjectName(u"floorFiltersTitle"_s);
        title->setTextFormat(Qt::PlainText);
        title->setProperty("textStyle", u"titleLarge"_s);
        column->addWidget(title);
        search = floorScreenSearchField(this, u"floorFiltersSearch"_s);
        column->addWidget(search);
        auto *sectionHeading = new QLabel(u"Section"_s, this);
        sectionHeading->setTextFormat(Qt::PlainText);
        sectionHeading->setProperty("textStyle", u"titleSmall"_s);
        column->addWidget(sectionHeading);
        sectionChips = new QWidget(this);
        sectionRows = new QVBoxLayout(sectionChips);
        sectionRows->setContentsMargins(0, 0, 0, 0);
        column->addWidget(sectionChips);
        auto *statusHeading = new QLabel(u"Status"_s, this);
        statusHeading->setTextFormat(Qt::PlainText);
        statusHeading->setProperty("textStyle", u"titleSmall"_s);
        column->addWidget(statusHeading);
        statusChips = new QWidget(this);
        statusRows = new QVBoxLayout(statusChips);
        statusRows->setContentsMargins(0, 0, 0, 0);
        column->addWidget(statusChips);
        auto *buttons = new QHBoxLayout;
        clearButton = makeButton(ButtonKind::outlined, u"Clear filters"_s, this);
        clearButton->setObjectName(u"floorFiltersClear"_s);
        showButton = makeButton(ButtonKind::filled, u"Show tables"_s, this);
        showButton->setObjectName(u"floorFiltersShow"_s);
        buttons->addWidget(clearButton, 1);
        buttons->addWidget(showButton, 1);
        column->addLayout(buttons);
    }

    // Chips wrap by hand: a few per row, as many as the sheet's width holds.
    static void fill(QVBoxLayout *rows, const QList<QPushButton *> &chips, int width)
    {
        floorScreenClearLayout(rows);
        QHBoxLayout *row = nullptr;
        int used = 0;
        for (QPushButton *chip : chips) {
            const int chipWidth = chip->sizeHint().width() + 8;
            if (!row || used + chipWidth > width) {
                row = new QHBoxLayout;
                row->setSpacing(8);
                rows->addLayout(row);
                used = 0;
            }
            row->addWidget(chip);
            used += chipWidth;
        }
        if (row)
            row->addStretch(1);
        floorScreenShowAll(rows);
    }

    QLineEdit *search = nullptr;
    QWidget *sectionChips = nullptr;
    QVBoxLayout *sectionRows = nullptr;
    QWidget *statusChips = nullptr;
    QVBoxLayout *statusRows = nullptr;
    QPushButton *clearButton = nullptr;
    QPushButton *showButton = nullptr;
};

FloorPlanScreen::FloorPlanScreen(ProviderContainer &container, Router *router, HooksFactory hooks,
                                 QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
{
    setObjectName(u"floorPlanScreen"_s);
    if (hooks)
        m_hooks = hooks(this, [this] { return isCompact(); });
    if (m_hooks) {
        m_hooks->onChanged = [this] {
            // The combine bar shows the selection: a new one for every change.
            floorScreenDrop(m_combineBar);
            rebuild();
        };
    }
    buildPages();
    restyle();
    m_themeRedraw.drawn();

    m_stateWatch = m_container.listen(floorPlanProvider,
                                      [this](const auto *, const auto &) { onStateChanged(); });

    Clock *clock = m_container.read(clockProvider);
    m_refreshTimer = clock->createTimer();
    m_refreshTimer->start(kRefreshPeriod, true, [this] {
        if (!isVisible())
            return;
        refresh();
        // Seated times and their colours move on without new data too.
        rebuild();
    });

    m_lastCompact = isCompact();
    m_lastSectionWide = width() >= kFloorSectionWideMinWidth;
    rebuild();

    // After the first frame.
    QTimer::singleShot(0, this, [this] {
        m_tasks.start(
            [](std::shared_ptr<FloorPlanNotifier> floor) -> QCoro::Task<> {
                co_await floor->loadFloorPlans();
            }(m_container.notifier(floorPlanProvider)),
            u"[FloorPlanScreen] load"_s);
        m_tasks.start(
            [](std::shared_ptr<StaffNotifier> staff) -> QCoro::Task<> {
                co_await staff->loadStaff();
            }(m_container.notifier(staffProvider)),
            u"[FloorPlanScreen] staff"_s);
    });
}

FloorPlanScreen::~FloorPlanScreen()
{
    m_tasks.end();
    m_refreshTimer.reset();
    m_stateWatch = Subscription();
    if (m_sheet)
        m_sheet->deleteLater();
    // The hooks' widgets go before the hooks they may point to, and both before the screen's
    // own children, so nothing calls back into a half-destroyed screen.
    delete m_detailsPanel.data();
    delete m_combineBar.data();
    if (m_hooks)
        m_hooks->onChanged = nullptr;
    m_hooks.reset();
}

bool FloorPlanScreen::isCompact() const
{
    return floorIsCompactWidth(width());
}

void FloorPlanScreen::setOpenSetup(std::function<void()> openSetup)
{
    m_openSetup = std::move(openSetup);
    const bool offered = bool(m_openSetup);
    m_setupButton->setVisible(offered);
    m_noPlansSetup->setVisible(offered);
    if (!offered)
        m_noTablesSetup->hide();
}

void FloorPlanScreen::buildPages()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_pages = new QStackedWidget(this);
    outer->addWidget(m_pages);

    m_loadingPage = new QWidget(m_pages);
    m_loadingPage->setObjectName(u"floorLoading"_s);
    auto *loadingColumn = new QVBoxLayout(m_loadingPage);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(new ProgressRing(36, 3.0, QColor(), m_loadingPage), 0,
                             Qt::AlignCenter);
    loadingColumn->addStretch(1);
    m_pages->addWidget(m_loadingPage);

    m_errorPage = floorScreenStatePage(m_pages, u"floorError"_s, u"Couldn’t load floor plans"_s,
                                       &m_errorText, QString());
    auto *retry = makeButton(ButtonKind::filled, u"Retry"_s, m_errorPage);
    retry->setObjectName(u"floorRetry"_s);
    m_retryButton = retry;
    connect(retry, &QPushButton::clicked, this, &FloorPlanScreen::retry);
    if (auto *column = qobject_cast<QVBoxLayout *>(
            static_cast<QScrollArea *>(m_errorPage)->widget()->layout()))
        column->insertWidget(column->count() - 1, retry, 0, Qt::AlignCenter);
    m_pages->addWidget(m_errorPage);

    m_emptyPlansPage =
        floorScreenStatePage(m_pages, u"floorNoPlans"_s, u"No floor plans yet"_s, nullptr,
                             u"Create your first plan, section and tables to see them here."_s);
    m_noPlansSetup = makeButton(ButtonKind::filled, u"Open Floor Plan Setup"_s, m_emptyPlansPage);
    m_noPlansSetup->setObjectName(u"floorNoPlansSetup"_s);
    m_noPlansSetup->hide();
    connect(m_noPlansSetup, &QPushButton::clicked, this, [this] {
        if (m_openSetup)
            m_openSetup();
    });
    if (auto *column = qobject_cast<QVBoxLayout *>(
            static_cast<QScrollArea *>(m_emptyPlansPage)->widget()->layout()))
        column->insertWidget(column->count() - 1, m_noPlansSetup, 0, Qt::AlignCenter);
    m_pages->addWidget(m_emptyPlansPage);

    buildFloorPage();
    m_pages->addWidget(m_floorPage);
}

void FloorPlanScreen::buildFloorPage()
{
    m_floorPage = new QWidget(m_pages);
    m_floorPage->setObjectName(u"floorPage"_s);
    auto *column = new QVBoxLayout(m_floorPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Wide header: the controls line, then the figures.
    m_wideHeader = new QWidget(m_floorPage);
    m_wideHeader->setObjectName(u"floorWideHeader"_s);
    auto *wideColumn = new QVBoxLayout(m_wideHeader);
    wideColumn->setContentsMargins(16, 12, 16, 8);
    wideColumn->setSpacing(10);
    auto *controls = new QHBoxLayout;
    controls->setSpacing(12);
    m_widePlanSlot = new QHBoxLayout;
    m_widePlanSlot->setContentsMargins(0, 0, 0, 0);
    controls->addLayout(m_widePlanSlot);
    auto *toggle = new QHBoxLayout;
    toggle->setSpacing(0);
    m_gridToggle = makeButton(ButtonKind::outlined, u"Grid"_s, m_wideHeader);
    m_gridToggle->setObjectName(u"floorViewGrid"_s);
    m_gridToggle->setCheckable(true);
    m_layoutToggle = makeButton(ButtonKind::outlined, u"Layout"_s, m_wideHeader);
    m_layoutToggle->setObjectName(u"floorViewLayout"_s);
    m_layoutToggle->setCheckable(true);
    toggle->addWidget(m_gridToggle);
    toggle->addWidget(m_layoutToggle);
    controls->addLayout(toggle);
    connect(m_gridToggle, &QPushButton::clicked, this,
            [this] { setViewMode(FloorViewMode::grid); });
    connect(m_layoutToggle, &QPushButton::clicked, this,
            [this] { setViewMode(FloorViewMode::layout); });
    m_search = floorScreenSearchField(m_wideHeader, u"floorSearch"_s);
    m_search->setFixedWidth(kFloorScreenSearchWidth);
    controls->addWidget(m_search);
    controls->addStretch(1);
    m_wideLoading = new ProgressRing(18, 2.0, QColor(), m_wideHeader);
    m_wideLoading->setObjectName(u"floorLoadingRing"_s);
    m_wideLoading->hide();
    controls->addWidget(m_wideLoading);
    m_editButton = makeButton(ButtonKind::text, u"Edit layout"_s, m_wideHeader);
    m_editButton->setObjectName(u"floorEditLayout"_s);
    connect(m_editButton, &QPushButton::clicked, this, [this] { setEditMode(!m_editMode); });
    controls->addWidget(m_editButton);
    m_refreshButton = new QToolButton(m_wideHeader);
    m_refreshButton->setObjectName(u"floorRefresh"_s);
    m_refreshButton->setAutoRaise(true);
    m_refreshButton->setToolTip(u"Refresh"_s);
    connect(m_refreshButton, &QToolButton::clicked, this, &FloorPlanScreen::refresh);
    controls->addWidget(m_refreshButton);
    m_setupButton = new QToolButton(m_wideHeader);
    m_setupButton->setObjectName(u"floorSetup"_s);
    m_setupButton->setAutoRaise(true);
    m_setupButton->setToolTip(u"Floor plan setup"_s);
    m_setupButton->hide();
    connect(m_setupButton, &QToolButton::clicked, this, [this] {
        if (m_openSetup)
            m_openSetup();
    });
    controls->addWidget(m_setupButton);
    wideColumn->addLayout(controls);
    m_statRow = new QHBoxLayout;
    m_statRow->setSpacing(8);
    wideColumn->addLayout(m_statRow);
    column->addWidget(m_wideHeader);

    // Compact header: the figures in words, then the removable filter chips.
    m_compactHeader = new QWidget(m_floorPage);
    m_compactHeader->setObjectName(u"floorCompactHeader"_s);
    auto *compactColumn = new QVBoxLayout(m_compactHeader);
    compactColumn->setContentsMargins(16, 10, 16, 6);
    compactColumn->setSpacing(6);
    auto *compactLine = new QHBoxLayout;
    m_compactText = new QLabel(m_compactHeader);
    m_compactText->setObjectName(u"floorCompactText"_s);
    m_compactText->setTextFormat(Qt::PlainText);
    m_compactText->setProperty("textStyle", u"titleSmall"_s);
    compactLine->addWidget(m_compactText);
    m_compactLoading = new ProgressRing(16, 2.0, QColor(), m_compactHeader);
    m_compactLoading->setObjectName(u"floorCompactLoadingRing"_s);
    m_compactLoading->hide();
    compactLine->addWidget(m_compactLoading);
    compactLine->addStretch(1);
    compactColumn->addLayout(compactLine);
    m_compactChips = new QWidget(m_compactHeader);
    m_compactChips->setObjectName(u"floorActiveChips"_s);
    m_compactChipRow = new QHBoxLayout(m_compactChips);
    m_compactChipRow->setContentsMargins(0, 0, 0, 0);
    m_compactChipRow->setSpacing(8);
    compactColumn->addWidget(m_compactChips);
    column->addWidget(m_compactHeader);

    // Section and status chips (wide).
    auto *barScroll = new QScrollArea(m_floorPage);
    barScroll->setObjectName(u"floorFilterBar"_s);
    barScroll->setFrameShape(QFrame::NoFrame);
    barScroll->setWidgetResizable(true);
    barScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    barScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *bar = new QWidget;
    m_filterRow = new QHBoxLayout(bar);
    m_filterRow->setContentsMargins(16, 0, 16, 8);
    m_filterRow->setSpacing(8);
    barScroll->setWidget(bar);
    barScroll->setFixedHeight(48);
    m_filterBar = barScroll;
    column->addWidget(m_filterBar);

    m_combineSlot = new QVBoxLayout;
    m_combineSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_combineSlot);

    m_bodyRow = new QHBoxLayout;
    m_bodyRow->setContentsMargins(0, 0, 0, 0);
    m_bodyRow->setSpacing(0);
    m_body = new QStackedWidget(m_floorPage);
    m_body->setObjectName(u"floorBody"_s);
    m_bodyRow->addWidget(m_body, 1);
    column->addLayout(m_bodyRow, 1);

    // The two empty bodies share one view.
    m_emptyBody = new QWidget(m_body);
    m_emptyBody->setObjectName(u"floorEmptyBody"_s);
    auto *emptyColumn = new QVBoxLayout(m_emptyBody);
    emptyColumn->setContentsMargins(24, 24, 24, 24);
    emptyColumn->setSpacing(12);
    emptyColumn->addStretch(1);
    auto *emptyIcon = new QLabel(m_emptyBody);
    emptyIcon->setObjectName(u"floorEmptyIcon"_s);
    emptyIcon->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyIcon);
    m_emptyTitle = plainLabel(QString(), m_emptyBody);
    m_emptyTitle->setObjectName(u"floorEmptyTitle"_s);
    m_emptyTitle->setProperty("textStyle", u"titleMedium"_s);
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    m_emptyTitle->setWordWrap(true);
    emptyColumn->addWidget(m_emptyTitle);
    m_emptyText = plainLabel(QString(), m_emptyBody);
    m_emptyText->setObjectName(u"floorEmptyText"_s);
    m_emptyText->setProperty("muted", true);
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    emptyColumn->addWidget(m_emptyText);
    m_emptyAction = makeButton(ButtonKind::filled, u"Clear filters"_s, m_emptyBody);
    m_emptyAction->setObjectName(u"floorEmptyClearFilters"_s);
    connect(m_emptyAction, &QPushButton::clicked, this, &FloorPlanScreen::clearFilters);
    emptyColumn->addWidget(m_emptyAction, 0, Qt::AlignCenter);
    m_noTablesSetup = makeButton(ButtonKind::filled, u"Open setup"_s, m_emptyBody);
    m_noTablesSetup->setObjectName(u"floorNoTablesSetup"_s);
    m_noTablesSetup->hide();
    connect(m_noTablesSetup, &QPushButton::clicked, this, [this] {
        if (m_openSetup)
            m_openSetup();
    });
    emptyColumn->addWidget(m_noTablesSetup, 0, Qt::AlignCenter);
    emptyColumn->addStretch(1);
    m_body->addWidget(m_emptyBody);

    Clock *clock = m_container.read(clockProvider);
    m_grid = new FloorGridView(clock,
                               {.onTableTap =
                                    [this](const TableModel &table) {
                                        if (m_hooks)
                                            m_hooks->onTableTap(table);
                                    },
                                .onTableLongPress =
                                    [this](const TableModel &table) {
                                        if (m_hooks)
                                            m_hooks->toggleCombineSelection(table);
                                    },
                                .onAssignServer =
                                    [this](const FloorSectionModel &section) {
                                        if (m_hooks)
                                            m_hooks->showAssignServerDialog(section);
                                    }},
                               m_body);
    m_body->addWidget(m_grid);

    m_layoutPage = new QWidget(m_body);
    m_layoutPage->setObjectName(u"floorLayoutView"_s);
    auto *layoutColumn = new QVBoxLayout(m_layoutPage);
    layoutColumn->setContentsMargins(0, 0, 0, 0);
    layoutColumn->setSpacing(0);
    m_editBanner = new QFrame(m_layoutPage);
    m_editBanner->setObjectName(u"floorEditBanner"_s);

    auto *bannerRow = new QHBoxLayout(m_editBanner);
    bannerRow->setContentsMargins(16, 8, 8, 8);
    auto *bannerIcon = new QLabel(m_editBanner);
    bannerIcon->setObjectName(u"floorEditBannerIcon"_s);
    bannerRow->addWidget(bannerIcon);
    QLabel *bannerText =
        plainLabel(u"Edit mode — drag tables to reposition, drag the corner handle to resize. "
                   "Changes save automatically."_s,
                   m_editBanner);
    bannerText->setObjectName(u"floorEditBannerText"_s);
    bannerText->setWordWrap(true);
    bannerRow->addWidget(bannerText, 1);
    QPushButton *bannerDone = makeButton(ButtonKind::text, u"Done"_s, m_editBanner);
    bannerDone->setObjectName(u"floorEditDone"_s);
    connect(bannerDone, &QPushButton::clicked, this, [this] { setEditMode(false); });
    bannerRow->addWidget(bannerDone);
    m_editBanner->hide();
    layoutColumn->addWidget(m_editBanner);
    m_canvasSlot = new QVBoxLayout;
    m_canvasSlot->setContentsMargins(0, 0, 0, 0);
    layoutColumn->addLayout(m_canvasSlot, 1);
    auto *legendBar = new QFrame(m_layoutPage);
    m_legendBar = legendBar;
    legendBar->setObjectName(u"floorLegendBar"_s);

    auto *legendRow = new QHBoxLayout(legendBar);
    legendRow->setContentsMargins(16, 6, 16, 6);
    auto *legend = new TableStatusLegend(legendBar);
    legend->setObjectName(u"floorLegend"_s);
    legendRow->addWidget(legend);
    layoutColumn->addWidget(legendBar);
    m_body->addWidget(m_layoutPage);

    // The dock floats over the floor's bottom; it is placed by hand, not by the column.
    m_dock = new QFrame(m_floorPage);
    m_dock->setObjectName(u"floorDock"_s);
    m_dock->setProperty("card", true);

    auto *dockRow = new QHBoxLayout(m_dock);
    dockRow->setContentsMargins(14, 6, 8, 6);
    dockRow->setSpacing(4);
    m_dockPlanSlot = new QHBoxLayout;
    m_dockPlanSlot->setContentsMargins(0, 0, 0, 0);
    dockRow->addLayout(m_dockPlanSlot, 1);
    m_viewSwitch = new QToolButton(m_dock);
    m_viewSwitch->setObjectName(u"floorViewSwitch"_s);
    m_viewSwitch->setAutoRaise(true);
    connect(m_viewSwitch, &QToolButton::clicked, this, [this] {
        setViewMode(m_viewMode == FloorViewMode::grid ? FloorViewMode::layout
                                                      : FloorViewMode::grid);
    });
    dockRow->addWidget(m_viewSwitch);
    m_filterButton = new QToolButton(m_dock);
    m_filterButton->setObjectName(u"floorFilterButton"_s);
    m_filterButton->setAutoRaise(true);
    m_filterButton->setToolTip(u"Filter tables"_s);
    m_filterButton->setMinimumSize(40, 40);
    connect(m_filterButton, &QToolButton::clicked, this, &FloorPlanScreen::openFiltersSheet);
    m_filterBadge = new QLabel(m_filterButton);
    m_filterBadge->setObjectName(u"floorFilterBadge"_s);
    m_filterBadge->setTextFormat(Qt::PlainText);
    m_filterBadge->setAlignment(Qt::AlignCenter);
    m_filterBadge->setFixedSize(16, 16);
    m_filterBadge->move(24, 2);

    m_filterBadge->hide();
    dockRow->addWidget(m_filterButton);
    m_moreButton = new QToolButton(m_dock);
    m_moreButton->setObjectName(u"floorMore"_s);
    m_moreButton->setAutoRaise(true);
    m_moreButton->setToolTip(u"More"_s);
    m_moreButton->setPopupMode(QToolButton::InstantPopup);
    m_moreButton->setStyleSheet(u"QToolButton::menu-indicator { image: none; width: 0px; }"_s);
    auto *menu = new QMenu(m_moreButton);
    menu->setObjectName(u"floorMoreMenu"_s);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        const ColorScheme &shown = appliedTheme().colors();
        menu->clear();
        menu->addAction(lineIcon(LineIcon::search, shown.onSurface), u"Search tables"_s, this,
                        &FloorPlanScreen::openSearchSheet);
        menu->addAction(lineIcon(LineIcon::refresh, shown.onSurface), u"Refresh"_s, this,
                        &FloorPlanScreen::refresh);
        if (m_openSetup)
            menu->addAction(lineIcon(LineIcon::tune, shown.onSurface), u"Floor plan setup"_s, this,
                            [this] {
                                if (m_openSetup)
                                    m_openSetup();
                            });
        if (m_viewMode == FloorViewMode::layout) {
            if (m_editMode)
                menu->addAction(lineIcon(LineIcon::check, shown.primary), u"Done editing"_s, this,
                                [this] { setEditMode(false); });
            else
                menu->addAction(lineIcon(LineIcon::edit, shown.onSurface), u"Edit layout"_s, this,
                                [this] { setEditMode(true); });
        }
    });
    m_moreButton->setMenu(menu);
    dockRow->addWidget(m_moreButton);
    m_dock->hide();
    m_floorPage->installEventFilter(this);

    connect(m_search, &QLineEdit::textChanged, this, &FloorPlanScreen::setSearchText);
    connect(floorScreenClearAction(m_search), &QAction::triggered, this,
            [this] { setSearchText(QString()); });
}

void FloorPlanScreen::restyle()
{
    const ColorScheme &colors = appliedTheme().colors();
    const qreal ratio = devicePixelRatioF();
    const auto icon = [this, ratio](const QString &name, LineIcon glyph, const QColor &color,
                                    int size) {
        if (auto *label = findChild<QLabel *>(name))
            label->setPixmap(lineIconPixmap(glyph, color, size, ratio));
    };
    icon(u"floorErrorIcon"_s, LineIcon::error, colors.error, 56);
    icon(u"floorNoPlansIcon"_s, LineIcon::restaurantTable, colors.outline, 56);
    icon(u"floorEmptyIcon"_s, LineIcon::restaurantTable, colors.outline, 48);
    icon(u"floorEditBannerIcon"_s, LineIcon::edit, colors.onPrimaryContainer, 20);
    m_retryButton->setIcon(lineIcon(LineIcon::refresh, colors.onPrimary));
    m_refreshButton->setIcon(lineIcon(LineIcon::refresh, colors.onSurface));
    m_setupButton->setIcon(lineIcon(LineIcon::tune, colors.onSurface));
    m_noPlansSetup->setIcon(lineIcon(LineIcon::tune, colors.onPrimary));
    m_filterButton->setIcon(lineIcon(LineIcon::tune, colors.onSurface));
    m_moreButton->setIcon(lineIcon(LineIcon::moreVertical, colors.onSurface));
    m_editBanner->setStyleSheet(
        u"QFrame#floorEditBanner { background-color: %1; } "
        "QFrame#floorEditBanner QLabel { color: %2; }"_s.arg(colors.primaryContainer.name(),
                                                             colors.onPrimaryContainer.name()));
    m_legendBar->setStyleSheet(
        u"QFrame#floorLegendBar { border-top: 1px solid %1; }"_s.arg(colors.outlineVariant.name()));
    m_dock->setStyleSheet(u"QFrame#floorDock { background-color: %1; border: 1px solid %2; "
                          "border-radius: 20px; }"_s.arg(colors.surfaceContainerHighest.name(),
                                                         colors.outlineVariant.name()));
    m_filterBadge->setStyleSheet(u"QLabel#floorFilterBadge { background-color: %1; color: %2; "
                                 "border-radius: 8px; font-size: 10px; font-weight: 700; }"_s.arg(
                                     colors.error.name(), colors.onError.name()));
    floorScreenRestyleSearchField(m_search);
    for (const QPointer<QLineEdit> &field : std::as_const(m_sheetSearchFields)) {
        if (field)
            floorScreenRestyleSearchField(field);
    }
    // The plan selectors keep their icons: made again by the next drawing.
    for (QWidget **selector : {&m_widePlanSelector, &m_dockPlanSelector}) {
        if (*selector) {
            (*selector)->hide();
            (*selector)->deleteLater();
            *selector = nullptr;
        }
    }
}

void FloorPlanScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    m_themeRedraw.changed(event);
}

void FloorPlanScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool compact = isCompact();
    const bool sectionWide = width() >= kFloorSectionWideMinWidth;
    if (compact != m_lastCompact || sectionWide != m_lastSectionWide) {
        m_lastCompact = compact;
        m_lastSectionWide = sectionWide;
        rebuild();
    }
    placeDock();
}

bool FloorPlanScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_floorPage && event->type() == QEvent::Resize)
        placeDock();
    return QWidget::eventFilter(watched, event);
}

void FloorPlanScreen::onStateChanged()
{
    const FloorPlanState state = m_container.read(floorPlanProvider);
    // A holder made anew (the clear-all of a staff switch) has read nothing: read it once the
    // change that made it has settled.
    if (floorNeedsFirstLoad(state) && !m_loadQueued) {
        m_loadQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_loadQueued = false;
            if (!floorNeedsFirstLoad(m_container.read(floorPlanProvider)))
                return;
            m_tasks.start(
                [](std::shared_ptr<FloorPlanNotifier> floor) -> QCoro::Task<> {
                    co_await floor->loadFloorPlans();
                }(m_container.notifier(floorPlanProvider)),
                u"[FloorPlanScreen] load again"_s);
        });
    }
    // A section gone from the plan after a refresh filters nothing any more.
    if (const std::optional<FloorPlanModel> plan = state.selectedFloorPlan();
        plan && m_filters.sectionId && !floorPlanHasSection(*plan, *m_filters.sectionId))
        m_filters.sectionId.reset();
    rebuild();
}

void FloorPlanScreen::rebuild()
{
    // A change made while drawing (a panel that selects, a bar that reports) draws once more
    // after this pass instead of inside it.
    if (m_rebuilding) {
        m_rebuildAgain = true;
        return;
    }
    m_rebuilding = true;
    for (int pass = 0; pass < 3; ++pass) {
        m_rebuildAgain = false;
        rebuildOnce();
        if (!m_rebuildAgain)
            break;
    }
    m_rebuilding = false;
}

void FloorPlanScreen::rebuildOnce()
{
    const FloorPlanState state = m_container.read(floorPlanProvider);
    const std::optional<FloorPlanModel> plan = state.selectedFloorPlan();
    if ((state.isLoading || floorNeedsFirstLoad(state)) && !plan) {
        m_pages->setCurrentWidget(m_loadingPage);
    } else if (state.error && !plan) {
        m_errorText->setText(*state.error);
        m_pages->setCurrentWidget(m_errorPage);
    } else if (!state.floorPlans.isEmpty() && plan) {
        m_pages->setCurrentWidget(m_floorPage);
        showFloor(state, *plan);
    } else {
        m_pages->setCurrentWidget(m_emptyPlansPage);
    }
    if (m_pages->currentWidget() != m_floorPage) {
        if (m_sheet)
            m_sheet->reject();
        floorScreenDrop(m_detailsPanel);
        m_detailsTableId.reset();
        floorScreenDrop(m_combineBar);
    }
}

void FloorPlanScreen::showFloor(const FloorPlanState &state, const FloorPlanModel &plan)
{
    const bool compact = isCompact();
    showHeader(state, plan, compact);
    showFilterBar(plan, compact);
    showCombineBar();
    showBody(state, plan, compact);
    showDetailsPanel(state, compact);
    showDock(plan, compact);
    refreshSheet();
}

void FloorPlanScreen::showPlanSelector(QHBoxLayout *slot, QWidget *&current,
                                       const FloorPlanState &state, const QString &objectName)
{
    // Drawn anew only when the plans change, so an open drop-down survives a refresh.
    QString key = QString::number(state.floorPlans.size());
    for (const FloorPlanModel &plan : state.floorPlans)
        key += u'|' + plan.id() + u'|' + plan.name() + (plan.isDefault() ? u"*"_s : u"-"_s);
    const QString selected = state.selectedFloorPlanId.value_or(QString());
    if (current && current->property("plansKey").toString() == key) {
        if (auto *combo = qobject_cast<QComboBox *>(current)) {
            const QSignalBlocker quiet(combo);
            combo->setCurrentIndex(combo->findData(selected));
        }
        return;
    }
    if (current) {
        current->hide();
        current->deleteLater();
        current = nullptr;
    }
    const ColorScheme &colors = appliedTheme().colors();
    const QIcon tableIcon = lineIcon(LineIcon::restaurantTable, colors.onSurfaceVariant);
    if (state.floorPlans.size() == 1) {
        auto *single = new QWidget;
        auto *row = new QHBoxLayout(single);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto *icon = new QLabel(single);
        icon->setPixmap(lineIconPixmap(LineIcon::restaurantTable, colors.onSurfaceVariant, 20,
                                       devicePixelRatioF()));
        row->addWidget(icon);
        // Cut with an ellipsis rather than pushing the controls away.
        auto *name = new ElidedLabel(state.floorPlans.first().name(), 1, single);
        name->setObjectName(u"floorPlanName"_s);
        name->setTextFormat(Qt::PlainText);
        name->setProperty("textStyle", u"titleMedium"_s);
        name->setStyleSheet(u"font-weight: 700;"_s);
        name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        QFont bold = appliedTheme().font(TextStyleRole::titleMedium);
        bold.setBold(true);
        name->setMinimumWidth(std::min(
            QFontMetrics(bold).horizontalAdvance(state.floorPlans.first().name()) + 8, 240));
        row->addWidget(name, 1);
        current = single;
    } else {
        auto *combo = new QComboBox;
        combo->setObjectName(u"floorPlanCombo"_s);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // A list that drops below the picker as tall as its plans: the menu-like popup put
        // blank scroll bands around them and laid the chosen plan over the picker, cutting a
        // row where the window stands at the top of the screen.
        combo->setStyleSheet(u"QComboBox { combobox-popup: 0; }"_s);
        // Long enough for the plans' names (within reason): a cut "Main Dinin" says little.
        qsizetype longestEntry = 8;
        for (const FloorPlanModel &plan : state.floorPlans)
            longestEntry =
                std::max(longestEntry, plan.name().size() + 2 + floorPlanEntryNote(plan).size());
        combo->setMinimumContentsLength(int(std::min<qsizetype>(longestEntry, 28)));
        QFont bold = combo->font();
        bold.setBold(true);
        combo->setFont(bold);
        for (const FloorPlanModel &plan : state.floorPlans) {
            const QString note = floorPlanEntryNote(plan);
            combo->addItem(tableIcon, note.isEmpty() ? plan.name() : plan.name() + u"  "_s + note,
                           plan.id());
        }
        combo->setCurrentIndex(combo->findData(selected));
        connect(combo, &QComboBox::activated, this, [this, combo](int index) {
            const QString id = combo->itemData(index).toString();
            if (id != m_container.read(floorPlanProvider).selectedFloorPlanId.value_or(QString()))
                choosePlan(id);
        });
        current = combo;
    }
    current->setProperty("plansKey", key);
    current->setProperty("selectorRole", objectName);
    slot->addWidget(current, 1);
    current->show();
}

void FloorPlanScreen::showHeader(const FloorPlanState &state, const FloorPlanModel &plan,
                                 bool compact)
{
    const ColorScheme &colors = appliedTheme().colors();
    const FloorCounts counts = floorCounts(state.tables);
    m_wideHeader->setVisible(!compact);
    m_compactHeader->setVisible(compact);
    if (compact) {
        m_compactText->setText(floorCompactHeaderText(counts));
        m_compactLoading->setVisible(state.isLoading);
        showCompactChips(plan);
        return;
    }

    showPlanSelector(m_widePlanSlot, m_widePlanSelector, state, u"wide"_s);
    m_gridToggle->setChecked(m_viewMode == FloorViewMode::grid);
    m_layoutToggle->setChecked(m_viewMode == FloorViewMode::layout);
    if (QAction *clear = floorScreenClearAction(m_search))
        clear->setVisible(!m_filters.search.isEmpty());
    m_wideLoading->setVisible(state.isLoading);
    m_editButton->setVisible(m_viewMode == FloorViewMode::layout);
    m_editButton->setText(m_editMode ? u"Done editing"_s : u"Edit layout"_s);
    m_editButton->setIcon(m_editMode ? lineIcon(LineIcon::check, colors.primary)
                                     : lineIcon(LineIcon::edit, colors.primary));
    m_editButton->setStyleSheet(m_editMode ? u"font-weight: 700;"_s : QString());

    floorScreenClearLayout(m_statRow);
    if (counts.foodReady > 0)
        m_statRow->addWidget(floorScreenStatPill(u"foodReady"_s, counts.foodReady, u"Food Ready"_s,
                                                 QColor::fromRgba(kFloorFoodReadyRgb),
                                                 m_wideHeader));
    m_statRow->addWidget(floorScreenStatPill(u"available"_s, counts.available, u"Available"_s,
                                             QColor::fromRgba(kFloorAvailableRgb), m_wideHeader));
    m_statRow->addWidget(floorScreenStatPill(u"inService"_s, counts.inService, u"In Service"_s,
                                             colors.primary, m_wideHeader));
    m_statRow->addWidget(floorScreenStatPill(u"reserved"_s, counts.reserved, u"Reserved"_s,
                                             QColor::fromRgba(kFloorReservedRgb), m_wideHeader));
    if (counts.dirty > 0)
        m_statRow->addWidget(floorScreenStatPill(u"dirty"_s, counts.dirty, u"Dirty"_s,
                                                 QColor::fromRgba(kFloorDirtyRgb), m_wideHeader));
    m_statRow->addStretch(1);
    floorScreenShowAll(m_statRow);
}

void FloorPlanScreen::showCompactChips(const FloorPlanModel &plan)
{
    const ColorScheme &colors = appliedTheme().colors();
    floorScreenClearLayout(m_compactChipRow);
    const auto addChip = [&](const QString &text, std::function<void()> remove) {
        auto *chip = new QPushButton(lineIcon(LineIcon::close, colors.onSurfaceVariant),
                                     withoutMnemonic(text), m_compactChips);
        chip->setObjectName(u"floorActiveChip"_s);
        chip->setProperty("filterChip", true);
        chip->setLayoutDirection(Qt::RightToLeft);
        chip->setToolTip(u"Remove filter"_s);
        chip->setMinimumHeight(30);
        connect(chip, &QPushButton::clicked, this, std::move(remove));
        m_compactChipRow->addWidget(chip);
    };
    if (m_filters.sectionId) {
        const std::optional<FloorSectionModel> section = floorSectionOf(plan, *m_filters.sectionId);
        addChip(section ? section->name() : *m_filters.sectionId,
                [this] { setSectionFilter(std::nullopt); });
    }
    if (m_filters.status)
        addChip(floorStatusChipLabel(*m_filters.status), [this] { setStatusFilter(std::nullopt); });
    if (!m_filters.search.isEmpty())
        addChip(m_filters.search, [this] { setSearchText(QString()); });
    m_compactChipRow->addStretch(1);
    floorScreenShowAll(m_compactChipRow);
    m_compactChips->setVisible(floorActiveFilterCount(m_filters) > 0);
}

void FloorPlanScreen::showFilterBar(const FloorPlanModel &plan, bool compact)
{
    m_filterBar->setVisible(!compact);
    if (compact)
        return;
    const ColorScheme &colors = appliedTheme().colors();
    QWidget *bar = static_cast<QScrollArea *>(m_filterBar)->widget();
    floorScreenClearLayout(m_filterRow);

    QPushButton *all =
        floorScreenChip(u"All sections"_s, !m_filters.sectionId, bar, u"floorSectionChip"_s);
    connect(all, &QPushButton::clicked, this, [this] { setSectionFilter(std::nullopt); });
    m_filterRow->addWidget(all);
    for (const FloorSectionModel &section : plan.sections()) {
        QPushButton *chip = floorScreenChip(section.name(), m_filters.sectionId == section.id(),
                                            bar, u"floorSectionChip"_s);
        chip->setIcon(
            floorScreenDotIcon(parseFloorColor(section.color()).value_or(colors.primary)));
        chip->setProperty("sectionId", section.id());
        const QString id = section.id();
        connect(chip, &QPushButton::clicked, this, [this, id](bool checked) {
            setSectionFilter(checked ? std::optional<QString>(id) : std::nullopt);
        });
        m_filterRow->addWidget(chip);
    }
    auto *divider = new QFrame(bar);
    divider->setFrameShape(QFrame::VLine);
    divider->setFixedWidth(1);
    divider->setStyleSheet(u"color: %1; background-color: %1;"_s.arg(colors.outlineVariant.name()));
    divider->setFixedHeight(24);
    m_filterRow->addWidget(divider);
    for (const FloorStatusChipEntry &entry : floorStatusChipEntries()) {
        QPushButton *chip =
            floorScreenChip(entry.label, entry.status && m_filters.status == entry.status, bar,
                            u"floorStatusChip"_s);
        if (entry.status)
            chip->setIcon(floorScreenDotIcon(floorStatusColor(*entry.status)));
        const std::optional<TableStatus> status = entry.status;
        connect(chip, &QPushButton::clicked, this,
                [this, status](bool checked) { setStatusFilter(checked ? status : std::nullopt); });
        m_filterRow->addWidget(chip);
    }
    m_filterRow->addStretch(1);
    floorScreenShowAll(m_filterRow);
}

void FloorPlanScreen::showCombineBar()
{
    if (!m_hooks || !m_hooks->combineMode()) {
        floorScreenDrop(m_combineBar);
        return;
    }
    if (m_combineBar)
        return;
    m_combineBar = m_hooks->createCombineBar(m_floorPage);
    if (m_combineBar) {
        m_combineSlot->addWidget(m_combineBar);
        m_combineBar->show();
    }
}

void FloorPlanScreen::showBody(const FloorPlanState &state, const FloorPlanModel &plan,
                               bool compact)
{
    const QList<TableModel> visible = floorVisibleTables(state.tables, m_filters);
    QWidget *shown = nullptr;
    if (state.tables.isEmpty()) {
        m_emptyTitle->setText(floorNoTablesTitle(plan.name()));
        m_emptyText->setText(u"Open Floor Plan Setup to add sections and tables to this plan."_s);
        m_emptyAction->hide();
        m_noTablesSetup->setVisible(bool(m_openSetup));
        shown = m_emptyBody;
    } else if (visible.isEmpty()) {
        m_emptyTitle->setText(u"No tables match your filters"_s);
        m_emptyText->setText(
            u"Try clearing the section, status or search filter to see tables again."_s);
        m_emptyAction->show();
        m_noTablesSetup->hide();
        shown = m_emptyBody;
    } else if (m_viewMode == FloorViewMode::grid) {
        FloorGridView::Data data;
        data.plan = plan;
        data.visibleTables = visible;
        data.allTables = state.tables;
        data.selectedTableId = state.selectedTableId;
        if (m_hooks) {
            data.combineMode = m_hooks->combineMode();
            data.combineSelection = m_hooks->combineSelection();
        }
        data.currencyCode = floorCurrencyCode(m_container.read(selectedRestaurantCurrencyProvider));
        data.now = m_container.read(clockProvider)->now();
        data.bottomSpace = compact ? kFloorGridBottomCompact : kFloorGridBottomWide;
        data.screenWidth = width();
        m_grid->setData(std::move(data));
        shown = m_grid;
    } else {
        showLayoutView(state, plan, visible);
        shown = m_layoutPage;
    }
    // The grid keeps the dock's room inside its scrolled content; the other bodies outside.
    m_bodyRow->setContentsMargins(0, 0, 0,
                                  compact && shown != m_grid ? kFloorGridBottomCompact : 0);
    m_body->setCurrentWidget(shown);
}

void FloorPlanScreen::showLayoutView(const FloorPlanState &state, const FloorPlanModel &plan,
                                     const QList<TableModel> &visible)
{
    m_editBanner->setVisible(m_editMode);
    // A new plan starts with its own zoom and position.
    if (!m_planView || m_planViewPlanId != plan.id()) {
        if (m_planView) {
            m_planView->hide();
            m_planView->deleteLater();
        }
        FloorPlanView::Actions actions;
        actions.onTableTap = [this](const TableModel &table) {
            if (m_hooks)
                m_hooks->onTableTap(table);
        };
        actions.onTableLongPress = [this](const TableModel &table) {
            if (m_hooks)
                m_hooks->toggleCombineSelection(table);
        };
        actions.onTableMoved = [this](const TableModel &table, double x, double y) {
            handleTableMoved(table, x, y);
        };
        actions.onTableResized = [this](const TableModel &table, double width, double height) {
            handleTableResized(table, width, height);
        };
        m_planView =
            new FloorPlanView(*m_container.read(clockProvider), std::move(actions), m_layoutPage);
        m_planView->setObjectName(u"floorPlanView"_s);
        m_planViewPlanId = plan.id();
        m_canvasSlot->addWidget(m_planView);
        m_planView->show();
    }
    m_planView->setLayout(plan.layout());
    m_planView->setTables(visible, state.tables);
    m_planView->setSelectedTableId(state.selectedTableId);
    m_planView->setEditMode(m_editMode);
}

void FloorPlanScreen::showDetailsPanel(const FloorPlanState &state, bool compact)
{
    const std::optional<TableModel> table = state.selectedTable();
    if (compact || !table || !m_hooks) {
        floorScreenDrop(m_detailsPanel);
        m_detailsTableId.reset();
        return;
    }
    // One panel per table id; the panel follows the table's changes itself.
    if (m_detailsPanel && m_detailsTableId == table->id())
        return;
    floorScreenDrop(m_detailsPanel);
    m_detailsPanel = m_hooks->createDetailsPanel(*table, m_floorPage);
    m_detailsTableId = table->id();
    if (m_detailsPanel) {
        m_bodyRow->addWidget(m_detailsPanel);
        m_detailsPanel->show();
    }
}

void FloorPlanScreen::showDock(const FloorPlanModel &, bool compact)
{
    m_dock->setVisible(compact);
    if (!compact)
        return;
    const ColorScheme &colors = appliedTheme().colors();
    showPlanSelector(m_dockPlanSlot, m_dockPlanSelector, m_container.read(floorPlanProvider),
                     u"dock"_s);
    const bool grid = m_viewMode == FloorViewMode::grid;
    m_viewSwitch->setIcon(
        lineIcon(grid ? LineIcon::collections : LineIcon::dashboard, colors.onSurface));
    m_viewSwitch->setToolTip(grid ? u"Switch to layout"_s : u"Switch to grid"_s);
    const int active = floorActiveFilterCount(m_filters);
    m_filterBadge->setText(QString::number(active));
    m_filterBadge->setVisible(active > 0);
    m_filterBadge->raise();
    placeDock();
}

void FloorPlanScreen::placeDock()
{
    if (!m_dock || !m_floorPage)
        return;
    const int height = std::max(52, m_dock->sizeHint().height());
    m_dock->setGeometry(kFloorScreenDockMargin,
                        m_floorPage->height() - height - kFloorScreenDockMargin,
                        std::max(0, m_floorPage->width() - 2 * kFloorScreenDockMargin), height);
    m_dock->raise();
}

void FloorPlanScreen::setViewMode(FloorViewMode mode)
{
    // Leaving the layout, and so any switch to the grid, ends editing; the layout opens
    // without it.
    if (mode != m_viewMode || mode == FloorViewMode::grid)
        m_editMode = false;
    m_viewMode = mode;
    rebuild();
}

void FloorPlanScreen::setEditMode(bool on)
{
    m_editMode = on && m_viewMode == FloorViewMode::layout;
    rebuild();
}

void FloorPlanScreen::setSectionFilter(std::optional<QString> sectionId)
{
    m_filters.sectionId = std::move(sectionId);
    rebuild();
}

void FloorPlanScreen::setStatusFilter(std::optional<TableStatus> status)
{
    m_filters.status = status;
    rebuild();
}

void FloorPlanScreen::setSearchText(const QString &text)
{
    m_searchRaw = text;
    m_filters.search = text.trimmed();
    syncSearchFields();
    rebuild();
}

void FloorPlanScreen::syncSearchFields()
{
    m_sheetSearchFields.removeAll(QPointer<QLineEdit>());
    QList<QLineEdit *> fields{m_search};
    for (const QPointer<QLineEdit> &field : std::as_const(m_sheetSearchFields))
        fields.append(field);
    for (QLineEdit *field : fields) {
        if (field->text() != m_searchRaw) {
            const QSignalBlocker quiet(field);
            field->setText(m_searchRaw);
        }
        if (QAction *clear = floorScreenClearAction(field))
            clear->setVisible(!m_filters.search.isEmpty());
    }
}

void FloorPlanScreen::clearFilters()
{
    m_filters = FloorFilters();
    m_searchRaw.clear();
    syncSearchFields();
    rebuild();
}

void FloorPlanScreen::choosePlan(const QString &planId)
{
    if (m_hooks)
        m_hooks->clearSelection();
    m_filters.sectionId.reset();
    m_tasks.start(runSelectPlan(planId), u"[FloorPlanScreen] select plan"_s);
    rebuild();
}

QCoro::Task<> FloorPlanScreen::runSelectPlan(QString planId)
{
    const std::shared_ptr<FloorPlanNotifier> floor = m_container.notifier(floorPlanProvider);
    try {
        auto selecting = floor->selectFloorPlan(planId);
        co_await std::move(selecting);
    } catch (...) {
        // Kept in the floor state's error; the floor shown stays.
    }
}

void FloorPlanScreen::refresh()
{
    m_tasks.start(
        [](std::shared_ptr<FloorPlanNotifier> floor) -> QCoro::Task<> {
            co_await floor->refresh();
        }(m_container.notifier(floorPlanProvider)),
        u"[FloorPlanScreen] refresh"_s);
}

void FloorPlanScreen::retry()
{
    m_tasks.start(
        [](std::shared_ptr<FloorPlanNotifier> floor) -> QCoro::Task<> {
            co_await floor->loadFloorPlans();
        }(m_container.notifier(floorPlanProvider)),
        u"[FloorPlanScreen] retry"_s);
}

void FloorPlanScreen::handleTableMoved(const TableModel &table, double x, double y)
{
    m_tasks.start(runMove(table, x, y, std::nullopt, std::nullopt, false),
                  u"[FloorPlanScreen] move"_s);
}

void FloorPlanScreen::handleTableResized(const TableModel &table, double width, double height)
{
    if (!table.position()) {
        // Nothing to keep the size with: the canvas draws the table as the floor holds it.
        rebuild();
        return;
    }
    m_tasks.start(runMove(table, table.position()->x(), table.position()->y(), width, height, true),
                  u"[FloorPlanScreen] resize"_s);
}

QCoro::Task<> FloorPlanScreen::runMove(TableModel table, double x, double y,
                                       std::optional<double> width, std::optional<double> height,
                                       bool resize)
{
    const QPointer<FloorPlanScreen> self(this);
    const TaskScope::Token open = m_tasks.token();
    const std::shared_ptr<FloorPlanNotifier> floor = m_container.notifier(floorPlanProvider);
    std::exception_ptr failure;
    try {
        auto moving = floor->moveTable(table.id(), x, y, width, height);
        co_await std::move(moving);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || !open || !self || !m_hooks)
        co_return;
    const QString error = floorFailureText(failure);
    m_hooks->showSnack(resize ? floorResizeFailedText(table.name(), error)
                              : floorMoveFailedText(table.name(), error));
}

void FloorPlanScreen::openFiltersSheet()
{
    if (m_sheet)
        m_sheet->reject();
    auto *sheet = new BottomSheet(window());
    sheet->setObjectName(u"floorFiltersBottomSheet"_s);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto *content = new FloorFiltersSheetContent(sheet);
    content->search->setText(m_searchRaw);
    connect(content->search, &QLineEdit::textChanged, this, &FloorPlanScreen::setSearchText);
    connect(floorScreenClearAction(content->search), &QAction::triggered, this,
            [this] { setSearchText(QString()); });
    connect(content->clearButton, &QPushButton::clicked, this, &FloorPlanScreen::clearFilters);
    connect(content->showButton, &QPushButton::clicked, sheet, &QDialog::accept);
    m_sheetSearchFields.append(content->search);
    m_filtersContent = content;
    sheet->setContent(content);
    m_sheet = sheet;
    refreshSheet();
    syncSearchFields();
    sheet->open();
}

void FloorPlanScreen::openSearchSheet()
{
    if (m_sheet)
        m_sheet->reject();
    auto *sheet = new BottomSheet(window());
    sheet->setObjectName(u"floorSearchBottomSheet"_s);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto *content = new QWidget(sheet);
    content->setObjectName(u"floorSearchSheet"_s);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 8, 20, 20);
    column->setSpacing(12);
    QLineEdit *field = floorScreenSearchField(content, u"floorSheetSearch"_s);
    field->setText(m_searchRaw);
    column->addWidget(field);
    auto *note = new QLabel(u"Also matches server names."_s, content);
    note->setObjectName(u"floorSearchNote"_s);
    note->setTextFormat(Qt::PlainText);
    note->setProperty("muted", true);
    column->addWidget(note);
    QPushButton *done = makeButton(ButtonKind::filled, u"Done"_s, content);
    done->setObjectName(u"floorSearchDone"_s);
    column->addWidget(done, 0, Qt::AlignRight);
    connect(field, &QLineEdit::textChanged, this, &FloorPlanScreen::setSearchText);
    connect(floorScreenClearAction(field), &QAction::triggered, this,
            [this] { setSearchText(QString()); });
    connect(done, &QPushButton::clicked, sheet, &QDialog::accept);
    m_sheetSearchFields.append(field);
    sheet->setContent(content);
    m_sheet = sheet;
    syncSearchFields();
    sheet->open();
    field->setFocus();
}

void FloorPlanScreen::refreshSheet()
{
    if (!m_filtersContent || !m_sheet)
        return;
    const FloorPlanState state = m_container.read(floorPlanProvider);
    const std::optional<FloorPlanModel> plan = state.selectedFloorPlan();
    FloorFiltersSheetContent *content = m_filtersContent;
    const int width = std::max(200, content->width() - 40);

    QList<QPushButton *> sections;
    QPushButton *all = floorScreenChip(u"All sections"_s, !m_filters.sectionId,
                                       content->sectionChips, u"floorSheetSectionChip"_s);
    connect(all, &QPushButton::clicked, this, [this] { setSectionFilter(std::nullopt); });
    sections.append(all);
    if (plan) {
        for (const FloorSectionModel &section : plan->sections()) {
            QPushButton *chip = floorScreenChip(section.name(), m_filters.sectionId == section.id(),
                                                content, u"floorSheetSectionChip"_s);
            const QString id = section.id();
            // Single choice: choosing the chosen one keeps it.
            connect(chip, &QPushButton::clicked, this, [this, id] { setSectionFilter(id); });
            sections.append(chip);
        }
    }
    FloorFiltersSheetContent::fill(content->sectionRows, sections, width);

    QList<QPushButton *> statuses;
    for (const FloorStatusChipEntry &entry : floorStatusChipEntries()) {
        QPushButton *chip = floorScreenChip(floorStatusChipCountLabel(entry, state.tables),
                                            m_filters.status == entry.status, content->statusChips,
                                            u"floorSheetStatusChip"_s);
        const std::optional<TableStatus> status = entry.status;
        connect(chip, &QPushButton::clicked, this, [this, status] { setStatusFilter(status); });
        statuses.append(chip);
    }
    FloorFiltersSheetContent::fill(content->statusRows, statuses, width);
}

} // namespace kelvra

#include "moc_floor_plan_screen.cpp"
