/*
 * Exercises the insert editor's save, delete and display helpers against real archive files. SetUp
 * replaces the stock-movement service with a lambda that appends each call to m_movimenti, so
 * tests can check which movements a save registers. clienti and articoli build small archives with
 * known records. A test opens the editor in a mode with apriEditor, sets rows in statoInser, and
 * calls SalvaDati or CancellaElementoInser. It then checks the record file, the element chain, the
 * archive log and the texts, beeps and answers held by m_rec.
 */
#include "archive/campi.h"
#include "archive/elabora_cella.h"
#include "archive/elementi.h"
#include "archive/foto.h"
#include "archive/inserimento.h"
#include "archive/restrizione_costi.h"
#include "archive/servizi_archivio.h"
#include "base/log_io.h"
#include "base/nomi_file.h"
#include "editor_fixture.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

using namespace Qt::StringLiterals;
using namespace archive;

namespace {

struct Movimento {
    int tipo;
    QString testo, codice, descrizione, nuova, vecchia;
    bool operator==(const Movimento&) const = default;
};

class Inserimento : public editortest::EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Only type, text, code, description and the new and old quantities are kept. The three
        // ints and the other string are ignored.
        serviziArchivio().RegistraVariazioneGiacenza =
            [this](int tipo, int, int, int, const QString& testo, const QString& codice,
                   const QString& descrizione, const QString&, const QString& nuova,
                   const QString& vecchia) {
                m_movimenti.push_back({tipo, testo, codice, descrizione, nuova, vecchia});
            };
    }

    RecArchivio& clienti()
    {
        // The widths 20 and 15 make each record text begin with 35 bytes of fields, which the
        // tests compare with left(35).
        return creaArchivio(AClienti7, {{"Ragione Sociale", 20, 1}, {"Città", 15, 4}},
                            {{u"Rossi"_s, u"Como"_s}, {u"Bianchi"_s, u"Lecco"_s}});
    }

    RecArchivio& articoli()
    {
        // Cost and stock end their field lists with 1, unlike the customer fields. The widths add
        // up to 8 + 20 + 10 + 8 = 46, the length compared when the stock is rewritten.
        return creaArchivio(AArticoli78,
                            {{"Codice", 8, 1},
                             {"Descrizione", 20, 3},
                             {"Costo", 10, 15, 1, 12, "", 1},
                             {"Giacenza", 8, 22, 1, 0, "", 1}},
                            {{u"A1"_s, u"Vite"_s, u"2,00"_s, u"10"_s}});
    }

    std::vector<Movimento> m_movimenti;
};

TEST_F(Inserimento, InsertAppendsARecordAndLinksTheElement)
{
    RecArchivio& arc = clienti();
    apriEditor(arc, ModoInserisci);
    statoInser().valoriRighe = {u"Verdi"_s, u"Lodi"_s};
    ASSERT_TRUE(SalvaDati(true, true));

    // The two existing records stay, and the new one is appended as the third.
    const std::vector<ArchiveRecord> r = recordFile();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[2].number, 3);
    EXPECT_EQ(r[2].status, 'R');
    EXPECT_EQ(r[2].text.left(35), testo({u"Verdi"_s, u"Lodi"_s}));
    ELEM* e = UltimoElemento(arc.PE);
    EXPECT_EQ(e, statoInser().elementoSalvato);
    EXPECT_EQ(e->CodiceInt, 3);
    // The element takes code 3, and NUM_REC 2 is its zero-based position in the file.
    EXPECT_EQ(e->NUM_REC, 2);
    EXPECT_EQ(CodiceElemento(&arc, e), u"Verdi"_s);
    // After an insert, the record text held by the editor is cleared.
    EXPECT_TRUE(statoInser().TestoRecordInser.s.isEmpty());
    EXPECT_TRUE(logArchivi().contains(u"Inserisci Cliente: Verdi"_s));
    // A successful insert beeps once and shows a single confirmation text.
    EXPECT_EQ(m_rec.beeps, 1);
    EXPECT_EQ(m_rec.texts(), QStringList{u"Inserimento effettuato"_s});
}

TEST_F(Inserimento, ModifyRewritesTheRecordInPlace)
{
    RecArchivio& arc = clienti();
    ELEM* secondo = arc.PE->Psucc;
    apriEditor(arc, ModoModifica, secondo);
    EXPECT_EQ(statoInser().valoriRighe, (QStringList{u"Bianchi"_s, u"Lecco"_s}));
    statoInser().valoriRighe[1] = u"Monza"_s;
    ASSERT_TRUE(SalvaDati(true, false));

    const std::vector<ArchiveRecord> r = recordFile();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].text.left(35), testo({u"Rossi"_s, u"Como"_s}));
    EXPECT_EQ(r[1].number, 2);
    EXPECT_EQ(r[1].text.left(35), testo({u"Bianchi"_s, u"Monza"_s}));
    EXPECT_EQ(TestoCampoPosElemTrim(&arc, secondo, 2), u"Monza"_s);
    EXPECT_TRUE(logArchivi().contains(u"Modifica Cliente: Bianchi"_s));
    // A customer archive has no stock field, so modifying one registers no movement.
    EXPECT_TRUE(m_movimenti.empty());
}

TEST_F(Inserimento, DeleteMarksTheRecordAndDropsTheElementAndItsPhoto)
{
    RecArchivio& arc = clienti();
    ELEM* primo = arc.PE;
    const QString foto = NomeFileFoto(arc, primo, false);
    QDir().mkpath(QFileInfo(foto).path());
    writeBytes(foto, "jpeg");
    apriEditor(arc, ModoCancella, primo);
    ASSERT_TRUE(CancellaElementoInser());

    const std::vector<ArchiveRecord> r = recordFile();
    ASSERT_EQ(r.size(), 2u);
    // Deleting only marks the record with status 'A'. It stays in the file with its number and
    // text.
    EXPECT_EQ(r[0].status, 'A');
    EXPECT_EQ(r[0].number, 1);
    EXPECT_EQ(r[0].text.left(35), testo({u"Rossi"_s, u"Como"_s}));
    EXPECT_EQ(r[1].status, 'R');
    EXPECT_EQ(ContaElementi(arc.PE), 1);
    EXPECT_EQ(CodiceElemento(&arc, arc.PE), u"Bianchi"_s);
    EXPECT_FALSE(QFileInfo::exists(foto));

    // Loaded again, the archive no longer holds it.
    ASSERT_FALSE(CaricaArchivi(AClienti7, true));
    EXPECT_EQ(ContaElementi(arc.PE), 1);
}

TEST_F(Inserimento, DeletingARecordAnotherStationMovedChangesNothing)
{
    RecArchivio& arc = clienti();
    ELEM* primo = arc.PE;
    // Changing the element's code so that it no longer matches its record makes the delete refuse.
    // The file bytes stay equal and the archive is flagged for reload.
    primo->CodiceInt = 9;
    const QByteArray prima = readBytes(archivi(u"CLIENTI.A1R"_s));
    apriEditor(arc, ModoCancella, primo);
    EXPECT_FALSE(CancellaElementoInser());
    EXPECT_EQ(readBytes(archivi(u"CLIENTI.A1R"_s)), prima);
    EXPECT_EQ(ContaElementi(arc.PE), 2);
    EXPECT_TRUE(arc.reloadNeeded);
}

TEST_F(Inserimento, EmptyOrDuplicateControlFieldsAskBeforeTheInsert)
{
    RecArchivio& arc = clienti();
    // Field 1 is the control field, checked before the insert. An empty or duplicate value asks a
    // question, and m_rec supplies the answer.
    arc.DAT.CAMPO_EL_CONTR1 = 1;
    arc.DAT.ContrDuplFinalOk = true;
    struct Caso {
        const char* nome;
        QString ragSoc;
        int risposta;
        QString domanda;
        std::size_t record;
    };
    // All cases share one archive, so the record count grows as saves succeed: 2, 2, 3, 4. Answer
    // 2 refuses, answer 1 accepts, and the duplicate check ignores letter case ("ROSSI" against
    // the first element).
    const std::vector<Caso> casi{
        {"empty, no", {}, 2, u"Campo \"Ragione Sociale\" vuoto confermi inserimento"_s, 2},
        {"duplicate, no", u"ROSSI"_s, 2,
         u"1> Campo \"Ragione Sociale\" duplicato confermi inserimento"_s, 2},
        {"duplicate, yes", u"rossi"_s, 1,
         u"1> Campo \"Ragione Sociale\" duplicato confermi inserimento"_s, 3},
        {"new, not asked", u"Neri"_s, 0, {}, 4},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        apriEditor(arc, ModoInserisci);
        statoInser().valoriRighe = {c.ragSoc, u"Pavia"_s};
        m_rec.clear();
        m_rec.answers = {c.risposta};
        statoInser().ModificatoInser = true;
        const bool salvato = SalvaDati(false, false);
        // A save counts only when a record was added and the question, if any, was not refused.
        EXPECT_EQ(salvato, c.record > 2 && c.risposta != 2);
        EXPECT_EQ(statoInser().ModificatoInser, !salvato) << "a refused save keeps the changes";
        EXPECT_EQ(m_rec.texts(), c.domanda.isEmpty() ? QStringList{} : QStringList{c.domanda});
        EXPECT_EQ(recordFile().size(), c.record);
    }
}

TEST_F(Inserimento, StockTypedByHandIsAWarehouseMovement)
{
    RecArchivio& arc = articoli();
    apriEditor(arc, ModoModifica, arc.PE);
    ASSERT_TRUE(SalvaDati(false, false));
    EXPECT_TRUE(m_movimenti.empty()) << "stock unchanged";

    apriEditor(arc, ModoModifica, arc.PE);
    // Row 3 is the stock field. Going from 10 to 12 registers a movement of type 9 with the new
    // and old values.
    statoInser().valoriRighe[3] = u"12"_s;
    ASSERT_TRUE(SalvaDati(false, false));
    EXPECT_EQ(m_movimenti, (std::vector<Movimento>{{9, u"Modifica Anagrafica"_s, u"A1"_s, u"Vite"_s,
                                                    u"12"_s, u"10"_s}}));

    m_movimenti.clear();
    apriEditor(arc, ModoModifica, arc.PE);
    // With this option the movement is skipped, and the log line notes that it was not registered.
    statoInser().opzioni.nonRegistrareMovQta = true;
    statoInser().valoriRighe[3] = u"15"_s;
    ASSERT_TRUE(SalvaDati(false, false));
    EXPECT_TRUE(m_movimenti.empty());
    EXPECT_TRUE(logArchivi().contains(u"Modifica Articolo: A1 ### No reg. in Mov. Qtà Attuale"_s));

    statoInser().opzioni.nonRegistrareMovQta = false;
    apriEditor(arc, ModoInserisci);
    // An insert with stock 4 registers a type 8 movement, with no old value.
    statoInser().valoriRighe = {u"B2"_s, u"Dado"_s, QString(), u"4"_s};
    ASSERT_TRUE(SalvaDati(false, false));
    EXPECT_EQ(m_movimenti, (std::vector<Movimento>{{8, u"Inserisci in Anagrafica"_s, u"B2"_s,
                                                    u"Dado"_s, u"4"_s, QString()}}));
}

TEST_F(Inserimento, WithoutTheDocumentStoreNoMovementIsWritten)
{
    serviziArchivio().RegistraVariazioneGiacenza = {};
    RecArchivio& arc = articoli();
    apriEditor(arc, ModoModifica, arc.PE);
    statoInser().valoriRighe[3] = u"12"_s;
    // Without the service the save still succeeds, and the file holds the new stock.
    EXPECT_TRUE(SalvaDati(false, false));
    EXPECT_EQ(recordFile()[0].text.left(46), testo({u"A1"_s, u"Vite"_s, u"2,00"_s, u"12"_s}));
}

TEST_F(Inserimento, Issue35_CostFieldsStayOutOfTheInfoPanelWhileRestricted)
{
    RecArchivio& arc = articoli();
    apriEditor(arc, ModoVisualizza, arc.PE);
    struct Caso {
        int stato;
        QStringList nomi;
    };
    const std::vector<Caso> casi{
        {0, {u"Costo"_s, u"Giacenza"_s}}, {1, {u"Giacenza"_s}}, {2, {u"Giacenza"_s}}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.stato);
        statoRestrizione().StatoRestrizioneCosti = c.stato;
        QStringList nomi;
        for (const RigaInfoInser& r : RigheInfoInser())
            nomi.append(r.nome);
        EXPECT_EQ(nomi, c.nomi);
        EXPECT_EQ(CampoVisibileUtente(&arc, 3), c.stato == 0);
        EXPECT_TRUE(CampoVisibileUtente(&arc, 4));
    }
    // Other archives have no cost fields.
    statoRestrizione().StatoRestrizioneCosti = 2;
    RecArchivio& cli = clienti();
    cli.DatiCampi[1].TpInfo = 1;
    cli.DAT.CorrCampiDef3[15] = 1;
    // Even when marked for the info panel and mapped through entry 15, the customers' field 1
    // stays visible under restriction 2.
    EXPECT_TRUE(CampoVisibileUtente(&cli, 1));
}

TEST_F(Inserimento, PresetLinesFillTheNewElement)
{
    RecArchivio& arc = clienti();
    AzzeraRigheCampi();
    // The '|' in the text becomes a blank: "Gialli | C." is kept as "Gialli   C.".
    AggiungiCampoRiga(u"Gialli | C."_s, 1);
    // Field 0 is not added, so the lines hold only two entries.
    AggiungiCampoRighe(u"ignorato"_s, 0, 0);
    AggiungiCampoRighe(u"Varese e provincia"_s, 1, 1);
    const StatoInser& s = statoInser();
    EXPECT_EQ(s.RigaNumeriCampi, u"1|1|"_s);
    // Offsets line up with the entries: none for the first, 1 for the second.
    EXPECT_EQ(s.RigaScostamentiCampi, u"|1|"_s);
    EXPECT_EQ(s.RigaTestiCampi, u"Gialli   C.|Varese e provincia|"_s);

    apriEditor(arc, ModoInserisci);
    ApplicaPreimpostatiInser();
    // The offset of 1 puts the second text one field past field 1, in Città, where the
    // 15-character width cuts it.
    EXPECT_EQ(s.valoriRighe, (QStringList{u"Gialli   C."_s, u"Varese e provinc"_s.left(15)}));
    EXPECT_TRUE(s.ModificatoInser);
    AzzeraRigheCampi();
    EXPECT_TRUE(s.RigaNumeriCampi.isEmpty() && s.RigaTestiCampi.isEmpty());
}

TEST_F(Inserimento, HelpPagesOfEveryModeAndKindAreInTheManual)
{
    const QString manuale = testsupport::sourceRoot() + u"/help/"_s;
    for (int modo : {ModoInserisci, ModoModifica, ModoVisualizza, ModoCancella}) {
        for (Tarchivio tipo : {AArticoli78, AClienti7, AFornitori7, APersonale78}) {
            const QString pagina = PaginaHelpModo(modo, tipo);
            SCOPED_TRACE(pagina.toStdString());
            // Help pages are written with backslashes, so they are turned into '/' before the file
            // is looked up under the source tree.
            EXPECT_TRUE(QFileInfo::exists(manuale + QString(pagina).replace(u'\\', u'/')));
        }
    }
    EXPECT_EQ(PaginaHelpModo(ModoCancella, APersonale78), u"anagrafica\\cancella_elementi.html"_s);
    EXPECT_EQ(PaginaHelpModo(ModoInserisci, AClienti7), u"anagrafica\\inserisci_clienti.html"_s);
}

TEST_F(Inserimento, ArchivedFilesFolderIsNamedAfterTheElement)
{
    RecArchivio& arc = clienti();
    // Entry 8 of CorrCampiDef3 names field 1 as the source of the folder name.
    arc.DAT.CorrCampiDef3[8] = 1;
    apriEditor(arc, ModoModifica, arc.PE);
    const QString base = base::cartelle().CartellaArchivi + u"File_Archiviati/Clienti/"_s;
    EXPECT_EQ(CartellaFileArchiviati(), base + u"Rossi"_s);
    statoInser().valoriRighe[0] = u"../x y"_s;
    // The "../" is dropped, so the name cannot reach outside the archive's folder.
    EXPECT_EQ(CartellaFileArchiviati(), base + u"x y"_s);
    statoInser().valoriRighe[0].clear();
    // With the name field empty, the element's code is used, zero-filled to six digits.
    EXPECT_EQ(CartellaFileArchiviati(), base + u"000001"_s);
    statoInser().ElementoInser = nullptr;
    // With no element open, the folder is "Def".
    EXPECT_EQ(CartellaFileArchiviati(), base + u"Def"_s);
}

// Issue 78: the archives folder is kept as the settings hold it (".Archivi/"), relative to the
// data folder; the archived files' folder and a field's table were looked for from the working
// directory, and in the case the program writes them.
TEST_F(Inserimento, Issue78_ArchivedFilesAndFieldTablesAreFoundFromTheDataFolderInAnyCase)
{
    RecArchivio& arc = clienti();
    arc.DAT.CorrCampiDef3[8] = 1;
    arc.DatiCampi[2].NFTAB = u"Citta"_s;
    base::Cartelle& c = base::cartelle();
    const QString archivi = c.CartellaArchivi;
    // The data folder becomes the parent of the archives folder, and the archives folder becomes
    // "." plus its own name, relative to the data folder.
    c.CartellaDati = QFileInfo(archivi.chopped(1)).path() + u"/"_s;
    c.CartellaArchivi = u"."_s + QFileInfo(archivi.chopped(1)).fileName() + u"/"_s;
    ASSERT_EQ(base::CartellaODati(c.CartellaArchivi), archivi);
    // The folder and the table are created in a different letter case from the names the program
    // builds, so the lookups must match regardless of case.
    QDir().mkpath(archivi + u"FILE_ARCHIVIATI/clienti/ROSSI"_s);
    QFile tabella(archivi + u"CITTA.TAB"_s);
    ASSERT_TRUE(tabella.open(QIODevice::WriteOnly));
    tabella.close();
    apriEditor(arc, ModoModifica, arc.PE);

    const QString prima = QDir::currentPath();
    // The working directory is moved elsewhere, so any lookup made from it instead of the data
    // folder would fail.
    QDir::setCurrent(base::cartelle().CartellaAltri);
    const QString cartella = CartellaFileArchiviati();
    const bool esiste = EsisteCartellaFileArchiviati();
    const QString file = FileTabellaPannelloInser(2, false);
    QDir::setCurrent(prima);
    EXPECT_EQ(cartella, archivi + u"FILE_ARCHIVIATI/clienti/ROSSI"_s);
    EXPECT_TRUE(esiste);
    EXPECT_EQ(file, archivi + u"CITTA.TAB"_s);
}

}  // namespace

namespace {

TEST_F(Inserimento, FieldsGoToTheirPagesInOrder)
{
    RecArchivio& arc = creaArchivio(
        AClienti7,
        {{"Ragione Sociale", 20, 1}, {"Città", 15, 4}, {"Banca", 15}, {"ABI", 5}, {"Note", 10}},
        {{u"Rossi"_s}});
    arc.DatiCampi[3].NumPgVis = 2;
    arc.DatiCampi[4].NumPgVis = 2;
    // Field 5 names page 9, which does not exist.
    arc.DatiCampi[5].NumPgVis = 9;  // no such page: main grid only
    arc.DAT.GestNomiPagInsAnagOk = false;
    apriEditor(arc, ModoModifica, arc.PE);
    // With page names not managed, there are no pages at all.
    EXPECT_FALSE(statoInser().PagineInser) << "pages not managed";

    arc.DAT.GestNomiPagInsAnagOk = true;
    apriEditor(arc, ModoModifica, arc.PE);
    const StatoInser& s = statoInser();
    EXPECT_TRUE(s.PagineInser);
    // Each entry is page and position within that page, indexed by zero-based row. Rows 2 and 3 go
    // to page 2 at positions 0 and 1, and row 4 stays on {0, 0}.
    EXPECT_EQ(s.PaginaCampoInser[2], (std::pair<int, int>{2, 0}));
    EXPECT_EQ(s.PaginaCampoInser[3], (std::pair<int, int>{2, 1}));
    EXPECT_EQ(s.PaginaCampoInser[4], (std::pair<int, int>{0, 0}));
    EXPECT_EQ(s.righePagina[2], 2);
    EXPECT_EQ(s.posizioniRighe.size(), 5u) << "the main grid keeps every field";
}

TEST_F(Inserimento, NotesFieldWithAWarningMarkOpensTheNotes)
{
    RecArchivio& arc = creaArchivio(AClienti7, {{"Ragione Sociale", 20, 1}, {"Note ...", 30, 29}},
                                    {{u"Rossi"_s, u"§ #a pagare prima"_s},
                                     {u"Bianchi"_s, u"§ #tutto"_s},
                                     {u"Verdi"_s, u"§ #b altro"_s}});
    // Field 29 is the notes field whose text is inspected.
    arc.DAT.NcNote = 29;
    // The first two notes texts open the notes and the third does not.
    const std::vector<bool> attesi{true, true, false};
    int i = 0;
    for (ELEM* e = arc.PE; e; e = e->Psucc, ++i) {
        SCOPED_TRACE(i);
        apriEditor(arc, ModoVisualizza, e);
        EXPECT_EQ(AvvisoNoteInser(), attesi[std::size_t(i)]);
    }
}

TEST_F(Inserimento, GridColourFollowsTheColourAndDueDateFields)
{
    RecArchivio& arc = creaArchivio(
        AClienti7, {{"Ragione Sociale", 20, 1}, {"Scadenza", 10}, {"Colore", 12}}, {{u"Rossi"_s}});
    arc.DAT.iNcScadenza = 2;
    arc.DAT.iNcColSfo = 3;
    // Due dates within 7 days of the working date count as near.
    arc.DAT.ggAvvisoScadenza = 7;
    struct Caso {
        const char* nome;
        bool colore, scadenza;
        QString data, valoreColore;
        qint64 atteso;
    };
    // The working date is 15/03/2026.
    const std::vector<Caso> casi{
        {"nothing managed", false, false, u"01/01/2020"_s, u"255"_s, -1},
        {"colour field", true, false, {}, u"# 255"_s, 255},
        {"colour of 100 or less", true, false, {}, u"100"_s, -1},
        {"due date past", false, true, u"01/03/2026"_s, {}, 0xCCCEFF},
        {"due date within the warning days", false, true, u"20/03/2026"_s, {}, 0xCCCEFF},
        {"due date far", false, true, u"30/04/2026"_s, {}, -1},
        {"due date past keeps the colour", true, true, u"01/03/2026"_s, u"255"_s, 255},
        {"due date far drops the colour", true, true, u"30/04/2026"_s, u"255"_s, -1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        arc.DAT.GestColoreOk = c.colore;
        arc.DAT.GestScadenzaOk = c.scadenza;
        apriEditor(arc, ModoModifica, arc.PE);
        statoInser().valoriRighe[1] = c.data;
        statoInser().valoriRighe[2] = c.valoreColore;
        ColoreFinestraInser();
        EXPECT_EQ(statoInser().coloreGriglia, c.atteso);
    }
}

TEST_F(Inserimento, ValuesOfATableFieldShowTheirComment)
{
    RecArchivio& arc = clienti();
    // Field 2 has a table, which is read from T_2.tab in the archives folder.
    arc.DatiCampi[2].EsisteTabOk = true;
    // The line after "COMO" carries a "<<" comment, and the comment text shown is the part before
    // "<<".
    writeBytes(archivi(u"T_2.tab"_s), "COMO\r\nsede << vecchia\r\nLECCO\r\n\r\n");
    apriEditor(arc, ModoModifica, arc.PE);
    EXPECT_EQ(TabellaCampoInser(2), u"T_2.tab"_s);
    EXPECT_EQ(TabellaCampoInser(1), QString());
    EXPECT_EQ(CommentoTabellaCampo(1), u"Como    ---> sede "_s);
    EXPECT_EQ(CommentoTabellaCampo(0), QString()) << "no table";

    // Cached per row until the value changes.
    writeBytes(archivi(u"T_2.tab"_s), "COMO\r\naltro\r\n");
    // The comment is cached for the row, so rewriting the table file does not change it until the
    // row's value changes.
    EXPECT_EQ(CommentoTabellaCampo(1), u"Como    ---> sede "_s);
    statoInser().valoriRighe[1] = u"Lecco"_s;
    EXPECT_EQ(CommentoTabellaCampo(1), QString()) << "a value without a comment";
    statoInser().valoriRighe[1].clear();
    EXPECT_EQ(CommentoTabellaCampo(1), QString());
}

TEST_F(Inserimento, EditorOptionsRoundTripThroughTheSettingsFile)
{
    OpzioniInser o;
    o.segnalaSalvataggio = true;
    o.sceltaHelp = 2;
    o.codiceAut = 41;
    o.numeroInserimenti = 5;
    o.suffissoBarre = true;
    o.messaggioInserimento = false;
    statoInser().opzioni = o;
    ASSERT_TRUE(ScriviOpzioniInser());
    const QByteArray scritto = readBytes(FileOpzioniInser());
    // The file is one value per CRLF line. Worked example: the first line is 1 for the save notice
    // and the fourth is 2 for the help choice.
    EXPECT_TRUE(scritto.startsWith("1\r\n\r\n\r\n2\r\n")) << scritto.toStdString();

    // The state is reset to defaults, so the read can only get these values from the file.
    statoInser() = {};
    LeggiOpzioniInser();
    const OpzioniInser& letto = statoInser().opzioni;
    EXPECT_TRUE(letto.segnalaSalvataggio);
    EXPECT_FALSE(letto.azzeraDopoInserimento);
    EXPECT_EQ(letto.sceltaHelp, 2);
    EXPECT_EQ(letto.codiceAut, 41);
    EXPECT_EQ(letto.numeroInserimenti, 5);
    EXPECT_TRUE(letto.suffissoBarre);
    EXPECT_FALSE(letto.messaggioInserimento);
    statoInser() = {};
    ASSERT_TRUE(ScriviOpzioniInser());
    // Default options write a different file from the one above.
    EXPECT_NE(readBytes(FileOpzioniInser()), scritto);
}

TEST_F(Inserimento, ACutShortOrBadOptionsFileKeepsTheDefaultsItCannotRead)
{
    struct Caso {
        QByteArray file;
        bool segnala;
        int sceltaHelp;
        bool messaggio;
    };
    // A short file leaves the unread settings at their defaults. A help choice of 9 is bounded to
    // 3. A bad number makes the whole read take nothing, so even the first line's 1 is lost.
    const std::vector<Caso> casi{
        {"1\r\n", true, 0, true},               // lines past the end read as empty
        {"1\r\n\r\n\r\n9\r\n", true, 3, true},  // out of range: bounded
        {"1\r\nx\r\n", false, 0, true},         // a bad number: nothing taken
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.file.toStdString());
        statoInser() = {};
        QDir().mkpath(base::cartelle().CartellaDatiSys);
        writeBytes(FileOpzioniInser(), c.file);
        LeggiOpzioniInser();
        EXPECT_EQ(statoInser().opzioni.segnalaSalvataggio, c.segnala);
        EXPECT_EQ(statoInser().opzioni.sceltaHelp, c.sceltaHelp);
        EXPECT_EQ(statoInser().opzioni.messaggioInserimento, c.messaggio);
    }
}

TEST_F(Inserimento, SelectedElementsAreCountedFromTheOneShown)
{
    RecArchivio& arc = creaArchivio(AClienti7, {{"Ragione Sociale", 20, 1}},
                                    {{u"A"_s}, {u"B"_s}, {u"C"_s}, {u"D"_s}});
    std::vector<ELEM*> el;
    for (ELEM* e = arc.PE; e; e = e->Psucc)
        el.push_back(e);
    el[0]->ValidoSel = el[1]->ValidoSel = el[3]->ValidoSel = true;
    struct Caso {
        int modo;
        std::size_t mostrato;
        int restanti;
        QString etichetta;
        int prossimo;  // index into el, -1 for none
    };
    // Elements 0, 1 and 3 are selected. Worked example: showing element 0 leaves 3 selected from
    // it onward, including itself, labelled "Restano 2", and the next selected is element 1. A
    // count of 1 shows no label, and an unselected element shown still looks ahead to the next
    // selected.
    for (const Caso& c : std::vector<Caso>{{ModoVisualizza, 0, 3, u"Restano 2"_s, 1},
                                           {ModoModifica, 1, 2, u"Restano 1"_s, 3},
                                           {ModoModifica, 2, 1, QString(), 3},
                                           {ModoCancella, 3, 1, QString(), -1}}) {
        SCOPED_TRACE(c.mostrato);
        apriEditor(arc, c.modo, el[c.mostrato]);
        EXPECT_EQ(SelezionatiRestanti(), c.restanti);
        EXPECT_EQ(TestoRestanti(), c.etichetta);
        EXPECT_EQ(ProssimoSelezionato(), c.prossimo < 0 ? nullptr : el[std::size_t(c.prossimo)]);
    }
    apriEditor(arc, ModoInserisci);
    EXPECT_EQ(TestoRestanti(), QString());
}

TEST_F(Inserimento, ThePercentageIsRoundedAndBounded)
{
    RecArchivio& arc =
        creaArchivio(AClienti7, {{"Nome", 20, 1}, {"Fatto", 8, 0, 1}}, {{u"Rossi"_s, u"0"_s}});
    arc.DAT.CampoBarra100_Ok = true;
    arc.DAT.CampoBarra100 = 2;
    for (const auto& [valore, percento] : std::vector<std::pair<QString, int>>{
             {u"74,5"_s, 74}, {u"75,5"_s, 76}, {u"150"_s, 100}, {u"-3"_s, 0}, {u"abc"_s, 0}}) {
        SCOPED_TRACE(valore.toStdString());
        apriEditor(arc, ModoVisualizza, arc.PE);
        ScriviValoreCampoInser(2, valore);
        const BarraInser b = BarraPercentualeInser();
        EXPECT_TRUE(b.visibile);
        EXPECT_EQ(b.percento, percento);
        EXPECT_EQ(b.testo, u"Fatto : "_s + QString::number(percento) + u" %"_s);
    }
    arc.DAT.CampoBarra100 = 9;
    EXPECT_FALSE(BarraPercentualeInser().visibile) << "not a field of the archive";
}

TEST_F(Inserimento, APasteKeepsTheElementsOwnAutomaticCodes)
{
    RecArchivio& arc = creaArchivio(AClienti7, {{"Nome", 20, 1}, {"Codice", 5, 8}},
                                    {{u"Rossi"_s, u"00001"_s}, {u"Verdi"_s, u"00002"_s}});
    arc.DAT.InserCodAutoOk = true;
    arc.DAT.NUMC_CODICE_AUT = 2;
    // The exchange folder is pointed into the test's temporary directory.
    base::cartelle().CartellaScambio = m_dir.path() + u"/Scambio/"_s;
    apriEditor(arc, ModoVisualizza, arc.PE);
    ASSERT_TRUE(CopiaAppuntiInser());
    // A view-mode editor can copy but not paste.
    EXPECT_FALSE(IncollaAppuntiDisponibile()) << "a view changes nothing";
    EXPECT_FALSE(IncollaAppuntiInser());
    for (int modo : {ModoModifica, ModoInserisci}) {
        SCOPED_TRACE(modo);
        apriEditor(arc, modo, modo == ModoModifica ? arc.PE->Psucc : nullptr);
        const QString codice = ValoreCampoInser(2);
        ASSERT_TRUE(IncollaAppuntiDisponibile());
        ASSERT_TRUE(IncollaAppuntiInser());
        EXPECT_EQ(ValoreCampoInser(1), u"Rossi"_s);
        // The pasted record gives the name, but the element keeps the automatic code it had before
        // the paste.
        EXPECT_EQ(ValoreCampoInser(2), codice);
        EXPECT_TRUE(statoInser().ModificatoInser);
    }
}

}  // namespace

// A row without a field is a fault of the program: in diagnostic mode it is noted in the
// diagnostic log with its position, and the user is never shown it.
TEST_F(Inserimento, Issue109_ARowWithoutAFieldIsNotedInTheDiagnosticLogOnly)
{
    RecArchivio& arc = clienti();
    apriEditor(arc, ModoModifica, arc.PE);
    StatoInser& s = statoInser();
    // A row with position -1 is put in front of the grid, with its own value.
    s.posizioniRighe.insert(s.posizioniRighe.begin(), -1);
    s.valoriRighe.insert(0, u"fuori"_s);
    const QString errDebug = base::PercorsoSys(u"ErrDebug.dat"_s);
    const QString debugMess = base::PercorsoSys(u"DebugMess.dat"_s);
    for (const bool diagnostica : {false, true}) {
        SCOPED_TRACE(diagnostica);
        QFile::remove(errDebug);
        QFile::remove(debugMess);
        m_rec.clear();
        base::statoLogIO().diagnosticMode = diagnostica;
        CopiaGrigliaInCompleta();
        // The row without a field is skipped, so the first full-record value is still the first
        // element's name.
        EXPECT_EQ(s.valoriCompleti.value(0), u"Rossi"_s);
        EXPECT_FALSE(QFile::exists(debugMess));
        EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
        if (diagnostica)
            EXPECT_TRUE(
                QString::fromLatin1(readBytes(errDebug)).contains(u"arInser --> SalvaDati = -1"_s));
        else
            EXPECT_FALSE(QFile::exists(errDebug));
    }
    // The diagnostic flag is global, so it is restored for the tests that follow.
    base::statoLogIO().diagnosticMode = false;
}
