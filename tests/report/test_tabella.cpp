/*
 * Exercises the report table routines. They load a text file whose lines alternate value and
 * comment into the shared grid StringGrid1_Vis, choose its view, look up comments, filter, sort
 * and save back. Cells are addressed as column then row: row 0 holds headers and each later row
 * holds one value and its comment. Calls that open a dialog go through
 * report::finestraTabella().mostra, which the fixture replaces with a lambda that edits the grid
 * and sets statoTabella() flags, so each test plays the user synchronously. Files are written with
 * writeBytes under archivi() or tmp() and checked byte for byte with readBytes.
 */
#include "report/ordina.h"
#include "report/tabelle_fixture.h"

#include <QFileInfo>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using report::statoTabella;
using report::StringGrid1_Vis;

namespace {

// Fixture whose helpers replace the table dialog; m_mostrata counts how many times a dialog was
// shown, so a test can check that none opened.
class Tabella : public tabelletest::TabelleTest {
protected:
    /// Installs a dialog that runs azione while "on screen".
    void finestra(std::function<void(const report::RichiestaTabella&)> azione)
    {
        // The count is bumped before azione runs, so it holds even if azione fails an assertion;
        // checking TabellaApertaOk shows the table is already marked open when the dialog appears.
        report::finestraTabella().mostra = [this, azione](const report::RichiestaTabella& r) {
            ++m_mostrata;
            EXPECT_TRUE(statoTabella().TabellaApertaOk);
            azione(r);
        };
    }
    /// A dialog that confirms row riga with the given boxes ticked.
    void confermaRiga(int riga, bool commento = false, bool integra = false)
    {
        // Captures by value because the lambda is stored in the dialog hook and runs after
        // confermaRiga has returned; setting ConfermaTabellaOk is what makes the opening call
        // return a value.
        finestra([=](const report::RichiestaTabella&) {
            StringGrid1_Vis().setCurrent(0, riga);
            statoTabella().CommentoSpuntatoOk = commento;
            statoTabella().IntegraSpuntatoOk = integra;
            statoTabella().ConfermaTabellaOk = true;
        });
    }

    // Starts at zero in every test because gtest builds a new fixture object for each TEST_F.
    int m_mostrata = 0;
};

TEST_F(Tabella, FileWithAccentedLettersRoundTripsByteForByte)
{
    // The single non-ASCII bytes must load as the accented letters checked below and be written
    // back unchanged, so loading and saving have to agree on the same byte encoding.
    const QByteArray bytes = "Caff\xE8\r\nBevanda calda\r\nT\xE8\r\n\r\n100\r\nPerch\xE8 s\xEC\r\n";
    writeBytes(archivi(u"Bevande.tab"_s), bytes);
    statoTabella().FileTabellaAttiva = archivi(u"Bevande.tab"_s);
    report::CaricaTabella(statoTabella().FileTabellaAttiva, false, true);
    EXPECT_EQ(StringGrid1_Vis().cell(0, 1), u"Caffè"_s);
    // The third pair holds value "100" and the accented comment, so it sits in row 3, column 1;
    // the second pair has an empty comment.
    EXPECT_EQ(StringGrid1_Vis().cell(1, 3), u"Perchè sì"_s);
    ASSERT_TRUE(report::SalvaTabella());
    EXPECT_EQ(readBytes(archivi(u"Bevande.tab"_s)), bytes);
}

TEST_F(Tabella, OddLineCountGivesLastValueAnEmptyComment)
{
    writeBytes(archivi(u"T.tab"_s), "A\r\nprima\r\nB\r\n");
    report::CaricaTabella(archivi(u"T.tab"_s), false, false);
    // Three lines give two pairs: the trailing value B gets an empty comment rather than being
    // dropped.
    EXPECT_EQ(statoTabella().RigheTabella, 2);
    EXPECT_EQ(StringGrid1_Vis().cell(0, 2), u"B"_s);
    EXPECT_EQ(StringGrid1_Vis().cell(1, 2), QString());
    // B holds letters, which selects the two-column view as in the letter-value case of
    // LoadChoosesTheView.
    EXPECT_TRUE(statoTabella().VistaDueColonneOk);
    // Always 30 empty rows after the last pair.
    EXPECT_EQ(StringGrid1_Vis().rowCount(), 33);
}

TEST_F(Tabella, LoadChoosesTheView)
{
    struct Caso {
        const char* nome;
        QByteArray file;
        bool dueColonne;
        bool conCommenti;
        int righe;
    };
    // Values of digits only, each with a comment, or a "//#2" marker in a comment give the
    // comments-only view; a letter value or an empty comment gives two columns; no comment at all
    // clears TabellaConCommentiOk; an empty file still counts one row.
    const std::vector<Caso> casi = {
        {"digits with comments", "1\r\nuno\r\n22\r\ndue\r\n", false, true, 2},
        {"marker with letters", "AB\r\nuno//#2\r\nCD\r\ndue\r\n", false, true, 2},
        {"marker after a letter value", "AB\r\nuno\r\nCD\r\ndue //#2\r\n", false, true, 2},
        {"a value with a letter", "1\r\nuno\r\n2A\r\ndue\r\n", true, true, 2},
        {"a value without comment", "1\r\nuno\r\n2\r\n\r\n", true, true, 2},
        {"no comment at all", "1\r\n\r\n2\r\n\r\n", true, false, 2},
        {"empty file", "", true, false, 1},
    };
    // The same file name is rewritten for every case, so the exact flags and counts also show that
    // a reload replaces the previous table's state.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        writeBytes(archivi(u"V.tab"_s), c.file);
        report::CaricaTabella(archivi(u"V.tab"_s), false, false);
        EXPECT_EQ(statoTabella().VistaDueColonneOk, c.dueColonne);
        EXPECT_EQ(statoTabella().TabellaConCommentiOk, c.conCommenti);
        EXPECT_EQ(statoTabella().RigheTabella, c.righe);
    }
}

// The marker forces the comments-only view wherever it stands and whatever the other values hold,
// even a lone double quote or an empty value; without it a letter value still gives two columns.
TEST_F(Tabella, Issue109_ViewMarkerInAnyCommentGivesTheCommentOnlyView)
{
    struct Caso {
        const char* nome;
        QByteArray file;
        bool dueColonne;
    };
    const std::vector<Caso> casi = {
        {"marker after a letter value", "ABC\r\nx\r\n1\r\ny //#2\r\n", false},
        {"marker before a letter value", "1\r\ny //#2\r\nABC\r\nx\r\n", false},
        {"marker after a value without comment", "7\r\n\r\n2\r\nz //#2\r\n", false},
        {"marker in the last of three rows",
         "\"\r\nnessuno\r\n\r\nsolo commento\r\nABC\r\nx //#2 nota\r\n", false},
        {"digits with comments", "1\r\na\r\n2\r\nb\r\n", false},
        {"a letter value, no marker", "ABC\r\nx\r\n", true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The file is written with an upper-case extension and loaded through a lower-case name,
        // so the load is expected to find it regardless of the extension's case.
        writeBytes(archivi(u"Vista.TAB"_s), c.file);
        report::CaricaTabella(archivi(u"Vista.tab"_s), false, false);
        EXPECT_EQ(statoTabella().VistaDueColonneOk, c.dueColonne);
    }
}

TEST_F(Tabella, MissingTableLoadsTheDefaultCopyButSavesTheTableFile)
{
    // Only the default copy exists, in the tmp folder with extension .tad; there is no archive
    // table yet.
    writeBytes(tmp(u"Pag.tad"_s), "30GG\r\nTrenta giorni\r\n");
    const QString risultato = report::ScegliDaTabella(u"Pagamenti"_s, QString(), u"Pag"_s,
                                                      QString(), false, false, false, 0);
    // With the three flags false no value is chosen, so the result is empty, yet the grid holds
    // the default copy.
    EXPECT_TRUE(risultato.isEmpty());
    EXPECT_EQ(StringGrid1_Vis().cell(0, 1), u"30GG"_s);
    // The active file still names the archive .tab, so the save below creates the archive table
    // from the default's contents.
    EXPECT_EQ(statoTabella().FileTabellaAttiva, archivi(u"Pag.tab"_s));
    ASSERT_TRUE(report::SalvaTabella());
    EXPECT_EQ(readBytes(archivi(u"Pag.tab"_s)), QByteArray("30GG\r\nTrenta giorni\r\n"));
}

TEST_F(Tabella, MissingTableWithoutDefaultOpensEmptyWithoutMessage)
{
    report::CaricaTabella(archivi(u"Nessuna.tab"_s), false, true);
    EXPECT_EQ(report::UltimaRigaTabella(), 0);
    // 31 is the header row plus the 30 blank rows that always follow the pairs, here with no
    // pairs; the recorder staying empty means no message was given.
    EXPECT_EQ(StringGrid1_Vis().rowCount(), 31);
    EXPECT_TRUE(m_rec.entries.empty());
}

TEST_F(Tabella, TableNameKeepsOnlyTheBaseNameOfTheFile)
{
    // Blanks, directory and extension are dropped and ".tab" is added in the archive folder;
    // passing true uses the system data folder instead.
    EXPECT_EQ(report::PercorsoTabella(u" c:\\x\\Iva.dat "_s, false), archivi(u"Iva.tab"_s));
    EXPECT_EQ(report::PercorsoTabella(u"OggEmail"_s, true),
              base::cartelle().CartellaDatiSys + u"OggEmail.tab"_s);
}

TEST_F(Tabella, LoadOnlyLookupUsesUpperCaseTrimmedValues)
{
    // " 22 " and "22" become the same key once trimmed, "esente " is stored as "ESENTE", and text
    // after "//" in a comment is not returned.
    writeBytes(archivi(u"Iva.tab"_s),
               " 22 \r\nAliquota ordinaria//nota\r\nesente \r\nArt. 10\r\n22\r\nStandard\r\n");
    (void)report::ScegliDaTabella(u"IVA"_s, QString(), u"Iva"_s, QString(), false, false, false, 0);
    EXPECT_EQ(StringGrid1_Vis().cell(0, 2), u"ESENTE"_s);
    ASSERT_TRUE(statoTabella().TabellaConCommentiOk);
    struct Caso {
        const char* valore;
        const char* atteso;
    };
    // " 22" matches both rows whose value is 22, so their comments are joined with " / " inside
    // the given prefix and suffix; lookup ignores case, and no match gives an empty string without
    // the brackets.
    const std::vector<Caso> casi = {
        {" 22", "<Aliquota ordinaria / Standard>"},
        {"Esente", "<Art. 10>"},
        {"ESEN", ""},  // four characters: exact rows only
        {"nulla", ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.valore);
        EXPECT_EQ(report::CommentoValoreTabella(u"<"_s, QString::fromUtf8(c.valore), u">"_s),
                  QString::fromUtf8(c.atteso));
    }
}

TEST_F(Tabella, CommentLookupFallsBackOnPrefixFromFiveCharacters)
{
    writeBytes(archivi(u"P.tab"_s), "ABCDEFG\r\nlungo // privato\r\nABCDE1\r\nsecondo\r\n");
    (void)report::ScegliDaTabella(u"P"_s, QString(), u"P"_s, QString(), false, false, false, 0);
    // Five characters with no exact row fall back to the first value starting with them, and that
    // comment comes back whole, "// privato" included, unlike the exact match below, which stops
    // before "//" and trims.
    EXPECT_EQ(report::CommentoValoreTabella(QString(), u"abcde"_s, QString()),
              u"lungo // privato"_s);
    // With four characters there is no prefix fallback.
    EXPECT_EQ(report::CommentoValoreTabella(QString(), u"abcd"_s, QString()), QString());
    EXPECT_EQ(report::CommentoValoreTabella(QString(), u"ABCDEFG"_s, QString()), u"lungo"_s);
}

TEST_F(Tabella, EmptyOrDottedTableNameOpensNothing)
{
    // A confirming dialog is installed so that any dialog shown would pick row 1; the zero count
    // at the end proves none was.
    confermaRiga(1);
    for (const QString& nome : {QString(), u"  "_s, u".tab"_s}) {
        SCOPED_TRACE(nome.toStdString());
        const QString r = report::ApriTabella(u"X"_s, QString(), nome, u"attuale"_s, false, true,
                                              true, false, false, -1);
        // An empty, blank or extension-only name returns the current value untouched and leaves
        // ValoreTabellaSceltoOk false.
        EXPECT_EQ(r, u"attuale"_s);
        EXPECT_FALSE(statoTabella().ValoreTabellaSceltoOk);
    }
    EXPECT_EQ(m_mostrata, 0);
}

TEST_F(Tabella, ConfirmedRowGivesValueCommentOrAddedEntry)
{
    // Rows are (Consegna, A domicilio), (blank value, Solo commento) and (lone double quote,
    // Niente).
    writeBytes(archivi(u"Note.tab"_s),
               "Consegna\r\nA domicilio\r\n\r\nSolo commento\r\n\"\r\nNiente\r\n");
    struct Caso {
        const char* nome;
        int riga;
        bool commento;
        bool integra;
        QString atteso;
        QString commentoScelto;
    };
    // The integra box prefixes the chosen text with the current value "Ordine" and a space, and
    // the comment box returns the comment instead of the value; CommentoTabellaScelto holds the
    // row's comment in every case, even when the lone double quote returns an empty value.
    const std::vector<Caso> casi = {
        {"value", 1, false, false, u"Consegna"_s, u"A domicilio"_s},
        {"comment box", 1, true, false, u"A domicilio"_s, u"A domicilio"_s},
        {"added value", 1, false, true, u"Ordine Consegna"_s, u"A domicilio"_s},
        {"added comment", 1, true, true, u"Ordine A domicilio"_s, u"A domicilio"_s},
        {"blank value gives the comment", 2, false, false, u"Solo commento"_s, u"Solo commento"_s},
        {"a lone double quote chooses nothing", 3, false, false, QString(), u"Niente"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        confermaRiga(c.riga, c.commento, c.integra);
        const QString r = report::ApriTabella(u"Note"_s, QString(), u"Note"_s, u"Ordine"_s, false,
                                              true, true, false, false, -1);
        EXPECT_EQ(r, c.atteso);
        EXPECT_EQ(statoTabella().CommentoTabellaScelto, c.commentoScelto);
        EXPECT_TRUE(statoTabella().ValoreTabellaSceltoOk);
        // Without edit mode nothing counts as modified, and the table is marked closed once the
        // call returns.
        EXPECT_FALSE(statoTabella().TabellaModificataOk);
        EXPECT_FALSE(statoTabella().TabellaApertaOk);
    }
}

TEST_F(Tabella, CancelledDialogKeepsValueAndDropsEdits)
{
    const QByteArray bytes = "A\r\nuno\r\n";
    writeBytes(archivi(u"C.tab"_s), bytes);
    // The cell is edited in edit mode but ConfermaTabellaOk is never set, so the old value "prima"
    // is returned and the file keeps its bytes.
    finestra([](const report::RichiestaTabella&) {
        statoTabella().ModificaTabellaOk = true;
        StringGrid1_Vis().setCell(0, 1, u"cambiato"_s);
    });
    const QString r = report::ApriTabella(u"C"_s, QString(), u"C"_s, u"prima"_s, false, true, true,
                                          false, false, -1);
    EXPECT_EQ(r, u"prima"_s);
    EXPECT_FALSE(statoTabella().ValoreTabellaSceltoOk);
    EXPECT_EQ(readBytes(archivi(u"C.tab"_s)), bytes);
}

TEST_F(Tabella, ConfirmingInEditModeSavesAndReturnsTheRow)
{
    writeBytes(archivi(u"E.tab"_s), "A\r\nuno\r\n");
    finestra([](const report::RichiestaTabella& r) {
        EXPECT_EQ(r.nomeTabella, u"E"_s);
        statoTabella().ModificaTabellaOk = true;
        report::Griglia& g = StringGrid1_Vis();
        // Row 2 stays blank, so the saved file must skip it, and the new value carries blanks and
        // a tab that the save trims.
        g.setCell(0, 3, u"  C\t"_s);  // a gap row and a cell to clean
        g.setCell(1, 3, u"tre"_s);
        g.setCurrent(0, 3);
        statoTabella().ConfermaTabellaOk = true;
    });
    const QString r = report::ApriTabella(u"E"_s, QString(), u"E"_s, QString(), false, true, true,
                                          false, false, -1);
    // The returned value is the cell as typed, untrimmed, while the file gets "C";
    // TabellaModificataOk reports the save.
    EXPECT_EQ(r, u"  C\t"_s);
    EXPECT_TRUE(statoTabella().TabellaModificataOk);
    EXPECT_EQ(readBytes(archivi(u"E.tab"_s)), QByteArray("A\r\nuno\r\nC\r\ntre\r\n"));
}

TEST_F(Tabella, TableWithEveryRowBlankIsDeletedOnConfirm)
{
    writeBytes(archivi(u"D.tab"_s), "A\r\nuno\r\n");
    finestra([](const report::RichiestaTabella&) {
        statoTabella().ModificaTabellaOk = true;
        // A single blank counts as empty, so every row is blank and confirming removes the file
        // rather than writing an empty one.
        StringGrid1_Vis().setCell(0, 1, u" "_s);
        StringGrid1_Vis().setCell(1, 1, QString());
        statoTabella().ConfermaTabellaOk = true;
    });
    (void)report::ApriTabella(u"D"_s, QString(), u"D"_s, QString(), false, true, true, false, false,
                              -1);
    EXPECT_FALSE(QFileInfo::exists(archivi(u"D.tab"_s)));
}

TEST_F(Tabella, Issue13FailedSaveShowsAnErrorAndReportsIt)
{
    // Non-zero VAT values are seeded so the reset after the failed save can be seen.
    report::cacheIva() = {22, u"22"_s, u"Ordinaria"_s};
    // This folder does not exist, so the write must fail.
    statoTabella().FileTabellaAttiva = m_root + u"Manca/Cartella/X.tab"_s;
    StringGrid1_Vis().setCell(0, 1, u"A"_s);
    EXPECT_FALSE(report::SalvaTabella());
    ASSERT_FALSE(m_rec.entries.empty());
    EXPECT_TRUE(m_rec.entries.back().text.startsWith(u"Errore: Nel salvataggio tabella "_s));
    // The VAT lookup reads the table again after any save.
    EXPECT_EQ(report::cacheIva().aliquota, 0);
    EXPECT_TRUE(report::cacheIva().codice.isEmpty());
}

TEST_F(Tabella, Issue13SaveFromSortedFilteredPickKeepsHiddenRows)
{
    writeBytes(archivi(u"S.tab"_s), "Pera\r\nf\r\nMela\r\nf\r\nCavolo\r\nv\r\nBanana\r\nf\r\n");
    finestra([](const report::RichiestaTabella&) {
        // "an" occurs only in Banana, so the other three rows are hidden.
        report::FiltraTabella(false, u"an"_s);  // the user filters: only Banana shows
        EXPECT_EQ(StringGrid1_Vis().cell(0, 1), u"Banana"_s);
        EXPECT_EQ(StringGrid1_Vis().cell(0, 2), QString());
        // The expected file below holds all four rows in alphabetical order, so sorting while the
        // filter hides rows must still sort and keep the hidden ones.
        report::PreparaOrdinamentoTabella();
        ASSERT_TRUE(report::OrdinaColonnaSg(StringGrid1_Vis(), 0, 1, report::UltimaRigaTabella(), 1,
                                            0, 0, nullptr));
        report::DopoOrdinamentoTabella();
        // After sorting, "e" shows Mela then Pera, so row 1 holds Mela, the value returned.
        report::FiltraTabella(false, u"e"_s);  // filtered again before confirming
        // Both flags ask for a save on confirm although only part of the table is visible.
        statoTabella().SalvaVisibileOk = true;
        statoTabella().SalvaSpuntatoOk = true;
        StringGrid1_Vis().setCurrent(0, 1);
        statoTabella().ConfermaTabellaOk = true;
    });
    const QString r = report::ApriTabella(u"S"_s, QString(), u"S"_s, QString(), false, true, true,
                                          false, false, -1);
    EXPECT_EQ(r, u"Mela"_s);
    EXPECT_EQ(readBytes(archivi(u"S.tab"_s)),
              QByteArray("Banana\r\nf\r\nCavolo\r\nv\r\nMela\r\nf\r\nPera\r\nf\r\n"));
}

TEST_F(Tabella, LookupFromInsideTheOpenDialogKeepsItsEdits)
{
    writeBytes(archivi(u"A.tab"_s), "A\r\nuno\r\n");
    writeBytes(archivi(u"B.tab"_s), "B\r\ndue\r\n");
    finestra([](const report::RichiestaTabella&) {
        statoTabella().ModificaTabellaOk = true;
        StringGrid1_Vis().setCell(1, 1, u"modificato"_s);
        // A lookup in table B runs inside A's dialog; it returns its current value "x" and must
        // leave the grid holding A with its edit, so the confirm below saves A's change.
        const QString r =
            report::ScegliDaTabella(u"B"_s, QString(), u"B"_s, u"x"_s, false, false, false, 0);
        EXPECT_EQ(r, u"x"_s);
        EXPECT_EQ(StringGrid1_Vis().cell(0, 1), u"A"_s);
        StringGrid1_Vis().setCurrent(0, 1);
        statoTabella().ConfermaTabellaOk = true;
    });
    (void)report::ApriTabella(u"A"_s, QString(), u"A"_s, QString(), false, true, true, false, false,
                              -1);
    EXPECT_EQ(readBytes(archivi(u"A.tab"_s)), QByteArray("A\r\nmodificato\r\n"));
}

TEST_F(Tabella, PickersReturnTheFirstFieldTrimmed)
{
    // The address book is read from the system data folder; its value line separates fields with
    // "|".
    writeBytes(base::cartelle().CartellaDatiSys + u"RubEmail.tab"_s,
               "  mario@example.com | Mario \r\nMario Rossi\r\n");
    confermaRiga(1);
    // Only the text before the first "|" comes back, trimmed; the header cell shows the picker's
    // own column title.
    EXPECT_EQ(report::ScegliIndirizzoEmail(QString()), u"mario@example.com"_s);
    EXPECT_EQ(StringGrid1_Vis().cell(0, 0), u"Indirizzo email"_s);
}

TEST_F(Tabella, QuickSearchTableStartsAsCopyOfTheGeneralOne)
{
    writeBytes(archivi(u"RicRapid.tab"_s), "ROSSI\r\n\r\n");
    confermaRiga(1);
    // RicClienti.tab does not exist yet, so it is created as a copy of RicRapid.tab and the
    // confirmed row is read from it.
    EXPECT_EQ(report::ApriRicercaRapida(u"RicClienti"_s, QString()), u"ROSSI"_s);
    EXPECT_EQ(readBytes(archivi(u"RicClienti.tab"_s)), QByteArray("ROSSI\r\n\r\n"));
    EXPECT_EQ(StringGrid1_Vis().cell(0, 0), u"Visualizzare nella Ricerca Rapida solo ..."_s);

    // An archive table of its own is not overwritten.
    writeBytes(archivi(u"RicRapid.tab"_s), "BIANCHI\r\n\r\n");
    // Once RicClienti.tab exists, later changes to RicRapid.tab do not reach it; an empty name
    // opens RicRapid itself.
    EXPECT_EQ(report::ApriRicercaRapida(u"RicClienti"_s, QString()), u"ROSSI"_s);
    EXPECT_EQ(report::ApriRicercaRapida(QString(), QString()), u"BIANCHI"_s);
}

TEST_F(Tabella, CopyBufferAndOtherFilesLeaveTheActiveTable)
{
    writeBytes(archivi(u"Uno.tab"_s), "A\r\nuno\r\n");
    statoTabella().FileTabellaAttiva = archivi(u"Uno.tab"_s);
    report::CaricaTabella(archivi(u"Uno.tab"_s), false, false);
    // true copies the grid to AppTabTmp.tab; false reloads it, undoing the edit to Z while the
    // active file stays Uno.tab.
    ASSERT_TRUE(report::TabellaAppunti(true));
    EXPECT_EQ(readBytes(archivi(u"AppTabTmp.tab"_s)), QByteArray("A\r\nuno\r\n"));
    StringGrid1_Vis().setCell(0, 1, u"Z"_s);
    ASSERT_TRUE(report::TabellaAppunti(false));
    EXPECT_EQ(StringGrid1_Vis().cell(0, 1), u"A"_s);
    EXPECT_EQ(statoTabella().FileTabellaAttiva, archivi(u"Uno.tab"_s));

    writeBytes(tmp(u"Uno.tad"_s), "D\r\ndefault\r\n");
    // The default is found from the active table's base name: Uno.tab gives Uno.tad in the tmp
    // folder.
    report::CaricaTabellaDefault();
    EXPECT_EQ(StringGrid1_Vis().cell(1, 1), u"default"_s);
}

TEST_F(Tabella, FilterShowsRowsHoldingTheTextInAnyColumn)
{
    writeBytes(archivi(u"F.tab"_s), "Uno\r\nprimo\r\nDue\r\nsecondo\r\nTre\r\nterzo\r\n");
    report::CaricaTabella(archivi(u"F.tab"_s), false, false);
    // Matching ignores case and looks in both columns: "ON" occurs only in the comment "secondo",
    // so Due is the one row left.
    report::FiltraTabella(false, u"ON"_s);
    EXPECT_EQ(StringGrid1_Vis().cell(0, 1), u"Due"_s);
    EXPECT_EQ(StringGrid1_Vis().cell(0, 2), QString());
    report::FiltraTabella(false, u"o"_s);
    EXPECT_EQ(report::UltimaRigaTabella(), 3);
    report::FiltraTabella(false, u"zzz"_s);
    EXPECT_EQ(report::UltimaRigaTabella(), 0);
    // With true all rows are shown whatever the text.
    report::FiltraTabella(true, u"zzz"_s);
    EXPECT_EQ(report::UltimaRigaTabella(), 3);
}

TEST_F(Tabella, ClearingAndSwappingColumns)
{
    writeBytes(archivi(u"Z.tab"_s), "Uno\r\nprimo\r\n");
    report::CaricaTabella(archivi(u"Z.tab"_s), false, false);
    report::ScambiaColonneTabella();
    EXPECT_EQ(StringGrid1_Vis().cell(0, 1), u"primo"_s);
    EXPECT_EQ(StringGrid1_Vis().cell(1, 1), u"Uno"_s);
    // After the swap the header of column 1 reads "Commento".
    EXPECT_EQ(StringGrid1_Vis().cell(1, 0), u"Commento"_s);

    // m_rec.answers supplies the reply to the confirmation question: 2 declines and keeps the row,
    // 1 confirms and empties the table, and the question is the last message recorded.
    m_rec.answers = {2};
    EXPECT_FALSE(report::AzzeraTabella());
    EXPECT_EQ(report::UltimaRigaTabella(), 1);
    m_rec.answers = {1};
    EXPECT_TRUE(report::AzzeraTabella());
    EXPECT_EQ(report::UltimaRigaTabella(), 0);
    EXPECT_EQ(m_rec.entries.back().text,
              u"Confermi la cancellazione di tutti i dati contenuti nella Tabella"_s);
}

TEST_F(Tabella, EnterMovesThroughTheCells)
{
    using report::Cella;
    struct Caso {
        const char* nome;
        Cella da;
        bool ctrl;
        bool dueColonne;
        Cella a;
    };
    // Arguments are the start cell as column and row, Ctrl, the view, then 2 columns and 10 rows.
    // Enter goes right, then to column 0 of the next row, staying in column 1 in the comments-only
    // view; on row 9 it returns to column 0 of the same row. Ctrl walks back and stops at (0, 1).
    const std::vector<Caso> casi = {
        {"next column", {0, 3}, false, true, {1, 3}},
        {"next row, two columns", {1, 3}, false, true, {0, 4}},
        {"next row, comments only", {1, 3}, false, false, {1, 4}},
        {"last row stays", {1, 9}, false, true, {0, 9}},
        {"ctrl back a column", {1, 3}, true, true, {0, 3}},
        {"ctrl previous row, two columns", {0, 3}, true, true, {1, 2}},
        {"ctrl previous row, comments only", {0, 3}, true, false, {0, 2}},
        {"ctrl at the first cell does nothing", {0, 1}, true, true, {0, 1}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(report::CellaDopoInvio(c.da, c.ctrl, c.dueColonne, 2, 10), c.a);
    }
}

TEST_F(Tabella, ColourCodeOfACell)
{
    // The code is the number after "#"; no "#" or a number too large gives 0.
    EXPECT_EQ(report::ColoreDaCella(u"Rosso #255"_s), 255);
    EXPECT_EQ(report::ColoreDaCella(u"nessuno"_s), 0);
    EXPECT_EQ(report::ColoreDaCella(u"#99999999999"_s), 0);
    // Setting a code keeps the text before "#" and appends " #" and the code, so "Rosso " becomes
    // "Rosso  #65280"; a cell without "#" becomes the bare number.
    EXPECT_EQ(report::CellaConColore(u"Rosso #255"_s, 65280), u"Rosso  #65280"_s);
    EXPECT_EQ(report::CellaConColore(u"123"_s, 255), u"255"_s);
}

TEST_F(Tabella, WindowHeightFollowsTheRows)
{
    // With 3 rows, row height 18 and extra 63: (3 + 2) rows of 19 pixels give 95, plus 63 and 42,
    // for 200; 100 rows are held to 900 under a limit of 1000.
    EXPECT_EQ(report::AltezzaDaRigheTabella(3, 18, 63, 1000), 5 * 19 + 63 + 42);
    EXPECT_EQ(report::AltezzaDaRigheTabella(100, 18, 63, 1000), 900);
}

}  // namespace

namespace {

TEST_F(Tabella, ListOfTablesByExtension)
{
    // Each name gets an empty file in the archive folder.
    for (const char* f : {"Iva.tab", "note.TAB", "Pag.tad", "AppTabTmp.tab", "x.tab.old"})
        writeBytes(archivi(QString::fromLatin1(f)), "");
    // The extension is matched regardless of case and must be the last one, so x.tab.old is left
    // out; names come back without extension.
    EXPECT_EQ(report::ElencoTabelle(u"TAB"_s), QStringList({u"AppTabTmp"_s, u"Iva"_s, u"note"_s}));
    EXPECT_EQ(report::ElencoTabelle(u"tad"_s), QStringList({u"Pag"_s}));
}

}  // namespace
