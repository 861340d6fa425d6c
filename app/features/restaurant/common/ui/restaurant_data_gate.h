#pragma once
// The three faces of a restaurant screen's content: the content once data has been loaded
// (also while a reload runs, so a refresh never blanks it), a spinner while the first load
// runs, else "Data has not been loaded." with a Retry button. It holds no state: the screen
// sets the two flags; errors are the screen's to show.

#include <QtWidgets/QWidget>

#include <functional>

class QAbstractButton;
class QStackedLayout;

namespace kelvra {

class RestaurantDataGate : public QWidget {
    Q_OBJECT
public:
    enum class Face { content, loading, empty };

    // Takes `child` (the content) into its layout.
    RestaurantDataGate(bool isLoading, bool hasLoaded, std::function<void()> onRetry,
                       QWidget *child, QWidget *parent = nullptr);

    void setFlags(bool isLoading, bool hasLoaded);
    Face face() const { return m_face; }
    QWidget *child() const { return m_child; }
    QAbstractButton *retryButton() const { return m_retry; }

    static Face faceFor(bool isLoading, bool hasLoaded);

private:
    std::function<void()> m_onRetry;
    QWidget *m_child;
    QWidget *m_loading = nullptr;
    QWidget *m_empty = nullptr;
    QAbstractButton *m_retry = nullptr;
    QStackedLayout *m_faces = nullptr;
    Face m_face = Face::empty;
};

} // namespace kelvra
