#pragma once
// What the receipt settings' typed texts may hold before they are sent to the server and
// printed on every receipt: a length for each, no control characters, addresses only on the
// web (the logo only over https, as the logo loader fetches it), one e-mail address, a
// language code. An empty text always passes: it clears the setting.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace kelvra {

enum class ReceiptTextKind {
    plain,        // one line
    multiLine,    // line breaks kept
    lines,        // one entry per line
    httpsAddress, // fetched by the till: https only
    webAddress,   // printed or encoded for a customer to open: http or https
    emailAddress,
    languageCode,
    dateFormat,
};

struct ReceiptTextRule {
    ReceiptTextKind kind = ReceiptTextKind::plain;
    // Characters of the whole text; of each line for `lines`.
    int maxLength = 150;
};

// The rule of a receipt setting's key ("social_handles" for each network); plain for a key
// that has none of its own.
ReceiptTextRule receiptTextRule(const QString &key);

// Why `text` (as it would be sent) cannot be saved under `key`, as a sentence; none when it
// can. For `lines`, the text is the list joined with line breaks.
std::optional<QString> receiptTextProblem(const QString &key, const QString &text);

// A typed list, one entry per line: split at line breaks (a carriage return before one is
// dropped), each line trimmed, empty lines dropped, the first `maxLines` kept.
QStringList receiptTextLines(const QString &text, int maxLines = 6);

} // namespace kelvra
