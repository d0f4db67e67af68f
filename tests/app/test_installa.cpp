/*
 * Checks the start-up wiring of the program's hooks. tuttiGliHook gathers every module's hooks()
 * list into one list. Each hook must be installed or not according to its kind, and must be
 * declared in its header with a matching /// comment, which membriDichiarati reads from the source
 * tree. The fixture tests that use the start-up windows call app::creaFormAvvio first, since
 * window hooks are filled by those forms. They then check, through the recorded modal titles in
 * modali, that menus, help, backups and settings open the expected dialogs.
 */
#include "analysis/installa.h"
#include "app/programma.h"
#include "app/programma_avviato.h"
#include "archive/inserimento.h"
#include "archive/installa.h"
#include "base/impostazioni.h"
#include "base/impostazioni_sistema.h"
#include "base/installa.h"
#include "cashbook/installa.h"
#include "docprint/installa.h"
#include "docstore/installa.h"
#include "docstore/stato_documenti.h"
#include "mail/installa.h"
#include "report/anteprima.h"
#include "report/installa.h"
#include "report/ordine_colonne.h"
#include "report/tabella.h"
#include "report/ui/form_anteprima_st.h"
#include "report/ui/form_tabell.h"
#include "shell/installa.h"
#include "shell/salvataggio.h"
#include "shell_ui/form1_fixture.h"
#include "support/test_env.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Registered as a global gtest environment, so its TearDown runs once after every test, releasing
// the table form that tests create through report::ui::FormTabell.
class LiberaTabella : public ::testing::Environment {
public:
    void TearDown() override { report::ui::LiberaFormTabell(); }
};
const auto* const liberaTabella = ::testing::AddGlobalTestEnvironment(new LiberaTabella);

// Concatenates the lists in the fixed order written here, so a hook keeps its table and header
// from the module that returned it; duplicates across modules are kept as they are.
base::HookList tuttiGliHook()
{
    base::HookList tutti;
    for (const base::HookList& l :
         {base::hooks(), shell::hooks(), report::hooks(), cashbook::hooks(), analysis::hooks(),
          archive::hooks(), mail::hooks(), docstore::hooks(), docprint::hooks()})
        tutti.insert(tutti.end(), l.begin(), l.end());
    return tutti;
}

QString cartellaSorgenti()
{
    return testsupport::sourceRoot() + u"/src/"_s;
}

/// The std::function members a header declares in a struct (or, for an empty struct
/// name, the free accessor of that name), each with the /// comment just above it.
std::map<QString, QString> membriDichiarati(const QString& header, const QString& tabella,
                                            const QString& accessore)
{
    QFile f(cartellaSorgenti() + header);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QStringList righe = QString::fromUtf8(f.readAll()).split(u'\n');
    std::map<QString, QString> membri;
    QString commento;
    // With no struct name the whole file is scanned for the accessor; otherwise lines are skipped
    // until one reading "struct <tabella> {".
    bool dentro = tabella.isEmpty();
    int profondita = 0;
    QString dichiarazione;
    // Captures the last identifier before an optional "()" and an optional "= ..." initialiser,
    // ending at ";". For example, "std::function<int(int)> conta = {};" yields "conta", and
    // "std::function<void()>& cercaX();" yields "cercaX".
    static const QRegularExpression nome(u"(\\w+)\\s*(\\(\\))?\\s*(=.*)?;\\s*$"_s);
    for (const QString& grezza : righe) {
        const QString riga = grezza.trimmed();
        if (!tabella.isEmpty() && !dentro) {
            dentro = riga.startsWith(u"struct "_s + tabella + u" {"_s);
            continue;
        }
        // Stops at the first line starting "};" met while no declaration is pending, taken as the
        // struct's end.
        if (!tabella.isEmpty() && dichiarazione.isEmpty() && riga.startsWith(u"};"_s) &&
            profondita == 0)
            break;
        // Declarations may span lines: they are joined with spaces until a line ends in ';', and
        // only then matched.
        if (!dichiarazione.isEmpty() || riga.startsWith(u"std::function<"_s)) {
            dichiarazione += riga + u' ';
            if (!riga.endsWith(u';'))
                continue;
            const QRegularExpressionMatch m = nome.match(dichiarazione.trimmed());
            const QString trovato = m.hasMatch() ? m.captured(1) : QString();
            const bool accessoreCercato = tabella.isEmpty() && trovato == accessore;
            // In struct mode every std::function member is kept; in accessor mode only the one
            // named accessore is kept.
            if (!tabella.isEmpty() || accessoreCercato)
                membri[trovato] = commento;
            dichiarazione.clear();
            commento.clear();
            continue;
        }
        // Consecutive /// lines build one comment; any other line, a blank one included, discards
        // it. For "/// Installed by x." followed by "std::function<void()> f;", the entry is
        // membri["f"] = " Installed by x. ".
        if (riga.startsWith(u"///"_s))
            commento += riga.mid(3) + u' ';
        else
            commento.clear();
    }
    // An unreadable header gives an empty map, which the declaration test then reports as a
    // mismatch or a missing member.
    return membri;
}

class Installa : public apptest::ProgrammaAvviato {};

// Installed and Window hooks must be filled once the start-up forms exist; NotAvailable hooks must
// stay empty; Default hooks may be either.
TEST_F(Installa, EveryHookIsInstalledUnlessMarkedNotAvailable)
{
    // The hooks filled by windows come with the start-up forms.
    forms = app::creaFormAvvio();
    for (const base::HookEntry& h : tuttiGliHook()) {
        SCOPED_TRACE(std::string(h.table) + "::" + h.name);
        switch (h.kind) {
            case base::HookKind::Installed:
            case base::HookKind::Window:
                EXPECT_TRUE(h.installed) << "no installa() fills it: install it or mark it";
                break;
            case base::HookKind::NotAvailable:
                EXPECT_FALSE(h.installed) << "installed, yet marked not available";
                break;
            case base::HookKind::Default:
                break;
        }
    }
}

// No form is created here, so no hook may depend on a window, and Installed ones must already be
// set by the installers alone.
TEST_F(Installa, HooksWorkBeforeAnyWindowIsCreated)
{
    for (const base::HookEntry& h : tuttiGliHook()) {
        SCOPED_TRACE(std::string(h.table) + "::" + h.name);
        EXPECT_NE(h.kind, base::HookKind::Window) << "a hook that waits for its window";
        if (h.kind == base::HookKind::Installed) {
            EXPECT_TRUE(h.installed);
        }
    }
    EXPECT_TRUE(archive::serviziInserimento().cercaComune);

    // A report and a table shown before the start-up forms exist still open their windows.
    ASSERT_EQ(report::ui::FormAnteprimaSt(), nullptr);
    ASSERT_EQ(report::ui::FormTabell(), nullptr);
    // With no preview or table form yet, showing them must create the window on demand; each modal
    // opened is recorded by title in modali.
    report::statoAnteprima().righe = {u"Saldo Cassa"_s};
    modali.clear();
    report::statoAnteprima().mostraFinestra();
    ASSERT_EQ(modali.size(), 1);
    EXPECT_TRUE(modali[0].startsWith(u"Anteprima dati"_s)) << modali[0].toStdString();

    report::StringGrid1_Vis().setRowCount(3);
    report::StringGrid1_Vis().setCell(0, 1, u"Contanti"_s);
    // Rows put into the grid before the table form exists must be carried into it once it opens.
    report::finestraTabella().mostra({u"Pagamenti"_s, u"Pagamenti"_s, false, false});
    ASSERT_EQ(modali.size(), 2);
    ASSERT_NE(report::ui::FormTabell(), nullptr);
    EXPECT_EQ(report::StringGrid1_Vis().cell(0, 1), u"Contanti"_s) << "the loaded rows move in";
}

// Clearing the order first shows that LeggiSys rebuilds it: 27 columns, each at its own position
// (ordine[i] == i for i from 1 to 27; index 0 is not checked).
TEST_F(Installa, ReadingTheSystemSettingsRebuildsTheLettersColumnOrder)
{
    report::ordineColonne() = {};
    base::LeggiSys();
    const report::OrdineColonne& o = report::ordineColonne();
    EXPECT_EQ(o.conteggio, 27);
    for (int i = 1; i <= 27; ++i)
        EXPECT_EQ(o.ordine[std::size_t(i)], i) << "letter " << i;
}

// For each struct-based table, the set of names listed by hooks() must equal the std::function
// members declared in the header. Each hook's comment must then carry the phrase for its kind:
// "Installed by ", "Not available until " or "empty:" (case-insensitive).
TEST(DichiarazioniHook, EveryHookOfATableIsListedAndItsCommentNamesItsInstaller)
{
    std::map<std::pair<QString, QString>, std::set<std::string>> elencati;
    const base::HookList tutti = tuttiGliHook();
    ASSERT_FALSE(tutti.empty());
    for (const base::HookEntry& h : tutti)
        elencati[{QString::fromLatin1(h.header), QString::fromLatin1(h.table)}].insert(h.name);

    for (const auto& [chiave, nomi] : elencati) {
        const auto& [header, tabella] = chiave;
        // Hooks with an empty table name are free accessors, not struct members, so they have no
        // member set to compare.
        if (tabella.isEmpty())
            continue;
        SCOPED_TRACE(header.toStdString() + " " + tabella.toStdString());
        std::set<std::string> dichiarati;
        for (const auto& [nome, commento] : membriDichiarati(header, tabella, QString()))
            dichiarati.insert(nome.toStdString());
        EXPECT_EQ(dichiarati, nomi) << "a hook of this table is missing from its hooks() list";
    }

    for (const base::HookEntry& h : tutti) {
        SCOPED_TRACE(std::string(h.header) + " " + h.table + "::" + h.name);
        const QString nome = QString::fromLatin1(h.name);
        const auto membri =
            membriDichiarati(QString::fromLatin1(h.header), QString::fromLatin1(h.table), nome);
        const auto it = membri.find(nome);
        ASSERT_NE(it, membri.end());
        const QString& commento = it->second;
        switch (h.kind) {
            case base::HookKind::Installed:
            case base::HookKind::Window:
                EXPECT_TRUE(commento.contains(u"Installed by "_s)) << commento.toStdString();
                break;
            case base::HookKind::NotAvailable:
                EXPECT_TRUE(commento.contains(u"Not available until "_s)) << commento.toStdString();
                break;
            case base::HookKind::Default:
                EXPECT_TRUE(commento.contains(u"empty:"_s, Qt::CaseInsensitive))
                    << commento.toStdString();
                break;
        }
    }
}

// After the start-up forms exist and help is available, the table form's help button is enabled
// and the main window holds exactly one enabled F1 shortcut.
TEST_F(Installa, HelpButtonsAndF1FollowTheInstalledHelpViewer)
{
    forms = app::creaFormAvvio();
    ASSERT_TRUE(shell::ui::helpAvailable());
    report::ui::TFormTabell* tabella = report::ui::FormTabell();
    ASSERT_TRUE(tabella);
    auto* aiuto = tabella->findChild<QPushButton*>(u"BitBtn5_Help"_s);
    ASSERT_TRUE(aiuto);
    EXPECT_TRUE(aiuto->isEnabled());
    int tasti = 0;
    for (const QShortcut* f1 : forms.Form1->findChildren<QShortcut*>()) {
        if (f1->key() == QKeySequence(Qt::Key_F1)) {
            ++tasti;
            EXPECT_TRUE(f1->isEnabled());
        }
    }
    EXPECT_EQ(tasti, 1);
}

TEST_F(Installa, MainMenuOpensTheProgramLogAndTheManual)
{
    forms = app::creaFormAvvio();
    shell::ui::TForm1& f = *forms.Form1;
    // Both flags are set before the quick commands and availability are refreshed, so that the log
    // and manual entries can be enabled.
    shell::statoProgramma().ComandiRiservatiOk = true;
    shell::statoProgramma().logProgrammaAmmessoOk = true;
    f.AggiornaComandiRapidi();
    f.aggiornaDisponibilita();
    for (const char* nome : {"Logprogramma1", "Manuale1"}) {
        QAction* voce = f.voce(QString::fromLatin1(nome));
        ASSERT_TRUE(voce);
        EXPECT_TRUE(voce->isEnabled()) << nome;
    }
    modali.clear();
    f.voce(u"Logprogramma1"_s)->trigger();
    f.voce(u"Manuale1"_s)->trigger();
    ASSERT_EQ(modali.size(), 2);
    EXPECT_TRUE(modali[0].endsWith(u"Storico \"Log Programma\""_s)) << modali[0].toStdString();
    EXPECT_TRUE(modali[1].endsWith(u"Help"_s)) << modali[1].toStdString();
}

TEST_F(Installa, MainMenuOpensTheCalculator)
{
    forms = app::creaFormAvvio();
    shell::ui::TForm1& f = *forms.Form1;
    f.aggiornaDisponibilita();
    QAction* voce = f.voce(u"Calcolatrice2"_s);
    ASSERT_TRUE(voce);
    ASSERT_TRUE(voce->isEnabled());
    modali.clear();
    voce->trigger();
    ASSERT_EQ(modali.size(), 1);
    EXPECT_TRUE(modali.first().endsWith(u"Calcolatrice"_s)) << modali.first().toStdString();
}

// The backup runs only after start-up has completed, which is why the test waits for
// avvioCompletato before closing.
TEST_F(Installa, ClosingTheMainWindowRunsTheBackup)
{
    forms = app::creaFormAvvio();
    shell::ui::TForm1& f = *forms.Form1;
    f.show();
    ASSERT_TRUE(attendi([&f] { return f.avvioCompletato(); }));
    // Folder 3 last saved long ago; the first in the order 3, 2, 1 gets the backup.
    base::ultima().UltimoSalvataggio3 = base::statoDate().ChiaveDataLavoro - 500;
    ASSERT_TRUE(f.close());
    EXPECT_TRUE(QFile::exists(m_base + u"Dati/Salva3/0-Data.txt"_s));
    EXPECT_TRUE(QFile::exists(m_base + u"Dati/Salva3/brvSys.dat"_s));
    EXPECT_EQ(base::ultima().UltimoSalvataggio3, base::statoDate().ChiaveDataLavoro);
}

// A backup left the store's current document type as it was; it ends at the type of the last
// historic archive it copied, which the e-mail texts then follow.
TEST_F(Installa, Issue100_ABackupLeavesTheCurrentTypeAtTheLastHistoricArchiveCopied)
{
    // Each case starts from current type 3 and forces folder 3 to be due. After the backup, the
    // current type must match the historic-archive setting: 0 gives 1, 1 gives 5, 2 gives 4.
    ASSERT_NO_FATAL_FAILURE(avvia());
    struct Caso {
        int TipoArchivioStorico;
        int tipo;
    };
    for (const Caso& k : std::vector<Caso>{{0, 1}, {1, 5}, {2, 4}}) {
        SCOPED_TRACE(k.TipoArchivioStorico);
        base::impostazioni().TipoArchivioStorico = k.TipoArchivioStorico;
        docstore::stato().TipoDocCorrente = 3;
        base::ultima().UltimoSalvataggio3 = base::statoDate().ChiaveDataLavoro - 500;
        shell::SalvataggioPeriodico(false);
        // The presenter's texts are printed on failure to show why the backup did not run.
        ASSERT_EQ(base::ultima().UltimoSalvataggio3, base::statoDate().ChiaveDataLavoro)
            << presenter.texts().join(u'\n').toStdString();
        EXPECT_EQ(docstore::stato().TipoDocCorrente, k.tipo);
    }
}

// The backup menu entry must be enabled once availability is refreshed, and triggering it opens
// exactly one modal titled "Salvataggi Dati".
TEST_F(Installa, MainMenuOpensTheBackupDialog)
{
    forms = app::creaFormAvvio();
    shell::ui::TForm1& f = *forms.Form1;
    f.aggiornaDisponibilita();
    QAction* voce = f.voce(u"SalvataggioPeriodico1"_s);
    ASSERT_TRUE(voce);
    ASSERT_TRUE(voce->isEnabled());
    modali.clear();
    voce->trigger();
    ASSERT_EQ(modali.size(), 1);
    EXPECT_TRUE(modali.first().endsWith(u"Salvataggi Dati"_s)) << modali.first().toStdString();
}

}  // namespace

// Triggering the system data menu entry must open exactly one modal whose title ends "Dati di
// Sistema".
TEST_F(Installa, MainMenuOpensTheSystemSettings)
{
    forms = app::creaFormAvvio();
    shell::ui::TForm1& f = *forms.Form1;
    f.aggiornaDisponibilita();
    QAction* voce = f.voce(u"DatiSistema1"_s);
    ASSERT_TRUE(voce);
    ASSERT_TRUE(voce->isEnabled());
    modali.clear();
    voce->trigger();
    ASSERT_EQ(modali.size(), 1);
    EXPECT_TRUE(modali.first().endsWith(u"Dati di Sistema"_s)) << modali.first().toStdString();
}
