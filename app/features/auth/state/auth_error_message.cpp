#include "features/auth/state/auth_error_message.h"

#include "data/api/failure_sentence.h"

namespace kelvra {

QString authErrorMessage(std::exception_ptr error)
{
    // By the text form alone, the status and kind unread: the sign-in road's table has
    // always been read that way (a 502 that says nothing reads "Something went wrong"), and
    // the failures its code rows meet are plain ones that name the code in their text.
    static const FailureSentences authFailureSentences{
        .statuses = {{{401}, QStringLiteral("Invalid email or password")},
                     {{403}, QStringLiteral("Access denied")},
                     {{404}, QStringLiteral("User not found")},
                     {{500, 502, 503}, QStringLiteral("Server error. Please try again later.")}},
        .connection =
            QStringLiteral("Unable to connect to server. Please check your internet connection."),
        .timeout = QStringLiteral("Connection timed out. Please try again."),
        .generic = QStringLiteral("Something went wrong. Please try again."),
        .readsStatus = false,
        .stateErrorsAsText = true,
    };
    return failureSentence(error, {.table = &authFailureSentences});
}

} // namespace kelvra
