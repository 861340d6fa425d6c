#pragma once
// This device's capture service, for the program's life; the shell starts it after the first
// frame and the monitor page turns it off with the monitor.

#include "foundation/state/provider.h"
#include "services/transfer_capture_service.h"

#include <memory>

namespace kelvra {

class TransferCaptureService;

extern const Provider<std::shared_ptr<TransferCaptureService>> transferCaptureServiceProvider;

} // namespace kelvra
