#include "features/restaurant/staff/ui/scheduling_screen.h"

#include "features/restaurant/common/ui/restaurant_data_gate.h"
#include "features/restaurant/common/ui/restaurant_error_band.h"
#include "features/restaurant/common/ui/restaurant_screen_loads.h"
#include "features/restaurant/staff/state/scheduling_access_provider.h"
#include "features/restaurant/staff/state/scheduling_provider.h"
#include "features/restaurant/staff/state/scheduling_screen_model.h"
#include "features/restaurant/staff/state/shifts_provider.h"
#include "features/restaurant/staff/ui/schedule_template_dialog.h"
#include "features/restaurant/staff/ui/scheduling_access_notice.h"
#include "features/restaurant/staff/ui/shift_editor_dialog.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock_provider.h"
#include "session/entries/restaurant_context_provider.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"
#include "ui_common/widgets/card_column.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kSchedulingListWidth = 1120;

QColor schedulingTertiary(const ColorScheme &colors)
{
    return colors.tertiary.isValid() ? colors.tertiary : colors.secondary;
}

QLabel *schedulingIcon(LineIcon icon, const QColor &colour, QWidget *parent, int size = 22)
{
    auto *label = new QLabel(parent);
    label->setObjectName(u"schedulingCardIcon"_s);
    label->setPixmap(
        lineIconPixmap(icon, colour, size, parent ? parent->devicePixelRatioF() : 1.0));
    label->setFixedSize(size + 8, size + 8);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QFrame *schedulingChip(const QString &text, QWidget *parent, std::optional<LineIcon> icon = {})
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *chip = new QFrame(parent);
    chip->setObjectName(u"schedulingChip"_s);
    chip->setStyleSheet(
        u"QFrame#schedulingChip { border: 1px solid %1; border-radius: 8px; }"_s.arg(
            colors.outlineVariant.name()));
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 2, 8, 2);
    row->setSpacing(4);
    if (icon)
        row->addWidget(schedulingIcon(*icon, colors.error, chip, 14));
    QLabel *label = styledPlainLabel(text, u"labelMedium"_s, chip);
    label->setObjectName(u"schedulingChipText"_s);
    row->addWidget(label);
    return chip;
}

// A card: the leading icon, a column of lines, and an optional trailing column.
struct SchedulingCard {
    QFrame *frame = nullptr;
    QVBoxLayout *texts = nullptr;
    QHBoxLayout *row = nullptr;
};

SchedulingCard schedulingCard(QWidget *parent, QLabel *icon, const QString &title)
{
    SchedulingCard card;
    card.frame = new QFrame(parent);
    card.frame->setObjectName(u"schedulingCard"_s);
    card.frame->setProperty("card", true);
    card.row = new QHBoxLayout(card.frame);
    card.row->setContentsMargins(12, 10, 12, 10);
    card.row->setSpacing(12);
    icon->setParent(card.frame);
    card.row->addWidget(icon, 0, Qt::AlignTop);
    card.texts = new QVBoxLayout;
    card.texts->setSpacing(4);
    QLabel *titleLabel = styledPlainLabel(title, u"titleSmall"_s, card.frame);
    titleLabel->setObjectName(u"schedulingCardTitle"_s);
    titleLabel->setWordWrap(true);
    card.texts->addWidget(titleLabel);
    card.row->addLayout(card.texts, 1);
    return card;
}

QLabel *schedulingLine(const QString &text, QWidget *parent, bool muted = true)
{
    QLabel *line = plainLabel(text, parent);
    line->setObjectName(u"schedulingCardLine"_s);
    line->setWordWrap(true);
    line->setProperty("muted", muted);
    return line;
}

// What a list was built from, as text.
template<class Record> QString schedulingListKey(const QList<Record> &items)
{
    QString key;
    for (const Record &item : items)
        key += item.toString() + u'\n';
    return key;
}

} // namespace

SchedulingScreen::SchedulingScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"schedulingScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *bar = new AppBar(this, {.margins = {16, 8, 8, 8}});
    bar->addTitle(u"Scheduling"_s);
    m_refresh = addRefreshButton(bar, u"schedulingRefresh"_s);
    m_refreshRing = addRefreshRing(m_refresh, u"schedulingRefreshing"_s);
    outer->addWidget(bar);

    m_notice = new SchedulingAccessNotice(container, this);
    outer->addWidget(m_notice);

    m_band = new RestaurantErrorBand(u"scheduling"_s, this);
    outer->addWidget(m_band);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(u"schedulingTabs"_s);
    m_tabs->setDocumentMode(true);
    m_tabs->tabBar()->setUsesScrollButtons(true);
    m_tabs->tabBar()->setExpanding(false);
    for (const QString &title :
         {u"Open Shifts"_s, u"Available"_s, u"Time Off"_s, u"Templates"_s, u"Compliance"_s}) {
        SchedulingTabPage page;
        page.scroll = new QScrollArea;
        page.scroll->setObjectName(u"schedulingTabPage"_s);
        page.scroll->setWidgetResizable(true);
        page.scroll->setFrameShape(QFrame::NoFrame);
        auto *frame = new QWidget(page.scroll);
        auto *frameRow = new QHBoxLayout(frame);
        frameRow->setContentsMargins(16, 12, 16, 16);
        page.column = new CardColumn(QMargins(0, 0, 0, 0), 8, frame);
        page.holder = page.column;
        page.holder->setMaximumWidth(kSchedulingListWidth);
        // As wide as the page allows up to the list width, from the left edge.
        frameRow->addWidget(page.holder, 1);
        frameRow->addStretch(0);
        page.scroll->setWidget(frame);
        m_tabs->addTab(page.scroll, title);
        auto *badge = plainLabel(QString(), m_tabs->tabBar());
        badge->setObjectName(u"schedulingTabBadge"_s);
        badge->setAlignment(Qt::AlignCenter);
        badge->setStyleSheet(
            u"QLabel { background-color: %1; color: white; border-radius: 8px; "
            "padding: 0 6px; font-size: 11px; font-weight: 600; }"_s.arg(colors.error.name()));
        badge->setMinimumHeight(16);
        badge->hide();
        m_badges.append(badge);
        m_pages.append(page);
        m_shown.append(std::nullopt);
    }

    m_gate = new RestaurantDataGate(
        false, false, [this] { load(); }, m_tabs, this);
    outer->addWidget(m_gate, 1);

    connect(m_refresh, &QToolButton::clicked, this, &SchedulingScreen::load);
    connect(m_band->closeButton(), &QToolButton::clicked, this,
            [this] { m_container.notifier(schedulingProvider)->clearError(); });

    m_stateWatch = m_container.listen(
        schedulingProvider, [this](const SchedulingState *, const SchedulingState &) { render(); });
    m_managerWatch = m_container.listen(
        schedulingManagerProvider,
        [this](const AsyncValue<bool> *, const AsyncValue<bool> &) { render(); });
    // A new restaurant brings a new holder: it loads after the frame that shows it.
    m_restaurantWatch = reloadOnRestaurantChange(m_container, this, [this] { load(); });
    render();
    // After the first frame.
    loadSoon(this, WhenHidden::skip, [this] { load(); });
}

SchedulingScreen::~SchedulingScreen()
{
    m_tasks.end();
}

QString SchedulingScreen::badgeText(Tab tab) const
{
    QLabel *badge = m_badges.value(tab);
    return badge && !badge->isHidden() ? badge->text() : QString();
}

QList<QFrame *> SchedulingScreen::cards(Tab tab) const
{
    return m_pages.at(tab).column->cards(u"schedulingCard"_s);
}

QPushButton *SchedulingScreen::headerButton(Tab tab) const
{
    return m_pages.at(tab).holder->findChild<QPushButton *>(u"schedulingHeaderButton"_s);
}

QString SchedulingScreen::emptyText(Tab tab) const
{
    const QWidget *holder = m_pages.at(tab).holder;
    if (auto *line = holder->findChild<QLabel *>(u"schedulingEmptyLine"_s))
        return line->text();
    if (auto *title = holder->findChild<QLabel *>(u"schedulingEmptyTitle"_s))
        return title->text();
    return QString();
}

QPushButton *SchedulingScreen::cardButton(QFrame *card, const QString &text)
{
    if (!card)
        return nullptr;
    for (QPushButton *button : card->findChildren<QPushButton *>())
        if (QString(button->text()).replace(u"&&"_s, u"&"_s) == text || button->toolTip() == text)
            return button;
    return nullptr;
}

void SchedulingScreen::load()
{
    m_tasks.start(
        [](std::shared_ptr<SchedulingNotifier> holder) -> QCoro::Task<> {
            co_await holder->load();
        }(m_container.notifier(schedulingProvider)),
        u"[Scheduling] load"_s);
}

void SchedulingScreen::render()
{
    const SchedulingState state = m_container.read(schedulingProvider);
    m_band->showError(state.error);
    showRefreshing(m_refresh, m_refreshRing, state.isLoading);
    m_gate->setFlags(state.isLoading, state.hasLoaded);
    renderBadges();
    for (Tab tab : {openShiftsTab, availableTab, timeOffTab, templatesTab, complianceTab})
        renderTab(tab);
}

void SchedulingScreen::renderBadges()
{
    const SchedulingState state = m_container.read(schedulingProvider);
    const auto show = [this](Tab tab, qsizetype count) {
        QLabel *badge = m_badges.at(tab);
        badge->setText(QString::number(count));
        // The tab bar shows whatever button a tab has, so a tab without a count has none.
        QTabBar *bar = m_tabs->tabBar();
        QWidget *wanted = count > 0 ? badge : nullptr;
        if (bar->tabButton(tab, QTabBar::RightSide) != wanted)
            bar->setTabButton(tab, QTabBar::RightSide, wanted);
        badge->setVisible(count > 0);
    };
    show(timeOffTab, state.pendingTimeOff);
    show(complianceTab, state.violations.size());
}

void SchedulingScreen::renderTab(Tab tab)
{
    const SchedulingState state = m_container.read(schedulingProvider);
    const bool manager = schedulingIsManager(m_container.read(schedulingManagerProvider));
    QString items;
    switch (tab) {
    case openShiftsTab:
        items = schedulingListKey(state.openShifts);
        break;
    case availableTab:
        items = schedulingListKey(state.availableForMe);
        break;
    case timeOffTab:
        items = schedulingListKey(state.timeOff);
        break;
    case templatesTab:
        items = schedulingListKey(state.templates);
        break;
    case complianceTab:
        items = schedulingListKey(state.violations);
        break;
    }
    const QString key = items + (state.isSaving ? u"s"_s : u"-"_s) + (manager ? u"m"_s : u"-"_s);
    if (m_shown.at(tab) == key)
        return;
    m_shown[tab] = key;
    m_pages.at(tab).column->clear();
    switch (tab) {
    case openShiftsTab:
    case availableTab:
        renderPostings(tab, manager);
        break;
    case timeOffTab:
        renderTimeOff();
        break;
    case templatesTab:
        renderTemplates(manager);
        break;
    case complianceTab:
        renderCompliance();
        break;
    }
}

QFrame *SchedulingScreen::emptyBox(const QString &title, const QString &message, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *box = new QFrame(parent);
    box->setObjectName(u"schedulingEmpty"_s);
    box->setStyleSheet(
        u"QFrame#schedulingEmpty { border: 1px solid %1; border-radius: 12px; }"_s.arg(
            colors.outlineVariant.name()));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(8);
    column->addWidget(schedulingIcon(LineIcon::note, colors.onSurfaceVariant, box, 32), 0,
                      Qt::AlignHCenter);
    QLabel *titleLabel = styledPlainLabel(title, u"titleMedium"_s, box);
    titleLabel->setObjectName(u"schedulingEmptyTitle"_s);
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setWordWrap(true);
    column->addWidget(titleLabel);
    QLabel *messageLabel = plainLabel(message, box);
    messageLabel->setObjectName(u"schedulingEmptyMessage"_s);
    messageLabel->setAlignment(Qt::AlignCenter);
    messageLabel->setWordWrap(true);
    column->addWidget(messageLabel);
    return box;
}

QLabel *SchedulingScreen::centredEmpty(const QString &text, QWidget *parent)
{
    QLabel *label = styledPlainLabel(text, u"titleMedium"_s, parent);
    label->setObjectName(u"schedulingEmptyLine"_s);
    label->setAlignment(Qt::AlignCenter);
    label->setProperty("muted", true);
    label->setContentsMargins(0, 32, 0, 0);
    return label;
}

void SchedulingScreen::renderPostings(Tab tab, bool manager)
{
    const SchedulingState state = m_container.read(schedulingProvider);
    const ColorScheme &colors = appliedTheme().colors();
    const bool managed = tab == openShiftsTab;
    const QList<OpenShiftPosting> &postings = managed ? state.openShifts : state.availableForMe;
    const SchedulingTabPage &page = m_pages.at(tab);
    CardColumn *column = page.column;

    if (managed && manager) {
        QPushButton *post =
            makeButton(ButtonKind::filled, lineIcon(LineIcon::plus, colors.onPrimary),
                       u"Post open shift"_s, page.holder);
        post->setObjectName(u"schedulingHeaderButton"_s);
        post->setEnabled(!state.isSaving);
        connect(post, &QPushButton::clicked, this,
                [this] { m_tasks.start(openEditor(std::nullopt), u"[Scheduling] post"_s); });
        column->addCard(post, Qt::AlignLeft);
    }
    if (managed) {
        QLabel *intro = schedulingLine(
            u"Request coverage and approve the right team member for each shift."_s, page.holder);
        column->addCard(intro);
    }
    if (postings.isEmpty()) {
        column->addCard(managed
                            ? emptyBox(u"No open coverage requests"_s,
                                       u"Post an open shift when your team needs extra coverage."_s,
                                       page.holder)
                            : emptyBox(u"No shifts available for you"_s,
                                       u"Eligible shifts matching your role will appear here."_s,
                                       page.holder));
        return;
    }

    for (const OpenShiftPosting &posting : postings) {
        const QString id = posting.id();
        SchedulingCard card =
            schedulingCard(page.holder, schedulingIcon(LineIcon::schedule, colors.primary, nullptr),
                           schedulingPostingTitle(posting));
        card.frame->setProperty("itemId", id);
        card.texts->addWidget(schedulingLine(schedulingPostingWhen(posting), card.frame));
        auto *chips = new QHBoxLayout;
        chips->setSpacing(6);
        for (const QString &chip : schedulingPostingChips(posting, managed))
            chips->addWidget(schedulingChip(chip, card.frame,
                                            chip == schedulingConflictChip()
                                                ? std::optional<LineIcon>(LineIcon::warning)
                                                : std::nullopt));
        chips->addStretch(1);
        card.texts->addLayout(chips);
        const QList<ShiftClaim> pending = schedulingPendingClaims(posting);

        if (!managed) {
            auto *actions = new QHBoxLayout;
            actions->addStretch(1);
            if (!pending.isEmpty()) {
                QPushButton *withdraw =
                    makeButton(ButtonKind::outlined, u"Pending approval - withdraw"_s, card.frame);
                withdraw->setEnabled(!state.isSaving);
                const QString claimId = pending.first().id();
                connect(withdraw, &QPushButton::clicked, this, [this, id, claimId] {
                    m_tasks.start(
                        confirmAction(u"Withdraw claim?"_s,
                                      u"Your request will be removed from manager review."_s,
                                      [this, id, claimId] {
                                          return m_container.notifier(schedulingProvider)
                                              ->withdrawClaim(id, claimId);
                                      }),
                        u"[Scheduling] withdraw"_s);
                });
                actions->addWidget(withdraw);
            } else {
                QPushButton *claim = makeButton(ButtonKind::filled, u"Claim"_s, card.frame);
                claim->setEnabled(!state.isSaving && !schedulingHasConflict(posting));
                connect(claim, &QPushButton::clicked, this, [this, id] {
                    runAction(
                        [this, id] {
                            return m_container.notifier(schedulingProvider)->claimShift(id);
                        },
                        u"[Scheduling] claim"_s);
                });
                actions->addWidget(claim);
            }
            card.texts->addLayout(actions);
        } else if (manager) {
            auto *actions = new QHBoxLayout;
            actions->setSpacing(8);
            if (schedulingPostingEditable(posting)) {
                QPushButton *edit =
                    makeButton(ButtonKind::outlined, lineIcon(LineIcon::edit, colors.primary),
                               u"Edit"_s, card.frame);
                edit->setEnabled(!state.isSaving);
                connect(edit, &QPushButton::clicked, this, [this, posting] {
                    m_tasks.start(openEditor(posting), u"[Scheduling] edit"_s);
                });
                actions->addWidget(edit);
            }
            QPushButton *cancel = makeButton(ButtonKind::text, u"Cancel posting"_s, card.frame);
            cancel->setEnabled(!state.isSaving);
            connect(cancel, &QPushButton::clicked, this, [this, id] {
                m_tasks.start(
                    confirmAction(
                        u"Cancel open shift?"_s, u"Pending claims will be declined."_s,
                        [this, id] {
                            return m_container.notifier(schedulingProvider)->cancelOpenShift(id);
                        }),
                    u"[Scheduling] cancel posting"_s);
            });
            actions->addWidget(cancel);
            actions->addStretch(1);
            card.texts->addLayout(actions);
            for (const ShiftClaim &claim : pending) {
                const QString claimId = claim.id();
                auto *block = new QFrame(card.frame);
                block->setObjectName(u"schedulingClaim"_s);
                auto *blockColumn = new QVBoxLayout(block);
                blockColumn->setContentsMargins(0, 4, 0, 0);
                blockColumn->addWidget(schedulingLine(schedulingClaimText(claim), block, false));
                if (const std::optional<QString> &notes = claim.notes(); notes && !notes->isEmpty())
                    blockColumn->addWidget(schedulingLine(*notes, block));
                auto *claimActions = new QHBoxLayout;
                QPushButton *approve = makeButton(ButtonKind::filled, u"Approve claim"_s, block);
                approve->setEnabled(!state.isSaving);
                QPushButton *decline = makeButton(ButtonKind::text, u"Decline"_s, block);
                decline->setEnabled(!state.isSaving);
                const auto review = [this, id, claimId](bool yes) {
                    m_tasks.start(
                        confirmAction(
                            yes ? u"Approve claim?"_s : u"Decline claim?"_s,
                            yes ? u"This assigns the shift to this staff member. Conflicts are "
                                  "rechecked before saving."_s
                                : u"The shift remains open for other staff."_s,
                            [this, id, claimId, yes] {
                                return m_container.notifier(schedulingProvider)
                                    ->reviewClaim(id, claimId, yes);
                            }),
                        u"[Scheduling] review claim"_s);
                };
                connect(approve, &QPushButton::clicked, this, [review] { review(true); });
                connect(decline, &QPushButton::clicked, this, [review] { review(false); });
                claimActions->addWidget(approve);
                claimActions->addWidget(decline);
                claimActions->addStretch(1);
                blockColumn->addLayout(claimActions);
                card.texts->addWidget(block);
            }
        }
        column->addCard(card.frame);
    }
}

void SchedulingScreen::renderTimeOff()
{
    const SchedulingState state = m_container.read(schedulingProvider);
    const ColorScheme &colors = appliedTheme().colors();
    const SchedulingTabPage &page = m_pages.at(timeOffTab);
    if (state.timeOff.isEmpty()) {
        page.column->addCard(centredEmpty(u"No time-off requests"_s, page.holder));
        return;
    }
    for (const TimeOffRequest &request : state.timeOff) {
        const QString status = schedulingTimeOffStatus(request);
        LineIcon icon = LineIcon::hourglass;
        QColor tone = colors.onSurface;
        if (status == u"approved"_s) {
            icon = LineIcon::checkCircle;
            tone = schedulingTertiary(colors);
        } else if (status == u"denied"_s) {
            icon = LineIcon::close;
            tone = colors.error;
        } else if (status == u"cancelled"_s) {
            icon = LineIcon::blocked;
            tone = colors.outline;
        }
        SchedulingCard card = schedulingCard(page.holder, schedulingIcon(icon, tone, nullptr),
                                             schedulingTimeOffTitle(request));
        const QString id = request.id();
        card.frame->setProperty("itemId", id);
        card.texts->addWidget(schedulingLine(schedulingTimeOffLine(request), card.frame));
        if (status == u"pending"_s) {
            // No question and no lock: the holder ignores a press while it saves.
            for (const bool approve : {true, false}) {
                QPushButton *button =
                    makeButton(ButtonKind::text,
                               lineIcon(approve ? LineIcon::check : LineIcon::close,
                                        approve ? schedulingTertiary(colors) : colors.error),
                               QString(), card.frame);
                button->setIconSize(QSize(22, 22));
                button->setToolTip(approve ? u"Approve"_s : u"Deny"_s);
                button->setAccessibleName(button->toolTip());
                connect(button, &QPushButton::clicked, this, [this, id, approve] {
                    runAction(
                        [this, id, approve] {
                            const auto holder = m_container.notifier(schedulingProvider);
                            return approve ? holder->approveTimeOff(id) : holder->denyTimeOff(id);
                        },
                        u"[Scheduling] time off"_s);
                });
                card.row->addWidget(button, 0, Qt::AlignVCenter);
            }
        }
        page.column->addCard(card.frame);
    }
}

void SchedulingScreen::renderTemplates(bool manager)
{
    const SchedulingState state = m_container.read(schedulingProvider);
    const ColorScheme &colors = appliedTheme().colors();
    const SchedulingTabPage &page = m_pages.at(templatesTab);
    if (manager) {
        QPushButton *create =
            makeButton(ButtonKind::filled, lineIcon(LineIcon::plus, colors.onPrimary),
                       u"Create template"_s, page.holder);
        create->setObjectName(u"schedulingHeaderButton"_s);
        create->setEnabled(!state.isSaving);
        connect(create, &QPushButton::clicked, this, [this] {
            m_tasks.start(templateEditor(std::nullopt), u"[Scheduling] create template"_s);
        });
        page.column->addCard(create, Qt::AlignLeft);
    }
    page.column->addCard(
        schedulingLine(u"Build reusable coverage patterns, then assign staff and apply them "
                       "to your roster."_s,
                       page.holder));
    if (state.templates.isEmpty()) {
        page.column->addCard(
            emptyBox(u"Build your first schedule template"_s,
                     u"Save a typical day or week so you can schedule your team faster "
                     "next time."_s,
                     page.holder));
        return;
    }
    for (const ScheduleTemplateRecord &scheduleTemplate : state.templates) {
        const QString &name = scheduleTemplate.name();
        SchedulingCard card = schedulingCard(
            page.holder, schedulingIcon(LineIcon::dateRange, colors.primary, nullptr),
            name.isEmpty() && !scheduleTemplate.named() ? u"—"_s : name);
        const QString id = scheduleTemplate.id().value_or(QString());
        card.frame->setProperty("itemId", id);
        card.texts->addWidget(
            schedulingLine(schedulingTemplateSubtitle(scheduleTemplate), card.frame));
        const bool active = schedulingTemplateActive(scheduleTemplate);
        auto *chips = new QHBoxLayout;
        chips->addWidget(schedulingChip(active ? u"Active"_s : u"Inactive"_s, card.frame));
        chips->addStretch(1);
        card.texts->addLayout(chips);
        for (const QString &line : schedulingTemplateRowLines(scheduleTemplate)) {
            QLabel *rowLine = schedulingLine(line, card.frame);
            rowLine->setObjectName(u"schedulingTemplateRow"_s);
            card.texts->addWidget(rowLine);
        }
        if (manager) {
            auto *actions = new QHBoxLayout;
            actions->setSpacing(8);
            QPushButton *edit =
                makeButton(ButtonKind::outlined, lineIcon(LineIcon::edit, colors.primary),
                           u"Edit"_s, card.frame);
            edit->setEnabled(!state.isSaving);
            connect(edit, &QPushButton::clicked, this, [this, scheduleTemplate] {
                m_tasks.start(templateEditor(scheduleTemplate), u"[Scheduling] edit template"_s);
            });
            QPushButton *duplicate = makeButton(ButtonKind::outlined, u"Duplicate"_s, card.frame);
            duplicate->setEnabled(!state.isSaving);
            connect(duplicate, &QPushButton::clicked, this, [this, id, name] {
                runAction(
                    [this, id, name] {
                        return m_container.notifier(schedulingProvider)
                            ->duplicateTemplate(id, name + u" (Copy)"_s);
                    },
                    u"[Scheduling] duplicate"_s);
            });
            // "&&" draws one "&" rather than a shortcut.
            QPushButton *apply = makeButton(ButtonKind::filled, u"Assign & apply"_s, card.frame);
            apply->setAccessibleName(u"Assign & apply"_s);
            apply->setEnabled(!state.isSaving && active);
            connect(apply, &QPushButton::clicked, this, [this, scheduleTemplate] {
                m_tasks.start(applyTemplate(scheduleTemplate), u"[Scheduling] apply"_s);
            });
            actions->addWidget(edit);
            actions->addWidget(duplicate);
            actions->addWidget(apply);
            actions->addStretch(1);
            card.texts->addLayout(actions);
        }
        page.column->addCard(card.frame);
    }
}

void SchedulingScreen::renderCompliance()
{
    const SchedulingState state = m_container.read(schedulingProvider);
    const ColorScheme &colors = appliedTheme().colors();
    const SchedulingTabPage &page = m_pages.at(complianceTab);
    if (state.violations.isEmpty()) {
        page.column->addCard(centredEmpty(u"No violations"_s, page.holder));
        return;
    }
    for (const LaborViolation &violation : state.violations) {
        const bool resolved = schedulingViolationResolved(violation);
        const QColor tone =
            schedulingViolationSerious(violation) ? colors.error : schedulingTertiary(colors);
        SchedulingCard card = schedulingCard(
            page.holder,
            schedulingIcon(LineIcon::shield, resolved ? colors.onSurface : tone, nullptr),
            schedulingViolationTitle(violation));
        const QString id = violation.id();
        card.frame->setProperty("itemId", id);
        card.frame->setProperty("resolved", resolved);
        if (!resolved) {
            QColor tint = tone;
            tint.setAlphaF(0.08);
            card.frame->setStyleSheet(u"QFrame#schedulingCard { background-color: rgba(%1, %2, %3, "
                                      "%4); border-radius: 12px; }"_s.arg(tint.red())
                                          .arg(tint.green())
                                          .arg(tint.blue())
                                          .arg(tint.alphaF(), 0, 'f', 2));
        }
        card.texts->addWidget(schedulingLine(schedulingViolationLine(violation), card.frame));
        if (resolved) {
            card.row->addWidget(
                schedulingIcon(LineIcon::checkCircle, schedulingTertiary(colors), card.frame), 0,
                Qt::AlignVCenter);
        } else {
            if (!schedulingViolationAcknowledged(violation)) {
                QPushButton *ack = makeButton(ButtonKind::text, u"Ack"_s, card.frame);
                connect(ack, &QPushButton::clicked, this, [this, id] {
                    runAction(
                        [this, id] {
                            return m_container.notifier(schedulingProvider)
                                ->acknowledgeViolation(id);
                        },
                        u"[Scheduling] acknowledge"_s);
                });
                card.row->addWidget(ack, 0, Qt::AlignVCenter);
            }
            QPushButton *resolve = makeButton(ButtonKind::filled, u"Resolve"_s, card.frame);
            connect(resolve, &QPushButton::clicked, this,
                    [this, id] { m_tasks.start(resolveDialog(id), u"[Scheduling] resolve"_s); });
            card.row->addWidget(resolve, 0, Qt::AlignVCenter);
        }
        page.column->addCard(card.frame);
    }
}

void SchedulingScreen::runAction(std::function<QCoro::Task<bool>()> action, const QString &origin)
{
    m_tasks.start(
        [](std::function<QCoro::Task<bool>()> run) -> QCoro::Task<> {
            auto running = run();
            co_await std::move(running);
        }(std::move(action)),
        origin);
}

QCoro::Task<> SchedulingScreen::confirmAction(QString title, QString message,
                                              std::function<QCoro::Task<bool>()> action)
{
    const TaskScope::Token open = m_tasks.token();
    const std::optional<QString> noted = m_container.read(selectedRestaurantIdProvider);
    auto asking = confirm(this, title, message, u"Confirm"_s, u"Back"_s);
    const bool yes = co_await std::move(asking);
    if (!open || !yes || !isVisible() || m_container.read(selectedRestaurantIdProvider) != noted)
        co_return;
    auto running = action();
    co_await std::move(running);
}

QCoro::Task<> SchedulingScreen::resolveDialog(QString violationId)
{
    const TaskScope::Token open = m_tasks.token();
    QPointer<QDialog> dialog = new QDialog(this);
    dialog->setObjectName(u"schedulingResolveDialog"_s);
    dialog->setWindowTitle(u"Resolve Violation"_s);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 20);
    column->addWidget(styledPlainLabel(u"Resolve Violation"_s, u"headlineSmall"_s, dialog));
    column->addWidget(plainLabel(u"Resolution"_s, dialog));
    auto *field = new QLineEdit(dialog);
    field->setObjectName(u"schedulingResolution"_s);
    field->setAccessibleName(u"Resolution"_s);
    column->addWidget(field);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = makeButton(ButtonKind::text, u"Cancel"_s, dialog);
    cancel->setObjectName(u"schedulingResolveCancel"_s);
    QPushButton *resolve = makeButton(ButtonKind::filled, u"Resolve"_s, dialog);
    resolve->setObjectName(u"schedulingResolveConfirm"_s);
    buttons->addWidget(cancel);
    buttons->addWidget(resolve);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(resolve, &QPushButton::clicked, dialog, &QDialog::accept);

    auto showing = showModal(dialog);
    const int result = co_await std::move(showing);
    const QString text = dialog ? field->text().trimmed() : QString();
    if (dialog)
        dialog->deleteLater();
    if (!open || result != QDialog::Accepted || text.isEmpty())
        co_return;
    auto resolving = m_container.notifier(schedulingProvider)->resolveViolation(violationId, text);
    co_await std::move(resolving);
}

QCoro::Task<> SchedulingScreen::openEditor(std::optional<OpenShiftPosting> posting)
{
    const TaskScope::Token open = m_tasks.token();
    ShiftEditorRequest request;
    request.mode = ShiftEditorMode::OpenShift;
    if (posting)
        request.edited = posting->shift();
    auto editing = showShiftEditorDialog(this, m_container, request);
    const ShiftEditorResult result = co_await std::move(editing);
    if (open && result.saved && isVisible())
        load();
}

QCoro::Task<>
SchedulingScreen::templateEditor(std::optional<ScheduleTemplateRecord> scheduleTemplate)
{
    const TaskScope::Token open = m_tasks.token();
    auto editing = showScheduleTemplateDialog(this, m_container, std::move(scheduleTemplate));
    const bool saved = co_await std::move(editing);
    if (open && saved && isVisible())
        load();
}

QCoro::Task<> SchedulingScreen::applyTemplate(ScheduleTemplateRecord scheduleTemplate)
{
    const TaskScope::Token open = m_tasks.token();
    auto applying = showApplyScheduleTemplateDialog(this, m_container, std::move(scheduleTemplate));
    const bool applied = co_await std::move(applying);
    if (!open || !applied || !isVisible())
        co_return;
    load();
    // The applied template's roster shifts belong to the shifts page.
    m_tasks.start(
        [](std::shared_ptr<ShiftsNotifier> shifts) -> QCoro::Task<> {
            co_await shifts->load();
        }(m_container.notifier(shiftsProvider)),
        u"[Scheduling] shifts reload"_s);
    SnackBarOptions options;
    options.duration = snack_duration::standard;
    options.clock = m_container.read(clockProvider);
    SnackBar::show(this, u"Template applied. Assigned shifts are in Team > Shifts."_s,
                   std::move(options));
}

} // namespace kelvra

#include "moc_scheduling_screen.cpp"
