#include "features/restaurant/settings/ui/preparation_printer_settings_screen.h"

#include "features/restaurant/common/state/kds_device_printing.h"
#include "features/restaurant/settings/state/preparation_setup_controller.h"
#include "features/restaurant/settings/state/preparation_setup_model.h"
#include "features/restaurant/settings/ui/preparation_setup_dialogs.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "session/entries/restaurant_context_provider.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

struct PreparationStatusFilter {
    const char *value;
    const char *label;
};
constexpr PreparationStatusFilter kPreparationStatusFilters[] = {
    {"active", "Active"},
    {"inactive", "Inactive"},
    {"all", "All stations"},
};

QLabel *preparationScreenText(const QString &text, QWidget *parent, const QString &style = {})
{
    QLabel *label = plainLabel(text, parent);
    label->setWordWrap(true);
    if (!style.isEmpty())
        label->setProperty("textStyle", style);
    return label;
}

QLabel *preparationScreenChip(const QString &text, QWidget *parent, const QString &objectName)
{
    QLabel *chip = plainLabel(u"  "_s + text + u"  "_s, parent);
    chip->setObjectName(objectName);
    chip->setProperty("textStyle", u"labelMedium"_s);
    const ColorScheme &colors = appliedTheme().colors();
    chip->setStyleSheet(u"QLabel { border: 1px solid %1; border-radius: 8px; padding: 3px; }"_s.arg(
        colors.outline.name()));
    chip->setToolTip(text);
    return chip;
}

// The save steps of the editors: each marks `saved` once its write went through.
QCoro::Task<> preparationSaveStationStep(PreparationSetupController *controller,
                                         std::shared_ptr<bool> saved,
                                         std::optional<KitchenStationModel> station, Json body)
{
    auto saving = controller->saveStation(std::move(station), std::move(body));
    co_await std::move(saving);
    *saved = true;
}

QCoro::Task<> preparationSaveRoutingStep(PreparationSetupController *controller,
                                         std::shared_ptr<bool> saved, KitchenStationModel station,
                                         QStringList ids)
{
    auto saving = controller->saveRouting(std::move(station), std::move(ids));
    co_await std::move(saving);
    *saved = true;
}

} // namespace

RestaurantPreparationPrinterSettingsScreen::RestaurantPreparationPrinterSettingsScreen(
    ProviderContainer &container, bool embedded, std::function<void()> back, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_embedded(embedded)
    , m_controller(std::make_unique<PreparationSetupController>(container))
{
    setObjectName(u"preparationPrinterSettingsScreen"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (!embedded) {
        auto *bar = new AppBar(this, {.margins = {8, 8, 16, 8}});
        if (back) {
            QToolButton *backButton = bar->addButton({.objectName = u"preparationSettingsBack"_s,
                                                      .icon = LineIcon::arrowBack,
                                                      .toolTip = u"Back"_s});
            connect(backButton, &QToolButton::clicked, this, [back] { back(); });
        }
        m_title = bar->addTitle(u"Kitchen stations & printers"_s);
        outer->addWidget(bar);
    }

    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack, 1);

    m_loadingPage = new QWidget(m_stack);
    auto *loading = new QVBoxLayout(m_loadingPage);
    auto *spinner = new QProgressBar(m_loadingPage);
    spinner->setObjectName(u"preparationSettingsLoading"_s);
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(160);
    loading->addStretch(1);
    loading->addWidget(spinner, 0, Qt::AlignCenter);
    loading->addStretch(1);
    m_stack->addWidget(m_loadingPage);

    auto *scroll = new QScrollArea(m_stack);
    scroll->setObjectName(u"preparationSettingsScroll"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_contentPage = scroll;
    auto *holder = new QWidget(scroll);
    auto *centred = new QHBoxLayout(holder);
    centred->setContentsMargins(16, 16, 16, 16);
    auto *column = new QWidget(holder);
    column->setMaximumWidth(1100);
    centred->addStretch(0);
    centred->addWidget(column, 1);
    centred->addStretch(0);
    buildContent(column);
    scroll->setWidget(holder);
    m_stack->addWidget(m_contentPage);

    m_changedPage = new QWidget(m_stack);
    auto *changed = new QVBoxLayout(m_changedPage);
    m_changed = plainLabel(preparationRestaurantChangedMessage(), m_changedPage);
    m_changed->setObjectName(u"preparationSettingsRestaurantChanged"_s);
    m_changed->setAlignment(Qt::AlignCenter);
    changed->addWidget(m_changed, 1);
    m_stack->addWidget(m_changedPage);

    m_controller->setOnChanged([this] { present(); });
    m_kdsWatch =
        m_container.listen(kdsDevicePrintingProvider, [this](const KdsDevicePrintState *previous,
                                                             const KdsDevicePrintState &next) {
            if (!previous || previous->enabledStationIds() != next.enabledStationIds())
                showCards();
        });
    m_restaurantWatch = m_container.listen(
        selectedRestaurantIdProvider,
        [this](const std::optional<QString> *, const std::optional<QString> &) { present(); });
    present();
    m_tasks.start(m_controller->load(), u"PreparationPrinterSettings"_s);
}

RestaurantPreparationPrinterSettingsScreen::~RestaurantPreparationPrinterSettingsScreen()
{
    m_tasks.end();
    m_kdsWatch.close();
    m_restaurantWatch.close();
    delete m_dialog;
    m_controller->setOnChanged({});
}

void RestaurantPreparationPrinterSettingsScreen::buildContent(QWidget *page)
{
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *header = new QHBoxLayout;
    auto *heading = new QVBoxLayout;
    heading->setSpacing(2);
    QLabel *title = preparationScreenText(u"Kitchen stations"_s, page, u"headlineSmall"_s);
    title->setObjectName(u"preparationSettingsHeading"_s);
    heading->addWidget(title);
    m_summary = preparationScreenText(QString(), page, u"bodyMedium"_s);
    m_summary->setObjectName(u"preparationSettingsSummary"_s);
    heading->addWidget(m_summary);
    header->addLayout(heading, 1);
    m_refresh = new QToolButton(page);
    m_refresh->setObjectName(u"preparationSettingsRefresh"_s);
    m_refresh->setToolTip(u"Refresh kitchen setup"_s);
    m_refresh->setIcon(lineIcon(LineIcon::refresh, appliedTheme().colors().onSurface));
    m_refresh->setAutoRaise(true);
    header->addWidget(m_refresh);
    m_add =
        makeButton(ButtonKind::filled, lineIcon(LineIcon::plus, Qt::white), u"Add station"_s, page);
    m_add->setObjectName(u"preparationSettingsAddStation"_s);
    header->addWidget(m_add);
    column->addLayout(header);

    auto *info = new QFrame(page);
    info->setObjectName(u"preparationSettingsInfo"_s);
    info->setProperty("card", true);
    auto *infoColumn = new QVBoxLayout(info);
    infoColumn->setContentsMargins(16, 12, 16, 12);
    QLabel *steps = preparationScreenText(
        u"1. Define a station   2. Route menu items   3. Connect its printer"_s, info);
    steps->setStyleSheet(u"font-weight: 700;"_s);
    infoColumn->addWidget(steps);
    infoColumn->addWidget(preparationScreenText(
        u"Restaurant-wide: station name, preparation area, output and menu routing.\nThis device "
        "only: printer connection, paper settings and the KDS print switch. Receipts and cash "
        "drawer settings are managed separately."_s,
        info, u"bodyMedium"_s));
    column->addWidget(info);

    m_search = new QLineEdit(page);
    m_search->setObjectName(u"preparationSettingsSearch"_s);
    m_search->setPlaceholderText(u"Search stations"_s);
    m_search->setAccessibleName(u"Search stations"_s);
    column->addWidget(m_search);

    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (const PreparationStatusFilter &filter : kPreparationStatusFilters) {
        auto *chip = new QPushButton(withoutMnemonic(QString::fromLatin1(filter.label)), page);
        chip->setObjectName(u"preparationSettingsFilter_"_s + QString::fromLatin1(filter.value));
        chip->setProperty("filterChip", true);
        chip->setCheckable(true);
        chip->setChecked(m_statusFilter == QLatin1String(filter.value));
        chips->addWidget(chip);
        m_filters << chip;
        connect(chip, &QPushButton::clicked, this,
                [this, value = QString::fromLatin1(filter.value)] {
                    m_statusFilter = value;
                    for (int i = 0; i < m_filters.size(); ++i)
                        m_filters.at(i)->setChecked(
                            QLatin1String(kPreparationStatusFilters[i].value) == m_statusFilter);
                    showCards();
                });
    }
    chips->addStretch(1);
    column->addLayout(chips);

    m_busyBar = new QProgressBar(page);
    m_busyBar->setObjectName(u"preparationSettingsBusy"_s);
    m_busyBar->setRange(0, 0);
    m_busyBar->setTextVisible(false);
    m_busyBar->setFixedHeight(4);
    column->addWidget(m_busyBar);

    m_errorRow = new QWidget(page);
    auto *errorRow = new QHBoxLayout(m_errorRow);
    errorRow->setContentsMargins(0, 0, 0, 0);
    m_error = preparationScreenText(QString(), m_errorRow);
    m_error->setObjectName(u"preparationSettingsError"_s);
    m_error->setProperty("error", true);
    errorRow->addWidget(m_error, 1);
    m_reload = makeButton(ButtonKind::text, u"Reload setup"_s, m_errorRow);
    m_reload->setObjectName(u"preparationSettingsReload"_s);
    errorRow->addWidget(m_reload);
    column->addWidget(m_errorRow);

    m_empty = new QWidget(page);
    m_empty->setObjectName(u"preparationSettingsEmpty"_s);
    auto *empty = new QVBoxLayout(m_empty);
    auto *emptyIcon = new QLabel(m_empty);
    emptyIcon->setPixmap(lineIconPixmap(LineIcon::restaurant, appliedTheme().colors().outline, 40));
    emptyIcon->setAlignment(Qt::AlignCenter);
    empty->addWidget(emptyIcon);
    m_emptyTitle = preparationScreenText(QString(), m_empty, u"titleMedium"_s);
    m_emptyTitle->setObjectName(u"preparationSettingsEmptyTitle"_s);
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    empty->addWidget(m_emptyTitle);
    QLabel *emptyHint = preparationScreenText(
        u"For example, Main Kitchen and Drinks Bar. Add stations before assigning printers."_s,
        m_empty, u"bodyMedium"_s);
    emptyHint->setAlignment(Qt::AlignCenter);
    empty->addWidget(emptyHint);
    column->addWidget(m_empty);

    m_cardColumn = new QVBoxLayout;
    m_cardColumn->setSpacing(12);
    column->addLayout(m_cardColumn);

    m_retained = preparationScreenText(
        u"Saved printer assignments for removed stations are retained on this device for "
        "recovery. They are not used for new station routing."_s,
        page, u"bodySmall"_s);
    m_retained->setObjectName(u"preparationSettingsRetained"_s);
    m_retained->setProperty("muted", true);
    column->addWidget(m_retained);
    column->addStretch(1);

    connect(m_refresh, &QToolButton::clicked, this,
            [this] { m_tasks.start(m_controller->load(), u"PreparationPrinterSettings"_s); });
    connect(m_reload, &QPushButton::clicked, this,
            [this] { m_tasks.start(m_controller->load(), u"PreparationPrinterSettings"_s); });
    connect(m_add, &QPushButton::clicked, this, [this] { editStation(std::nullopt); });
    connect(m_search, &QLineEdit::textChanged, this, [this] { showCards(); });
}

QWidget *RestaurantPreparationPrinterSettingsScreen::currentPage() const
{
    return m_stack->currentWidget();
}

QList<QFrame *> RestaurantPreparationPrinterSettingsScreen::stationCards() const
{
    return m_cards;
}

QFrame *RestaurantPreparationPrinterSettingsScreen::stationCard(const QString &stationId) const
{
    for (QFrame *card : m_cards) {
        if (card->property("stationId").toString() == stationId)
            return card;
    }
    return nullptr;
}

void RestaurantPreparationPrinterSettingsScreen::present()
{
    if (m_controller->restaurantChanged()) {
        m_stack->setCurrentWidget(m_changedPage);
        return;
    }
    const PreparationSetupState &state = m_controller->state();
    if (state.loading) {
        m_stack->setCurrentWidget(m_loadingPage);
        return;
    }
    m_stack->setCurrentWidget(m_contentPage);
    m_summary->setText(QString::number(m_controller->activeStationCount()) +
                       u" active stations  |  "_s + QString::number(state.destinations.size()) +
                       u" printer assignments on this device"_s);
    m_refresh->setEnabled(!state.busy);
    m_add->setEnabled(!state.busy);
    m_busyBar->setVisible(state.busy);
    m_errorRow->setVisible(state.error.has_value());
    m_error->setText(state.error.value_or(QString()));
    m_retained->setVisible(preparationHasRetainedPrinters(state.stations, state.destinations));
    showCards();
}

void RestaurantPreparationPrinterSettingsScreen::showCards()
{
    const PreparationSetupState &state = m_controller->state();
    // Old cards go later: one of their buttons may be the sender of this change.
    for (QFrame *card : m_cards) {
        card->hide();
        card->deleteLater();
    }
    m_cards.clear();
    auto *page = m_cardColumn->parentWidget();
    for (const KitchenStationModel &station : state.stations) {
        if (!preparationStationPasses(station, m_statusFilter, m_search->text()))
            continue;
        QFrame *card = makeCard(station, page);
        m_cardColumn->addWidget(card);
        m_cards << card;
    }
    m_empty->setVisible(m_cards.isEmpty());
    m_emptyTitle->setText(state.stations.isEmpty() ? u"Set up your first preparation station"_s
                                                   : u"No matching stations"_s);
}

QFrame *RestaurantPreparationPrinterSettingsScreen::makeCard(const KitchenStationModel &station,
                                                             QWidget *parent)
{
    const PreparationSetupState &state = m_controller->state();
    const std::optional<PreparationPrinterDestination> printer =
        preparationPrinterOf(state.destinations, station.id());
    const PreparationStationCard facts = preparationStationCard(
        station, printer, m_controller->kdsPrintingStationIds().contains(station.id()));
    const ColorScheme &colors = appliedTheme().colors();
    const bool busy = state.busy;

    auto *card = new QFrame(parent);
    card->setObjectName(u"preparationStationCard"_s);
    card->setProperty("card", true);
    card->setProperty("stationId", station.id());
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);

    auto *top = new QHBoxLayout;
    auto *icon = new QLabel(card);
    icon->setPixmap(
        lineIconPixmap(facts.kds ? LineIcon::kitchen : LineIcon::print, colors.primary, 28));
    top->addWidget(icon, 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel *title = preparationScreenText(station.name(), card, u"titleMedium"_s);
    title->setObjectName(u"stationCardTitle"_s);
    titles->addWidget(title);
    QLabel *subtitle = preparationScreenText(facts.subtitle, card, u"bodySmall"_s);
    subtitle->setObjectName(u"stationCardSubtitle"_s);
    titles->addWidget(subtitle);
    top->addLayout(titles, 1);
    auto *actions = new QToolButton(card);
    actions->setObjectName(u"stationCardActions"_s);
    actions->setToolTip(u"Station actions"_s);
    actions->setIcon(lineIcon(LineIcon::moreVertical, colors.onSurface));
    actions->setAutoRaise(true);
    actions->setPopupMode(QToolButton::InstantPopup);
    actions->setEnabled(!busy);
    auto *menu = new QMenu(actions);
    menu->setObjectName(u"stationCardMenu"_s);
    connect(menu->addAction(u"Edit station"_s), &QAction::triggered, this,
            [this, station] { editStation(station); });
    if (printer)
        connect(menu->addAction(u"Remove device printer"_s), &QAction::triggered, this,
                [this, station] { removePrinter(station); });
    connect(menu->addAction(u"Delete station"_s), &QAction::triggered, this,
            [this, station] { deleteStation(station); });
    actions->setMenu(menu);
    top->addWidget(actions, 0, Qt::AlignTop);
    column->addLayout(top);

    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    auto *statusIcon = new QLabel(card);
    statusIcon->setPixmap(lineIconPixmap(facts.statusPaused ? LineIcon::pause : LineIcon::check,
                                         colors.onSurfaceVariant, 16));
    chips->addWidget(statusIcon);
    chips->addWidget(preparationScreenChip(facts.statusChip, card, u"stationCardStatus"_s));
    chips->addWidget(preparationScreenChip(facts.routedChip, card, u"stationCardRouted"_s));
    chips->addWidget(preparationScreenChip(facts.waitingChip, card, u"stationCardWaiting"_s));
    chips->addStretch(1);
    column->addLayout(chips);
    if (!facts.waitingNote.isEmpty()) {
        QLabel *note = preparationScreenText(facts.waitingNote, card, u"bodySmall"_s);
        note->setObjectName(u"stationCardWaitingNote"_s);
        column->addWidget(note);
    }
    column->addWidget(divider(card));
    column->addWidget(preparationScreenText(u"Printer on this device"_s, card, u"labelLarge"_s));
    QLabel *printerLine = preparationScreenText(facts.printerLine, card, u"bodyMedium"_s);
    printerLine->setObjectName(u"stationCardPrinterLine"_s);
    column->addWidget(printerLine);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    QPushButton *edit = makeButton(ButtonKind::text, u"Edit station"_s, card);
    edit->setObjectName(u"stationCardEdit"_s);
    QPushButton *routing = makeButton(ButtonKind::text, u"Menu routing"_s, card);
    routing->setObjectName(u"stationCardRouting"_s);
    QPushButton *printerButton = makeButton(ButtonKind::outlined, facts.printerButton, card);
    printerButton->setObjectName(u"stationCardPrinter"_s);
    for (QPushButton *button : {edit, routing, printerButton}) {
        button->setEnabled(!busy);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
    connect(edit, &QPushButton::clicked, this, [this, station] { editStation(station); });
    connect(routing, &QPushButton::clicked, this, [this, station] { editRouting(station); });
    connect(printerButton, &QPushButton::clicked, this, [this, station] { editPrinter(station); });
    if (!facts.kdsNote.isEmpty()) {
        QLabel *note = preparationScreenText(facts.kdsNote, card, u"bodySmall"_s);
        note->setObjectName(u"stationCardKdsNote"_s);
        note->setProperty("muted", true);
        column->addWidget(note);
    }
    return card;
}

void RestaurantPreparationPrinterSettingsScreen::editStation(
    std::optional<KitchenStationModel> station)
{
    m_tasks.start(runEditStation(std::move(station)), u"PreparationPrinterSettings"_s);
}

void RestaurantPreparationPrinterSettingsScreen::editPrinter(const KitchenStationModel &station)
{
    m_tasks.start(runEditPrinter(station), u"PreparationPrinterSettings"_s);
}

void RestaurantPreparationPrinterSettingsScreen::editRouting(const KitchenStationModel &station)
{
    m_tasks.start(runEditRouting(station), u"PreparationPrinterSettings"_s);
}

void RestaurantPreparationPrinterSettingsScreen::removePrinter(const KitchenStationModel &station)
{
    m_tasks.start(runRemovePrinter(station), u"PreparationPrinterSettings"_s);
}

void RestaurantPreparationPrinterSettingsScreen::deleteStation(const KitchenStationModel &station)
{
    m_tasks.start(runDeleteStation(station), u"PreparationPrinterSettings"_s);
}

QCoro::Task<bool> RestaurantPreparationPrinterSettingsScreen::ask(QString title, QString text,
                                                                  QString confirmLabel)
{
    auto *question = new ConfirmDialog(this, title, text, confirmLabel, u"Cancel"_s);
    setButtonKind(question->confirmButton(), ButtonKind::filled);
    auto showing = showDialog(question);
    const std::optional<int> result = co_await std::move(showing);
    co_return result == QDialog::Accepted;
}

QCoro::Task<std::optional<int>>
RestaurantPreparationPrinterSettingsScreen::showDialog(QDialog *dialog)
{
    const QPointer<RestaurantPreparationPrinterSettingsScreen> self(this);
    // Closing the page ends the scope before its open dialog goes.
    const TaskScope::Token open = m_tasks.token();
    m_dialog = dialog;
    auto showing = showModal(dialog);
    const int result = co_await std::move(showing);
    if (!self || !open)
        co_return std::nullopt;
    delete dialog;
    co_return result;
}

QCoro::Task<> RestaurantPreparationPrinterSettingsScreen::runEditStation(
    std::optional<KitchenStationModel> station)
{
    auto saved = std::make_shared<bool>(false);
    PreparationSetupController *controller = m_controller.get();
    auto *editor = new PreparationStationEditor(
        station,
        [controller, saved, station](Json body) {
            return preparationSaveStationStep(controller, saved, station, std::move(body));
        },
        this);
    auto showing = showDialog(editor);
    if (!(co_await std::move(showing)))
        co_return;
    if (!*saved)
        co_return;
    auto following = m_controller->runAction(
        [controller, station] { return controller->afterStationSaved(station); });
    co_await std::move(following);
}

QCoro::Task<>
RestaurantPreparationPrinterSettingsScreen::runEditPrinter(KitchenStationModel station)
{
    PreparationSetupController *controller = m_controller.get();
    const LifeToken life = controller->lifeToken();
    PreparationPrinterSteps steps;
    steps.guard = [controller, life] { controller->guard(life); };
    steps.save = [controller](PreparationPrinterDestination destination) {
        return controller->savePrinter(std::move(destination));
    };
    steps.test = [controller](PreparationPrinterDestination destination) {
        return controller->testPrinter(std::move(destination));
    };
    steps.known = [controller](PreparationPrinterConnection connection) {
        return controller->knownPrinters(connection);
    };
    auto *editor = new PreparationPrinterEditor(
        station, preparationPrinterOf(controller->state().destinations, station.id()),
        std::move(steps), this);
    auto showing = showDialog(editor);
    if (!(co_await std::move(showing)))
        co_return;
}

QCoro::Task<>
RestaurantPreparationPrinterSettingsScreen::runEditRouting(KitchenStationModel station)
{
    const QPointer<RestaurantPreparationPrinterSettingsScreen> self(this);
    // Closing the page ends the scope before its open dialog goes.
    const TaskScope::Token open = m_tasks.token();
    auto saved = std::make_shared<bool>(false);
    PreparationSetupController *controller = m_controller.get();
    auto *editor = new PreparationRoutingEditor(
        station, controller->state().stations,
        [controller, station] { return controller->loadRouting(station); },
        [controller, saved, station](QStringList ids) {
            return preparationSaveRoutingStep(controller, saved, station, std::move(ids));
        },
        this);
    auto showing = showDialog(editor);
    if (!(co_await std::move(showing)))
        co_return;
    if (!*saved)
        co_return;
    auto refreshing =
        m_controller->runAction([controller] { return controller->afterRoutingSaved(); });
    co_await std::move(refreshing);
    if (!self || !open)
        co_return;
    auto loading = m_controller->load();
    co_await std::move(loading);
}

QCoro::Task<>
RestaurantPreparationPrinterSettingsScreen::runRemovePrinter(KitchenStationModel station)
{
    const QPointer<RestaurantPreparationPrinterSettingsScreen> self(this);
    // Closing the page ends the scope before its open dialog goes.
    const TaskScope::Token open = m_tasks.token();
    auto asking = ask(u"Remove printer assignment?"_s,
                      u"This only removes "_s + station.name() +
                          u"'s printer from this device. Other devices and restaurant routing "
                          "are unchanged. KDS printing will be switched off here. Paper-enabled "
                          "operation will need a new assignment."_s,
                      u"Remove assignment"_s);
    const bool confirmed = co_await std::move(asking);
    if (!self || !open || !confirmed)
        co_return;
    PreparationSetupController *controller = m_controller.get();
    auto removing = m_controller->runAction(
        [controller, station] { return controller->removePrinter(station); });
    co_await std::move(removing);
}

QCoro::Task<>
RestaurantPreparationPrinterSettingsScreen::runDeleteStation(KitchenStationModel station)
{
    const QPointer<RestaurantPreparationPrinterSettingsScreen> self(this);
    // Closing the page ends the scope before its open dialog goes.
    const TaskScope::Token open = m_tasks.token();
    auto asking = ask(u"Delete "_s + station.name() + u'?',
                      u"This changes the restaurant for every device. Reassign menu items and "
                      "finish waiting tickets first. Historical tickets and print activity are "
                      "retained."_s,
                      u"Delete station"_s);
    const bool confirmed = co_await std::move(asking);
    if (!self || !open || !confirmed)
        co_return;
    PreparationSetupController *controller = m_controller.get();
    auto deleting = m_controller->runAction(
        [controller, station] { return controller->deleteStation(station); });
    co_await std::move(deleting);
}

} // namespace kelvra

#include "moc_preparation_printer_settings_screen.cpp"
