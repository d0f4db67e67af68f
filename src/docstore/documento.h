#pragma once

// One trade document in memory: its header, its rows and the row-list operations.

#include <QString>

#include <array>
#include <cstdint>
#include <list>

namespace archive {
struct ELEM;
}

namespace docstore {

/// The index that means "none" in every chain and pointer of the archive files.
inline constexpr std::int32_t NessunRecord = 99999999;

/// A document header.
struct Rec_TestFatt2v {
    std::int32_t NumDoc = 0;
    std::int32_t NUM_FATT = 0;
    std::int32_t CodCli1 = 0;
    std::int32_t CodCli2 = 0;
    std::int32_t CodCli3 = 0;
    std::int32_t SCONTO2PERC = 0;
    std::int32_t SCONTO3PERC = 0;
    std::int32_t NOMECLIFATT = 0;
    std::int32_t COPASC9 = 0;
    std::int32_t Listino = 0;
    std::uint16_t DGG = 0;
    std::uint16_t DMM = 0;
    std::uint16_t DAA = 0;
    std::uint16_t IncG = 0;
    std::uint16_t IncM = 0;
    std::uint16_t IncA = 0;
    double ImpIncasso = 0;
    double ScontoForf3 = 0;
    double SPEBOLLI = 0;
    double SPEVARIE = 0;
    double TrasportoDoc = 0;
    double ScontoPerc1 = 0;
    double TOT_NON_SOGG = 0;
    double TotaleRitAcc = 0;
    float IVAVARIE = 0;
    float IVATRASP = 0;
    double TOT_IMPONIBILE = 0;
    double TOT_IMPOSTA = 0;
    double TOT_SCONTOF = 0;
    double TOT_FATTURA = 0;
    double TotaleMerce = 0;
    double TotaleContrb = 0;
    float PercRitAcc = 0;
    float PercContrb3 = 0;
    double TotalePeso = 0;
    float TotTrasportoDoc = 0;
    double TotaleAcconti = 0;
    float IvaContrb3 = 0;
    std::array<double, 4> TOTALI_IMP{};
    std::array<double, 4> ALQ_IVA{};
    bool NuovoCli = false;
    std::uint8_t StampatoDoc3 = 0;
    bool TrasfIncass = false;
    std::uint8_t ScaricatoMag = 0;
    bool NotaCreditoOk = false;
    std::uint8_t TipoDocForn2 = 0;
    std::uint8_t TpContributi_123 = 0;
    std::uint8_t NumUtenteIns5 = 0;
    std::uint8_t NumUtenteMod5 = 0;
    std::uint8_t RgG = 0;
    std::uint8_t RgM = 0;
    std::uint8_t CpG = 0;
    std::uint8_t CpM = 0;
    std::uint16_t RgA = 0;
    std::uint16_t CpA = 0;
    std::uint8_t TpIvaPerCassa = 0;
    std::uint8_t Tp_0no_1PA_2B2B = 0;
    bool FE_SemplificataOk = false;
    std::uint8_t TpBloccaTot = 0;
    bool FatturaPaOk = false;
    bool SplitPaymentOk = false;
    bool BloccaScadOk = false;
    std::uint16_t TipoLavDoc = 0;
    std::uint16_t NumFaseDoc = 0;
    bool FaseDocFineOk = false;
    QString DestFattNom1;
    QString DestFattNom2;
    QString DestMercNom;
    QString DestFattInd;
    QString DestFattCit;
    QString DestMercInd;
    QString DestMercCit;
    QString TipoIncasso;
    QString Prov;
    QString Cap;
    QString Zona;
    QString NomeDoc;
    QString ALFN_FATT2;
    QString PartitaIva;
    QString CodiceFisc;
    QString sRegPnotaDoc2;
    QString sScadDoc;
    QString nf_Xml;
    QString sVuotiDoc;
    std::array<QString, 33> DOMANDE3;  ///< index 0 is datum 1
    std::array<QString, 33> RISPOSTE3;
    QString sFattutaPa;
    QString sDati_SdI;
    std::int32_t LungStrDoc = 0;
    double TotaleOmaggio = 0;
    double ScontoPercAgg = 0;
    std::array<float, 4> ArrotVentIva{};
    float ArrotTotDoc = 0;
    float PercEsenzCONAI = 0;
    float TotLordoCONAI = 0;
    float PercImpRit = 0;
    std::uint8_t StatoFE = 0;
    std::int32_t RecInz3 = 0;

    bool operator==(const Rec_TestFatt2v&) const = default;
};

struct FileRec_TestFatt2v {
    Rec_TestFatt2v REC;
    std::int32_t NumDoc = 0;
    QChar Stato2 = u'A';

    bool operator==(const FileRec_TestFatt2v&) const = default;
};

/// The twelve additional columns of a row; index 0 is column 1.
using TColAggDoc2 = std::array<QString, 12>;

/// A document row.
struct Rec_DettFatt2v {
    QString CodArt;
    QString DSCR;
    QString UM3;
    TColAggDoc2 ColAgg2;
    double QTA1 = 0;
    double Ncolli = 0;
    double PRZ = 0;
    double CstUlt = 0;
    double IVA3 = 0;
    double SC1 = 0;
    std::int32_t SC2 = 0;
    std::int32_t SC_3 = 0;
    std::int32_t CodProd1 = 0;
    std::int32_t CodProd2 = 0;
    std::int32_t CodProd3 = 0;
    std::int32_t CodProd0 = 0;
    std::int32_t nRecDbase = 0;
    double Numero = 0;
    double Larghezza = 0;
    double Altezza3 = 0;
    double Profondita = 0;
    std::int32_t RecInz3 = 0;

    bool operator==(const Rec_DettFatt2v&) const = default;
};

struct FileRec_DettFatt2v {
    std::int32_t NREC_SUCC = NessunRecord;
    std::int32_t NumDoc = 0;
    QChar Stato3 = u'N';
    Rec_DettFatt2v REC_F;

    bool operator==(const FileRec_DettFatt2v&) const = default;
};

/// A row of the current document with its computed values. The article of a stored row is
/// looked up again by whoever needs it (ArticoloDiRiga).
struct ARTC {
    Rec_DettFatt2v REC;
    /// The article of a row a print run made from a split description, which carries no
    /// code; null on every other row. Valid while the articles archive stays loaded.
    archive::ELEM* PArtc3 = nullptr;
    bool ArtcRaggrOk = false;
    double Importo3 = 0;
    double Peso3 = 0;
    double SpVarie3 = 0;
    double QtaReale = 0;
    std::int32_t ecAnno = 0;
    std::int32_t ecNdoc = 0;
    std::int32_t Tp = 0;
    QString Note_FE;
};

/// The row list of a document, head first. Nodes keep their address while others are added
/// or removed, as the linked list they replace did.
using RigheDoc = std::list<ARTC>;

/// The key record of one document position.
struct RecKeyDoc {
    std::int32_t NumDoc = 0;
    std::int32_t NUM_FATT = 0;
    std::int32_t DataDoc = 0;  ///< ChiaveData31 of the document date; 0 without day or month
    std::uint8_t StampatoDoc3 = 0;
    std::uint8_t TrasfIncass = 0;
    std::uint8_t ScaricatoMag = 0;
    QChar Stato = u'A';  ///< "N" in use, "A" empty, "V" free
    std::int32_t RecTestata = NessunRecord;
    std::int32_t RecDettaglio = NessunRecord;
    std::int32_t NOMECLIFATT = -1;
    QString Testo = QString(21, u' ');

    bool operator==(const RecKeyDoc&) const = default;
};

/// The settings a new document takes its defaults from.
struct DefaultDocumento {
    std::uint16_t giorno = 0;  ///< the working date
    std::uint16_t mese = 0;
    std::uint16_t anno = 0;
    int opzioneAcquisti = 0;  ///< the purchase setting: 2 makes new purchases deferred
    bool arrotondaTotaliOk = false;
    double ivaDefault = 22;  ///< VAT value of a new row
};

/// 10 when the purchase setting equals 2, else 11.
[[nodiscard]] std::uint8_t TipoDocFornDefault(int opzioneAcquisti);

/// A header cleared for a new document.
[[nodiscard]] FileRec_TestFatt2v AzzeraTestata(const DefaultDocumento& d);
/// A row cleared: numbers 0, IVA3 the default VAT value, texts empty.
[[nodiscard]] Rec_DettFatt2v AzzeraRecDettaglio(double ivaDefault);
/// Clears the row and the computed values of a node; QtaReale is kept.
void AzzeraArtc(ARTC& nodo, double ivaDefault);
[[nodiscard]] RecKeyDoc AzzeraRecKey();

/// The node appended at the tail.
ARTC& AccodaArtc(RigheDoc& righe, ARTC nodo);
/// Unlinks and frees the node; returns the position after it.
RigheDoc::iterator EliminaArtc(RigheDoc& righe, RigheDoc::iterator nodo);
void LiberaListaArtc(RigheDoc& righe);

[[nodiscard]] int ContaNodiArtc(const RigheDoc& righe);
/// Rows whose code is not blank.
[[nodiscard]] int ContaRigheConCodice(const RigheDoc& righe);
[[nodiscard]] double SommaColliRighe(const RigheDoc& righe);
/// 1 "PV.C.", 2 "PV.D.", 3 "RF.N." (the code's first five characters, blanks removed, case
/// ignored); 0 for any other code and for no node.
[[nodiscard]] int TipoRigaCodice(const ARTC* nodo);
/// Sum of QTA1 over the rows of kind 0.
[[nodiscard]] double SommaQtaRighe(const RigheDoc& righe);
/// Sum over the rows of kind 0 of additional column n (1..12) read as a number; 0 outside.
[[nodiscard]] double SommaColAggRighe(const RigheDoc& righe, int n);
void AzzeraRaggrRighe(RigheDoc& righe);
/// Mode 2: rows without a code first, then rows with a code; mode 3 the other way round;
/// rows without a description are dropped. Other modes leave the list as it is.
void OrdinaRigheDoc(RigheDoc& righe, int modo);

/// Competence date when CpG is set and CpM is a month, else the document date.
void DataCompetenzaDoc(const Rec_TestFatt2v& t, int& giorno, int& mese, int& anno);

}  // namespace docstore
