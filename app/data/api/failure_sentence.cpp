#include "data/api/failure_sentence.h"

#include "foundation/utils/json.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// A request failure's sentence by the form's source, before any rule table.
std::optional<QString> requestSentenceOf(const RequestFailure &failure,
                                         const FailureSentenceForm &form)
{
    MessageForm under = form.message;
    under.dropInnerPrefix = false;
    switch (form.request) {
    case RequestSentence::said:
        return requestFailureMessage(failure);
    case RequestSentence::ownMessage:
        return failure.message().value_or(userMessage(failure.error(), under));
    case RequestSentence::ownOrWhat:
        if (failure.message() && !failure.message()->isEmpty())
            return *failure.message();
        return QString::fromUtf8(failure.what());
    case RequestSentence::errorUnder:
        if (failure.error())
            return userMessage(failure.error(), under);
        return QString::fromUtf8(failure.what());
    }
    return std::nullopt;
}

// The failure's text form, the one a rule table reads when nothing else tells. A plain
// failure (none of the family, no wrong shape, no request failure) has none: it reads as its
// own text, unless it is a state error the table reads.
std::optional<QString> tableTextForm(std::exception_ptr failure, const FailureSentences &table)
{
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &request) {
        QString text = u"RequestFailure ["_s + failureKindName(request.kind()) + u"]: "_s +
                       request.message().value_or(u"null"_s);
        if (request.error())
            text += u"\nError: "_s + describe(request.error());
        return text;
    } catch (const AppException &) {
    } catch (const FormatException &) {
    } catch (const std::logic_error &e) {
        if (table.stateErrorsAsText)
            return QString::fromUtf8(e.what());
        return std::nullopt;
    } catch (const std::exception &) {
        return std::nullopt;
    } catch (...) {
    }
    return describe(failure);
}

std::optional<FailureKind> failureKindOf(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &request) {
        return request.kind();
    } catch (...) {
    }
    return std::nullopt;
}

bool failureKindIsTimeout(FailureKind kind)
{
    return kind == FailureKind::ConnectionTimeout || kind == FailureKind::SendTimeout ||
           kind == FailureKind::ReceiveTimeout;
}

QString tableSentence(std::exception_ptr failure, const FailureSentences &table)
{
    const std::optional<QString> textForm = tableTextForm(failure, table);
    if (!textForm)
        return describe(failure);
    const QString &text = *textForm;
    const auto has = [&text](QLatin1String part) { return text.contains(part); };
    const std::optional<int> status = table.readsStatus ? failureStatus(failure) : std::nullopt;
    for (const FailureSentences::ByStatus &row : table.statuses) {
        for (const int code : row.statuses) {
            // The text is read only for a failure with no status of its own.
            if (status ? *status == code : text.contains(QString::number(code)))
                return row.sentence;
        }
    }
    const std::optional<FailureKind> kind =
        table.readsStatus ? failureKindOf(failure) : std::nullopt;
    // Beside the kind, a plain failure under a request failure names its cause in its text.
    if ((kind && *kind == FailureKind::ConnectionError) || has("SocketException"_L1) ||
        has("Connection"_L1))
        return table.connection;
    if ((kind && failureKindIsTimeout(*kind)) || has("timeout"_L1))
        return table.timeout;
    // The text form names a request failure or a wrapped one.
    if (has("RequestFailure"_L1) || has("Exception:"_L1))
        return table.generic;
    return text;
}

QString withoutLeadingLabel(QString text)
{
    const QLatin1String label("Exception: ");
    const qsizetype at = text.indexOf(label);
    if (at < 0)
        return text;
    for (qsizetype i = 0; i < at; ++i) {
        const QChar c = text.at(i);
        const bool word = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                          (c >= u'0' && c <= u'9') || c == u'_';
        if (!word)
            return text;
    }
    return text.mid(at + label.size());
}

QString sentenceOf(std::exception_ptr failure, const FailureSentenceForm &form)
{
    if (!failure)
        return {};
    std::optional<QString> text;
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &request) {
        text = requestSentenceOf(request, form);
    } catch (const AppException &e) {
        if (form.table)
            return e.message();
    } catch (...) {
    }
    if (!text) {
        if (form.table)
            return tableSentence(failure, *form.table);
        return userMessage(failure, form.message);
    }
    return form.message.dropInnerPrefix ? withoutExceptionPrefix(*text) : *text;
}

} // namespace

QString failureSentence(std::exception_ptr failure, const FailureSentenceForm &form)
{
    QString sentence = sentenceOf(failure, form);
    return form.dropLeadingLabel ? withoutLeadingLabel(std::move(sentence)) : sentence;
}

QString answerMessageOr(const RequestFailure &failure, const QString &fallback)
{
    const auto &response = failure.response();
    return response ? json::messageOr(response->body, fallback) : fallback;
}

} // namespace kelvra
