/*
 * Builds the callbacks the printing and delivery jobs call on the program's side. One is a print
 * step that drives the layout engine on a printer; the others are delivery services that draw
 * PDFs, ask for names, report created files and open the mail dialog. Each callback reads the
 * store's current document at the moment it runs, so the caller must make the wanted document
 * current before invoking it. A FileStampaRun shared by the passes of one run numbers the output
 * files when the printer writes into a PDF file.
 */
#include "docprint/ui/consegna_documenti.h"

#include "archive/archivio.h"
#include "archive/elementi.h"
#include "docprint/ui/stampa_layout.h"
#include "docstore/campi_doc.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "docstore/uscita_doc.h"
#include "mail/ui/form_email.h"
#include "report/scelta_file.h"

#include <QFileInfo>
#include <QPrinter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace docprint::ui {

// A fresh value is built from the store's state at each call, so every print or PDF pass sees
// whichever document is current at that moment.
DocumentoLayout DocumentoLayoutCorrente()
{
    const docstore::StatoDocumenti& s = docstore::stato();
    DocumentoLayout d;
    d.tipo = s.TipoDocCorrente;
    d.serie = docstore::SerieDoc(s.TipoDocCorrente);
    d.testata = s.Testata.REC;
    d.righe = s.Righe;
    d.parametri = s.ParametriDoc;
    return d;
}

QString NomeFileStampaRun(const QString& scelto, int n)
{
    // An n of 0 or 1 leaves the chosen name untouched, so the first document of a run writes
    // exactly the file the dialog gave.
    if (n <= 1)
        return scelto;
    const QFileInfo f(scelto);
    // The suffix is taken with its dot, so chopping its length leaves the base, and a name without
    // an extension gets no dot. Example: "out/fatt.pdf" with n 3 gives suffix ".pdf", base
    // "out/fatt" and the result "out/fatt (3).pdf".
    const QString suffisso = f.suffix().isEmpty() ? QString() : u'.' + f.suffix();
    const QString base = scelto.chopped(suffisso.size());
    return base + u" ("_s + QString::number(n) + u')' + suffisso;
}

PassiDocumento PassiStampaProgramma(QPrinter* stampante, const OpzioniStampaDocumenti& opzioni,
                                    std::shared_ptr<FileStampaRun> file)
{
    PassiDocumento p;
    // The printer is captured as a raw pointer, so it must outlive the returned steps. The shared
    // file counter lets successive calls count on together.
    p.stampa = [stampante, opzioni, file](const QString& modulo) {
        // When the store forbids output, the pass fails before touching the output file name or
        // the copy count.
        if (!docstore::UscitaDocConsentita())
            return false;
        // Renaming happens only for a printer writing a PDF into a named file with a shared
        // counter. A physical printer, or a call without a counter, prints under the name it has.
        if (file && stampante && stampante->outputFormat() == QPrinter::PdfFormat &&
            !stampante->outputFileName().isEmpty()) {
            // The first pass remembers the dialog's name, and later passes derive from it rather
            // than from the already renamed output, which would otherwise stack suffixes.
            if (file->scelto.isEmpty())
                file->scelto = stampante->outputFileName();
            // Pre-increment: the first pass uses n 1, which is the name as given, and the second
            // uses n 2.
            stampante->setOutputFileName(NomeFileStampaRun(file->scelto, ++file->stampati));
        }
        // The copy count reaches the engine through the shared layout state, not as an argument.
        statoStampaLayout().NumCopieStampa = opzioni.copie;
        return PrintLayoutDocument(modulo, false, false, true, opzioni.raggruppaArticoli,
                                   DocumentoLayoutCorrente(), OpzioniProgramma(opzioni), stampante);
    };
    return p;
}

ServiziConsegna ServiziConsegnaProgramma(const OpzioniStampaDocumenti& opzioni,
                                         const QString& fileDatiEmail, int account)
{
    ServiziConsegna s;
    // Gives an empty name when the store cannot produce one for that module kind.
    s.nomePdf = [](int modulo) {
        QString nome;
        return docstore::NomeFilePdfDocCorrente(modulo, nome).ok ? nome : QString();
    };
    s.disegnaPdf = [opzioni](const QString& modulo, const QString& pdf) {
        statoStampaLayout().PercorsoPdfStampa = pdf;
        return PrintLayoutDocument(modulo, false, true, true, opzioni.raggruppaArticoli,
                                   DocumentoLayoutCorrente(), OpzioniProgramma(opzioni));
    };
    s.chiediNome = [](const QString& proposto) { return report::ChiediNomePdf(proposto); };
    s.mostraCreato = [](const QString& file, const QString& messaggio) {
        report::statoSceltaFile().FileCreato = file;
        report::MostraFileCreato(messaggio);
    };
    // The recipient is looked up from the current document's position, year and series.
    s.destinatario = [] {
        const docstore::StatoDocumenti& st = docstore::stato();
        return docstore::EmailDestinatarioDoc(st.LetNumDoc, st.AnnoDocCorrente,
                                              docstore::SerieDoc(st.TipoDocCorrente));
    };
    s.inviaMail = [fileDatiEmail, account](const QString& a, const QString& allegati,
                                           bool mostraSalta) {
        mail::ui::ArgomentiEmail arg;
        arg.a = a;
        arg.allegati = allegati;
        arg.fileDati = fileDatiEmail;
        arg.mostraSalta = mostraSalta;
        // Example: an account of -1 becomes 0, and 5 becomes 2.
        arg.account = std::clamp(account, 0, 2);
        // The record of the document the recipient was read from, for the letter models.
        const docstore::StatoDocumenti& st = docstore::stato();
        archive::StatoArchivi& archivi = archive::statoArchivi();
        // Purchase document types look up the supplier archive; every other type looks up the
        // customer archive.
        archive::RecArchivio* arc = docstore::DocAcquisto(st.TipoDocCorrente)
                                        ? archivi.ArchFornitori.get()
                                        : archivi.ArchClienti.get();
        // With no archive, or no record for the header's code, the archive and element stay at
        // their defaults and the dialog opens without a record.
        if (archive::ELEM* e =
                arc ? archive::CercaElementoCodice(arc->PE, st.RecKey.NOMECLIFATT) : nullptr) {
            arg.archivio = arc;
            arg.elemento = e;
        }
        return mail::ui::ApriPostaElettronica(arg);
    };
    return s;
}

}  // namespace docprint::ui
