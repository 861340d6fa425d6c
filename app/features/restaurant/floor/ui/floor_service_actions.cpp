#include "features/restaurant/floor/ui/floor_service_actions.h"

#include "features/restaurant/floor/ui/reservation_booking_dialog.h"

#include "features/restaurant/common/state/restaurant_order_entry_args.h"
#include "features/restaurant/floor/state/floor_order_actions.h"
#include "features/restaurant/floor/state/floor_plan_provider.h"
#include "features/restaurant/floor/state/floor_plan_screen_model.h"
#include "features/restaurant/floor/ui/floor_combine_bar.h"
#include "features/restaurant/floor/ui/floor_table_details_panel.h"
#include "features/restaurant/floor/ui/floor_table_dialogs.h"
#include "features/restaurant/staff/state/staff_provider.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock_provider.h"
#include "session/entries/restaurant_context_provider.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/snack_bar.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QScrollArea>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr double kFloorSheetHeightShare = 0.7;
const QString kFloorOrderEntryRoute = u"restaurantOrderEntry"_s;
const QString kFloorOrderEntryScreen = u"TableOrderScreen"_s;
const QString kFloorSetupScreen = u"FloorPlanSetupScreen"_s;

QString floorSomethingWentWrong(std::exception_ptr error)
{
    return u"Something went wrong: "_s + floorFailureText(std::move(error));
}

} // namespace

FloorServiceActions::FloorServiceActions(ProviderContainer &container, Router *router,
                                         QWidget *screen, std::function<bool()> isCompact)
    : QObject(screen)
    , m_container(container)
    , m_router(router)
    , m_screen(screen)
    , m_isCompact(std::move(isCompact))
    , m_orders(std::make_shared<FloorOrderActions>(container))
{}

FloorServiceActions::~FloorServiceActions()
{
    m_tasks.end();
    if (m_sheet)
        m_sheet->deleteLater();
}

FloorActionReach FloorServiceActions::reach() const
{
    const BuiltScreens built = m_container.read(builtScreensProvider);
    FloorActionReach reach;
    reach.orderEntry = built.contains(kFloorOrderEntryScreen);
    reach.reservationBooking = true;
    reach.floorSetup = built.contains(kFloorSetupScreen);
    return reach;
}

void FloorServiceActions::onTableTap(const TableModel &table)
{
    if (m_combine.isActive()) {
        toggleCombineSelection(table);
        return;
    }
    m_container.notifier(floorPlanProvider)->selectTable(table.id());
    if (m_isCompact && m_isCompact())
        showTableBottomSheet(table.id());
}

void FloorServiceActions::toggleCombineSelection(const TableModel &table)
{
    m_combine.toggle(table.id());
    combineChanged();
}

void FloorServiceActions::clearSelection()
{
    m_container.notifier(floorPlanProvider)->selectTable(std::nullopt);
}

void FloorServiceActions::openBooking(const TableModel &table)
{
    start(
        [](QPointer<FloorServiceActions> self, ProviderContainer *container,
           QPointer<QWidget> screen, TableModel booked) -> QCoro::Task<> {
            const std::optional<ReservationModel> made =
                co_await bookReservation(screen, *container, booked);
            if (!self)
                co_return;
            // The floor shows the table's new booking (or none) from the server.
            co_await container->notifier(floorPlanProvider)->refresh();
            if (self && made)
                self->showSnack(made->tableName().value_or(booked.name()) + u" reserved for "_s +
                                made->guestName());
        }(QPointer<FloorServiceActions>(this), &m_container, m_screen, table),
        "booking");
}

void FloorServiceActions::showSnack(const QString &text)
{
    if (!m_screen)
        return;
    SnackBarOptions options;
    options.clock = m_container.read(clockProvider);
    SnackBar::show(m_screen, text, options);
}

QWidget *FloorServiceActions::createDetailsPanel(const TableModel &table, QWidget *parent)
{
    QPointer<FloorServiceActions> self = this;
    return makeFloorSidePanel(
        m_container, table.id(),
        [self](const TableModel &current) {
            return self ? self->panelOptions(current, false) : FloorTableDetailsOptions{};
        },
        parent);
}

QWidget *FloorServiceActions::createCombineBar(QWidget *parent)
{
    QPointer<FloorServiceActions> self = this;
    std::function<void()> combine;
    if (m_combine.canCombine())
        combine = [self] {
            if (self)
                self->confirmCombineTables();
        };
    return new FloorCombineBar(
        m_combine.ids().size(),
        [self] {
            if (self)
                self->exitCombineMode();
        },
        std::move(combine), parent);
}

FloorTableDetailsOptions FloorServiceActions::panelOptions(const TableModel &table, bool inSheet)
{
    QPointer<FloorServiceActions> self = this;
    FloorTableDetailsOptions options;
    options.actions = floorTableActions(table, reach());
    options.shownStatus = floorShownStatus(table, m_container.read(floorPlanProvider).tables);
    options.now = m_container.read(clockProvider)->now();
    options.currency = m_container.read(selectedRestaurantCurrencyProvider);
    options.inSheet = inSheet;
    options.busy = m_busy.contains(table.id());
    // Every control of the sheet closes it before it acts.
    options.onAction = [self, table, inSheet](FloorTableActionKind kind) {
        if (!self)
            return;
        if (inSheet)
            self->closeSheet();
        self->runAction(kind, table);
    };
    options.onChangeStatus = [self, table, inSheet] {
        if (!self)
            return;
        if (inSheet)
            self->closeSheet();
        self->showStatusDialog(table);
    };
    if (inSheet)
        options.onClose = [self] {
            if (self)
                self->closeSheet();
        };
    else
        options.onClose = [self] {
            if (self)
                self->clearSelection();
        };
    return options;
}

void FloorServiceActions::showTableBottomSheet(const QString &tableId)
{
    if (!m_screen)
        return;
    closeSheet();
    auto *sheet = new BottomSheet(m_screen);
    sheet->setObjectName(u"floorTableSheet"_s);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto *content = new QWidget;
    content->setObjectName(u"floorTableSheetContent"_s);
    content->setMinimumHeight(int(m_screen->window()->height() * kFloorSheetHeightShare));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(content);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPointer<FloorServiceActions> self = this;
    scroll->setWidget(new FloorLiveTableDetails(
        m_container, tableId,
        [self](const TableModel &current) {
            return self ? self->panelOptions(current, true) : FloorTableDetailsOptions{};
        },
        scroll));
    column->addWidget(scroll);
    sheet->setContent(content);
    m_sheet = sheet;
    sheet->open();
}

FloorLiveTableDetails *FloorServiceActions::sheetDetails() const
{
    return m_sheet ? m_sheet->findChild<FloorLiveTableDetails *>() : nullptr;
}

void FloorServiceActions::closeSheet()
{
    if (m_sheet && m_sheet->isVisible())
        m_sheet->reject();
    m_sheet = nullptr;
}

void FloorServiceActions::start(QCoro::Task<> task, const char *origin)
{
    m_tasks.start(std::move(task), u"[FloorServiceActions] "_s + QString::fromUtf8(origin));
}

QCoro::Task<> FloorServiceActions::run(QString busyKey, std::function<QCoro::Task<>()> action,
                                       QString successText)
{
    // One write per table (or section, or group) at a time: a second press while the first is
    // on its way sends nothing, and the panels show their actions disabled meanwhile.
    if (m_busy.contains(busyKey))
        co_return;
    m_busy.insert(busyKey);
    refreshPanels();
    const TaskScope::Token open = m_tasks.token();
    const QPointer<QWidget> screen = m_screen;
    QString message;
    try {
        co_await action();
        message = successText;
    } catch (...) {
        message = floorSomethingWentWrong(std::current_exception());
    }
    if (!open)
        co_return;
    m_busy.remove(busyKey);
    refreshPanels();
    if (screen)
        showSnack(message);
}

void FloorServiceActions::refreshPanels()
{
    if (!m_screen)
        return;
    for (FloorLiveTableDetails *details : m_screen->findChildren<FloorLiveTableDetails *>())
        details->rebuild();
}

void FloorServiceActions::runAction(FloorTableActionKind kind, const TableModel &table)
{
    using Kind = FloorTableActionKind;
    const std::shared_ptr<FloorPlanNotifier> floor = m_container.notifier(floorPlanProvider);
    const QString id = table.id();
    const QString success = floorActionSuccessText(kind, table);
    const auto statusTo = [&](TableStatus status) {
        start(run(
                  id,
                  [floor, id, status]() -> QCoro::Task<> {
                      co_await floor->updateTableStatus(id, status);
                  },
                  success),
              "status");
    };
    switch (kind) {
    case Kind::viewClosedOrder:
    case Kind::startOrder:
    case Kind::viewEditOrder:
        openTableOrder(table);
        break;
    case Kind::releaseSettledTable: {
        const QString orderId = table.currentOrderId().value_or(QString());
        start(run(
                  id,
                  [orders = m_orders, orderId]() -> QCoro::Task<> {
                      co_await orders->releaseSettledTable(orderId);
                  },
                  success),
              "release");
        break;
    }
    case Kind::seatGuests:
    case Kind::seatCombinedGroup:
    case Kind::seatReservation:
        openSeatDialog(table);
        break;
    case Kind::reserve:
    case Kind::reserveAnotherTime:
        openBooking(table);
        break;
    case Kind::markDirty:
        statusTo(TableStatus::dirty);
        break;
    case Kind::blockTable:
        statusTo(TableStatus::blocked);
        break;
    case Kind::unblockTable:
        statusTo(TableStatus::available);
        break;
    case Kind::markCleanAndAvailable:
        start(run(
                  id, [floor, id]() -> QCoro::Task<> { co_await floor->busTable(id); }, success),
              "bus");
        break;
    case Kind::combineWith:
        startCombineFrom(table);
        break;
    case Kind::splitCombined:
        splitCombined(table);
        break;
    case Kind::presentCheck: {
        const QString orderId = table.currentOrderId().value_or(QString());
        start(run(
                  id,
                  [orders = m_orders, orderId]() -> QCoro::Task<> {
                      co_await orders->presentCheck(orderId);
                  },
                  success),
              "present check");
        break;
    }
    case Kind::transferOrder:
        openTransferDialog(table);
        break;
    case Kind::cancelReservation: {
        const std::optional<QString> reservationId = table.reservationId();
        start(run(
                  id,
                  [orders = m_orders, reservationId]() -> QCoro::Task<> {
                      co_await orders->cancelReservation(reservationId);
                  },
                  success),
              "cancel reservation");
        break;
    }
    }
}

void FloorServiceActions::showStatusDialog(const TableModel &table)
{
    start(statusFlow(table), "status dialog");
}

QCoro::Task<> FloorServiceActions::statusFlow(TableModel table)
{
    const FloorStatusChoices plan = floorStatusChoices(table);
    if (plan.refusal) {
        showSnack(*plan.refusal);
        co_return;
    }
    if (plan.choices.isEmpty() || !m_screen)
        co_return;
    const TaskScope::Token open = m_tasks.token();
    auto asking = showFloorStatusDialog(m_screen, table, plan.choices);
    const std::optional<TableStatus> chosen = co_await std::move(asking);
    if (!open || !m_screen || !chosen)
        co_return;
    const std::shared_ptr<FloorPlanNotifier> floor = m_container.notifier(floorPlanProvider);
    const QString id = table.id();
    const TableStatus status = *chosen;
    auto running = run(
        id,
        [floor, id, status]() -> QCoro::Task<> { co_await floor->updateTableStatus(id, status); },
        floorStatusChangedText(table, status));
    co_await std::move(running);
}

void FloorServiceActions::openSeatDialog(const TableModel &table)
{
    start(seatFlow(table), "seat");
}

QCoro::Task<> FloorServiceActions::seatFlow(TableModel table)
{
    const bool reserved = table.status() == TableStatus::reserved;
    // Asked before the dialog: nothing typed there could seat it.
    if (reserved && !table.reservationId()) {
        showSnack(u"This reserved table has no linked reservation"_s);
        co_return;
    }
    if (!m_screen)
        co_return;
    const TaskScope::Token open = m_tasks.token();
    const bool opensOrder = reach().orderEntry;
    const QList<RestaurantStaffModel> servers =
        floorServerCandidates(m_container.read(staffProvider).staff);
    auto asking = showFloorSeatDialog(m_screen, table, servers,
                                      opensOrder ? u"Seat & start order"_s : u"Seat"_s);
    const std::optional<FloorSeatChoice> choice = co_await std::move(asking);
    if (!open || !m_screen || !choice)
        co_return;

    const std::int64_t partySize = floorPartySize(choice->partySize);
    const std::optional<QString> reservationId =
        reserved ? table.reservationId() : std::optional<QString>();
    const std::shared_ptr<FloorPlanNotifier> floor = m_container.notifier(floorPlanProvider);
    // Seating opens an order on the server: never twice for one press.
    if (m_busy.contains(table.id()))
        co_return;
    m_busy.insert(table.id());
    refreshPanels();
    std::optional<QString> failure;
    try {
        auto seating = floor->seatGuests(table.id(), partySize, choice->serverId, reservationId);
        co_await std::move(seating);
    } catch (...) {
        failure = floorSomethingWentWrong(std::current_exception());
    }
    if (!open)
        co_return;
    m_busy.remove(table.id());
    refreshPanels();
    if (failure) {
        if (m_screen)
            showSnack(*failure);
        co_return;
    }
    if (!m_screen || !opensOrder)
        co_return;
    // The seated record, so an order the server opened while seating is shown at once.
    std::optional<TableModel> seated;
    for (const TableModel &current : m_container.read(floorPlanProvider).tables) {
        if (current.id() == table.id()) {
            seated = current;
            break;
        }
    }
    if (!seated) {
        TableModel::Changes changes;
        changes.status = TableStatus::occupied;
        changes.guestCount = std::optional<std::int64_t>(partySize);
        changes.seatedAt = std::optional<QDateTime>(m_container.read(clockProvider)->now());
        seated = table.copyWith(changes);
    }
    openTableOrder(*seated);
}

void FloorServiceActions::openTransferDialog(const TableModel &table)
{
    start(transferFlow(table), "transfer");
}

QCoro::Task<> FloorServiceActions::transferFlow(TableModel table)
{
    const QString orderId = table.currentOrderId().value_or(QString());
    if (orderId.isEmpty()) {
        showSnack(u"This table has no active order to transfer"_s);
        co_return;
    }
    const QList<TableModel> candidates =
        floorTransferCandidates(m_container.read(floorPlanProvider).tables, table);
    if (candidates.isEmpty()) {
        showSnack(u"No available tables to transfer to"_s);
        co_return;
    }
    if (!m_screen)
        co_return;
    const TaskScope::Token open = m_tasks.token();
    auto asking = showFloorTransferDialog(m_screen, table, candidates);
    const std::optional<QString> target = co_await std::move(asking);
    if (!open || !m_screen || !target)
        co_return;
    const QString targetId = *target;
    auto running = run(
        table.id(),
        [orders = m_orders, orderId, targetId]() -> QCoro::Task<> {
            co_await orders->transferOrder(orderId, targetId);
        },
        u"Order transferred"_s);
    co_await std::move(running);
}

void FloorServiceActions::openTableOrder(const TableModel &table)
{
    if (!m_router || !reach().orderEntry)
        return;
    m_router->pushNamed(kFloorOrderEntryRoute, {{u"tableId"_s, table.id()}}, {},
                        RestaurantOrderEntryArgs{table, table.currentOrderId(), std::nullopt});
}

void FloorServiceActions::showAssignServerDialog(const FloorSectionModel &section)
{
    start(assignFlow(section), "assign server");
}

QCoro::Task<> FloorServiceActions::assignFlow(FloorSectionModel section)
{
    const QList<RestaurantStaffModel> candidates =
        floorServerCandidates(m_container.read(staffProvider).staff);
    if (candidates.isEmpty()) {
        showSnack(u"No staff members configured for this restaurant."_s);
        co_return;
    }
    std::optional<QString> holder;
    for (const TableModel &table : m_container.read(floorPlanProvider).tables) {
        if (table.sectionId() == section.id() && table.serverName() &&
            !table.serverName()->isEmpty()) {
            holder = table.serverName();
            break;
        }
    }
    if (!m_screen)
        co_return;
    const TaskScope::Token open = m_tasks.token();
    auto asking = showFloorAssignServerDialog(m_screen, section, candidates, holder);
    const std::optional<QString> chosen = co_await std::move(asking);
    if (!open || !m_screen || !chosen)
        co_return;
    const std::shared_ptr<FloorPlanNotifier> floor = m_container.notifier(floorPlanProvider);
    const QString sectionId = section.id();
    const QString staffId = *chosen;
    // The holder raises a refused assignment, so this never says "assigned" for one.
    auto running = run(
        u"section:"_s + sectionId,
        [floor, sectionId, staffId]() -> QCoro::Task<> {
            co_await floor->assignServerToSection(sectionId, staffId);
        },
        u"Server assigned to "_s + section.name());
    co_await std::move(running);
}

void FloorServiceActions::startCombineFrom(const TableModel &table)
{
    m_combine.startFrom(table.id());
    showSnack(floorCombineHintText(table));
    combineChanged();
}

void FloorServiceActions::exitCombineMode()
{
    m_combine.exit();
    combineChanged();
}

void FloorServiceActions::confirmCombineTables()
{
    start(combineFlow(), "combine");
}

QCoro::Task<> FloorServiceActions::combineFlow()
{
    if (!m_screen)
        co_return;
    const TaskScope::Token open = m_tasks.token();
    const QStringList ids = m_combine.ids();
    const QString question =
        floorCombineConfirmText(m_container.read(floorPlanProvider).tables, ids);
    auto asking = confirm(m_screen, u"Combine tables"_s, question, u"Combine"_s, u"Cancel"_s);
    const bool confirmed = co_await std::move(asking);
    if (!open || !m_screen || !confirmed)
        co_return;
    const std::shared_ptr<FloorPlanNotifier> floor = m_container.notifier(floorPlanProvider);
    auto running = run(
        u"combine"_s, [floor, ids]() -> QCoro::Task<> { co_await floor->combineTables(ids); },
        u"Tables combined"_s);
    co_await std::move(running);
    // Left whatever the outcome: a refused group is gathered anew.
    if (open)
        exitCombineMode();
}

void FloorServiceActions::splitCombined(const TableModel &table)
{
    start(splitFlow(table), "split");
}

QCoro::Task<> FloorServiceActions::splitFlow(TableModel table)
{
    const QString combinationId = table.combinationId().value_or(QString());
    if (combinationId.isEmpty()) {
        showSnack(u"This table group is missing its combination ID"_s);
        co_return;
    }
    if (!m_screen)
        co_return;
    const TaskScope::Token open = m_tasks.token();
    auto asking = confirm(m_screen, u"Split combined tables"_s, floorSplitConfirmText(table),
                          u"Split"_s, u"Cancel"_s);
    const bool confirmed = co_await std::move(asking);
    if (!open || !m_screen || !confirmed)
        co_return;
    const std::shared_ptr<FloorPlanNotifier> floor = m_container.notifier(floorPlanProvider);
    auto running = run(
        table.id(),
        [floor, combinationId]() -> QCoro::Task<> { co_await floor->splitTables(combinationId); },
        u"Tables split"_s);
    co_await std::move(running);
}

void FloorServiceActions::combineChanged()
{
    if (onChanged)
        onChanged();
}

} // namespace kelvra

#include "moc_floor_service_actions.cpp"
