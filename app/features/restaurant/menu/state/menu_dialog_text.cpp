#include "features/restaurant/menu/state/menu_dialog_text.h"

#include "data/api/failure_sentence.h"

using namespace Qt::StringLiterals;

namespace kelvra {

QString menuHumanError(const std::optional<QString> &text, std::exception_ptr failure)
{
    if (!text)
        return u"Save failed"_s;
    if (!failure)
        return *text;
    // A request failure's own message as it was given, an empty one included.
    FailureSentenceForm form;
    form.request = RequestSentence::ownOrWhat;
    return failureSentence(failure, form);
}

QString menuRestaurantChangedText()
{
    return u"Restaurant changed. Save cancelled."_s;
}

QString menuRestaurantChangedWhileSavingText()
{
    return u"Restaurant changed while saving."_s;
}

} // namespace kelvra
