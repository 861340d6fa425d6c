#include "features/restaurant/staff/ui/shifts_screen.h"

#include "features/restaurant/common/ui/restaurant_data_gate.h"
#include "features/restaurant/common/ui/restaurant_error_band.h"
#include "features/restaurant/common/ui/restaurant_screen_loads.h"
#include "features/restaurant/staff/state/schedule_label.h"
#include "features/restaurant/staff/state/scheduling_access_provider.h"
#include "features/restaurant/staff/state/shifts_provider.h"
#include "features/restaurant/staff/state/shifts_screen_model.h"
#include "features/restaurant/staff/ui/scheduling_access_notice.h"
#include "features/restaurant/staff/ui/shift_editor_dialog.h"
#include "features/restaurant/staff/ui/weekly_roster.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "session/entries/restaurant_context_provider.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"
#include "ui_common/widgets/card_column.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QColor kShiftsOnBreakOrange(0xEF, 0x6C, 0x00);

QColor shiftsToneColour(ShiftStatusTone tone, const ColorScheme &colors)
{
    switch (tone) {
    case ShiftStatusTone::working:
        return colors.tertiary.isValid() ? colors.tertiary : colors.secondary;
    case ShiftStatusTone::onBreak:
        return kShiftsOnBreakOrange;
    case ShiftStatusTone::finished:
        // The theme's outline is too pale to read as text; its muted text colour is not.
        return colors.onSurfaceVariant.isValid() ? colors.onSurfaceVariant : colors.outline;
    case ShiftStatusTone::error:
        return colors.error;
    case ShiftStatusTone::primary:
        break;
    }
    return colors.primary;
}

QString shiftsRgba(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return u"rgba(%1, %2, %3, %4)"_s.arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alphaF(), 0, 'f', 2);
}

QWidget *shiftsScrollingColumn(QStackedWidget *pages, CardColumn *&column, const QString &name)
{
    QScrollArea *scroll = CardColumn::scrolling(pages, column, name, QMargins(16, 12, 16, 16));
    pages->addWidget(scroll);
    return scroll;
}

// What a list was built from: its shifts and the flags its buttons depend on.
QString shiftsListKey(const QList<ShiftRecord> &shifts, bool saving, bool manager)
{
    QString key;
    for (const ShiftRecord &shift : shifts)
        key += shift.toString() + u'\n';
    return key + (saving ? u"s"_s : u"-"_s) + (manager ? u"m"_s : u"-"_s);
}

} // namespace

ShiftsScreen::ShiftsScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_monday(container.read(clockProvider)->now().date())
{
    setObjectName(u"shiftsScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *bar = new AppBar(this, {.margins = {16, 8, 8, 8}});
    bar->addTitle(u"Shifts"_s);
    m_create =
        makeButton(ButtonKind::filled, lineIcon(LineIcon::plus, colors.onPrimary, colors.outline),
                   u"Create shift"_s, bar);
    m_create->setObjectName(u"shiftsCreate"_s);
    m_create->setToolTip(u"Create shift"_s);
    bar->addWidget(m_create);
    m_createIcon = bar->addButton({.objectName = u"shiftsCreateIcon"_s,
                                   .icon = LineIcon::plus,
                                   .toolTip = u"Create shift"_s,
                                   .mutedWhenDisabled = true});
    m_refresh = addRefreshButton(bar, u"shiftsRefresh"_s);
    m_refreshRing = addRefreshRing(m_refresh, u"shiftsRefreshing"_s);
    outer->addWidget(bar);

    // Why the editing controls are missing, or a retry when the test itself failed.
    m_access = new SchedulingAccessNotice(m_container, this);
    outer->addWidget(m_access);

    m_band = new RestaurantErrorBand(u"shifts"_s, this);
    outer->addWidget(m_band);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(u"shiftsTabs"_s);
    m_tabs->setDocumentMode(true);

    // Today.
    m_todayPages = new QStackedWidget;
    m_todayLoading = makeLoadingPage(m_todayPages);
    m_todayPages->addWidget(m_todayLoading);
    m_todayEmpty = emptyView(
        u"No shifts scheduled for today"_s,
        u"Plan today's coverage or explore the weekly roster."_s, u"Schedule today"_s,
        [this] { openEditor(std::nullopt, today()); }, m_todayPages);
    m_todayEmpty->setObjectName(u"shiftsTodayEmpty"_s);
    m_todaySchedule = m_todayEmpty->findChild<QPushButton *>(u"shiftsEmptyAction"_s);
    m_todayPages->addWidget(m_todayEmpty);
    m_todayList = shiftsScrollingColumn(m_todayPages, m_todayColumn, u"shiftsTodayList"_s);
    m_tabs->addTab(m_todayPages, u"Today"_s);

    // Weekly roster.
    m_weekPage = new QWidget;
    auto *weekOuter = new QVBoxLayout(m_weekPage);
    weekOuter->setContentsMargins(0, 0, 0, 0);
    weekOuter->setSpacing(0);
    auto *header = new QWidget(m_weekPage);
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(16, 12, 16, 8);
    headerColumn->setSpacing(8);
    auto *weekBar = new QHBoxLayout;
    weekBar->setSpacing(4);
    m_previousWeek = new QToolButton(header);
    m_previousWeek->setObjectName(u"shiftsPreviousWeek"_s);
    m_previousWeek->setIcon(lineIcon(LineIcon::chevronLeft, colors.onSurface, colors.outline));
    m_previousWeek->setToolTip(u"Previous week"_s);
    m_previousWeek->setAutoRaise(true);
    m_weekButton = makeButton(ButtonKind::outlined,
                              lineIcon(LineIcon::dateRange, colors.primary, colors.outline),
                              QString(), header);
    m_weekButton->setObjectName(u"shiftsWeek"_s);
    m_nextWeek = new QToolButton(header);
    m_nextWeek->setObjectName(u"shiftsNextWeek"_s);
    m_nextWeek->setIcon(lineIcon(LineIcon::chevronRight, colors.onSurface, colors.outline));
    m_nextWeek->setToolTip(u"Next week"_s);
    m_nextWeek->setAutoRaise(true);
    m_thisWeek = makeButton(ButtonKind::text, u"This week"_s, header);
    m_thisWeek->setObjectName(u"shiftsThisWeek"_s);
    weekBar->addWidget(m_previousWeek);
    weekBar->addWidget(m_weekButton);
    weekBar->addWidget(m_nextWeek);
    weekBar->addWidget(m_thisWeek);
    weekBar->addSpacing(16);
    weekBar->addWidget(plainLabel(u"Staff"_s, header));
    m_staffFilter = new QComboBox(header);
    m_staffFilter->setObjectName(u"shiftsStaffFilter"_s);
    m_staffFilter->setPlaceholderText(u"Staff"_s);
    m_staffFilter->setMinimumWidth(160);
    weekBar->addWidget(m_staffFilter);
    weekBar->addWidget(plainLabel(u"Status"_s, header));
    m_statusFilter = new QComboBox(header);
    m_statusFilter->setObjectName(u"shiftsStatusFilter"_s);
    m_statusFilter->addItem(u"All statuses"_s, QString());
    for (const QString &status :
         {u"scheduled"_s, u"in_progress"_s, u"completed"_s, u"cancelled"_s, u"no_show"_s})
        m_statusFilter->addItem(scheduleLabel(status), status);
    weekBar->addWidget(m_statusFilter);
    weekBar->addStretch(1);
    headerColumn->addLayout(weekBar);
    m_staffRetry = makeButton(ButtonKind::text, u"Staff filter unavailable. Retry"_s, header);
    m_staffRetry->setObjectName(u"shiftsStaffRetry"_s);
    headerColumn->addWidget(m_staffRetry, 0, Qt::AlignLeft);
    m_count = styledPlainLabel(QString(), u"labelLarge"_s, header);
    m_count->setObjectName(u"shiftsCount"_s);
    m_count->setProperty("muted", true);
    headerColumn->addWidget(m_count);
    weekOuter->addWidget(header);

    m_weekPages = new QStackedWidget(m_weekPage);
    m_weekList = shiftsScrollingColumn(m_weekPages, m_weekColumn, u"shiftsWeekList"_s);
    m_weekEmpty = emptyView(
        u"No shifts match this view"_s,
        u"Choose another week or adjust the staff and status filters."_s, u"Schedule a shift"_s,
        [this] { openEditor(std::nullopt, std::nullopt); }, m_weekPages);
    m_weekEmpty->setObjectName(u"shiftsWeekEmpty"_s);
    m_weekSchedule = m_weekEmpty->findChild<QPushButton *>(u"shiftsEmptyAction"_s);
    m_weekPages->addWidget(m_weekEmpty);
    auto *rosterHolder = new QWidget(m_weekPages);
    auto *rosterColumn = new QVBoxLayout(rosterHolder);
    rosterColumn->setContentsMargins(16, 0, 16, 16);
    m_roster = new WeeklyRoster(rosterHolder);
    rosterColumn->addWidget(m_roster);
    m_weekPages->addWidget(rosterHolder);
    m_roster->setOnAddShift([this](const QDate &day, const QString &staffId) {
        openEditor(std::nullopt, day, staffId);
    });
    m_roster->setOnOpenShift([this](const ShiftRecord &shift) { showDetails(shift); });
    weekOuter->addWidget(m_weekPages, 1);
    m_tabs->addTab(m_weekPage, u"Weekly roster"_s);

    m_gate = new RestaurantDataGate(
        false, false, [this] { load(); }, m_tabs, this);
    outer->addWidget(m_gate, 1);

    // The weekly tab's own width picks list or roster, also when it first shows.
    m_weekPage->installEventFilter(this);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { renderWeek(); });
    connect(m_refresh, &QToolButton::clicked, this, &ShiftsScreen::load);
    connect(m_band->closeButton(), &QToolButton::clicked, this,
            [this] { m_container.notifier(shiftsProvider)->clearError(); });
    auto create = [this] {
        // Today's tab plans today; the roster's tab lets the rule choose.
        if (m_tabs->currentIndex() == 0)
            openEditor(std::nullopt, today());
        else
            openEditor(std::nullopt, std::nullopt);
    };
    connect(m_create, &QPushButton::clicked, this, create);
    connect(m_createIcon, &QToolButton::clicked, this, create);
    connect(m_staffRetry, &QPushButton::clicked, this,
            [this] { m_container.invalidate(schedulingStaffProvider); });
    connect(m_previousWeek, &QToolButton::clicked, this,
            [this] { selectWeek(m_monday.addDays(-7)); });
    connect(m_nextWeek, &QToolButton::clicked, this, [this] { selectWeek(m_monday.addDays(7)); });
    connect(m_thisWeek, &QPushButton::clicked, this, [this] { selectWeek(today()); });
    connect(m_weekButton, &QPushButton::clicked, this,
            [this] { m_tasks.start(pickWeek(), u"[Shifts] pick week"_s); });
    connect(m_staffFilter, &QComboBox::activated, this, [this](int index) {
        const QString id = m_staffFilter->itemData(index).toString();
        const ShiftsFilter current = m_container.read(shiftsProvider).filter;
        ShiftsFilter next = id.isEmpty() ? current.copyWith({.clearStaff = true})
                                         : current.copyWith({.staffId = id});
        m_tasks.start(
            [](std::shared_ptr<ShiftsNotifier> holder, ShiftsFilter filter) -> QCoro::Task<> {
                co_await holder->updateFilter(std::move(filter));
            }(m_container.notifier(shiftsProvider), std::move(next)),
            u"[Shifts] staff filter"_s);
    });
    connect(m_statusFilter, &QComboBox::activated, this, [this](int index) {
        const QString status = m_statusFilter->itemData(index).toString();
        const ShiftsFilter current = m_container.read(shiftsProvider).filter;
        ShiftsFilter next = status.isEmpty() ? current.copyWith({.clearStatus = true})
                                             : current.copyWith({.status = status});
        m_tasks.start(
            [](std::shared_ptr<ShiftsNotifier> holder, ShiftsFilter filter) -> QCoro::Task<> {
                co_await holder->updateFilter(std::move(filter));
            }(m_container.notifier(shiftsProvider), std::move(next)),
            u"[Shifts] status filter"_s);
    });

    m_stateWatch = m_container.listen(
        shiftsProvider, [this](const ShiftsState *, const ShiftsState &) { render(); });
    m_managerWatch = m_container.listen(
        schedulingManagerProvider,
        [this](const AsyncValue<bool> *, const AsyncValue<bool> &) { render(); });
    m_staffWatch =
        m_container.listen(schedulingStaffProvider,
                           [this](const AsyncValue<QList<RestaurantStaffModel>> *,
                                  const AsyncValue<QList<RestaurantStaffModel>> &) { render(); });
    // A new restaurant brings a new holder: the current week after the frame that shows it.
    m_restaurantWatch =
        reloadOnRestaurantChange(m_container, this, [this] { selectWeek(today()); });
    render();
    // After the first frame.
    loadSoon(this, WhenHidden::skip, [this] { selectWeek(today()); });
}

ShiftsScreen::~ShiftsScreen()
{
    m_tasks.end();
}

QDate ShiftsScreen::today() const
{
    return m_container.read(clockProvider)->now().date();
}

bool ShiftsScreen::manager() const
{
    return schedulingIsManager(m_container.read(schedulingManagerProvider));
}

QList<QFrame *> ShiftsScreen::todayCards() const
{
    return m_todayColumn->cards(u"shiftCard"_s);
}

QList<QFrame *> ShiftsScreen::weekCards() const
{
    return m_weekColumn->cards(u"shiftCard"_s);
}

QStringList ShiftsScreen::weekDateHeaders() const
{
    QStringList out;
    for (QWidget *item : m_weekColumn->items()) {
        auto *label = qobject_cast<QLabel *>(item);
        if (label && label->objectName() == u"shiftsDateHeader"_s)
            out << label->text();
    }
    return out;
}

QPushButton *ShiftsScreen::cardButton(QFrame *card, const QString &text)
{
    if (!card)
        return nullptr;
    for (QPushButton *button : card->findChildren<QPushButton *>())
        if (button->text() == text)
            return button;
    return nullptr;
}

void ShiftsScreen::load()
{
    m_tasks.start(
        [](std::shared_ptr<ShiftsNotifier> holder) -> QCoro::Task<> {
            co_await holder->load();
        }(m_container.notifier(shiftsProvider)),
        u"[Shifts] load"_s);
}

void ShiftsScreen::selectWeek(const QDate &day)
{
    m_monday = shiftsWeekMonday(day);
    const ShiftsFilter current = m_container.read(shiftsProvider).filter;
    ShiftsFilter next = current.copyWith({.from = m_monday.toString(u"yyyy-MM-dd"_s),
                                          .to = m_monday.addDays(6).toString(u"yyyy-MM-dd"_s)});
    m_tasks.start(
        [](std::shared_ptr<ShiftsNotifier> holder, ShiftsFilter filter) -> QCoro::Task<> {
            co_await holder->updateFilter(std::move(filter));
        }(m_container.notifier(shiftsProvider), std::move(next)),
        u"[Shifts] week"_s);
    render();
}

void ShiftsScreen::openEditor(std::optional<ShiftRecord> shift, std::optional<QDate> date,
                              QString staffId)
{
    const QDate day = shiftsEditorDate(date, today(), m_monday);
    m_tasks.start(runEditor(std::move(shift), day, std::move(staffId)), u"[Shifts] editor"_s);
}

QCoro::Task<> ShiftsScreen::runEditor(std::optional<ShiftRecord> shift, QDate date, QString staffId)
{
    const TaskScope::Token open = m_tasks.token();
    ShiftEditorRequest request;
    request.mode = ShiftEditorMode::RosterShift;
    request.edited = std::move(shift);
    request.initialDate = date;
    request.initialStaffId = std::move(staffId);
    auto editing = showShiftEditorDialog(this, m_container, std::move(request));
    const ShiftEditorResult result = co_await std::move(editing);
    if (!open || !result.saved || !isVisible())
        co_return;
    load();
}

void ShiftsScreen::showDetails(const ShiftRecord &shift)
{
    m_tasks.start(runDetails(shift), u"[Shifts] details"_s);
}

QCoro::Task<> ShiftsScreen::runDetails(ShiftRecord shift)
{
    const TaskScope::Token open = m_tasks.token();
    QPointer<QDialog> dialog = new QDialog(this);
    dialog->setObjectName(u"shiftDetailsDialog"_s);
    dialog->setWindowTitle(u"Shift details"_s);
    auto *column = new QVBoxLayout(dialog);
    column->addWidget(styledPlainLabel(u"Shift details"_s, u"titleLarge"_s, dialog));
    auto *scroll = new QScrollArea(dialog);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMaximumWidth(520);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *holder = new QWidget(scroll);
    auto *holderColumn = new QVBoxLayout(holder);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    QPointer<QDialog> closing = dialog;
    QFrame *card = shiftCard(shift, false, holder, [closing] {
        if (closing)
            closing->accept();
    });
    holderColumn->addWidget(card);
    holderColumn->addStretch(1);
    scroll->setWidget(holder);
    column->addWidget(scroll, 1);
    QPushButton *close = makeButton(ButtonKind::text, u"Close"_s, dialog);
    close->setObjectName(u"shiftDetailsClose"_s);
    connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    column->addWidget(close, 0, Qt::AlignRight);
    dialog->resize(520, 360);
    auto showing = showModal(dialog);
    co_await std::move(showing);
    if (dialog)
        dialog->deleteLater();
    (void)open;
}

void ShiftsScreen::act(QCoro::Task<bool> action, const QString &name)
{
    m_tasks.start([](QCoro::Task<bool> running) -> QCoro::Task<> { co_await std::move(running); }(
                                                    std::move(action)),
                  name);
}

QCoro::Task<> ShiftsScreen::confirmNoShow(QString shiftId)
{
    const TaskScope::Token open = m_tasks.token();
    const ColorScheme &colors = appliedTheme().colors();
    QPointer<QDialog> dialog = new QDialog(this);
    dialog->setObjectName(u"shiftNoShowDialog"_s);
    dialog->setWindowTitle(u"Mark as No-show?"_s);
    auto *column = new QVBoxLayout(dialog);
    column->addWidget(styledPlainLabel(u"Mark as No-show?"_s, u"titleLarge"_s, dialog));
    auto *note = new QLineEdit(dialog);
    note->setObjectName(u"shiftNoShowNote"_s);
    note->setPlaceholderText(u"Note (optional)"_s);
    column->addWidget(note);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = makeButton(ButtonKind::text, u"Cancel"_s, dialog);
    cancel->setObjectName(u"shiftNoShowCancel"_s);
    QPushButton *mark = makeButton(ButtonKind::filled, u"Mark No-show"_s, dialog);
    mark->setObjectName(u"shiftNoShowConfirm"_s);
    mark->setStyleSheet(u"QPushButton { background-color: %1; color: %2; }"_s.arg(
        colors.error.name(), colors.onError.name()));
    buttons->addWidget(cancel);
    buttons->addWidget(mark);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(mark, &QPushButton::clicked, dialog, &QDialog::accept);
    auto showing = showModal(dialog);
    const int result = co_await std::move(showing);
    const QString typed = dialog ? note->text().trimmed() : QString();
    if (dialog)
        dialog->deleteLater();
    if (!open || result != QDialog::Accepted || !isVisible())
        co_return;
    std::optional<QString> given;
    if (!typed.isEmpty())
        given = typed;
    auto marking = m_container.notifier(shiftsProvider)->markNoShow(shiftId, given);
    co_await std::move(marking);
}

QCoro::Task<> ShiftsScreen::confirmCancel(QString shiftId)
{
    const TaskScope::Token open = m_tasks.token();
    const std::optional<QString> restaurant = m_container.read(selectedRestaurantIdProvider);
    auto asking = confirm(this, u"Cancel scheduled shift?"_s,
                          u"This removes the assignment from active coverage. The cancelled shift "
                          "remains in the roster history."_s,
                          u"Cancel shift"_s, u"Keep shift"_s);
    const bool yes = co_await std::move(asking);
    if (!open || !yes || !isVisible())
        co_return;
    // A cancel confirmed for one restaurant never lands in another.
    if (m_container.read(selectedRestaurantIdProvider) != restaurant)
        co_return;
    auto cancelling = m_container.notifier(shiftsProvider)->cancel(shiftId);
    co_await std::move(cancelling);
}

QCoro::Task<> ShiftsScreen::pickWeek()
{
    const TaskScope::Token open = m_tasks.token();
    const QDate now = today();
    QPointer<QDialog> dialog = new QDialog(this);
    dialog->setObjectName(u"shiftsWeekPicker"_s);
    dialog->setWindowTitle(u"Week"_s);
    auto *column = new QVBoxLayout(dialog);
    auto *calendar = new QCalendarWidget(dialog);
    calendar->setObjectName(u"shiftsWeekPickerCalendar"_s);
    calendar->setMinimumDate(QDate(2020, 1, 1));
    calendar->setMaximumDate(QDate(now.year() + 3, 1, 1));
    calendar->setSelectedDate(m_monday);
    column->addWidget(calendar);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    setButtonKind(buttons->button(QDialogButtonBox::Ok), ButtonKind::filled);
    setButtonKind(buttons->button(QDialogButtonBox::Cancel), ButtonKind::text);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    column->addWidget(buttons);
    auto showing = showModal(dialog);
    const int result = co_await std::move(showing);
    const QDate picked = dialog ? calendar->selectedDate() : QDate();
    if (dialog)
        dialog->deleteLater();
    if (!open || result != QDialog::Accepted || !picked.isValid())
        co_return;
    selectWeek(picked);
}

QWidget *ShiftsScreen::emptyView(const QString &title, const QString &text, const QString &action,
                                 std::function<void()> onAction, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *view = new QWidget(parent);
    auto *column = new QVBoxLayout(view);
    column->addStretch(1);
    auto *icon = new QLabel(view);
    icon->setPixmap(
        lineIconPixmap(LineIcon::dateRange, colors.onSurfaceVariant, 48, devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    QLabel *heading = styledPlainLabel(title, u"titleMedium"_s, view);
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    QLabel *body = styledPlainLabel(text, u"bodyMedium"_s, view);
    body->setProperty("muted", true);
    body->setAlignment(Qt::AlignCenter);
    body->setWordWrap(true);
    column->addWidget(body);
    QPushButton *button =
        makeButton(ButtonKind::filled, lineIcon(LineIcon::plus, colors.onPrimary, colors.outline),
                   action, view);
    button->setObjectName(u"shiftsEmptyAction"_s);
    connect(button, &QPushButton::clicked, this, std::move(onAction));
    column->addWidget(button, 0, Qt::AlignCenter);
    column->addStretch(1);
    return view;
}

QFrame *ShiftsScreen::shiftCard(const ShiftRecord &shift, bool attendance, QWidget *parent,
                                std::function<void()> beforeAction)
{
    const ColorScheme &colors = appliedTheme().colors();
    const ShiftCardFacts facts = shiftCardFacts(shift);
    const ShiftsState state = m_container.read(shiftsProvider);
    const QColor tone = shiftsToneColour(facts.tone, colors);

    auto *card = new QFrame(parent);
    card->setObjectName(u"shiftCard"_s);
    card->setProperty("card", true);
    card->setProperty("shiftId", facts.id);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(6);

    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    auto *avatar = new QLabel(card);
    avatar->setObjectName(u"shiftCardAvatar"_s);
    avatar->setPixmap(lineIconPixmap(LineIcon::person, tone, 22, devicePixelRatioF()));
    avatar->setFixedSize(40, 40);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setStyleSheet(
        u"QLabel { background-color: %1; border-radius: 20px; }"_s.arg(shiftsRgba(tone, 0.2)));
    top->addWidget(avatar);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    QLabel *name = styledPlainLabel(facts.staffName, u"titleSmall"_s, card);
    name->setObjectName(u"shiftCardName"_s);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    names->addWidget(name);
    if (!facts.subtitle.isEmpty()) {
        QLabel *subtitle = styledPlainLabel(facts.subtitle, u"bodySmall"_s, card);
        subtitle->setObjectName(u"shiftCardSubtitle"_s);
        subtitle->setProperty("muted", true);
        names->addWidget(subtitle);
    }
    top->addLayout(names, 1);
    QLabel *chip = styledPlainLabel(facts.statusLabel, u"labelMedium"_s, card);
    chip->setObjectName(u"shiftCardStatus"_s);
    chip->setStyleSheet(u"QLabel { background-color: %1; color: %2; border-radius: 10px; "
                        "padding: 2px 10px; }"_s.arg(shiftsRgba(tone, 0.15), tone.name()));
    top->addWidget(chip, 0, Qt::AlignTop);
    column->addLayout(top);

    auto *timeRow = new QHBoxLayout;
    auto *clock = new QLabel(card);
    clock->setPixmap(
        lineIconPixmap(LineIcon::schedule, colors.onSurfaceVariant, 16, devicePixelRatioF()));
    timeRow->addWidget(clock);
    QLabel *times = styledPlainLabel(facts.times, u"bodyMedium"_s, card);
    times->setObjectName(u"shiftCardTimes"_s);
    timeRow->addWidget(times, 1);
    column->addLayout(timeRow);

    if (facts.breakLine) {
        QLabel *breakLine = styledPlainLabel(*facts.breakLine, u"bodySmall"_s, card);
        breakLine->setObjectName(u"shiftCardBreak"_s);
        breakLine->setProperty("muted", true);
        column->addWidget(breakLine);
    }
    if (!facts.notes.isEmpty()) {
        QLabel *notes = styledPlainLabel(facts.notes, u"bodySmall"_s, card);
        notes->setObjectName(u"shiftCardNotes"_s);
        notes->setWordWrap(true);
        column->addWidget(notes);
    }

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    bool anyAction = false;
    auto addAction = [&](ButtonKind kind, const QString &text, bool disableWhileSaving,
                         std::function<void()> onClick) {
        QPushButton *button = makeButton(kind, text, card);
        button->setEnabled(!(disableWhileSaving && state.isSaving));
        connect(button, &QPushButton::clicked, this,
                [before = beforeAction, onClick = std::move(onClick)] {
                    if (before)
                        before();
                    onClick();
                });
        actions->addWidget(button);
        anyAction = true;
        return button;
    };
    const QString id = facts.id;
    if (manager() && facts.editable) {
        addAction(ButtonKind::outlined, u"Edit / reassign"_s, true,
                  [this, shift] { openEditor(shift, std::nullopt); });
        addAction(ButtonKind::text, u"Cancel shift"_s, true,
                  [this, id] { m_tasks.start(confirmCancel(id), u"[Shifts] cancel"_s); });
    }
    if (attendance) {
        const std::shared_ptr<ShiftsNotifier> holder = m_container.notifier(shiftsProvider);
        switch (facts.attendance) {
        case ShiftAttendance::clockInOrNoShow: {
            addAction(ButtonKind::filled, u"Clock In"_s, true, [this, id] {
                act(m_container.notifier(shiftsProvider)->clockIn(id), u"[Shifts] clock in"_s);
            });
            QPushButton *noShow = addAction(ButtonKind::text, u"No-show"_s, false, [this, id] {
                m_tasks.start(confirmNoShow(id), u"[Shifts] no-show"_s);
            });
            noShow->setStyleSheet(u"QPushButton { color: %1; }"_s.arg(colors.error.name()));
            break;
        }
        case ShiftAttendance::working:
            addAction(ButtonKind::outlined, u"Start Break"_s, false, [this, id] {
                act(m_container.notifier(shiftsProvider)->startBreak(id), u"[Shifts] break"_s);
            });
            addAction(ButtonKind::filled, u"Clock Out"_s, false, [this, id] {
                act(m_container.notifier(shiftsProvider)->clockOut(id), u"[Shifts] clock out"_s);
            });
            break;
        case ShiftAttendance::onBreak:
            addAction(ButtonKind::outlined, u"End Break"_s, false, [this, id] {
                act(m_container.notifier(shiftsProvider)->endBreak(id), u"[Shifts] break end"_s);
            });
            addAction(ButtonKind::filled, u"Clock Out"_s, false, [this, id] {
                act(m_container.notifier(shiftsProvider)->clockOut(id), u"[Shifts] clock out"_s);
            });
            break;
        case ShiftAttendance::none:
            break;
        }
    }
    if (anyAction) {
        actions->addStretch(1);
        column->addLayout(actions);
    } else {
        delete actions;
    }
    return card;
}

void ShiftsScreen::render()
{
    const ShiftsState state = m_container.read(shiftsProvider);
    m_band->showError(state.error);
    showRefreshing(m_refresh, m_refreshRing, state.isLoading);
    m_gate->setFlags(state.isLoading, state.hasLoaded);
    renderCreate();
    renderToday();
    renderWeek();
}

void ShiftsScreen::renderCreate()
{
    const bool isManager = manager();
    const bool saving = m_container.read(shiftsProvider).isSaving;
    // The labelled button while the window is wide and the text is not enlarged much.
    const QWidget *frame = window();
    const double scale = QFontInfo(font()).pointSizeF() / 10.0;
    const bool wide = (frame ? frame->width() : width()) >= 600 && 14 * scale <= 20;
    m_create->setVisible(isManager && wide);
    m_createIcon->setVisible(isManager && !wide);
    m_create->setEnabled(!saving);
    m_createIcon->setEnabled(!saving);
    m_todaySchedule->setVisible(isManager);
    m_weekSchedule->setVisible(isManager);
}

void ShiftsScreen::renderToday()
{
    const ShiftsState state = m_container.read(shiftsProvider);
    const bool isManager = manager();
    if (state.today.isEmpty()) {
        m_todayColumn->clear();
        m_shownToday.clear();
        m_todayPages->setCurrentWidget(state.isLoading ? m_todayLoading : m_todayEmpty);
        return;
    }
    const QString key = shiftsListKey(state.today, state.isSaving, isManager);
    m_todayPages->setCurrentWidget(m_todayList);
    if (key == m_shownToday)
        return;
    m_shownToday = key;
    m_todayColumn->clear();
    for (const ShiftRecord &shift : state.today)
        m_todayColumn->addCard(shiftCard(shift, true, m_todayColumn));
}

void ShiftsScreen::renderWeek()
{
    const ShiftsState state = m_container.read(shiftsProvider);
    const bool isManager = manager();
    m_weekButton->setText(shiftsWeekLabel(m_monday));
    m_count->setText(shiftsCountLine(state.shifts.size()));

    const AsyncValue<QList<RestaurantStaffModel>> staff = m_container.read(schedulingStaffProvider);
    const bool staffFailed = staff.hasError() && !staff.isLoading();
    m_staffRetry->setVisible(staffFailed);
    QList<RestaurantStaffModel> members;
    if (staff.hasValue() && !staffFailed)
        members = staff.value();
    m_staffFilter->clear();
    m_staffFilter->addItem(u"All staff"_s, QString());
    for (const RestaurantStaffModel &member : members)
        m_staffFilter->addItem(member.fullName(), member.id());
    m_staffFilter->setCurrentIndex(
        state.filter.staffId ? m_staffFilter->findData(*state.filter.staffId) : 0);
    m_statusFilter->setCurrentIndex(
        state.filter.status ? m_statusFilter->findData(*state.filter.status) : 0);

    const bool wide = m_weekPage->width() >= rosterMinimumWidth;
    m_shownWide = wide;
    if (wide) {
        const QList<RestaurantStaffModel> rows =
            shiftsRosterStaff(members, state.shifts, state.filter.staffId);
        if (rows.isEmpty() && state.shifts.isEmpty()) {
            m_weekPages->setCurrentWidget(m_weekEmpty);
        } else {
            m_roster->setRoster(m_monday, rows, state.shifts, isManager && !state.isSaving,
                                today());
            m_weekPages->setCurrentWidget(m_roster->parentWidget());
        }
        return;
    }
    if (state.shifts.isEmpty()) {
        m_weekColumn->clear();
        m_shownWeek.clear();
        m_weekPages->setCurrentWidget(m_weekEmpty);
        return;
    }
    m_weekPages->setCurrentWidget(m_weekList);
    const QString key = shiftsListKey(state.shifts, state.isSaving, isManager);
    if (key == m_shownWeek)
        return;
    m_shownWeek = key;
    m_weekColumn->clear();
    QWidget *holder = m_weekColumn;
    std::optional<QString> previousDate;
    for (const ShiftRecord &shift : state.shifts) {
        const QString date = shiftCardFacts(shift).dateText;
        if (!previousDate || *previousDate != date) {
            QLabel *header = styledPlainLabel(shiftsDateHeader(date), u"titleSmall"_s, holder);
            header->setObjectName(u"shiftsDateHeader"_s);
            m_weekColumn->addCard(header);
            previousDate = date;
        }
        m_weekColumn->addCard(shiftCard(shift, false, holder));
    }
}

bool ShiftsScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_weekPage && event->type() == QEvent::Resize) {
        const bool wide = m_weekPage->width() >= rosterMinimumWidth;
        if (wide != m_shownWide)
            QTimer::singleShot(0, this, [this] { renderWeek(); });
    }
    return QWidget::eventFilter(watched, event);
}

void ShiftsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The tab's width picks list or roster; the window's, the create button's face.
    QTimer::singleShot(0, this, [this] { renderCreate(); });
}

} // namespace kelvra

#include "moc_shifts_screen.cpp"
