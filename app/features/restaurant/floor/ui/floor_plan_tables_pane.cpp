#include "features/restaurant/floor/ui/floor_plan_tables_pane.h"

#include "features/restaurant/common/ui/menu_dialog_parts.h"
#include "features/restaurant/floor/state/floor_plan_editor_controller.h"
#include "features/restaurant/floor/state/floor_plan_editor_model.h"
#include "features/restaurant/floor/state/floor_plan_screen_model.h"
#include "features/restaurant/floor/ui/floor_plan_editor_dialogs.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/plain_label.h"
#include "ui_common/tap_frame.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// Room under the last row so the floating buttons never cover it.
constexpr int kFloorTablesListTail = 140;

QString floorTablesRgba(const QColor &color, double alpha)
{
    return u"rgba(%1, %2, %3, %4)"_s.arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(QString::number(alpha, 'f', 2));
}

void floorTablesClear(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        else if (QLayout *inner = item->layout())
            floorTablesClear(inner);
        delete item;
    }
}

} // namespace

QWidget *floorEditorEmptyState(LineIcon icon, const QString &title, const QString &message,
                               QWidget *parent, const QString &actionLabel,
                               std::function<void()> onAction)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *box = new QWidget(parent);
    box->setObjectName(u"floorEditorEmpty"_s);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(24, 32, 24, 32);
    column->setSpacing(8);
    column->addStretch(1);
    auto *picture = new QLabel(box);
    picture->setPixmap(lineIconPixmap(icon, colors.outline, 64, box->devicePixelRatioF()));
    picture->setAlignment(Qt::AlignCenter);
    column->addWidget(picture);
    QLabel *heading = styledPlainLabel(title, u"titleMedium"_s, box);
    heading->setObjectName(u"floorEditorEmptyTitle"_s);
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    QLabel *text = styledPlainLabel(message, u"bodyMedium"_s, box);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    if (!actionLabel.isEmpty() && onAction) {
        QPushButton *button = makeButton(
            ButtonKind::filled, lineIcon(LineIcon::plus, colors.onPrimary), actionLabel, box);
        button->setObjectName(u"floorEditorEmptyAction"_s);
        QObject::connect(button, &QPushButton::clicked, box, std::move(onAction));
        column->addWidget(button, 0, Qt::AlignCenter);
    }
    column->addStretch(2);
    return box;
}

QLabel *floorEditorPill(const QString &text, const QColor &color, QWidget *parent)
{
    QLabel *pill = plainLabel(text, parent);
    pill->setObjectName(u"floorEditorPill"_s);
    pill->setStyleSheet(u"QLabel { color: %1; font-weight: bold; font-size: 11px; "
                        "background-color: %2; border: 1px solid %3; border-radius: 4px; "
                        "padding: 1px 6px; }"_s.arg(color.name(), floorTablesRgba(color, 0.15),
                                                    floorTablesRgba(color, 0.5)));
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return pill;
}

QWidget *floorEditorStat(LineIcon icon, const QString &text, QWidget *parent)
{
    auto *stat = new QWidget(parent);
    auto *row = new QHBoxLayout(stat);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto *picture = new QLabel(stat);
    picture->setPixmap(
        lineIconPixmap(icon, appliedTheme().colors().outline, 16, stat->devicePixelRatioF()));
    row->addWidget(picture);
    QLabel *label = styledPlainLabel(text, u"bodySmall"_s, stat);
    label->setObjectName(u"floorEditorStat"_s);
    row->addWidget(label);
    return stat;
}

FloorPlanTablesPane::FloorPlanTablesPane(FloorPlanEditorController &controller,
                                         FloorTablesPaneActions actions, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_actions(std::move(actions))
{
    setObjectName(u"floorTablesPane"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_toolbar = new QWidget(this);
    auto *tools = new QVBoxLayout(m_toolbar);
    tools->setContentsMargins(16, 12, 16, 4);
    tools->setSpacing(8);
    auto *searchRow = new QHBoxLayout;
    searchRow->setSpacing(4);
    m_search = new QLineEdit(m_toolbar);
    m_search->setObjectName(u"floorTablesSearch"_s);
    m_search->setPlaceholderText(u"Search tables…"_s);
    m_search->addAction(lineIcon(LineIcon::search, colors.onSurfaceVariant),
                        QLineEdit::LeadingPosition);
    searchRow->addWidget(m_search, 1);
    m_searchClear = new QToolButton(m_toolbar);
    m_searchClear->setObjectName(u"floorTablesSearchClear"_s);
    m_searchClear->setIcon(lineIcon(LineIcon::close, colors.onSurfaceVariant));
    m_searchClear->setToolTip(u"Clear"_s);
    m_searchClear->setAutoRaise(true);
    searchRow->addWidget(m_searchClear);
    tools->addLayout(searchRow);
    m_chipScroll = new QScrollArea(m_toolbar);
    m_chipScroll->setFrameShape(QFrame::NoFrame);
    m_chipScroll->setWidgetResizable(true);
    m_chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chipScroll->setFixedHeight(44);
    m_chipRow = new QWidget(m_chipScroll);
    auto *chips = new QHBoxLayout(m_chipRow);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(8);
    m_chipScroll->setWidget(m_chipRow);
    tools->addWidget(m_chipScroll);
    outer->addWidget(m_toolbar);

    m_listScroll = new QScrollArea(this);
    m_listScroll->setObjectName(u"floorTablesList"_s);
    m_listScroll->setFrameShape(QFrame::NoFrame);
    m_listScroll->setWidgetResizable(true);
    m_listScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list = new QWidget(m_listScroll);
    m_listColumn = new QVBoxLayout(m_list);
    m_listColumn->setContentsMargins(16, 8, 16, kFloorTablesListTail);
    m_listColumn->setSpacing(6);
    m_listScroll->setWidget(m_list);
    outer->addWidget(m_listScroll, 1);

    m_floating = new QWidget(this);
    auto *fabs = new QVBoxLayout(m_floating);
    fabs->setContentsMargins(0, 0, 0, 0);
    fabs->setSpacing(12);
    m_bulkAdd = new QToolButton(m_floating);
    m_bulkAdd->setObjectName(u"floorTablesBulkAdd"_s);
    m_bulkAdd->setIcon(lineIcon(LineIcon::addCircle, colors.onSecondaryContainer));
    m_bulkAdd->setToolTip(u"Bulk add tables"_s);
    m_bulkAdd->setFixedSize(40, 40);
    m_bulkAdd->setStyleSheet(u"QToolButton { background-color: %1; border-radius: 12px; }"_s.arg(
        colors.secondaryContainer.name()));
    fabs->addWidget(m_bulkAdd, 0, Qt::AlignRight);
    m_newTable = makeButton(ButtonKind::filled, lineIcon(LineIcon::plus, colors.onPrimary),
                            u"New Table"_s, m_floating);
    m_newTable->setObjectName(u"floorTablesNew"_s);
    fabs->addWidget(m_newTable, 0, Qt::AlignRight);

    connect(m_search, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_controller.setSearchQuery(text); });
    connect(m_searchClear, &QToolButton::clicked, this, [this] { m_search->clear(); });
    connect(m_newTable, &QPushButton::clicked, this, [this] {
        if (m_actions.openTable)
            m_actions.openTable(std::nullopt);
    });
    connect(m_bulkAdd, &QToolButton::clicked, this, [this] {
        if (m_actions.bulkAdd)
            m_actions.bulkAdd();
    });
    render();
}

void FloorPlanTablesPane::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeFloatingButtons();
}

void FloorPlanTablesPane::placeFloatingButtons()
{
    m_floating->adjustSize();
    m_floating->move(width() - m_floating->width() - 16, height() - m_floating->height() - 16);
    m_floating->raise();
}

QString FloorPlanTablesPane::emptyTitle() const
{
    return m_emptyTitle ? m_emptyTitle->text() : QString();
}

QStringList FloorPlanTablesPane::groupNames() const
{
    QStringList names;
    for (const QLabel *title : m_groupTitles)
        names << title->text();
    return names;
}

QWidget *FloorPlanTablesPane::row(const QString &tableId) const
{
    for (QWidget *card : m_rows) {
        if (card->property("tableId").toString() == tableId)
            return card;
    }
    return nullptr;
}

QToolButton *FloorPlanTablesPane::rowMenu(const QString &tableId) const
{
    QWidget *card = row(tableId);
    return card ? card->findChild<QToolButton *>(u"floorTableRowMenu"_s) : nullptr;
}

void FloorPlanTablesPane::render()
{
    const FloorPlanEditorState &state = m_controller.state();
    const bool hasPlan = state.selectedPlanId.has_value();
    const bool hasSections = !state.sections.isEmpty();
    if (m_search->text().trimmed() != state.searchQuery)
        m_search->setText(state.searchQuery);
    m_searchClear->setVisible(!state.searchQuery.isEmpty());
    m_toolbar->setVisible(hasPlan);
    m_floating->setVisible(hasPlan);
    m_bulkAdd->setVisible(hasSections);
    m_newTable->setEnabled(hasSections);
    renderChips();
    renderList();
    placeFloatingButtons();
}

void FloorPlanTablesPane::renderChips()
{
    const FloorPlanEditorState &state = m_controller.state();
    floorTablesClear(m_chipRow->layout());
    m_chips.clear();
    m_chipScroll->setVisible(!state.sections.isEmpty());
    if (state.sections.isEmpty())
        return;
    auto *row = static_cast<QHBoxLayout *>(m_chipRow->layout());
    QPushButton *all = menuDialogChip(u"All"_s, m_chipRow);
    all->setObjectName(u"floorTablesChipAll"_s);
    all->setChecked(!state.sectionFilter);
    connect(all, &QPushButton::clicked, this, [this] { m_controller.clearSectionFilter(); });
    row->addWidget(all);
    m_chips.append(all);
    for (const FloorSectionModel &section : state.sections) {
        QPushButton *chip = menuDialogChip(section.name(), m_chipRow);
        chip->setObjectName(u"floorTablesChip_"_s + section.id());
        chip->setIcon(floorEditorDotIcon(floorEditorParseColor(section.color()), 10));
        chip->setChecked(state.sectionFilter == section.id());
        const QString id = section.id();
        connect(chip, &QPushButton::clicked, this,
                [this, id] { m_controller.toggleSectionFilter(id); });
        row->addWidget(chip);
        m_chips.append(chip);
    }
    row->addStretch(1);
}

void FloorPlanTablesPane::renderList()
{
    const FloorPlanEditorState &state = m_controller.state();
    const ColorScheme &colors = appliedTheme().colors();
    floorTablesClear(m_listColumn);
    m_groupTitles.clear();
    m_rows.clear();
    m_empty = nullptr;
    m_emptyTitle = nullptr;
    const auto showEmpty = [&](LineIcon icon, const QString &title, const QString &message,
                               const QString &actionLabel = {}) {
        std::function<void()> action;
        if (!actionLabel.isEmpty()) {
            action = [this] {
                if (m_actions.openTable)
                    m_actions.openTable(std::nullopt);
            };
        }
        m_empty = floorEditorEmptyState(icon, title, message, m_list, actionLabel, action);
        m_emptyTitle = m_empty->findChild<QLabel *>(u"floorEditorEmptyTitle"_s);
        m_listColumn->addWidget(m_empty, 1);
    };
    if (!state.selectedPlanId) {
        showEmpty(LineIcon::restaurantTable, u"Pick a floor plan"_s,
                  u"Tables belong to a section on a floor plan."_s);
        return;
    }
    if (state.sections.isEmpty() && !state.loading) {
        showEmpty(LineIcon::dashboard, u"Create a section first"_s,
                  u"Tables need to belong to a section. Add one on the Sections tab."_s);
        return;
    }
    const QList<FloorEditorTableGroup> groups = m_controller.tableGroups();
    if (groups.isEmpty() && !state.loading) {
        if (state.tables.isEmpty())
            showEmpty(LineIcon::restaurantTable, u"No tables yet"_s,
                      u"Add tables with number, capacity, and shape."_s, u"New Table"_s);
        else
            showEmpty(LineIcon::restaurantTable, u"No matches"_s,
                      u"Try clearing the filter or search."_s);
        return;
    }
    for (const FloorEditorTableGroup &group : groups) {
        const QColor color = floorEditorParseColor(group.section.color()).value_or(colors.primary);
        auto *header = new QWidget(m_list);
        auto *headerRow = new QHBoxLayout(header);
        headerRow->setContentsMargins(0, 10, 0, 2);
        headerRow->setSpacing(8);
        auto *square = new QLabel(header);
        square->setFixedSize(10, 10);
        square->setStyleSheet(
            u"QLabel { background-color: %1; border-radius: 2px; }"_s.arg(color.name()));
        headerRow->addWidget(square);
        const QString name =
            group.section.name().isEmpty() ? u"Unassigned"_s : group.section.name();
        QLabel *title = plainLabel(name, header);
        title->setObjectName(u"floorTablesGroupTitle"_s);
        title->setStyleSheet(u"QLabel { font-weight: bold; }"_s);
        headerRow->addWidget(title);
        QLabel *count =
            styledPlainLabel(QString::number(group.tables.size()), u"bodySmall"_s, header);
        count->setProperty("muted", true);
        headerRow->addWidget(count);
        headerRow->addStretch(1);
        m_listColumn->addWidget(header);
        m_groupTitles.append(title);
        for (const TableModel &table : group.tables) {
            QWidget *card = tableRow(table, group.section, color, m_list);
            m_listColumn->addWidget(card);
            m_rows.append(card);
        }
    }
    m_listColumn->addStretch(1);
}

QWidget *FloorPlanTablesPane::tableRow(const TableModel &table, const FloorSectionModel &section,
                                       const QColor &sectionColor, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *card = new TapFrame(
        [this, table] {
            if (m_actions.openTable)
                m_actions.openTable(table);
        },
        parent);
    card->setObjectName(u"floorTableRow"_s);
    card->setProperty("card", true);
    card->setProperty("tableId", table.id());
    card->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(12, 8, 4, 8);
    row->setSpacing(12);

    auto *badge = new QLabel(card);
    badge->setObjectName(u"floorTableBadge"_s);
    badge->setFixedSize(40, 40);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(floorEditorShapePixmap(table.shape(), sectionColor, 20));
    badge->setStyleSheet(
        u"QLabel { background-color: %1; border: 1px solid %2; "
        "border-radius: %3px; }"_s.arg(floorTablesRgba(sectionColor, 0.15), sectionColor.name(),
                                       QString::number(floorEditorShapeRadius(table.shape()))));
    row->addWidget(badge);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    QLabel *name = plainLabel(table.name(), card);
    name->setObjectName(u"floorTableRowName"_s);
    name->setStyleSheet(u"QLabel { font-weight: bold; }"_s);
    titleRow->addWidget(name);
    // A joined table reads the state of its group, as on the floor.
    const FloorEditorStatusLook look =
        floorEditorStatusLook(floorShownStatus(table, m_controller.state().tables));
    QLabel *pill = floorEditorPill(look.label, look.color.value_or(colors.error), card);
    pill->setObjectName(u"floorTableRowStatus"_s);
    titleRow->addWidget(pill);
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    QStringList parts{floorEditorCapacityLabel(table)};
    if (!section.name().isEmpty())
        parts << section.name();
    parts << tableShapeName(table.shape());
    QLabel *subtitle = styledPlainLabel(parts.join(u" · "_s), u"bodySmall"_s, card);
    subtitle->setObjectName(u"floorTableRowSubtitle"_s);
    subtitle->setProperty("muted", true);
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);

    auto *more = new QToolButton(card);
    more->setObjectName(u"floorTableRowMenu"_s);
    more->setIcon(lineIcon(LineIcon::moreVertical, colors.onSurfaceVariant));
    more->setAutoRaise(true);
    more->setPopupMode(QToolButton::InstantPopup);
    more->setStyleSheet(u"QToolButton::menu-indicator { image: none; width: 0px; }"_s);
    auto *menu = new QMenu(more);
    menu->addAction(u"Edit"_s, this, [this, table] {
        if (m_actions.openTable)
            m_actions.openTable(table);
    });
    menu->addAction(u"Duplicate"_s, this, [this, table] {
        if (m_actions.duplicate)
            m_actions.duplicate(table);
    });
    QAction *remove = menu->addAction(u"Delete"_s, this, [this, table] {
        if (m_actions.remove)
            m_actions.remove(table);
    });
    remove->setObjectName(u"floorTableRowDelete"_s);
    more->setMenu(menu);
    row->addWidget(more);
    return card;
}

} // namespace kelvra

#include "moc_floor_plan_tables_pane.cpp"
