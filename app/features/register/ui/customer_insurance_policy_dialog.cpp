#include "features/register/ui/customer_insurance_policy_dialog.h"

#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QString policyDialogText(const Json &map, const char *key)
{
    const Json &value = json::member(map, key);
    return value.is_null() ? QString() : json::textOf(value);
}

} // namespace

CustomerInsurancePolicyDialog::CustomerInsurancePolicyDialog(
    QList<Json> payers, std::optional<QString> preferredPayerId, std::optional<Json> existing,
    QWidget *parent)
    : QDialog(parent)
    , m_form(std::move(payers), std::move(preferredPayerId), std::move(existing))
{
    const bool editing = m_form.isEditing();
    setWindowTitle(editing ? u"Edit insurance policy"_s : u"Add insurance policy"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    QLabel *title = plainLabel(windowTitle(), this);
    setStyleProperty(title, "textStyle", u"titleLarge"_s);
    layout->addWidget(title);

    const CustomerInsurancePolicyEntries &initial = m_form.initial();
    auto *form = new QFormLayout;
    m_payer = new QComboBox(this);
    for (const Json &payer : m_form.payers())
        m_payer->addItem(policyDialogText(payer, "name"),
                         CustomerInsurancePolicyForm::payerIdOf(payer));
    m_payer->setCurrentIndex(std::max(0, m_payer->findData(initial.payerId)));
    form->addRow(u"Payer"_s, m_payer);
    m_member = new QLineEdit(initial.memberReference, this);
    form->addRow(u"Member reference"_s, m_member);
    m_subscriber = new QLineEdit(initial.subscriberName, this);
    form->addRow(u"Subscriber name"_s, m_subscriber);
    m_relationship = new QComboBox(this);
    for (const QString &value : {u"self"_s, u"spouse"_s, u"child"_s, u"other"_s})
        m_relationship->addItem(value, value);
    if (m_relationship->findData(initial.relationship) < 0)
        m_relationship->addItem(initial.relationship, initial.relationship);
    m_relationship->setCurrentIndex(m_relationship->findData(initial.relationship));
    form->addRow(u"Relationship to subscriber"_s, m_relationship);

    const auto dateRow = [this, form](const QString &label, const std::optional<QDate> &date,
                                      QCheckBox **check, QDateEdit **edit) {
        auto *row = new QHBoxLayout;
        *check = new QCheckBox(label, this);
        (*check)->setChecked(date.has_value());
        *edit = new QDateEdit(date.value_or(QDate::currentDate()), this);
        (*edit)->setDisplayFormat(u"yyyy-MM-dd"_s);
        (*edit)->setCalendarPopup(true);
        (*edit)->setEnabled(date.has_value());
        connect(*check, &QCheckBox::toggled, *edit, &QWidget::setEnabled);
        row->addWidget(*check);
        row->addWidget(*edit, 1);
        form->addRow(row);
    };
    dateRow(u"Coverage starts on"_s, initial.coverageStartsOn, &m_startsSet, &m_starts);
    dateRow(u"Coverage ends on"_s, initial.coverageEndsOn, &m_endsSet, &m_ends);
    if (editing) {
        m_active = new QCheckBox(u"Active"_s, this);
        m_active->setChecked(initial.isActive);
        form->addRow(m_active);
    }
    layout->addLayout(form);

    m_error = plainLabel(QString(), this);
    m_error->setWordWrap(true);
    setStyleProperty(m_error, "error", true);
    m_error->hide();
    layout->addWidget(m_error);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(u"Cancel"_s, this);
    setStyleProperty(m_cancel, "kind", u"text"_s);
    m_save = new QPushButton(u"Save"_s, this);
    setStyleProperty(m_save, "kind", u"filled"_s);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    layout->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_member, &QLineEdit::textChanged, this, [this] { refresh(); });
    refresh();
}

void CustomerInsurancePolicyDialog::refresh()
{
    m_save->setEnabled(m_payer->currentIndex() >= 0 && !m_member->text().trimmed().isEmpty());
}

void CustomerInsurancePolicyDialog::save()
{
    CustomerInsurancePolicyEntries entries;
    entries.payerId = m_payer->currentData().toString();
    entries.memberReference = m_member->text();
    entries.subscriberName = m_subscriber->text();
    entries.relationship = m_relationship->currentData().toString();
    if (m_startsSet->isChecked())
        entries.coverageStartsOn = m_starts->date();
    if (m_endsSet->isChecked())
        entries.coverageEndsOn = m_ends->date();
    entries.isActive = !m_active || m_active->isChecked();
    CustomerInsurancePolicyResult built = m_form.build(entries);
    if (built.error) {
        m_error->setText(*built.error);
        m_error->show();
        return;
    }
    m_result = std::move(built.policy);
    accept();
}

QCoro::Task<std::optional<Json>>
showCustomerInsurancePolicyDialog(QWidget *parent, QList<Json> payers,
                                  std::optional<QString> preferredPayerId,
                                  std::optional<Json> existing)
{
    // Owned by the parent; a parent closed meanwhile takes the dialog with it.
    QPointer<CustomerInsurancePolicyDialog> dialog = new CustomerInsurancePolicyDialog(
        std::move(payers), std::move(preferredPayerId), std::move(existing), parent);
    co_await showModal(dialog);
    if (!dialog)
        co_return std::nullopt;
    const std::optional<Json> policy = dialog->result();
    dialog->deleteLater();
    co_return policy;
}

} // namespace kelvra

#include "moc_customer_insurance_policy_dialog.cpp"
