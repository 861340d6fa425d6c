#pragma once
// The "Bank Transfers" page without widgets: the store kind and currency its texts use, the
// checks of its two edit dialogs, and its actions (save, turn off, unpair, pair, finish the
// set-up), each reading the page's entries again after success. Failures are raised for the
// page to show.
//
// Amounts are whole cents in the store's currency: a stored limit of 1499.6 is offered and
// saved as 1499.60. A pairing goes under one Idempotency-Key per "Continue".

#include "data/models/incoming_transfer_model.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

namespace kelvra {

class ProviderContainer;

class TransferMonitorController {
public:
    explicit TransferMonitorController(ProviderContainer &container);

    // Read from the selected store, not watched.
    bool isRestaurant() const;
    // The selected store's currency code, "MVR" when it has none.
    QString currency() const;

    // The retail status card's line under "Auto-match"; empty outside auto mode.
    QString autoModeLine(const TransferMonitorSettings &settings) const;
    QString toleranceSubtitle(const TransferMonitorSettings &settings) const;
    static QString windowSubtitle(const TransferMonitorSettings &settings);
    static QString toleranceFieldText(const TransferMonitorSettings &settings);
    // The limit in the set-up's field, two decimals; empty without one.
    static QString limitFieldText(const TransferMonitorSettings &settings);

    // A whole number from 1 to 168; none otherwise.
    static std::optional<int> windowHoursOf(const QString &text);
    static QString windowRefusal() { return QStringLiteral("Enter a whole number from 1 to 168."); }
    // A number of 0 or more, in cents; none otherwise.
    static std::optional<std::int64_t> toleranceCentsOf(const QString &text);
    // Any readable number, in cents; none for an empty or unreadable field.
    static std::optional<std::int64_t> limitCentsOf(const QString &text);
    // What "Finish" saves for a full set-up: on, the chosen mode, the field's limit in "auto"
    // (an empty or unreadable field keeps the stored one), no limit in any other mode.
    static TransferMonitorSettings finishedSettings(const TransferMonitorSettings &given,
                                                    const QString &mode, const QString &limitText);

    void refresh();
    QCoro::Task<> saveSettings(TransferMonitorSettings settings);
    // The server is told first, then this device's capture settings are cleared.
    QCoro::Task<> turnOff(TransferMonitorSettings current);
    QCoro::Task<> revokeDevice(QString deviceId);
    QCoro::Task<TransferDevicePairing> pair();
    // Saves finishedSettings unless `devicesOnly`.
    QCoro::Task<> finish(TransferMonitorSettings given, bool devicesOnly, QString mode,
                         QString limitText);

    static QString pairedDeviceName() { return QStringLiteral("Owner's phone"); }

private:
    ProviderContainer &m_container;
};

} // namespace kelvra
