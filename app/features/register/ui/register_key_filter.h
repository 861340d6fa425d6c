#pragma once
// Feeds the register's keys to its scan controller. Installed on the application, it sees
// every key press meant for the register screen or one of its controls (not those of a dialog
// above it) before the control does, with the key event's own time stamp, so typing speed is
// judged by when keys were pressed rather than by when they were handled:
// - keys outside the search field go to the keyboard-wedge buffer, also while no control has
//   focus; the control still gets them, except the characters that follow at a scanner's
//   speed and the Enter that submits a scan (a text field keeps the characters while they
//   are typed and gets its earlier text back once they turn out to be a scan);
// - keys in the search field stamp the edit that follows; the field's edits run the product
//   search (textEdited, so the controller's own changes of the text do not);
// - Enter in the search field submits its text (the field itself never sees that Enter, so
//   nothing else should listen to returnPressed).
// F9 and auto-repeated keys pass untouched.

#include <QtCore/QObject>
#include <QtCore/QPointer>

class QEvent;
class QLineEdit;
class QWidget;

namespace kelvra {

class RegisterScanController;

class RegisterKeyFilter : public QObject {
    Q_OBJECT
public:
    RegisterKeyFilter(QWidget *screen, QLineEdit *searchField, RegisterScanController *controller,
                      QObject *parent = nullptr);
    ~RegisterKeyFilter() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool belongsToScreen(QWidget *widget) const;

    QPointer<QWidget> m_screen;
    QPointer<QLineEdit> m_searchField;
    QPointer<RegisterScanController> m_controller;
    // The text field a possible scan began in, and its text before the scan's first key.
    QPointer<QLineEdit> m_typedInto;
    QString m_textBeforeScan;
};

} // namespace kelvra
