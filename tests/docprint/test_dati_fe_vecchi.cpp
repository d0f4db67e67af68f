/*
 * Checks the reader of the older electronic-invoice data file. The file is a CRLF, Windows-1252
 * list of values closed by the end line, followed by grids that each start with a row count and
 * end every row with the end line. LeggiDatiFEVecchi fills a DatiCreazioneFE and reports bad data
 * through datiErrati. ConvertiDatiFEVecchi reads such a file from disk into a data string that
 * CaricaDatiFatturaElettronica loads back. Each test first calls platform::resetAllState so no
 * state carries over between tests.
 */
#include "base/presenter.h"
#include "docprint/dati_fe_vecchi.h"
#include "platform/cp1252.h"
#include "platform/state_reset.h"
#include "support/file_bytes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace docprint;

namespace {

// End line: it closes the block of values and every grid row built by riga.
const QString fine = u"ScNfilVx9Ukj"_s;

// An older file: the values named, the rest empty, then the grids given.
QByteArray fileVecchio(const QStringList& griglie)
{
    // Lines are added in file order, so a miscounted loop shifts every later value out of its
    // field. The counted runs of empty and reserved lines keep the named values at their
    // positions.
    QStringList r;
    r << u"2"_s << u"11"_s << u"3"_s << u"1"_s;  // CasPag, CondPag, EsCas, EsigIva
    r << u""_s << u""_s << u""_s << u""_s;
    r << u"3"_s << u"0"_s << u"1"_s << u"4"_s;  // TipDoc, TipoPag, TipRit, TpCas
    r << u""_s << u"TARIC"_s << u"1"_s;         // divisa empty -> EUR, TipCod, CodArt
    for (int i = 0; i < 5; ++i)
        r << u""_s;
    for (int i = 0; i < 8; ++i)
        r << u"riservato"_s;
    r << u"UFE123"_s;
    for (int i = 0; i < 20; ++i)
        r << u""_s;
    r << u"00042"_s;
    for (int i = 0; i < 15; ++i)
        r << u""_s;
    r << u"1"_s;  // natural person
    // Positions 20 to 35 take one line each, and only 21 and 34 carry a 1. The test expects
    // CheckBox_212 to stay off.
    for (int i = 20; i <= 35; ++i)
        r << (i == 21 || i == 34 ? u"1"_s : QString());  // BolVirt, Dati Pagamenti
    // The lower case "de" is expected back as "DE" in Ed_IT6.
    r << u"de"_s << u"Sig."_s << u"EORI9"_s;
    for (int i = 36; i <= 73; ++i)
        r << (i == 37 ? u"N37"_s : (i == 38 ? u"2,00"_s : (i == 73 ? u"Dr."_s : QString())));
    r << u"0000B"_s << u"riservato"_s << fine;
    r += griglie;
    // Lines are joined with CRLF, with one more after the last, then encoded as Windows-1252
    // bytes.
    return platform::encodeCp1252(r.join(u"\r\n"_s) + u"\r\n"_s);
}

// One grid row: its cells followed by the end line.
QStringList riga(const QStringList& celle)
{
    return celle + QStringList{fine};
}

}  // namespace

TEST(DatiFEVecchi, ValuesAndGridsReadIntoTheirPlaces)
{
    platform::resetAllState();
    QStringList g;
    // Orders: 3 rows counted (headings + 2), a short row ended early by its end line.
    g << u"3"_s << riga({u"h"_s}) << riga({u"1"_s, u"ORD-5"_s, u"2024-01-02"_s})
      << riga({u""_s, u"ORD-6"_s});
    // Each of these six grids is written as a count of 0 followed by three rows holding only the
    // end line.
    for (int i = 0; i < 6; ++i)  // contract .. delivery notes: nothing
        g << u"0"_s << riga({}) << riga({}) << riga({});
    // Payments: an older row (column 6 holds the amount) and a current one.
    QStringList vecchia;
    // The older payment row has 22 cells with the amount in column 6. The expectations below show
    // it read into the current columns: the amount moves from 6 to 5, the mode from 2 to 1 and the
    // beneficiary from 1 to 11.
    for (int c = 0; c < 22; ++c)
        vecchia << QString();
    vecchia[1] = u"Beneficiario"_s;
    vecchia[2] = u"MP05"_s;
    vecchia[5] = u"30/04/2024"_s;
    vecchia[6] = u"100,00"_s;
    vecchia[12] = u"Banca"_s;
    vecchia[13] = u"IT60X"_s;
    // A current row keeps its columns: MP01 stays in column 1 and 50,00 in column 5.
    QStringList nuova(22);
    nuova[1] = u"MP01"_s;
    nuova[5] = u"50,00"_s;
    g << u"3"_s << riga({u"h"_s}) << riga(vecchia) << riga(nuova);

    DatiCreazioneFE d;
    const LetturaDatiFEVecchi l = LeggiDatiFEVecchi(fileVecchio(g), d);
    EXPECT_FALSE(l.datiErrati);
    EXPECT_EQ(d.Cb_CasPag4, 2);
    EXPECT_EQ(d.Cb_CondPag6, 11);
    EXPECT_EQ(d.Cb_EsCas4, 3);
    EXPECT_EQ(d.Cb_EsigIva5, 1);
    EXPECT_EQ(d.Cb_TipDoc4, 3);
    EXPECT_EQ(d.Cb_TpCas4, 4);
    EXPECT_EQ(d.Cbt_Divisa4, u"EUR"_s);
    EXPECT_EQ(d.Cbt_TipCod5, u"TARIC"_s);
    EXPECT_TRUE(d.CheckBox_CodArt5);
    EXPECT_EQ(d.Ed_CodUf1, u"UFE123"_s);
    EXPECT_EQ(d.Ed_NumInvio1, u"00042"_s);
    EXPECT_TRUE(d.CheckBox_Fis6);
    EXPECT_TRUE(d.CheckBox_BolVirt);
    EXPECT_TRUE(d.CheckBox_24);
    EXPECT_FALSE(d.CheckBox_212);
    EXPECT_EQ(d.Ed_IT6, u"DE"_s);
    EXPECT_EQ(d.Ed_NumEori6, u"EORI9"_s);
    EXPECT_EQ(d.Ed_21161, u"N37"_s);
    EXPECT_EQ(d.Ed_21162, u"2,00"_s);
    EXPECT_EQ(d.Ed_TitV, u"Dr."_s);
    EXPECT_EQ(d.Ed_ProgrFile1, u"0000B"_s);

    // Row 0 holds the headings, so the first data row is row 1; column 0 of each row is the first
    // cell written.
    const GrigliaFE& ordini = d.griglia(GrigliaDatiFE::Ordini);
    EXPECT_EQ(ordini.cella(1, 1), u"ORD-5"_s);
    EXPECT_EQ(ordini.cella(1, 2), u"2024-01-02"_s);
    EXPECT_EQ(ordini.cella(2, 1), u"ORD-6"_s);
    const GrigliaFE& pag = d.griglia(GrigliaDatiFE::Pagamenti);
    EXPECT_EQ(pag.cella(1, 11), u"Beneficiario"_s);
    EXPECT_EQ(pag.cella(1, 1), u"MP05"_s);
    EXPECT_EQ(pag.cella(1, 4), u"30/04/2024"_s);
    EXPECT_EQ(pag.cella(1, 5), u"100,00"_s);
    EXPECT_EQ(pag.cella(1, 6), u"Banca"_s);
    EXPECT_EQ(pag.cella(1, 7), u"IT60X"_s);
    EXPECT_EQ(pag.cella(2, 1), u"MP01"_s);
    EXPECT_EQ(pag.cella(2, 5), u"50,00"_s);
}

TEST(DatiFEVecchi, CutShortOrBadNumbersNeverCrashAndAreFlagged)
{
    platform::resetAllState();
    // The grid count is 999 with no rows after it. The bytes are then cut to 0, 3, half and the
    // whole; each read must return without crashing, and the results are not checked.
    const QByteArray intero = fileVecchio({u"999"_s});
    for (qsizetype n : {qsizetype(0), qsizetype(3), intero.size() / 2, intero.size()}) {
        SCOPED_TRACE(n);
        DatiCreazioneFE d;
        (void)LeggiDatiFEVecchi(intero.first(n), d);
    }
    DatiCreazioneFE d;
    // A single line that is not a number is flagged as bad data.
    EXPECT_TRUE(LeggiDatiFEVecchi("x\r\n", d).datiErrati);
}

TEST(DatiFEVecchi, ConversionGivesTheDataStringAndAMissingFileFails)
{
    platform::resetAllState();
    base::RecordingPresenter rec;
    base::setPresenter(&rec);
    QTemporaryDir dir;
    const QString p = dir.filePath(u"vecchio.dat"_s);
    testsupport::writeBytes(p, fileVecchio({}));
    QString dati;
    // ConvertiDatiFEVecchi fills dati with the data string, and loading that string gives back the
    // values of the file.
    ASSERT_TRUE(ConvertiDatiFEVecchi(p, 0, dati));
    DatiCreazioneFE d;
    (void)CaricaDatiFatturaElettronica(dati, d);
    EXPECT_EQ(d.Ed_CodUf1, u"UFE123"_s);
    EXPECT_EQ(d.Ed_21161, u"N37"_s);
    // A file that does not exist makes the conversion return false.
    EXPECT_FALSE(ConvertiDatiFEVecchi(dir.filePath(u"manca.dat"_s), 0, dati));
}
