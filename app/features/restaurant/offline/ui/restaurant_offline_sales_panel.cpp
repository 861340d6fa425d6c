#include "features/restaurant/offline/ui/restaurant_offline_sales_panel.h"

#include "features/restaurant/common/state/restaurant_offline_sales_provider.h"
#include "features/restaurant/common/ui/menu_dialog_parts.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/plain_label.h"
#include "ui_common/shell/sync_view_style.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtGui/QAccessible>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kRestaurantOfflinePanelIconSize = 24;
constexpr int kRestaurantOfflinePanelMargin = 24;
// Room the dialog leaves around itself inside its window.
constexpr int kRestaurantOfflinePanelWindowGap = 32;

namespace views = restaurant_offline_views;

QLabel *restaurantOfflineSelectable(QWidget *parent, const QString &objectName)
{
    QLabel *label = plainLabel(QString(), parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

} // namespace

void announceRestaurantOfflineChange(QWidget *widget, const QString &text)
{
    if (!widget || widget->accessibleName() == text)
        return;
    widget->setAccessibleName(text);
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

RestaurantOfflineSalesPanel::RestaurantOfflineSalesPanel(ProviderContainer &container,
                                                         QWidget *parent)
    : QDialog(parent)
    , m_container(container)
    , m_themeRedraw(this, [this] { present(); })
{
    setObjectName(u"restaurantOfflineSalesPanel"_s);
    setWindowTitle(views::panelTitle());
    m_controller = std::make_unique<RestaurantOfflinePanelController>(
        container.read(restaurantOfflinePanelCallsProvider),
        [&container](bool forced) { sync_view::setForcedOffline(container, forced); });
    m_controller->setOnChanged([this] { present(); });

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, kRestaurantOfflinePanelMargin, 0, 16);
    outer->setSpacing(12);
    QLabel *title = plainLabel(views::panelTitle(), this);
    title->setObjectName(u"restaurantOfflinePanelTitle"_s);
    title->setProperty("textStyle", u"headlineSmall"_s);
    title->setWordWrap(true);
    title->setContentsMargins(kRestaurantOfflinePanelMargin, 0, kRestaurantOfflinePanelMargin, 0);
    outer->addWidget(title);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"restaurantOfflinePanelScroll"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setObjectName(u"restaurantOfflinePanelContent"_s);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kRestaurantOfflinePanelMargin, 0, kRestaurantOfflinePanelMargin, 0);
    column->setSpacing(12);

    // 1. Readiness: icon, title and what stands behind it.
    m_readinessLine = new QWidget(content);
    m_readinessLine->setObjectName(u"restaurantOfflineReadiness"_s);
    auto *readinessRow = new QHBoxLayout(m_readinessLine);
    readinessRow->setContentsMargins(0, 0, 0, 0);
    readinessRow->setSpacing(12);
    m_readinessIcon = new QLabel(m_readinessLine);
    m_readinessIcon->setObjectName(u"restaurantOfflineReadinessIcon"_s);
    readinessRow->addWidget(m_readinessIcon, 0, Qt::AlignTop);
    auto *readinessTexts = new QVBoxLayout;
    readinessTexts->setSpacing(2);
    m_readinessTitle = plainLabel(QString(), m_readinessLine);
    m_readinessTitle->setObjectName(u"restaurantOfflineReadinessTitle"_s);
    m_readinessTitle->setProperty("textStyle", u"titleMedium"_s);
    readinessTexts->addWidget(m_readinessTitle);
    m_readinessSubtitle = plainLabel(QString(), m_readinessLine);
    m_readinessSubtitle->setObjectName(u"restaurantOfflineReadinessSubtitle"_s);
    m_readinessSubtitle->setProperty("textStyle", u"bodySmall"_s);
    m_readinessSubtitle->setProperty("muted", true);
    m_readinessSubtitle->setWordWrap(true);
    readinessTexts->addWidget(m_readinessSubtitle);
    readinessRow->addLayout(readinessTexts, 1);
    column->addWidget(m_readinessLine);

    // 2. The fixed explanation.
    m_explanation = plainLabel(views::explanation(), content);
    m_explanation->setObjectName(u"restaurantOfflineExplanation"_s);
    m_explanation->setProperty("textStyle", u"bodyMedium"_s);
    m_explanation->setWordWrap(true);
    column->addWidget(m_explanation);

    // 3. The outcome of the last action.
    m_message = restaurantOfflineSelectable(content, u"restaurantOfflineMessage"_s);
    m_message->hide();
    column->addWidget(m_message);

    // 4. The actions, wrapping on a narrow window.
    auto *actions = new QWidget(content);
    actions->setObjectName(u"restaurantOfflineActions"_s);
    auto *flow = new MenuDialogFlowLayout(actions, 8);
    m_refresh = makeButton(ButtonKind::outlined, u"Refresh offline data"_s, actions);
    m_refresh->setObjectName(u"restaurantOfflineRefresh"_s);
    m_sync = makeButton(ButtonKind::filled, u"Synchronize now"_s, actions);
    m_sync->setObjectName(u"restaurantOfflineSync"_s);
    m_workOffline = makeButton(ButtonKind::outlined, u"Work offline"_s, actions);
    m_workOffline->setObjectName(u"restaurantOfflineWorkOffline"_s);
    m_reconnect = makeButton(ButtonKind::outlined, u"Reconnect"_s, actions);
    m_reconnect->setObjectName(u"restaurantOfflineReconnect"_s);
    for (QPushButton *button : {m_refresh, m_sync, m_workOffline, m_reconnect}) {
        button->setAutoDefault(false);
        flow->addWidget(button);
    }
    column->addWidget(actions);

    // 5. The journal.
    m_journal = new QWidget(content);
    m_journal->setObjectName(u"restaurantOfflineJournal"_s);
    m_journalColumn = new QVBoxLayout(m_journal);
    m_journalColumn->setContentsMargins(0, 4, 0, 0);
    m_journalColumn->setSpacing(8);
    column->addWidget(m_journal);
    column->addStretch(1);
    m_scroll->setWidget(content);
    outer->addWidget(m_scroll, 1);

    // 6. Close.
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(kRestaurantOfflinePanelMargin, 0, kRestaurantOfflinePanelMargin, 0);
    buttons->addStretch(1);
    m_close = makeButton(ButtonKind::text, u"Close"_s, this);
    m_close->setObjectName(u"restaurantOfflineClose"_s);
    m_close->setAutoDefault(false);
    buttons->addWidget(m_close);
    outer->addLayout(buttons);

    RestaurantOfflinePanelController *controller = m_controller.get();
    connect(m_refresh, &QPushButton::clicked, this,
            [this, controller] { start(controller->refreshOfflineData(), u"refresh"_s); });
    connect(m_sync, &QPushButton::clicked, this,
            [this, controller] { start(controller->synchronizeNow(), u"sync"_s); });
    connect(m_workOffline, &QPushButton::clicked, this,
            [this, controller] { start(controller->workOffline(), u"work offline"_s); });
    connect(m_reconnect, &QPushButton::clicked, this,
            [this, controller] { start(controller->reconnect(), u"reconnect"_s); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    m_views = m_container.listen(
        restaurantOfflineViewsProvider,
        [this](const RestaurantOfflineViews *, const RestaurantOfflineViews &) { present(); });
    present();
}

RestaurantOfflineSalesPanel::~RestaurantOfflineSalesPanel()
{
    m_views.close();
    m_controller->close();
    m_controller->setOnChanged(nullptr);
}

QStringList RestaurantOfflineSalesPanel::cardTitles() const
{
    QStringList titles;
    for (const QLabel *label : m_cardTitles)
        titles << label->text();
    return titles;
}

void RestaurantOfflineSalesPanel::done(int result)
{
    // What a running action leaves behind is no longer shown.
    m_controller->close();
    QDialog::done(result);
}

void RestaurantOfflineSalesPanel::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    m_themeRedraw.changed(event);
}

void RestaurantOfflineSalesPanel::start(QCoro::Task<> task, const QString &what)
{
    m_tasks.start(std::move(task), u"[RestaurantOfflinePanel] "_s + what);
}

void RestaurantOfflineSalesPanel::present()
{
    m_themeRedraw.drawn();
    const RestaurantOfflineViews current = currentRestaurantOfflineViews(m_container);
    const RestaurantOfflinePanelState &state = m_controller->state();
    const ColorScheme &colors = appliedTheme().colors();
    const bool ready = current.readiness.isReady();

    sync_view::setIcon(m_readinessIcon, ready ? LineIcon::offlinePin : LineIcon::info,
                       ready ? colors.primary : colors.onSurfaceVariant,
                       kRestaurantOfflinePanelIconSize);
    const QString title = views::readinessTitle(current.readiness);
    const QString subtitle = views::readinessSubtitle(current.readiness);
    m_readinessTitle->setText(title);
    m_readinessSubtitle->setText(subtitle);
    m_readinessSubtitle->setVisible(!subtitle.isEmpty());
    announceRestaurantOfflineChange(m_readinessLine,
                                    subtitle.isEmpty() ? title : title + u'\n' + subtitle);

    m_message->setVisible(state.message.has_value());
    m_message->setText(state.message.value_or(QString()));
    if (m_message->property("error").toBool() != state.messageIsError)
        setStyleProperty(m_message, "error", state.messageIsError);
    if (state.message)
        announceRestaurantOfflineChange(m_message, *state.message);

    const views::PanelActions actions =
        views::panelActions(state.busy, current.online, current.readiness);
    m_refresh->setEnabled(actions.refreshEnabled);
    m_sync->setEnabled(actions.syncEnabled);
    m_workOffline->setVisible(actions.showWorkOffline);
    m_reconnect->setVisible(!actions.showWorkOffline);
    m_workOffline->setEnabled(actions.switchEnabled);
    m_reconnect->setEnabled(actions.switchEnabled);
    m_close->setEnabled(actions.closeEnabled);

    if (!m_shownJobs || *m_shownJobs != current.jobs) {
        m_shownJobs = current.jobs;
        presentJournal();
    }
    for (QPushButton *retry : std::as_const(m_retries))
        retry->setEnabled(actions.retryEnabled);
}

void RestaurantOfflineSalesPanel::presentJournal()
{
    // A clicked button may be among them: they go once its signal is done.
    while (QLayoutItem *item = m_journalColumn->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_journalProgress = nullptr;
    m_journalFailure = nullptr;
    m_reload = nullptr;
    m_journalEmpty = nullptr;
    m_cardTitles.clear();
    m_retries.clear();

    const AsyncValue<QList<RestaurantOfflineJournalEntry>> &jobs = *m_shownJobs;
    switch (views::journalLoad(jobs)) {
    case views::JournalLoad::loading: {
        m_journalProgress = new QProgressBar(m_journal);
        m_journalProgress->setObjectName(u"restaurantOfflineJournalProgress"_s);
        m_journalProgress->setRange(0, 0);
        m_journalProgress->setTextVisible(false);
        m_journalProgress->setMaximumHeight(4);
        m_journalColumn->addWidget(m_journalProgress);
        return;
    }
    case views::JournalLoad::failed: {
        m_journalFailure =
            restaurantOfflineSelectable(m_journal, u"restaurantOfflineJournalError"_s);
        m_journalFailure->setProperty("error", true);
        m_journalFailure->setText(views::journalFailureText(
            RestaurantOfflinePanelController::failureSentence(jobs.error())));
        m_journalColumn->addWidget(m_journalFailure);
        m_reload = makeButton(ButtonKind::outlined, u"Reload offline sales"_s, m_journal);
        m_reload->setObjectName(u"restaurantOfflineReload"_s);
        m_reload->setAutoDefault(false);
        connect(m_reload, &QPushButton::clicked, this,
                [this] { m_container.invalidate(restaurantOfflineJobsProvider); });
        m_journalColumn->addWidget(m_reload, 0, Qt::AlignLeft);
        return;
    }
    case views::JournalLoad::loaded:
        break;
    }
    const QList<RestaurantOfflineJournalEntry> &records = *jobs.valueOrNull();
    if (records.isEmpty()) {
        m_journalEmpty = plainLabel(views::emptyJournalText(), m_journal);
        m_journalEmpty->setObjectName(u"restaurantOfflineJournalEmpty"_s);
        m_journalEmpty->setProperty("muted", true);
        m_journalColumn->addWidget(m_journalEmpty);
        return;
    }
    RestaurantOfflinePanelController *controller = m_controller.get();
    for (const RestaurantOfflineJournalEntry &record : records) {
        const QString orderId = views::recordOrderId(record);
        auto *card = new QFrame(m_journal);
        card->setObjectName(u"restaurantOfflineSale-"_s + orderId);
        card->setProperty("card", true);
        auto *cardColumn = new QVBoxLayout(card);
        cardColumn->setContentsMargins(16, 12, 16, 12);
        cardColumn->setSpacing(6);
        QLabel *title = plainLabel(views::recordTitle(record), card);
        title->setProperty("textStyle", u"titleSmall"_s);
        title->setWordWrap(true);
        cardColumn->addWidget(title);
        m_cardTitles << title;
        if (const std::optional<QString> message = views::recordMessage(record)) {
            QLabel *text = restaurantOfflineSelectable(card, u"restaurantOfflineSaleMessage"_s);
            text->setProperty("textStyle", u"bodySmall"_s);
            text->setText(*message);
            cardColumn->addWidget(text);
        }
        if (views::recordOffersRetry(record)) {
            QPushButton *retry = makeButton(ButtonKind::text, u"Retry same sale safely"_s, card);
            retry->setObjectName(u"restaurantOfflineRetry-"_s + orderId);
            retry->setAutoDefault(false);
            connect(retry, &QPushButton::clicked, this, [this, controller, orderId] {
                start(controller->retrySale(orderId), u"retry"_s);
            });
            cardColumn->addWidget(retry, 0, Qt::AlignLeft);
            m_retries.insert(orderId, retry);
        }
        m_journalColumn->addWidget(card);
    }
}

QCoro::Task<> showRestaurantOfflineSalesPanel(QWidget *parent, ProviderContainer &container)
{
    QWidget *host = parent ? parent->window() : nullptr;
    QPointer<RestaurantOfflineSalesPanel> panel = new RestaurantOfflineSalesPanel(container, host);
    panel->setAttribute(Qt::WA_DeleteOnClose, false);
    if (host) {
        const int width = qMin(RestaurantOfflineSalesPanel::kPreferredWidth,
                               host->width() - kRestaurantOfflinePanelWindowGap);
        const int height = qMin(panel->sizeHint().height() + 120,
                                host->height() - kRestaurantOfflinePanelWindowGap);
        panel->resize(qMax(280, width), qMax(240, height));
    }
    co_await showModal(panel.data());
    if (panel)
        delete panel.data();
}

} // namespace kelvra

#include "moc_restaurant_offline_sales_panel.cpp"
