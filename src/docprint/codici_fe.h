#pragma once

// The electronic invoice's code lists: header codes, document kinds, payment modes and the
// other lists the creation window offers, each kept by list position.

#include <QString>
#include <QStringList>

#include <optional>

namespace docprint {

/// A choice list as the window holds it: its items and the selected position (-1 none).
struct ListaScelta {
    QStringList voci;
    int posizione = -1;
};

[[nodiscard]] QString CodiceStatoLiquidazione(bool inLiquidazione);
/// Tax-regime index 0..18; any other index gives "RF01".
[[nodiscard]] QString CodiceRegimeFiscale(int indice);
/// Sole-shareholder index: 1 several ("SM"), 2 not applicable (""), any other "SU".
[[nodiscard]] QString CodiceSocioUnico(int indice);

[[nodiscard]] const QStringList& TipiDocumentoOrdinari();
[[nodiscard]] const QStringList& TipiDocumentoSemplificati();
[[nodiscard]] const QStringList& ModalitaPagamento();
[[nodiscard]] const QStringList& CondizioniPagamento();
[[nodiscard]] const QStringList& TipiRitenuta();
[[nodiscard]] const QStringList& NatureEsenzione();
[[nodiscard]] const QStringList& CassePrevidenza();
[[nodiscard]] const QStringList& CausaliPagamentoRitenuta();
[[nodiscard]] const QStringList& EsigibilitaIva();
[[nodiscard]] const QStringList& Divise();
[[nodiscard]] const QStringList& TipiCodiceArticolo();
[[nodiscard]] const QStringList& SoggettiEmittenti();
/// The firm's settings lists, by the index stored: tax regime (0..18), shareholders (0..2),
/// liquidation (0 not, 1 in liquidation).
[[nodiscard]] const QStringList& RegimiFiscali();
[[nodiscard]] const QStringList& SociDitta();
[[nodiscard]] const QStringList& StatiLiquidazione();

inline constexpr int posizioneMP05 = 4;
inline constexpr int posizioneTP02 = 1;
inline constexpr int posizioneTD04 = 3;
inline constexpr int posizioneTD24 = 14;
inline constexpr int posizioneScissionePagamenti = 3;

/// Refills the list with the ordinary or simplified kinds when it holds the other set; the
/// selected position stays.
void ElencoTipiDocumento(ListaScelta& lista, bool semplificata);
/// Background of the document-kind box (0x00BBGGRR); empty: the window's standard colour.
[[nodiscard]] std::optional<quint32> ColoreTipoDocumento(bool semplificata, int posizione);

/// The first word of an item, trimmed and in upper case ("MP05").
[[nodiscard]] QString CodiceVoce(const QString& voce);
/// A positive number n selects position n - 1, otherwise the first item whose code is the
/// text; nothing is selected when no item matches.
void SelezionaCodice(ListaScelta& lista, const QString& codice);
/// The payment-mode code guessed from a free description; "" when no rule matches.
[[nodiscard]] QString CodiceModalitaDaTesto(const QString& descrizione);
/// Selects the guessed payment mode; an empty or unrecognised description changes nothing.
void ModalitaPagamentoDaTesto(ListaScelta& lista, const QString& descrizione);

[[nodiscard]] int IndiceSoggettoEmittente(const QString& codice);
[[nodiscard]] bool TestoSiNo(const QString& testo);

}  // namespace docprint
