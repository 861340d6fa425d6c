#include "features/shell/ui/sync_data_dialog.h"

#include "features/register/state/offline_preload_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/format/formatting.h"
#include "services/connectivity_service.h"
#include "services/offline_preload_service.h"
#include "ui_common/buttons.h"
#include "ui_common/plain_label.h"
#include "ui_common/shell/sync_view_style.h"
#include "ui_common/show_modal.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

struct SyncDataStep {
    QString title;
    bool done;
};

// The steps of a refresh, ticked from the preload's own flags.
QList<SyncDataStep> syncDataSteps(const OfflinePreloadState &preload)
{
    return {{u"Products"_s, preload.productsLoaded()},
            {u"Collections"_s, preload.collectionsLoaded()},
            {u"Customers"_s, preload.customersLoaded()},
            {u"Locations & Inventory"_s, preload.locationsLoaded() && preload.inventoryLoaded()},
            {u"Tax Configuration"_s, preload.taxConfigLoaded()}};
}

QString syncDataCountText(std::int64_t count, const QString &noun)
{
    return count < 1 ? u"Not yet cached"_s : QString::number(count) + u" "_s + noun + u" cached"_s;
}

QFrame *syncDataBox(QWidget *parent, const QColor &border, const QString &background)
{
    auto *box = new QFrame(parent);
    box->setObjectName(u"syncDataBox"_s);
    box->setStyleSheet(u"#syncDataBox { background: %1; border: 1px solid %2; "
                       "border-radius: 8px; }"_s.arg(background, border.name()));
    return box;
}

} // namespace

SyncDataDialog::SyncDataDialog(ProviderContainer &container, QWidget *parent)
    : QDialog(parent)
    , m_container(container)
    , m_tasks(std::make_unique<TaskScope>())
{
    setObjectName(u"syncDataDialog"_s);
    setWindowTitle(u"Sync Data"_s);
    setMinimumWidth(420);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(12);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    m_titleIcon = new QLabel(this);
    m_title = plainLabel(QString(), this);
    m_title->setObjectName(u"syncDataTitle"_s);
    m_title->setProperty("textStyle", u"headlineSmall"_s);
    titleRow->addWidget(m_titleIcon);
    titleRow->addWidget(m_title, 1);
    layout->addLayout(titleRow);

    m_body = new QWidget(this);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(8);
    layout->addWidget(m_body, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_close = makeButton(ButtonKind::text, QString(), this);
    connect(m_close, &QPushButton::clicked, this, &SyncDataDialog::reject);
    buttons->addWidget(m_close);
    m_syncNow = new QPushButton(u"Sync Now"_s, this);
    m_syncNow->setObjectName(u"syncDataNowButton"_s);
    m_syncNow->setIcon(lineIcon(LineIcon::sync, palette().buttonText().color()));
    connect(m_syncNow, &QPushButton::clicked, this,
            [this] { m_tasks->start(syncNow(), u"SyncDataDialog.syncNow"_s); });
    buttons->addWidget(m_syncNow);
    layout->addLayout(buttons);

    const auto changed = [this](const auto *, const auto &) { rebuild(); };
    m_onlineSubscription = m_container.listen(isOnlineProvider, changed);
    m_preloadSubscription = m_container.listen(offlinePreloadProvider, changed);
    rebuild();
}

SyncDataDialog::~SyncDataDialog()
{
    m_onlineSubscription.close();
    m_preloadSubscription.close();
    m_tasks->end();
}

const TaskScope &SyncDataDialog::tasks() const
{
    return *m_tasks;
}

QString SyncDataDialog::titleText() const
{
    return m_title->text();
}

QStringList SyncDataDialog::shownTexts() const
{
    QStringList texts;
    for (const QLabel *label : m_body->findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            texts << label->text();
    }
    return texts;
}

QStringList SyncDataDialog::tickedTitles() const
{
    return m_ticked;
}

void SyncDataDialog::reject()
{
    // Nothing closes it halfway through a refresh.
    if (!m_syncing)
        QDialog::reject();
}

QCoro::Task<> SyncDataDialog::syncNow()
{
    if (m_syncing || !m_container.read(isOnlineProvider))
        co_return;
    QPointer<SyncDataDialog> self(this);
    ProviderContainer &container = m_container;
    m_syncing = true;
    m_complete = false;
    m_error.clear();
    rebuild();
    QString failure;
    try {
        auto preload = container.notifier(offlinePreloadProvider);
        co_await preload->refreshAllData();
        if (!self)
            co_return;
        // A load that failed leaves its data set unticked: only a whole refresh is a success.
        QStringList missing;
        for (const SyncDataStep &step : syncDataSteps(preload->state())) {
            if (!step.done)
                missing << step.title;
        }
        const std::optional<QString> catalogue = preload->state().catalogueNotice();
        if (!missing.isEmpty()) {
            failure = missing.join(u", "_s) + u" did not load"_s;
            if (catalogue && preload->state().catalogueCutShort())
                failure += u". "_s + *catalogue;
        } else if (preload->state().error()) {
            failure = *preload->state().error();
        }
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = u"Unknown error"_s;
    }
    if (!self)
        co_return;
    m_syncing = false;
    if (failure.isEmpty())
        m_complete = true;
    else
        m_error = u"Sync failed: "_s + failure;
    rebuild();
}

void SyncDataDialog::rebuild()
{
    const bool online = m_container.read(isOnlineProvider);
    const OfflinePreloadState preload = m_container.read(offlinePreloadProvider);
    const QList<SyncDataStep> steps = syncDataSteps(preload);

    if (m_complete) {
        sync_view::setIcon(m_titleIcon, LineIcon::checkCircle, sync_view::kOnline, 24);
        m_title->setText(u"Sync Complete"_s);
    } else {
        sync_view::setIcon(m_titleIcon, LineIcon::sync, palette().windowText().color(), 24);
        m_title->setText(u"Sync Data"_s);
    }

    while (QLayoutItem *item = m_bodyLayout->takeAt(0))
        delete item;
    // The body holds labels and boxes only: nothing in it is running a handler now.
    qDeleteAll(m_body->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    m_ticked.clear();

    const auto addText = [this](const QString &text, QWidget *into = nullptr) {
        QLabel *label = plainLabel(text, into ? into : m_body);
        label->setWordWrap(true);
        if (!into)
            m_bodyLayout->addWidget(label);
        return label;
    };
    const auto addTickRow = [this](LineIcon icon, const QString &title, const QString &subtitle,
                                   bool ticked, bool spinner) {
        auto *row = new QWidget(m_body);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 2, 0, 2);
        line->setSpacing(10);
        if (!spinner)
            line->addWidget(sync_view::iconLabel(icon, palette().windowText().color(), 20, row));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto *titleLabel = plainLabel(title, row);
        titleLabel->setStyleSheet(u"font-weight: 600;"_s);
        texts->addWidget(titleLabel);
        if (!subtitle.isEmpty())
            texts->addWidget(plainLabel(subtitle, row));
        line->addLayout(texts, 1);
        if (ticked)
            line->addWidget(
                sync_view::iconLabel(LineIcon::checkCircle, sync_view::kOnline, 20, row));
        else if (spinner)
            line->addWidget(sync_view::iconLabel(LineIcon::sync, sync_view::kSyncing, 20, row));
        if (ticked)
            m_ticked << title;
        m_bodyLayout->addWidget(row);
    };

    if (!online && !m_syncing && !m_complete) {
        QFrame *box = syncDataBox(m_body, sync_view::kOffline, u"#FFF3E0"_s);
        auto *line = new QHBoxLayout(box);
        line->setContentsMargins(10, 8, 10, 8);
        line->addWidget(sync_view::iconLabel(LineIcon::cloudOff, sync_view::kOffline, 18, box));
        QLabel *notice = addText(u"You are offline. Connect to the internet to sync data."_s, box);
        sync_view::setColoredText(notice, notice->text(), sync_view::kOffline);
        line->addWidget(notice, 1);
        m_bodyLayout->addWidget(box);
    }

    // What the last catalogue download could not bring, until a download brings it all; a
    // failed refresh says it in its own message.
    const std::optional<QString> catalogueNotice = preload.catalogueNotice();
    const auto addCatalogueNotice = [&] {
        QFrame *box = syncDataBox(m_body, sync_view::kOffline, u"#FFF3E0"_s);
        auto *line = new QHBoxLayout(box);
        line->setContentsMargins(10, 8, 10, 8);
        line->addWidget(sync_view::iconLabel(LineIcon::warning, sync_view::kOffline, 18, box));
        QLabel *notice = addText(*catalogueNotice, box);
        sync_view::setColoredText(notice, notice->text(), sync_view::kOffline);
        line->addWidget(notice, 1);
        m_bodyLayout->addWidget(box);
    };
    if (catalogueNotice && !m_syncing && !m_complete && m_error.isEmpty())
        addCatalogueNotice();

    if (!m_syncing && !m_complete) {
        addText(u"This will refresh all cached data from the server:"_s);
        addTickRow(LineIcon::productBox, u"Products & Collections"_s,
                   syncDataCountText(preload.productCount(), u"products"_s),
                   preload.productsLoaded() && preload.collectionsLoaded(), false);
        addTickRow(LineIcon::people, u"Customers"_s,
                   syncDataCountText(preload.customerCount(), u"customers"_s),
                   preload.customersLoaded(), false);
        addTickRow(LineIcon::warehouse, u"Locations & Inventory"_s,
                   u"Store locations and stock levels"_s,
                   preload.locationsLoaded() && preload.inventoryLoaded(), false);
        addTickRow(LineIcon::requestQuote, u"Tax Configuration"_s, u"Tax rates and rules"_s,
                   preload.taxConfigLoaded(), false);
    }

    if (m_syncing) {
        for (const SyncDataStep &step : steps)
            addTickRow(LineIcon::check, step.title, QString(), step.done, !step.done);
        auto *progress = new QProgressBar(m_body);
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        progress->setMaximumHeight(6);
        m_bodyLayout->addWidget(progress);
        addText(u"Syncing data from server..."_s);
    }

    if (m_complete) {
        QFrame *box = syncDataBox(m_body, sync_view::kOnline, u"#E8F5E9"_s);
        auto *lines = new QVBoxLayout(box);
        lines->setContentsMargins(12, 10, 12, 10);
        // Everything loaded, but not every product could be read: not a clean success.
        if (!catalogueNotice) {
            QLabel *done = addText(u"All data synced successfully!"_s, box);
            sync_view::setColoredText(done, done->text(), sync_view::kOnline);
            lines->addWidget(done);
        }
        const QStringList bullets{QString::number(preload.productCount()) + u" products cached"_s,
                                  QString::number(preload.customerCount()) + u" customers cached"_s,
                                  u"Locations and inventory updated"_s,
                                  u"Tax configuration updated"_s};
        for (const QString &bullet : bullets)
            lines->addWidget(addText(u"\u2022 "_s + bullet, box));
        m_bodyLayout->addWidget(box);
        if (catalogueNotice)
            addCatalogueNotice();
    }

    if (!m_error.isEmpty()) {
        QFrame *box = syncDataBox(m_body, sync_view::kError, u"#FDECEA"_s);
        auto *line = new QHBoxLayout(box);
        line->setContentsMargins(10, 8, 10, 8);
        line->addWidget(sync_view::iconLabel(LineIcon::error, sync_view::kError, 18, box));
        QLabel *text = addText(m_error, box);
        sync_view::setColoredText(text, m_error, sync_view::kError);
        line->addWidget(text, 1);
        m_bodyLayout->addWidget(box);
    }

    if (preload.lastPreloadAt() && !m_syncing) {
        const QDateTime now = m_container.read(clockProvider)->now();
        QLabel *last = addText(u"Last synced: "_s +
                               formatTimeAgo(*preload.lastPreloadAt(), now, ElapsedStyle::words));
        last->setProperty("textStyle", u"bodySmall"_s);
    }

    m_close->setHidden(m_syncing);
    m_close->setText(m_complete ? u"Close"_s : u"Cancel"_s);
    m_syncNow->setHidden(m_syncing || m_complete);
    m_syncNow->setEnabled(online);
}

QCoro::Task<> showSyncDataDialog(QWidget *context, ProviderContainer &container)
{
    // A modal dialog; a click outside it does nothing, and it refuses to close mid-refresh.
    QPointer<SyncDataDialog> dialog =
        new SyncDataDialog(container, context ? context->window() : nullptr);
    co_await showModal(dialog.data());
    delete dialog.data();
}

} // namespace kelvra

#include "moc_sync_data_dialog.cpp"
