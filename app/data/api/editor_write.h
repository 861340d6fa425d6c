#pragma once
// The write half of the back office's editors: a refusal's messages by the field they name,
// and the key of one editor's save, made when the editor opens and sent from the save's first
// attempt to its last.

#include "data/api/uncertain_outcome.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <exception>
#include <functional>

namespace kelvra {

struct FieldMessage {
    // The field as the server names it: "name", "items.0.unit_amount".
    QString field;
    QString message;
    bool operator==(const FieldMessage &) const = default;
};

// A 422's messages, the first one of each field, in the server's order: the answer's
// "errors", else those of the validation failure under it. Empty for any other failure.
QList<FieldMessage> refusalFieldMessages(std::exception_ptr failure);

// The key of one editor's save. A retry after an uncertain outcome (or a 429) goes under the
// same key, so a server that already wrote answers the first result; after a definite refusal
// an edited body goes under a fresh key (the server holds nothing under the old one and must
// not answer the edit with that refusal); after a success the next save is a new write.
class EditorWriteKey {
public:
    using NewKey = std::function<QString()>;
    // `newKey` defaults to newIdempotencyKey.
    explicit EditorWriteKey(NewKey newKey = {});

    const QString &key() const { return m_key.key(); }
    // The key to send `body` under now.
    QString sending(const Json &body) { return m_key.sending(body); }
    // What the attempt of `body` came to: none for a success.
    void answered(const Json &body, std::exception_ptr failure);

private:
    NewKey m_newKey;
    RetryKey<Json> m_key;
};

} // namespace kelvra
