#pragma once
// What the multi-window facility knows about the window this process runs. A secondary
// window is a second kelvra_pos process started by the facility with its identifier and its
// start-argument text; the main window has identifier 0 and an empty text.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace kelvra {

struct WindowDefinition {
    qint64 windowId = 0;
    QString arguments;
};

class WindowDefinitionSource {
public:
    static inline const QString idFlag = QStringLiteral("--kelvra-window-id=");
    static inline const QString argumentsFlag = QStringLiteral("--kelvra-window-args=");

    // Null when the process arguments carry a malformed window identifier.
    static std::optional<WindowDefinition> fromProcessArguments(const QStringList &arguments);
    // The flags a secondary window is started with.
    static QStringList processArgumentsFor(const WindowDefinition &definition);
    // The arguments minus the facility's own flags (what the application sees).
    static QStringList withoutWindowFlags(const QStringList &arguments);
};

} // namespace kelvra
