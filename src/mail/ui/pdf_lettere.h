#pragma once

// Letters as rich-text documents: the filling of a document's keys, and a letter drawn on
// paper or into a PDF.

#include "mail/chiavi_lettere.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

namespace platform {
struct RtfDocument;
}

namespace mail::ui {

/// The paragraphs of a rich-text document as lines; a replacement takes the format of the
/// first character it replaces, so a filled value looks like its key.
class RigheDocumentoTesto : public RigheDocumento {
public:
    explicit RigheDocumentoTesto(QTextDocument& doc) : m_doc(doc) {}
    int contaRighe() const override;
    QString riga(int i) const override;
    void sostituisci(int i, int pos, int lunghezza, const QString& testo) override;

private:
    QTextDocument& m_doc;
};

/// A letter or model into a rich-text document (fillTextDocument); in one that gives no size,
/// text that states none shows at RTF's own 12 pt, which a new model starts at too.
void RiempiDocumentoLettera(platform::RtfDocument doc, QTextDocument& destinazione);

/// A copy of a letter as it prints: hidden text left out, disabled text grey.
std::unique_ptr<QTextDocument> CopiaDaStampare(const QTextDocument& documento);
/// That copy as RTF text (ASCII), for a mail body.
QString RtfDaStampare(const QTextDocument& documento);

/// Gives a letter's paper its margins (2 cm on every side, or the device's minimum); call
/// it before a painter begins on the device.
void ImpostaMarginiLettera(QPagedPaintDevice& dispositivo);
/// Draws the document page by page inside the device's margins; every page but the very
/// first of the device starts with a new page.
void DisegnaDocumentoPagine(QTextDocument& documento, QPagedPaintDevice& dispositivo,
                            QPainter& pittore, bool primaPagina);

/// The letter as it prints, as one A4 PDF in pdf.
void PdfLettera(const QTextDocument& documento, const QString& titolo, QByteArray& pdf);

}  // namespace mail::ui
