#pragma once
// The kitchen display's bars around the board: the header with the station choice and the
// switches, the all-day strip and the footer with the longest wait.

#include "data/models/restaurant/kitchen_model.h"
#include "ui_common/theme_redraw.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtWidgets/QFrame>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QToolButton;

namespace kelvra {

// What the header shows; equal inputs leave it as it is.
struct KdsHeaderInputs {
    QList<KitchenStationModel> stations;
    std::optional<QString> selectedStationId;
    std::optional<KdsSummaryModel> summary;
    bool kdsMode = false;
    bool expoMode = false;
    bool soundOn = true;
    bool printingNeedsAttention = false;
    bool wide = true;

    // Of the summary only the counts the header shows: its time and longest wait move at
    // every poll.
    bool operator==(const KdsHeaderInputs &other) const;
};

struct KdsHeaderActions {
    std::function<void(const QString &)> stationChosen;
    std::function<void()> refresh;
    std::function<void()> toggleKdsMode;
    std::function<void()> toggleExpo;
    std::function<void()> toggleSound;
    std::function<void()> showPrinting;
};

class KdsHeader : public QFrame {
    Q_OBJECT
public:
    KdsHeader(KdsHeaderActions actions, QWidget *parent = nullptr);

    void setInputs(const KdsHeaderInputs &inputs);
    const KdsHeaderInputs &inputs() const { return m_inputs; }

    // Wide: the chips ("EXPO" first), the badges, the buttons. Narrow: the field and the menu.
    QList<QToolButton *> chips() const { return m_chips; }
    QList<QLabel *> badges() const { return m_badges; }
    QToolButton *soundButton() const { return m_sound; }
    QToolButton *refreshButton() const { return m_refresh; }
    QToolButton *fullscreenButton() const { return m_fullscreen; }
    QComboBox *stationField() const { return m_field; }
    QToolButton *optionsButton() const { return m_options; }
    QLabel *titleLabel() const { return m_title; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void rebuild();

    KdsHeaderActions m_actions;
    KdsHeaderInputs m_inputs;
    bool m_built = false;
    QHBoxLayout *m_row = nullptr;
    QLabel *m_title = nullptr;
    QList<QToolButton *> m_chips;
    QList<QLabel *> m_badges;
    QStringList m_badgeLabels;
    QToolButton *m_sound = nullptr;
    QToolButton *m_refresh = nullptr;
    QToolButton *m_fullscreen = nullptr;
    QComboBox *m_field = nullptr;
    QToolButton *m_options = nullptr;
    ThemeRedraw m_themeRedraw;
};

// "ALL DAY" and the counts in the answer's order.
class KdsAllDayStrip : public QFrame {
    Q_OBJECT
public:
    explicit KdsAllDayStrip(QWidget *parent = nullptr);
    void setCounts(const AllDayCount &counts);
    QStringList shownCounts() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void draw();

    QLabel *m_icon = nullptr;
    QLabel *m_caption = nullptr;
    ThemeRedraw m_themeRedraw;
    QHBoxLayout *m_counts = nullptr;
    QList<QLabel *> m_boxes;
    QList<std::pair<QString, std::int64_t>> m_shown;
};

// The longest wait and the board's counts.
class KdsFooter : public QFrame {
    Q_OBJECT
public:
    explicit KdsFooter(QWidget *parent = nullptr);
    void setSummary(const KdsSummaryModel &summary, bool compact);
    QLabel *waitLabel() const { return m_wait; }
    QLabel *countsLabel() const { return m_counts; }
    QColor waitColor() const { return m_waitColor; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void paintWait(bool themeChanged = false);

    QLabel *m_icon = nullptr;
    QLabel *m_wait = nullptr;
    QLabel *m_counts = nullptr;
    std::int64_t m_longest = 0;
    std::optional<bool> m_compact;
    // What the wait label's size was last measured from.
    QString m_waitShape;
    QFont m_waitShapeFont;
    QColor m_waitColor;
    ThemeRedraw m_themeRedraw;
};

} // namespace kelvra
