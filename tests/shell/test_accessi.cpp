/*
 * Tests the shell's access control: password checks, user lookup, per-module rights,
 * partial-access codes, the administrator gate, station numbering and the access log.
 * AccessiFixture supplies a temporary parameter folder, fixed clocks and a login dialog scripted
 * from risposte, recording each proposed name in proposti, plus a presenter that records error
 * boxes. accediCome turns control on and logs a user in on row 1. Most cases check the boolean
 * answer, the messages shown, and that the current user, row number and administrator flag end as
 * expected.
 */
#include "accessi_fixture.h"
#include "base/percorsi_condivisi.h"
#include "shell/accessi.h"
#include "shell/log_accessi.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

using accessitest::AccessiFixture;
using accessitest::Risposta;
using shell::statoAccessi;
using shell::statoUtenti;

// The administrator's login name. These tests see it answer on row 99.
const QString admin = u"AMMINISTRATORE"_s;

class Accessi : public AccessiFixture {
protected:
    /// Access control on, user MARIO logged in on row 1 with the given access string.
    void accediCome(const QString& accessi, const QString& parziali = QString())
    {
        // Control must be on; with it off every module is open, as a later test shows.
        statoUtenti().ControlloAccessiOk = true;
        utente(1, u"MARIO"_s, u"ROSSI"_s, accessi, parziali);
        statoAccessi().UtenteCorrente = u"MARIO"_s;
        statoAccessi().NumeroUtenteCorrente = 1;
        base::ultima().UltimoUtente = u"MARIO"_s;
    }
};

TEST_F(Accessi, VerificaUtenteAnswersEachCase)
{
    // The rows are an active user, an inactive one, a user on the last row 100, and one with an
    // empty password.
    utente(1, u"MARIO"_s, u"ROSSI"_s);
    utente(2, u"ANNA"_s, u"BIANCHI"_s, QString(), QString(), false);
    utente(100, u"ULTIMO"_s, u"Z"_s);
    utente(5, u"VUOTA"_s, QString());
    struct Caso {
        QString nome;
        QString password;
        bool ok;
        int numero;
        QString messaggio;
    };
    // The cases cover a wrong password, an inactive user, unknown and empty names, row 100 working
    // like any row, and an empty password accepted when it is the stored one. The administrator is
    // accepted only with its password, onto row 99, and never with an empty one.
    const std::vector<Caso> casi{
        {u"MARIO"_s, u"ROSSI"_s, true, 1, QString()},
        {u"MARIO"_s, u"ROSS"_s, false, 0, u"Password non corretta"_s},
        {u"ANNA"_s, u"BIANCHI"_s, false, 0, u"Utente non autorizzato"_s},
        {u"NESSUNO"_s, u"ROSSI"_s, false, 0, u"Nome inesistente"_s},
        {QString(), QString(), false, 0, u"Nome inesistente"_s},
        {u"ULTIMO"_s, u"Z"_s, true, 100, QString()},
        {u"VUOTA"_s, QString(), true, 5, QString()},
        {admin, u"TELU BRA"_s, true, 99, QString()},
        {admin, u"ROSSI"_s, false, 0, u"Password non corretta"_s},
        {admin, QString(), false, 0, u"Password non corretta"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE((c.nome + u'/' + c.password).toStdString());
        presenter.clear();
        // 42 is a sentinel, so a failed check visibly sets the row to 0 and a success to the
        // user's row.
        statoAccessi().NumeroUtenteCorrente = 42;
        EXPECT_EQ(shell::VerificaUtente(c.nome, c.password, true), c.ok);
        EXPECT_EQ(statoAccessi().NumeroUtenteCorrente, c.numero);
        if (c.messaggio.isEmpty()) {
            EXPECT_TRUE(presenter.texts().isEmpty());
        } else {
            ASSERT_EQ(presenter.texts().size(), 1);
            EXPECT_EQ(presenter.texts().front(), u"Errore: "_s + c.messaggio);
        }
        presenter.clear();
        (void)shell::VerificaUtente(c.nome, c.password, false);
        EXPECT_TRUE(presenter.texts().isEmpty());
    }
}

TEST_F(Accessi, CercaUtenteFallsBackToRow100)
{
    utente(3, u"MARIO"_s, QString());
    utente(8, u"MARIO"_s, QString());
    utente(100, u"ULTIMO"_s, QString());
    // A duplicated name gives its first row, 3. An unknown name falls back to row 100.
    EXPECT_EQ(shell::CercaUtente(u"MARIO"_s), 3);
    EXPECT_EQ(shell::CercaUtente(u"ULTIMO"_s), 100);
    EXPECT_EQ(shell::CercaUtente(u"NESSUNO"_s), 100);

    statoAccessi().UtenteCorrente = u"MARIO"_s;
    statoAccessi().NumeroUtenteCorrente = 0;
    // Rows 0 and 101 fall back to looking up the name, giving 3. Row 8, which holds the same name,
    // is kept.
    EXPECT_EQ(shell::NumeroUtente(), 3);
    statoAccessi().NumeroUtenteCorrente = 8;
    EXPECT_EQ(shell::NumeroUtente(), 8);
    statoAccessi().NumeroUtenteCorrente = 101;
    EXPECT_EQ(shell::NumeroUtente(), 3);
}

TEST_F(Accessi, ModuleStateAndModifyingFlagGiveTheRightAnswer)
{
    struct Caso {
        QChar stato;
        bool modifica;
        bool atteso;
    };
    // "L" allows reading and changing, "N" reading only. "B", unknown letters and a blank refuse.
    // "P" asks for a password.
    const std::vector<Caso> casi{
        {u'L', false, true},
        {u'L', true, true},
        {u'N', false, true},
        {u'N', true, false},
        {u'B', false, false},
        {u'B', true, false},
        {u'X', false, false},
        {u' ', false, false},
        // "P" asks for the password: the scripted dialog is cancelled here.
        {u'P', false, false},
        {u'P', true, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(QString(c.stato).toStdString() + (c.modifica ? " modifica" : " lettura"));
        // One letter per module, counted from 1, so module 13 is index 12.
        QString accessi(26, u'L');
        accessi[12] = c.stato;
        accediCome(accessi);
        presenter.clear();
        // The same answer is expected with and without the message flag; only with the flag does a
        // refusal show one box naming the module.
        EXPECT_EQ(shell::AccessoModulo(13, c.modifica, false), c.atteso);
        EXPECT_TRUE(presenter.texts().isEmpty());
        EXPECT_EQ(shell::AccessoModulo(13, c.modifica, true), c.atteso);
        if (c.atteso) {
            EXPECT_TRUE(presenter.texts().isEmpty());
        } else {
            ASSERT_EQ(presenter.texts().size(), 1);
            EXPECT_EQ(presenter.texts().front(),
                      u"Errore: Accesso \"Prima Nota\" non autorizzato"_s);
        }
    }
}

TEST_F(Accessi, EveryModuleIsOpenWithoutControlOrForTheAdministrator)
{
    // Every right is "B" and registrations are locked, yet with control off every module opens.
    utente(1, u"MARIO"_s, u"ROSSI"_s, QString(26, u'B'), u"BLOC"_s);
    statoAccessi().UtenteCorrente = u"MARIO"_s;
    for (int m = 1; m <= shell::NumModuliAccesso; ++m)
        EXPECT_TRUE(shell::AccessoModulo(m, true, true)) << m;
    EXPECT_FALSE(shell::RegistrazioniBloccate());
    EXPECT_TRUE(shell::AccessoContoPnota(13, true, true, u"P01"_s));

    statoUtenti().ControlloAccessiOk = true;
    // With control on the same user is refused, but the administrator flag opens every module
    // without a message.
    EXPECT_FALSE(shell::AccessoModulo(5, false, false));
    statoAccessi().AmministratoreOk = true;
    for (int m = 1; m <= shell::NumModuliAccesso; ++m)
        EXPECT_TRUE(shell::AccessoModulo(m, true, false)) << m;
    EXPECT_TRUE(presenter.texts().isEmpty());

    // The shared copy of the switch turns control on as well.
    statoUtenti().ControlloAccessiOk = false;
    statoAccessi().AmministratoreOk = false;
    // ControlloAccessiMultiOk alone also turns control on.
    base::impostazioni().ControlloAccessiMultiOk = true;
    EXPECT_FALSE(shell::AccessoModulo(5, false, false));
}

TEST_F(Accessi, ShortAccessStringRefusesTheLaterModules)
{
    // Only four letters: modules 5 and above are refused, as are 0 and 200. An empty current user
    // is refused even for module 1.
    accediCome(u"LLLL"_s);
    EXPECT_TRUE(shell::AccessoModulo(4, true, false));
    EXPECT_FALSE(shell::AccessoModulo(5, false, false));
    EXPECT_FALSE(shell::AccessoModulo(26, false, false));
    EXPECT_FALSE(shell::AccessoModulo(0, false, false));
    EXPECT_FALSE(shell::AccessoModulo(200, false, false));
    statoAccessi().UtenteCorrente.clear();
    EXPECT_FALSE(shell::AccessoModulo(1, false, false));
}

TEST_F(Accessi, AdministratorLoginReadsRow99ForPartialAccess)
{
    statoUtenti().ControlloAccessiOk = true;
    // For the administrator, row 99's partial string still applies: "BLOC" locks registrations and
    // "DOC" refuses a document inserted by row 3. Module rights and the account check still pass.
    statoUtenti().AccessiParziali[99] = u"BLOC DOC P02"_s;
    statoUtenti().AccessiUtente[99] = QString(26, u'B');
    statoAccessi().UtenteCorrente = admin;
    statoAccessi().NumeroUtenteCorrente = 99;
    statoAccessi().AmministratoreOk = true;
    EXPECT_TRUE(shell::AccessoModulo(13, true, false));
    EXPECT_TRUE(shell::RegistrazioniBloccate());
    EXPECT_TRUE(shell::AccessoContoPnota(13, true, false, u"P05"_s));
    statoAccessi().utenteInserimentoDocumento = [] { return 3; };
    EXPECT_FALSE(shell::AccessoDocumento());
}

TEST_F(Accessi, ProtectedModuleAcceptsOwnOrAdministratorPasswordAndRestoresTheUser)
{
    struct Caso {
        std::vector<Risposta> risposte;
        bool atteso;
        int dialoghi;
        QStringList messaggi;
    };
    // Cases: the user's own password; the administrator's; a wrong name (the dialog reappears),
    // then a wrong password (with a message), then the administrator; a wrong name then Cancel;
    // and a dialog with no answers, which returns false.
    const std::vector<Caso> casi{
        {{{u"MARIO"_s, u"ROSSI"_s}}, true, 1, {}},
        {{{admin, u"TELU BRA"_s, true}}, true, 1, {}},
        // Another name re-shows the dialog without a word; a wrong password says so.
        {{{u"ANNA"_s, u"ROSSI"_s}, {u"MARIO"_s, u"X"_s}, {admin, u"TELU BRA"_s, true}},
         true,
         3,
         {u"Errore: Password non corretta"_s}},
        {{{u"ANNA"_s, u"ROSSI"_s}, {std::nullopt}}, false, 2, {}},
        {{}, false, 1, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.dialoghi);
        // "P" at index 12 makes module 13 ask for a password.
        accediCome(u"LLLLLLLLLLLLPLLLLLLLLLLLLL"_s);
        statoAccessi().NumeroUtenteCorrente = 1;
        statoAccessi().AmministratoreOk = false;
        risposte.assign(c.risposte.begin(), c.risposte.end());
        proposti.clear();
        presenter.clear();
        EXPECT_EQ(shell::AccessoModulo(13, true, false), c.atteso);
        EXPECT_EQ(static_cast<int>(proposti.size()), c.dialoghi);
        // Each prompt proposes the current user's name, never the name typed before.
        for (const QString& p : proposti)
            EXPECT_EQ(p, u"MARIO"_s);
        EXPECT_EQ(presenter.texts(), c.messaggi);
        // The prompt opened one module: the user is still MARIO with MARIO's rights.
        EXPECT_EQ(statoAccessi().UtenteCorrente, u"MARIO"_s);
        EXPECT_EQ(statoAccessi().NumeroUtenteCorrente, 1);
        EXPECT_FALSE(statoAccessi().AmministratoreOk);
        EXPECT_FALSE(shell::AccessoModulo(1 + 13, false, false) && statoAccessi().AmministratoreOk);
    }
}

TEST_F(Accessi, AdministratorPasswordForOneModuleDoesNotOpenTheOthers)
{
    // All rights "B" except module 13, which asks for a password.
    accediCome(u"BBBBBBBBBBBBPBBBBBBBBBBBBB"_s);
    risposte = {{admin, u"TELU BRA"_s, true}};
    EXPECT_TRUE(shell::AccessoModulo(13, true, false));
    // Module 12 is refused without a prompt. The one scripted answer is used, so exactly one
    // dialog was shown.
    EXPECT_FALSE(shell::AccessoModulo(12, false, false));
    EXPECT_TRUE(risposte.empty());
}

TEST_F(Accessi, AccountCheckFallsBackOnPartialAccess)
{
    // Every module is "B", so the account check depends on the partial-access string alone.
    accediCome(QString(26, u'B'), u"P01-P03"_s);
    struct Caso {
        QString codice;
        bool atteso;
    };
    const std::vector<Caso> casi{
        {u"P01"_s, true}, {u"P03"_s, true}, {u"P02"_s, false}, {u"P0"_s, false}, {QString(), false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.codice.toStdString());
        presenter.clear();
        // Module 15 appears in the message as "Analisi Dati".
        EXPECT_EQ(shell::AccessoContoPnota(15, false, true, c.codice), c.atteso);
        if (c.atteso)
            EXPECT_TRUE(presenter.texts().isEmpty());
        else
            EXPECT_EQ(presenter.texts(),
                      QStringList{u"Errore: Accesso \"Analisi Dati\" non autorizzato"_s});
    }
    // With "L" on the module, the right alone lets any account through.
    accediCome(QString(26, u'L'));
    EXPECT_TRUE(shell::AccessoContoPnota(13, true, true, u"P09"_s));
}

TEST_F(Accessi, DocumentCheckNeedsTheInsertingUserWithDoc)
{
    struct Caso {
        QString parziali;
        int inseritore;
        bool atteso;
    };
    // Without "DOC" any inserting user is fine. With "DOC" only the current row 1 may proceed, and
    // inserter 0 is refused.
    const std::vector<Caso> casi{
        {QString(), 7, true},
        {u"DOC"_s, 1, true},
        {u"DOC"_s, 7, false},
        {u"P01 DOC"_s, 0, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.parziali.toStdString());
        accediCome(QString(26, u'L'), c.parziali);
        statoAccessi().utenteInserimentoDocumento = [n = c.inseritore] { return n; };
        presenter.clear();
        EXPECT_EQ(shell::AccessoDocumento(), c.atteso);
        EXPECT_TRUE(presenter.texts().isEmpty());
        // The message variant gives the same answer and shows a box exactly when it refuses.
        EXPECT_EQ(shell::AccessoDocumentoMsg(true), c.atteso);
        EXPECT_EQ(presenter.texts().isEmpty(), c.atteso);
    }
    statoUtenti().ControlloAccessiOk = false;
    // With control off, document access is always granted.
    EXPECT_TRUE(shell::AccessoDocumentoMsg(true));
}

TEST_F(Accessi, LockedRegistrationsAndPurchaseCosts)
{
    QString accessi(26, u'L');
    // Module 24 set to "N" plus "BLOC": registrations are locked and purchase costs are refused.
    // With all "L" and no "BLOC", both flip.
    accessi[23] = u'N';
    accediCome(accessi, u"BLOC"_s);
    EXPECT_TRUE(shell::RegistrazioniBloccate());
    EXPECT_FALSE(shell::AccessoCostiAcquisto());
    accediCome(QString(26, u'L'), u"P01"_s);
    EXPECT_FALSE(shell::RegistrazioniBloccate());
    EXPECT_TRUE(shell::AccessoCostiAcquisto());
}

TEST_F(Accessi, ExclusionMarkerSwitchesControlOffOnThisStation)
{
    statoUtenti().ControlloAccessiOk = true;
    EXPECT_TRUE(shell::ControlloAccessiAttivo());
    // Writing the marker alone does not switch control off. EscludiPcOk alone, once the marker is
    // removed, does not either. Only both together turn it off.
    ASSERT_TRUE(shell::scriviEsclusionePc());
    EXPECT_EQ(shell::percorsoEsclusionePc(), percorso(u"Altri/Help/FormDisLav01.rtf"_s));
    EXPECT_TRUE(shell::ControlloAccessiAttivo());
    statoUtenti().EscludiPcOk = true;
    EXPECT_FALSE(shell::ControlloAccessiAttivo());
    QFile::remove(shell::percorsoEsclusionePc());
    EXPECT_TRUE(shell::ControlloAccessiAttivo());
}

TEST_F(Accessi, AdministratorGateRestoresTheCaller)
{
    struct Caso {
        Risposta risposta;
        bool atteso;
    };
    // Only the administrator with the right password passes. A wrong password, another user or
    // Cancel fails with one message.
    const std::vector<Caso> casi{
        {{admin, u"TELU BRA"_s, true}, true},
        {{admin, u"SBAGLIATA"_s, true}, false},
        {{u"MARIO"_s, u"ROSSI"_s}, false},
        {{std::nullopt}, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.atteso);
        accediCome(QString(26, u'L'));
        statoAccessi().NumeroUtenteCorrente = 1;
        statoAccessi().AmministratoreOk = false;
        risposte = {c.risposta};
        proposti.clear();
        presenter.clear();
        EXPECT_EQ(shell::SoloAmministratore(), c.atteso);
        ASSERT_EQ(proposti.size(), 1u);
        // The gate proposes the administrator's name, not the current user's.
        EXPECT_EQ(proposti.front(), admin);
        EXPECT_EQ(statoAccessi().NumeroUtenteCorrente, 1);
        EXPECT_FALSE(statoAccessi().AmministratoreOk);
        if (c.atteso)
            EXPECT_TRUE(presenter.texts().isEmpty());
        else
            EXPECT_EQ(presenter.texts(),
                      QStringList{u"Errore: Accesso consentito al solo Amministratore"_s});
    }
}

TEST_F(Accessi, StartWithoutControlLogsTheStationAndSetsTheFirstLogin)
{
    // Station 2 is logged as "P.2" in field 4. Field 3 holds the event padded to nine characters.
    base::impostazioni().NumPostazione = 2;
    EXPECT_TRUE(shell::AccessoIniziale(false));
    EXPECT_TRUE(proposti.empty());
    // The first login time is the access clock's time.
    EXPECT_EQ(statoAccessi().OraPrimoAccesso, shell::oraAccessi());
    const QStringList righe = righeLog();
    ASSERT_EQ(righe.size(), 1);
    EXPECT_EQ(campo(righe[0], 3), u"Inizio:  "_s);
    EXPECT_EQ(campo(righe[0], 4), u"P.2"_s);
    EXPECT_EQ(campo(righe[0], 8), QString());

    // The closing line carries the time since the first login.
    shell::registraAccessi();
    avanza(65);
    const base::ServiziAvvio& h = base::serviziAvvio();
    h.ScriviLogAccessi(u"Fine:"_s, h.EtichettaPostazione());
    const QStringList dopo = righeLog();
    ASSERT_GE(dopo.size(), 2);
    EXPECT_EQ(campo(dopo.last(), 3), u"Fine:    "_s);
    EXPECT_EQ(campo(dopo.last(), 4), u"P.2"_s);
    // 65 seconds after the first login are logged as 00:01:05 in field 8.
    EXPECT_EQ(campo(dopo.last(), 8), u"00:01:05"_s);
}

TEST_F(Accessi, FiveFailedAttemptsLogFiveLinesAndStop)
{
    statoUtenti().ControlloAccessiOk = true;
    utente(1, u"MARIO"_s, u"ROSSI"_s);
    salvaUtenti();
    base::ultima().UltimoUtente = u"MARIO"_s;
    for (int i = 0; i < 7; ++i)
        risposte.push_back({u"MARIO"_s + QString::number(i), u"X"_s, i == 2});
    bool attesaChiusa = false;
    base::serviziAvvio().LiberaAttesa = [&] { attesaChiusa = true; };

    // After five failures the login stops, leaving two answers unused, and the waiting box is
    // released.
    EXPECT_FALSE(shell::AccessoIniziale(false));
    EXPECT_TRUE(attesaChiusa);
    EXPECT_EQ(risposte.size(), 2u);
    // The name typed is proposed again at the next attempt.
    ASSERT_EQ(proposti.size(), 5u);
    // The first proposal is the last user; each later one is the name typed in the attempt before.
    EXPECT_EQ(proposti[0], u"MARIO"_s);
    EXPECT_EQ(proposti[1], u"MARIO0"_s);
    EXPECT_EQ(proposti[4], u"MARIO3"_s);
    const QStringList righe = righeLog();
    ASSERT_EQ(righe.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(campo(righe[i], 3), u"ERRORE:  "_s);
        // Each error line records the name typed, in order.
        EXPECT_EQ(campo(righe[i], 4), u"MARIO"_s + QString::number(i));
        EXPECT_EQ(campo(righe[i], 8), QString());
    }
    EXPECT_EQ(presenter.texts().size(), 5);
    EXPECT_TRUE(statoAccessi().UtenteCorrente.isEmpty());
    EXPECT_FALSE(statoAccessi().AmministratoreOk);
    // The first-login time is set even when every attempt failed.
    EXPECT_TRUE(statoAccessi().OraPrimoAccesso.isValid());
}

TEST_F(Accessi, SuccessfulLoginAfterAFailure)
{
    struct Caso {
        bool ricordati;
        bool pausa;
        QString evento;
        QString ultimo;
    };
    // Remembered last user on a normal start, or a pause with control off. The logged event
    // differs, and the saved last user becomes the login name or is cleared.
    const std::vector<Caso> casi{
        {true, false, u"Inizio:  "_s, u"MARIO"_s},
        {false, true, u"Pausa:   "_s, QString()},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.evento.toStdString());
        QFile::remove(percorso(u"ArdoLog.dat"_s));
        proposti.clear();
        statoAccessi().UtenteCorrente.clear();
        statoAccessi().NumeroUtenteCorrente = 0;
        // Resetting the users state also loses the fixture's iteration count, so it is set again.
        statoUtenti() = {};
        statoUtenti().iterazioniHash = 1000;
        statoUtenti().ControlloAccessiOk = !c.pausa;
        utente(1, u"MARIO"_s, u"ROSSI"_s);
        salvaUtenti();
        base::ultima().RicordatiOk = c.ricordati;
        base::ultima().UltimoUtente = u"ANNA"_s;
        risposte = {{u"MARIO"_s, u"X"_s}, {u"MARIO"_s, u"ROSSI"_s}};
        int dopo = 0;
        statoAccessi().afterLogin = [&] { ++dopo; };

        EXPECT_TRUE(shell::AccessoIniziale(c.pausa));
        // The stored last user is proposed only when "remember" is on.
        EXPECT_EQ(proposti.front(), c.ricordati ? u"ANNA"_s : QString());
        EXPECT_EQ(statoAccessi().UtenteCorrente, u"MARIO"_s);
        EXPECT_EQ(statoAccessi().NumeroUtenteCorrente, 1);
        EXPECT_EQ(base::ultima().UltimoUtente, c.ultimo);
        // afterLogin runs once, after the successful attempt only.
        EXPECT_EQ(dopo, 1);
        const QStringList righe = righeLog();
        ASSERT_EQ(righe.size(), 2);
        EXPECT_EQ(campo(righe[0], 3), u"ERRORE:  "_s);
        EXPECT_EQ(campo(righe[1], 3), c.evento);
        EXPECT_EQ(campo(righe[1], 4), u"MARIO"_s);
    }
}

TEST_F(Accessi, CancelledLoginFailsWithoutLogLine)
{
    statoUtenti().ControlloAccessiOk = true;
    salvaUtenti();
    // Cancelling writes no log line and shows the dialog once.
    risposte = {{std::nullopt}};
    EXPECT_FALSE(shell::AccessoIniziale(false));
    EXPECT_TRUE(righeLog().isEmpty());
    EXPECT_EQ(proposti.size(), 1u);
}

TEST_F(Accessi, MissingUsersFileNeverAcceptsAnEmptyAdministratorPassword)
{
    // No users file but the shared control switch on: the empty administrator password is refused
    // with a message, and the right one logs in on row 99.
    base::impostazioni().ControlloAccessiMultiOk = true;
    risposte = {{admin, QString(), true}, {admin, u"TELU BRA"_s, true}};
    EXPECT_TRUE(shell::AccessoIniziale(false));
    EXPECT_EQ(proposti.size(), 2u);
    EXPECT_EQ(statoAccessi().NumeroUtenteCorrente, 99);
    EXPECT_TRUE(statoAccessi().AmministratoreOk);
    EXPECT_EQ(presenter.texts(), QStringList{u"Errore: Password non corretta"_s});
}

TEST_F(Accessi, ModuleTables)
{
    // Archive types 0–2 map to their own modules; 3 and -1 both give 23.
    const std::vector<std::pair<int, int>> archivi{{0, 3}, {1, 1}, {2, 2}, {3, 23}, {-1, 23}};
    for (const auto& [tipo, modulo] : archivi)
        EXPECT_EQ(shell::ModuloArchivio(tipo), modulo) << tipo;
    const std::vector<std::pair<int, int>> documenti{{1, 6}, {2, 5},  {3, 19}, {4, 4},
                                                     {5, 9}, {6, 21}, {7, 20}};
    for (const auto& [tipo, modulo] : documenti)
        EXPECT_EQ(shell::ModuloAccessoDocumento(tipo), modulo) << tipo;
    int errato = 0;
    statoAccessi().tipoDocErrato = [&](int n) { errato = n; };
    // Unknown document type 9 is reported through tipoDocErrato and falls back to module 4.
    EXPECT_EQ(shell::ModuloAccessoDocumento(9), 4);
    EXPECT_EQ(errato, 9);

    EXPECT_EQ(shell::NomeModuloAccesso(1), u"Anagrafica Clienti"_s);
    EXPECT_EQ(shell::NomeModuloAccesso(5), u"DdT Clienti"_s);
    EXPECT_EQ(shell::NomeModuloAccesso(25), u"Modifica Distina Base"_s);
    EXPECT_EQ(shell::NomeModuloAccesso(26), u"Esporta Modifica Archivi"_s);
    // Only module numbers 1 to 26 have names.
    EXPECT_EQ(shell::NomeModuloAccesso(0), QString());
    EXPECT_EQ(shell::NomeModuloAccesso(27), QString());
    // A configured name replaces the built-in name of module 6 only; module 4 keeps its own.
    statoAccessi().nomeModuloConfigurato = [](int m) {
        return m == 6 ? u"Fatture Soci"_s : QString();
    };
    EXPECT_EQ(shell::NomeModuloAccesso(6), u"Fatture Soci"_s);
    EXPECT_EQ(shell::NomeModuloAccesso(4), u"Preventivi"_s);
}

TEST_F(Accessi, UserDataForOtherUnits)
{
    utente(1, u"MARIO"_s, QString());
    statoUtenti().NoteUtenti[1] = u"Ufficio"_s;
    utente(99, u"RIGA99"_s, QString());
    struct Caso {
        int numero;
        bool nome;
        QString atteso;
    };
    // Row 99 always gives "Amministratore", whatever it stores. Rows 0 and 101 give empty text.
    const std::vector<Caso> casi{
        {1, true, u"MARIO"_s},
        {1, false, u"Ufficio"_s},
        {99, true, u"Amministratore"_s},
        {99, false, u"Amministratore"_s},
        {0, true, QString()},
        {101, true, QString()},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.numero);
        EXPECT_EQ(shell::DatoUtente(c.numero, c.nome), c.atteso);
    }
    EXPECT_EQ(shell::NomeUtente(1), u"MARIO"_s);
    EXPECT_EQ(shell::NoteUtente(1), u"Ufficio"_s);
}

TEST_F(Accessi, StationNumberAndPerUserFileNames)
{
    struct Caso {
        bool controllo;
        bool multi;
        int postazione;
        int atteso;
    };
    // With control on the number is the user row, 7. In multi-user mode without control it is 200
    // plus the station for stations up to 55, and 0 for 56. In single-user mode it is 0.
    const std::vector<Caso> casi{
        {true, true, 3, 7},   {false, true, 3, 203}, {false, true, 55, 255},
        {false, true, 56, 0}, {false, false, 3, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.postazione);
        statoUtenti().ControlloAccessiOk = c.controllo;
        base::impostazioni().MultiutenteOk = c.multi;
        base::impostazioni().NumPostazione = c.postazione;
        statoAccessi().NumeroUtenteCorrente = 7;
        EXPECT_EQ(shell::NumeroPostazioneUtente(), c.atteso);
    }

    statoUtenti().ControlloAccessiOk = false;
    base::impostazioni().MultiutenteOk = true;
    base::impostazioni().NumPostazione = 4;
    const QString base = percorso(u"Griglia.cfg"_s);
    // With no file for station number 204, the name falls back to user row 7, still set from the
    // loop. Once Griglia_U204.cfg exists, it is the one returned.
    EXPECT_EQ(shell::NomeFileUtente(base, u"U"_s), percorso(u"Griglia_U7.cfg"_s));
    QFile f(percorso(u"Griglia_U204.cfg"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(shell::NomeFileUtente(base, u"U"_s), percorso(u"Griglia_U204.cfg"_s));
}

TEST_F(Accessi, RegistrationInstallsTheStartUpServices)
{
    shell::registraAccessi();
    const base::ServiziAvvio& h = base::serviziAvvio();
    // Registration fills the three start-up hooks and the log's user callback.
    ASSERT_TRUE(h.ScriviLogAccessi && h.EtichettaPostazione && h.AccessoModulo);
    ASSERT_TRUE(base::statoLogIO().utenteAccessi);

    base::impostazioni().NumPostazione = 5;
    // The label is "P." plus the station number, the station name in multi-user mode, and the
    // current user once control is on.
    EXPECT_EQ(h.EtichettaPostazione(), u"P.5"_s);
    base::impostazioni().MultiutenteOk = true;
    base::impostazioni().NomePostazione = u"Cassa"_s;
    EXPECT_EQ(h.EtichettaPostazione(), u"Cassa"_s);
    statoAccessi().UtenteCorrente = u"MARIO"_s;
    EXPECT_EQ(h.EtichettaPostazione(), u"Cassa"_s);
    EXPECT_EQ(base::statoLogIO().utenteAccessi(), QString());
    statoUtenti().ControlloAccessiOk = true;
    EXPECT_EQ(h.EtichettaPostazione(), u"MARIO"_s);
    EXPECT_EQ(base::statoLogIO().utenteAccessi(), u"MARIO"_s);

    utente(1, u"MARIO"_s, QString(), QString(26, u'B'));
    // The hook finds the current user's rights, all "B", and refuses module 22.
    EXPECT_FALSE(h.AccessoModulo(22, true, false));
    h.ScriviLogAccessi(u"Fine:"_s, u"X"_s);
    EXPECT_EQ(righeLog().size(), 1);
}

TEST_F(Accessi, Issue18_DamagedUsersFileLetsOnlyTheAdministratorOfItsGoodCopyIn)
{
    // Access control was off: a damaged file turns it on all the same.
    utente(1, u"MARIO"_s, u"ROSSI"_s, QString(26, u'L'));
    // The administrator password is changed before saving, so only the saved files hold the new
    // one.
    shell::impostaPasswordAmministratore(u"NUOVA PW"_s);
    salvaUtenti();
    QFile f(percorso(u"ArdoPkey.dat"_s));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Cutting the users file in half damages it. The .bak copy, removed later, is the good one.
    ASSERT_TRUE(f.resize(f.size() / 2));
    f.close();

    // The administrator password that works without a users file is refused. A row user is refused
    // as unauthorised. Only the new password from the good copy logs in.
    risposte = {
        {admin, u"TELU BRA"_s, true}, {u"MARIO"_s, u"ROSSI"_s}, {admin, u"NUOVA PW"_s, true}};
    EXPECT_TRUE(shell::AccessoIniziale(false));
    EXPECT_EQ(proposti.size(), 3u);
    EXPECT_EQ(statoAccessi().NumeroUtenteCorrente, 99);
    EXPECT_EQ(statoAccessi().UtenteCorrente, admin);
    const QStringList testi = presenter.texts();
    ASSERT_EQ(testi.size(), 3);
    EXPECT_TRUE(testi[0].contains(u"danneggiato"_s));
    EXPECT_EQ(testi[1], u"Errore: Password non corretta"_s);
    EXPECT_EQ(testi[2], u"Errore: Utente non autorizzato"_s);

    // Without the good copy nobody gets in, and no login dialog is shown.
    ASSERT_TRUE(QFile::remove(percorso(u"ArdoPkey.bak"_s)));
    QFile::remove(percorso(u"ArdoLog.dat"_s));
    statoAccessi().UtenteCorrente.clear();
    statoAccessi().NumeroUtenteCorrente = 0;
    proposti.clear();
    presenter.clear();
    base::statoMessaggi().UltimoErrore.clear();
    risposte = {{admin, u"TELU BRA"_s, true}};
    // Without the good copy, both a normal start and a pause refuse before any dialog.
    for (const bool pausa : {false, true}) {
        SCOPED_TRACE(pausa);
        EXPECT_FALSE(shell::AccessoIniziale(pausa));
        EXPECT_TRUE(proposti.empty());
        EXPECT_FALSE(statoAccessi().AmministratoreOk);
        EXPECT_TRUE(statoAccessi().UtenteCorrente.isEmpty());
    }
    ASSERT_FALSE(presenter.texts().isEmpty());
    EXPECT_TRUE(presenter.texts().front().contains(u"accesso bloccato"_s));
    const QStringList righe = righeLog();
    // Two log lines remain for the two refused starts, the first an error line.
    ASSERT_EQ(righe.size(), 2);
    EXPECT_EQ(campo(righe[0], 3), u"ERRORE:  "_s);
}

}  // namespace
