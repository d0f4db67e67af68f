/*
 * Tests the update of article stock and statistics from document rows. It also covers the yearly
 * movement files of 361-byte records the updates append to, the merging of rows of one article,
 * the logging of hand edits of a stock, and bill of materials chains. The Magazzino fixture builds
 * an in-memory articles archive whose field table is laid out from campiArticoli; its save hook
 * only copies the text and counts calls, so tests read fields straight from the elements.
 * MagazzinoSuArchivio writes a real articles record file and clears the hooks, so article writes
 * go through the record engine. It snapshots the articles file and both movement files and runs
 * sales in child processes with a fault at a chosen file call, checking the run is left whole or
 * undone, with a mark file settled by the next run.
 */
#include "archive/archivio.h"
#include "archive/campi.h"
#include "archive/elementi.h"
#include "archive/file_a1r.h"
#include "archive/motore_record.h"
#include "archive/servizi_archivio.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/impostazioni_sistema.h"
#include "base/log_io.h"
#include "base/multiutente.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/presenter.h"
#include "docstore/campi_doc.h"
#include "docstore/distinta_base.h"
#include "docstore/installa.h"
#include "docstore/movimenti_magazzino.h"
#include "docstore/scarico_magazzino.h"
#include "docstore/stato_documenti.h"
#include "platform/binary_record.h"
#include "platform/file_faults.h"
#include "platform/state_reset.h"
#include "support/child_process.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <optional>

using namespace Qt::StringLiterals;
using namespace docstore;

namespace {

// One article field: its field number, length in characters, numeric flag and picture code, copied
// into the archive's field table by SetUp.
struct Campo {
    int numero;
    int lunghezza;
    int numerico;
    int picture;
};

// The article fields the stock update touches, side by side.
const Campo campiArticoli[] = {
    {1, 10, 0, 0},   {3, 20, 0, 0},   {22, 12, 1, 14}, {23, 32, 0, 0},  {24, 20, 0, 0},
    {25, 20, 0, 0},  {26, 20, 0, 0},  {27, 10, 1, 14}, {28, 12, 1, 12}, {29, 12, 1, 12},
    {30, 12, 1, 12}, {31, 12, 1, 12}, {32, 12, 1, 14}, {33, 12, 1, 12}, {34, 12, 1, 14},
    {35, 12, 1, 12}, {36, 12, 1, 12}, {37, 12, 1, 11}, {38, 10, 0, 0},  {39, 10, 0, 0},
    {46, 30, 0, 0},  {52, 12, 1, 12}, {60, 12, 1, 12}, {69, 6, 1, 1},   {84, 12, 1, 12},
};

// Each test adds the articles it needs with articolo(); the archive itself lives only in memory.
class Magazzino : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The temporary folder must exist before any folder setting points into it.
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        const QString radice = m_dir.path() + u"/"_s;
        QDir().mkpath(radice + u"Mag"_s);
        QDir().mkpath(radice + u"Par"_s);
        base::cartelle().CartellaMagazzino = radice + u"Mag/"_s;
        base::cartelle().CartellaParametri = radice + u"Par/"_s;
        base::cartelle().CartellaDatiSys = radice;
        // A no-op wait, so any waiting in the multiuser layer returns at once.
        base::statoMultiutente().wait = [](double) {};
        // The recording presenter takes every question and message; it sits behind a pointer so
        // TearDown can remove it before the state reset.
        m_guard = std::make_unique<base::ScopedPresenter>(&m_rec);

        archive::statoArchivi().ArchArticoli =
            archive::CreaDescrittoreArchivio(archive::AArticoli78, u"ARTICOLI"_s);
        m_arc = archive::statoArchivi().ArchArticoli.get();
        m_arc->NUMARCH = 3;
        archive::AzzeraTabellaCampi(m_arc->DatiCampi);
        // Fields are laid end to end from position 1: field 1 starts at 1 and is 10 long, field 3
        // starts at 11 and is 20 long, field 22 starts at 31, and so on. pos is the 1-based slot
        // in the table, and CorrCampiDef3 maps an article field number to that slot, so tests
        // address fields by number.
        int pos = 0;
        int inizio = 1;
        for (const Campo& c : campiArticoli) {
            archive::INF_CAMPI& f = m_arc->DatiCampi[std::size_t(++pos)];
            f.NomeCampo = u"Campo "_s + QString::number(c.numero);
            f.InizioCampo = inizio;
            f.LunghCampo = c.lunghezza;
            f.NUMOK = c.numerico;
            f.ARRNM = c.picture;
            m_arc->DAT.CorrCampiDef3[std::size_t(c.numero)] = pos;
            inizio += c.lunghezza;
        }
        // 25 fields, one for each entry of campiArticoli.
        m_arc->Arita = pos;
        // The record length is the sum of all field lengths, which is the last start minus one.
        m_lunghezza = inizio - 1;
        m_articoli.arc = m_arc;
        m_articoli.apri = [] { return true; };
        m_articoli.chiudi = [] {};
        // The save hook copies the new text into the element and counts the call, so m_salvati
        // tells how many article writes a run made.
        m_articoli.salva = [this](archive::ELEM* e, const archive::REC_254& t) {
            e->STR_ELEM = t;
            ++m_salvati;
            return platform::Result::success();
        };
    }
    void TearDown() override
    {
        m_guard.reset();
        platform::resetAllState();
    }

    // Creates an article with a blank record of full length, its code in field 1 and the given
    // fields by number. Articles are linked in creation order, which later tests rely on through
    // PE and Psucc.
    archive::ELEM* articolo(const QString& codice, std::initializer_list<std::pair<int, QString>> v)
    {
        archive::ELEM* e = archive::newElement(*m_arc);
        e->STR_ELEM.s = QByteArray(m_lunghezza, ' ');
        archive::ScriviCampoNum(e->STR_ELEM, codice, m_arc, 1);
        for (const auto& [n, testo] : v)
            archive::ScriviCampoNum(e->STR_ELEM, testo, m_arc, n);
        archive::linkAfter(*m_arc, m_ultimo, e);
        m_ultimo = e;
        return e;
    }

    QString campo(const archive::ELEM* e, int n) const
    {
        return archive::TestoCampoNumTrim(e->STR_ELEM.s, m_arc, n);
    }

    // A document row with VAT 22 and unit PZ; its description carries the code, so rows of one
    // code have equal descriptions.
    static ARTC riga(const QString& codice, double qta, double prezzo)
    {
        ARTC a;
        a.REC.CodArt = codice;
        a.REC.DSCR = u"Descrizione "_s + codice;
        a.REC.QTA1 = qta;
        a.REC.PRZ = prezzo;
        a.REC.IVA3 = 22;
        a.REC.UM3 = u"PZ"_s;
        return a;
    }

    // The document context: customer name, document number and town, plus the document date that
    // sale statistics and movements carry.
    ContestoScarico contesto() const
    {
        ContestoScarico c;
        c.nome = u"ROSSI SRL"_s;
        c.numero = u"15"_s;
        c.giorno = 3;
        c.mese = 2;
        c.anno = 2024;
        c.citta = u"Roma"_s;
        return c;
    }

    // The year's movement file: the quantities file when quantita is true, the other one
    // otherwise.
    QString fileMov(bool quantita) const { return NomeFileMovMag(2024, quantita); }

    // Decodes the whole file; a decode failure is flagged, and the records read so far are still
    // returned.
    std::vector<REC_PNOT2v> movimenti(bool quantita) const
    {
        const FileMovMag f = LeggiFileMovMag(testsupport::readBytes(fileMov(quantita)));
        EXPECT_TRUE(f.esito.ok) << f.esito.message.toStdString();
        return f.record;
    }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_rec;
    std::unique_ptr<base::ScopedPresenter> m_guard;
    archive::RecArchivio* m_arc = nullptr;
    archive::ELEM* m_ultimo = nullptr;
    int m_lunghezza = 0;
    int m_salvati = 0;
    ArticoliMag m_articoli;
};

// The four bytes of v in host order, to compare against integers stored in the files.
QByteArray le32(std::int32_t v)
{
    QByteArray b(4, '\0');
    std::memcpy(b.data(), &v, 4);
    return b;
}

}  // namespace

TEST_F(Magazzino, ASaleUpdatesStockStatisticsAndAppendsAMovement)
{
    base::statoDate().AnnoLavoro = 2024;
    // With this warning on, a stock going below zero is shown to the user.
    statoMagazzino().impostazioni.AvvisoGiacenzaNegOk = true;
    archive::ELEM* e = articolo(u"A1"_s, {{22, u"3"_s}});
    RigheDoc righe{riga(u"A1"_s, 5, 10)};
    righe.front().REC.SC1 = 10;
    ContestoScarico c = contesto();
    // Two yes answers, one for each of the year's two movement files to be created.
    m_rec.answers = {1, 1};
    ASSERT_TRUE(ScaricaMagazzinoDoc(righe, c, 3, m_articoli));

    // Stock 3 minus 5 sold gives -2.
    EXPECT_EQ(campo(e, 22), u"-2"_s);
    // Field 34 holds the quantity sold and field 35 the amount net of the 10% discount, 5 × 10 ×
    // 0.9 = 45. Field 36 holds the average net price, 45 / 5 = 9.
    EXPECT_EQ(campo(e, 34), u"5"_s);
    EXPECT_EQ(campo(e, 35), u"45,00"_s);
    EXPECT_EQ(campo(e, 36), u"9,00"_s);
    // Fields 38 and 39 are the first and last sale dates, here both the document date.
    EXPECT_EQ(campo(e, 38), u"03/02/2024"_s);
    EXPECT_EQ(campo(e, 39), u"03/02/2024"_s);
    EXPECT_EQ(campo(e, 37), QString()) << "first and last sale on one day: no average per day";
    EXPECT_EQ(campo(e, 46), u"ROSSI SRL"_s);
    // One article save for the one row.
    EXPECT_EQ(m_salvati, 1);
    const QStringList testi = m_rec.texts();
    ASSERT_FALSE(testi.filter(u"ha la Giacenza < 0 (-2"_s).isEmpty())
        << testi.join(u'\n').toStdString();
    EXPECT_FALSE(testi.filter(u"\"A1\""_s).isEmpty());

    // The sale appends one 361-byte record after record 0.
    EXPECT_EQ(testsupport::readBytes(fileMov(false)).size(), 2 * LunghezzaRecMovMag);
    const std::vector<REC_PNOT2v> a = movimenti(false);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0], REC_PNOT2v{});
    EXPECT_EQ(a[1].NumPN, 1);
    // The movement type is the run's type argument, 3, and the amount is the net unit price, 9.
    EXPECT_EQ(a[1].TpMovPN, 3);
    EXPECT_EQ(a[1].CodArt3, u"A1"_s);
    EXPECT_EQ(a[1].ForCli, u"ROSSI SRL"_s);
    EXPECT_EQ(a[1].nBolFat, u"15"_s);
    EXPECT_EQ(a[1].PnCitta, u"Roma"_s);
    EXPECT_DOUBLE_EQ(a[1].QTA, 5);
    EXPECT_DOUBLE_EQ(a[1].PnImporto, 9);
    EXPECT_NEAR(a[1].PnSconto, 10, 1e-9);
    EXPECT_FLOAT_EQ(a[1].PnIva, 22);
    // The stock change is logged to the quantities file with old and new stock.
    const std::vector<REC_PNOT2v> q = movimenti(true);
    ASSERT_EQ(q.size(), 2u);
    // In the quantities file QTA is the signed change, PnImporto holds the stock before (3) and
    // PnCosto the stock after (-2).
    EXPECT_DOUBLE_EQ(q[1].QTA, -5);
    EXPECT_DOUBLE_EQ(q[1].PnImporto, 3);
    EXPECT_DOUBLE_EQ(q[1].PnCosto, -2);

    // A second sale the next day gives the average per day; a return bringing the sold
    // quantity back to 0 leaves the average price as it was.
    RigheDoc seconda{riga(u"A1"_s, 5, 10)};
    c.giorno = 5;
    // The sold quantity becomes 10 over the days from 3 to 5, so the average per day is 10 / 2 =
    // 5.
    ASSERT_TRUE(ScaricaMagazzinoDoc(seconda, c, 3, m_articoli));
    EXPECT_EQ(campo(e, 34), u"10"_s);
    EXPECT_EQ(campo(e, 37), u"5"_s);
    RigheDoc reso{riga(u"A1"_s, -10, 10)};
    // A return of -10 brings the sold quantity back to 0; the average price stays at 9,50, which
    // is (45 + 50) / 10 from after the second sale.
    ASSERT_TRUE(ScaricaMagazzinoDoc(reso, c, 3, m_articoli));
    EXPECT_EQ(campo(e, 34), u"0"_s);
    EXPECT_EQ(campo(e, 36), u"9,50"_s);
    // Record 0 plus three movements.
    EXPECT_EQ(movimenti(false).size(), 4u);
}

TEST_F(Magazzino, Issue83_TheStoresUpdateFindsArticlesByDescriptionAndBooksTheRestOutsideStock)
{
    installa();
    stato().impostazioni.CercaArticoloPerDescrOk = true;
    // Extra columns are appended to a movement's description: $1 takes column 0 of ColAgg2 trimmed
    // and $B takes column 11, as the expected description shows.
    stato().impostazioni.ColonneCodificate = u" Lotto $1 Scad. $B"_s;
    archive::ELEM* viti = articolo(u"A1"_s, {{3, u"Viti zincate"_s}, {22, u"10"_s}});
    // The article that rows with no article code are charged to.
    archive::ELEM* fuori = articolo(QString::fromUtf16(ArticoloSenzaMagazzino), {{22, u"0"_s}});
    ARTC perDescrizione = riga(u"X9"_s, 2, 5);
    perDescrizione.REC.DSCR = u"viti zincate"_s;
    perDescrizione.REC.ColAgg2[0] = u" L01 "_s;
    perDescrizione.REC.ColAgg2[11] = u"12/2026"_s;
    ARTC senzaCodice = riga(QString(), 1, 10);
    senzaCodice.REC.DSCR = u"Trasporto"_s;
    ARTC senzaImporto = riga(u"ZZ"_s, 1, 0);
    RigheDoc righe{perDescrizione, senzaCodice, senzaImporto};
    ContestoScarico c = contesto();
    // The year's two movement files are created.
    m_rec.answers = {1, 1};
    ASSERT_TRUE(ScaricaMagazzinoDoc(righe, c, 3, m_articoli));

    // The row found by its description, matched regardless of case, takes 2 off the stock of 10.
    EXPECT_EQ(campo(viti, 22), u"8"_s);
    // The row with no code is charged to the no-stock article, taking it from 0 to -1.
    EXPECT_EQ(campo(fuori, 22), u"-1"_s);
    auto it = righe.begin();
    EXPECT_EQ(it->REC.CodArt, u"X9"_s) << "a row found by its description keeps its code";
    EXPECT_EQ((++it)->REC.CodArt, u"ART-NO-MAG"_s);
    // The row with no price keeps its code and leaves no movement, so the file holds record 0 and
    // two movements.
    EXPECT_EQ((++it)->REC.CodArt, u"ZZ"_s);
    const std::vector<REC_PNOT2v> a = movimenti(false);
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[1].CodArt3, u"X9"_s);
    EXPECT_EQ(a[1].Descr3, u"viti zincate Lotto L01 Scad. 12/2026"_s);
    EXPECT_EQ(a[2].CodArt3, u"ART-NO-MAG"_s);
    // An empty column still leaves its label in the text.
    EXPECT_EQ(a[2].Descr3, u"Trasporto Lotto  Scad."_s);
}

TEST_F(Magazzino, ALoadWithUnitsPerPackageMultipliesTheQuantityAndDividesThePrices)
{
    // Units per package (field 69) is 12, with an earlier last price of 7,00 in field 28.
    archive::ELEM* e = articolo(u"B2"_s, {{22, u"1"_s}, {69, u"12"_s}, {28, u"7,00"_s}});
    RigheDoc righe{riga(u"B2"_s, 2, 24)};
    righe.front().REC.CstUlt = 12;
    ContestoScarico c = contesto();
    c.nome = u"FORNITORE SPA"_s;
    m_rec.answers = {1, 1};
    // Type 1 is a load.
    ASSERT_TRUE(ScaricaMagazzinoDoc(righe, c, 1, m_articoli));
    // Two packages of 12 arrive: stock 1 + 2 × 12 = 25.
    EXPECT_EQ(campo(e, 22), u"25"_s);
    EXPECT_EQ(campo(e, 27), u"24"_s);
    // Prices are stored per unit: 24 / 12 = 2,00 for the last price, and the cost 12 / 12 = 1,00
    // for field 84.
    EXPECT_EQ(campo(e, 28), u"2,00"_s);
    EXPECT_EQ(campo(e, 29), u"7,00"_s) << "a new price shifts the history";
    EXPECT_EQ(campo(e, 84), u"1,00"_s);
    EXPECT_EQ(campo(e, 32), u"24"_s);
    // Field 33 is the loaded amount at the package price, 2 × 24 = 48.
    EXPECT_EQ(campo(e, 33), u"48,00"_s);
    EXPECT_EQ(campo(e, 31), u"2,00"_s);
    EXPECT_EQ(campo(e, 52), u"1,92"_s);
    // Field 24 joins the document date and number, and field 23 takes the supplier's name.
    EXPECT_EQ(campo(e, 24), u"03/02/2024-15"_s);
    EXPECT_EQ(campo(e, 23), u"FORNITORE SPA"_s);
}

TEST_F(Magazzino, ACreditNoteOfTypeOneIsLoggedAsTypeZero)
{
    articolo(u"C3"_s, {{22, u"10"_s}});
    struct Caso {
        int tipo;
        bool nota;
        int atteso;
    };
    // With a credit note, type 1 maps to 0 and type 4 to 3, while type 2 stays as it is; without a
    // note the type is kept.
    const Caso casi[] = {{1, true, 0}, {4, true, 3}, {1, false, 1}, {2, true, 2}};
    for (const Caso& k : casi) {
        // The trace value is the type × 10 plus the note flag, 11 for type 1 with a note.
        SCOPED_TRACE(k.tipo * 10 + k.nota);
        EXPECT_EQ(TipoMovNota(k.tipo, k.nota), k.atteso);
    }
    RigheDoc righe{riga(u"C3"_s, 1, 5)};
    ContestoScarico c = contesto();
    c.notaCredito = true;
    m_rec.answers = {1, 1};
    // A run whose context marks a credit note logs its movements with the same mapping.
    ASSERT_TRUE(ScaricaMagazzinoDoc(righe, c, 1, m_articoli));
    const std::vector<REC_PNOT2v> a = movimenti(false);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[1].TpMovPN, 0);
}

TEST_F(Magazzino, AnUnreadableStockIsReportedAndLeftAlone)
{
    archive::ELEM* e = articolo(u"D4"_s, {{22, u"abc"_s}});
    RigheDoc righe{riga(u"D4"_s, 2, 5)};
    ContestoScarico c = contesto();
    // With movements turned off, no movement file may appear.
    c.movimenti = false;
    ASSERT_TRUE(ScaricaMagazzinoDoc(righe, c, 3, m_articoli));
    // A stock that does not read as a number is left as it was and reported with the article code.
    EXPECT_EQ(campo(e, 22), u"abc"_s);
    EXPECT_FALSE(m_rec.texts().filter(u"\"D4\" ha la quantità attuale errata"_s).isEmpty());
    EXPECT_FALSE(QFile::exists(fileMov(false)));
}

TEST_F(Magazzino, RowsWithoutArticleOrOnlyNotesAreSkippedAndDefaultsApply)
{
    archive::ELEM* e = articolo(u"GEN"_s, {{22, u"0"_s}});
    statoMagazzino().impostazioni.QtaZeroComeUnoOk = true;
    // Rows with no code are charged to the article this option names.
    base::impostazioni().OpzioneSys187 = u"GEN"_s;
    RigheDoc righe{riga(QString(), 0, 4), riga(u"NOTA"_s, 1, 0), riga(u"ZZZ"_s, 1, 1)};
    // The hook marks NOTA as a row that is not an article, so it is skipped.
    serviziRigheMag().RigaNonArticolo = [](const QString& c) { return c == u"NOTA"_s; };
    ContestoScarico c = contesto();
    c.movimenti = false;
    c.statistiche = false;
    // The first row takes code GEN and, with zero quantity counted as one, quantity 1. ZZZ matches
    // no article, so only GEN is saved.
    ASSERT_TRUE(ScaricaMagazzinoDoc(righe, c, 3, m_articoli));
    EXPECT_EQ(righe.front().REC.CodArt, u"GEN"_s);
    EXPECT_EQ(righe.front().REC.QTA1, 1);
    EXPECT_EQ(campo(e, 22), u"-1"_s);
    EXPECT_EQ(m_salvati, 1);
    // When the articles cannot be opened the run reports failure.
    m_articoli.apri = [] { return false; };
    EXPECT_FALSE(ScaricaMagazzinoDoc(righe, c, 3, m_articoli));
}

TEST_F(Magazzino, DepotStockMovesWithTheTotal)
{
    statoMagazzino().impostazioni.DepositiOk = true;
    m_arc->DAT.NumMagazzini = 1;
    // The depot's stock is the field right after the stock field.
    archive::ELEM* e = articolo(u"E5"_s, {{22, u"10"_s}, {23, u"4"_s}});
    RigheDoc righe{riga(u"E5"_s, 3, 1)};
    // CodProd3 picks the depot. Depot 1 is within the archive's single depot, so the total goes
    // from 10 to 7 and the depot from 4 to 1.
    righe.front().REC.CodProd3 = 1;
    ContestoScarico c = contesto();
    c.movimenti = false;
    c.statistiche = false;
    ASSERT_TRUE(ScaricaMagazzinoDoc(righe, c, 3, m_articoli));
    EXPECT_EQ(campo(e, 22), u"7"_s);
    EXPECT_EQ(campo(e, 23), u"1"_s);
    // A depot outside the archive's depots touches only the total.
    righe.front().REC.CodProd3 = 5;
    // Depot 5 is beyond NumMagazzini: the total goes from 7 to 4 and the depot field stays.
    ASSERT_TRUE(ScaricaMagazzinoDoc(righe, c, 3, m_articoli));
    EXPECT_EQ(campo(e, 22), u"4"_s);
    EXPECT_EQ(campo(e, 23), u"1"_s);
}

TEST_F(Magazzino, NestingIsBounded)
{
    articolo(u"F6"_s, {{22, u"0"_s}});
    ARTC r = riga(u"F6"_s, 1, 1);
    ContestoScarico c = contesto();
    c.movimenti = false;
    // With 13 as the third argument the update stops before any save, as it does below with a
    // nesting count of 101.
    AggiornaArticoloRiga(r, 0, 13, c, m_articoli);
    c.annidati = 101;
    AggiornaArticoloRiga(r, 0, 1, c, m_articoli);
    EXPECT_EQ(m_salvati, 0);
    c.annidati = 0;
    // A third argument of 12 with no nesting goes through, and the count is back at 0 afterwards.
    AggiornaArticoloRiga(r, 0, 12, c, m_articoli);
    EXPECT_EQ(m_salvati, 1);
    EXPECT_EQ(c.annidati, 0);
}

TEST_F(Magazzino, RowsOfOneArticleMerge)
{
    {
        RigheDoc righe{riga(u"A"_s, 1, 10), riga(u"B"_s, 1, 3), riga(u"A"_s, 1, 12)};
        // Mode 0 merges rows of A whatever their price: quantity 2, price averaged to (10 + 12) /
        // 2 = 11, amount 22; B stays apart, leaving two rows.
        EXPECT_TRUE(RaggruppaRigheDoc(righe, 0, false, 0, 0));
        ASSERT_EQ(righe.size(), 2u);
        EXPECT_EQ(righe.front().REC.QTA1, 2);
        EXPECT_DOUBLE_EQ(righe.front().REC.PRZ, 11);
        EXPECT_DOUBLE_EQ(righe.front().Importo3, 22);
        EXPECT_TRUE(righe.front().ArtcRaggrOk);
    }
    {
        // Rows that cancel out leave no price to average: the row keeps its own.
        RigheDoc righe{riga(u"A"_s, 1, 10), riga(u"A"_s, -1, 12)};
        // Keeps the merged zero-quantity row; the setting is turned off again so later blocks
        // start from the default.
        statoMagazzino().impostazioni.RigheQtaZeroOk = true;
        EXPECT_TRUE(RaggruppaRigheDoc(righe, 0, false, 0, 0));
        ASSERT_EQ(righe.size(), 1u);
        EXPECT_EQ(righe.front().REC.QTA1, 0);
        EXPECT_DOUBLE_EQ(righe.front().REC.PRZ, 10);
        statoMagazzino().impostazioni.RigheQtaZeroOk = false;
    }
    {
        // A full discount: no price to average either.
        RigheDoc righe{riga(u"A"_s, 1, 10), riga(u"A"_s, 1, 12)};
        righe.front().REC.SC1 = 100;
        righe.back().REC.SC1 = 100;
        EXPECT_TRUE(RaggruppaRigheDoc(righe, 0, false, 0, 0));
        EXPECT_DOUBLE_EQ(righe.front().REC.PRZ, 10);
    }
    {
        // Price mode 1 merges only equal prices; descriptions can be compared too.
        RigheDoc righe{riga(u"A"_s, 1, 10), riga(u"A"_s, 1, 12), riga(u"A"_s, 2, 10)};
        // In mode 1 the two rows of A at 10 merge to quantity 3 while A at 12 stays apart.
        EXPECT_TRUE(RaggruppaRigheDoc(righe, 1, false, 0, 0));
        ASSERT_EQ(righe.size(), 2u);
        EXPECT_EQ(righe.front().REC.QTA1, 3);
        RigheDoc diverse{riga(u"A"_s, 1, 10), riga(u"A"_s, 1, 10)};
        diverse.back().REC.DSCR = u"altra"_s;
        // A third argument of true compares descriptions too, so rows that differ only there are
        // not merged and false is returned.
        EXPECT_FALSE(RaggruppaRigheDoc(diverse, 1, true, 0, 0));
        EXPECT_EQ(diverse.size(), 2u);
    }
    {
        // Codes compared on their first characters; empty rows removed.
        RigheDoc righe{riga(u"ABC1"_s, 1, 5), riga(u"ABC2"_s, 1, 5), riga(QString(), 0, 0),
                       riga(u"X"_s, 0, 0)};
        righe.back().REC.DSCR.clear();
        // A fourth argument of 3 compares codes on their first three characters, so ABC1 and ABC2
        // merge into one row of quantity 2; the four rows end as two.
        EXPECT_TRUE(RaggruppaRigheDoc(righe, 0, false, 3, 0));
        ASSERT_EQ(righe.size(), 2u);
        EXPECT_EQ(righe.front().REC.QTA1, 2);
    }
}

TEST_F(Magazzino, MovementRecordLayout)
{
    REC_PNOT2v r;
    r.NumPN = 7;
    r.TpMovPN = 3;
    r.PNG = 3;
    r.PNM = 2;
    r.PNA = 2024;
    r.QTA = -2.5;
    r.PnImporto = 10;
    r.PnCosto = 8;
    r.PnSconto = 5;
    r.PnCodProd1 = 1;
    r.PnCodCli3 = 9;
    r.PnNuovoCli = true;
    r.PnIva = 22;
    r.CodArt3 = u"ART"_s;
    r.Descr3 = u"Vite àè"_s;
    r.UM = u"PZ"_s;
    r.nBolFat = u"15"_s;
    r.ForCli = u"ROSSI"_s;
    bool lungo = true;
    // lungo reports whether the joined text had to be cut; it is cleared when the text fits.
    const QByteArray b = ScriviRecMovMag(r, lungo);
    ASSERT_EQ(b.size(), 361);
    EXPECT_FALSE(lungo);
    // Offsets of the fixed layout: NumPN at 0, the type at 4, PNA at 10, QTA as a double at 12,
    // PnCodProd1 at 44, PnCodCli3 at 68 and the new-customer flag at 72.
    EXPECT_EQ(b.mid(0, 4), le32(7));
    EXPECT_EQ(b.mid(4, 2), QByteArray("\x03\x00", 2));
    EXPECT_EQ(b.mid(10, 2), QByteArray("\xE8\x07", 2));
    double qta = 0;
    std::memcpy(&qta, b.constData() + 12, 8);
    EXPECT_EQ(qta, -2.5);
    EXPECT_EQ(b.mid(44, 4), le32(1));
    EXPECT_EQ(b.mid(68, 4), le32(9));
    EXPECT_EQ(b.at(72), 1);
    // Code, description, unit, document number and name are joined by '~', with the remaining
    // empty fields giving trailing separators; each accented letter takes one byte.
    const QByteArray testo = "ART~Vite \xE0\xE8~PZ~15~ROSSI~~~~~";
    // Byte 73 holds the text length and the text starts at 74. Its slot runs to byte 328, 255
    // bytes in all, followed by zeros from 329 to 355.
    EXPECT_EQ(b.at(73), char(testo.size()));
    EXPECT_EQ(b.mid(74, testo.size()), testo);
    EXPECT_EQ(b.mid(329, 27), QByteArray(27, '\0'));
    float iva = 0;
    std::memcpy(&iva, b.constData() + 356, 4);
    // VAT is stored as a float at 356, and byte 360 holds 'N'.
    EXPECT_EQ(iva, 22.0f);
    EXPECT_EQ(b.at(360), 'N');
    REC_PNOT2v letto;
    ASSERT_TRUE(LeggiRecMovMag(b, letto).ok);
    EXPECT_EQ(letto, r);

    // A text far beyond the slot is cut to 255 bytes: the length byte reads 255 and lungo is set,
    // while the record stays 361 bytes.
    r.Descr3 = QString(300, u'x');
    r.ForCli = QString(200, u'y');
    const QByteArray corto = ScriviRecMovMag(r, lungo);
    EXPECT_TRUE(lungo);
    EXPECT_EQ(corto.size(), 361);
    EXPECT_EQ(std::uint8_t(corto.at(73)), 255);
}

TEST_F(Magazzino, MovementFilesAreCheckedAndNamed)
{
    EXPECT_EQ(SlotMovMag(2005), 115);
    EXPECT_EQ(SlotMovMag(2025), 115);
    EXPECT_EQ(SlotMovMag(2024), 114);
    // The name ends with the two-digit year, so 2100 wraps to _00, followed by the .q or .a
    // extension the flag picks.
    EXPECT_TRUE(NomeFileMovMag(2024, true).endsWith(u"/PnotaMag_24.q"_s));
    EXPECT_TRUE(NomeFileMovMag(2100, false).endsWith(u"/PnotaMag_00.a"_s));
    bool lungo = false;
    const QByteArray due = ScriviRecMovMag({}, lungo) + ScriviRecMovMag({}, lungo);
    EXPECT_EQ(LeggiFileMovMag(due).record.size(), 2u);
    // A file cut at 500 bytes yields its one whole record and an error naming record 1 at byte
    // 361, where the incomplete record starts.
    const FileMovMag tagliato = LeggiFileMovMag(due.left(500), u"PnotaMag_24.a"_s);
    EXPECT_FALSE(tagliato.esito.ok);
    EXPECT_EQ(tagliato.record.size(), 1u);
    EXPECT_TRUE(tagliato.esito.location.contains(u"record 1"_s));
    EXPECT_TRUE(tagliato.esito.location.contains(u"byte 361"_s));
    QByteArray rotto = due;
    // A text of exactly 255 bytes fills its slot and still reads back as valid.
    rotto[361 + 73] = char(255);
    rotto.replace(361 + 74, 255, QByteArray(255, 'x'));
    EXPECT_TRUE(LeggiFileMovMag(rotto).esito.ok) << "a full slot is still a valid text";
}

TEST_F(Magazzino, HandChangesOfTheStockAreLoggedUnlessZero)
{
    m_rec.answers = {1};
    // New stock 12 against old stock 5 gives QTA 7, with PnImporto holding the old 5 and PnCosto
    // the new 12, the places the sale used. The missing file is asked about once and created.
    ASSERT_TRUE(RegistraVariazioneGiacenza(9, 3, 2, 2024, u"Modifica Anagrafica"_s, u"A1"_s,
                                           u"Vite"_s, u"PZ"_s, u"12"_s, u"5"_s)
                    .ok);
    EXPECT_EQ(m_rec.texts(), QStringList{u"Archivio Prima Nota anno '2024 vuoto, lo creo?"_s});
    const std::vector<REC_PNOT2v> q = movimenti(true);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[1].NumPN, 1);
    EXPECT_EQ(q[1].TpMovPN, 9);
    EXPECT_DOUBLE_EQ(q[1].QTA, 7);
    EXPECT_DOUBLE_EQ(q[1].PnImporto, 5);
    EXPECT_DOUBLE_EQ(q[1].PnCosto, 12);
    EXPECT_EQ(q[1].ForCli, u"Modifica Anagrafica"_s);
    EXPECT_EQ(q[1].UM, u"PZ"_s);
    ASSERT_TRUE(
        RegistraVariazioneGiacenza(9, 3, 2, 2024, u"x"_s, u"A1"_s, {}, {}, u"5"_s, u"5"_s).ok);
    ASSERT_TRUE(
        RegistraVariazioneGiacenza(8, 3, 2, 2024, u"x"_s, u"A1"_s, {}, {}, u"5"_s, {}, u"2"_s).ok);
    const std::vector<REC_PNOT2v> dopo = movimenti(true);
    ASSERT_EQ(dopo.size(), 3u);
    EXPECT_EQ(dopo[2].NumPN, 2);
    EXPECT_DOUBLE_EQ(dopo[2].QTA, 2);

    // A refused creation writes nothing and is no failure (issue 109).
    m_rec.answers = {2};
    // Answer 2 refuses that year's file: the call still succeeds and writes nothing.
    EXPECT_TRUE(RegistraVariazioneGiacenza(9, 3, 2, 2023, u"x"_s, u"A1"_s, {}, {}, u"5"_s, {}).ok);
    EXPECT_FALSE(QFile::exists(NomeFileMovMag(2023, true)));
}

TEST_F(Magazzino, TheArchivesStockEditIsLoggedThroughTheInstalledHook)
{
    // The archive's hook stays empty until installa() sets it.
    ASSERT_FALSE(archive::serviziArchivio().RegistraVariazioneGiacenza);
    docstore::installa();
    const auto& hook = archive::serviziArchivio().RegistraVariazioneGiacenza;
    ASSERT_TRUE(hook);
    m_rec.answers = {1};
    hook(9, 3, 2, 2024, u"Modifica Anagrafica"_s, u"A1"_s, u"Vite"_s, u"PZ"_s, u"12"_s, u"5"_s);
    const std::vector<REC_PNOT2v> q = movimenti(true);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[1].TpMovPN, 9);
    EXPECT_DOUBLE_EQ(q[1].QTA, 7);

    // A log that cannot be written is shown, not passed over.
    QDir().mkpath(NomeFileMovMag(2022, true));
    m_rec.clear();
    hook(9, 3, 2, 2022, u"x"_s, u"A1"_s, {}, {}, u"5"_s, {});
    // The failure is shown as exactly one message.
    EXPECT_EQ(m_rec.texts().size(), 1) << m_rec.texts().join(u'\n').toStdString();
    // Issue 109: a file the user does not want created is no error: nothing more is said.
    m_rec.clear();
    m_rec.answers = {2};
    hook(9, 3, 2, 2023, u"x"_s, u"A1"_s, {}, {}, u"5"_s, {});
    EXPECT_EQ(m_rec.texts(), QStringList{u"Archivio Prima Nota anno '2023 vuoto, lo creo?"_s});
    EXPECT_FALSE(QFile::exists(NomeFileMovMag(2023, true)));
}

TEST_F(Magazzino, AnAppendThatFailsLeavesTheFileAsItWas)
{
    m_rec.answers = {1};
    ASSERT_TRUE(RegistraVariazioneGiacenza(9, 3, 2, 2024, u"x"_s, u"A1"_s, {}, {}, u"5"_s, {}).ok);
    const QByteArray prima = testsupport::readBytes(fileMov(true));
    ASSERT_EQ(prima.size(), 2 * 361);
    // The child runs under a limit of the file's size plus 500 bytes, less than the five 361-byte
    // records the append needs.
    const testsupport::ChildOutcome c = testsupport::runInChild(
        [](QByteArray& report) {
            std::vector<REC_PNOT2v> molti(5);
            for (REC_PNOT2v& m : molti) {
                m.PNA = 2024;
                m.QTA = 1;
            }
            report = AccodaMovimentiMag(molti, true).ok ? "ok" : "fallito";
            return 0;
        },
        rlim_t(prima.size() + 500));
    ASSERT_TRUE(c.exited);
    EXPECT_EQ(c.report, "fallito");
    // The refused append leaves not even the records that would have fit.
    EXPECT_EQ(testsupport::readBytes(fileMov(true)), prima);

    // A file cut inside a record takes no more records.
    testsupport::writeBytes(fileMov(true), prima.left(700));
    // 700 bytes hold record 0 and part of record 1, so the append is refused with the location of
    // that record and the file keeps its 700 bytes.
    const platform::Result r =
        RegistraVariazioneGiacenza(9, 3, 2, 2024, u"x"_s, u"A1"_s, {}, {}, u"6"_s, {});
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.location.contains(u"byte 361"_s));
    EXPECT_EQ(testsupport::readBytes(fileMov(true)), prima.left(700));
}

// The movement file is tried six times in all: five failed opens in a row still log the
// change, six leave the file as it was and say why; a new file is asked about once.
TEST_F(Magazzino, Issue99_TheMovementFileIsOpenedWithAtMostSixAttempts)
{
    const auto registra = [](const QString& quantita) {
        return RegistraVariazioneGiacenza(9, 3, 2, 2024, u"x"_s, u"A1"_s, {}, {}, u"5"_s, {},
                                          quantita);
    };
    // The append's first call of the file layer is its open.
    m_rec.answers = {1};
    // Fails five file calls in a row from the first one; the sixth attempt opens the file, so the
    // change is logged and more than six calls are counted.
    platform::injectFileFault(1, platform::FileFault::Fail, 5);
    EXPECT_TRUE(registra(u"1"_s).ok);
    EXPECT_EQ(platform::fileCallsCounted() > 6, true);
    platform::injectFileFault(0);
    // The creation question is asked only once despite the retries.
    EXPECT_EQ(m_rec.texts(), QStringList{u"Archivio Prima Nota anno '2024 vuoto, lo creo?"_s});
    ASSERT_EQ(movimenti(true).size(), 2u);
    const QByteArray prima = testsupport::readBytes(fileMov(true));

    // Six failed calls use up every attempt: exactly six calls are made, a message comes back and
    // the file is untouched.
    platform::injectFileFault(1, platform::FileFault::Fail, 6);
    const platform::Result r = registra(u"2"_s);
    const int chiamate = platform::fileCallsCounted();
    platform::injectFileFault(0);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_EQ(chiamate, 6);
    EXPECT_EQ(testsupport::readBytes(fileMov(true)), prima);

    // With five failures again, the record lands with the next number, 2, and the given quantity,
    // 3.
    platform::injectFileFault(1, platform::FileFault::Fail, 5);
    EXPECT_TRUE(registra(u"3"_s).ok);
    platform::injectFileFault(0);
    const std::vector<REC_PNOT2v> dopo = movimenti(true);
    ASSERT_EQ(dopo.size(), 3u);
    EXPECT_EQ(dopo[2].NumPN, 2);
    EXPECT_DOUBLE_EQ(dopo[2].QTA, 3);
}

// Issue 109: a movement that did not land left no line in the diagnostic log, where every
// other write failure leaves its tag; the user is told as before.
TEST_F(Magazzino, Issue109_AMovementThatDoesNotLandIsLoggedUnderTheCloseTag)
{
    docstore::installa();
    const auto& hook = archive::serviziArchivio().RegistraVariazioneGiacenza;
    ASSERT_TRUE(hook);
    m_rec.answers = {1};
    hook(9, 3, 2, 2024, u"x"_s, u"A1"_s, {}, {}, u"5"_s, {});
    ASSERT_EQ(movimenti(true).size(), 2u);
    const QByteArray prima = testsupport::readBytes(fileMov(true));
    // The diagnostic log in the system data folder.
    const QString log = base::PercorsoSys(u"ErrDebug.dat"_s);
    const auto registra = [&hook] { hook(9, 3, 2, 2024, u"x"_s, u"A1"_s, {}, {}, u"5"_s, {}); };
    struct Caso {
        const char* nome;
        bool diagnostica;
        int guasti;  // failed calls of the file layer in a row; six fail every attempt
        bool discoPieno;
        bool riga;
    };
    // Each case sets diagnostic mode, the number of failed calls in a row, whether to run in a
    // child under a size limit, and whether the ChiudiPnot line is expected.
    for (const Caso& k : {Caso{"every attempt refused", true, 6, false, true},
                          Caso{"a full disk", true, 0, true, true},
                          Caso{"a later attempt lands", true, 5, false, false},
                          Caso{"no diagnostic mode", false, 6, false, false}}) {
        SCOPED_TRACE(k.nome);
        QFile::remove(log);
        base::statoLogIO().diagnosticMode = k.diagnostica;
        const QByteArray esistente = testsupport::readBytes(fileMov(true));
        m_rec.clear();
        QStringList messaggi;
        if (k.discoPieno) {
            // Room for the append's mark and the log line, not for the movement.
            const testsupport::ChildOutcome c = testsupport::runInChild(
                [&](QByteArray& report) {
                    registra();
                    report = m_rec.texts().join(u'\n').toUtf8();
                    return 0;
                },
                rlim_t(esistente.size() + 100));
            ASSERT_TRUE(c.exited);
            // The child's messages come back through its report, one per line.
            messaggi = QString::fromUtf8(c.report).split(u'\n');
        } else {
            platform::injectFileFault(1, platform::FileFault::Fail, k.guasti);
            registra();
            platform::injectFileFault(0);
            messaggi = m_rec.texts();
        }
        const QString righe = QString::fromLatin1(testsupport::readBytes(log));
        // The line is written only when diagnostics are on and the movement never landed.
        EXPECT_EQ(righe.contains(u"@ write ChiudiPnot Errore IO  = 31"_s), k.riga)
            << righe.toStdString();
        if (k.riga) {
            ASSERT_EQ(messaggi.size(), 1);
            // The user sees a single message that begins "Errore: " and names the movement file.
            EXPECT_TRUE(messaggi.front().startsWith(u"Errore: "_s) &&
                        messaggi.front().contains(u" - "_s + fileMov(true)))
                << messaggi.front().toStdString();
            EXPECT_EQ(testsupport::readBytes(fileMov(true)), esistente);
        }
    }
    // Of all the cases, only the one whose later attempt landed added a record.
    EXPECT_EQ(testsupport::readBytes(fileMov(true)).size(), prima.size() + 361);
}

TEST_F(Magazzino, BillsOfMaterialsFollowBoundedChains)
{
    // Builds one 300-byte bill line; recArticolo, the component code and the formula are checked
    // after the read-back below.
    auto linea = [](std::int32_t successiva, const QString& codice, double qta) {
        RigaDistintaFile r;
        r.successiva = successiva;
        r.recArticolo = -1;
        r.CodComp = 4;
        r.Rec.CodArt = codice;
        r.Rec.UM3 = u"KG"_s;
        r.Rec.Formula3 = u"A*2"_s;
        r.Rec.Qta = qta;
        r.Rec.TipoPdp = 2;
        return ScriviRecDistinta(r);
    };
    // 0 unused, 1 -> 2 -> end, 3 points to itself, 4 <-> 5, 6 -> far outside.
    const QByteArray dtt = QByteArray(300, '\0') + linea(2, u"V1"_s, 1) +
                           linea(NessunRecord, u"V2"_s, 2) + linea(3, u"S"_s, 1) +
                           linea(5, u"X"_s, 1) + linea(4, u"Y"_s, 1) + linea(1000, u"Z"_s, 1);
    ASSERT_EQ(dtt.size(), 7 * 300);
    RigaDistintaFile letta;
    ASSERT_TRUE(LeggiRecDistinta(dtt.mid(300, 300), letta).ok);
    EXPECT_EQ(letta.Rec.Formula3, u"A*2"_s);
    EXPECT_EQ(letta.CodComp, 4);
    EXPECT_EQ(letta.Rec.TipoPdp, 2);
    EXPECT_EQ(ScriviRecDistinta(letta), dtt.mid(300, 300));

    struct Caso {
        std::int32_t inizio;
        int righe;
        bool interrotta;
    };
    const Caso casi[] = {
        {1, 2, false}, {-1, 2, false},          {3, 1, true}, {4, 2, true}, {6, 1, false},
        {7, 0, false}, {NessunRecord, 0, false}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.inizio);
        const CatenaDistinta catena = LeggiCatenaDistinta(dtt, c.inizio);
        EXPECT_EQ(int(catena.righe.size()), c.righe);
        EXPECT_EQ(catena.interrotta, c.interrotta);
    }

    QByteArray chiavi = le32(0) + le32(1) + le32(NessunRecord) + le32(4);
    testsupport::writeBytes(NomeFileDistinta(u"KEY"_s), chiavi);
    testsupport::writeBytes(NomeFileDistinta(u"DTT"_s), dtt);
    testsupport::writeBytes(NomeFileDistinta(u"dbd"_s), dtt);
    EXPECT_TRUE(NomeFileDistinta(u"DTT"_s).endsWith(u"/DbaseN_3.DTT"_s));
    EXPECT_TRUE(EsisteDistintaBase(1));
    EXPECT_FALSE(EsisteDistintaBase(2));
    EXPECT_FALSE(EsisteDistintaBase(9));
    EXPECT_FALSE(EsisteDistintaBase(0));
    EXPECT_EQ(ChiaveInFileDistinta(chiavi, 3), 4);

    archive::ELEM* comp = articolo(u"V2"_s, {});
    // Components are looked up in the archive: V2 finds its element, while V1 matches none and
    // keeps a null pointer.
    CaricaDistintaArticolo(1, true, ricercaComponentiArchivio());
    ASSERT_EQ(statoDistinta().righe.size(), 2u);
    EXPECT_EQ(statoDistinta().righe[1].Rec.CodArt, u"V2"_s);
    EXPECT_EQ(statoDistinta().righe[1].PArtc, comp);
    EXPECT_EQ(statoDistinta().righe[0].PArtc, nullptr);
    CaricaDistintaRiga(5, 1, ricercaComponentiArchivio());
    ASSERT_EQ(statoDistinta().righe.size(), 2u);
    EXPECT_EQ(statoDistinta().righe[0].Rec.CodArt, u"Y"_s);
    CaricaDistintaRiga(0, 0, ricercaComponentiArchivio());
    EXPECT_TRUE(statoDistinta().righe.empty());

    // An internal code far beyond the key file is reported as out of range.
    EXPECT_EQ(LeggiChiaveDistinta(NomeFileDistinta(u"KEY"_s), 8000000, true), NessunRecord);
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Codice interno fuori intervallo"_s});
}

// The KEY file's first line may be stored negative: the bill is loaded from its absolute
// value, so the article has a bill.
TEST_F(Magazzino, Issue100_ANegativeFirstLineInTheKeyFileIsABill)
{
    auto linea = [](std::int32_t successiva, const QString& codice) {
        RigaDistintaFile r;
        r.successiva = successiva;
        r.Rec.CodArt = codice;
        return ScriviRecDistinta(r);
    };
    // Lines 5 -> 6 -> end.
    QByteArray dtt = QByteArray(5 * 300, '\0') + linea(6, u"V1"_s) + linea(NessunRecord, u"V2"_s);
    testsupport::writeBytes(NomeFileDistinta(u"DTT"_s), dtt);
    struct Caso {
        std::int32_t primaRiga;
        bool esiste;
        int righe;
    };
    const Caso casi[] = {
        {-5, true, 2}, {5, true, 2}, {-6, true, 1}, {NessunRecord, false, 0}, {100000000, false, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.primaRiga);
        QByteArray chiavi;
        for (int k = 0; k < 7; ++k)
            chiavi += le32(NessunRecord);
        testsupport::writeBytes(NomeFileDistinta(u"KEY"_s), chiavi + le32(c.primaRiga));
        EXPECT_EQ(EsisteDistintaBase(7), c.esiste);
        CaricaDistintaArticolo(7, true, ricercaComponentiArchivio());
        ASSERT_EQ(int(statoDistinta().righe.size()), c.righe);
        if (c.righe == 2) {
            EXPECT_EQ(statoDistinta().righe[0].Rec.CodArt, u"V1"_s);
        }
    }
    // None of these cases shows any message.
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u" | "_s).toStdString();
}

TEST_F(Magazzino, Issue91_ThePackagesOptionOfTheSettingsAddsColumnSevenWhenRowsMerge)
{
    base::cartelle().CartellaDati = base::cartelle().CartellaDatiSys;
    base::cartelle().CartellaBase = base::cartelle().CartellaDatiSys;
    for (const int opzione : {0, 2}) {
        SCOPED_TRACE(opzione);
        // "Dati Sistema" keeps the packages option on line 350 of brvSys.dat.
        base::ImpostaDefaultSistema();
        base::impostazioni().OpzioneSys175 = opzione;
        // The option is written, overwritten in memory and read back, so the check proves it went
        // through the file.
        ASSERT_TRUE(base::ScriviSys());
        base::impostazioni().OpzioneSys175 = -1;
        // Folders are saved and put back around the read, so the test keeps its own folders.
        const base::Cartelle cartelle = base::cartelle();
        base::LeggiSys();
        base::cartelle() = cartelle;
        ASSERT_EQ(base::impostazioni().OpzioneSys175, opzione);
        RigheDoc righe{riga(u"A"_s, 1, 10), riga(u"A"_s, 2, 10)};
        righe.front().REC.ColAgg2[6] = u"3"_s;
        righe.back().REC.ColAgg2[6] = u"4"_s;
        // With option 2 merging sums column 7 (index 6), 3 + 4 = 7; with 0 the merged row keeps
        // the first row's 3.
        EXPECT_TRUE(RaggruppaRigheDoc(righe, 0, false, 0, 0));
        ASSERT_EQ(righe.size(), 1u);
        const double colli =
            base::TestoInNumero(righe.front().REC.ColAgg2[6], base::impostazioni().TipoArrQuantita);
        EXPECT_DOUBLE_EQ(colli, opzione == 2 ? 7 : 3);
    }
}

namespace {

/// The stock update through the record engine on a real articles file: three articles, a
/// movements file of the year with four earlier records and no quantities file yet.
class MagazzinoSuArchivio : public Magazzino {
protected:
    void SetUp() override
    {
        Magazzino::SetUp();
        const QString arc = m_dir.path() + u"/Arc/"_s;
        QDir().mkpath(arc);
        base::cartelle().CartellaArchivi = arc;
        // Record file type 101 for the articles archive; m_articoli loses its hooks, so article
        // writes go to that file.
        m_arc->TP_ARC = 101;
        m_articoli = {};
        m_articoli.arc = m_arc;
        std::vector<archive::ArchiveRecord> record;
        for (const auto& [codice, giacenza] :
             {std::pair{u"A1"_s, u"10"_s}, {u"B2"_s, u"5"_s}, {u"C3"_s, u"7"_s}}) {
            archive::ELEM* e = articolo(codice, {{22, giacenza}});
            // Each article's record number is its index and its internal code is 10 plus that, so
            // A1, B2 and C3 are 10, 11 and 12.
            e->NUM_REC = std::int32_t(record.size());
            e->CodiceInt = 10 + e->NUM_REC;
            record.push_back({e->CodiceInt, 'R', e->STR_ELEM.s});
        }
        testsupport::writeBytes(fileArticoli(), archive::formatRecordFile(101, record));
        // One yes creates the movement file; record 0 plus the three given records make the four
        // earlier records.
        m_rec.answers = {1};
        std::vector<REC_PNOT2v> prima(3);
        for (REC_PNOT2v& m : prima)
            m.PNA = 2024;
        ASSERT_TRUE(AccodaMovimentiMag(prima, false).ok);
        ASSERT_FALSE(QFile::exists(fileMov(true)));
        // The starting state that every step of the fault tests restores.
        m_prima = stato();
    }
    void TearDown() override
    {
        platform::injectFileFault(0);
        Magazzino::TearDown();
    }

    QString fileArticoli() const { return archive::PercorsoArchivio(u"ARTICOLI"_s); }

    /// The three files of a run; a missing file reads "-".
    std::vector<QByteArray> stato() const
    {
        std::vector<QByteArray> s;
        for (const QString& f : {fileArticoli(), fileMov(false), fileMov(true)})
            s.push_back(QFile::exists(f) ? testsupport::readBytes(f) : QByteArray("-"));
        return s;
    }
    void rimetti(const std::vector<QByteArray>& s) const
    {
        const QString file[] = {fileArticoli(), fileMov(false), fileMov(true)};
        for (std::size_t i = 0; i < 3; ++i) {
            QFile::remove(file[i]);
            if (s[i] != "-")
                testsupport::writeBytes(file[i], s[i]);
        }
        // The year's mark file is removed too, so each step starts with no run to settle.
        QFile::remove(NomeMarcaScaricoMag(2024));
    }

    /// A sale of A1 twice and B2 once.
    bool vendi()
    {
        RigheDoc righe{riga(u"A1"_s, 2, 10), riga(u"B2"_s, 1, 20), riga(u"A1"_s, 3, 10)};
        ContestoScarico c = contesto();
        // Yes to each creation question the run may ask, including the one for the quantities file
        // missing at the start.
        m_rec.answers = {1, 1, 1};
        return ScaricaMagazzinoDoc(righe, c, 3, m_articoli);
    }

    /// The run in a child, with a fault at call n (0: none); the child's messages come back.
    testsupport::ChildOutcome vendiInFiglio(int n, platform::FileFault f,
                                            std::optional<rlim_t> limite = std::nullopt)
    {
        return testsupport::runInChild(
            [&](QByteArray& report) {
                if (n > 0)
                    platform::injectFileFault(n, f);
                const bool ok = vendi();
                // The report's first line tells whether the injected fault fired, and the messages
                // follow; the exit code is 0 only on success.
                report = (platform::fileFaultHappened() ? "guasto\n" : "completo\n") +
                         m_rec.texts().join(u'\n').toUtf8();
                return ok ? 0 : 1;
            },
            limite);
    }

    /// The next run of the year, with no rows, settles what a run cut short left.
    void prossimoAccesso()
    {
        RigheDoc nessuna;
        ContestoScarico c = contesto();
        // With no rows, the run only settles what an earlier run left.
        EXPECT_TRUE(ScaricaMagazzinoDoc(nessuna, c, 3, m_articoli));
    }

    std::vector<QByteArray> m_prima;
};

}  // namespace

TEST_F(MagazzinoSuArchivio, ARunWritesTheArticlesAndItsMovementsTogether)
{
    ASSERT_TRUE(vendi());
    // A finished run removes its mark.
    EXPECT_FALSE(QFile::exists(NomeMarcaScaricoMag(2024)));
    const archive::RecordFile f =
        archive::parseRecordFile(101, testsupport::readBytes(fileArticoli()));
    ASSERT_TRUE(f.status.ok);
    ASSERT_EQ(f.records.size(), 3u);
    // The second row of A1 starts from the stock the first one left.
    EXPECT_EQ(archive::TestoCampoNumTrim(f.records[0].text, m_arc, 22), u"5"_s);
    // A1 goes from 10 to 8 to 5 and B2 from 5 to 4, while C3's record keeps the text of its
    // element.
    EXPECT_EQ(archive::TestoCampoNumTrim(f.records[1].text, m_arc, 22), u"4"_s);
    EXPECT_EQ(f.records[2].text, m_arc->PE->Psucc->Psucc->STR_ELEM.s);
    // The in-memory elements carry the same updates as the file.
    EXPECT_EQ(campo(m_arc->PE, 22), u"5"_s);
    EXPECT_EQ(campo(m_arc->PE, 34), u"5"_s);
    const std::vector<REC_PNOT2v> a = movimenti(false);
    // The four earlier records plus three new ones, numbered on from 4 to 6.
    ASSERT_EQ(a.size(), 7u);
    EXPECT_EQ(a[4].CodArt3, u"A1"_s);
    EXPECT_EQ(a[5].CodArt3, u"B2"_s);
    EXPECT_EQ(a[6].NumPN, 6);
    const std::vector<REC_PNOT2v> q = movimenti(true);
    // The quantities file is created with record 0 and three movements; the last one, for the
    // second row of A1, goes from stock 8 to 5.
    ASSERT_EQ(q.size(), 4u);
    EXPECT_DOUBLE_EQ(q[3].PnImporto, 8);
    EXPECT_DOUBLE_EQ(q[3].PnCosto, 5);
}

// Issue 108: a movement whose joined text (code, description, unit, document, name, town ...)
// passed its 255 characters was cut with no word, the customer's name and town lost. The cut
// is kept, as the record has room for no more, and the user is told once which articles it
// hit, after the movements are written: by a document's stock update, whether the articles go
// through the record engine or the caller's hooks, and by a hand edit of a stock.
TEST_F(MagazzinoSuArchivio, Issue108_AMovementTextCutToItsSlotIsReportedOnceWritten)
{
    const QString avviso = u"Testo dei movimenti di magazzino troncato a 255 caratteri"_s;
    // With a 250-character name the joined text overflows its 255-byte slot.
    const QString lungo = QString(250, u'N');
    enum class Via { Motore, Ganci, Modifica };
    struct Caso {
        const char* nome;
        Via via;
        QString cliente;
        bool tagliato;
    };
    const Caso casi[] = {
        {"short run", Via::Motore, u"ROSSI SRL"_s, false},
        {"long name run", Via::Motore, lungo, true},
        {"long name run through hooks", Via::Ganci, lungo, true},
        {"short edit", Via::Modifica, u"Modifica Anagrafica"_s, false},
        {"long edit", Via::Modifica, lungo, true},
    };
    docstore::installa();
    const QString q = fileMov(true);
    const QString a = fileMov(false);
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        m_rec.clear();
        // The quantities file's size before the case, 0 when missing, so growth proves this case
        // wrote.
        const qsizetype prima = QFile::exists(q) ? testsupport::readBytes(q).size() : 0;
        if (k.via == Via::Modifica) {
            m_rec.answers = {1};
            archive::serviziArchivio().RegistraVariazioneGiacenza(
                9, 3, 2, 2024, k.cliente, u"A1"_s, QString(60, u'D'), u"PZ"_s, u"12"_s, u"5"_s);
        } else {
            // A copy, so the hook variant leaves the fixture's engine-based m_articoli unchanged.
            ArticoliMag articoli = m_articoli;
            if (k.via == Via::Ganci) {
                articoli.apri = [] { return true; };
                articoli.chiudi = [] {};
                articoli.salva = [](archive::ELEM* e, const archive::REC_254& t) {
                    e->STR_ELEM = t;
                    return platform::Result::success();
                };
            }
            RigheDoc righe{riga(u"A1"_s, 2, 10), riga(u"B2"_s, 1, 20), riga(u"A1"_s, 3, 10)};
            ContestoScarico c = contesto();
            c.nome = k.cliente;
            m_rec.answers = {1, 1, 1};
            ASSERT_TRUE(ScaricaMagazzinoDoc(righe, c, 3, articoli));
        }
        ASSERT_GT(testsupport::readBytes(q).size(), prima) << "the movements are written";
        const std::vector<REC_PNOT2v> scritti = movimenti(true);
        EXPECT_EQ(scritti.back().CodArt3, u"A1"_s);
        // Only a cut name still starts with its first characters, while a short name is kept
        // whole.
        EXPECT_EQ(scritti.back().ForCli.startsWith(u"NNNN"_s), k.tagliato);
        EXPECT_EQ(statoMovMag().TestoMovMagLungo, k.tagliato);
        const QStringList avvisi = m_rec.texts().filter(avviso);
        if (!k.tagliato) {
            EXPECT_TRUE(avvisi.isEmpty()) << m_rec.texts().join(u'\n').toStdString();
            continue;
        }
        ASSERT_EQ(avvisi.size(), 1) << m_rec.texts().join(u'\n').toStdString();
        // The warning names each article once, in the order met, and the files written: the
        // quantities file alone for a hand edit, both files for a run.
        const QString atteso = k.via == Via::Modifica
                                   ? u"(articoli: A1) in "_s + q
                                   : u"(articoli: A1, B2) in "_s + q + u", "_s + a;
        EXPECT_TRUE(avvisi[0].endsWith(atteso)) << avvisi[0].toStdString();
    }
}

TEST_F(MagazzinoSuArchivio, AKillAtAnyFileCallLeavesEveryArticleAndMovementOfTheRunOrNone)
{
    // A run with no fault gives the new state that every completed step must match.
    const testsupport::ChildOutcome intera = vendiInFiglio(0, platform::FileFault::Kill);
    ASSERT_TRUE(intera.exited);
    ASSERT_EQ(intera.exitCode, 0) << intera.report.toStdString();
    const std::vector<QByteArray> dopo = stato();
    ASSERT_NE(dopo, m_prima);
    int vecchi = 0;
    int nuovi = 0;
    for (int passo = 1; passo < 50; ++passo) {
        SCOPED_TRACE(passo);
        // Each step starts from the same old files.
        rimetti(m_prima);
        const testsupport::ChildOutcome o = vendiInFiglio(passo, platform::FileFault::Kill);
        if (o.exited) {
            EXPECT_TRUE(o.report.startsWith("completo")) << o.report.toStdString();
            EXPECT_EQ(stato(), dopo);
            // Before the run first completes, more than two kills must have left the old state.
            EXPECT_GT(vecchi, 2) << "the kills must have hit the mark and the files";
            rimetti(m_prima);
            return;
        }
        // A killed child must have died by SIGKILL; the next run then settles it and must leave
        // the old or the new state, with no mark.
        EXPECT_EQ(o.signal, SIGKILL);
        prossimoAccesso();
        EXPECT_FALSE(QFile::exists(NomeMarcaScaricoMag(2024)));
        const std::vector<QByteArray> s = stato();
        EXPECT_TRUE(s == m_prima || s == dopo);
        (s == m_prima ? vecchi : nuovi) += 1;
    }
    FAIL() << "the run never finished";
}

TEST_F(MagazzinoSuArchivio, AFailureAtAnyFileCallIsShownAndLeavesTheRunWholeOrUndone)
{
    ASSERT_TRUE(vendiInFiglio(0, platform::FileFault::Fail).exited);
    const std::vector<QByteArray> dopo = stato();
    for (int passo = 1; passo < 50; ++passo) {
        SCOPED_TRACE(passo);
        rimetti(m_prima);
        const testsupport::ChildOutcome o = vendiInFiglio(passo, platform::FileFault::Fail);
        // A failure never kills the child.
        ASSERT_TRUE(o.exited);
        const std::vector<QByteArray> s = stato();
        if (o.report.startsWith("completo")) {
            EXPECT_EQ(s, dopo);
            rimetti(m_prima);
            return;
        }
        // Nothing is left to settle: a failed run undoes itself.
        EXPECT_FALSE(QFile::exists(NomeMarcaScaricoMag(2024)));
        EXPECT_TRUE(s == m_prima || s == dopo);
        // When the run was undone, the user was told why.
        if (s == m_prima) {
            EXPECT_TRUE(o.report.contains("Nella scrittura dei movimenti di magazzino"))
                << o.report.toStdString();
        }
    }
    FAIL() << "the run never finished";
}

// Issue 109: a posting run whose movements file did not take its records left no line in the
// diagnostic log; a failure at any other file still leaves none.
TEST_F(MagazzinoSuArchivio, Issue109_ARunWhoseMovementsDoNotLandIsLoggedUnderTheCloseTag)
{
    base::statoLogIO().diagnosticMode = true;
    const QString log = base::PercorsoSys(u"ErrDebug.dat"_s);
    int suiMovimenti = 0;
    int altrove = 0;
    for (int passo = 1; passo < 50; ++passo) {
        SCOPED_TRACE(passo);
        rimetti(m_prima);
        QFile::remove(log);
        const testsupport::ChildOutcome o = vendiInFiglio(passo, platform::FileFault::Fail);
        ASSERT_TRUE(o.exited);
        if (o.report.startsWith("completo"))
            break;
        const QString detto = QString::fromUtf8(o.report);
        // Steps whose failure the user was not told about are skipped.
        if (!detto.contains(u"Nella scrittura dei movimenti di magazzino"_s))
            continue;
        // The message names a movement file in parentheses when that file caused the failure.
        const bool movimenti = detto.contains(u'(' + fileMov(false) + u')') ||
                               detto.contains(u'(' + fileMov(true) + u')');
        (movimenti ? suiMovimenti : altrove) += 1;
        const QString righe = QString::fromLatin1(testsupport::readBytes(log));
        // The ChiudiPnot line appears exactly for failures on a movement file.
        EXPECT_EQ(righe.contains(u"@ write ChiudiPnot Errore IO  = 31"_s), movimenti)
            << detto.toStdString() << '\n'
            << righe.toStdString();
    }
    rimetti(m_prima);
    // Both kinds of failure must have occurred among the steps.
    EXPECT_GT(suiMovimenti, 0);
    EXPECT_GT(altrove, 0);
}

TEST_F(MagazzinoSuArchivio, AFullDiskLeavesTheArticlesAndTheMovementsAsTheyWere)
{
    const qint64 movimenti = testsupport::readBytes(fileMov(false)).size();
    // The movements file is larger than the articles file, so a limit of its size plus 100 bytes
    // covers a rewrite of the articles but not the growth of the movements.
    ASSERT_GT(movimenti, testsupport::readBytes(fileArticoli()).size());
    const testsupport::ChildOutcome o =
        vendiInFiglio(0, platform::FileFault::Fail, rlim_t(movimenti + 100));
    ASSERT_TRUE(o.exited);
    EXPECT_TRUE(o.report.contains("Nella scrittura dei movimenti di magazzino"))
        << o.report.toStdString();
    // The articles already written are put back and no mark is left.
    EXPECT_EQ(stato(), m_prima);
    EXPECT_FALSE(QFile::exists(NomeMarcaScaricoMag(2024)));
}

TEST_F(MagazzinoSuArchivio, AnAppendAfterARunCutShortUndoesTheRunFirst)
{
    // The first kill that leaves the mark behind.
    for (int passo = 1; passo < 50 && !QFile::exists(NomeMarcaScaricoMag(2024)); ++passo) {
        rimetti(m_prima);
        // Every step of this search must end in a kill.
        ASSERT_FALSE(vendiInFiglio(passo, platform::FileFault::Kill).exited);
    }
    ASSERT_TRUE(QFile::exists(NomeMarcaScaricoMag(2024)));
    // A hand change of the stock appends after the run is undone, never before.
    m_rec.answers = {1};
    ASSERT_TRUE(RegistraVariazioneGiacenza(9, 3, 2, 2024, u"x"_s, u"A1"_s, {}, {}, u"5"_s, {}).ok);
    // The hand change settled the run first: the articles and the other movement file are as
    // before, and the quantities file holds only record 0 and this change.
    EXPECT_FALSE(QFile::exists(NomeMarcaScaricoMag(2024)));
    const std::vector<QByteArray> s = stato();
    EXPECT_EQ(s[0], m_prima[0]);
    EXPECT_EQ(s[1], m_prima[1]);
    EXPECT_EQ(s[2].size(), 2 * LunghezzaRecMovMag);
}

TEST_F(MagazzinoSuArchivio, AnArticleRewrittenAfterACrashKeepsTheNewTextWhenTheRunIsUndone)
{
    // The articles as a finished run leaves them.
    ASSERT_EQ(vendiInFiglio(0, platform::FileFault::Kill).exitCode, 0);
    const std::vector<QByteArray> dopo = stato();
    rimetti(m_prima);
    // The first kill after the articles were written, before the mark was removed.
    bool trovato = false;
    for (int passo = 1; passo < 50 && !trovato; ++passo) {
        rimetti(m_prima);
        if (vendiInFiglio(passo, platform::FileFault::Kill).exited)
            break;
        // Found when the mark remains and the articles file already holds the run's articles.
        trovato = QFile::exists(NomeMarcaScaricoMag(2024)) && stato()[0] == dopo[0];
    }
    ASSERT_TRUE(trovato);
    // Another station rewrites B2 by hand before anything settles the mark.
    const archive::RecordLayout layout = *archive::recordLayout(101);
    // B2 is the second element and the second record, so its bytes start one record length in; 11
    // is B2's internal code.
    archive::REC_254 mano = m_arc->PE->Psucc->STR_ELEM;
    archive::ScriviCampoNum(mano, u"99"_s, m_arc, 22);
    QByteArray articoli = stato()[0];
    articoli.replace(layout.size, layout.size, archive::encodeRecord(layout, 11, 'R', mano.s));
    testsupport::writeBytes(fileArticoli(), articoli);

    prossimoAccesso();
    const std::vector<QByteArray> s = stato();
    // Settling puts A1 back as it was before the run, but leaves B2, rewritten since, with the
    // hand change; both movement files are restored.
    EXPECT_EQ(s[0].first(layout.size), m_prima[0].first(layout.size)) << "A1 is undone";
    EXPECT_EQ(s[0].sliced(layout.size, layout.size), articoli.sliced(layout.size, layout.size))
        << "B2 keeps the hand change";
    EXPECT_EQ(s[1], m_prima[1]);
    EXPECT_EQ(s[2], m_prima[2]);
}

// The posting run marks a document's stock as unloaded on this answer: a write that failed
// and was undone must say so, or the document would carry the mark without its movements.
TEST_F(MagazzinoSuArchivio, Issue57_ARunWhoseWriteFailedAnswersFalse)
{
    ASSERT_EQ(vendiInFiglio(0, platform::FileFault::Fail).exitCode, 0);
    const std::vector<QByteArray> dopo = stato();
    int falliti = 0;
    for (int passo = 1; passo < 50; ++passo) {
        SCOPED_TRACE(passo);
        rimetti(m_prima);
        const testsupport::ChildOutcome o = vendiInFiglio(passo, platform::FileFault::Fail);
        ASSERT_TRUE(o.exited);
        if (o.report.startsWith("completo")) {
            EXPECT_EQ(o.exitCode, 0);
            rimetti(m_prima);
            EXPECT_GT(falliti, 0);
            return;
        }
        const std::vector<QByteArray> s = stato();
        // The exit code is 0 exactly when the files show the completed run, and 1 when they show
        // it undone.
        EXPECT_EQ(o.exitCode, s == dopo ? 0 : 1) << o.report.toStdString();
        // Counts the steps whose run was undone; at least one is needed.
        falliti += s == m_prima ? 1 : 0;
    }
    FAIL() << "the run never finished";
}

// Issue 109: a "No" to the creation of a year's movement file stopped the whole stock update
// with "File non creato": no article was written and the document stayed to be unloaded. The
// file the user does not want is now left out and nothing more: the articles are updated, the
// other file is written when the user agreed to it, nothing is said and the run succeeds.
TEST_F(MagazzinoSuArchivio, Issue109_ADeclinedMovementFileLeavesTheStockUpdatedAndIsNoError)
{
    // With the other movement file gone too, both files are asked about.
    QFile::remove(fileMov(false));
    struct Caso {
        const char* nome;
        int q;  // the answer for the ".q" file, asked first
        int a;
    };
    const Caso casi[] = {{"no/no", base::RispostaNo, base::RispostaNo},
                         {"yes/no", base::RispostaSi, base::RispostaNo},
                         {"no/yes", base::RispostaNo, base::RispostaSi}};
    const std::vector<QByteArray> prima = stato();
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        rimetti(prima);
        // The element is reset to A1's stored text with stock 3, since the previous case updated
        // it in memory.
        m_arc->PE->STR_ELEM.s = archive::parseRecordFile(101, prima[0]).records[0].text;
        archive::ScriviCampoNum(m_arc->PE->STR_ELEM, u"3"_s, m_arc, 22);
        RigheDoc righe{riga(u"A1"_s, 5, 10)};
        ContestoScarico c = contesto();
        m_rec.clear();
        m_rec.answers = {k.q, k.a};
        // Refusing either file is no failure.
        EXPECT_TRUE(ScaricaMagazzinoDoc(righe, c, 3, m_articoli));
        const archive::RecordFile f =
            archive::parseRecordFile(101, testsupport::readBytes(fileArticoli()));
        ASSERT_TRUE(f.status.ok);
        // Stock 3 minus 5 reaches the articles file in every case.
        EXPECT_EQ(archive::TestoCampoNumTrim(f.records[0].text, m_arc, 22), u"-2"_s);
        EXPECT_EQ(m_rec.texts(),
                  (QStringList{u"Archivio Prima Nota anno '2024 vuoto, lo creo?"_s,
                               u"Archivio Prima Nota anno '2024 vuoto, lo creo?"_s}));
        for (const bool quantita : {true, false}) {
            const bool voluto = (quantita ? k.q : k.a) == base::RispostaSi;
            EXPECT_EQ(QFile::exists(fileMov(quantita)), voluto) << quantita;
            if (!voluto)
                continue;
            const std::vector<REC_PNOT2v> m = movimenti(quantita);
            ASSERT_EQ(m.size(), 2u);
            EXPECT_EQ(m[1].NumPN, 1);
            EXPECT_EQ(m[1].CodArt3, u"A1"_s);
            // For the same sale, the quantities file logs -5 and the other file 5.
            EXPECT_DOUBLE_EQ(m[1].QTA, quantita ? -5 : 5);
        }
        EXPECT_FALSE(QFile::exists(NomeMarcaScaricoMag(2024)));
    }
}
