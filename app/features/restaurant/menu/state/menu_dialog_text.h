#pragma once
// The sentences the menu, category and item dialogs share.

#include <QtCore/QString>

#include <exception>
#include <optional>

namespace kelvra {

// What a failed save shows: "Save failed" without a text; the sentence of the failure behind
// the text when there is one (a request failure's own message, another failure's message);
// else the text as it is.
QString menuHumanError(const std::optional<QString> &text, std::exception_ptr failure);

// A dialog opened for one restaurant whose Save finds another selected: nothing is sent.
QString menuRestaurantChangedText();
// The restaurant changed while a save was under way: its answer is not shown.
QString menuRestaurantChangedWhileSavingText();

} // namespace kelvra
