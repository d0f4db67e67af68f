#pragma once

// The small text files of an archive: standard field names (".NCD"), shared options
// (".DAT"), station options ("_m.Dat"), station active fields ("_c.Dat") and the search
// grid's column widths ("LarCol").
//
// One value per line, Windows-1252, CR LF; integers decimal with 0 as an empty line,
// Booleans "1" or empty, texts cleaned. A missing trailing line reads as empty.
//
// ".NCD", 180 lines: NomeCampiDef3[1..180].
// ".DAT", 35 lines: 1 ControllarePivaOk, 2 ControllareCFisOk, 3 ContrDuplInserOk,
//   4 InserCodAutoOk, 5 NUMC_CODICE_AUT, 6 CAMPO_EL_CONTR1, 7 LUNG_CODICE_AUT,
//   8 TP_ORDINA_AUTO, 9 AggiornareCapOk, 10 N1CAMPO_ORDINA, 11 N2CAMPO_ORDINA,
//   12 ORDINA_CRESCENTE_OK, 13 ContrDuplFinalOk, 14 TpVisMessNote, 15 RicCodBarre_PesoOk,
//   16 NomeFArchivio7, 17 InsCodBarAutoOk, 18 NumCCodBarAuto, 19 UltimoCodBar (real),
//   20 GestScadenzaOk, 21 ggAvvisoScadenza, 22 NumCodFornit (1..100), 23 PasCodFornit
//   (1..30), 24 NumDescrDoc (0..100), 25 NomeElementi2p, 26-30 NomiPagInsAnag[0..4],
//   31 NumMagazzini (0..100), 32 ContrDuplPivaCodFiscOkx, 33 NomeElemento1s,
//   34 NumEsenzConai (0..15), 35 ListaRicCodBarre_Peso.
// "_m.Dat", 69 lines: 1 RicercaInversaOk, 2 NumElemRicerca (below 3 or above 99999999:
//   100), 3 NomeFEtichetteArc, 4 GestFotoOk, 5 VisFotoInsOk, 6 VisFotoRicOk,
//   7 GestColoreOk, 8 VisColrRicOk, 9 TpVisHelpIns, 10 TpRicAttivo (1 reads 2),
//   11-47 the archive's row of StoricoValoriRicerca, 48 VisCatgRicOk, 49 VisCommTabAnaOk,
//   50 GestNomiPagInsAnagOk, 51 TpGestCartInCampo, 52-56 VisPagInsAnagOk[1..5],
//   57 VisPagInsAnagOk[0], 58 StrRicercaRapida, 59 TipoArchArticoliOk (1 true, 2 false),
//   60 RicSoloLettNumDefOk, 61 ParGestireRicercaRapidaOk inverted ("1" for false),
//   62 CampoAggiuntivoStEstC, 63 StCampoAggEstContOk, 64 TpAttivaCampi,
//   65 ChiediTabRicRapidaOk, 66 SegnErrIndEmailOk, 67 VisArtcCompOk, 68 NomeFEtichetteDoc,
//   69 RicGruppiNeiDocOk.
// "_c.Dat", 2 lines per field position: CampoAttivoOk_0Ana1Ric_Att[0], then [1].
// "LarCol" + n + ".DAT", 92 lines: 91 widths written as digits ("0" too), then the sum of
//   the widths as a real, read back as an integer.

#include "archive/archivio.h"
#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>

namespace archive {

inline constexpr int NumTestiStorico = 37;
inline constexpr int NumLarghezzeColonne = 91;
inline constexpr int NumColonneAggiuntive = 12;

struct StatoOpzioniArchivi {
    /// The search values remembered per archive row (RigaTestiArchivio).
    std::array<std::array<QString, NumTestiStorico>, 4> StoricoValoriRicerca;
    std::array<std::int32_t, NumLarghezzeColonne> LarghezzeColonneRicerca{};
    double SommaLarghezzeColonne = 0;
    /// The grid whose widths file the last load found there but could not read; -1 none.
    int LarghezzeIlleggibili = -1;
    /// Captions 1..12 of the additional document-row columns; entry 0 unused. The system
    /// settings do not hold them yet, so they stay empty until they do.
    std::array<QString, NumColonneAggiuntive + 1> NomiColonneAggiuntive;
    /// Whether a multi-user station reads its own active fields; a system setting not
    /// stored yet.
    bool CampiAttiviStazioneOk = false;
};

StatoOpzioniArchivi& statoOpzioniArchivi();

// Pure formats. A reader answers whether a bad number was read (as 0).

using NomiCampiStandard = std::array<QString, MaxNumeroCampo + 1>;
/// Lines 1..180 into entries 1..180; a shorter file empties the rest.
void parseNomiCampi(QByteArrayView bytes, NomiCampiStandard& nomi);
[[nodiscard]] QByteArray formatNomiCampi(const NomiCampiStandard& nomi);
[[nodiscard]] bool parseOpzioniCondivise(QByteArrayView bytes, REC_DATILOC& d);
[[nodiscard]] QByteArray formatOpzioniCondivise(const REC_DATILOC& d);
/// tipo is the archive's kind: the articles archive always reads as articles-type.
[[nodiscard]] bool parseOpzioniStazione(QByteArrayView bytes, Tarchivio tipo, REC_DATILOC& d,
                                        std::array<QString, NumTestiStorico>& storico);
[[nodiscard]] QByteArray formatOpzioniStazione(const REC_DATILOC& d,
                                               const std::array<QString, NumTestiStorico>& storico);
[[nodiscard]] bool parseCampiAttivi(QByteArrayView bytes, std::int32_t arita, TINF_CAMPI& campi);
[[nodiscard]] QByteArray formatCampiAttivi(std::int32_t arita, const TINF_CAMPI& campi);
[[nodiscard]] bool parseLarghezzeColonne(QByteArrayView bytes,
                                         std::array<std::int32_t, NumLarghezzeColonne>& larghezze,
                                         double& somma);
[[nodiscard]] QByteArray formatLarghezzeColonne(
    const std::array<std::int32_t, NumLarghezzeColonne>& larghezze, double somma);

// Paths.
[[nodiscard]] QString PercorsoNomiCampi(const QString& nome);
[[nodiscard]] QString PercorsoOpzioniCondivise(const QString& nome);
[[nodiscard]] QString PercorsoOpzioniStazione(const QString& nome);
[[nodiscard]] QString PercorsoCampiAttivi(const QString& nome);
[[nodiscard]] QString PercorsoLarghezzeColonne(int n);

/// The file's bytes, up to 4 attempts, each open checked under tag; false when it could
/// not be read.
[[nodiscard]] bool leggiFileArchivio(const QString& percorso, const QString& tag,
                                     QByteArray& bytes);
/// Reads percorso as leggiFileArchivio does. A file that is not there, or is empty, leaves
/// bytes empty and answers Mancante; one that is there and does not read is reported to
/// the user, with seguito after its name, and answers Illeggibile.
enum class LetturaFileArchivio { Letto, Mancante, Illeggibile };
[[nodiscard]] LetturaFileArchivio leggiFileArchivioSegnalato(const QString& percorso,
                                                             const QString& tag,
                                                             const QString& seguito,
                                                             QByteArray& bytes);
/// Saves through the platform's whole-file save; a failure is logged under tag and the
/// file is left as it was.
bool scriviFileArchivio(const QString& percorso, const QString& tag, const QByteArray& bytes);

// Standard field names.
/// The default names of the archive's field layout; the rest empty.
void ImpostaNomiCampiStandard(RecArchivio& arc);
/// Defaults, then the names file (unless on forced stop), then the field-number map. An
/// empty file reads as a missing one; one that does not read is reported and marked.
void CaricaNomiCampiStandard(RecArchivio& arc);
/// Never writes over a names file the last load could not read.
void SalvaNomiCampiStandard(const RecArchivio& arc);
/// Renames the field at pos and the standard name that matched its old name; when one
/// did, the names file is saved and the map recomputed.
/// False, and nothing renamed, when the field has a standard number and the names file did not
/// read.
bool RinominaCampoArchivio(RecArchivio& arc, int pos, const QString& testo);
/// An empty nome leaves risultato as it was.
void NomeCampoStandard(const RecArchivio& arc, const QString& nome, QString& risultato);
[[nodiscard]] QString NomeCampoArticoloNumerato(int n);

/// Both _Att flags from the _Def flags; then, for a multi-user station that keeps its own,
/// from the station's file.
void CaricaCampiAttiviStazione(const QString& nome, std::int32_t arita, TINF_CAMPI& campi);
platform::Result SalvaCampiAttiviStazione(const QString& nome, std::int32_t arita,
                                          const TINF_CAMPI& campi);

// Options.
/// Defaults, shared options file, station options file, names filled in. A file that does
/// not read is reported and marked, and its save then writes nothing.
void CaricaOpzioniArchivio(RecArchivio& arc);
bool SalvaOpzioniCondivise(const RecArchivio& arc);
void SalvaOpzioniStazione(const RecArchivio& arc);

// Column widths of search grid n.
/// False when the file is missing, empty or does not read; one that does not read is
/// reported and not written over by SalvaLarghezzeColonne(n).
[[nodiscard]] bool CaricaLarghezzeColonne(int n);
void SalvaLarghezzeColonne(int n);

// Lookup tables and additional columns.
[[nodiscard]] QString NomeTabellaCampo(Tarchivio tipo, const QString& nomeCampo,
                                       const QString& nomeTabella, bool condivisaConClienti);
[[nodiscard]] QString DescrColonnaAggiuntiva(const QString& prefisso, int n);
[[nodiscard]] QString NomeColonnaAggiuntiva(int n);

}  // namespace archive
