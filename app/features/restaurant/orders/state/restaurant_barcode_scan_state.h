#pragma once
// The rules of the restaurant's scan dialog, without its widgets: whether the text in the
// field came from a scanner (scanner-speed keystrokes at the field's end, or the configured
// prefix or suffix) or is a manual entry, its clean-up, and an immediate repeat refused.

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class Clock;
class ScannerConfigNotifier;

class RestaurantBarcodeScanState {
public:
    static constexpr qint64 kRepeatWindowMs = 900;

    RestaurantBarcodeScanState(std::shared_ptr<ScannerConfigNotifier> scannerConfig, Clock &clock);

    // Every change of the field's text: one character typed at the end extends the
    // keystroke evidence; anything else (paste, delete, edit inside) restarts it.
    void textChanged(const QString &text);

    // Enter submits without, "Find item" with `explicitManualEntry`. `fieldText` is read once
    // the scanner settings have loaded, and gives nothing when the dialog went away meanwhile.
    // Gives the accepted code (the busy flag is then set: the dialog closes), or nothing with
    // the error text set, or nothing at all while busy or once closed.
    QCoro::Task<std::optional<QString>> submit(bool explicitManualEntry,
                                               std::function<std::optional<QString>()> fieldText);

    bool busy() const { return m_busy; }
    void setBusy(bool busy) { m_busy = busy; }
    const std::optional<QString> &errorText() const { return m_errorText; }
    const QList<qint64> &keystrokeTimes() const { return m_keystrokeTimes; }

private:
    qint64 nowMicroseconds() const;

    std::shared_ptr<ScannerConfigNotifier> m_scannerConfig;
    Clock &m_clock;
    bool m_busy = false;
    std::optional<QString> m_errorText;
    std::optional<QString> m_lastCode;
    std::optional<qint64> m_lastAcceptedAt; // microseconds
    QString m_previousText;
    QList<qint64> m_keystrokeTimes; // microseconds
};

} // namespace kelvra
