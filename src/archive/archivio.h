#pragma once

// The archive data model: descriptor, field table, options, elements and the four archives.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace archive {

enum Tarchivio : int {
    AArticoli78 = 0,
    AClienti7 = 1,
    AFornitori7 = 2,
    AArtCli7 = 3,
    AArtCliFor7 = 4,
    AArtFor7 = 5,
    APersonale78 = 6,
};

/// Highest field position of an archive.
inline constexpr int MaxCampiArchivio = 240;
/// Highest standard field number; number 180 never maps to a field.
inline constexpr int MaxNumeroCampo = 180;
/// Characters of a full blank record text.
inline constexpr int LunghezzaTestoPieno = 15045;

/// A record text: the fields side by side, raw Windows-1252 bytes (one byte a character),
/// so sort keys compare single bytes as the files hold them.
struct REC_254 {
    QByteArray s;
};

struct INF_CAMPI {
    QString NomeCampo;
    std::int32_t InizioCampo = 0;  ///< 1-based
    std::int32_t LunghCampo = 0;
    std::int32_t NUMOK = 0;
    std::int32_t ARRNM = 0;
    QString LHELP;
    QString LFORM;
    QString NFINF;
    QString NFTAB;
    std::int32_t MODIF = 0;
    bool EsisteTabOk = false;
    std::array<bool, 2> CampoAttivoOk_0Ana1Ric_Def{true, true};
    std::array<bool, 2> CampoAttivoOk_0Ana1Ric_Att{true, true};
    /// The view's active flag was cleared by this run's purchase-cost restriction: given
    /// back when a user with the right logs in, and never a reason to save the field hidden.
    std::array<bool, 2> NascostoCosti{};
    std::int32_t TpInfo = 0;
    std::int32_t Colore = 0;
    std::int32_t NumPgVis = 0;
    std::array<std::int32_t, 2> CorrDaNumAAtt12_0Ana1Ric{};
    std::array<std::int32_t, 2> CorrDaAttANum21_0Ana1Ric{};
};

using TINF_CAMPI = std::array<INF_CAMPI, MaxCampiArchivio + 1>;

/// The archive's options; every member starts at zero, false or empty as a new descriptor
/// has them. The option files give the defaults and stored values.
struct REC_DATILOC {
    std::int32_t CAMPO_EL_CONTR1 = 0;
    std::int32_t CAMPO_EL_CONTR2 = 0;
    std::int32_t NUMC_CODICE_AUT = 0;
    std::int32_t LUNG_CODICE_AUT = 0;
    std::int32_t ggAvvisoScadenza = 0;
    std::int32_t NumElemRicerca = 0;
    std::int32_t TpVisHelpIns = 0;
    std::int32_t NumCCodBarAuto = 0;
    std::int32_t TpGestCartInCampo = 0;
    bool GestScadenzaOk = false;
    bool GestColoreOk = false;
    bool VisCommTabAnaOk = false;
    bool RicSoloLettNumAttOk = false;
    bool RicSoloLettNumDefOk = false;
    bool AggiornareCapOk = false;
    bool ControllarePivaOk = false;
    bool ControllareCFisOk = false;
    bool SegnErrIndEmailOk = false;
    bool GestCauzioneOk = false;
    bool ContrDuplInserOk = false;
    bool ContrDuplFinalOk = false;
    bool InserCodAutoOk = false;
    bool InsCodBarAutoOk = false;
    bool RicCodBarre_PesoOk = false;
    bool AggiornareTabOk = false;
    bool ListaCodArtForSulCampoOk = false;
    bool RicGruppiNeiDocOk = false;
    bool ContrDuplPivaCodFiscOkx = false;
    bool RicercaInversaOk = false;
    bool GestFotoOk = false;
    bool VisFotoInsOk = false;
    bool VisFotoRicOk = false;
    bool VisCatgRicOk = false;
    bool VisColrRicOk = false;
    bool DecodCatInRicOk = false;
    bool VisArtcCompOk = false;
    std::int32_t TP_ORDINA_AUTO = 0;
    std::int32_t N1CAMPO_ORDINA = 0;
    std::int32_t N2CAMPO_ORDINA = 0;
    bool ORDINA_CRESCENTE_OK = false;
    /// Entry n: the position of field number n (1..180), 0 when the archive lacks it.
    std::array<std::int32_t, MaxNumeroCampo + 1> CorrCampiDef3{};
    bool ArchModifOk = false;
    QString NomeFEtichetteArc;
    QString NomeFEtichetteDoc;
    double UltimoCodBar = 0;
    std::int32_t NumCodFornit = 0;
    std::int32_t PasCodFornit = 0;
    std::int32_t TpRicAttivo = 0;
    std::int32_t NumEsenzConai = 0;
    std::int32_t NumPrezziAgg = 0;
    std::int32_t NumDescrDoc = 0;
    std::int32_t TpVisMessNote = 0;
    QString NomeFArchivio7;
    QString NomeElemento1s;
    QString NomeElementi2p;
    std::array<QString, 5> NomiPagInsAnag;
    bool GestNomiPagInsAnagOk = false;
    bool CreatoEC_Ok = false;
    std::array<bool, 6> VisPagInsAnagOk{};
    std::int32_t iNcCondPag = 0;
    std::int32_t iNcAttivo = 0;
    std::int32_t iNcEmail = 0;
    std::int32_t iNcColSfo = 0;
    std::int32_t iNcColArt = 0;
    std::int32_t iNcScadenza = 0;
    std::int32_t iNcCatRic = 0;
    std::int32_t iNcRegPnot = 0;
    std::int32_t iNcRicRapd = 0;
    std::int32_t iNcTabPrz = 0;
    std::int32_t NcNote = 0;
    std::int32_t NcPrcCrt = 0;
    std::int32_t NcIncPag = 0;
    bool EsisteCampoRicercaRapidaOk = false;
    bool GestRicercaRapidaOk = false;
    bool ParGestireRicercaRapidaOk = false;
    bool ChiediTabRicRapidaOk = false;
    std::int32_t MaskNumPrecRic = 0;
    std::int32_t NumMagazzini = 0;
    QString StrRicercaRapida;
    bool TipoArchArticoliOk = false;
    QString PrefCodArtCauzione;
    QString CampoAggiuntivoStEstC;
    QString ListaRicCodBarre_Peso;
    bool StCampoAggEstContOk = false;
    std::int32_t TpAttivaCampi = 0;
    bool CodiceNumProgOk = false;
    double Ultm_NumProg = 0;
    double Ultm_NumProg_Prec = 0;
    double UltimoCodBar_Prec = 0;
    std::int32_t CampoBarra100 = 0;
    bool CampoBarra100_Ok = false;
};

/// One element of an archive's list. Psucc and Pprec only link: the archive owns its
/// elements (newElement, deleteElement).
struct ELEM {
    bool ValidoGrdPrec = false;
    bool ValidoGrd = false;
    bool ValidoSel = false;
    bool Duplicato2Ok = false;
    std::int32_t NumPrecRic = 0;
    std::int32_t CodiceInt = 0;
    std::int32_t NUM_REC = 0;
    REC_254 STR_ELEM;
    ELEM* Psucc = nullptr;
    ELEM* Pprec = nullptr;
    std::int32_t NREC_FILE1 = 0;
    std::int32_t NREC_FILE2 = 0;
    double VALORE_CAMPO = 0;
    double QtaAtt = 0;
    double TotQta = 0;
    double TotCst = 0;
    double NumCodAuto = 0;
    double QtaCar = 0;
    double ValCar = 0;
    double QtaVnd = 0;
    double ValVnd = 0;
    std::int32_t DtPrimVd = 0;
    std::int32_t DtUltmVd = 0;

    /// Index of the element in its archive's owner table.
    std::size_t ownerIndex = 0;
};

using PuntElem = ELEM*;

/// Owns the elements of one archive, whatever order their links give them.
class ElementOwner {
public:
    ELEM* create();
    /// Frees one element; the caller has unlinked it.
    void destroy(ELEM* e);
    void clear() { m_nodes.clear(); }
    std::size_t size() const { return m_nodes.size(); }

private:
    std::vector<std::unique_ptr<ELEM>> m_nodes;
};

struct RecArchivio {
    Tarchivio TipoArc7 = AArticoli78;
    std::int32_t NUMARCH = 0;
    ELEM* PE = nullptr;
    std::int32_t Arita = 0;
    std::array<std::int32_t, 2> AritaAtt2_0Ana1Ric{};
    std::int32_t TP_ARC = 0;
    QString NOME_ARCH7;
    TINF_CAMPI DatiCampi{};
    std::int32_t MAX_NUMCOD_EL = 0;
    std::int32_t NUM_EL_ARCH = 0;
    std::int32_t NUM_APRI = 0;
    REC_DATILOC DAT;
    /// Entry n (1..180): the standard name of field number n; entry 0 unused.
    std::array<QString, MaxNumeroCampo + 1> NomeCampiDef3;
    ELEM* PElemtr = nullptr;

    /// The record file no longer matches the list (a record found at an element's position
    /// is not that element's): the archive is to be loaded again before its next use.
    bool reloadNeeded = false;
    /// The record file holds more records than a list keeps: the list stops at the bound,
    /// and the file is never rewritten from it, which would drop the records past it.
    bool listCut = false;
    /// The last load found the file there but could not read it: the values in use are
    /// defaults, and a save would write them over what the user has in the file.
    bool nomiCampiIlleggibili = false;
    bool opzioniCondiviseIlleggibili = false;
    bool opzioniStazioneIlleggibili = false;
    ElementOwner elements;
};

/// The four archives of the run; nil until start-up creates them.
struct StatoArchivi {
    std::unique_ptr<RecArchivio> ArchArticoli;
    std::unique_ptr<RecArchivio> ArchClienti;
    std::unique_ptr<RecArchivio> ArchFornitori;
    std::unique_ptr<RecArchivio> ArchPersonale;
};

StatoArchivi& statoArchivi();

/// A new descriptor: all zero except kind, name, one field, one active field per view,
/// record kind 1, and a fresh field table.
std::unique_ptr<RecArchivio> CreaDescrittoreArchivio(Tarchivio tipo, const QString& nome);
/// Creates the four archives; the personal archive takes the given name.
void CreaDescrittoriArchivi(const QString& nomePersonale);

/// Every entry: empty texts, zero numbers, no table, active by default and now in both views.
void AzzeraTabellaCampi(TINF_CAMPI& campi);
/// 15045 blanks when pieno, else empty.
void AzzeraTestoRecord(REC_254& testo, bool pieno);

// Archive kind helpers.
[[nodiscard]] Tarchivio TipoCampiArchivio(const RecArchivio& arc);
[[nodiscard]] int RigaTestiArchivio(Tarchivio tipo);
[[nodiscard]] int SlotBloccoArchivio(const RecArchivio& arc);
[[nodiscard]] QString CifraArchivio(Tarchivio tipo);
[[nodiscard]] QString NomeRisorsaArchivio(const QString& prefisso, Tarchivio tipo, int numero);
[[nodiscard]] int NumeroCampiStandard(const RecArchivio& arc);
[[nodiscard]] int NumeroCampoPaese(const RecArchivio* arc);
/// Reads the document store's switch through serviziArchivio(); false while none is installed.
[[nodiscard]] bool CampiUltimaVersioneOk(const RecArchivio* arc);

// Field numbers and positions.
[[nodiscard]] bool PosizioneValida(int indice, int conteggio);
[[nodiscard]] int PosizioneCampo(const RecArchivio* arc, int numero);
[[nodiscard]] bool EsisteCampo(const RecArchivio* arc, int numero);
[[nodiscard]] bool EsisteCampoArch(const RecArchivio* arc, int numero);

/// Maps every standard number to the first field of the same name, then the special fields.
void RicalcolaMappaCampi(RecArchivio& arc);
void ImpostaCampiSpeciali(RecArchivio& arc);
/// Ranks the active fields of both views; a view with none gets every field.
void RicalcolaCampiAttivi(RecArchivio& arc);

}  // namespace archive
