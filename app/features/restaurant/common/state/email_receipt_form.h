#pragma once
// The state and send step of the restaurant receipt e-mail dialog, without a widget: the
// address check, the sending mark and the failure sentence.

#include <QtCore/QString>

#include <exception>
#include <optional>

namespace kelvra {

class EmailRestaurantReceiptForm {
public:
    // `documentWord` is "receipt" or "check".
    explicit EmailRestaurantReceiptForm(QString documentWord);

    const QString &documentWord() const { return m_documentWord; }
    QString title() const;       // "Email receipt"
    QString explanation() const; // "Send the branded receipt with a PDF attachment. ..."
    QString sendLabel() const;   // "Send receipt", "Sending..." while sending

    // "Enter a valid email address" unless the trimmed text is one address.
    static std::optional<QString> validateAddress(const QString &text);

    bool sending() const { return m_sending; }
    const std::optional<QString> &failure() const { return m_failure; }

    // Marks sending and clears the failure; the trimmed address to send.
    QString begin(const QString &text);
    // The sentence for a failed send: the server's "message" (or the failure's text) when an
    // HTTP answer carried a JSON object, else the connection sentence of the document.
    QString failureText(std::exception_ptr error) const;
    void failed(QString text) { m_failure = std::move(text); }
    void ended() { m_sending = false; }

private:
    QString m_documentWord;
    bool m_sending = false;
    std::optional<QString> m_failure;
};

} // namespace kelvra
