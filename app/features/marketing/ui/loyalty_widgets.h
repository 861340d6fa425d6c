#pragma once
// The small elements every loyalty page shares: figure cards and chips, the help panel, the
// section card, the error strip, the empty list, the labelled text and number fields, the
// outcome message, the one form dialog of every loyalty editor and the delete question.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace kelvra {

class EditorFields;

enum class LineIcon;
class ProviderContainer;

// A plain message over the bottom of the anchor's window, on the application's clock.
void loyaltySnack(QWidget *anchor, ProviderContainer &container, const QString &message);

// An icon, a label and a large value.
QFrame *loyaltyMetricCard(const QString &label, const QString &value, LineIcon icon,
                          QWidget *parent = nullptr);
// "label: value" in a chip.
QLabel *loyaltySmallStat(const QString &label, const QString &value, QWidget *parent = nullptr);
QFrame *loyaltyHelpCard(LineIcon icon, const QString &title, const QString &body,
                        QWidget *parent = nullptr);

// A titled card: its action at the title's right from 520 px wide, else under the title.
class LoyaltySectionCard : public QFrame {
    Q_OBJECT
public:
    LoyaltySectionCard(const QString &title, const QString &description, QWidget *action,
                       QWidget *body, QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QBoxLayout *m_head;
};

// The empty state of a list: an icon, the title and the action, scrollable (so it can be
// pulled to refresh).
QScrollArea *loyaltyEmptyList(LineIcon icon, const QString &title, QWidget *action,
                              QWidget *parent = nullptr);

// A labelled one-line entry with a help line under it, and under the entry the message of a
// refused figure or of the server's refusal. As a number field it takes digits only (and one
// kind of "." where decimals are allowed), dropping anything else typed or pasted.
class LoyaltyField : public QWidget {
    Q_OBJECT
public:
    enum class Kind { text, decimal, whole };

    LoyaltyField(const QString &label, const QString &text, Kind kind = Kind::text,
                 bool optional = false, const QString &help = {}, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    QLineEdit *edit() const { return m_edit; }
    QLabel *problem() const { return m_problem; }
    QString label() const;

private:
    QLabel *m_label;
    QLineEdit *m_edit;
    QLabel *m_problem;
};

// The form dialog: the fields one under another, "Cancel" and "Save". A save first reads
// `checks` (the dialog takes it), and a field refused there keeps the dialog as typed with
// nothing sent. Saving disables both buttons until `onSave` ends; its success closes the
// dialog (true), its failure shows its sentence in a message, puts a refusal's messages on
// their fields and keeps everything entered. Closed otherwise: false.
QCoro::Task<bool> loyaltyFormDialog(QWidget *parent, ProviderContainer &container,
                                    const QString &title, QList<QWidget *> fields,
                                    std::function<QCoro::Task<>()> onSave,
                                    EditorFields *checks = nullptr);

// The delete question ("Cancel" / "Delete"); only a yes runs `action`, and only its success
// says "Deleted". A failure shows on the screen's error strip.
QCoro::Task<> loyaltyConfirmDelete(QWidget *parent, ProviderContainer &container,
                                   const QString &title, std::function<QCoro::Task<>()> action);

} // namespace kelvra
