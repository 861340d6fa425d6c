#pragma once
// Stands in for a navigation frame that is not built yet: the page of its own navigator,
// filling the frame, with nothing around it (no name of the frame).

#include <QtWidgets/QFrame>

namespace kelvra {

class ShellPlaceholderFrame : public QFrame {
    Q_OBJECT
public:
    ShellPlaceholderFrame(const QString &shellScreen, QWidget *content, QWidget *parent = nullptr);

    const QString &screen() const { return m_screen; }
    QWidget *content() const { return m_content; }

private:
    QString m_screen;
    QWidget *m_content;
};

} // namespace kelvra
