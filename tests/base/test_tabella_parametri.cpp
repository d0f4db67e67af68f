/*
 * Tests the parameter file format driven by RigaParametri tables, where each entry binds one line
 * or a run of lines to a struct member. LeggiBytes, BytesTabella, ScriviRighe, ImpostaPredefiniti
 * and ContaRighe all take the same table, so reading and writing must agree position by position.
 * Each test builds a list of lines, turns it into bytes, reads it and checks the members, and
 * often writes the struct back and compares the bytes. Counts read earlier in the file, such as
 * numeroCampi or a grid's row count, decide how many lines later entries take, so short or damaged
 * files are also exercised.
 */
#include "base/file_parametri.h"
#include "base/tabella_parametri.h"
#include "parametri_test_env.h"
#include "platform/text_file.h"

#include <array>
#include <vector>

using namespace Qt::StringLiterals;
using namespace base;
using namespace base::righe;

namespace {

class TabellaParametri : public parametritest::AmbienteParametri {};

struct Font {
    QString nome = u"Arial"_s;
    int dimensione = 9;
    quint32 colore = 0;
};

struct Campo {
    QString nome;
    int lunghezza = 0;
    bool attivo = false;
};

struct Dati {
    QString titolo;
    int copie = 1;
    double interlinea = 1.5;
    bool stampa = false;
    bool pagina = true;
    double ultimo = 0;
    QString spunte;
    std::array<int, 3> margini{};
    Font carattere;
    QStringList note;
    std::vector<QStringList> righe;
    int numeroCampi = 0;
    std::array<Campo, 4> campi;
    int riparati = 0;
};

using enum TipoRiga;

// Layout of one element of the first group: each field takes two lines, name then length, so two
// fields run Codice, 0, Nome, 40.
const RigaParametri kCampo[] = {
    riga(Testo, membro<&Campo::nome>()),
    riga(Cifre, membro<&Campo::lunghezza>()),
};
const RigaParametri kAttivo[] = {riga(Bool, membro<&Campo::attivo>())};

// Count callback for both groups: each group repeats as many times as the numeroCampi value read
// earlier in the same pass.
int campiDi(const void* o)
{
    return oggetto<Dati>(o).numeroCampi;
}
// Element callback: gives the group entries the address of campi[i], which they read or write.
void* campoDi(void* o, int i)
{
    return &oggetto<Dati>(o).campi[std::size_t(i)];
}

// Layout of Dati in file order; the trailing comments give file positions. The margini array takes
// three lines, each defaulting to 7. The two retired lines are read and dropped. fineDati(3) takes
// three reserved lines and then the ScNfilVx9Ukj line. The variable parts follow: a block, a grid
// of two cells and one reserved line per row, and the two groups.
const RigaParametri kDati[] = {
    testo(Valore{}, u"Versione1"),  // 1 a constant line
    testo(membro<&Dati::titolo>(), u"Senza titolo"),
    riga(Intero, membro<&Dati::copie>(), 1),
    riga(Reale, membro<&Dati::interlinea>(), 1.5),
    riga(Uno, membro<&Dati::stampa>()),
    riga(UnoNeg, membro<&Dati::pagina>(), 1),
    riga(RealeSemplice, membro<&Dati::ultimo>()),
    riga(SpunteSN, membro<&Dati::spunte>()),
    riga(Intero, membro<&Dati::margini>(), 7, 3),  // 9-11
    ritirata(Testo, 2),                            // 12-13
    testo(membro<&Dati::carattere, &Font::nome>(), u"Arial"),
    riga(Intero, membro<&Dati::carattere, &Font::dimensione>(), 9),
    riga(Intero, membro<&Dati::carattere, &Font::colore>()),
    riga(Intero, membro<&Dati::numeroCampi>()),  // 17
    fineDati(3),                                 // 18-21
    blocco(membro<&Dati::note>()),
    griglia(membro<&Dati::righe>(), 2, 1),
    gruppo(kCampo, campiDi, campoDi),
    [] {
        // Built in an immediately invoked lambda so the entry can be changed after gruppo returns.
        // facoltativo lets a file that ends earlier keep the struct's values. The first test
        // expects riparati 1 with two fields, so dopoDi runs once for the group.
        RigaParametri r = gruppo(kAttivo, campiDi, campoDi);
        r.facoltativo = true;
        r.dopoDi = [](void* o) { ++oggetto<Dati>(o).riparati; };
        return r;
    }(),
};

QByteArray bytes(const QStringList& righe)
{
    return platform::joinCp1252Lines(righe);
}

TEST_F(TabellaParametri, AStructTableReadsAndWritesEveryKindOfLine)
{
    // 1,25 and 12,5 use a decimal comma. The empty margini line reads as 0. In the quint32 colour,
    // -1 wraps to 0xFFFFFFFF. x and y sit on the retired lines.
    const QStringList file = {u"Versione1"_s, u"Cassa"_s, u"3"_s, u"1,25"_s, u"1"_s, u"1"_s,
                              u"12,5"_s, u"SNS"_s, u"5"_s, QString(), u"8"_s, u"x"_s, u"y"_s,
                              u"Courier New"_s, u"11"_s, u"-1"_s, u"2"_s, QString(), QString(),
                              QString(), u"ScNfilVx9Ukj"_s,
                              // block
                              u"Prima nota"_s, QString(), u"ScNfilVx9Ukj"_s,
                              // grid: two rows of two cells, one reserved line each
                              u"2"_s, u"a"_s, u"b"_s, QString(), u"ScNfilVx9Ukj"_s, u"c"_s, u"d"_s,
                              QString(), u"ScNfilVx9Ukj"_s,
                              // two fields, then their flags
                              u"Codice"_s, u"0"_s, u"Nome"_s, u"40"_s, u"1"_s, QString()};
    Dati d;
    // LeggiBytes returns true only when a number cannot be read, as the tre case shows; an empty
    // number line is not reported.
    EXPECT_FALSE(LeggiBytes(kDati, bytes(file), d));
    EXPECT_EQ(d.titolo, u"Cassa"_s);
    EXPECT_EQ(d.copie, 3);
    EXPECT_DOUBLE_EQ(d.interlinea, 1.25);
    EXPECT_TRUE(d.stampa);
    EXPECT_FALSE(d.pagina);
    EXPECT_DOUBLE_EQ(d.ultimo, 12.5);
    EXPECT_EQ(d.margini, (std::array<int, 3>{5, 0, 8}));
    EXPECT_EQ(d.carattere.nome, u"Courier New"_s);
    EXPECT_EQ(d.carattere.dimensione, 11);
    EXPECT_EQ(d.carattere.colore, 0xFFFFFFFFu);
    EXPECT_EQ(d.note, (QStringList{u"Prima nota"_s, QString()}));
    ASSERT_EQ(d.righe.size(), 2u);
    EXPECT_EQ(d.righe[1], (QStringList{u"c"_s, u"d"_s}));
    EXPECT_EQ(d.campi[1].nome, u"Nome"_s);
    EXPECT_EQ(d.campi[1].lunghezza, 40);
    EXPECT_TRUE(d.campi[0].attivo);
    EXPECT_FALSE(d.campi[1].attivo);
    EXPECT_EQ(d.riparati, 1);

    // Written back byte for byte, but for the retired lines, which come back empty.
    QStringList atteso = file;
    // Indices 11 and 12 are the retired lines: reading drops x and y, so writing leaves them
    // empty.
    atteso[11] = QString();
    atteso[12] = QString();
    EXPECT_EQ(BytesTabella(kDati, d), bytes(atteso));
}

TEST_F(TabellaParametri, TicksCountOnlyAnExactOneAndTickListsWriteSOrN)
{
    struct Caso {
        QString riga;
        bool uno;
        bool unoNeg;
    };
    for (const Caso& c : std::vector<Caso>{{u"1"_s, true, false},
                                           {u"2"_s, false, true},
                                           {u" 1"_s, false, true},
                                           {QString(), false, true}}) {
        SCOPED_TRACE(c.riga.toStdString());
        // Only indices 4 and 5 matter here. Uno is true only for exactly 1, and UnoNeg is its
        // opposite, so 2, " 1" and an empty line clear stampa and set pagina.
        QStringList righe(30);
        righe[4] = c.riga;
        righe[5] = c.riga;
        Dati d;
        (void)LeggiBytes(kDati, bytes(righe), d);
        EXPECT_EQ(d.stampa, c.uno);
        EXPECT_EQ(d.pagina, c.unoNeg);
    }
    Dati d;
    // SpunteSN writes S for S or s and N for anything else, so SxN s becomes SNNNS at index 7.
    d.spunte = u"SxN s"_s;
    ScrittoreParametri w;
    ScriviRighe(w, kDati, d);
    EXPECT_EQ(w.righe().value(7), u"SNNNS"_s);
}

TEST_F(TabellaParametri, PlainRealsWriteWholeNumbersAsDigits)
{
    // Whole values are written as plain digits and the others with a decimal comma; very large or
    // small values take RealeInEsponente's form. Each value must also read back unchanged.
    const std::vector<std::pair<double, QString>> casi = {
        {0, u"0"_s},
        {12, u"12"_s},
        {-3, u"-3"_s},
        {2.5, u"2,5"_s},
        {123456.75, u"123456,75"_s},
        // Beyond the plain digits: the exponent form the reader takes.
        {1e20, RealeInEsponente(1e20)},
        {-2.5e-7, RealeInEsponente(-2.5e-7)}};
    for (const auto& [x, atteso] : casi) {
        SCOPED_TRACE(atteso.toStdString());
        Dati d;
        d.ultimo = x;
        ScrittoreParametri w;
        ScriviRighe(w, kDati, d);
        EXPECT_EQ(w.righe().value(6), atteso);
        Dati letto;
        EXPECT_FALSE(LeggiBytes(kDati, bytes(w.righe()), letto));
        EXPECT_DOUBLE_EQ(letto.ultimo, x);
    }
}

TEST_F(TabellaParametri, DefaultsReachEveryMemberAndEachElementOfAGroup)
{
    // Every member is dirtied first. numeroCampi falls to 0 before the group entries run, so
    // campi[1] is not reached and keeps Nome.
    Dati d;
    d.titolo = u"x"_s;
    d.margini = {1, 2, 3};
    d.note = {u"n"_s};
    d.righe = {{u"a"_s}};
    d.numeroCampi = 2;
    d.campi[1].nome = u"Nome"_s;
    ImpostaPredefiniti(kDati, d);
    EXPECT_EQ(d.titolo, u"Senza titolo"_s);
    EXPECT_EQ(d.margini, (std::array<int, 3>{7, 7, 7}));
    EXPECT_TRUE(d.note.isEmpty());
    EXPECT_TRUE(d.righe.empty());
    EXPECT_EQ(d.numeroCampi, 0);  // the count is reset before the group is reached
    EXPECT_EQ(d.campi[1].nome, u"Nome"_s);
}

TEST_F(TabellaParametri, ACutShortOrFuzzedFileNeverRunsAway)
{
    // A huge grid count and a huge field count in a short file.
    QStringList righe(21);
    righe[16] = u"4"_s;
    righe[20] = u"ScNfilVx9Ukj"_s;
    righe << u"ScNfilVx9Ukj"_s << u"999999999"_s;
    Dati d;
    (void)LeggiBytes(kDati, bytes(righe), d);
    EXPECT_TRUE(d.righe.empty());
    EXPECT_EQ(d.numeroCampi, 4);

    // An older file that ends before the optional part keeps its values.
    Dati vecchio;
    vecchio.campi[0].attivo = true;
    QStringList corto(21);
    corto[16] = u"1"_s;
    corto << u"ScNfilVx9Ukj"_s << u"ScNfilVx9Ukj"_s << QString() << u"Codice"_s << u"5"_s;
    (void)LeggiBytes(kDati, bytes(corto), vecchio);
    EXPECT_EQ(vecchio.campi[0].nome, u"Codice"_s);
    EXPECT_TRUE(vecchio.campi[0].attivo);
    EXPECT_EQ(vecchio.riparati, 0);

    // Bad numbers read 0 and are reported.
    QStringList errato(21);
    errato[2] = u"tre"_s;
    Dati e;
    EXPECT_TRUE(LeggiBytes(kDati, bytes(errato), e));
    EXPECT_EQ(e.copie, 0);
}

// A header of more than 300 lines ran into the blocks after it at the next reading.
TEST_F(TabellaParametri, ABlockKeepsToWhatItsReaderTakesAndTheNextPartsStayWhole)
{
    Dati d;
    // The reader stops the block at 299 lines, the last being Riga 298, yet the grid written after
    // it must still read back whole.
    for (int i = 0; i < 400; ++i)
        d.note.append(u"Riga "_s + QString::number(i));
    d.righe = {{u"a"_s, u"b"_s}};
    Dati letto;
    EXPECT_FALSE(LeggiBytes(kDati, BytesTabella(kDati, d), letto));
    EXPECT_EQ(letto.note.size(), 299);
    EXPECT_EQ(letto.note.last(), u"Riga 298"_s);
    EXPECT_EQ(letto.righe, d.righe);
}

// The layout of a large file: hundreds of lines of arrays and retired lines over a struct.
struct Grande {
    std::array<QString, 200> testi;
    std::array<double, 150> reali{};
    std::array<int, 100> interi{};
    bool flag = false;
};

// Positions: testi takes 1-120, retired 121-157, testi from element 120 takes 158-237, reals
// 238-387, retired 388-407, integers 408-507, the flag 508, retired 509-556, and fineDati(0) only
// the ScNfilVx9Ukj line at 557.
const RigaParametri kGrande[] = {
    testo(membro<&Grande::testi>(), {}, 120),
    ritirata(Testo, 37),
    daElemento(testo(membro<&Grande::testi>(), {}, 80), 120),
    riga(Reale, membro<&Grande::reali>(), 0, 150),
    ritirata(Bool, 20),
    riga(Intero, membro<&Grande::interi>(), 0, 100),
    riga(BoolNeg, membro<&Grande::flag>(), 1),
    ritirata(Intero, 48),
    fineDati(0),
};

TEST_F(TabellaParametri, ATableOfHundredsOfLinesKeepsItsBytes)
{
    EXPECT_EQ(ContaRighe(kGrande), 557);
    QStringList righe;
    for (int i = 1; i <= 557; ++i) {
        if (i <= 120 || (i > 157 && i <= 237))
            righe.append(u"Testo "_s + QString::number(i));
        else if (i > 237 && i <= 387)
            righe.append(QString::number(i) + u",25"_s);
        else if (i > 407 && i <= 507)
            righe.append(QString::number(i));
        else if (i == 557)
            righe.append(u"ScNfilVx9Ukj"_s);
        else
            righe.append(QString());
    }
    Grande g;
    EXPECT_FALSE(LeggiBytes(kGrande, bytes(righe), g));
    EXPECT_EQ(g.testi[120], u"Testo 158"_s);
    EXPECT_DOUBLE_EQ(g.reali[149], 387.25);
    // The flag line is empty and reads true for BoolNeg. Writing true gives an empty line again,
    // which the byte comparison checks.
    EXPECT_TRUE(g.flag);
    EXPECT_EQ(BytesTabella(kGrande, g), bytes(righe));
}

TEST_F(TabellaParametri, CopiaValoreBindsATextAndANumberBothWays)
{
    Dati d;
    d.titolo = u"Banca"_s;
    d.copie = 4;
    Font c;
    // CopiaValore copies through two membro descriptors, also from int to quint32. The
    // five-argument form targets element 2 of an array, so Font's default size 9 lands in
    // margini[2].
    CopiaValore(membro<&Dati::titolo>(), &d, membro<&Font::nome>(), &c);
    CopiaValore(membro<&Dati::copie>(), &d, membro<&Font::colore>(), &c);
    EXPECT_EQ(c.nome, u"Banca"_s);
    EXPECT_EQ(c.colore, 4u);
    CopiaValore(membro<&Font::dimensione>(), &c, membro<&Dati::margini>(), &d, 2);
    EXPECT_EQ(d.margini[2], 9);
}

}  // namespace
