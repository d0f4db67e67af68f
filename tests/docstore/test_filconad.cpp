/*
 * Tests the layout side of the fixed-width export: the field catalogue, how a field definition
 * fills a grid row, how start and end positions follow from widths, and how layouts and the list
 * of layout names are saved and read back. Each test runs in a fixture that clears global state,
 * points the parameters folder at a fresh temporary directory and installs a recording presenter,
 * so files written by one test never reach another. File-level tests go through real files there,
 * while the byte-level readers are fed crafted buffers with truncated, huge or non-numeric counts.
 * The full-disk test runs both saves in a child process under a size limit.
 */
#include "base/cartelle.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "docstore/filconad.h"
#include "platform/state_reset.h"
#include "support/child_process.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace docstore;

namespace {

// Returns the whole file, or an empty array when it cannot be opened, so a missing file compares
// equal to empty content instead of stopping the test.
QByteArray leggiFilconad(const QString& p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT macros return only from this helper, so a failed open or short write is reported while
// the calling test goes on.
void scriviFilconad(const QString& p, const QByteArray& b)
{
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(b), b.size());
}

class Filconad : public ::testing::Test {
protected:
    void SetUp() override
    {
        // State is cleared before the folders are set, so settings from an earlier test cannot
        // leak in.
        platform::resetAllState();
        ASSERT_TRUE(m_dir.isValid());
        // Paths built from this folder must equal percorso(), which joins with a slash, so the
        // folder carries the trailing slash.
        base::cartelle().CartellaParametri = m_dir.path() + u'/';
        base::setPresenter(&m_presenter);
    }
    // The presenter is a fixture member, so the global pointer is cleared before the member is
    // destroyed.
    void TearDown() override { base::setPresenter(nullptr); }

    QString percorso(const QString& nome) const { return m_dir.path() + u'/' + nome; }

    // Removed together with its contents when the fixture is destroyed.
    QTemporaryDir m_dir;
    base::RecordingPresenter m_presenter;
    // Built with no titles, so code 349, whose text comes from the first title, has only its
    // number.
    CatalogoCampiFilconad m_catalogo = CreaCatalogoCampiFilconad({});
};

// A parameters setting starting with a dot is taken relative to the data folder: ".Archivi/" under
// "<tmp>/Dati/" gives "<tmp>/Dati/Archivi/".
TEST_F(Filconad, Issue67_TheLayoutListIsUnderTheDataFolderWhenTheSettingIsRelativeToIt)
{
    base::cartelle().CartellaDati = m_dir.path() + u"/Dati/"_s;
    base::cartelle().CartellaParametri = u".Archivi/"_s;
    EXPECT_EQ(NomeFileListaFilconad().toStdString(),
              (m_dir.path() + u"/Dati/Archivi/ListaNfPfc.dat"_s).toStdString());
}

TEST_F(Filconad, CatalogueHoldsEveryCodeAtItsPlace)
{
    // The header list holds codes 300 to 396 in order and the detail list 0 to 55, so a code's
    // index is code minus 300 or the code itself; tracciatoProva in the writing tests relies on
    // this.
    ASSERT_EQ(m_catalogo.testata.nomi.size(), 97);
    ASSERT_EQ(m_catalogo.dettaglio.nomi.size(), 56);
    for (int i = 0; i < 97; ++i)
        EXPECT_EQ(CodiceCampoFilconad(m_catalogo.testata.nomi[i]), 300 + i) << i;
    for (int i = 0; i < 56; ++i)
        EXPECT_EQ(CodiceCampoFilconad(m_catalogo.dettaglio.nomi[i]), i) << i;
    // A name is the code, two spaces and the text, and the text may hold a tab and quotes.
    EXPECT_EQ(m_catalogo.nome(314), u"314  Codice divisa\t= \"EUR\""_s);
    EXPECT_EQ(m_catalogo.nome(348), u"348  TOTALE doc. senza  IVA esente"_s);
    EXPECT_EQ(m_catalogo.nome(349), u"349  "_s);
    // A definition is pipe-separated parts; header index 15 and detail index 32 share the same
    // one.
    EXPECT_EQ(m_catalogo.testata.definizioni[15],
              u"P|A||3|||||Inserire il valore costante nella colonna default"_s);
    EXPECT_EQ(m_catalogo.dettaglio.definizioni[32], m_catalogo.testata.definizioni[15]);

    // Only the first of the 33 titles is set, and it becomes the text of code 349.
    std::array<QString, 33> titoli;
    titoli[0] = u"Ordine"_s;
    EXPECT_EQ(CreaCatalogoCampiFilconad(titoli).nome(349), u"349  Ordine"_s);

    // The detail record offers its own fields and the header's from 303; the totals 300-396.
    EXPECT_EQ(m_catalogo.offerti(RecordFilconad::Dettaglio).nomi.size(), 56 + 94);
    EXPECT_EQ(m_catalogo.offerti(RecordFilconad::Totali).nomi.size(), 97);
}

TEST_F(Filconad, DefinitionFillsColumnsThreeToElevenAndPKeepsACell)
{
    // Every cell starts non-empty so the test can see which ones the definition overwrites or
    // clears.
    RigaFilconad r{u"x"_s, u""_s,  u""_s,  u"9"_s, u"N"_s, u"2"_s,
                   u"3"_s, u"0"_s, u"7"_s, u"<"_s, u">"_s, u"nota"_s};
    // Part k of the definition goes to column 3+k, so "2|A||||01" puts 2 in the width, A in the
    // type and 01 in the default; parts that are empty or absent clear their cells, the note
    // included.
    ApplicaCampoFilconad(r, u"301  Tipo Record"_s, u"2|A||||01"_s, false);
    EXPECT_EQ(r[ColNome], u"301  Tipo Record"_s);
    EXPECT_EQ(r[ColLunghezza], u"2"_s);
    EXPECT_EQ(r[ColTipo], u"A"_s);
    EXPECT_TRUE(r[ColArrTrasf].isEmpty());
    EXPECT_TRUE(r[ColAllinea].isEmpty());
    EXPECT_TRUE(r[ColRiempi].isEmpty());
    EXPECT_EQ(r[ColDefault], u"01"_s);
    EXPECT_TRUE(r[ColNote].isEmpty());

    r[ColLunghezza] = u"17"_s;
    // A "P" in the width part keeps the cell's current width, 17 here, while the following parts
    // still apply: "3" lands in the alignment.
    ApplicaCampoFilconad(r, u"300  Filler - Vuoto - Blank"_s, u"P|A||3"_s, false);
    EXPECT_EQ(r[ColLunghezza], u"17"_s);
    EXPECT_EQ(r[ColAllinea], u"3"_s);

    // With the flag set the name is replaced but the definition's width of 6 is not applied.
    ApplicaCampoFilconad(r, u"304  Data"_s, u"6|D|6"_s, true);
    EXPECT_EQ(r[ColNome], u"304  Data"_s);
    EXPECT_EQ(r[ColLunghezza], u"17"_s);
}

TEST_F(Filconad, PositionsFollowThePositiveWidthsAndABadWidthMarksTheRead)
{
    // Row 0 holds no field, so positions are computed from row 1 onward.
    GrigliaFilconad g = GrigliaVuotaFilconad(6);
    g[1][ColLunghezza] = u"2"_s;
    g[2][ColLunghezza] = u"abc"_s;
    g[3][ColLunghezza] = u"0"_s;
    g[4][ColLunghezza] = u"5"_s;
    bool errore = false;
    // Row 1 takes 1 to 2; "abc" raises the flag and "0" is passed over silently, both left without
    // positions; row 4 goes on at 3 and ends at 3+5-1 = 7.
    CalcolaPosizioniFilconad(g, errore);
    EXPECT_TRUE(errore);
    EXPECT_EQ(g[1][ColInizio], u"1"_s);
    EXPECT_EQ(g[1][ColFine], u"2"_s);
    EXPECT_TRUE(g[2][ColInizio].isEmpty());
    EXPECT_TRUE(g[3][ColFine].isEmpty());
    EXPECT_EQ(g[4][ColInizio], u"3"_s);
    EXPECT_EQ(g[4][ColFine], u"7"_s);
    // Row 5 was never filled, so the last used row is 4.
    EXPECT_EQ(UltimaRigaFilconad(g), 4);
}

TEST_F(Filconad, Issue71_WidthsThatAreNotWholeNumbersOrPastTheRecordAreRefused)
{
    struct Caso {
        const char* larghezza;
        bool errore;
    };
    // Non-numeric text and widths of 10000 or more raise the flag, the largest integers included;
    // zero and negative widths are skipped without it. In every case row 2 still starts at 1, so a
    // refused width takes no room.
    const std::vector<Caso> casi{
        {"1x", true},         {"abc", true},        {"1+1", true},
        {"2147483647", true}, {"1000000000", true}, {"99999999999", true},
        {"10000", true},      {"-5", false},        {"0", false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.larghezza);
        GrigliaFilconad g = GrigliaVuotaFilconad(5);
        g[1][ColLunghezza] = QString::fromLatin1(c.larghezza);
        g[2][ColLunghezza] = u"3"_s;
        bool errore = false;
        CalcolaPosizioniFilconad(g, errore);
        EXPECT_EQ(errore, c.errore);
        EXPECT_TRUE(g[1][ColInizio].isEmpty());
        EXPECT_TRUE(g[1][ColFine].isEmpty());
        EXPECT_EQ(g[2][ColInizio], u"1"_s);
        EXPECT_EQ(g[2][ColFine], u"3"_s);
    }
    // Fields fill the longest record exactly; one that would end past it has no positions.
    GrigliaFilconad g = GrigliaVuotaFilconad(5);
    // 9989 + 10 fills 1 to 9999, the value of MaxLunghezzaRecordFilconad as checked on row 2; the
    // width-1 field would end at 10000, so it gets no positions and raises the flag.
    g[1][ColLunghezza] = u"9989"_s;
    g[2][ColLunghezza] = u"10"_s;
    g[3][ColLunghezza] = u"1"_s;
    bool errore = false;
    CalcolaPosizioniFilconad(g, errore);
    EXPECT_TRUE(errore);
    EXPECT_EQ(g[2][ColFine], QString::number(MaxLunghezzaRecordFilconad));
    EXPECT_TRUE(g[3][ColInizio].isEmpty());

    // A layout file with hostile widths reads at once, marked as read with errors.
    TracciatoFilconad t = TracciatoFilconadPredefinito(m_catalogo);
    t.griglia(RecordFilconad::Testata)[1][ColLunghezza] = u"2147483647"_s;
    t.griglia(RecordFilconad::Testata)[2][ColLunghezza] = u"1000000000"_s;
    TracciatoFilconad letto;
    ASSERT_TRUE(LeggiTracciatoFilconadBytes(ScriviTracciatoFilconadBytes(t), m_catalogo, letto));
    EXPECT_TRUE(letto.erroreLettura);
    EXPECT_TRUE(letto.griglia(RecordFilconad::Testata)[1][ColInizio].isEmpty());
    EXPECT_TRUE(letto.griglia(RecordFilconad::Testata)[2][ColInizio].isEmpty());
    EXPECT_EQ(letto.griglia(RecordFilconad::Testata)[3][ColInizio], u"1"_s);
}

TEST_F(Filconad, DefaultLayoutSavedReadsBackWithGridSizesAndRoundTripsByteForByte)
{
    TracciatoFilconad t = TracciatoFilconadPredefinito(m_catalogo);
    // The default header grid is created with 31 rows but filled only up to row 14.
    EXPECT_EQ(t.griglie[0].size(), 31u);
    EXPECT_EQ(UltimaRigaFilconad(t.griglie[0]), 14);
    EXPECT_EQ(UltimaRigaFilconad(t.griglie[1]), 23);
    EXPECT_EQ(UltimaRigaFilconad(t.griglie[2]), 0);
    // A note with non-ASCII characters and a tab tests the encoding and shows that the tab is lost
    // on the way through the file.
    t.griglie[1][4][ColNote] = u"àè€ nota\tcon tab"_s;

    const QString p = percorso(u"Conad.pfc"_s);
    ASSERT_TRUE(SalvaTracciatoFilconad(p, t).ok);
    const QByteArray primo = leggiFilconad(p);

    TracciatoFilconad r;
    ASSERT_TRUE(CaricaTracciatoFilconad(p, m_catalogo, r).ok);
    // Whatever was saved, the grids read back with 33, 48 and 25 rows.
    EXPECT_EQ(r.griglie[0].size(), 33u);
    EXPECT_EQ(r.griglie[1].size(), 48u);
    EXPECT_EQ(r.griglie[2].size(), 25u);
    EXPECT_EQ(r.opzioni, t.opzioni);
    for (int b = 0; b < 3; ++b)
        for (int i = 1; i <= UltimaRigaFilconad(t.griglie[b]); ++i)
            for (int c = 0; c < ColonneFilconad; ++c)
                if (c != ColNote || b != 1 || i != 4) {
                    EXPECT_EQ(r.griglie[b][i][c], t.griglie[b][i][c]) << b << ' ' << i << ' ' << c;
                }
    EXPECT_EQ(r.griglie[1][4][ColNote], u"àè€ notacon tab"_s);

    // Saving what was read gives identical bytes, so apart from the dropped tab the read changes
    // nothing.
    ASSERT_TRUE(SalvaTracciatoFilconad(p, r).ok);
    EXPECT_EQ(leggiFilconad(p), primo);
    // The file is CRLF text. After the marker line come the used-row count 14 and 12 columns, then
    // each row cell by cell: name, start 1, end 2, width 2, type A.
    EXPECT_TRUE(primo.startsWith("3\r\n1\r\n1\r\n\r\n\r\n"));
    EXPECT_TRUE(
        primo.contains("\r\nScNfilVx9Ukj\r\n14\r\n12\r\n301  Tipo Record\r\n1\r\n2\r\n2\r\nA\r\n"));
}

TEST_F(Filconad, ReadingRefreshesNamesFromTheCatalogueAndKeepsUnknownOnes)
{
    TracciatoFilconad t = TracciatoFilconadPredefinito(m_catalogo);
    // A name that starts with a catalogue code gets the catalogue's current text; a code outside
    // the catalogue, or no code at all, keeps the saved text.
    t.griglie[0][1][ColNome] = u"301  vecchio nome"_s;
    t.griglie[0][2][ColNome] = u"999  fuori lista"_s;
    t.griglie[0][3][ColNome] = u"campo libero"_s;
    TracciatoFilconad r;
    ASSERT_TRUE(LeggiTracciatoFilconadBytes(ScriviTracciatoFilconadBytes(t), m_catalogo, r).ok);
    EXPECT_EQ(r.griglie[0][1][ColNome], u"301  Tipo Record"_s);
    EXPECT_EQ(r.griglie[0][2][ColNome], u"999  fuori lista"_s);
    EXPECT_EQ(r.griglie[0][3][ColNome], u"campo libero"_s);
}

TEST_F(Filconad, CutShortOrHugeCountsAreReportedAndClamped)
{
    const QByteArray intero =
        ScriviTracciatoFilconadBytes(TracciatoFilconadPredefinito(m_catalogo));
    TracciatoFilconad r;
    // Half of the bytes: the read fails and the result carries a non-empty location.
    const platform::Result corto =
        LeggiTracciatoFilconadBytes(intero.left(intero.size() / 2), m_catalogo, r);
    EXPECT_FALSE(corto.ok);
    EXPECT_FALSE(corto.location.isEmpty());

    QByteArray enorme = intero;
    // Counts of two billion rows and 900 million columns fail the read, and the grid stays within
    // MaxTracciatiFilconad + 19 rows instead of being sized from the count.
    enorme.replace("ScNfilVx9Ukj\r\n14\r\n12\r\n", "ScNfilVx9Ukj\r\n2000000000\r\n900000000\r\n");
    const platform::Result e = LeggiTracciatoFilconadBytes(enorme, m_catalogo, r);
    EXPECT_FALSE(e.ok);
    EXPECT_LE(r.griglie[0].size(), size_t(MaxTracciatiFilconad + 19));

    QByteArray errato = intero;
    // A non-numeric row count marks the layout as read with errors; the result itself is not
    // checked.
    errato.replace("ScNfilVx9Ukj\r\n14\r\n", "ScNfilVx9Ukj\r\nabc\r\n");
    (void)LeggiTracciatoFilconadBytes(errato, m_catalogo, r);
    EXPECT_TRUE(r.erroreLettura);
}

TEST_F(Filconad, MissingLayoutFileLeavesTheGridsEmpty)
{
    // The grids start full, so the test shows that a failed load empties them instead of keeping
    // the old layout.
    TracciatoFilconad r = TracciatoFilconadPredefinito(m_catalogo);
    EXPECT_FALSE(CaricaTracciatoFilconad(percorso(u"manca.pfc"_s), m_catalogo, r).ok);
    for (const auto& g : r.griglie)
        EXPECT_EQ(UltimaRigaFilconad(g), 0);
}

TEST_F(Filconad, ListFileNumbersLayoutsFrom101)
{
    // A new installation, without the list, has no user layout to offer.
    EXPECT_TRUE(NomeFileTracciatoFilconad(101).isEmpty());
    QStringList nuova;
    CaricaTipiTracciatoFilconad(nuova);
    // Without the list only the fixed types are offered.
    EXPECT_EQ(nuova, TipiTracciatoFissi());

    // The list file is a version line, the count and one name per line, with empty entries kept so
    // that entry k stays layout number 100+k.
    ASSERT_TRUE(SalvaListaTracciatiFilconad({u"Conad"_s, u""_s, u"Sigma"_s}).ok);
    EXPECT_EQ(leggiFilconad(NomeFileListaFilconad()),
              QByteArray("Vrs_22-08-2017\r\n3\r\nConad\r\n\r\nSigma\r\n"));
    EXPECT_EQ(NomeFileTracciatoFilconad(101), percorso(u"Conad.pfc"_s));
    // An empty entry, numbers past the list, and 100 have no file.
    EXPECT_TRUE(NomeFileTracciatoFilconad(102).isEmpty());
    EXPECT_EQ(NomeFileTracciatoFilconad(103), percorso(u"Sigma.pfc"_s));
    EXPECT_TRUE(NomeFileTracciatoFilconad(104).isEmpty());
    EXPECT_TRUE(NomeFileTracciatoFilconad(100).isEmpty());

    QStringList tipi;
    CaricaTipiTracciatoFilconad(tipi);
    // Twelve fixed types plus one entry per list line, the empty one included, so layout 103 sits
    // at index 14.
    ASSERT_EQ(tipi.size(), 15);
    EXPECT_EQ(tipi[3], u"3    Es.  Tesi - L’Abbondanza - A & O - famila - ecc."_s);
    EXPECT_EQ(tipi[12], u"101  Conad"_s);
    EXPECT_EQ(tipi[14], u"103  Sigma"_s);

    ASSERT_TRUE(SalvaListaTracciatiFilconad({u"Conad"_s, u"Sigma"_s}).ok);
    // Saving a shorter list drops the old number 103.
    EXPECT_TRUE(NomeFileTracciatoFilconad(103).isEmpty());
}

TEST_F(Filconad, ListNamesNeverLeaveTheParametersFolder)
{
    // Only the last path component is used, with either separator, so every name resolves inside
    // the parameters folder; ".." alone yields no file.
    scriviFilconad(NomeFileListaFilconad(),
                   "Vrs_22-08-2017\r\n3\r\n../../etc/x\r\n..\\..\\y\r\n..\r\n");
    EXPECT_EQ(NomeFileTracciatoFilconad(101), percorso(u"x.pfc"_s));
    EXPECT_EQ(NomeFileTracciatoFilconad(102), percorso(u"y.pfc"_s));
    EXPECT_TRUE(NomeFileTracciatoFilconad(103).isEmpty());
}

TEST_F(Filconad, ListCountIsClampedToTheLinesThere)
{
    QStringList nomi;
    bool errore = false;
    // A count larger than the lines present fails the read but keeps the names that are there.
    EXPECT_FALSE(LeggiListaTracciatiFilconadBytes("Vrs\r\n2000000000\r\nA\r\n", nomi, errore).ok);
    EXPECT_EQ(nomi, QStringList{u"A"_s});
    // A non-numeric count reads as success with the error flag set and no names.
    EXPECT_TRUE(LeggiListaTracciatiFilconadBytes("Vrs\r\nxx\r\nA\r\n", nomi, errore).ok);
    EXPECT_TRUE(errore);
    EXPECT_TRUE(nomi.isEmpty());
}

TEST_F(Filconad, FullDiskKeepsTheOldLayoutAndListWhole)
{
    const QString p = percorso(u"Conad.pfc"_s);
    const TracciatoFilconad t = TracciatoFilconadPredefinito(m_catalogo);
    ASSERT_TRUE(SalvaTracciatoFilconad(p, t).ok);
    ASSERT_TRUE(SalvaListaTracciatiFilconad({u"Conad"_s}).ok);
    const QByteArray vecchio = leggiFilconad(p);
    const QByteArray vecchiaLista = leggiFilconad(NomeFileListaFilconad());

    TracciatoFilconad grande = t;
    // Width 5 and a 200-character note on every totals row make the layout far larger than the
    // limit.
    for (size_t i = 1; i < grande.griglie[2].size(); ++i) {
        grande.griglie[2][i][ColLunghezza] = u"5"_s;
        grande.griglie[2][i][ColNote] = QString(200, u'x');
    }
    QStringList molti;
    for (int i = 0; i < 200; ++i)
        molti.append(u"Tracciato numero "_s + QString::number(i));
    // Both saves run in a child process with the limit given as the last argument; the two letters
    // report which saves succeeded, "-" standing for a failure.
    const testsupport::ChildOutcome o = testsupport::runInChild(
        [&](QByteArray& report) {
            const platform::Result a = SalvaTracciatoFilconad(p, grande);
            const platform::Result b = SalvaListaTracciatiFilconad(molti);
            report = (a.ok ? "a" : "-") + QByteArray(b.ok ? "b" : "-");
            return 0;
        },
        rlim_t(vecchio.size() + 100));
    ASSERT_TRUE(o.exited);
    EXPECT_EQ(o.report, "--");
    // After the failed saves the old layout and list are unchanged byte for byte.
    EXPECT_EQ(leggiFilconad(p), vecchio);
    EXPECT_EQ(leggiFilconad(NomeFileListaFilconad()), vecchiaLista);
}

}  // namespace
