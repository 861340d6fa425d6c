#pragma once
// The floor page's controls (its wide and compact headers, the filter bar and chips, the plan
// selector, the dock and its filters and search sheets) are FloorPlanScreen's own drawing, kept
// in floor_plan_screen_controls.cpp beside its frame; here is what the two share.

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace kelvra {

// A widget drawn again goes after the event that may have come from it; hidden at once.
template<typename W> void floorScreenDrop(W *&widget)
{
    if (widget) {
        widget->hide();
        widget->deleteLater();
    }
    widget = nullptr;
}

inline void floorScreenDrop(QPointer<QWidget> &widget)
{
    if (widget) {
        widget->hide();
        widget->deleteLater();
    }
    widget = nullptr;
}

} // namespace kelvra
