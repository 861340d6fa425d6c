#include "foundation/platform/window_definition.h"

namespace kelvra {

std::optional<WindowDefinition>
WindowDefinitionSource::fromProcessArguments(const QStringList &arguments)
{
    WindowDefinition def;
    for (const QString &arg : arguments) {
        if (arg.startsWith(idFlag)) {
            bool ok = false;
            def.windowId = arg.mid(idFlag.size()).toLongLong(&ok);
            if (!ok || def.windowId < 0)
                return std::nullopt;
        } else if (arg.startsWith(argumentsFlag)) {
            def.arguments = arg.mid(argumentsFlag.size());
        }
    }
    return def;
}

QStringList WindowDefinitionSource::processArgumentsFor(const WindowDefinition &definition)
{
    return {idFlag + QString::number(definition.windowId), argumentsFlag + definition.arguments};
}

QStringList WindowDefinitionSource::withoutWindowFlags(const QStringList &arguments)
{
    QStringList out;
    for (const QString &arg : arguments) {
        if (!arg.startsWith(idFlag) && !arg.startsWith(argumentsFlag))
            out << arg;
    }
    return out;
}

} // namespace kelvra
