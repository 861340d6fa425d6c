#include "features/auth/ui/code_step.h"

#include "features/auth/ui/busy_button.h"
#include "features/auth/ui/error_snack_bar.h"
#include "ui_common/resend_countdown.h"
#include "ui_common/snack_bar.h"

#include <QtCore/QPointer>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace kelvra {

CodeStep::CodeStep(Clock &clock, CodeStepTexts texts, QLineEdit *code, BusyButton *verify,
                   QPushButton *resend, QWidget *page)
    : QObject(page)
    , m_texts(std::move(texts))
    , m_code(code)
    , m_verify(verify)
    , m_resend(resend)
    , m_page(page)
    , m_countdown(new ResendCountdown(clock, this))
{
    connect(m_countdown, &ResendCountdown::changed, this, [this] { refresh(); });
    m_countdown->start();
    refresh();
}

CodeStep::~CodeStep() = default;

int CodeStep::cooldown() const
{
    return m_countdown->remaining();
}

bool CodeStep::mayResend() const
{
    return !m_resending && !m_verifying && m_countdown->remaining() < 1;
}

void CodeStep::refresh()
{
    m_code->setEnabled(!m_verifying);
    m_verify->setBusy(m_verifying);
    const int left = m_countdown->remaining();
    if (m_resending && !m_texts.sending.isEmpty())
        m_resend->setText(m_texts.sending);
    else if (left > 0)
        m_resend->setText(m_texts.waiting.arg(left));
    else
        m_resend->setText(u"Resend code"_s);
    m_resend->setEnabled(mayResend());
    Q_EMIT changed();
}

QCoro::Task<bool> CodeStep::verify(Step check)
{
    if (m_verifying)
        co_return false;
    m_verifying = true;
    refresh();
    const QPointer<CodeStep> self(this);
    const CodeStepOutcome outcome = co_await check();
    if (!self)
        co_return false;
    m_verifying = false;
    refresh();
    if (!outcome.succeeded && !outcome.message.isEmpty())
        showErrorSnackBar(m_page, outcome.message);
    co_return outcome.succeeded;
}

QCoro::Task<> CodeStep::resend(Step send)
{
    if (!mayResend())
        co_return;
    m_resending = true;
    refresh();
    const QPointer<CodeStep> self(this);
    const CodeStepOutcome outcome = co_await send();
    if (!self)
        co_return;
    m_resending = false;
    if (!outcome.succeeded) {
        refresh();
        if (!outcome.message.isEmpty())
            showErrorSnackBar(m_page, outcome.message);
        co_return;
    }
    if (!outcome.message.isEmpty())
        SnackBar::show(m_page, outcome.message);
    m_countdown->start();
    refresh();
}

} // namespace kelvra

#include "moc_code_step.cpp"
