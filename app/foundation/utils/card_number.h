#pragma once
// Card numbers never reach a record, a table, a file or a log. A run of 13 to 19 digits
// (single spaces or hyphens between groups allowed) that passes the Luhn check is taken for
// one: a reference field refuses it, and the request log masks it wherever it appears.

#include <QtCore/QString>

#include <optional>

namespace kelvra {

// The whole trimmed text is such a run.
bool looksLikeCardNumber(const QString &text);

// The text with every such run replaced by `mask`.
QString maskCardNumbers(const QString &text, const QString &mask);

// What a tender's reference may carry, for every till that takes one: the sentence that
// refuses `reference`, none when it may be sent.
std::optional<QString> paymentReferenceRefusal(const QString &reference);

} // namespace kelvra
