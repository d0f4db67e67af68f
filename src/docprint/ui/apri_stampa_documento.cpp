// The printing dialog's entry routine and its services over the program's data.

#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/ui/entry_point.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/lista_conti.h"
#include "cashbook/registrazioni_documento.h"
#include "docprint/file_layout.h"
#include "docprint/ui/form_fatt_st.h"
#include "docprint/ui/form_mod_pdp.h"
#include "docstore/archivio_doc.h"
#include "docstore/campi_doc.h"
#include "docstore/file_documento.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "shell/accessi.h"

#include <QApplication>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace docprint::ui {

namespace {

docstore::ArchivioDoc archivio(int tipo, int anno, int serie)
{
    docstore::ArchivioDoc a;
    a.tipo = tipo;
    a.anno = anno;
    a.serie = serie;
    a.archivio = docstore::NumArchivioDoc(tipo);
    a.cartella = base::cartelle().CartellaParametri;
    return a;
}

// Values kept while the program runs.
struct Ricordati {
    bool raggruppaSempre = false;
    bool nonPeso = false;
    std::array<int, 7> formato{};
    int indiceScadenzario = 0;
};

Ricordati& ricordati()
{
    static Ricordati r;
    return r;
}

}  // namespace

void ImpostaServiziStampa(ContestoStampa& c)
{
    const base::Impostazioni& imp = base::impostazioni();
    c.anno = docstore::stato().AnnoDocCorrente;
    c.serie = docstore::SerieDoc(c.tipo);
    c.serieDefault = docstore::SerieDefaultDoc(c.tipo);
    c.nomiSerie.clear();
    for (int i = 0; i < docstore::NumSerieDoc(c.tipo); ++i)
        c.nomiSerie << docstore::NomeSerie(c.tipo, i);
    c.dataLavoro = base::DataInTesto(base::statoDate().GiornoLavoro, base::statoDate().MeseLavoro,
                                     base::statoDate().AnnoLavoro);
    c.pecAttiva = imp.OpzioneSys171;
    c.portale = imp.OpzioneSys192;
    c.conti = cashbook::VociContiCombo(true);
    c.lavori = lavoriStampa();
    c.registrazioniCondivise = imp.ParametriRegDoc;
    const Ricordati& r = ricordati();
    c.raggruppaSempre = r.raggruppaSempre;
    c.nonPeso = r.nonPeso;
    c.formatoEsporta = r.formato[std::size_t(std::clamp(c.tipo - 1, 0, 6))];
    c.indiceScadenzario = r.indiceScadenzario;
    docprint::CaricaParametriTipoDocumento();
    c.parametri = parametriCorrenti();

    c.nomeTipo = [](int tipo, const docstore::Rec_TestFatt2v* t) {
        return docstore::NomeTipoDoc(tipo, t ? t->TipoDocForn2 : 0);
    };
    c.ultimoDocumento = [](int tipo, int anno, int serie) {
        const docstore::ProssimoNumero p =
            docstore::LeggiProssimoNumDoc(archivio(tipo, anno, serie));
        return p.ok ? p.posizione - 1 : 0;
    };
    c.leggiTestata = [](int tipo, int anno, int serie,
                        int pos) -> std::optional<docstore::Rec_TestFatt2v> {
        const docstore::LetturaDocumento l = docstore::LeggiTestataDoc(
            archivio(tipo, anno, serie), pos, docstore::impostazioniArchivio());
        if (l.bloccato || !l.doc.esito.ok || l.doc.key.Stato != u'N' || !l.doc.stessoDocumento())
            return std::nullopt;
        docstore::stato().LetNumDoc = pos;
        docstore::stato().RecKey = l.doc.key;
        docstore::stato().Testata = l.doc.testata;
        if (!shell::AccessoDocumento())
            return std::nullopt;
        return l.doc.testata.REC;
    };
    c.nomeCliente = [](const docstore::Rec_TestFatt2v& t) { return docstore::NomeClienteDoc(t); };
    c.numeroFattura = [](const docstore::Rec_TestFatt2v& t) {
        return docstore::TestoNumFattura(t, docstore::stato().ParametriDoc.NumerazioneAlfaOk);
    };
    c.salvaParametri = [](const ParametriDocumento& p) {
        const ContestoParametri cp = contestoParametriCorrente();
        parametriCorrenti() = p;
        (void)SalvaParametriDocumento(docstore::NomeFileSysDoc(cp.tipo, cp.serie), p);
    };
    c.registri = [] {
        docstore::CaricaScadenzari();
        return docstore::statoScadenze().ListaScadenzari;
    };
    c.titoloLayout = [](const QString& file) {
        const QString percorso = base::cartelle().CartellaParametri + file;
        return QFileInfo::exists(percorso) ? ReadLayoutTitle(percorso) : QString();
    };
    c.modificaLayout = [](const QString& file) {
        QString nome = file;
        if (nome.endsWith(u".pdp"_s, Qt::CaseInsensitive))
            nome.chop(4);
        (void)EditLayoutFile(nome, u"Pdp"_s, 0, parametriCorrenti().numero[214] != 0, 0, 0);
    };
    c.descrizioneCodice = [](const QString& conto, const QString& codice) {
        const cashbook::ContoAttivoScope scope;
        cashbook::AttivaContoDaVoce(conto);
        return cashbook::DescrizioneCodiceDaFile(codice);
    };
}

void ApriStampaDocumento(int tipo, int posizione, int modo, const QString& numeri, int azione)
{
    base::ui::entryPoint([&] {
        if (!shell::AccessoModulo(shell::ModuloAccessoDocumento(tipo), false, true))
            return;
        cashbook::AggiornaParametriRegDoc();
        const docstore::ContestoDocumento salvato = docstore::SalvaContestoDoc();
        const cashbook::ContoAttivoScope contoAttivo;
        docstore::stato().TipoDocCorrente = tipo;
        ContestoStampa c;
        c.tipo = tipo;
        c.posizione = posizione;
        c.modo = modo;
        c.numeri = numeri;
        ImpostaServiziStampa(c);
        {
            TFormFattSt f(std::move(c), QApplication::activeWindow());
            if (f.contesto().modo == 4)
                (void)f.EseguiAzione(int(AzioneStampa::Pec));
            else {
                if (f.EseguiAzione(azione))
                    f.exec();
                ContestoStampa valori;
                f.registraValori(valori);
                Ricordati& r = ricordati();
                r.raggruppaSempre = valori.raggruppaSempre;
                r.nonPeso = valori.nonPeso;
                r.formato[std::size_t(std::clamp(tipo - 1, 0, 6))] = valori.formatoEsporta;
                r.indiceScadenzario = valori.indiceScadenzario;
                if (valori.registrazioniCondivise != base::impostazioni().ParametriRegDoc &&
                    !valori.registrazioniCondivise.isEmpty())
                    base::impostazioni().ParametriRegDoc = valori.registrazioniCondivise;
            }
        }
        (void)docstore::RipristinaContestoDoc(salvato);
    });
}

}  // namespace docprint::ui
