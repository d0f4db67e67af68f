/*
 * Binds the system-settings dialog's controls to settings fields, loads the stored values for the
 * dialog, writes the edited values back, and supplies the dialog's page tree, search index and
 * heading-file helpers. kLegami pairs each control name with a ValoriDatSys member and, where one
 * exists, a settings field. ValoriDaImpostazioni and ControlliInImpostazioni copy through that
 * table in opposite directions, then handle by hand the values that need conversion, clamping or
 * side effects. EseguiDatiSistema drives the sequence: access check, PreparaDatiSistema rereads
 * the files, the caller's window edits the values, then either ControlliInImpostazioni with
 * ConfermaDatiSistema stores them or AnnullaDatiSistema reads the files back.
 */
#include "shell/dati_sistema.h"

#include "base/avvio.h"
#include "base/cartelle.h"
#include "base/file_parametri.h"
#include "base/impostazioni.h"
#include "base/impostazioni_condivise.h"
#include "base/impostazioni_sistema.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/tabella_parametri.h"
#include "base/testo.h"
#include "base/ultima.h"
#include "platform/paths.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "shell/accessi.h"
#include "shell/avvio_programma.h"
#include "shell/note.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

// Module number passed to AccessoModulo before the dialog opens.
constexpr int kModuloDatiSistema = 17;

int massimoPostazioni()
{
    // A MaxUtenti of 0 or less still allows workstation 1, so the qBound calls never get an upper
    // bound below their lower bound. For example, MaxUtenti 0 with NumPostazione 5 gives 1.
    return qMax(1, base::statoMultiutente().MaxUtenti);
}

// The reserved lines of "brvSys.dat" the dialog's OK resets.
constexpr int rigaTestoAzzerata = 338;
constexpr int rigaNumeroAzzerata = 370;

}  // namespace

ServiziDatiSistema& serviziDatiSistema()
{
    // The reset hook is created on the first call, before s. It clears every routine by assigning
    // a default-constructed value.
    static const platform::StateReset reset{[] { serviziDatiSistema() = {}; }};
    static ServiziDatiSistema s;
    return s;
}

namespace {

using V = ValoriDatSys;
using S = base::Impostazioni;
using U = base::Ultima;
using base::campo;
using base::membro;

// A base::Valore naming member M of base::impostazioni(), for the binding table; ult below does
// the same for base::ultima().
template <auto M>
constexpr base::Valore imp()
{
    return campo<&base::impostazioni, M>();
}

template <auto M>
constexpr base::Valore ult()
{
    return campo<&base::ultima, M>();
}

// Each entry gives the control name, the ValoriDatSys member, an optional settings field and an
// optional array index. An empty control name marks a value carried through with no control. An
// empty settings field marks a value converted by hand in ValoriDaImpostazioni and
// ControlliInImpostazioni. The index picks one element of an array member, so the three backup
// folders share SalvaCartellaOk, CartellaSalvataggio and GiorniSalvataggio in the values but keep
// separate settings. The numbered group comments are the page codes of TitoloPaginaCodice.
const LegameDatSys kLegami[] = {
    // 30
    {u"RadioGroupSeparatore", membro<&V::SeparatoreMigliaia>(), imp<&S::SeparatoreMigliaia>()},
    {u"CheckBoxTronca", membro<&V::TroncaDecimaliOk>(), imp<&S::TroncaDecimaliOk>()},
    {u"CheckBoxRiportaArrot", membro<&V::RiportaArrotImpostaOk>(),
     imp<&S::RiportaArrotImpostaOk>()},
    // 31: five codes shown, all twelve kept
    {u"EditArrImportiPN", membro<&V::TipoArrImportiPN>(), imp<&S::TipoArrImportiPN>()},
    {u"EditArrMoneta2", membro<&V::TipoArrMoneta2>(), imp<&S::TipoArrMoneta2>()},
    {u"EditArrQuantita", membro<&V::TipoArrQuantita>(), imp<&S::TipoArrQuantita>()},
    {u"EditArrPercPiu", membro<&V::TipoArrPercPiu>(), imp<&S::TipoArrPercPiu>()},
    {u"EditArrPercMeno", membro<&V::TipoArrPercMeno>(), imp<&S::TipoArrPercMeno>()},
    {{}, membro<&V::TipoArrImporti>(), imp<&S::TipoArrImporti>()},
    {{}, membro<&V::TipoArrPrezziVendita>(), imp<&S::TipoArrPrezziVendita>()},
    {{}, membro<&V::TipoArrPrezziAcquisto>(), imp<&S::TipoArrPrezziAcquisto>()},
    {{}, membro<&V::TipoArrEstrattiConto>(), imp<&S::TipoArrEstrattiConto>()},
    {{}, membro<&V::TipoArrScadenze>(), imp<&S::TipoArrScadenze>()},
    {{}, membro<&V::TipoArrAltro>(), imp<&S::TipoArrAltro>()},
    {{}, membro<&V::TipoArrImportiDoc>(), imp<&S::TipoArrImportiDoc>()},
    // 40, 41
    {u"EditNomePostazione", membro<&V::NomePostazione>(), imp<&S::NomePostazione>()},
    {u"SpinEditPostazione", membro<&V::NumPostazione>()},
    {u"EditCartellaServer", membro<&V::CartellaServer>()},
    {u"EditCartellaPrimaNota", membro<&V::CartellaPrimaNota>()},
    {u"EditCartellaScambio", membro<&V::CartellaScambio>()},
    {u"CheckBoxCartelleDefault", membro<&V::cartelleDefault>()},
    // 50
    {u"CheckBoxSalvataggio", membro<&V::SalvataggioOk>(), imp<&S::SalvataggioOk>()},
    {u"CheckBoxSalvaAvvio", membro<&V::SalvaAvvioOk>(), imp<&S::SalvaAvvioOk>()},
    {u"CheckBoxSalvaUscita", membro<&V::SalvaUscitaOk>(), imp<&S::SalvaUscitaOk>()},
    {u"CheckBoxSalvaGiorno", membro<&V::SalvaGiornoOk>(), imp<&S::SalvaGiornoOk>()},
    {u"SpinEditOra", membro<&V::OraSalvataggio>(), imp<&S::OraSalvataggio>()},
    {u"SpinEditMinuti", membro<&V::MinutiSalvataggio>(), imp<&S::MinutiSalvataggio>()},
    {u"CheckBoxSoloModificati", membro<&V::SoloModificatiOk>(), imp<&S::SoloModificatiOk>()},
    {u"CheckBoxConfermaSalvataggio", membro<&V::ConfermaSalvataggioOk>(),
     imp<&S::ConfermaSalvataggioOk>()},
    {u"RadioGroupFileAccessori", membro<&V::SalvaFileAccessori>(), imp<&S::SalvaFileAccessori>()},
    // 51
    {u"CheckBoxCartella1", membro<&V::SalvaCartellaOk>(), imp<&S::SalvaCartella1Ok>(), 0},
    {u"EditCartellaSalvataggio1", membro<&V::CartellaSalvataggio>(),
     imp<&S::CartellaSalvataggio1>(), 0},
    {u"SpinEditGiorni1", membro<&V::GiorniSalvataggio>(), imp<&S::GiorniSalvataggio1>(), 0},
    {u"CheckBoxCartella2", membro<&V::SalvaCartellaOk>(), imp<&S::SalvaCartella2Ok>(), 1},
    {u"EditCartellaSalvataggio2", membro<&V::CartellaSalvataggio>(),
     imp<&S::CartellaSalvataggio2>(), 1},
    {u"SpinEditGiorni2", membro<&V::GiorniSalvataggio>(), imp<&S::GiorniSalvataggio2>(), 1},
    {u"CheckBoxCartella3", membro<&V::SalvaCartellaOk>(), imp<&S::SalvaCartella3Ok>(), 2},
    {u"EditCartellaSalvataggio3", membro<&V::CartellaSalvataggio>(),
     imp<&S::CartellaSalvataggio3>(), 2},
    {u"SpinEditGiorni3", membro<&V::GiorniSalvataggio>(), imp<&S::GiorniSalvataggio3>(), 2},
    {u"CheckBoxCartella3Mensile", membro<&V::Cartella3Mensile>(), imp<&S::Cartella3Mensile>()},
    // 60
    {u"EditRiga1", membro<&V::IntestazioneStudio>(), {}, 0},
    {u"EditRiga2", membro<&V::IntestazioneStudio>(), {}, 1},
    {u"EditRiga3", membro<&V::IntestazioneStudio>(), {}, 2},
    {u"EditRiga4", membro<&V::IntestazioneStudio>(), {}, 3},
    {u"EditRiga5", membro<&V::IntestazioneStudio>(), {}, 4},
    {u"EditRiga6", membro<&V::IntestazioneStudio>(), {}, 5},
    {u"EditRiga7", membro<&V::IntestazioneStudio>(), {}, 6},
    {u"EditRiga8", membro<&V::IntestazioneStudio>(), {}, 7},
    {u"EditFirma1", membro<&V::Firma1>(), imp<&S::Firma1>()},
    {u"EditFirma2", membro<&V::Firma2>(), imp<&S::Firma2>()},
    {u"EditFirma3", membro<&V::Firma3>(), imp<&S::Firma3>()},
    // 70
    {u"EditNumProgrPN", membro<&V::NumProgrPN>()},
    {u"RadioGroupCodiciMov", membro<&V::GestioneCodiciMov>(), imp<&S::GestioneCodiciMov>()},
    {u"CheckBoxVisProgressivo", membro<&V::VisProgressivoOk>(), imp<&S::VisProgressivoOk>()},
    {u"EditContoRapido1", membro<&V::ScrittaContoRapido1>(), ult<&U::ScrittaContoRapido1>()},
    {u"EditContoRapido2", membro<&V::ScrittaContoRapido2>(), ult<&U::ScrittaContoRapido2>()},
    {u"CheckBoxApriScheda", membro<&V::ApriSchedaRapidaOk>(), ult<&U::ApriSchedaRapidaOk>()},
    // 80
    {u"RadioGroupConvDescrizioni", membro<&V::ConvDescrizioni>(), imp<&S::ConvDescrizioni>()},
    {u"RadioGroupDopoPdf", membro<&V::DopoCreazionePdf>(), imp<&S::DopoCreazionePdf>()},
    // 90
    {u"CheckBoxStampaData", membro<&V::StampaDataOk>(), imp<&S::StampaDataOk>()},
    {u"CheckBoxComandiRiservati", membro<&V::ComandiRiservatiOk>(),
     campo<&statoProgramma, &StatoProgramma::ComandiRiservatiOk>()},
    {u"EditPrefissoPdf", membro<&V::PrefissoPdf>(), imp<&S::PrefissoPdf>()},
    {u"EditFattoreScalaPdf", membro<&V::FattoreScalaPdf>()},
    {u"CheckBoxConversione", membro<&V::ComandiConversioneOk>(), imp<&S::ComandiConversioneOk>()},
    {u"CheckBoxPdfSenzaSpazi", membro<&V::PdfSenzaSpaziOk>(), ult<&U::PdfSenzaSpaziOk>()},
    {u"CheckBoxAnnoDueCifre", membro<&V::AnnoDueCifreOk>(), imp<&S::AnnoDueCifreOk>()},
    {u"CheckBoxSelCartellePrec", membro<&V::SelCartellePrecOk>(), imp<&S::SelCartellePrecOk>()},
    {u"EditSitoAssistenza", membro<&V::sitoAssistenza>(), imp<&S::sitoAssistenza>()},
    {u"EditEmailAssistenza", membro<&V::emailAssistenza>(), imp<&S::emailAssistenza>()},
    {u"EditIndirizzoAggiornamenti", membro<&V::indirizzoAggiornamenti>(),
     imp<&S::indirizzoAggiornamenti>()},
    {u"EditIndirizzoTeleassistenza", membro<&V::indirizzoTeleassistenza>(),
     imp<&S::indirizzoTeleassistenza>()},
    // 92
    {u"CheckBoxConfermaChiusura", membro<&V::ConfermaChiusuraOk>(), imp<&S::ConfermaChiusuraOk>()},
    {u"CheckBoxTouchScreen", membro<&V::TouchScreenOk>(), imp<&S::TouchScreenOk>()},
    {u"CheckBoxColoriFinestre", membro<&V::ColoriFinestreOk>(), imp<&S::ColoriFinestreOk>()},
    {u"PanelColoreChiaro", membro<&V::ColoreChiaro>(), imp<&S::ColoreChiaro>()},
    {u"PanelColoreScuro", membro<&V::ColoreScuro>(), imp<&S::ColoreScuro>()},
    {u"CheckBoxScalaFinestre", membro<&V::ScalaFinestreOk>()},
    {u"ComboBoxScala", membro<&V::ScalaFinestre>()},
    {u"ComboBoxApertura", membro<&V::AperturaFinestre>(), imp<&S::AperturaFinestre>()},
    {u"SpinEditCarattereTabelle", membro<&V::CarattereTabelle>(), imp<&S::CarattereTabelle>()},
    {u"SpinEditAltezzaRighe", membro<&V::AltezzaRigheTab>()},
    {u"SpinEditMargineSx", membro<&V::MargineSxTab>(), imp<&S::MargineSxTab>()},
    {u"SpinEditMargineDx", membro<&V::MargineDxTab>(), imp<&S::MargineDxTab>()},
    {u"PanelColoreClienti", membro<&V::ColoreClienti>(), imp<&S::ColoreClienti>()},
    {u"PanelColoreFornitori", membro<&V::ColoreFornitori>(), imp<&S::ColoreFornitori>()},
    {u"PanelColoreIntestTabelle", membro<&V::ColoreIntestTabelle>(),
     imp<&S::ColoreIntestTabelle>()},
    {u"SpinEditCarattereStampa", membro<&V::CarattereStampa>(), imp<&S::CarattereStampa>()},
    {u"CheckBoxEvidenziaRiga", membro<&V::EvidenziaRigaOk>(), imp<&S::EvidenziaRigaOk>()},
    {u"CheckBoxIntestNeretto", membro<&V::IntestNerettoOk>(), imp<&S::IntestNerettoOk>()},
};

}  // namespace

// The whole table, in declaration order, for the dialog to fill its controls and read them back.
std::span<const LegameDatSys> LegamiDatSys()
{
    return kLegami;
}

const LegameDatSys* LegameControllo(QStringView nome)
{
    // Linear search; the first match wins. Entries with no control are skipped, so an empty name
    // never matches one of them.
    for (const LegameDatSys& l : kLegami) {
        if (!l.controllo.empty() &&
            nome == QStringView(l.controllo.data(), qsizetype(l.controllo.size())))
            return &l;
    }
    return nullptr;
}

ValoriDatSys ValoriDaImpostazioni()
{
    const base::Impostazioni& s = base::impostazioni();
    const base::Ultima& u = base::ultima();
    const base::Cartelle& c = base::cartelle();
    ValoriDatSys v;
    for (const LegameDatSys& l : kLegami) {
        // First pass: every bound setting is copied into v. The lines after it overwrite the
        // members that need conversion or have no settings field.
        if (!l.impostazione.vuoto())
            base::CopiaValore(l.impostazione, nullptr, l.valore, &v, l.indice);
    }
    // Out-of-range stored numbers are clamped for display. For example, NumPostazione 7 with
    // MaxUtenti 4 shows as 4.
    v.NumPostazione = qBound(1, s.NumPostazione, massimoPostazioni());
    v.CartellaServer = c.CartellaServer;
    v.CartellaPrimaNota = c.CartellaPrimaNota;
    v.CartellaScambio = c.CartellaScambio;
    // Only ModoCartelle 1 counts as default folders; every other value shows as separate folders.
    v.cartelleDefault = s.ModoCartelle == 1;
    v.UltimoSalvataggio = {u.UltimoSalvataggio1, u.UltimoSalvataggio2, u.UltimoSalvataggio3};
    for (std::size_t i = 0; i < 3; ++i)
        v.ultimoSalvataggioVisibile[i] = v.SalvaCartellaOk[i] && v.UltimoSalvataggio[i] > 100;
    v.IntestazioneStudio = statoNote().IntestazioneStudio;
    v.NumProgrPN = QString::number(base::statoRoutineVarie().NumProgrPN);
    // Uses the same 30 as the reverse conversion in ControlliInImpostazioni and PrimoNumeroErrato.
    v.FattoreScalaPdf = base::FormattaNumero(30, false, s.FattoreScalaPdf);
    v.ScalaFinestreOk = s.ScalaFinestreOk;
    v.ScalaFinestre = TestoScalaFinestre(s.ScalaFinestre);
    // Capped at 50 for display, so a stored 64 shows as 50. Step 2 of ControlliInImpostazioni
    // writes the value back as shown.
    v.AltezzaRigheTab = qMin(s.AltezzaRigheTab, 50);
    return v;
}

// v is taken by value because step 5 may overwrite its CartellaPrimaNota.
void ControlliInImpostazioni(ValoriDatSys v)
{
    base::Impostazioni& s = base::impostazioni();
    base::Ultima& u = base::ultima();
    base::Cartelle& c = base::cartelle();
    // Collects the conversion failures of the scale and the PDF factor; SegnalaDatiErrati reports
    // them once, at the end.
    bool errore = false;

    // 1. The heading lines, kept in a file of their own; one that could not be read is
    // written over only when the user says so.
    if (v.IntestazioneStudio != statoNote().IntestazioneStudio &&
        (!statoNote().IntestazioneNonLetta || !QFile::exists(PercorsoIntestazioneStudio()) ||
         base::Domanda(u"Il file "_s + PercorsoIntestazioneStudio() +
                       u" non è stato letto: sostituirlo con le righe dei Dati Utente"_s))) {
        // The new lines are kept in memory even if saving fails. IntestazioneNonLetta is cleared
        // only after a successful write, so the question is asked again next time.
        statoNote().IntestazioneStudio = v.IntestazioneStudio;
        if (!SalvaIntestazioneStudio())
            base::ErroreTrPiu(u"Nel salvataggio dati"_s, PercorsoIntestazioneStudio());
        else
            statoNote().IntestazioneNonLetta = false;
    }

    // 2. Every value that is its setting as it stands.
    for (const LegameDatSys& l : kLegami) {
        // The reverse of the copy in ValoriDaImpostazioni: from v into the bound settings.
        if (!l.impostazione.vuoto())
            base::CopiaValore(l.valore, &v, l.impostazione, nullptr, l.indice);
    }
    // Trimmed after the bulk copy, which copies the folder text exactly as typed.
    s.CartellaSalvataggio1 = s.CartellaSalvataggio1.trimmed();
    s.CartellaSalvataggio2 = s.CartellaSalvataggio2.trimmed();
    s.CartellaSalvataggio3 = s.CartellaSalvataggio3.trimmed();
    s.AltezzaRigheTab = v.AltezzaRigheTab;

    // 3. The window size, counted only while its box is visible, and two reserved lines of
    // the settings file.
    s.ScalaFinestreOk = v.scalaFinestreVisibile && v.ScalaFinestreOk;
    // Takes the first word and drops the percent sign. For example, "100 % (scelta consigliata)"
    // becomes 100 and "125%" becomes 125; anything else sets errore.
    s.ScalaFinestre = ScalaDaTesto(v.ScalaFinestre, errore);
    base::statoSistema().testoRiservato[rigaTestoAzzerata].clear();
    base::statoSistema().numeroRiservato[rigaNumeroAzzerata] = 0;

    // 4. The PDF scale.
    s.FattoreScalaPdf = base::TestoInNumeroErr(v.FattoreScalaPdf, 30, errore);
    // A factor below 0.01, including zero and negatives, is replaced by 1.332.
    if (s.FattoreScalaPdf < 0.01)
        s.FattoreScalaPdf = 1.332;

    // 5. Folder mode.
    if (v.cartelleDefault) {
        s.ModoCartelle = 1;
        // With default folders, the first-note folder follows the server folder. cartelleCambiate
        // below compares this forced value, not the one typed.
        v.CartellaPrimaNota = v.CartellaServer;
    } else {
        s.ModoCartelle = 2;
    }

    // 6. A new data folder is loaded only by the next start.
    const bool serverCambiato = v.CartellaServer != c.CartellaServer;
    const bool cartelleCambiate = serverCambiato || v.CartellaPrimaNota != c.CartellaPrimaNota;
    if (cartelleCambiate)
        base::MessaggioTr(
            u"Uscire e rientrare nel programma per consentire il caricamento dei dati"_s);

    // 7. The folders. The PDF and invoice folders follow the server folder when the other
    // folders do, and when it changed; set one by one, they may have been set apart from it.
    const bool seguono = s.ModoCartelle == 1 || serverCambiato;
    const QString docPdf = seguono ? v.CartellaServer : c.CartellaPdfDocumenti;
    const QString xml = seguono ? v.CartellaServer : c.CartellaXmlFatture;
    base::ImpostaCartelleDati(v.CartellaServer, v.CartellaPrimaNota, docPdf, v.CartellaScambio,
                              xml);
    s.CartellaRiservata.clear();

    // 8. Colours, workstation, the last backups whose date was shown.
    base::ColoriGradienteDefault();
    // Clamped as on loading. Only workstation 1 is marked as the main one.
    s.NumPostazione = qBound(1, v.NumPostazione, massimoPostazioni());
    s.PostazionePrincipaleOk = s.NumPostazione == 1;
    int* const ultimi[] = {&u.UltimoSalvataggio1, &u.UltimoSalvataggio2, &u.UltimoSalvataggio3};
    for (std::size_t i = 0; i < 3; ++i) {
        // The dates of folders not shown keep their stored value in ultima().
        if (v.ultimoSalvataggioVisibile[i])
            *ultimi[i] = v.UltimoSalvataggio[i];
    }

    // 9. A new data folder in use on a network gets its slot table; then the shared files
    // of a new server folder, and what to report.
    if (cartelleCambiate)
        base::PreparaCartellaCondivisa();
    if (serverCambiato) {
        // A new server folder brings its own shared files, which are read into memory here.
        base::LeggiSysMul();
        base::LeggiMulti();
    }
    base::SegnalaDatiErrati(errore, u"Dati di Sistema"_s);
    if (serviziDatiSistema().ControllaContiAutomatici)
        serviziDatiSistema().ControllaContiAutomatici();
}

void PreparaDatiSistema()
{
    base::LeggiSys();
    base::LeggiMulti();
    if (base::serviziAvvio().LoadNumProgrPNota)
        base::serviziAvvio().LoadNumProgrPNota(false);
    CaricaIntestazioneStudio();
    if (!base::ScriviUltima())
        base::ErroreTrPiu(u"Nel salvataggio dati"_s, base::PercorsoUltima());
}

bool ConfermaDatiSistema()
{
    if (serviziDatiSistema().ControllaCampiConai)
        serviziDatiSistema().ControllaCampiConai();
    // Each file is written even when an earlier one failed. The shared files of a server
    // folder that is not there are not written: it is not made here, the next start asks.
    const bool condivisa =
        QFileInfo(base::EspandiCartellaDati(base::cartelle().CartellaParametri)).isDir();
    const bool sys = condivisa ? base::ScriviSys() : base::ScriviSysLocale();
    // Counts as written when there is no shared folder.
    const bool multi = !condivisa || base::ScriviMulti();
    const bool ultima = base::ScriviUltima();
    // Reports one error for any failure, after all three writes have been attempted.
    if (!sys || !multi || !ultima) {
        base::ErroreTr(u"Nel salvataggio dati"_s);
        return false;
    }
    return true;
}

void AnnullaDatiSistema()
{
    // Reading the files back discards the dialog's effect on the in-memory settings.
    base::LeggiUltima();
    base::LeggiSys();
}

bool EseguiDatiSistema(int modo,
                       const std::function<std::optional<ValoriDatSys>(int modo)>& finestra)
{
    // Without access, no files are read and no window opens.
    if (!AccessoModulo(kModuloDatiSistema, true, true))
        return false;
    std::function<void()> ripristinaConto;
    // SalvaContoAttivo returns a restoring routine; it runs at the end whether the dialog is
    // confirmed or cancelled.
    if (serviziPrincipale().SalvaContoAttivo)
        ripristinaConto = serviziPrincipale().SalvaContoAttivo();
    PreparaDatiSistema();
    // The window returns no value when it is cancelled.
    const std::optional<ValoriDatSys> valori = finestra(modo);
    if (valori) {
        ControlliInImpostazioni(*valori);
        (void)ConfermaDatiSistema();
    } else {
        // The panel's width is kept for this run even when the files are read back.
        const int larghezza = base::ultima().LarghezzaAlberoDatSys;
        AnnullaDatiSistema();
        base::ultima().LarghezzaAlberoDatSys = larghezza;
    }
    if (ripristinaConto)
        ripristinaConto();
    return valori.has_value();
}

bool AggiornaNumeroPrimaNota(const QString& testo)
{
    // Read as 0, a typo would restart the numbering of the registrations.
    bool errore = testo.trimmed().isEmpty();
    // Blank text is an error before any conversion. For example, "  " and "12a" are both rejected,
    // and nothing is stored.
    const int numero = errore ? 0 : base::TestoInInteroErr(testo, errore);
    if (errore) {
        base::ErroreTrPiuTr(u"Valore numerico errato ("_s, testo, u")"_s);
        return false;
    }
    // The new number is stored, then passed to the second routine and saved at once, when those
    // routines are installed.
    base::statoRoutineVarie().NumProgrPN = numero;
    if (serviziDatiSistema().impostaNumProgrPN2)
        serviziDatiSistema().impostaNumProgrPN2(numero);
    if (base::serviziAvvio().SaveNumProgrPNota)
        base::serviziAvvio().SaveNumProgrPNota(true);
    return true;
}

bool CodicePaginaValido(int codice)
{
    // Linear search over CodiciPagine.
    return std::find(CodiciPagine.begin(), CodiciPagine.end(), codice) != CodiciPagine.end();
}

QString TitoloPaginaCodice(int codice)
{
    switch (codice) {
        case 30:
            return u"Arrotondamenti"_s;
        case 31:
            return u"Arrotondamenti -> Cifre decimali"_s;
        case 40:
            return u"Archivi"_s;
        case 41:
            return u"Archivi -> Cartelle"_s;
        case 50:
            return u"Salvataggio (backup)"_s;
        case 51:
            return u"Salvataggio -> Cartelle di salvataggio"_s;
        case 60:
            return u"Personalizza -> Dati Utente"_s;
        case 70:
            return u"Prima Nota Contabile"_s;
        case 80:
            return u"Automatismi"_s;
        case 90:
            return u"Personalizza"_s;
        case 92:
            return u"Personalizza -> Interfaccia"_s;
        default:
            // An unknown code gives an empty title, which SalvaIndiceCerca writes as an empty
            // middle column.
            return {};
    }
}

std::vector<NodoPagina> AlberoPagine(int modo, int& codiceSelezionato)
{
    // Modes 1 and 2 show only the folders page, under "Multiutenza", with 41 selected. Every other
    // mode gets the full tree, opened on 90.
    if (modo == 1 || modo == 2) {
        codiceSelezionato = 41;
        return {{u"Multiutenza"_s, 40, {{u"Cartelle"_s, 41, {}}}}};
    }
    codiceSelezionato = 90;
    return {
        {u"Archivi"_s, 40, {{u"Cartelle"_s, 41, {}}}},
        {u"Arrotondamenti"_s, 30, {{u"Cifre decimali"_s, 31, {}}}},
        {u"Automatismi"_s, 80, {}},
        {u"Personalizza"_s, 90, {{u"Interfaccia"_s, 92, {}}, {u"Dati Utente"_s, 60, {}}}},
        {u"Prima Nota Contabile"_s, 70, {}},
        {u"Salvataggio (backup)"_s, 50, {{u"Cartelle di salvataggio"_s, 51, {}}}},
    };
}

QString RigaIndiceCerca(const QString& didascalia, int codice)
{
    QString testo = didascalia.trimmed();
    // A '|' inside the caption would break the column split, so it becomes a space. For example,
    // "Separatore | migliaia" with code 30 gives "Separatore   migliaia  |  30", and
    // CodiceRigaCerca reads 30 back.
    testo.replace(u'|', u' ');
    return testo + u"  |  "_s + QString::number(codice);
}

QString DidascaliaGruppo(const QString& titolo, const QStringList& voci)
{
    QString testo = titolo;
    for (const QString& v : voci) {
        // Entries of three characters or fewer are skipped. For example, "Salvataggio" with
        // {"Ora", "Minuti"} gives "Salvataggio > Minuti".
        if (v.size() > 3)
            testo += u" > "_s + v;
    }
    return testo;
}

QStringList CercaImpostazione(const QStringList& indice, const QString& testo)
{
    // Uppercasing both sides makes the match case-insensitive. Blank search text finds nothing,
    // rather than every line.
    const QString cercato = testo.trimmed().toUpper();
    QStringList trovate;
    if (cercato.isEmpty())
        return trovate;
    for (const QString& riga : indice) {
        if (riga.toUpper().contains(cercato))
            trovate.append(riga);
    }
    return trovate;
}

QString DidascaliaRigaCerca(const QString& riga)
{
    return riga.section(u'|', 0, 0).trimmed();
}

int CodiceRigaCerca(const QString& riga)
{
    bool ok = false;
    // A missing or non-numeric second column gives 0.
    const int codice = riga.section(u'|', 1, 1).trimmed().toInt(&ok);
    return ok ? codice : 0;
}

platform::Result SalvaIndiceCerca(const QString& percorso, const std::vector<VoceCerca>& voci)
{
    QStringList righe;
    for (const VoceCerca& v : voci) {
        QString didascalia = v.didascalia.trimmed();
        didascalia.replace(u'|', u' ');
        // Writes each line as caption, page title and a fixed 1, separated by "   |   ".
        righe.append(didascalia + u"   |   "_s + TitoloPaginaCodice(v.codice) + u"   |   1"_s);
    }
    return platform::writeTextLines(percorso, righe);
}

int NumeroHelpSuggerimento(const QString& suggerimento)
{
    // Texts of two characters or fewer, or without '§', have no help number.
    if (suggerimento.size() <= 2)
        return 0;
    const qsizetype p = suggerimento.indexOf(u'§');
    if (p < 0)
        return 0;
    bool ok = false;
    // Reads up to ten characters after '§'. For example, "Vedi §12" gives 12; "§abc", "§0" and
    // "§-3" give 0.
    const int n = suggerimento.mid(p + 1, 10).trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

QStringList VociScalaFinestre()
{
    // The entries are kept as one text, split on '|'.
    return QString::fromUtf16(VociScala.data(), qsizetype(VociScala.size())).split(u'|');
}

QString TestoScalaFinestre(int percentuale)
{
    // 0 and 100 both show the recommended text, which ScalaDaTesto reads back as 100; 125 shows as
    // "125%".
    if (percentuale == 0 || percentuale == 100)
        return u"100 % (scelta consigliata)"_s;
    return QString::number(percentuale) + u'%';
}

std::optional<CampoErratoDatSys> PrimoNumeroErrato(const ValoriDatSys& v)
{
    // Checks run in order, and only the first failure is returned, with the control name and page
    // code for the dialog to show: the scale on page 92, then the PDF factor on page 90.
    bool errore = false;
    (void)ScalaDaTesto(v.ScalaFinestre, errore);
    if (errore)
        return CampoErratoDatSys{u"ComboBoxScala"_s, 92, v.ScalaFinestre};
    double scala = 0;
    if (!base::TestoInNumeroOk(v.FattoreScalaPdf, scala, 30))
        return CampoErratoDatSys{u"EditFattoreScalaPdf"_s, 90, v.FattoreScalaPdf};
    return std::nullopt;
}

int ScalaDaTesto(const QString& testo, bool& errore)
{
    // SectionSkipEmpty skips leading and repeated spaces, so "  90 %" still yields "90".
    QString parola = testo.trimmed().section(u' ', 0, 0, QString::SectionSkipEmpty);
    parola.remove(u'%');
    return base::TestoInInteroErr(parola, errore);
}

QString PercorsoIntestazioneStudio()
{
    return platform::findExistingPath(
        base::UnisciPercorso(base::cartelle().CartellaParametri, u"IntestazioneStudio.txt"_s));
}

namespace {

// "IntestazioneStudio.txt": the eight heading lines as typed.
const base::RigaParametri kIntestazione[] = {
    base::righe::riga(base::TipoRiga::Grezzo,
                      base::campo<&statoNote, &StatoNote::IntestazioneStudio>(), 0, 8),
};

}  // namespace

void CaricaIntestazioneStudio()
{
    // Cleared before reading, so a missing file leaves empty heading lines and no error.
    statoNote().IntestazioneStudio = {};
    statoNote().IntestazioneNonLetta = false;
    const QString percorso = PercorsoIntestazioneStudio();
    if (!QFile::exists(percorso))
        return;
    QStringList lette;
    if (const platform::Result letto = platform::readTextLines(percorso, lette); !letto) {
        // Marks the lines as unread, so ControlliInImpostazioni asks before overwriting the file.
        statoNote().IntestazioneNonLetta = true;
        base::ErroreTrPiu(u"Lettura file "_s, percorso + u": "_s + letto.message);
        return;
    }
    base::LettoreParametri f(std::move(lette));
    // Reads the eight lines into statoNote() through the same table that SalvaIntestazioneStudio
    // writes with.
    base::LeggiRighe(f, kIntestazione);
}

platform::Result SalvaIntestazioneStudio()
{
    base::ScrittoreParametri f;
    base::ScriviRighe(f, kIntestazione);
    return platform::writeTextLines(PercorsoIntestazioneStudio(), f.righe());
}

}  // namespace shell
