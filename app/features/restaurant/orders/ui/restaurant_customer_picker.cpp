#include "features/restaurant/orders/ui/restaurant_customer_picker.h"

#include "features/restaurant/orders/state/restaurant_customer_book.h"
#include "features/restaurant/orders/state/restaurant_customer_name.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStackedWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QIcon customerPickerIcon(LineIcon icon)
{
    const ColorScheme &colors = appliedTheme().colors();
    return lineIcon(icon, colors.primary, colors.outline);
}

QProgressBar *customerPickerProgress(QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(4);
    return bar;
}

// A labelled outlined field with its message under it.
QLineEdit *customerFormField(QVBoxLayout *layout, const QString &label, int limit,
                             const QString &name, QLabel **error, QWidget *parent)
{
    QLabel *caption = plainLabel(label, parent);
    caption->setProperty("textStyle", u"labelMedium"_s);
    layout->addWidget(caption);
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setMaxLength(limit);
    layout->addWidget(field);
    if (error) {
        *error = plainLabel(QString(), parent);
        (*error)->setObjectName(name + u"Error"_s);
        (*error)->setProperty("error", true);
        (*error)->setProperty("textStyle", u"bodySmall"_s);
        (*error)->hide();
        layout->addWidget(*error);
    }
    return field;
}

} // namespace

CustomerLookupWidgets addCustomerLookupWidgets(QVBoxLayout *column, QWidget *parent,
                                               const QString &errorName, const QString &retryName)
{
    CustomerLookupWidgets out;
    out.progress = customerPickerProgress(parent);
    column->addWidget(out.progress);
    out.errorRow = new QWidget(parent);
    auto *errorLine = new QHBoxLayout(out.errorRow);
    errorLine->setContentsMargins(0, 0, 0, 0);
    out.error = plainLabel(QString(), out.errorRow);
    out.error->setObjectName(errorName);
    out.error->setProperty("error", true);
    out.error->setWordWrap(true);
    errorLine->addWidget(out.error, 1);
    out.retry = makeButton(ButtonKind::text, u"Retry"_s, out.errorRow);
    out.retry->setObjectName(retryName);
    out.retry->setAutoDefault(false);
    errorLine->addWidget(out.retry);
    column->addWidget(out.errorRow);
    return out;
}

RestaurantCustomerPicker::RestaurantCustomerPicker(ProviderContainer &container,
                                                   QString initialSearch, QWidget *parent)
    : QDialog(parent)
    , m_container(container)
{
    setObjectName(u"restaurantCustomerPicker"_s);
    setWindowTitle(u"Select Customer"_s);
    m_controller = std::make_unique<RestaurantCustomerPickerController>(container, initialSearch,
                                                                        [this] { refresh(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(8);
    QLabel *title = plainLabel(u"Select Customer"_s, this);
    title->setProperty("textStyle", u"headlineSmall"_s);
    layout->addWidget(title);

    auto *content = new QWidget(this);
    content->setFixedSize(480, 380);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_search = new QLineEdit(initialSearch, content);
    m_search->setObjectName(u"customerSearch"_s);
    m_search->setPlaceholderText(u"Name, phone or email"_s);
    m_search->addAction(customerPickerIcon(LineIcon::search), QLineEdit::LeadingPosition);
    column->addWidget(m_search);
    const CustomerLookupWidgets lookup =
        addCustomerLookupWidgets(column, content, u"customerListError"_s, u"customerListRetry"_s);
    m_progress = lookup.progress;
    m_errorRow = lookup.errorRow;
    m_error = lookup.error;
    m_retry = lookup.retry;

    m_area = new QStackedWidget(content);
    m_list = new QListWidget(m_area);
    m_list->setObjectName(u"customerList"_s);
    m_list->setIconSize(QSize(24, 24));
    m_list->setWordWrap(true);
    m_list->setTextElideMode(Qt::ElideRight);
    m_list->setUniformItemSizes(false);
    m_area->addWidget(m_list);
    m_empty = plainLabel(QString(), m_area);
    m_empty->setObjectName(u"customerListEmpty"_s);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setProperty("muted", true);
    m_area->addWidget(m_empty);
    column->addWidget(m_area, 1);

    m_loadMore = makeButton(ButtonKind::text, u"Load More"_s, content);
    m_loadMore->setObjectName(u"customerLoadMore"_s);
    m_loadMore->setAutoDefault(false);
    column->addWidget(m_loadMore, 0, Qt::AlignHCenter);
    layout->addWidget(content);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"customerPickerCancel"_s);
    m_cancel->setAutoDefault(false);
    actions->addWidget(m_cancel);
    const ColorScheme &colors = appliedTheme().colors();
    m_newCustomer = makeButton(ButtonKind::filled,
                               lineIcon(LineIcon::personAdd, colors.onPrimary, colors.outline),
                               u"New Customer"_s, this);
    m_newCustomer->setObjectName(u"customerPickerNew"_s);
    m_newCustomer->setAutoDefault(false);
    actions->addWidget(m_newCustomer);
    layout->addLayout(actions);

    connect(m_search, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_controller->searchChanged(text); });
    connect(m_search, &QLineEdit::returnPressed, this, [this] { m_controller->submitSearch(); });
    connect(m_retry, &QPushButton::clicked, this, [this] { m_controller->load(false); });
    connect(m_loadMore, &QPushButton::clicked, this, [this] { m_controller->load(true); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_newCustomer, &QPushButton::clicked, this,
            [this] { m_tasks.start(create(), u"[Restaurant] new customer from picker"_s); });
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { chooseRow(m_list->row(item)); });
    refresh();
}

RestaurantCustomerPicker::~RestaurantCustomerPicker()
{
    m_controller->close();
}

void RestaurantCustomerPicker::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_search->setFocus();
    if (m_started)
        return;
    m_started = true;
    // The first load waits for the first frame.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            m_controller->load(false);
    });
}

void RestaurantCustomerPicker::done(int result)
{
    m_controller->close();
    QDialog::done(result);
}

void RestaurantCustomerPicker::chooseRow(int index)
{
    const QList<RestaurantCustomerRecord> &rows = m_controller->rows();
    if (m_controller->loading() || index < 0 || index >= rows.size())
        return;
    m_chosen = rows.at(index);
    accept();
}

void RestaurantCustomerPicker::refresh()
{
    const RestaurantCustomerPickerController &state = *m_controller;
    const bool loading = state.loading();
    m_progress->setVisible(loading);
    m_errorRow->setVisible(state.error().has_value());
    m_error->setText(state.error().value_or(QString()));
    m_retry->setEnabled(!loading);
    m_loadMore->setVisible(state.showsLoadMore());
    m_loadMore->setEnabled(!loading);
    m_newCustomer->setEnabled(!loading);
    if (const std::optional<QString> empty = state.emptyText()) {
        m_empty->setText(*empty);
        m_area->setCurrentWidget(m_empty);
    } else {
        m_area->setCurrentWidget(m_list);
    }
    const QList<RestaurantCustomerRecord> &rows = state.rows();
    const int scrolled = m_list->verticalScrollBar() ? m_list->verticalScrollBar()->value() : 0;
    m_list->clear();
    const QIcon person = customerPickerIcon(LineIcon::person);
    const QFontMetrics metrics(m_list->font());
    const int width = std::max(120, m_list->viewport()->width() - 48);
    for (const RestaurantCustomerRecord &customer : rows) {
        // The name in at most two lines; what is left is cut with an ellipsis.
        QString name = customer.name;
        if (metrics.horizontalAdvance(name) > 2 * width)
            name = metrics.elidedText(name, Qt::ElideRight, 2 * width);
        auto *item = new QListWidgetItem(
            person,
            name + QLatin1Char('\n') + RestaurantCustomerPickerController::rowDetails(customer));
        item->setFlags(loading ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_list->addItem(item);
    }
    if (m_list->verticalScrollBar())
        m_list->verticalScrollBar()->setValue(scrolled);
}

QCoro::Task<> RestaurantCustomerPicker::create()
{
    const TaskScope::Token open = m_tasks.token();
    auto creating =
        showCreateRestaurantCustomerDialog(this, m_container, QString(), QString(), QString());
    const std::optional<RestaurantCustomerRecord> created = co_await std::move(creating);
    if (!open || !created || !isVisible())
        co_return;
    m_chosen = *created;
    accept();
}

CreateRestaurantCustomerDialog::CreateRestaurantCustomerDialog(ProviderContainer &container,
                                                               const QString &initialName,
                                                               const QString &initialPhone,
                                                               const QString &initialEmail,
                                                               QWidget *parent)
    : QDialog(parent)
    , m_container(container)
{
    setObjectName(u"createRestaurantCustomerDialog"_s);
    setWindowTitle(u"New Customer"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 16);
    outer->setSpacing(8);
    QLabel *title = plainLabel(u"New Customer"_s, this);
    title->setProperty("textStyle", u"headlineSmall"_s);
    outer->addWidget(title);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *form = new QWidget(scroll);
    form->setFixedWidth(400);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_error = plainLabel(QString(), form);
    m_error->setObjectName(u"createCustomerError"_s);
    m_error->setProperty("error", true);
    m_error->setWordWrap(true);
    column->addWidget(m_error);
    using Form = CreateRestaurantCustomerForm;
    m_firstName = customerFormField(column, u"First name"_s, Form::kNameLimit,
                                    u"customerFirstName"_s, &m_firstNameError, form);
    m_lastName = customerFormField(column, u"Last name"_s, Form::kNameLimit, u"customerLastName"_s,
                                   nullptr, form);
    m_phone =
        customerFormField(column, u"Phone"_s, Form::kPhoneLimit, u"customerPhone"_s, nullptr, form);
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_email = customerFormField(column, u"Email"_s, Form::kEmailLimit, u"customerEmail"_s,
                                &m_emailError, form);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    column->addStretch(1);
    scroll->setWidget(form);
    scroll->setMinimumWidth(404);
    outer->addWidget(scroll, 1);

    const Form::Fields start = Form::initialFields(initialName, initialPhone, initialEmail);
    m_firstName->setText(start.firstName);
    m_lastName->setText(start.lastName);
    m_phone->setText(start.phone);
    m_email->setText(start.email);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"createCustomerCancel"_s);
    m_cancel->setAutoDefault(false);
    actions->addWidget(m_cancel);
    m_save = makeButton(ButtonKind::filled, u"Create and Select"_s, this);
    m_save->setObjectName(u"createCustomerSave"_s);
    m_save->setAutoDefault(false);
    actions->addWidget(m_save);
    outer->addLayout(actions);

    connect(m_cancel, &QPushButton::clicked, this, &CreateRestaurantCustomerDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &CreateRestaurantCustomerDialog::save);
    resize(460, 440);
    refresh();
}

CreateRestaurantCustomerDialog::~CreateRestaurantCustomerDialog() = default;

QLabel *CreateRestaurantCustomerDialog::fieldError(CreateRestaurantCustomerForm::Field field) const
{
    switch (field) {
    case CreateRestaurantCustomerForm::Field::firstName:
        return m_firstNameError;
    case CreateRestaurantCustomerForm::Field::email:
        return m_emailError;
    default:
        return nullptr;
    }
}

void CreateRestaurantCustomerDialog::save()
{
    using Form = CreateRestaurantCustomerForm;
    const Form::Fields fields{m_firstName->text(), m_lastName->text(), m_phone->text(),
                              m_email->text()};
    const QMap<Form::Field, QString> errors = Form::validate(fields);
    for (const Form::Field field : {Form::Field::firstName, Form::Field::email}) {
        QLabel *label = fieldError(field);
        label->setText(errors.value(field));
        label->setVisible(errors.contains(field));
    }
    if (!errors.isEmpty() || m_saving)
        return;
    m_saving = true;
    m_failure.reset();
    refresh();
    m_tasks.start(runSave(Form::body(fields)), u"[Restaurant] new customer"_s);
}

QCoro::Task<> CreateRestaurantCustomerDialog::runSave(Json body)
{
    const TaskScope::Token open = m_tasks.token();
    std::exception_ptr failure;
    try {
        auto creating = createRestaurantCustomer(m_container, std::move(body));
        RestaurantCustomerRecord customer = co_await std::move(creating);
        if (!open)
            co_return;
        m_created = std::move(customer);
        m_saving = false;
        accept();
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    const QString text = restaurantCustomerErrorText(failure);
    if (!open)
        co_return;
    m_saving = false;
    m_failure = text;
    refresh();
}

void CreateRestaurantCustomerDialog::reject()
{
    if (m_saving)
        return;
    QDialog::reject();
}

void CreateRestaurantCustomerDialog::refresh()
{
    m_error->setText(m_failure.value_or(QString()));
    m_error->setVisible(m_failure.has_value());
    m_save->setText(m_saving ? u"Saving..."_s : u"Create and Select"_s);
    m_save->setEnabled(!m_saving);
    m_cancel->setEnabled(!m_saving);
}

QCoro::Task<std::optional<RestaurantCustomerRecord>>
pickRestaurantCustomer(QWidget *parent, ProviderContainer &container, QString initialSearch)
{
    QPointer<RestaurantCustomerPicker> dialog =
        new RestaurantCustomerPicker(container, std::move(initialSearch), parent);
    auto showing = showModal(dialog);
    const int result = co_await std::move(showing);
    std::optional<RestaurantCustomerRecord> chosen;
    if (dialog) {
        if (result == QDialog::Accepted)
            chosen = dialog->chosen();
        dialog->deleteLater();
    }
    co_return chosen;
}

QCoro::Task<std::optional<RestaurantCustomerRecord>>
showCreateRestaurantCustomerDialog(QWidget *parent, ProviderContainer &container,
                                   QString initialName, QString initialPhone, QString initialEmail)
{
    QPointer<CreateRestaurantCustomerDialog> dialog = new CreateRestaurantCustomerDialog(
        container, initialName, initialPhone, initialEmail, parent);
    auto showing = showModal(dialog);
    const int result = co_await std::move(showing);
    std::optional<RestaurantCustomerRecord> created;
    if (dialog) {
        if (result == QDialog::Accepted)
            created = dialog->created();
        dialog->deleteLater();
    }
    co_return created;
}

} // namespace kelvra

#include "moc_restaurant_customer_picker.cpp"
