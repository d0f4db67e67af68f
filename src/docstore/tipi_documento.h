#pragma once

// Document types, their numbering series, and the names and number texts of documents.

#include "docstore/documento.h"

#include <QString>

#include <bitset>

namespace docstore {

// A type outside 1..7 and 30 writes "Attenzione! Il tipo documento non corrisponde ..." to
// the debug message log and goes on with the fallback it returns.
int TipoDocErrato(int tipo, int n);
QChar TipoDocErratoCar(int tipo, QChar c);
QString TipoDocErratoStr(int tipo, const QString& s);

/// "FT" (1 and 30), "DT", "OC", "PR", "FF", "DF", "OF".
[[nodiscard]] QString SiglaTipoDoc(int tipo);
/// The code followed by "_".
[[nodiscard]] QString PrefissoTipoDoc(int tipo);
[[nodiscard]] QChar LetteraTipoDoc(int tipo);
/// Index 0..6 of the type's series table and settings.
[[nodiscard]] int IndiceTipoDoc(int tipo);
/// The first lock slot of the type's archives.
[[nodiscard]] int BaseBloccoDoc(int tipo);
/// The lock slot of one archive: base + 2 x series + year parity.
[[nodiscard]] int NumBloccoDoc(int tipo, int serie, int anno);
/// "SysFat" ... + series letter + ".dat" in CartellaParametri.
[[nodiscard]] QString NomeFileSysDoc(int tipo, int serie);
[[nodiscard]] QString PrefissoRisDoc(int tipo);
/// The e-mail texts of the type in the user's system folder.
[[nodiscard]] QString NomeFileEmailDoc(int tipo, int serie);

[[nodiscard]] bool DocAcquisto(int tipo);
[[nodiscard]] bool DocVendita(int tipo);
[[nodiscard]] bool DocConDestMerce(int tipo);
/// Whether the type (0..255) is in the set; any other type is not.
[[nodiscard]] bool TipoDocInSet(int tipo, const std::bitset<256>& insieme);
[[nodiscard]] QString SiglaTipoEsportazione(int tipo, const Rec_TestFatt2v& t);
[[nodiscard]] QString SiglaEdiTipoDoc(int tipo);

// Numbering series. The number of series, the default series and the names are settings
// of the type's table; the current series is the store's.
[[nodiscard]] int NumSerieDoc(int tipo);
[[nodiscard]] int SerieDoc(int tipo);
/// Makes n (clamped to 0..11) the current series of the type; returns its table index.
int ImpostaSerieDoc(int tipo, int n);
[[nodiscard]] int SerieDefaultDoc(int tipo);
[[nodiscard]] bool SerieUnica(int tipo);
[[nodiscard]] int MaxSerieDoc(int tipo);
/// "A" + n for 1..11, "A" otherwise.
[[nodiscard]] QString LetteraSerie(int n);
/// Empty for a type with one series or for series 0, else the series letter.
[[nodiscard]] QString LetteraSerieFile(int tipo, int serie);
/// "/" + letter for series 1..11, empty for series 0.
[[nodiscard]] QString SuffissoSerieDoc(int serie);
/// The configured name of series n of the type, else "Bollettario " + its letter.
[[nodiscard]] QString NomeSerie(int tipo, int n);

// Names of documents and archives; vendita chooses the sales or the purchase side.
[[nodiscard]] QString NomeFattura(bool vendita);
[[nodiscard]] QString NomeFatture(bool vendita);
[[nodiscard]] QString NomeFatturaDef(const QString& predefinito, bool vendita);
[[nodiscard]] QString NomeDdt(bool vendita);
[[nodiscard]] QString NomeDdtPlur(bool vendita);
[[nodiscard]] QString NomeDdtDef(const QString& predefinito, bool vendita);
[[nodiscard]] QString NomeOrdine(bool vendita);
[[nodiscard]] QString NomeOrdini(bool vendita);
[[nodiscard]] QString NomeOrdiniArchivio(bool vendita);
[[nodiscard]] QString NomePreventivo();
[[nodiscard]] QString NomePreventivi();
[[nodiscard]] QString NomeColli(const QString& NomeCfgColli);
[[nodiscard]] QString NomeTipoDocPlur(int tipo);
/// The plural name cut to 12 characters.
[[nodiscard]] QString NomeTipoDocBreve(int tipo);
[[nodiscard]] QString NomeArchivioTipoDoc(int tipo);
[[nodiscard]] QString NomeArchivioTipoDocEst(int tipo, int TipoDocForn2);
/// The singular name; the purchase invoices by their sub-kind. Never empty.
[[nodiscard]] QString NomeTipoDoc(int tipo, int sottoTipo);
/// The historic-archive folder of a type for the backup setting TipoArchivioStorico.
[[nodiscard]] QString NomeArchivioStorico(int tipo, int TipoArchivioStorico);

// Number and reference texts.
/// Empty for 0; a "0" in front of 1..9.
[[nodiscard]] QString TestoNumero2(int n);
[[nodiscard]] QString TestoNumFattura(const Rec_TestFatt2v& t, bool NumerazioneAlfaOk);
/// The last at most 9 digits of the first run of digits, without leading zeros.
[[nodiscard]] QString CifreNumeroDoc(const QString& testo);
/// NUM_FATT from ALFN_FATT2, or NumDoc when that gives 0.
void NumeroDaAlfanumerico(Rec_TestFatt2v& t);
/// The number text with its bracket part (position and series letter), at most 45
/// characters.
[[nodiscard]] QString TestoNumDoc(const Rec_TestFatt2v& t, int serie, bool NumerazioneAlfaOk);
[[nodiscard]] QString RifDocBreve(const QString& tipo, const QString& numero, const QString& data,
                                  int serie);
[[nodiscard]] QString DescrDocCorrente(int tipo, int anno, int posizione, int serie);
[[nodiscard]] QString SiglaDocLog(int tipo, int anno, int posizione, int serie);
[[nodiscard]] bool LegamePrimaNota(bool LegamePrimaNotaOk, int tipo);
/// The cash-book reference of a document: SiglaDocLog + "P" (incasso) or "E"; empty when
/// the link is off or the type is not 1, 2, 5 or 6.
[[nodiscard]] QString RifDocPrimaNota(bool LegamePrimaNotaOk, int tipo, int anno, int posizione,
                                      int serie, bool incasso);
[[nodiscard]] QString TitoloPeriodoDoc(const QString& NomeDoc, int anno, int serie,
                                       const QString& da, const QString& a, int periodo);
/// Five base-36 digits, the least significant first.
[[nodiscard]] QString ProgressivoInvioDoc(int anno, int serie, const Rec_TestFatt2v& t, int scarto);
[[nodiscard]] QString CodiceInvioDoc(const QString& testo, int anno, int serie,
                                     const Rec_TestFatt2v& t);

}  // namespace docstore
