#pragma once
// The "Manage time-clock PIN" form of one staff member: the field rules, and saving a new
// separate attendance PIN or unlocking a locked one for the restaurant the form was opened
// for. The PIN texts are the caller's field contents; this form keeps none of them.

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class ProviderContainer;
class TimeClockApi;

// "Enter exactly 4 digits." unless the text is four decimal digits.
std::optional<QString> timeClockPinRule(const QString &pin);
// "PINs must match." unless the confirmation equals the PIN and is four characters long.
std::optional<QString> timeClockPinConfirmationRule(const QString &pin,
                                                    const QString &confirmation);

struct TimeClockPinOutcome {
    // The text the dialog closes with.
    std::optional<QString> closeText;
    // What to show in the dialog, which stays open.
    std::optional<QString> error;
};

class TimeClockPinForm {
public:
    using CurrentRestaurant = std::function<std::optional<QString>()>;

    TimeClockPinForm(std::shared_ptr<TimeClockApi> api, CurrentRestaurant currentRestaurant,
                     QString restaurantId, QString staffId, QString fullName);

    static QString restaurantChangedMessage()
    {
        return QStringLiteral("Restaurant changed. Close this dialog and retry.");
    }
    static QString unlockedMessage()
    {
        return QStringLiteral("Time-clock PIN unlocked. The existing PIN is unchanged.");
    }
    QString savedMessage() const;

    const QString &restaurantId() const { return m_restaurantId; }
    const QString &fullName() const { return m_fullName; }
    bool isBusy() const { return m_busy; }
    bool restaurantChanged() const;

    // Sends the PIN and its confirmation (the field rules are the caller's, checked first).
    // Nothing is sent while busy (an empty outcome) or once the restaurant changed.
    QCoro::Task<TimeClockPinOutcome> save(QString pin, QString confirmation);
    // Unlocks the existing PIN; no PIN is sent.
    QCoro::Task<TimeClockPinOutcome> unlock();

private:
    QCoro::Task<TimeClockPinOutcome> send(bool saving, QString pin, QString confirmation);

    std::shared_ptr<TimeClockApi> m_api;
    CurrentRestaurant m_currentRestaurant;
    QString m_restaurantId;
    QString m_staffId;
    QString m_fullName;
    bool m_busy = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The form over the container's time clock client, following its selected restaurant.
std::unique_ptr<TimeClockPinForm> makeTimeClockPinForm(ProviderContainer &container,
                                                       QString restaurantId, QString staffId,
                                                       QString fullName);

} // namespace kelvra
