/*
 * Checks the balance configuration file. formatConfigurazioneBilancio writes a fixed 114-line CRLF
 * layout, parseConfigurazioneBilancio reads it back, and SalvaIn and CaricaDa do the same through
 * a file. The tests require a byte-for-byte round trip and tolerate input that is cut short. A bad
 * number must become 0 with a single message.
 */
#include "analysis/configurazione_bilancio.h"
#include "cashbook/cassa_fixture.h"

using namespace Qt::StringLiterals;
using namespace analysis;

namespace {

class ConfigurazioneBilancioTest : public cassatest::CassaTest {};

// Sets ticks, a tick list, dates, a real kept as text and an accented annotation, so each kind of
// line is covered.
ConfigurazioneBilancio esempioBilancio()
{
    ConfigurazioneBilancio c;
    c.somma = true;
    c.gruppo = {true, false, true, false, true};
    c.codiceDiverso = true;
    c.filtroCodice = true;
    c.altriConti = true;
    c.spunte = u"SNS"_s;
    c.indiceConto = 2;
    c.dal = 45366;
    c.al = 45422;
    c.testoSomma = u"12,50"_s;
    c.codice = u"E1***"_s;
    c.anno = false;
    c.periodo = true;
    c.annoValore = 2024;
    c.filtroAnnotazione = true;
    c.annotazione = u"CAFFÈ"_s;
    return c;
}

TEST_F(ConfigurazioneBilancioTest, RoundTripsByteForByte)
{
    const QByteArray b = formatConfigurazioneBilancio(esempioBilancio());
    EXPECT_EQ(b.count("\r\n"), 114);
    const QList<QByteArray> righe = b.split('\n');
    EXPECT_EQ(righe[0], "1\r");
    EXPECT_EQ(righe[1], "1\r");
    // A clear tick is written as an empty line.
    EXPECT_EQ(righe[2], "\r");
    EXPECT_EQ(righe[11], "SNS\r");
    EXPECT_EQ(righe[13], "45366\r");
    // È is written as the single byte 0xC8.
    EXPECT_EQ(righe[22], "CAFF\xc8\r");
    // The layout always ends with this fixed closing text.
    EXPECT_EQ(righe[113], "ScNfilVx9Ukj\r");
    bool errore = false;
    const ConfigurazioneBilancio c = parseConfigurazioneBilancio(b, errore);
    EXPECT_FALSE(errore);
    EXPECT_EQ(formatConfigurazioneBilancio(c), b);

    const QString file = base::cartelle().CartellaPrimaNota + u"Prova.~04"_s;
    SalvaIn(file, esempioBilancio());
    EXPECT_EQ(readBytes(file), b);
    ConfigurazioneBilancio letta;
    ASSERT_TRUE(CaricaDa(file, letta));
    EXPECT_EQ(formatConfigurazioneBilancio(letta), b);
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

TEST_F(ConfigurazioneBilancioTest, CutShortOrBadNumbersReadWhatIsThere)
{
    const QByteArray b = formatConfigurazioneBilancio(esempioBilancio());
    // Cuts at zero bytes, partway through the early lines, and at half the data; none of these is
    // an error. At 7 bytes the tick list has not been reached yet, while at half the data the
    // annotation line already has.
    for (qsizetype n : {qsizetype(0), qsizetype(7), qsizetype(30), b.size() / 2}) {
        SCOPED_TRACE(n);
        bool errore = false;
        const ConfigurazioneBilancio c = parseConfigurazioneBilancio(b.left(n), errore);
        EXPECT_FALSE(errore);
        if (n == 7) {
            EXPECT_EQ(c.spunte, QString());
        }
        if (n == b.size() / 2) {
            EXPECT_EQ(c.annotazione, u"CAFFÈ"_s);
        }
    }
    QByteArray rotto = b;
    // Puts a word where dal's number was.
    rotto.replace("45366", "ventidue");
    const QString file = base::cartelle().CartellaPrimaNota + u"Rotto.~04"_s;
    writeBytes(file, rotto);
    ConfigurazioneBilancio c;
    // Loading still succeeds. dal becomes 0, al after it is still read, and the one message names
    // the file rather than the bad text.
    ASSERT_TRUE(CaricaDa(file, c));
    EXPECT_EQ(c.dal, 0);
    EXPECT_EQ(c.al, 45422);
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts()[0].contains(u"Rotto.~04"_s)) << m_rec.texts()[0].toStdString();
    // A missing file makes the load fail.
    EXPECT_FALSE(CaricaDa(file + u"x"_s, c));
}

}  // namespace
