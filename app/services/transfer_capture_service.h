#pragma once
// This device's side of bank-alert capture. Capturing runs only on a paired phone; this
// program captures nothing, so the service reports itself stopped and, when the monitor is
// turned off, clears the device's capture settings from secure storage.

#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class SecureStorageService;

enum class TransferCaptureStatus { stopped };

class TransferCaptureService {
public:
    explicit TransferCaptureService(std::shared_ptr<SecureStorageService> storage);

    // Always stopped here; touches nothing.
    QCoro::Task<TransferCaptureStatus> startIfConfigured();
    // Writes "false" under "transfer_capture_enabled", then deletes the token and the ingest
    // address, each awaited in this order; a storage failure ends the sequence at its step.
    QCoro::Task<> disable();
    void dispose() {}

private:
    std::shared_ptr<SecureStorageService> m_storage;
};

} // namespace kelvra
