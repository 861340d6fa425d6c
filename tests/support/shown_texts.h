#pragma once
// The texts a user sees inside a widget: visible labels and buttons, in widget order, and the
// snack bar shown there; and the shown window of a kind, found or waited for.

#include "support/async_test.h"
#include "ui_common/snack_bar.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

#include <chrono>

namespace kelvra::test {

inline QStringList shownTexts(QWidget *root)
{
    QStringList out;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(root))
            continue;
        QString text;
        if (auto *label = qobject_cast<QLabel *>(w))
            text = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            text = button->text();
        if (!text.isEmpty())
            out << text;
    }
    return out;
}

// The text of the first visible snack bar inside `root`; empty without one (or without root).
inline QString shownSnack(QWidget *root)
{
    if (!root)
        return {};
    for (SnackBar *bar : root->findChildren<SnackBar *>()) {
        if (bar->isVisible())
            return bar->text();
    }
    return {};
}

// The first visible top-level window of type T; null without one.
template<typename T> T *shownTopLevel()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<T *>(window); found && found->isVisible())
            return found;
    }
    return nullptr;
}

// Waits for a top-level window of type T to show; null (and a failed expectation) without one.
template<typename T>
T *waitForTopLevel(std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    T *found = nullptr;
    EXPECT_TRUE(waitUntil([&] { return (found = shownTopLevel<T>()) != nullptr; }, timeout))
        << "no window of the kind shown";
    return found;
}

} // namespace kelvra::test
