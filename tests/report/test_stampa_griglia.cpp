/*
 * Tests the grid print setup. PreparaStampaGriglia reads a report's CP1252 parameter file from the
 * user system folder into two halves of the shared statoStampaGriglia(), the settings and the
 * dialog, and SaveDatiSt must write both back byte for byte. A parameter file holds 73 value
 * lines, a run of empty lines and four text blocks, each closed by the kFine marker. Other tests
 * cover fallbacks for short, bad or oversized values, header codes weighed against the notes file,
 * the separate named-configuration format, editing, renumbering and colouring the working grid,
 * and values carried between reports in one run. Because the state is global, every prepara call
 * overwrites what an earlier call left.
 */
#include "base/percorsi_condivisi.h"
#include "base/testo.h"
#include "base/ultima.h"
#include "platform/text_file.h"
#include "report/layout_stampa.h"
#include "report/stampa_griglia.h"
#include "report/tabelle_fixture.h"
#include "support/child_process.h"

#include <QFile>

using namespace Qt::StringLiterals;
using namespace report;

namespace {

// Marker line that ends the run of empty lines and closes each text block; it is compared exactly
// as written.
const QString kFine = u"ScNfilVx9Ukj"_s;

// Lines 1-73 of a parameter file whose every value survives a read and a write.
QStringList valoriFixture()
{
    // Decimals are written with a comma, as in "1,5", the form in which the values are written
    // back.
    return {
        u"Vesione291203"_s,
        u"10"_s,
        u"8"_s,
        u"12"_s,
        u"15"_s,
        u"2"_s,
        u"32768"_s,
        u"1,5"_s,
        u"3"_s,
        u""_s,
        u"1"_s,
        u"Courier New"_s,
        u"1"_s,
        u"10"_s,
        u""_s,  // 12-15 table font
        u"Arial"_s,
        u"3"_s,
        u"12"_s,
        u"255"_s,  // 16-19 header font
        u"Arial"_s,
        u""_s,
        u"8"_s,
        u"16711680"_s,  // 20-23 notes font
        u"1"_s,
        u"1"_s,
        u""_s,
        u"1"_s,
        u""_s,
        u"1"_s,
        u""_s,  // 24-30
        u"-3"_s,
        u"20"_s,  // 31 zoom, 32 max characters
        u"1"_s,
        u""_s,
        u"1"_s,
        u"1"_s,
        u""_s,
        u"1"_s,  // 33-38
        u"2|0|1|"_s,
        u"NSS"_s,
        u"0|12|0|"_s,  // 39-41
        u"1"_s,
        u"Totale generale"_s,
        u"1"_s,  // 42-44
        u"3"_s,
        u"11"_s,
        u"9"_s,
        u"13"_s,
        u"16"_s,
        u"4"_s,
        u"2"_s,  // 45-51
        u"1"_s,
        u"255"_s,
        u"1,25"_s,  // 52-54
        u"1"_s,
        u"SNS"_s,
        u"1"_s,
        u"Estratto conto"_s,  // 55-58
        u""_s,
        u""_s,
        u""_s,  // 59 (inverted) - 61
        u"SNN"_s,
        u"NNS"_s,
        u"NSN"_s,  // 62-64
        u"1"_s,
        u"1"_s,
        u""_s,  // 65-67
        u"140"_s,
        u"187"_s,
        u"3"_s,
        u"12,5"_s,
        u"Logo1.bmp"_s,  // 68-72
        u"1"_s,          // 73 (inverted)
    };
}

QStringList conFineEBlocchi(QStringList righe)
{
    for (int i = 0; i < 120; ++i)
        righe.append(QString());
    righe << kFine;
    righe << u"Studio Rossi"_s << u"Via Roma 1"_s << kFine;
    righe << u"Firma"_s << kFine;
    righe << u"Cliente: Bianchi"_s << kFine;
    righe << kFine;
    return righe;
}

// Caller grid of 3 columns and 4 rows: a header row, two data rows and a blank last row, which is
// why ultimaRiga comes out as 2.
GrigliaTesti grigliaChiamante()
{
    GrigliaTesti g(3, 4);
    g.setRow(0, {u"N."_s, u"Descrizione"_s, u"Importo"_s});
    g.setRow(1, {u"1"_s, u"Affitto"_s, u"500,00"_s});
    g.setRow(2, {u"2"_s, u"Luce"_s, u"80,00"_s});
    g.setRow(3, {u""_s, u""_s, u""_s});
    return g;
}

class StampaGriglia : public tabelletest::TabelleTest {
protected:
    void SetUp() override
    {
        TabelleTest::SetUp();
        // The parameter files are looked for in this folder, so it must exist before the tests
        // write into it.
        QDir().mkpath(base::CartellaSysUtente());
    }

    QString fileParametri() const { return base::NomeFileSysUtente(u"Ds_05"_s, u".Dst"_s); }

    // Opens the table print on the caller's grid as the report API does.
    StatoStampaGriglia& prepara(int codiceIntestazione = 3, int codiceNote = 3,
                                const QString& colonne = {})
    {
        // Codes 3 and 3 print both the header and the notes, and the caller's title is the default
        // that a saved title overrides.
        ArgomentiStampaGriglia a;
        a.codiceIntestazione = codiceIntestazione;
        a.codiceNote = codiceNote;
        a.nomeParametri = u"Ds_05"_s;
        a.titolo = u"Saldi mensili"_s;
        a.colonne = colonne;
        PreparaStampaGriglia(grigliaChiamante(), a, statoStampaGriglia());
        return statoStampaGriglia();
    }

    // Lines are joined as CP1252 bytes, the encoding in which the files are read and written.
    static QByteArray bytes(const QStringList& righe) { return platform::joinCp1252Lines(righe); }
};

TEST_F(StampaGriglia, ParameterFileRoundTripsByteForByte)
{
    const QByteArray originale = bytes(conFineEBlocchi(valoriFixture()));
    writeBytes(fileParametri(), originale);
    StatoStampaGriglia& s = prepara();

    const FinestraStampaGriglia& w = s.finestra;
    EXPECT_EQ(s.impostazioni.valori.margineSx, 10);
    EXPECT_EQ(w.valori.margineSx, 11);  // the control keeps its own line
    EXPECT_EQ(w.interlineaTesto, u"1,25"_s);
    EXPECT_EQ(w.carattereTabella.nome, u"Courier New"_s);
    EXPECT_EQ(w.zoomAnteprima, -3);
    EXPECT_TRUE(w.spaziaColonne);
    EXPECT_FALSE(w.stampaNumeroPagina);
    EXPECT_EQ(w.intestazione, (QStringList{u"Studio Rossi"_s, u"Via Roma 1"_s}));
    EXPECT_EQ(w.note, QStringList{u"Firma"_s});
    EXPECT_EQ(w.datiIntestazione, QStringList{u"Cliente: Bianchi"_s});
    EXPECT_TRUE(w.datiNote.isEmpty());
    EXPECT_EQ(w.titolo, u"Estratto conto"_s);
    // The caller's title stays the default, while the dialog shows the title saved in the file.
    EXPECT_EQ(s.impostazioni.titoloDefault, u"Saldi mensili"_s);
    EXPECT_EQ(w.colonneStampate, u"SNS"_s);
    EXPECT_EQ(w.arrotondamenti, (std::vector<int>{0, 12, 0}));
    // The kept column order: displayed column 0 shows the caller's column 2.
    EXPECT_EQ(w.grigliaLavoro.cell(0, 0), u"2"_s);
    // The working grid is addressed as cell(column, row). Row 0 holds the caller's column numbers,
    // row 1 the headers, and data start at row 2, so cell(1, 2) is the caller's column 0 on its
    // first data row.
    EXPECT_EQ(w.grigliaLavoro.cell(0, 1), u"Importo"_s);
    EXPECT_EQ(w.grigliaLavoro.cell(1, 2), u"1"_s);
    EXPECT_EQ(s.chiamata.ultimaRiga, 2);

    const QString copia = m_root + u"copia.Dst"_s;
    // Writing to a second path and comparing bytes shows that every value survives, including
    // empty and inverted lines, and no message may appear.
    ASSERT_TRUE(SaveDatiSt(copia, s.impostazioni, w).ok);
    EXPECT_EQ(readBytes(copia), originale);
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'\n').toStdString();
}

TEST_F(StampaGriglia, ZeroControlLinesFallBackToTheSettingsLines)
{
    QStringList righe = valoriFixture();
    for (int linea = 45; linea <= 54; ++linea)
        righe[linea - 1].clear();
    writeBytes(fileParametri(), bytes(conFineEBlocchi(righe)));
    const FinestraStampaGriglia& w = prepara().finestra;
    const ValoriStampaGriglia attesi{10, 8, 12, 15, 2, 32768, 1.5, 3, 0, 1};
    EXPECT_EQ(w.valori, attesi);
    // The spacing 1.5 is shown with two decimals and a comma.
    EXPECT_EQ(w.interlineaTesto, u"1,50"_s);
}

TEST_F(StampaGriglia, ShortOldFileReadsMissingLinesAsEmpty)
{
    // Only 30 lines and no blocks: a short file is no error and raises no message.
    const QStringList righe = valoriFixture().mid(0, 30);
    writeBytes(fileParametri(), bytes(righe));
    const StatoStampaGriglia& s = prepara();
    const FinestraStampaGriglia& w = s.finestra;
    EXPECT_EQ(w.valori.margineSx, 10);
    EXPECT_EQ(w.valori.copie, 2);
    EXPECT_EQ(w.interlineaTesto, u"1,50"_s);
    // Missing inverted Booleans read True, the others False.
    EXPECT_TRUE(w.spaziaColonne);
    EXPECT_TRUE(w.stampaNumeroPagina);
    EXPECT_FALSE(w.salvaTitolo);
    // A missing caption takes "Totali", and with no saved title the caller's title shows.
    EXPECT_EQ(w.didascaliaTotali, u"Totali"_s);
    EXPECT_TRUE(w.intestazione.isEmpty());
    EXPECT_EQ(w.titolo, u"Saldi mensili"_s);
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

TEST_F(StampaGriglia, BadNumbersReadAsZeroAndAreReportedOnce)
{
    QStringList righe = valoriFixture();
    righe[1] = u"dieci"_s;
    righe[8] = u"x"_s;
    writeBytes(fileParametri(), bytes(conFineEBlocchi(righe)));
    const StatoStampaGriglia& s = prepara();
    EXPECT_EQ(s.impostazioni.valori.margineSx, 0);
    EXPECT_EQ(s.impostazioni.valori.margineDx, 8);
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts().first().contains(u"Dati numerici errati"_s));
}

TEST_F(StampaGriglia, BlocksAreReadOnlyWhenTheirSaveIsTicked)
{
    QStringList righe = valoriFixture();
    // With this line cleared the header block is skipped but still consumed, so the blocks after
    // it land in the right fields.
    righe[34].clear();  // "Salva Intestazione"
    writeBytes(fileParametri(), bytes(conFineEBlocchi(righe)));
    const FinestraStampaGriglia& w = prepara().finestra;
    EXPECT_TRUE(w.intestazione.isEmpty());
    EXPECT_EQ(w.note, QStringList{u"Firma"_s});
    EXPECT_EQ(w.datiIntestazione, QStringList{u"Cliente: Bianchi"_s});
}

TEST_F(StampaGriglia, HeaderCodesDecideOverTheFile)
{
    writeBytes(fileParametri(), bytes(conFineEBlocchi(valoriFixture())));
    QStringList note{u"Nota di testa"_s};
    // This is the notes file from which code 2 takes the header.
    ASSERT_TRUE(platform::writeTextLines(base::PercorsoNoteStGraf(u'1'), note).ok);
    struct Caso {
        int codice;
        bool stampa;
    };
    // Codes 3 and 2 print the header and code 0 does not.
    for (const Caso c : {Caso{3, true}, Caso{0, false}, Caso{2, true}}) {
        SCOPED_TRACE(c.codice);
        EXPECT_EQ(prepara(c.codice, 3).finestra.stampaIntestazione, c.stampa);
    }
    // With "Salva Intestazione" ticked the file's header wins over the notes file.
    EXPECT_EQ(prepara(2, 3).finestra.intestazione.first(), u"Studio Rossi"_s);

    QStringList senzaSalva = valoriFixture();
    senzaSalva[34].clear();
    writeBytes(fileParametri(), bytes(conFineEBlocchi(senzaSalva)));
    // Without "Salva Intestazione", code 2 takes the notes file's lines and code 0 leaves the
    // header empty.
    EXPECT_EQ(prepara(2, 3).finestra.intestazione, note);
    EXPECT_TRUE(prepara(0, 3).finestra.intestazione.isEmpty());
}

TEST_F(StampaGriglia, BlankColumnStringTicksTheFirstFifteenColumns)
{
    // 20 columns and 2 rows, with no parameter name and no column string.
    GrigliaTesti g(20, 2);
    ArgomentiStampaGriglia a;
    PreparaStampaGriglia(g, a, statoStampaGriglia());
    const QString attese = QString(15, u'S') + QString(5, u'N');
    EXPECT_EQ(statoStampaGriglia().finestra.colonneStampate, attese);
    // With no name, the parameter file is "Default.Dst".
    EXPECT_EQ(statoStampaGriglia().chiamata.fileParametri,
              base::NomeFileSysUtente(u"Default"_s, u".Dst"_s));
    EXPECT_EQ(statoStampaGriglia().finestra.vociColonne.at(3), u"Colonna 3"_s);
    // No row holds text, so ultimaRiga is 0.
    EXPECT_EQ(statoStampaGriglia().chiamata.ultimaRiga, 0);

    // SpunteColonne pads a short string with "N"; an empty string ticks all columns or none,
    // depending on the flag.
    EXPECT_EQ(SpunteColonne(u"S"_s, 3, true), u"SNN"_s);
    EXPECT_EQ(SpunteColonne(QString(), 3, true), u"SSS"_s);
    EXPECT_EQ(SpunteColonne(QString(), 3, false), u"NNN"_s);
}

TEST_F(StampaGriglia, Issue20_FullDiskSaveReportsAndKeepsTheOldFile)
{
    const QByteArray originale = bytes(conFineEBlocchi(valoriFixture()));
    writeBytes(fileParametri(), originale);
    StatoStampaGriglia& s = prepara();
    // Forty long header lines make the new file much larger than the old one.
    s.finestra.intestazione = QStringList(40, u"Una riga di intestazione piuttosto lunga"_s);
    // The save runs in a child process, passed 1024, where it is expected to fail. The child hands
    // back the messages shown and exits with 0 when the save fails.
    const testsupport::ChildOutcome out = testsupport::runInChild(
        [&](QByteArray& report) {
            const bool ok = SaveDatiSt(fileParametri(), s.impostazioni, s.finestra).ok;
            report = m_rec.texts().join(u'\n').toUtf8();
            return ok ? 1 : 0;
        },
        1024);
    ASSERT_TRUE(out.exited);
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_TRUE(out.report.contains("Nel salvataggio ")) << out.report.toStdString();
    // The failed save leaves the old file intact byte for byte.
    EXPECT_EQ(readBytes(fileParametri()), originale);
}

TEST_F(StampaGriglia, NamedConfigurationRoundTrips)
{
    writeBytes(fileParametri(), bytes(conFineEBlocchi(valoriFixture())));
    StatoStampaGriglia& s = prepara();
    // These values are set so that their lines can be checked below.
    s.finestra.prossimaStampa = 1;
    s.finestra.modificaPrimaRigaColonna = true;
    s.finestra.zoomAnteprima = 0;
    const QString file = m_root + u"Mia.~16"_s;
    ASSERT_TRUE(SalvaConfigurazioneStampa(file, s.finestra).ok);
    const QStringList righe = platform::splitCp1252Lines(readBytes(file));
    // The file has 184 value lines ending with the marker, then the header block (two lines and a
    // marker), the notes and header-data blocks (one line and a marker each) and the empty
    // notes-data block.
    ASSERT_EQ(righe.size(), 184 + 3 + 2 + 2 + 1);
    EXPECT_EQ(righe[0], u"1"_s);
    EXPECT_EQ(righe[8], u"SNS"_s);
    EXPECT_EQ(righe[12], u"1"_s);  // "Tabellare"
    EXPECT_EQ(righe[22], u"0"_s);  // the zoom is written also when 0
    EXPECT_EQ(righe[48], u"1"_s);  // column spacing ticked, not inverted here
    EXPECT_EQ(righe[62], u"1"_s);  // page number off, inverted
    EXPECT_EQ(righe[183], kFine);

    FinestraStampaGriglia letta;
    // The reader gets the same working grid the saved dialog had, so the column-dependent values
    // can be compared.
    letta.grigliaLavoro = s.finestra.grigliaLavoro;
    ImpostazioniStampaGriglia imp;
    CaricaConfigurazioneStampa(file, imp, letta);
    EXPECT_EQ(letta.valori, s.finestra.valori);
    EXPECT_EQ(letta.colonneStampate, s.finestra.colonneStampate);
    EXPECT_EQ(letta.arrotondamenti, s.finestra.arrotondamenti);
    EXPECT_EQ(letta.titolo, s.finestra.titolo);
    EXPECT_EQ(letta.intestazione, s.finestra.intestazione);
    // The column order goes into the settings, not the dialog.
    EXPECT_EQ(imp.ordineColonneSalvato, u"2|0|1|"_s);
    EXPECT_EQ(letta.prossimaStampa, 1);
    EXPECT_EQ(letta.spaziaColonne, s.finestra.spaziaColonne);
    const QString ancora = m_root + u"Ancora.~16"_s;
    // Saving what was just loaded gives identical bytes.
    ASSERT_TRUE(SalvaConfigurazioneStampa(ancora, letta).ok);
    EXPECT_EQ(readBytes(ancora), readBytes(file));
}

TEST_F(StampaGriglia, NamedConfigurationBooleansNeedExactlyOne)
{
    QStringList righe(200);
    righe[0] = u"2"_s;   // not "1": false
    righe[62] = u"0"_s;  // inverted: not "1" is true
    writeBytes(m_root + u"x.~16"_s, bytes(righe));
    FinestraStampaGriglia w;
    w.stampaNumeroPagina = false;
    w.modificaPrimaRigaColonna = true;
    // The two-argument form is used here, with no settings object; an empty caption line still
    // reads "Totali".
    CaricaConfigurazioneStampa(m_root + u"x.~16"_s, w);
    EXPECT_FALSE(w.modificaPrimaRigaColonna);
    EXPECT_TRUE(w.stampaNumeroPagina);
    EXPECT_EQ(w.didascaliaTotali, u"Totali"_s);
}

TEST_F(StampaGriglia, NamedConfigurationHugeNumbersStayInRange)
{
    QStringList righe(200);
    righe[15] = QString(120, u'9');          // copies
    righe[16] = u"-"_s + QString(40, u'9');  // left margin
    righe[44] = u"1e300"_s;                  // caption column
    writeBytes(m_root + u"x.~16"_s, bytes(righe));
    FinestraStampaGriglia w;
    CaricaConfigurazioneStampa(m_root + u"x.~16"_s, w);
    // Overlong numbers are held in range instead of flipping sign: copies stay non-negative, the
    // margin non-positive and the column non-negative.
    EXPECT_GE(w.valori.copie, 0);
    EXPECT_LE(w.valori.margineSx, 0);
    EXPECT_GE(w.colonnaDidascalia, 0);
}

TEST_F(StampaGriglia, WorkingGridRowsInsertDeleteAndRenumber)
{
    FinestraStampaGriglia w;
    ChiamataStampaGriglia c;
    c.ultimaRiga = 3;
    // Working grid of 2 columns and 5 rows; rows 2–4 hold numbered lines, and renumbering is on.
    w.grigliaLavoro = GrigliaTesti(2, 5, 2, 1);
    for (int r = 2; r < 5; ++r)
        w.grigliaLavoro.setRow(r, {QString::number(r - 1), u"r"_s + QString::number(r)});
    w.rinumera = true;

    EXPECT_EQ(InserisciRigaLavoro(w, c, 1), 1);  // rows 0 and 1 are never edited
    EXPECT_EQ(w.grigliaLavoro.rowCount(), 5);
    // Inserting at row 3 adds a blank numbered row, renumbers the rows below it and moves
    // ultimaRiga from 3 to 4.
    EXPECT_EQ(InserisciRigaLavoro(w, c, 3), 3);
    EXPECT_EQ(w.grigliaLavoro.rowCount(), 6);
    EXPECT_EQ(c.ultimaRiga, 4);
    EXPECT_EQ(w.grigliaLavoro.rowTexts(3), (QStringList{u"2"_s, u""_s}));
    EXPECT_EQ(w.grigliaLavoro.rowTexts(4), (QStringList{u"3"_s, u"r3"_s}));
    EXPECT_EQ(w.grigliaLavoro.rowTexts(5), (QStringList{u"4"_s, u"r4"_s}));

    // Deleting row 2 returns that row, lowers ultimaRiga and renumbers, so the old row 3, now row
    // 2, shows 1.
    EXPECT_EQ(CancellaRigaLavoro(w, c, 2), 2);
    EXPECT_EQ(c.ultimaRiga, 3);
    EXPECT_EQ(w.grigliaLavoro.rowTexts(2), (QStringList{u"1"_s, u""_s}));
    // Once the grid is down to three rows, a further delete keeps the count and leaves row 2
    // numbered 1 with empty text.
    while (w.grigliaLavoro.rowCount() > 3)
        (void)CancellaRigaLavoro(w, c, 2);
    (void)CancellaRigaLavoro(w, c, 2);
    EXPECT_EQ(w.grigliaLavoro.rowCount(), 3);  // never fewer than 3 rows
    EXPECT_EQ(w.grigliaLavoro.rowTexts(2), (QStringList{u"1"_s, u""_s}));
}

TEST_F(StampaGriglia, TagIsAppendedOnce)
{
    // The tag is appended only when the text does not already end with it, and an empty tag
    // changes nothing.
    EXPECT_EQ(AggiungiTag(u"Totale"_s, u"<Bold>"_s), u"Totale<Bold>"_s);
    EXPECT_EQ(AggiungiTag(u"Totale<Bold>"_s, u"<Bold>"_s), u"Totale<Bold>"_s);
    EXPECT_EQ(AggiungiTag(u"Totale"_s, QString()), u"Totale"_s);
}

TEST_F(StampaGriglia, MovedColumnsLookUpTheCallersNumber)
{
    writeBytes(fileParametri(), bytes(conFineEBlocchi(valoriFixture())));
    FinestraStampaGriglia& w = prepara().finestra;
    EXPECT_EQ(ColonnaSorgente(w, 0), 0);  // a restored order does not count as moved
    // Moving displayed column 2 to position 0 marks the grid as moved. From then on the lookup
    // reads the caller's number from row 0, so displayed column 0 gives 1.
    SpostaColonnaLavoro(w, 2, 0);
    EXPECT_TRUE(w.colonneSpostate);
    EXPECT_EQ(w.grigliaLavoro.cell(0, 0), u"1"_s);
    EXPECT_EQ(ColonnaSorgente(w, 0), 1);
    EXPECT_EQ(ColonnaSorgente(w, 1), 2);
}

TEST_F(StampaGriglia, WorkingGridColours)
{
    FinestraStampaGriglia w;
    w.grigliaLavoro = GrigliaTesti(3, 5, 2, 1);
    w.colonneStampate = u"SSN"_s;
    ChiamataStampaGriglia c;
    // Column 1 is in the left-aligned set and column 2 is not.
    c.sinistra = InsiemeColonne{1};
    const quint32 clienti = 0xE8FFFF;
    struct Caso {
        int colonna, riga;
        quint32 sfondo, testo;
        int allineamento;
    };
    // The expected colours are given as values. Column 1 has its own text colour, different
    // backgrounds on rows 2 and 3, and alignment 0. Column 2 takes the colour passed in on row 2
    // and white on row 3, with alignment 1. The header row derives its background from
    // LuminositaColore and has alignment 2.
    for (const Caso k : {Caso{1, 2, 0xE1E1FF, 0x000080, 0}, Caso{1, 3, 0xF2F2FF, 0x000080, 0},
                         Caso{2, 2, clienti, 0, 1}, Caso{2, 3, 0xFFFFFF, 0, 1},
                         Caso{1, 1, base::LuminositaColore(0xF2F2FF, -3), 0, 2}}) {
        SCOPED_TRACE(k.colonna * 10 + k.riga);
        const AspettoCellaStampa a = AspettoCellaLavoro(w, c, k.colonna, k.riga, clienti);
        EXPECT_EQ(a.sfondo, k.sfondo);
        EXPECT_EQ(a.testo, k.testo);
        EXPECT_EQ(a.allineamento, k.allineamento);
    }
}

}  // namespace

namespace {

// One set of values for the run: a report without its own parameter file opens with the last
// report's settings (margins, totals and style columns, rounding); its dialog is made afresh, so
// the last report's ticks, fonts, title and column order stay with that report.
TEST_F(StampaGriglia, Issue88_AReportWithoutItsOwnFileOpensWithTheLastReportsValues)
{
    // Each call prepares the shared state again, so s below keeps referring to the same object.
    const auto apri = [](const QString& nome) -> StatoStampaGriglia& {
        ArgomentiStampaGriglia a;
        a.nomeParametri = nome;
        a.titolo = nome;
        PreparaStampaGriglia(grigliaChiamante(), a, statoStampaGriglia());
        return statoStampaGriglia();
    };
    StatoStampaGriglia& s = apri(u"DsScheda"_s);
    EXPECT_FALSE(s.finestra.stampaTotali);
    s.finestra.stampaTotali = true;
    s.finestra.colonneTotali = u"NNS"_s;
    s.finestra.arrotondamenti = {0, 0, 12};
    s.finestra.colonneGrassetto = u"SNN"_s;
    s.finestra.valori.margineSx = 15;
    s.finestra.carattereTabella = {u"Courier New"_s, 1, 11, 0x0000FF};
    s.finestra.stampaGriglia = true;
    s.finestra.salvaTitolo = true;
    s.finestra.mantieniOrdine = true;
    s.impostazioni.titoloSalvato = u"Conti dello studio"_s;
    s.impostazioni.ordineColonneSalvato = u"0|"_s;
    // ParametriDaFinestra moves the dialog's values into the settings and returns true when they
    // are accepted, and the run keeps them for the next report.
    ASSERT_TRUE(ParametriDaFinestra(s.finestra, s.impostazioni, s.chiamata));

    // Ds_13 has no file, so the carried values arrive, while dialog-only choices, the font, the
    // saved title and the column order go back to their defaults.
    apri(u"Ds_13"_s);
    EXPECT_EQ(s.finestra.colonneTotali, u"NNS"_s);
    EXPECT_EQ(s.finestra.arrotondamenti, (std::vector<int>{0, 0, 12}));
    EXPECT_EQ(s.finestra.colonneGrassetto, u"SNN"_s);
    EXPECT_EQ(s.finestra.valori.margineSx, 15);
    EXPECT_FALSE(s.finestra.stampaTotali);
    EXPECT_EQ(s.finestra.carattereTabella, CarattereStampa{});
    EXPECT_FALSE(s.finestra.stampaGriglia);
    EXPECT_FALSE(s.finestra.salvaTitolo);
    EXPECT_FALSE(s.finestra.mantieniOrdine);
    EXPECT_EQ(s.finestra.titolo, u"Ds_13"_s);
    // Without a kept order, the working grid shows the caller's columns as 0, 1 and 2.
    EXPECT_EQ(s.finestra.grigliaLavoro.rowTexts(0), (QStringList{u"0"_s, u"1"_s, u"2"_s}));
    EXPECT_EQ(s.finestra.grigliaLavoro.cell(2, 2), u"500,00"_s);

    // A report's own parameter file decides over what the run kept.
    writeBytes(base::NomeFileSysUtente(u"Ds_13"_s, u".Dst"_s),
               bytes(conFineEBlocchi(valoriFixture())));
    // Now the fixture file's values replace what the run kept.
    apri(u"Ds_13"_s);
    EXPECT_EQ(s.finestra.colonneTotali, u"NSS"_s);
    EXPECT_TRUE(s.finestra.stampaTotali);
    EXPECT_NE(s.finestra.valori.margineSx, 15);
}

}  // namespace

namespace {

// A file ending before its font lines, or holding a size of 0 or less, printed the table in
// 1-point type. Such a size takes the default size, from the parameter file and from a named
// configuration alike.
TEST_F(StampaGriglia, Issue109_AFontSizeOfZeroOrLessReadFromAFileTakesTheDefault)
{
    struct Caso {
        const char* nome;
        bool configurazione;
        QStringList righe;
    };
    // Indices 13, 17 and 21 are the size lines of the table, header and notes fonts.
    QStringList taglia = valoriFixture();
    taglia[13] = u"0"_s;   // table font size
    taglia[17] = u"-2"_s;  // header font size
    taglia[21] = u""_s;    // notes font size
    const std::vector<Caso> casi = {
        {"parameter file ending before its font lines", false, valoriFixture().mid(0, 11)},
        {"parameter file with sizes 0, -2 and empty", false, conFineEBlocchi(taglia)},
        {"named configuration of a single line", true, {u"1"_s}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        StatoStampaGriglia* s = nullptr;
        if (c.configurazione) {
            // For the named configuration, the report is prepared first and the file is then
            // loaded over its state.
            s = &prepara();
            const QString file = base::CartellaDatiUtente() + u"Corto.~16"_s;
            writeBytes(file, bytes(c.righe));
            ASSERT_TRUE(CaricaConfigurazioneStampa(base::CartellaDatiUtente() + u"corto.~16"_s,
                                                   s->impostazioni, s->finestra));
        } else {
            writeBytes(fileParametri(), bytes(c.righe));
            s = &prepara();
        }
        const FinestraStampaGriglia& w = s->finestra;
        // Each size falls back to 9, and the print grid built by PreparaGrigliaStampa uses 9 as
        // well.
        EXPECT_EQ(w.carattereTabella.dimensione, 9);
        EXPECT_EQ(w.carattereIntestazione.dimensione, 9);
        EXPECT_EQ(w.carattereNote.dimensione, 9);
        EXPECT_EQ(PreparaGrigliaStampa(*s).carattere.dimensione, 9);
    }
}

// A spacing worked out by the calculator ("03/2026" as a division, 0) printed every row over the
// last without a word; only one number typed is a spacing.
TEST_F(StampaGriglia, Issue109_ALineSpacingThatIsNoSingleNumberIsRefused)
{
    struct Caso {
        QString testo;
        bool ok;
        double interlinea;
    };
    // A spacing is accepted only as a single positive number, integer or with a comma. A division,
    // a sum, text, zero, a negative value or two numbers are refused, and the earlier 1.25 stays.
    const std::vector<Caso> casi = {
        {u"1,5"_s, true, 1.5},
        {u"2"_s, true, 2},
        {u"03/2026"_s, false, 1.25},
        {u"1+1"_s, false, 1.25},
        {u"abc"_s, false, 1.25},
        // No spacing at all, or one upward, would print every row on one line or off the page.
        {u"0"_s, false, 1.25},
        {u"-1"_s, false, 1.25},
        {u"1 5"_s, false, 1.25},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        ArgomentiStampaGriglia a;
        a.nomeParametri = u"DsInterlinea"_s;
        // Each case prepares the report anew so no earlier spacing remains, and the settings
        // spacing is then set to 1.25, the value a refusal must keep.
        PreparaStampaGriglia(grigliaChiamante(), a, statoStampaGriglia());
        StatoStampaGriglia& s = statoStampaGriglia();
        s.impostazioni.valori.interlinea = 1.25;
        s.finestra.interlineaTesto = c.testo;
        EXPECT_EQ(ParametriDaFinestra(s.finestra, s.impostazioni, s.chiamata), c.ok);
        EXPECT_DOUBLE_EQ(s.impostazioni.valori.interlinea, c.interlinea);
    }
}

}  // namespace
