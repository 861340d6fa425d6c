#include "features/inventory/ui/batch_expiration_screen.h"

#include "data/api/failure_sentence.h"
#include "features/inventory/state/inventory_batch_provider.h"
#include "features/inventory/ui/inventory_batch_rows.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/keyed_host.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/pull_to_refresh.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const int kExpiryWindows[] = {7, 14, 30, 60, 90};

QString windowText(int days)
{
    return u"Within "_s + QString::number(days) + u" days"_s;
}

std::pair<QColor, QColor> badgeColours(ExpiryBadgeTone tone)
{
    const ColorScheme &colors = appliedTheme().colors();
    switch (tone) {
    case ExpiryBadgeTone::error: {
        QColor back = colors.error;
        back.setAlphaF(0.16);
        return {back, colors.error};
    }
    case ExpiryBadgeTone::warning:
        return {QColor(0xFF, 0xE0, 0xB2), QColor(0xE6, 0x51, 0x00)};
    case ExpiryBadgeTone::secondary:
        return {colors.secondaryContainer, colors.onSecondaryContainer};
    case ExpiryBadgeTone::neutral:
        break;
    }
    return {colors.surfaceContainerHighest, colors.onSurfaceVariant};
}

class ExpiringBatchDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return QSize(option.rect.width(), 60);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const ColorScheme &colors = appliedTheme().colors();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect r = option.rect.adjusted(16, 6, -16, -6);
        QFont title = appliedTheme().font(TextStyleRole::bodyLarge);
        title.setBold(true);
        painter->setFont(title);
        painter->setPen(colors.onSurface);
        const QString titleText = index.data().toString();
        const int chevron = 24;
        int x = r.left();
        const QString badge = index.data(ExpiringBatchesModel::badgeRole).toString();
        const int titleWidth = std::min(painter->fontMetrics().horizontalAdvance(titleText) + 4,
                                        r.width() - chevron - (badge.isEmpty() ? 0 : 100));
        painter->drawText(QRect(x, r.top(), titleWidth, r.height() / 2),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(titleText, Qt::ElideRight, titleWidth));
        x += titleWidth + 8;
        if (!badge.isEmpty()) {
            const auto [back, fore] =
                badgeColours(ExpiryBadgeTone(index.data(ExpiringBatchesModel::toneRole).toInt()));
            QFont small = appliedTheme().font(TextStyleRole::bodySmall);
            painter->setFont(small);
            const int width = painter->fontMetrics().horizontalAdvance(badge) + 16;
            const QRect pill(x, r.top() + 4, width, r.height() / 2 - 6);
            painter->setPen(Qt::NoPen);
            painter->setBrush(back);
            painter->drawRoundedRect(pill, 8, 8);
            painter->setPen(fore);
            painter->drawText(pill, Qt::AlignCenter, badge);
        }
        painter->setFont(appliedTheme().font(TextStyleRole::bodySmall));
        painter->setPen(colors.onSurfaceVariant);
        const QRect subtitle(r.left(), r.top() + r.height() / 2, r.width() - chevron,
                             r.height() / 2);
        painter->drawText(subtitle, Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(
                              index.data(ExpiringBatchesModel::subtitleRole).toString(),
                              Qt::ElideRight, subtitle.width()));
        paintLineIcon(*painter, QRectF(r.right() - 20, r.center().y() - 10, 20, 20),
                      LineIcon::chevronRight, colors.onSurfaceVariant);
        painter->setPen(colors.outlineVariant);
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
};

} // namespace

ExpiringBatchesModel::ExpiringBatchesModel(bool showsBadge, QObject *parent)
    : QAbstractListModel(parent)
    , m_showsBadge(showsBadge)
{}

void ExpiringBatchesModel::present(QList<InventoryBatch> batches)
{
    beginResetModel();
    m_batches = std::move(batches);
    m_badges.clear();
    if (m_showsBadge) {
        m_badges.reserve(m_batches.size());
        for (const InventoryBatch &batch : std::as_const(m_batches))
            m_badges.append(expiryBadgeOf(batch));
    }
    endResetModel();
}

int ExpiringBatchesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_batches.size());
}

QVariant ExpiringBatchesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_batches.size())
        return {};
    const InventoryBatch &batch = m_batches[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return expiringBatchTitle(batch);
    case subtitleRole:
        return expiringBatchSubtitle(batch);
    case badgeRole:
        return m_showsBadge ? m_badges[index.row()].text : QString();
    case toneRole:
        return m_showsBadge ? int(m_badges[index.row()].tone) : int(ExpiryBadgeTone::neutral);
    case idRole:
        return batch.id();
    default:
        return {};
    }
}

BatchExpirationList::BatchExpirationList(ProviderContainer &container, const Entry &entry,
                                         QString emptyTitle, QString emptyText, bool expired,
                                         std::function<void(const QString &)> open, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_entry(&entry)
    , m_open(std::move(open))
{
    setObjectName(u"batchExpirationList"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_body = new QStackedWidget(this);
    m_loading = new QWidget(m_body);
    auto *loadingColumn = new QVBoxLayout(m_loading);
    loadingColumn->addWidget(new ProgressRing(32, 3.0, QColor(), m_loading), 0, Qt::AlignCenter);
    m_body->addWidget(m_loading);

    m_failure = new QWidget(m_body);
    auto *failureColumn = new QVBoxLayout(m_failure);
    failureColumn->addStretch();
    auto *errorIcon = new QLabel(m_failure);
    errorIcon->setPixmap(lineIconPixmap(LineIcon::error, colors.error, 40, devicePixelRatioF()));
    failureColumn->addWidget(errorIcon, 0, Qt::AlignCenter);
    m_message = plainLabel(QString(), m_failure);
    m_message->setObjectName(u"expirationMessage"_s);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    failureColumn->addWidget(m_message);
    m_retry = makeButton(ButtonKind::filled, u"Retry"_s, m_failure);
    m_retry->setObjectName(u"expirationRetry"_s);
    connect(m_retry, &QPushButton::clicked, this, &BatchExpirationList::refresh);
    failureColumn->addWidget(m_retry, 0, Qt::AlignCenter);
    failureColumn->addStretch();
    m_body->addWidget(m_failure);

    auto *emptyScroll = new QScrollArea(m_body);
    emptyScroll->setWidgetResizable(true);
    emptyScroll->setFrameShape(QFrame::NoFrame);
    m_empty = new QWidget(emptyScroll);
    auto *emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->addSpacing(80);
    auto *emptyIcon = new QLabel(m_empty);
    emptyIcon->setPixmap(lineIconPixmap(expired ? LineIcon::checkCircle : LineIcon::dateRange,
                                        colors.onSurfaceVariant, 48, devicePixelRatioF()));
    emptyColumn->addWidget(emptyIcon, 0, Qt::AlignHCenter);
    m_emptyTitle = styledPlainLabel(emptyTitle, u"titleMedium"_s, m_empty);
    m_emptyTitle->setObjectName(u"expirationEmptyTitle"_s);
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(m_emptyTitle);
    m_emptyText = styledPlainLabel(emptyText, u"bodySmall"_s, m_empty);
    m_emptyText->setObjectName(u"expirationEmptyText"_s);
    m_emptyText->setProperty("muted", true);
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    emptyColumn->addWidget(m_emptyText);
    emptyColumn->addStretch();
    emptyScroll->setWidget(m_empty);
    m_body->addWidget(emptyScroll);

    m_model = new ExpiringBatchesModel(!expired, this);
    m_list = new QListView(m_body);
    m_list->setObjectName(u"expirationRows"_s);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new ExpiringBatchDelegate(m_list));
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) {
        if (m_open)
            m_open(index.data(ExpiringBatchesModel::idRole).toString());
    });
    m_body->addWidget(m_list);
    column->addWidget(m_body);
    for (QAbstractScrollArea *area : {static_cast<QAbstractScrollArea *>(emptyScroll),
                                      static_cast<QAbstractScrollArea *>(m_list)}) {
        auto *pull = new PullToRefreshWatcher(area);
        connect(pull, &PullToRefreshWatcher::refreshRequested, this, &BatchExpirationList::refresh);
    }
    m_watch = m_container.listen(*m_entry, [this](auto, auto) { draw(); });
    draw();
}

bool BatchExpirationList::isListShown() const
{
    return m_body->currentWidget() == m_list;
}

bool BatchExpirationList::isEmptyShown() const
{
    return m_body->currentIndex() == 2;
}

bool BatchExpirationList::isLoadingShown() const
{
    return m_body->currentWidget() == m_loading;
}

void BatchExpirationList::refresh()
{
    m_container.invalidate(*m_entry);
}

void BatchExpirationList::draw()
{
    const AsyncValue<QList<InventoryBatch>> value = m_container.read(*m_entry);
    if (value.hasError() && !value.isLoading()) {
        m_message->setText(u"Failed to load: "_s + failureSentence(value.error()));
        m_body->setCurrentWidget(m_failure);
        return;
    }
    const QList<InventoryBatch> *batches = value.valueOrNull();
    if (!batches) {
        if (!value.hasError())
            m_body->setCurrentWidget(m_loading);
        return;
    }
    m_model->present(*batches);
    m_body->setCurrentIndex(batches->isEmpty() ? 2 : 3);
}

BatchExpirationScreen::BatchExpirationScreen(ProviderContainer &container, Router *router,
                                             QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
{
    setObjectName(u"batchExpirationScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 8, 0);
    m_tabs = new QTabBar(bar);
    m_tabs->setObjectName(u"expirationTabs"_s);
    m_tabs->addTab(u"Expiring soon"_s);
    m_tabs->addTab(u"Expired (still active)"_s);
    row->addWidget(m_tabs, 1);
    m_window = new QToolButton(bar);
    m_window->setObjectName(u"expirationWindow"_s);
    m_window->setToolTip(u"Window"_s);
    m_window->setIcon(lineIcon(LineIcon::dateRange, colors.onSurfaceVariant));
    m_window->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_window->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(m_window);
    for (int days : kExpiryWindows) {
        QAction *action = menu->addAction(windowText(days));
        action->setCheckable(true);
        action->setData(days);
        connect(action, &QAction::triggered, this, [this, days] { setWindowDays(days); });
    }
    m_window->setMenu(menu);
    row->addWidget(m_window);
    m_refresh = new QToolButton(bar);
    m_refresh->setObjectName(u"expirationRefresh"_s);
    m_refresh->setToolTip(u"Refresh"_s);
    m_refresh->setAutoRaise(true);
    m_refresh->setIcon(lineIcon(LineIcon::refresh, colors.onSurfaceVariant));
    connect(m_refresh, &QToolButton::clicked, this, &BatchExpirationScreen::refresh);
    row->addWidget(m_refresh);
    column->addWidget(bar);

    const auto make = [this](const QString &key, QWidget *parent) -> QWidget * {
        QPointer<BatchExpirationScreen> self(this);
        auto open = [self](const QString &id) {
            if (self)
                pushBatchPage(self->m_router, id);
        };
        if (key == u"expired"_s)
            return new BatchExpirationList(
                m_container, expiredActiveBatchesProvider, u"No expired batches"_s,
                u"All active batches are still within their expiration date."_s, true, open,
                parent);
        return new BatchExpirationList(
            m_container, expiringBatchesProvider(m_days), u"Nothing expiring soon"_s,
            u"No active batches expire within "_s + QString::number(m_days) + u" days."_s, false,
            open, parent);
    };
    m_host = new KeyedHost(make, u"30"_s, this);
    column->addWidget(m_host, 1);
    connect(m_tabs, &QTabBar::currentChanged, this, &BatchExpirationScreen::showTab);
    showTab(0);
}

BatchExpirationList *BatchExpirationScreen::currentList() const
{
    return qobject_cast<BatchExpirationList *>(m_host->child());
}

void BatchExpirationScreen::showTab(int index)
{
    m_window->setVisible(index == 0);
    m_window->setText(windowText(m_days));
    for (QAction *action : m_window->menu()->actions())
        action->setChecked(action->data().toInt() == m_days);
    m_host->setKey(index == 0 ? QString::number(m_days) : u"expired"_s);
}

void BatchExpirationScreen::setWindowDays(int days)
{
    m_days = days;
    showTab(m_tabs->currentIndex());
}

void BatchExpirationScreen::refresh()
{
    m_container.invalidate(expiringBatchesProvider);
    m_container.invalidate(expiredActiveBatchesProvider);
}

} // namespace kelvra

#include "moc_batch_expiration_screen.cpp"
