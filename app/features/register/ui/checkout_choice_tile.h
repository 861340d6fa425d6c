#pragma once
// One tappable row of the checkout's choice sheets (a pickup point, a shipping rate, a saved
// address): a leading icon, a title with an optional badge, a muted subtitle and a trailing
// text, with a check mark when it is the current choice. Server texts are shown as plain text.

#include "ui_common/line_icon.h"

#include <QtWidgets/QPushButton>

class QLabel;

namespace kelvra {

class CheckoutChoiceTile : public QPushButton {
    Q_OBJECT
public:
    explicit CheckoutChoiceTile(QWidget *parent = nullptr);

    void setLeading(LineIcon icon, bool accent = false);
    void setTitle(const QString &title);
    void setBadge(const QString &badge); // empty: none
    void setSubtitle(const QString &subtitle, int maxLines = 1);
    void setTrailing(const QString &text);
    void setCurrent(bool current);
    // A small muted icon at the very end (an edit pencil).
    void setTrailingIcon(LineIcon icon);

    QString title() const;
    QString badge() const;
    QString subtitle() const;
    QString trailing() const;
    bool isCurrent() const { return m_current; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    QLabel *m_icon = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_badge = nullptr;
    QLabel *m_subtitle = nullptr;
    QLabel *m_trailing = nullptr;
    QLabel *m_check = nullptr;
    QLabel *m_end = nullptr;
    QString m_fullTitle;
    bool m_current = false;
};

// A centred placeholder: a large outline icon above a centred text.
QWidget *checkoutEmptyPlaceholder(LineIcon icon, const QString &text, QWidget *parent);

} // namespace kelvra
