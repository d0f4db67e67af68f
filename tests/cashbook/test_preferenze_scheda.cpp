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

TEST_F(PreferenzeSchedaTest, Issue19_OptionsAreWrittenOneALineAndReadBackInTheNextRun)
{
    statoScheda().opzioni = opzioniProva();
    statoScheda().opzioni.cartellaRegistrazione = true;  // never kept
    ASSERT_TRUE(ScriviPreferenzeScheda());
    const QString percorso = base::cartelle().CartellaDatiSys + u"BRVscheda.dat"_s;
    EXPECT_EQ(PercorsoPreferenzeScheda(), percorso);
    EXPECT_EQ(readBytes(percorso), "1\r\n1\r\n\r\n1\r\n1\r\n\r\n1\r\n1\r\n2\r\n3\r\n21\r\n-->\r\n");
    // The last-use file is left as it is laid out.
    EXPECT_FALSE(QFile::exists(base::cartelle().CartellaDatiSys + u"BRVultima.dat"_s));

    statoScheda() = {};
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
    EXPECT_FALSE(o.cartellaRegistrazione);

    // Read then written again gives the same bytes.
    const QByteArray prima = readBytes(percorso);
    ASSERT_TRUE(ScriviPreferenzeScheda());
    EXPECT_EQ(readBytes(percorso), prima);
}

TEST_F(PreferenzeSchedaTest, Issue19_MissingShortOrBadFileNeverFails)
{
    struct Caso {
        const char* nome;
        QByteArray contenuto;  // empty: no file
        bool ColonnaNumProgrOk;
        int numeroCopie;
        QString prefisso;
    };
    const std::vector<Caso> casi = {
        {"missing: the defaults stay", {}, false, 1, QString()},
        {"cut short: the rest reads empty", "1\r\n\r\n\r\n\r\n\r\n\r\n1", true, 0, QString()},
        {"bad number reads 0", "1\r\n\r\n\r\n\r\n\r\n\r\n1\r\n\r\n\r\nabc\r\n\r\n#\r\n", true, 0,
         u"#"_s},
        {"LF endings", "1\n\n\n\n\n\n\n\n\n4\n\n!\n", false, 4, u"!"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        statoScheda() = {};
        QFile::remove(PercorsoPreferenzeScheda());
        if (!c.contenuto.isEmpty())
            writeBytes(PercorsoPreferenzeScheda(), c.contenuto);
        LeggiPreferenzeScheda();
        EXPECT_EQ(statoScheda().opzioni.ColonnaNumProgrOk, c.ColonnaNumProgrOk);
        EXPECT_EQ(statoScheda().opzioni.numeroCopie, c.numeroCopie);
        EXPECT_EQ(statoScheda().opzioni.prefisso, c.prefisso);
        EXPECT_TRUE(m_rec.entries.empty());
    }
}
