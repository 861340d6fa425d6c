#pragma once
// Stands in for a home screen that is not built yet: an empty page in the theme's colours.
// It shows nothing, neither the screen's name nor the location; the frame around it (the
// back-office shell's rail) still leads everywhere else.

#include <QtWidgets/QWidget>

namespace kelvra {

struct RouterPage;

class RoutePlaceholderPage : public QWidget {
    Q_OBJECT
public:
    explicit RoutePlaceholderPage(const RouterPage &page, QWidget *parent = nullptr);

    // The screen it stands for, for tests and the log; never shown.
    const QString &screen() const { return m_screen; }

private:
    QString m_screen;
};

} // namespace kelvra
