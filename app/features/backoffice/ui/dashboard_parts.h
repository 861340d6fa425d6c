#pragma once
// The small frames the dashboard's cards share: the card surface, a section's header with its
// optional action, the change chip, the empty-state line and the status pill.

#include "ui_common/line_icon.h"

#include <QtGui/QColor>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>

#include <functional>

class QAbstractButton;
class QVBoxLayout;

namespace kelvra::dashboard_ui {

// The theme's surface with a thin outline and rounded corners; `padding` replaces the
// standard inner padding.
class SurfaceCard : public QFrame {
    Q_OBJECT
public:
    explicit SurfaceCard(QWidget *parent = nullptr, int padding = 16);
    QVBoxLayout *body() const { return m_body; }

private:
    QVBoxLayout *m_body;
};

// The title, and a compact text button when both a label and an action are given.
class SectionHeader : public QWidget {
    Q_OBJECT
public:
    SectionHeader(const QString &title, const QString &actionLabel = QString(),
                  std::function<void()> action = {}, QWidget *parent = nullptr);
    QString title() const;
    QAbstractButton *actionButton() const { return m_action; }

private:
    QLabel *m_title;
    QAbstractButton *m_action = nullptr;
};

// A change in percent: green with an upward arrow from 0 up, red with a downward one below.
class DeltaChip : public QFrame {
    Q_OBJECT
public:
    explicit DeltaChip(double percent, QWidget *parent = nullptr);
    bool rise() const { return m_rise; }
    QString text() const;
    QColor color() const;

private:
    bool m_rise;
    QLabel *m_text;
};

// A centred muted line under an icon, for a card with nothing to list.
class EmptyState : public QWidget {
    Q_OBJECT
public:
    EmptyState(LineIcon icon, const QString &message, QWidget *parent = nullptr);
    QString message() const;

private:
    QLabel *m_message;
};

// A label on its colour at 12 % opacity; the caller chooses text and colour.
class StatusPill : public QLabel {
    Q_OBJECT
public:
    StatusPill(const QString &label, const QColor &color, QWidget *parent = nullptr);
};

// `color` at `alpha` (0 to 1), as a style sheet colour.
QString dashboardRgba(QColor color, double alpha);
// The rise and fall colours of the change chips.
QColor dashboardRiseColor();
QColor dashboardFallColor();

} // namespace kelvra::dashboard_ui
