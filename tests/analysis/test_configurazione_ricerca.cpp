/*
 * Checks the search configuration text with no fixture. formatConfigurazioneRicerca writes
 * RigheConfigurazioneRicerca CRLF lines ending in a fixed closing line, and
 * parseConfigurazioneRicerca reads them back. Unlike the file loaders, this parser itself reports
 * a bad number through its errore flag.
 */
#include "analysis/configurazione_ricerca.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace analysis;

namespace {

TEST(ConfigurazioneRicerca, RoundTripIsByteForByteAnd83Lines)
{
    ConfigurazioneRicerca c;
    c.numero = true;
    c.codice = true;
    c.diversi = true;
    c.indiceConto = 2;
    c.dal = 45292;
    c.al = 45657;
    c.eliminaCodice = u"X0001"_s;
    c.testoNumero = u"12"_s;
    c.testoCodice = u"E****"_s;
    c.testoAnnotazione = u"CAFF\u00c8"_s;
    c.annoValore = 2024;
    c.altriConti = true;
    c.spunte = u"SNS"_s;
    const QByteArray bytes = formatConfigurazioneRicerca(c);
    EXPECT_EQ(bytes.count("\r\n"), RigheConfigurazioneRicerca);
    EXPECT_TRUE(bytes.endsWith("ScNfilVx9Ukj\r\n"));
    // Ticks come first as "1" or an empty line, then indiceConto, dal and al on the 8th to 10th
    // lines.
    EXPECT_TRUE(bytes.startsWith("1\r\n\r\n1\r\n\r\n\r\n1\r\n1\r\n2\r\n45292\r\n45657\r\n"));
    bool errore = false;
    const ConfigurazioneRicerca letta = parseConfigurazioneRicerca(bytes, errore);
    EXPECT_FALSE(errore);
    EXPECT_EQ(formatConfigurazioneRicerca(letta), bytes);
    // The non-ASCII È survives the round trip.
    EXPECT_EQ(letta.testoAnnotazione, c.testoAnnotazione);
    EXPECT_EQ(letta.spunte, u"SNS"_s);
}

TEST(ConfigurazioneRicerca, CutShortAndBadNumbers)
{
    struct Caso {
        QByteArray bytes;
        bool errore;
        int indice;
    };
    // Empty and short inputs are not errors. A bare LF also ends a line, so seven of them put the
    // text on the eighth line, the line for indiceConto. There "abc" sets errore and leaves 0,
    // while "3" is read as 3.
    const std::vector<Caso> casi = {
        {QByteArray(), false, 0},
        {"1\r\n1\r\n", false, 0},
        {"\n\n\n\n\n\n\nabc\n", true, 0},
        {"\n\n\n\n\n\n\n3\n", false, 3},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.bytes.toStdString());
        bool errore = false;
        const ConfigurazioneRicerca c = parseConfigurazioneRicerca(k.bytes, errore);
        EXPECT_EQ(errore, k.errore);
        EXPECT_EQ(c.indiceConto, k.indice);
        // No input reaches the tick list, so spunte stays empty in every case.
        EXPECT_TRUE(c.spunte.isEmpty());
    }
}

}  // namespace
