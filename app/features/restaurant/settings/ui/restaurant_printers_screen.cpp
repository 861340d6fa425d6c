#include "features/restaurant/settings/ui/restaurant_printers_screen.h"

#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "features/restaurant/common/state/restaurant_preparation_order_errors_provider.h"
#include "features/restaurant/settings/state/restaurant_printers_model.h"
#include "features/settings/state/thermal_printer_provider.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/shared_result.h"
#include "services/printing/restaurant/restaurant_document_service.h"
#include "services/printing/restaurant/restaurant_preparation_print_service.h"
#include "session/auth_state.h"
#include "session/session_context.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/divider.h"
#include "ui_common/fitted_text.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/restaurant_printer_pages.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QLoggingCategory>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

#include <functional>
#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

Q_LOGGING_CATEGORY(lcRestaurantPrinters, "kelvra.restaurant.printers.ui")

// Tells its owner its width, so the setup sections can stand side by side when there is room.
class RestaurantPrintersSides final : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void(int)> onWidth;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (onWidth)
            onWidth(event->size().width());
    }
};

QProgressBar *restaurantPrintersThinBar(QWidget *parent, const QString &name)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(4);
    return bar;
}

QLabel *restaurantPrintersText(const QString &text, QWidget *parent, const QString &name = {})
{
    QLabel *label = plainLabel(text, parent);
    label->setWordWrap(true);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

QLabel *restaurantPrintersErrorText(const QString &text, QWidget *parent, const QString &name = {})
{
    QLabel *label = restaurantPrintersText(text, parent, name);
    label->setStyleSheet(u"color: %1;"_s.arg(appliedTheme().colors().error.name()));
    return label;
}

QLabel *restaurantPrintersMuted(const QString &text, QWidget *parent)
{
    QLabel *label = restaurantPrintersText(text, parent);
    label->setStyleSheet(u"color: %1;"_s.arg(appliedTheme().colors().onSurfaceVariant.name()));
    return label;
}

QLabel *restaurantPrintersTitle(const QString &text, QWidget *parent, double scale)
{
    QLabel *label = restaurantPrintersText(text, parent);
    QFont font = label->font();
    font.setBold(true);
    scaleFont(font, scale);
    label->setFont(font);
    return label;
}

QString restaurantPrintersStoreOf(ProviderContainer &container)
{
    const AuthState &auth = container.read(sessionContextProvider);
    return auth.selectedStore() ? auth.selectedStore()->id() : QString();
}

} // namespace

RestaurantPrintersScreen::RestaurantPrintersScreen(ProviderContainer &container, Router &router,
                                                   QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(&router)
{
    setObjectName(u"restaurantPrintersScreen"_s);
    const BuiltScreens built = m_container.read(builtScreensProvider);
    m_offersPrinter = built.contains(u"PrinterSettingsScreen"_s);
    m_offersStations = built.contains(restaurantPreparationPrintersScreen());

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"restaurant-printers-scroll"_s);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(m_scroll);
    auto *holder = new QWidget(m_scroll);
    auto *centre = new QHBoxLayout(holder);
    centre->setContentsMargins(0, 0, 0, 0);
    auto *body = new QWidget(holder);
    body->setMaximumWidth(1000);
    centre->addWidget(body, 1);
    m_scroll->setWidget(holder);
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(16, 16, 16, 24);
    m_column->setSpacing(8);

    m_column->addWidget(restaurantPrintersTitle(u"Printers"_s, body, 1.4));
    m_column->addWidget(
        restaurantPrintersMuted(u"Receipts, checks and refunds on this device"_s, body));

    auto *chips = new QHBoxLayout;
    auto *group = new QButtonGroup(body);
    group->setExclusive(true);
    m_setupChip = new QPushButton(u"Setup"_s, body);
    m_setupChip->setObjectName(u"restaurantPrintersSetupChip"_s);
    m_activityChip = new QPushButton(u"Print activity"_s, body);
    m_activityChip->setObjectName(u"restaurantPrintersActivityChip"_s);
    for (QPushButton *chip : {m_setupChip, m_activityChip}) {
        chip->setProperty("filterChip", true);
        chip->setCheckable(true);
        chip->setMinimumHeight(32);
        group->addButton(chip);
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    m_column->addLayout(chips);
    connect(m_setupChip, &QPushButton::clicked, this, [this] { showActivity(false); });
    connect(m_activityChip, &QPushButton::clicked, this, [this] { showActivity(true); });

    m_orderErrors = new QWidget(body);
    auto *errorsColumn = new QVBoxLayout(m_orderErrors);
    errorsColumn->setContentsMargins(0, 0, 0, 0);
    m_column->addWidget(m_orderErrors);
    m_errorLabel = restaurantPrintersErrorText(QString(), body, u"restaurantPrintersError"_s);
    m_column->addWidget(m_errorLabel);

    m_restoreFailure = new QWidget(body);
    auto *restoreRow = new QHBoxLayout(m_restoreFailure);
    restoreRow->setContentsMargins(0, 0, 0, 0);
    m_restoreText = restaurantPrintersErrorText(QString(), m_restoreFailure);
    restoreRow->addWidget(m_restoreText, 1);
    QPushButton *retryRestore =
        makeButton(ButtonKind::text, u"Retry loading printer"_s, m_restoreFailure);
    retryRestore->setObjectName(u"restaurantPrintersRetryRestore"_s);
    restoreRow->addWidget(retryRestore);
    m_column->addWidget(m_restoreFailure);
    connect(retryRestore, &QPushButton::clicked, this,
            [this] { m_container.invalidate(printerSettingsInitProvider); });

    m_restoring = restaurantPrintersThinBar(body, u"restaurantPrintersRestoring"_s);
    m_column->addWidget(m_restoring);
    m_busyBar = restaurantPrintersThinBar(body, u"restaurantPrintersBusy"_s);
    m_column->addWidget(m_busyBar);
    m_column->addStretch(1);

    m_storeWatch = m_container.listenSelect(
        sessionContextProvider,
        [](const AuthState &auth) -> std::optional<QString> {
            if (!auth.selectedStore())
                return std::nullopt;
            return auth.selectedStore()->id();
        },
        [this](const auto *, const auto &) { reload(); });
    m_printerWatch = m_container.listen(thermalPrinterProvider,
                                        [this](const auto *, const auto &) { rebuild(); });
    m_restoreWatch = m_container.listen(printerSettingsInitProvider,
                                        [this](const auto *, const auto &) { showHeader(); });
    m_orderErrorsWatch = m_container.listen(restaurantPreparationOrderErrorsProvider,
                                            [this](const auto *, const auto &) { showHeader(); });
    reload();
}

RestaurantPrintersScreen::~RestaurantPrintersScreen()
{
    m_tasks.end();
}

bool RestaurantPrintersScreen::isSettled() const
{
    const auto loading = [](const auto &pending) { return pending && pending->loading; };
    return !m_busy && !loading(m_profile) && !loading(m_documents) && !loading(m_preparation) &&
           m_tasks.isIdle();
}

std::optional<QString> RestaurantPrintersScreen::selectedStoreId() const
{
    const AuthState &auth = m_container.read(sessionContextProvider);
    if (!auth.selectedStore())
        return std::nullopt;
    return auth.selectedStore()->id();
}

QWidget *RestaurantPrintersScreen::card(const QString &key) const
{
    return m_cards.value(key);
}

void RestaurantPrintersScreen::setExpanded(const QString &key, bool expanded)
{
    if (expanded)
        m_expanded.insert(key);
    else
        m_expanded.remove(key);
    rebuild();
}

void RestaurantPrintersScreen::reload()
{
    ++m_generation;
    m_profile.reset();
    m_documents.reset();
    m_preparation.reset();
    startLoads();
    rebuild();
}

void RestaurantPrintersScreen::showActivity(bool activity)
{
    m_activity = activity;
    reload();
}

void RestaurantPrintersScreen::startLoads()
{
    const std::uint64_t generation = m_generation;
    // Each read holds its service until it ends, even if the store's services are replaced.
    if (!m_activity && !m_profile) {
        m_profile.emplace();
        m_tasks.start(load<RestaurantPrintProfile>(generation, &RestaurantPrintersScreen::m_profile,
                                                   restaurantPrintProfileRead(m_container)),
                      u"[RestaurantPrinters] profile"_s);
    }
    if (m_activity && !m_documents) {
        m_documents.emplace();
        m_tasks.start(
            load<QList<RestaurantDocumentJob>>(generation, &RestaurantPrintersScreen::m_documents,
                                               restaurantDocumentJournalRead(m_container)),
            u"[RestaurantPrinters] documents"_s);
    }
    if (m_activity && !m_preparation) {
        m_preparation.emplace();
        m_tasks.start(
            load<QList<PreparationPrintJob>>(generation, &RestaurantPrintersScreen::m_preparation,
                                             restaurantPreparationJournalRead(m_container)),
            u"[RestaurantPrinters] preparation"_s);
    }
}

template<typename T>
QCoro::Task<>
RestaurantPrintersScreen::load(std::uint64_t generation,
                               std::optional<Pending<T>> RestaurantPrintersScreen::*slot,
                               std::function<QCoro::Task<T>()> read)
{
    const TaskScope::Token open = m_tasks.token();
    Pending<T> result;
    result.loading = false;
    try {
        auto reading = read();
        result.value = co_await std::move(reading);
    } catch (...) {
        result.failure = restaurantPrintersFailureText(std::current_exception());
    }
    if (!open || generation != m_generation)
        co_return;
    this->*slot = std::move(result);
    rebuild();
}

void RestaurantPrintersScreen::setBusy(bool busy)
{
    m_busy = busy;
    rebuild();
}

void RestaurantPrintersScreen::showHeader()
{
    m_setupChip->setChecked(!m_activity);
    m_activityChip->setChecked(m_activity);

    qDeleteAll(m_orderErrors->findChildren<QLabel *>(Qt::FindDirectChildrenOnly));
    const QMap<QString, QString> errors =
        m_container.read(restaurantPreparationOrderErrorsProvider);
    for (auto it = errors.cbegin(); it != errors.cend(); ++it) {
        m_orderErrors->layout()->addWidget(restaurantPrintersErrorText(
            u"Order "_s + it.key() + u": "_s + it.value(), m_orderErrors));
    }
    m_orderErrors->setVisible(!errors.isEmpty());

    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());

    const AsyncValue<bool> restore = m_container.read(printerSettingsInitProvider);
    m_restoreFailure->setVisible(restore.hasError() && !restore.isLoading());
    if (restore.hasError())
        m_restoreText->setText(u"Could not restore printer settings: "_s +
                               restaurantPrintersFailureText(restore.error()));
    m_restoring->setVisible(restore.isLoading());
    m_busyBar->setVisible(m_busy);
}

void RestaurantPrintersScreen::rebuild()
{
    showHeader();
    const int scrolled = m_scroll->verticalScrollBar()->value();
    m_cards.clear();
    m_printerButton = nullptr;
    m_stationsButton = nullptr;
    m_destination = nullptr;
    m_copies = nullptr;
    m_printerSection = nullptr;
    m_preferencesSection = nullptr;
    m_setupSides = nullptr;
    // The view may hold the control whose signal got here: it goes once that has returned.
    if (m_view) {
        m_view->hide();
        m_column->removeWidget(m_view);
        m_view->setParent(nullptr);
        m_view->deleteLater();
    }
    m_view = m_activity ? buildActivity() : buildSetup();
    // Above the stretch that keeps short views at the top.
    m_column->insertWidget(m_column->count() - 1, m_view);
    m_view->show();
    placeSetupSections();
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

QWidget *RestaurantPrintersScreen::section(const QString &title, QWidget *parent,
                                           QVBoxLayout **content)
{
    auto *card = new QFrame(parent);
    card->setObjectName(u"restaurantPrintersSection"_s);
    card->setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    column->addWidget(restaurantPrintersTitle(title, card, 1.1));
    *content = column;
    return card;
}

QWidget *RestaurantPrintersScreen::buildSetup()
{
    auto *view = new QWidget;
    view->setObjectName(u"restaurantPrintersSetup"_s);
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    if (!m_profile || m_profile->loading) {
        column->addWidget(restaurantPrintersThinBar(view, u"restaurantPrintersProfileLoading"_s));
        return view;
    }
    if (!m_profile->value) {
        column->addWidget(
            restaurantPrintersErrorText(u"Could not load print profile: "_s + m_profile->failure,
                                        view, u"restaurantPrintersProfileError"_s));
        QPushButton *retry = makeButton(ButtonKind::text, u"Retry loading preferences"_s, view);
        retry->setObjectName(u"restaurantPrintersRetryProfile"_s);
        connect(retry, &QPushButton::clicked, this, &RestaurantPrintersScreen::reload);
        column->addWidget(retry, 0, Qt::AlignLeft);
        return view;
    }
    const QString destination = m_profile->value->destination;
    const int copies = m_profile->value->copies;

    auto *sides = new RestaurantPrintersSides(view);
    auto *sidesLayout = new QBoxLayout(QBoxLayout::TopToBottom, sides);
    sidesLayout->setContentsMargins(0, 0, 0, 0);
    m_setupSides = sides;
    sides->onWidth = [this](int) { placeSetupSections(); };

    QVBoxLayout *printer = nullptr;
    m_printerSection = section(u"Receipt printer"_s, sides, &printer);
    m_printerSection->setObjectName(u"restaurantPrintersReceiptPrinter"_s);
    const RestaurantReceiptPrinterSummary summary =
        restaurantReceiptPrinterSummary(m_container.read(thermalPrinterProvider).config);
    auto *printerRow = new QHBoxLayout;
    auto *icon = new QLabel(m_printerSection);
    icon->setPixmap(lineIconPixmap(LineIcon::print, appliedTheme().colors().onSurface, 24,
                                   devicePixelRatioF()));
    printerRow->addWidget(icon, 0, Qt::AlignTop);
    auto *printerText = new QVBoxLayout;
    printerText->addWidget(restaurantPrintersText(summary.title, m_printerSection,
                                                  u"restaurantPrintersPrinterName"_s));
    printerText->addWidget(restaurantPrintersMuted(summary.detail, m_printerSection));
    printerRow->addLayout(printerText, 1);
    printer->addLayout(printerRow);
    if (m_offersPrinter) {
        m_printerButton = makeButton(ButtonKind::filled,
                                     summary.configured ? u"Manage printer"_s : u"Set up printer"_s,
                                     m_printerSection);
        m_printerButton->setObjectName(u"restaurantPrintersConfigurePrinter"_s);
        m_printerButton->setEnabled(!m_busy);
        connect(m_printerButton, &QPushButton::clicked, this,
                &RestaurantPrintersScreen::configurePrinter);
        printer->addWidget(m_printerButton);
        QLabel *small = restaurantPrintersMuted(u"Connection, paper, auto-print and test page"_s,
                                                m_printerSection);
        QFont font = small->font();
        scaleFont(font, 0.9);
        small->setFont(font);
        printer->addWidget(small);
    }
    sidesLayout->addWidget(m_printerSection, 1);

    QVBoxLayout *preferences = nullptr;
    m_preferencesSection = section(u"Document preferences"_s, sides, &preferences);
    m_preferencesSection->setObjectName(u"restaurantPrintersPreferences"_s);
    preferences->addWidget(plainLabel(u"Print destination"_s, m_preferencesSection));
    m_destination = new QComboBox(m_preferencesSection);
    m_destination->setObjectName(u"restaurantPrintersDestination"_s);
    m_destination->addItem(u"Thermal printer"_s, u"thermal"_s);
    m_destination->addItem(u"System print dialog"_s, u"system"_s);
    m_destination->setCurrentIndex(m_destination->findData(destination));
    m_destination->setEnabled(!m_busy);
    preferences->addWidget(m_destination);
    preferences->addWidget(plainLabel(u"Copies per document"_s, m_preferencesSection));
    m_copies = new QComboBox(m_preferencesSection);
    m_copies->setObjectName(u"restaurantPrintersCopies"_s);
    for (int n = 1; n <= 5; ++n)
        m_copies->addItem(restaurantDocumentCopiesLabel(n), n);
    m_copies->setCurrentIndex(m_copies->findData(copies));
    m_copies->setEnabled(!m_busy);
    preferences->addWidget(m_copies);
    preferences->addWidget(restaurantPrintersMuted(
        u"Changes save automatically for this restaurant on this device."_s, m_preferencesSection));
    connect(m_destination, &QComboBox::activated, this, [this, copies](int index) {
        saveProfile(m_destination->itemData(index).toString(), copies);
    });
    connect(m_copies, &QComboBox::activated, this, [this, destination](int index) {
        saveProfile(destination, m_copies->itemData(index).toInt());
    });
    sidesLayout->addWidget(m_preferencesSection, 1);
    column->addWidget(sides);

    QVBoxLayout *stations = nullptr;
    QWidget *stationsSection = section(u"Kitchen stations & printers"_s, view, &stations);
    stations->addWidget(restaurantPrintersText(
        u"Manage restaurant-wide stations and menu routing, then connect a preparation printer on "
        u"this device. Choose a printer-only station or a KDS station with optional local "
        u"printing. Receipt settings above are separate."_s,
        stationsSection));
    if (m_offersStations) {
        m_stationsButton =
            makeButton(ButtonKind::filled, u"Manage kitchen stations"_s, stationsSection);
        m_stationsButton->setObjectName(u"restaurantPrintersManageStations"_s);
        m_stationsButton->setEnabled(!m_busy);
        connect(m_stationsButton, &QPushButton::clicked, this,
                &RestaurantPrintersScreen::configurePreparationPrinters);
        stations->addWidget(m_stationsButton);
    }
    column->addWidget(stationsSection);

    auto *how = new QLabel;
    how->setTextFormat(Qt::PlainText);
    how->setWordWrap(true);
    how->setText(u"Without a saved thermal printer, manual printing opens the system dialog. "
                 u"Auto-print requires a configured thermal printer and the thermal destination. "
                 u"Receipt design is managed in Restaurant Settings. Restaurant documents never "
                 u"open the cash drawer; opening a cash session is separate."_s);
    column->addWidget(
        expandable(u"how-printing-works"_s, u"How printing works"_s, QString(), how, view));
    return view;
}

void RestaurantPrintersScreen::placeSetupSections()
{
    if (!m_setupSides)
        return;
    auto *layout = static_cast<QBoxLayout *>(m_setupSides->layout());
    const QBoxLayout::Direction wanted = m_setupSides->width() >= kSetupWideBreakpoint
                                             ? QBoxLayout::LeftToRight
                                             : QBoxLayout::TopToBottom;
    if (layout->direction() != wanted)
        layout->setDirection(wanted);
}

void RestaurantPrintersScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeSetupSections();
}

QWidget *RestaurantPrintersScreen::expandable(const QString &key, const QString &title,
                                              const QString &subtitle, QWidget *details,
                                              QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(key);
    card->setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 8, 12, 8);
    auto *header = new QToolButton(card);
    header->setObjectName(u"restaurantPrintersCardHeader"_s);
    header->setCheckable(true);
    const bool expanded = m_expanded.contains(key);
    header->setChecked(expanded);
    header->setAutoRaise(true);
    header->setToolButtonStyle(Qt::ToolButtonTextOnly);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    header->setText((expanded ? u"▾ "_s : u"▸ "_s) + title +
                    (subtitle.isEmpty() ? QString() : u"\n"_s + subtitle));
    column->addWidget(header);
    details->setParent(card);
    details->setVisible(expanded);
    column->addWidget(details);
    connect(header, &QToolButton::toggled, this, [this, key](bool on) {
        // After the click: the card is rebuilt with its new state.
        QMetaObject::invokeMethod(
            this, [this, key, on] { setExpanded(key, on); }, Qt::QueuedConnection);
    });
    m_cards.insert(key, card);
    return card;
}

QWidget *RestaurantPrintersScreen::buildActivity()
{
    auto *view = new QWidget;
    view->setObjectName(u"restaurantPrintersActivity"_s);
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);

    auto *documentsHead = new QHBoxLayout;
    documentsHead->addWidget(
        restaurantPrintersTitle(u"Latest 100 attempts on this device"_s, view, 1.1), 1);
    auto *refreshDocuments = new QToolButton(view);
    refreshDocuments->setObjectName(u"restaurantPrintersRefreshDocuments"_s);
    refreshDocuments->setIcon(lineIcon(LineIcon::refresh, appliedTheme().colors().onSurface));
    refreshDocuments->setToolTip(u"Refresh print activity"_s);
    refreshDocuments->setEnabled(!m_busy);
    connect(refreshDocuments, &QToolButton::clicked, this, &RestaurantPrintersScreen::reload);
    documentsHead->addWidget(refreshDocuments);
    column->addLayout(documentsHead);
    column->addWidget(restaurantPrintersMuted(
        u"Submitted does not confirm paper output. Check the printer before retrying."_s, view));
    if (!m_documents || m_documents->loading) {
        column->addWidget(restaurantPrintersThinBar(view, u"restaurantPrintersDocumentsLoading"_s));
    } else if (!m_documents->value) {
        column->addWidget(restaurantPrintersErrorText(
            u"Could not load print activity: "_s + m_documents->failure, view));
    } else if (m_documents->value->isEmpty()) {
        QVBoxLayout *empty = nullptr;
        QWidget *none = section(u"No print activity yet"_s, view, &empty);
        empty->addWidget(restaurantPrintersMuted(
            u"Receipt, check and refund print attempts will appear here."_s, none));
        column->addWidget(none);
    } else {
        for (const RestaurantDocumentJob &entry : *m_documents->value)
            column->addWidget(documentCard(entry, view));
    }

    column->addWidget(divider(view));
    auto *preparationHead = new QHBoxLayout;
    preparationHead->addWidget(restaurantPrintersTitle(u"Preparation print activity"_s, view, 1.1),
                               1);
    auto *refreshPreparation = new QToolButton(view);
    refreshPreparation->setObjectName(u"restaurantPrintersRefreshPreparation"_s);
    refreshPreparation->setIcon(lineIcon(LineIcon::refresh, appliedTheme().colors().onSurface));
    refreshPreparation->setToolTip(u"Refresh preparation print activity"_s);
    refreshPreparation->setEnabled(!m_busy);
    connect(refreshPreparation, &QToolButton::clicked, this, &RestaurantPrintersScreen::reload);
    preparationHead->addWidget(refreshPreparation);
    column->addLayout(preparationHead);
    column->addWidget(restaurantPrintersMuted(
        u"Network transfer is not proof of paper output. Uncertain and submitted jobs require "
        u"explicit duplicate confirmation before reprint."_s,
        view));
    if (!m_preparation || m_preparation->loading) {
        column->addWidget(
            restaurantPrintersThinBar(view, u"restaurantPrintersPreparationLoading"_s));
    } else if (!m_preparation->value) {
        column->addWidget(restaurantPrintersErrorText(
            u"Could not load preparation print activity: "_s + m_preparation->failure, view,
            u"restaurantPrintersPreparationError"_s));
        QPushButton *retry = makeButton(ButtonKind::text, u"Retry preparation activity"_s, view);
        retry->setObjectName(u"restaurantPrintersRetryPreparation"_s);
        connect(retry, &QPushButton::clicked, this, &RestaurantPrintersScreen::reload);
        column->addWidget(retry, 0, Qt::AlignLeft);
    } else if (m_preparation->value->isEmpty()) {
        QVBoxLayout *empty = nullptr;
        QWidget *none = section(u"No preparation print activity yet"_s, view, &empty);
        empty->addWidget(restaurantPrintersMuted(
            u"Kitchen preparation print attempts will appear here."_s, none));
        if (m_offersStations) {
            QPushButton *manage =
                makeButton(ButtonKind::outlined, u"Manage kitchen stations"_s, none);
            manage->setObjectName(u"restaurantPrintersManageStations"_s);
            manage->setEnabled(!m_busy);
            connect(manage, &QPushButton::clicked, this,
                    &RestaurantPrintersScreen::configurePreparationPrinters);
            empty->addWidget(manage, 0, Qt::AlignLeft);
            m_stationsButton = manage;
        }
        column->addWidget(none);
    } else {
        for (const PreparationPrintJob &job : *m_preparation->value)
            column->addWidget(preparationCard(job, view));
    }
    return view;
}

QWidget *RestaurantPrintersScreen::documentCard(const RestaurantDocumentJob &entry, QWidget *parent)
{
    const RestaurantDocumentCard shown = restaurantDocumentCard(entry);
    auto *details = new QWidget;
    auto *column = new QVBoxLayout(details);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(restaurantPrintersMuted(shown.when, details));
    column->addWidget(restaurantPrintersText(shown.message, details));
    auto *row = new QHBoxLayout;
    QPushButton *again = makeButton(ButtonKind::outlined, u"Print another copy"_s, details);
    again->setObjectName(u"restaurantPrintersPrintCopy"_s);
    QPushButton *system = makeButton(ButtonKind::text, u"Use system printer"_s, details);
    system->setObjectName(u"restaurantPrintersUseSystem"_s);
    for (QPushButton *button : {again, system}) {
        button->setEnabled(!m_busy);
        row->addWidget(button);
    }
    row->addStretch(1);
    column->addLayout(row);
    connect(again, &QPushButton::clicked, this, [this, entry] { retryDocument(entry, false); });
    connect(system, &QPushButton::clicked, this, [this, entry] { retryDocument(entry, true); });
    return expandable(shown.key, shown.title, shown.subtitle, details, parent);
}

QWidget *RestaurantPrintersScreen::preparationCard(const PreparationPrintJob &job, QWidget *parent)
{
    const RestaurantPreparationCard shown = restaurantPreparationCard(job);
    auto *details = new QWidget;
    auto *column = new QVBoxLayout(details);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(restaurantPrintersMuted(shown.job, details));
    column->addWidget(restaurantPrintersMuted(shown.lines, details));
    if (!shown.destination.isEmpty())
        column->addWidget(restaurantPrintersMuted(shown.destination, details));
    column->addWidget(restaurantPrintersText(shown.message, details));
    if (shown.retryLabel) {
        auto *row = new QHBoxLayout;
        QPushButton *retry = makeButton(ButtonKind::outlined, *shown.retryLabel, details);
        retry->setObjectName(u"restaurantPrintersRetryTicket"_s);
        retry->setEnabled(!m_busy && shown.retryEnabled);
        connect(retry, &QPushButton::clicked, this, [this, job] { retryPreparation(job); });
        row->addWidget(retry);
        if (shown.offersPrinterSettings && m_offersStations) {
            QPushButton *settings = makeButton(ButtonKind::text, u"Printer settings"_s, details);
            settings->setObjectName(u"restaurantPrintersTicketPrinterSettings"_s);
            connect(settings, &QPushButton::clicked, this,
                    &RestaurantPrintersScreen::configurePreparationPrinters);
            row->addWidget(settings);
        }
        row->addStretch(1);
        column->addLayout(row);
    }
    return expandable(shown.key, shown.title, shown.subtitle, details, parent);
}

void RestaurantPrintersScreen::saveProfile(const QString &destination, int copies)
{
    if (m_busy)
        return;
    m_tasks.start(runSaveProfile(destination, copies), u"[RestaurantPrinters] save profile"_s);
}

QCoro::Task<> RestaurantPrintersScreen::runSaveProfile(QString destination, int copies)
{
    const TaskScope::Token open = m_tasks.token();
    m_error.reset();
    setBusy(true);
    std::optional<QString> failure;
    try {
        auto saving = saveRestaurantPrintProfile(m_container, destination, copies);
        co_await std::move(saving);
    } catch (...) {
        failure = restaurantPrintersFailureText(std::current_exception());
    }
    if (!open)
        co_return;
    m_error = failure;
    m_busy = false;
    reload();
}

void RestaurantPrintersScreen::configurePrinter()
{
    if (m_busy || !m_offersPrinter)
        return;
    m_tasks.start(openPage(restaurantReceiptPrinterRoute()), u"[RestaurantPrinters] printer"_s);
}

void RestaurantPrintersScreen::configurePreparationPrinters()
{
    if (m_busy || !m_offersStations)
        return;
    m_tasks.start(openPage(restaurantPreparationPrintersRoute()),
                  u"[RestaurantPrinters] stations"_s);
}

QCoro::Task<> RestaurantPrintersScreen::openPage(QString route)
{
    const TaskScope::Token open = m_tasks.token();
    const QPointer<Router> router = m_router;
    if (!router)
        co_return;
    const std::size_t below = router->stack().size();
    try {
        router->pushNamed(route);
    } catch (const std::exception &failure) {
        qCWarning(lcRestaurantPrinters).noquote()
            << u"Printer page cannot open: "_s + QString::fromUtf8(failure.what());
        co_return;
    }
    if (router->stack().size() <= below)
        co_return;
    const std::size_t index = router->stack().size() - 1;
    const QString name = router->stack().at(index).state.name;
    // Done once the pushed page is no longer on the stack.
    auto closed = std::make_shared<SharedResult<void>>();
    const auto settle = [router, index, name, closed] {
        if (!router || router->stack().size() <= index ||
            router->stack().at(index).state.name != name)
            closed->setDone();
    };
    const QMetaObject::Connection moved = QObject::connect(
        router, &Router::changed, router, [settle](const RouterState &) { settle(); });
    const QMetaObject::Connection gone =
        QObject::connect(this, &QObject::destroyed, [closed] { closed->setDone(); });
    settle();
    co_await closed->wait();
    QObject::disconnect(moved);
    QObject::disconnect(gone);
    if (!open)
        co_return;
    reload();
}

void RestaurantPrintersScreen::retryDocument(const RestaurantDocumentJob &entry, bool system)
{
    if (m_busy)
        return;
    m_tasks.start(runRetryDocument(entry, system), u"[RestaurantPrinters] document copy"_s);
}

QCoro::Task<> RestaurantPrintersScreen::runRetryDocument(RestaurantDocumentJob entry, bool system)
{
    const TaskScope::Token open = m_tasks.token();
    const QString noted = restaurantPrintersStoreOf(m_container);
    auto asking = confirm(this, u"Print another copy?"_s,
                          u"Check physical output first. A failed or interrupted transfer may "
                          u"already have printed. This creates a new audited attempt, not another "
                          u"payment."_s,
                          u"Print copy"_s, u"Cancel"_s);
    const bool confirmed = co_await std::move(asking);
    if (!open || !confirmed || m_busy)
        co_return;
    m_error.reset();
    setBusy(true);
    std::optional<QString> failure;
    try {
        if (restaurantPrintersStoreOf(m_container) != noted)
            throw RestaurantOrderStateError(restaurant_printers_text::restaurantChanged());
        const QString name = entry.document;
        const std::optional<RestaurantDocument> document = restaurantDocumentFromName(name);
        if (!document)
            throw std::invalid_argument(("Unknown restaurant document: " + name).toStdString());
        auto printing = reprintRestaurantDocument(m_container, *document, entry.orderId,
                                                  entry.orderNumber, entry.refundId, system);
        co_await std::move(printing);
    } catch (...) {
        failure = restaurantPrintersFailureText(std::current_exception());
    }
    if (!open)
        co_return;
    m_error = failure;
    m_busy = false;
    reload();
}

void RestaurantPrintersScreen::retryPreparation(const PreparationPrintJob &job)
{
    if (m_busy)
        return;
    m_tasks.start(runRetryPreparation(job), u"[RestaurantPrinters] preparation reprint"_s);
}

QCoro::Task<> RestaurantPrintersScreen::runRetryPreparation(PreparationPrintJob job)
{
    const TaskScope::Token open = m_tasks.token();
    const bool duplicate = restaurantPreparationDuplicatePossible(job);
    const QString noted = restaurantPrintersStoreOf(m_container);
    auto asking =
        duplicate
            ? confirm(this, u"Reprint preparation ticket?"_s,
                      u"This job may already have printed. Check the physical printer output "
                      u"first. Continuing creates a new, marked reprint attempt."_s,
                      u"Reprint ticket"_s, u"Cancel"_s)
            : confirm(this, u"Retry preparation ticket?"_s,
                      u"This transfer failed before printer bytes were sent. Retry this ticket as "
                      u"a new, marked attempt?"_s,
                      u"Retry ticket"_s, u"Cancel"_s);
    const bool confirmed = co_await std::move(asking);
    if (!open || !confirmed || m_busy)
        co_return;
    m_error.reset();
    setBusy(true);
    std::optional<QString> failure;
    try {
        if (restaurantPrintersStoreOf(m_container) != noted)
            throw RestaurantOrderStateError(restaurant_printers_text::restaurantChanged());
        auto reprinting = reprintPreparationJob(m_container, job.orderId, job.id, duplicate);
        const PreparationPrintJob copy = co_await std::move(reprinting);
        if (copy.status != PreparationPrintStatus::submitted) {
            const QString message = copy.message.value_or(QString());
            failure = message.isEmpty() ? restaurant_printers_text::transferIncomplete() : message;
        }
    } catch (...) {
        failure = restaurantPrintersFailureText(std::current_exception());
    }
    if (!open)
        co_return;
    m_error = failure;
    m_busy = false;
    reload();
}

} // namespace kelvra

#include "moc_restaurant_printers_screen.cpp"
