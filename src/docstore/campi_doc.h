#pragma once

// Field helpers of the current document: the article of a row, the customer or supplier of
// the header, VAT natures, due-date texts, the 33 additional data, printed flags, the
// document's log line and the kinds of rows.

#include "docstore/documento.h"
#include "docstore/parametri_tipo.h"

#include <QString>

#include <array>
#include <functional>

namespace archive {
struct ELEM;
struct RecArchivio;
}  // namespace archive

namespace docstore {

// Articles (the articles archive of the run).
/// The first article matching the text by kind: 1 code, 2 and 5 second code, 3 second code
/// then code, 4 description, 6 code, second code and suppliers' codes; 4 and 5 match a
/// prefix. nullptr for an empty text or no archive.
[[nodiscard]] const archive::ELEM* CercaElemArticolo(const QString& testo, int tipo);
/// The row's link when it has one; else by code, then (with CercaArticoloPerDescrOk) by
/// description.
[[nodiscard]] archive::ELEM* ArticoloDiRiga(const ARTC& nodo);
/// The article whose code a row with an amount but no article of its own moves.
inline constexpr char16_t ArticoloSenzaMagazzino[] = u"ART-NO-MAG";
/// The article a row moves in the stock update: ArticoloDiRiga; without one, a row with an
/// amount (quantity x price x discounts) moves ArticoloSenzaMagazzino, whose code it takes
/// when it has none.
[[nodiscard]] archive::ELEM* ArticoloDiRigaMag(ARTC& nodo);
[[nodiscard]] const archive::ELEM* CercaElemArticoloNum(int numero);
/// Field n of the element as a number; 0 without element.
[[nodiscard]] double CampoNumArticolo(const archive::ELEM* e, int n);
[[nodiscard]] bool CampoArticoloAssegnato(int n);
[[nodiscard]] bool ConaiPerPesoOk(int GestioneConai);
[[nodiscard]] bool ConaiCompletoOk(int GestioneConai);
/// Trimmed text of field n of the article with that code; empty when none.
[[nodiscard]] QString CampoArticoloDaCodice(const QString& codice, int n);
/// Makes article field 22, when the archive has it, numeric with the quantities' code.
void ImpostaDecimaliCampo22(int TipoArrQuantita);
/// With ImpegnatoOk on and fields 68, or 47 and 49, not assigned: asks whether to go on
/// managing committed stock; "No" clears ImpegnatoOk.
void ControllaCampiImpegnato(bool& ImpegnatoOk);
/// With GestioneConaiOk on: warns of the same fields left unassigned.
void ControllaCampiConai(bool GestioneConaiOk);

// Customer or supplier.
/// DestFattNom1 + " " + DestFattNom2 with ":" and "-" made blanks, trimmed.
[[nodiscard]] QString NomeClienteDoc(const Rec_TestFatt2v& t);
[[nodiscard]] QString NomeClienteDocGrezzo(const Rec_TestFatt2v& t);
void SeparaNomeCognome(QString riga1, QString riga2, QString& nome, QString& resto);
[[nodiscard]] QString TestoPivaCf(const Rec_TestFatt2v& t, bool opzione);
[[nodiscard]] QString ComponiChiaveCap(const QString& testo, bool cliente, int codice);
/// The header's postcode keyed by its customer (cliente) or supplier: Cap + "|#C" or "|#F" +
/// NOMECLIFATT + "#".
[[nodiscard]] QString ChiaveCapCliente(const Rec_TestFatt2v& t, bool cliente);
/// SeparaNomeCognome of the two name lines of the header.
void NomeCognomeDestinatario(const Rec_TestFatt2v& t, QString& nome, QString& resto);
/// Chooses an element of the archive search, titled as given; nullptr when left.
using CercaAnagrafica = std::function<archive::ELEM*(archive::RecArchivio*, const QString&)>;
/// Makes the element of internal code codice the archive's current one. perNome then
/// tries the header's first name line and, on "Si", the archive search. A found element's
/// code goes to the header's and the key's NOMECLIFATT. nullptr when none, with the error
/// "Archivio inesistente" or "Archivio vuoto" for no archive or an empty one.
archive::ELEM* PosizionaAnagraficaDoc(archive::RecArchivio* arc, int codice, bool perNome, int tipo,
                                      Rec_TestFatt2v& t, RecKeyDoc& key,
                                      const CercaAnagrafica& cerca = {});
/// The customer (sales) or supplier (purchases) element whose internal code is codice.
[[nodiscard]] const archive::ELEM* AnagraficaDoc(int tipo, int codice);
/// The e-mail of the customer or supplier of a document of the current type, read from
/// the archive at that year, series and position; DestMercNom when it holds an address.
/// Changes the current document. Empty for a position below 1.
[[nodiscard]] QString EmailDestinatarioDoc(int pos, int anno, int serie);

// VAT and amounts.
/// Splits a VAT table comment into nature ("[N4]", or with the option a first word N1..N7
/// of 2 to 4 characters) and description.
void SeparaNaturaIva(const QString& commento, bool opzioneNatura, QString& natura,
                     QString& descrizione);
/// Picture code of VAT rates.
inline constexpr int TipoArrPercIva = 14;
/// Nature and description of a VAT value from its row's comment in the lookup table of the
/// articles' VAT field (field 5); both empty for 0, without archive, table or row. The last
/// answer is kept in report::cacheIva(), cleared by every table save, every load of the
/// articles archive and the state reset.
void LeggiCodiceIva(double iva, bool opzioneNatura, QString& natura, QString& descrizione);
[[nodiscard]] QString DescrCodiceIva(double iva, bool opzioneNatura);
[[nodiscard]] QString NaturaCodiceIva(double iva, bool opzioneNatura);
/// The nature when there is one, else the rate.
[[nodiscard]] QString TestoIvaRiga(double iva, bool opzioneNatura);
/// The five charge labels from a "|" list, each empty one by its default.
[[nodiscard]] std::array<QString, 5> NomiSpese(const QString& lista, bool conaiPerPeso,
                                               int TipoContributoDefault);
/// What RileggiMulti found of the shared settings file.
enum class LetturaMulti {
    Letta,        ///< read again
    Mancante,     ///< missing or empty: the settings in memory are kept
    NonLeggibile  ///< there but it does not open or read: kept in memory, never to be written
};
/// Reads the shared settings file again when it is there and reads; otherwise keeps the
/// settings in memory, which a reading would put back to their defaults.
[[nodiscard]] LetturaMulti RileggiMulti();
/// Reads the shared settings again, when their file opens, then NomiSpese of the sales or
/// purchase list of tipo.
[[nodiscard]] std::array<QString, 5> CaricaNomiSpese(int tipo, const DocTypeParams& p);
/// NomiSpese of the sales or purchase list of tipo as the settings in memory hold it.
[[nodiscard]] std::array<QString, 5> NomiSpeseTipo(int tipo, const DocTypeParams& p);
/// Text to number by the picture code; false, with valore 0, for a text that does not read.
bool ValoreTesto(const QString& testo, double& valore, int picture);
/// The amount as shown with the quantities' code, "." removed, digits coded as letters.
[[nodiscard]] QString PrezzoInCodice(double importo, int TipoArrQuantita);

// Due dates ("n|date|amount|date|amount...").
[[nodiscard]] QString TestoScadenze(const QString& testo, int max);
[[nodiscard]] QString ListaScadenzeBarre(const QString& testo);
[[nodiscard]] QString DateScadenzeDoc(const QString& testo, int max);

// Additional data.
/// The configured title of field n (1..33); "-" when empty or outside.
[[nodiscard]] QString TitoloCampoAgg(const std::array<QString, 33>& titoli, int n);
[[nodiscard]] int LunghezzaCampoAgg(const std::array<int, 33>& lunghezze, int n);
/// Defaults of the 33 fields from their titles; returns whether a value changed.
bool DefaultCampiAggiuntivi(const std::array<QString, 33>& titoli, std::array<QString, 33>& valori,
                            bool impostaDefault);
/// The document macros filled from the header: "[NUM DOC]" its number text (the alphanumeric
/// number when NumerazioneAlfaOk), "[DATA DOC]", "[ANNO DOC]" and "[ANNO2 DOC]" its date,
/// "[NUM PROG]" its position, "[DATA CONS]" its registration date; then the date, time, user,
/// workstation, firm and signature macros. Reads the working date, the login and the settings.
[[nodiscard]] QString SostituisciMacroDocumento(const QString& testo, const Rec_TestFatt2v& t,
                                                bool NumerazioneAlfaOk);
/// A text holding "[" and "]": the document macros, then "[DDAnn]" and "[RDAnn]" replaced by
/// the header's titles and values.
[[nodiscard]] QString EspandiCampiDoc(const QString& testo, const Rec_TestFatt2v& t,
                                      bool NumerazioneAlfaOk);
[[nodiscard]] QString ComponiDatiSdI(const std::array<QString, 11>& valori, bool flag);
/// False, with the error shown, for a text that is not empty and not "^1".
bool ControllaVersioneDatiSdI(const QString& testo);
[[nodiscard]] QChar SimboloColonnaAgg(int n);
[[nodiscard]] QString TestoColonneCodificate(const Rec_DettFatt2v& r, const QString& impostazione);

// Flags and log.
/// Sets bit n (1..4) of StampatoDoc3; an invoice marked sent (3) starts its work cycle.
/// True when the header changed.
bool SegnaStampato(Rec_TestFatt2v& t, int tipo, int n);
[[nodiscard]] QString EtichettaColli(bool ColliComeQta, const QString& etichetta,
                                     const QString& NomeCfgColli);
/// The packages option of the settings (OpzioneSys175) is 1 and the type is an order (3, 7).
[[nodiscard]] bool ColliComeQta(int impostazioneColli, int tipo);
/// One decimal when packages count as quantities, else the quantities' code.
[[nodiscard]] int DecimaliColli(bool ColliComeQta, int TipoArrQuantita);
[[nodiscard]] int IndiceLettera(int predefinito, int n, int max, const QString& lista);
/// The document part of a log line of document pos of an archive (type, year, series).
[[nodiscard]] QString DescrLogDoc(int tipo, int anno, int serie, int pos, const Rec_TestFatt2v& t,
                                  bool NumerazioneAlfaOk);
/// The document part of a log line of the current document.
[[nodiscard]] QString DescrLogDoc();
/// For a deferred invoice (TipoDocForn2 2 or 10) of type 1 or 5, while the notice is on:
/// "Scarico la fattura differita N. ..."; its ticked box switches the notice off in the saved
/// system settings.
void AvvisoScaricoDifferita(int tipo, const Rec_TestFatt2v& t);
/// Appends the text and the document part to the documents' log (module log 2).
void LogDoc(const QString& testo, int tipo, int anno, int serie, int pos, const Rec_TestFatt2v& t,
            bool NumerazioneAlfaOk);
void LogDoc(const QString& testo);

// Row kinds.
struct TipiRiga {
    bool SubtotaliRigheOk = false;
    QString PrefissoRigaSpeciale;
};
/// A special row; tipoSpeciale gets 0 ("QTA"), 2 ("PRZ") or 1.
[[nodiscard]] bool RigaSpecialeCodice(const QString& codice, const TipiRiga& p, int& tipoSpeciale);
[[nodiscard]] bool NotaInterna(const QString& codice);
[[nodiscard]] bool RigaNonArticolo(const QString& codice, const TipiRiga& p);
[[nodiscard]] bool RigaVuotaOSpeciale(const ARTC& nodo, const TipiRiga& p);
[[nodiscard]] bool RigaMerce(const ARTC& nodo, const TipiRiga& p);

}  // namespace docstore
