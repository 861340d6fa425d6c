#pragma once
// The main window. It asks the application for its root view, fills its client area with it
// and appears only once there is something to draw. Closing it ends the program, even while
// secondary windows (customer display, dialogs) are still open.

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <chrono>
#include <memory>
#include <optional>

namespace kelvra {

class HostWindow : public QWidget {
    Q_OBJECT
public:
    HostWindow();
    ~HostWindow() override;

    // Runs the event loop until the application has built its root view (it may wait for
    // storage first), embeds it and shows the window. False when the application failed or
    // gave no view; the window then stays hidden.
    bool create(QStringList arguments);

    // When set, closing this window ends the event loop.
    void setEndLoopOnClose(bool endLoop);

    // With QT_LOGGING_RULES="kelvra.Startup.info=true" the window logs when its first frame is
    // drawn, counted from `processStart` (main's first line): the cold start, measurable from
    // outside (bench/startup_bench.cpp).
    void traceFirstFrame(std::chrono::steady_clock::time_point processStart);

    QWidget *rootView() const { return m_rootView; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    void embedRootView(std::unique_ptr<QWidget> view);

    QPointer<QWidget> m_rootView;
    bool m_endLoopOnClose = false;
    std::optional<std::chrono::steady_clock::time_point> m_traceFrom;
};

} // namespace kelvra
