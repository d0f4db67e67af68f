#pragma once

// The creation window's work without the window: preparing the data from the document and
// the defaults, the consistency checks, storing the data into the header and turning
// document and data into the invoice the XML writer takes.

#include "docprint/cliente_fe.h"
#include "docprint/dati_fattura_xml.h"
#include "docprint/fattura_pa.h"
#include "docprint/riempi_fe.h"
#include "docstore/campi_doc.h"
#include "docstore/documento.h"
#include "platform/result.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace docprint {

/// The purchase-order, contract and agreement tables of the last window closed, with their
/// tick boxes (CheckBox_212 to CheckBox_214).
struct TabelleMantenuteFE {
    std::array<GrigliaFE, 3> griglie;
    std::array<bool, 3> spunte{};
};

/// What preparing needs besides the document.
struct OpzioniPreparaFE {
    QString datiDefault;          ///< first line of "ParDocXml9.dat"
    bool mantieniTabelle = true;  ///< CheckBox1_Parm
    /// With mantieniTabelle, a kept table that has rows takes the place of the defaults' one;
    /// the document's own data string still wins.
    std::optional<TabelleMantenuteFE> tabelle;
    /// CheckBox_DatiOrd: an empty purchase-order table is built from the rows' order
    /// references ("ORDINE N. ..." in their descriptions).
    bool ordiniDaRiferimenti = false;
    /// The additional answer(s) the payment rows go into (line 477; 0 none) and the pattern
    /// of their text (line 123).
    int destinazionePagamenti = 0;
    QString schemaPagamenti;
    bool modificabile = true;
    bool modificato = false;  ///< the window's modified mark
    int tipoDocumento = 1;    ///< the store's document type (1 sales invoice)
    int periodo = 1;          ///< the working date's period code
    double totaleConIva = 0;
    BancaPredefinitaFE banca;
    docstore::TipiRiga tipiRiga;
    OpzioniDdtFE ddt;
    QString progressivoInvio;  ///< ProgressivoInvioDoc(0)
    QString codiceInvio;       ///< CodiceInvioDoc
    /// The recipient's record; empty: no archive, the recipient data stay as loaded.
    CampoClienteFE campoCliente;
    /// The first filling's settings and default texts (its progressive and code are the two
    /// above).
    OpzioniClienteFE cliente;
};

struct EsitoPreparaFE {
    QStringList avvisi;  ///< the consistency warnings shown
    /// The header's additional answers with the payments copied in, when they changed.
    std::optional<std::array<QString, 33>> risposte;
    EsitoDatiFE lettura;
    EsitoDdtFE ddt;
    EsitoClienteFE cliente;
};

/// The document kind the document asks for: TD04 for a credit note, TD24 for a deferred
/// invoice (TipoDocForn2 10, not simplified), TD01 otherwise.
[[nodiscard]] int TipoDocumentoDaDocumento(const docstore::Rec_TestFatt2v& t, int voci);

/// Prepares the window's data: defaults, kind, recipient code, payments, the header's data
/// string, the delivery-note table and the consistency checks (the rows may be cleaned up).
EsitoPreparaFE PreparaDatiFE(DatiCreazioneFE& d, const docstore::Rec_TestFatt2v& t,
                             docstore::RigheDoc& righe, const OpzioniPreparaFE& o);

/// Stores the data into the header (sFattutaPa, Tp_0no_1PA_2B2B); true when it changed.
bool SalvaDatiCreazioneFE(const DatiCreazioneFE& d, docstore::Rec_TestFatt2v& t, int periodo);

/// The exchange system's data of the "Altri Dati" page.
struct DatiSdIFE {
    std::array<QString, 11> valori;  ///< the ten fields shown, and one kept as read
    bool bloccata = false;           ///< "Fattura incompleta (Bloccare la creazione del file XML)"
    int StatoFE = 0;
};
/// Unpacks the header's sDati_SdI ("^1|" + values + flag) and StatoFE.
[[nodiscard]] DatiSdIFE DatiSdIDaTestata(const docstore::Rec_TestFatt2v& t);
/// Stores them into the header; true when it changed.
bool SalvaDatiSdIFE(const DatiSdIFE& s, docstore::Rec_TestFatt2v& t);

/// The creation window's program-wide options. Those of TabellaOpzioniFE are kept in
/// "BRVultima.dat"; RadioGroup_pec, CheckBox_DatiOrd and CheckBox_Espandi live while the
/// program runs.
struct OpzioniFinestraFE {
    bool CheckBox_AltriDoc = true;  ///< "Altri ..."
    bool CheckBox1_Parm = true;     ///< keep the purchase, contract and agreement tables
    bool CheckBox_LineeDdt = true;  ///< "Indicare le linee dettaglio legate ai DdT"
    bool CheckBox_VisPec = false;   ///< the sending button also for a public administration
    bool CheckBox_DatiOrd = false;  ///< build the purchase-order table from the document
    bool CheckBox_Espandi = false;  ///< the XML tree fully expanded
    int RadioGroup_Antpr = 0;       ///< preview after creation: official, tabular, none
    int RadioGroup_Link = 0;        ///< control link; 3 "Nessuno"
    int RadioGroup_pec = 0;         ///< 0 automatic, 1 sending, 2 signing, 3 neither
    int RadioGroup_Enasarco = 0;    ///< Enasarco as withholding (0) or as pension fund (1)
    // The checks made before the XML is written.
    bool CheckBox_ContrDest = true;    ///< recipient code and certified-mail address
    bool CheckBox_ContrIdFisc = true;  ///< VAT codes and tax codes present and well formed
    bool CheckBox_ContrCifra = false;  ///< their check digit too
    bool CheckBox_ContrTot = false;    ///< rows against the VAT summary
    bool CheckBox_ContrPag = false;    ///< payment amounts, their sum and bank transfer IBAN
    /// A zero-rate line needs the nature of its VAT code: none is guessed.
    bool CheckBox_ContrNatura = true;
    bool CheckBox_CausaleAgg = false;  ///< Ed_CausaleAgg added to every invoice of the run
    QString Ed_CausaleAgg;
};

/// What the payments of an invoice must add up to, in the document's currency.
struct ImportoDovutoFE {
    double totale = 0;     ///< ImportoTotaleDocumento
    double ritenute = 0;   ///< the withholdings, paid by the customer to the treasury
    double scissione = 0;  ///< the VAT of the split-payment summary rows
    double dovuto = 0;     ///< totale - ritenute - scissione
};
/// The amount due: a stamp duty the document charges is in its total already; a virtual one
/// it does not charge is not due from the customer.
[[nodiscard]] ImportoDovutoFE ImportoDovutoDaFattura(const FatturaFE& f);

/// The problems the ticked checks find in the invoice; empty: it may be written.
[[nodiscard]] QStringList ControllaFatturaFE(const FatturaFE& f, const OpzioniFinestraFE& o);
/// Each typed date, hour, minute and number of the blocks in use that does not read as one,
/// named with its block, row and column; empty: the file carries what was typed. A text that
/// is no date or number is never written as another value, nor dropped without a word.
[[nodiscard]] QStringList ControllaTestiFE(const DatiCreazioneFE& d, bool semplificata);
/// What the ticked checks note without stopping the file: data of the window the file leaves
/// out (a recipient's certified-mail address beside a code other than 0000000).
[[nodiscard]] QStringList NoteFatturaFE(const FatturaFE& f, const OpzioniFinestraFE& o);
/// The program's options; the first call after a reset takes the stored ones from
/// base::ultima().
OpzioniFinestraFE& opzioniFinestraFE();
/// The tables the last window of the run closed with; none before the first.
std::optional<TabelleMantenuteFE>& tabelleMantenuteFE();
/// The window's three tables to keep for the next document.
[[nodiscard]] TabelleMantenuteFE TabelleDaMantenere(const DatiCreazioneFE& d);

/// The company as the XML header needs it.
struct DittaFE {
    SoggettoFE soggetto;
    QString codiceTrasmittente;  ///< empty: the VAT code
    ContattiFE contattiTrasmittente;
    IscrizioneReaFE rea;
    ContattiFE contatti;
    QString riferimentoAmministrazione;
    /// The stable organisation of a firm resident abroad, and its fiscal representative.
    SoggettoFE stabileOrganizzazione, rappresentante;
};

/// The files of the ticked attachment rows (column 4: a file of the year folder, reduced to
/// its bare name) read whole into the invoice's attachments; a file that cannot be read
/// fails naming it, and then none are given.
[[nodiscard]] platform::Result AllegatiDaDati(const DatiCreazioneFE& d, const QString& cartellaAnno,
                                              std::vector<AllegatoFE>& allegati);

/// The transport charge as the totals added it (TotTrasportoDoc keeps only a float copy).
[[nodiscard]] double ImportoTrasportoFE(const docstore::Rec_TestFatt2v& t,
                                        const docstore::ParametriTotali& p);

/// The invoice of the document with its creation data. Its summary is the document's totals
/// (the header must be computed); the charges are lines of their own.
[[nodiscard]] FatturaFE FatturaDaDocumento(
    const docstore::Rec_TestFatt2v& t, const docstore::RigheDoc& righe, const DatiCreazioneFE& d,
    const DittaFE& ditta, const SoggettoFE& cliente, const QDate& data, const QString& numero,
    const docstore::TipiRiga& tipiRiga, const OpzioniRitenutaFE& ritenuta = {},
    const OpzioniIvaFE& iva = {});

}  // namespace docprint
