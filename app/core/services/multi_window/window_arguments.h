#pragma once
// Start arguments of a window, written as a JSON object by whoever opens the window.

#include <QtCore/QString>

#include <optional>

namespace kelvra {

enum class WindowType { main, customerDisplay };

struct WindowArguments {
    WindowType windowType = WindowType::main;
    int displayIndex = 1;
    bool fullScreen = true;

    // Null for an empty text, text that is not JSON, or JSON that is not an object.
    static std::optional<WindowArguments> tryParse(const QString &text);
    QString toJsonText() const;

    bool operator==(const WindowArguments &) const = default;
};

} // namespace kelvra
