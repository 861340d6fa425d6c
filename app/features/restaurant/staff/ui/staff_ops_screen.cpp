#include "features/restaurant/staff/ui/staff_ops_screen.h"

#include "features/restaurant/common/ui/restaurant_data_gate.h"
#include "features/restaurant/common/ui/restaurant_error_band.h"
#include "features/restaurant/common/ui/restaurant_screen_loads.h"
#include "features/restaurant/staff/state/staff_ops_provider.h"
#include "features/restaurant/staff/state/staff_ops_screen_model.h"
#include "features/restaurant/staff/ui/announcement_editor_dialog.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/theme_applier.h"
#include "ui_common/widgets/card_column.h"

#include <QtCore/QEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// Room below the last announcement, so the floating button never covers it.
constexpr int kStaffOpsFloatingRoom = 80;

QLabel *staffOpsIcon(LineIcon icon, const QColor &colour, qreal ratio)
{
    auto *label = new QLabel;
    label->setObjectName(u"staffOpsCardIcon"_s);
    label->setPixmap(lineIconPixmap(icon, colour, 24, ratio));
    label->setFixedSize(36, 36);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A card: the icon, a bold title over a subtitle, and what trails it. `tint` colours the card.
QFrame *staffOpsCard(const QString &objectName, QLabel *icon, const QString &title,
                     const QString &subtitle, QWidget *trailing, const QColor &tint,
                     QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(objectName);
    card->setProperty("card", true);
    if (tint.isValid())
        card->setStyleSheet(u"QFrame#%1 { background-color: %2; border-radius: 12px; }"_s.arg(
            objectName, tint.name(QColor::HexArgb)));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    icon->setParent(card);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *titleLabel = styledPlainLabel(title, u"titleSmall"_s, card);
    titleLabel->setObjectName(u"staffOpsCardTitle"_s);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    texts->addWidget(titleLabel);
    if (!subtitle.isEmpty()) {
        QLabel *subtitleLabel = plainLabel(subtitle, card);
        subtitleLabel->setObjectName(u"staffOpsCardSubtitle"_s);
        subtitleLabel->setProperty("muted", true);
        texts->addWidget(subtitleLabel);
    }
    row->addLayout(texts, 1);
    if (trailing) {
        trailing->setParent(card);
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    }
    return card;
}

// `text` cut to `lines` lines of `label`'s width with an ellipsis at the end.
void staffOpsElide(QLabel *label, const QString &text, int width, int lines)
{
    const QFontMetrics metrics(label->font());
    QStringList kept;
    QString rest = text.simplified();
    for (int line = 0; line < lines && !rest.isEmpty(); ++line) {
        if (line == lines - 1 || metrics.horizontalAdvance(rest) <= width) {
            kept << metrics.elidedText(rest, Qt::ElideRight, width);
            break;
        }
        // The longest run of words that fits.
        int cut = rest.size();
        while (cut > 0 && metrics.horizontalAdvance(rest.left(cut)) > width) {
            const int space = rest.lastIndexOf(u' ', cut - 1);
            cut = space > 0 ? space : cut - 1;
        }
        cut = qMax(cut, 1);
        kept << rest.left(cut);
        rest = rest.mid(cut).trimmed();
    }
    label->setText(kept.join(u'\n'));
}

QWidget *staffOpsScrollingColumn(QStackedWidget *pages, CardColumn *&column, const QString &name,
                                 int bottomRoom)
{
    QScrollArea *scroll =
        CardColumn::scrolling(pages, column, name, QMargins(16, 12, 16, 16 + bottomRoom));
    pages->addWidget(scroll);
    return scroll;
}

QLabel *staffOpsBadge(const QString &name, const QColor &colour, QWidget *parent)
{
    auto *badge = new QLabel(parent);
    badge->setObjectName(name);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(
        u"QLabel { background-color: %1; color: white; border-radius: 8px; "
        "padding: 0px 6px; font-size: 11px; font-weight: bold; }"_s.arg(colour.name()));
    badge->setMinimumHeight(16);
    badge->hide();
    return badge;
}

QColor staffOpsTint(const QColor &colour)
{
    QColor tint = colour;
    tint.setAlpha(48);
    return tint;
}

} // namespace

StaffOpsScreen::StaffOpsScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"staffOpsScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *bar = new AppBar(this, {.margins = {16, 8, 8, 0}});
    bar->addTitle(u"Staff Ops"_s);
    bar->addStretch(1);
    m_refresh = addRefreshButton(bar, u"staffOpsRefresh"_s);
    m_refreshRing = addRefreshRing(m_refresh, u"staffOpsRefreshing"_s);
    outer->addWidget(bar);

    m_tabBar = new QTabBar(this);
    m_tabBar->setObjectName(u"staffOpsTabs"_s);
    m_tabBar->setDocumentMode(true);
    m_tabBar->setUsesScrollButtons(true);
    m_tabBar->setExpanding(false);
    m_tabBar->setDrawBase(true);
    const QString tabNames[kTabCount] = {u"Certifications"_s, u"Docs Expiring"_s,
                                         u"Announcements"_s, u"Messages"_s, u"Tasks"_s};
    for (const QString &name : tabNames)
        m_tabBar->addTab(name);
    auto *tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(8, 0, 8, 0);
    tabRow->addWidget(m_tabBar, 1);
    outer->addLayout(tabRow);

    m_band = new RestaurantErrorBand(u"staffOps"_s, this);
    outer->addWidget(m_band);

    m_tabPages = new QStackedWidget;
    m_tabPages->setObjectName(u"staffOpsPages"_s);
    const QString pageNames[kTabCount] = {u"staffOpsCertifications"_s, u"staffOpsDocuments"_s,
                                          u"staffOpsAnnouncements"_s, u"staffOpsMessages"_s,
                                          u"staffOpsTasks"_s};
    const QString emptyTexts[kTabCount] = {u"No certifications"_s, u"No documents expiring soon"_s,
                                           u"No announcements"_s, u"Inbox empty"_s, u"No tasks"_s};
    for (int at = 0; at < kTabCount; ++at) {
        TabPage &tab = m_tabs[at];
        tab.pages = new QStackedWidget;
        tab.empty = styledPlainLabel(emptyTexts[at], u"titleMedium"_s, tab.pages);
        tab.empty->setObjectName(pageNames[at] + u"Empty"_s);
        tab.empty->setAlignment(Qt::AlignCenter);
        tab.empty->setProperty("muted", true);
        tab.pages->addWidget(tab.empty);
        const bool floating = at == static_cast<int>(Tab::announcements);
        tab.list = staffOpsScrollingColumn(tab.pages, tab.column, pageNames[at] + u"List"_s,
                                           floating ? kStaffOpsFloatingRoom : 0);
        if (floating) {
            m_announcementsHolder = new QWidget;
            auto *holderColumn = new QVBoxLayout(m_announcementsHolder);
            holderColumn->setContentsMargins(0, 0, 0, 0);
            holderColumn->addWidget(tab.pages);
            m_newAnnouncement =
                makeButton(ButtonKind::filled, lineIcon(LineIcon::plus, colors.onPrimary),
                           u"New Announcement"_s, m_announcementsHolder);
            m_newAnnouncement->setObjectName(u"staffOpsNewAnnouncement"_s);
            m_newAnnouncement->setMinimumHeight(48);
            m_newAnnouncement->raise();
            m_announcementsHolder->installEventFilter(this);
            m_tabPages->addWidget(m_announcementsHolder);
        } else {
            m_tabPages->addWidget(tab.pages);
        }
    }
    page(Tab::certifications).badge =
        staffOpsBadge(u"staffOpsExpiringBadge"_s, colors.error, m_tabBar);
    page(Tab::messages).badge = staffOpsBadge(u"staffOpsUnreadBadge"_s, colors.primary, m_tabBar);
    m_tabBar->setTabButton(static_cast<int>(Tab::certifications), QTabBar::RightSide,
                           page(Tab::certifications).badge);
    m_tabBar->setTabButton(static_cast<int>(Tab::messages), QTabBar::RightSide,
                           page(Tab::messages).badge);

    m_gate = new RestaurantDataGate(
        false, false, [this] { load(); }, m_tabPages, this);
    outer->addWidget(m_gate, 1);

    connect(m_tabBar, &QTabBar::currentChanged, m_tabPages, &QStackedWidget::setCurrentIndex);
    connect(m_refresh, &QToolButton::clicked, this, &StaffOpsScreen::load);
    connect(m_band->closeButton(), &QToolButton::clicked, this,
            [this] { m_container.notifier(staffOpsProvider)->clearError(); });
    connect(m_newAnnouncement, &QPushButton::clicked, this,
            [this] { m_tasks.start(openEditor(), u"[Staff ops] new announcement"_s); });

    m_stateWatch = m_container.listen(
        staffOpsProvider, [this](const StaffOpsState *, const StaffOpsState &) { render(); });
    // A new restaurant brings a new holder: it loads after the frame that shows it.
    m_restaurantWatch = reloadOnRestaurantChange(m_container, this, [this] { load(); });
    render();
    // After the first frame.
    loadSoon(this, WhenHidden::skip, [this] { load(); });
}

StaffOpsScreen::~StaffOpsScreen()
{
    m_tasks.end();
}

void StaffOpsScreen::showTab(Tab tab)
{
    m_tabBar->setCurrentIndex(static_cast<int>(tab));
}

QLabel *StaffOpsScreen::badge(Tab tab) const
{
    return page(tab).badge;
}

QLabel *StaffOpsScreen::emptyLabel(Tab tab) const
{
    return page(tab).empty;
}

QList<QFrame *> StaffOpsScreen::cards(Tab tab) const
{
    return page(tab).column->cards();
}

void StaffOpsScreen::load()
{
    m_tasks.start(
        [](std::shared_ptr<StaffOpsNotifier> holder) -> QCoro::Task<> {
            co_await holder->load();
        }(m_container.notifier(staffOpsProvider)),
        u"[Staff ops] load"_s);
}

bool StaffOpsScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_announcementsHolder &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        placeNewAnnouncement();
    return QWidget::eventFilter(watched, event);
}

void StaffOpsScreen::placeNewAnnouncement()
{
    m_newAnnouncement->adjustSize();
    const QSize size = m_newAnnouncement->sizeHint().expandedTo(QSize(0, 48));
    m_newAnnouncement->setGeometry(m_announcementsHolder->width() - size.width() - 16,
                                   m_announcementsHolder->height() - size.height() - 16,
                                   size.width(), size.height());
    m_newAnnouncement->raise();
}

void StaffOpsScreen::runAction(QCoro::Task<bool> action, const QString &origin)
{
    m_tasks.start([](QCoro::Task<bool> running) -> QCoro::Task<> { co_await std::move(running); }(
                                                    std::move(action)),
                  origin);
}

QCoro::Task<> StaffOpsScreen::openEditor()
{
    auto showing = showAnnouncementEditorDialog(this, m_container);
    co_await std::move(showing);
}

void StaffOpsScreen::render()
{
    const StaffOpsState state = m_container.read(staffOpsProvider);

    m_band->showError(state.error);

    showRefreshing(m_refresh, m_refreshRing, state.isLoading);

    QLabel *expiring = badge(Tab::certifications);
    expiring->setText(QString::number(state.expiringCerts.size()));
    expiring->setVisible(!state.expiringCerts.isEmpty());
    QLabel *unread = badge(Tab::messages);
    unread->setText(QString::number(state.unreadCount));
    unread->setVisible(state.unreadCount > 0);

    m_gate->setFlags(state.isLoading, state.hasLoaded);
    renderCertifications(state);
    renderDocuments(state);
    renderAnnouncements(state);
    renderMessages(state);
    renderTasks(state);
}

void StaffOpsScreen::renderCertifications(const StaffOpsState &state)
{
    auto shown = std::pair{state.certifications, state.expiringCerts};
    if (m_shownCertifications == shown)
        return;
    m_shownCertifications = std::move(shown);
    TabPage &tab = page(Tab::certifications);
    tab.column->clear();
    const ColorScheme &colors = appliedTheme().colors();
    for (const StaffCertification &certification : state.certifications) {
        const StaffOpsCertificationCard facts =
            staffOpsCertificationCard(certification, state.expiringCerts);
        QLabel *icon =
            facts.verified
                ? staffOpsIcon(LineIcon::verifiedShield, colors.primary, devicePixelRatioF())
                : staffOpsIcon(LineIcon::badge, colors.onSurfaceVariant, devicePixelRatioF());
        QFrame *card =
            staffOpsCard(u"staffOpsCertificationCard"_s, icon, facts.title, facts.subtitle, nullptr,
                         facts.expiring ? staffOpsTint(colors.error) : QColor(), tab.list);
        card->setProperty("expiring", facts.expiring);
        tab.column->addCard(card);
    }
    tab.pages->setCurrentWidget(state.certifications.isEmpty() ? static_cast<QWidget *>(tab.empty)
                                                               : tab.list);
}

void StaffOpsScreen::renderDocuments(const StaffOpsState &state)
{
    if (m_shownDocuments == state.documents)
        return;
    m_shownDocuments = state.documents;
    TabPage &tab = page(Tab::documents);
    tab.column->clear();
    const ColorScheme &colors = appliedTheme().colors();
    for (const StaffDocument &document : state.documents) {
        const StaffOpsDocumentCard facts = staffOpsDocumentCard(document);
        QFrame *card =
            staffOpsCard(u"staffOpsDocumentCard"_s,
                         staffOpsIcon(LineIcon::note, colors.onSurfaceVariant, devicePixelRatioF()),
                         facts.title, facts.subtitle, nullptr, QColor(), tab.list);
        tab.column->addCard(card);
    }
    tab.pages->setCurrentWidget(state.documents.isEmpty() ? static_cast<QWidget *>(tab.empty)
                                                          : tab.list);
}

void StaffOpsScreen::renderAnnouncements(const StaffOpsState &state)
{
    if (m_shownAnnouncements == state.announcements)
        return;
    m_shownAnnouncements = state.announcements;
    TabPage &tab = page(Tab::announcements);
    tab.column->clear();
    const ColorScheme &colors = appliedTheme().colors();
    for (const StaffAnnouncement &announcement : state.announcements) {
        const StaffOpsAnnouncementCard facts = staffOpsAnnouncementCard(announcement);
        QWidget *trailing = nullptr;
        if (facts.acknowledged) {
            QLabel *mark = staffOpsIcon(LineIcon::check, colors.primary, devicePixelRatioF());
            mark->setObjectName(u"staffOpsAcknowledged"_s);
            mark->setToolTip(u"Acknowledged"_s);
            trailing = mark;
        } else {
            QPushButton *acknowledge = makeButton(ButtonKind::text, u"Acknowledge"_s);
            acknowledge->setObjectName(u"staffOpsAcknowledge"_s);
            connect(acknowledge, &QPushButton::clicked, this, [this, id = facts.id] {
                runAction(m_container.notifier(staffOpsProvider)->acknowledge(id),
                          u"[Staff ops] acknowledge"_s);
            });
            trailing = acknowledge;
        }
        QLabel *icon =
            facts.pinned
                ? staffOpsIcon(LineIcon::place, colors.primary, devicePixelRatioF())
                : staffOpsIcon(LineIcon::campaign, colors.onSurfaceVariant, devicePixelRatioF());
        const QColor pinnedTint = colors.primaryContainer.isValid() ? colors.primaryContainer
                                                                    : staffOpsTint(colors.primary);
        QFrame *card = staffOpsCard(u"staffOpsAnnouncementCard"_s, icon, facts.title, QString(),
                                    trailing, facts.pinned ? pinnedTint : QColor(), tab.list);
        card->setProperty("pinned", facts.pinned);
        // The content in at most two lines, cut with an ellipsis.
        QLabel *content = plainLabel(QString(), card);
        content->setObjectName(u"staffOpsCardSubtitle"_s);
        content->setProperty("muted", true);
        staffOpsElide(content, facts.content, 420, 2);
        auto *texts = qobject_cast<QVBoxLayout *>(
            qobject_cast<QHBoxLayout *>(card->layout())->itemAt(1)->layout());
        texts->addWidget(content);
        tab.column->addCard(card);
    }
    tab.pages->setCurrentWidget(state.announcements.isEmpty() ? static_cast<QWidget *>(tab.empty)
                                                              : tab.list);
}

void StaffOpsScreen::renderMessages(const StaffOpsState &state)
{
    if (m_shownMessages == state.messages)
        return;
    m_shownMessages = state.messages;
    TabPage &tab = page(Tab::messages);
    tab.column->clear();
    const ColorScheme &colors = appliedTheme().colors();
    for (const StaffMessage &message : state.messages) {
        const StaffOpsMessageCard facts = staffOpsMessageCard(message);
        QLabel *icon =
            facts.read
                ? staffOpsIcon(LineIcon::mailCheck, colors.onSurfaceVariant, devicePixelRatioF())
                : staffOpsIcon(LineIcon::envelope, colors.primary, devicePixelRatioF());
        QFrame *card = staffOpsCard(u"staffOpsMessageCard"_s, icon, facts.title, QString(), nullptr,
                                    QColor(), tab.list);
        card->setProperty("unread", !facts.read);
        auto *title = card->findChild<QLabel *>(u"staffOpsCardTitle"_s);
        QFont weight = title->font();
        weight.setBold(!facts.read);
        title->setFont(weight);
        QLabel *subtitle = plainLabel(QString(), card);
        subtitle->setObjectName(u"staffOpsCardSubtitle"_s);
        subtitle->setProperty("muted", true);
        staffOpsElide(subtitle, facts.subtitle, 480, 1);
        auto *texts = qobject_cast<QVBoxLayout *>(
            qobject_cast<QHBoxLayout *>(card->layout())->itemAt(1)->layout());
        texts->addWidget(subtitle);
        tab.column->addCard(card);
    }
    tab.pages->setCurrentWidget(state.messages.isEmpty() ? static_cast<QWidget *>(tab.empty)
                                                         : tab.list);
}

void StaffOpsScreen::renderTasks(const StaffOpsState &state)
{
    if (m_shownTasks == state.tasks)
        return;
    m_shownTasks = state.tasks;
    TabPage &tab = page(Tab::tasks);
    tab.column->clear();
    const ColorScheme &colors = appliedTheme().colors();
    for (const StaffTask &task : state.tasks) {
        const StaffOpsTaskCard facts = staffOpsTaskCard(task);
        QWidget *trailing = nullptr;
        if (!facts.done) {
            trailing = new QWidget;
            auto *buttons = new QHBoxLayout(trailing);
            buttons->setContentsMargins(0, 0, 0, 0);
            buttons->setSpacing(4);
            if (facts.startable) {
                auto *start = new QToolButton(trailing);
                start->setObjectName(u"staffOpsTaskStart"_s);
                start->setIcon(lineIcon(LineIcon::play, colors.primary));
                start->setToolTip(u"Start"_s);
                start->setAutoRaise(true);
                connect(start, &QToolButton::clicked, this, [this, id = facts.id] {
                    runAction(m_container.notifier(staffOpsProvider)->startTask(id),
                              u"[Staff ops] start task"_s);
                });
                buttons->addWidget(start);
            }
            auto *complete = new QToolButton(trailing);
            complete->setObjectName(u"staffOpsTaskComplete"_s);
            complete->setIcon(lineIcon(LineIcon::check, colors.primary));
            complete->setToolTip(u"Complete"_s);
            complete->setAutoRaise(true);
            connect(complete, &QToolButton::clicked, this, [this, id = facts.id] {
                runAction(m_container.notifier(staffOpsProvider)->completeTask(id),
                          u"[Staff ops] complete task"_s);
            });
            buttons->addWidget(complete);
        }
        const QColor doneColour = colors.tertiary.isValid() ? colors.tertiary : colors.secondary;
        QLabel *icon =
            facts.done
                ? staffOpsIcon(LineIcon::checkCircle, doneColour, devicePixelRatioF())
                : staffOpsIcon(LineIcon::assignment, colors.onSurfaceVariant, devicePixelRatioF());
        QFrame *card = staffOpsCard(u"staffOpsTaskCard"_s, icon, facts.title, facts.subtitle,
                                    trailing, QColor(), tab.list);
        card->setProperty("done", facts.done);
        if (facts.done) {
            auto *title = card->findChild<QLabel *>(u"staffOpsCardTitle"_s);
            QFont struck = title->font();
            struck.setStrikeOut(true);
            title->setFont(struck);
        }
        tab.column->addCard(card);
    }
    tab.pages->setCurrentWidget(state.tasks.isEmpty() ? static_cast<QWidget *>(tab.empty)
                                                      : tab.list);
}

} // namespace kelvra

#include "moc_staff_ops_screen.cpp"
