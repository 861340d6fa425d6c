#pragma once
// The cash drawer pages' shared dialogs: the modal frame every drawer dialog opens in, and a
// session's X (mid-shift) or Z (end-of-session) report fetched from the server and shown as a
// PDF drawn on this device, to print or save.

#include "features/restaurant/payments/state/cash_report_document.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

class QBuffer;
class QComboBox;
class QLabel;
class QPdfDocument;
class QPdfView;
class QPushButton;
class QWidget;

namespace kelvra {

class ProviderContainer;

// The report as a PDF preview drawn on this device: the page format ("A4", then "Letter")
// rebuilds the document off the GUI thread; print goes to the system print dialog and
// "Save / share" saves it under "cash-z-<id>.pdf" / "cash-x-<id>.pdf".
class CashReportDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPreviewWidth = 620;
    static constexpr int kPreviewHeight = 550;

    CashReportDialog(CashReport report, QWidget *parent = nullptr);
    ~CashReportDialog() override;

    const CashReport &report() const { return m_report; }
    CashReportPageFormat pageFormat() const { return m_format; }
    void setPageFormat(CashReportPageFormat format);
    // The document of the current format, once built; empty while it is being built.
    const QByteArray &pdf() const { return m_pdf; }
    int pageCount() const { return m_pages; }
    bool isBuilding() const { return m_building; }
    QString fileName() const;

    QLabel *titleLabel() const { return m_title; }
    QComboBox *formatBox() const { return m_formatBox; }
    QPdfView *view() const { return m_view; }
    QPdfDocument *document() const { return m_document; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *closeButton() const { return m_close; }

    void print();
    void save();

Q_SIGNALS:
    // A document of the current format is shown.
    void documentBuilt();

private:
    QCoro::Task<> build();
    QCoro::Task<> runPrint();
    QCoro::Task<> runSave();
    void present(QByteArray pdf, int pages);
    void refresh();

    CashReport m_report;
    CashReportPageFormat m_format = CashReportPageFormat::a4;
    QByteArray m_pdf;
    int m_pages = 0;
    // Raised by every rebuild: only the newest build is shown.
    int m_generation = 0;
    bool m_building = false;
    bool m_printing = false;
    bool m_saving = false;
    TaskScope m_tasks;
    QBuffer *m_buffer = nullptr;
    QPdfDocument *m_document = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_status = nullptr;
    QComboBox *m_formatBox = nullptr;
    QPdfView *m_view = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_close = nullptr;
};

// "End-of-session report (Z)" / "Mid-shift report (X)".
QString cashReportDialogTitle(bool final);

// Opens `dialog` modal over its window and answers its result once it has closed. A click
// outside never closes it; the dialog itself refuses Escape while it is saving. The caller keeps
// ownership and releases the dialog's fields only after this returns.
QCoro::Task<int> cashDialog(QDialog *dialog);

// Fetches the Z report (`final`) or the X report of `sessionId` and shows it until closed. A
// failure shows "Cash report failed: " and its reason in a snack bar over `screen`; once
// `screen` is gone nothing is shown.
QCoro::Task<> showCashReport(QWidget *screen, ProviderContainer &container, bool final,
                             QString sessionId);

} // namespace kelvra
