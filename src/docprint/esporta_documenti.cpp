/*
 * Loads and saves the per-document-type "ExpTmSy_" export settings as four grids (VAT codes,
 * series, accounts, additional data) and turns them into the "|"-terminated maps that the TRAF2000
 * and Datev writers take. It also runs an export over a range of document positions, and creates
 * XML documents one by one. Loading goes in a fixed order: PreparaGriglieExport sizes the grids,
 * ImpostaGrigliaConti fills the defaults, the file overwrites them, and then the series column and
 * the additional-data names are rebuilt from the current state. During an export run,
 * ChiamataPerDocumento picks each document's target file and mode, and the writers from
 * ScrittoriPredefiniti keep shared state across calls. Formats that produce one file per run
 * gather their text and write it at a final closing call. Filconad settings are read, written and
 * copied into the EDI state by their own table.
 */
#include "docprint/esporta_documenti.h"

#include "archive/archivio.h"
#include "archive/elementi.h"
#include "archive/opzioni.h"
#include "base/cartelle.h"
#include "base/file_parametri.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/percorsi_condivisi.h"
#include "base/tabella_parametri.h"
#include "cashbook/categorie.h"
#include "docprint/dati_fattura_xml.h"
#include "docprint/ditta_fe.h"
#include "docprint/stampa_documenti.h"
#include "docstore/archivio_doc.h"
#include "docstore/campi_doc.h"
#include "docstore/documento_testo.h"
#include "docstore/edi_corrente.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/sync_batch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <string>

using namespace Qt::StringLiterals;

namespace docprint {

namespace {

// The "ExpTmSy_" file as saved: the company code, then the rows of each grid that are kept.
struct FileParametriExport {
    QString CodiceDitta;
    std::vector<QStringList> iva;
    std::vector<QStringList> boll;
    std::vector<QStringList> cod;
    // One cell per saved row: the additional datum's number. caricaGriglia puts it back in column
    // 1, and column 0 stays free for the label.
    std::vector<QStringList> dtExp;
};

using namespace base::righe;

// Line 1 the company code, lines 2-61 empty, line 62 the end line; then the four grids,
// each a count line and per row its cells, the reserved lines and the end line.
const base::RigaParametri kParametriExport[] = {
    testo(base::membro<&FileParametriExport::CodiceDitta>()),
    fineDati(60),
    griglia(base::membro<&FileParametriExport::iva>(), 2, 12),
    griglia(base::membro<&FileParametriExport::boll>(), 3, 12),
    griglia(base::membro<&FileParametriExport::cod>(), 4, 12),
    griglia(base::membro<&FileParametriExport::dtExp>(), 1, 6),
};

// A fixed row of the account grid: the key goes to column 0, the description to column 1 and the
// section to column 2. Column 3, the account in export, is left to the user.
struct RigaContoDefault {
    const char16_t* chiave;
    const char16_t* descrizione;
    const char16_t* sezione;
};

// Written, in this order, into Cod rows 1..RigheContiDefault by ImpostaGrigliaConti at level 2.
// The keys ending in "v" belong to Vendita and those ending in "a" to Acquisti.
constexpr RigaContoDefault kContiDefault[RigheContiDefault] = {
    {u"rv", u"Ricavo", u"Vendita"},         {u"iv", u"Fat.Immediate", u"Vendita"},
    {u"dv", u"Fat.Differite", u"Vendita"},  {u"nv", u"Note Credito", u"Vendita"},
    {u"cv", u"Contributi", u"Vendita"},     {u"av", u"Ritenuta Acc.", u"Vendita"},
    {u"pv", u"Rit. Previd.", u"Vendita"},   {u"ra", u"Costo", u"Acquisti"},
    {u"ia", u"Fat.Immediate", u"Acquisti"}, {u"da", u"Fat.Differite", u"Acquisti"},
    {u"na", u"Note Credito", u"Acquisti"},  {u"ca", u"Contributi", u"Acquisti"},
    {u"aa", u"Ritenuta Acc.", u"Acquisti"}, {u"pa", u"Rit. Previd.", u"Acquisti"},
};

// A row of colonne empty cells. A count of zero or less gives an empty list.
QStringList rigaVuota(int colonne)
{
    QStringList r;
    for (int c = 0; c < colonne; ++c)
        r.append(QString());
    return r;
}

// Resizes to at least one row, so g.front() is always the title row. resize keeps the existing
// rows and appends blank ones, then every row, old ones included, is padded or cut to exactly
// colonne cells. For example, 3 rows of 5 cells with dimensiona(g, 101, 2) become 101 rows of 2
// cells each.
void dimensiona(std::vector<QStringList>& g, int righe, int colonne)
{
    g.resize(std::size_t(std::max(righe, 1)), rigaVuota(colonne));
    for (QStringList& r : g) {
        while (r.size() < colonne)
            r.append(QString());
        while (r.size() > colonne)
            r.removeLast();
    }
}

/// A cell as the file and the "|" lists hold it.
QString cella(const QString& s)
{
    // Drops every character below 32 (tabs and line breaks too) and turns "|" into a space,
    // because "|" ends each entry of the joined lists and the file holds one value per line.
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        if (c.unicode() < 32)
            continue;
        out.append(c == u'|' ? u' ' : c);
    }
    return out;
}

/// Blank as saved: a cell of control characters alone is blank too.
bool vuota(const QString& s)
{
    // A cell such as "\t " cleans to " ", which trims to nothing, so it counts as blank and its
    // row is not saved.
    return cella(s).trimmed().isEmpty();
}

QString campoBarra(const QString& s)
{
    // One entry of a "|" list: "a|b" becomes "a b|". Every entry, the last included, ends with the
    // bar.
    return cella(s) + u'|';
}

/// The rows of a grid kept by the file, their cells cleaned.
std::vector<QStringList> righeSalvate(const std::vector<QStringList>& g,
                                      bool (*tenuta)(const QStringList&), int colonne)
{
    // Row 0 holds the titles and is never saved. Each kept row is written with exactly colonne
    // cleaned cells, and value() gives an empty cell where the row is shorter.
    std::vector<QStringList> out;
    for (std::size_t r = 1; r < g.size(); ++r) {
        if (!tenuta(g[r]))
            continue;
        QStringList celle;
        for (int c = 0; c < colonne; ++c)
            celle.append(cella(g[r].value(c)));
        out.push_back(std::move(celle));
    }
    return out;
}

// Keeps the rows of the Iva, Boll and Cod grids, both when saving and when building the maps.
bool primaOSecondaPiena(const QStringList& r)
{
    return !vuota(r.value(0)) || !vuota(r.value(1));
}

// Decides which DtExp rows are saved and which go into DatiAggiuntiviExport.
bool primaPiena(const QStringList& r)
{
    return !vuota(r.value(0));
}

/// The saved rows into a grid of max(101, min(n + 100, 9999)) rows, cleared first.
void caricaGriglia(std::vector<QStringList>& g, const std::vector<QStringList>& righe, int colonne,
                   int primaColonna)
{
    // Capped at one less than the maximum so that the title row plus n data rows still fit.
    const int n = int(std::min<std::size_t>(righe.size(), MaxRigheGrigliaExport - 1));
    // Keeps the titles that PreparaGriglieExport or ImpostaGrigliaConti put in, because the clear
    // below would lose them.
    const QStringList titoli = g.empty() ? rigaVuota(colonne) : g.front();
    g.clear();
    // Leaves 100 spare rows after the loaded ones, within the bounds. Taking the header's 101 and
    // 9999, n = 5 gives min(105, 9999) = 105 rows, and n = 0 gives max(101, 100) = 101.
    dimensiona(g, std::max(RigheGrigliaExport, std::min(n + 100, MaxRigheGrigliaExport)), colonne);
    g.front() = titoli;
    for (int k = 0; k < n; ++k) {
        const QStringList& celle = righe[std::size_t(k)];
        // primaColonna shifts the saved cells right; DtExp loads with 1, so its single saved cell
        // lands in "Num.". Cells that would fall past colonne are dropped.
        for (qsizetype c = 0; c < celle.size() && primaColonna + c < colonne; ++c)
            g[std::size_t(k + 1)][primaColonna + c] = celle[c];
    }
}

// Turns the null-terminated UTF-16 literals of kContiDefault into QString.
QString daTesto(const char16_t* s)
{
    return QString::fromUtf16(s);
}

}  // namespace

// Gathers what the grids depend on: one (letter, name) pair per series of the document type, and
// the names of the additional data, read from the current document state.
ContestoParametriExport ContestoParametriExportCorrente(int tipo)
{
    ContestoParametriExport c;
    c.tipo = tipo;
    const int n = docstore::NumSerieDoc(tipo);
    for (int k = 0; k < n; ++k)
        c.serie.emplace_back(docstore::LetteraSerie(k), docstore::NomeSerie(tipo, k));
    c.nomiDati = docstore::stato().ParametriDoc.NomiDatiAggDoc;
    return c;
}

// The file lives in the parameters folder and is named by the document type's abbreviation:
// "ExpTmSy_" + abbreviation + ".dat".
QString NomeFileParametriExport(int tipo)
{
    return base::UnisciPercorso(base::cartelle().CartellaParametri,
                                u"ExpTmSy_"_s + docstore::SiglaTipoDoc(tipo) + u".dat"_s);
}

// Empties every grid and sizes it. Iva gets 2 columns and Boll one row per series (at least one)
// plus the title row. Cod gets enough rows for the default accounts, and DtExp gets 3 columns. The
// Boll and Cod titles come from ImpostaGrigliaConti.
void PreparaGriglieExport(DatiGriglieExport& g, const ContestoParametriExport& c)
{
    g.CodiceDitta.clear();
    g.Iva.clear();
    dimensiona(g.Iva, RigheGrigliaExport, 2);
    g.Iva.front() = QStringList{u"IVA"_s, u"Export"_s};
    g.Boll.clear();
    dimensiona(g.Boll, int(std::max<std::size_t>(c.serie.size(), 1)) + 1, 3);
    g.Cod.clear();
    dimensiona(g.Cod, std::max(RigheGrigliaExport, RigheContiDefault + 1), 4);
    g.DtExp.clear();
    dimensiona(g.DtExp, RigheGrigliaExport, 3);
    g.DtExp.front() = QStringList{u"Nome Campo Exp."_s, u"Num."_s, u"Dato Aggiuntivo"_s};
}

// Level 1 rewrites the series grid's letters and names (columns 0 and 1); level 2 also rewrites
// the default account rows (columns 0 to 2); above 2 nothing changes. The user's columns, Boll
// column 2 and Cod column 3, are never touched.
void ImpostaGrigliaConti(DatiGriglieExport& g, const ContestoParametriExport& c, int livello)
{
    if (livello > 2)
        return;
    const int serie = int(std::max<std::size_t>(c.serie.size(), 1));
    // After a load, Boll has at least 101 rows, so this cuts it back to one row per series. Rows
    // past the series count are dropped, with their exported values.
    if (int(g.Boll.size()) != serie + 1)
        dimensiona(g.Boll, serie + 1, 3);
    g.Boll.front() = QStringList{QString(), u"Bollettario"_s, u"Sezionale in Export"_s};
    for (int r = 1; r <= serie; ++r) {
        const std::size_t k = std::size_t(r - 1);
        // With no series the single row gets LetteraSerie(0) and an empty name.
        g.Boll[std::size_t(r)][0] =
            k < c.serie.size() ? c.serie[k].first : docstore::LetteraSerie(0);
        g.Boll[std::size_t(r)][1] = k < c.serie.size() ? c.serie[k].second : QString();
    }
    // Only level 2 touches Cod. After a load, level 1 leaves the file's account rows as they were
    // read.
    if (livello != 2)
        return;
    if (int(g.Cod.size()) < RigheContiDefault + 1)
        dimensiona(g.Cod, RigheContiDefault + 1, 4);
    g.Cod.front() = QStringList{QString(), u"Descrizione"_s, u"Causale"_s, u"Conto in Export"_s};
    for (int r = 1; r <= RigheContiDefault; ++r) {
        const RigaContoDefault& d = kContiDefault[r - 1];
        QStringList& riga = g.Cod[std::size_t(r)];
        riga[0] = daTesto(d.chiave);
        riga[1] = daTesto(d.descrizione);
        riga[2] = daTesto(d.sezione);
    }
}

// For each DtExp row, column 0 gets its label and column 1 must hold a number from 1 to 33. The
// datum's name then goes in column 2; a blank number or one out of range clears both cells. For
// example, "5" takes nomiDati[4] and "40" is cleared. A number that does not read sets the
// returned flag.
bool AggiornaDatiAggiuntiviExport(DatiGriglieExport& g, const std::array<QString, 33>& nomiDati)
{
    bool errore = false;
    for (std::size_t r = 1; r < g.DtExp.size(); ++r) {
        QStringList& riga = g.DtExp[r];
        riga[0] = docstore::EtichettaCodiceConto(int(r));
        const QString numero = riga[1].trimmed();
        const int n = numero.isEmpty() ? 0 : base::TestoInInteroErr(numero, errore);
        if (n < 1 || n > 33) {
            riga[1].clear();
            riga[2].clear();
        } else {
            riga[2] = nomiDati[std::size_t(n - 1)];
        }
    }
    return errore;
}

// The grids are loaded from whatever the table read, whether or not the returned data-error flag
// is set.
bool LeggiParametriExport(QByteArrayView bytes, DatiGriglieExport& g)
{
    FileParametriExport f;
    const bool errore = base::LeggiBytes(kParametriExport, bytes, f);
    g.CodiceDitta = f.CodiceDitta;
    caricaGriglia(g.Iva, f.iva, 2, 0);
    caricaGriglia(g.Boll, f.boll, 3, 0);
    caricaGriglia(g.Cod, f.cod, 4, 0);
    caricaGriglia(g.DtExp, f.dtExp, 3, 1);
    return errore;
}

// Defaults go in first, so a missing file leaves a usable grid. caricaGriglia keeps the title rows
// set here. After the load, level 1 realigns Boll with the current series, and the additional-data
// names are refreshed. A missing file sets neither letto nor nonLetto.
EsitoParametriExport CaricaParametriExport(const QString& percorso,
                                           const ContestoParametriExport& c, DatiGriglieExport& g)
{
    EsitoParametriExport e;
    PreparaGriglieExport(g, c);
    ImpostaGrigliaConti(g, c, 2);
    // The path is looked up as it is on disk, whatever case it is spelled in.
    QFile f(platform::findExistingPath(platform::toInternalPath(percorso)));
    if (f.exists()) {
        const int code = base::openWithIoCode(f, QIODevice::ReadOnly);
        if (base::ControllaIOLettura(u"CaricaDa >>> "_s + percorso, code)) {
            const QByteArray bytes = f.readAll();
            e.letto = true;
            e.datiErrati = LeggiParametriExport(bytes, g);
        } else {
            e.nonLetto = true;
        }
    }
    ImpostaGrigliaConti(g, c, 1);
    e.datoErrato = AggiornaDatiAggiuntiviExport(g, c.nomiDati);
    return e;
}

// Mirrors the load. Iva, Boll and Cod keep the rows with a first or second cell. DtExp keeps only
// the number of rows whose first cell is filled, because the name is rebuilt on load by
// AggiornaDatiAggiuntiviExport.
QByteArray BytesParametriExport(const DatiGriglieExport& g)
{
    FileParametriExport f;
    f.CodiceDitta = g.CodiceDitta;
    f.iva = righeSalvate(g.Iva, primaOSecondaPiena, 2);
    f.boll = righeSalvate(g.Boll, primaOSecondaPiena, 3);
    f.cod = righeSalvate(g.Cod, primaOSecondaPiena, 4);
    for (std::size_t r = 1; r < g.DtExp.size(); ++r) {
        if (primaPiena(g.DtExp[r]))
            f.dtExp.push_back(QStringList{cella(g.DtExp[r].value(1))});
    }
    return base::BytesTabella(kParametriExport, f);
}

// The whole file is written in one call. On failure the write error goes through
// ControllaIOScrittura, and the returned failure names the path and carries the underlying
// message.
platform::Result SalvaParametriExport(const QString& percorso, const DatiGriglieExport& g)
{
    const QString nome = platform::toInternalPath(percorso);
    const platform::Result r = platform::writeWholeFile(nome, BytesParametriExport(g));
    if (r)
        return r;
    (void)base::ControllaIOScrittura(u"SalvaIn"_s, 31);
    return platform::Result::failure(
        u"Salvataggio non riuscito: il file "_s + percorso + u" non è stato scritto"_s, r.message);
}

QString MessaggioParametriExportSalvati()
{
    return u"I parametri \"Export\" sono stati salvati"_s;
}

QString MessaggioParametriExportInParte(const QString& file)
{
    return u"Il file "_s + file + u" non è stato letto per intero: esportazione non effettuata"_s;
}

// The "No" answer exports with the grids as shown and leaves the file unchanged.
QString DomandaParametriExportModificati()
{
    return u"I parametri \"Export\" sono stati modificati e non salvati.\r\n"_s
           u"Salvarli prima di esportare? (No: esporta con i dati mostrati senza salvarli)"_s;
}

// Each map holds keys and values in the same order, one "|"-terminated entry per kept row. Iva
// rows {"22","A"} and {"10","B"} give chiavi "22|10|" and valori "A|B|". Series rows are keyed by
// their 0-based position and kept only when the export value is filled, so row 2 with "S" gives
// key "1|". Accounts are keyed by column 0 with column 3 as value.
ParametriExport ParametriExportDaGriglie(const DatiGriglieExport& g)
{
    ParametriExport p;
    docstore::ImpostazioniTraf2000& t = p.traf;
    for (std::size_t r = 1; r < g.Iva.size(); ++r) {
        const QStringList& riga = g.Iva[r];
        if (!primaOSecondaPiena(riga))
            continue;
        t.MappaIvaTraf.chiavi += campoBarra(riga.value(0));
        t.MappaIvaTraf.valori += campoBarra(riga.value(1));
    }
    for (std::size_t r = 1; r < g.Boll.size(); ++r) {
        const QStringList& riga = g.Boll[r];
        if (vuota(riga.value(2)))
            continue;
        t.MappaSerieTraf.chiavi += campoBarra(QString::number(r - 1));
        t.MappaSerieTraf.valori += campoBarra(riga.value(2));
    }
    t.CodiceDittaTraf = cella(g.CodiceDitta);
    for (std::size_t r = 1; r < g.Cod.size(); ++r) {
        const QStringList& riga = g.Cod[r];
        if (vuota(riga.value(3)))
            continue;
        t.MappaContiTraf.chiavi += campoBarra(riga.value(0));
        t.MappaContiTraf.valori += campoBarra(riga.value(3));
    }
    for (std::size_t r = 1; r < g.DtExp.size(); ++r) {
        if (primaPiena(g.DtExp[r]))
            p.DatiAggiuntiviExport += campoBarra(g.DtExp[r].value(1));
    }
    return p;
}

// Export run ------------------------------------------------------------------------------

bool NumeroInLista(int n, bool soloNumeri, const QString& lista)
{
    FiltriDocumenti f;
    f.soloNumeri = soloNumeri;
    f.lista = lista;
    return NumeroInLista(f, n);
}

namespace {

// Copies the fields the per-document writers take: the type, position, header and rows.
docstore::DocumentoDaEsportare daEsportare(const docstore::DocumentoEsportato& d)
{
    docstore::DocumentoDaEsportare e;
    e.tipo = d.tipo;
    e.posizione = d.posizione;
    e.testata = d.testata;
    e.righe = d.righe;
    return e;
}

// Built from the document the run's file is first named from, together with the range and period
// options, so every document of the run shares this name.
QString titoloCorsa(const OpzioniEsportaDocumenti& o, const docstore::DocumentoEsportato& d)
{
    return docstore::TitoloPeriodoDoc(d.testata.NomeDoc, o.anno, o.serie, QString::number(o.primo),
                                      QString::number(o.ultimo), o.periodo);
}

/// 1 for the first document of a run of several, 2 afterwards; 0 for one document.
int avanzaModo(const OpzioniEsportaDocumenti& o, int& contatoreModo)
{
    // For one document the counter stays 0. For a run it goes 1 on the first call and 2 on every
    // later one, so callers can tell the first document from the others.
    if (!o.unSoloDocumento)
        contatoreModo = contatoreModo == 0 ? 1 : 2;
    return contatoreModo;
}

}  // namespace

// fileCorsa, contatoreModo and contatoreCorsa must start empty or 0 and be passed again for every
// document of the run. The run's file name is fixed by the first document that needs it. Tarvo and
// CSV write one file per document. Easyfatt writes one per document (Completo) when
// unSoloDocumento is set; otherwise it writes one file per run, with Inizio for the first document
// and Aggiungi after. Unknown formats leave file empty.
ChiamataExport ChiamataPerDocumento(const OpzioniEsportaDocumenti& o,
                                    const docstore::DocumentoEsportato& d, QString& fileCorsa,
                                    int& contatoreModo, int& contatoreCorsa)
{
    ChiamataExport c;
    c.formato = o.formato;
    const QString nomeDoc = docstore::NomeFilePdfDoc(d.testata, o.nomePdf, 0);
    auto nomeCorsa = [&] {
        if (fileCorsa.isEmpty())
            fileCorsa = titoloCorsa(o, d);
        return fileCorsa;
    };
    switch (FormatoExport(o.formato)) {
        case FormatoExport::Tarvo:
            c.file = base::UnisciPercorso(o.cartellaScambio,
                                          nomeDoc + u'.' + docstore::SiglaEdiTipoDoc(o.tipo));
            break;
        case FormatoExport::Easyfatt:
            if (o.unSoloDocumento) {
                c.file = base::UnisciPercorso(o.cartellaScambio, nomeDoc + u".xml"_s);
                c.modo = int(docstore::ModoEasyfatt::Completo);
            } else {
                c.file = base::UnisciPercorso(o.cartellaScambio, nomeCorsa() + u".xml"_s);
                c.modo = avanzaModo(o, contatoreModo) == 1 ? int(docstore::ModoEasyfatt::Inizio)
                                                           : int(docstore::ModoEasyfatt::Aggiungi);
            }
            break;
        case FormatoExport::Traf2000:
            c.file = base::UnisciPercorso(o.cartellaScambio, u"TRAF2000.txt"_s);
            // TRAF2000 always writes the same file name; the first document of a run, or a lone
            // one, starts it afresh.
            c.accoda = avanzaModo(o, contatoreModo) > 1;
            break;
        case FormatoExport::Csv:
            c.file = base::UnisciPercorso(o.cartellaCsv, nomeDoc + u".csv"_s);
            break;
        case FormatoExport::Datev: {
            const QString nome = (o.unSoloDocumento ? nomeDoc : nomeCorsa()) + u".txt"_s;
            c.file = base::UnisciPercorso(o.cartellaScambio, nome);
            c.fileAnagrafiche = base::UnisciPercorso(o.cartellaScambio, u"Anagraf_"_s + nome);
            c.accoda = avanzaModo(o, contatoreModo) > 1;
            // Datev numbers the documents 1, 2, 3 … across the run. Its registry file carries the
            // same name with "Anagraf_" in front.
            c.sequenza = ++contatoreCorsa;
            break;
        }
        default:
            break;
    }
    return c;
}

namespace {

/// What the default writers keep across the documents of a run.
struct StatoScrittori {
    // Held through a shared_ptr by the scrivi lambda, so every copy of the writer shares one text
    // buffer across a run. The AmbienteExport is kept by reference and must outlive the writers.
    explicit StatoScrittori(AmbienteExport& a) : ambiente(a), anagrafiche(a.anagrafiche) {}
    AmbienteExport& ambiente;
    docstore::AnagraficheEsportazione anagrafiche;
    docstore::TestoCoppie coppie;
    /// The TRAF2000 file or the Easyfatt file of several documents, written whole at the
    /// run's end: a document refused halfway leaves the old file as it was.
    std::string corsa;
};

// The documents' file is written first. The registry is written only once that succeeded, so a
// failure never leaves a registry without its documents.
platform::Result scriviDatev(StatoScrittori& st, const ChiamataExport& c)
{
    // Both files whole: the registry only once the documents' file is there.
    if (platform::Result r = docstore::ScriviFileEsportazione(c.file, st.coppie.documenti); !r)
        return r;
    return docstore::ScriviFileEsportazione(c.fileAnagrafiche, st.coppie.anagrafiche);
}

}  // namespace

// Each call handles one document; single-file formats gather text in the shared state until a call
// with mode Chiudi writes it. A document is annotated as exported only when its writer succeeded.
// Tarvo and CSV hand the document straight to their docstore writers.
ScrittoriExport ScrittoriPredefiniti(AmbienteExport& ambiente)
{
    auto st = std::make_shared<StatoScrittori>(ambiente);
    ScrittoriExport s;
    s.scrivi = [st](const ChiamataExport& c, docstore::DocumentoEsportato& d,
                    docstore::StatoEsportazione& stato) -> platform::Result {
        const AmbienteExport& a = st->ambiente;
        switch (FormatoExport(c.formato)) {
            case FormatoExport::Tarvo:
                return docstore::SalvaDocumentoSuFile(
                    daEsportare(d),
                    docstore::SchedaAnagraficaDa(a.anagrafiche, d.testata.NOMECLIFATT), c.file,
                    stato);
            case FormatoExport::Easyfatt: {
                const auto modo = docstore::ModoEasyfatt(c.modo);
                if (modo == docstore::ModoEasyfatt::Completo) {
                    platform::Result r = docstore::EsportaEasyfatt(d, st->anagrafiche, c.file, modo,
                                                                   a.parametri, a.azienda);
                    if (r)
                        docstore::AnnotaEsportazione(stato, d.posizione, false);
                    return r;
                }
                // Inizio starts a new run's text. For Aggiungi and Chiudi the bytes are appended;
                // with Chiudi the last document is passed again before the gathered text is
                // written.
                if (modo == docstore::ModoEasyfatt::Inizio)
                    st->corsa.clear();
                docstore::BytesEasyfatt(d, st->anagrafiche, modo, a.parametri, a.azienda,
                                        st->corsa);
                if (modo == docstore::ModoEasyfatt::Chiudi)
                    return docstore::ScriviFileEsportazione(c.file, st->corsa, false);
                docstore::AnnotaEsportazione(stato, d.posizione, false);
                return platform::Result::success();
            }
            case FormatoExport::Traf2000: {
                // The closing call writes the gathered records and adds none. Otherwise the first
                // document of the run clears the buffer and each record is appended.
                if (c.modo == int(docstore::ModoEasyfatt::Chiudi))
                    return docstore::ScriviFileEsportazione(c.file, st->corsa, false);
                if (!c.accoda)
                    st->corsa.clear();
                docstore::TestiIvaEsportazione testiIva(a.parametri.opzioneNaturaIva);
                platform::Result r = docstore::RecordTraf2000(d, st->anagrafiche, a.export_.traf,
                                                              a.parametri, testiIva, st->corsa);
                if (r)
                    docstore::AnnotaEsportazione(stato, d.posizione, false);
                return r;
            }
            case FormatoExport::Csv:
                return docstore::EsportaDocumentoCsv(daEsportare(d), a.csv, c.file, stato);
            case FormatoExport::Datev: {
                if (c.modo == int(docstore::ModoEasyfatt::Chiudi))
                    return scriviDatev(*st, c);
                // The first document of a Datev run drops the pair of texts left by any earlier
                // run; each document is then appended with its sequence number.
                if (!c.accoda)
                    st->coppie = {};
                docstore::ParametriEsportazioneTesto p;
                p.DatiAggiuntiviExport = a.export_.DatiAggiuntiviExport;
                p.NumerazioneAlfaOk = a.NumerazioneAlfaOk;
                p.opzioneNatura = a.opzioneNatura;
                p.GestRitContrDoc = a.parametri.GestRitContrDoc;
                return docstore::EsportaTestoDoc(daEsportare(d), c.sequenza, p, stato, st->coppie);
            }
            default:
                return platform::Result::success();
        }
    };
    return s;
}

// Goes through positions primo..ultimo that the reader reports. It skips those outside the number
// list, empty ones, negative counterparts and those refused by documentoAmmesso. The first failure
// stops the run. Single-file formats are then closed with one last writer call, and the written
// files are synced together.
EsitoEsportaDocumenti EsportaDocumenti(const docstore::ArchivioDoc& archivio,
                                       const docstore::ImpostazioniArchivio& imp,
                                       const OpzioniEsportaDocumenti& opzioni,
                                       const ScrittoriExport& scrittori)
{
    // The exchange and CSV folders as they are on disk, whatever the case of the settings.
    OpzioniEsportaDocumenti o = opzioni;
    o.cartellaScambio = platform::findExistingPath(o.cartellaScambio);
    o.cartellaCsv = platform::findExistingPath(o.cartellaCsv);
    EsitoEsportaDocumenti e;
    e.esito = platform::Result::success();
    // An empty range succeeds with nothing exported.
    if (o.ultimo < o.primo)
        return e;
    docstore::StatoEsportazione stato;
    stato.CsvConSpiegazione = o.istruzioniCsv;
    docstore::LettoreDocumenti lettore(archivio, imp);
    if (platform::Result r = lettore.apri(); !r) {
        e.esito = r;
        return e;
    }
    // One document a file: the files are synced together once the run is over.
    platform::SyncBatch batch;
    // Formats 4 to 6 go to the edi writer with 0 to 2 as variant. A false answer or a missing edi
    // writer stops the run without an error, and no closing call follows.
    const bool edi = o.formato >= 4 && o.formato <= 6;
    QString fileCorsa;
    int contatoreModo = 0;
    int contatoreCorsa = 0;
    bool continua = true;
    ChiamataExport ultima;
    docstore::DocumentoEsportato ultimoDoc;
    ultimoDoc.tipo = archivio.tipo;
    for (int pos = lettore.prossimaPosizione(o.primo); pos <= o.ultimo && continua;
         pos = lettore.prossimaPosizione(pos + 1)) {
        // prossimaPosizione may jump past the archive's last position, so the loop stops there as
        // well as at ultimo.
        if (pos > lettore.ultimaPosizione())
            break;
        if (!NumeroInLista(pos, o.soloNumeri, o.listaNumeri))
            continue;
        docstore::DocumentoEsportato d;
        const auto letto = lettore.leggi(pos, d, true);
        if (letto == docstore::LettoreDocumenti::Esito::Vuoto)
            continue;
        if (letto == docstore::LettoreDocumenti::Esito::Errore) {
            e.esito = lettore.errore();
            break;
        }
        if (d.testata.NOMECLIFATT < 0 || (o.documentoAmmesso && !o.documentoAmmesso(d)))
            continue;
        if (edi) {
            continua = scrittori.edi && scrittori.edi(d, o.formato - 4, o.nascondiInformazioni);
            if (continua) {
                docstore::AnnotaEsportazione(stato, pos, false);
                e.esportati.push_back(pos);
            }
            continue;
        }
        ultima = ChiamataPerDocumento(o, d, fileCorsa, contatoreModo, contatoreCorsa);
        // A new installation has no exchange or CSV folder yet.
        if (!ultima.file.isEmpty() && !QDir().mkpath(QFileInfo(ultima.file).absolutePath())) {
            e.esito = platform::Result::failure(u"Impossibile creare la cartella "_s +
                                                QFileInfo(ultima.file).absolutePath());
            break;
        }
        if (platform::Result r = scrittori.scrivi(ultima, d, stato); !r) {
            e.esito = r;
            break;
        }
        e.esportati.push_back(pos);
        // Kept for the closing call, which passes the last exported document to the writer.
        ultimoDoc = std::move(d);
    }
    // The formats of one file for the run gather it and write it whole at this closing, only
    // when every document went through: a run stopped halfway leaves the old file as it was.
    const bool unFile = (o.formato == int(FormatoExport::Easyfatt) && !o.unSoloDocumento) ||
                        o.formato == int(FormatoExport::Traf2000) ||
                        o.formato == int(FormatoExport::Datev);
    // The closing call copies the last call's file, format and sequence. accoda is set so that no
    // writer clears its buffer, and modo Chiudi makes it write. It is made only when every
    // document went through and at least one was exported.
    if (unFile && e.esito && !e.esportati.empty()) {
        ChiamataExport chiusura = ultima;
        chiusura.modo = int(docstore::ModoEasyfatt::Chiudi);
        chiusura.accoda = true;
        if (platform::Result r = scrittori.scrivi(chiusura, ultimoDoc, stato); !r)
            e.esito = r;
    } else if (unFile && !e.esito && !ultima.file.isEmpty()) {
        e.esito.message += u"\r\nNessun documento è stato esportato: il file "_s + ultima.file +
                           u" è rimasto com'era"_s;
    }
    // On failure a single-file format wrote nothing, so no position counts as exported. Formats
    // that write per document keep the positions whose files were written.
    if (!e.esito) {
        if (unFile)
            e.esportati.clear();
        return e;
    }
    // Syncs every file of the run at once, before the report.
    if (platform::Result r = docstore::flushExportRun(batch); !r) {
        e.esito = r;
        return e;
    }
    // The final annotation with true uses the last exported position, and the message comes only
    // from a run that the edi writer did not stop.
    if (continua && !stato.ReportEsportazione.isEmpty()) {
        docstore::AnnotaEsportazione(stato, stato.UltimaPosizioneEsportata, true);
        e.messaggio =
            o.unSoloDocumento
                ? u"Il documento "_s + stato.ReportEsportazione + u" è stato esportato"_s
                : u"I documenti \""_s + stato.ReportEsportazione + u"\" sono stati esportati"_s;
    }
    return e;
}

// Each company field comes from one numbered value of the electronic-invoice company data.
// PersonaFisicaOk holds only when the codicePersonaFisicaFE value trims to "1".
docstore::AziendaEasyfatt AziendaDaDatiFE(const DatiDittaFE& d)
{
    docstore::AziendaEasyfatt a;
    a.Denominazione = d.valore(12);
    a.PersonaFisicaOk = d.valore(codicePersonaFisicaFE).trimmed() == u"1"_s;
    a.Cognome = d.valore(10);
    a.Nome = d.valore(11);
    a.Indirizzo = d.valore(13);
    a.NumeroCivico = d.valore(14);
    a.Cap = d.valore(15);
    a.Comune = d.valore(16);
    a.Provincia = d.valore(17);
    a.CodiceFiscale = d.valore(7);
    a.PartitaIva = d.valore(6);
    a.TelefonoTrasmittente = d.valore(3);
    a.EmailTrasmittente = d.valore(4);
    return a;
}

// Only these two formats take settings from the "ExpTmSy_" grids: the TRAF2000 maps and the Datev
// additional-data list.
bool FormatoConParametriExport(int formato)
{
    return formato == int(FormatoExport::Traf2000) || formato == int(FormatoExport::Datev);
}

// Loads the type's file into fresh grids and converts them. e reports whether the file was read
// and whether its data were wrong, and a missing file gives the defaults' maps.
ParametriExport ParametriExportDaFile(int tipo, EsitoParametriExport& e)
{
    DatiGriglieExport g;
    e = CaricaParametriExport(NomeFileParametriExport(tipo), ContestoParametriExportCorrente(tipo),
                              g);
    return ParametriExportDaGriglie(g);
}

// Company data are read only for Easyfatt. Sales types take the customers archive, others the
// suppliers. The CSV captions are gathered from the current settings, archives and cash-book
// categories.
AmbienteExport AmbienteExportCorrente(const OpzioniEsportaDocumenti& o)
{
    AmbienteExport a;
    if (o.formato == int(FormatoExport::Easyfatt)) {
        DatiDittaFE ditta;
        // A missing file leaves the company empty, as before the firm filled its data; one
        // that does not read is not taken for an empty company.
        const QString file = base::UnisciPercorso(base::cartelle().CartellaParametri,
                                                  QString::fromUtf16(NomeFileDittaFE));
        // A file that exists but does not read is reported through fileNonLetto, and the company
        // stays as AziendaDaDatiFE builds it from the empty data.
        if (!CaricaDatiDittaFE(file, ditta))
            a.fileNonLetto = file;
        a.azienda = AziendaDaDatiFE(ditta);
    }
    const archive::StatoArchivi& arc = archive::statoArchivi();
    a.anagrafiche = docstore::DocVendita(o.tipo) ? arc.ArchClienti.get() : arc.ArchFornitori.get();
    a.parametri = docstore::ParametriEsportazioneCorrenti(o.tipo);
    const docstore::StatoDocumenti& s = docstore::stato();
    a.csv.titoliCampiAgg = s.ParametriDoc.NomiDatiAggDoc;
    // The labels of the CSV file as the user named lists, charges, articles and columns.
    for (std::size_t i = 0; i < a.csv.titoliCategoria.size(); ++i)
        a.csv.titoliCategoria[i] = cashbook::TitoloCategoria(int(i));
    // Read again: another workstation may have named the charges since this one started.
    a.csv.nomiSpese = docstore::CaricaNomiSpese(o.tipo, s.ParametriDoc);
    if (const QString nome = archive::NomeElementoArticoli(); !nome.isEmpty())
        a.csv.nomeElementoArticoli = nome;
    a.csv.colliComeQta = docstore::ColliComeQta(base::impostazioni().OpzioneSys175, o.tipo);
    a.csv.didascaliaColli = docstore::NomeColli(s.ParametriDoc.NomeCfgColli);
    // Additional column n (1-based) goes into slot n-1.
    for (int n = 1; n <= int(a.csv.colonneAggiuntive.size()); ++n)
        a.csv.colonneAggiuntive[std::size_t(n - 1)] =
            archive::DescrColonnaAggiuntiva(u"Colonna aggiuntiva "_s, n);
    a.csv.campiFatturaElettronica = CampiCsvFatturaElettronica;
    a.NumerazioneAlfaOk = s.ParametriDoc.NumerazioneAlfaOk;
    a.opzioneNatura = s.impostazioni.opzioneNaturaIva;
    return a;
}

// Unlike EsportaDocumenti, every position from max(primo, 1) to ultimo is read with its own
// LeggiDocumento, and a crea that returns false only leaves the document out of the list. Locked
// documents, failed reads, key states other than 'N' and documents without a header record are
// skipped. A damaged document stops the run with an error.
EsitoEsportaDocumenti CreaXmlDocumenti(
    const docstore::ArchivioDoc& archivio, const docstore::ImpostazioniArchivio& imp,
    const OpzioniEsportaDocumenti& o,
    const std::function<bool(docstore::DocumentoEsportato&)>& crea)
{
    EsitoEsportaDocumenti e;
    e.esito = platform::Result::success();
    if (o.ultimo < o.primo || !crea)
        return e;
    QString lista;
    // Each document is read on its own, without a lock across the run: the creation saves
    // its data into the document.
    for (int pos = std::max(o.primo, 1); pos <= o.ultimo; ++pos) {
        if (!NumeroInLista(pos, o.soloNumeri, o.listaNumeri))
            continue;
        docstore::LetturaDocumento l = docstore::LeggiDocumento(archivio, pos, imp);
        if (l.bloccato || !l.doc.esito.ok || l.doc.key.Stato != u'N' ||
            l.doc.key.RecTestata == docstore::NessunRecord)
            continue;
        // Texts lost to a broken or foreign chain would go into the invoice without a word.
        if (platform::Result r = docstore::DocumentoDanneggiato(pos, l); !r) {
            e.esito = r;
            break;
        }
        docstore::DocumentoEsportato d;
        d.tipo = archivio.tipo;
        d.serie = archivio.serie;
        d.posizione = pos;
        d.testata = std::move(l.doc.testata.REC);
        d.righe = std::move(l.doc.righe);
        if (o.documentoAmmesso && !o.documentoAmmesso(d))
            continue;
        if (crea(d)) {
            lista += u' ' + QString::number(pos);
            e.esportati.push_back(pos);
        }
    }
    if (lista.isEmpty())
        return e;
    // For one document the message shows max(primo, 1). Otherwise it lists the positions, each
    // with a leading space, such as "[ 3 5]".
    if (o.unSoloDocumento)
        e.messaggio = u"Il documento "_s + base::FormattaNumero(1, false, std::max(o.primo, 1)) +
                      u" è stato creato in formato XML"_s;
    else
        e.messaggio = u"I documenti ["_s + lista + u"] sono stati creati in formato XML"_s;
    return e;
}

// A blank number text falls back to the position, and the series letter, when there is one,
// follows a "-". Types 2 and 6 read " DdT ", others " Fatt ". The number is right-justified to 4
// characters and never cut: position 7 gives "   7", and "12" with letter "B" gives "12-B".
QString NomeBaseFilconad(int anno, int tipo, const QString& testoNumero, int posizione, int serie)
{
    QString numero = testoNumero.trimmed().isEmpty() ? QString::number(posizione) : testoNumero;
    const QString lettera = docstore::LetteraSerieFile(tipo, serie);
    if (!lettera.isEmpty())
        numero += u'-' + lettera;
    return QString::number(anno) + (tipo == 2 || tipo == 6 ? u" DdT "_s : u" Fatt "_s) +
           numero.rightJustified(4, u' ');
}

namespace {

// One line per setting, then the end line: newer settings go before it.
const base::RigaParametri kParametriFilconad[] = {
    testo(base::membro<&ParametriPaginaFilconad::CodiceFornitoreGdo>()),
    [] {
        // The folder setting is a text row with its cartella flag set.
        base::RigaParametri r =
            testo(base::membro<&ParametriPaginaFilconad::CartellaEdiFilconad>());
        r.cartella = true;
        return r;
    }(),
    riga(base::TipoRiga::Intero, base::membro<&ParametriPaginaFilconad::TipoTracciatoFilconad>(),
         2),
    riga(base::TipoRiga::Bool, base::membro<&ParametriPaginaFilconad::FilconadUnico>()),
    riga(base::TipoRiga::Bool, base::membro<&ParametriPaginaFilconad::FilconadEstensioneTxt>()),
    riga(base::TipoRiga::Bool, base::membro<&ParametriPaginaFilconad::FilconadSaltaQtaZero>()),
    riga(base::TipoRiga::Bool, base::membro<&ParametriPaginaFilconad::FilconadSuDdtOk>()),
    riga(base::TipoRiga::Bool, base::membro<&ParametriPaginaFilconad::FilconadSuOrdiniOk>()),
    riga(base::TipoRiga::Bool, base::membro<&ParametriPaginaFilconad::PiuCodiciFornitore>()),
    fineDati(20),
};

}  // namespace

// Lives in the parameters folder beside the "ExpTmSy_" files.
QString NomeFileParametriFilconad()
{
    return base::UnisciPercorso(base::cartelle().CartellaParametri, u"ParFilconad.dat"_s);
}

// Saving and reading share kParametriFilconad, so the row order is the file's line order.
QByteArray BytesParametriFilconad(const ParametriPaginaFilconad& p)
{
    return base::BytesTabella(kParametriFilconad, p);
}

bool LeggiParametriFilconad(QByteArrayView bytes, ParametriPaginaFilconad& p)
{
    return base::LeggiBytes(kParametriFilconad, bytes, p);
}

// A missing file or one that does not open leaves the defaults. A file read with bad data reports
// it by its name. Either way the settings are applied to the global state.
ParametriPaginaFilconad CaricaParametriFilconad()
{
    ParametriPaginaFilconad p;
    QFile f(platform::findExistingPath(NomeFileParametriFilconad()));
    if (f.exists()) {
        const int code = base::openWithIoCode(f, QIODevice::ReadOnly);
        if (base::ControllaIOLettura(u"CaricaDa >>> "_s + f.fileName(), code)) {
            bool errore = LeggiParametriFilconad(f.readAll(), p);
            base::SegnalaDatiErrati(errore, base::NomeFileDaPercorso(f.fileName()));
        }
    }
    ApplicaParametriFilconad(p);
    return p;
}

// The settings go into the global state only once the file was written.
platform::Result SalvaParametriFilconad(const ParametriPaginaFilconad& p)
{
    const QString nome = NomeFileParametriFilconad();
    const platform::Result r = platform::writeWholeFile(nome, BytesParametriFilconad(p));
    if (!r) {
        (void)base::ControllaIOScrittura(u"SalvaIn"_s, 31);
        return platform::Result::failure(
            u"Salvataggio non riuscito: il file "_s + nome + u" non è stato scritto"_s, r.message);
    }
    ApplicaParametriFilconad(p);
    return r;
}

// Copies five of the settings into the EDI state and the EDI folder into the general settings. The
// skip-zero-quantity and DdT/order flags are not copied here.
void ApplicaParametriFilconad(const ParametriPaginaFilconad& p)
{
    docstore::StatoEdi& e = docstore::statoEdi();
    e.FilconadUnico = p.FilconadUnico;
    e.FilconadEstensioneTxt = p.FilconadEstensioneTxt;
    e.PiuCodiciFornitore = p.PiuCodiciFornitore;
    e.TipoTracciatoFilconad = p.TipoTracciatoFilconad;
    e.CodiceFornitoreGdo = p.CodiceFornitoreGdo;
    base::impostazioni().CartellaEdi = p.CartellaEdiFilconad;
}

QString MessaggioParametriFilconadSalvati()
{
    return u"I parametri Filconad/Euritmo sono stati salvati"_s;
}

// Types above 100 map down by 89, so 101 becomes index 12. An index outside 0..voci-1, negative
// types included, gives -1.
int IndiceTipoTracciato(int tipo, int voci)
{
    const int indice = tipo > 100 ? tipo - 89 : tipo;
    return indice >= 0 && indice < voci ? indice : -1;
}

QString MessaggioTipoTracciatoErrato(int tipo)
{
    return u"Attenzione Tipo Tracciato Record Filconad non definito (Tipo = "_s +
           QString::number(tipo) + u')';
}

}  // namespace docprint
