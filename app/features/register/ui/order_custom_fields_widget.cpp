#include "features/register/ui/order_custom_fields_widget.h"

#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "session/entries/order_custom_fields_provider.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QEvent>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QFontMetrics>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kOrderFieldsMaxLength = 1000;
const char *const kOrderFieldKeyProperty = "orderFieldKey";

std::optional<QDate> pickOrderFieldDate(QWidget *parent, QDate initial, QDate first, QDate last)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(u"Select a date"_s);
    auto *layout = new QVBoxLayout(&dialog);
    auto *calendar = new QCalendarWidget(&dialog);
    calendar->setDateRange(first, last);
    calendar->setSelectedDate(initial);
    layout->addWidget(calendar);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return calendar->selectedDate();
}

QString orderFieldLabelText(const OrderCustomFieldModel &definition)
{
    return definition.required() ? definition.label() + u" *"_s : definition.label();
}

// Sets the text only when it differs, with the cursor at the end (the selection reset).
void setOrderFieldText(QWidget *control, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(control)) {
        if (line->text() != text)
            line->setText(text);
    } else if (auto *area = qobject_cast<QPlainTextEdit *>(control)) {
        if (area->toPlainText() != text) {
            area->setPlainText(text);
            area->moveCursor(QTextCursor::End);
        }
    }
}

} // namespace

OrderCustomFieldsWidget::OrderCustomFieldsWidget(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_datePicker(pickOrderFieldDate)
{
    setObjectName(u"orderCustomFieldsWidget"_s);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);

    m_spinner = new QWidget(this);
    auto *spinnerLayout = new QHBoxLayout(m_spinner);
    spinnerLayout->setContentsMargins(0, 8, 0, 8);
    spinnerLayout->addStretch();
    spinnerLayout->addWidget(new ProgressRing(24, 2.0, QColor(), m_spinner));
    spinnerLayout->addStretch();
    m_layout->addWidget(m_spinner);

    m_header = new QWidget(this);
    auto *headerLayout = new QHBoxLayout(m_header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    auto *icon = new QLabel(m_header);
    icon->setPixmap(lineIconPixmap(LineIcon::assignment, appliedTheme().colors().primary, 20));
    headerLayout->addWidget(icon);
    auto *title = new QLabel(u"Order Details"_s, m_header);
    setStyleProperty(title, "textStyle", u"titleMedium"_s);
    headerLayout->addWidget(title, 1);
    m_layout->addWidget(m_header);

    m_rowsHost = new QWidget(this);
    m_rowsLayout = new QVBoxLayout(m_rowsHost);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(12);
    m_layout->addWidget(m_rowsHost);
    m_layout->addStretch();

    m_subscription = m_container.listen(
        orderCustomFieldsProvider, [this](const OrderCustomFieldsState *,
                                          const OrderCustomFieldsState &next) { render(next); });
    render(m_container.read(orderCustomFieldsProvider));
}

OrderCustomFieldsWidget::~OrderCustomFieldsWidget()
{
    m_subscription.close();
    m_tasks.end();
}

void OrderCustomFieldsWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_loadStarted)
        return;
    m_loadStarted = true;
    // After the first frame; the holder does nothing when the definitions are loaded.
    QPointer<OrderCustomFieldsWidget> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        auto holder = self->m_container.notifier(orderCustomFieldsProvider);
        self->m_tasks.start(holder->loadFields(), u"OrderCustomFieldsWidget"_s);
    });
}

bool OrderCustomFieldsWidget::isShowingSpinner() const
{
    return !m_spinner->isHidden();
}

bool OrderCustomFieldsWidget::isShowingForm() const
{
    return !m_header->isHidden();
}

void OrderCustomFieldsWidget::render(const OrderCustomFieldsState &state)
{
    const QList<OrderCustomFieldModel> fields = state.posFields();
    enum class Shown { nothing, spinner, form } shown = Shown::form;
    if (fields.isEmpty() && state.isLoaded)
        shown = Shown::nothing;
    else if (state.isLoading)
        shown = Shown::spinner;
    else if (state.errorMessage && state.fields.isEmpty())
        shown = Shown::nothing;
    else if (fields.isEmpty())
        shown = Shown::nothing;

    m_spinner->setHidden(shown != Shown::spinner);
    m_header->setHidden(shown != Shown::form);
    m_rowsHost->setHidden(shown != Shown::form);
    if (shown != Shown::form)
        return;

    bool same = m_rows.size() == fields.size();
    for (qsizetype i = 0; same && i < fields.size(); ++i)
        same = m_rows[i].definition == fields[i];
    if (!same)
        rebuildRows(fields);
    for (Row &row : m_rows)
        syncRow(row, state);
}

void OrderCustomFieldsWidget::rebuildRows(const QList<OrderCustomFieldModel> &fields)
{
    for (Row &row : m_rows)
        delete row.container;
    m_rows.clear();
    for (const OrderCustomFieldModel &definition : fields) {
        m_rows << makeRow(definition);
        m_rowsLayout->addWidget(m_rows.last().container);
        // Made after the form was shown: a new child stays hidden until told otherwise.
        m_rows.last().container->show();
    }
}

OrderCustomFieldsWidget::Row
OrderCustomFieldsWidget::makeRow(const OrderCustomFieldModel &definition)
{
    Row row;
    row.definition = definition;
    row.container = new QWidget(m_rowsHost);
    auto *layout = new QVBoxLayout(row.container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    row.label = plainLabel(orderFieldLabelText(definition), row.container);
    row.label->setProperty("textStyle", u"labelLarge"_s);
    layout->addWidget(row.label);
    layout->addWidget(makeControl(row));
    row.error = plainLabel(QString(), row.container);
    row.error->setProperty("error", true);
    row.error->setProperty("textStyle", u"bodySmall"_s);
    row.error->setWordWrap(true);
    row.error->hide();
    layout->addWidget(row.error);
    return row;
}

QWidget *OrderCustomFieldsWidget::makeControl(Row &row)
{
    const OrderCustomFieldModel &definition = row.definition;
    const QString key = definition.key();
    const QString hint = definition.placeholder().value_or(QString());

    switch (definition.type()) {
    case CustomFieldType::text:
    case CustomFieldType::email:
    case CustomFieldType::number: {
        auto *line = new QLineEdit(row.container);
        line->setPlaceholderText(hint);
        if (definition.type() == CustomFieldType::text)
            line->setMaxLength(kOrderFieldsMaxLength);
        if (definition.type() == CustomFieldType::number) {
            // Digits and dots only, so no sign or exponent can be typed.
            line->setValidator(
                new QRegularExpressionValidator(QRegularExpression(u"[0-9.]*"_s), line));
            line->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        } else if (definition.type() == CustomFieldType::email) {
            line->setInputMethodHints(Qt::ImhEmailCharactersOnly);
        }
        connect(line, &QLineEdit::textChanged, this,
                [this, key](const QString &text) { setValue(key, text); });
        connect(line, &QLineEdit::editingFinished, this, [this, key, line] {
            validateField(key);
            line->clearFocus();
        });
        row.control = line;
        return line;
    }
    case CustomFieldType::textarea: {
        auto *host = new QWidget(row.container);
        auto *layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        auto *area = new QPlainTextEdit(host);
        area->setPlaceholderText(hint);
        area->setTabChangesFocus(true);
        const int lineHeight = QFontMetrics(area->font()).lineSpacing();
        const int frame = 2 * area->frameWidth() + 8;
        area->setMinimumHeight(2 * lineHeight + frame);
        area->setMaximumHeight(3 * lineHeight + frame);
        area->setProperty(kOrderFieldKeyProperty, key);
        area->installEventFilter(this);
        layout->addWidget(area);
        row.counter = new QLabel(host);
        row.counter->setAlignment(Qt::AlignRight);
        row.counter->setProperty("textStyle", u"bodySmall"_s);
        row.counter->setProperty("muted", true);
        row.counter->setText(u"0/%1"_s.arg(kOrderFieldsMaxLength));
        layout->addWidget(row.counter);
        QLabel *counter = row.counter;
        connect(area, &QPlainTextEdit::textChanged, this, [this, key, area, counter] {
            QString text = area->toPlainText();
            if (text.size() > kOrderFieldsMaxLength) {
                // Input stops at the limit.
                text.truncate(kOrderFieldsMaxLength);
                const QSignalBlocker block(area);
                area->setPlainText(text);
                area->moveCursor(QTextCursor::End);
            }
            counter->setText(u"%1/%2"_s.arg(text.size()).arg(kOrderFieldsMaxLength));
            setValue(key, text);
        });
        row.control = area;
        return host;
    }
    case CustomFieldType::date: {
        auto *host = new QWidget(row.container);
        auto *layout = new QHBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        auto *line = new QLineEdit(host);
        line->setReadOnly(true);
        line->setPlaceholderText(hint.isEmpty() ? u"Select a date"_s : hint);
        line->setProperty(kOrderFieldKeyProperty, key);
        line->installEventFilter(this);
        layout->addWidget(line);
        auto *button = new QToolButton(host);
        button->setIcon(lineIcon(LineIcon::dateRange, appliedTheme().colors().onSurface));
        button->setToolTip(u"Select a date"_s);
        button->setAccessibleName(u"Select a date"_s);
        connect(button, &QToolButton::clicked, this, [this, key] { selectDate(key); });
        layout->addWidget(button);
        row.control = line;
        row.dateButton = button;
        return host;
    }
    case CustomFieldType::select: {
        auto *combo = new QComboBox(row.container);
        combo->setPlaceholderText(hint.isEmpty() ? u"Select an option"_s : hint);
        combo->addItems(definition.options());
        combo->setCurrentIndex(-1);
        connect(combo, &QComboBox::activated, this, [this, key, combo](int index) {
            if (index < 0)
                return;
            setValue(key, combo->itemText(index));
        });
        row.control = combo;
        return combo;
    }
    }
    return nullptr;
}

void OrderCustomFieldsWidget::syncRow(Row &row, const OrderCustomFieldsState &state)
{
    const QString key = row.definition.key();
    const QString value = state.values.value(key);
    m_syncing = true;
    if (auto *combo = qobject_cast<QComboBox *>(row.control)) {
        // A stored value that is no option shows as no choice; the value stays stored.
        const int index = row.definition.options().indexOf(value);
        if (combo->currentIndex() != index)
            combo->setCurrentIndex(index);
    } else {
        setOrderFieldText(row.control, value);
    }
    m_syncing = false;

    const QString error = state.errors.value(key);
    row.error->setText(error);
    row.error->setHidden(error.isEmpty());
    setStyleProperty(row.control, "error", !error.isEmpty());
}

void OrderCustomFieldsWidget::setValue(const QString &key, const QString &value)
{
    if (m_syncing)
        return;
    m_container.notifier(orderCustomFieldsProvider)->setValue(key, value);
}

void OrderCustomFieldsWidget::validateField(const QString &key)
{
    auto holder = m_container.notifier(orderCustomFieldsProvider);
    for (const OrderCustomFieldModel &definition : holder->state().fields) {
        if (definition.key() == key) {
            holder->validateField(key);
            return;
        }
    }
}

void OrderCustomFieldsWidget::selectDate(const QString &key)
{
    if (!m_datePicker)
        return;
    QPointer<OrderCustomFieldsWidget> self(this);
    const std::optional<QDate> picked =
        m_datePicker(this, m_container.read(clockProvider)->now().toLocalTime().date(),
                     QDate(2000, 1, 1), QDate(2100, 1, 1));
    if (!self || !picked)
        return;
    const QString text = picked->toString(u"yyyy-MM-dd"_s);
    for (Row &row : m_rows) {
        if (row.definition.key() == key)
            setOrderFieldText(row.control, text);
    }
    m_container.notifier(orderCustomFieldsProvider)->setValue(key, text);
}

bool OrderCustomFieldsWidget::eventFilter(QObject *watched, QEvent *event)
{
    const QString key = watched->property(kOrderFieldKeyProperty).toString();
    if (!key.isEmpty()) {
        if (qobject_cast<QLineEdit *>(watched) && event->type() == QEvent::MouseButtonRelease) {
            selectDate(key);
            return true;
        }
        if (qobject_cast<QPlainTextEdit *>(watched) && event->type() == QEvent::FocusOut)
            validateField(key);
    }
    return QWidget::eventFilter(watched, event);
}

QWidget *OrderCustomFieldsWidget::controlFor(const QString &key) const
{
    for (const Row &row : m_rows) {
        if (row.definition.key() == key)
            return row.control;
    }
    return nullptr;
}

QLabel *OrderCustomFieldsWidget::labelFor(const QString &key) const
{
    for (const Row &row : m_rows) {
        if (row.definition.key() == key)
            return row.label;
    }
    return nullptr;
}

QLabel *OrderCustomFieldsWidget::errorFor(const QString &key) const
{
    for (const Row &row : m_rows) {
        if (row.definition.key() == key)
            return row.error;
    }
    return nullptr;
}

QWidget *OrderCustomFieldsWidget::dateButtonFor(const QString &key) const
{
    for (const Row &row : m_rows) {
        if (row.definition.key() == key)
            return row.dateButton;
    }
    return nullptr;
}

} // namespace kelvra

#include "moc_order_custom_fields_widget.cpp"
