#include "features/restaurant/floor/ui/floor_plan_screen_controls.h"
#include "features/restaurant/floor/ui/floor_plan_screen.h"

#include "features/restaurant/floor/state/floor_plan_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/buttons.h"
#include "ui_common/fitted_text.h"
#include "ui_common/line_icon.h"
#include "ui_common/progress_ring.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QSignalBlocker>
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
#include <QtWidgets/QToolButton>

#include <algorithm>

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

void FloorPlanScreen::buildControls(QVBoxLayout *column)
{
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
    followSearchField(m_search);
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
    connect(m_setupButton, &QToolButton::clicked, this, &FloorPlanScreen::runOpenSetup);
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
}

void FloorPlanScreen::buildDock()
{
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
                            &FloorPlanScreen::runOpenSetup);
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
}

void FloorPlanScreen::restyleControls()
{
    const ColorScheme &colors = appliedTheme().colors();
    m_refreshButton->setIcon(lineIcon(LineIcon::refresh, colors.onSurface));
    m_setupButton->setIcon(lineIcon(LineIcon::tune, colors.onSurface));
    m_filterButton->setIcon(lineIcon(LineIcon::tune, colors.onSurface));
    m_moreButton->setIcon(lineIcon(LineIcon::moreVertical, colors.onSurface));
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
    floorScreenDrop(m_widePlanSelector);
    floorScreenDrop(m_dockPlanSelector);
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
    floorScreenDrop(current);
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

void FloorPlanScreen::followSearchField(QLineEdit *field)
{
    connect(field, &QLineEdit::textChanged, this, &FloorPlanScreen::setSearchText);
    connect(floorScreenClearAction(field), &QAction::triggered, this,
            [this] { setSearchText(QString()); });
}

BottomSheet *FloorPlanScreen::newSheet(const QString &objectName)
{
    if (m_sheet)
        m_sheet->reject();
    auto *sheet = new BottomSheet(window());
    sheet->setObjectName(objectName);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    return sheet;
}

void FloorPlanScreen::openFiltersSheet()
{
    BottomSheet *sheet = newSheet(u"floorFiltersBottomSheet"_s);
    auto *content = new FloorFiltersSheetContent(sheet);
    content->search->setText(m_searchRaw);
    followSearchField(content->search);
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
    BottomSheet *sheet = newSheet(u"floorSearchBottomSheet"_s);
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
    followSearchField(field);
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
