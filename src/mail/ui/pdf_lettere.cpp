#include "mail/ui/pdf_lettere.h"

#include "base/messaggi.h"
#include "base/ui/testo_rtf.h"
#include "platform/rtf.h"
#include "shell/note.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace mail::ui {

int RigheDocumentoTesto::contaRighe() const
{
    return m_doc.blockCount();
}

QString RigheDocumentoTesto::riga(int i) const
{
    return m_doc.findBlockByNumber(i).text();
}

void RigheDocumentoTesto::sostituisci(int i, int pos, int lunghezza, const QString& testo)
{
    const QTextBlock blocco = m_doc.findBlockByNumber(i);
    if (!blocco.isValid())
        return;
    QTextCursor primo(blocco);
    primo.setPosition(blocco.position() + pos + (lunghezza > 0 ? 1 : 0));
    const QTextCharFormat formato = primo.charFormat();
    QTextCursor c(blocco);
    c.setPosition(blocco.position() + pos);
    c.setPosition(blocco.position() + pos + lunghezza, QTextCursor::KeepAnchor);
    c.insertText(testo, formato);
}

void RiempiDocumentoLettera(platform::RtfDocument doc, QTextDocument& destinazione)
{
    if (doc.defaultHalfPoints <= 0)
        doc.defaultHalfPoints = 24;  // RTF's own 12 pt
    base::ui::fillTextDocument(doc, destinazione);
}

std::unique_ptr<QTextDocument> CopiaDaStampare(const QTextDocument& documento)
{
    std::unique_ptr<QTextDocument> copia(documento.clone());
    base::ui::prepareForOutput(*copia);
    return copia;
}

QString RtfDaStampare(const QTextDocument& documento)
{
    return QString::fromLatin1(
        platform::writeRtf(base::ui::rtfFromTextDocument(*CopiaDaStampare(documento))));
}

void ImpostaMarginiLettera(QPagedPaintDevice& dispositivo)
{
    // The same paper for the printer and the PDF, so the two look alike.
    (void)dispositivo.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
}

void DisegnaDocumentoPagine(QTextDocument& documento, QPagedPaintDevice& dispositivo,
                            QPainter& pittore, bool primaPagina)
{
    // Laid out in the document's own units, as on the screen, and scaled to the device: a
    // layout at the device's resolution would keep indents in screen pixels and shrink them.
    const QScreen* schermo = QGuiApplication::primaryScreen();
    const double dpi = schermo ? schermo->logicalDotsPerInchX() : 96.0;
    const double scalaX = dispositivo.logicalDpiX() / dpi;
    const double scalaY = dispositivo.logicalDpiY() / dpi;
    const QRectF area = dispositivo.pageLayout().paintRectPixels(dispositivo.logicalDpiX());
    const QSizeF pagina(area.width() / scalaX, area.height() / scalaY);
    documento.setDocumentMargin(0);
    documento.setPageSize(pagina);
    const int pagine = documento.pageCount();
    for (int i = 0; i < pagine; ++i) {
        if (!primaPagina || i > 0)
            dispositivo.newPage();
        pittore.save();
        pittore.scale(scalaX, scalaY);
        pittore.translate(0, -pagina.height() * i);
        documento.drawContents(&pittore,
                               QRectF(0, pagina.height() * i, pagina.width(), pagina.height()));
        pittore.restore();
    }
}

void PdfLettera(const QTextDocument& documento, const QString& titolo, QByteArray& pdf)
{
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter scrittore(&buffer);
    scrittore.setTitle(titolo);
    scrittore.setPageSize(QPageSize(QPageSize::A4));
    ImpostaMarginiLettera(scrittore);
    QPainter pittore(&scrittore);
    const std::unique_ptr<QTextDocument> copia = CopiaDaStampare(documento);
    DisegnaDocumentoPagine(*copia, scrittore, pittore, true);
}

LettereInPdf::LettereInPdf(QIODevice* destinazione, const QString& titolo)
    : m_scrittore(std::make_unique<QPdfWriter>(destinazione))
{
    m_scrittore->setTitle(titolo);
    m_scrittore->setPageSize(QPageSize(QPageSize::A4));
    m_scrittore->setResolution(300);
    ImpostaMarginiLettera(*m_scrittore);
    m_pittore = std::make_unique<QPainter>(m_scrittore.get());
}

LettereInPdf::~LettereInPdf()
{
    m_pittore->end();
}

void LettereInPdf::aggiungi(const QTextDocument& modello)
{
    const std::unique_ptr<QTextDocument> lettera(modello.clone());
    RigheDocumentoTesto righe(*lettera);
    for (int i = 0; i < righe.contaRighe(); ++i)
        SostituisciChiaviRiga(righe, i);
    base::ui::prepareForOutput(*lettera);
    DisegnaDocumentoPagine(*lettera, *m_scrittore, *m_pittore, m_lettere == 0);
    ++m_lettere;
}

bool ScriviLetterePdf(const QString& modello, const archive::RecArchivio* arc,
                      const std::vector<archive::ELEM*>& elementi, const DatiRecordLettera& dati,
                      const std::function<bool()>& domande, QByteArray& pdf)
{
    platform::RtfDocument rtf;
    const platform::Result letto = base::ui::loadRtfFile(modello, rtf);
    if (!letto) {
        base::ErroreTrPiu(u"Lettura file "_s, modello + u": "_s + letto.message);
        return false;
    }
    QTextDocument documento;
    RiempiDocumentoLettera(rtf, documento);
    RigheDocumentoTesto righe(documento);
    if (LeggiDomandeDaTesto(righe) && (!domande || !domande()))
        return false;
    statoLettere().IntestazioneAzienda = shell::statoNote().IntestazioneStudio;
    pdf.clear();
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        LettereInPdf lettere(&buffer, QFileInfo(modello).completeBaseName());
        StatoLettere& s = statoLettere();
        int progressivo = dati.progressivo;
        for (archive::ELEM* e : elementi) {
            PreparaChiaviElemento(arc, e, dati);
            // Each letter takes the next number, as printing them one by one does.
            s.ProgressivoLettere = progressivo;
            s.ProgressivoUsatoOk = false;
            lettere.aggiungi(documento);
            if (s.ProgressivoUsatoOk)
                ++progressivo;
        }
        s.ProgressivoLettere = progressivo;
    }
    return true;
}

}  // namespace mail::ui
