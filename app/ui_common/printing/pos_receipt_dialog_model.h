#pragma once
// What the e-receipt dialog shows and decides, without a widget: the destination being edited,
// the phone number split into country and national number, and the steps of loading a saved
// request and sending. The dialog only mirrors this state and runs the service calls.

#include "foundation/utils/json.h"
#include "services/pos_receipt_service.h"
#include "ui_common/phone/phone_country.h"

#include <QtCore/QString>

#include <optional>

namespace kelvra {

struct PosReceiptDialogArgs {
    QString orderId; // server id, or the local id of a sale stored offline
    bool offline = false;
    QString channel; // "sms" or "mail"
    std::optional<QString> initialRecipient = std::nullopt;
    QString requestKey;
};

class PosReceiptDialogModel {
public:
    explicit PosReceiptDialogModel(PosReceiptDialogArgs args);

    const PosReceiptDialogArgs &args() const { return m_args; }
    bool isSms() const { return m_args.channel == QStringLiteral("sms"); }

    const QString &recipient() const { return m_recipient; }
    const QString &nationalNumber() const { return m_nationalNumber; }
    const PhoneCountry &country() const { return m_country; }
    bool sending() const { return m_sending; }
    bool locked() const { return m_locked; }
    bool submitted() const { return m_submitted; }
    bool loading() const { return m_loading; }
    const std::optional<QString> &error() const { return m_error; }

    void setRecipient(QString text) { m_recipient = std::move(text); }
    void setNationalNumber(QString text) { m_nationalNumber = std::move(text); }
    void setCountry(PhoneCountry country) { m_country = std::move(country); }

    // "+<code><number>": the country whose code begins it, longest code first, preferring
    // one whose number length fits; none (and the whole trimmed text) otherwise.
    struct SplitPhone {
        std::optional<PhoneCountry> country;
        QString nationalNumber;
    };
    static SplitPhone splitPhone(const QString &text);
    // Puts a split of `text` into the fields; the country stays when none matched.
    void applySplit(const QString &text);

    // The saved request under the key, looked up when the dialog opens.
    void loaded(const std::optional<Json> &saved);
    void loadFailed(const QString &text);

    // Sending is possible: not sending, loading or submitted.
    bool canSend() const { return !m_sending && !m_loading && !m_submitted; }
    // The destination to send, after the checks; none with the error text set.
    std::optional<QString> beginSend();
    // Outcome texts. The dialog closes on a result and stays (locked) on a failure.
    static QString resultMessage(const PosReceiptResult &result);
    void sendFailed(const QString &recipient, const QString &failureText);
    void sendEnded() { m_sending = false; }

    // The dialog's fixed texts for this state.
    QString title() const;
    bool showsWaitingNote(bool online) const { return m_args.offline || !online; }
    QString closeLabel() const;
    QString sendLabel() const;
    // "Invalid Mobile Number" for a national number the field rejects as typed; empty when
    // empty or fine.
    QString phoneFieldError() const;

private:
    PosReceiptDialogArgs m_args;
    QString m_recipient;
    QString m_nationalNumber;
    PhoneCountry m_country;
    bool m_sending = false;
    bool m_locked = false;
    bool m_submitted = false;
    bool m_loading = true;
    std::optional<QString> m_error;
};

} // namespace kelvra
