#pragma once
// The full-width failure band of the restaurant back-office pages: an error icon, the text as
// plain text and a close button, in the theme's error colours. Hidden until its page shows it.
// Object names follow the page: "<page>Error", "<page>ErrorText", "<page>ErrorClose".

#include <QtWidgets/QFrame>

#include <optional>

class QLabel;
class QToolButton;

namespace kelvra {

class RestaurantErrorBand : public QFrame {
    Q_OBJECT
public:
    RestaurantErrorBand(const QString &page, QWidget *parent);

    QLabel *text() const { return m_text; }
    QToolButton *closeButton() const { return m_close; }
    // Shown with `error`'s text while there is one, hidden with none.
    void showError(const std::optional<QString> &error);

private:
    QLabel *m_text = nullptr;
    QToolButton *m_close = nullptr;
};

} // namespace kelvra
