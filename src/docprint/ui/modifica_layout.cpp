// The layout editor's entry routines: one opening on a layout file, and the auxiliary list
// the layout list saves afterwards.

#include "archive/archivio.h"
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/ui/entry_point.h"
#include "cashbook/servizi_cassa.h"
#include "docprint/editor_layout.h"
#include "docprint/file_layout.h"
#include "docprint/parametri_documento.h"
#include "docprint/print_layout.h"
#include "docprint/servizi_documento.h"
#include "docprint/ui/form_mod_pdp.h"
#include "docprint/ui/stampa_layout.h"
#include "docprint/valori_layout.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "platform/paths.h"

#include <QApplication>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace docprint::ui {

namespace {

// One opening of the editor on the layout nome; false without the archives.
bool modifica(const QString& nome, const QString& estensione, int tipo, bool mantieniNomi, double x,
              double y)
{
    StatoEditorLayout& st = statoEditorLayout();
    st.tipoModifica = tipo;
    st.salvato = false;
    st.apriGemello = false;
    docstore::StatoDocumenti& doc = docstore::stato();
    const ServiziDocumento& servizi = serviziDocumento();
    // The editor publishes the tags' names over an empty containers table.
    const ArrotondamentiVuoti arrotondamenti{base::impostazioni().TipoArrQuantita, 12, 12};
    BuildEmptiesTags(TagCHCorrenti(), QString(), arrotondamenti, servizi);
    (void)ScriviTabellaKey(base::PercorsoServer(u"Key_PdP.tab"_s), TagCHCorrenti());

    const auto& disponibile = cashbook::serviziCassa().ArchivioDisponibile;
    if (!disponibile || !disponibile(archive::AArtCliFor7))
        return false;
    const int tipoPrima = doc.TipoDocCorrente;
    if (tipo != 0)
        doc.TipoDocCorrente = 1;
    st.vendita = docstore::DocVendita(doc.TipoDocCorrente);
    const archive::StatoArchivi& archivi = archive::statoArchivi();
    const archive::RecArchivio* controparte =
        st.vendita ? archivi.ArchClienti.get() : archivi.ArchFornitori.get();
    if (servizi.CaricaNomiSpese)
        servizi.CaricaNomiSpese();

    // The parameters folder is kept relative to the data folder (".Archivi").
    const PercorsiEditor percorsi = PercorsiLayoutEditor(
        base::ConBarraFinale(base::CartellaODati(base::cartelle().CartellaParametri)), nome,
        estensione);
    st.fileLayout = percorsi.layout;
    st.fileLayoutPdf = percorsi.gemelloPdf;
    st.estensione = estensione;
    const int serie = docstore::SalvaContestoDoc().serie;
    st.fileParametri = docstore::NomeFileSysDoc(doc.TipoDocCorrente, serie);

    LayoutPdp layout;
    const LetturaLayout lettura = LeggiLayoutDaModificare(st.fileLayout, layout);
    // A file that is there and could not be read, or is no layout, is never shown empty: a
    // confirm would write the emptiness over it. A missing one is a new layout.
    if (lettura == LetturaLayout::NonLetta || lettura == LetturaLayout::Errata) {
        doc.TipoDocCorrente = tipoPrima;
        return true;
    }
    ParametriDocumento parametri =
        LeggiParametriDocumento(st.fileParametri, contestoParametriCorrente());
    ContestoValori c;
    c.TipoDocCorrente = doc.TipoDocCorrente;
    c.serie = serie;
    c.Testata = &doc.Testata.REC;
    c.righe = &doc.Righe;
    c.layout = &layout;
    c.parametri = &parametri.doc;
    c.servizi = &servizi;
    ImpostaArrotondamentiValori(c, ArrotondamentiProgramma());
    RiempiListeAusiliarie(c, st);

    TFormModPdP editor(layout, c, controparte, archivi.ArchArticoli.get(),
                       QApplication::activeWindow());
    // The file's own name, whatever the case it was asked in.
    const QString nomeBase =
        QFileInfo(platform::findExistingPath(st.fileLayout)).completeBaseName();
    editor.setWindowTitle(base::AggiungiPrefissoTitolo(u"Modifica File Parametri "_s + nomeBase));
    editor.impostaNomeFile(nomeBase);
    editor.impostaGemelloPdf(st.fileLayoutPdf != st.fileLayout &&
                             platform::existsNoCase(st.fileLayoutPdf));
    editor.impostaDimensioneMax(st.VisualizzaDimensioneDati);
    editor.RiempiEditorLayout();
    editor.AggiornaComandiGriglia(0, 0, 0);
    editor.pagine()->setCurrentIndex(0);
    if (x > 0 && y > 0)
        editor.TrovaVoceNelPunto(x, y);
    editor.exec();
    st.VisualizzaDimensioneDati = editor.dimensioneMax();

    // A file read only in part is written back only when the user says so.
    if (st.salvato && lettura == LetturaLayout::InParte &&
        !base::Domanda(u"Il file "_s + st.fileLayout +
                       u" è stato letto solo in parte: sostituirlo con i dati dell'editor"_s))
        st.salvato = false;
    if (st.salvato) {
        const bool letti = editor.SalvaControlli();
        base::SegnalaDatiErrati(!letti, st.fileLayout);
        (void)WriteLayoutFile(st.fileLayout, layout);
        if (tipo == 0) {
            if (!mantieniNomi) {
                for (std::size_t r = 0; r < layout.NomiDatiAgg.size(); ++r)
                    parametri.doc.NomiDatiAggDoc[r] = layout.NomiDatiAgg[r];
            }
            (void)SalvaParametriDocumento(st.fileParametri, parametri);
        }
    }
    doc.TipoDocCorrente = tipoPrima;
    return true;
}

}  // namespace

bool EditLayoutFile(const QString& nome, const QString& estensione, int tipo, bool mantieniNomi,
                    double x, double y)
{
    return base::ui::entryPoint(
        [&] {
            StatoEditorLayout& st = statoEditorLayout();
            QString corrente = nome;
            bool salvato = false;
            while (modifica(corrente, estensione, tipo, mantieniNomi, x, y)) {
                salvato = salvato || st.salvato;
                if (!st.apriGemello)
                    break;
                // The twin is found in any case; its point is not this layout's.
                corrente =
                    QFileInfo(platform::findExistingPath(st.fileLayoutPdf)).completeBaseName();
                x = y = 0;
            }
            return salvato;
        },
        false);
}

void SalvaComboAusiliarioEditor()
{
    const StatoEditorLayout& st = statoEditorLayout();
    (void)SalvaComboAusiliario(base::PercorsoDati(u"ComboBox1_Aus.txt"_s), st.primoAusiliario,
                               st.secondoAusiliario);
}

}  // namespace docprint::ui
