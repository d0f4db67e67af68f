/*
 * Connects rich-text letters to lines, RTF and paper. RigheDocumentoTesto exposes a
 * QTextDocument's blocks as numbered lines so keys can be replaced in them. CopiaDaStampare clones
 * a document and runs prepareForOutput on the clone, leaving the edited original as it was;
 * RtfDaStampare and PdfLettera both start from that clone. ImpostaMarginiLettera must run before a
 * QPainter opens the device. DisegnaDocumentoPagine then lays the document out to the printable
 * page size and paints it slice by slice, one page at a time.
 */
#include "mail/ui/pdf_lettere.h"

#include "base/ui/testo_rtf.h"
#include "platform/rtf.h"

#include <QBuffer>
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
    // An out-of-range line number gives an invalid block, and the replacement is skipped.
    if (!blocco.isValid())
        return;
    QTextCursor primo(blocco);
    // A cursor's charFormat is that of the character before it. The probe therefore sits at pos+1,
    // after the first replaced character, whenever lunghezza is positive. With lunghezza 0 it
    // takes the format of the character before pos.
    primo.setPosition(blocco.position() + pos + (lunghezza > 0 ? 1 : 0));
    const QTextCharFormat formato = primo.charFormat();
    QTextCursor c(blocco);
    c.setPosition(blocco.position() + pos);
    // Anchored at pos and moved with KeepAnchor, the cursor selects exactly lunghezza characters,
    // which insertText replaces using the saved format.
    c.setPosition(blocco.position() + pos + lunghezza, QTextCursor::KeepAnchor);
    c.insertText(testo, formato);
}

void RiempiDocumentoLettera(platform::RtfDocument doc, QTextDocument& destinazione)
{
    // doc is taken by value, so the default is set on a copy. Only a zero or negative size is
    // replaced.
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
    // The bytes from writeRtf are read into the QString as Latin-1.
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
    // Without a primary screen, the layout falls back to 96 dpi.
    const double dpi = schermo ? schermo->logicalDotsPerInchX() : 96.0;
    // Example: a 1200-dpi device and a 96-dpi screen give a scale of 12.5, so a printable width of
    // 9000 device pixels is laid out as 720 document units.
    const double scalaX = dispositivo.logicalDpiX() / dpi;
    const double scalaY = dispositivo.logicalDpiY() / dpi;
    const QRectF area = dispositivo.pageLayout().paintRectPixels(dispositivo.logicalDpiX());
    const QSizeF pagina(area.width() / scalaX, area.height() / scalaY);
    // The device's page margins already frame paintRect, so a document margin would be added on
    // top of them.
    documento.setDocumentMargin(0);
    documento.setPageSize(pagina);
    const int pagine = documento.pageCount();
    for (int i = 0; i < pagine; ++i) {
        // With primaPagina, the first page uses the device's current page. Without it, every page,
        // the first included, starts with newPage.
        if (!primaPagina || i > 0)
            dispositivo.newPage();
        pittore.save();
        pittore.scale(scalaX, scalaY);
        // Shifting up by i page heights and drawing only page i's rectangle paints just that slice
        // at the top of the printable area.
        pittore.translate(0, -pagina.height() * i);
        documento.drawContents(&pittore,
                               QRectF(0, pagina.height() * i, pagina.width(), pagina.height()));
        pittore.restore();
    }
}

void PdfLettera(const QTextDocument& documento, const QString& titolo, QByteArray& pdf)
{
    // The buffer writes into pdf. The locals are destroyed in reverse order, so the painter ends
    // first, which finishes the PDF while the writer and buffer still exist.
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter scrittore(&buffer);
    scrittore.setTitle(titolo);
    scrittore.setPageSize(QPageSize(QPageSize::A4));
    // The margins are set before the painter is created, as ImpostaMarginiLettera requires.
    ImpostaMarginiLettera(scrittore);
    QPainter pittore(&scrittore);
    const std::unique_ptr<QTextDocument> copia = CopiaDaStampare(documento);
    DisegnaDocumentoPagine(*copia, scrittore, pittore, true);
}

}  // namespace mail::ui
