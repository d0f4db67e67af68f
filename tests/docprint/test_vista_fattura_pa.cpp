/*
 * Follows an electronic invoice from a FatturaFE built in memory to XML, checks it against the
 * ordinary schema, and renders it to HTML through the stylesheet in the help folder. The tests
 * also cover folding text into the letters the format accepts, the word-boundary cut used in error
 * messages, the check for zero-rate lines without a nature, and how the number of instalments
 * picks the payment-condition code. fatturaCompleta fills every optional block once, so the viewer
 * test can look for each one. The other tests start from it or from a fixturefe::Documento
 * converted with fatturaDi.
 */
#include "docprint/creazione_fe.h"
#include "docprint/fattura_pa.h"
#include "docprint/fixture_fe.h"
#include "mail/documento_elettronico.h"
#include "support/file_bytes.h"
#include "support/test_env.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace docprint;

namespace {

// An empty subclass that gives these tests their own suite name over the FeTest fixture.
class VistaFatturaPaTest : public fixturefe::FeTest {};

// An invoice that holds every block the viewer has to show.
FatturaFE fatturaCompleta()
{
    FatturaFE f;
    f.codiceTrasmittente = u"01234567890"_s;
    f.progressivoInvio = u"00009"_s;
    f.cedente = fixturefe::ditta().soggetto;
    f.cessionario = fixturefe::cliente();
    f.data = QDate(2025, 3, 1);
    f.numero = u"9"_s;
    // The withholding code RT01 and the amount 96 reappear in the HTML, the amount as 96.00.
    f.ritenute.push_back({u"RT01"_s, 96, 20, u"A"_s});
    f.bolloVirtuale = true;
    f.importoBollo = 2;
    // 4 on a base of 500 gives the 20 stored here, which the viewer test looks for as 20.00.
    CassaFE c;
    c.aliquotaCassa = 4;
    c.importo = 20;
    c.imponibile = 500;
    c.conImponibile = true;
    c.aliquotaIva = 22;
    c.ritenuta = true;
    f.casse.push_back(c);
    f.importoTotale = 585.60;
    // Both codes at the end of this order are searched for in the rendered HTML under the linked
    // documents.
    f.ordini.push_back({u"ORD-1"_s,
                        QDate(2025, 1, 2),
                        {1},
                        u"3"_s,
                        u"COMM"_s,
                        u"J11B22000010001"_s,
                        u"ZAB1234567"_s});
    f.fattureCollegate.push_back({u"FT 3"_s, QDate(2025, 1, 10)});
    f.ddt.push_back({u"D7"_s, QDate(2025, 2, 1), {1}});
    f.contratti.push_back({u"CTR-1"_s, {}});
    f.convenzioni.push_back({u"CONV-1"_s, {}});
    f.ricezioni.push_back({u"RIC-1"_s, {}});
    f.sal = {1};
    f.trasporto.presente = true;
    f.trasporto.mezzo = u"Furgone"_s;
    f.trasporto.inizio = QDate(2025, 2, 1);
    f.trasporto.conVettore = true;
    f.trasporto.vettore.soggetto.partitaIva = u"11122233344"_s;
    f.trasporto.vettore.soggetto.nome = u"Piotr"_s;
    f.trasporto.vettore.soggetto.cognome = u"Wałęsa"_s;
    f.trasporto.tipoResa = u"exw"_s;
    f.trasporto.conResa = true;
    f.trasporto.resa = fixturefe::cliente();
    f.trasporto.consegna = QDateTime(QDate(2025, 2, 2), QTime(9, 15));
    f.contattiTrasmittente = {u"0212345678"_s, {}, u"fe@rossi.it"_s};
    f.cedente.titolo = u"Dott."_s;
    f.rea = {u"mi"_s, u"1234567"_s, 10000, u"SU"_s, true};
    f.contatti = {u"0298765432"_s, u"0298765433"_s, u"info@rossi.it"_s};
    f.riferimentoAmministrazione = u"RIF-AMM"_s;
    f.cessionario.eori = u"IT09876543210987"_s;
    f.terzo.presente = true;
    f.terzo.soggetto.codiceFiscale = u"VRDGNN70A01F205X"_s;
    f.terzo.soggetto.nome = u"Giovanni"_s;
    f.terzo.soggetto.cognome = u"Verdi"_s;
    f.soggettoEmittente = u"TZ"_s;
    RigaFE r;
    r.codiceTipo = u"EAN"_s;
    r.codiceValore = u"8001234567890"_s;
    r.descrizione = u"Consulenza"_s;
    r.quantita = 1;
    r.prezzoUnitario = 500;
    r.prezzoTotale = 500;
    r.aliquota = 22;
    r.ritenuta = true;
    f.righe.push_back(r);
    // The summary row: 22% of 520 (the 500 line plus the 20 fund) is 114.40. Its "S" code goes
    // with the split-payment text the viewer test expects.
    f.riepilogo.push_back({22, {}, 520, 114.40, u"S"_s, {}});
    PagamentoFE p;
    p.scadenza = QDate(2025, 3, 31);
    // 489.60 is the total 585.60 less the 96 withholding.
    p.importo = 489.60;
    p.iban = u"IT60X0542811101000000123456"_s;
    f.pagamenti.push_back(p);
    return f;
}

TEST_F(VistaFatturaPaTest, TheDefaultSheetShowsWithholdingStampFundSplitPaymentAndEveryBlock)
{
    const FatturaFE f = fatturaCompleta();
    const QByteArray xml = ScriviFatturaPA(f);
    // An empty list from valida means the XML passes the schema. Comparing with an empty
    // QStringList prints any schema errors if the check fails.
    ASSERT_EQ(s_ordinaria->valida(xml), QStringList());
    const QByteArray xsl =
        testsupport::readBytes(testsupport::sourceRoot() + u"/help/fatturapa_v1.2.xsl"_s);
    QString html;
    ASSERT_TRUE(mail::TrasformaXml(xml, xsl, html).ok);
    // Total 585.60 less the withholding 96.00 and the split VAT 114.40 ... shown as reasons.
    for (const QString& atteso : {u"Ritenuta"_s,
                                  u"RT01"_s,
                                  u"96.00"_s,
                                  u"Bollo"_s,
                                  u"2.00"_s,
                                  u"Cassa previdenziale"_s,
                                  u"TC22"_s,
                                  u"20.00"_s,
                                  u"scissione dei pagamenti"_s,
                                  u"114.40"_s,
                                  u"585.60"_s,
                                  u"489.60"_s,
                                  u"Documenti collegati"_s,
                                  u"ZAB1234567"_s,
                                  u"J11B22000010001"_s,
                                  u"Fattura collegata"_s,
                                  u"FT 3"_s,
                                  u"Documenti di trasporto"_s,
                                  u"D7"_s,
                                  u"Trasporto"_s,
                                  u"Furgone"_s,
                                  u"EAN: 8001234567890"_s}) {
        EXPECT_TRUE(html.contains(atteso)) << atteso.toStdString();
    }
}

TEST_F(VistaFatturaPaTest, LettersOutsideTheLatinSetAreFoldedToTheirBaseLetter)
{
    struct Caso {
        QString testo;
        bool ascii;
        QString atteso;
    };
    // With ascii false, letters the format already accepts such as à and ó are kept, while Ł, ż,
    // ć, Đ and the dotless ı are folded to their base letter, and Œ and ẞ become OE and SS. With
    // ascii true, accents are dropped as well. Each Greek letter becomes one '?', and the emoji
    // gives a single '?' even though it is two UTF-16 units. Typographic quotes, the dash and the
    // euro sign become ASCII forms.
    const std::vector<Caso> casi = {
        {u"Łukasz Żółć"_s, false, u"Lukasz Zólc"_s},
        {u"Łukasz Żółć"_s, true, u"Lukasz Zolc"_s},
        {u"Đorđe Œuvre ẞ"_s, false, u"Dorde OEuvre SS"_s},
        {u"Ș Ț ı"_s, false, u"S T i"_s},
        {u"Città"_s, false, u"Città"_s},
        {u"Città"_s, true, u"Citta"_s},
        {u"Ωμέγα"_s, false, u"?????"_s},
        {u"a😀b"_s, false, u"a?b"_s},
        {u"‘x’ – 5 €"_s, false, u"'x' - 5 EUR"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        EXPECT_EQ(TestoLatinoFE(c.testo, 100, c.ascii), c.atteso);
    }
    // The same folding is applied when the XML is written, so a non-Latin name reaches the file as
    // plain letters and the XML still passes the schema.
    FatturaFE f = fatturaCompleta();
    f.cessionario.denominazione = u"Łukasz Kowalski"_s;
    const QByteArray xml = ScriviFatturaPA(f);
    EXPECT_EQ(s_ordinaria->valida(xml), QStringList());
    EXPECT_TRUE(xml.contains("<Denominazione>Lukasz Kowalski</Denominazione>"));
}

TEST_F(VistaFatturaPaTest, ARefusalCutsTheDescriptionAtAWord)
{
    // With 40, the words up to "vario" fill 38 characters and adding " per" would reach 42, so the
    // cut falls after "vario" and "..." is appended. A text shorter than the limit comes back
    // unchanged.
    EXPECT_EQ(TagliaAParola(u"Fornitura di materiale elettrico vario per il cantiere"_s, 40),
              u"Fornitura di materiale elettrico vario..."_s);
    EXPECT_EQ(TagliaAParola(u"Breve"_s, 40), u"Breve"_s);
    FatturaFE f = fatturaCompleta();
    // A zero rate with nature N2 on this line makes ControlliCoerenzaFE report it. The message
    // opens with the line number and the description cut the same way as above.
    f.righe.front().aliquota = 0;
    f.righe.front().natura = u"N2"_s;
    f.righe.front().descrizione = u"Fornitura di materiale elettrico vario per il cantiere"_s;
    const QStringList e = ControlliCoerenzaFE(f);
    ASSERT_FALSE(e.isEmpty());
    EXPECT_TRUE(e.front().startsWith(u"Linea 1 (Fornitura di materiale elettrico vario...)"_s))
        << e.front().toStdString();
}

TEST_F(VistaFatturaPaTest, AZeroRateLineWithoutANatureIsNamedInsteadOfGuessed)
{
    fixturefe::Documento x;
    // The first line uses VAT code 200, which the error below calls a zero rate. The second line
    // is an ordinary 22% line, so it must produce no error.
    x.righe = {fixturefe::riga(u"Fornitura esente art. 10"_s, 1, 100, 200),
               fixturefe::riga(u"Viti"_s, 1, 100, 22)};
    // The nature check on: nothing guessed, the line named with where its nature is set.
    x.iva.naturaDedotta = false;
    FatturaFE f = fixturefe::fatturaDi(x);
    EXPECT_TRUE(f.righe.front().natura.isEmpty());
    OpzioniFinestraFE o;
    // The nature check is on in a freshly built OpzioniFinestraFE.
    EXPECT_TRUE(o.CheckBox_ContrNatura);
    const QStringList e = ControllaFatturaFE(f, o);
    // Exactly one error is expected: only the zero-rate line is named, together with its VAT code
    // and where its nature is set.
    ASSERT_EQ(e.size(), 1) << e.join(u'\n').toStdString();
    EXPECT_EQ(e.front(),
              u"Linea 1 (Fornitura esente art. 10, codice IVA 200): aliquota IVA zero "
              u"senza Natura, indicarla (N1 ... N7) all'inizio della descrizione del "
              u"codice IVA nella tabella IVA"_s);
    // With the check off, the same invoice gives no error at all.
    o.CheckBox_ContrNatura = false;
    EXPECT_TRUE(ControllaFatturaFE(f, o).isEmpty());
    // The VAT table's nature is taken as declared.
    x.iva.naturaTabella = [](double iva) { return iva == 200 ? u"N4"_s : QString(); };
    f = fixturefe::fatturaDi(x);
    EXPECT_EQ(f.righe.front().natura, u"N4"_s);
    o.CheckBox_ContrNatura = true;
    EXPECT_TRUE(ControllaFatturaFE(f, o).isEmpty());
    EXPECT_EQ(s_ordinaria->valida(ScriviFatturaPA(f)), QStringList());
}

TEST_F(VistaFatturaPaTest, TwoOrMoreInstalmentsArePaymentByInstalments)
{
    fixturefe::Documento x;
    x.righe = {fixturefe::riga(u"Viti"_s, 1, 100, 22)};
    x.d.CheckBox_24 = true;
    x.d.Cb_TipoPag6 = 1;
    GrigliaFE& g = x.d.griglia(GrigliaDatiFE::Pagamenti);
    // Row 1 gets a method code in column 1 and an amount written with a decimal comma in column 5.
    g.impostaCella(1, 1, u"MP01"_s);
    g.impostaCella(1, 5, u"61,00"_s);
    // One instalment with mode 1 gives TP02.
    EXPECT_EQ(fixturefe::fatturaDi(x).condizioniPagamento, u"TP02"_s);
    g.impostaCella(2, 1, u"MP01"_s);
    g.impostaCella(2, 5, u"61,00"_s);
    const FatturaFE f = fixturefe::fatturaDi(x);
    // Two rows of 61,00 make two instalments, which gives TP01. The amounts sum to 122, the
    // invoice total of 100 plus 22% VAT.
    EXPECT_EQ(f.condizioniPagamento, u"TP01"_s);
    EXPECT_EQ(s_ordinaria->valida(ScriviFatturaPA(f)), QStringList());
    x.d.Cb_TipoPag6 = 2;  // an advance stays
    // Mode 2 gives TP03 even with two instalments.
    EXPECT_EQ(fixturefe::fatturaDi(x).condizioniPagamento, u"TP03"_s);
}

}  // namespace
