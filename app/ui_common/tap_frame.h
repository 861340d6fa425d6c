#pragma once
// A frame that runs an action when it is clicked and released inside: a card that opens
// what it shows.

#include <QtWidgets/QFrame>

#include <functional>

namespace kelvra {

class TapFrame final : public QFrame {
public:
    TapFrame(std::function<void()> onTap, QWidget *parent = nullptr);

    // For a frame filled again with another record.
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_onTap;
};

} // namespace kelvra
