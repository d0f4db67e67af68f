/*
 * Checks the print-layout files (.Pdp). LeggiLayout parses bytes into a LayoutPdp and reports the
 * format it found, and ScriviLayout writes the current format. ReadLayoutFile, WriteLayoutFile and
 * ReadLayoutTitle wrap those two with file access and with messages shown through the presenter.
 * righe2022() and righeWin() build a current-format file and an old fixed-format file line by
 * line, apart from the writer; bytesDi joins the lines as CP1252 with CRLF. In these lists the
 * header is index 0, so setting k of the current format sits at index k. The fixture records every
 * message and resets global state around each test.
 */
#include "base/messaggi.h"
#include "base/presenter.h"
#include "docprint/file_layout.h"
#include "docprint/layout.h"
#include "platform/cp1252.h"
#include "platform/file_faults.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "support/child_process.h"
#include "support/file_bytes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace docprint;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

// n empty lines, used for runs of values that are left unset.
QStringList vuote(int n)
{
    return QStringList(n, QString());
}

// The lines of a small layout in the current format, written here line by line, apart from
// the writer under test.
QStringList righe2022()
{
    // The header selects the format; the title follows at index 1 and each setting k at index k.
    QStringList r{u"File parametri documento per Ardo dal 24/06/2022"_s};
    // Settings 1-51.
    r << u"Fattura con logo"_s << u"297"_s << u"210"_s << u"100"_s << u"250"_s << u"5"_s << u"10"_s
      << u"8"_s << QString() << u"1"_s << u"279"_s << u"Peso"_s;  // 1-12
    // Settings 13-22: only setting 16 is set, and it reads as StampaSerieOk.
    r << vuote(3) << u"1"_s << vuote(6);                          // 13-22
    // Settings 23-30: setting 24 is set, the separator runs from 10 to 200 with a spacing written
    // with a decimal comma, then come colour 12632256, VariazioneCarStampa -1 and TipoCategorie 2.
    r << QString() << u"1"_s << u"10"_s << u"200"_s << u"0,5"_s << u"12632256"_s << u"-1"_s
      << u"2"_s;                                                   // 23-30
    // Settings 31-40: "5" at setting 33 is CifreMinNumDoc.
    r << u"1"_s << u"1"_s << u"5"_s << vuote(7);                   // 31-40
    // Settings 41 and 49 are inverted flags, so their empty lines read as RiduciCaratteriOk and
    // SoloIvaEsenteOk set. Setting 44 gives PassoAnnotazioni 3. Setting 50 is inverted too, so its
    // "1" clears DividiDescrizioniOk.
    r << QString() << u"0,3"_s << QString() << u"3"_s << vuote(5)  // 41-49
      << u"1"_s << QString();                                      // 50-51
    // Drawings: a rectangle with its note, then 179 cleared ones.
    r << u"180"_s << u"1"_s << u"1"_s << QString() << u"2"_s << u"10"_s << u"200"_s << u"20"_s
      << u"60"_s << QString() << u"Riquadro cliente"_s;
    // Each cleared drawing is ten lines like the first one: a flag line, empty kind and second
    // field, pen width 1 and six empty lines.
    for (int i = 2; i <= 180; ++i)
        r << u"1"_s << QString() << QString() << u"1"_s << vuote(6);
    // ParDatiAgg and NomiDatiAgg.
    r << u"1"_s << u"1"_s << u"40"_s << u"Arial"_s << QString() << u"101"_s << u"9"_s << QString()
      << u"10"_s << u"80"_s << QString();
    // NomiDatiAgg: a count of 1, then its single name.
    r << u"1"_s << u"Pagamento"_s;
    // ParTestata: slot 9 with position 1 and a prefix.
    r << u"9"_s << vuote(8) << u"3"_s << u"35"_s << u"Courier New"_s << u"1"_s << u"3"_s << u"10"_s
      << u"255"_s << u"150"_s << u"30"_s << QString() << u"N."_s << QString() << vuote(4)
      << QString();
    // ParTotali: slot 15 at both positions.
    r << u"15"_s << vuote(14) << u"5"_s << u"30"_s << u"Arial"_s << u"1"_s << u"3"_s << u"12"_s
      << QString() << u"170"_s << u"270"_s << QString() << u"30"_s << u"Arial"_s << QString()
      << u"3"_s << u"8"_s << QString() << u"170"_s << u"140,5"_s;
    // ParDettaglio: slot 1, slot 2 with only a barcode.
    r << u"2"_s << u"1"_s << u"25"_s << u"Arial"_s << QString() << QString() << u"9"_s << QString()
      << u"10"_s << QString() << QString();
    // Slot 2 of ParDettaglio: its flag announces only the barcode lines, which give hCodBar 8, so
    // the tests expect the item to be present but not active.
    r << u"2"_s << QString() << QString() << u"10"_s << u"20"_s << u"8"_s << QString() << QString();
    // ParNomi with its text.
    r << u"1"_s << u"1"_s << u"60"_s << u"Arial"_s << QString() << QString() << u"8"_s << QString()
      << u"40"_s << QString() << QString() << u"Lotto: [DT1]"_s;
    // ParArticoli, ParAnagrafica empty; ParCostanti slot 1 and its text.
    r << QString() << QString();
    // ParCostanti: a count of 1 and slot 1's item.
    r << u"1"_s << u"1"_s << u"120"_s << u"Arial"_s << u"2"_s << QString() << u"7"_s << QString()
      << u"10"_s << u"285"_s << QString();
    // The en dash and the accented letters make this text go through the CP1252 conversion in both
    // directions.
    r << u"1"_s << u"Grazie per la preferenza \u2013 qualità, perché"_s;
    // Pictures.
    r << u"1"_s << u"logo.jpg"_s << u"10"_s << u"50"_s << u"5"_s << u"30"_s << u"1"_s << u"1"_s;
    // Pictures 2-4 each have six empty lines and two centring lines of "1", so every picture takes
    // 8 lines.
    for (int i = 2; i <= 4; ++i)
        r << vuote(6) << u"1"_s << u"1"_s;
    // Settings 52-64, ParElettronico, settings 65-67.
    r << vuote(4) << u"16"_s << vuote(6) << u"2"_s << QString();
    // ParElettronico has an empty count, so none of its items follow.
    r << QString();
    // Settings 65-67; "Omaggio" at setting 67 is ScrittaSconto100.
    r << QString() << QString() << u"Omaggio"_s;
    // Code blocks.
    r << u"1"_s << u"150"_s << u"20"_s << u"30"_s << u"30"_s << QString() << u"[TS9]<i>"_s;
    // The five unused code blocks, seven empty lines each.
    for (int i = 2; i <= 6; ++i)
        r << vuote(7);
    // Settings 68-72.
    r << QString() << u"2"_s << QString() << QString() << u"1"_s;
    return r;
}

QByteArray bytesDi(const QStringList& righe)
{
    // The tests that replace "\r\n" with "\n" rely on these bytes using CRLF line ends.
    return platform::joinCp1252Lines(righe);
}

// The older fixed format, built step by step as the layout list keeps it.
struct VecchioFormato {
    // The lines collected so far; item() appends to them and righeWin() appends directly.
    QStringList r;

    // An old-format item is 14 lines: the length, a blank, "Arial" only when a length is given, a
    // blank, the combined alignment and style, a blank, four blanks, x1, a blank, y1 and a blank.
    // A combined 301 is expected to read as Alln1 3 with Styl1t 1, and 200 as Alln1 2.
    void item(const QString& lung1 = {}, const QString& allnStile = {}, const QString& x1 = {},
              const QString& y1 = {})
    {
        r << lung1 << QString() << (lung1.isEmpty() ? QString() : u"Arial"_s) << QString()
          << allnStile << QString() << vuote(4) << x1 << QString() << y1 << QString();
    }
};

// With conFine false the file stops before its last group, so the reader has to derive the values
// that group would hold.
QStringList righeWin(bool conFine = true)
{
    VecchioFormato v;
    QStringList& r = v.r;
    // The header and seven numbers; index 5, "6", is PassoRighe.
    r << u"File parametri documento per Ardo win"_s << u"297"_s << u"210"_s << u"100"_s << u"250"_s
      << u"6"_s << u"10"_s << u"8"_s;
    // Slots 1-33 of four tables, one item each in turn: ParTestata, ParDatiAgg, ParDettaglio,
    // ParTotali. Only ParTestata slot 9 and ParDettaglio slot 2 are filled.
    for (int i = 1; i <= 33; ++i) {
        if (i == 9)
            v.item(u"40"_s, u"301"_s, u"120"_s, u"30"_s);  // ParTestata 9: right, bold
        else
            v.item();
        v.item();  // ParDatiAgg
        if (i == 2)
            v.item(u"80"_s, QString(), u"30"_s, u"100"_s);  // ParDettaglio 2: description
        else
            v.item();
        v.item();  // ParTotali
    }
    // 90 groups of two items and a text line; the first text is read as TestiCostanti[0].
    for (int i = 1; i <= 90; ++i) {
        v.item();
        v.item();
        r << (i == 1 ? u"Vecchia costante"_s : QString());
    }
    // 180 drawings of seven lines: TipoDis, ColLinea, Spessore, X1, X2, Y1, Y2. Drawing 1 is kind
    // 2 with pen width 1, from (10, 50) to (200, 50); with equal y its empty note is expected to
    // read as "Orizzontale".
    for (int i = 1; i <= 180; ++i) {
        if (i == 1)
            r << u"2"_s << QString() << u"1"_s << u"10"_s << u"200"_s << u"50"_s << u"50"_s;
        else
            r << vuote(7);
    }
    // One line, then picture 1: Inserire, the name, and four coordinates, the last of which is
    // read as Y2 4.
    r << QString() << u"1"_s << u"logo.bmp"_s << u"1"_s << u"2"_s << u"3"_s << u"4"_s;
    // XPiede 5, then 280, then the detail's extra field name.
    r << u"5"_s << u"280"_s << u"Peso"_s;
    // The 33 extra-data names.
    r << u"Pagamento"_s << vuote(32);
    // The 180 drawings' background colours; drawing 1 gets 255.
    r << u"255"_s << vuote(179);
    r << QString();
    // Picture 2 with blanks around its name and four coordinates, then pictures 3 and 4 as twelve
    // empty lines.
    r << u"1"_s << u"  spazi.bmp  "_s << vuote(4) << vuote(12);
    r << QString() << QString() << u"1"_s << QString();
    // The 180 drawing notes, all empty, so the reader derives drawing 1's note.
    r << vuote(180);
    // The title; its index + 1 is RigaTitoloLayoutWin.
    r << u"Fattura vecchia"_s << vuote(5);
    for (int i = 1; i <= 90; ++i) {
        r << QString();
        v.item();
        v.item();
    }
    r << vuote(8);
    // Slots 91-240: two items, a text line and a third item; the text of slot 95 is read as
    // TestiCostanti[94].
    for (int i = 91; i <= 240; ++i) {
        v.item();
        v.item();
        r << (i == 95 ? u"Costante 95"_s : QString());
        v.item();
    }
    r << u"1"_s << QString() << vuote(6);
    // Slots 34-60 of two tables. Slot 40 of the second, read as ParTotali[39], gets length 25,
    // combined value 200, x 150 and y 260.
    for (int i = 34; i <= 60; ++i) {
        v.item();
        if (i == 40)
            v.item(u"25"_s, u"200"_s, u"150"_s, u"260"_s);
        else
            v.item();
    }
    r << u"1"_s << vuote(9) << QString();
    // Barcode groups: ParDatiAgg/ParDettaglio 1-33, ParTestata/ParTotali 1-60, ParNomi,
    // ParArticoli/ParCostanti/ParAnagrafica; ParTestata 9 gets a barcode.
    r << vuote(33 * 2 * 6);
    // ParTestata and ParTotali alternate for slots 1-60. ParTestata slot 9 gets 100, 40 and 8,
    // read as xCodBar 100 and hCodBar 8.
    for (int i = 1; i <= 60; ++i) {
        if (i == 9)
            r << u"100"_s << u"40"_s << u"8"_s << QString() << QString() << QString();
        else
            r << vuote(6);
        r << vuote(6);
    }
    // The barcode groups of the 90-slot table and of the three 240-slot tables.
    r << vuote((90 + 240 * 3) * 6);
    // ModuloCodBarDefault 0,3 and LungMaxCodBar 20.
    r << u"0,3"_s << u"20"_s;
    // Two lines per slot follow, first for the 33 slots of two tables.
    r << vuote(33 * 2 * 2);
    // Per slot: ParTestata's two lines, then ParTotali's two; slot 9's first line is the prefix
    // "N.".
    for (int i = 1; i <= 60; ++i)
        r << (i == 9 ? u"N."_s : QString()) << QString() << vuote(2);
    r << vuote((90 + 240 * 3) * 2);
    r << QString() << vuote(5);  // PassoAnnotazioni 0 .. SoloIvaEsenteOk
    // The short file ends here, so DividiDescrizioniOk, the last item group and FotoPasso have no
    // line.
    if (!conFine)
        return r;
    r << u"1"_s;  // DividiDescrizioniOk off
    r << vuote(3);
    // Slots 34-60: an item, six barcode lines and two more lines per slot.
    for (int i = 34; i <= 60; ++i) {
        v.item();
        r << vuote(6) << vuote(2);
    }
    // "16" is read as FotoPasso.
    r << QString() << QString() << u"16"_s << QString();
    return r;
}

class FileLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        // Every message shown during the test is recorded, so tests can count them through
        // m_rec.texts().
        base::setPresenter(&m_rec);
    }
    void TearDown() override
    {
        // The presenter is removed before the reset, so nothing can still point to the member that
        // goes away with the fixture.
        base::setPresenter(nullptr);
        platform::resetAllState();
    }

    QString percorso(const QString& nome) const { return m_dir.filePath(nome); }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_rec;
    // A fresh default layout per test; some tests set values in it before reading, to show that
    // the reader clears them.
    std::unique_ptr<LayoutPdp> m_layout = std::make_unique<LayoutPdp>();
};

TEST_F(FileLayoutTest, CurrentFormatReadsItsValues)
{
    LayoutPdp& l = *m_layout;
    const EsitoLayout e = LeggiLayout(bytesDi(righe2022()), l);
    // The 2022 header gives Dal2022, and no line is a bad number.
    EXPECT_EQ(e.formato, FormatoLayout::Dal2022);
    EXPECT_FALSE(e.datiErrati);
    EXPECT_EQ(l.TitoloModulo, u"Fattura con logo"_s);
    EXPECT_EQ(l.AltezzaFoglio, 297);
    // Read from "5"; the reals below are read with a decimal comma.
    EXPECT_EQ(l.PassoRighe, 5.0);
    EXPECT_EQ(l.CampoAggDettaglio, u"Peso"_s);
    EXPECT_TRUE(l.StampaSerieOk);
    EXPECT_EQ(l.RigaSepColore, 12632256);
    EXPECT_EQ(l.VariazioneCarStampa, -1);
    EXPECT_EQ(l.CifreMinNumDoc, 5);
    EXPECT_TRUE(l.RiduciCaratteriOk);
    EXPECT_TRUE(l.SoloIvaEsenteOk);
    // The "1" at index 50, an inverted flag, clears it.
    EXPECT_FALSE(l.DividiDescrizioniOk);
    EXPECT_EQ(l.Disegni[0].TipoDis, 1);
    EXPECT_EQ(l.Disegni[0].Spessore, 2);
    EXPECT_EQ(l.Disegni[0].Y2, 60.0);
    EXPECT_EQ(l.NoteDisegni[0], u"Riquadro cliente"_s);
    // The cleared drawings come back with their pen width of 1.
    EXPECT_EQ(l.Disegni[179].Spessore, 1);
    EXPECT_EQ(l.ParDatiAgg[0].Alln1, 101);
    EXPECT_EQ(l.NomiDatiAgg[0], u"Pagamento"_s);
    // Zero-based index 8 is slot 9, the one with the font, colour and prefix.
    const RecParDoc2& numero = l.ParTestata[8];
    EXPECT_EQ(numero.Cart1, u"Courier New"_s);
    EXPECT_EQ(numero.Styl1t, 1);
    EXPECT_EQ(numero.Colr1, 255);
    EXPECT_EQ(numero.Prefisso, u"N."_s);
    EXPECT_EQ(l.ParTotali[14].Lung2, 30.0);
    // Read from "140,5" in the file.
    EXPECT_EQ(l.ParTotali[14].y2, 140.5);
    // A barcode-only item counts as present but not as active.
    EXPECT_TRUE(ItemPresent(l.ParDettaglio[1]));
    EXPECT_FALSE(ItemActive(l.ParDettaglio[1]));
    EXPECT_EQ(l.ParDettaglio[1].hCodBar, 8.0);
    EXPECT_EQ(l.TestiNomi[0], u"Lotto: [DT1]"_s);
    EXPECT_EQ(l.TestiCostanti[0], u"Grazie per la preferenza \u2013 qualità, perché"_s);
    EXPECT_EQ(l.Immagini[0].NomeFile, u"logo.jpg"_s);
    EXPECT_EQ(l.VariazioneCarPdf, 2);
    EXPECT_EQ(l.ScrittaSconto100, u"Omaggio"_s);
    EXPECT_EQ(l.Codici[0].Testo, u"[TS9]<i>"_s);
    EXPECT_EQ(l.Orientamento, 2);
    EXPECT_TRUE(l.SdoppiaBarraOk);
}

TEST_F(FileLayoutTest, CurrentFormatWritesBackByteForByte)
{
    const QByteArray fixture = bytesDi(righe2022());
    ASSERT_EQ(LeggiLayout(fixture, *m_layout).formato, FormatoLayout::Dal2022);
    // The writer gives back the hand-built bytes exactly, so reader and writer agree on every
    // line.
    EXPECT_EQ(ScriviLayout(*m_layout), fixture);

    const QString file = percorso(u"Fattura.Pdp"_s);
    writeBytes(file, fixture);
    // false asks for a full read, not a title-only read.
    ASSERT_TRUE(ReadLayoutFile(file, *m_layout, false));
    ASSERT_TRUE(WriteLayoutFile(percorso(u"Copia.Pdp"_s), *m_layout).ok);
    EXPECT_EQ(readBytes(percorso(u"Copia.Pdp"_s)), fixture);
    // A clean read and write show no message.
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

TEST_F(FileLayoutTest, LfLinesAndBlanksAroundValuesRead)
{
    QStringList righe = righe2022();
    // Blanks and a tab around the title, and blanks around the width.
    righe[1] = u"  Fattura con logo \t"_s;
    righe[3] = u" 210 "_s;
    QByteArray lf = bytesDi(righe);
    // LF-only line ends instead of CRLF.
    lf.replace("\r\n", "\n");
    ASSERT_EQ(LeggiLayout(lf, *m_layout).formato, FormatoLayout::Dal2022);
    EXPECT_EQ(m_layout->TitoloModulo, u"Fattura con logo"_s);
    EXPECT_EQ(m_layout->LarghezzaFoglio, 210);
    // The writer puts back the trimmed CRLF form, identical to the fixture.
    EXPECT_EQ(ScriviLayout(*m_layout), bytesDi(righe2022()));
}

TEST_F(FileLayoutTest, A2016FileEndingAfterTheSettingsKeepsEverythingLaterCleared)
{
    // Only the header and settings 1-51 are kept (indices 0-51).
    QStringList righe = righe2022().mid(0, 52);
    righe[0] = u"File parametri documento per Ardo dal 27/10/2016"_s;
    righe[44] = QString();  // PassoAnnotazioni 0
    // An inverted flag, so "1" means off.
    righe[41] = u"1"_s;     // RiduciCaratteriOk off
    LayoutPdp& l = *m_layout;
    // Set before reading; a 2016 file holds no tables, so this must come back cleared.
    l.ParTestata[3].Lung1 = 50;
    const EsitoLayout e = LeggiLayout(bytesDi(righe), l);
    EXPECT_EQ(e.formato, FormatoLayout::Dal2016);
    EXPECT_FALSE(e.datiErrati);
    EXPECT_EQ(l.TitoloModulo, u"Fattura con logo"_s);
    EXPECT_FALSE(l.RiduciCaratteriOk);
    // A step read as 0 is expected to become 3.
    EXPECT_EQ(l.PassoAnnotazioni, 3.0);
    EXPECT_EQ(l.ParTestata[3], RecParDoc2{});
    EXPECT_EQ(l.Disegni[0], RecDisegnoPdp{});
    // Lines past the end read as empty, so FotoPasso is 0 and not the 16 that ClearLayout gives.
    EXPECT_EQ(l.FotoPasso, 0.0) << "read as an empty line";
    EXPECT_TRUE(l.SoloIvaEsenteOk);
    // CentraX reads false for the same reason, though a cleared layout has it true.
    EXPECT_FALSE(l.Immagini[0].CentraX);
    EXPECT_EQ(l.Orientamento, 0);
    // Written back in the current format.
    EXPECT_TRUE(ScriviLayout(l).startsWith("File parametri documento per Ardo dal 24/06/2022\r\n"));
}

TEST_F(FileLayoutTest, OldFixedFormatReads)
{
    const QStringList righe = righeWin();
    ASSERT_EQ(righe.indexOf(u"Fattura vecchia"_s) + 1, RigaTitoloLayoutWin);
    LayoutPdp& l = *m_layout;
    const EsitoLayout e = LeggiLayout(bytesDi(righe), l);
    EXPECT_EQ(e.formato, FormatoLayout::Win);
    EXPECT_FALSE(e.datiErrati);
    EXPECT_EQ(l.TitoloModulo, u"Fattura vecchia"_s);
    // From index 5, "6".
    EXPECT_EQ(l.PassoRighe, 6.0);
    const RecParDoc2& numero = l.ParTestata[8];
    // From item("40", "301", "120", "30"): length 40, combined 301 split into Alln1 3 and Styl1t
    // 1, x1 120.
    EXPECT_EQ(numero.Lung1, 40.0);
    EXPECT_EQ(numero.Alln1, 3);
    EXPECT_EQ(numero.Styl1t, 1);
    EXPECT_EQ(numero.x1, 120.0);
    // The barcode group's 100 and 8; the prefix comes from the later two-line group.
    EXPECT_EQ(numero.xCodBar, 100.0);
    EXPECT_EQ(numero.hCodBar, 8.0);
    EXPECT_EQ(numero.Prefisso, u"N."_s);
    // Slot 40 of the second table in the 34-60 run.
    EXPECT_EQ(l.ParTotali[39].Lung1, 25.0);
    EXPECT_EQ(l.ParTotali[39].Alln1, 2);
    EXPECT_EQ(l.TestiCostanti[0], u"Vecchia costante"_s);
    // Slot 95 lies in the 91-240 run.
    EXPECT_EQ(l.TestiCostanti[94], u"Costante 95"_s);
    EXPECT_EQ(l.Disegni[0].TipoDis, 2);
    EXPECT_EQ(l.Disegni[0].ColSfondo, 255);
    // Derived from the equal y of drawing 1, since its note line is empty.
    EXPECT_EQ(l.NoteDisegni[0], u"Orizzontale"_s);
    EXPECT_EQ(l.Disegni[1].Spessore, 0);
    EXPECT_EQ(l.Immagini[0].NomeFile, u"logo.bmp"_s);
    EXPECT_EQ(l.Immagini[0].Y2, 4);
    // The blanks around the second picture's name are removed.
    EXPECT_EQ(l.Immagini[1].NomeFile, u"spazi.bmp"_s) << "read trimmed, as every other line";
    EXPECT_TRUE(l.Immagini[0].CentraX);
    EXPECT_FALSE(l.Immagini[0].CentraY);
    // XPiede from the "5" after picture 1.
    EXPECT_EQ(l.XPiede, 5);
    EXPECT_EQ(l.NomiDatiAgg[0], u"Pagamento"_s);
    EXPECT_TRUE(l.StampaSerieOk);
    EXPECT_TRUE(l.StampaAnnoOk);
    // ModuloCodBarDefault from "0,3" and LungMaxCodBar from "20".
    EXPECT_EQ(l.ModuloCodBarDefault, 0.3);
    EXPECT_EQ(l.LungMaxCodBar, 20);
    EXPECT_FALSE(l.DividiDescrizioniOk);
    // From the "16" in the file's last group.
    EXPECT_EQ(l.FotoPasso, 16.0);
    // A step of 0 becomes 3 and the annotations take the description's place at y 0.
    EXPECT_EQ(l.PassoAnnotazioni, 3.0);
    // ParDettaglio slot 2 had length 80, x 30 and y 100; slot 31 takes the length and x, with y 0.
    EXPECT_EQ(l.ParDettaglio[30].Lung1, 80.0);
    EXPECT_EQ(l.ParDettaglio[30].x1, 30.0);
    EXPECT_EQ(l.ParDettaglio[30].y1, 0.0);

    // Written in the current format, it reads back as the same layout; a drawing without
    // kind and pen width is not written and comes back cleared.
    for (RecDisegnoPdp& d : l.Disegni) {
        // A cleared drawing reads back with pen width 1, so only that value is given to the
        // drawings that will not be written.
        if (d.TipoDis == 0 && d.Spessore == 0)
            d.Spessore = 1;
    }
    auto copia = std::make_unique<LayoutPdp>();
    EXPECT_EQ(LeggiLayout(ScriviLayout(l), *copia).formato, FormatoLayout::Dal2022);
    // The whole model must come back equal, so nothing read from the old format is lost by the
    // current writer.
    EXPECT_EQ(*copia, l);
}

// Issue 99: in the old fixed format pictures 2 to 4 kept the blanks around their file names;
// only the first picture's name is taken as its line stands.
TEST_F(FileLayoutTest, Issue99_OnlyTheFirstPictureOfTheOldFormatKeepsTheBlanksOfItsName)
{
    QStringList righe = righeWin();
    // The exact strings find picture 1's and picture 2's name lines; picture 2's comes later.
    const qsizetype primo = righe.indexOf(u"logo.bmp"_s);
    const qsizetype secondo = righe.indexOf(u"  spazi.bmp  "_s);
    ASSERT_GT(primo, 0);
    ASSERT_GT(secondo, primo);
    // Blanks at both ends of the first picture's name, which are expected to stay.
    righe[primo] = u" logo.bmp  "_s;
    // Each picture is Inserire, NomeFile and four coordinates.
    for (int k = 1; k <= 2; ++k) {
        // Each picture after the first is six lines, so picture k + 2 has Inserire at secondo + 6k
        // - 1 and its name at secondo + 6k. For k = 1 these are secondo + 5 and secondo + 6.
        righe[secondo + 6 * k - 1] = u"1"_s;
        righe[secondo + 6 * k] = u"\tfoto"_s + QString::number(k + 2) + u".png "_s;
    }
    const QString file = percorso(u"Vecchio.Pdp"_s);
    writeBytes(file, bytesDi(righe));
    ASSERT_TRUE(ReadLayoutFile(file, *m_layout, false));
    const QStringList attesi{u" logo.bmp  "_s, u"spazi.bmp"_s, u"foto3.png"_s, u"foto4.png"_s};
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n + 1);
        EXPECT_TRUE(m_layout->Immagini[std::size_t(n)].Inserire);
        EXPECT_EQ(m_layout->Immagini[std::size_t(n)].NomeFile, attesi[n]);
    }
    // The coordinate lines after the name stay empty, so X1 is 0; the name did not take the place
    // of a coordinate.
    EXPECT_EQ(m_layout->Immagini[2].X1, 0) << "the coordinates follow the name";
    // No message is shown for these names.
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
}

TEST_F(FileLayoutTest, OldFormatEndingBeforeTheDescriptionsOptionDerivesIt)
{
    struct Caso {
        const char* nome;
        QString passoRighe;
        bool colonne;
        bool atteso;
    };
    const Caso casi[] = {
        {"short step", u"6"_s, false, true},
        {"step of 7", u"7"_s, false, true},
        {"long step", u"8"_s, false, false},
        {"detail in columns", u"6"_s, true, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QStringList righe = righeWin(false);
        // Index 5 is PassoRighe.
        righe[5] = c.passoRighe;
        // The fourth line from the end of the short file is read as DettaglioColonneOk.
        righe[righe.size() - 4] = c.colonne ? u"1"_s : QString();
        ASSERT_EQ(LeggiLayout(bytesDi(righe), *m_layout).formato, FormatoLayout::Win);
        // Expected true for steps 6 and 7, false for 8, and false when the detail is in columns.
        EXPECT_EQ(m_layout->DividiDescrizioniOk, c.atteso);
        EXPECT_EQ(m_layout->DettaglioColonneOk, c.colonne);
        // FotoPasso's line lies past the end, so it reads 0.
        EXPECT_EQ(m_layout->FotoPasso, 0.0);
    }
}

TEST_F(FileLayoutTest, TitlesOfEveryFormat)
{
    const QString corrente = percorso(u"Corrente.Pdp"_s);
    const QString vecchio = percorso(u"Vecchio.pdp"_s);
    writeBytes(corrente, bytesDi(righe2022()));
    writeBytes(vecchio, bytesDi(righeWin()));
    EXPECT_EQ(ReadLayoutTitle(corrente), u"Fattura con logo"_s);
    EXPECT_EQ(ReadLayoutTitle(vecchio), u"Fattura vecchia"_s);
    // A missing file gives an empty title.
    EXPECT_EQ(ReadLayoutTitle(percorso(u"Manca.Pdp"_s)), QString());

    LayoutPdp& l = *m_layout;
    // Set before a title-only read, to show that the tables stay untouched.
    l.ParTestata[0].Lung1 = 12;
    // true asks for the title alone.
    ASSERT_TRUE(ReadLayoutFile(vecchio, l, true));
    EXPECT_EQ(l.TitoloModulo, u"Fattura vecchia"_s);
    EXPECT_EQ(l.ParTestata[0].Lung1, 12.0) << "a title-only read leaves the tables alone";
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

TEST_F(FileLayoutTest, UnknownHeaderIsRefusedWithTheModelCleared)
{
    const QString file = percorso(u"Altro.Pdp"_s);
    QStringList righe = righe2022();
    // A header the reader does not know.
    righe[0] = u"File parametri documento per Ardo dal 01/01/2030"_s;
    writeBytes(file, bytesDi(righe));
    m_layout->TitoloModulo = u"prima"_s;
    // The read still returns true, though the file is refused.
    EXPECT_TRUE(ReadLayoutFile(file, *m_layout, false));
    // The model is cleared, so the title set before the read is gone.
    EXPECT_EQ(*m_layout, LayoutPdp{});
    // A single message, saying the parameter file is wrong.
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts()[0].contains(u"File parametri errato"_s));

    // Only a missing file makes ReadLayoutFile return false.
    EXPECT_FALSE(ReadLayoutFile(percorso(u"Manca.Pdp"_s), *m_layout, false));
}

TEST_F(FileLayoutTest, BadNumberReadsZeroAndIsReportedWithTheFileName)
{
    QStringList righe = righe2022();
    // Index 2 is AltezzaFoglio; the word is not a number.
    righe[2] = u"dodici"_s;  // AltezzaFoglio
    const QString file = percorso(u"Errato.Pdp"_s);
    writeBytes(file, bytesDi(righe));
    ASSERT_TRUE(ReadLayoutFile(file, *m_layout, false));
    EXPECT_EQ(m_layout->AltezzaFoglio, 0);
    // The next setting still reads, so one bad line does not shift the rest.
    EXPECT_EQ(m_layout->LarghezzaFoglio, 210);
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts()[0].contains(u"Dati numerici errati"_s));
    // The message names the file.
    EXPECT_TRUE(m_rec.texts()[0].contains(file));
}

TEST_F(FileLayoutTest, ItemsWithoutLengthsWriteCountZero)
{
    // The lines of a default layout.
    const QStringList righe = platform::splitCp1252Lines(ScriviLayout(*m_layout));
    // Header, 51 settings, the 180 cleared drawings (pen width 1), ten empty tables, the
    // pictures, 13 settings, one empty table, 3 settings, the codes, 5 settings.
    ASSERT_EQ(righe.size(), 1 + 51 + 1 + 180 * 10 + 10 + 4 * 8 + 13 + 1 + 3 + 6 * 7 + 5);
    // The drawing count sits at index 52, after the header and 51 settings; all 180 default
    // drawings have pen width 1 and are written. Then 1800 drawing lines (53-1852), ten count
    // lines (1853-1862), pictures at 1863, settings 52-64 at 1895, ParElettronico at 1908,
    // settings 65-67 at 1909, codes at 1912 and settings 68-72 at 1954, 1959 lines in all.
    EXPECT_EQ(righe[52], u"180"_s);
    // The ten empty tables are a single empty count line each.
    for (int i = 1853; i < 1863; ++i)
        EXPECT_TRUE(righe[i].isEmpty()) << i;
    // Picture 1's Inserire line; 1869 = 1863 + 6 is its CentraX line, written "1" because it is
    // set by default.
    EXPECT_EQ(righe[1863], QString()) << "picture 1 not inserted";
    EXPECT_EQ(righe[1869], u"1"_s) << "CentraX";
}

TEST_F(FileLayoutTest, Issue54_SavingKeepsTrailingItemsThatHoldOnlyABarcodeOrAPrefix)
{
    LayoutPdp& l = *m_layout;
    l.SoloIvaEsenteOk = false;  // else the taxes' items are copied to the VAT descriptions
    // ParTestata slot 3 is placed, so slot 7 after it, which holds only a prefix, must raise that
    // table's count to 7.
    l.ParTestata[2].Lung1 = 30;
    l.ParTestata[6].Prefisso = u"Rif."_s;
    l.ParTotali[5].Suffisso = u"EUR"_s;
    // The last slot, 240, holds only a barcode, so the count of ParCostanti must reach the table's
    // end.
    l.ParCostanti[239].hCodBar = 10;
    l.ParCostanti[239].xCodBar = 20;
    l.ParNomi[4].hCodBar = 6;
    // ParNomi slot 5 holds only a barcode, together with its text.
    l.TestiNomi[4] = u"[DT1]"_s;
    // ParElettronico slot 10 has only a position-2 length.
    l.ParElettronico[9].Lung2 = 15;

    const QString file = percorso(u"Codici.Pdp"_s);
    ASSERT_TRUE(WriteLayoutFile(file, l).ok);
    auto letto = std::make_unique<LayoutPdp>();
    ASSERT_TRUE(ReadLayoutFile(file, *letto, false));
    // The whole model survives the write and read.
    EXPECT_EQ(*letto, l);
    EXPECT_TRUE(ItemPresent(letto->ParCostanti[239]));
    EXPECT_EQ(letto->TestiNomi[4], u"[DT1]"_s);
    // Writing the model that was read gives the file's bytes again.
    EXPECT_EQ(readBytes(file), ScriviLayout(*letto));
}

TEST_F(FileLayoutTest, Issue54_CountsBeyondTheirTableAreClamped)
{
    // 34 names for 33 slots: the last is dropped and the tables after it stay in step.
    QStringList righe = righe2022();
    // The index of NomiDatiAgg's count line, just before the first name.
    const int nomi = int(righe.indexOf(u"Pagamento"_s)) - 1;
    righe[nomi] = u"34"_s;
    // Names 2-34 are inserted after "Pagamento", so the file lists 34 names for 33 slots.
    for (int i = 2; i <= 34; ++i)
        righe.insert(nomi + i, u"Nome %1"_s.arg(i));
    EsitoLayout e = LeggiLayout(bytesDi(righe), *m_layout);
    // The count beyond the table is flagged as bad data.
    EXPECT_TRUE(e.datiErrati);
    EXPECT_EQ(m_layout->NomiDatiAgg[32], u"Nome 33"_s);
    // The later table and the last setting are still read in their places, so the 34th name line
    // was consumed without taking a slot.
    EXPECT_EQ(m_layout->ParTestata[8].Prefisso, u"N."_s);
    EXPECT_EQ(m_layout->SdoppiaBarraOk, true);

    // A huge count runs to the end of the file and no further; a negative one reads none.
    righe = righe2022();
    // The ParElettronico count line is three lines before "Omaggio".
    const int elettronico = int(righe.indexOf(u"Omaggio"_s)) - 3;
    ASSERT_EQ(righe[elettronico], QString());
    // A huge count makes the reader take the rest of the file as that table's lines.
    righe[elettronico] = u"2000000000"_s;
    e = LeggiLayout(bytesDi(righe), *m_layout);
    EXPECT_TRUE(e.datiErrati);
    // The line that held "Omaggio" was taken by the table, so ScrittaSconto100 stays empty.
    EXPECT_EQ(m_layout->ScrittaSconto100, QString());

    // A negative count reads no item and is not flagged; the rest of the file reads as usual.
    righe[elettronico] = u"-4"_s;
    e = LeggiLayout(bytesDi(righe), *m_layout);
    EXPECT_FALSE(e.datiErrati);
    EXPECT_EQ(m_layout->ScrittaSconto100, u"Omaggio"_s);
}

TEST_F(FileLayoutTest, CutShortFilesReadWhatTheyHold)
{
    const QStringList righe = righe2022();
    // Every fifth cut, up to the whole file.
    for (qsizetype n = 0; n <= righe.size(); n += 5) {
        SCOPED_TRACE(n);
        const EsitoLayout e = LeggiLayout(bytesDi(righe.first(n)), *m_layout);
        // Only the empty cut lacks the header; any cut that keeps the header is read as Dal2022.
        EXPECT_EQ(e.formato, n == 0 ? FormatoLayout::Sconosciuto : FormatoLayout::Dal2022);
    }
    const QByteArray intero = bytesDi(righe);
    // Half the bytes plus 3 cuts the file inside a line; what comes before it, the title included,
    // must still read.
    const EsitoLayout e = LeggiLayout(intero.first(intero.size() / 2 + 3), *m_layout);
    EXPECT_EQ(e.formato, FormatoLayout::Dal2022);
    EXPECT_EQ(m_layout->TitoloModulo, u"Fattura con logo"_s);
}

TEST_F(FileLayoutTest, AnnotationStepOfZeroIsWrittenAsZeroWithTheAnnotationsInPlace)
{
    LayoutPdp& l = *m_layout;
    // A step of 0, with ParDettaglio slot 2 set, so that the writer's handling of a zero step can
    // be seen.
    l.PassoAnnotazioni = 0;
    l.ParDettaglio[1].Lung1 = 90;
    l.ParDettaglio[1].x1 = 25;
    l.ParDettaglio[1].y1 = 110;
    const QString file = percorso(u"Passo.Pdp"_s);
    ASSERT_TRUE(WriteLayoutFile(file, l).ok);
    const QStringList righe = platform::splitCp1252Lines(readBytes(file));
    // The step is written as 0, that is, as an empty line.
    EXPECT_EQ(righe[44], QString());
    // WriteLayoutFile changed the model: the step became 3, and slot 31 took slot 2's length 90
    // with y 0.
    EXPECT_EQ(l.PassoAnnotazioni, 3.0);
    EXPECT_EQ(l.ParDettaglio[30].Lung1, 90.0);
    EXPECT_EQ(l.ParDettaglio[30].y1, 0.0);

    auto letto = std::make_unique<LayoutPdp>();
    ASSERT_EQ(LeggiLayout(readBytes(file), *letto).formato, FormatoLayout::Dal2022);
    EXPECT_EQ(letto->PassoAnnotazioni, 3.0);
    // The read-back slot 31 equals the one the write produced.
    EXPECT_EQ(letto->ParDettaglio[30], l.ParDettaglio[30]);
}

TEST_F(FileLayoutTest, VatDescriptionsTakeTheirTaxesPlaceWhenNoneIsPlaced)
{
    struct Caso {
        const char* nome;
        bool soloEsente;
        bool descrizionePosta;
        bool copiate;
    };
    const Caso casi[] = {
        {"none placed", true, false, true},
        {"one placed", true, true, false},
        {"option off", false, false, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        auto l = std::make_unique<LayoutPdp>();
        l->SoloIvaEsenteOk = c.soloEsente;
        // Slots 3, 6, 9 and 12 are placed at position 1, at y 203, 206, 209 and 212.
        for (int n : {3, 6, 9, 12}) {
            l->ParTotali[std::size_t(n - 1)].Lung1 = 20;
            l->ParTotali[std::size_t(n - 1)].y1 = 200 + n;
        }
        if (c.descrizionePosta) {
            // Slot 32 is placed at position 2.
            l->ParTotali[31].Lung2 = 10;
            l->ParTotali[31].y2 = 5;
        }
        auto letto = std::make_unique<LayoutPdp>();
        ASSERT_EQ(LeggiLayout(ScriviLayout(*l), *letto).formato, FormatoLayout::Dal2022);
        // Slot 30 must take slot 3's item and slot 33 slot 12's only when SoloIvaEsenteOk is set
        // and slot 32 is not placed.
        EXPECT_EQ(letto->ParTotali[29] == l->ParTotali[2], c.copiate);
        EXPECT_EQ(letto->ParTotali[32] == l->ParTotali[11], c.copiate);
    }
}

TEST_F(FileLayoutTest, OldPrivacySentenceIsReplacedInTheFirstConstantOnly)
{
    const QString vecchia =
        u"I dati personali relativi al Cliente saranno trattati in base al D.Lgs. 196/2003 "
        u"esclusivamente per gli adempimenti amministrativi e fiscali"_s;
    LayoutPdp& l = *m_layout;
    // The old sentence inside other text.
    l.TestiCostanti[1] = u"Nota: "_s + vecchia + u" (art. 13)."_s;
    // The bare old sentence, without a closing full stop.
    l.TestiCostanti[4] = vecchia;
    auto letto = std::make_unique<LayoutPdp>();
    ASSERT_EQ(LeggiLayout(ScriviLayout(l), *letto).formato, FormatoLayout::Dal2022);
    // The whole constant is replaced by the new sentence, ending with a full stop; the text around
    // the old one is dropped.
    EXPECT_EQ(letto->TestiCostanti[1],
              u"I dati personali relativi al Cliente saranno trattati in base alle norme vigenti "
              u"esclusivamente per gli adempimenti amministrativi e fiscali."_s);
    // The bare sentence is left as it was.
    EXPECT_EQ(letto->TestiCostanti[4], vecchia);
}

TEST_F(FileLayoutTest, FilconadLookingDatumNamesAreWarnedAbout)
{
    struct Caso {
        int slot;
        QString nome;
        bool avviso;
    };
    // The same words warn in one slot and not in another, for example " codice pv " in slot 2 but
    // "Codice PV" in slot 10, so the check depends on both the slot and the name.
    const Caso casi[] = {
        {2, u" codice pv "_s, true}, {5, u"Tracciato GDO"_s, true}, {9, u"PuntoVendita"_s, true},
        {6, u"GDO"_s, false},        {10, u"Codice PV"_s, false},   {1, u"Pagamento"_s, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.slot);
        auto l = std::make_unique<LayoutPdp>();
        l->NomiDatiAgg[std::size_t(c.slot - 1)] = c.nome;
        const QString file = percorso(u"Nomi.Pdp"_s);
        writeBytes(file, ScriviLayout(*l));
        // Cleared so that only this read's messages are counted.
        m_rec.clear();
        ASSERT_TRUE(ReadLayoutFile(file, *l, false));
        EXPECT_EQ(m_rec.texts().size(), c.avviso ? 1 : 0);
        if (c.avviso) {
            EXPECT_TRUE(m_rec.texts()[0].contains(
                u"Controllare nei \"Dati Aggiuntivi\" della testata documento i campi relativi "
                u"al Filconad"_s));
        }
    }
}

TEST_F(FileLayoutTest, FullDiskSaveKeepsTheOldLayout)
{
    const QString file = percorso(u"Fattura.Pdp"_s);
    const QByteArray vecchio = bytesDi(righe2022());
    writeBytes(file, vecchio);
    // The child gets an rlim_t bound equal to the old file's size.
    const testsupport::ChildOutcome out = testsupport::runInChild(
        [&](QByteArray& report) {
            LayoutPdp& l = *m_layout;
            l.TitoloModulo = u"Nuovo"_s;
            // Giving every ParArticoli item a length makes the new file longer than the old one,
            // so it cannot be written in full.
            for (RecParDoc2& it : l.ParArticoli)
                it.Lung1 = 10;
            const bool ok = WriteLayoutFile(file, l).ok;
            // The child's messages reach the parent through report.
            report = m_rec.texts().join(u'\n').toUtf8();
            return ok ? 1 : 0;
        },
        rlim_t(vecchio.size()));
    ASSERT_TRUE(out.exited);
    EXPECT_EQ(out.exitCode, 0);
    // The failure must be told to the user.
    EXPECT_TRUE(out.report.contains("Nel salvataggio del modulo di stampa")) << out.report.data();
    // The old layout must still be whole after the failed save.
    EXPECT_EQ(readBytes(file), vecchio);
}

TEST_F(FileLayoutTest, KillDuringTheSaveKeepsTheOldLayout)
{
    const QString file = percorso(u"Fattura.Pdp"_s);
    const QByteArray vecchio = bytesDi(righe2022());
    writeBytes(file, vecchio);
    // n picks the file operation at which the Kill fault strikes, from 1 to 4.
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const testsupport::ChildOutcome out = testsupport::runInChild([&](QByteArray&) {
            m_layout->TitoloModulo = u"Nuovo"_s;
            platform::injectFileFault(n, platform::FileFault::Kill);
            return WriteLayoutFile(file, *m_layout).ok ? 1 : 0;
        });
        const QByteArray dopo = readBytes(file);
        // The child must end by SIGKILL, not by returning.
        EXPECT_EQ(out.signal, SIGKILL);
        // Wherever the save was stopped, the file still holds the old bytes.
        EXPECT_EQ(readBytes(file), vecchio);
    }
}

TEST_F(FileLayoutTest, ClearingPutsEveryDefaultBack)
{
    LayoutPdp& l = *m_layout;
    ASSERT_EQ(LeggiLayout(bytesDi(righe2022()), l).formato, FormatoLayout::Dal2022);
    // These values are changed away from defaults that are not zero.
    l.Disegni[7].Spessore = 0;
    l.FotoPasso = 1;
    l.Immagini[3].CentraY = false;
    ClearLayout(l);
    const auto vuoto = std::make_unique<LayoutPdp>();
    // ClearLayout must give the same model as a default-constructed one.
    EXPECT_EQ(l, *vuoto);
    EXPECT_EQ(l.XPiede, 1);
    EXPECT_EQ(l.YPiede, 279);
    EXPECT_EQ(l.PassoAnnotazioni, 3.0);
    EXPECT_EQ(l.FotoPasso, 16.0);
    EXPECT_TRUE(l.RiduciCaratteriOk);
    EXPECT_EQ(l.Disegni[7].Spessore, 1);
    EXPECT_TRUE(l.Immagini[3].CentraY);
}

// Each kind of line as the file holds it: a Boolean is a number above 0, an inverted one a
// number equal to 0, a text is trimmed of every character below 33 at both ends.
TEST_F(FileLayoutTest, Issue92_EachLineReadsAsItsKindSays)
{
    struct Caso {
        const char* nome;
        int riga;
        QString testo;
        bool errati;
        std::function<bool(const LayoutPdp&)> atteso;
    };
    // Each case replaces one line of the fixture, gives its expected error flag, and checks its
    // value.
    const Caso casi[] = {
        {"Boolean 2", 9, u"2"_s, false, [](const LayoutPdp& l) { return l.PiedeManualeOk; }},
        {"Boolean -1", 9, u"-1"_s, false, [](const LayoutPdp& l) { return !l.PiedeManualeOk; }},
        {"inverted 0", 41, u"0"_s, false, [](const LayoutPdp& l) { return l.RiduciCaratteriOk; }},
        {"inverted 2", 41, u"2"_s, false, [](const LayoutPdp& l) { return !l.RiduciCaratteriOk; }},
        {"inverted -1", 41, u"-1"_s, false,
         [](const LayoutPdp& l) { return !l.RiduciCaratteriOk; }},
        {"integer empty", 3, QString(), false,
         [](const LayoutPdp& l) { return l.LarghezzaFoglio == 0; }},
        {"integer bad", 3, u"21O"_s, true,
         [](const LayoutPdp& l) { return l.LarghezzaFoglio == 0; }},
        {"real with comma", 6, u"4,25"_s, false,
         [](const LayoutPdp& l) { return l.PassoRighe == 4.25; }},
        {"real bad", 6, u"quattro"_s, true, [](const LayoutPdp& l) { return l.PassoRighe == 0; }},
        {"text with controls", 12, u"\t\u0001 Peso netto \u0007\t"_s, false,
         [](const LayoutPdp& l) { return l.CampoAggDettaglio == u"Peso netto"_s; }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QStringList righe = righe2022();
        // The line at this index is the setting of the same number.
        righe[c.riga] = c.testo;
        const EsitoLayout e = LeggiLayout(bytesDi(righe), *m_layout);
        EXPECT_EQ(e.formato, FormatoLayout::Dal2022);
        EXPECT_EQ(e.datiErrati, c.errati);
        EXPECT_TRUE(c.atteso(*m_layout));
        // The last setting still reads, so a bad or odd line does not shift the lines after it.
        EXPECT_EQ(m_layout->SdoppiaBarraOk, true) << "the rest stays in step";
    }
}

// Every setting at its own line of the file, in both directions: the value set in the model
// is written at that line as its kind says, and that line alone reads back into it.
TEST_F(FileLayoutTest, Issue92_EverySettingHasItsOwnLine)
{
    struct Caso {
        int numero;
        int riga;
        QString testo;
        void (*imposta)(LayoutPdp&);
        bool (*letto)(const LayoutPdp&);
    };
    // clang-format off
    const Caso casi[] = {
        {1, 1, u"Bolla"_s, [](LayoutPdp& l) { l.TitoloModulo = u"Bolla"_s; }, [](const LayoutPdp& l) { return l.TitoloModulo == u"Bolla"_s; }},
        {2, 2, u"280"_s, [](LayoutPdp& l) { l.AltezzaFoglio = 280; }, [](const LayoutPdp& l) { return l.AltezzaFoglio == 280; }},
        {3, 3, u"200"_s, [](LayoutPdp& l) { l.LarghezzaFoglio = 200; }, [](const LayoutPdp& l) { return l.LarghezzaFoglio == 200; }},
        {4, 4, u"90"_s, [](LayoutPdp& l) { l.YInizioDettaglio = 90; }, [](const LayoutPdp& l) { return l.YInizioDettaglio == 90; }},
        {5, 5, u"240"_s, [](LayoutPdp& l) { l.YFineDettaglio = 240; }, [](const LayoutPdp& l) { return l.YFineDettaglio == 240; }},
        {6, 6, u"4,5"_s, [](LayoutPdp& l) { l.PassoRighe = 4.5; }, [](const LayoutPdp& l) { return l.PassoRighe == 4.5; }},
        {7, 7, u"3"_s, [](LayoutPdp& l) { l.SpazioIniziale = 3; }, [](const LayoutPdp& l) { return l.SpazioIniziale == 3; }},
        {8, 8, u"4"_s, [](LayoutPdp& l) { l.SpazioSinistro = 4; }, [](const LayoutPdp& l) { return l.SpazioSinistro == 4; }},
        {9, 9, u"1"_s, [](LayoutPdp& l) { l.PiedeManualeOk = true; }, [](const LayoutPdp& l) { return l.PiedeManualeOk == true; }},
        {10, 10, u"12"_s, [](LayoutPdp& l) { l.XPiede = 12; }, [](const LayoutPdp& l) { return l.XPiede == 12; }},
        {11, 11, u"270"_s, [](LayoutPdp& l) { l.YPiede = 270; }, [](const LayoutPdp& l) { return l.YPiede == 270; }},
        {12, 12, u"Colore"_s, [](LayoutPdp& l) { l.CampoAggDettaglio = u"Colore"_s; }, [](const LayoutPdp& l) { return l.CampoAggDettaglio == u"Colore"_s; }},
        {13, 13, u"1"_s, [](LayoutPdp& l) { l.StampaDoppiaVertOk = true; }, [](const LayoutPdp& l) { return l.StampaDoppiaVertOk == true; }},
        {14, 14, u"1"_s, [](LayoutPdp& l) { l.StretchDrawOk = true; }, [](const LayoutPdp& l) { return l.StretchDrawOk == true; }},
        {15, 15, u"1"_s, [](LayoutPdp& l) { l.StampaDoppiaOrizOk = true; }, [](const LayoutPdp& l) { return l.StampaDoppiaOrizOk == true; }},
        {16, 16, u"1"_s, [](LayoutPdp& l) { l.StampaSerieOk = true; }, [](const LayoutPdp& l) { return l.StampaSerieOk == true; }},
        {17, 17, u"1"_s, [](LayoutPdp& l) { l.ImportiIvaCompresaOk = true; }, [](const LayoutPdp& l) { return l.ImportiIvaCompresaOk == true; }},
        {18, 18, u"1"_s, [](LayoutPdp& l) { l.FotoOk = true; }, [](const LayoutPdp& l) { return l.FotoOk == true; }},
        {19, 19, u"11"_s, [](LayoutPdp& l) { l.FotoX1 = 11; }, [](const LayoutPdp& l) { return l.FotoX1 == 11; }},
        {20, 20, u"31"_s, [](LayoutPdp& l) { l.FotoX2 = 31; }, [](const LayoutPdp& l) { return l.FotoX2 == 31; }},
        {21, 21, u"2"_s, [](LayoutPdp& l) { l.FotoSpazioSopra = 2; }, [](const LayoutPdp& l) { return l.FotoSpazioSopra == 2; }},
        {22, 22, u"14"_s, [](LayoutPdp& l) { l.FotoAltezza = 14; }, [](const LayoutPdp& l) { return l.FotoAltezza == 14; }},
        {23, 23, u"1"_s, [](LayoutPdp& l) { l.CodiceSenzaLottoOk = true; }, [](const LayoutPdp& l) { return l.CodiceSenzaLottoOk == true; }},
        {24, 24, u"1"_s, [](LayoutPdp& l) { l.RigaSepOk = true; }, [](const LayoutPdp& l) { return l.RigaSepOk == true; }},
        {25, 25, u"10,5"_s, [](LayoutPdp& l) { l.RigaSepX1 = 10.5; }, [](const LayoutPdp& l) { return l.RigaSepX1 == 10.5; }},
        {26, 26, u"190,25"_s, [](LayoutPdp& l) { l.RigaSepX2 = 190.25; }, [](const LayoutPdp& l) { return l.RigaSepX2 == 190.25; }},
        {27, 27, u"0,75"_s, [](LayoutPdp& l) { l.RigaSepSpazio = 0.75; }, [](const LayoutPdp& l) { return l.RigaSepSpazio == 0.75; }},
        {28, 28, u"8421504"_s, [](LayoutPdp& l) { l.RigaSepColore = 8421504; }, [](const LayoutPdp& l) { return l.RigaSepColore == 8421504; }},
        {29, 29, u"-2"_s, [](LayoutPdp& l) { l.VariazioneCarStampa = -2; }, [](const LayoutPdp& l) { return l.VariazioneCarStampa == -2; }},
        {30, 30, u"2"_s, [](LayoutPdp& l) { l.TipoCategorie = 2; }, [](const LayoutPdp& l) { return l.TipoCategorie == 2; }},
        {31, 31, u"1"_s, [](LayoutPdp& l) { l.StampaAnnoOk = true; }, [](const LayoutPdp& l) { return l.StampaAnnoOk == true; }},
        {32, 32, u"1"_s, [](LayoutPdp& l) { l.StampaPrefissoNumOk = true; }, [](const LayoutPdp& l) { return l.StampaPrefissoNumOk == true; }},
        {33, 33, u"6"_s, [](LayoutPdp& l) { l.CifreMinNumDoc = 6; }, [](const LayoutPdp& l) { return l.CifreMinNumDoc == 6; }},
        {34, 34, u"1"_s, [](LayoutPdp& l) { l.CodBarRigaOk = true; }, [](const LayoutPdp& l) { return l.CodBarRigaOk == true; }},
        {35, 35, u"1"_s, [](LayoutPdp& l) { l.CodBarRigaCifreOk = true; }, [](const LayoutPdp& l) { return l.CodBarRigaCifreOk == true; }},
        {36, 36, u"120,5"_s, [](LayoutPdp& l) { l.CodBarRigaX = 120.5; }, [](const LayoutPdp& l) { return l.CodBarRigaX == 120.5; }},
        {37, 37, u"1,5"_s, [](LayoutPdp& l) { l.CodBarRigaSopra = 1.5; }, [](const LayoutPdp& l) { return l.CodBarRigaSopra == 1.5; }},
        {38, 38, u"6,5"_s, [](LayoutPdp& l) { l.CodBarRigaAltezza = 6.5; }, [](const LayoutPdp& l) { return l.CodBarRigaAltezza == 6.5; }},
        {39, 39, u"0,25"_s, [](LayoutPdp& l) { l.CodBarRigaModulo = 0.25; }, [](const LayoutPdp& l) { return l.CodBarRigaModulo == 0.25; }},
        {40, 40, u"15"_s, [](LayoutPdp& l) { l.RiduzioneModuloPerc = 15; }, [](const LayoutPdp& l) { return l.RiduzioneModuloPerc == 15; }},
        {41, 41, u"1"_s, [](LayoutPdp& l) { l.RiduciCaratteriOk = false; }, [](const LayoutPdp& l) { return l.RiduciCaratteriOk == false; }},
        {42, 42, u"0,33"_s, [](LayoutPdp& l) { l.ModuloCodBarDefault = 0.33; }, [](const LayoutPdp& l) { return l.ModuloCodBarDefault == 0.33; }},
        {43, 43, u"13"_s, [](LayoutPdp& l) { l.LungMaxCodBar = 13; }, [](const LayoutPdp& l) { return l.LungMaxCodBar == 13; }},
        {44, 44, u"2,5"_s, [](LayoutPdp& l) { l.PassoAnnotazioni = 2.5; }, [](const LayoutPdp& l) { return l.PassoAnnotazioni == 2.5; }},
        {45, 45, u"1"_s, [](LayoutPdp& l) { l.PassoAnnotazioniOk = true; }, [](const LayoutPdp& l) { return l.PassoAnnotazioniOk == true; }},
        {46, 46, u"1"_s, [](LayoutPdp& l) { l.DettaglioColonneOk = true; }, [](const LayoutPdp& l) { return l.DettaglioColonneOk == true; }},
        {47, 47, u"3"_s, [](LayoutPdp& l) { l.NumColonne = 3; }, [](const LayoutPdp& l) { return l.NumColonne == 3; }},
        {48, 48, u"62,5"_s, [](LayoutPdp& l) { l.LarghezzaColonna = 62.5; }, [](const LayoutPdp& l) { return l.LarghezzaColonna == 62.5; }},
        {49, 49, u"1"_s, [](LayoutPdp& l) { l.SoloIvaEsenteOk = false; }, [](const LayoutPdp& l) { return l.SoloIvaEsenteOk == false; }},
        {50, 50, u"1"_s, [](LayoutPdp& l) { l.DividiDescrizioniOk = false; }, [](const LayoutPdp& l) { return l.DividiDescrizioniOk == false; }},
        {51, 51, u"1"_s, [](LayoutPdp& l) { l.EliminaPiedeOk = true; }, [](const LayoutPdp& l) { return l.EliminaPiedeOk == true; }},
        {52, 1895, u"1"_s, [](LayoutPdp& l) { l.RigaSepImportiOk = true; }, [](const LayoutPdp& l) { return l.RigaSepImportiOk == true; }},
        {53, 1896, u"240"_s, [](LayoutPdp& l) { l.RigaCostSplitPayment = 240; }, [](const LayoutPdp& l) { return l.RigaCostSplitPayment == 240; }},
        {54, 1897, u"1"_s, [](LayoutPdp& l) { l.RigaSepDopoOk = true; }, [](const LayoutPdp& l) { return l.RigaSepDopoOk == true; }},
        {55, 1898, u"1"_s, [](LayoutPdp& l) { l.FotoPassoDiversoOk = true; }, [](const LayoutPdp& l) { return l.FotoPassoDiversoOk == true; }},
        {56, 1899, u"12,5"_s, [](LayoutPdp& l) { l.FotoPasso = 12.5; }, [](const LayoutPdp& l) { return l.FotoPasso == 12.5; }},
        {57, 1900, u"1"_s, [](LayoutPdp& l) { l.PaginaFinaleOk = true; }, [](const LayoutPdp& l) { return l.PaginaFinaleOk == true; }},
        {58, 1901, u"15132390"_s, [](LayoutPdp& l) { l.ColoreRigheScure = 15132390; }, [](const LayoutPdp& l) { return l.ColoreRigheScure == 15132390; }},
        {59, 1902, u"8,5"_s, [](LayoutPdp& l) { l.RigheScureX1 = 8.5; }, [](const LayoutPdp& l) { return l.RigheScureX1 == 8.5; }},
        {60, 1903, u"201,5"_s, [](LayoutPdp& l) { l.RigheScureX2 = 201.5; }, [](const LayoutPdp& l) { return l.RigheScureX2 == 201.5; }},
        {61, 1904, u"1"_s, [](LayoutPdp& l) { l.RigheChiareScureOk = true; }, [](const LayoutPdp& l) { return l.RigheChiareScureOk == true; }},
        {62, 1905, u"1"_s, [](LayoutPdp& l) { l.RigaSepVuoteOk = true; }, [](const LayoutPdp& l) { return l.RigaSepVuoteOk == true; }},
        {63, 1906, u"1"_s, [](LayoutPdp& l) { l.VariazioneCarPdf = 1; }, [](const LayoutPdp& l) { return l.VariazioneCarPdf == 1; }},
        {64, 1907, u"33"_s, [](LayoutPdp& l) { l.DatoAggCambio = 33; }, [](const LayoutPdp& l) { return l.DatoAggCambio == 33; }},
        {65, 1909, u"3"_s, [](LayoutPdp& l) { l.FonteImmagine3 = 3; }, [](const LayoutPdp& l) { return l.FonteImmagine3 == 3; }},
        {66, 1910, u"ABX"_s, [](LayoutPdp& l) { l.RigheDaStampare = u"ABX"_s; }, [](const LayoutPdp& l) { return l.RigheDaStampare == u"ABX"_s; }},
        {67, 1911, u"Omaggio"_s, [](LayoutPdp& l) { l.ScrittaSconto100 = u"Omaggio"_s; }, [](const LayoutPdp& l) { return l.ScrittaSconto100 == u"Omaggio"_s; }},
        {68, 1954, u"1"_s, [](LayoutPdp& l) { l.PercorsoCompletoOk = true; }, [](const LayoutPdp& l) { return l.PercorsoCompletoOk == true; }},
        {69, 1955, u"1"_s, [](LayoutPdp& l) { l.Orientamento = 1; }, [](const LayoutPdp& l) { return l.Orientamento == 1; }},
        {70, 1956, u"2"_s, [](LayoutPdp& l) { l.FonteImmagine4 = 2; }, [](const LayoutPdp& l) { return l.FonteImmagine4 == 2; }},
        {71, 1957, u"1"_s, [](LayoutPdp& l) { l.UsaFoto2Ok = true; }, [](const LayoutPdp& l) { return l.UsaFoto2Ok == true; }},
        {72, 1958, u"1"_s, [](LayoutPdp& l) { l.SdoppiaBarraOk = true; }, [](const LayoutPdp& l) { return l.SdoppiaBarraOk == true; }},
    };
    // clang-format on
    const QStringList vuoto = platform::splitCp1252Lines(ScriviLayout(LayoutPdp{}));
    // A default layout is 1959 lines. Settings 52-64 sit at 1895-1907, 1908 is the ParElettronico
    // count, settings 65-67 sit at 1909-1911 and settings 68-72 at 1954-1958. The inverted flags
    // 41, 49 and 50 are written "1" when set false.
    ASSERT_EQ(vuoto.size(), 1959);
    ASSERT_EQ(std::size(casi), 72u);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.numero);
        auto l = std::make_unique<LayoutPdp>();
        c.imposta(*l);
        QStringList atteso = vuoto;
        // Only the setting's own line differs from the default layout.
        atteso[c.riga] = c.testo;
        EXPECT_EQ(platform::splitCp1252Lines(ScriviLayout(*l)), atteso);
        auto letto = std::make_unique<LayoutPdp>();
        const EsitoLayout e = LeggiLayout(bytesDi(atteso), *letto);
        EXPECT_FALSE(e.datiErrati);
        EXPECT_TRUE(c.letto(*letto));
        // Reading that line back must rebuild the whole model, not just the one value.
        EXPECT_EQ(*letto, *l);
    }
}

// Every field of the four pictures and of the six code blocks at its own line, both ways.
TEST_F(FileLayoutTest, Issue92_EveryPictureAndCodeFieldHasItsOwnLine)
{
    struct Campo {
        const char* nome;
        int indice;
        QString testo;
        void (*imposta)(LayoutPdp&, std::size_t);
    };
    const Campo immagine[] = {
        {"Inserire", 0, u"1"_s, [](LayoutPdp& l, std::size_t k) { l.Immagini[k].Inserire = true; }},
        {"NomeFile", 1, u"firma.png"_s,
         [](LayoutPdp& l, std::size_t k) { l.Immagini[k].NomeFile = u"firma.png"_s; }},
        {"X1", 2, u"15"_s, [](LayoutPdp& l, std::size_t k) { l.Immagini[k].X1 = 15; }},
        {"X2", 3, u"-1"_s, [](LayoutPdp& l, std::size_t k) { l.Immagini[k].X2 = -1; }},
        {"Y1", 4, u"25"_s, [](LayoutPdp& l, std::size_t k) { l.Immagini[k].Y1 = 25; }},
        {"Y2", 5, u"60"_s, [](LayoutPdp& l, std::size_t k) { l.Immagini[k].Y2 = 60; }},
        {"CentraX", 6, QString(),
         [](LayoutPdp& l, std::size_t k) { l.Immagini[k].CentraX = false; }},
        {"CentraY", 7, QString(),
         [](LayoutPdp& l, std::size_t k) { l.Immagini[k].CentraY = false; }},
    };
    const Campo codice[] = {
        {"Inserire", 0, u"1"_s, [](LayoutPdp& l, std::size_t k) { l.Codici[k].Inserire = true; }},
        {"X", 1, u"150,5"_s, [](LayoutPdp& l, std::size_t k) { l.Codici[k].X = 150.5; }},
        {"Y", 2, u"20"_s, [](LayoutPdp& l, std::size_t k) { l.Codici[k].Y = 20; }},
        {"L", 3, u"30"_s, [](LayoutPdp& l, std::size_t k) { l.Codici[k].L = 30; }},
        {"H", 4, u"25,25"_s, [](LayoutPdp& l, std::size_t k) { l.Codici[k].H = 25.25; }},
        {"TipoCodice", 5, u"3"_s, [](LayoutPdp& l, std::size_t k) { l.Codici[k].TipoCodice = 3; }},
        {"Testo", 6, u"[TS9]<i>[TT15]<i>"_s,
         [](LayoutPdp& l, std::size_t k) { l.Codici[k].Testo = u"[TS9]<i>[TT15]<i>"_s; }},
    };
    const QStringList vuoto = platform::splitCp1252Lines(ScriviLayout(LayoutPdp{}));
    // Sets one field of one picture or code block and expects only that one line to change, both
    // when writing and when reading.
    const auto prova = [&](const Campo& c, std::size_t k, int riga) {
        SCOPED_TRACE(std::string(c.nome) + " " + std::to_string(k + 1));
        auto l = std::make_unique<LayoutPdp>();
        c.imposta(*l, k);
        QStringList atteso = vuoto;
        atteso[riga] = c.testo;
        EXPECT_EQ(platform::splitCp1252Lines(ScriviLayout(*l)), atteso);
        auto letto = std::make_unique<LayoutPdp>();
        EXPECT_FALSE(LeggiLayout(bytesDi(atteso), *letto).datiErrati);
        EXPECT_EQ(*letto, *l);
    };
    // Picture k's field i is at 1863 + 8k + i; for picture 2's CentraX that is 1863 + 8 + 6 =
    // 1877.
    for (std::size_t k = 0; k < std::size_t(NumImmagini); ++k) {
        for (const Campo& c : immagine)
            prova(c, k, 1863 + int(k) * 8 + c.indice);
    }
    // Code block k's field i is at 1912 + 7k + i; for block 3's Testo that is 1912 + 14 + 6 =
    // 1932.
    for (std::size_t k = 0; k < std::size_t(NumCodici); ++k) {
        for (const Campo& c : codice)
            prova(c, k, 1912 + int(k) * 7 + c.indice);
    }
}

// The old privacy sentence is looked for in every constant up to the last; the title of a
// layout under the 2016 header is its second line, as under the current one.
TEST_F(FileLayoutTest, Issue92_ThePrivacySentenceOfTheLastConstantAndThe2016Title)
{
    const QString vecchia =
        u"I dati personali relativi al Cliente saranno trattati in base al D.Lgs. 196/2003 "
        u"esclusivamente per gli adempimenti amministrativi e fiscali"_s;
    // The first slot, a middle slot and the last slot of the constants.
    for (const std::size_t slot : {std::size_t(0), std::size_t(90), std::size_t(239)}) {
        SCOPED_TRACE(slot);
        auto l = std::make_unique<LayoutPdp>();
        l->TestiCostanti[slot] = vecchia + u"."_s;
        // The bytes are made before the read starts, so reading into the same layout is fine.
        ASSERT_EQ(LeggiLayout(ScriviLayout(*l), *l).formato, FormatoLayout::Dal2022);
        EXPECT_TRUE(l->TestiCostanti[slot].contains(u"in base alle norme vigenti"_s));
    }

    QStringList righe = righe2022();
    righe[0] = u"File parametri documento per Ardo dal 27/10/2016"_s;
    // The 2016 title with blanks around it, at index 1.
    righe[1] = u"  Ordine 2016\t"_s;
    const QString file = percorso(u"Vecchio2016.Pdp"_s);
    writeBytes(file, bytesDi(righe));
    // The name is asked for in other letter case, and the title is still expected, trimmed, with
    // no message.
    EXPECT_EQ(ReadLayoutTitle(percorso(u"VECCHIO2016.pdp"_s)), u"Ordine 2016"_s);
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

// A text is written trimmed and without characters below 32, so that it reads back the same.
TEST_F(FileLayoutTest, Issue92_TextsAreWrittenWithoutControlCharacters)
{
    LayoutPdp& l = *m_layout;
    // A control character inside and a tab at the end.
    l.TitoloModulo = u" Fattura\u0001 estera\t"_s;
    // A CRLF inside the text, which would otherwise split it over two lines.
    l.CampoAggDettaglio = u"Peso\r\nnetto"_s;
    const QStringList righe = platform::splitCp1252Lines(ScriviLayout(l));
    // Trimmed, with the control character removed.
    EXPECT_EQ(righe[1], u"Fattura estera"_s);
    // The CR and LF are removed, joining the two words.
    EXPECT_EQ(righe[12], u"Pesonetto"_s);
    auto letto = std::make_unique<LayoutPdp>();
    ASSERT_EQ(LeggiLayout(ScriviLayout(l), *letto).formato, FormatoLayout::Dal2022);
    // What is written reads back and writes out the same, so the cleaned text is stable.
    EXPECT_EQ(ScriviLayout(*letto), ScriviLayout(l));
}

// In the current format the step is fixed before the detail table is read: the copy is made
// from a cleared slot 2, and the detail slot 31 the file holds is what the layout keeps.
TEST_F(FileLayoutTest, Issue92_AStepOfZeroInTheCurrentFormatKeepsTheFilesAnnotationSlot)
{
    auto l = std::make_unique<LayoutPdp>();
    l->ParDettaglio[1].Lung1 = 90;
    l->ParDettaglio[1].x1 = 25;
    QStringList righe = platform::splitCp1252Lines(ScriviLayout(*l));
    ASSERT_EQ(righe[44], u"3"_s);
    // An empty step line reads as 0.
    righe[44] = QString();
    auto letto = std::make_unique<LayoutPdp>();
    ASSERT_EQ(LeggiLayout(bytesDi(righe), *letto).formato, FormatoLayout::Dal2022);
    EXPECT_EQ(letto->PassoAnnotazioni, 3.0);
    // Slot 31 keeps what the file holds, cleared here, not a copy of slot 2.
    EXPECT_EQ(letto->ParDettaglio[30], RecParDoc2{});
    // Slot 2 is read as usual.
    EXPECT_EQ(letto->ParDettaglio[1], l->ParDettaglio[1]);
}

// A real is written with a decimal comma, no thousands separator and at most 8 decimals.
TEST_F(FileLayoutTest, Issue92_RealsAreWrittenWithAtMostEightDecimals)
{
    // 1/3 gives eight decimals, 0.123456789 rounds up in the eighth, 1234567.125 has no thousands
    // separator, -2.5 keeps its sign, and 0 is written as an empty line.
    const struct {
        double valore;
        QString riga;
    } casi[] = {{1.0 / 3, u"0,33333333"_s},
                {0.123456789, u"0,12345679"_s},
                {1234567.125, u"1234567,125"_s},
                {-2.5, u"-2,5"_s},
                {0, QString()}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.valore);
        auto l = std::make_unique<LayoutPdp>();
        l->PassoRighe = c.valore;
        // Index 6 is PassoRighe.
        EXPECT_EQ(platform::splitCp1252Lines(ScriviLayout(*l))[6], c.riga);
    }
}

// A flag line outside 1..7 reads no further line of the item; in the "Nomi" table an item
// with a flag of 0 or less has no text, so that the next line is the next slot's flag.
TEST_F(FileLayoutTest, Issue92_ItemFlagsOutsideTheirRangeReadNoFurtherLine)
{
    struct Caso {
        const char* nome;
        QString flag;
    };
    for (const Caso& c : {Caso{"empty", QString()}, Caso{"zero", u"0"_s}, Caso{"eight", u"8"_s},
                          Caso{"negative", u"-3"_s}}) {
        SCOPED_TRACE(c.nome);
        QStringList righe = righe2022();
        // "Lotto: [DT1]" is ParNomi slot 1's text, 11 lines after that table's count.
        // ParDettaglio's two slots (10 + 8 lines) and its count take the 19 lines before that, so
        // its count sits 30 lines before the text.
        const int dettaglio = int(righe.indexOf(u"Lotto: [DT1]"_s)) - 11 - 19;
        ASSERT_EQ(righe[dettaglio], u"2"_s);
        // The count goes from 2 to 4, and two bad flag lines are inserted as slots 1 and 2, moving
        // the original slots to 3 and 4.
        righe[dettaglio] = u"4"_s;
        righe.insert(dettaglio + 1, c.flag);
        righe.insert(dettaglio + 2, c.flag);
        const int nomi = int(righe.indexOf(u"Lotto: [DT1]"_s)) - 11;
        ASSERT_EQ(righe[nomi], u"1"_s);
        // ParNomi's count goes from 1 to 2, with a bad flag as slot 1.
        righe[nomi] = u"2"_s;
        righe.insert(nomi + 1, c.flag);
        // A flag above 0 makes the item count: its text line follows.
        const bool conta = c.flag.toInt() > 0;
        // Of the flags tried here, only "8" is above 0, so only that case has a text line.
        if (conta)
            righe.insert(nomi + 2, u"Senza posizioni"_s);
        const EsitoLayout e = LeggiLayout(bytesDi(righe), *m_layout);
        const LayoutPdp& l = *m_layout;
        EXPECT_FALSE(e.datiErrati);
        // The slots with bad flags come back empty, and the moved slots keep their values.
        EXPECT_EQ(l.ParDettaglio[0], RecParDoc2{});
        EXPECT_EQ(l.ParDettaglio[1], RecParDoc2{});
        EXPECT_EQ(l.ParDettaglio[2].Lung1, 25.0);
        EXPECT_EQ(l.ParDettaglio[3].hCodBar, 8.0);
        EXPECT_EQ(l.ParNomi[0], RecParDoc2{});
        EXPECT_EQ(l.TestiNomi[0], conta ? u"Senza posizioni"_s : QString());
        EXPECT_EQ(l.ParNomi[1].Lung1, 60.0);
        EXPECT_EQ(l.TestiNomi[1], u"Lotto: [DT1]"_s);
        EXPECT_EQ(l.TestiCostanti[0], u"Grazie per la preferenza \u2013 qualità, perché"_s);
        // The last setting still reads, so every inserted line was taken by exactly one slot.
        EXPECT_EQ(l.SdoppiaBarraOk, true);
    }
}

// The drawings are written up to the last one with a kind or a pen width; one without either
// before it is an empty flag line and reads back cleared (pen width 1).
TEST_F(FileLayoutTest, Issue92_DrawingsAreCountedUpToTheLastWithAKindOrAPen)
{
    LayoutPdp& l = *m_layout;
    // No drawing has a kind or a pen width.
    for (RecDisegnoPdp& d : l.Disegni)
        d.Spessore = 0;
    QStringList righe = platform::splitCp1252Lines(ScriviLayout(l));
    // A count of 0 is written as an empty line.
    EXPECT_EQ(righe[52], QString()) << "no drawing: count 0";
    EXPECT_EQ(righe[53], QString()) << "ParDatiAgg's count follows";

    // Drawing 3 gets a kind, so the count becomes 3.
    l.Disegni[2].TipoDis = 4;
    l.Disegni[2].X2 = 30;
    l.NoteDisegni[2] = u"Ovale"_s;
    righe = platform::splitCp1252Lines(ScriviLayout(l));
    // Drawings 1 and 2 are one empty flag line each; drawing 3 is a flag "1" and nine lines, with
    // X2 30 and the note last.
    const QStringList attese{u"3"_s,    QString(), QString(), u"1"_s,  u"4"_s,
                             QString(), QString(), QString(), u"30"_s, QString(),
                             QString(), QString(), u"Ovale"_s};
    EXPECT_EQ(righe.mid(52, attese.size()), attese);
    auto letto = std::make_unique<LayoutPdp>();
    ASSERT_EQ(LeggiLayout(ScriviLayout(l), *letto).formato, FormatoLayout::Dal2022);
    // Drawing 1 comes back cleared, with pen width 1, though the model had 0.
    EXPECT_EQ(letto->Disegni[0], RecDisegnoPdp{});
    EXPECT_EQ(letto->Disegni[2], l.Disegni[2]);
    EXPECT_EQ(letto->NoteDisegni[2], u"Ovale"_s);
    // Drawing 4 lies past the written count and comes back cleared.
    EXPECT_EQ(letto->Disegni[3], RecDisegnoPdp{});
}

// In the older format an empty note of a drawn line says which way it runs.
TEST_F(FileLayoutTest, Issue92_OldFormatNamesTheWayOfAnUnnamedLine)
{
    struct Caso {
        const char* nome;
        QStringList disegno;  // TipoDis, ColLinea, Spessore, X1, X2, Y1, Y2
        QString nota;
        QString attesa;
    };
    // A note is expected only for a drawn line with pen width, both ends away from 0, and equal x
    // or equal y; a point counts as vertical, and a given note is kept.
    const Caso casi[] = {
        {"vertical", {u"2"_s, {}, u"1"_s, u"10"_s, u"10"_s, u"50"_s, u"90"_s}, {}, u"Verticale"_s},
        {"horizontal",
         {u"2"_s, {}, u"1"_s, u"10"_s, u"90"_s, u"50"_s, u"50"_s},
         {},
         u"Orizzontale"_s},
        {"a point", {u"2"_s, {}, u"1"_s, u"10"_s, u"10"_s, u"50"_s, u"50"_s}, {}, u"Verticale"_s},
        {"slanted", {u"2"_s, {}, u"1"_s, u"10"_s, u"90"_s, u"50"_s, u"60"_s}, {}, QString()},
        {"no pen", {u"2"_s, {}, {}, u"10"_s, u"10"_s, u"50"_s, u"90"_s}, {}, QString()},
        {"at x 0", {u"2"_s, {}, u"1"_s, {}, {}, u"50"_s, u"90"_s}, {}, QString()},
        {"at y 0", {u"2"_s, {}, u"1"_s, u"10"_s, u"90"_s, {}, {}}, {}, QString()},
        {"named", {u"2"_s, {}, u"1"_s, u"10"_s, u"10"_s, u"50"_s, u"90"_s}, u"Bordo"_s, u"Bordo"_s},
    };
    // 8 lines of header and numbers, 33 groups × 4 items × 14 lines, and 90 groups × (2 items × 14
    // + 1): 8 + 1848 + 2610 = 4466.
    constexpr int kDisegno1 = 8 + 33 * 4 * 14 + 90 * 29;
    // The drawings, picture 1, the three following lines, the 33 names, the 180 colours, one line,
    // pictures 2-4 and four more lines come before the notes.
    constexpr int kNota1 = kDisegno1 + 180 * 7 + 1 + 6 + 3 + 33 + 180 + 1 + 18 + 4;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QStringList righe = righeWin();
        // These checks tie the computed positions to the fixture: drawing 1's kind, colour and
        // pen, and the title 180 lines after the first note.
        ASSERT_EQ(righe.mid(kDisegno1, 3), (QStringList{u"2"_s, QString(), u"1"_s}));
        ASSERT_EQ(righe[kNota1 + 180], u"Fattura vecchia"_s);
        // Drawing 1 is replaced by the case's seven fields.
        for (int i = 0; i < 7; ++i)
            righe[kDisegno1 + i] = c.disegno[i];
        righe[kNota1] = c.nota;
        ASSERT_EQ(LeggiLayout(bytesDi(righe), *m_layout).formato, FormatoLayout::Win);
        EXPECT_EQ(m_layout->NoteDisegni[0], c.attesa);
    }
}

TEST(LayoutItem, ActiveAndPresent)
{
    struct Caso {
        const char* nome;
        RecParDoc2 item;
        bool attivo;
        bool presente;
    };
    RecParDoc2 pos1;
    pos1.Lung1 = 10;
    RecParDoc2 pos2;
    pos2.Lung2 = 10;
    RecParDoc2 spento = pos1;
    spento.DisParamOk = true;
    RecParDoc2 codice;
    codice.hCodBar = 5;
    RecParDoc2 codiceSpento = codice;
    codiceSpento.DisCodBarOk = true;
    RecParDoc2 negativo;
    negativo.Lung1 = -3;
    // Active needs a positive length at position 1 or 2 and the item not switched off. Present
    // also counts a barcode that is not switched off. A negative length counts as neither.
    const Caso casi[] = {
        {"empty", RecParDoc2{}, false, false},      {"position 1", pos1, true, true},
        {"position 2", pos2, true, true},           {"switched off", spento, false, false},
        {"barcode only", codice, false, true},      {"barcode off", codiceSpento, false, false},
        {"negative width", negativo, false, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(ItemActive(c.item), c.attivo);
        EXPECT_EQ(ItemPresent(c.item), c.presente);
    }
    std::array<RecParDoc2, 3> tabella{codice, RecParDoc2{}, codiceSpento};
    // A barcode-only item, an empty one and a barcode that is switched off: none of them is
    // active.
    EXPECT_FALSE(AnyActive(tabella));
    tabella[2] = pos2;
    EXPECT_TRUE(AnyActive(tabella));
    // SlotItem counts slots from 1, so slot 3 is index 2.
    EXPECT_EQ(SlotItem(tabella, 3), &tabella[2]);
    // Slot 0 and slot 4 lie outside the three-slot table and give null.
    EXPECT_EQ(SlotItem(tabella, 0), nullptr);
    EXPECT_EQ(SlotItem(tabella, 4), nullptr);
}

}  // namespace

// Issue 69: a 150 MB layout of short lines, or one 100 MB line, ran out of memory. A file
// past the size bound or with a line past the longest value is refused, with its name,
// before it is split into lines; one just inside the bounds still reads.
TEST_F(FileLayoutTest, Issue69_AHugeLayoutOrAHugeLineIsRefusedWithAMessage)
{
    const QByteArray valido = bytesDi(righe2022());
    QStringList lunga = righe2022();
    // A title one character past LungMaxRigaLayout, next to one exactly at the bound.
    lunga[1] = QString(LungMaxRigaLayout + 1, u'x');  // the title
    QStringList alLimite = righe2022();
    alLimite[1] = QString(LungMaxRigaLayout, u'x');
    QByteArray enorme = valido;
    // The file grows in blocks of 65536 newlines until it is past DimensioneMaxLayout.
    while (enorme.size() <= DimensioneMaxLayout)
        enorme += QByteArray(1 << 16, '\n');
    struct Caso {
        const char* nome;
        QByteArray byte;
        bool rifiutato;
    };
    for (const Caso& c :
         {Caso{"riga troppo lunga", bytesDi(lunga), true}, Caso{"file troppo grande", enorme, true},
          Caso{"riga al limite", bytesDi(alLimite), false}}) {
        SCOPED_TRACE(c.nome);
        m_rec.clear();
        // Clearing the last error lets this case's message show even when the previous case showed
        // the same one.
        base::statoMessaggi().UltimoErrore.clear();
        const EsitoLayout e = LeggiLayout(c.byte, *m_layout);
        EXPECT_EQ(e.troppoGrande, c.rifiutato);
        // A refused file is reported as Sconosciuto, with troppoGrande set.
        EXPECT_EQ(e.formato, c.rifiutato ? FormatoLayout::Sconosciuto : FormatoLayout::Dal2022);
        const QString file = percorso(u"Grande.Pdp"_s);
        writeBytes(file, c.byte);
        m_layout->TitoloModulo = u"prima"_s;
        // Reading a refused file still returns true.
        EXPECT_TRUE(ReadLayoutFile(file, *m_layout, false));
        if (c.rifiutato) {
            // The refused file clears the model, so the title set just before is gone.
            EXPECT_EQ(*m_layout, LayoutPdp{});
            ASSERT_EQ(m_rec.texts().size(), 1);
            EXPECT_TRUE(m_rec.texts()[0].contains(u"troppo grande o ha una riga troppo lunga"_s));
            EXPECT_TRUE(m_rec.texts()[0].contains(file));
            m_rec.clear();
            base::statoMessaggi().UltimoErrore.clear();  // the same error is shown once in 3 s
            // A title read of the same file is refused as well, with its own message.
            EXPECT_TRUE(ReadLayoutTitle(file).isEmpty());
            ASSERT_EQ(m_rec.texts().size(), 1);
            EXPECT_TRUE(m_rec.texts()[0].contains(u"troppo grande o ha una riga troppo lunga"_s));
        } else {
            // A title exactly at the bound reads whole, with no message.
            EXPECT_EQ(m_layout->TitoloModulo, QString(LungMaxRigaLayout, u'x'));
            EXPECT_EQ(ReadLayoutTitle(file), QString(LungMaxRigaLayout, u'x'));
            EXPECT_TRUE(m_rec.texts().isEmpty());
        }
    }
}
