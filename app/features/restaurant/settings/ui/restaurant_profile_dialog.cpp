#include "features/restaurant/settings/ui/restaurant_profile_dialog.h"

#include "foundation/errors/exceptions.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kProfileDialogWidth = 760;
constexpr int kProfileTwoColumnWidth = 560;
constexpr int kProfileColumnGap = 16;
constexpr int kProfileRowGap = 20;

QLabel *profileFieldError(QWidget *parent)
{
    QLabel *label = plainLabel(QString(), parent);
    label->setProperty("error", true);
    label->setProperty("textStyle", u"bodySmall"_s);
    label->hide();
    return label;
}

void showProfileFieldError(QLabel *label, QWidget *field, const std::optional<QString> &message)
{
    label->setText(message.value_or(QString()));
    label->setVisible(message.has_value());
    setStyleProperty(field, "error", message.has_value());
}

} // namespace

RestaurantProfileOptionPicker::RestaurantProfileOptionPicker(QWidget *parent, const QString &title,
                                                             QList<RestaurantProfileOption> options)
    : QDialog(parent)
    , m_options(std::move(options))
{
    setObjectName(u"restaurantProfileOptionPicker"_s);
    setWindowTitle(title);
    const QWidget *host = parent ? parent->window() : nullptr;
    resize(600, host ? static_cast<int>(std::lround(host->height() * 0.55)) : 440);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(12);
    QLabel *heading = plainLabel(title, this);
    heading->setProperty("textStyle", u"titleLarge"_s);
    layout->addWidget(heading);

    m_search = new QLineEdit(this);
    m_search->setObjectName(u"restaurantProfileOptionSearch"_s);
    m_search->setPlaceholderText(u"Search options"_s);
    m_search->setAccessibleName(u"Search options"_s);
    m_search->addAction(lineIcon(LineIcon::search, appliedTheme().colors().onSurfaceVariant),
                        QLineEdit::LeadingPosition);
    layout->addWidget(m_search);

    m_list = new QListWidget(this);
    m_list->setObjectName(u"restaurantProfileOptionList"_s);
    layout->addWidget(m_list, 1);
    m_noMatch = plainLabel(u"No matching options."_s, this);
    m_noMatch->setObjectName(u"restaurantProfileOptionNoMatch"_s);
    m_noMatch->setAlignment(Qt::AlignCenter);
    m_noMatch->setProperty("muted", true);
    layout->addWidget(m_noMatch, 1);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"restaurantProfileOptionCancel"_s);
    m_cancel->setAutoDefault(false);
    actions->addWidget(m_cancel);
    layout->addLayout(actions);

    connect(m_search, &QLineEdit::textChanged, this, &RestaurantProfileOptionPicker::filter);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        m_chosen = item->data(Qt::UserRole).toString();
        accept();
    });
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        m_chosen = item->data(Qt::UserRole).toString();
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    filter(QString());
    m_search->setFocus();
}

void RestaurantProfileOptionPicker::filter(const QString &search)
{
    const QString needle = search.toLower();
    m_list->clear();
    for (const RestaurantProfileOption &option : m_options) {
        const QString haystack = (option.value + u' ' + option.label).toLower();
        if (!needle.isEmpty() && !haystack.contains(needle))
            continue;
        auto *item = new QListWidgetItem(option.label, m_list);
        item->setData(Qt::UserRole, option.value);
    }
    const bool none = m_list->count() == 0;
    m_list->setVisible(!none);
    m_noMatch->setVisible(none);
}

QStringList RestaurantProfileOptionPicker::shownValues() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        out.append(m_list->item(i)->data(Qt::UserRole).toString());
    return out;
}

QCoro::Task<std::optional<QString>>
showRestaurantProfileOptionPicker(QWidget *parent, QString title,
                                  QList<RestaurantProfileOption> options)
{
    if (!parent)
        co_return std::nullopt;
    QPointer<RestaurantProfileOptionPicker> picker =
        new RestaurantProfileOptionPicker(parent, title, std::move(options));
    auto showing = showModal(picker);
    const int code = co_await std::move(showing);
    std::optional<QString> chosen;
    if (picker) {
        if (code == QDialog::Accepted)
            chosen = picker->chosen();
        picker->deleteLater();
    }
    co_return chosen;
}

RestaurantProfileDialog::RestaurantProfileDialog(QWidget *parent,
                                                 const RestaurantProfileRecord &profile,
                                                 OptionsLoader optionsLoader, SaveAction save)
    : QDialog(parent)
    , m_loadOptions(std::move(optionsLoader))
    , m_saveAction(std::move(save))
    , m_picker(showRestaurantProfileOptionPicker)
{
    setObjectName(u"restaurantProfileDialog"_s);
    setWindowTitle(u"Edit restaurant profile"_s);
    resize(kProfileDialogWidth, 640);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 16, 0, 12);
    outer->setSpacing(8);

    QLabel *title = plainLabel(u"Edit restaurant profile"_s, this);
    title->setProperty("textStyle", u"headlineSmall"_s);
    title->setContentsMargins(24, 0, 24, 0);
    outer->addWidget(title);
    outer->addWidget(divider(this));
    m_error = plainLabel(QString(), this);
    m_error->setObjectName(u"restaurantProfileError"_s);
    m_error->setProperty("error", true);
    m_error->setWordWrap(true);
    m_error->setContentsMargins(24, 0, 24, 0);
    m_error->hide();
    outer->addWidget(m_error);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(24, 8, 24, 16);
    column->setSpacing(16);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    const RestaurantProfileForm stored = RestaurantProfileForm::fromStored(profile);
    section(column, u"Restaurant & contact"_s);
    m_name = textField(u"Name"_s, u"restaurantProfileName"_s, stored.name, &m_nameError);
    m_email = textField(u"Email"_s, u"restaurantProfileEmail"_s, stored.email, &m_emailError);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_phone = textField(u"Phone"_s, u"restaurantProfilePhone"_s, stored.phone);
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);

    m_currency = stored.currency;
    m_timezone = stored.timezone;
    section(column, u"Currency & local time"_s);
    m_currencySelector = selector(u"Currency"_s, u"restaurantProfileCurrency"_s, &m_currencyError);
    m_timezoneSelector = selector(u"Timezone"_s, u"restaurantProfileTimezone"_s, &m_timezoneError);

    m_loadingBar = new QProgressBar(body);
    m_loadingBar->setObjectName(u"restaurantProfileOptionsLoading"_s);
    m_loadingBar->setRange(0, 0);
    m_loadingBar->setTextVisible(false);
    m_loadingBar->setMaximumHeight(4);
    column->addWidget(m_loadingBar);
    m_retry = makeButton(ButtonKind::text, u"Retry loading options"_s, body);
    m_retry->setObjectName(u"restaurantProfileRetry"_s);
    m_retry->setAutoDefault(false);
    column->addWidget(m_retry, 0, Qt::AlignLeft);
    QLabel *note = plainLabel(
        u"Currency changes do not convert menu prices or historical orders. Existing orders "
        u"retain their currency. Timezone controls local operating hours and reporting dates."_s,
        body);
    note->setProperty("textStyle", u"bodySmall"_s);
    note->setProperty("muted", true);
    note->setWordWrap(true);
    column->addWidget(note);

    section(column, u"Address"_s);
    m_line1 =
        textField(u"Street address"_s, u"restaurantProfileAddressLine1"_s, stored.addressLine1);
    m_city = textField(u"City"_s, u"restaurantProfileCity"_s, stored.city);
    m_state = textField(u"State / Region"_s, u"restaurantProfileState"_s, stored.state);
    m_postalCode = textField(u"Postal code"_s, u"restaurantProfilePostalCode"_s, stored.postalCode);
    column->addStretch(1);

    outer->addWidget(divider(this));
    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(24, 0, 24, 0);
    actions->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"restaurantProfileCancel"_s);
    m_cancel->setAutoDefault(false);
    actions->addWidget(m_cancel);
    m_save = makeButton(ButtonKind::filled, u"Save profile"_s, this);
    m_save->setObjectName(u"restaurantProfileSave"_s);
    m_save->setAutoDefault(false);
    actions->addWidget(m_save);
    outer->addLayout(actions);

    // The keyboard's action moves on to the next field.
    for (qsizetype i = 0; i < m_textFields.size(); ++i) {
        QLineEdit *field = m_textFields.at(i);
        QLineEdit *next = i + 1 < m_textFields.size() ? m_textFields.at(i + 1) : nullptr;
        connect(field, &QLineEdit::returnPressed, this, [next] {
            if (next)
                next->setFocus(Qt::TabFocusReason);
        });
    }
    connect(m_retry, &QPushButton::clicked, this, &RestaurantProfileDialog::loadOptions);
    connect(m_cancel, &QPushButton::clicked, this, &RestaurantProfileDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &RestaurantProfileDialog::save);

    refresh();
    loadOptions();
}

RestaurantProfileDialog::~RestaurantProfileDialog() = default;

QWidget *RestaurantProfileDialog::section(QVBoxLayout *column, const QString &title)
{
    auto *box = new QWidget(column->parentWidget());
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    QLabel *heading = plainLabel(title, box);
    heading->setProperty("textStyle", u"titleMedium"_s);
    layout->addWidget(heading);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(kProfileColumnGap);
    grid->setVerticalSpacing(kProfileRowGap);
    layout->addLayout(grid);
    box->installEventFilter(this);
    column->addWidget(box);
    m_sections.append({box, {}, 0});
    return box;
}

QWidget *RestaurantProfileDialog::cell(const QString &label, QWidget *field, QLabel **error)
{
    Section &current = m_sections.last();
    auto *box = new QWidget(current.box);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    QLabel *caption = plainLabel(label, box);
    caption->setProperty("textStyle", u"labelMedium"_s);
    caption->setBuddy(field);
    layout->addWidget(caption);
    field->setParent(box);
    layout->addWidget(field);
    if (error) {
        *error = profileFieldError(box);
        layout->addWidget(*error);
    }
    layout->addStretch(1);
    current.cells.append(box);
    current.columns = 0;
    layOutSection(current);
    return box;
}

QLineEdit *RestaurantProfileDialog::textField(const QString &label, const QString &objectName,
                                              const QString &text, QLabel **error)
{
    auto *field = new QLineEdit(text);
    field->setObjectName(objectName);
    field->setAccessibleName(label);
    cell(label, field, error);
    m_textFields.append(field);
    return field;
}

QLineEdit *RestaurantProfileDialog::selector(const QString &label, const QString &objectName,
                                             QLabel **error)
{
    auto *field = new QLineEdit;
    field->setObjectName(objectName);
    field->setAccessibleName(label);
    field->setReadOnly(true);
    field->setCursor(Qt::PointingHandCursor);
    const ColorScheme &colors = appliedTheme().colors();
    QAction *arrow = field->addAction(lineIcon(LineIcon::dropDown, colors.onSurfaceVariant),
                                      QLineEdit::TrailingPosition);
    const bool currency = objectName == u"restaurantProfileCurrency"_s;
    connect(arrow, &QAction::triggered, this, [this, currency] {
        if (currency)
            selectCurrency();
        else
            selectTimezone();
    });
    field->installEventFilter(this);
    cell(label, field, error);
    return field;
}

void RestaurantProfileDialog::layOutSection(Section &section)
{
    auto *grid = qobject_cast<QGridLayout *>(section.box->layout()->itemAt(1)->layout());
    const int columns = section.box->width() >= kProfileTwoColumnWidth ? 2 : 1;
    if (!grid || columns == section.columns)
        return;
    section.columns = columns;
    for (QWidget *cellBox : section.cells)
        grid->removeWidget(cellBox);
    for (qsizetype i = 0; i < section.cells.size(); ++i)
        grid->addWidget(section.cells.at(i), static_cast<int>(i / columns),
                        static_cast<int>(i % columns));
    for (int c = 0; c < 2; ++c)
        grid->setColumnStretch(c, c < columns ? 1 : 0);
}

bool RestaurantProfileDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        for (Section &section : m_sections) {
            if (section.box == watched)
                layOutSection(section);
        }
    }
    const bool currency = watched == m_currencySelector;
    if (currency || watched == m_timezoneSelector) {
        auto *field = static_cast<QLineEdit *>(watched);
        bool open = false;
        if (event->type() == QEvent::MouseButtonRelease && field->isEnabled())
            open = true;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            open = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
        }
        if (open) {
            if (currency)
                selectCurrency();
            else
                selectTimezone();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RestaurantProfileDialog::showEvent(QShowEvent *event)
{
    if (const QWidget *host = parentWidget() ? parentWidget()->window() : nullptr)
        resize(kProfileDialogWidth, static_cast<int>(std::lround(host->height() * 0.85)));
    QDialog::showEvent(event);
}

void RestaurantProfileDialog::loadOptions()
{
    m_loading = true;
    m_errorText.reset();
    refresh();
    m_tasks.start(runLoad(), u"[RestaurantProfile] options"_s);
}

QCoro::Task<> RestaurantProfileDialog::runLoad()
{
    const TaskScope::Token open = m_tasks.token();
    std::exception_ptr failure;
    RestaurantProfileOptions options;
    try {
        auto loading = m_loadOptions();
        const Json config = co_await std::move(loading);
        options = restaurantProfileOptionsFrom(config);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!open)
        co_return;
    m_loading = false;
    if (failure)
        m_errorText = u"Could not load currency/timezone options: "_s + userMessage(failure);
    else
        m_options = std::move(options);
    refresh();
}

void RestaurantProfileDialog::selectCurrency()
{
    if (m_saving || m_loading || m_options.currencies.isEmpty())
        return;
    m_tasks.start(runSelect(true), u"[RestaurantProfile] currency"_s);
}

void RestaurantProfileDialog::selectTimezone()
{
    if (m_saving || m_loading || m_options.timezones.isEmpty())
        return;
    m_tasks.start(runSelect(false), u"[RestaurantProfile] timezone"_s);
}

QCoro::Task<> RestaurantProfileDialog::runSelect(bool currency)
{
    const TaskScope::Token open = m_tasks.token();
    auto picking = m_picker(this, currency ? u"Select currency"_s : u"Select timezone"_s,
                            currency ? m_options.currencies : m_options.timezones);
    const std::optional<QString> chosen = co_await std::move(picking);
    if (!open || !chosen)
        co_return;
    (currency ? m_currency : m_timezone) = *chosen;
    refresh();
}

void RestaurantProfileDialog::save()
{
    if (m_saving)
        return;
    const RestaurantProfileForm entered = form();
    const RestaurantProfileErrors errors = entered.errors();
    showProfileFieldError(m_nameError, m_name, errors.name);
    showProfileFieldError(m_emailError, m_email, errors.email);
    showProfileFieldError(m_currencyError, m_currencySelector, errors.currency);
    showProfileFieldError(m_timezoneError, m_timezoneSelector, errors.timezone);
    std::optional<Json> body = entered.body();
    if (!body)
        return;
    m_saving = true;
    m_errorText.reset();
    refresh();
    m_tasks.start(runSave(std::move(*body)), u"[RestaurantProfile] save"_s);
}

QCoro::Task<> RestaurantProfileDialog::runSave(Json body)
{
    const TaskScope::Token open = m_tasks.token();
    std::exception_ptr failure;
    try {
        // A save action that throws before its task starts counts as a failed save.
        auto saving = m_saveAction(std::move(body));
        co_await std::move(saving);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!open)
        co_return;
    if (!failure) {
        m_saving = false;
        accept();
        co_return;
    }
    m_errorText = u"Profile not saved: "_s + userMessage(failure);
    m_saving = false;
    refresh();
}

RestaurantProfileForm RestaurantProfileDialog::form() const
{
    RestaurantProfileForm out;
    out.name = m_name->text();
    out.email = m_email->text();
    out.phone = m_phone->text();
    out.addressLine1 = m_line1->text();
    out.city = m_city->text();
    out.state = m_state->text();
    out.postalCode = m_postalCode->text();
    out.currency = m_currency;
    out.timezone = m_timezone;
    return out;
}

void RestaurantProfileDialog::reject()
{
    // While a save runs neither Cancel nor Escape closes the dialog.
    if (m_saving)
        return;
    QDialog::reject();
}

void RestaurantProfileDialog::refresh()
{
    for (QLineEdit *field : m_textFields)
        field->setEnabled(!m_saving);
    auto shownLabel = [](const QList<RestaurantProfileOption> &options, const QString &value) {
        for (const RestaurantProfileOption &option : options) {
            if (option.value == value)
                return option.label;
        }
        return value;
    };
    m_currencySelector->setText(shownLabel(m_options.currencies, m_currency));
    m_timezoneSelector->setText(shownLabel(m_options.timezones, m_timezone));
    m_currencySelector->setEnabled(!m_saving && !m_loading && !m_options.currencies.isEmpty());
    m_timezoneSelector->setEnabled(!m_saving && !m_loading && !m_options.timezones.isEmpty());
    m_loadingBar->setVisible(m_loading);
    const bool listsFilled = !m_options.currencies.isEmpty() && !m_options.timezones.isEmpty();
    m_retry->setVisible(!m_loading && !listsFilled);
    m_error->setText(m_errorText.value_or(QString()));
    m_error->setVisible(m_errorText.has_value());
    m_cancel->setEnabled(!m_saving);
    m_save->setText(m_saving ? u"Saving..."_s : u"Save profile"_s);
    m_save->setEnabled(!m_saving && !m_loading && listsFilled);
}

QCoro::Task<bool> showRestaurantProfileDialog(QWidget *parent, RestaurantProfileRecord profile,
                                              RestaurantProfileDialog::OptionsLoader optionsLoader,
                                              RestaurantProfileDialog::SaveAction save)
{
    QPointer<RestaurantProfileDialog> dialog =
        new RestaurantProfileDialog(parent, profile, std::move(optionsLoader), std::move(save));
    auto showing = showModal(dialog);
    const int code = co_await std::move(showing);
    if (dialog)
        dialog->deleteLater();
    co_return code == QDialog::Accepted;
}

} // namespace kelvra

#include "moc_restaurant_profile_dialog.cpp"
