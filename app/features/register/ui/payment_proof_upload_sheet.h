#pragma once
// "Upload Payment Proof": one transfer receipt (an image or a PDF) with the transfer's
// details, uploaded to the order just created. One request id per opening, so a retry after a
// lost answer does not store the proof twice.

#include "ui_common/bottom_sheet.h"
#include "ui_common/file_picker.h"

#include <QtCore/QDate>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kelvra {

class ProviderContainer;

// A proof larger than this is refused from its size, before it is read.
inline constexpr qint64 kPaymentProofMaxBytes = 10 * 1024 * 1024;

class PaymentProofUploadSheet : public BottomSheet {
    Q_OBJECT
public:
    PaymentProofUploadSheet(QWidget *parent, ProviderContainer &container,
                            std::optional<double> suggestedAmount, QString orderId);

    bool uploaded() const { return m_uploaded; }
    bool uploading() const { return m_uploading; }
    const std::optional<PickedFile> &file() const { return m_file; }
    const std::optional<QDate> &transferDate() const { return m_transferDate; }

    QPushButton *galleryButton() const { return m_gallery; }
    QPushButton *fileButton() const { return m_fileButton; }
    QLabel *fileLabel() const { return m_fileLabel; }
    QLineEdit *referenceField() const { return m_reference; }
    QLineEdit *bankAccountField() const { return m_bankAccount; }
    QLineEdit *amountField() const { return m_amount; }
    QLabel *dateLabel() const { return m_dateLabel; }
    QPushButton *pickDateButton() const { return m_pickDate; }
    QPlainTextEdit *notesField() const { return m_notes; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *uploadButton() const { return m_upload; }

    QCoro::Task<void> pickGallery();
    QCoro::Task<void> pickFile();
    QCoro::Task<void> pickDate();
    QCoro::Task<void> upload();

private:
    QCoro::Task<void> pick(const QString &title, const QStringList &extensions, bool gallery);
    void refresh();

    ProviderContainer &m_container;
    QString m_orderId;
    QString m_requestId;
    std::optional<PickedFile> m_file;
    std::optional<QDate> m_transferDate;
    bool m_uploading = false;
    bool m_uploaded = false;

    QPushButton *m_gallery = nullptr;
    QPushButton *m_fileButton = nullptr;
    QWidget *m_fileBox = nullptr;
    QLabel *m_fileLabel = nullptr;
    QLineEdit *m_reference = nullptr;
    QLineEdit *m_bankAccount = nullptr;
    QLineEdit *m_amount = nullptr;
    QLabel *m_dateLabel = nullptr;
    QPushButton *m_pickDate = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_upload = nullptr;
};

// True when a proof was uploaded; false when the sheet was closed any other way.
QCoro::Task<bool> showPaymentProofUploadSheet(QWidget *parent, ProviderContainer &container,
                                              std::optional<double> suggestedAmount,
                                              QString orderId);

} // namespace kelvra
