#include "features/restaurant/staff/ui/time_clock_pin_dialog.h"

#include "features/restaurant/staff/state/time_clock_pin_form.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "session/entries/restaurant_context_provider.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/secret_field.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

QLineEdit *timeClockPinField(const QString &name, const QString &label, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setPlaceholderText(label);
    field->setAccessibleName(label);
    field->setEchoMode(QLineEdit::Password);
    field->setMaxLength(4);
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,4}"_s), field));
    field->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText |
                               Qt::ImhNoAutoUppercase | Qt::ImhSensitiveData);
    protectSecretField(field);
    return field;
}

QLabel *timeClockPinErrorLabel(const QString &name, QWidget *parent)
{
    QLabel *label = plainLabel(QString(), parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setStyleSheet(u"color: %1;"_s.arg(appliedTheme().colors().error.name()));
    label->hide();
    return label;
}

void timeClockShowError(QLabel *label, const std::optional<QString> &text)
{
    label->setText(text.value_or(QString()));
    label->setVisible(text.has_value());
}

} // namespace

TimeClockPinDialog::TimeClockPinDialog(ProviderContainer &container, QString restaurantId,
                                       QString staffId, QString fullName, QWidget *parent)
    : QDialog(parent)
    , m_form(makeTimeClockPinForm(container, std::move(restaurantId), std::move(staffId),
                                  std::move(fullName)))
{
    setObjectName(u"timeClockPinDialog"_s);
    setWindowTitle(u"Manage time-clock PIN"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(10);

    column->addWidget(styledPlainLabel(u"Manage time-clock PIN"_s, u"headlineSmall"_s, this));
    QLabel *name = styledPlainLabel(m_form->fullName(), u"titleMedium"_s, this);
    name->setObjectName(u"timeClockPinName"_s);
    column->addWidget(name);
    QLabel *intro = plainLabel(
        u"Set a separate 4-digit attendance PIN. This does not change the POS login PIN."_s, this);
    intro->setWordWrap(true);
    column->addWidget(intro);

    m_pin = timeClockPinField(u"timeClockNewPin"_s, u"New time-clock PIN"_s, this);
    column->addWidget(m_pin);
    m_pinError = timeClockPinErrorLabel(u"timeClockNewPinError"_s, this);
    column->addWidget(m_pinError);
    m_confirmation = timeClockPinField(u"timeClockConfirmPin"_s, u"Confirm time-clock PIN"_s, this);
    column->addWidget(m_confirmation);
    m_confirmationError = timeClockPinErrorLabel(u"timeClockConfirmPinError"_s, this);
    column->addWidget(m_confirmationError);

    QLabel *forgotten =
        plainLabel(u"Forgotten PIN? Save a new one above. If the PIN is known but locked, "
                   "unlock it without changing it."_s,
                   this);
    forgotten->setWordWrap(true);
    forgotten->setProperty("muted", true);
    column->addWidget(forgotten);
    m_unlock = makeButton(ButtonKind::text, lineIcon(LineIcon::lockOpen, colors.primary),
                          u"Unlock existing PIN"_s, this);
    m_unlock->setObjectName(u"timeClockUnlockPin"_s);
    column->addWidget(m_unlock, 0, Qt::AlignLeft);

    m_error = timeClockPinErrorLabel(u"timeClockPinDialogError"_s, this);
    column->addWidget(m_error);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(u"timeClockPinBusy"_s);
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(4);
    m_progress->hide();
    column->addWidget(m_progress);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"timeClockPinCancel"_s);
    m_save = makeButton(ButtonKind::filled, u"Save PIN"_s, this);
    m_save->setObjectName(u"timeClockPinSave"_s);
    m_save->setDefault(true);
    actions->addWidget(m_cancel);
    actions->addWidget(m_save);
    column->addLayout(actions);

    connect(m_cancel, &QPushButton::clicked, this, &TimeClockPinDialog::reject);
    connect(m_save, &QPushButton::clicked, this,
            [this] { m_tasks.start(run(true), u"[TimeClock] save PIN"_s); });
    connect(m_unlock, &QPushButton::clicked, this,
            [this] { m_tasks.start(run(false), u"[TimeClock] unlock PIN"_s); });

    m_restaurantWatch =
        container.listen(selectedRestaurantIdProvider, [this](const std::optional<QString> *,
                                                              const std::optional<QString> &next) {
            if (m_restaurantChanged || next == std::optional<QString>(m_form->restaurantId()))
                return;
            m_restaurantChanged = true;
            QTimer::singleShot(0, this, [this] {
                m_resultText.reset();
                QDialog::reject();
            });
        });
}

TimeClockPinDialog::~TimeClockPinDialog()
{
    m_tasks.end();
}

bool TimeClockPinDialog::isBusy() const
{
    return m_form->isBusy();
}

void TimeClockPinDialog::reject()
{
    // Back and escape wait for the request, unless the restaurant changed under it.
    if (m_form->isBusy() && !m_restaurantChanged)
        return;
    m_resultText.reset();
    QDialog::reject();
}

void TimeClockPinDialog::setBusy(bool busy)
{
    for (QWidget *input :
         std::initializer_list<QWidget *>{m_pin, m_confirmation, m_unlock, m_cancel, m_save})
        input->setEnabled(!busy);
    m_progress->setVisible(busy);
}

QCoro::Task<> TimeClockPinDialog::run(bool saving)
{
    if (m_form->isBusy())
        co_return;
    const QPointer<TimeClockPinDialog> alive(this);
    if (saving) {
        const std::optional<QString> pinError = timeClockPinRule(m_pin->text());
        const std::optional<QString> confirmationError =
            timeClockPinConfirmationRule(m_pin->text(), m_confirmation->text());
        timeClockShowError(m_pinError, pinError);
        timeClockShowError(m_confirmationError, confirmationError);
        if (pinError || confirmationError)
            co_return;
    }
    if (m_form->restaurantChanged()) {
        timeClockShowError(m_error, TimeClockPinForm::restaurantChangedMessage());
        co_return;
    }
    timeClockShowError(m_error, std::nullopt);
    auto sending = saving ? m_form->save(m_pin->text(), m_confirmation->text()) : m_form->unlock();
    setBusy(true);
    const TimeClockPinOutcome outcome = co_await std::move(sending);
    if (!alive)
        co_return;
    setBusy(false);
    if (outcome.closeText) {
        m_resultText = outcome.closeText;
        emptySecretField(m_pin);
        emptySecretField(m_confirmation);
        accept();
        co_return;
    }
    if (outcome.error)
        timeClockShowError(m_error, outcome.error);
}

QCoro::Task<std::optional<QString>> showTimeClockPinDialog(QWidget *parent,
                                                           ProviderContainer &container,
                                                           QString restaurantId, QString staffId,
                                                           QString fullName)
{
    auto *dialog = new TimeClockPinDialog(container, std::move(restaurantId), std::move(staffId),
                                          std::move(fullName), parent);
    const QPointer<TimeClockPinDialog> held(dialog);
    co_await showModal(dialog);
    std::optional<QString> result;
    if (held) {
        result = held->resultText();
        held->deleteLater();
    }
    co_return result;
}

} // namespace kelvra

#include "moc_time_clock_pin_dialog.cpp"
