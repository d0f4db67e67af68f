#pragma once

// The electronic invoice's creation data: the "~" string kept in the document header
// (sFattutaPa), its defaults file "ParDocXml9.dat", the error list "ErroriXml.dat" and the
// name of the document's XML file.

#include "platform/result.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace docprint {

/// A grid of the creation window: rows 1..RowCount-1 (row 0 holds the headings).
struct GrigliaFE {
    int RowCount = 4;
    std::vector<QStringList> righe;  ///< righe[i] is grid row i + 1, one cell a column

    [[nodiscard]] QString cella(int riga, int colonna) const;  ///< riga from 1
    void impostaCella(int riga, int colonna, const QString& testo);
};

enum class GrigliaDatiFE {
    Ordini,     // StringGrid_212
    Contratti,  // StringGrid_213
    Convenzioni,
    Ricezioni,
    FattureCollegate,  // StringGrid_216
    Sal,               // StringGrid_217
    Ddt,               // StringGrid_218
    Pagamenti,         // StringGrid_242
    Allegati,          // StringGrid_25
    Causali,           // StringGrid_Causale
};
inline constexpr int numeroGriglieFE = 10;

[[nodiscard]] const QStringList& IntestazioniGriglia(GrigliaDatiFE g);
/// The columns that make a row worth saving.
[[nodiscard]] const std::vector<int>& ColonneChiaveGriglia(GrigliaDatiFE g);

// Payment grid columns.
inline constexpr int colModalita = 1;
inline constexpr int colDataScad = 4;
inline constexpr int colImporto = 5;
inline constexpr int colBanca = 6;
inline constexpr int colIban = 7;
inline constexpr int colAbi = 8;
inline constexpr int colCab = 9;
inline constexpr int colBic = 10;
inline constexpr int colCodicePagamento = 21;

/// The values of the creation window that the data string holds, named by their controls.
struct DatiCreazioneFE {
    QString Ed_IT6 = QStringLiteral("IT");
    bool CheckBox_Fis6 = false;
    QString Ed_TitOnor6, Ed_NumEori6, Ed_CodUf1, Ed_NumInvio1, Ed_ProgrFile1;
    int Cb_EsCas4 = 0, Cb_EsigIva5 = 0, Cb_CasPag4 = 0, Cb_TipDoc4 = 0;
    int Cb_TipoPag6 = 1, Cb_TipRit4 = 0, Cb_TpCas4 = 0;
    QString Cbt_Divisa4 = QStringLiteral("EUR");
    QString Cbt_TipCod5;
    bool CheckBox_CodArt5 = false;
    int Cb_CondPag6 = 4;
    bool CheckBox_Art73 = false, CheckBox_BolVirt = false, CheckBox_2110 = false,
         CheckBox_2111 = false;
    bool CheckBox_212 = false, CheckBox_213 = false, CheckBox_214 = false, CheckBox_215 = false,
         CheckBox_216 = false, CheckBox_217 = false, CheckBox_218 = false;
    bool CheckBox_219 = false, CheckBox_2191 = false, CheckBox_21912 = false, CheckBox_24 = false,
         CheckBox_FisV = false;
    QString Ed_RifAmm4, Ed_21161, Ed_21162, Ed_Rif_22115, Ed_Causale;
    QString Ed_2110, Ed_21111, Ed_21112, Ed_21910;
    QString Ed_21911, Ed_219121, Ed_219122, Ed_219123, Ed_219124, Ed_219125, Ed_219126;
    QString Ed_21913d, Ed_21913m, Ed_21913o, Ed_21914;
    QString Ed_2192, Ed_2193, Ed_2194, Ed_2195, Ed_2196, Ed_2197, Ed_2198;
    QString Ed_2199d, Ed_2199m, Ed_2199o;
    QString Ed_CodFiscV, Ed_CognV, Ed_EoriV, Ed_ITV, Ed_NomeV, Ed_PivaV, Ed_RagSocV, Ed_TitV;
    std::array<GrigliaFE, numeroGriglieFE> griglie;
    bool CheckBox_25 = false;
    QString Ed_Rif_126, Ed_PecCl1;
    bool RadioButton_Prv6 = false;  ///< else "Fattura verso PA"
    QString Ed_15111_IdP, Ed_15112_Iva, Ed_1512_CodFisc, Ed_15131_Den, Ed_15132_Nome, Ed_15133_Cogn,
        Ed_15134_Tit, Ed_15135_Eori;
    bool CheckBox_15Fis = false, CheckBox_151 = false;
    int RadioGroup_16 = 0;
    bool CheckBox_143_StabOrg = false;
    QString Ed_1431_Ind, Ed_1433_Cap, Ed_1434_Cit, Ed_1435_Prov, Ed_1436_Naz;
    bool CheckBox_144_RapprIt = false;
    QString Ed_14411_IdP, Ed_14412_Iva, Ed_1442_RagSoc, Ed_1443_Nome, Ed_1444_Cogn;
    bool CheckBox_Autofat = false;

    DatiCreazioneFE();
    [[nodiscard]] GrigliaFE& griglia(GrigliaDatiFE g) { return griglie[size_t(g)]; }
    [[nodiscard]] const GrigliaFE& griglia(GrigliaDatiFE g) const { return griglie[size_t(g)]; }
};

/// What reading a data string met; the caller shows it (MostraEsitoDatiFE).
struct EsitoDatiFE {
    bool versioneErrata = false;
    bool datiErrati = false;
    QString testoErrato;  ///< the last number that could not be read
};

inline constexpr int valoriDatiFE = 111;

/// The data string: 111 values, each cleaned, cut to 3,000 characters and followed by "~".
/// periodo is the working date's period code: from 1 on value 37 carries Ed_PecCl1.
[[nodiscard]] QString ComponiDatiFatturaElettronica(const DatiCreazioneFE& d, int periodo);
/// Loads a data string over d; a missing tail leaves values empty.
[[nodiscard]] EsitoDatiFE CaricaDatiFatturaElettronica(const QString& testo, DatiCreazioneFE& d);
/// "Versione Fattura Elettronica errata" and the numeric errors, through the presenter.
void MostraEsitoDatiFE(const EsitoDatiFE& esito);

/// Fields 61 to 89 of the document's CSV export, from the loaded data: choice lists as their
/// item numbers, flags "S"/"N", tables as rows of "|"-ended cells joined by "§". A table
/// other than the reasons is written only when the data mark it in use.
[[nodiscard]] std::array<QString, 29> CampiCsvDatiFE(const DatiCreazioneFE& d);
/// The same from a data string, as the CSV export asks for it; reading errors are shown.
[[nodiscard]] std::array<QString, 29> CampiCsvFatturaElettronica(const QString& datiFE);

/// The first line of a defaults file ("ParDocXml9.dat"), Windows-1252.
[[nodiscard]] QString PrimaRigaDefaultFE(QByteArrayView bytes);
[[nodiscard]] QByteArray BytesDefaultFE(const QString& datiFE);
/// The first line of the defaults file; empty for a missing file. One that cannot be read
/// goes through the read check ("CaricaDa >>> " + path) and fails. trovato: whether the file
/// exists.
platform::Result LeggiDefaultFE(const QString& percorso, QString& datiFE, bool* trovato = nullptr);
/// Loads the defaults file over d; a missing file leaves d as it is.
platform::Result CaricaDefaultFE(const QString& percorso, DatiCreazioneFE& d, EsitoDatiFE& esito);
/// Writes d as the defaults file, whole.
platform::Result SalvaDefaultFE(const QString& percorso, const DatiCreazioneFE& d, int periodo);

/// The "Errori" page: shown only when the file's first line is the window caption.
[[nodiscard]] QStringList CaricaErroriXml(const QString& percorso, const QString& titolo);
platform::Result SalvaErroriXml(const QString& percorso, const QString& titolo,
                                const QStringList& righe);

/// What names the document's XML file.
struct DatiNomeXml {
    QString nf_Xml;                   ///< the header's stored name
    bool NomeXmlAnnoSerieOk = false;  ///< brvSys.dat field 193
    int anno = 0;
    QString letteraSerie;
    int LetNumDoc = 0;
    QString codiceNazione;  ///< the company's country
    QString idFiscale;      ///< the company's fiscal identifier
    QString Ed_ProgrFile1;
    QString progressivoInvio;  ///< ProgressivoInvioDoc of SpinEdit_Inv's number
};

/// The XML file name without extension; a stored name is reduced to a bare file name.
[[nodiscard]] QString NomeFileXmlDoc(const DatiNomeXml& dati, bool nuovoNome);
/// cartellaFileXml + name + ".xml" when it exists, else cartellaAnnoFE + name + ".xml".
[[nodiscard]] QString PercorsoXmlDoc(const QString& cartellaFileXml, const QString& cartellaAnnoFE,
                                     const QString& nome);
/// The file of a document attachment: the XML name + "_" + the attachment's bare file name.
[[nodiscard]] QString NomeFileAllegatoDoc(const QString& nomeXml, const QString& nomeAllegato);
/// The last part of a path, either separator; "" for "." and "..".
[[nodiscard]] QString NomeNudo(const QString& percorso);

}  // namespace docprint
