#pragma once
// The application library's one entry point. The host program calls it once per window with
// its command-line arguments; it gives back the window's root view (the point-of-sale
// application, or the customer display in a secondary window), which the host embeds.

#include "foundation/platform/window_definition.h"

#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace kelvra {

class SecureStoreBackend;
class ProviderContainer;

// What the entry point would otherwise take from the platform; tests replace parts of it.
struct AppEnvironment {
    // Null: the operating system's secure store.
    std::shared_ptr<SecureStoreBackend> secureStore;
    // Null: the multi-window facility's definition of this process's window.
    std::function<std::optional<WindowDefinition>()> windowDefinition;
    // Applied to the main application's container before anything is read from it.
    std::function<void(ProviderContainer &)> configureContainer;
};

// The arguments are the host's command-line arguments after the program name; the first one
// that is a location ("/staff-invitation?token=...") is the router's start location.
QCoro::Task<std::unique_ptr<QWidget>> appMain(QStringList arguments,
                                              AppEnvironment environment = {});

} // namespace kelvra
