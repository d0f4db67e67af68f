/*
 * Gathers what an EURITMO export of the current document needs from the program's shared state.
 * DocumentoEdiCorrente takes the document out of stato(). ParametriEdiCorrenti combines
 * statoEdi(), the three mapping settings, the system settings and the totals' parameters. It also
 * hands over lookups of the article and customer archives as callbacks that read the archives only
 * when called. SalvaParametriEDI writes the sender file, puts the mappings in memory and writes
 * them to the shared settings.
 */
#include "docstore/edi_corrente.h"

#include "archive/archivio.h"
#include "archive/campi.h"
#include "base/impostazioni.h"
#include "base/impostazioni_condivise.h"
#include "base/percorsi_condivisi.h"
#include "docstore/campi_doc.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "docstore/totali_doc.h"
#include "platform/state_reset.h"

using namespace Qt::StringLiterals;

namespace docstore {

StatoEdi& statoEdi()
{
    // The reset hook is set up on the first call and puts the state back to a default StatoEdi
    // whenever the program's state is reset.
    static const platform::StateReset reset{[] { statoEdi() = {}; }};
    static StatoEdi s;
    return s;
}

DocumentoEdi DocumentoEdiCorrente()
{
    const StatoDocumenti& s = stato();
    DocumentoEdi d;
    d.testata = s.Testata.REC;
    d.righe = s.Righe;
    d.tipo = s.TipoDocCorrente;
    d.anno = s.AnnoDocCorrente;
    // The series is derived from the current document type, not taken from the header.
    d.serie = SerieDoc(s.TipoDocCorrente);
    return d;
}

// Only the rereading matters here; the result telling whether the shared file was readable is
// dropped.
void CaricaCorrispondenzeEdi()
{
    (void)RileggiMulti();
}

ParametriEdi ParametriEdiCorrenti(const MittenteEdi& mittente)
{
    const StatoEdi& e = statoEdi();
    const StatoDocumenti& s = stato();
    const base::Impostazioni& i = base::impostazioni();
    const ParametriTotali t = ParametriTotaliCorrenti();
    ParametriEdi p;
    p.mittente = mittente;
    // One mapping per message kind, indexes 0 to 2.
    for (int k = 0; k < 3; ++k)
        p.corrispondenze[std::size_t(k)] = CorrispondenzaEdi(k);
    p.CodiceFornitoreEDI = e.CodiceFornitoreEDI;
    p.FilconadUnico = e.FilconadUnico;
    p.FilconadEstensioneTxt = e.FilconadEstensioneTxt;
    p.PiuCodiciFornitore = e.PiuCodiciFornitore;
    p.TipoTracciatoFilconad = e.TipoTracciatoFilconad;
    p.CodiceFornitoreGdo = e.CodiceFornitoreGdo;
    p.CartellaFileEdi = base::CartellaFileEdi();
    p.PrefissoPdf = i.PrefissoPdf;
    p.suffissoFile = e.suffissoFile;
    p.NumerazioneAlfaOk = s.ParametriDoc.NumerazioneAlfaOk;
    p.PrezziIvaInclusa = t.PrezziIvaInclusa;
    p.ArrotPrezziDoc = t.ArrotPrezziDoc;
    p.TroncaDecimaliOk = t.TroncaDecimaliOk;
    p.TipoArrImporti = t.TipoArrImporti;
    p.OmaggiOk = t.OmaggiOk;
    p.ScontiTestataOk = t.ScontiTestataOk;
    p.conai = ConaiPerPesoOk(s.ParametriDoc.GestioneConai);
    p.nomiSpese = NomiSpeseTipo(s.TipoDocCorrente, s.ParametriDoc);
    // The lookup runs when a writer calls it, so it sees the articles archive as it is then. No
    // archive or no article for the row gives an empty ArticoloEdi.
    p.articolo = [](const ARTC& r) {
        ArticoloEdi a;
        const archive::RecArchivio* arc = archive::statoArchivi().ArchArticoli.get();
        const archive::ELEM* e = arc ? ArticoloDiRiga(r) : nullptr;
        if (!e)
            return a;
        a.campo2 = archive::TestoCampoNumRec(arc, e->STR_ELEM, 2);
        a.campo14 = archive::TestoCampoNumRec(arc, e->STR_ELEM, 14);
        a.campo42 = archive::TestoCampoNumRec(arc, e->STR_ELEM, 42);
        a.campo56 = archive::TestoCampoNumRec(arc, e->STR_ELEM, 56);
        a.campo63 = archive::TestoCampoNumRec(arc, e->STR_ELEM, 63);
        return a;
    };
    p.clientePuntoVendita = [](const QString& codice) -> std::optional<ClientePuntoVendita> {
        const archive::RecArchivio* arc = archive::statoArchivi().ArchClienti.get();
        // Customers are matched on field 56, with both sides trimmed and compared without case.
        // The first match wins and its fields 56, 1 to 6 and 50 are returned in that order; the
        // circular list is walked once.
        for (const archive::ELEM* e = arc ? arc->PE : nullptr; e; e = e->Psucc) {
            if (archive::TestoCampoNumRec(arc, e->STR_ELEM, 56)
                    .trimmed()
                    .compare(codice.trimmed(), Qt::CaseInsensitive) == 0) {
                ClientePuntoVendita c;
                const int campi[] = {56, 1, 2, 3, 4, 5, 6, 50};
                for (std::size_t k = 0; k < c.size(); ++k)
                    c[k] = archive::TestoCampoNumRec(arc, e->STR_ELEM, campi[k]);
                return c;
            }
            if (e->Psucc == arc->PE)
                break;
        }
        return std::nullopt;
    };
    // The option is read now and captured by value, so later changes to it do not reach these
    // parameters.
    const bool natura = s.impostazioni.opzioneNaturaIva;
    p.descrizioneIva = [natura](double iva) { return DescrCodiceIva(iva, natura); };
    return p;
}

platform::Result SalvaParametriEDI(const MittenteEdi& m)
{
    // The mapping is taken and kept even when the sender's file cannot be written.
    const platform::Result r = SalvaMittenteEdi(FileMittenteEDI(), m);
    // Reading first picks up the other workstations' settings in the shared file before this one
    // writes it back.
    const LetturaMulti letta = RileggiMulti();
    for (int k = 0; k < 3; ++k)
        ImpostaCorrispondenzaEdi(k, CorrispondenzaDaGriglia(m.griglie[std::size_t(k)]));
    // A shared file that is there but does not read is left as it is: writing would put the
    // other workstations' settings back to the values this one holds.
    if (letta == LetturaMulti::NonLeggibile || !base::ScriviMulti())
        return platform::Result::failure(u"aruMulti.dat"_s, base::PercorsoMulti());
    // Reached only when the shared file was both read and written; the sender file's own result,
    // failure included, is then returned.
    return r;
}

}  // namespace docstore
