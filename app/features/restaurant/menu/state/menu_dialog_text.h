#pragma once
// The sentences the menu, category and item dialogs share.

#include <QtCore/QString>

#include <optional>

namespace kelvra {

// What a failed save shows: "Save failed" without a text, else the text with its first
// "Exception: " taken out, wherever it stands.
QString menuHumanError(const std::optional<QString> &text);

// A dialog opened for one restaurant whose Save finds another selected: nothing is sent.
QString menuRestaurantChangedText();
// The restaurant changed while a save was under way: its answer is not shown.
QString menuRestaurantChangedWhileSavingText();

} // namespace kelvra
