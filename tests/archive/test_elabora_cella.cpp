/*
 * Exercises ElaboraCella, the step that cleans, checks and completes a grid row of the insert
 * editor when the cursor leaves it. Each case writes a value into a row of the editor state,
 * processes that row and checks the value left there, the texts gathered in m_rec and whether the
 * cursor may move on. SetUp builds a twelve-field customer archive with two elements, and its rows
 * follow the Riga enum. Calls that take a field number use the row plus 1. Every test first opens
 * the editor in a mode with apriEditor, because digita and valore work on the state of that open
 * editor.
 */
#include "archive/comuni.h"
#include "archive/elabora_cella.h"
#include "archive/elementi.h"
#include "archive/inserimento.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "editor_fixture.h"
#include "platform/cp1252.h"

#include <vector>

using namespace Qt::StringLiterals;
using namespace archive;

namespace {

// Rows of the main grid, in field order.
enum Riga : int {
    RagSoc,
    Citta,
    Provincia,
    Cap,
    Regione,
    PartitaIva,
    CodFiscale,
    Paese,
    Importo,
    Doppio,
    Data,
    Codice,
};

class ElaboraCellaTest : public editortest::EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // The widths here are what the cases rely on: Provincia holds 2 characters, so a copied
        // "Lecco" becomes "Le", and Codice holds 8, so nine typed digits keep eight. Doppio
        // carries the formula "#[Importo]*2", and only the first two fields of the two elements
        // get values.
        m_arc = &creaArchivio(AClienti7,
                              {{"Ragione Sociale", 30, 1},
                               {"Città", 30, 4},
                               {"Provincia", 2, 5},
                               {"CAP", 5, 6},
                               {"Regione", 20, 7},
                               {"Partita IVA", 16, 9},
                               {"Codice Fiscale", 16, 10},
                               {"Prefisso fiscale paese (IT)", 2, 50},
                               {"Importo", 12, 0, 1, 12},
                               {"Doppio", 12, 0, 1, 12, "#[Importo]*2"},
                               {"Data", 10, 0, 2},
                               {"Codice", 8, 8}},
                              {{u"Rossi"_s, u"Como"_s}, {u"Bianchi"_s}});
    }

    /// Types v into the row and leaves it; the value the row then holds.
    QString digita(int riga, const QString& v, bool* avanza = nullptr)
    {
        StatoInser& s = statoInser();
        s.valoriRighe[riga] = v;
        // The row is made current before processing, as it would be when the user leaves it.
        s.rigaCorrente = riga;
        // The result says whether the cursor may leave the row. The fiscal and duplicate tests
        // read it through avanza, and it is false whenever a warning holds the cursor.
        const bool a = ElaboraCella(true, true, true, riga);
        if (avanza)
            *avanza = a;
        // The row is read back from the state because processing rewrites it in place, for example
        // "12,5" becoming "12,50".
        return s.valoriRighe[riga];
    }

    static QString valore(int riga) { return statoInser().valoriRighe[riga]; }

    // Clears the stored last error, so each case starts without one left over from the case
    // before.
    void nuovoErrore() { base::statoMessaggi().UltimoErrore.clear(); }

    RecArchivio* m_arc = nullptr;
};

// The cases run in order on one editor, so each one sees the rows the earlier ones left. "+"
// copies the row above and "++n" copies grid row n, counted from 1. A shortcut with no valid
// target stays as typed.
TEST_F(ElaboraCellaTest, CopyShortcutsAndCleaning)
{
    apriEditor(*m_arc, ModoInserisci);
    statoInser().valoriRighe[RagSoc] = u"Verdi"_s;
    statoInser().valoriRighe[Citta] = u"Lecco"_s;
    struct Caso {
        int riga;
        QString digitato;
        QString atteso;
    };
    // Worked example: "++2" names grid row 2, which is index 1 (Citta), so Codice gets "Lecco".
    // "++99" points past the twelve rows, so the text itself is kept.
    const std::vector<Caso> casi{
        {Codice, u"+"_s, u""_s},         // the row above (Data) is empty
        {Provincia, u"+"_s, u"Le"_s},    // Lecco, cut to the field's 2 characters
        {Codice, u"++2"_s, u"Lecco"_s},  // row 2, counted from 1
        {Codice, u"++1"_s, u"Verdi"_s},
        {Codice, u"++99"_s, u"++99"_s},  // outside the grid: as typed
        {Codice, u"++"_s, u"++"_s},
        {Codice, u"++x"_s, u"++x"_s},
        {Codice, u"  a\tb "_s, u"ab"_s},  // control characters and outer blanks go
        {Codice, u"123456789"_s, u"12345678"_s},
        {RagSoc, u"+"_s, u"+"_s},  // no row above the first
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.digitato.toStdString());
        EXPECT_EQ(digita(c.riga, c.digitato), c.atteso);
        // ValoreCampoInser takes a field number, hence riga + 1. Its value matching the grid shows
        // that the full-record copy follows every processed cell.
        EXPECT_EQ(ValoreCampoInser(c.riga + 1), c.atteso) << "full-record grid in step";
    }
    // Any processed change marks the editor modified, even when the result is empty.
    EXPECT_TRUE(statoInser().ModificatoInser);
    // No case shows a message: cutting to the field width, and an unknown shortcut left as typed,
    // happen silently.
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
}

// A wrong fiscal value is never altered. It is kept as typed, the error is shown and the cursor
// stays in the row.
TEST_F(ElaboraCellaTest, FiscalChecksWarnAndHoldTheCursor)
{
    // Both checks are switched on in the archive settings before any editor opens, so every
    // apriEditor below sees them.
    m_arc->DAT.ControllarePivaOk = true;
    m_arc->DAT.ControllareCFisOk = true;
    struct Caso {
        const char* nome;
        int riga;
        QString digitato;
        QString paese;
        QString atteso;
        QString messaggio;
    };
    // The Paese row decides whether a VAT number is checked: empty or "it" in any case means
    // checked, "FR" means not. An "IT" prefix on the number is checked, while a "DE" prefix is
    // not.
    const std::vector<Caso> casi{
        {"valid VAT number", PartitaIva, u"01234560017"_s, {}, u"01234560017"_s, {}},
        {"wrong check digit",
         PartitaIva,
         u"01234560018"_s,
         {},
         u"01234560018"_s,
         u"Errore: Partita IVA errata"_s},
        {"office 000",
         PartitaIva,
         u"12345670009"_s,
         {},
         u"12345670009"_s,
         u"Errore: Partita IVA errata"_s},
        {"IT prefix checked",
         PartitaIva,
         u"IT01234560018"_s,
         {},
         u"IT01234560018"_s,
         u"Errore: Partita IVA errata"_s},
        {"other prefix unchecked", PartitaIva, u"DE12345678901"_s, {}, u"DE12345678901"_s, {}},
        {"eleven zeros pass", PartitaIva, u"00000000000"_s, {}, u"00000000000"_s, {}},
        {"eleven nines pass", PartitaIva, u"99999999999"_s, {}, u"99999999999"_s, {}},
        {"foreign nation unchecked", PartitaIva, u"123"_s, u"FR"_s, u"123"_s, {}},
        {"IT nation checked", PartitaIva, u"123"_s, u"it"_s, u"123"_s,
         u"Errore: Partita IVA errata"_s},
        {"fiscal code in capitals",
         CodFiscale,
         u"rssmra85t10a562s"_s,
         {},
         u"RSSMRA85T10A562S"_s,
         {}},
        {"a blank inside a long code goes",
         CodFiscale,
         u"RSSMRA85 T10A562S"_s,
         {},
         u"RSSMRA85T10A562S"_s,
         {}},
        {"company number accepted", CodFiscale, u"01234560017"_s, {}, u"01234560017"_s, {}},
        {"wrong check character",
         CodFiscale,
         u"RSSMRA85T10A562T"_s,
         {},
         u"RSSMRA85T10A562T"_s,
         u"Errore: Codice Fiscale errato"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The editor is reopened on the first element for every case, so no earlier case's rows or
        // messages carry over.
        apriEditor(*m_arc, ModoModifica, m_arc->PE);
        statoInser().valoriRighe[Paese] = c.paese;
        m_rec.clear();
        nuovoErrore();
        bool avanza = true;
        EXPECT_EQ(digita(c.riga, c.digitato, &avanza), c.atteso);
        EXPECT_EQ(m_rec.texts(), c.messaggio.isEmpty() ? QStringList{} : QStringList{c.messaggio});
        // The cursor is held exactly when a message is expected.
        EXPECT_EQ(avanza, c.messaggio.isEmpty());
    }
}

TEST_F(ElaboraCellaTest, OneFieldForVatAndFiscalCodeWarnsOnlyWhenBothAreWrong)
{
    m_arc->DAT.ControllarePivaOk = true;
    m_arc->DAT.ControllareCFisOk = true;
    // Pointing entry 10 of CorrCampiDef3 at the VAT field's number makes that one field also serve
    // as the fiscal-code field.
    m_arc->DAT.CorrCampiDef3[10] = PartitaIva + 1;
    // A valid VAT number and a valid fiscal code are both accepted. Only "AB123" draws the
    // combined warning, and the short all-digit "12345" draws none.
    const std::vector<std::pair<QString, bool>> casi{{u"01234560017"_s, false},
                                                     {u"RSSMRA85T10A562S"_s, false},
                                                     {u"AB123"_s, true},
                                                     {u"12345"_s, false}};
    for (const auto& [digitato, errato] : casi) {
        SCOPED_TRACE(digitato.toStdString());
        apriEditor(*m_arc, ModoInserisci);
        m_rec.clear();
        nuovoErrore();
        (void)digita(PartitaIva, digitato);
        EXPECT_EQ(m_rec.texts(),
                  errato ? QStringList{u"Errore: Dati Fiscali errati"_s} : QStringList{});
    }
}

TEST_F(ElaboraCellaTest, TownIsCompletedFromTheMunicipalityTable)
{
    std::vector<RecordComune> record;
    // Each source string holds a 10-byte town name, a 2-letter province and a 5-digit CAP. Worked
    // example: for the second string, left(10) trimmed gives "COMO", mid(10, 2) gives "CO" and
    // mid(12, 5) gives "22100".
    for (const char* c : {"ASTI      AT14100", "COMO      CO22100"}) {
        QByteArray nome = QByteArray(c).left(10).trimmed();
        // The name is padded to 90 bytes, then province, CAP and "N" follow, and the whole text is
        // padded to 100 bytes. That matches the 100-byte text capacity that the record-file tests
        // list for a 106-byte record.
        QByteArray t =
            nome.leftJustified(90, ' ') + QByteArray(c).mid(10, 2) + QByteArray(c).mid(12, 5) + "N";
        record.push_back({std::int32_t(record.size() + 1), 'N', t.leftJustified(100, ' ')});
    }
    writeBytes(base::cartelle().CartellaAltri + u"Cap2021.cap"_s, BytesRecordComuni(record, 106));
    // Completion from the table happens only with this archive setting on.
    m_arc->DAT.AggiornareCapOk = true;

    apriEditor(*m_arc, ModoInserisci);
    // The typed town is trimmed and put in the table's capitals. Province, CAP, region and country
    // are then filled in, and the region is expected even though the table record holds no region.
    EXPECT_EQ(digita(Citta, u" como "_s), u"COMO"_s);
    EXPECT_EQ(valore(Provincia), u"CO"_s);
    EXPECT_EQ(valore(Cap), u"22100"_s);
    EXPECT_EQ(valore(Regione), u"LOMBARDIA"_s);
    EXPECT_EQ(valore(Paese), u"IT"_s);

    // A foreign record, or a town the table does not hold, is left as typed.
    apriEditor(*m_arc, ModoInserisci);
    // A non-Italian country in the record stops the lookup, so the province stays empty.
    statoInser().valoriRighe[Paese] = u"CH"_s;
    EXPECT_EQ(digita(Citta, u"Como"_s), u"Como"_s);
    EXPECT_EQ(valore(Provincia), QString());
    apriEditor(*m_arc, ModoInserisci);
    EXPECT_EQ(digita(Citta, u"Lugano"_s), u"Lugano"_s);
    EXPECT_EQ(valore(Cap), QString());

    // The choice among several towns starting as typed.
    const std::vector<RisultatoComune> candidati = ComuniCandidati(u"co"_s, 1);
    ASSERT_EQ(candidati.size(), 1u);
    EXPECT_EQ(candidati[0].ComuneTrovato, u"COMO"_s);
    EXPECT_EQ(candidati[0].CapTrovato, u"22100"_s);
}

TEST_F(ElaboraCellaTest, HashFormulasFillOnlyAnEmptyField)
{
    apriEditor(*m_arc, ModoInserisci);
    // Worked example: 10 becomes "10,00", and the empty Doppio gets 10*2 as "20,00".
    EXPECT_EQ(digita(Importo, u"10"_s), u"10,00"_s);
    EXPECT_EQ(valore(Doppio), u"20,00"_s);
    EXPECT_EQ(digita(Importo, u"15,5"_s), u"15,50"_s);
    // Doppio already holds a value, so the new Importo does not recompute it.
    EXPECT_EQ(valore(Doppio), u"20,00"_s);
    // A value typed over a "#" field is kept; emptied, the field is filled again.
    EXPECT_EQ(digita(Doppio, u"1"_s), u"1,00"_s);
    // Emptying Doppio fills it again from the current Importo: 15,5*2 gives "31,00".
    EXPECT_EQ(digita(Doppio, QString()), u"31,00"_s);

    // In view mode nothing is computed.
    apriEditor(*m_arc, ModoVisualizza, m_arc->PE);
    statoInser().valoriRighe[Importo] = u"3"_s;
    (void)ElaboraCella(false, false, false, Importo);
    EXPECT_EQ(valore(Doppio), QString());
}

TEST_F(ElaboraCellaTest, FormulasThatFeedThemselvesStopAfter61Passes)
{
    // Importo's formula now reads Importo itself, so each recalculation pass feeds on the last.
    // Starting from an empty value taken as 0, the 61 passes leave 61.
    m_arc->DatiCampi[Importo + 1].LFORM = u"[Importo]+1"_s;
    m_arc->DatiCampi[Importo + 1].ARRNM = 0;
    apriEditor(*m_arc, ModoInserisci);
    RicalcolaCampiCalcolatiInser();
    EXPECT_EQ(valore(Importo), u"61"_s);
}

TEST_F(ElaboraCellaTest, FormulaResults)
{
    // The signature has lower-case letters, so the last case can show it is returned in its own
    // case.
    base::impostazioni().Firma1 = u"Mario Rossi"_s;
    apriEditor(*m_arc, ModoInserisci);
    statoInser().valoriRighe[Importo] = u"5"_s;
    statoInser().valoriRighe[RagSoc] = u"Rossi"_s;
    struct Caso {
        const char* nome;
        int riga;
        QString corrente;
        QString formula;
        QString atteso;
    };
    // RISPOS worked examples: [Importo]-10 gives -5, which is not above 0, so the current "7,00"
    // stays; [Importo]+1 gives 6, which replaces it as "6,00". A leading "=" gives the text with
    // fields substituted instead of evaluating it. A broken expression also keeps its substituted
    // text.
    const std::vector<Caso> casi{
        {"RISPOS at 0 or below keeps the value", Doppio, u"7,00"_s, u"#RISPOS [Importo]-10"_s,
         u"7,00"_s},
        {"RISPOS above 0", Doppio, u"7,00"_s, u"#RISPOS [Importo]+1"_s, u"6,00"_s},
        {"= gives text", Doppio, {}, u"=[Importo]*2"_s, u"5*2"_s},
        {"a text field takes the text", Codice, {}, u"[Ragione Sociale]-X"_s, u"Rossi-X"_s},
        {"a broken expression keeps its text", Doppio, {}, u"[Importo]*("_s, u"5*("_s},
        {"Issue87: a signature is not upper-cased again",
         Codice,
         {},
         u"[Firma 1]"_s,
         u"Mario Rossi"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(CalcolaFormulaCampo(c.riga + 1, c.corrente, c.formula), c.atteso);
    }
}

TEST_F(ElaboraCellaTest, NumbersAndDatesAreReformatted)
{
    apriEditor(*m_arc, ModoInserisci);
    // Numbers get two decimals with a comma, and dates get zero-padded day and month.
    EXPECT_EQ(digita(Importo, u"12,5"_s), u"12,50"_s);
    EXPECT_EQ(digita(Data, u"1/2/2026"_s), u"01/02/2026"_s);
}

TEST_F(ElaboraCellaTest, DuplicatesAreWarnedAbout)
{
    // Duplicate checking while typing is on, with field 1 (RagSoc) as the control field, and the
    // fiscal fields are not used as controls.
    m_arc->DAT.ContrDuplInserOk = true;
    m_arc->DAT.ContrDuplPivaCodFiscOkx = false;
    m_arc->DAT.CAMPO_EL_CONTR1 = RagSoc + 1;
    apriEditor(*m_arc, ModoInserisci);
    bool avanza = true;
    // The typed text is trimmed to "rossi" and still matches the existing element's name in a
    // different case. The message quotes the value as typed and the archive's element name.
    EXPECT_EQ(digita(RagSoc, u"rossi "_s, &avanza), u"rossi"_s);
    EXPECT_FALSE(avanza);
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: ATTENZIONE, \"Cliente\" duplicato [rossi]"_s});

    m_rec.clear();
    nuovoErrore();
    EXPECT_EQ(digita(RagSoc, u"Neri"_s, &avanza), u"Neri"_s);
    EXPECT_TRUE(avanza);
    EXPECT_TRUE(m_rec.texts().isEmpty());

    // With the fiscal fields as duplicate controls the name is not checked.
    m_arc->DAT.ContrDuplPivaCodFiscOkx = true;
    apriEditor(*m_arc, ModoInserisci);
    (void)digita(RagSoc, u"Bianchi"_s, &avanza);
    EXPECT_TRUE(avanza);
    EXPECT_TRUE(m_rec.texts().isEmpty());

    // Modify mode checks no duplicates while typing.
    m_arc->DAT.ContrDuplPivaCodFiscOkx = false;
    // In modify mode the same existing name passes while typing.
    apriEditor(*m_arc, ModoModifica, m_arc->PE);
    (void)digita(RagSoc, u"Bianchi"_s, &avanza);
    EXPECT_TRUE(avanza);
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

TEST_F(ElaboraCellaTest, AutomaticCodesAreZeroFilled)
{
    // Automatic codes go into Codice (field 9) and are zero-filled to 5 digits.
    m_arc->DAT.InserCodAutoOk = true;
    m_arc->DAT.NUMC_CODICE_AUT = Codice + 1;
    m_arc->DAT.LUNG_CODICE_AUT = 5;
    // The two elements hold no code: each counts as code 1, so the next is 2.
    apriEditor(*m_arc, ModoInserisci);
    AssegnaCodiciAutomatici(true);
    EXPECT_EQ(valore(Codice), u"00002"_s);

    // Every element now carries automatic code 6, so the next code is 7.
    for (ELEM* e = m_arc->PE; e; e = e->Psucc)
        e->NumCodAuto = 6;
    apriEditor(*m_arc, ModoInserisci);
    AssegnaCodiciAutomatici(true);
    EXPECT_EQ(valore(Codice), u"00007"_s);

    // The editor's own counter gives its number and moves on.
    statoInser().opzioni.codiceAut = 41;
    EXPECT_EQ(CodiceAutomaticoTesto(false), u"00041"_s);
    EXPECT_EQ(statoInser().opzioni.codiceAut, 42);
    // A number longer than the 5-digit width is returned whole, not cut.
    statoInser().opzioni.codiceAut = 1234567;
    EXPECT_EQ(CodiceAutomaticoTesto(false), u"1234567"_s);
}

TEST_F(ElaboraCellaTest, LengthIndicatorBeepsWhenTheValueGrowsPastTheField)
{
    apriEditor(*m_arc, ModoInserisci);
    StatoInser& s = statoInser();
    s.rigaCorrente = Provincia;
    s.valoriRighe[Provincia] = u"CO"_s;
    // The indicator text is "Lung. length/width". "CO" fills the 2-character field exactly, so it
    // is not too long.
    IndicatoreLunghezzaInser l = IndicatoreLunghezza();
    EXPECT_EQ(l.testo, u"Lung. 2/2"_s);
    EXPECT_FALSE(l.troppoLungo);
    s.valoriRighe[Provincia] = u"COM"_s;
    l = IndicatoreLunghezza();
    EXPECT_TRUE(l.troppoLungo);
    // The beep comes only on the first check that finds the value longer than the field. A second
    // check at the same length stays silent.
    EXPECT_TRUE(l.beep);
    l = IndicatoreLunghezza();
    EXPECT_TRUE(l.troppoLungo);
    EXPECT_FALSE(l.beep) << "no beep again at the same length";
}

TEST_F(ElaboraCellaTest, ReenteredProcessingDoesNothing)
{
    apriEditor(*m_arc, ModoInserisci);
    // With the reentry guard set, ElaboraCella returns false and leaves the row as it was: "1" is
    // not reformatted to "1,00".
    statoInser().guardia = true;
    statoInser().valoriRighe[Importo] = u"1"_s;
    EXPECT_FALSE(ElaboraCella(true, true, true, Importo));
    EXPECT_EQ(valore(Importo), u"1"_s);
}

}  // namespace
