#pragma once
// The checkout's modal wait for a bank transfer, over TransferAwaitController: the waiting
// view, one candidate with its accept button, or the list of close candidates; "Cancel" (or
// "Close") gives no choice, "Confirm manually" the manual one. Tapping outside does nothing.
// Registered as the wait ui_common/transfers opens.

#include "features/transfers/state/transfer_await_controller.h"
#include "ui_common/transfers/transfer_await_opener.h"

#include <QtWidgets/QDialog>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kelvra {

class TransferAwaitDialog : public QDialog {
    Q_OBJECT
public:
    TransferAwaitDialog(std::unique_ptr<TransferAwaitController> controller,
                        QWidget *parent = nullptr);
    ~TransferAwaitDialog() override;

    // Set when the dialog closed with a choice.
    const std::optional<TransferAwaitChoice> &choice() const { return m_choice; }
    TransferAwaitController &controller() const { return *m_controller; }

    QLabel *titleLabel() const { return m_title; }
    QPushButton *dismissButton() const { return m_dismiss; }
    // None while not offered.
    QPushButton *manualButton() const { return m_manual; }
    QPushButton *acceptButton() const { return m_accept; }
    // The rows of the candidate list, closest first.
    QList<QPushButton *> candidateRows() const { return m_rows; }
    // Every text the body shows now, top to bottom.
    QStringList bodyTexts() const;

    void done(int result) override;

private:
    void rebuild();
    void finish(TransferAwaitChoice choice);
    void buildWaiting();
    void buildSingle(const IncomingTransferModel &transfer);
    void buildList();
    QLabel *addText(const QString &text, const QString &style, bool centred = true);

    std::unique_ptr<TransferAwaitController> m_controller;
    std::optional<TransferAwaitChoice> m_choice;
    QLabel *m_title = nullptr;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
    QWidget *m_actions = nullptr;
    QPushButton *m_dismiss = nullptr;
    QPushButton *m_manual = nullptr;
    QPushButton *m_accept = nullptr;
    QList<QPushButton *> m_rows;
};

} // namespace kelvra
