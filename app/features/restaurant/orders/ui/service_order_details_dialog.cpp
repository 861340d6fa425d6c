#include "features/restaurant/orders/ui/service_order_details_dialog.h"

#include "features/restaurant/orders/state/restaurant_customer_book.h"
#include "features/restaurant/orders/state/restaurant_customer_name.h"
#include "features/restaurant/orders/ui/restaurant_customer_picker.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTimeEdit>
#include <QtWidgets/QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kServiceOrderDialogWidth = 440;

QIcon serviceOrderIcon(LineIcon icon)
{
    const ColorScheme &colors = appliedTheme().colors();
    return lineIcon(icon, colors.primary, colors.outline);
}

// OK and Cancel under `content`; true for OK.
QCoro::Task<bool> serviceOrderAsk(const QString &title, QWidget *content, QDialog *dialog)
{
    dialog->setWindowTitle(title);
    auto *column = new QVBoxLayout(dialog);
    column->addWidget(content);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    QPushButton *cancel = makeButton(ButtonKind::text, u"Cancel"_s, dialog);
    QPushButton *ok = makeButton(ButtonKind::filled, u"OK"_s, dialog);
    actions->addWidget(cancel);
    actions->addWidget(ok);
    column->addLayout(actions);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    auto showing = showModal(dialog);
    const int result = co_await std::move(showing);
    co_return result == QDialog::Accepted;
}

} // namespace

ServiceOrderDetailsDialog::ServiceOrderDetailsDialog(ProviderContainer &container,
                                                     ServiceOrderDetailsArgs args, QWidget *parent)
    : QDialog(parent)
    , m_container(container)
    , m_args(std::move(args))
{
    setObjectName(u"serviceOrderDetailsDialog"_s);
    const QString title = ServiceOrderDetailsForm::title(m_args.orderType);
    setWindowTitle(title);
    m_lookup = std::make_unique<ServiceOrderPhoneLookup>(container, [this] { refresh(); });
    const ServiceOrderDetailsForm::Start start = ServiceOrderDetailsForm::start(
        m_args.countryCode, m_args.regionDefaults, m_args.initialDetails, m_args.customer);
    m_customer = start.customer;
    m_scheduledAt = start.scheduledAt;
    m_regionExpanded = start.regionExpanded;

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 16);
    outer->setSpacing(8);
    QLabel *heading = plainLabel(title, this);
    heading->setProperty("textStyle", u"headlineSmall"_s);
    outer->addWidget(heading);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"serviceOrderScroll"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    const QScreen *screen =
        parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
    content->setFixedWidth(std::clamp(screenWidth - 32, 0, kServiceOrderDialogWidth));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(6);

    m_status = plainLabel(QString(), content);
    m_status->setObjectName(u"service-order.status"_s);
    m_status->setProperty("textStyle", u"titleSmall"_s);
    column->addWidget(m_status);
    // Two rows: the three buttons do not fit the dialog's width side by side.
    auto *linkRow = new QHBoxLayout;
    linkRow->setSpacing(6);
    m_find =
        makeButton(ButtonKind::outlined, serviceOrderIcon(LineIcon::search), QString(), content);
    m_find->setObjectName(u"service-order.find-customer"_s);
    m_guest = makeButton(ButtonKind::text, u"Continue as guest"_s, content);
    m_guest->setObjectName(u"service-order.guest"_s);
    m_saveCustomer = makeButton(ButtonKind::text, serviceOrderIcon(LineIcon::personAdd),
                                u"Save as customer"_s, content);
    m_saveCustomer->setObjectName(u"service-order.save-customer"_s);
    for (QPushButton *button : {m_find, m_guest, m_saveCustomer})
        button->setAutoDefault(false);
    linkRow->addWidget(m_find);
    linkRow->addWidget(m_guest);
    linkRow->addStretch(1);
    column->addLayout(linkRow);
    column->addWidget(m_saveCustomer, 0, Qt::AlignLeft);

    addField(column, u"guest_name"_s, content);
    QLineEdit *phone = addField(column, u"guest_phone"_s, content);
    phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);

    const CustomerLookupWidgets lookup = addCustomerLookupWidgets(
        column, content, u"service-order.lookup-error"_s, u"service-order.lookup-retry"_s);
    m_progress = lookup.progress;
    m_lookupErrorRow = lookup.errorRow;
    m_lookupError = lookup.error;
    m_lookupRetry = lookup.retry;
    m_matchesBox = new QWidget(content);
    m_matchesColumn = new QVBoxLayout(m_matchesBox);
    m_matchesColumn->setContentsMargins(0, 0, 0, 0);
    m_matchesColumn->setSpacing(2);
    m_matchesHeading = plainLabel(u"Possible customers - select to link"_s, m_matchesBox);
    m_matchesHeading->setProperty("textStyle", u"labelLarge"_s);
    m_matchesColumn->addWidget(m_matchesHeading);
    column->addWidget(m_matchesBox);

    if (!delivery()) {
        QLineEdit *email = addField(column, u"guest_email"_s, content);
        email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
        column->addWidget(buildScheduleRow(content));
    } else {
        auto *divider = new QFrame(content);
        divider->setFrameShape(QFrame::HLine);
        column->addWidget(divider);
        addField(column, u"street"_s, content);

        m_regionHeader = buildSection(column, u"service-order.delivery-region"_s,
                                      u"Delivery area"_s, &m_regionBody, content);
        auto *region = qobject_cast<QVBoxLayout *>(m_regionBody->layout());
        for (const QString &key : {u"city"_s, u"state"_s, u"zip"_s, u"country"_s})
            addField(region, key, m_regionBody);
        for (const QString &key : {u"city"_s, u"state"_s, u"zip"_s})
            connect(m_fields.value(key), &QLineEdit::textChanged, this,
                    [this] { refreshSections(); });

        m_optionalHeader = buildSection(column, u"service-order.optional-details"_s,
                                        u"Optional details"_s, &m_optionalBody, content);
        auto *optional = qobject_cast<QVBoxLayout *>(m_optionalBody->layout());
        QLineEdit *email = addField(optional, u"guest_email"_s, m_optionalBody);
        email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
        addField(optional, u"line2"_s, m_optionalBody);
        addField(optional, u"delivery_instructions"_s, m_optionalBody);
        optional->addWidget(buildScheduleRow(m_optionalBody));
        connect(m_regionHeader, &QToolButton::clicked, this,
                [this] { setRegionExpanded(!m_regionExpanded); });
        connect(m_optionalHeader, &QToolButton::clicked, this,
                [this] { setOptionalExpanded(!m_optionalExpanded); });
    }
    column->addStretch(1);
    scroll->setWidget(content);
    scroll->setMinimumWidth(content->width() + 12);
    outer->addWidget(scroll, 1);

    for (auto it = m_fields.begin(); it != m_fields.end(); ++it)
        it.value()->setText(start.texts.value(it.key()));

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"service-order.cancel"_s);
    m_cancel->setAutoDefault(false);
    actions->addWidget(m_cancel);
    m_confirm = makeButton(ButtonKind::filled, m_args.confirmLabel, this);
    m_confirm->setObjectName(u"service-order.confirm"_s);
    m_confirm->setAutoDefault(false);
    actions->addWidget(m_confirm);
    outer->addLayout(actions);

    // Only typing looks customers up: texts set by a link never do.
    connect(phone, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_lookup->phoneChanged(text, m_customer.has_value()); });
    connect(m_lookupRetry, &QPushButton::clicked, this, [this] {
        m_lookup->phoneChanged(m_fields.value(u"guest_phone"_s)->text(), m_customer.has_value());
    });
    connect(m_find, &QPushButton::clicked, this,
            [this] { m_tasks.start(findCustomer(), u"[Restaurant] find customer"_s); });
    connect(m_guest, &QPushButton::clicked, this, &ServiceOrderDetailsDialog::continueAsGuest);
    connect(m_saveCustomer, &QPushButton::clicked, this,
            [this] { m_tasks.start(saveCustomer(), u"[Restaurant] save contact as customer"_s); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &ServiceOrderDetailsDialog::confirm);
    resize(content->width() + 60, delivery() ? 680 : 600);
    refreshSections();
    refresh();
}

ServiceOrderDetailsDialog::~ServiceOrderDetailsDialog()
{
    m_lookup->close();
}

QLineEdit *ServiceOrderDetailsDialog::addField(QVBoxLayout *layout, const QString &key,
                                               QWidget *parent)
{
    QLabel *caption = plainLabel(ServiceOrderDetailsForm::shownLabel(key, delivery()), parent);
    caption->setProperty("textStyle", u"labelMedium"_s);
    layout->addWidget(caption);
    auto *field = new QLineEdit(parent);
    field->setObjectName(u"service-order."_s + key);
    field->setMaxLength(ServiceOrderDetailsForm::maxLength(key));
    layout->addWidget(field);
    QLabel *error = plainLabel(QString(), parent);
    error->setObjectName(u"service-order."_s + key + u".error"_s);
    error->setProperty("error", true);
    error->setProperty("textStyle", u"bodySmall"_s);
    error->hide();
    layout->addWidget(error);
    m_fields.insert(key, field);
    m_errors.insert(key, error);
    return field;
}

QWidget *ServiceOrderDetailsDialog::buildScheduleRow(QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    m_schedule =
        makeButton(ButtonKind::outlined, serviceOrderIcon(LineIcon::schedule), u"Schedule"_s, row);
    m_schedule->setObjectName(u"service-order.schedule"_s);
    m_schedule->setAutoDefault(false);
    line->addWidget(m_schedule);
    m_clearSchedule = new QToolButton(row);
    m_clearSchedule->setObjectName(u"service-order.clear-schedule"_s);
    m_clearSchedule->setIcon(serviceOrderIcon(LineIcon::close));
    m_clearSchedule->setToolTip(u"Clear scheduled time"_s);
    m_clearSchedule->setAutoRaise(true);
    line->addWidget(m_clearSchedule);
    line->addStretch(1);
    connect(m_schedule, &QPushButton::clicked, this,
            [this] { m_tasks.start(selectSchedule(), u"[Restaurant] schedule order"_s); });
    connect(m_clearSchedule, &QToolButton::clicked, this, [this] {
        m_scheduledAt.reset();
        refresh();
    });
    return row;
}

QToolButton *ServiceOrderDetailsDialog::buildSection(QVBoxLayout *layout, const QString &name,
                                                     const QString &title, QWidget **body,
                                                     QWidget *parent)
{
    auto *header = new QToolButton(parent);
    header->setObjectName(name);
    header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header->setAutoRaise(true);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    header->setProperty("sectionTitle", title);
    layout->addWidget(header);
    *body = new QWidget(parent);
    (*body)->setObjectName(name + u".body"_s);
    auto *column = new QVBoxLayout(*body);
    column->setContentsMargins(12, 0, 0, 4);
    column->setSpacing(6);
    layout->addWidget(*body);
    return header;
}

QList<QPushButton *> ServiceOrderDetailsDialog::matchButtons() const
{
    return m_matchButtons;
}

ServiceOrderDetailsForm::Texts ServiceOrderDetailsDialog::texts() const
{
    ServiceOrderDetailsForm::Texts all;
    for (auto it = m_fields.begin(); it != m_fields.end(); ++it)
        all.insert(it.key(), it.value()->text());
    return all;
}

void ServiceOrderDetailsDialog::linkCustomer(const RestaurantCustomerRecord &customer)
{
    m_customer = customer;
    const ServiceOrderDetailsForm::Texts contact = ServiceOrderDetailsForm::contactOf(customer);
    for (auto it = contact.begin(); it != contact.end(); ++it)
        if (QLineEdit *field = m_fields.value(it.key()))
            field->setText(it.value());
    // Back to idle; refreshes.
    m_lookup->reset();
}

void ServiceOrderDetailsDialog::continueAsGuest()
{
    m_customer.reset();
    m_lookup->reset();
}

void ServiceOrderDetailsDialog::setRegionExpanded(bool expanded)
{
    m_regionExpanded = expanded;
    refreshSections();
}

void ServiceOrderDetailsDialog::setOptionalExpanded(bool expanded)
{
    m_optionalExpanded = expanded;
    refreshSections();
}

void ServiceOrderDetailsDialog::confirm()
{
    const ServiceOrderDetailsForm::Texts all = texts();
    const QMap<QString, QString> errors = ServiceOrderDetailsForm::validateAll(all, delivery());
    for (auto it = m_errors.begin(); it != m_errors.end(); ++it) {
        it.value()->setText(errors.value(it.key()));
        it.value()->setVisible(errors.contains(it.key()));
    }
    if (!errors.isEmpty()) {
        // A message inside a closed section would go unseen: the section opens.
        if (delivery()) {
            for (const QString &key : {u"city"_s, u"state"_s, u"zip"_s, u"country"_s})
                if (errors.contains(key))
                    m_regionExpanded = true;
            for (const QString &key : {u"guest_email"_s, u"line2"_s, u"delivery_instructions"_s})
                if (errors.contains(key))
                    m_optionalExpanded = true;
            refreshSections();
        }
        return;
    }
    m_result = ServiceOrderDetailsForm::result(delivery(), all, m_customer, m_scheduledAt);
    accept();
}

void ServiceOrderDetailsDialog::done(int result)
{
    m_lookup->close();
    QDialog::done(result);
}

void ServiceOrderDetailsDialog::refreshSections()
{
    if (!delivery())
        return;
    const auto sectionText = [](QToolButton *header, const QString &subtitle, bool open) {
        header->setText(header->property("sectionTitle").toString() + QLatin1Char('\n') +
                        header->fontMetrics().elidedText(subtitle, Qt::ElideRight, 360));
        header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        header->setProperty("subtitle", subtitle);
    };
    sectionText(m_regionHeader,
                ServiceOrderDetailsForm::regionSubtitle(m_fields.value(u"city"_s)->text(),
                                                        m_fields.value(u"state"_s)->text(),
                                                        m_fields.value(u"zip"_s)->text()),
                m_regionExpanded);
    m_regionBody->setVisible(m_regionExpanded);
    sectionText(m_optionalHeader, u"Email, apartment, instructions, or schedule"_s,
                m_optionalExpanded);
    m_optionalBody->setVisible(m_optionalExpanded);
}

void ServiceOrderDetailsDialog::refresh()
{
    const bool linked = m_customer.has_value();
    m_status->setText(linked ? u"Customer: "_s + m_customer->name : u"Guest order"_s);
    m_find->setText(linked ? u"Change customer"_s : u"Find customer"_s);
    m_saveCustomer->setVisible(!linked);

    const ServiceOrderPhoneLookup &lookup = *m_lookup;
    m_progress->setVisible(lookup.searching());
    m_lookupErrorRow->setVisible(lookup.error().has_value());
    m_lookupError->setText(lookup.error().value_or(QString()));
    for (QPushButton *button : m_matchButtons)
        button->deleteLater();
    m_matchButtons.clear();
    for (const RestaurantCustomerRecord &match : lookup.matches()) {
        QPushButton *row = makeButton(ButtonKind::text,
                                      match.name + QLatin1Char('\n') + match.phone, m_matchesBox);
        row->setObjectName(u"service-order.match"_s);
        row->setAutoDefault(false);
        row->setStyleSheet(u"text-align: left;"_s);
        connect(row, &QPushButton::clicked, this, [this, match] { linkCustomer(match); });
        m_matchesColumn->addWidget(row);
        m_matchButtons.append(row);
    }
    m_matchesBox->setVisible(!lookup.matches().isEmpty());

    m_schedule->setText(m_scheduledAt ? QLocale().toString(m_scheduledAt->date(), u"d MMM yyyy"_s)
                                      : u"Schedule"_s);
    m_clearSchedule->setVisible(m_scheduledAt.has_value());
}

QCoro::Task<> ServiceOrderDetailsDialog::findCustomer()
{
    const TaskScope::Token open = m_tasks.token();
    auto picking = pickRestaurantCustomer(this, m_container,
                                          m_fields.value(u"guest_phone"_s)->text().trimmed());
    const std::optional<RestaurantCustomerRecord> chosen = co_await std::move(picking);
    if (open && chosen && isVisible())
        linkCustomer(*chosen);
}

QCoro::Task<> ServiceOrderDetailsDialog::saveCustomer()
{
    const TaskScope::Token open = m_tasks.token();
    auto creating = showCreateRestaurantCustomerDialog(
        this, m_container, m_fields.value(u"guest_name"_s)->text().trimmed(),
        m_fields.value(u"guest_phone"_s)->text().trimmed(),
        m_fields.value(u"guest_email"_s)->text().trimmed());
    const std::optional<RestaurantCustomerRecord> created = co_await std::move(creating);
    if (open && created && isVisible())
        linkCustomer(*created);
}

QCoro::Task<> ServiceOrderDetailsDialog::selectSchedule()
{
    const TaskScope::Token open = m_tasks.token();
    const QDateTime now = m_container.read(clockProvider)->now().toLocalTime();

    QPointer<QDialog> dayDialog = new QDialog(this);
    auto *calendar = new QCalendarWidget(dayDialog);
    calendar->setObjectName(u"service-order.schedule-day"_s);
    calendar->setMinimumDate(now.date());
    calendar->setMaximumDate(now.date().addDays(365));
    // A stored day before today opens on today, the first day that can be chosen.
    calendar->setSelectedDate(m_scheduledAt ? std::max(m_scheduledAt->date(), now.date())
                                            : now.date());
    auto askingDay = serviceOrderAsk(u"Schedule"_s, calendar, dayDialog);
    const bool dayChosen = co_await std::move(askingDay);
    const QDate day = dayDialog ? calendar->selectedDate() : QDate();
    if (dayDialog)
        dayDialog->deleteLater();
    if (!open || !dayChosen || !day.isValid() || !isVisible())
        co_return;

    QPointer<QDialog> timeDialog = new QDialog(this);
    auto *timeEdit = new QTimeEdit(timeDialog);
    timeEdit->setObjectName(u"service-order.schedule-time"_s);
    const QTime initial = m_scheduledAt ? m_scheduledAt->time() : now.addSecs(30 * 60).time();
    timeEdit->setTime(QTime(initial.hour(), initial.minute()));
    auto askingTime = serviceOrderAsk(u"Schedule"_s, timeEdit, timeDialog);
    const bool timeChosen = co_await std::move(askingTime);
    const QTime time = timeDialog ? timeEdit->time() : QTime();
    if (timeDialog)
        timeDialog->deleteLater();
    if (!open || !timeChosen || !time.isValid() || !isVisible())
        co_return;
    m_scheduledAt = QDateTime(day, QTime(time.hour(), time.minute()));
    refresh();
}

QCoro::Task<std::optional<ServiceOrderDetailsAnswer>>
showServiceOrderDetailsDialog(QWidget *parent, ProviderContainer &container,
                              ServiceOrderDetailsArgs args)
{
    QPointer<ServiceOrderDetailsDialog> dialog =
        new ServiceOrderDetailsDialog(container, std::move(args), parent);
    auto showing = showModal(dialog);
    const int result = co_await std::move(showing);
    std::optional<ServiceOrderDetailsAnswer> answer;
    if (dialog) {
        if (result == QDialog::Accepted)
            answer = dialog->result();
        dialog->deleteLater();
    }
    co_return answer;
}

} // namespace kelvra

#include "moc_service_order_details_dialog.cpp"
