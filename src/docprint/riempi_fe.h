#pragma once

// The electronic invoice's data filled from the document: payment rows with their bank data,
// payments into the additional data, stamp duty, the delivery-note and order tables with
// the clean-up of the reference rows, the courtesy PDF, and the withholding and pension-fund
// data.

#include "docprint/dati_fattura_xml.h"
#include "docprint/fattura_pa.h"
#include "docstore/campi_doc.h"
#include "docstore/documento.h"
#include "docstore/totali_doc.h"
#include "platform/result.h"

#include <QString>

#include <array>
#include <functional>

namespace docprint {

/// The default bank data of payment rows: default texts 9, 10, 31, 32, 11 and 30 of the
/// document print parameters.
struct BancaPredefinitaFE {
    QString banca, iban, abi, cab, bic, codicePagamento;
};

/// Fills the bank columns of a row whose bank and IBAN are both empty.
void RiportaBancaPredefinita(GrigliaFE& g, int riga, const BancaPredefinitaFE& banca);
/// Whether a payment row of this mode keeps its bank columns: only a transfer, "MP05".
[[nodiscard]] bool BancaConModalita(const QString& modo);
/// A row whose mode is not "MP05" keeps no bank columns; a row without a mode takes
/// modoPredefinito, the list's, as the file will.
void PulisciBancaSeNonBonifico(GrigliaFE& g, int riga, const QString& modoPredefinito = {});
/// The same for every row of the payment grid, an empty mode read as the list's.
void PulisciBancaPagamenti(DatiCreazioneFE& d);

struct EsitoPagamentiFE {
    int scadenze = 0;
    bool soloTotale = false;
};

/// Fills the payment grid from the header's due dates (sScadDoc), or with the document
/// total (totaleConIva) for a payment code 301..322 without due dates.
EsitoPagamentiFE ImportaPagamentiDoc(DatiCreazioneFE& d, const docstore::Rec_TestFatt2v& t,
                                     double totaleConIva, const BancaPredefinitaFE& banca,
                                     bool fresco);
/// The summary shown with the report flag.
[[nodiscard]] QString MessaggioPagamentiFE(const EsitoPagamentiFE& e);

/// A payment row's text by the pattern (line 123): mode, due date, amount, bank, code.
[[nodiscard]] QString TestoPagamentoFE(const GrigliaFE& g, int riga, const QString& schema);
/// Answer n (1..32) of RISPOSTE3; others are ignored. False when ignored.
bool ImpostaRispostaAgg(std::array<QString, 33>& risposte, const QString& testo, int n);
/// Copies the payment rows into the additional answers by the target setting (line 477).
void PagamentiInDatiAggiuntivi(const DatiCreazioneFE& d, int destinazione, const QString& schema,
                               std::array<QString, 33>& risposte);

struct OpzioniBolloFE {
    bool bollo = false;       ///< line 479
    double soglia = 0;        ///< line 478
    bool soloEsenti = false;  ///< line 515
    bool addebito = false;    ///< line 545: the duty is charged in SPEBOLLI
    int arrotondamento = 12;  ///< picture code of amounts
};

struct EsitoBolloFE {
    bool calcolato = false;       ///< the options and the document let it act
    bool spuntaCambiata = false;  ///< "Bollo Virtuale" changed state
    bool speseCambiate = false;   ///< SPEBOLLI was set: totals and instalments to recompute
};

/// Ticks "Bollo Virtuale" when the taxable amount exceeds the threshold and, with the
/// charge option, sets SPEBOLLI from "Importo Bollo". The caller recomputes the totals.
EsitoBolloFE CalcolaBolloFE(DatiCreazioneFE& d, docstore::Rec_TestFatt2v& t, bool modificabile,
                            const OpzioniBolloFE& o);

struct EsitoBolloDocumentoFE {
    EsitoBolloFE bollo;
    bool modificato = false;  ///< the window's modified mark is to be set
    QString errore;           ///< the totals could not be recomputed (the header is unchanged)
};

/// The stamp-duty calculation with what follows from it: with the charge option the totals
/// are recomputed with p, the instalments follow the new TOT_FATTURA into sScadDoc, and the
/// payment grid is imported again (without messages) when "Dati Pagamenti" is ticked, the
/// document is editable and its due dates are not locked.
EsitoBolloDocumentoFE CalcolaBolloDocumentoFE(DatiCreazioneFE& d, docstore::Rec_TestFatt2v& t,
                                              docstore::RigheDoc& righe, bool modificabile,
                                              const OpzioniBolloFE& o,
                                              const docstore::ParametriTotali& p,
                                              const BancaPredefinitaFE& banca);

struct OpzioniDdtFE {
    bool rimuoviRiferimenti = true;     ///< line 473
    int modoRighe = 3;                  ///< line 470
    bool accodaAllaPrecedente = false;  ///< line 476
    bool LineeDdt = true;               ///< "Indicare le linee dettaglio legate ai DdT"
};

struct EsitoDdtFE {
    int riferimenti = 0;
    bool righeCambiate = false;
    QString didascalia;  ///< "Dati DdT (n righe)"
};

/// Builds the delivery-note table from the rows' references and cleans up the rows.
EsitoDdtFE TabellaDdtDaRighe(DatiCreazioneFE& d, docstore::RigheDoc& righe,
                             const docstore::TipiRiga& tipi, const OpzioniDdtFE& o);

/// The purchase-order table from the "|" list of order references; true when a row came.
bool TabellaOrdiniDaRiferimenti(DatiCreazioneFE& d, const QString& riferimenti);

/// The courtesy copy's name in the year folder: the XML name + "_Copia_di_Cortesia.pdf".
[[nodiscard]] QString NomeCopiaCortesia(const QString& nomeXml);
/// Copies the PDF into the year folder (whole) and fills row 1 of the attachments.
platform::Result AllegaCopiaCortesia(DatiCreazioneFE& d, const QString& pdf,
                                     const QString& cartellaAnnoFE, const QString& nomeXml);

/// What the VAT of the lines and of the summary needs besides the document.
struct OpzioniIvaFE {
    /// The totals' settings of the document's type: picture codes and the stamp duty's VAT.
    docstore::ParametriTotali totali;
    /// The nature written in the VAT table's comment of a VAT value; empty: none.
    std::function<QString(double iva)> naturaTabella;
    /// Without a nature of the table or of the window, one is guessed (N4, N2.2); off: none,
    /// and the nature check names the line.
    bool naturaDedotta = true;
};

/// The nature of a zero-rate VAT value: the VAT table's, else the window's exemption nature
/// (Cb_EsCas4), else (with naturaDedotta) N4 for the exempt codes (200-299, 400-499) and N2.2
/// for the others, else empty.
[[nodiscard]] QString NaturaIvaFE(double iva, const DatiCreazioneFE& d, const OpzioniIvaFE& o);

/// What the withholding and contribution data need besides the document.
struct OpzioniRitenutaFE {
    int RadioGroup_Enasarco = 0;  ///< Enasarco as withholding RT04 (0) or as fund TC07 (1)
    bool IvaNegativaOk = true;    ///< rows with a negative VAT value are in the withholding base
};

/// DatiRitenuta, DatiCassaPrevidenziale and the lines' Ritenuta flag from the header's totals
/// (TotaleRitAcc, PercRitAcc, TotaleContrb, PercContrb3, IvaContrb3, TpContributi_123: 1
/// contributions, 2 INPS, 3 Enasarco) and the window's lists; f.righe must be the goods rows
/// of righe in order, then the charge lines. Raises the document total by the amounts held
/// back, and carries a contribution held back into the summary of its nature (a charged one
/// is in the totals the summary comes from). Nothing for a simplified invoice.
void RitenutaCassaDaDocumento(FatturaFE& f, const docstore::Rec_TestFatt2v& t,
                              const docstore::RigheDoc& righe, const docstore::TipiRiga& tipiRiga,
                              const DatiCreazioneFE& d, const OpzioniRitenutaFE& o,
                              const OpzioniIvaFE& iva = {});

}  // namespace docprint
