#pragma once

// PDF, e-mail and PEC delivery of a range of documents: a PDF per document, a mail per
// document carrying that document's own PDFs, the PEC loop, and the printed flags they set.

#include "docprint/moduli_stampa.h"
#include "docprint/stampa_documenti.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>

namespace docprint {

/// How the PDF of a document is named and where it goes.
enum class TipoPdf {
    Chiedi = 0,    ///< a name asked for each document
    Cartella = 1,  ///< into a folder without asking
    Allegato = 2,  ///< into the exchange folder, collected for the mails
};

/// What the delivery jobs take from the dialog and the program.
struct ServiziConsegna {
    /// Opens position n as the current document; empty: ApriDocumentoStampa.
    std::function<bool(int n)> apri;
    /// The document access check; empty: shell::AccessoDocumento.
    std::function<bool()> accesso;
    /// Draws the current document through the module file into the PDF path; true only when
    /// the file was written whole.
    std::function<bool(const QString& modulo, const QString& pdf)> disegnaPdf;
    /// The file name of the current document's PDF for a module (NomeFilePdfDoc), no
    /// extension; empty: none.
    std::function<QString(int moduloNome)> nomePdf;
    /// The save dialog of kind 0; an empty answer cancels the loop.
    std::function<QString(const QString& proposto)> chiediNome;
    /// The after-creation action on a file of kind 0 (open, report, nothing or ask), with its
    /// message.
    std::function<void(const QString& file, const QString& messaggio)> mostraCreato;
    /// Sends one mail: recipient, attachments ("|"-separated), skip command shown. True when
    /// sent.
    std::function<bool(const QString& a, const QString& allegati, bool mostraSalta)> inviaMail;
    /// The recipient of the current document.
    std::function<QString()> destinatario;
    /// The PEC sending of the current electronic invoice; true when sent.
    std::function<bool()> inviaPec;
    /// "La mail è stata inviata con successo?"; empty: base::ConfermaInvioMail.
    std::function<bool()> confermaInvio;
};

struct OpzioniPdf {
    FiltriDocumenti filtri;
    SceltaModulo scelta;
    int modulo = 0;  ///< 0: the module of the document
    TipoPdf tipo = TipoPdf::Cartella;
    QString cartella;  ///< the folder of kind 1 and 2
    /// Printed flag set for each PDF written: 2 PDF created, 3 mailed, 0 none.
    int segno = 0;
    int moduloNome = 0;
    /// Off for a pass over documents a pass of the same job opened already.
    bool aggiornaListino = true;
};

struct EsitoPdf {
    /// The PDF of each document written, by position; a document whose drawing failed has
    /// none.
    std::map<int, QString> pdf;
    QString ultimoPdf;
    int falliti = 0;
    bool annullato = false;
};

/// The PDF loop over first..last: the folder is made and the target removed first, and a
/// document gets its PDF (and its flag) only when the drawing wrote it whole. Kind 0 reports
/// the file of one document, or the files of a range after its last.
EsitoPdf CreaPdfDocumenti(const OpzioniPdf& o, const ServiziConsegna& s, int primo, int ultimo);
/// CreaPdfDocumenti over the range of the filters; nothing for an empty range.
EsitoPdf CreaPdfIntervallo(const OpzioniPdf& o, const ServiziConsegna& s);

struct EsitoEmail {
    int inviate = 0;
    bool interrotto = false;  ///< a mail was not sent: the rest of the range was left
    /// Recipient and attachments of each mail sent, in order.
    std::vector<std::pair<QString, QString>> mail;
};

/// One mail per document of the range, carrying the PDF of that document's module and, for
/// each module k ticked in extra (1..6), that document's PDF of module k. A document without
/// its own PDF is not mailed. Flag 3 is set on each mail sent and confirmed.
EsitoEmail InviaEmailDocumenti(const OpzioniPdf& o, const std::array<bool, 6>& extra,
                               const ServiziConsegna& s);

/// The PEC sending of the current document. When it is marked sent already (flag 4) the
/// user is asked first. With the portal setting the document is only marked; otherwise
/// trasmetti (the phases dialog on its PEC phase) sends it, and the mark follows only when
/// it reports the transmission made. True when sent or marked.
bool InviaDocumentoPec(bool portale, const std::function<bool()>& trasmetti);

/// The PEC loop: each document of the range sent through s.inviaPec; returns those sent.
int InviaPecDocumenti(const FiltriDocumenti& f, const ServiziConsegna& s);

}  // namespace docprint
