#pragma once

// The system settings dialog's data: its working values, pages, search index and the way
// OK stores them.

#include "base/tabella_parametri.h"
#include "platform/result.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace shell {

/// What the settings dialog edits, as its controls hold it between opening and OK.
struct ValoriDatSys {
    // Rounding and picture codes (twelve working copies; five of them shown)
    int SeparatoreMigliaia = 0;
    bool TroncaDecimaliOk = false;
    bool RiportaArrotImpostaOk = false;
    int TipoArrImportiPN = 0;
    int TipoArrMoneta2 = 0;
    int TipoArrQuantita = 0;
    int TipoArrPercPiu = 0;
    int TipoArrPercMeno = 0;
    int TipoArrImporti = 0;
    int TipoArrPrezziVendita = 0;
    int TipoArrPrezziAcquisto = 0;
    int TipoArrEstrattiConto = 0;
    int TipoArrScadenze = 0;
    int TipoArrAltro = 0;
    int TipoArrImportiDoc = 0;

    // Workstation and folders
    QString NomePostazione;
    int NumPostazione = 1;
    QString CartellaServer;
    QString CartellaPrimaNota;
    QString CartellaScambio;
    bool cartelleDefault = false;  ///< "Imposta di default le altre cartelle"

    // Backups
    bool SalvataggioOk = false;
    bool SalvaAvvioOk = false;
    bool SalvaUscitaOk = false;
    bool SalvaGiornoOk = false;
    int OraSalvataggio = 0;
    int MinutiSalvataggio = 0;
    bool SoloModificatiOk = false;
    bool ConfermaSalvataggioOk = false;
    int SalvaFileAccessori = 0;
    std::array<bool, 3> SalvaCartellaOk{};
    std::array<QString, 3> CartellaSalvataggio;
    std::array<int, 3> GiorniSalvataggio{};
    std::array<int, 3> UltimoSalvataggio{};  ///< date keys
    /// The picker of each last backup is shown; only a shown one is stored.
    std::array<bool, 3> ultimoSalvataggioVisibile{};
    bool Cartella3Mensile = false;

    // Heading lines and signatures
    std::array<QString, 8> IntestazioneStudio;
    QString Firma1;
    QString Firma2;
    QString Firma3;

    // Cash book
    QString NumProgrPN;
    int GestioneCodiciMov = 0;
    bool VisProgressivoOk = false;
    QString ScrittaContoRapido1;
    QString ScrittaContoRapido2;
    bool ApriSchedaRapidaOk = false;

    // Automatic behaviours
    int ConvDescrizioni = 0;
    int DopoCreazionePdf = 0;

    // Printing and PDF
    bool StampaDataOk = false;
    bool ComandiRiservatiOk = false;
    QString PrefissoPdf;
    QString FattoreScalaPdf;  ///< as typed, picture code 30
    bool ComandiConversioneOk = false;
    bool PdfSenzaSpaziOk = false;
    bool AnnoDueCifreOk = false;
    bool SelCartellePrecOk = false;

    // Support and updates
    QString sitoAssistenza;
    QString emailAssistenza;
    QString indirizzoAggiornamenti;
    QString indirizzoTeleassistenza;

    // Interface
    bool ConfermaChiusuraOk = false;
    bool TouchScreenOk = false;
    bool ColoriFinestreOk = false;
    quint32 ColoreChiaro = 0;
    quint32 ColoreScuro = 0;
    bool ScalaFinestreOk = false;  ///< the size box, counted only while it is visible
    bool scalaFinestreVisibile = true;
    QString ScalaFinestre;  ///< the percentage text as shown
    int AperturaFinestre = 0;
    int CarattereTabelle = 0;
    int AltezzaRigheTab = 0;
    int MargineSxTab = 0;
    int MargineDxTab = 0;
    quint32 ColoreClienti = 0;
    quint32 ColoreFornitori = 0;
    quint32 ColoreIntestTabelle = 0;
    int CarattereStampa = 0;
    bool EvidenziaRigaOk = false;
    bool IntestNerettoOk = false;
};

/// Routines of later subsystems the dialog calls; each member names who installs it.
struct ServiziDatiSistema {
    /// The folder chooser: starting folder and title; gives the folder chosen, or the
    /// starting one. Installed by the report subsystem.
    std::function<QString(const QString& cartella, const QString& titolo)> ScegliCartella;
    /// The colour chooser over 0x00BBGGRR values; gives the starting colour when left.
    /// Installed by the report windows.
    std::function<quint32(quint32 colore)> ScegliColore;
    /// Sets the cash book's second registration counter. Installed by the cash book.
    std::function<void(int numero)> impostaNumProgrPN2;
    /// Warns about undefined automatic-registration accounts. Installed by the cash book.
    std::function<void()> ControllaContiAutomatici;
    /// Warns about unassigned packaging-fee and committed-stock fields of the articles.
    /// Installed by the document store.
    std::function<void()> ControllaCampiConai;
};

ServiziDatiSistema& serviziDatiSistema();

/// One control of the dialog: its objectName (empty for a value no control shows), its
/// working value in ValoriDatSys, and the setting that value stands for (empty where the
/// routines below store it themselves: folders, counters, texts to convert).
struct LegameDatSys {
    std::u16string_view controllo;
    base::Valore valore;
    base::Valore impostazione{};
    int indice = 0;  ///< the element of an array value
};
/// Every value of the dialog in page order. ValoriDaImpostazioni, ControlliInImpostazioni and
/// the dialog's controls all walk this one list.
std::span<const LegameDatSys> LegamiDatSys();
/// The entry of a control; nullptr for a name the list does not hold.
const LegameDatSys* LegameControllo(QStringView nome);

/// The values of the settings of this run (system settings, folders, last-use state,
/// heading lines and the cash-book counter); NumPostazione clamped to 1..MaxUtenti.
ValoriDatSys ValoriDaImpostazioni();

/// Stores the values into the settings of this run in the dialog's order (heading lines
/// first, the shared files of a changed server folder read last), with the messages that
/// go with it. Writes the heading-lines file when one of them changed; nothing else is
/// written here. The PDF and XML folders are kept unless the server folder changed.
void ControlliInImpostazioni(ValoriDatSys v);

/// Reloads the settings files and the counters, then saves the last-use state, so that
/// AnnullaDatiSistema can return to this point.
void PreparaDatiSistema();
/// "OK": writes "brvSys.dat" (with its two companions), "aruMulti.dat" and "BRVultima.dat";
/// a failure is reported as "Nel salvataggio dati". False when any write failed.
bool ConfermaDatiSistema();
/// "Annulla": reloads the last-use state and the system settings from their files.
void AnnullaDatiSistema();

/// The settings dialog from the access check to its end: the active account is kept aside,
/// the settings prepared, finestra shows the dialog of the mode and gives its values when
/// it was left with "OK"; they are then stored and saved, otherwise the files are read back
/// (the page tree's width of this run is kept). True for "OK".
bool EseguiDatiSistema(int modo,
                       const std::function<std::optional<ValoriDatSys>(int modo)>& finestra);

/// "Aggiorna il numero di prima nota": both counters take the number and are saved at once.
/// A text that is no number is refused ("Valore numerico errato (text)"): false, and
/// nothing changes.
bool AggiornaNumeroPrimaNota(const QString& testo);

/// The page codes and their titles.
inline constexpr std::array<int, 11> CodiciPagine{30, 31, 40, 41, 50, 51, 60, 70, 80, 90, 92};
bool CodicePaginaValido(int codice);
/// Empty for a code that is no page.
QString TitoloPaginaCodice(int codice);

/// One node of the page tree: its text, its page, its children.
struct NodoPagina {
    QString testo;
    int codice = 0;
    std::vector<NodoPagina> figli;
};
/// The tree of the mode (0 every page, 1 and 2 the multi-user folders) and the code of the
/// node selected at first.
std::vector<NodoPagina> AlberoPagine(int modo, int& codiceSelezionato);

/// One line of the search index: caption trimmed (its "|" made blanks), "  |  ", page code.
QString RigaIndiceCerca(const QString& didascalia, int codice);
/// The caption of a radio group followed by " > " and each item longer than 3 characters.
QString DidascaliaGruppo(const QString& titolo, const QStringList& voci);
/// The index lines holding the trimmed search text anywhere, case ignored; none for blank.
QStringList CercaImpostazione(const QStringList& indice, const QString& testo);
/// The first "|" field of an index line, trimmed.
QString DidascaliaRigaCerca(const QString& riga);
/// The page code of an index line; 0 when it holds none.
int CodiceRigaCerca(const QString& riga);

/// One caption of the search file with its page title.
struct VoceCerca {
    QString didascalia;
    int codice = 0;
};
/// Rewrites the settings-search file: "caption   |   page title   |   1" per caption.
[[nodiscard]] platform::Result SalvaIndiceCerca(const QString& percorso,
                                                const std::vector<VoceCerca>& voci);

/// The help number a hint carries after "§" (at most 10 characters); 0 when none.
int NumeroHelpSuggerimento(const QString& suggerimento);

/// The entries of the window-size list, separated by "|".
inline constexpr std::u16string_view VociScala =
    u"75%|80%|85%|90%|95%|100%  (scelta consigliata)|105%|110%|115%|120%|125%|130%|135%|140%|"
    u"145%|150%";
/// The entries of the window-size list.
QStringList VociScalaFinestre();
/// The list's text for a percentage: "100 % (scelta consigliata)" for 0 and 100.
QString TestoScalaFinestre(int percentuale);
/// A window size or PDF scale typed in the settings dialog that is no number: the control
/// holding it, its page and the text.
struct CampoErratoDatSys {
    QString controllo;
    int pagina = 0;
    QString testo;
};
/// The first of the window size and the PDF scale of v that is no number; none when both
/// read.
std::optional<CampoErratoDatSys> PrimoNumeroErrato(const ValoriDatSys& v);

/// The first word of the text with every "%" removed; sets errore on a text that is no
/// number (and then gives 0).
int ScalaDaTesto(const QString& testo, bool& errore);

/// CartellaParametri + "IntestazioneStudio.txt": the eight heading lines of the firm.
QString PercorsoIntestazioneStudio();
/// Loads the heading lines; a missing file leaves them empty, one that is there and cannot be
/// read too, and is said so ("Lettura file").
void CaricaIntestazioneStudio();
[[nodiscard]] platform::Result SalvaIntestazioneStudio();

}  // namespace shell
