// The one sentence of a failure: what a failure says for itself first, then a screen's rule
// table by the status and kind the failure carries (its text only when it carries neither),
// and the few request sources screens have always used.

#include "data/api/failure_sentence.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

std::exception_ptr sentenceTestFailure(FailureKind kind, std::optional<int> status,
                                       std::exception_ptr error = nullptr,
                                       std::optional<QString> message = std::nullopt,
                                       Json body = Json::object())
{
    std::optional<HttpResponse> response;
    if (status) {
        response = HttpResponse{};
        response->statusCode = *status;
        response->body = std::move(body);
    }
    return std::make_exception_ptr(
        RequestFailure(HttpRequest{}, kind, response, std::move(error), std::move(message)));
}

template<typename E> std::exception_ptr sentenceTestError(E error)
{
    return std::make_exception_ptr(std::move(error));
}

const FailureSentences kSentenceTestTable{
    .statuses = {{{401}, u"expired"_s}, {{500, 502, 503}, u"server"_s}},
    .connection = u"no connection"_s,
    .timeout = u"timed out"_s,
    .generic = u"failed"_s,
};

} // namespace

TEST(FailureSentenceTest, ARuleTableReadsStatusAndKindBeforeText)
{
    struct Case {
        const char *name;
        std::exception_ptr failure;
        QString sentence;
    };
    const auto plain = [](const char *what) { return sentenceTestError(std::runtime_error(what)); };
    const Case cases[] = {
        {"own message", sentenceTestFailure(FailureKind::BadResponse, 401, nullptr, u"Sign in"_s),
         u"Sign in"_s},
        {"body message",
         sentenceTestFailure(FailureKind::BadResponse, 422, nullptr, std::nullopt,
                             Json{{"message", "Till closed"}}),
         u"Till closed"_s},
        {"application error under it",
         sentenceTestFailure(FailureKind::BadResponse, 400,
                             sentenceTestError(ValidationException(u"Out of stock"_s)), u"x"_s),
         u"Out of stock"_s},
        {"status 401", sentenceTestFailure(FailureKind::BadResponse, 401), u"expired"_s},
        {"status 502", sentenceTestFailure(FailureKind::BadResponse, 502), u"server"_s},
        {"a status wins over a code in the text",
         sentenceTestFailure(FailureKind::BadResponse, 400, plain("HTTP 401")), u"failed"_s},
        {"no status: the text names the code",
         sentenceTestFailure(FailureKind::Unknown, std::nullopt, plain("HTTP 503")), u"server"_s},
        {"connection kind", sentenceTestFailure(FailureKind::ConnectionError, std::nullopt),
         u"no connection"_s},
        {"connection named by the error under it",
         sentenceTestFailure(FailureKind::BadResponse, std::nullopt, plain("Connection reset")),
         u"no connection"_s},
        {"time-out kind", sentenceTestFailure(FailureKind::ReceiveTimeout, std::nullopt),
         u"timed out"_s},
        {"other request failure", sentenceTestFailure(FailureKind::Cancelled, std::nullopt),
         u"failed"_s},
        {"wrong shape", sentenceTestError(FormatException(u"Unexpected end"_s)), u"failed"_s},
        {"application error", sentenceTestError(AppException(u"Credit needs a connection"_s)),
         u"Credit needs a connection"_s},
        {"plain failure", plain("Legs must match the total"), u"Legs must match the total"_s},
        {"not an exception", std::make_exception_ptr(7), u"Unknown error"_s},
        {"none", nullptr, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(failureSentence(c.failure, {.table = &kSentenceTestTable}), c.sentence) << c.name;

    // A table read by text alone: the status and kind say nothing.
    FailureSentences byText = kSentenceTestTable;
    byText.readsStatus = false;
    EXPECT_EQ(
        failureSentence(sentenceTestFailure(FailureKind::BadResponse, 502), {.table = &byText}),
        u"failed"_s);
    EXPECT_EQ(failureSentence(sentenceTestFailure(FailureKind::ConnectionError, std::nullopt),
                              {.table = &byText}),
              u"failed"_s);
    EXPECT_EQ(failureSentence(plain("answer 401"), {.table = &byText}), u"answer 401"_s);
    EXPECT_EQ(
        failureSentence(sentenceTestError(std::logic_error("answer 401")), {.table = &byText}),
        u"answer 401"_s);
    byText.stateErrorsAsText = true;
    EXPECT_EQ(
        failureSentence(sentenceTestError(std::logic_error("answer 401")), {.table = &byText}),
        u"expired"_s);
}

TEST(FailureSentenceTest, RequestSourcesAndMessageForms)
{
    struct Case {
        const char *name;
        std::exception_ptr failure;
        FailureSentenceForm form;
        QString sentence;
    };
    const std::exception_ptr inner =
        sentenceTestError(std::runtime_error("Exception: Card not found"));
    const std::exception_ptr family = sentenceTestError(NotFoundException(u"Gone"_s));
    const Case cases[] = {
        {"said: nothing said gives the text form",
         sentenceTestFailure(FailureKind::BadResponse, 500, inner),
         {},
         u"request failed"_s},
        {"own message",
         sentenceTestFailure(FailureKind::BadResponse, 404, inner, u"Mapped"_s),
         {.request = RequestSentence::ownMessage},
         u"Mapped"_s},
        {"own message, else the error under it, prefix dropped",
         sentenceTestFailure(FailureKind::BadResponse, 404, inner),
         {.request = RequestSentence::ownMessage, .message = {.dropInnerPrefix = true}},
         u"Card not found"_s},
        {"own message empty: what() is empty too",
         sentenceTestFailure(FailureKind::BadResponse, 404, inner, u""_s),
         {.request = RequestSentence::ownOrWhat},
         u""_s},
        {"own or what",
         sentenceTestFailure(FailureKind::BadResponse, 404),
         {.request = RequestSentence::ownOrWhat},
         u"request failed"_s},
        {"the error under it",
         sentenceTestFailure(FailureKind::BadResponse, 404, family, u"M"_s),
         {.request = RequestSentence::errorUnder},
         u"Gone"_s},
        {"nothing under it",
         sentenceTestFailure(FailureKind::BadResponse, 404, nullptr, u"M"_s),
         {.request = RequestSentence::errorUnder},
         u"M"_s},
        {"no request failure: the family's text form",
         family,
         {.message = {.familyMessage = false}},
         u"AppException: Gone (code: null)"_s},
        {"no request failure: own unknown text",
         std::make_exception_ptr(7),
         {.message = {.unknown = u"unknown error"_s}},
         u"unknown error"_s},
        {"no request failure: the first inner prefix dropped",
         sentenceTestError(std::runtime_error("Refused: Exception: closed")),
         {.message = {.dropInnerPrefix = true}},
         u"Refused: closed"_s},
        {"leading label: a plain failure's",
         sentenceTestError(std::runtime_error("TimeoutException: after 30 s")),
         {.dropLeadingLabel = true},
         u"after 30 s"_s},
        {"leading label: a request failure's own message",
         sentenceTestFailure(FailureKind::BadResponse, 500, nullptr, u"Exception: resting"_s),
         {.dropLeadingLabel = true},
         u"resting"_s},
        {"leading label: one inside the text stays",
         sentenceTestError(std::runtime_error("Refused: Exception: closed")),
         {.dropLeadingLabel = true},
         u"Refused: Exception: closed"_s},
        {"leading label: only a word before it",
         sentenceTestError(std::runtime_error("Bad Exception: closed")),
         {.dropLeadingLabel = true},
         u"Bad Exception: closed"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(failureSentence(c.failure, c.form), c.sentence) << c.name;
}
