#pragma once
// A short message over the bottom of a window, with an optional action. One per window: a new
// one replaces the one showing. Text is shown as plain text, exactly as given.

#include <QtCore/QString>
#include <QtWidgets/QFrame>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace kelvra {

class Clock;
class ClockTimer;

struct SnackBarOptions {
    // How long it stays; std::nullopt keeps it until dismissed or replaced.
    std::optional<std::chrono::milliseconds> duration = std::chrono::seconds(4);
    QString actionLabel; // empty: no action button
    std::function<void()> onAction;
    bool floating = true;   // inset with rounded corners; otherwise full width at the bottom
    Clock *clock = nullptr; // nullptr: Clock::system()
};

class SnackBar : public QFrame {
    Q_OBJECT
public:
    // Shows `text` over the bottom of `anchor`'s window. The snack bar deletes itself once
    // dismissed; hold it in a QPointer.
    static SnackBar *show(QWidget *anchor, const QString &text, SnackBarOptions options = {});

    ~SnackBar() override;

    QString text() const;
    QLabel *label() const { return m_label; }
    QPushButton *actionButton() const { return m_action; }
    bool isFloating() const { return m_floating; }

    void dismiss();

Q_SIGNALS:
    void dismissed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SnackBar(QWidget *window, const QString &text, SnackBarOptions options);
    void place();

    QLabel *m_label = nullptr;
    QPushButton *m_action = nullptr;
    std::function<void()> m_onAction;
    std::unique_ptr<ClockTimer> m_timer;
    bool m_floating = true;
    bool m_dismissed = false;
};

} // namespace kelvra
