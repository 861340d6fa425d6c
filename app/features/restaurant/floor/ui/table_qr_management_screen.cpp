#include "features/restaurant/floor/ui/table_qr_management_screen.h"

#include "features/restaurant/floor/state/table_qr_provider.h"
#include "foundation/config/env_config.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/platform/external_url_opener.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "services/printing/qr_symbol.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kTableQrCodeSide = 230;
constexpr int kTableQrQuietZone = 10;
constexpr int kTableQrContentWidth = 560;

// The link's code, dark modules on white with its quiet zone; a blank square when the link
// makes no code.
QPixmap tableQrCodePixmap(const QString &url)
{
    QImage image(kTableQrCodeSide, kTableQrCodeSide, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (const std::optional<QrSymbol> symbol = QrSymbol::encode(url)) {
        QPainter painter(&image);
        const int inner = kTableQrCodeSide - 2 * kTableQrQuietZone;
        symbol->paint(painter, QRectF(kTableQrQuietZone, kTableQrQuietZone, inner, inner),
                      Qt::black);
    }
    return QPixmap::fromImage(image);
}

QProgressBar *tableQrBusyBar(QWidget *parent, int height)
{
    auto *bar = new QProgressBar(parent);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(height);
    return bar;
}

QLabel *tableQrFieldLabel(const QString &text, QWidget *parent)
{
    QLabel *label = styledPlainLabel(text, u"labelLarge"_s, parent);
    label->setProperty("muted", true);
    return label;
}

} // namespace

TableQrManagementScreen::TableQrManagementScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"TableQrManagementScreen"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *bar = new AppBar(this);
    bar->setObjectName(u"tableQrAppBar"_s);
    bar->addTitle(u"Table QR Codes"_s);
    m_refresh = bar->addButton({u"tableQrRefresh"_s, LineIcon::refresh, u"Refresh tables"_s});
    connect(m_refresh, &QToolButton::clicked, this,
            [this] { m_container.invalidate(tableQrTablesProvider); });
    outer->addWidget(bar);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"tableQrScroll"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget;
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(16, 16, 16, 16);
    auto *holder = new QWidget(page);
    holder->setMaximumWidth(kTableQrContentWidth);
    m_column = new QVBoxLayout(holder);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->addStretch(1);
    centre->addWidget(holder, 1, Qt::AlignHCenter | Qt::AlignTop);
    scroll->setWidget(page);
    outer->addWidget(scroll, 1);

    m_plans =
        m_container.listen(tableQrFloorPlansProvider,
                           [this](const AsyncValue<QList<FloorPlanModel>> *,
                                  const AsyncValue<QList<FloorPlanModel>> &) { queuePresent(); });
    present();
}

TableQrManagementScreen::~TableQrManagementScreen()
{
    m_tasks.end();
    m_plans.close();
    m_tables.close();
    m_detail.close();
}

// The entries of the shown plan and table are listened to (so they load and stay); others go.
void TableQrManagementScreen::follow(const std::optional<QString> &planId,
                                     const std::optional<QString> &tableId)
{
    const auto later = [this] { queuePresent(); };
    if (planId != m_tablesFor) {
        m_tables.close();
        m_tablesFor = planId;
        if (planId) {
            m_tables =
                m_container.listen(tableQrTablesProvider(*planId),
                                   [later](const AsyncValue<QList<TableQrTable>> *,
                                           const AsyncValue<QList<TableQrTable>> &) { later(); });
        }
    }
    if (tableId != m_detailFor) {
        m_detail.close();
        m_detailFor = tableId;
        if (tableId) {
            m_detail = m_container.listen(tableQrDetailProvider(*tableId),
                                          [later](const AsyncValue<TableQrCode> *,
                                                  const AsyncValue<TableQrCode> &) { later(); });
        }
    }
}

// Changes heard from the container are shown after its notification has ended.
void TableQrManagementScreen::queuePresent()
{
    if (m_presentQueued)
        return;
    m_presentQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_presentQueued = false;
            present();
        },
        Qt::QueuedConnection);
}

void TableQrManagementScreen::present()
{
    // The old build goes after the event that asked for the new one (a box's own signal).
    if (m_content) {
        m_content->hide();
        m_column->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_planBox = nullptr;
    m_tableBox = nullptr;
    m_switch = nullptr;
    m_link = nullptr;
    m_code = nullptr;
    auto *content = new QWidget;
    content->setObjectName(u"tableQrContent"_s);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_content = content;
    m_column->insertWidget(0, content);

    const AsyncValue<QList<FloorPlanModel>> plans = m_container.read(tableQrFloorPlansProvider);
    if (plans.hasError()) {
        follow(std::nullopt, std::nullopt);
        auto *retry = makeButton(ButtonKind::outlined, u"Retry floor plans"_s, content);
        connect(retry, &QPushButton::clicked, this,
                [this] { m_container.invalidate(tableQrFloorPlansProvider); });
        column->addWidget(retry, 0, Qt::AlignLeft);
        return;
    }
    if (!plans.valueOrNull()) {
        follow(std::nullopt, std::nullopt);
        column->addWidget(tableQrBusyBar(content, 4));
        return;
    }
    const QList<FloorPlanModel> active = tableQrActivePlans(plans.value());
    const std::optional<FloorPlanModel> plan = tableQrShownPlan(active, m_selectedFloorPlanId);
    if (!plan) {
        follow(std::nullopt, std::nullopt);
        QLabel *none = styledPlainLabel(u"No active floor plans"_s, u"bodyLarge"_s, content);
        none->setObjectName(u"tableQrNoPlans"_s);
        column->addWidget(none);
        return;
    }

    column->addWidget(tableQrFieldLabel(u"Floor plan"_s, content));
    m_planBox = new QComboBox(content);
    m_planBox->setObjectName(u"floor-"_s + plan->id());
    m_planBox->setAccessibleName(u"Floor plan"_s);
    m_planBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_planBox->setMinimumContentsLength(12);
    m_planBox->view()->setTextElideMode(Qt::ElideRight);
    for (const FloorPlanModel &each : active) {
        m_planBox->addItem(each.name(), each.id());
        if (each.id() == plan->id())
            m_planBox->setCurrentIndex(m_planBox->count() - 1);
    }
    m_planBox->setEnabled(!m_busy);
    connect(m_planBox, &QComboBox::activated, this, [this, box = m_planBox](int index) {
        if (!box)
            return;
        m_selectedFloorPlanId = box->itemData(index).toString();
        m_selectedTableId.reset();
        present();
    });
    column->addWidget(m_planBox);

    // Listened to before it is read, so the entry is kept while it loads.
    follow(plan->id(), m_detailFor);
    const AsyncValue<QList<TableQrTable>> tables =
        m_container.read(tableQrTablesProvider(plan->id()));
    if (tables.hasError()) {
        follow(plan->id(), std::nullopt);
        auto *retry = makeButton(ButtonKind::outlined, u"Retry tables"_s, content);
        connect(retry, &QPushButton::clicked, this,
                [this, id = plan->id()] { m_container.invalidate(tableQrTablesProvider(id)); });
        column->addWidget(retry, 0, Qt::AlignLeft);
        return;
    }
    if (!tables.valueOrNull()) {
        follow(plan->id(), std::nullopt);
        column->addWidget(tableQrBusyBar(content, 4));
        return;
    }
    const std::optional<TableQrTable> table = tableQrShownTable(tables.value(), m_selectedTableId);
    if (!table) {
        follow(plan->id(), std::nullopt);
        QLabel *none =
            styledPlainLabel(u"No tables assigned to "_s + plan->name(), u"bodyLarge"_s, content);
        none->setObjectName(u"tableQrNoTables"_s);
        column->addWidget(none);
        return;
    }
    const QString tableId = table->id;
    column->addWidget(tableQrFieldLabel(u"Table"_s, content));
    m_tableBox = new QComboBox(content);
    m_tableBox->setObjectName(u"table-"_s + tableId);
    m_tableBox->setAccessibleName(u"Table"_s);
    for (const TableQrTable &each : tables.value()) {
        m_tableBox->addItem(tableQrTableLabel(each), each.id);
        if (each.id == tableId)
            m_tableBox->setCurrentIndex(m_tableBox->count() - 1);
    }
    m_tableBox->setEnabled(!m_busy);
    connect(m_tableBox, &QComboBox::activated, this, [this, box = m_tableBox](int index) {
        if (!box)
            return;
        m_selectedTableId = box->itemData(index).toString();
        present();
    });
    column->addWidget(m_tableBox);

    follow(plan->id(), tableId);
    column->addWidget(detailPart(tableId, content));
}

QWidget *TableQrManagementScreen::detailPart(const QString &tableId, QWidget *parent)
{
    auto *part = new QWidget(parent);
    part->setObjectName(u"tableQrDetail"_s);
    auto *column = new QVBoxLayout(part);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(12);
    const AsyncValue<TableQrCode> detail = m_container.read(tableQrDetailProvider(tableId));
    if (detail.hasError()) {
        auto *retry = makeButton(ButtonKind::outlined, u"Retry QR details"_s, part);
        connect(retry, &QPushButton::clicked, this,
                [this, tableId] { m_container.invalidate(tableQrDetailProvider(tableId)); });
        column->addWidget(retry, 0, Qt::AlignLeft);
        return part;
    }
    if (!detail.valueOrNull()) {
        column->addWidget(tableQrBusyBar(part, 4));
        return part;
    }
    const TableQrCode &shown = detail.value();
    const bool enabled = shown.enabled;
    const QString url = shown.url;

    m_switch = new QCheckBox(u"Guest QR ordering"_s, part);
    m_switch->setObjectName(u"tableQrOrdering"_s);
    m_switch->setChecked(enabled);
    m_switch->setEnabled(!m_busy);
    connect(m_switch, &QCheckBox::clicked, this,
            [this, tableId](bool on) { change(tableId, on, false); });
    column->addWidget(m_switch);
    if (m_busy)
        column->addWidget(tableQrBusyBar(part, 3));

    if (enabled && url.isEmpty()) {
        scheduleRepair(tableId);
        if (m_repairFailed.contains(tableId)) {
            auto *retry = makeButton(ButtonKind::outlined, u"Retry QR generation"_s, part);
            retry->setEnabled(!m_busy);
            connect(retry, &QPushButton::clicked, this, [this, tableId] {
                m_repairFailed.remove(tableId);
                m_repairScheduled.remove(tableId);
                scheduleRepair(tableId);
                present();
            });
            column->addWidget(retry, 0, Qt::AlignLeft);
        } else {
            auto *row = new QHBoxLayout;
            row->setSpacing(8);
            row->addWidget(new ProgressRing(18, 2.0, QColor(), part));
            row->addWidget(styledPlainLabel(u"Generating table QR code"_s, u"bodyMedium"_s, part));
            row->addStretch(1);
            column->addLayout(row);
        }
    }
    if (url.isEmpty())
        return part;

    m_code = new QLabel(part);
    m_code->setObjectName(u"tableQrCode"_s);
    m_code->setPixmap(tableQrCodePixmap(url));
    m_code->setFixedSize(kTableQrCodeSide, kTableQrCodeSide);
    column->addWidget(m_code, 0, Qt::AlignHCenter);
    m_link = plainLabel(url, part);
    m_link->setObjectName(u"tableQrLink"_s);
    m_link->setAlignment(Qt::AlignHCenter);
    m_link->setWordWrap(true);
    m_link->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(m_link);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    auto *copy = makeButton(ButtonKind::outlined, u"Copy link"_s, part);
    connect(copy, &QPushButton::clicked, this,
            [url] { QGuiApplication::clipboard()->setText(url); });
    buttons->addWidget(copy);
    const bool development =
        m_container.read(envConfigProvider).environment == Environment::development;
    auto *open = makeButton(ButtonKind::outlined, u"Open portal"_s, part);
    // Only a web address the build allows; anything else is never handed to the system.
    open->setEnabled(enabled && tableQrMayOpen(QUrl(url), development));
    connect(open, &QPushButton::clicked, this, [this, url, development] {
        if (!tableQrMayOpen(QUrl(url), development))
            return;
        if (const ExternalUrlOpener opener = m_container.read(externalUrlOpenerProvider))
            opener(QUrl(url));
    });
    buttons->addWidget(open);
    auto *printCard = makeButton(ButtonKind::filled, u"Print table card"_s, part);
    printCard->setEnabled(enabled && !m_busy);
    connect(printCard, &QPushButton::clicked, this, [this, shown] { print(shown); });
    buttons->addWidget(printCard);
    auto *replace = makeButton(ButtonKind::outlined, u"Replace code"_s, part);
    replace->setEnabled(!m_busy);
    connect(replace, &QPushButton::clicked, this,
            [this, tableId, enabled] { change(tableId, enabled, true); });
    buttons->addWidget(replace);
    buttons->addStretch(1);
    column->addLayout(buttons);
    // Too narrow for the four in one row: the last two wrap to a second one.
    auto *second = new QHBoxLayout;
    second->setSpacing(8);
    second->addStretch(1);
    buttons->removeWidget(printCard);
    buttons->removeWidget(replace);
    second->addWidget(printCard);
    second->addWidget(replace);
    second->addStretch(1);
    column->addLayout(second);
    // Each keeps its whole label.
    for (QPushButton *each : {copy, open, printCard, replace})
        each->setMinimumWidth(each->fontMetrics().horizontalAdvance(each->text()) + 64);
    return part;
}

void TableQrManagementScreen::setBusy(bool busy)
{
    m_busy = busy;
    present();
}

void TableQrManagementScreen::change(QString tableId, bool enabled, bool rotate)
{
    if (m_busy)
        return;
    auto run = [](QPointer<TableQrManagementScreen> self, QString tableId, bool enabled,
                  bool rotate) -> QCoro::Task<> {
        if (rotate) {
            auto asking = confirm(self, u"Replace this table code?"_s,
                                  u"Current links and active guest sessions will stop working."_s,
                                  u"Replace"_s, u"Cancel"_s);
            const bool replace = co_await std::move(asking);
            if (!replace || !self || self->m_busy)
                co_return;
        }
        self->setBusy(true);
        ProviderContainer *container = &self->m_container;
        bool failed = false;
        try {
            auto writing = changeTableQr(*container, tableId, enabled, rotate);
            co_await std::move(writing);
        } catch (...) {
            failed = true;
        }
        if (!self)
            co_return;
        if (failed) {
            SnackBarOptions options;
            options.duration = snack_duration::standard;
            options.tone = SnackBarTone::error;
            SnackBar::show(self, u"QR settings could not be saved. Retry."_s, options);
        }
        self->setBusy(false);
    };
    m_tasks.start(run(QPointer<TableQrManagementScreen>(this), std::move(tableId), enabled, rotate),
                  u"TableQrManagementScreen change"_s);
}

void TableQrManagementScreen::scheduleRepair(const QString &tableId)
{
    if (m_repairScheduled.contains(tableId))
        return;
    m_repairScheduled.insert(tableId);
    // After the frame that shows the table, never from inside building it.
    QMetaObject::invokeMethod(
        this, [this, tableId] { repair(tableId); }, Qt::QueuedConnection);
}

void TableQrManagementScreen::repair(QString tableId)
{
    auto run = [](QPointer<TableQrManagementScreen> self, QString tableId) -> QCoro::Task<> {
        self->setBusy(true);
        ProviderContainer *container = &self->m_container;
        bool failed = false;
        try {
            auto repairing = repairTableQr(*container, tableId);
            co_await std::move(repairing);
        } catch (...) {
            failed = true;
        }
        if (!self)
            co_return;
        if (failed)
            self->m_repairFailed.insert(tableId);
        else
            self->m_repairFailed.remove(tableId);
        self->setBusy(false);
    };
    m_tasks.start(run(QPointer<TableQrManagementScreen>(this), std::move(tableId)),
                  u"TableQrManagementScreen repair"_s);
}

void TableQrManagementScreen::print(TableQrCode detail)
{
    auto run = [](QPointer<TableQrManagementScreen> self, TableQrCode detail) -> QCoro::Task<> {
        ProviderContainer *container = &self->m_container;
        bool failed = false;
        try {
            auto printing = printTableQrCard(*container, std::move(detail));
            co_await std::move(printing);
        } catch (...) {
            failed = true;
        }
        if (failed && self) {
            SnackBarOptions options;
            options.duration = snack_duration::standard;
            options.tone = SnackBarTone::error;
            SnackBar::show(self, u"Table card could not be printed. Retry."_s, options);
        }
    };
    m_tasks.start(run(QPointer<TableQrManagementScreen>(this), std::move(detail)),
                  u"TableQrManagementScreen print"_s);
}

QPushButton *TableQrManagementScreen::button(const QString &text) const
{
    if (!m_content)
        return nullptr;
    for (QPushButton *each : m_content->findChildren<QPushButton *>()) {
        if (each->text() == text)
            return each;
    }
    return nullptr;
}

QStringList TableQrManagementScreen::shownTexts() const
{
    QStringList texts;
    if (!m_content)
        return texts;
    for (QLabel *label : m_content->findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            texts << label->text();
    }
    return texts;
}

} // namespace kelvra

#include "moc_table_qr_management_screen.cpp"
