#include "features/customers/ui/customer_insurance_policy_dialog.h"

#include "data/repositories/insurance_repository.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/file_picker.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kPolicyDialogMemberLimit = 120;
constexpr int kPolicyDialogSubscriberLimit = 160;

QLabel *policyDialogCaption(const QString &text, QWidget *parent, QVBoxLayout *layout)
{
    QLabel *caption = plainLabel(text, parent);
    setStyleProperty(caption, "textStyle", u"labelLarge"_s);
    layout->addWidget(caption);
    return caption;
}

// A check's message under its field; hidden while there is none.
QLabel *policyDialogFieldError(QWidget *parent, QVBoxLayout *layout)
{
    QLabel *label = plainLabel(QString(), parent);
    setStyleProperty(label, "error", true);
    setStyleProperty(label, "textStyle", u"bodySmall"_s);
    label->hide();
    layout->addWidget(label);
    return label;
}

void showPolicyDialogFieldError(QLabel *label, const std::optional<QString> &text)
{
    label->setText(text.value_or(QString()));
    label->setVisible(text.has_value());
}

// A text field limited to `limit` characters with its "used / limit" counter beneath.
QLineEdit *policyDialogCountedField(const QString &text, int limit, QWidget *parent,
                                    QVBoxLayout *layout)
{
    auto *field = new QLineEdit(parent);
    field->setMaxLength(limit);
    field->setText(text.left(limit));
    layout->addWidget(field);
    QLabel *counter = plainLabel(QString(), parent);
    counter->setAlignment(Qt::AlignRight);
    setStyleProperty(counter, "textStyle", u"bodySmall"_s);
    setStyleProperty(counter, "muted", true);
    const auto count = [field, counter, limit] {
        counter->setText(u"%1/%2"_s.arg(field->text().size()).arg(limit));
    };
    QObject::connect(field, &QLineEdit::textChanged, counter, count);
    count();
    layout->addWidget(counter);
    return field;
}

} // namespace

CoverageDateTile::CoverageDateTile(QString label, std::optional<QDate> date, QDate today,
                                   std::function<void(QDate)> onPicked,
                                   std::function<void()> onCleared, QWidget *parent)
    : QWidget(parent)
    , m_label(std::move(label))
    , m_today(today)
    , m_onPicked(std::move(onPicked))
    , m_onCleared(std::move(onCleared))
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = plainLabel(m_label, this);
    setStyleProperty(m_title, "textStyle", u"bodyLarge"_s);
    texts->addWidget(m_title);
    m_dateText = plainLabel(QString(), this);
    setStyleProperty(m_dateText, "textStyle", u"bodyMedium"_s);
    setStyleProperty(m_dateText, "muted", true);
    texts->addWidget(m_dateText);
    row->addLayout(texts, 1);

    m_clear = new QToolButton(this);
    m_clear->setAutoRaise(true);
    m_clear->setIcon(lineIcon(LineIcon::close, colors.onSurfaceVariant));
    m_clear->setToolTip(u"Clear "_s + m_label);
    m_clear->setAccessibleName(m_clear->toolTip());
    row->addWidget(m_clear);
    m_choose = new QToolButton(this);
    m_choose->setAutoRaise(true);
    m_choose->setIcon(lineIcon(LineIcon::dateRange, colors.onSurfaceVariant));
    m_choose->setToolTip(u"Choose "_s + m_label);
    m_choose->setAccessibleName(m_choose->toolTip());
    row->addWidget(m_choose);

    connect(m_clear, &QToolButton::clicked, this, [this] {
        if (m_onCleared)
            m_onCleared();
    });
    connect(m_choose, &QToolButton::clicked, this,
            [this] { m_tasks.start(choose(), u"[Customers] coverage date"_s); });
    setDate(std::move(date));
}

void CoverageDateTile::setDate(std::optional<QDate> date)
{
    m_date = std::move(date);
    m_dateText->setText(m_date ? InsuranceRepository::dateText(*m_date) : u"No date limit"_s);
    m_clear->setVisible(m_date.has_value());
}

QCoro::Task<> CoverageDateTile::choose()
{
    const QPointer<CoverageDateTile> self(this);
    // A stored date outside the offered years opens the picker at the nearest end.
    const QDate initial =
        std::clamp(m_date.value_or(m_today), firstPickableDate(), lastPickableDate());
    auto picking =
        filePicker().pickDate(window(), initial, firstPickableDate(), lastPickableDate());
    const std::optional<QDate> picked = co_await std::move(picking);
    if (!self || !picked || !picked->isValid())
        co_return;
    if (m_onPicked)
        m_onPicked(*picked);
}

CustomerInsurancePolicyDialog::CustomerInsurancePolicyDialog(
    QList<InsurancePayerRecord> payers, std::optional<QString> initialPayerId,
    std::optional<CustomerInsurancePolicyRecord> existing, QDate today, QWidget *parent)
    : QDialog(parent)
    , m_form(std::move(payers), std::move(initialPayerId), std::move(existing))
{
    const bool editing = m_form.isEditing();
    setWindowTitle(editing ? u"Edit customer insurance policy"_s
                           : u"Add customer insurance policy"_s);
    setMinimumWidth(420);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 16);
    outer->setSpacing(8);
    QLabel *title = plainLabel(windowTitle(), this);
    setStyleProperty(title, "textStyle", u"headlineSmall"_s);
    outer->addWidget(title);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    auto *body = new QVBoxLayout(content);
    body->setContentsMargins(0, 0, 4, 0);
    body->setSpacing(6);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    const CustomerInsurancePolicyEntries &initial = m_form.initial();
    policyDialogCaption(u"Payer"_s, content, body);
    m_payer = new QComboBox(content);
    m_payer->setAccessibleName(u"Payer"_s);
    for (const InsurancePayerRecord &payer : m_form.payers())
        m_payer->addItem(payer.name, payer.id);
    m_payer->setCurrentIndex(m_payer->findData(initial.payerId));
    body->addWidget(m_payer);
    m_payerError = policyDialogFieldError(content, body);

    policyDialogCaption(u"Member reference"_s, content, body);
    m_member =
        policyDialogCountedField(initial.memberReference, kPolicyDialogMemberLimit, content, body);
    m_member->setAccessibleName(u"Member reference"_s);
    m_member->setInputMethodHints(Qt::ImhPreferUppercase);
    m_memberError = policyDialogFieldError(content, body);

    policyDialogCaption(u"Subscriber name (optional)"_s, content, body);
    m_subscriber = policyDialogCountedField(initial.subscriberName, kPolicyDialogSubscriberLimit,
                                            content, body);
    m_subscriber->setAccessibleName(u"Subscriber name (optional)"_s);

    policyDialogCaption(u"Relationship to subscriber"_s, content, body);
    m_relationship = new QComboBox(content);
    m_relationship->setAccessibleName(u"Relationship to subscriber"_s);
    const std::pair<QString, QString> relationships[] = {{u"Self"_s, u"self"_s},
                                                         {u"Spouse"_s, u"spouse"_s},
                                                         {u"Child"_s, u"child"_s},
                                                         {u"Other"_s, u"other"_s}};
    for (const auto &[label, value] : relationships)
        m_relationship->addItem(label, value);
    // A value of the server's own stays selected, under its own text, until one is chosen.
    if (m_relationship->findData(initial.relationship) < 0)
        m_relationship->addItem(initial.relationship, initial.relationship);
    m_relationship->setCurrentIndex(m_relationship->findData(initial.relationship));
    body->addWidget(m_relationship);

    // Picking a date clears the date message; clearing one leaves it.
    m_starts = new CoverageDateTile(
        u"Coverage starts"_s, initial.coverageStartsOn, today,
        [this](QDate date) {
            m_starts->setDate(date);
            setError(std::nullopt);
        },
        [this] { m_starts->setDate(std::nullopt); }, content);
    body->addWidget(m_starts);
    m_ends = new CoverageDateTile(
        u"Coverage ends"_s, initial.coverageEndsOn, today,
        [this](QDate date) {
            m_ends->setDate(date);
            setError(std::nullopt);
        },
        [this] { m_ends->setDate(std::nullopt); }, content);
    body->addWidget(m_ends);

    m_error = plainLabel(QString(), content);
    m_error->setWordWrap(true);
    setStyleProperty(m_error, "error", true);
    m_error->hide();
    body->addWidget(m_error);

    if (editing) {
        m_active = new QCheckBox(u"Policy active"_s, content);
        m_active->setChecked(initial.isActive);
        body->addWidget(m_active);
    }
    body->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_save = makeButton(ButtonKind::filled, editing ? u"Save changes"_s : u"Save policy"_s, this);
    m_save->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    outer->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });

    // Shown whole when the window has room, else the fields scroll.
    QWidget *window = parent ? parent->window() : nullptr;
    const int room = window ? window->height() - 160 : 600;
    scroll->setMinimumHeight(std::max(120, std::min(content->sizeHint().height(), room)));
    QTimer::singleShot(0, m_member, [member = QPointer<QLineEdit>(m_member)] {
        if (member)
            member->setFocus(Qt::OtherFocusReason);
    });
}

void CustomerInsurancePolicyDialog::setError(std::optional<QString> text)
{
    m_error->setText(text.value_or(QString()));
    m_error->setVisible(text.has_value());
}

void CustomerInsurancePolicyDialog::save()
{
    CustomerInsurancePolicyEntries entries;
    entries.payerId = m_payer->currentIndex() >= 0 ? m_payer->currentData().toString() : QString();
    entries.memberReference = m_member->text();
    entries.subscriberName = m_subscriber->text();
    entries.relationship = m_relationship->currentData().toString();
    entries.coverageStartsOn = m_starts->date();
    entries.coverageEndsOn = m_ends->date();
    entries.isActive = !m_active || m_active->isChecked();
    CustomerInsurancePolicyResult built = m_form.build(entries);
    showPolicyDialogFieldError(m_payerError, built.payerError);
    showPolicyDialogFieldError(m_memberError, built.memberReferenceError);
    if (built.error)
        setError(built.error);
    if (!built.policy)
        return;
    m_result = std::move(built.policy);
    accept();
}

namespace {

QCoro::Task<std::optional<Json>> showPolicyEditor(QWidget *parent,
                                                  CustomerInsurancePolicyRequest request)
{
    // Owned by the parent; a parent closed meanwhile takes the dialog with it.
    QPointer<CustomerInsurancePolicyDialog> dialog = new CustomerInsurancePolicyDialog(
        std::move(request.payers), std::move(request.initialPayerId), std::move(request.existing),
        request.today, parent);
    co_await showModal(dialog);
    if (!dialog)
        co_return std::nullopt;
    const std::optional<Json> policy = dialog->result();
    dialog->deleteLater();
    co_return policy;
}

const CustomerInsurancePolicyRegistration kCustomerInsurancePolicyRegistration(showPolicyEditor);

} // namespace

} // namespace kelvra

#include "moc_customer_insurance_policy_dialog.cpp"
