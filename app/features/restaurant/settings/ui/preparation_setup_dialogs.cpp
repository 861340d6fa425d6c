#include "features/restaurant/settings/ui/preparation_setup_dialogs.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QIntValidator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QProgressBar *preparationDialogThinBar(QWidget *parent, const QString &objectName)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(objectName);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(4);
    bar->hide();
    return bar;
}

QLabel *preparationDialogNote(const QString &text, QWidget *parent, bool muted = true)
{
    QLabel *label = plainLabel(text, parent);
    label->setWordWrap(true);
    if (muted) {
        label->setProperty("muted", true);
        label->setProperty("textStyle", u"bodySmall"_s);
    }
    return label;
}

QLabel *preparationDialogProblem(QWidget *parent, const QString &objectName)
{
    QLabel *label = plainLabel(QString(), parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setProperty("error", true);
    label->setProperty("textStyle", u"bodySmall"_s);
    label->hide();
    return label;
}

void preparationDialogShowProblem(QLabel *label, const std::optional<QString> &problem)
{
    label->setText(problem.value_or(QString()));
    label->setVisible(problem.has_value());
}

QLabel *preparationDialogFieldTitle(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setProperty("textStyle", u"labelLarge"_s);
    return label;
}

} // namespace

// ---- frame ---------------------------------------------------------------------------------

PreparationSetupDialog::PreparationSetupDialog(const QString &title, const QString &saveLabel,
                                               QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"preparationSetupDialog"_s);
    setWindowTitle(title);
    setModal(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 16, 20, 16);
    outer->setSpacing(12);
    QLabel *heading = plainLabel(title, this);
    heading->setObjectName(u"preparationSetupTitle"_s);
    heading->setProperty("textStyle", u"titleLarge"_s);
    outer->addWidget(heading);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"preparationSetupScroll"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(scroll);
    body->setFixedWidth(560);
    m_content = new QVBoxLayout(body);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(10);
    scroll->setWidget(body);
    scroll->setMinimumWidth(580);
    outer->addWidget(scroll, 1);

    m_error = preparationDialogProblem(this, u"preparationSetupError"_s);
    m_error->setProperty("textStyle", QVariant());
    outer->addWidget(m_error);
    m_progress = preparationDialogThinBar(this, u"preparationSetupProgress"_s);
    outer->addWidget(m_progress);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"preparationSetupCancel"_s);
    actions->addWidget(m_cancel);
    m_save = makeButton(ButtonKind::filled, saveLabel, this);
    m_save->setObjectName(u"preparationSetupSave"_s);
    m_save->setAutoDefault(false);
    actions->addWidget(m_save);
    outer->addLayout(actions);

    connect(m_cancel, &QPushButton::clicked, this, &PreparationSetupDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &PreparationSetupDialog::saveRequested);
    resize(620, 560);
}

void PreparationSetupDialog::reject()
{
    if (m_busy)
        return;
    QDialog::reject();
}

void PreparationSetupDialog::setBusy(bool busy)
{
    m_busy = busy;
    m_progress->setVisible(busy);
    updateButtons();
    busyChanged();
}

void PreparationSetupDialog::setError(const std::optional<QString> &error)
{
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
}

void PreparationSetupDialog::setSaveAllowed(bool allowed)
{
    m_saveAllowed = allowed;
    updateButtons();
}

void PreparationSetupDialog::updateButtons()
{
    m_cancel->setEnabled(!m_busy);
    m_save->setEnabled(!m_busy && m_saveAllowed);
}

// ---- this device's printer -------------------------------------------------------------------

PreparationPrinterEditor::PreparationPrinterEditor(
    KitchenStationModel station, std::optional<PreparationPrinterDestination> destination,
    PreparationPrinterSteps steps, QWidget *parent)
    : PreparationSetupDialog(u"Printer - "_s + station.name(), u"Save device printer"_s, parent)
    , m_station(std::move(station))
    , m_steps(std::move(steps))
{
    setObjectName(u"preparationPrinterEditor"_s);
    m_connectionValue =
        destination ? destination->connection : PreparationPrinterConnection::network;
    QVBoxLayout *column = content();
    column->addWidget(preparationDialogNote(
        u"This device only. Other registers and receipt printing are unchanged. Use an "
        "ESC/POS-compatible thermal printer."_s,
        this));

    column->addWidget(preparationDialogFieldTitle(u"Connection"_s, this));
    m_connection = new QComboBox(this);
    m_connection->setObjectName(u"preparationPrinterConnection"_s);
    column->addWidget(m_connection);
    fillConnections();

    m_choose = makeButton(ButtonKind::outlined, u"Choose connected printer"_s, this);
    m_choose->setObjectName(u"preparationPrinterChoose"_s);
    column->addWidget(m_choose, 0, Qt::AlignLeft);

    m_addressTitle = preparationDialogFieldTitle(QString(), this);
    column->addWidget(m_addressTitle);
    m_address = new QLineEdit(destination ? destination->address : QString(), this);
    m_address->setObjectName(u"preparationPrinterAddress"_s);
    column->addWidget(m_address);
    m_addressProblem = preparationDialogProblem(this, u"preparationPrinterAddressProblem"_s);
    column->addWidget(m_addressProblem);

    m_portRow = new QWidget(this);
    auto *portColumn = new QVBoxLayout(m_portRow);
    portColumn->setContentsMargins(0, 0, 0, 0);
    portColumn->setSpacing(4);
    portColumn->addWidget(preparationDialogFieldTitle(u"TCP port"_s, m_portRow));
    m_port = new QLineEdit(QString::number(destination ? destination->port : 9100), m_portRow);
    m_port->setObjectName(u"preparationPrinterPort"_s);
    portColumn->addWidget(m_port);
    m_portProblem = preparationDialogProblem(m_portRow, u"preparationPrinterPortProblem"_s);
    portColumn->addWidget(m_portProblem);
    portColumn->addWidget(preparationDialogNote(u"Usually 9100."_s, m_portRow));
    column->addWidget(m_portRow);

    column->addWidget(preparationDialogFieldTitle(u"Paper width"_s, this));
    m_width = new QComboBox(this);
    m_width->setObjectName(u"preparationPrinterWidth"_s);
    for (const PaperWidth width : {PaperWidth::mm58, PaperWidth::mm80})
        m_width->addItem(QString::number(paperWidthMillimetres(width)) + u" mm"_s,
                         static_cast<int>(width));
    m_width->setCurrentIndex(m_width->findData(
        static_cast<int>(destination ? destination->paperWidth : PaperWidth::mm80)));
    column->addWidget(m_width);

    m_cut = new QCheckBox(u"Cut paper after ticket"_s, this);
    m_cut->setObjectName(u"preparationPrinterCut"_s);
    m_cut->setChecked(destination ? destination->autoCut : true);
    column->addWidget(m_cut);

    m_test = makeButton(ButtonKind::outlined, u"Test connection"_s, this);
    m_test->setObjectName(u"preparationPrinterTest"_s);
    column->addWidget(m_test, 0, Qt::AlignLeft);
    column->addWidget(preparationDialogNote(
        u"Checks the connection or installed queue only. It does not print a ticket or open the "
        "cash drawer."_s,
        this));
    m_status = plainLabel(QString(), this);
    m_status->setObjectName(u"preparationPrinterStatus"_s);
    m_status->setWordWrap(true);
    m_status->setStyleSheet(u"color: %1;"_s.arg(appliedTheme().colors().primary.name()));
    m_status->hide();
    column->addWidget(m_status);
    column->addStretch(1);

    connect(m_connection, &QComboBox::activated, this, [this] { connectionChosen(); });
    connect(m_address, &QLineEdit::textEdited, this, [this] { m_status->hide(); });
    connect(m_choose, &QPushButton::clicked, this,
            [this] { m_tasks.start(choose(), u"PreparationPrinterEditor"_s); });
    connect(m_test, &QPushButton::clicked, this,
            [this] { m_tasks.start(run(true), u"PreparationPrinterEditor"_s); });
    connect(this, &PreparationSetupDialog::saveRequested, this,
            [this] { m_tasks.start(run(false), u"PreparationPrinterEditor"_s); });
    connectionChosen();
    if (destination) {
        m_address->setText(destination->address);
        m_port->setText(QString::number(destination->port));
    }
}

PreparationPrinterEditor::~PreparationPrinterEditor()
{
    m_tasks.end();
    delete m_choice;
}

void PreparationPrinterEditor::fillConnections()
{
    m_connection->clear();
    m_connection->addItem(u"Network (LAN / Wi-Fi)"_s,
                          static_cast<int>(PreparationPrinterConnection::network));
    // A new printer cannot choose Bluetooth; a saved one keeps showing it.
    if (m_connectionValue == PreparationPrinterConnection::bluetooth)
        m_connection->addItem(u"Bluetooth (Android)"_s,
                              static_cast<int>(PreparationPrinterConnection::bluetooth));
    m_connection->addItem(u"Windows printer queue / USB"_s,
                          static_cast<int>(PreparationPrinterConnection::windows));
    m_connection->setCurrentIndex(m_connection->findData(static_cast<int>(m_connectionValue)));
}

void PreparationPrinterEditor::connectionChosen()
{
    const auto chosen =
        static_cast<PreparationPrinterConnection>(m_connection->currentData().toInt());
    m_connectionValue = chosen;
    m_address->clear();
    m_port->setText(u"9100"_s);
    setError(std::nullopt);
    m_status->hide();
    preparationDialogShowProblem(m_addressProblem, std::nullopt);
    preparationDialogShowProblem(m_portProblem, std::nullopt);
    const bool network = chosen == PreparationPrinterConnection::network;
    m_choose->setVisible(!network);
    m_portRow->setVisible(network);
    m_addressTitle->setText(network ? u"Printer IP address or host name"_s
                            : chosen == PreparationPrinterConnection::bluetooth
                                ? u"Bluetooth printer address"_s
                                : u"Windows printer queue name"_s);
}

PreparationPrinterDestination PreparationPrinterEditor::destination() const
{
    PreparationPrinterDestination destination;
    destination.stationId = m_station.id();
    destination.stationName = m_station.name();
    destination.address = m_address->text().trimmed();
    destination.port = preparationPortNumber(m_port->text().trimmed()).value_or(9100);
    destination.paperWidth = static_cast<PaperWidth>(m_width->currentData().toInt());
    destination.autoCut = m_cut->isChecked();
    destination.connection = m_connectionValue;
    return destination;
}

bool PreparationPrinterEditor::checkForm()
{
    std::optional<QString> addressProblem;
    try {
        destination().validate();
    } catch (const std::invalid_argument &argument) {
        addressProblem = QString::fromUtf8(argument.what());
    }
    preparationDialogShowProblem(m_addressProblem, addressProblem);
    std::optional<QString> portProblem;
    if (m_connectionValue == PreparationPrinterConnection::network) {
        const std::optional<std::int64_t> port = preparationPortNumber(m_port->text().trimmed());
        if (!port || *port < 1 || *port > 65535)
            portProblem = u"Use a port from 1 to 65535."_s;
    }
    preparationDialogShowProblem(m_portProblem, portProblem);
    return !addressProblem && !portProblem;
}

void PreparationPrinterEditor::busyChanged()
{
    const bool enabled = !isBusy();
    for (QWidget *w : std::initializer_list<QWidget *>{m_connection, m_choose, m_address, m_port,
                                                       m_width, m_cut, m_test})
        w->setEnabled(enabled);
}

QCoro::Task<> PreparationPrinterEditor::run(bool test)
{
    if (!checkForm())
        co_return;
    const QPointer<PreparationPrinterEditor> self(this);
    setBusy(true);
    setError(std::nullopt);
    m_status->hide();
    std::exception_ptr failure;
    try {
        m_steps.guard();
        const PreparationPrinterDestination chosen = destination();
        chosen.validate();
        if (test) {
            auto testing = m_steps.test(chosen);
            co_await std::move(testing);
        } else {
            auto saving = m_steps.save(chosen);
            co_await std::move(saving);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    setBusy(false);
    if (failure) {
        setError(preparationSetupMessage(failure));
        co_return;
    }
    if (test) {
        m_status->setText(u"Connection available. Physical paper output is not confirmed."_s);
        m_status->show();
        co_return;
    }
    accept();
}

QCoro::Task<> PreparationPrinterEditor::choose()
{
    const QPointer<PreparationPrinterEditor> self(this);
    setBusy(true);
    setError(std::nullopt);
    std::exception_ptr failure;
    try {
        m_steps.guard();
        auto listing = m_steps.known(m_connectionValue);
        const QList<PreparationKnownPrinter> printers = co_await std::move(listing);
        if (!self)
            co_return;
        m_steps.guard();
        setBusy(false);
        auto *choice = new QDialog(this);
        choice->setObjectName(u"preparationPrinterChoice"_s);
        choice->setWindowTitle(u"Choose preparation printer"_s);
        auto *list = new QVBoxLayout(choice);
        list->addWidget(preparationDialogFieldTitle(u"Choose preparation printer"_s, choice));
        auto picked = std::make_shared<std::optional<QString>>();
        for (const PreparationKnownPrinter &printer : printers) {
            QPushButton *option = makeButton(ButtonKind::text, printer.name, choice);
            list->addWidget(option);
            connect(option, &QPushButton::clicked, choice,
                    [choice, picked, address = printer.address] {
                        *picked = address;
                        choice->accept();
                    });
        }
        m_choice = choice;
        const TaskScope::Token open = m_tasks.token();
        auto showing = showModal(choice);
        co_await std::move(showing);
        if (!self || !open)
            co_return;
        delete m_choice;
        m_steps.guard();
        if (*picked) {
            m_address->setText(**picked);
            m_status->hide();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        setError(preparationSetupMessage(failure));
    setBusy(false);
}

// ---- a station of the restaurant ---------------------------------------------------------------

PreparationStationEditor::PreparationStationEditor(std::optional<KitchenStationModel> station,
                                                   SaveStep save, QWidget *parent)
    : PreparationSetupDialog(station ? u"Edit kitchen station"_s : u"Add kitchen station"_s,
                             station ? u"Save station"_s : u"Create station"_s, parent)
    , m_form(station)
    , m_saveStep(std::move(save))
{
    setObjectName(u"preparationStationEditor"_s);
    QVBoxLayout *column = content();
    column->addWidget(
        preparationDialogNote(u"Restaurant-wide settings - shared by every POS and KDS."_s, this));

    column->addWidget(preparationDialogFieldTitle(u"Station name"_s, this));
    m_name = new QLineEdit(m_form.name, this);
    m_name->setObjectName(u"preparationStationName"_s);
    m_name->setPlaceholderText(u"e.g. Main Kitchen"_s);
    m_name->setMaxLength(PreparationStationForm::kNameMaxLength);
    column->addWidget(m_name);
    auto *counter = preparationDialogNote(QString(), this);
    counter->setObjectName(u"preparationStationNameCounter"_s);
    counter->setAlignment(Qt::AlignRight);
    column->addWidget(counter);
    m_nameProblem = preparationDialogProblem(this, u"preparationStationNameProblem"_s);
    column->addWidget(m_nameProblem);
    const auto count = [this, counter] {
        counter->setText(QString::number(m_name->text().size()) + u'/' +
                         QString::number(PreparationStationForm::kNameMaxLength));
    };
    connect(m_name, &QLineEdit::textChanged, this, count);
    count();

    column->addWidget(preparationDialogFieldTitle(u"Preparation area"_s, this));
    m_area = new QComboBox(this);
    m_area->setObjectName(u"preparationStationArea"_s);
    for (const PreparationArea &area : preparationAreas())
        m_area->addItem(area.label, area.type);
    m_area->setCurrentIndex(m_area->findData(m_form.type));
    column->addWidget(m_area);

    column->addWidget(preparationDialogFieldTitle(u"Station output"_s, this));
    m_output = new QComboBox(this);
    m_output->setObjectName(u"preparationStationOutput"_s);
    m_output->addItem(u"KDS station"_s, u"kds_only"_s);
    m_output->addItem(u"Printer station (no screen)"_s, u"printer_only"_s);
    m_output->setCurrentIndex(m_output->findData(m_form.output));
    column->addWidget(m_output);
    m_explanation =
        preparationDialogNote(PreparationStationForm::outputExplanation(m_form.output), this);
    m_explanation->setObjectName(u"preparationStationOutputExplanation"_s);
    column->addWidget(m_explanation);
    connect(m_output, &QComboBox::currentIndexChanged, this, [this] {
        m_explanation->setText(
            PreparationStationForm::outputExplanation(m_output->currentData().toString()));
    });

    column->addWidget(preparationDialogFieldTitle(u"Display order"_s, this));
    m_position = new QLineEdit(m_form.position, this);
    m_position->setObjectName(u"preparationStationPosition"_s);
    m_position->setInputMethodHints(Qt::ImhDigitsOnly);
    column->addWidget(m_position);
    m_positionProblem = preparationDialogProblem(this, u"preparationStationPositionProblem"_s);
    column->addWidget(m_positionProblem);
    column->addWidget(preparationDialogNote(u"Lower numbers appear first."_s, this));

    m_active = new QCheckBox(u"Station active"_s, this);
    m_active->setObjectName(u"preparationStationActive"_s);
    m_active->setChecked(m_form.active);
    column->addWidget(m_active);
    column->addWidget(preparationDialogNote(
        u"Reassign menu items and finish waiting tickets before deactivating."_s, this));
    column->addStretch(1);

    connect(this, &PreparationSetupDialog::saveRequested, this,
            [this] { m_tasks.start(this->save(), u"PreparationStationEditor"_s); });
}

PreparationStationEditor::~PreparationStationEditor()
{
    m_tasks.end();
}

PreparationStationForm PreparationStationEditor::form() const
{
    PreparationStationForm form = m_form;
    form.name = m_name->text();
    form.position = m_position->text();
    form.type = m_area->currentData().toString();
    form.output = m_output->currentData().toString();
    form.active = m_active->isChecked();
    return form;
}

void PreparationStationEditor::busyChanged()
{
    const bool enabled = !isBusy();
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_name, m_area, m_output, m_position, m_active})
        w->setEnabled(enabled);
}

QCoro::Task<> PreparationStationEditor::save()
{
    const PreparationStationForm chosen = form();
    const std::optional<QString> nameProblem = PreparationStationForm::nameProblem(chosen.name);
    const std::optional<QString> positionProblem =
        PreparationStationForm::positionProblem(chosen.position);
    preparationDialogShowProblem(m_nameProblem, nameProblem);
    preparationDialogShowProblem(m_positionProblem, positionProblem);
    if (nameProblem || positionProblem)
        co_return;
    const QPointer<PreparationStationEditor> self(this);
    setBusy(true);
    setError(std::nullopt);
    std::exception_ptr failure;
    try {
        auto saving = m_saveStep(chosen.body());
        co_await std::move(saving);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    setBusy(false);
    if (failure) {
        setError(preparationSetupMessage(failure));
        co_return;
    }
    accept();
}

// ---- menu routing ------------------------------------------------------------------------------

PreparationRoutingEditor::PreparationRoutingEditor(KitchenStationModel station,
                                                   QList<KitchenStationModel> stations,
                                                   LoadStep load, SaveStep save, QWidget *parent)
    : PreparationSetupDialog(u"Menu routing - "_s + station.name(), u"Save menu routing"_s, parent)
    , m_station(std::move(station))
    , m_stations(std::move(stations))
    , m_loadStep(std::move(load))
    , m_saveStep(std::move(save))
{
    setObjectName(u"preparationRoutingEditor"_s);
    QVBoxLayout *column = content();
    column->addWidget(preparationDialogNote(
        u"Restaurant-wide. Selected items route to this station for new orders. Selecting an "
        "item assigned elsewhere moves its primary route here. Removing an item from this "
        "station restores its default route; items assigned elsewhere are unchanged. The "
        "default is the first active station in display order. Existing tickets are "
        "unchanged."_s,
        this));
    m_count = plainLabel(QString(), this);
    m_count->setObjectName(u"preparationRoutingCount"_s);
    m_count->setProperty("textStyle", u"labelLarge"_s);
    column->addWidget(m_count);
    m_search = new QLineEdit(this);
    m_search->setObjectName(u"preparationRoutingSearch"_s);
    m_search->setPlaceholderText(u"Search menu items"_s);
    column->addWidget(m_search);
    m_loadingBar = preparationDialogThinBar(this, u"preparationRoutingLoading"_s);
    column->addWidget(m_loadingBar);
    m_retry = makeButton(ButtonKind::text, u"Retry loading menu"_s, this);
    m_retry->setObjectName(u"preparationRoutingRetry"_s);
    m_retry->hide();
    column->addWidget(m_retry, 0, Qt::AlignLeft);
    m_list = new QListWidget(this);
    m_list->setObjectName(u"preparationRoutingList"_s);
    m_list->setFixedHeight(280);
    column->addWidget(m_list);

    connect(m_search, &QLineEdit::textChanged, this, [this] { showItems(); });
    connect(m_retry, &QPushButton::clicked, this,
            [this] { m_tasks.start(this->load(), u"PreparationRoutingEditor"_s); });
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem *row) {
        m_selection.set(row->data(Qt::UserRole).toString(), row->checkState() == Qt::Checked);
        present();
    });
    connect(this, &PreparationSetupDialog::saveRequested, this,
            [this] { m_tasks.start(this->save(), u"PreparationRoutingEditor"_s); });
    present();
    m_tasks.start(this->load(), u"PreparationRoutingEditor"_s);
}

PreparationRoutingEditor::~PreparationRoutingEditor()
{
    m_tasks.end();
}

void PreparationRoutingEditor::present()
{
    m_count->setText(QString::number(m_selection.ids().size()) + u" selected"_s);
    m_loadingBar->setVisible(m_loading);
    m_retry->setVisible(m_hasError && m_items.isEmpty() && !m_loading);
    setSaveAllowed(!m_loading && !(m_hasError && m_items.isEmpty()));
}

void PreparationRoutingEditor::showItems()
{
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    for (const PreparationRoutingItem &item : m_items) {
        if (!PreparationRoutingSelection::itemPasses(item, m_search->text()))
            continue;
        const QString id = item.id;
        auto *row = new QListWidgetItem(
            item.name + u'\n' + PreparationRoutingSelection::routeLabel(item, m_stations), m_list);
        row->setData(Qt::UserRole, id);
        Qt::ItemFlags flags = Qt::ItemIsUserCheckable;
        if (!isBusy())
            flags |= Qt::ItemIsEnabled;
        row->setFlags(flags);
        row->setCheckState(m_selection.contains(id) ? Qt::Checked : Qt::Unchecked);
    }
}

void PreparationRoutingEditor::busyChanged()
{
    showItems();
}

QCoro::Task<> PreparationRoutingEditor::load()
{
    const QPointer<PreparationRoutingEditor> self(this);
    m_loading = true;
    m_hasError = false;
    setError(std::nullopt);
    present();
    std::exception_ptr failure;
    QList<PreparationRoutingItem> items;
    try {
        auto loading = m_loadStep();
        items = co_await std::move(loading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        m_hasError = true;
        setError(preparationSetupMessage(failure));
    } else {
        m_items = std::move(items);
        m_selection = PreparationRoutingSelection(m_items, m_station.id());
    }
    m_loading = false;
    showItems();
    present();
}

QCoro::Task<> PreparationRoutingEditor::save()
{
    const QPointer<PreparationRoutingEditor> self(this);
    setBusy(true);
    setError(std::nullopt);
    std::exception_ptr failure;
    try {
        auto saving = m_saveStep(m_selection.ids());
        co_await std::move(saving);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    setBusy(false);
    if (failure) {
        m_hasError = true;
        setError(preparationSetupMessage(failure));
        present();
        co_return;
    }
    accept();
}

} // namespace kelvra

#include "moc_preparation_setup_dialogs.cpp"
