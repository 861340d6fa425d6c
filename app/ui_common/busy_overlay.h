#pragma once
// Covers its parent while work runs: dims it, shows a spinner and an optional line of text,
// and takes the mouse and keyboard so nothing underneath can be pressed twice.

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

class QVariantAnimation;

namespace kelvra {

class BusyOverlay : public QWidget {
    Q_OBJECT
public:
    explicit BusyOverlay(QWidget *parent);

    void setText(const QString &text);
    QString text() const { return m_text; }

    void setVisible(bool visible) override;

    // Shows the overlay for its lifetime. Scopes nest: the overlay hides when the last one
    // ends. Safe if the overlay is gone by then.
    class Scope {
    public:
        explicit Scope(BusyOverlay *overlay, const QString &text = QString());
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        QPointer<BusyOverlay> m_overlay;
    };

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QVariantAnimation *m_spin = nullptr;
    QPointer<QWidget> m_previousFocus;
    int m_scopes = 0;
};

} // namespace kelvra
