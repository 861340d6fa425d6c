#pragma once
// SIGTERM and SIGINT as a Qt signal, so a service manager or Ctrl+C closes the main window
// the same way the user does and the program ends normally. One instance per process.

#include <QtCore/QObject>

class QSocketNotifier;

namespace kelvra {

class TerminationSignalWatcher : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignalWatcher(QObject *parent = nullptr);
    ~TerminationSignalWatcher() override;

Q_SIGNALS:
    void terminationRequested();

private:
    void drain();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace kelvra
