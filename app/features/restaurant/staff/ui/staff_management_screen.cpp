#include "features/restaurant/staff/ui/staff_management_screen.h"

#include "features/restaurant/common/ui/restaurant_error_band.h"
#include "features/restaurant/common/ui/restaurant_screen_loads.h"
#include "features/restaurant/staff/state/staff_provider.h"
#include "features/restaurant/staff/ui/staff_dialogs.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/theme/material_palette.h"
#include "foundation/utils/clock_provider.h"
#include "session/session_context.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/pull_to_refresh.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"
#include "ui_common/widgets/card_column.h"

#include <QtCore/QPointer>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QColor staffRoleColour(RestaurantStaffRole role)
{
    switch (role) {
    case RestaurantStaffRole::owner:
        return QColor(0x7b, 0x1f, 0xa2); // purple
    case RestaurantStaffRole::manager:
        return material::blue700();
    case RestaurantStaffRole::server:
        return material::green700();
    case RestaurantStaffRole::bartender:
        return material::orange700();
    case RestaurantStaffRole::host:
    case RestaurantStaffRole::runner:
        return QColor(0x00, 0x79, 0x6b); // teal
    case RestaurantStaffRole::busser:
        return QColor(0x6d, 0x4c, 0x41); // brown
    case RestaurantStaffRole::cook:
        return QColor(0xd3, 0x2f, 0x2f); // red
    case RestaurantStaffRole::chef:
    case RestaurantStaffRole::prep:
        return QColor(0xe6, 0x4a, 0x19); // deep orange
    case RestaurantStaffRole::dishwasher:
        return QColor(0x61, 0x61, 0x61); // grey
    case RestaurantStaffRole::cashier:
        return QColor(0x30, 0x3f, 0x9f); // indigo
    case RestaurantStaffRole::supervisor:
        return QColor(0x54, 0x6e, 0x7a); // blue grey
    }
    return material::green700();
}

QLabel *staffBadge(const QString &text, const QColor &colour, const QString &name, QWidget *parent)
{
    QLabel *badge = styledPlainLabel(text, u"labelSmall"_s, parent);
    badge->setObjectName(name);
    QColor tint = colour;
    tint.setAlphaF(0.15);
    badge->setStyleSheet(u"QLabel { color: %1; background-color: %2; border-radius: 8px; "
                         "padding: 2px 8px; }"_s.arg(colour.name(), tint.name(QColor::HexArgb)));
    return badge;
}

// An icon and a line of text.
QWidget *staffIconLine(LineIcon icon, const QColor &colour, const QString &text,
                       const QString &name, QWidget *parent, bool muted)
{
    auto *row = new QWidget(parent);
    row->setObjectName(name);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *iconLabel = new QLabel(row);
    iconLabel->setPixmap(
        lineIconPixmap(icon, colour, 16, parent ? parent->devicePixelRatioF() : 1));
    layout->addWidget(iconLabel);
    QLabel *label = styledPlainLabel(text, u"bodySmall"_s, row);
    label->setObjectName(name + u"Text"_s);
    if (muted)
        label->setProperty("muted", true);
    else
        label->setStyleSheet(u"color: %1;"_s.arg(colour.name()));
    layout->addWidget(label, 1);
    return row;
}

QFrame *staffStatCard(const QString &caption, LineIcon icon, const QColor &colour, QLabel *&value,
                      QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(u"staffStatCard"_s);
    card->setProperty("card", true);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 16, 12);
    auto *iconLabel = new QLabel(card);
    iconLabel->setPixmap(lineIconPixmap(icon, colour, 28, parent->devicePixelRatioF()));
    row->addWidget(iconLabel);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    value = styledPlainLabel(QString(), u"headlineSmall"_s, card);
    value->setObjectName(u"staffStatValue"_s);
    value->setStyleSheet(u"color: %1;"_s.arg(colour.name()));
    texts->addWidget(value);
    QLabel *label = styledPlainLabel(caption, u"labelMedium"_s, card);
    label->setProperty("muted", true);
    texts->addWidget(label);
    row->addLayout(texts, 1);
    return card;
}

} // namespace

StaffManagementScreen::StaffManagementScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"staffManagementScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *bar = new AppBar(this, {.margins = {16, 8, 8, 8}});
    bar->addTitle(u"Staff Management"_s);
    m_refresh = addRefreshButton(bar, u"staffRefresh"_s);
    m_refreshRing = addRefreshRing(m_refresh, u"staffRefreshing"_s);
    outer->addWidget(bar);

    m_band = new RestaurantErrorBand(u"staff"_s, this);
    outer->addWidget(m_band);

    m_summaryHolder = new QWidget(this);
    auto *summaryColumn = new QVBoxLayout(m_summaryHolder);
    summaryColumn->setContentsMargins(16, 12, 16, 8);
    m_summaryCards = new QWidget(m_summaryHolder);
    m_summaryCards->setObjectName(u"staffSummaryCards"_s);
    auto *cardsRow = new QHBoxLayout(m_summaryCards);
    cardsRow->setContentsMargins(0, 0, 0, 0);
    cardsRow->setSpacing(12);
    const struct {
        const char16_t *caption;
        LineIcon icon;
        QColor colour;
    } stats[] = {
        {u"Total Staff", LineIcon::people, colors.primary},
        {u"Active", LineIcon::checkCircle, material::green700()},
        {u"Inactive", LineIcon::pause, material::orange700()},
    };
    for (const auto &stat : stats) {
        QLabel *value = nullptr;
        cardsRow->addWidget(staffStatCard(QString::fromUtf16(stat.caption), stat.icon, stat.colour,
                                          value, m_summaryCards),
                            1);
        m_summaryValues.append(value);
    }
    summaryColumn->addWidget(m_summaryCards);
    m_summaryLine = styledPlainLabel(QString(), u"bodyMedium"_s, m_summaryHolder);
    m_summaryLine->setObjectName(u"staffSummaryLine"_s);
    summaryColumn->addWidget(m_summaryLine);
    m_summaryHolder->hide();
    outer->addWidget(m_summaryHolder);

    outer->addWidget(divider(this));
    auto *filterRow = new QHBoxLayout;
    filterRow->setContentsMargins(16, 8, 16, 8);
    filterRow->setSpacing(8);
    QLabel *filterCaption = styledPlainLabel(u"Staff status"_s, u"labelMedium"_s, this);
    filterRow->addWidget(filterCaption);
    m_filter = new QComboBox(this);
    m_filter->setObjectName(u"staffStatusFilter"_s);
    for (const StaffFilter filter : allStaffFilters())
        m_filter->addItem(staffFilterLabel(filter), staffFilterValue(filter));
    filterRow->addWidget(m_filter);
    filterRow->addStretch(1);
    outer->addLayout(filterRow);

    m_body = new QStackedWidget(this);
    m_loading = makeLoadingPage(m_body, u"staffLoading"_s);
    m_body->addWidget(m_loading);

    m_list = CardColumn::scrolling(m_body, m_column, u"staffList"_s, QMargins(16, 8, 16, 88));
    m_body->addWidget(m_list);
    auto *pull = new PullToRefreshWatcher(m_list);
    connect(pull, &PullToRefreshWatcher::refreshRequested, this, &StaffManagementScreen::refresh);

    m_empty = new QWidget(m_body);
    m_empty->setObjectName(u"staffEmpty"_s);
    auto *emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->setSpacing(8);
    emptyColumn->addStretch(1);
    auto *emptyIcon = new QLabel(m_empty);
    emptyIcon->setPixmap(
        lineIconPixmap(LineIcon::people, colors.onSurfaceVariant, 56, devicePixelRatioF()));
    emptyColumn->addWidget(emptyIcon, 0, Qt::AlignCenter);
    m_emptyTitle = styledPlainLabel(QString(), u"titleMedium"_s, m_empty);
    m_emptyTitle->setObjectName(u"staffEmptyTitle"_s);
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(m_emptyTitle);
    m_emptyLine = styledPlainLabel(QString(), u"bodyMedium"_s, m_empty);
    m_emptyLine->setObjectName(u"staffEmptyLine"_s);
    m_emptyLine->setProperty("muted", true);
    m_emptyLine->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(m_emptyLine);
    QPushButton *emptyAdd =
        makeButton(ButtonKind::filled, lineIcon(LineIcon::personAdd, colors.onPrimary),
                   u"Add Staff"_s, m_empty);
    emptyAdd->setObjectName(u"staffEmptyAdd"_s);
    emptyColumn->addWidget(emptyAdd, 0, Qt::AlignCenter);
    emptyColumn->addStretch(1);
    m_body->addWidget(m_empty);
    outer->addWidget(m_body, 1);

    m_add = makeButton(ButtonKind::filled, lineIcon(LineIcon::personAdd, colors.onPrimary),
                       u"Add Staff"_s, this);
    m_add->setObjectName(u"staffAdd"_s);
    m_add->raise();

    connect(m_refresh, &QToolButton::clicked, this, &StaffManagementScreen::refresh);
    connect(m_band->closeButton(), &QToolButton::clicked, this,
            [this] { m_container.notifier(staffProvider)->clearError(); });
    connect(m_filter, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < allStaffFilters().size())
            setFilter(allStaffFilters().at(index));
    });
    connect(m_add, &QPushButton::clicked, this, &StaffManagementScreen::openAddDialog);
    connect(emptyAdd, &QPushButton::clicked, this, &StaffManagementScreen::openAddDialog);

    m_stateWatch = m_container.listen(staffProvider,
                                      [this](const StaffState *, const StaffState &) { render(); });
    m_restaurantWatch = reloadOnRestaurantChange(m_container, this, [this] { load(); });
    render();
    loadSoon(this, WhenHidden::skip, [this] { load(); });
}

StaffManagementScreen::~StaffManagementScreen()
{
    m_tasks.end();
}

QList<QFrame *> StaffManagementScreen::staffCards() const
{
    return m_column->cards();
}

QToolButton *StaffManagementScreen::menuButton(QFrame *card)
{
    return card ? card->findChild<QToolButton *>(u"staffCardMenu"_s) : nullptr;
}

QStringList StaffManagementScreen::menuLabels(QFrame *card)
{
    QStringList out;
    QToolButton *button = menuButton(card);
    if (!button || !button->menu())
        return out;
    for (QAction *action : button->menu()->actions())
        if (!action->isSeparator())
            out << action->text();
    return out;
}

QStringList StaffManagementScreen::cardTexts(QFrame *card)
{
    QStringList out;
    if (!card)
        return out;
    for (QLabel *label : card->findChildren<QLabel *>())
        if (!label->text().isEmpty())
            out << label->text();
    return out;
}

void StaffManagementScreen::load()
{
    m_tasks.start(
        [](std::shared_ptr<StaffNotifier> holder) -> QCoro::Task<> {
            co_await holder->loadStaff();
        }(m_container.notifier(staffProvider)),
        u"[Staff] load"_s);
}

void StaffManagementScreen::refresh()
{
    if (m_container.read(staffProvider).isLoading)
        return;
    m_tasks.start(
        [](std::shared_ptr<StaffNotifier> holder) -> QCoro::Task<> {
            co_await holder->refreshStaff();
        }(m_container.notifier(staffProvider)),
        u"[Staff] refresh"_s);
}

void StaffManagementScreen::setFilter(StaffFilter filter)
{
    m_filterValue = filter;
    m_filter->setCurrentIndex(int(allStaffFilters().indexOf(filter)));
    render();
}

void StaffManagementScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    render();
    placeAddButton();
}

void StaffManagementScreen::placeAddButton()
{
    m_add->adjustSize();
    m_add->move(width() - m_add->width() - 16, height() - m_add->height() - 16);
    m_add->raise();
}

void StaffManagementScreen::render()
{
    const StaffState state = m_container.read(staffProvider);

    m_band->showError(state.error);

    showRefreshing(m_refresh, m_refreshRing, state.isLoading);

    m_summaryHolder->setVisible(!state.staff.isEmpty());
    const bool cards = staffSummaryAsCards(width(), height());
    m_summaryCards->setVisible(cards);
    m_summaryLine->setVisible(!cards);
    const int active = state.activeStaffCount();
    m_summaryValues.at(0)->setText(QString::number(state.staff.size()));
    m_summaryValues.at(1)->setText(QString::number(active));
    m_summaryValues.at(2)->setText(QString::number(state.staff.size() - active));
    m_summaryLine->setText(staffSummaryLine(state.staff));

    const QList<RestaurantStaffModel> shown = filteredStaff(state.staff, m_filterValue);
    if (state.isLoading && state.staff.isEmpty()) {
        m_body->setCurrentWidget(m_loading);
    } else if (!shown.isEmpty()) {
        m_body->setCurrentWidget(m_list);
    } else {
        const bool hidden = !state.staff.isEmpty();
        m_emptyTitle->setText(hidden ? u"No matching staff"_s : u"No staff members yet"_s);
        m_emptyLine->setText(hidden ? u"Choose All staff to see other statuses."_s
                                    : u"Add your first staff member to get started"_s);
        m_body->setCurrentWidget(m_empty);
    }
    renderList();
}

void StaffManagementScreen::renderList()
{
    const StaffState state = m_container.read(staffProvider);
    if (m_shownStaff && *m_shownStaff == state.staff && m_shownFilter == m_filterValue &&
        m_shownSaving == state.isSaving)
        return;
    m_shownStaff = state.staff;
    m_shownFilter = m_filterValue;
    m_shownSaving = state.isSaving;
    m_column->clear();
    for (const RestaurantStaffModel &member : filteredStaff(state.staff, m_filterValue))
        m_column->addCard(makeCard(member, state.isSaving));
}

QFrame *StaffManagementScreen::makeCard(const RestaurantStaffModel &member, bool saving)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *card = new QFrame(m_list->widget());
    card->setObjectName(u"staffCard"_s);
    card->setProperty("card", true);
    card->setProperty("staffId", member.id());
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(12, 12, 8, 12);
    row->setSpacing(12);

    QLabel *avatar = plainLabel(staffInitials(member.fullName()), card);
    avatar->setObjectName(u"staffAvatar"_s);
    avatar->setFixedSize(44, 44);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setStyleSheet(u"QLabel { background-color: %1; color: %2; border-radius: 22px; "
                          "font-weight: 600; }"_s.arg(colors.primaryContainer.name(),
                                                      colors.onPrimaryContainer.name()));
    row->addWidget(avatar, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *first = new QHBoxLayout;
    first->setSpacing(8);
    QLabel *name = styledPlainLabel(member.fullName(), u"titleSmall"_s, card);
    name->setObjectName(u"staffName"_s);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    first->addWidget(name);
    first->addWidget(staffBadge(label(member.role()), staffRoleColour(member.role()),
                                u"staffRoleBadge"_s, card));
    if (member.status() != StaffStatus::active)
        first->addWidget(
            staffBadge(u"Inactive"_s, material::orange700(), u"staffInactiveBadge"_s, card));
    first->addStretch(1);
    texts->addLayout(first);

    if (member.email() && !member.email()->isEmpty())
        texts->addWidget(staffIconLine(LineIcon::envelope, colors.onSurfaceVariant, *member.email(),
                                       u"staffEmail"_s, card, true));
    if (member.phone() && !member.phone()->isEmpty())
        texts->addWidget(staffIconLine(LineIcon::telephone, colors.onSurfaceVariant,
                                       *member.phone(), u"staffPhone"_s, card, true));
    texts->addWidget(staffIconLine(LineIcon::person, colors.onSurfaceVariant,
                                   staffAccountLine(member.accountStatus()), u"staffAccount"_s,
                                   card, true));
    texts->addWidget(member.hasPosPin()
                         ? staffIconLine(LineIcon::lock, material::green700(), staffPinLine(true),
                                         u"staffPin"_s, card, false)
                         : staffIconLine(LineIcon::lockOpen, colors.onSurfaceVariant,
                                         staffPinLine(false), u"staffPin"_s, card, true));
    const std::optional<StoreModel> store =
        m_container.read(sessionContextProvider).selectedStore();
    if (const std::optional<QString> rate =
            staffRateLine(member, store ? store->currency() : std::nullopt)) {
        QLabel *rateLabel = styledPlainLabel(*rate, u"bodySmall"_s, card);
        rateLabel->setObjectName(u"staffRate"_s);
        texts->addWidget(rateLabel);
    }
    row->addLayout(texts, 1);

    auto *menuButton = new QToolButton(card);
    menuButton->setObjectName(u"staffCardMenu"_s);
    menuButton->setIcon(lineIcon(LineIcon::moreVertical, colors.onSurface, colors.outline));
    menuButton->setToolTip(u"Actions"_s);
    menuButton->setAutoRaise(true);
    menuButton->setPopupMode(QToolButton::InstantPopup);
    menuButton->setEnabled(!saving);
    auto *menu = new QMenu(menuButton);
    for (const StaffMenuEntry &entry : staffMenuEntries(member)) {
        if (entry.action == StaffMenuAction::terminate)
            menu->addSeparator();
        QAction *action = menu->addAction(entry.label);
        connect(action, &QAction::triggered, this,
                [this, id = member.id(), what = entry.action] { runMenuAction(id, what); });
    }
    menuButton->setMenu(menu);
    row->addWidget(menuButton, 0, Qt::AlignTop);
    return card;
}

std::optional<RestaurantStaffModel> StaffManagementScreen::memberById(const QString &staffId) const
{
    for (const RestaurantStaffModel &member : m_container.read(staffProvider).staff)
        if (member.id() == staffId)
            return member;
    return std::nullopt;
}

void StaffManagementScreen::runMenuAction(const QString &staffId, StaffMenuAction action)
{
    const std::optional<RestaurantStaffModel> member = memberById(staffId);
    if (!member || m_container.read(staffProvider).isSaving)
        return;
    switch (action) {
    case StaffMenuAction::sendInvitation:
        m_tasks.start(manageInvitation(*member, false), u"[Staff] invite"_s);
        return;
    case StaffMenuAction::revokeInvitation:
        m_tasks.start(manageInvitation(*member, true), u"[Staff] revoke"_s);
        return;
    case StaffMenuAction::edit:
        m_tasks.start(editMember(*member), u"[Staff] edit"_s);
        return;
    case StaffMenuAction::pin:
        m_tasks.start(setPin(*member), u"[Staff] PIN"_s);
        return;
    case StaffMenuAction::terminate:
        m_tasks.start(terminate(*member), u"[Staff] terminate"_s);
        return;
    }
}

void StaffManagementScreen::openAddDialog()
{
    m_tasks.start(addMember(), u"[Staff] add"_s);
}

QCoro::Task<> StaffManagementScreen::addMember()
{
    const std::shared_ptr<StaffNotifier> holder = m_container.notifier(staffProvider);
    holder->clearError();
    const AuthState &session = m_container.read(sessionContextProvider);
    const std::optional<QString> currency =
        session.selectedStore() ? session.selectedStore()->currency() : std::nullopt;
    // One key for the dialog: a save repeated after an unanswered one is the same create.
    auto showing = showStaffEditorDialog(
        this, m_container, std::nullopt, session.isOwner(), currency,
        [holder, key = newStaffCreateKey()](CreateStaffRequest request) -> QCoro::Task<bool> {
            auto creating = holder->createStaff(std::move(request), key);
            const std::optional<RestaurantStaffModel> created = co_await std::move(creating);
            co_return created.has_value();
        });
    co_await std::move(showing);
}

QCoro::Task<> StaffManagementScreen::editMember(RestaurantStaffModel member)
{
    const std::shared_ptr<StaffNotifier> holder = m_container.notifier(staffProvider);
    holder->clearError();
    const AuthState &session = m_container.read(sessionContextProvider);
    const std::optional<QString> currency =
        session.selectedStore() ? session.selectedStore()->currency() : std::nullopt;
    const QString id = member.id();
    auto showing =
        showStaffEditorDialog(this, m_container, std::move(member), session.isOwner(), currency,
                              [holder, id](CreateStaffRequest request) -> QCoro::Task<bool> {
                                  auto updating = holder->updateStaff(id, request.toJson());
                                  co_return co_await std::move(updating);
                              });
    co_await std::move(showing);
}

QCoro::Task<> StaffManagementScreen::setPin(RestaurantStaffModel member)
{
    const std::shared_ptr<StaffNotifier> holder = m_container.notifier(staffProvider);
    holder->clearError();
    const QString id = member.id();
    auto showing = showStaffPinDialog(this, m_container, std::move(member),
                                      [holder, id](QString pin) -> QCoro::Task<bool> {
                                          auto setting = holder->setStaffPin(id, std::move(pin));
                                          co_return co_await std::move(setting);
                                      });
    co_await std::move(showing);
}

QCoro::Task<> StaffManagementScreen::manageInvitation(RestaurantStaffModel member, bool revoke)
{
    const TaskScope::Token open = m_tasks.token();
    m_container.notifier(staffProvider)->clearError();
    auto showing = showStaffInvitationDialog(this, m_container, std::move(member), revoke);
    const bool done = co_await std::move(showing);
    if (!open || !done)
        co_return;
    SnackBarOptions options;
    options.clock = m_container.read(clockProvider);
    SnackBar::show(this, StaffInvitationDialog::doneMessage(revoke), std::move(options));
}

QCoro::Task<> StaffManagementScreen::terminate(RestaurantStaffModel member)
{
    const TaskScope::Token open = m_tasks.token();
    auto asking = confirm(this, u"Terminate Staff"_s, staffTerminateMessage(member), u"Terminate"_s,
                          u"Cancel"_s, true);
    const bool yes = co_await std::move(asking);
    if (!open || !yes)
        co_return;
    const std::shared_ptr<StaffNotifier> holder = m_container.notifier(staffProvider);
    auto deleting = holder->deleteStaff(member.id());
    co_await std::move(deleting);
}

} // namespace kelvra

#include "moc_staff_management_screen.cpp"
