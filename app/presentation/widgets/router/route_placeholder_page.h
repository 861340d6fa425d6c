#pragma once
// Stands in for a screen that is not built yet: its name and the location it was opened at.

#include <QtWidgets/QWidget>

namespace kelvra {

struct RouterPage;

class RoutePlaceholderPage : public QWidget {
    Q_OBJECT
public:
    explicit RoutePlaceholderPage(const RouterPage &page, QWidget *parent = nullptr);

    const QString &screen() const { return m_screen; }

private:
    QString m_screen;
};

} // namespace kelvra
