#include "docprint/consegna_documenti.h"

#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "docprint/print_layout.h"
#include "docstore/archivio_doc.h"
#include "docstore/campi_doc.h"
#include "docstore/stato_documenti.h"
#include "platform/heap_keep.h"
#include "platform/paths.h"
#include "platform/sync_batch.h"
#include "shell/accessi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

using namespace Qt::StringLiterals;

namespace docprint {

namespace {

bool documentoDaConsegnare(const FiltriDocumenti& f, const ServiziConsegna& s, int n,
                           bool aggiornaListino)
{
    if (!(s.apri ? s.apri(n) : ApriDocumentoStampa(n, aggiornaListino)))
        return false;
    const docstore::Rec_TestFatt2v& t = docstore::stato().Testata.REC;
    const bool accesso = s.accesso ? s.accesso() : shell::AccessoDocumento();
    return DocumentoNelPeriodo(f, t) && accesso && t.NOMECLIFATT > 0;
}

bool confermato(const ServiziConsegna& s)
{
    return s.confermaInvio ? s.confermaInvio() : base::ConfermaInvioMail();
}

}  // namespace

EsitoPdf CreaPdfDocumenti(const OpzioniPdf& o, const ServiziConsegna& s, int primo, int ultimo)
{
    EsitoPdf esito;
    std::vector<int> daSegnare;
    bool ultimoCreato = false;
    // Every document of the run is drawn through the same layout, and each PDF frees buffers
    // of megabytes the next one needs again.
    const MemoriaLayoutRun memoriaLayout;
    const platform::HeapKeep memoria;
    // The folder as it is on disk, whatever the case of the setting: found once for the run.
    const QString cartellaPdf =
        o.tipo == TipoPdf::Chiedi ? QString() : platform::findExistingPath(o.cartella);
    {
        // The files of the run are made durable together; a document is marked, and a file
        // reported, only once every PDF of the run is on disk.
        platform::SyncBatch batch;
        for (int n = primo; n <= ultimo; ++n) {
            if (!NumeroInLista(o.filtri, n))
                continue;
            // Counted as already asked: a PDF is no mail, and the confirmation answers with
            // the automatic yes alone.
            base::statoRoutineVarie().MailConfermataOk = true;
            if (!documentoDaConsegnare(o.filtri, s, n, o.aggiornaListino))
                continue;
            const docstore::Rec_TestFatt2v& t = docstore::stato().Testata.REC;
            const QString nome = s.nomePdf ? s.nomePdf(o.moduloNome) : QString();
            if (base::StringaVuota(nome))
                continue;
            QString percorso;
            if (o.tipo == TipoPdf::Chiedi) {
                // The dialog cleans the name and adds the extension.
                percorso = s.chiediNome ? s.chiediNome(nome) : QString();
                if (percorso.isEmpty()) {
                    esito.annullato = true;
                    break;
                }
            } else {
                // The name comes from the document's data: never a path of its own.
                percorso =
                    base::UnisciPercorso(cartellaPdf, base::NomeFileDaPercorso(nome) + u".pdf"_s);
            }
            // A new installation has no PDF folders yet.
            const QString cartella = QFileInfo(percorso).absolutePath();
            if (!QDir().mkpath(cartella)) {
                base::MostraErrore(u"Impossibile creare la cartella "_s + cartella);
                ++esito.falliti;
                continue;
            }
            // An old PDF of the same name must never pass for this run's.
            if (QFile::exists(percorso) && !QFile::remove(percorso)) {
                ++esito.falliti;
                continue;
            }
            const QString modulo = NomeModuloDocumento(o.scelta, t, o.modulo, false, true);
            if (!s.disegnaPdf || !s.disegnaPdf(modulo, percorso) || !QFile::exists(percorso)) {
                ++esito.falliti;
                continue;
            }
            esito.pdf[n] = percorso;
            esito.ultimoPdf = percorso;
            ultimoCreato = n == ultimo;
            if (o.segno > 0 && confermato(s))
                daSegnare.push_back(n);
        }
        if (const platform::Result r = batch.flush(); !r.ok) {
            base::MostraErrore(u"I file PDF non sono stati salvati: "_s + r.message + u" ("_s +
                               r.location + u')');
            esito.falliti += int(esito.pdf.size());
            esito.pdf.clear();
            esito.ultimoPdf.clear();
            return esito;
        }
    }
    if (!daSegnare.empty()) {
        // A mark lost with the power only proposes the document again.
        platform::SyncBatch batch;
        docstore::StatoDocumenti& st = docstore::stato();
        for (const int n : daSegnare) {
            st.LetNumDoc = n;
            if (docstore::LeggiTestataDoc() &&
                docstore::SegnaStampato(st.Testata.REC, st.TipoDocCorrente, o.segno))
                (void)docstore::SalvaTestataDoc();
        }
        (void)batch.flush();
    }
    if (o.tipo == TipoPdf::Chiedi && s.mostraCreato && !esito.ultimoPdf.isEmpty()) {
        if (o.filtri.unSoloDocumento)
            s.mostraCreato(esito.ultimoPdf, u"File "_s + esito.ultimoPdf + u" creato"_s);
        else if (ultimoCreato)
            s.mostraCreato(esito.ultimoPdf, u"Creati "_s + QString::number(ultimo - primo + 1) +
                                                u" file in "_s +
                                                QFileInfo(esito.ultimoPdf).absolutePath());
    }
    return esito;
}

EsitoPdf CreaPdfIntervallo(const OpzioniPdf& o, const ServiziConsegna& s)
{
    int primo = 0;
    int ultimo = 0;
    if (IntervalloDocumenti(o.filtri, primo, ultimo))
        return {};
    return CreaPdfDocumenti(o, s, primo, ultimo);
}

EsitoEmail InviaEmailDocumenti(const OpzioniPdf& o, const std::array<bool, 6>& extra,
                               const ServiziConsegna& s)
{
    EsitoEmail esito;
    int primo = 0;
    int ultimo = 0;
    if (IntervalloDocumenti(o.filtri, primo, ultimo))
        return esito;
    OpzioniPdf base = o;
    base.tipo = TipoPdf::Allegato;
    base.segno = 0;
    base.modulo = 0;
    base.moduloNome = 0;
    const EsitoPdf principali = CreaPdfDocumenti(base, s, primo, ultimo);
    std::array<EsitoPdf, 6> aggiunti;
    for (int k = 1; k <= 6; ++k) {
        if (!extra[std::size_t(k - 1)])
            continue;
        OpzioniPdf ok = base;
        ok.aggiornaListino = false;
        ok.modulo = k;
        ok.moduloNome = k;
        aggiunti[std::size_t(k - 1)] = CreaPdfDocumenti(ok, s, primo, ultimo);
    }
    for (int i = primo; i <= ultimo; ++i) {
        // The same filters as the PDF loop, and each document's own files by its position.
        if (!NumeroInLista(o.filtri, i))
            continue;
        const auto trovato = principali.pdf.find(i);
        if (trovato == principali.pdf.end())
            continue;
        if (!documentoDaConsegnare(o.filtri, s, i, false))
            continue;
        // The mail dialog's "Invia" clears it, so only a mail really handed over is asked about.
        base::statoRoutineVarie().MailConfermataOk = true;
        QString allegati = trovato->second;
        for (int k = 1; k <= 6; ++k) {
            if (!extra[std::size_t(k - 1)])
                continue;
            const auto& mappa = aggiunti[std::size_t(k - 1)].pdf;
            if (const auto a = mappa.find(i); a != mappa.end())
                allegati += u'|' + a->second;
        }
        const QString a = s.destinatario ? s.destinatario() : QString();
        if (!s.inviaMail || !s.inviaMail(a, allegati, i < ultimo)) {
            esito.interrotto = true;
            break;
        }
        ++esito.inviate;
        esito.mail.emplace_back(a, allegati);
        docstore::Rec_TestFatt2v& t = docstore::stato().Testata.REC;
        if (confermato(s) && docstore::SegnaStampato(t, docstore::stato().TipoDocCorrente, 3))
            (void)docstore::SalvaTestataDoc();
    }
    return esito;
}

bool InviaDocumentoPec(bool portale, const std::function<bool()>& trasmetti)
{
    docstore::StatoDocumenti& st = docstore::stato();
    docstore::Rec_TestFatt2v& t = st.Testata.REC;
    if (t.StampatoDoc3 & 8) {
        const QString numero =
            t.ALFN_FATT2.trimmed().isEmpty() ? QString::number(t.NUM_FATT) : t.ALFN_FATT2.trimmed();
        const QString domanda =
            u"Il documento N. "_s + numero + u" di "_s + docstore::NomeClienteDoc(t) +
            (portale ? u" risulta già contrassegnato. Lo contrassegno di nuovo"_s
                     : u" risulta già inviato. Lo invio di nuovo"_s);
        if (!base::Domanda(domanda))
            return false;
    }
    if (!portale && (!trasmetti || !trasmetti()))
        return false;
    if (docstore::SegnaStampato(t, st.TipoDocCorrente, 4))
        (void)docstore::SalvaTestataDoc();
    return true;
}

int InviaPecDocumenti(const FiltriDocumenti& f, const ServiziConsegna& s)
{
    int primo = 0;
    int ultimo = 0;
    if (IntervalloDocumenti(f, primo, ultimo))
        return 0;
    int inviati = 0;
    for (int n = primo; n <= ultimo; ++n) {
        if (!NumeroInLista(f, n))
            continue;
        docstore::stato().LetNumDoc = n;
        if (!docstore::LeggiTestataDoc())
            continue;
        const bool accesso = s.accesso ? s.accesso() : shell::AccessoDocumento();
        // The sending marks the document itself, once its transport confirmed it.
        if (accesso && s.inviaPec && s.inviaPec())
            ++inviati;
    }
    return inviati;
}

}  // namespace docprint
