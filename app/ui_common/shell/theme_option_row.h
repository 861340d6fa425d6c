#pragma once
// One row of the theme dialog: icon, title and subtitle of a theme mode. The row of the mode
// that was active when the dialog opened is marked (primary colour, bold title, check mark).

#include "foundation/theme/theme_mode.h"
#include "ui_common/line_icon.h"

#include <QtWidgets/QAbstractButton>

class QLabel;

namespace kelvra {

class ThemeOptionRow : public QAbstractButton {
    Q_OBJECT
public:
    ThemeOptionRow(const QString &title, const QString &subtitle, LineIcon icon, ThemeMode mode,
                   ThemeMode activeMode, QWidget *parent = nullptr);

    ThemeMode mode() const { return m_mode; }
    bool isMarked() const { return m_mode == m_activeMode; }
    QString title() const;
    QString subtitle() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ThemeMode m_mode;
    ThemeMode m_activeMode;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
};

} // namespace kelvra
