/*
 * Tests the shell's access-rights editing: state letters and state names, the 26-character access
 * strings, the cells of the users grid, the ditto shortcuts, and saving the dialog data. Each test
 * uses AccessiFixture for utente(), percorso() and presenter, and reads shared state through
 * statoUtenti() and base::impostazioni(). The save tests make a round trip. datiDialogoDaTabelle
 * copies the tables into a DatiDialogoAccessi, and the test edits it. SalvaDatiAccessi writes it,
 * the state is cleared, and LeggiPkey reads it back for checking.
 */
#include "accessi_fixture.h"
#include "base/impostazioni_condivise.h"
#include "shell/accessi_modifica.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

using accessitest::AccessiFixture;
using shell::statoUtenti;

class AccessiModifica : public AccessiFixture {};

// For each case the three mappings must agree. StatoDaLettera gives the name, indiceStato gives
// its index, and vociStato at that index gives the same name. An unknown letter, an empty string
// or a leading space all end as "Bloccato".
TEST_F(AccessiModifica, StateNamesFromLetters)
{
    struct Caso {
        QString testo;
        QString stato;
        int indice;
    };
    const std::vector<Caso> casi{
        {u"L"_s, u"Libero"_s, 0},
        {u"libero"_s, u"Libero"_s, 0},
        {u"P"_s, u"Protetto"_s, 1},
        {u"n"_s, u"No modifica"_s, 3},
        {u"No modifica"_s, u"No modifica"_s, 3},
        {u"B"_s, u"Bloccato"_s, 2},
        {u"X"_s, u"Bloccato"_s, 2},
        {QString(), u"Bloccato"_s, 2},
        {u" L"_s, u"Bloccato"_s, 2},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        EXPECT_EQ(shell::StatoDaLettera(c.testo), c.stato);
        EXPECT_EQ(shell::indiceStato(c.stato), c.indice);
        EXPECT_EQ(shell::vociStato().value(c.indice), c.stato);
    }
}

TEST_F(AccessiModifica, AccessStringFromModuleRows)
{
    // An empty access string lists every module as blocked and gives 26 B back.
    const QStringList vuoti = shell::statiDaAccessi(QString());
    // The list has one row per position of the access string, so 26 rows even for an empty input.
    ASSERT_EQ(vuoti.size(), 26);
    EXPECT_EQ(vuoti.count(u"Bloccato"_s), 26);
    EXPECT_EQ(shell::accessiDaStati(vuoti), QString(26, u'B'));

    // A four-letter string fills the first four rows, and the rest are padded with "Bloccato", as
    // the fifth row shows.
    QStringList stati = shell::statiDaAccessi(u"LPNB"_s);
    EXPECT_EQ(stati.mid(0, 5), (QStringList{u"Libero"_s, u"Protetto"_s, u"No modifica"_s,
                                            u"Bloccato"_s, u"Bloccato"_s}));
    // A cleared cell counts as free.
    stati[3].clear();
    // The result is "LPN", then L for the cleared fourth cell, then the 22 padding rows as B, for
    // 26 letters in all.
    EXPECT_EQ(shell::accessiDaStati(stati), u"LPNL"_s + QString(22, u'B'));
}

// A state letter typed in lower case was stored as it stood, which the check reads as a refusal.
TEST_F(AccessiModifica, Issue109_AStateTypedInLowerCaseIsStoredAsTheStateItNames)
{
    // Each cell is trimmed and matched without regard to case. "n" becomes N, "p" becomes P, " l "
    // becomes L, and the unknown "x" becomes B. The fifth cell, left as L, completes "NPLBL".
    QStringList stati = shell::statiDaAccessi(QString(26, u'L'));
    stati[0] = u"n"_s;
    stati[1] = u"p"_s;
    stati[2] = u" l "_s;
    stati[3] = u"x"_s;
    EXPECT_EQ(shell::accessiDaStati(stati).left(5), u"NPLBL"_s);
}

// Column 4 keeps only S or N, from "si" or "no", and anything else becomes empty. Columns 2 and 5
// are trimmed and upper-cased. Column 1 is returned as typed, spaces included.
TEST_F(AccessiModifica, UsersGridCellsAreNormalised)
{
    struct Caso {
        int colonna;
        QString testo;
        QString atteso;
    };
    const std::vector<Caso> casi{
        {4, u"si"_s, u"S"_s},
        {4, u"no"_s, u"N"_s},
        {4, u"x"_s, QString()},
        {4, QString(), QString()},
        {2, u" mario "_s, u"MARIO"_s},
        {5, u"p01-p03"_s, u"P01-P03"_s},
        {1, u" Ufficio "_s, u" Ufficio "_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        EXPECT_EQ(shell::normaCellaUtente(c.colonna, c.testo), c.atteso);
    }
}

TEST_F(AccessiModifica, DittoShortcutsOfTheGrid)
{
    const QStringList colonna{u"Titolo"_s, u"UNO"_s, u"DUE"_s, u"TRE"_s};
    // Row 0 holds the title, so data rows start at 1 and the grid has 4 rows, the count passed to
    // dittoCella.
    auto cella = [&](int r) { return colonna.value(r); };
    struct Caso {
        int riga;
        QString testo;
        QString atteso;
    };
    // "+" copies the row above, but on row 1 it stays as typed, since only the title is above it.
    // "++n" and "n++" copy row n, and a bare "++" takes row 0. A number of 4 or more, or a letter,
    // leaves the text as typed. Other text loses its spaces and tabs.
    const std::vector<Caso> casi{
        {3, u"+"_s, u"DUE"_s},   {1, u"+"_s, u"+"_s},       {3, u"++1"_s, u"UNO"_s},
        {1, u"3++"_s, u"TRE"_s}, {2, u"++"_s, u"Titolo"_s}, {2, u"++9"_s, u"++9"_s},
        {2, u"++A"_s, u"++A"_s}, {2, u" a\tb "_s, u"ab"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        EXPECT_EQ(shell::dittoCella(cella, c.riga, 4, c.testo), c.atteso);
    }
}

TEST_F(AccessiModifica, SaveWritesTablesAndSwitches)
{
    // User 1 gets all 26 letters L. User 7 gets the fixture's default access.
    utente(1, u"MARIO"_s, u"ROSSI"_s, QString(26, u'L'));
    utente(7, u"ANNA"_s, u"BIANCHI"_s);
    shell::DatiDialogoAccessi d = shell::datiDialogoDaTabelle();
    EXPECT_EQ(d.utenti[1].attivo, u"S"_s);
    // The dialog carries user 1's stored password unchanged, so saving without a new password
    // keeps it.
    EXPECT_EQ(d.utenti[1].password, statoUtenti().PasswordUtenti[1]);
    // A blank active flag makes user 7 read back inactive.
    d.utenti[7].attivo = u" "_s;
    // User 2's name and password are trimmed and upper-cased on save, and the note is trimmed but
    // keeps its case. The access string is trimmed and completed the way CompletaAccessi completes
    // it.
    d.utenti[2].nome = u" luca "_s;
    d.utenti[2].note = u" Magazzino "_s;
    d.utenti[2].nuovaPassword = u" verdi "_s;
    d.utenti[2].attivo = u"s"_s;
    d.utenti[2].tipoAccesso = u" LLB "_s;
    d.utenti[2].parziali = u" P01 "_s;
    d.controlloAccessi = true;
    d.docClientiBloccati = true;
    ASSERT_TRUE(shell::SalvaDatiAccessi(d));

    // Clearing the shared state first means every check below can only come from what was saved.
    statoUtenti() = {};
    shell::LeggiPkey();
    const shell::StatoUtenti& u = statoUtenti();
    EXPECT_FALSE(u.UtenteAttivo[7]);
    EXPECT_TRUE(u.UtenteAttivo[1]);
    // User 3 was never edited here, yet reads back active.
    EXPECT_TRUE(u.UtenteAttivo[3]);
    EXPECT_EQ(u.NomiUtenti[2], u"LUCA"_s);
    EXPECT_EQ(u.NoteUtenti[2], u"Magazzino"_s);
    EXPECT_EQ(u.AccessiUtente[2], shell::CompletaAccessi(u"LLB"_s));
    EXPECT_EQ(u.AccessiParziali[2], u"P01"_s);
    EXPECT_TRUE(shell::passwordCorrisponde(u.PasswordUtenti[2], u"VERDI"_s));
    EXPECT_TRUE(shell::passwordCorrisponde(u.PasswordUtenti[1], u"ROSSI"_s));
    EXPECT_TRUE(u.ControlloAccessiOk);
    EXPECT_TRUE(u.DocClientiBloccatiOk);
    // The shared copy of the switch follows, in the shared settings file.
    EXPECT_TRUE(base::impostazioni().ControlloAccessiMultiOk);
    EXPECT_TRUE(QFile::exists(percorso(u"aruMulti.dat"_s)));
    // Resetting the flag and rereading it proves it comes from aruMulti.dat.
    base::impostazioni().ControlloAccessiMultiOk = false;
    base::LeggiMulti();
    EXPECT_TRUE(base::impostazioni().ControlloAccessiMultiOk);
}

TEST_F(AccessiModifica, AdministratorPasswordChangesOnlyWhenBothChecksPass)
{
    struct Caso {
        bool modifica;
        QString vecchia;
        QString nuova;
        QString nuova2;
        QString valida;
    };
    // The password changes only when modificaPassword is set, the old password matches and the two
    // new ones agree. "nuova " matches "NUOVA", so the comparison ignores case and trailing
    // spaces. Every case starts from a cleared administrator password, under which "TELU BRA" is
    // accepted.
    const std::vector<Caso> casi{
        {true, u"TELU BRA"_s, u"NUOVA"_s, u"nuova "_s, u"NUOVA"_s},
        {true, u"SBAGLIATA"_s, u"NUOVA"_s, u"NUOVA"_s, u"TELU BRA"_s},
        {true, u"TELU BRA"_s, u"NUOVA"_s, u"ALTRA"_s, u"TELU BRA"_s},
        {false, u"TELU BRA"_s, u"NUOVA"_s, u"NUOVA"_s, u"TELU BRA"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nuova2.toStdString());
        statoUtenti().PasswordAmministratore.clear();
        shell::DatiDialogoAccessi d = shell::datiDialogoDaTabelle();
        d.modificaPassword = c.modifica;
        d.vecchiaPassword = c.vecchia;
        d.nuovaPassword = c.nuova;
        d.nuovaPassword2 = c.nuova2;
        ASSERT_TRUE(shell::SalvaDatiAccessi(d));
        shell::LeggiPkey();
        EXPECT_TRUE(shell::passwordAmministratoreCorretta(c.valida));
    }
    EXPECT_EQ(shell::erroreCambioPassword(u"X"_s, u"A"_s, u"A"_s), u"Password non riconosciuta"_s);
    EXPECT_EQ(shell::erroreCambioPassword(u"TELU BRA"_s, u"A"_s, u"B"_s),
              u"Le nuove password non coincidono"_s);
    // An empty message means the change is allowed.
    EXPECT_EQ(shell::erroreCambioPassword(u"TELU BRA"_s, u"A"_s, u"A"_s), QString());
}

TEST_F(AccessiModifica, ExclusionMarkerFollowsTheSwitch)
{
    const QString marcatore = percorso(u"Altri/Help/FormDisLav01.rtf"_s);
    shell::DatiDialogoAccessi d = shell::datiDialogoDaTabelle();
    // The marker file appears when the save has exclusion and access control both on.
    d.escludiPc = true;
    d.controlloAccessi = true;
    ASSERT_TRUE(shell::SalvaDatiAccessi(d));
    ASSERT_TRUE(QFile::exists(marcatore));
    // Saved again with the box still ticked: the marker stays.
    ASSERT_TRUE(shell::SalvaDatiAccessi(d));
    EXPECT_TRUE(QFile::exists(marcatore));
    QFile f(marcatore);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The marker's content is fixed, not just its presence.
    EXPECT_EQ(f.readAll(), QByteArray("Indice 4571\r\n"));
    f.close();

    d.escludiPc = false;
    d.controlloAccessi = false;
    ASSERT_TRUE(shell::SalvaDatiAccessi(d));
    // With access control off the marker is left alone, even though exclusion is off.
    EXPECT_TRUE(QFile::exists(marcatore));
    d.controlloAccessi = true;
    ASSERT_TRUE(shell::SalvaDatiAccessi(d));
    // The marker is removed only by a save with control on and exclusion off.
    EXPECT_FALSE(QFile::exists(marcatore));
}

TEST_F(AccessiModifica, FailedSaveIsReported)
{
    // The parameter folder is pointed at a folder that does not exist, so writing fails.
    // SalvaDatiAccessi returns false and shows the error through the presenter.
    base::cartelle().CartellaParametri = percorso(u"manca/"_s);
    shell::DatiDialogoAccessi d = shell::datiDialogoDaTabelle();
    EXPECT_FALSE(shell::SalvaDatiAccessi(d));
    EXPECT_TRUE(presenter.texts().contains(u"Errore: Nel salvataggio dati"_s));
}

}  // namespace
