#pragma once

// The document exports of the printing dialog: the run over a range and its dispatch to the
// format writers, the TeamSystem and Datev export parameters ("ExpTmSy_" file and its four
// grids), the electronic-invoice creation over a range, and the FILCONAD page's parameters.

#include "docstore/esporta_csv.h"
#include "docstore/esporta_testo.h"
#include "docstore/esporta_traf2000.h"
#include "docstore/esporta_xml.h"
#include "docstore/lettura_esportazione.h"
#include "docstore/uscita_doc.h"
#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace docprint {

struct DatiDittaFE;

// Export parameters ------------------------------------------------------------------------

/// Rows of the VAT and additional-data grids, title row included.
inline constexpr int RigheGrigliaExport = 101;
/// The most rows a grid loaded from the file gets, title row included.
inline constexpr int MaxRigheGrigliaExport = 9999;
/// Default rows of the accounts grid.
inline constexpr int RigheContiDefault = 14;

/// The four grids of the pages "Dati Esporta" and "Datev" and the company code, as plain
/// data. Each grid is a list of rows, row 0 the titles; every row has the grid's columns.
struct DatiGriglieExport {
    QString CodiceDitta;             ///< Edit_CodDitta
    std::vector<QStringList> Iva;    ///< JvSg_Iva: "IVA", "Export"
    std::vector<QStringList> Boll;   ///< JvSg_Boll: letter, series name, section
    std::vector<QStringList> Cod;    ///< JvSg_Cod: key, description, causal, account
    std::vector<QStringList> DtExp;  ///< JvSg_DtExp: label, datum number, datum name
};

/// What the grids show besides the file: the type's series and additional-data names.
struct ContestoParametriExport {
    int tipo = 1;
    /// Letter and name of each series of the type (at least one).
    std::vector<std::pair<QString, QString>> serie;
    /// Names of the header's additional data 1..33 (index 0 is datum 1).
    std::array<QString, 33> nomiDati;
};
/// The series and additional-data names of type tipo from the settings.
[[nodiscard]] ContestoParametriExport ContestoParametriExportCorrente(int tipo);

/// CartellaParametri + "ExpTmSy_" + two-letter type code + ".dat".
[[nodiscard]] QString NomeFileParametriExport(int tipo);

/// Empty grids of their default sizes with their titles; the company code empty.
void PreparaGriglieExport(DatiGriglieExport& g, const ContestoParametriExport& c);
/// livello 1: the series grid's rows and fixed columns from the series; livello 2 also
/// the accounts grid's titles and its 14 default rows (key, description and section; the
/// account column keeps its text).
void ImpostaGrigliaConti(DatiGriglieExport& g, const ContestoParametriExport& c, int livello);
/// Column 0 of the additional-data grid takes the five labels; each row's datum number
/// outside 1..33 empties the number and the name, else the name is the datum's. Returns
/// whether a number did not read (the bad text is kept for base::SegnalaDatiErrati).
[[nodiscard]] bool AggiornaDatiAggiuntiviExport(DatiGriglieExport& g,
                                                const std::array<QString, 33>& nomiDati);

/// The outcome of loading the parameters.
struct EsitoParametriExport {
    bool letto = false;       ///< the file was there and read
    bool nonLetto = false;    ///< the file was there and could not be read (the error shown)
    bool datiErrati = false;  ///< a count line did not read ("Dati numerici errati" + file)
    bool datoErrato = false;  ///< a datum number did not read ("Numero Dato Aggiuntivo")
    /// The file is there and what the grids hold of it is not all it says.
    [[nodiscard]] bool inParte() const { return nonLetto || datiErrati || datoErrato; }
};

/// Reads the file's bytes (Windows-1252, CR or CR LF) over the grids already prepared: the
/// company code and the saved rows; counts are kept to the grid's limit and to the lines the
/// file holds. Returns whether a count did not read.
[[nodiscard]] bool LeggiParametriExport(QByteArrayView bytes, DatiGriglieExport& g);
/// The grids prepared, the file read when there is one (a missing or unreadable file leaves
/// the defaults), the series refreshed and the additional data named. Shows nothing.
[[nodiscard]] EsitoParametriExport CaricaParametriExport(const QString& percorso,
                                                         const ContestoParametriExport& c,
                                                         DatiGriglieExport& g);
/// The file's bytes: a VAT, series or accounts row is saved when its column 0 or 1 is not
/// blank, an additional-data row when its label is not; cells cleaned of control characters
/// with "|" made a blank.
[[nodiscard]] QByteArray BytesParametriExport(const DatiGriglieExport& g);
/// Rewrites the file whole; a failure leaves the old file and names it.
[[nodiscard]] platform::Result SalvaParametriExport(const QString& percorso,
                                                    const DatiGriglieExport& g);
/// "I parametri \"Export\" sono stati salvati".
[[nodiscard]] QString MessaggioParametriExportSalvati();
/// The question of an export whose grids hold edits never saved: "Si" saves them first,
/// "No" exports with them unsaved, "Annulla" exports nothing.
[[nodiscard]] QString DomandaParametriExportModificati();
/// Why an export over a settings file not read whole is not run.
[[nodiscard]] QString MessaggioParametriExportInParte(const QString& file);

/// The settings the TeamSystem and Datev writers read, taken from the grids.
struct ParametriExport {
    docstore::ImpostazioniTraf2000 traf;
    /// "|" list of the datum numbers of the additional-data rows with a label.
    QString DatiAggiuntiviExport;
};
[[nodiscard]] ParametriExport ParametriExportDaGriglie(const DatiGriglieExport& g);

// Export run -------------------------------------------------------------------------------

/// The formats of RadioGroup_EDI, by the number of their text.
enum class FormatoExport {
    Tarvo = 0,
    Easyfatt = 1,
    Traf2000 = 2,
    Csv = 3,
    EdiInvoic = 4,
    EdiDesadv = 5,
    EdiOrders = 6,
    Datev = 7,
};

/// What the dialog passes to a run: the range it computed and the options of its controls.
struct OpzioniEsportaDocumenti {
    int tipo = 1;
    int anno = 0;
    int serie = 0;
    int formato = 0;  ///< 0 when RadioGroup_EDI is hidden
    bool unSoloDocumento = true;
    int primo = 0;
    int ultimo = -1;
    /// "solo i numeri ..." active, with its list of numbers.
    bool soloNumeri = false;
    QString listaNumeri;
    /// ComboBox_Per's index, for the name of a run's file (TitoloPeriodoDoc).
    int periodo = 0;
    bool istruzioniCsv = false;         ///< CheckBox8
    bool nascondiInformazioni = false;  ///< CheckBox6 visible and unchecked
    QString cartellaScambio;
    QString cartellaCsv;
    /// What the documents' file names are made of besides the header.
    docstore::DatiNomePdf nomePdf;
    /// The period and the document access check on a document read; empty lets all pass.
    std::function<bool(const docstore::DocumentoEsportato&)> documentoAmmesso;
};

/// One call of a writer, as the dispatch decides it.
struct ChiamataExport {
    int formato = 0;
    QString file;
    QString fileAnagrafiche;  ///< Datev: the registry file
    /// Easyfatt: 0..3. 3 also closes a TRAF2000 or Datev run: its files are written then.
    int modo = 0;
    bool accoda = false;  ///< TRAF2000 and Datev: add to the run's file
    int sequenza = 0;     ///< Datev: the run counter
};

/// Everything the format writers read besides the document.
struct AmbienteExport {
    const archive::RecArchivio* anagrafiche = nullptr;  ///< customers or suppliers
    docstore::ParametriEsportazione parametri;
    docstore::ParametriCsv csv;
    docstore::AziendaEasyfatt azienda;
    ParametriExport export_;
    bool NumerazioneAlfaOk = false;
    bool opzioneNatura = false;
    /// A settings file the run writes from, there and not read (its error shown); empty
    /// when every one was read.
    QString fileNonLetto;
};

/// The writers of a run. The defaults are the format writers over the environment;
/// edi is the EURITMO export of the window layer (document, kind 0..2, hide the
/// information), whose false stops the run.
struct ScrittoriExport {
    std::function<platform::Result(const ChiamataExport&, docstore::DocumentoEsportato&,
                                   docstore::StatoEsportazione&)>
        scrivi;
    std::function<bool(const docstore::DocumentoEsportato&, int kind, bool nascondi)> edi;
};

/// The outcome of a run: the message to show (empty when none), or the failure.
struct [[nodiscard]] EsitoEsportaDocumenti {
    platform::Result esito;
    QString messaggio;
    std::vector<int> esportati;
    /// The export parameters (formats 2 and 7) had a bad number: "Dati numerici errati".
    bool parametriErrati = false;
};

/// NumeroInLista: true without the list, else when n stands in it between blanks.
[[nodiscard]] bool NumeroInLista(int n, bool soloNumeri, const QString& lista);

/// The call of the writer for one document: the dispatch table. A run's file is named at
/// its first document (fileCorsa); the counters are the run's mode and sequence counters.
[[nodiscard]] ChiamataExport ChiamataPerDocumento(const OpzioniEsportaDocumenti& o,
                                                  const docstore::DocumentoEsportato& d,
                                                  QString& fileCorsa, int& contatoreModo,
                                                  int& contatoreCorsa);

/// The writers over the environment (the environment must outlive them).
[[nodiscard]] ScrittoriExport ScrittoriPredefiniti(AmbienteExport& ambiente);

/// The export run over positions primo..ultimo of the archive. Documents are read as
/// docstore::LettoreDocumenti reads them; a document is exported when it passes the list,
/// has a customer code of 0 or more and passes documentoAmmesso. A writer's failure stops
/// the run and is the result. A run into one file (TRAF2000, Easyfatt of several documents,
/// Datev) writes it at a closing call (mode 3) only when every document went through; a run
/// stopped before leaves the old file as it was, says so and counts nothing exported.
[[nodiscard]] EsitoEsportaDocumenti EsportaDocumenti(const docstore::ArchivioDoc& archivio,
                                                     const docstore::ImpostazioniArchivio& imp,
                                                     const OpzioniEsportaDocumenti& o,
                                                     const ScrittoriExport& scrittori);

/// The company of the XML export from the firm's electronic-invoice data.
[[nodiscard]] docstore::AziendaEasyfatt AziendaDaDatiFE(const DatiDittaFE& d);

/// The environment of a run over the current settings: the counterparts' archive, the
/// writers' settings and, for format 1, the company from the firm's electronic-invoice data.
/// The parameters of formats 2 and 7 are the caller's (ParametriExportDaFile or the grids).
[[nodiscard]] AmbienteExport AmbienteExportCorrente(const OpzioniEsportaDocumenti& o);

/// True for the formats that write through the export parameters (TeamSystem, Datev).
[[nodiscard]] bool FormatoConParametriExport(int formato);

/// The export parameters of type tipo as its file holds them, read over fresh grids; e says
/// what did not read.
[[nodiscard]] ParametriExport ParametriExportDaFile(int tipo, EsitoParametriExport& e);

// "Crea XML" -------------------------------------------------------------------------------

/// Creates the electronic invoice of each document of the range that passes the list and
/// documentoAmmesso through crea (the creation window in mode 1), which may change the
/// header it is given. A damaged document stops the run as it stops an export; the message
/// names what was created, empty when nothing was.
[[nodiscard]] EsitoEsportaDocumenti CreaXmlDocumenti(
    const docstore::ArchivioDoc& archivio, const docstore::ImpostazioniArchivio& imp,
    const OpzioniEsportaDocumenti& o,
    const std::function<bool(docstore::DocumentoEsportato&)>& crea);

// FILCONAD page ----------------------------------------------------------------------------

/// The year, " DdT " (types 2 and 6) or " Fatt ", the number text (or the position when it
/// is empty) right-aligned to 4, and "-" + the series letter for file names when there is
/// one: "2014 Fatt   41".
[[nodiscard]] QString NomeBaseFilconad(int anno, int tipo, const QString& testoNumero,
                                       int posizione, int serie);

/// The settings of the page "Filconad/EDI", kept in "ParFilconad.dat" of the parameters
/// folder.
struct ParametriPaginaFilconad {
    QString CodiceFornitoreGdo;
    QString CartellaEdiFilconad;  ///< empty: the exchange folder
    int TipoTracciatoFilconad = 2;
    bool FilconadUnico = false;
    bool FilconadEstensioneTxt = false;
    bool FilconadSaltaQtaZero = false;
    bool FilconadSuDdtOk = false;
    bool FilconadSuOrdiniOk = false;
    bool PiuCodiciFornitore = false;
    bool operator==(const ParametriPaginaFilconad&) const = default;
};

/// CartellaParametri + "ParFilconad.dat".
[[nodiscard]] QString NomeFileParametriFilconad();
[[nodiscard]] QByteArray BytesParametriFilconad(const ParametriPaginaFilconad& p);
/// Returns whether a number did not read.
[[nodiscard]] bool LeggiParametriFilconad(QByteArrayView bytes, ParametriPaginaFilconad& p);
/// The stored settings (the defaults without a file); also applied as ApplicaParametriFilconad.
[[nodiscard]] ParametriPaginaFilconad CaricaParametriFilconad();
/// Stores them whole (the old file stays on failure) and applies them.
[[nodiscard]] platform::Result SalvaParametriFilconad(const ParametriPaginaFilconad& p);
/// Hands the settings to the EURITMO and FILCONAD writers and the EDI folder.
void ApplicaParametriFilconad(const ParametriPaginaFilconad& p);
/// "I parametri Filconad/Euritmo sono stati salvati".
[[nodiscard]] QString MessaggioParametriFilconadSalvati();

/// The list item for a stored layout type: numbers above 100 less 89; -1 when none.
[[nodiscard]] int IndiceTipoTracciato(int tipo, int voci);
/// "Attenzione Tipo Tracciato Record Filconad non definito (Tipo = " + tipo + ")".
[[nodiscard]] QString MessaggioTipoTracciatoErrato(int tipo);

}  // namespace docprint
