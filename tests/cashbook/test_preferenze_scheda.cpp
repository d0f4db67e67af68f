#include "base/ultima.h"
#include "cashbook/preferenze_scheda.h"
#include "cashbook/scheda.h"
#include "cassa_fixture.h"

using namespace Qt::StringLiterals;
using namespace cashbook;

namespace {

class PreferenzeSchedaTest : public cassatest::CassaTest {};

OpzioniScheda opzioniProva()
{
    OpzioniScheda o;
    o.descrizioneInAnnotazione = true;
    o.bloccaModifica = false;
    o.stampaTotali = true;
    o.stampaMittente = true;
    o.stampaTabellare = false;
    o.ColonnaNumProgrOk = true;
    o.saltaAnnotazione = true;
    o.righeVuoteIniziali = 2;
    o.numeroCopie = 3;
    o.lunghezzaMinimaRicevuta = 21;
    o.prefisso = u"-->"_s;
    return o;
}

}  // namespace

/// Line n (from 1) of a parameter file.
static QString riga(const QByteArray& file, int n)
{
    return QString::fromLatin1(file.split('\n').value(n - 1)).trimmed();
}

// The options lived in a file of their own beside the last-session settings, and "n. di
// registrazioni da stampare", "Note" and "Aggiungi senza cancellare..." were not kept: the
// options are now the last-session file's lines and the others this file's. (This test
// replaces one that asserted the old layout.)
TEST_F(PreferenzeSchedaTest, Issue89_OptionsAreKeptInTheLastSessionFileAndTheOthersInTheirOwn)
{
    statoScheda().opzioni = opzioniProva();
    statoScheda().opzioni.registrazioniDaStampare = 4;
    statoScheda().opzioni.note = u"Grazie\nArrivederci"_s;
    statoScheda().opzioni.aggiungiAppunti = true;
    statoScheda().opzioni.cartellaRegistrazione = true;  // never kept
    ASSERT_TRUE(ScriviPreferenzeScheda());
    const QString percorso = base::cartelle().CartellaDatiSys + u"BRVscheda.dat"_s;
    EXPECT_EQ(PercorsoPreferenzeScheda(), percorso);
    EXPECT_EQ(readBytes(percorso), "2\r\n4\r\nGrazie|Arrivederci\r\n1\r\n");
    ASSERT_TRUE(base::ScriviUltima());
    const QByteArray ultima = readBytes(base::cartelle().CartellaDatiSys + u"BRVultima.dat"_s);
    struct Linea {
        int n;
        QString testo;
    };
    const std::vector<Linea> linee = {
        {57, u"1"_s},    {112, u"1"_s},    {114, QString()}, {142, u"1"_s},
        {146, u"1"_s},   {147, u"2"_s},    {148, u"21"_s},   {149, u"3"_s},
        {250, u"-->"_s}, {381, QString()}, {420, u"1"_s},
    };
    for (const Linea& l : linee)
        EXPECT_EQ(riga(ultima, l.n), l.testo) << l.n;

    // The next run reads both files back.
    statoScheda() = {};
    base::ImpostaDefaultUltima();
    base::LeggiUltima();
    LeggiPreferenzeScheda();
    EXPECT_TRUE(statoPreferenzeScheda().lette);
    const OpzioniScheda& o = statoScheda().opzioni;
    const OpzioniScheda a = opzioniProva();
    EXPECT_EQ(o.descrizioneInAnnotazione, a.descrizioneInAnnotazione);
    EXPECT_EQ(o.bloccaModifica, a.bloccaModifica);
    EXPECT_EQ(o.stampaTotali, a.stampaTotali);
    EXPECT_EQ(o.stampaMittente, a.stampaMittente);
    EXPECT_EQ(o.stampaTabellare, a.stampaTabellare);
    EXPECT_EQ(o.ColonnaNumProgrOk, a.ColonnaNumProgrOk);
    EXPECT_EQ(o.saltaAnnotazione, a.saltaAnnotazione);
    EXPECT_EQ(o.righeVuoteIniziali, a.righeVuoteIniziali);
    EXPECT_EQ(o.numeroCopie, a.numeroCopie);
    EXPECT_EQ(o.lunghezzaMinimaRicevuta, a.lunghezzaMinimaRicevuta);
    EXPECT_EQ(o.prefisso, a.prefisso);
    EXPECT_EQ(o.registrazioniDaStampare, 4);
    EXPECT_EQ(o.note, u"Grazie\nArrivederci"_s);
    EXPECT_TRUE(o.aggiungiAppunti);
    EXPECT_FALSE(o.cartellaRegistrazione);
}

// A new installation opens the sheet with the prefix "-> ", the receipt's 3 empty lines, 21
// lines at least and 2 copies, and the description, totals and sender ticks on.
TEST_F(PreferenzeSchedaTest, Issue89_ANewInstallationHasTheDefaultsOfTheLastSessionFile)
{
    base::ImpostaDefaultUltima();
    statoScheda() = {};
    LeggiPreferenzeScheda();
    const OpzioniScheda& o = statoScheda().opzioni;
    EXPECT_EQ(o.prefisso, u"-> "_s);
    EXPECT_EQ(o.righeVuoteIniziali, 3);
    EXPECT_EQ(o.lunghezzaMinimaRicevuta, 21);
    EXPECT_EQ(o.numeroCopie, 2);
    EXPECT_TRUE(o.descrizioneInAnnotazione);
    EXPECT_TRUE(o.stampaTotali);
    EXPECT_TRUE(o.stampaMittente);
    EXPECT_FALSE(o.bloccaModifica);
    EXPECT_FALSE(o.saltaAnnotazione);
    EXPECT_FALSE(o.stampaTabellare);
    EXPECT_FALSE(o.ColonnaNumProgrOk);
    EXPECT_EQ(o.registrazioniDaStampare, 1);
}

// An installation that has the old file keeps its values once: they go into the
// last-session file at once, and the old file is rewritten in the new form. A short or bad
// old file never fails.
TEST_F(PreferenzeSchedaTest, Issue89_AnOldFileIsCarriedOverOnce)
{
    struct Caso {
        const char* nome;
        QByteArray contenuto;
        bool ColonnaNumProgrOk;
        int numeroCopie;
        QString prefisso;
    };
    const std::vector<Caso> casi = {
        {"whole", "1\r\n1\r\n\r\n1\r\n1\r\n\r\n1\r\n1\r\n2\r\n3\r\n21\r\n-->\r\n", true, 3,
         u"-->"_s},
        {"cut short: the rest reads empty", "1\r\n\r\n\r\n\r\n\r\n\r\n1", true, 0, QString()},
        {"bad number reads 0", "1\r\n\r\n\r\n\r\n\r\n\r\n1\r\n\r\n\r\nabc\r\n\r\n#\r\n", true, 0,
         u"#"_s},
        {"LF endings", "1\n\n\n\n\n\n\n\n\n4\n\n!\n", false, 4, u"!"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        statoScheda() = {};
        base::ImpostaDefaultUltima();
        QFile::remove(base::cartelle().CartellaDatiSys + u"BRVultima.dat"_s);
        writeBytes(PercorsoPreferenzeScheda(), c.contenuto);
        LeggiPreferenzeScheda();
        EXPECT_EQ(statoScheda().opzioni.ColonnaNumProgrOk, c.ColonnaNumProgrOk);
        EXPECT_EQ(statoScheda().opzioni.numeroCopie, c.numeroCopie);
        EXPECT_EQ(statoScheda().opzioni.prefisso, c.prefisso);
        EXPECT_TRUE(m_rec.entries.empty());
        const QByteArray ultima = readBytes(base::cartelle().CartellaDatiSys + u"BRVultima.dat"_s);
        EXPECT_EQ(riga(ultima, 250), c.prefisso);
        EXPECT_EQ(riga(ultima, 149), c.numeroCopie ? QString::number(c.numeroCopie) : QString());
        EXPECT_TRUE(readBytes(PercorsoPreferenzeScheda()).startsWith("2\r\n"));
        // Read again, the new file keeps the carried values (they are the last-session file's).
        statoScheda() = {};
        LeggiPreferenzeScheda();
        EXPECT_EQ(statoScheda().opzioni.prefisso, c.prefisso);
    }
}
