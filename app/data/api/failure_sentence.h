#pragma once
// The cashier's sentence for any caught failure, request failures included: the one helper
// every screen and holder words its failures with. Below the request layer the same helper
// is userMessage() (foundation/errors). Decisions read a failure's status and kind, never
// its text; a rule table matches text only for failures that carry neither.

#include "data/api/request_failure.h"
#include "foundation/errors/exceptions.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <exception>
#include <vector>

namespace kelvra {

// Where a request failure's sentence comes from.
enum class RequestSentence {
    // What it says for itself (requestFailureMessage): the application error under it, its
    // own message, the answer's "message" or "error"; else the rule table or its text form.
    said,
    // Its own message, else the sentence of the error under it (empty without one).
    ownMessage,
    // Its own message when not empty, else its what().
    ownOrWhat,
    // The sentence of the error under it, else its own what().
    errorUnder,
};

// A screen's wording of the failures that say nothing readable themselves.
struct FailureSentences {
    struct ByStatus {
        QList<int> statuses;
        QString sentence;
    };
    // In order; the first row whose status the failure carries gives the sentence. A failure
    // that carries no status is matched by the codes its text names (a plain failure "HTTP
    // 401": only the text tells).
    std::vector<ByStatus> statuses;
    // A connection failure (or a text naming "SocketException" / "Connection").
    QString connection;
    // A time-out (or a text naming "timeout").
    QString timeout;
    // Any other request failure or wrapped failure.
    QString generic;
    // False reads neither status nor kind: every row by the text form alone, the rule of
    // texts whose table has always been read that way.
    bool readsStatus = true;
    // A state error (std::logic_error, "Bad state: ...") reads as its own text.
    bool stateErrorsAsText = false;
};

struct FailureSentenceForm {
    RequestSentence request = RequestSentence::said;
    // The wording of the failures nothing else words; empty gives userMessage().
    const FailureSentences *table = nullptr;
    // How a failure that is no request failure (and the error under one) is worded.
    MessageForm message = {};
    // A leading label taken off the sentence: one word ending in "Exception" and ": " at its
    // very start ("TimeoutException: after 30 s" reads "after 30 s").
    bool dropLeadingLabel = false;
};

// The sentence of `failure` in `form`. A null pointer gives an empty text.
QString failureSentence(std::exception_ptr failure, const FailureSentenceForm &form = {});

// The answer body's "message" of a request failure, else `fallback`.
QString answerMessageOr(const RequestFailure &failure, const QString &fallback);

} // namespace kelvra
