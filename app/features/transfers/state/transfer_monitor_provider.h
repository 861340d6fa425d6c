#pragma once
// What the bank-transfer screens watch: the monitor's settings with the ingest address, the
// paired phones, the captured transfers by status and the pending count. Nothing is kept
// between reads: a screen refreshes by invalidating. Every entry belongs to the selected store.

#include "data/models/incoming_transfer_model.h"
#include "foundation/state/family.h"
#include "foundation/state/future_provider.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>

namespace kelvra {

class ProviderContainer;

extern const FutureProvider<TransferMonitorSettingsRead> transferMonitorSettingsProvider;
extern const FutureProvider<QList<TransferIngestDeviceModel>> transferIngestDevicesProvider;
// Keyed by the status asked for; an empty key asks for every status.
extern const Family<QString, FutureProvider<QList<IncomingTransferModel>>>
    incomingTransfersProvider;
// The transfers still pending; any failure reads as 0.
extern const FutureProvider<std::int64_t> pendingTransfersCountProvider;

// Whether a restaurant's checkout waits for a bank alert by itself: the monitor on, in "auto"
// mode, with checkout verification. Raises when the settings cannot be read.
QCoro::Task<bool> transferCheckoutWaitWanted(ProviderContainer &container);

// The captured transfers and the pending count read again.
void refreshIncomingTransfers(ProviderContainer &container);
// The settings, the phones and the transfers read again.
void refreshTransferMonitor(ProviderContainer &container);

} // namespace kelvra
