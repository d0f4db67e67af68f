/*
 * Tests the insert and edit view of an archive editor: the caption words and save button for each
 * mode, row captions, the HTML info panel, help colour markers, per-value table files, the options
 * file, the photo written after a save, the side panel, command captions and the delete question.
 * Each test first builds an archive with the fixture, then opens the editor on it with apriEditor.
 * It then changes the shared state returned by statoInser() and calls the view function under
 * test. Messages the code shows are collected in m_rec, so a test can check both the text and how
 * many there are.
 */
#include "archive/foto.h"
#include "archive/inserimento.h"
#include "archive/inserimento_vista.h"
#include "editor_fixture.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

using namespace Qt::StringLiterals;
using namespace archive;

namespace {

class InserimentoVista : public editortest::EditorTest {
protected:
    // Builds a customer archive with two fields and one record whose name holds '&', '<' and '>',
    // so any output that should escape HTML shows whether it did.
    RecArchivio& clienti()
    {
        return creaArchivio(AClienti7, {{"Ragione Sociale", 20, 1, 0, 0, "", 3}, {"Città", 15, 4}},
                            {{u"R&D <srl>"_s, u"Como"_s}});
    }
};

TEST_F(InserimentoVista, EachModeHasItsCaptionWordAndSaveButton)
{
    RecArchivio& arc = clienti();
    // One case per mode: the duplicate flag and the caption word, button label and tooltip that
    // TestiModoInser must give for it.
    struct Caso {
        int modo;
        bool duplica;
        QString parola, pulsante, suggerimento;
    };
    const std::vector<Caso> casi{
        {ModoInserisci, false, u"Inserisci"_s, u"&Salva"_s,
         u"Salva le modifiche. Tasto rapido F2"_s},
        {ModoInserisci, true, u"Duplica"_s, u"&Duplica"_s,
         u"Salva il tutto come un nuovo "_s + NomeElementoArchivio(&arc) + u". Tasto rapido F2"_s},
        {ModoModifica, false, u"Modifica"_s, u"&Salva"_s, u"Salva le modifiche. Tasto rapido F2"_s},
        {ModoVisualizza, false, u"Visualizza"_s, u"Ok"_s,
         u"Visualizza l'elemento successivo. Tasto rapido F2"_s},
        {ModoCancella, false, u"Cancella"_s, u"Cancella"_s, u"Cancella l'elemento visualizzato"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.parola.toStdString());
        // Insert mode opens on no element; every other mode opens on arc.PE.
        apriEditor(arc, c.modo, c.modo == ModoInserisci ? nullptr : arc.PE);
        // The duplicate flag is set after apriEditor, so TestiModoInser reads this case's value;
        // with it, insert mode turns into "Duplicate" and names the archive's element in the
        // tooltip.
        statoInser().DuplicaOk = c.duplica;
        const TestiModo t = TestiModoInser();
        EXPECT_EQ(t.parola, c.parola);
        EXPECT_EQ(t.pulsante, c.pulsante);
        EXPECT_EQ(t.suggerimento, c.suggerimento);
    }
}

TEST_F(InserimentoVista, RowCaptionsMarkTableAndDuplicateControlFields)
{
    RecArchivio& arc = clienti();
    // Rows are 0-based but captions count from 1: row 0 is captioned "1 #" and row 1 gets "* "
    // before its name.
    arc.DatiCampi[1].EsisteTabOk = true;
    arc.DAT.ContrDuplInserOk = true;
    arc.DAT.CAMPO_EL_CONTR1 = 2;
    apriEditor(arc, ModoModifica, arc.PE);
    const DidascalieRiga prima = DidascalieRigaInser(0);
    EXPECT_EQ(prima.numero, u"1 #"_s);
    EXPECT_EQ(prima.nome, u"Ragione Sociale"_s);
    const DidascalieRiga seconda = DidascalieRigaInser(1);
    EXPECT_EQ(seconda.numero, u"2"_s);
    EXPECT_EQ(seconda.nome, u"* Città"_s);

    // A field on a page is found again from its page and row there.
    StatoInser& s = statoInser();
    // Places the field on row 1 at page 2, row 0; RigaPrincipaleInser maps that page position back
    // to row 1, and any position holding no field gives -1.
    s.PaginaCampoInser[1] = {2, 0};
    EXPECT_EQ(RigaPrincipaleInser(2, 0), 1);
    EXPECT_EQ(RigaPrincipaleInser(2, 1), -1);
    EXPECT_EQ(RigaPrincipaleInser(1, 0), -1);
}

TEST_F(InserimentoVista, Issue89_TheInfoPanelEscapesValuesInItsSizesAndAMarkerColoursTheHelp)
{
    RecArchivio& arc = clienti();
    arc.DatiCampi[2].TpInfo = 5;
    apriEditor(arc, ModoVisualizza, arc.PE);
    // Names 3 points below the panel's 10, a value on its own line 2 below and red.
    EXPECT_EQ(HtmlInfoInser(10),
              u"<span style=\"font-size:7pt;color:black\">Ragione Sociale: </span><br>"
              u"<span style=\"font-size:8pt;color:red\">R&amp;D &lt;srl&gt;</span><br>"
              u"<span style=\"font-size:7pt;color:black\">Città: Como</span><br><br>"_s);

    // Each help text with the colour ColoreTestoHelpInser must return, -1 meaning none. "<ColBlue>
    // e <ColRed>" gives the same colour as red alone, so red wins when both appear. Lower-case
    // "<colred>" matches nothing, so the marker is case-sensitive.
    const std::vector<std::pair<QString, qint64>> casi{{u"nota <ColRed>"_s, 0xD0DFFF},
                                                       {u"<ColBlue> e <ColRed>"_s, 0xD0DFFF},
                                                       {u"<ColBlue>"_s, 0xF0CAA6},
                                                       {u"<ColGreen>"_s, 0xD5FFC6},
                                                       {u"<colred>"_s, -1},
                                                       {QString(), -1}};
    for (const auto& [testo, colore] : casi) {
        SCOPED_TRACE(testo.toStdString());
        EXPECT_EQ(ColoreTestoHelpInser(testo), colore);
    }
}

TEST_F(InserimentoVista, Issue89_SizesAndColoursCanHaveATableForEachValueOfField16)
{
    // Field 2 ("Gruppo") holds "03", which read as the number 3 and added to a table name turns
    // T_3 into T_33.
    RecArchivio& arc = creaArchivio(
        AArticoli78, {{"Codice", 6, 1}, {"Gruppo", 4, 16}, {"Taglia", 4, 50}, {"Colore", 4, 51}},
        {{u"A1"_s, u"03"_s, u"M"_s, u"Blu"_s}});
    // The fixture names the tables T_1 to T_4; the per-value ones add field 16 as a number.
    for (const char* nome : {"T_1.tab", "T_13.tab", "T_3.tab", "T_33.tab", "T_4.tab", "t_43.TAB"})
        writeBytes(archivi(QString::fromLatin1(nome)), "X\r\n");
    apriEditor(arc, ModoModifica, arc.PE);
    struct Caso {
        int campo;
        bool perValore;
        QString file;
    };
    // "t_43.TAB" shows that the per-value file is found whatever the case of its name. Field 1 is
    // neither a size nor a colour, so it keeps T_1.tab even with per-value tables on.
    const std::vector<Caso> casi{
        {3, false, u"T_3.tab"_s}, {3, true, u"T_33.tab"_s}, {4, false, u"T_4.tab"_s},
        {4, true, u"t_43.TAB"_s}, {1, true, u"T_1.tab"_s},  // not a size or colour
    };
    for (const Caso& c : casi) {
        // The trace label packs the case as field times ten plus the flag, e.g. 41 for field 4
        // with per-value tables.
        SCOPED_TRACE(c.campo * 10 + int(c.perValore));
        statoInser().opzioni.tabellePerValore = c.perValore;
        EXPECT_EQ(QFileInfo(FileTabellaPannelloInser(c.campo, false)).fileName(), c.file);
    }
    // Another group's table that does not exist shows none.
    ScriviValoreCampoInser(2, u"7"_s);
    EXPECT_EQ(FileTabellaPannelloInser(3, false), QString());
}

TEST_F(InserimentoVista, Issue89_AnOptionsFileWrittenBeforeTheNewLinesKeepsEveryOption)
{
    // The options are given values that a read-back must reproduce, so a line lost in the file
    // shows up as a wrong field.
    OpzioniInser o;
    o.segnalaSalvataggio = true;
    o.sceltaHelp = 2;
    o.messaggioInserimento = false;
    o.fotoPrima = true;
    o.tabellePerValore = true;
    statoInser().opzioni = o;
    ASSERT_TRUE(ScriviOpzioniInser());
    const QByteArray intero = readBytes(FileOpzioniInser());
    // Clears both the options and the opzioniLette flag, so LeggiOpzioniInser reads the file again
    // rather than keeping what is in memory.
    const auto rilette = [] {
        statoInser().opzioni = {};
        statoInser().opzioniLette = false;
        LeggiOpzioniInser();
        return statoInser().opzioni;
    };
    OpzioniInser r = rilette();
    EXPECT_TRUE(r.segnalaSalvataggio && r.fotoPrima && r.tabellePerValore);
    EXPECT_EQ(r.sceltaHelp, 2);
    EXPECT_FALSE(r.messaggioInserimento);
    ASSERT_TRUE(ScriviOpzioniInser());
    // Reading then writing must give back the very same bytes.
    EXPECT_EQ(readBytes(FileOpzioniInser()), intero) << "read then written gives the same bytes";

    // The file as an older version wrote it: up to its end line.
    const QByteArray fine = "ScNfilVx9Ukj";
    // Keeps the file only up to and including the end marker line, followed by CRLF, as a file
    // written before the newer lines.
    writeBytes(FileOpzioniInser(), intero.left(intero.indexOf(fine) + fine.size()) + "\r\n");
    r = rilette();
    EXPECT_TRUE(r.segnalaSalvataggio);
    EXPECT_EQ(r.sceltaHelp, 2);
    EXPECT_FALSE(r.messaggioInserimento);
    EXPECT_FALSE(r.fotoPrima || r.tabellePerValore) << "the defaults of the lines it lacks";
}

TEST_F(InserimentoVista, ThePhotoIsDeletedOrWrittenOnceAfterTheSave)
{
    RecArchivio& arc = clienti();
    apriEditor(arc, ModoModifica, arc.PE);
    StatoInser& s = statoInser();
    // Marks the shown element as the saved one and turns photos on, so the photo calls act on its
    // file.
    s.elementoSalvato = arc.PE;
    s.opzioni.visFoto = true;
    const QString file = NomeFileFoto(arc, arc.PE, false);
    QDir().mkpath(QFileInfo(file).path());
    // Puts an old photo in place, so the test can see whether it is replaced.
    writeBytes(file, "vecchia");

    // A picture the encoder refused leaves the old photo and says so.
    FotoCambiataInser(true);
    EXPECT_TRUE(s.ModificatoInser);
    EXPECT_EQ(FileFotoDaScrivereInser(), file);
    EXPECT_FALSE(s.CopiaFotoInser);
    // Empty data is how an encoder refusal reaches ScriviFotoInser: it records one error naming
    // the file, leaves the old bytes and clears the queue.
    ScriviFotoInser(file, {});
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Errore nel salvataggio della foto: "_s + file});
    EXPECT_EQ(readBytes(file), "vecchia");
    EXPECT_TRUE(FileFotoDaScrivereInser().isEmpty());

    // ScriviFotoInser writes the bytes it is given even after the queue was cleared.
    ScriviFotoInser(file, "jpeg");
    EXPECT_EQ(readBytes(file), "jpeg");

    // Hidden photos are not written; a deleted one is gone at once.
    s.opzioni.visFoto = false;
    // With photos hidden, a change queues nothing.
    FotoCambiataInser(true);
    EXPECT_TRUE(FileFotoDaScrivereInser().isEmpty());
    // A removed photo is deleted at once, so no pending delete flag is left for the save.
    FotoCambiataInser(false);
    EXPECT_TRUE(FileFotoMostrataInser().isEmpty());
    EXPECT_TRUE(FileFotoDaScrivereInser().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(s.CancellaFotoInser);
}

TEST_F(InserimentoVista, TheSidePanelShowsTheChoiceInItsOwnFontSize)
{
    RecArchivio& arc = clienti();
    apriEditor(arc, ModoModifica, arc.PE);
    // Row 0 is made current, so PosizioneCorrenteInser gives the first field's position for every
    // panel call.
    statoInser().rigaCorrente = 0;
    const int pos = PosizioneCorrenteInser();
    using T = PannelloHelp::Tipo;
    struct Caso {
        int scelta, vista;
        T tipo;
        QString testo;
        int punti;
    };
    // Each choice and view with the panel type, text and point size expected: choice 0 shows the
    // value at 14 points or a table text at 9, and choices 1 to 3 show the RTF help file, the info
    // HTML and the notes at 10.
    const std::vector<Caso> casi{
        {0, 0, T::Testo, u"R&D <srl>"_s, 14},
        {0, 1, T::Testo, TestoTabellaPannelloInser(pos, false), 9},
        {0, 2, T::Testo, TestoTabellaPannelloInser(pos, true), 9},
        {1, 0, T::FileRtf, FileHelpCampoInser(pos), 10},
        {2, 1, T::Html, HtmlInfoInser(), 10},
        {3, 2, T::Testo, TestoNoteInser(), 10},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.scelta * 10 + c.vista);
        const PannelloHelp p = PannelloHelpInser(c.scelta, c.vista, pos);
        EXPECT_EQ(p.tipo, c.tipo);
        EXPECT_EQ(p.testo, c.testo);
        EXPECT_EQ(p.punti, c.punti);
    }
    // Choice 2 with view 0 also gives HTML, holding the record's name escaped.
    EXPECT_TRUE(PannelloHelpInser(2, 0, pos).testo.contains(u"R&amp;D &lt;srl&gt;"_s));
}

TEST_F(InserimentoVista, CommandCaptionsNameTheElementsAndTheCodeTheArchiveComputes)
{
    RecArchivio& arc = clienti();
    arc.DAT.NomeElementi2p = u"Clienti"_s;
    // A plain archive in insert mode: the texts speak of the Name, a progressive code and a tax
    // code, and no automatic code is offered.
    apriEditor(arc, ModoInserisci);
    TestiComandiInser t = TestiComandiEditor();
    EXPECT_EQ(t.inserisciN, u"Clienti consecutivi"_s);
    EXPECT_EQ(t.ripetiCodice, u"Aggiungi nel Nome"_s);
    EXPECT_EQ(t.suggerimentoSuffissoCodice,
              u"Indica se aggiungere nel Nome come suffisso il Codice Progressivo"_s);
    EXPECT_EQ(t.codiceCalcolato, u"Codice fiscale"_s);
    EXPECT_EQ(t.suggerimentoCodiceCalcolato, u"Consente di calcolare il codice fiscale"_s);
    EXPECT_TRUE(t.codiceCalcolatoDisponibile);
    EXPECT_FALSE(t.codiceAutomatico);

    // As an article archive with an automatic code on field 1, the texts switch to the description
    // and a barcode, and the tooltip names field 1, "Ragione Sociale".
    arc.DAT.TipoArchArticoliOk = true;
    arc.DAT.NUMC_CODICE_AUT = 1;
    t = TestiComandiEditor();
    EXPECT_EQ(t.ripetiCodice, u"Aggiungi nella descr."_s);
    EXPECT_EQ(t.suggerimentoSuffissoBarre,
              u"Indica se aggiungere nella Descrizione come suffisso il Codice a Barre"_s);
    EXPECT_EQ(t.codiceCalcolato, u"Codice a barre"_s);
    EXPECT_TRUE(t.codiceCalcolatoDisponibile);
    EXPECT_TRUE(t.codiceAutomatico);
    EXPECT_EQ(t.suggerimentoCodiceAutomatico,
              u"Assegna il primo codice disponibile al campo \"Ragione Sociale\""_s);

    // The same archive in view mode offers no automatic code.
    apriEditor(arc, ModoVisualizza, arc.PE);
    EXPECT_FALSE(TestiComandiEditor().codiceAutomatico) << "a view changes nothing";
}

TEST_F(InserimentoVista, TheDeleteQuestionNamesTheElementOrHowManyAreLeft)
{
    RecArchivio& arc = clienti();
    arc.DAT.NomeElemento1s = u"Cliente"_s;
    arc.DAT.NomeElementi2p = u"Clienti"_s;
    apriEditor(arc, ModoCancella, arc.PE);
    // The single question uses the singular name and the record's first field; the one for many
    // uses the plural name and the count from SelezionatiRestanti.
    EXPECT_EQ(DomandaCancellazioneInser(false),
              u"Confermi la cancellazione di Cliente \"R&D <srl>\""_s);
    EXPECT_EQ(DomandaCancellazioneInser(true), u"Confermi la cancellazione di "_s +
                                                   QString::number(SelezionatiRestanti()) +
                                                   u" Clienti"_s);
}

}  // namespace

TEST_F(InserimentoVista, Issue109_AnOptionsFileThatDoesNotReadIsSaidAndNeverWrittenOver)
{
    // A folder in the file's place, named in other capitals: there, and unreadable even for
    // root.
    const QFileInfo nome(FileOpzioniInser());
    // The folder takes the options file's name in lower case; the error below names the folder, so
    // the read found it despite the different case.
    const QString cartella = nome.path() + u'/' + nome.fileName().toLower();
    ASSERT_TRUE(QDir().mkpath(cartella));
    m_rec.clear();
    LeggiOpzioniInser();
    // Exactly one message: the failed read is reported once.
    ASSERT_EQ(m_rec.texts().size(), 1) << m_rec.texts().join(u'\n').toStdString();
    EXPECT_EQ(m_rec.texts().front(),
              u"Errore: Il file "_s + cartella +
                  u" non è stato letto: le opzioni dell'inserimento non vengono salvate"_s);
    statoInser().opzioni.sceltaHelp = 2;
    // After a failed read, writing is refused and the folder is left in place.
    EXPECT_FALSE(ScriviOpzioniInser());
    EXPECT_TRUE(QFileInfo(cartella).isDir());
    // An empty file holds nothing: it is read as missing and written.
    ASSERT_TRUE(QDir(cartella).removeRecursively());
    writeBytes(FileOpzioniInser(), QByteArray());
    // The whole state is reset, so the earlier failed read no longer blocks writing.
    statoInser() = {};
    m_rec.clear();
    LeggiOpzioniInser();
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'\n').toStdString();
    EXPECT_TRUE(ScriviOpzioniInser());
    EXPECT_FALSE(readBytes(FileOpzioniInser()).isEmpty());
}
