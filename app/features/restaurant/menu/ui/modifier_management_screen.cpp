#include "features/restaurant/menu/ui/modifier_management_screen.h"

#include "features/restaurant/common/ui/restaurant_data_gate.h"
#include "features/restaurant/menu/state/modifier_management_provider.h"
#include "features/restaurant/menu/ui/modifier_editor_dialog.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "session/entries/restaurant_context_provider.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListView>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kModifierListMaxWidth = 1120;
constexpr int kModifierFabMargin = 16;
constexpr int kModifierAssignWidth = 520;
constexpr int kModifierAssignHeight = 420;

QProgressBar *modifierThinProgress(QWidget *parent, const QString &objectName)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(objectName);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(4);
    bar->hide();
    return bar;
}

QLabel *modifierMutedLine(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setProperty("muted", true);
    label->setWordWrap(true);
    return label;
}

QLabel *modifierSemiBold(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    QFont font = label->font();
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

// The holder kept for the call, as the controller's calls do.
QCoro::Task<> modifierScreenLoad(ModifierManagementController controller)
{
    auto loading = controller.load();
    co_await std::move(loading);
}

} // namespace

// ---- assignment -------------------------------------------------------------------------

// The menu items with one group's tick each. A tick is shown at once and handed on; the
// holder's lists replace it once they are read again.
class ModifierAssignmentModel : public QAbstractListModel {
public:
    using Toggle = std::function<void(const MenuItemModel &item, bool assigned)>;

    ModifierAssignmentModel(QString groupId, Toggle toggle, QObject *parent)
        : QAbstractListModel(parent)
        , m_groupId(std::move(groupId))
        , m_toggle(std::move(toggle))
    {}

    void setItems(const QList<MenuItemModel> &items, bool enabled, bool keepPending)
    {
        if (!keepPending)
            m_pending.reset();
        bool sameRows = items.size() == m_items.size();
        for (qsizetype i = 0; sameRows && i < items.size(); ++i)
            sameRows = items.at(i).id() == m_items.at(i).id();
        if (!sameRows) {
            beginResetModel();
            m_items = items;
            m_enabled = enabled;
            endResetModel();
            return;
        }
        m_items = items;
        m_enabled = enabled;
        if (!m_items.isEmpty())
            Q_EMIT dataChanged(index(0), index(static_cast<int>(m_items.size()) - 1));
    }

    bool ticked(int row) const
    {
        const MenuItemModel &item = m_items.at(row);
        if (m_pending && m_pending->first == item.id())
            return m_pending->second;
        return item.modifierGroupIds().contains(m_groupId);
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_items.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_items.size())
            return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return m_items.at(index.row()).name();
        if (role == Qt::CheckStateRole)
            return ticked(index.row()) ? Qt::Checked : Qt::Unchecked;
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags out = Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren;
        if (m_enabled)
            out |= Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        return out;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!m_enabled || role != Qt::CheckStateRole || !index.isValid() ||
            index.row() >= m_items.size())
            return false;
        const bool assigned = value.toInt() == Qt::Checked;
        const MenuItemModel item = m_items.at(index.row());
        m_pending = std::pair{item.id(), assigned};
        Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
        m_toggle(item, assigned);
        return true;
    }

private:
    QString m_groupId;
    Toggle m_toggle;
    QList<MenuItemModel> m_items;
    bool m_enabled = false;
    std::optional<std::pair<QString, bool>> m_pending;
};

ModifierAssignmentDialog::ModifierAssignmentDialog(QWidget *parent, ProviderContainer &container,
                                                   ModifierGroupModel group)
    : QDialog(parent)
    , m_controller(container)
    , m_group(std::move(group))
    , m_openedFor(container.read(selectedRestaurantIdProvider))
{
    setObjectName(u"modifierAssignmentDialog"_s);
    const QString title = ModifierManagementController::assignTitle(m_group.name());
    setWindowTitle(title);
    setModal(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 12);
    outer->setSpacing(12);
    QLabel *heading = plainLabel(title, this);
    heading->setObjectName(u"modifierAssignmentTitle"_s);
    heading->setProperty("textStyle", u"headlineSmall"_s);
    heading->setWordWrap(true);
    outer->addWidget(heading);

    auto *body = new QWidget(this);
    body->setFixedSize(kModifierAssignWidth, kModifierAssignHeight);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_notice = plainLabel(QString(), body);
    m_notice->setObjectName(u"modifierAssignmentNotice"_s);
    m_notice->setProperty("error", true);
    m_notice->setWordWrap(true);
    column->addWidget(m_notice);
    column->addWidget(modifierMutedLine(ModifierManagementController::assignNote(), body));
    m_progress = modifierThinProgress(body, u"modifierAssignmentProgress"_s);
    column->addWidget(m_progress);
    m_noItems = modifierMutedLine(ModifierManagementController::assignNoItemsText(), body);
    m_noItems->setObjectName(u"modifierAssignmentNoItems"_s);
    column->addWidget(m_noItems);
    m_list = new QListView(body);
    m_list->setObjectName(u"modifierAssignmentList"_s);
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_model = new ModifierAssignmentModel(
        m_group.id(),
        [this](const MenuItemModel &item, bool assigned) {
            m_tasks.start(runAssign(item, assigned), u"[ModifierAssignment] assign"_s);
        },
        this);
    m_list->setModel(m_model);
    column->addWidget(m_list, 1);
    outer->addWidget(body, 1);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_done = makeButton(ButtonKind::text, u"Done"_s, this);
    m_done->setObjectName(u"modifierAssignmentDone"_s);
    m_done->setAutoDefault(false);
    actions->addWidget(m_done);
    outer->addLayout(actions);
    connect(m_done, &QPushButton::clicked, this, &ModifierAssignmentDialog::accept);

    m_stateWatch = container.listen(modifierManagementProvider,
                                    [this](const auto *, const auto &) { refresh(); });
    m_restaurantWatch = container.listen(selectedRestaurantIdProvider,
                                         [this](const auto *, const auto &) { refresh(); });
    refresh();
}

ModifierAssignmentDialog::~ModifierAssignmentDialog()
{
    m_tasks.end();
}

QStringList ModifierAssignmentDialog::rowNames() const
{
    QStringList names;
    for (int row = 0; row < m_model->rowCount(); ++row)
        names.append(m_model->data(m_model->index(row), Qt::DisplayRole).toString());
    return names;
}

QList<bool> ModifierAssignmentDialog::rowTicks() const
{
    QList<bool> ticks;
    for (int row = 0; row < m_model->rowCount(); ++row)
        ticks.append(m_model->ticked(row));
    return ticks;
}

void ModifierAssignmentDialog::refresh()
{
    const ModifierManagementState state = m_controller.state();
    const bool changed = m_controller.restaurantId() != m_openedFor;
    if (changed) {
        m_notice->setText(ModifierManagementController::assignRestaurantChangedText());
        m_notice->show();
    } else {
        m_notice->setText(state.error.value_or(QString()));
        m_notice->setVisible(state.error.has_value());
    }
    m_progress->setVisible(state.isSaving);
    // Another restaurant's items are never shown here.
    const QList<MenuItemModel> items = changed ? QList<MenuItemModel>() : state.items;
    m_model->setItems(items, !changed && !state.isSaving, state.isSaving);
    m_noItems->setVisible(!changed && state.items.isEmpty());
    m_list->setVisible(changed || !state.items.isEmpty());
    m_done->setEnabled(!state.isSaving);
}

QCoro::Task<> ModifierAssignmentDialog::runAssign(MenuItemModel item, bool assigned)
{
    const TaskScope::Token open = m_tasks.token();
    auto assigning = m_controller.assign(std::move(item), m_group.id(), assigned, m_openedFor);
    co_await std::move(assigning);
    // A tick that was refused unsent shows the holder's list again.
    if (open)
        refresh();
}

void ModifierAssignmentDialog::reject()
{
    if (m_controller.state().isSaving)
        return;
    QDialog::reject();
}

QCoro::Task<> showModifierAssignmentDialog(QWidget *parent, ProviderContainer &container,
                                           ModifierGroupModel group)
{
    QPointer<ModifierAssignmentDialog> dialog =
        new ModifierAssignmentDialog(parent, container, std::move(group));
    auto showing = showModal(dialog);
    co_await std::move(showing);
    if (dialog)
        dialog->deleteLater();
}

// ---- the screen ---------------------------------------------------------------------------

ModifierManagementScreen::ModifierManagementScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_controller(container)
{
    setObjectName(u"modifierManagementScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *bar = new AppBar(this, {.margins = {16, 8, 8, 8}});
    bar->addTitle(u"Modifier Groups"_s);
    m_refresh = bar->addButton({.objectName = u"modifierManagementRefresh"_s,
                                .icon = LineIcon::refresh,
                                .toolTip = u"Refresh"_s,
                                .mutedWhenDisabled = true});
    outer->addWidget(bar);

    // No container colour in this theme: the error colour stands in.
    m_banner = new QFrame(this);
    m_banner->setObjectName(u"modifierManagementError"_s);
    m_banner->setStyleSheet(
        u"QFrame#modifierManagementError { background-color: %1; }"_s.arg(colors.error.name()));
    auto *bannerRow = new QHBoxLayout(m_banner);
    bannerRow->setContentsMargins(16, 8, 16, 8);
    auto *bannerIcon = new QLabel(m_banner);
    bannerIcon->setPixmap(lineIconPixmap(LineIcon::error, colors.onError, 20, devicePixelRatioF()));
    bannerRow->addWidget(bannerIcon);
    m_bannerText = plainLabel(QString(), m_banner);
    m_bannerText->setObjectName(u"modifierManagementErrorText"_s);
    m_bannerText->setWordWrap(true);
    m_bannerText->setStyleSheet(u"color: %1;"_s.arg(colors.onError.name()));
    bannerRow->addWidget(m_bannerText, 1);
    m_banner->hide();
    outer->addWidget(m_banner);

    m_progress = modifierThinProgress(this, u"modifierManagementProgress"_s);
    outer->addWidget(m_progress);

    auto *content = new QWidget;
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    m_empty = new QWidget(content);
    m_empty->setObjectName(u"modifierManagementEmpty"_s);
    auto *emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->addStretch(1);
    QLabel *emptyTitle = plainLabel(ModifierManagementController::emptyTitle(), m_empty);
    emptyTitle->setAlignment(Qt::AlignCenter);
    emptyTitle->setProperty("textStyle", u"titleMedium"_s);
    emptyColumn->addWidget(emptyTitle);
    QLabel *emptyHint = modifierMutedLine(ModifierManagementController::emptyHint(), m_empty);
    emptyHint->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyHint);
    emptyColumn->addStretch(1);
    contentColumn->addWidget(m_empty);

    m_scroll = new QScrollArea(content);
    m_scroll->setObjectName(u"modifierManagementList"_s);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_list = new QWidget(m_scroll);
    m_list->setMaximumWidth(kModifierListMaxWidth);
    m_column = new QVBoxLayout(m_list);
    // Room under the last card for the floating button.
    m_column->setContentsMargins(16, 16, 16, 88);
    m_column->setSpacing(12);
    m_column->addStretch(1);
    m_scroll->setWidget(m_list);
    contentColumn->addWidget(m_scroll);

    const ModifierManagementState initial = m_controller.state();
    m_gate = new RestaurantDataGate(
        initial.isLoading, initial.hasLoaded, [this] { reload(); }, content, this);
    outer->addWidget(m_gate, 1);

    m_newGroup = makeButton(ButtonKind::filled, lineIcon(LineIcon::plus, colors.onPrimary),
                            u"New Group"_s, this);
    m_newGroup->setObjectName(u"modifierManagementNewGroup"_s);
    m_newGroup->setAutoDefault(false);
    m_newGroup->setMinimumHeight(48);
    connect(m_newGroup, &QPushButton::clicked, this,
            [this] { edit(std::nullopt, std::nullopt, false); });
    connect(m_refresh, &QToolButton::clicked, this,
            [this] { m_tasks.start(m_controller.refresh(), u"[ModifierManagement] refresh"_s); });

    m_stateWatch = m_container.listen(modifierManagementProvider,
                                      [this](const auto *, const auto &) { showState(); });
    m_restaurantWatch = m_container.listen(selectedRestaurantIdProvider,
                                           [this](const auto *, const auto &) { reload(); });
    showState();
    reload();
}

ModifierManagementScreen::~ModifierManagementScreen()
{
    m_tasks.end();
}

void ModifierManagementScreen::reload()
{
    // After the current frame, and only while the page is still there.
    QTimer::singleShot(0, this, [this] {
        m_tasks.start(modifierScreenLoad(m_controller), u"[ModifierManagement] load"_s);
    });
}

QFrame *ModifierManagementScreen::groupCard(const QString &groupId) const
{
    for (const Card &card : m_cards) {
        if (card.group.id() == groupId)
            return card.frame;
    }
    return nullptr;
}

QStringList ModifierManagementScreen::shownGroupIds() const
{
    QStringList ids;
    for (const Card &card : m_cards)
        ids.append(card.group.id());
    return ids;
}

bool ModifierManagementScreen::isExpanded(const QString &groupId) const
{
    return m_expanded.contains(modifierCardKey(m_shownRestaurant, groupId));
}

void ModifierManagementScreen::setExpanded(const QString &groupId, bool expanded)
{
    const QString key = modifierCardKey(m_shownRestaurant, groupId);
    if (expanded)
        m_expanded.insert(key);
    else
        m_expanded.remove(key);
    for (Card &card : m_cards) {
        if (card.group.id() == groupId)
            showCardBody(card);
    }
    showEnabled(m_controller.state());
}

void ModifierManagementScreen::showState()
{
    const ModifierManagementState state = m_controller.state();
    m_banner->setVisible(state.error.has_value());
    m_bannerText->setText(state.error.value_or(QString()));
    m_progress->setVisible(state.isLoading || state.isSaving);
    m_gate->setFlags(state.isLoading, state.hasLoaded);
    showCards(state);
    showEnabled(state);
}

void ModifierManagementScreen::showCards(const ModifierManagementState &state)
{
    const std::optional<QString> restaurant = m_controller.restaurantId();
    if (m_shownGroups && *m_shownGroups == state.groups && m_shownRestaurant == restaurant)
        return;
    m_shownGroups = state.groups;
    m_shownRestaurant = restaurant;
    // A card may be gone from under a signal of its own: it goes once control is back.
    for (Card &card : m_cards) {
        if (card.frame) {
            card.frame->hide();
            card.frame->deleteLater();
        }
    }
    m_cards.clear();
    m_writeButtons.clear();
    for (const ModifierGroupModel &group : state.groups) {
        Card card;
        card.group = group;
        m_cards.append(card);
        m_cards.last().frame = makeCard(group);
        m_column->insertWidget(m_column->count() - 1, m_cards.last().frame);
        m_cards.last().frame->show();
    }
    for (Card &card : m_cards) {
        card.header = card.frame->findChild<QWidget *>(u"modifierGroupHeader"_s);
        card.toggle = card.frame->findChild<QToolButton *>(u"modifierGroupToggle"_s);
        showCardBody(card);
    }
    m_empty->setVisible(state.groups.isEmpty());
    m_scroll->setVisible(!state.groups.isEmpty());
}

QFrame *ModifierManagementScreen::makeCard(const ModifierGroupModel &group)
{
    auto *card = new QFrame(m_list);
    card->setObjectName(u"modifierGroupCard"_s);
    card->setProperty("card", true);
    card->setProperty("groupId", group.id());
    card->setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(card);
    header->setObjectName(u"modifierGroupHeader"_s);
    header->setCursor(Qt::PointingHandCursor);
    header->installEventFilter(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 12, 8, 12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *title = modifierSemiBold(group.name(), header);
    title->setObjectName(u"modifierGroupTitle"_s);
    texts->addWidget(title);
    QLabel *summary = modifierMutedLine(modifierGroupSummary(group), header);
    summary->setObjectName(u"modifierGroupSummary"_s);
    texts->addWidget(summary);
    row->addLayout(texts, 1);
    auto *toggle = new QToolButton(header);
    toggle->setObjectName(u"modifierGroupToggle"_s);
    toggle->setAutoRaise(true);
    toggle->setToolTip(u"Show options"_s);
    row->addWidget(toggle, 0, Qt::AlignVCenter);
    column->addWidget(header);
    const QString groupId = group.id();
    connect(toggle, &QToolButton::clicked, this,
            [this, groupId] { setExpanded(groupId, !isExpanded(groupId)); });
    return card;
}

// The open card's buttons and options are made when it is first opened.
void ModifierManagementScreen::showCardBody(Card &card)
{
    const bool open = isExpanded(card.group.id());
    const ColorScheme &colors = appliedTheme().colors();
    if (card.toggle) {
        card.toggle->setIcon(
            lineIcon(open ? LineIcon::dropDown : LineIcon::chevronRight, colors.onSurface));
        card.toggle->setToolTip(open ? u"Hide options"_s : u"Show options"_s);
    }
    if (!open) {
        if (card.body)
            card.body->hide();
        return;
    }
    if (card.body) {
        card.body->show();
        return;
    }
    const ModifierGroupModel group = card.group;
    auto *body = new QWidget(card.frame);
    body->setObjectName(u"modifierGroupBody"_s);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 0, 16, 12);
    column->setSpacing(6);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    auto addAction = [&](ButtonKind kind, LineIcon icon, const QString &text,
                         const QString &objectName) {
        QPushButton *button = writeButton(
            makeButton(kind, lineIcon(icon, colors.primary, colors.outline), text, body));
        button->setObjectName(objectName);
        actions->addWidget(button);
        return button;
    };
    QPushButton *editGroup =
        addAction(ButtonKind::outlined, LineIcon::edit, u"Edit group"_s, u"modifierEditGroup"_s);
    QPushButton *addOption =
        addAction(ButtonKind::outlined, LineIcon::plus, u"Add option"_s, u"modifierAddOption"_s);
    QPushButton *assignItems = addAction(ButtonKind::outlined, LineIcon::restaurant,
                                         u"Assign items"_s, u"modifierAssignItems"_s);
    QPushButton *deleteGroup =
        addAction(ButtonKind::text, LineIcon::bin, u"Delete group"_s, u"modifierDeleteGroup"_s);
    actions->addStretch(1);
    column->addLayout(actions);
    connect(editGroup, &QPushButton::clicked, this,
            [this, group] { edit(group, std::nullopt, false); });
    connect(addOption, &QPushButton::clicked, this,
            [this, group] { edit(group, std::nullopt, true); });
    connect(assignItems, &QPushButton::clicked, this, [this, group] { assign(group); });
    connect(deleteGroup, &QPushButton::clicked, this,
            [this, group] { remove(group, std::nullopt); });

    if (group.modifiers().isEmpty()) {
        QLabel *none = modifierMutedLine(ModifierManagementController::noOptionsText(), body);
        none->setObjectName(u"modifierNoOptions"_s);
        column->addWidget(none);
    }
    for (const ModifierModel &option : group.modifiers()) {
        auto *block = new QFrame(body);
        block->setObjectName(u"modifierOption"_s);
        block->setProperty("optionId", option.id());
        auto *line = new QHBoxLayout(block);
        line->setContentsMargins(0, 6, 0, 0);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        QLabel *name = modifierSemiBold(option.name(), block);
        name->setObjectName(u"modifierOptionName"_s);
        texts->addWidget(name);
        QLabel *detail = modifierMutedLine(modifierOptionDetail(option), block);
        detail->setObjectName(u"modifierOptionDetail"_s);
        texts->addWidget(detail);
        line->addLayout(texts, 1);
        QPushButton *editOption =
            writeButton(makeButton(ButtonKind::text, u"Edit option"_s, block));
        editOption->setObjectName(u"modifierEditOption"_s);
        QPushButton *deleteOption =
            writeButton(makeButton(ButtonKind::text, u"Delete option"_s, block));
        deleteOption->setObjectName(u"modifierDeleteOption"_s);
        line->addWidget(editOption, 0, Qt::AlignVCenter);
        line->addWidget(deleteOption, 0, Qt::AlignVCenter);
        column->addWidget(block);
        connect(editOption, &QPushButton::clicked, this,
                [this, group, option] { edit(group, option, true); });
        connect(deleteOption, &QPushButton::clicked, this,
                [this, group, option] { remove(group, option); });
    }
    card.frame->layout()->addWidget(body);
    body->show();
    card.body = body;
}

QPushButton *ModifierManagementScreen::writeButton(QPushButton *button)
{
    button->setAutoDefault(false);
    m_writeButtons.append(button);
    return button;
}

void ModifierManagementScreen::showEnabled(const ModifierManagementState &state)
{
    m_refresh->setEnabled(!state.isLoading && !state.isSaving);
    m_newGroup->setEnabled(!state.isSaving);
    for (const QPointer<QPushButton> &button : std::as_const(m_writeButtons)) {
        if (button)
            button->setEnabled(!state.isSaving);
    }
    placeNewGroupButton();
}

bool ModifierManagementScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        for (const Card &card : std::as_const(m_cards)) {
            if (card.header == watched) {
                const QString groupId = card.group.id();
                setExpanded(groupId, !isExpanded(groupId));
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ModifierManagementScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeNewGroupButton();
}

void ModifierManagementScreen::placeNewGroupButton()
{
    m_newGroup->adjustSize();
    m_newGroup->move(width() - m_newGroup->width() - kModifierFabMargin,
                     height() - m_newGroup->height() - kModifierFabMargin);
    m_newGroup->raise();
}

void ModifierManagementScreen::edit(std::optional<ModifierGroupModel> group,
                                    std::optional<ModifierModel> option, bool optionMode)
{
    if (m_controller.state().isSaving)
        return;
    m_tasks.start(runEdit(std::move(group), std::move(option), optionMode),
                  u"[ModifierManagement] edit"_s);
}

QCoro::Task<> ModifierManagementScreen::runEdit(std::optional<ModifierGroupModel> group,
                                                std::optional<ModifierModel> option,
                                                bool optionMode)
{
    // The holder reloads after every write, so the answer is not needed here.
    auto editing = showModifierEditorDialog(this, m_container, std::move(group), std::move(option),
                                            optionMode);
    co_await std::move(editing);
}

void ModifierManagementScreen::remove(ModifierGroupModel group, std::optional<ModifierModel> option)
{
    if (m_controller.state().isSaving)
        return;
    m_tasks.start(runRemove(std::move(group), std::move(option)), u"[ModifierManagement] delete"_s);
}

QCoro::Task<> ModifierManagementScreen::runRemove(ModifierGroupModel group,
                                                  std::optional<ModifierModel> option)
{
    const QPointer<ModifierManagementScreen> self(this);
    ModifierDeleteUi ui;
    ui.ask = [self](ModifierDeleteQuestion question) -> QCoro::Task<bool> {
        if (!self)
            co_return false;
        auto asking = confirm(self, question.title, question.body, u"Delete"_s, u"Cancel"_s, true);
        co_return co_await std::move(asking);
    };
    ui.shown = [self] { return !self.isNull(); };
    ui.tell = [self](const QString &text) {
        if (self)
            SnackBar::show(self, text);
    };
    ModifierManagementController controller = m_controller;
    auto removing = controller.remove(std::move(group), std::move(option), std::move(ui));
    co_await std::move(removing);
}

void ModifierManagementScreen::assign(ModifierGroupModel group)
{
    if (m_controller.state().isSaving)
        return;
    m_tasks.start(runAssign(std::move(group)), u"[ModifierManagement] assign"_s);
}

QCoro::Task<> ModifierManagementScreen::runAssign(ModifierGroupModel group)
{
    auto assigning = showModifierAssignmentDialog(this, m_container, std::move(group));
    co_await std::move(assigning);
}

} // namespace kelvra

#include "moc_modifier_management_screen.cpp"
