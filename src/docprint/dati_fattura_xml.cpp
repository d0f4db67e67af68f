/*
 * Packs the creation window's data into one text of values, each passed through
 * base::CampoTildeLimitato, and reads it back by splitting on '~'. One template, visita, fixes the
 * order of the values, and a writer (Scrittore) and a reader (Lettore) both walk it, so the two
 * stay in step. The reader also records a wrong version mark or an unreadable number in an
 * EsitoDatiFE, which MostraEsitoDatiFE reports. The same data give the CSV fields of the window's
 * tables. The rest reads and writes the defaults file's first line in CP1252, stores error lists
 * under a title line, and builds the bare, sanitised names and paths of the XML and attachment
 * files.
 */
#include "docprint/dati_fattura_xml.h"

#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/text_file.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace docprint {

namespace {

// Each value is written through CampoTildeLimitato with this as its limit.
constexpr int maxCampo = 3000;
// The reader clamps a table's stored row count to 0..998, so RowCount, which includes the header
// row, stays at most 999.
constexpr int maxRowCount = 999;

// The headers of every table kind that IntestazioniGriglia's switch does not name; their key
// columns are 1, 5 and 6.
const QStringList intestazioniDocumenti = {u"N. linea dett."_s, u"N. documento"_s, u"Data"_s,
                                           u"Id. voce doc."_s,  u"Codice Comm."_s, u"Codice CUP"_s,
                                           u"Codice CIG"_s};

// Every value of the string in order, for reading and writing alike.
template <class D, class V>
void visita(D& d, V& v)
{
    // The reader and the writer walk this same order, so moving a value shifts every later value
    // of a stored string. Because the reader returns empty past the end, only a value appended
    // after the last one leaves older strings readable.
    v.versione();
    v.paese(d.Ed_IT6);
    v.flag(d.CheckBox_Fis6);
    v.testo(d.Ed_TitOnor6);
    v.testo(d.Ed_NumEori6);
    v.testo(d.Ed_CodUf1);
    v.testo(d.Ed_NumInvio1);
    v.testo(d.Ed_ProgrFile1);
    // A zero read from a text under 10 characters becomes the second argument: 1 for Cb_TipoPag6,
    // 4 for Cb_CondPag6, and 0 for the rest.
    v.lista(d.Cb_EsCas4, 0);
    v.lista(d.Cb_EsigIva5, 0);
    v.lista(d.Cb_CasPag4, 0);
    v.lista(d.Cb_TipDoc4, 0);
    v.lista(d.Cb_TipoPag6, 1);
    v.lista(d.Cb_TipRit4, 0);
    v.lista(d.Cb_TpCas4, 0);
    v.divisa(d.Cbt_Divisa4);
    v.testo(d.Cbt_TipCod5);
    v.flag(d.CheckBox_CodArt5);
    v.lista(d.Cb_CondPag6, 4);
    for (auto* b : {&d.CheckBox_Art73, &d.CheckBox_BolVirt, &d.CheckBox_2110, &d.CheckBox_2111,
                    &d.CheckBox_212, &d.CheckBox_213, &d.CheckBox_214, &d.CheckBox_215,
                    &d.CheckBox_216, &d.CheckBox_217, &d.CheckBox_218, &d.CheckBox_219,
                    &d.CheckBox_2191, &d.CheckBox_21912, &d.CheckBox_24, &d.CheckBox_FisV})
        v.flag(*b);
    v.testo(d.Ed_RifAmm4);
    // The writer stores Ed_21161 when periodo is 0 and Ed_PecCl1 otherwise; the reader always
    // fills Ed_21161. Ed_PecCl1 is also written again on its own further on.
    v.bollo(d.Ed_21161, d.Ed_PecCl1);
    for (auto* t :
         {&d.Ed_21162,  &d.Ed_Rif_22115, &d.Ed_Causale, &d.Ed_2110,   &d.Ed_21111,    &d.Ed_21112,
          &d.Ed_21910,  &d.Ed_21911,     &d.Ed_219121,  &d.Ed_219122, &d.Ed_219123,   &d.Ed_219124,
          &d.Ed_219125, &d.Ed_219126,    &d.Ed_21913d,  &d.Ed_21913m, &d.Ed_21913o,   &d.Ed_21914,
          &d.Ed_2192,   &d.Ed_2193,      &d.Ed_2194,    &d.Ed_2195,   &d.Ed_2196,     &d.Ed_2197,
          &d.Ed_2198,   &d.Ed_2199d,     &d.Ed_2199m,   &d.Ed_2199o,  &d.Ed_CodFiscV, &d.Ed_CognV,
          &d.Ed_EoriV,  &d.Ed_ITV,       &d.Ed_NomeV,   &d.Ed_PivaV,  &d.Ed_RagSocV,  &d.Ed_TitV})
        v.testo(*t);
    // The tables from the first kind up to Allegati are visited in enumeration order; Causali
    // comes later, after CheckBox_25.
    for (int g = 0; g <= int(GrigliaDatiFE::Allegati); ++g)
        v.griglia(d.griglie[size_t(g)], GrigliaDatiFE(g));
    v.flag(d.CheckBox_25);
    v.griglia(d.griglia(GrigliaDatiFE::Causali), GrigliaDatiFE::Causali);
    v.testo(d.Ed_Rif_126);
    v.testo(d.Ed_PecCl1);
    v.flag(d.RadioButton_Prv6);
    for (auto* t : {&d.Ed_15111_IdP, &d.Ed_15112_Iva, &d.Ed_1512_CodFisc, &d.Ed_15131_Den,
                    &d.Ed_15132_Nome, &d.Ed_15133_Cogn, &d.Ed_15134_Tit, &d.Ed_15135_Eori})
        v.testo(*t);
    v.flag(d.CheckBox_15Fis);
    v.flag(d.CheckBox_151);
    v.lista(d.RadioGroup_16, 0);
    v.flag(d.CheckBox_143_StabOrg);
    for (auto* t :
         {&d.Ed_1431_Ind, &d.Ed_1433_Cap, &d.Ed_1434_Cit, &d.Ed_1435_Prov, &d.Ed_1436_Naz})
        v.testo(*t);
    v.flag(d.CheckBox_144_RapprIt);
    for (auto* t :
         {&d.Ed_14411_IdP, &d.Ed_14412_Iva, &d.Ed_1442_RagSoc, &d.Ed_1443_Nome, &d.Ed_1444_Cogn})
        v.testo(*t);
    v.flag(d.CheckBox_Autofat);
}

bool rigaDaSalvare(const GrigliaFE& g, int riga, GrigliaDatiFE quale)
{
    // A row is kept when any of its key columns has text left after TogliSpazi.
    for (int c : ColonneChiaveGriglia(quale)) {
        if (!base::TogliSpazi(g.cella(riga, c)).isEmpty())
            return true;
    }
    return false;
}

struct Scrittore {
    int periodo = 0;
    QString out;

    void add(const QString& v) { out += base::CampoTildeLimitato(v, maxCampo); }
    void versione() { add(u"$1"_s); }
    void paese(const QString& t) { add(t); }
    void divisa(const QString& t) { add(t); }
    void testo(const QString& t) { add(t); }
    // A ticked box is stored as "1" and an unticked one as empty; the reader takes only "1" as
    // ticked.
    void flag(bool b) { add(b ? u"1"_s : QString()); }
    // A zero is written as empty, which the reader's numero turns back into 0.
    void lista(int n, int) { add(n == 0 ? QString() : QString::number(n)); }
    void bollo(const QString& numero, const QString& pec) { add(periodo == 0 ? numero : pec); }
    void griglia(const GrigliaFE& g, GrigliaDatiFE quale)
    {
        // Row 0 is the header, so rows 1 to RowCount-1 are looked at, bounded by the stored rows.
        // The count goes first, then every column of each kept row. Example: with RowCount 5, two
        // stored rows and row 2's keys blank, it writes "1" and then row 1's cells.
        const int colonne = int(IntestazioniGriglia(quale).size());
        const int ultima = std::min<int>(g.RowCount - 1, int(g.righe.size()));
        std::vector<int> righe;
        for (int r = 1; r <= ultima; ++r) {
            if (rigaDaSalvare(g, r, quale))
                righe.push_back(r);
        }
        add(QString::number(righe.size()));
        for (int r : righe) {
            for (int c = 0; c < colonne; ++c)
                add(g.cella(r, c));
        }
    }
};

struct Lettore {
    QStringList valori;
    qsizetype i = 0;
    bool corta = false;
    EsitoDatiFE esito;

    QString next()
    {
        // Past the end it gives empty, so a shorter string leaves the later fields empty, zero or
        // unticked.
        if (i >= valori.size())
            return {};
        return base::TogliSpazi(valori.at(i++));
    }
    int numero(const QString& t)
    {
        // Empty reads as 0 without error. Bad text sets datiErrati, keeps the text for the report,
        // and the value TestoInInteroErr gave is still used.
        if (t.isEmpty())
            return 0;
        bool errore = false;
        const int n = base::TestoInInteroErr(t, errore);
        if (errore) {
            esito.datiErrati = true;
            esito.testoErrato = t;
        }
        return n;
    }
    void versione()
    {
        const QString v = next();
        // A missing version is accepted; anything other than "$1" is flagged.
        if (!v.isEmpty() && v != u"$1")
            esito.versioneErrata = true;
    }
    void paese(QString& t) { t = base::CodiceNazione(next()); }
    void divisa(QString& t)
    {
        t = next();
        if (t.isEmpty())
            t = u"EUR"_s;
    }
    void testo(QString& t) { t = next(); }
    void flag(bool& b) { b = next() == u"1"; }
    void lista(int& n, int predefinito)
    {
        n = numero(next());
        if (n == 0 && corta)
            n = predefinito;
    }
    // The second value is written only by Scrittore; on reading, the text always goes into the
    // first.
    void bollo(QString& numero, const QString&) { numero = next(); }
    void griglia(GrigliaFE& g, GrigliaDatiFE quale)
    {
        const int colonne = int(IntestazioniGriglia(quale).size());
        // Example: a count of 2 fills two rows and gives RowCount clamp(3, 4, 999) = 4 (5 for
        // Ddt); a count of 10 gives 11.
        const int n = std::clamp(numero(next()), 0, maxRowCount - 1);
        const int minimo = quale == GrigliaDatiFE::Ddt ? 5 : 4;
        // righe is 0-based: stored row r is the table's row r+1, as cella expects.
        g.righe.assign(size_t(n), QStringList());
        for (int r = 0; r < n; ++r) {
            QStringList riga;
            riga.reserve(colonne);
            for (int c = 0; c < colonne; ++c)
                riga.append(next());
            g.righe[size_t(r)] = std::move(riga);
        }
        g.RowCount = std::clamp(n + 1, minimo, maxRowCount);
    }
};

}  // namespace

QString GrigliaFE::cella(int riga, int colonna) const
{
    // Table row 1 is righe[0]; the header row 0, a row past the stored ones or a missing column
    // give empty.
    if (riga < 1 || size_t(riga) > righe.size() || colonna < 0)
        return {};
    const QStringList& r = righe[size_t(riga - 1)];
    return colonna < r.size() ? r.at(colonna) : QString();
}

void GrigliaFE::impostaCella(int riga, int colonna, const QString& testo)
{
    if (riga < 1 || colonna < 0)
        return;
    // Setting row 3 of an empty table creates three rows and raises RowCount to at least 4.
    if (righe.size() < size_t(riga))
        righe.resize(size_t(riga));
    QStringList& r = righe[size_t(riga - 1)];
    while (r.size() <= colonna)
        r.append(QString());
    r[colonna] = testo;
    RowCount = std::max(RowCount, riga + 1);
}

const QStringList& IntestazioniGriglia(GrigliaDatiFE g)
{
    static const QStringList sal = {u"Riferimento Fase"_s};
    static const QStringList ddt = {u"Numero DdT"_s, u"Data DdT"_s, u"Numero Linea"_s};
    static const QStringList pagamenti = {u"N."_s,
                                          u"Modalità"_s,
                                          u"Data Rif."_s,
                                          u"Giorni"_s,
                                          u"Data Scad."_s,
                                          u"Importo"_s,
                                          u"Banca (Istituto)"_s,
                                          u"IBAN (Int.Bank Account Number)"_s,
                                          u"ABI"_s,
                                          u"CAB"_s,
                                          u"BIC"_s,
                                          u"Beneficiario"_s,
                                          u"Uf.Postale"_s,
                                          u"Cognome"_s,
                                          u"Nome"_s,
                                          u"Cod.Fiscale"_s,
                                          u"Titolo"_s,
                                          u"Sconto Pag. Ant."_s,
                                          u"Data Pag. Ant."_s,
                                          u"Penalità"_s,
                                          u"Data Pen."_s,
                                          u"Codice  Pagamento"_s};
    static const QStringList allegati = {u"Nome allegato"_s, u"Algoritmo "_s, u"Formattazione"_s,
                                         u"Descrizione del documento"_s, u"Nome file"_s};
    static const QStringList causali = {u"Causale del documento"_s};
    // The header count is the column count that the writer, the reader and the CSV export use.
    switch (g) {
        case GrigliaDatiFE::Sal:
            return sal;
        case GrigliaDatiFE::Ddt:
            return ddt;
        case GrigliaDatiFE::Pagamenti:
            return pagamenti;
        case GrigliaDatiFE::Allegati:
            return allegati;
        case GrigliaDatiFE::Causali:
            return causali;
        default:
            return intestazioniDocumenti;
    }
}

const std::vector<int>& ColonneChiaveGriglia(GrigliaDatiFE g)
{
    static const std::vector<int> documenti = {1, 5, 6};
    static const std::vector<int> prima = {0};
    static const std::vector<int> ddt = {0, 1, 2};
    static const std::vector<int> pagamenti = {1, 5, 4};
    static const std::vector<int> allegati = {0, 2, 4};
    // A row with all of these columns blank is dropped on saving. For payments they are Modalità,
    // Importo and Data Scad.
    switch (g) {
        case GrigliaDatiFE::Sal:
        case GrigliaDatiFE::Causali:
            return prima;
        case GrigliaDatiFE::Ddt:
            return ddt;
        case GrigliaDatiFE::Pagamenti:
            return pagamenti;
        case GrigliaDatiFE::Allegati:
            return allegati;
        default:
            return documenti;
    }
}

DatiCreazioneFE::DatiCreazioneFE()
{
    // Matches the reader's minimum of 5 for the delivery-note table.
    griglia(GrigliaDatiFE::Ddt).RowCount = 5;
}

QString ComponiDatiFatturaElettronica(const DatiCreazioneFE& d, int periodo)
{
    Scrittore s;
    s.periodo = periodo;
    visita(d, s);
    return s.out;
}

EsitoDatiFE CaricaDatiFatturaElettronica(const QString& testo, DatiCreazioneFE& d)
{
    Lettore l;
    l.valori = testo.split(u'~');
    // The text after the last "~" is no value.
    l.valori.removeLast();
    // A last value with no closing '~' is kept, so "a~b" reads as a and b, like "a~b~". An empty
    // text gives no values at all.
    if (!testo.endsWith(u'~') && !testo.isEmpty())
        l.valori.append(testo.mid(testo.lastIndexOf(u'~') + 1));
    // Only under 10 characters do the list fields take their defaults for zero.
    l.corta = testo.size() < 10;
    visita(d, l);
    return l.esito;
}

void MostraEsitoDatiFE(const EsitoDatiFE& esito)
{
    if (esito.versioneErrata)
        base::ErroreTr(u"Versione Fattura Elettronica errata"_s);
    if (esito.datiErrati) {
        // The wrong text is stored before the report so that SegnalaDatiErrati can show it.
        base::statoNumeri().UltimoTestoErrato = esito.testoErrato;
        base::SegnalaDatiErrati(true, u"nei dati della Fattura Elettronica"_s);
    }
}

namespace {

/// A table as one CSV field; payments leave out the row number of column 0.
QString tabellaCsv(const GrigliaFE& g, GrigliaDatiFE quale)
{
    const int colonne = int(IntestazioniGriglia(quale).size());
    // Each cell is followed by '|', rows are joined by '§', and a '§' inside a row becomes a
    // space. A row whose cells are all blank after trimming is left out. Example: cells "A" and ""
    // give "A||".
    const int prima = quale == GrigliaDatiFE::Pagamenti ? 1 : 0;
    QStringList righe;
    for (int r = 1; r <= int(g.righe.size()); ++r) {
        QString riga;
        bool vuota = true;
        for (int c = prima; c < colonne; ++c) {
            const QString cella = g.cella(r, c);
            vuota = vuota && cella.trimmed().isEmpty();
            riga += cella + u'|';
        }
        if (!vuota)
            righe.append(riga.replace(u'§', u' '));
    }
    return righe.join(u'§');
}

}  // namespace

std::array<QString, 29> CampiCsvDatiFE(const DatiCreazioneFE& d)
{
    // Twenty-nine fields, whose trailing numbers mark their CSV positions 61 to 89. A table whose
    // tick box is clear gives an empty field; the reasons table is always given.
    const auto sn = [](bool b) { return b ? u"S"_s : u"N"_s; };
    const auto tabella = [&d](GrigliaDatiFE g, bool inUso) {
        return inUso ? tabellaCsv(d.griglia(g), g) : QString();
    };
    return {
        QString::number(d.Cb_TipDoc4),  // 61
        d.Ed_21162, d.Cbt_Divisa4, tabella(GrigliaDatiFE::Causali, true),
        tabella(GrigliaDatiFE::Ddt, d.CheckBox_218),  // 65
        tabella(GrigliaDatiFE::Ordini, d.CheckBox_212),
        tabella(GrigliaDatiFE::FattureCollegate, d.CheckBox_216),
        tabella(GrigliaDatiFE::Contratti, d.CheckBox_213),
        tabella(GrigliaDatiFE::Convenzioni, d.CheckBox_214),
        tabella(GrigliaDatiFE::Ricezioni, d.CheckBox_215),  // 70
        tabella(GrigliaDatiFE::Sal, d.CheckBox_217), d.Ed_Rif_126, d.Ed_CodUf1, d.Ed_NumInvio1,
        d.Ed_ProgrFile1,  // 75
        // The sending number lives in the creation window only, from 1 up.
        u"1"_s, d.Ed_TitOnor6, d.Ed_NumEori6, sn(d.CheckBox_Fis6),
        d.Ed_IT6,  // 80
        sn(!d.RadioButton_Prv6), d.Ed_PecCl1, QString::number(d.Cb_TipoPag6),
        tabella(GrigliaDatiFE::Pagamenti, d.CheckBox_24),
        QString::number(d.Cb_TipRit4),  // 85
        QString::number(d.Cb_CasPag4), QString::number(d.Cb_TpCas4), QString::number(d.Cb_EsCas4),
        d.Ed_RifAmm4,  // 89
    };
}

std::array<QString, 29> CampiCsvFatturaElettronica(const QString& datiFE)
{
    DatiCreazioneFE d;
    // A fresh DatiCreazioneFE holds the defaults that missing values fall back to; any reading
    // problem is shown before the fields are built.
    MostraEsitoDatiFE(CaricaDatiFatturaElettronica(datiFE, d));
    return CampiCsvDatiFE(d);
}

QString PrimaRigaDefaultFE(QByteArrayView bytes)
{
    qsizetype fine = 0;
    // The text is cut at the first CR or LF; with neither, the whole text is decoded.
    while (fine < bytes.size() && bytes[fine] != '\r' && bytes[fine] != '\n')
        ++fine;
    return platform::decodeCp1252(bytes.first(fine));
}

QByteArray BytesDefaultFE(const QString& datiFE)
{
    // Only the printable characters are kept, as a single line.
    return platform::joinCp1252Lines({base::SoloStampabili(datiFE)});
}

platform::Result LeggiDefaultFE(const QString& nome, QString& datiFE, bool* trovato)
{
    datiFE.clear();
    const QString percorso = platform::findExistingPath(nome);
    const bool esiste = QFileInfo::exists(percorso);
    if (trovato)
        *trovato = esiste;
    // A missing file is a success with empty data and *trovato false, so callers tell absence
    // apart from a read failure.
    if (!esiste)
        return platform::Result::success();
    QFile f(percorso);
    // An open failure is reported through ControllaIOLettura and returned with the file's path.
    if (const int codice = base::openWithIoCode(f, QIODevice::ReadOnly); codice != 0) {
        (void)base::ControllaIOLettura(u"CaricaDa >>> "_s + percorso, codice);
        return platform::Result::failure(f.errorString(), percorso);
    }
    datiFE = PrimaRigaDefaultFE(f.readAll());
    return platform::Result::success();
}

platform::Result CaricaDefaultFE(const QString& nome, DatiCreazioneFE& d, EsitoDatiFE& esito)
{
    QString datiFE;
    bool trovato = false;
    const platform::Result r = LeggiDefaultFE(nome, datiFE, &trovato);
    // The data are loaded only when the file was read and existed; otherwise d and esito stay as
    // they were.
    if (r && trovato)
        esito = CaricaDatiFatturaElettronica(datiFE, d);
    return r;
}

platform::Result SalvaDefaultFE(const QString& percorso, const DatiCreazioneFE& d, int periodo)
{
    const platform::Result r = platform::writeTextLines(
        platform::findExistingPath(percorso), {ComponiDatiFatturaElettronica(d, periodo)});
    if (!r)
        (void)base::ControllaIOScrittura(u"SalvaIn"_s, 1);
    return r;
}

QStringList CaricaErroriXml(const QString& nome, const QString& titolo)
{
    QStringList righe;
    const QString percorso = platform::findExistingPath(nome);
    // A missing or unreadable file, an empty one or one whose first line differs from titolo all
    // give an empty list.
    if (!QFileInfo::exists(percorso))
        return {};
    if (!platform::readTextLines(percorso, righe)) {
        (void)base::ControllaIOLettura(u"CaricaDa >>> "_s + percorso, 1);
        return {};
    }
    if (righe.isEmpty() || righe.first() != titolo)
        return {};
    righe.removeFirst();
    return righe;
}

platform::Result SalvaErroriXml(const QString& percorso, const QString& titolo,
                                const QStringList& righe)
{
    QStringList tutte;
    tutte.reserve(righe.size() + 1);
    // The title goes first so that CaricaErroriXml can recognise the file; every line keeps only
    // printable characters.
    tutte.append(base::SoloStampabili(titolo));
    for (const QString& r : righe)
        tutte.append(base::SoloStampabili(r));
    const platform::Result r = platform::writeTextLines(percorso, tutte);
    if (!r)
        (void)base::ControllaIOScrittura(u"SalvaIn"_s, 1);
    return r;
}

namespace {

QString soloCaratteriNome(const QString& testo)
{
    QString out;
    out.reserve(testo.size());
    for (QChar c : testo) {
        // Slashes, backslashes, dots and any other sign are dropped.
        if (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_')
            out.append(c);
    }
    return out;
}

}  // namespace

QString NomeNudo(const QString& percorso)
{
    // Both separators are handled. Example: "a\b/c.xml " gives "c.xml"; "." and ".." give empty.
    const qsizetype p = std::max(percorso.lastIndexOf(u'/'), percorso.lastIndexOf(u'\\'));
    const QString nome = percorso.mid(p + 1).trimmed();
    return nome == u"." || nome == u".." ? QString() : nome;
}

QString NomeFileXmlDoc(const DatiNomeXml& dati, bool nuovoNome)
{
    if (!nuovoNome) {
        // A stored name from a shared data folder must not lead out of the invoice folder.
        const QString salvato = soloCaratteriNome(NomeNudo(dati.nf_Xml)).trimmed();
        if (!salvato.isEmpty())
            return salvato;
    }
    QString nome;
    if (dati.NomeXmlAnnoSerieOk) {
        // Example: LetNumDoc 42 is padded to "00042" after the year and the series letter.
        nome = QString::number(dati.anno) + u'_' + dati.letteraSerie + u'_' +
               QString::number(dati.LetNumDoc).rightJustified(5, u'0');
    } else {
        const QString id = base::TogliSpazi(dati.idFiscale);
        // The typed progressive wins; when it is blank, progressivoInvio is used. A blank fiscal
        // id becomes eleven zeros.
        const QString progressivo = base::TogliSpazi(dati.Ed_ProgrFile1).isEmpty()
                                        ? dati.progressivoInvio
                                        : base::TogliSpazi(dati.Ed_ProgrFile1);
        nome = base::CodiceNazione(dati.codiceNazione) + (id.isEmpty() ? u"00000000000"_s : id) +
               u'_' + progressivo;
    }
    return soloCaratteriNome(nome);
}

QString PercorsoXmlDoc(const QString& cartellaFileXml, const QString& cartellaAnnoFE,
                       const QString& nome)
{
    const QString nudo = NomeNudo(nome);
    // The name comes from the document's header: found whatever its case.
    const QString primo = platform::findExistingPath(cartellaFileXml + nudo + u".xml"_s);
    // The XML folder is used only when it is set and the file exists there; otherwise the year
    // folder's path is returned, whether or not that file exists.
    if (!cartellaFileXml.isEmpty() && QFileInfo::exists(primo))
        return primo;
    return platform::findExistingPath(cartellaAnnoFE + nudo + u".xml"_s);
}

QString NomeFileAllegatoDoc(const QString& nomeXml, const QString& nomeAllegato)
{
    // Both parts are reduced to bare names, so neither can carry a folder.
    return NomeNudo(nomeXml) + u'_' + NomeNudo(nomeAllegato);
}

}  // namespace docprint
