#include "features/restaurant/inventory/ui/food_safety_screen.h"

#include "features/restaurant/common/ui/restaurant_error_band.h"
#include "features/restaurant/common/ui/restaurant_screen_loads.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/json.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/held_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

QColor foodSafetyTint(const QColor &base, const QColor &over)
{
    const double alpha = 0.14;
    return QColor::fromRgbF(float(base.redF() * (1 - alpha) + over.redF() * alpha),
                            float(base.greenF() * (1 - alpha) + over.greenF() * alpha),
                            float(base.blueF() * (1 - alpha) + over.blueF() * alpha));
}

QPushButton *foodSafetyButtons(QDialog *dialog, QVBoxLayout *column, const QString &label,
                               const QString &prefix)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton *cancel = makeButton(ButtonKind::text, u"Cancel"_s, dialog);
    cancel->setObjectName(prefix + u"Cancel"_s);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QPushButton *confirm = makeButton(ButtonKind::filled, label, dialog);
    confirm->setObjectName(prefix + u"Confirm"_s);
    row->addWidget(cancel);
    row->addWidget(confirm);
    column->addLayout(row);
    QObject::connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    return confirm;
}

ServiceBoardRow foodSafetyBatchRow(const FoodSafetyBatch &batch, bool expiring, qsizetype index,
                                   const ColorScheme &colors)
{
    ServiceBoardRow row;
    row.id = QString::number(index);
    if (batch.quarantined) {
        row.cardFill = foodSafetyTint(colors.surface, colors.error);
        row.icon = LineIcon::blocked;
        row.iconColor = colors.error;
    } else if (expiring) {
        row.cardFill = foodSafetyTint(colors.surface, colors.tertiary);
        row.icon = LineIcon::warning;
        row.iconColor = colors.tertiary.isValid() ? colors.tertiary : colors.secondary;
    } else {
        row.icon = LineIcon::productBox;
        row.iconColor = colors.primary;
    }
    row.title = batch.name;
    if (const QString subtitle = batch.subtitle(); !subtitle.isEmpty())
        row.lines = {subtitle};
    if (!batch.quarantined)
        row.steps = {{u"Quarantine"_s, ButtonKind::text, LineIcon::blocked,
                      FoodSafetyScreen::quarantineStep, true, true}};
    return row;
}

} // namespace

FoodSafetyQuarantineDialog::FoodSafetyQuarantineDialog(const QString &batchName, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"foodSafetyQuarantineDialog"_s);
    const QString title = u"Quarantine "_s + batchName + u"?"_s;
    setWindowTitle(title);
    auto *column = new QVBoxLayout(this);
    column->addWidget(styledPlainLabel(title, u"titleLarge"_s, this));
    auto *form = new QFormLayout;
    m_reason = new QLineEdit(this);
    m_reason->setObjectName(u"foodSafetyQuarantineReason"_s);
    form->addRow(u"Reason"_s, m_reason);
    column->addLayout(form);
    m_quarantine = foodSafetyButtons(this, column, u"Quarantine"_s, u"foodSafetyQuarantine"_s);
    m_quarantine->setProperty("danger", true);
}

QString FoodSafetyQuarantineDialog::reason() const
{
    return m_reason->text().trimmed();
}

FoodSafetyTemperatureDialog::FoodSafetyTemperatureDialog(
    const QList<FoodSafetyEquipment> &equipment, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"foodSafetyTemperatureDialog"_s);
    setWindowTitle(u"Log Temperature"_s);
    auto *column = new QVBoxLayout(this);
    column->addWidget(styledPlainLabel(u"Log Temperature"_s, u"titleLarge"_s, this));
    auto *form = new QFormLayout;
    m_equipment = new QLineEdit(this);
    m_equipment->setObjectName(u"foodSafetyEquipment"_s);
    if (equipment.isEmpty()) {
        form->addRow(u"Equipment ID"_s, m_equipment);
    } else {
        m_equipment->hide();
        m_picker = new QComboBox(this);
        m_picker->setObjectName(u"foodSafetyEquipmentPicker"_s);
        for (const FoodSafetyEquipment &each : equipment)
            m_picker->addItem(each.name, each.id);
        m_picker->setPlaceholderText(u"Choose equipment"_s);
        m_picker->setCurrentIndex(-1);
        form->addRow(u"Equipment"_s, m_picker);
        connect(m_picker, &QComboBox::currentIndexChanged, this,
                &FoodSafetyTemperatureDialog::check);
    }
    m_temperature = new QLineEdit(this);
    m_temperature->setObjectName(u"foodSafetyTemperature"_s);
    m_temperature->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    form->addRow(u"Temperature (°F)"_s, m_temperature);
    m_note = new QLineEdit(this);
    m_note->setObjectName(u"foodSafetyNote"_s);
    form->addRow(u"Note (optional)"_s, m_note);
    column->addLayout(form);
    m_log = foodSafetyButtons(this, column, u"Log"_s, u"foodSafetyLog"_s);
    connect(m_equipment, &QLineEdit::textChanged, this, &FoodSafetyTemperatureDialog::check);
    connect(m_temperature, &QLineEdit::textChanged, this, &FoodSafetyTemperatureDialog::check);
    check();
}

void FoodSafetyTemperatureDialog::check()
{
    m_log->setEnabled(!equipmentId().isEmpty() && temperature().has_value());
}

QString FoodSafetyTemperatureDialog::equipmentId() const
{
    if (m_picker)
        return m_picker->currentIndex() < 0 ? QString() : m_picker->currentData().toString();
    return m_equipment->text().trimmed();
}

std::optional<double> FoodSafetyTemperatureDialog::temperature() const
{
    return foodSafetyTypedTemperature(m_temperature->text());
}

std::optional<QString> FoodSafetyTemperatureDialog::note() const
{
    const QString note = m_note->text().trimmed();
    return note.isEmpty() ? std::nullopt : std::optional<QString>(note);
}

FoodSafetyScreen::FoodSafetyScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"FoodSafetyScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new AppBar(this);
    bar->setObjectName(u"foodSafetyAppBar"_s);
    bar->addTitle(u"Food Safety"_s);
    bar->addStretch(1);
    m_refresh = addRefreshButton(bar, u"foodSafetyRefresh"_s);
    connect(m_refresh, &QToolButton::clicked, this,
            [this] { m_tasks.start(holder()->load(), u"food safety load"_s); });
    m_refreshRing = addRefreshRing(m_refresh, u"foodSafetyRefreshRing"_s);
    column->addWidget(bar);
    m_error = new RestaurantErrorBand(u"foodSafety"_s, this);
    connect(m_error->closeButton(), &QToolButton::clicked, this,
            [this] { holder()->clearError(); });
    column->addWidget(m_error);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(u"foodSafetyTabs"_s);
    m_tabs->setUsesScrollButtons(true);
    for (const QString &label : {u"Temperatures"_s, u"HACCP"_s, u"Batches"_s, u"Expiring"_s})
        m_tabs->addTab(label);
    m_badge = styledPlainLabel(QString(), u"labelSmall"_s, m_tabs);
    m_badge->setObjectName(u"foodSafetyExpiringBadge"_s);
    m_badge->setProperty("error", true);
    m_badge->hide();
    m_tabs->setTabButton(expiringTab, QTabBar::RightSide, m_badge);
    column->addWidget(m_tabs);

    m_stack = new QStackedWidget(this);
    const QString names[] = {u"foodSafetyTemperatures"_s, u"foodSafetyChecklists"_s,
                             u"foodSafetyBatches"_s, u"foodSafetyExpiring"_s};
    const QString empties[] = {u"No temperature logs"_s, u"No checklists"_s,
                               u"No batches tracked"_s, u"Nothing expiring soon"_s};
    for (int tab = temperaturesTab; tab <= expiringTab; ++tab) {
        auto *pageWidget = new QWidget(m_stack);
        auto *pageColumn = new QVBoxLayout(pageWidget);
        pageColumn->setContentsMargins(0, 0, 0, 0);
        m_pages.at(tab) = makeServiceBoardPage(names[tab], empties[tab], pageWidget);
        m_pages.at(tab).empty->setProperty("muted", true);
        pageColumn->addWidget(m_pages.at(tab).body, 1);
        if (tab == temperaturesTab) {
            auto *row = new QHBoxLayout;
            row->setContentsMargins(12, 4, 12, 12);
            row->addStretch(1);
            m_logTemp = makeButton(ButtonKind::filled,
                                   QIcon(lineIconPixmap(LineIcon::plus, colors.onPrimary)),
                                   u"Log Temp"_s, pageWidget);
            m_logTemp->setObjectName(u"foodSafetyLogTemp"_s);
            connect(m_logTemp, &QPushButton::clicked, this, &FoodSafetyScreen::openLog);
            row->addWidget(m_logTemp);
            pageColumn->addLayout(row);
        }
        if (tab == batchesTab || tab == expiringTab)
            connect(m_pages.at(tab).delegate, &ServiceBoardDelegate::stepChosen, this,
                    [this, tab](const QString &id, int) {
                        bool read = false;
                        const int position = id.toInt(&read);
                        if (read)
                            quarantine(Tab(tab), position);
                    });
        m_stack->addWidget(pageWidget);
    }
    connect(m_tabs, &QTabBar::currentChanged, m_stack, &QStackedWidget::setCurrentIndex);
    column->addWidget(m_stack, 1);

    m_state =
        m_container.listen(foodSafetyProvider,
                           [this](const FoodSafetyState *, const FoodSafetyState &) { present(); });
    present();
    loadSoon(this, WhenHidden::load,
             [this] { m_tasks.start(holder()->load(), u"food safety load"_s); });
}

FoodSafetyScreen::~FoodSafetyScreen()
{
    m_tasks.end();
    m_state.close();
}

std::shared_ptr<FoodSafetyNotifier> FoodSafetyScreen::holder() const
{
    return m_container.notifier(foodSafetyProvider);
}

bool FoodSafetyScreen::showsEmpty(Tab tab) const
{
    return m_pages.at(tab).body->currentWidget() == m_pages.at(tab).empty;
}

void FoodSafetyScreen::present()
{
    const FoodSafetyState state = m_container.read(foodSafetyProvider);
    showRefreshing(m_refresh, m_refreshRing, state.isLoading);
    m_refresh->setEnabled(!state.isLoading);
    m_error->showError(state.error);
    const ColorScheme &colors = appliedTheme().colors();
    if (!m_built || state.temperatures != m_shown.temperatures) {
        QList<ServiceBoardRow> rows;
        for (qsizetype i = 0; i < state.temperatures.size(); ++i) {
            const FoodSafetyTemperature &reading = state.temperatures.at(i);
            ServiceBoardRow row;
            row.id = QString::number(i);
            row.icon = reading.outOfRange ? LineIcon::warning : LineIcon::flask;
            row.iconColor = reading.outOfRange ? colors.error : colors.primary;
            if (reading.outOfRange)
                row.cardFill = foodSafetyTint(colors.surface, colors.error);
            row.title = reading.title;
            row.chip = reading.reading();
            row.chipColor = reading.outOfRange ? colors.error : colors.onSurface;
            row.lines = {reading.takenAtText()};
            rows.append(std::move(row));
        }
        m_pages.at(temperaturesTab).model->setRows(std::move(rows));
    }
    if (!m_built || state.checklists != m_shown.checklists) {
        QList<ServiceBoardRow> rows;
        for (qsizetype i = 0; i < state.checklists.size(); ++i) {
            ServiceBoardRow row;
            row.id = QString::number(i);
            row.icon = LineIcon::assignment;
            row.iconColor = colors.primary;
            row.title = state.checklists.at(i).title;
            row.lines = {state.checklists.at(i).subtitle};
            rows.append(std::move(row));
        }
        m_pages.at(checklistsTab).model->setRows(std::move(rows));
    }
    if (!m_built || state.batches != m_shown.batches) {
        QList<ServiceBoardRow> rows;
        for (qsizetype i = 0; i < state.batches.size(); ++i)
            rows.append(foodSafetyBatchRow(state.batches.at(i), false, i, colors));
        m_pages.at(batchesTab).model->setRows(std::move(rows));
    }
    if (!m_built || state.expiring != m_shown.expiring) {
        QList<ServiceBoardRow> rows;
        for (qsizetype i = 0; i < state.expiring.size(); ++i)
            rows.append(foodSafetyBatchRow(state.expiring.at(i), true, i, colors));
        m_pages.at(expiringTab).model->setRows(std::move(rows));
    }
    const bool empties[] = {state.temperatures.isEmpty(), state.checklists.isEmpty(),
                            state.batches.isEmpty(), state.expiring.isEmpty()};
    for (int tab = temperaturesTab; tab <= expiringTab; ++tab)
        m_pages.at(tab).body->setCurrentWidget(
            empties[tab] ? static_cast<QWidget *>(m_pages.at(tab).empty) : m_pages.at(tab).list);
    m_badge->setText(QString::number(state.expiring.size()));
    m_badge->setVisible(!state.expiring.isEmpty());
    m_shown = state;
    m_built = true;
}

void FoodSafetyScreen::quarantine(Tab tab, int row)
{
    const QList<FoodSafetyBatch> &batches = tab == expiringTab ? m_shown.expiring : m_shown.batches;
    if (row < 0 || row >= batches.size() || batches.at(row).quarantined)
        return;
    const FoodSafetyBatch batch = batches.at(row);
    const auto asking = [](QPointer<FoodSafetyScreen> screen,
                           FoodSafetyBatch batch) -> QCoro::Task<> {
        HeldDialog dialog(new FoodSafetyQuarantineDialog(batch.name, screen));
        const int result = co_await showModal(dialog.get());
        if (!screen || !dialog || result != QDialog::Accepted || dialog->reason().isEmpty())
            co_return;
        auto sending = screen->holder()->quarantineBatch(batch.id, dialog->reason());
        co_await std::move(sending);
    };
    m_tasks.start(asking(QPointer<FoodSafetyScreen>(this), batch), u"food safety quarantine"_s);
}

void FoodSafetyScreen::openLog()
{
    const auto logging = [](QPointer<FoodSafetyScreen> screen,
                            QList<FoodSafetyEquipment> equipment) -> QCoro::Task<> {
        HeldDialog dialog(new FoodSafetyTemperatureDialog(equipment, screen));
        const int result = co_await showModal(dialog.get());
        if (!screen || !dialog || result != QDialog::Accepted || !dialog->temperature() ||
            dialog->equipmentId().isEmpty())
            co_return;
        auto sending = screen->holder()->logTemperature(dialog->equipmentId(), dialog->note(),
                                                        *dialog->temperature());
        co_await std::move(sending);
    };
    m_tasks.start(
        logging(QPointer<FoodSafetyScreen>(this), foodSafetyEquipment(m_shown.temperatures)),
        u"food safety log"_s);
}

} // namespace kelvra

#include "moc_food_safety_screen.cpp"
