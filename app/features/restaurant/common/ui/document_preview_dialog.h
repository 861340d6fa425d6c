#pragma once
// A restaurant document's PDF over the whole window, shown as the server made it (no page
// format or orientation to change): the title and the caller's print and e-mail actions in the
// top bar, the document in a centred column at most 1000 px wide, and below it saving under
// the caller's file name and, for a caller without a print action of its own, the system
// print dialog.

#include "foundation/utils/async/task_scope.h"

#include <QtCore/QByteArray>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <functional>

class QBuffer;
class QLabel;
class QPdfDocument;
class QPdfView;
class QPushButton;
class QToolButton;

namespace kelvra {

// A caller's action run from the preview; `preview` is the open dialog, over which the
// action may say how it went.
using RestaurantDocumentAction = std::function<void(QWidget *preview)>;

class RestaurantDocumentPreviewDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxDocumentWidth = 1000;

    RestaurantDocumentPreviewDialog(QWidget *parent, QByteArray pdf, QString fileName,
                                    QString title, RestaurantDocumentAction onPrint,
                                    RestaurantDocumentAction onEmail);
    ~RestaurantDocumentPreviewDialog() override;

    // False when the bytes are no document the viewer can read.
    bool documentReady() const;
    const QString &fileName() const { return m_fileName; }

    QLabel *titleLabel() const { return m_title; }
    QToolButton *closeButton() const { return m_close; }
    // Present only for the caller's actions given.
    QToolButton *printButton() const { return m_print; }
    QToolButton *emailButton() const { return m_email; }
    QPdfView *view() const { return m_view; }
    QPdfDocument *document() const { return m_document; }
    QPushButton *saveButton() const { return m_save; }
    // The viewer's own print, present only without the caller's print action.
    QPushButton *viewerPrintButton() const { return m_viewerPrint; }

    // Offers the document under its file name through the save dialog and writes it as a new
    // file in the chosen folder: never over a file there, never outside it.
    void save();
    // The system print dialog for the document.
    void printWithSystemDialog();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<> runSave();
    QCoro::Task<> runSystemPrint();
    // Over the whole of the parent's window, following it.
    void place();
    // The document's natural size while it fits the column, else fitted to its width.
    void fitZoom();
    void refresh();

    QByteArray m_pdf;
    QString m_fileName;
    QString m_titleText;
    RestaurantDocumentAction m_onPrint;
    RestaurantDocumentAction m_onEmail;
    QPointer<QWidget> m_anchor;
    TaskScope m_tasks;
    bool m_saving = false;
    bool m_printing = false;
    QBuffer *m_buffer = nullptr;
    QPdfDocument *m_document = nullptr;
    QLabel *m_title = nullptr;
    QToolButton *m_close = nullptr;
    QToolButton *m_print = nullptr;
    QToolButton *m_email = nullptr;
    QPdfView *m_view = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_viewerPrint = nullptr;
};

// Shows `pdf` until the user closes the preview. Throws AppException, showing nothing, when
// the bytes are no readable document. Without `onPrint` the viewer prints through the system
// dialog; without `onEmail` there is no e-mail button.
QCoro::Task<> showRestaurantDocumentPreview(QWidget *parent, QByteArray pdf, QString fileName,
                                            QString title,
                                            RestaurantDocumentAction onPrint = nullptr,
                                            RestaurantDocumentAction onEmail = nullptr);

} // namespace kelvra
