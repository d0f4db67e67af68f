#pragma once

// Text routines used everywhere: trimming, character filters, padding and separated field lists.

#include <QChar>
#include <QString>

#include <bitset>
#include <functional>

namespace base {

// Positions are 1-based; "letters" are A-Z and a-z, "digits" 0-9, unless a routine says otherwise.
// A QString& argument is a field list the routine cuts from the front (or a text it consumes).

/// A set of character codes 0..255 for SoloCaratteriInsieme.
using CharSet = std::bitset<256>;

// Trimming, emptiness and case.
[[nodiscard]] QString TogliSpazi(const QString& testo);  ///< codes below 33 at both ends
[[nodiscard]] QString TogliSpaziDestra(const QString& testo);
[[nodiscard]] QString TogliSpaziSinistra(const QString& testo);  ///< blanks (32) only
[[nodiscard]] QString TogliTuttiSpazi(const QString& testo);
[[nodiscard]] QString TogliDoppiSpazi(const QString& testo);
[[nodiscard]] bool StringaPiena(const QString& testo);
[[nodiscard]] bool StringaVuota(const QString& testo);
[[nodiscard]] QString Maiuscolo(const QString& testo);
[[nodiscard]] QString Minuscolo(const QString& testo);
[[nodiscard]] QString MaiuscoloAscii(const QString& testo);
[[nodiscard]] QString MaiuscoloPulito(const QString& testo);
[[nodiscard]] QString MaiuscolaIniziale(const QString& testo);
[[nodiscard]] QString PrimaParola(const QString& testo);
[[nodiscard]] QString TogliZeriIniziali(const QString& testo);
[[nodiscard]] QString TogliNonCifreIniziali(const QString& testo);
[[nodiscard]] QString TogliNonCifreFinali(const QString& testo);
[[nodiscard]] QString TogliCarattere(QChar ch, const QString& testo);
[[nodiscard]] QString RaddoppiaAmpersand(const QString& testo);
[[nodiscard]] QString TogliAmpersand(const QString& testo);
[[nodiscard]] int ContaCarattere(const QString& testo, QChar ch);
[[nodiscard]] int ContaOccorrenze(QChar ch, const QString& testo);

// Replacing.
[[nodiscard]] QString SostituisciCarattere(const QString& testo, QChar da, QChar a);
/// Replaces the first occurrence again and again (at most 10001 times), each time searching
/// from the start; only the first one when the replacement contains the search text.
[[nodiscard]] QString SostituisciTutto(const QString& testo, const QString& cerca,
                                       const QString& sostituto);
[[nodiscard]] QString InvertiTesto(const QString& testo);
[[nodiscard]] QString SeparaCaratteri(const QString& testo, const QString& separatore);

// Character-class tests (an empty text passes all but ContieneCifre).
[[nodiscard]] bool HaSoloCifre(const QString& testo);
[[nodiscard]] bool TuttoCifre(const QString& testo);
[[nodiscard]] bool HaSoloLettereSpazi(const QString& testo);
[[nodiscard]] bool TuttoNumerico(const QString& testo);
[[nodiscard]] bool TuttoAlfanumerico(const QString& testo);
[[nodiscard]] bool SenzaLettere(const QString& testo);
[[nodiscard]] bool SenzaCifre(const QString& testo);
[[nodiscard]] bool ContieneCifre(const QString& testo);

// Filters.
[[nodiscard]] QString SoloCifre(const QString& testo);
[[nodiscard]] QString SoloNumeri(const QString& testo);
[[nodiscard]] QString CifreIniziali(const QString& testo);
[[nodiscard]] QString NumeroIniziale(const QString& testo);
[[nodiscard]] QString SoloCaratteriNumerici(const QString& testo);
[[nodiscard]] QString SoloCifreVirgola(const QString& testo);
[[nodiscard]] QString SoloAlfanumerici(const QString& testo);
[[nodiscard]] QString SoloAlfanumericiSpazi(const QString& testo);
[[nodiscard]] QString SoloLettere(const QString& testo);
[[nodiscard]] QString SoloLettereSpazi(const QString& testo);
[[nodiscard]] QString SoloStampabili(const QString& testo);
/// The characters of UTF-16 codes 32 to 128 (stampabileAscii); the number parser cleans
/// its text with the same rule.
[[nodiscard]] QString SoloStampabiliAscii(const QString& testo);
[[nodiscard]] constexpr bool stampabileAscii(char16_t c)
{
    return c >= 32 && c <= 128;
}
[[nodiscard]] QString StampabiliIniziali(const QString& testo);
[[nodiscard]] QString StampabiliPulito(const QString& testo);
[[nodiscard]] QString TestoPulito(const QString& testo);
[[nodiscard]] QString SoloCaratteriInsieme(const QString& testo, const CharSet& insieme);
[[nodiscard]] QString SoloCaratteriNome(const QString& testo);
[[nodiscard]] QString AccentiInApostrofi(const QString& testo);
[[nodiscard]] QString SoloAscii(const QString& testo);
[[nodiscard]] QString TestoInIdentificatore(const QString& testo);
[[nodiscard]] QString CifreSpaziate(const QString& testo, int modo);

// Filling, alignment and shortening.
[[nodiscard]] QString Spazi(int n);
[[nodiscard]] QString StringaSpazi(int n);
[[nodiscard]] QString RipetiTesto(const QString& testo, int n);
[[nodiscard]] QString AllineaDestra(const QString& testo, int larghezza);
[[nodiscard]] QString AllineaDestraFisso(const QString& testo, int larghezza);
[[nodiscard]] QString AllineaSinistraFisso(const QString& testo, int larghezza);
[[nodiscard]] QString CentraFisso(const QString& testo, int larghezza);
[[nodiscard]] QString AllineaTesto(const QString& testo, int larghezza, QChar riempi, int modo);
[[nodiscard]] int PosizioneCentrata(int inizio, int spazio, int dimensione);
/// May return up to 3 characters more than larghezza ("..." appended).
[[nodiscard]] QString TroncaConPuntini(const QString& testo, int larghezza);
/// Cuts the next line of at most larghezza characters off the front of testo.
[[nodiscard]] QString EstraiRiga(QString& testo, int larghezza);

// Conditional texts and choices.
[[nodiscard]] QString TestoOAltro(const QString& testo, const QString& predefinito);
[[nodiscard]] QString TestoSeVero(const QString& testo, bool flag);
[[nodiscard]] QString TestoSeFalso(const QString& testo, bool flag);
[[nodiscard]] QString SceltaTesto(const QString& a, const QString& b, bool flag);
[[nodiscard]] int SceltaIntero(int a, int b, bool flag);
[[nodiscard]] QString SceltaTestoUno(int opzione, const QString& a, const QString& b);
[[nodiscard]] QString AccodaSePieno(const QString& testo, const QString& suffisso);
[[nodiscard]] QString AnteponiSePieno(const QString& prefisso, const QString& testo);
[[nodiscard]] QString AccodaSpazioSePieno(const QString& testo, const QString& suffisso);
[[nodiscard]] QString AnteponiSpazioSePieno(const QString& prefisso, const QString& testo);
[[nodiscard]] QString UnisciConSeparatore(const QString& a, const QString& separatore,
                                          const QString& b);
[[nodiscard]] QString TraBarre(const QString& testo);
[[nodiscard]] QString TestoTraQuadre(const QString& testo);
[[nodiscard]] QString TogliQuadre(const QString& testo);

// Flags, clamps and bits.
[[nodiscard]] QString BoolSN(bool flag);
[[nodiscard]] QString BoolSSpazio(bool flag);
[[nodiscard]] bool SNBool(const QString& testo);
[[nodiscard]] bool SNBoolPos(const QString& testo, int posizione);
[[nodiscard]] bool SNBoolSiVuoto(const QString& testo);
[[nodiscard]] QString NormaSN(const QString& testo);
[[nodiscard]] QString NormaSNVuoto(const QString& testo);
[[nodiscard]] bool BoolDaByte(quint8 valore);
[[nodiscard]] bool BoolDaIntero(int valore);
[[nodiscard]] int SceltaZeroDieci(bool flag);
[[nodiscard]] int SceltaUnoDue(bool flag);
[[nodiscard]] int LimitaIntero(int valore, int minimo, int massimo);
[[nodiscard]] int MassimoIntero(int a, int b);
[[nodiscard]] int ValoreSeInterno(int valore, int minimo, int massimo);
[[nodiscard]] double LimitaReale(double valore, double minimo, double massimo);
[[nodiscard]] int LimitaIndice(int valore, int conteggio);
/// 0 for n outside 0..62.
[[nodiscard]] qint64 PotenzaDue(int n);
/// Bits are counted from 1; n outside 1..32 is never set.
[[nodiscard]] bool BitAttivo(int maschera, int n);
[[nodiscard]] int ValoreBit(bool flag, int n);
[[nodiscard]] int ValoreBitCumulato(bool flag, int maschera, int n);

// Field lists.
[[nodiscard]] QString EstraiCampo(QString& lista, const QString& separatore);
[[nodiscard]] QString EstraiCampoPulito(QString& lista, const QString& separatore);
[[nodiscard]] QString EstraiCampoBarra(QString& lista);
[[nodiscard]] QString EstraiCampoTilde(QString& lista);
[[nodiscard]] QString EstraiCampoDollaro(QString& lista);
[[nodiscard]] QString EstraiCampoTagI(QString& lista);
[[nodiscard]] QString EstraiCampoBarraPulito(QString& lista);
[[nodiscard]] int EstraiCampoBarraIntero(QString& lista);
[[nodiscard]] QString PrimoCampoBarra(const QString& testo);
[[nodiscard]] QString CampoBarraN(const QString& testo, int n);
[[nodiscard]] QString CampoIndice(const QString& lista, QChar separatore, int indice);
[[nodiscard]] QString CampoBarraIndice(const QString& lista, int indice);
/// 1-based bounds of the field; inizio and fine are 0 when the list has no such field.
void LimitiCampo(const QString& lista, QChar separatore, int indice, int& inizio, int& fine);
[[nodiscard]] QString CampoBarra(const QString& valore);
[[nodiscard]] QString CampoBarraIntero(int n);
[[nodiscard]] QString CampoTagI(const QString& valore);
[[nodiscard]] QString CampoTilde(const QString& valore);
[[nodiscard]] QString CampoTildeLimitato(const QString& valore, int massimo);
[[nodiscard]] QString CampoTildeStd(const QString& valore);
[[nodiscard]] QString TestoPrimaDi(const QString& testo, const QString& separatore);
[[nodiscard]] QString TestoPrimaDiPulito(const QString& testo, const QString& separatore);
/// 0 also when the key is absent.
[[nodiscard]] int IndiceInLista(const QString& chiave, const QString& lista);
[[nodiscard]] QString ValoreDaChiave(const QString& chiave, const QString& chiavi,
                                     const QString& valori);

// Description and number cells ("Rosso  #255").
[[nodiscard]] QString TestoPrimaCancelletto(const QString& testo);
[[nodiscard]] QString NumeroDopoCancelletto(const QString& testo);
[[nodiscard]] QString SostituisciNumeroCancelletto(const QString& testo, int n);

// Sorting and colours.
[[nodiscard]] QString ChiaveOrdinamento(const QString& testo);
/// Whether a sorts before b (after b when not ascending); equal values give false.
[[nodiscard]] bool ConfrontaOrdine(bool numerico, bool crescente, const QString& a,
                                   const QString& b);
/// Colours are 0x00BBGGRR; a system colour (negative, its index in the low byte) is first
/// resolved through serviziTesto().coloreSistema, and without it only masked.
[[nodiscard]] quint32 LuminositaColore(quint32 colore, int delta);

/// Hooks of the text and colour routines.
struct ServiziTesto {
    /// A system colour (high byte 0xFF, its index below) as the desktop shows it, as
    /// 0x00BBGGRR. Installed by the base windows.
    std::function<quint32(quint32 colore)> coloreSistema;
};
ServiziTesto& serviziTesto();

}  // namespace base
