#pragma once

// Letters as rich-text documents: the filling of a document's keys and the drawing of many
// filled letters into one PDF.

#include "mail/chiavi_lettere.h"
#include "mail/modelli_lettere.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class QPagedPaintDevice;
class QPainter;
class QPdfWriter;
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

/// One PDF made of many letters, each starting on a new page.
class LettereInPdf {
public:
    explicit LettereInPdf(QIODevice* destinazione, const QString& titolo);
    ~LettereInPdf();
    /// Fills a copy of the model with the key lists of the current record and draws it.
    void aggiungi(const QTextDocument& modello);
    int lettere() const { return m_lettere; }

private:
    std::unique_ptr<QPdfWriter> m_scrittore;
    std::unique_ptr<QPainter> m_pittore;
    int m_lettere = 0;
};

/// The letters of a model for every element, drawn into one PDF held in pdf. The
/// model's questions are asked once through domande (false: nothing is written). False
/// when the model cannot be read (reported). Letters holding the progressive-number key are
/// numbered from dati.progressivo on; the next free number is left in ProgressivoLettere.
bool ScriviLetterePdf(const QString& modello, const archive::RecArchivio* arc,
                      const std::vector<archive::ELEM*>& elementi, const DatiRecordLettera& dati,
                      const std::function<bool()>& domande, QByteArray& pdf);

}  // namespace mail::ui
