// dati_prova <cartella>: a data folder to try the program on by hand. The program's own first
// start makes the new installation (VVO_BASE = cartella); then come the archives, the firm's
// e-invoice data and, for the working year, three invoices (one of 60 rows, the last with
// returnable containers, whose table the invoices' print parameters ask for), a delivery note
// and an order, written as the document windows write them.

#include "analysis/installa.h"
#include "archive/archivio.h"
#include "archive/file_a1r.h"
#include "archive/installa.h"
#include "archive/struttura.h"
#include "base/avvio.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/installa.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/presenter.h"
#include "cashbook/installa.h"
#include "docprint/ditta_fe.h"
#include "docprint/installa.h"
#include "docprint/parametri_documento.h"
#include "docstore/archivio_doc.h"
#include "docstore/edi_mittente.h"
#include "docstore/file_documento.h"
#include "docstore/installa.h"
#include "docstore/scadenzari.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "docstore/totali_doc.h"
#include "mail/installa.h"
#include "platform/save_file.h"
#include "platform/text_file.h"
#include "report/installa.h"
#include "shell/dati_sistema.h"
#include "shell/installa.h"
#include "shell/note.h"
#include "support/test_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// One field of an archive: its standard name and its width in characters.
struct Campo {
    QString nome;
    int lunghezza;
};

struct Anagrafica {
    // Values are matched to fields by position; missing trailing values are written as empty
    // fields.
    QStringList valori;  ///< in the order of the fields
};

// Set to false by any failure, so every step still runs and main reports failure through its exit
// code at the end.
bool g_ok = true;

void errore(const QString& testo)
{
    std::fprintf(stderr, "dati_prova: %s\n", qPrintable(testo));
    g_ok = false;
}

/// An archive of the program with the standard field names, so every field is found by its
/// meaning; records numbered from 1 (the element's code).
void scriviArchivio(const QString& nome, int numero, const std::vector<Campo>& campi,
                    const std::vector<Anagrafica>& elementi)
{
    // The same type value goes into both the structure file and the record file, so the two agree.
    constexpr int tipo = 103;
    archive::TINF_CAMPI tabella{};
    archive::AzzeraTabellaCampi(tabella);
    // Field starts are 1-based and follow one another: widths 40 and 30 give starts 1, 41 and 71.
    int inizio = 1;
    int p = 0;
    for (const Campo& c : campi) {
        // Slot 0 of the table stays unused, and p ends as the number of fields that
        // ScriviStrutturaArchivio is told about.
        archive::INF_CAMPI& f = tabella[std::size_t(++p)];
        f.NomeCampo = c.nome;
        f.InizioCampo = inizio;
        f.LunghCampo = c.lunghezza;
        inizio += c.lunghezza;
    }
    if (!archive::ScriviStrutturaArchivio(nome, p, tipo, tabella, numero))
        errore(u"struttura di "_s + nome + u" non scritta"_s);
    std::vector<archive::ArchiveRecord> record;
    for (std::size_t i = 0; i < elementi.size(); ++i) {
        QByteArray testo;
        for (std::size_t c = 0; c < campi.size(); ++c) {
            const QString v = c < std::size_t(elementi[i].valori.size())
                                  ? elementi[i].valori[qsizetype(c)]
                                  : QString();
            // Each value is padded or cut to exactly its width and taken one byte per character,
            // so a record's length is the sum of the widths; for example "PZ" in a width of 3
            // becomes "PZ ".
            testo += v.leftJustified(campi[c].lunghezza, u' ', true).toLatin1();
        }
        // Records are numbered 1, 2, 3… in the order of elementi, whatever code the CODICE field
        // holds.
        record.push_back({std::int32_t(i + 1), 'R', testo});
    }
    // Written as <archive folder>/<name>.A1R.
    const QString file = base::UnisciPercorso(base::cartelle().CartellaArchivi, nome + u".A1R"_s);
    if (!platform::writeWholeFile(file, archive::formatRecordFile(tipo, record)))
        errore(u"archivio non scritto: "_s + file);
}

/// The values of an element by field name; a field not named stays empty.
Anagrafica perNome(const std::vector<Campo>& campi, const std::map<QString, QString>& valori)
{
    // Produces the values in field order. A name absent from the map stays empty, and a map entry
    // with no such field is dropped, which is how the suppliers lose the customers-only e-invoice
    // fields.
    Anagrafica a;
    for (const Campo& c : campi) {
        const auto v = valori.find(c.nome);
        a.valori.push_back(v == valori.end() ? QString() : v->second);
    }
    return a;
}

void scriviArchivi()
{
    // The customers' and suppliers' first ten fields in the standard order, so the archive
    // options' defaults find what they name: the automatic code goes to field 8, "CODICE".
    const std::vector<Campo> comuni = {{u"Ragione Sociale"_s, 40},
                                       {u"Continuazione Rag. Soc."_s, 30},
                                       {u"Indirizzo"_s, 40},
                                       {u"Città"_s, 30},
                                       {u"Provincia"_s, 2},
                                       {u"CAP"_s, 5},
                                       {u"Regione"_s, 20},
                                       {u"CODICE"_s, 8},
                                       {u"Partita IVA"_s, 11},
                                       {u"Codice Fiscale"_s, 16},
                                       {u"Codice Scadenze"_s, 10},
                                       {u"Email"_s, 40},
                                       {u"PEC"_s, 40},
                                       {u"Codice Ufficio o SdI"_s, 7},
                                       {u"Prefisso fiscale paese (IT)"_s, 2},
                                       {u"Persona Fisica (S/N)"_s, 1},
                                       {u"Attivo S/N"_s, 1}};
    // The customer-only fields are appended after the shared ones, so the first seventeen fields
    // line up in both archives.
    std::vector<Campo> clienti = comuni;
    clienti.push_back({u"Emettere Fattura Elett. S/N"_s, 1});
    clienti.push_back({u"Privato o Ente (P/E)"_s, 1});
    using V = std::map<QString, QString>;
    // A firm's record: the tax code repeats the VAT number, and the office code, country,
    // natural-person, e-invoice and active flags take fixed values.
    const auto impresa = [](const QString& codice, const QString& nome, const QString& indirizzo,
                            const QString& cap, const QString& citta, const QString& prov,
                            const QString& piva, const QString& email) {
        return V{{u"CODICE"_s, codice},
                 {u"Ragione Sociale"_s, nome},
                 {u"Indirizzo"_s, indirizzo},
                 {u"CAP"_s, cap},
                 {u"Città"_s, citta},
                 {u"Provincia"_s, prov},
                 {u"Partita IVA"_s, piva},
                 {u"Codice Fiscale"_s, piva},
                 {u"Email"_s, email},
                 {u"Codice Ufficio o SdI"_s, u"0000000"_s},
                 {u"Prefisso fiscale paese (IT)"_s, u"IT"_s},
                 {u"Persona Fisica (S/N)"_s, u"N"_s},
                 {u"Emettere Fattura Elett. S/N"_s, u"S"_s},
                 {u"Privato o Ente (P/E)"_s, u"P"_s},
                 {u"Attivo S/N"_s, u"S"_s}};
    };
    V bianchi = impresa(u"C001"_s, u"Bianchi Forniture S.r.l."_s, u"Via Garibaldi 10"_s, u"20121"_s,
                        u"Milano"_s, u"MI"_s, u"09876543210"_s, u"amministrazione@bianchi.it"_s);
    // This customer gets a PEC address and its own office code in place of the defaults.
    bianchi[u"PEC"_s] = u"bianchi@pec.it"_s;
    bianchi[u"Codice Ufficio o SdI"_s] = u"ABC1234"_s;
    // A natural person: no VAT number, a tax code, surname then name.
    V neri = impresa(u"C003"_s, u"Neri Mario"_s, u"Piazza Duomo 1"_s, u"50122"_s, u"Firenze"_s,
                     u"FI"_s, QString(), u"mario.neri@mail.it"_s);
    // A natural person's record: an empty VAT number and a personal tax code instead.
    neri[u"Codice Fiscale"_s] = u"NREMRA70A01D612X"_s;
    neri[u"Persona Fisica (S/N)"_s] = u"S"_s;
    // Archive number 1; its three records are numbered 1 to 3, which kClienti's codes follow.
    scriviArchivio(u"CLIENTI"_s, 1, clienti,
                   {perNome(clienti, bianchi),
                    perNome(clienti, impresa(u"C002"_s, u"Verdi Costruzioni S.p.A."_s,
                                             u"Corso Italia 5"_s, u"10121"_s, u"Torino"_s, u"TO"_s,
                                             u"01122334455"_s, u"ufficio@verdi.it"_s)),
                    perNome(clienti, neri)});
    // Archive number 2 uses only the shared fields, so the map entries for the customer-only
    // fields are ignored.
    scriviArchivio(
        u"FORNITOR"_s, 2, comuni,
        {perNome(comuni, impresa(u"F001"_s, u"Grossisti Riuniti S.r.l."_s,
                                 u"Via dell'Industria 3"_s, u"40127"_s, u"Bologna"_s, u"BO"_s,
                                 u"05566778899"_s, u"ordini@grossisti.it"_s)),
         perNome(comuni, impresa(u"F002"_s, u"Trasporti Celeri"_s, u"Via Emilia 200"_s, u"41121"_s,
                                 u"Modena"_s, u"MO"_s, u"06677889900"_s, u"info@celeri.it"_s))});
    const std::vector<Campo> articoli = {{u"Codice Articolo"_s, 15},
                                         {u"Codice a Barre"_s, 13},
                                         {u"Descrizione"_s, 50},
                                         {u"Unità di Misura"_s, 3},
                                         {u"IVA"_s, 5},
                                         {u"Prezzo 1"_s, 12},
                                         {u"Sconti sulle Vendite"_s, 8},
                                         {u"Peso Unitario"_s, 8},
                                         {u"Attivo S/N"_s, 1}};
    std::vector<Anagrafica> elenco;
    // Sixty articles ART001…ART060. For i = 1 the barcode is "8001234510001", 13 characters that
    // fit the field, and the price is "11,50".
    for (int i = 1; i <= 60; ++i)
        elenco.push_back({{u"ART"_s + QString::number(i).rightJustified(3, u'0'),
                           u"80012345"_s + QString::number(10000 + i),
                           u"Articolo numero "_s + QString::number(i), u"PZ"_s, u"22"_s,
                           QString::number(10 + i) + u",50"_s, u""_s, u"1,2"_s, u"S"_s}});
    scriviArchivio(u"ARTICOLI"_s, 3, articoli, elenco);
    const std::vector<Campo> contatti = {
        {u"CODICE"_s, 8}, {u"Ragione Sociale"_s, 40}, {u"Indirizzo"_s, 40}, {u"CAP"_s, 5},
        {u"Città"_s, 30}, {u"Provincia"_s, 2},        {u"Email"_s, 40}};
    // The contacts' values are given by position, in the order of contatti.
    scriviArchivio(u"CONTATTI"_s, 4, contatti,
                   {{{u"P001"_s, u"Luca Gialli"_s, u"Via Verdi 7"_s, u"00185"_s, u"Roma"_s, u"RM"_s,
                      u"luca.gialli@mail.it"_s}},
                    {{u"P002"_s, u"Anna Blu"_s, u"Via Manzoni 2"_s, u"80121"_s, u"Napoli"_s,
                      u"NA"_s, u"anna.blu@mail.it"_s}}});
}

/// The firm's heading, as "Dati Sistema" keeps it, and its e-invoice data.
void scriviDitta()
{
    shell::statoNote().IntestazioneStudio = {
        u"Ferramenta Rossi S.n.c."_s, u"Via Roma 12 - 40100 Bologna (BO)"_s,
        u"Tel. 051 123456 - fatture@rossiferramenta.it"_s, u"P.IVA 01234567890"_s};
    // Saves the heading lines just set in the notes state.
    if (!shell::SalvaIntestazioneStudio())
        errore(u"intestazione della ditta non scritta"_s);

    docprint::DatiDittaFE d;
    const std::pair<int, const char16_t*> valori[] = {{3, u"051 123456"},
                                                      {4, u"fatture@rossiferramenta.it"},
                                                      {6, u"01234567890"},
                                                      {7, u"01234567890"},
                                                      {12, u"Ferramenta Rossi S.n.c."},
                                                      {13, u"Via Roma"},
                                                      {14, u"12"},
                                                      {15, u"40100"},
                                                      {16, u"Bologna"},
                                                      {17, u"BO"}};
    // Each value is stored under its numeric code through imposta.
    for (const auto& [codice, testo] : valori)
        d.imposta(codice, QString::fromUtf16(testo));
    const QString file = base::UnisciPercorso(base::cartelle().CartellaParametri,
                                              QString::fromUtf16(docprint::NomeFileDittaFE));
    if (!docprint::SalvaDatiDittaFE(file, d))
        errore(u"dati della ditta non scritti: "_s + file);
    // The EURITMO sender, without which the EDI exports stop.
    docstore::MittenteEdi m = docstore::LeggiMittenteEdi(QByteArray()).dati;
    using T = docstore::TestoMittente;
    m.testo(T::Edit_Edi_Mitt_1) = u"01234567890"_s;
    m.testo(T::Edit_RAGSOCF) = u"Ferramenta Rossi S.n.c."_s;
    m.testo(T::Edit_INDIRF) = u"Via Roma 12"_s;
    m.testo(T::Edit_CITTAF) = u"Bologna"_s;
    m.testo(T::Edit_PROVF) = u"BO"_s;
    m.testo(T::Edit_CAPF) = u"40100"_s;
    m.testo(T::Edit_NAZIOF) = u"IT"_s;
    m.testo(T::Edit_PIVANAZF) = u"01234567890"_s;
    if (!docstore::SalvaMittenteEdi(docstore::FileMittenteEDI(), m))
        errore(u"mittente EDI non scritto"_s);
    // The list of due-date registers, kept by the suite's other programs: the customers' one,
    // where the postings write and where the instalments page looks.
    docstore::CodS clienti;
    // A single register, with code 1.
    clienti.Codice = 1;
    clienti.Descr = u"Clienti"_s;
    if (!platform::writeWholeFile(docstore::NomeFileScadenzari(),
                                  docstore::ScriviScadenzari({clienti})))
        errore(u"elenco degli scadenzari non scritto"_s);
}

// Row i matches article ART<i> of the archive. The quantity cycles 2, 3, 1… through 1 + i % 3, and
// the price 10.5 + i equals the archive's "10+i,50".
docstore::ARTC riga(int i)
{
    docstore::ARTC a;
    a.REC.CodArt = u"ART"_s + QString::number(i).rightJustified(3, u'0');
    a.REC.DSCR = u"Articolo numero "_s + QString::number(i);
    a.REC.UM3 = u"PZ"_s;
    a.REC.QTA1 = 1 + (i % 3);
    a.REC.PRZ = 10.5 + i;
    a.REC.IVA3 = 22;
    return a;
}

struct Cliente {
    int codice;
    QString nome, indirizzo, cap, citta, prov, piva, codiceFiscale;
};

// The codes are the record numbers of the CLIENTI archive, and the other data repeat its records.
const Cliente kClienti[] = {
    {1, u"Bianchi Forniture S.r.l."_s, u"Via Garibaldi 10"_s, u"20121"_s, u"Milano"_s, u"MI"_s,
     u"09876543210"_s, u"09876543210"_s},
    {2, u"Verdi Costruzioni S.p.A."_s, u"Corso Italia 5"_s, u"10121"_s, u"Torino"_s, u"TO"_s,
     u"01122334455"_s, u"01122334455"_s},
    {3, u"Neri Mario"_s, u"Piazza Duomo 1"_s, u"50122"_s, u"Firenze"_s, u"FI"_s, QString(),
     u"NREMRA70A01D612X"_s},
};

/// Document n of the type, dated the nth of the working month, for customer c.
void scriviDocumento(int tipo, int n, const Cliente& c, int righe, const QString& nomeDoc,
                     const QString& vuoti = {})
{
    docstore::StatoDocumenti& s = docstore::stato();
    const base::StatoDate& d = base::statoDate();
    // Type and year are set in the shared document state before the series, totals and save calls,
    // which read them from there.
    s.TipoDocCorrente = tipo;
    s.AnnoDocCorrente = d.AnnoLavoro;
    (void)docstore::ImpostaSerieDoc(tipo, 0);
    docstore::FileRec_TestFatt2v testata;
    docstore::Rec_TestFatt2v& t = testata.REC;
    t.NUM_FATT = n;
    t.ALFN_FATT2 = QString::number(n);
    t.NOMECLIFATT = c.codice;
    // Day n of the working month, so document 1 is dated the 1st.
    t.DGG = std::uint16_t(n);
    t.DMM = std::uint16_t(d.MeseLavoro);
    t.DAA = std::uint16_t(d.AnnoLavoro);
    t.DestFattNom1 = c.nome;
    t.DestFattInd = c.indirizzo;
    t.DestFattCit = c.citta;
    t.Cap = c.cap;
    t.Prov = c.prov;
    t.PartitaIva = c.piva;
    t.CodiceFisc = c.codiceFiscale;
    t.NomeDoc = nomeDoc;
    // Invoices to firms go out as electronic invoices between businesses, as the customers'
    // archive asks ("Emettere Fattura Elett. S/N").
    if (tipo == 1) {
        // Only invoices (type 1) are marked as business-to-business electronic invoices; delivery
        // notes and orders are not.
        t.FatturaPaOk = true;
        t.Tp_0no_1PA_2B2B = 2;
    }
    docstore::RigheDoc r;
    for (int i = 1; i <= righe; ++i)
        r.push_back(riga(i));
    // Totals come first, because the due-date text below uses TOT_FATTURA.
    if (!docstore::CalcolaTotaliDoc(t, r, docstore::ParametriTotaliCorrenti()))
        errore(u"totali del documento "_s + QString::number(n) + u" non calcolati"_s);
    const QString scadenza = base::DataInTesto(28, d.MeseLavoro, d.AnnoLavoro);
    // A single instalment due on the 28th of the working month for the full total, in the form
    // "1|<date>|<total in width 12>|".
    t.sScadDoc = u"1|"_s + scadenza + u'|' + base::FormattaNumero(12, false, t.TOT_FATTURA) + u'|';
    // The containers text; it is empty for every document except the one given a value.
    t.sVuotiDoc = vuoti;
    docstore::RecKeyDoc key = docstore::AzzeraRecKey();
    key.NOMECLIFATT = t.NOMECLIFATT;
    docstore::ImpostazioniArchivio imp;
    if (!docstore::SalvaDocumento(docstore::ArchivioCorrente(), n, testata, key, r,
                                  docstore::ParteDoc::Tutto, true, imp)
             .esito.ok)
        errore(nomeDoc + u' ' + QString::number(n) + u" non salvato"_s);
    // The last position used, which the document windows of the suite keep and the printing
    // dialog opens on.
    const QString nid =
        docstore::NomeFileArchivioDoc(docstore::ArchivioCorrente(), u"NID"_s, false);
    // Each call overwrites this with its own n, so documents of one type have to be written in
    // rising order for the file to end on the highest number.
    if (!platform::writeTextLines(nid, {QString::number(n)}))
        errore(u"non scritto: "_s + nid);
}

/// The invoices' print parameters as the suite leaves them, asking for the containers table.
void scriviParametriFatture()
{
    docstore::StatoDocumenti& s = docstore::stato();
    // Parameters are loaded and saved for type 1, series 0, the same as the invoices above.
    s.TipoDocCorrente = 1;
    (void)docstore::ImpostaSerieDoc(1, 0);
    docprint::CaricaParametriTipoDocumento();
    docprint::ParametriDocumento p = docprint::parametriCorrenti();
    // Only the containers-table flag changes; everything else stays as loaded.
    p.doc.StampaTabVuotiOk = true;
    const QString file = docstore::NomeFileSysDoc(1, 0);
    if (!docprint::SalvaParametriDocumento(file, p))
        errore(u"parametri delle fatture non scritti: "_s + file);
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Exactly one argument, the folder; otherwise the program exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "uso: dati_prova <cartella>\n");
        return 2;
    }
    const QString cartella = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    // An existing non-empty folder is refused, so the new installation never mixes with data
    // already there.
    if (QFileInfo::exists(cartella) && !QDir(cartella).isEmpty()) {
        std::fprintf(stderr, "dati_prova: la cartella %s non è vuota\n", qPrintable(cartella));
        return 2;
    }
    QDir().mkpath(cartella);
    // Set before the installation calls and the first start, which take the base folder from it.
    qputenv("VVO_BASE", cartella.toUtf8());
    base::RecordingPresenter messaggi;
    // Messages from the program are collected instead of shown, and printed at the end.
    base::setPresenter(&messaggi);
    // The executable path is placed inside the new folder, and the starting data come from the
    // source tree's data folder.
    base::statoAvvio().executablePath = cartella + u"/primanota"_s;
    base::statoAvvio().startingData = testsupport::sourceRoot() + u"/data"_s;

    // The core services of the program, as it installs them at start.
    base::installa();
    shell::installa();
    report::installa();
    cashbook::installa();
    analysis::installa();
    archive::installa();
    mail::installa();
    docstore::installa();
    docprint::installa();
    // The program's own first start, which makes the new installation in the folder.
    base::InizializzaAvvio();
    // A forced close during the first start stops everything before any data is written, and the
    // collected messages are shown.
    if (base::statoAvvio().ChiusuraForzataOk) {
        errore(u"il primo avvio si è fermato: "_s + messaggi.texts().join(u" | "_s));
        return 1;
    }

    scriviArchivi();
    // The documents' file names carry the customers' archive number: the archives are read
    // again as the next start reads them.
    base::serviziAvvio().loadArchives(true);
    // Runs after the archives have been read again, so what it writes can rely on them.
    scriviDitta();
    // Read before closing the program, for the final line of output.
    const int anno = base::statoDate().AnnoLavoro;
    // Three invoices numbered 1 to 3, one per customer; the first has 60 rows, one per article.
    scriviDocumento(1, 1, kClienti[0], 60, u"Fattura"_s);
    scriviDocumento(1, 2, kClienti[1], 3, u"Fattura"_s);
    // Crates delivered and returned with the last invoice: code, initial stock, delivered,
    // returned, unit value.
    scriviDocumento(1, 3, kClienti[2], 2, u"Fattura"_s, u"CASSA|10|4|1|2,50|"_s);
    // A delivery note (type 2) and an order (type 3), each numbered 1 in its own type.
    scriviDocumento(2, 1, kClienti[0], 4, u"DdT"_s);
    scriviDocumento(3, 1, kClienti[1], 5, u"Ordine"_s);
    scriviParametriFatture();
    // Closes the program as it does at exit, before the presenter is removed.
    base::ChiusuraProgramma();
    base::setPresenter(nullptr);

    // Every collected message goes to stderr, even when all steps succeeded.
    for (const QString& t : messaggi.texts())
        std::fprintf(stderr, "messaggio: %s\n", qPrintable(t));
    std::printf("Cartella dati: %s (anno %d)\n", qPrintable(cartella), anno);
    // 1 when any step reported an error through errore, otherwise 0.
    return g_ok ? 0 : 1;
}
