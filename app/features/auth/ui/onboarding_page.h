#pragma once
// What the onboarding pages share: the bar with its back arrow and centred title over a
// scrolling column of limited width, the step progress, the field captions and messages,
// and the listener that shows each new onboarding error once.

#include "foundation/state/subscription.h"

#include <QtCore/QString>

class QLabel;
class QProgressBar;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace kelvra {

class ProviderContainer;

struct OnboardingPage {
    QToolButton *back = nullptr;
    QLabel *title = nullptr;
    QWidget *body = nullptr;
    QVBoxLayout *column = nullptr;
};

// Fills `screen` with the bar and the column; `maxContentWidth` applies on wide windows.
OnboardingPage buildOnboardingPage(QWidget *screen, const QString &title, int maxContentWidth);
// A bar filled to `fraction` and the caption ("Step 1 of 4") under it.
QProgressBar *addOnboardingProgress(const OnboardingPage &page, double fraction,
                                    const QString &caption);
// The symbol in a tinted circle, the title and the line under it.
void addOnboardingHeader(const OnboardingPage &page, int lineIcon, const QString &title,
                         const QString &line);

QLabel *onboardingCaption(const QString &text, QWidget *parent);
// A hidden plain-text message under a field.
QLabel *onboardingFieldError(QWidget *parent, const QString &objectName);
// Shows `text` under `field` (hidden when empty) and marks the field.
void showOnboardingFieldError(QWidget *field, QLabel *label, const QString &text);

// While the subscription lives: a new error text of the onboarding state shows once in an
// error snack bar over `anchor`, then the state's error is cleared.
Subscription showOnboardingErrors(ProviderContainer &container, QWidget *anchor);

} // namespace kelvra
