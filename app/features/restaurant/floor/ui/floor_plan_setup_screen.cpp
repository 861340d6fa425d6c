#include "features/restaurant/floor/ui/floor_plan_setup_screen.h"

#include "features/restaurant/floor/state/floor_plan_editor_controller.h"
#include "features/restaurant/floor/state/floor_plan_editor_model.h"
#include "features/restaurant/floor/ui/floor_plan_editor_dialogs.h"
#include "features/restaurant/floor/ui/floor_plan_tables_pane.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock_provider.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/divider.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/tap_frame.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kFloorSetupRailWidth = 320;
constexpr int kFloorSetupGridMargin = 16;
constexpr int kFloorSetupGridGap = 12;
constexpr int kFloorSetupGridTail = 96;

void floorSetupClear(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        else if (QLayout *inner = item->layout())
            floorSetupClear(inner);
        delete item;
    }
}

QScrollArea *floorSetupScroll(QWidget *parent, QWidget *&body, QVBoxLayout *&column)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    body = new QWidget(scroll);
    column = new QVBoxLayout(body);
    scroll->setWidget(body);
    return scroll;
}

// A flat menu button with the items given; "Delete" last.
QToolButton *floorSetupMenuButton(QWidget *parent, const QString &objectName,
                                  std::function<void()> onEdit, std::function<void()> onDelete)
{
    auto *more = new QToolButton(parent);
    more->setObjectName(objectName);
    more->setIcon(lineIcon(LineIcon::moreVertical, appliedTheme().colors().onSurfaceVariant));
    more->setAutoRaise(true);
    more->setPopupMode(QToolButton::InstantPopup);
    more->setStyleSheet(u"QToolButton::menu-indicator { image: none; width: 0px; }"_s);
    auto *menu = new QMenu(more);
    menu->addAction(u"Edit"_s, more, std::move(onEdit));
    menu->addAction(u"Delete"_s, more, std::move(onDelete));
    more->setMenu(menu);
    return more;
}

} // namespace

// ---- sections pane ----

FloorPlanSectionsPane::FloorPlanSectionsPane(FloorPlanEditorController &controller, Actions actions,
                                             QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_actions(std::move(actions))
{
    setObjectName(u"floorSectionsPane"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = floorSetupScroll(this, m_body, m_column);
    m_column->setContentsMargins(kFloorSetupGridMargin, kFloorSetupGridMargin,
                                 kFloorSetupGridMargin, kFloorSetupGridTail);
    outer->addWidget(m_scroll);
    const ColorScheme &colors = appliedTheme().colors();
    m_newSection = makeButton(ButtonKind::filled, lineIcon(LineIcon::plus, colors.onPrimary),
                              u"New Section"_s, this);
    m_newSection->setObjectName(u"floorSectionsNew"_s);
    connect(m_newSection, &QPushButton::clicked, this, [this] {
        if (m_actions.openSection)
            m_actions.openSection(std::nullopt);
    });
    render();
}

QString FloorPlanSectionsPane::emptyTitle() const
{
    return m_emptyTitle ? m_emptyTitle->text() : QString();
}

void FloorPlanSectionsPane::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (floorEditorSectionGrid(width()).columns != m_columns)
        render();
    placeFloatingButton();
}

void FloorPlanSectionsPane::placeFloatingButton()
{
    m_newSection->adjustSize();
    m_newSection->move(width() - m_newSection->width() - 16,
                       height() - m_newSection->height() - 16);
    m_newSection->raise();
}

void FloorPlanSectionsPane::render()
{
    const FloorPlanEditorState &state = m_controller.state();
    floorSetupClear(m_column);
    m_cards.clear();
    m_emptyTitle = nullptr;
    m_newSection->setVisible(state.selectedPlanId.has_value());
    placeFloatingButton();
    const auto showEmpty = [&](const QString &title, const QString &message,
                               const QString &action = {}) {
        std::function<void()> onAction;
        if (!action.isEmpty()) {
            onAction = [this] {
                if (m_actions.openSection)
                    m_actions.openSection(std::nullopt);
            };
        }
        QWidget *empty =
            floorEditorEmptyState(LineIcon::dashboard, title, message, m_body, action, onAction);
        m_emptyTitle = empty->findChild<QLabel *>(u"floorEditorEmptyTitle"_s);
        m_column->addWidget(empty, 1);
    };
    if (!state.selectedPlanId) {
        showEmpty(u"Pick a floor plan"_s, u"Sections live inside a floor plan."_s);
        return;
    }
    if (state.sections.isEmpty() && !state.loading) {
        showEmpty(u"No sections yet"_s, u"Group tables into sections (e.g. Bar, Patio, Main)."_s,
                  u"New Section"_s);
        return;
    }
    const FloorEditorSectionGrid grid = floorEditorSectionGrid(width());
    m_columns = grid.columns;
    auto *cells = new QGridLayout;
    cells->setHorizontalSpacing(kFloorSetupGridGap);
    cells->setVerticalSpacing(kFloorSetupGridGap);
    for (int i = 0; i < state.sections.size(); ++i) {
        QWidget *card = sectionCard(state.sections.at(i), m_body);
        cells->addWidget(card, i / grid.columns, i % grid.columns);
        m_cards.append(card);
    }
    for (int c = 0; c < grid.columns; ++c)
        cells->setColumnStretch(c, 1);
    m_column->addLayout(cells);
    m_column->addStretch(1);
}

QWidget *FloorPlanSectionsPane::sectionCard(const FloorSectionModel &section, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    const QColor color = floorEditorParseColor(section.color()).value_or(colors.primary);
    auto *card = new QFrame(parent);
    card->setObjectName(u"floorSectionCard"_s);
    card->setProperty("card", true);
    card->setProperty("sectionId", section.id());
    card->setProperty("drawnColor", color.name(QColor::HexArgb));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(0, 0, 4, 0);
    row->setSpacing(12);
    auto *strip = new QFrame(card);
    strip->setFixedWidth(6);
    strip->setStyleSheet(u"QFrame { background-color: %1; border: none; }"_s.arg(color.name()));
    row->addWidget(strip);
    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 12, 0, 12);
    texts->setSpacing(4);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto *dot = new QLabel(card);
    dot->setPixmap(floorEditorDotIcon(color, 10).pixmap(10, 10));
    titleRow->addWidget(dot);
    QLabel *name = plainLabel(section.name(), card);
    name->setObjectName(u"floorSectionName"_s);
    name->setStyleSheet(u"QLabel { font-size: 16px; font-weight: bold; }"_s);
    titleRow->addWidget(name, 1);
    texts->addLayout(titleRow);
    const FloorEditorSectionLoad load =
        floorEditorSectionLoad(m_controller.state().tables, section.id());
    QLabel *counts = styledPlainLabel(u"%1 tables · %2 seats"_s.arg(load.tables).arg(load.seats),
                                      u"bodySmall"_s, card);
    counts->setObjectName(u"floorSectionCounts"_s);
    counts->setProperty("muted", true);
    texts->addWidget(counts);
    row->addLayout(texts, 1);
    row->addWidget(floorSetupMenuButton(
                       card, u"floorSectionMenu"_s,
                       [this, section] {
                           if (m_actions.openSection)
                               m_actions.openSection(section);
                       },
                       [this, section] {
                           if (m_actions.remove)
                               m_actions.remove(section);
                       }),
                   0, Qt::AlignTop);
    return card;
}

// ---- the page ----

FloorPlanSetupScreen::FloorPlanSetupScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_controller(std::make_unique<FloorPlanEditorController>(container))
{
    setObjectName(u"floorPlanSetupScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *bar = new AppBar(this, {.margins = {16, 8, 8, 8}});
    bar->addTitle(u"Floor Plan Setup"_s);
    m_refresh = bar->addButton(
        {.objectName = u"floorSetupRefresh"_s, .icon = LineIcon::refresh, .toolTip = u"Refresh"_s});
    m_refreshRing = new ProgressRing(18, 2.0, QColor(), m_refresh);
    m_refreshRing->hide();
    outer->addWidget(bar);

    m_banner = new QFrame(this);
    m_banner->setObjectName(u"floorSetupError"_s);
    m_banner->setStyleSheet(
        u"QFrame#floorSetupError { background-color: %1; } QFrame#floorSetupError QLabel "
        "{ color: %2; }"_s.arg(colors.error.name(), colors.onError.name()));
    auto *bannerRow = new QHBoxLayout(m_banner);
    bannerRow->setContentsMargins(16, 8, 8, 8);
    auto *bannerIcon = new QLabel(m_banner);
    bannerIcon->setPixmap(lineIconPixmap(LineIcon::error, colors.onError, 20));
    bannerRow->addWidget(bannerIcon);
    m_bannerText = plainLabel(QString(), m_banner);
    m_bannerText->setObjectName(u"floorSetupErrorText"_s);
    m_bannerText->setWordWrap(true);
    bannerRow->addWidget(m_bannerText, 1);
    m_bannerClose = new QToolButton(m_banner);
    m_bannerClose->setObjectName(u"floorSetupErrorClose"_s);
    m_bannerClose->setIcon(lineIcon(LineIcon::close, colors.onError));
    m_bannerClose->setAutoRaise(true);
    m_bannerClose->setToolTip(u"Close"_s);
    bannerRow->addWidget(m_bannerClose);
    m_banner->hide();
    outer->addWidget(m_banner);

    m_layouts = new QStackedWidget(this);
    outer->addWidget(m_layouts, 1);

    const FloorPlanSectionsPane::Actions sectionActions{
        [this](std::optional<FloorSectionModel> s) { openSectionDialog(std::move(s)); },
        [this](FloorSectionModel s) { deleteSection(std::move(s)); }};
    const FloorTablesPaneActions tableActions{
        [this](std::optional<TableModel> t) { openTableDialog(std::move(t)); },
        [this](TableModel t) { duplicateTable(std::move(t)); },
        [this](TableModel t) { deleteTable(std::move(t)); }, [this] { openBulkAdd(); }};

    // Wide: rail, divider, right pane.
    m_wide = new QWidget(m_layouts);
    auto *wideRow = new QHBoxLayout(m_wide);
    wideRow->setContentsMargins(0, 0, 0, 0);
    wideRow->setSpacing(0);
    auto *rail = new QWidget(m_wide);
    rail->setObjectName(u"floorSetupRail"_s);
    rail->setFixedWidth(kFloorSetupRailWidth);
    auto *railColumn = new QVBoxLayout(rail);
    railColumn->setContentsMargins(0, 0, 0, 0);
    railColumn->setSpacing(0);
    auto *railHeader = new QHBoxLayout;
    railHeader->setContentsMargins(16, 12, 8, 12);
    auto *layersIcon = new QLabel(rail);
    layersIcon->setPixmap(lineIconPixmap(LineIcon::collections, colors.onSurfaceVariant, 20));
    railHeader->addWidget(layersIcon);
    railHeader->addWidget(styledPlainLabel(u"Floor Plans"_s, u"titleMedium"_s, rail), 1);
    auto *railAdd = new QToolButton(rail);
    railAdd->setObjectName(u"floorSetupRailAdd"_s);
    railAdd->setIcon(lineIcon(LineIcon::plus, colors.onSurface));
    railAdd->setToolTip(u"New floor plan"_s);
    railAdd->setAutoRaise(true);
    connect(railAdd, &QToolButton::clicked, this, [this] { openPlanDialog(); });
    railHeader->addWidget(railAdd);
    railColumn->addLayout(railHeader);
    railColumn->addWidget(divider(rail));
    QWidget *railBody = nullptr;
    railColumn->addWidget(floorSetupScroll(rail, railBody, m_railList), 1);
    m_railList->setContentsMargins(8, 8, 8, 8);
    m_railList->setSpacing(2);
    wideRow->addWidget(rail);
    wideRow->addWidget(divider(m_wide, Qt::Vertical));

    m_right = new QStackedWidget(m_wide);
    m_rightEmpty =
        floorEditorEmptyState(LineIcon::place, u"Select a floor plan"_s,
                              u"Pick a plan on the left, or create a new one."_s, m_right);
    m_rightEmpty->setObjectName(u"floorSetupRightEmpty"_s);
    m_right->addWidget(m_rightEmpty);
    m_rightContent = new QWidget(m_right);
    auto *rightColumn = new QVBoxLayout(m_rightContent);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 12, 8, 12);
    auto *headerTexts = new QVBoxLayout;
    headerTexts->setSpacing(4);
    m_headerName = styledPlainLabel(QString(), u"headlineSmall"_s, m_rightContent);
    m_headerName->setObjectName(u"floorSetupPlanName"_s);
    m_headerName->setStyleSheet(u"QLabel { font-weight: bold; }"_s);
    headerTexts->addWidget(m_headerName);
    m_headerStats = new QWidget(m_rightContent);
    auto *stats = new QHBoxLayout(m_headerStats);
    stats->setContentsMargins(0, 0, 0, 0);
    stats->setSpacing(16);
    headerTexts->addWidget(m_headerStats);
    header->addLayout(headerTexts, 1);
    QPushButton *editPlan = makeButton(ButtonKind::text, lineIcon(LineIcon::edit, colors.primary),
                                       u"Edit plan"_s, m_rightContent);
    editPlan->setObjectName(u"floorSetupEditPlan"_s);
    connect(editPlan, &QPushButton::clicked, this, [this] {
        if (const std::optional<FloorPlanModel> plan = m_controller->activePlan())
            openPlanDialog(*plan);
    });
    header->addWidget(editPlan, 0, Qt::AlignTop);
    rightColumn->addLayout(header);
    rightColumn->addWidget(divider(m_rightContent));
    m_rightTabs = new QTabBar(m_rightContent);
    m_rightTabs->setObjectName(u"floorSetupRightTabs"_s);
    m_rightTabs->addTab(u"Sections"_s);
    m_rightTabs->addTab(u"Tables"_s);
    m_rightTabs->setExpanding(false);
    rightColumn->addWidget(m_rightTabs);
    m_rightPages = new QStackedWidget(m_rightContent);
    m_wideSections = new FloorPlanSectionsPane(*m_controller, sectionActions, m_rightPages);
    m_wideTables = new FloorPlanTablesPane(*m_controller, tableActions, m_rightPages);
    m_rightPages->addWidget(m_wideSections);
    m_rightPages->addWidget(m_wideTables);
    rightColumn->addWidget(m_rightPages, 1);
    connect(m_rightTabs, &QTabBar::currentChanged, m_rightPages, &QStackedWidget::setCurrentIndex);
    m_right->addWidget(m_rightContent);
    wideRow->addWidget(m_right, 1);
    m_layouts->addWidget(m_wide);

    // Narrow: the plan drop-down over three tabs.
    m_narrow = new QWidget(m_layouts);
    auto *narrowColumn = new QVBoxLayout(m_narrow);
    narrowColumn->setContentsMargins(0, 0, 0, 0);
    narrowColumn->setSpacing(0);
    m_narrowTabs = new QTabBar(m_narrow);
    m_narrowTabs->setObjectName(u"floorSetupNarrowTabs"_s);
    m_narrowTabs->setExpanding(true);
    m_narrowTabs->setDocumentMode(true);
    m_narrowPages = new QStackedWidget(m_narrow);
    m_planChoiceRow = new QWidget(m_narrow);
    auto *choiceRow = new QHBoxLayout(m_planChoiceRow);
    choiceRow->setContentsMargins(16, 8, 16, 8);
    auto *choiceIcon = new QLabel(m_planChoiceRow);
    choiceIcon->setPixmap(lineIconPixmap(LineIcon::collections, colors.onSurfaceVariant, 20));
    choiceRow->addWidget(choiceIcon);
    choiceRow->addWidget(
        styledPlainLabel(u"Editing floor plan"_s, u"labelMedium"_s, m_planChoiceRow));
    m_planChoice = new QComboBox(m_planChoiceRow);
    m_planChoice->setObjectName(u"floorSetupPlanChoice"_s);
    m_planChoice->setAccessibleName(u"Editing floor plan"_s);
    choiceRow->addWidget(m_planChoice, 1);
    connect(m_planChoice, &QComboBox::activated, this, [this](int index) {
        const QString id = m_planChoice->itemData(index).toString();
        if (!id.isEmpty())
            m_tasks.start(m_controller->selectPlan(id), u"[FloorPlanEditor] plan choice"_s);
    });
    m_plansTab = new QWidget(m_narrowPages);
    auto *plansTabColumn = new QVBoxLayout(m_plansTab);
    plansTabColumn->setContentsMargins(0, 0, 0, 0);
    QWidget *plansBody = nullptr;
    plansTabColumn->addWidget(floorSetupScroll(m_plansTab, plansBody, m_plansTabList));
    m_plansTabList->setContentsMargins(16, 12, 16, 96);
    m_plansTabList->setSpacing(8);
    m_plansTabNew = makeButton(ButtonKind::filled, lineIcon(LineIcon::plus, colors.onPrimary),
                               u"New Floor Plan"_s, m_plansTab);
    m_plansTabNew->setObjectName(u"floorSetupPlansNew"_s);
    connect(m_plansTabNew, &QPushButton::clicked, this, [this] { openPlanDialog(); });
    m_narrowSections = new FloorPlanSectionsPane(*m_controller, sectionActions, m_narrowPages);
    m_narrowTables = new FloorPlanTablesPane(*m_controller, tableActions, m_narrowPages);
    m_narrowTabs->addTab(lineIcon(LineIcon::place, colors.onSurfaceVariant), u"Plans"_s);
    m_narrowTabs->addTab(lineIcon(LineIcon::dashboard, colors.onSurfaceVariant), u"Sections"_s);
    m_narrowTabs->addTab(lineIcon(LineIcon::restaurantTable, colors.onSurfaceVariant), u"Tables"_s);
    m_narrowPages->addWidget(m_plansTab);
    m_narrowPages->addWidget(m_narrowSections);
    m_narrowPages->addWidget(m_narrowTables);
    connect(m_narrowTabs, &QTabBar::currentChanged, m_narrowPages,
            &QStackedWidget::setCurrentIndex);
    narrowColumn->addWidget(m_narrowTabs);
    narrowColumn->addWidget(m_planChoiceRow);
    narrowColumn->addWidget(m_narrowPages, 1);
    m_layouts->addWidget(m_narrow);

    connect(m_refresh, &QToolButton::clicked, this,
            [this] { m_tasks.start(m_controller->load(), u"[FloorPlanEditor] refresh"_s); });
    connect(m_bannerClose, &QToolButton::clicked, this, [this] { m_controller->clearError(); });
    m_controller->setOnChanged([this] { render(); });
    chooseLayout();
    render();
}

FloorPlanSetupScreen::~FloorPlanSetupScreen()
{
    m_controller->setOnChanged({});
    m_tasks.end();
}

bool FloorPlanSetupScreen::isWide() const
{
    return width() >= kWideBreakpoint;
}

FloorPlanTablesPane *FloorPlanSetupScreen::tablesPane() const
{
    return isWide() ? m_wideTables : m_narrowTables;
}

FloorPlanSectionsPane *FloorPlanSetupScreen::sectionsPane() const
{
    return isWide() ? m_wideSections : m_narrowSections;
}

QList<QWidget *> FloorPlanSetupScreen::planTiles() const
{
    return isWide() ? m_railTiles : m_plansTabTiles;
}

QString FloorPlanSetupScreen::plansEmptyTitle() const
{
    const QLabel *empty = isWide() ? m_railEmpty : m_plansTabEmpty;
    return empty ? empty->text() : QString();
}

void FloorPlanSetupScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // After the first frame is drawn.
    QTimer::singleShot(0, this, [this] {
        m_tasks.start(m_controller->load(), u"[FloorPlanEditor] first load"_s);
    });
}

void FloorPlanSetupScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    chooseLayout();
    m_plansTabNew->adjustSize();
    m_plansTabNew->move(m_plansTab->width() - m_plansTabNew->width() - 16,
                        m_plansTab->height() - m_plansTabNew->height() - 16);
    m_plansTabNew->raise();
}

void FloorPlanSetupScreen::chooseLayout()
{
    QWidget *wanted = isWide() ? m_wide : m_narrow;
    if (m_layouts->currentWidget() != wanted)
        m_layouts->setCurrentWidget(wanted);
}

void FloorPlanSetupScreen::render()
{
    const FloorPlanEditorState &state = m_controller->state();
    const bool busy = state.loading || state.saving;
    m_refresh->setEnabled(!busy);
    m_refresh->setIcon(busy ? QIcon()
                            : lineIcon(LineIcon::refresh, appliedTheme().colors().onSurface));
    m_refreshRing->setVisible(busy);
    m_refreshRing->move((m_refresh->width() - m_refreshRing->width()) / 2,
                        (m_refresh->height() - m_refreshRing->height()) / 2);
    m_banner->setVisible(state.error.has_value());
    m_bannerText->setText(state.error.value_or(QString()));

    renderPlans(m_railList, false, m_railTiles, m_railEmpty);
    renderPlans(m_plansTabList, true, m_plansTabTiles, m_plansTabEmpty);
    const bool hasPlan = m_controller->activePlan().has_value();
    m_right->setCurrentWidget(hasPlan ? m_rightContent : m_rightEmpty);
    renderHeader();
    renderPlanChoice();
    m_wideSections->render();
    m_narrowSections->render();
    m_wideTables->render();
    m_narrowTables->render();
}

void FloorPlanSetupScreen::renderPlans(QVBoxLayout *into, bool onCards, QList<QWidget *> &tiles,
                                       QLabel *&empty)
{
    const FloorPlanEditorState &state = m_controller->state();
    floorSetupClear(into);
    tiles.clear();
    empty = nullptr;
    if (state.plans.isEmpty() && !state.loading) {
        QWidget *box = floorEditorEmptyState(
            LineIcon::place, u"No floor plans yet"_s,
            u"Create your first plan to organize sections and tables."_s, into->parentWidget(),
            u"New Floor Plan"_s, [this] { openPlanDialog(); });
        empty = box->findChild<QLabel *>(u"floorEditorEmptyTitle"_s);
        into->addWidget(box, 1);
        return;
    }
    for (const FloorPlanModel &plan : state.plans) {
        QWidget *tile = planTile(plan, onCards, into->parentWidget());
        into->addWidget(tile);
        tiles.append(tile);
    }
    into->addStretch(1);
}

QWidget *FloorPlanSetupScreen::planTile(const FloorPlanModel &plan, bool onCard, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    const bool selected = m_controller->state().selectedPlanId == plan.id();
    const QString id = plan.id();
    auto *tile = new TapFrame(
        [this, id] { m_tasks.start(m_controller->selectPlan(id), u"[FloorPlanEditor] plan"_s); },
        parent);
    tile->setObjectName(u"floorPlanTile"_s);
    tile->setProperty("planId", plan.id());
    tile->setProperty("selected", selected);
    tile->setCursor(Qt::PointingHandCursor);
    if (onCard && !selected)
        tile->setProperty("card", true);
    tile->setStyleSheet(u"QFrame#floorPlanTile { background-color: %1; border-radius: 8px; }"_s.arg(
        selected ? colors.primaryContainer.name()
                 : (onCard ? colors.surface.name() : u"transparent"_s)));
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(12, 8, 4, 8);
    row->setSpacing(12);
    auto *badge = new QLabel(tile);
    badge->setFixedSize(36, 36);
    badge->setAlignment(Qt::AlignCenter);
    const QColor badgeBack = plan.isActive() ? colors.primary : colors.surfaceContainerHighest;
    const QColor badgeFore = plan.isActive() ? colors.onPrimary : colors.onSurfaceVariant;
    badge->setPixmap(lineIconPixmap(LineIcon::place, badgeFore, 20));
    badge->setStyleSheet(
        u"QLabel { background-color: %1; border-radius: 18px; }"_s.arg(badgeBack.name()));
    row->addWidget(badge);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    QLabel *name = plainLabel(plan.name(), tile);
    name->setObjectName(u"floorPlanTileName"_s);
    name->setStyleSheet(u"QLabel { font-weight: bold; }"_s);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    nameRow->addWidget(name, 1);
    if (plan.isDefault())
        nameRow->addWidget(floorEditorPill(u"Default"_s, colors.tertiary, tile));
    if (!plan.isActive())
        nameRow->addWidget(floorEditorPill(u"Inactive"_s, colors.outline, tile));
    texts->addLayout(nameRow);
    QLabel *count =
        styledPlainLabel(u"%1 sections"_s.arg(plan.sections().size()), u"bodySmall"_s, tile);
    count->setProperty("muted", true);
    texts->addWidget(count);
    row->addLayout(texts, 1);
    row->addWidget(floorSetupMenuButton(
        tile, u"floorPlanTileMenu"_s, [this, plan] { openPlanDialog(plan); },
        [this, plan] { deletePlan(plan); }));
    return tile;
}

void FloorPlanSetupScreen::renderHeader()
{
    const std::optional<FloorPlanModel> plan = m_controller->activePlan();
    m_headerName->setText(plan ? plan->name() : QString());
    floorSetupClear(m_headerStats->layout());
    if (!plan)
        return;
    const FloorPlanEditorState &state = m_controller->state();
    auto *stats = static_cast<QHBoxLayout *>(m_headerStats->layout());
    stats->addWidget(floorEditorStat(LineIcon::dashboard,
                                     u"%1 sections"_s.arg(state.sections.size()), m_headerStats));
    stats->addWidget(floorEditorStat(LineIcon::restaurantTable,
                                     u"%1 tables"_s.arg(state.tables.size()), m_headerStats));
    stats->addWidget(floorEditorStat(LineIcon::people,
                                     u"%1 seats"_s.arg(m_controller->totalSeats()), m_headerStats));
    stats->addStretch(1);
}

void FloorPlanSetupScreen::renderPlanChoice()
{
    const FloorPlanEditorState &state = m_controller->state();
    m_planChoiceRow->setVisible(!state.plans.isEmpty());
    const QSignalBlocker quiet(m_planChoice);
    m_planChoice->clear();
    int current = -1;
    for (const FloorPlanModel &plan : state.plans) {
        m_planChoice->addItem(floorEditorPlanChoiceLabel(plan), plan.id());
        if (state.selectedPlanId == plan.id())
            current = m_planChoice->count() - 1;
    }
    m_planChoice->setCurrentIndex(current);
}

// ---- flows ----

void FloorPlanSetupScreen::openPlanDialog(std::optional<FloorPlanModel> existing)
{
    auto *dialog = new FloorPlanDialog(this, existing);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<FloorPlanDialog> form(dialog);
    dialog->setSave(
        [this, form, existing](QString key) -> QCoro::Task<bool> {
            if (!form)
                co_return false;
            auto saving = m_controller->savePlan(existing, form->draft(), key);
            co_return co_await std::move(saving);
        },
        [this] { return m_controller->state().error; });
    dialog->open();
}

void FloorPlanSetupScreen::deletePlan(FloorPlanModel plan)
{
    m_tasks.start(confirmAndDeletePlan(std::move(plan)), u"[FloorPlanEditor] delete plan"_s);
}

QCoro::Task<> FloorPlanSetupScreen::confirmAndDeletePlan(FloorPlanModel plan)
{
    const QPointer<FloorPlanSetupScreen> alive(this);
    auto asking = confirm(this, floorEditorDeletePlanTitle(plan.name()),
                          floorEditorDeletePlanMessage(), u"Delete"_s, u"Cancel"_s, true);
    const bool yes = co_await std::move(asking);
    if (!yes || !alive)
        co_return;
    auto deleting = m_controller->deletePlan(plan);
    co_await std::move(deleting);
}

void FloorPlanSetupScreen::openSectionDialog(std::optional<FloorSectionModel> existing)
{
    if (!m_controller->state().selectedPlanId)
        return;
    auto *dialog = new FloorSectionDialog(this, existing);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<FloorSectionDialog> form(dialog);
    dialog->setSave(
        [this, form, existing](QString key) -> QCoro::Task<bool> {
            if (!form)
                co_return false;
            auto saving = m_controller->saveSection(existing, form->draft(), key);
            co_return co_await std::move(saving);
        },
        [this] { return m_controller->state().error; });
    dialog->open();
}

void FloorPlanSetupScreen::deleteSection(FloorSectionModel section)
{
    m_tasks.start(confirmAndDeleteSection(std::move(section)),
                  u"[FloorPlanEditor] delete section"_s);
}

QCoro::Task<> FloorPlanSetupScreen::confirmAndDeleteSection(FloorSectionModel section)
{
    const QPointer<FloorPlanSetupScreen> alive(this);
    const int tables = floorEditorSectionLoad(m_controller->state().tables, section.id()).tables;
    auto asking = confirm(this, floorEditorDeleteSectionTitle(section.name()),
                          floorEditorDeleteSectionMessage(tables), u"Delete"_s, u"Cancel"_s, true);
    const bool yes = co_await std::move(asking);
    if (!yes || !alive)
        co_return;
    auto deleting = m_controller->deleteSection(section);
    co_await std::move(deleting);
}

void FloorPlanSetupScreen::openTableDialog(std::optional<TableModel> existing)
{
    const FloorPlanEditorState &state = m_controller->state();
    if (!state.selectedPlanId)
        return;
    if (state.sections.isEmpty()) {
        SnackBarOptions options;
        options.duration = snack_duration::standard;
        options.clock = m_container.read(clockProvider);
        SnackBar::show(this, u"Create a section first."_s, options);
        return;
    }
    auto *dialog = new FloorTableDialog(this, existing, state.sections);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<FloorTableDialog> form(dialog);
    dialog->setSave(
        [this, form, existing](QString key) -> QCoro::Task<bool> {
            if (!form)
                co_return false;
            auto saving = m_controller->saveTable(existing, form->draft(), key);
            co_return co_await std::move(saving);
        },
        [this] { return m_controller->state().error; });
    dialog->open();
}

void FloorPlanSetupScreen::deleteTable(TableModel table)
{
    m_tasks.start(confirmAndDeleteTable(std::move(table)), u"[FloorPlanEditor] delete table"_s);
}

QCoro::Task<> FloorPlanSetupScreen::confirmAndDeleteTable(TableModel table)
{
    const QPointer<FloorPlanSetupScreen> alive(this);
    auto asking = confirm(this, floorEditorDeleteTableTitle(table.name()),
                          floorEditorDeleteTableMessage(), u"Delete"_s, u"Cancel"_s, true);
    const bool yes = co_await std::move(asking);
    if (!yes || !alive)
        co_return;
    auto deleting = m_controller->deleteTable(table);
    co_await std::move(deleting);
}

void FloorPlanSetupScreen::duplicateTable(TableModel table)
{
    m_tasks.start(m_controller->duplicateTable(std::move(table)),
                  u"[FloorPlanEditor] duplicate table"_s);
}

void FloorPlanSetupScreen::openBulkAdd()
{
    const FloorPlanEditorState &state = m_controller->state();
    if (!state.selectedPlanId || state.sections.isEmpty())
        return;
    auto *dialog = new FloorBulkAddDialog(this, state.tables, state.sections);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<FloorBulkAddDialog> form(dialog);
    dialog->setSave(
        [this, form](QString key) -> QCoro::Task<bool> {
            if (!form)
                co_return false;
            auto saving = m_controller->bulkAdd(form->draft(), key);
            co_return co_await std::move(saving);
        },
        [this] { return m_controller->state().error; });
    dialog->open();
}

} // namespace kelvra

#include "moc_floor_plan_setup_screen.cpp"
