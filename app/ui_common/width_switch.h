#pragma once
// A box that lays its children out one way from a width on and another way under it. The
// arrange step runs once at the start (narrow) and again whenever the box's own width crosses
// the switch, so the owner moves its widgets instead of building them twice.

#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

namespace kelvra {

class WidthSwitch : public QWidget {
public:
    WidthSwitch(int wideFrom, std::function<void(WidthSwitch *box, bool wide)> arrange,
                QWidget *parent = nullptr);

    bool isWide() const { return m_wide.value_or(false); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrangeFor(bool wide);

    int m_wideFrom;
    std::function<void(WidthSwitch *, bool)> m_arrange;
    std::optional<bool> m_wide;
};

} // namespace kelvra
