#include "features/restaurant/kitchen/ui/kds_printing_controls.h"

#include "features/restaurant/common/state/kds_device_printing.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <exception>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kKdsPrintingIconSize = 22;

} // namespace

QString kdsWaitingTicketLabel(const KitchenTicketModel &ticket)
{
    std::int64_t quantity = 0;
    for (const KitchenTicketItemModel &item : ticket.items())
        quantity += item.quantity();
    return u"#"_s + ticket.orderNumber() + u" - "_s + ticket.stationName() + u" - "_s +
           QString::number(quantity) + u" items"_s;
}

KdsWaitingTicketDialog::KdsWaitingTicketDialog(const QList<KitchenTicketModel> &tickets,
                                               QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"kdsWaitingTicketDialog"_s);
    setWindowTitle(u"Print waiting ticket"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(8);
    QLabel *title = plainLabel(u"Print waiting ticket"_s, this);
    title->setProperty("textStyle", u"titleLarge"_s);
    column->addWidget(title);
    QLabel *note = plainLabel(u"Manual prints are marked REPRINT. Check the preparation area "
                              "first; this may produce a duplicate."_s,
                              this);
    note->setWordWrap(true);
    note->setProperty("muted", true);
    column->addWidget(note);
    column->addSpacing(4);
    for (int at = 0; at < tickets.size(); ++at) {
        QPushButton *entry =
            makeButton(ButtonKind::text, kdsWaitingTicketLabel(tickets.at(at)), this);
        entry->setObjectName(u"kdsWaitingTicket"_s);
        entry->setStyleSheet(u"text-align: left;"_s);
        connect(entry, &QPushButton::clicked, this, [this, at] { done(at + 1); });
        column->addWidget(entry);
        m_tickets << entry;
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"kdsWaitingTicketCancel"_s);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_cancel);
    column->addLayout(buttons);
    setMinimumWidth(360);
}

KdsPrintingControls::KdsPrintingControls(ProviderContainer &container,
                                         std::optional<KitchenStationModel> station,
                                         QList<KitchenTicketModel> tickets, bool expanded,
                                         QWidget *parent)
    : QFrame(parent)
    , m_container(container)
    , m_station(std::move(station))
    , m_tickets(std::move(tickets))
    , m_themeRedraw(this, [this] { present(); })
{
    setObjectName(u"kdsPrintingControls"_s);
    setProperty("card", true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 12, 12);
    column->setSpacing(8);

    auto *headerRow = new QHBoxLayout;
    headerRow->setSpacing(12);
    m_icon = new QLabel(this);
    headerRow->addWidget(m_icon, 0, Qt::AlignVCenter);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    // The station's name comes from the server.
    m_title = plainLabel(QString(), this);
    m_title->setObjectName(u"kdsPrintingTitle"_s);
    m_title->setProperty("textStyle", u"titleSmall"_s);
    titles->addWidget(m_title);
    m_subtitle = plainLabel(u"Printing needs attention"_s, this);
    m_subtitle->setObjectName(u"kdsPrintingSubtitle"_s);
    m_subtitle->setProperty("error", true);
    titles->addWidget(m_subtitle);
    headerRow->addLayout(titles, 1);
    m_header = new QToolButton(this);
    m_header->setObjectName(u"kdsPrintingExpand"_s);
    m_header->setAutoRaise(true);
    m_header->setToolTip(u"Show or hide KDS printing"_s);
    headerRow->addWidget(m_header, 0, Qt::AlignVCenter);
    column->addLayout(headerRow);

    m_body = new QWidget(this);
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 4, 0, 0);
    body->setSpacing(6);
    m_switch = new QCheckBox(u"Print incoming tickets on this KDS device"_s, m_body);
    m_switch->setObjectName(u"kdsPrintingSwitch"_s);
    body->addWidget(m_switch);
    m_explanation = plainLabel(u"Existing waiting tickets are not printed when enabled. Enable "
                               "on only one KDS per station unless extra copies are intended."_s,
                               m_body);
    m_explanation->setWordWrap(true);
    m_explanation->setProperty("muted", true);
    m_explanation->setProperty("textStyle", u"bodySmall"_s);
    body->addWidget(m_explanation);
    m_progress = new QProgressBar(m_body);
    m_progress->setObjectName(u"kdsPrintingProgress"_s);
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(4);
    body->addWidget(m_progress);
    m_error = plainLabel(QString(), m_body);
    m_error->setObjectName(u"kdsPrintingError"_s);
    m_error->setWordWrap(true);
    m_error->setProperty("error", true);
    body->addWidget(m_error);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    m_configure = makeButton(ButtonKind::outlined, u"Configure station printer"_s, m_body);
    m_configure->setObjectName(u"kdsPrintingConfigure"_s);
    // Hidden until there is a station printer page to open.
    m_configure->hide();
    actions->addWidget(m_configure);
    m_printWaiting = makeButton(ButtonKind::outlined, u"Print waiting ticket"_s, m_body);
    m_printWaiting->setObjectName(u"kdsPrintingPrintWaiting"_s);
    actions->addWidget(m_printWaiting);
    actions->addStretch(1);
    body->addLayout(actions);
    column->addWidget(m_body);
    column->addStretch(1);
    m_body->setVisible(expanded);

    connect(m_header, &QToolButton::clicked, this, [this] { setExpanded(!isExpanded()); });
    connect(m_configure, &QPushButton::clicked, this, [this] {
        if (m_configureAction)
            m_configureAction();
    });
    connect(m_switch, &QCheckBox::toggled, this,
            [this](bool on) { m_tasks.start(switchPrinting(on), u"KdsPrintingControls"_s); });
    connect(m_printWaiting, &QPushButton::clicked, this,
            [this] { m_tasks.start(printWaitingTicket(), u"KdsPrintingControls"_s); });

    m_state = m_container.listen(
        kdsDevicePrintingProvider,
        [this](const KdsDevicePrintState *, const KdsDevicePrintState &) { present(); });
    present();
}

KdsPrintingControls::~KdsPrintingControls()
{
    m_tasks.end();
    m_state.close();
}

void KdsPrintingControls::setConfigureAction(std::function<void()> configure)
{
    m_configureAction = std::move(configure);
    m_configure->setVisible(static_cast<bool>(m_configureAction));
}

bool KdsPrintingControls::isExpanded() const
{
    return !m_body->isHidden();
}

void KdsPrintingControls::setExpanded(bool expanded)
{
    if (expanded == isExpanded())
        return;
    m_body->setVisible(expanded);
    present();
}

void KdsPrintingControls::setBoard(std::optional<KitchenStationModel> station,
                                   QList<KitchenTicketModel> tickets)
{
    if (station == m_station && tickets == m_tickets)
        return;
    // Of the tickets the panel shows only whether there are any.
    const bool redraw = station != m_station || tickets.isEmpty() != m_tickets.isEmpty();
    m_station = std::move(station);
    m_tickets = std::move(tickets);
    if (redraw)
        present();
}

void KdsPrintingControls::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    m_themeRedraw.changed(event);
}

void KdsPrintingControls::present()
{
    m_themeRedraw.drawn();
    const KdsDevicePrintState state = m_container.read(kdsDevicePrintingProvider);
    const bool on = m_station && state.enabledStationIds().contains(m_station->id());
    m_title->setText(m_station ? u"KDS printing: "_s + (on ? u"on"_s : u"off"_s) + u" - "_s +
                                     m_station->name()
                               : u"KDS printing: select a station"_s);
    m_subtitle->setVisible(state.message().has_value());
    {
        const QSignalBlocker quiet(m_switch);
        m_switch->setChecked(on);
    }
    m_switch->setEnabled(m_station.has_value() && !state.busy());
    m_progress->setVisible(state.busy());
    m_error->setVisible(state.message().has_value());
    m_error->setText(u"Printing needs attention: "_s + state.message().value_or(QString()));
    m_configure->setEnabled(!state.busy());
    m_printWaiting->setEnabled(!state.busy() && !m_tickets.isEmpty());

    const ColorScheme &colors = appliedTheme().colors();
    m_icon->setPixmap(lineIconPixmap(LineIcon::print, colors.onSurface, kKdsPrintingIconSize,
                                     devicePixelRatioF()));
    m_header->setIcon(lineIcon(isExpanded() ? LineIcon::dropDown : LineIcon::chevronRight,
                               colors.onSurfaceVariant));
    m_printWaiting->setIcon(lineIcon(LineIcon::print, colors.primary, colors.onSurfaceVariant));
    m_configure->setIcon(lineIcon(LineIcon::settings, colors.primary, colors.onSurfaceVariant));
}

QCoro::Task<> KdsPrintingControls::switchPrinting(bool enabled)
{
    if (!m_station)
        co_return;
    const QPointer<KdsPrintingControls> self(this);
    const std::shared_ptr<KdsDevicePrinting> holder =
        m_container.notifier(kdsDevicePrintingProvider);
    std::exception_ptr failure;
    try {
        auto switching = holder->setEnabled(*m_station, enabled);
        co_await std::move(switching);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        SnackBar::show(this, u"Could not change KDS printing: "_s +
                                 KdsDevicePrinting::failureText(failure));
    // A refused switch turns back to what the holder says.
    present();
}

QCoro::Task<> KdsPrintingControls::printWaitingTicket()
{
    const QPointer<KdsPrintingControls> self(this);
    const QPointer<KdsWaitingTicketDialog> dialog = new KdsWaitingTicketDialog(m_tickets, window());
    m_dialog = dialog;
    auto choosing = showModal(dialog);
    const int chosen = co_await std::move(choosing);
    delete dialog.data();
    if (!self || chosen <= 0 || chosen > m_tickets.size())
        co_return;
    const KitchenTicketModel ticket = m_tickets.at(chosen - 1);
    const std::shared_ptr<KdsDevicePrinting> holder =
        m_container.notifier(kdsDevicePrintingProvider);
    std::exception_ptr failure;
    try {
        auto printing = holder->printManually(ticket);
        co_await std::move(printing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        SnackBar::show(this,
                       u"Could not print ticket: "_s + KdsDevicePrinting::failureText(failure));
    else {
        SnackBarOptions options;
        options.duration = snack_duration::standard;
        SnackBar::show(this, u"Ticket transferred. Physical paper output is not confirmed."_s,
                       options);
    }
}

} // namespace kelvra

#include "moc_kds_printing_controls.cpp"
