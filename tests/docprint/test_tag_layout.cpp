/*
 * Checks how layout texts get their bracketed tags replaced and how the container ("CH") tags are
 * built. TagLayoutTest points a ContestoValori at a header, one row, a layout, type parameters,
 * stub services and one custom tag, then calls EspandiTestoLayout, SostituisciTag, TestiItem and
 * EspandiRighe on it. TagCHTest fills a TagPersonalizzati with BuildEmptiesTags from a
 * bar-separated container list and reads the numbered values back with ValoreTagCH. Both fixtures
 * reset global state and install a RecordingPresenter around each test, so the messages a call
 * reports can be read from m_rec.
 */
#include "base/presenter.h"
#include "docprint/tag_ch.h"
#include "docprint/tag_layout.h"
#include "platform/state_reset.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace docprint;

namespace {

class TagLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset before installing the presenter, so state left by an earlier test cannot change
        // the expansions.
        platform::resetAllState();
        base::setPresenter(&m_rec);
        m_parametri.NumerazioneAlfaOk = false;
        m_testata.NUM_FATT = 42;
        // The date is zero-padded on output: day 7 and month 11 become "07/11/2024" for [ts10],
        // which also shows that keys match in either case.
        m_testata.DGG = 7;
        m_testata.DMM = 11;
        m_testata.DAA = 2024;
        m_testata.PartitaIva = u"01234567890"_s;
        // [TD3] reads RISPOSTE3[2], so TD numbers are one-based; [TD34] reads an empty answer and
        // disappears from the text.
        m_testata.RISPOSTE3[2] = u"Franco destino"_s;
        // [TT13] prints this as "100,00", with two decimals and a comma.
        m_testata.TOT_IMPONIBILE = 100;
        docstore::ARTC r;
        r.REC.CodArt = u"A1"_s;
        r.REC.DSCR = u"Vite"_s;
        // The only row: [DT1] and [DT2] print its code and its description.
        m_righe.push_back(r);
        m_c.TipoDocCorrente = 1;
        m_c.Testata = &m_testata;
        m_c.righe = &m_righe;
        // The context keeps a raw pointer; m_layout owns the layout for the whole test.
        m_c.layout = m_layout.get();
        m_c.parametri = &m_parametri;
        m_c.servizi = &m_servizi;
        m_c.tagCH = &m_tag;
        // Each stub echoes the number it receives, so the expected text shows which number the tag
        // passed, e.g. [AN3] gives "campo 3".
        m_servizi.CampoAnagrafica = [](int, const docstore::Rec_TestFatt2v&, int n) {
            return u"campo "_s + QString::number(n);
        };
        m_servizi.DatoElettronico = [](int n, bool) { return u"el "_s + QString::number(n); };
        m_servizi.RigaIntestazione = [](int n) { return u"Riga "_s + QString::number(n); };
        // One custom tag: [CH1] gives "uno", while [CH2] has no value and expands to nothing.
        AggiungiTagCH(m_tag, u"uno"_s, u"Primo"_s);
    }
    void TearDown() override
    {
        // Uninstalled before m_rec is destroyed, so no presenter pointer is left pointing at it.
        base::setPresenter(nullptr);
        platform::resetAllState();
    }

    base::RecordingPresenter m_rec;
    docstore::Rec_TestFatt2v m_testata;
    docstore::RigheDoc m_righe;
    std::unique_ptr<LayoutPdp> m_layout = std::make_unique<LayoutPdp>();
    docstore::DocTypeParams m_parametri;
    ServiziDocumento m_servizi;
    TagPersonalizzati m_tag;
    ContestoValori m_c;
};

TEST_F(TagLayoutTest, TextsExpandEveryKey)
{
    struct Caso {
        const char16_t* testo;
        const char16_t* atteso;
    };
    // Results are trimmed at both ends ("  Porto: [TD3] " loses its outer spaces, and so does the
    // space left after the empty [CH2]), and keys that are not recognised, like [TSx] or [XX1],
    // stay as written.
    const Caso casi[] = {
        {u"Fattura [TS9] del [ts10]", u"Fattura 42 del 07/11/2024"},
        {u"  Porto: [TD3] ", u"Porto: Franco destino"},
        {u"[TD34]x", u"x"},
        {u"Imponibile [TT13]", u"Imponibile 100,00"},
        {u"Art. [DT1] [DT2]", u"Art. A1 Vite"},
        {u"[EL51] / [AN3] / [CH1] / [CH2]", u"el 51 / campo 3 / uno /"},
        {u"[RigaInd2] - [RigaInd1]", u"Riga 2 - Riga 1"},
        {u"Senza tag [TSx] [XX1]", u"Senza tag [TSx] [XX1]"},
        {u"", u""},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(QString::fromUtf16(k.testo).toStdString());
        EXPECT_EQ(EspandiTestoLayout(m_c, QString::fromUtf16(k.testo)),
                  QString::fromUtf16(k.atteso));
    }
    // A row tag in a document without rows empties the whole text.
    m_righe.clear();
    EXPECT_EQ(EspandiTestoLayout(m_c, u"Fattura [TS9] [DT2]"_s), QString());
    // Without a row tag, the missing rows change nothing.
    EXPECT_EQ(EspandiTestoLayout(m_c, u"Fattura [TS9]"_s), u"Fattura 42"_s);
}

TEST_F(TagLayoutTest, AtMost301TagsOfOneKeyAreReplaced)
{
    // With 301 copies every one is replaced; a 302nd copy stays literal, so one call replaces at
    // most 301 tags of a key.
    for (int n : {301, 302}) {
        SCOPED_TRACE(n);
        QString testo;
        for (int i = 0; i < n; ++i)
            testo += u"[TS9]"_s;
        const QString atteso = QString(u"42"_s).repeated(301) + (n == 302 ? u"[TS9]"_s : u""_s);
        EXPECT_EQ(SostituisciTag(m_c, ChiaveTag::TS, nullptr, testo), atteso);
    }
    // A text with no tag of the key yields a null string rather than the unchanged input.
    EXPECT_EQ(SostituisciTag(m_c, ChiaveTag::TS, nullptr, u"niente"_s), QString());
    // With nullptr as the third argument a DT tag gives an empty result, even though m_righe holds
    // a row.
    EXPECT_EQ(SostituisciTag(m_c, ChiaveTag::DT, nullptr, u"[DT1]"_s), QString());
}

TEST_F(TagLayoutTest, ItemTextsWithCaptionPrefixAndSuffix)
{
    struct Caso {
        const char* nome;
        const char16_t* valore;
        const char16_t* didascalia;
        int alln;
        const char16_t* prefisso;
        const char16_t* suffisso;
        const char16_t* atteso;
    };
    // A value of only "-" prints nothing, even with a prefix. The caption goes before the value
    // only when Alln1 is 100 or more (103 here, not 3), and only if the value is non-empty. Prefix
    // and suffix are joined with one space, and tags inside them are expanded.
    const Caso casi[] = {
        {"dashes only", u"-", u"", 0, u"Rif.", u"", u""},
        {"caption", u"[TS27]", u"Partita IVA", 103, u"", u"", u"Partita IVA 01234567890"},
        {"caption without value", u"", u"Partita IVA", 103, u"", u"", u""},
        {"no caption below 100", u"42", u"Numero", 3, u"", u"", u"42"},
        {"prefix with a tag", u"Vite", u"", 1, u"Fatt. [TS9]", u"", u"Fatt. 42 Vite"},
        {"suffix", u"12", u"", 1, u"", u"pezzi", u"12 pezzi"},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        RecParDoc2 item;
        item.Alln1 = k.alln;
        item.Prefisso = QString::fromUtf16(k.prefisso);
        item.Suffisso = QString::fromUtf16(k.suffisso);
        const auto testi =
            TestiItem(m_c, item, QString::fromUtf16(k.valore), QString::fromUtf16(k.didascalia));
        EXPECT_EQ(testi.first, QString::fromUtf16(k.atteso));
    }
    // In these cases a position of 100 or more gives its last two digits (103 → 3, 202 → 2), while
    // 7 gives back the second argument.
    EXPECT_EQ(AllineamentoPosizione(103, 1), 3);
    EXPECT_EQ(AllineamentoPosizione(7, 1), 1);
    EXPECT_EQ(AllineamentoPosizione(202, 3), 2);
}

TEST_F(TagLayoutTest, SplitBarFeedsTheTwoPositions)
{
    RecParDoc2 item;
    // Without SdoppiaBarraOk both positions get the whole text; with it the text is cut at the
    // bar, left part first.
    EXPECT_EQ(TestiItem(m_c, item, u"Mario|Rossi"_s, QString()),
              std::make_pair(u"Mario|Rossi"_s, u"Mario|Rossi"_s));
    m_layout->SdoppiaBarraOk = true;
    EXPECT_EQ(TestiItem(m_c, item, u"Mario|Rossi"_s, QString()),
              std::make_pair(u"Mario"_s, u"Rossi"_s));
}

TEST_F(TagLayoutTest, CodeLinesExpandOneByOne)
{
    // "<i>" separates lines; each line is expanded on its own, and the trailing separator adds no
    // empty line.
    EXPECT_EQ(EspandiRighe(m_c, u"N. [TS9]<i>del [TS10]<i>"_s),
              (QStringList{u"N. 42"_s, u"del 07/11/2024"_s}));
}

class TagCHTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::resetAllState();
        base::setPresenter(&m_rec);
        // Only "CASSA" has a description, so every other code leaves its description cell empty.
        m_servizi.DescrizioneBreveArticolo = [](const QString& codice) {
            return codice == u"CASSA"_s ? u"Cassa plastica"_s : QString();
        };
        // Field 6 of "CASSA" is "2,5"; it supplies the unit value when a container line leaves its
        // value field empty, as "CASSA|10|4|1||" does.
        m_servizi.CampoArticoloDaCodice = [](const QString& codice, int n) {
            return codice == u"CASSA"_s && n == 6 ? u"2,5"_s : QString();
        };
    }
    void TearDown() override
    {
        base::setPresenter(nullptr);
        platform::resetAllState();
    }

    base::RecordingPresenter m_rec;
    ServiziDocumento m_servizi;
    ArrotondamentiVuoti m_arr;
    TagPersonalizzati m_tag;
};

TEST_F(TagCHTest, NoContainersStillPublishesTheTotalsAndEmptyCells)
{
    BuildEmptiesTags(m_tag, QString(), m_arr, m_servizi);
    // 12 total tags plus 165 cell tags, each ending in a bar; 165 = 15 rows × 11 cell columns.
    EXPECT_EQ(m_tag.ValoriTagCH.count(u'|'), 12 + 165);
    EXPECT_EQ(m_tag.NomiTagCH.count(u'|'), 12 + 165);
    for (int n = 1; n <= 177; ++n)
        EXPECT_EQ(ValoreTagCH(m_tag, n), QString()) << n;
    // Names are published even without data: the first total's name opens the list, and cell names
    // like "TV1-N." appear between bars.
    EXPECT_TRUE(m_tag.NomiTagCH.startsWith(u"QUANTITÀ TOTALE RIMANENZE INIZIALI|"_s));
    EXPECT_TRUE(m_tag.NomiTagCH.contains(u"|TV1-N.|"_s));
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

TEST_F(TagCHTest, ContainersFillTotalsAndCells)
{
    // Crates: 10 at start, 4 delivered, 1 returned, the article's value; kegs at 30 each.
    QString testo = u"CASSA|10|4|1||FUSTO|0|2|0|30|"_s;
    // The 14 filler rows bring the list to 16 rows, one more than the cell tags hold; each has 1
    // at start and a unit value of 1.
    for (int i = 0; i < 14; ++i)
        testo += u"X|1|0|0|1|"_s;  // rows 3..16
    BuildEmptiesTags(m_tag, testo, m_arr, m_servizi);
    EXPECT_EQ(ValoreTagCH(m_tag, 1), u"24"_s);  // 10 + 14
    EXPECT_EQ(ValoreTagCH(m_tag, 2), u"6"_s);
    EXPECT_EQ(ValoreTagCH(m_tag, 3), u"1"_s);
    // Totals 4 and 5 are derived: 6 delivered − 1 returned = 5, and 24 + 5 = 29 at the end.
    EXPECT_EQ(ValoreTagCH(m_tag, 4), u"5"_s);
    EXPECT_EQ(ValoreTagCH(m_tag, 5), u"29"_s);
    EXPECT_EQ(ValoreTagCH(m_tag, 6), u"39,00"_s);  // 25 + 14
    EXPECT_EQ(ValoreTagCH(m_tag, 7), u"70,00"_s);  // 10 + 60
    EXPECT_EQ(ValoreTagCH(m_tag, 8), u"2,50"_s);
    EXPECT_EQ(ValoreTagCH(m_tag, 9), u"67,50"_s);  // 3 x 2,5 + 2 x 30
    // 39,00 at the start plus 67,50 moved gives 106,50.
    EXPECT_EQ(ValoreTagCH(m_tag, 10), u"106,50"_s);
    EXPECT_EQ(ValoreTagCH(m_tag, 11), QString());
    // Cell tags run column by column in blocks of 15 from tag 13: row numbers 13–27, codes 28–42,
    // descriptions 43–57, initial stock from 58.
    EXPECT_EQ(ValoreTagCH(m_tag, 13), u"1"_s);      // row numbers
    EXPECT_EQ(ValoreTagCH(m_tag, 28), u"CASSA"_s);  // codes
    EXPECT_EQ(ValoreTagCH(m_tag, 43), u"Cassa plastica"_s);
    EXPECT_EQ(ValoreTagCH(m_tag, 44), QString()) << "an unknown article has no description";
    EXPECT_EQ(ValoreTagCH(m_tag, 58), u"10"_s);     // initial stock
    EXPECT_EQ(ValoreTagCH(m_tag, 88), u"13"_s);     // column 7 "Totale" comes before "Resi"
    EXPECT_EQ(ValoreTagCH(m_tag, 133), u"2,50"_s);  // the article's unit value
    EXPECT_EQ(ValoreTagCH(m_tag, 177), u"1,00"_s);  // row 15's total value
    EXPECT_EQ(m_tag.ValoriTagCH.count(u'|'), 177) << "a 16th row has no cell tags";
    EXPECT_EQ(TagCH(13), u"[CH13]"_s);
}

TEST_F(TagCHTest, ABarInAValueKeepsTheLaterNumbers)
{
    // The bar in the value becomes a space, so later tags keep their numbers; names are trimmed
    // and uppercased.
    AggiungiTagCH(m_tag, u"a|b"_s, u" uno "_s);
    AggiungiTagCH(m_tag, u"c"_s, u"due"_s);
    EXPECT_EQ(ValoreTagCH(m_tag, 1), u"a b"_s);
    EXPECT_EQ(ValoreTagCH(m_tag, 2), u"c"_s);
    EXPECT_EQ(m_tag.NomiTagCH, u"UNO|DUE|"_s);
    EXPECT_EQ(ValoreTagCH(m_tag, 3), QString());
    // Tag 0 and tags past the count both read as empty.
    EXPECT_EQ(ValoreTagCH(m_tag, 0), QString());
}

TEST_F(TagCHTest, BadNumbersAreReported)
{
    // "dieci" is not a number, so the build reports a message that names the table.
    BuildEmptiesTags(m_tag, u"CASSA|dieci|1|0|1|"_s, m_arr, m_servizi);
    ASSERT_FALSE(m_rec.texts().isEmpty());
    EXPECT_TRUE(m_rec.texts()[0].contains(u"Vis_TabVuotiInDoc"_s));
}

}  // namespace
