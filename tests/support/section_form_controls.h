#pragma once
// Finding and working the controls of the theme editor's section form by what they are named
// for the user (their accessible name) and choosing a drop-down's option by its value.

#include <QtCore/QString>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

namespace kelvra::test {

template<typename T> T *sectionFormControl(QWidget *form, const QString &label)
{
    for (T *w : form->findChildren<T *>()) {
        if (w->accessibleName() == label)
            return w;
    }
    return nullptr;
}

// Chooses as the user does: the option is shown, then reported as activated.
inline void sectionFormChoose(QComboBox *box, const QString &value)
{
    ASSERT_NE(box, nullptr);
    box->setCurrentIndex(box->findData(value));
    Q_EMIT box->activated(box->currentIndex());
}

} // namespace kelvra::test
