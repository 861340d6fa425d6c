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

enum class LineIcon;
class Clock;
class ClockTimer;

// The colour a message carries: plain (the theme's), or green, orange, red for done,
// take care, failed.
enum class SnackBarTone { plain, success, warning, error };

// Display times the selling screens use.
namespace snack_duration {
inline constexpr std::chrono::milliseconds glance{800};
inline constexpr std::chrono::milliseconds brief{2000};
inline constexpr std::chrono::milliseconds medium{3000};
inline constexpr std::chrono::milliseconds standard{4000};
} // namespace snack_duration

struct SnackBarOptions {
    // How long it stays; std::nullopt keeps it until dismissed or replaced.
    std::optional<std::chrono::milliseconds> duration = std::chrono::seconds(4);
    QString actionLabel; // empty: no action button
    std::function<void()> onAction;
    bool floating = true;   // inset with rounded corners; otherwise full width at the bottom
    Clock *clock = nullptr; // nullptr: Clock::system()
    SnackBarTone tone = SnackBarTone::plain;
    std::optional<LineIcon> icon; // drawn before the text, white on a tone, else text colour
    // Free space kept under a floating bar, so it stays above a bottom bar; 0 keeps the
    // usual inset.
    int bottomLift = 0;
    // With an action: stays until the action or a dismissal, whatever `duration` says.
    bool persistUntilAction = false;
};

// The options of a floating, toned message lifted 100 px above the window's bottom edge.
SnackBarOptions liftedSnackOptions(SnackBarTone tone, std::optional<LineIcon> icon,
                                   std::chrono::milliseconds duration = snack_duration::standard);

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
    QLabel *iconLabel() const { return m_icon; }
    bool isFloating() const { return m_floating; }
    SnackBarTone tone() const { return m_tone; }
    // Whether a timer will close it.
    bool isTimed() const { return m_timer != nullptr; }

    void dismiss();

Q_SIGNALS:
    void dismissed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SnackBar(QWidget *window, const QString &text, SnackBarOptions options);
    void place();

    QLabel *m_label = nullptr;
    QLabel *m_icon = nullptr;
    SnackBarTone m_tone = SnackBarTone::plain;
    int m_bottomLift = 0;
    QPushButton *m_action = nullptr;
    std::function<void()> m_onAction;
    std::unique_ptr<ClockTimer> m_timer;
    bool m_floating = true;
    bool m_dismissed = false;
};

} // namespace kelvra
