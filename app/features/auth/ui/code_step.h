#pragma once
// What the pages that take a code sent by e-mail or SMS share: whether the code is being
// checked or a new one is on its way, the wait before another may be asked for, and the code
// field and buttons that follow both. The page says what checking and sending are; this piece
// runs them one at a time and shows their failures and the sent message.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>

class QLineEdit;
class QPushButton;
class QWidget;

namespace kelvra {

class BusyButton;
class Clock;
class ResendCountdown;

// How a step went: whether it succeeded, and the message to show (the sentence of a failure,
// or what a successful send says; an empty text shows nothing).
struct CodeStepOutcome {
    bool succeeded = false;
    QString message;
};

struct CodeStepTexts {
    // The resend button while the wait runs, "%1" for the seconds left.
    QString waiting;
    // The resend button while a new code is asked for; empty keeps its label.
    QString sending = {};
};

class CodeStep : public QObject {
    Q_OBJECT
public:
    using Step = std::function<QCoro::Task<CodeStepOutcome>()>;

    // The wait starts at once: the page opens as a code goes out.
    CodeStep(Clock &clock, CodeStepTexts texts, QLineEdit *code, BusyButton *verify,
             QPushButton *resend, QWidget *page);
    ~CodeStep() override;

    int cooldown() const;
    bool isVerifying() const { return m_verifying; }
    bool isResending() const { return m_resending; }

    // Runs `check` unless a step runs; true when it succeeded. A failure's message shows in
    // an error snack bar over the page.
    QCoro::Task<bool> verify(Step check);
    // Runs `send` once the wait is over and no step runs. Success shows its message and starts
    // the wait again; a failure shows its message and starts none.
    QCoro::Task<> resend(Step send);

Q_SIGNALS:
    void changed();

private:
    bool mayResend() const;
    void refresh();

    CodeStepTexts m_texts;
    QLineEdit *m_code;
    BusyButton *m_verify;
    QPushButton *m_resend;
    QWidget *m_page;
    ResendCountdown *m_countdown = nullptr;
    bool m_verifying = false;
    bool m_resending = false;
};

} // namespace kelvra
