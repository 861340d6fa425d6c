#pragma once
// Start arguments of a window, written as a JSON object by whoever opens the window.

#include "foundation/utils/json.h"

#include <QtCore/QString>

#include <optional>

namespace kelvra {

enum class WindowType { main, customerDisplay };

struct WindowArguments {
    WindowType windowType = WindowType::main;
    int displayIndex = 1;
    bool fullScreen = true;

    // Absent keys keep the defaults, an unknown type reads as main; a key of the wrong JSON
    // kind (a text for "displayIndex") throws FormatException.
    static WindowArguments fromJson(const Json &object);
    // Null for an empty text, text that is not JSON, JSON that is not an object, or an
    // object fromJson refuses.
    static std::optional<WindowArguments> tryParse(const QString &text);
    Json toJson() const;
    QString toJsonText() const;

    bool operator==(const WindowArguments &) const = default;
};

} // namespace kelvra
