// A range of 1,000 invoices printed to PDF (one file each) and posted to the stock, the due
// dates and the cash book, as the printing dialog's jobs run them.

#include "archive/archivio.h"
#include "archive/campi.h"
#include "archive/elementi.h"
#include "base/cartelle.h"
#include "base/multiutente.h"
#include "base/presenter.h"
#include "cashbook/progressivi.h"
#include "docprint/consegna_documenti.h"
#include "docprint/file_layout.h"
#include "docprint/stampa_documenti.h"
#include "docprint/ui/consegna_documenti.h"
#include "docprint/ui/stampa_layout.h"
#include "docstore/archivio_doc.h"
#include "docstore/scarico_magazzino.h"
#include "docstore/stato_documenti.h"
#include "main_offscreen.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace docprint;

namespace {

constexpr int Documenti = 1000;
constexpr int Articoli = 200;

struct Fixture {
    QTemporaryDir dir;
    base::RecordingPresenter presenter;
    archive::RecArchivio* arc = nullptr;
    docstore::ArticoliMag articoli;
    int lunghezza = 0;

    Fixture()
    {
        platform::resetAllState();
        base::setPresenter(&presenter);
        base::statoMultiutente().wait = [](double) {};
        const QString root = dir.path() + u"/"_s;
        for (const char* sub : {"Conti", "PrimaNota", "Param", "Scambio", "Tmp", "Scadenze", "Mag"})
            QDir().mkpath(root + QString::fromLatin1(sub));
        base::Cartelle& c = base::cartelle();
        c.CartellaBase = root;
        c.CartellaDatiSys = root;
        c.CartellaContiPN = root + u"Conti/"_s;
        c.CartellaPrimaNota = root + u"PrimaNota/"_s;
        c.CartellaParametri = root + u"Param/"_s;
        c.CartellaScambio = root + u"Scambio/"_s;
        c.CartellaTmp = root + u"Tmp/"_s;
        c.CartellaScadenze = root + u"Scadenze/"_s;
        c.CartellaMagazzino = root + u"Mag/"_s;
        QByteArray conti;
        for (int i = 1; i <= 6; ++i)
            conti += "CS00" + QByteArray::number(i) + "\r\nConto " + QByteArray::number(i) + "\r\n";
        if (!platform::writeWholeFile(c.CartellaContiPN + u"Conti.Dat"_s, conti).ok)
            std::abort();
        cashbook::LoadNumProgrPNota(true);

        auto l = std::make_unique<LayoutPdp>();
        ClearLayout(*l);
        l->LarghezzaFoglio = 210;
        l->AltezzaFoglio = 297;
        l->YInizioDettaglio = 60;
        l->YFineDettaglio = 263;
        l->PassoRighe = 5;
        l->ParDettaglio[0].Cart1 = u"Arial"_s;
        l->ParDettaglio[0].Size1 = 8;
        l->ParDettaglio[0].x1 = 10;
        l->ParDettaglio[0].Lung1 = 25;
        l->ParDettaglio[1] = l->ParDettaglio[0];
        l->ParDettaglio[1].x1 = 37;
        l->ParDettaglio[1].Lung1 = 90;
        if (!platform::writeWholeFile(c.CartellaParametri + u"Fattura.Pdp"_s, ScriviLayout(*l)).ok)
            std::abort();

        // The articles the rows move, kept in memory as the store's tests keep them.
        archive::statoArchivi().ArchArticoli =
            archive::CreaDescrittoreArchivio(archive::AArticoli78, u"ARTICOLI"_s);
        arc = archive::statoArchivi().ArchArticoli.get();
        arc->NUMARCH = 3;
        archive::AzzeraTabellaCampi(arc->DatiCampi);
        const int campi[][3] = {{1, 10, 0}, {3, 20, 0}, {22, 12, 1}, {27, 10, 1}, {28, 12, 1}};
        int pos = 0;
        int inizio = 1;
        for (const auto& cm : campi) {
            archive::INF_CAMPI& f = arc->DatiCampi[std::size_t(++pos)];
            f.NomeCampo = u"Campo "_s + QString::number(cm[0]);
            f.InizioCampo = inizio;
            f.LunghCampo = cm[1];
            f.NUMOK = cm[2];
            f.ARRNM = cm[2] ? 12 : 0;
            arc->DAT.CorrCampiDef3[std::size_t(cm[0])] = pos;
            inizio += cm[1];
        }
        arc->Arita = pos;
        lunghezza = inizio - 1;
        archive::ELEM* ultimo = nullptr;
        for (int i = 0; i < Articoli; ++i) {
            archive::ELEM* e = archive::newElement(*arc);
            e->STR_ELEM.s = QByteArray(lunghezza, ' ');
            archive::ScriviCampoNum(e->STR_ELEM, u"ART"_s + QString::number(i), arc, 1);
            archive::ScriviCampoNum(e->STR_ELEM, u"1000"_s, arc, 22);
            archive::linkAfter(*arc, ultimo, e);
            ultimo = e;
        }
        articoli.arc = arc;
        articoli.apri = [] { return true; };
        articoli.chiudi = [] {};
        articoli.salva = [](archive::ELEM* e, const archive::REC_254& t) {
            e->STR_ELEM = t;
            return platform::Result::success();
        };

        docstore::StatoDocumenti& s = docstore::stato();
        s.TipoDocCorrente = 1;
        s.AnnoDocCorrente = 2024;
        const docstore::ArchivioDoc a = docstore::ArchivioCorrente();
        docstore::ImpostazioniArchivio imp;
        for (int n = 1; n <= Documenti; ++n) {
            docstore::FileRec_TestFatt2v testata;
            docstore::Rec_TestFatt2v& t = testata.REC;
            t.NUM_FATT = n;
            t.ALFN_FATT2 = QString::number(n);
            t.NOMECLIFATT = 1 + n % 300;
            t.DGG = std::uint16_t(1 + n % 28);
            t.DMM = std::uint16_t(1 + n % 12);
            t.DAA = 2024;
            t.DestFattNom1 = u"Cliente "_s + QString::number(n % 300);
            t.NomeDoc = u"Fattura"_s;
            t.TOT_FATTURA = 122 + n;
            t.TOT_IMPOSTA = 22;
            t.sScadDoc = u"1|30/06/2024|"_s + QString::number(122 + n) + u'|';
            docstore::RecKeyDoc key = docstore::AzzeraRecKey();
            key.NOMECLIFATT = t.NOMECLIFATT;
            docstore::RigheDoc righe;
            for (int i = 0; i < 5; ++i) {
                docstore::ARTC r;
                r.REC.CodArt = u"ART"_s + QString::number((n * 7 + i) % Articoli);
                r.REC.DSCR = u"Articolo "_s + r.REC.CodArt;
                r.REC.QTA1 = 1 + i;
                r.REC.PRZ = 10;
                r.REC.IVA3 = 22;
                righe.push_back(r);
            }
            if (!docstore::SalvaDocumento(a, n, testata, key, righe, docstore::ParteDoc::Tutto,
                                          true, imp)
                     .esito.ok)
                std::abort();
        }
    }
    ~Fixture() { base::setPresenter(nullptr); }
};

void BM_StampaContabilizzaMilleFatture(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<Fixture>();
        state.ResumeTiming();

        OpzioniPdf pdf;
        pdf.filtri.unSoloDocumento = false;
        pdf.filtri.da = 1;
        pdf.filtri.a = Documenti;
        pdf.filtri.ultimoEsistente = Documenti;
        pdf.scelta.nomi = {u"Fattura"_s, u"Fattura"_s, u"Fattura"_s,
                           u"Fattura"_s, u"Fattura"_s, u"Fattura"_s};
        pdf.cartella = base::cartelle().CartellaScambio;
        pdf.segno = 2;
        ServiziConsegna servizi = ui::ServiziConsegnaProgramma(OpzioniStampaDocumenti{}, {}, 0);
        servizi.accesso = [] { return true; };
        servizi.confermaInvio = [] { return true; };
        servizi.nomePdf = [](int) {
            return u"Fattura_"_s + QString::number(docstore::stato().LetNumDoc);
        };
        const EsitoPdf e = CreaPdfIntervallo(pdf, servizi);
        if (int(e.pdf.size()) != Documenti)
            state.SkipWithError("PDF mancanti");

        OpzioniLavoroStampa o;
        o.filtri = pdf.filtri;
        o.aggiorna = true;
        o.nonStampare = true;
        o.pausaSecondi = 0;
        o.agg.magazzino = true;
        o.agg.primaNota = true;
        o.agg.scadenzario = true;
        o.agg.senzaConferma = true;
        o.passi.accesso = [] { return true; };
        docstore::ArticoliMag articoli = f->articoli;
        o.passi.magazzino = [&articoli](bool) {
            docstore::StatoDocumenti& s = docstore::stato();
            docstore::ContestoScarico c;
            c.nome = s.Testata.REC.DestFattNom1;
            c.numero = s.Testata.REC.ALFN_FATT2;
            c.giorno = s.Testata.REC.DGG;
            c.mese = s.Testata.REC.DMM;
            c.anno = s.Testata.REC.DAA;
            return docstore::ScaricaMagazzinoDoc(s.Righe, c, 4, articoli);
        };
        o.passi.fileAccodati = [](const AggiornamentiDoc& a) {
            return a.magazzino ? QStringList{docstore::NomeFileMovMag(2024, true),
                                             docstore::NomeFileMovMag(2024, false)}
                               : QStringList{};
        };
        const EsitoStampaDocumenti r = StampaAggiornaDocumenti(o);
        if (r.contabilizzati != Documenti || r.conErrori != 0)
            state.SkipWithError("contabilizzazione incompleta");

        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StampaContabilizzaMilleFatture)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

VVO_BENCHMARK_MAIN_OFFSCREEN()
