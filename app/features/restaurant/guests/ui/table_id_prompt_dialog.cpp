#include "features/restaurant/guests/ui/table_id_prompt_dialog.h"

#include "features/restaurant/floor/state/floor_plan_provider.h"
#include "features/restaurant/floor/state/floor_plan_screen_model.h"
#include "features/restaurant/guests/state/seat_prompt_tables.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/background_task.h"
#include "ui_common/buttons.h"
#include "ui_common/held_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// A flow of tiles that wraps: rows of at most four, 8 px apart.
QWidget *seatPromptFlow(const QList<QWidget *> &tiles)
{
    auto *flow = new QWidget;
    auto *rows = new QVBoxLayout(flow);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    QHBoxLayout *row = nullptr;
    for (int i = 0; i < tiles.size(); ++i) {
        if (i % 4 == 0) {
            row = new QHBoxLayout;
            row->setSpacing(8);
            rows->addLayout(row);
        }
        row->addWidget(tiles[i]);
    }
    if (row)
        row->addStretch(1);
    return flow;
}

QCoro::Task<> seatPromptFloorLoad(std::shared_ptr<FloorPlanNotifier> floor)
{
    co_await floor->loadFloorPlans();
}

QWidget *seatPromptBox(QWidget *content)
{
    auto *box = new QWidget;
    box->setFixedHeight(240);
    auto *column = new QVBoxLayout(box);
    column->addStretch(1);
    column->addWidget(content, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

} // namespace

TableIdPromptDialog::TableIdPromptDialog(ProviderContainer &container, std::int64_t partySize,
                                         QWidget *parent)
    : QDialog(parent)
    , m_container(container)
    , m_partySize(partySize)
{
    setObjectName(u"TableIdPromptDialog"_s);
    setWindowTitle(u"Seat at table"_s);
    auto *column = new QVBoxLayout(this);

    auto *titleRow = new QHBoxLayout;
    QLabel *title = styledPlainLabel(u"Seat at table"_s, u"titleLarge"_s, this);
    titleRow->addWidget(title, 1);
    m_switch = new QToolButton(this);
    m_switch->setObjectName(u"seatPromptSwitch"_s);
    m_switch->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_switch->setAutoRaise(true);
    connect(m_switch, &QToolButton::clicked, this, [this] { setManualEntry(!m_manualEntry); });
    titleRow->addWidget(m_switch);
    column->addLayout(titleRow);

    m_forms = new QStackedWidget(this);
    m_forms->setFixedWidth(480);
    m_grid = new QWidget;
    m_gridColumn = new QVBoxLayout(m_grid);
    m_gridColumn->setContentsMargins(0, 0, 0, 0);
    m_forms->addWidget(m_grid);
    auto *manual = new QWidget;
    auto *manualColumn = new QVBoxLayout(manual);
    manualColumn->setContentsMargins(0, 0, 0, 0);
    manualColumn->addWidget(plainLabel(u"Table ID or name"_s, manual));
    m_field = new QLineEdit(manual);
    m_field->setObjectName(u"seatPromptField"_s);
    m_field->setPlaceholderText(u"e.g. T-12"_s);
    manualColumn->addWidget(m_field);
    manualColumn->addStretch(1);
    m_forms->addWidget(manual);
    connect(m_field, &QLineEdit::textChanged, this, [this] { m_seat->setEnabled(canConfirm()); });
    connect(m_field, &QLineEdit::returnPressed, this, [this] { confirm(); });
    column->addWidget(m_forms, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"seatPromptCancel"_s);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_cancel);
    m_seat = makeButton(ButtonKind::filled, u"Seat"_s, this);
    m_seat->setObjectName(u"seatPromptSeat"_s);
    m_seat->setAutoDefault(false);
    connect(m_seat, &QPushButton::clicked, this, [this] { confirm(); });
    buttons->addWidget(m_seat);
    column->addLayout(buttons);

    m_floor = m_container.listen(
        floorPlanProvider, [this](const FloorPlanState *, const FloorPlanState &) { present(); });
    setManualEntry(false);

    // After the first frame: an empty floor state that is not loading is asked to load once.
    QPointer<TableIdPromptDialog> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self)
                return;
            const FloorPlanState floor = self->m_container.read(floorPlanProvider);
            if (floor.floorPlans.isEmpty() && !floor.isLoading) {
                // The floor's own load: it goes on after the prompt closes.
                startDetached(seatPromptFloorLoad(self->m_container.notifier(floorPlanProvider)),
                              u"seat prompt floor load"_s);
            }
        },
        Qt::QueuedConnection);
}

TableIdPromptDialog::~TableIdPromptDialog()
{
    m_floor.close();
}

QString TableIdPromptDialog::answer() const
{
    return m_manualEntry ? m_field->text().trimmed() : m_selectedTableId.value_or(QString());
}

bool TableIdPromptDialog::canConfirm() const
{
    return !answer().isEmpty();
}

void TableIdPromptDialog::confirm()
{
    if (canConfirm())
        accept();
}

void TableIdPromptDialog::setManualEntry(bool manual)
{
    m_manualEntry = manual;
    const ColorScheme &colors = appliedTheme().colors();
    m_switch->setText(manual ? u"Pick from list"_s : u"Enter ID"_s);
    m_switch->setIcon(
        lineIcon(manual ? LineIcon::restaurantTable : LineIcon::dialpad, colors.primary));
    m_forms->setCurrentIndex(manual ? 1 : 0);
    if (manual)
        m_field->setFocus();
    present();
}

void TableIdPromptDialog::present()
{
    m_seat->setEnabled(canConfirm());
    if (m_manualEntry)
        return;
    m_tiles.clear();
    while (QLayoutItem *item = m_gridColumn->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    const FloorPlanState floor = m_container.read(floorPlanProvider);
    const QList<SeatPromptGroup> groups = seatPromptGroups(floor);
    // A table picked before the floor changed that can no longer take the party is let go.
    if (m_selectedTableId) {
        bool stillOffered = false;
        for (const SeatPromptGroup &group : groups)
            for (const SeatPromptTile &tile : group.tiles)
                stillOffered =
                    stillOffered || (tile.table.id() == *m_selectedTableId && tile.offered);
        if (!stillOffered) {
            m_selectedTableId.reset();
            m_seat->setEnabled(canConfirm());
        }
    }
    if (floor.isLoading && floor.tables.isEmpty()) {
        auto *progress = new QProgressBar;
        progress->setObjectName(u"seatPromptLoading"_s);
        progress->setRange(0, 0);
        progress->setFixedWidth(160);
        m_gridColumn->addWidget(seatPromptBox(progress));
        return;
    }
    if (groups.isEmpty()) {
        auto *empty = new QWidget;
        empty->setObjectName(u"seatPromptEmpty"_s);
        auto *lines = new QVBoxLayout(empty);
        auto *icon = new QLabel(empty);
        icon->setPixmap(lineIconPixmap(LineIcon::restaurantTable,
                                       appliedTheme().colors().onSurfaceVariant, 36,
                                       devicePixelRatioF()));
        lines->addWidget(icon, 0, Qt::AlignHCenter);
        lines->addWidget(styledPlainLabel(u"No tables loaded"_s, u"titleMedium"_s, empty), 0,
                         Qt::AlignHCenter);
        lines->addWidget(plainLabel(u"Open the Floor tab first, or use Enter ID."_s, empty), 0,
                         Qt::AlignHCenter);
        m_gridColumn->addWidget(seatPromptBox(empty));
        return;
    }
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"seatPromptScroll"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMaximumHeight(400);
    auto *content = new QWidget;
    auto *sections = new QVBoxLayout(content);
    sections->setContentsMargins(0, 0, 0, 0);
    for (const SeatPromptGroup &group : groups) {
        QLabel *heading = styledPlainLabel(group.name, u"titleSmall"_s, content);
        heading->setObjectName(u"seatPromptGroup"_s);
        sections->addWidget(heading);
        QList<QWidget *> tiles;
        for (const SeatPromptTile &shown : group.tiles) {
            const TableModel &table = shown.table;
            auto *tile = new QToolButton;
            tile->setObjectName(u"seatPromptTile"_s);
            tile->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            tile->setCheckable(true);
            tile->setChecked(m_selectedTableId == table.id());
            tile->setEnabled(shown.offered);
            tile->setProperty("tooSmall", table.seats() < m_partySize);
            const QColor color = floorStatusColor(shown.shownStatus);
            tile->setProperty("statusColor", color);
            tile->setIcon(lineIcon(LineIcon::checkCircle, color));
            // A taken or reserved table says so on a line of its own.
            QString text = table.name() + u"\n"_s + seatPromptSeatsText(table, m_partySize);
            if (!shown.mark.isEmpty())
                text += u"\n"_s + shown.mark;
            tile->setText(text);
            tile->setMinimumWidth(100);
            const QString id = table.id();
            connect(tile, &QToolButton::clicked, this, [this, id] {
                m_selectedTableId = id;
                present();
            });
            m_tiles.insert(id, tile);
            tiles << tile;
        }
        sections->addWidget(seatPromptFlow(tiles));
    }
    sections->addStretch(1);
    scroll->setWidget(content);
    m_gridColumn->addWidget(scroll);
}

QCoro::Task<std::optional<QString>> promptForTable(QWidget *parent, ProviderContainer &container,
                                                   std::int64_t partySize)
{
    HeldDialog dialog(new TableIdPromptDialog(container, partySize, parent));
    const int result = co_await showModal(dialog.get());
    if (!dialog || result != QDialog::Accepted)
        co_return std::nullopt;
    const QString answer = dialog->answer();
    co_return answer.isEmpty() ? std::optional<QString>() : std::optional<QString>(answer);
}

} // namespace kelvra
