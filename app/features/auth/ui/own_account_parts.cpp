#include "features/auth/ui/own_account_parts.h"

#include "features/auth/ui/onboarding_page.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/plain_label.h"
#include "ui_common/secret_field.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

SegmentSwitch addSegmentSwitch(QVBoxLayout *column, QWidget *parent, const SegmentChoice &first,
                               const SegmentChoice &second)
{
    const ColorScheme &colors = appliedTheme().colors();
    SegmentSwitch segments;
    segments.row = new QWidget(parent);
    auto *row = new QHBoxLayout(segments.row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *group = new QButtonGroup(segments.row);
    group->setExclusive(true);
    auto segment = [&](const SegmentChoice &choice) {
        QPushButton *button = makeButton(ButtonKind::outlined, choice.text, segments.row);
        button->setObjectName(choice.objectName);
        button->setCheckable(true);
        if (choice.icon)
            button->setIcon(lineIcon(*choice.icon, colors.primary, colors.onSurfaceVariant));
        group->addButton(button);
        row->addWidget(button, 1);
        return button;
    };
    segments.first = segment(first);
    segments.second = segment(second);
    segments.first->setChecked(true);
    column->addWidget(segments.row);
    return segments;
}

CaptionedField addCaptionedField(QVBoxLayout *column, QWidget *parent, const QString &caption,
                                 const QString &objectName, bool secret)
{
    CaptionedField made;
    made.row = new QWidget(parent);
    auto *layout = new QVBoxLayout(made.row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(onboardingCaption(caption, made.row));
    made.field = new QLineEdit(made.row);
    made.field->setObjectName(objectName);
    if (secret) {
        protectSecretField(made.field);
        made.field->setEchoMode(QLineEdit::Password);
        made.field->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData |
                                        Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    }
    layout->addWidget(made.field);
    made.error = onboardingFieldError(made.row, objectName + u"Error"_s);
    layout->addWidget(made.error);
    column->addWidget(made.row);
    return made;
}

QLabel *addPlainLine(QVBoxLayout *column, QWidget *parent, const QString &objectName,
                     const QString &textStyle)
{
    QLabel *label = textStyle.isEmpty() ? plainLabel(QString(), parent)
                                        : styledPlainLabel(QString(), textStyle, parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    column->addWidget(label);
    return label;
}

void syncFieldText(QLineEdit *field, const QString &text)
{
    if (field->text() == text)
        return;
    if (field->echoMode() == QLineEdit::Password && text.isEmpty())
        emptySecretField(field);
    else
        field->setText(text);
}

void showOptionalText(QLabel *label, const std::optional<QString> &text)
{
    label->setText(text.value_or(QString()));
    label->setVisible(text && !text->isEmpty());
}

} // namespace kelvra
