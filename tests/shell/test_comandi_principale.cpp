/*
 * Tests EseguiComandoPrincipale, which maps a main-window command name to a routine held in
 * serviziPrincipale or serviziAvvio, and ApriSchedaMesiPrima. The fixture fixes the working month
 * at 2/2024 and points the program, archive, exchange and other folders into a temporary
 * directory. It replaces every routine with a lambda that appends a short text to m_chiamate, so
 * each test compares the recorded calls with an expected list. Folders and files open through
 * apriIndirizzo, whose URL is turned back into a local path for the comparison. Names the function
 * does not handle make it return false.
 */
#include "base/avvio.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/percorsi_condivisi.h"
#include "platform/state_reset.h"
#include "shell/avvio_programma.h"
#include "shell/comandi_principale.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

class ComandiPrincipale : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        base::statoDate().MeseLavoro = 2;
        base::statoDate().AnnoLavoro = 2024;
        base::Cartelle& c = base::cartelle();
        c.CartellaProgramma = m_dir.filePath(u"prog/"_s);
        c.CartellaArchivi = m_dir.filePath(u"Dati/Archivi/"_s);
        c.CartellaScambio = m_dir.filePath(u"Scambio/"_s);
        c.CartellaAltri = m_dir.filePath(u"Altri/"_s);
        shell::ServiziPrincipale& s = shell::serviziPrincipale();
        // registra builds a recorder for a plain routine. cosa always points to a string literal,
        // so keeping the pointer in the lambda stays valid.
        const auto registra = [this](const char* cosa) {
            return [this, cosa] { m_chiamate.push_back(cosa); };
        };
        s.ApriRicerca = registra("ricerca");
        s.ApriAnalisiDati = registra("analisi");
        s.ApriBilancio = registra("bilancio");
        s.ApriSaldiTotali = registra("totali");
        s.ApriRiepilogoPrimaNota = registra("riepilogo");
        s.ApriSalvataggioDati = registra("salvataggi");
        s.ApriManuale = registra("manuale");
        // Routines that must return a value get their own lambdas: these still record the call and
        // return true, or hand back the calculator's text unchanged.
        s.ApriSchedaMensile = [this] {
            m_chiamate.push_back("scheda");
            return true;
        };
        s.impostaMeseAttivo = [this](int mese, int anno) {
            m_chiamate.push_back("mese " + std::to_string(mese) + "/" + std::to_string(anno));
        };
        s.ApriCodiciMovimento = [this](int modo, bool ripiego) {
            m_chiamate.push_back("codici " + std::to_string(modo) + (ripiego ? " ripiego" : ""));
            return true;
        };
        // Records the account, the mode and whether to ask; an empty account gives texts such as
        // "modifica 0 chiedi".
        s.ApriModificaRapida = [this](const QString& conto, bool chiedi, int modo, QString&) {
            m_chiamate.push_back("modifica " + conto.toStdString() + std::to_string(modo) +
                                 (chiedi ? " chiedi" : ""));
        };
        s.ApriCalcolatrice = [this](const QString& testo, bool riporta) {
            m_chiamate.push_back("calcolatrice " + testo.toStdString() +
                                 (riporta ? "riporta" : ""));
            return testo;
        };
        s.apriIndirizzo = [this](const QString& indirizzo) {
            // The recorder keeps the URL's local path so it can be compared with folders under
            // m_dir.
            m_chiamate.push_back(QUrl(indirizzo).toLocalFile().toStdString());
        };
        base::serviziAvvio().ApriTeleassistenza = registra("teleassistenza");
    }
    void TearDown() override { platform::resetAllState(); }

    // Cleaned absolute path under m_dir. An empty relative path gives m_dir itself, the folder
    // that holds prog.
    std::string percorso(const QString& relativo) const
    {
        return QDir::cleanPath(m_dir.filePath(relativo)).toStdString();
    }

    QTemporaryDir m_dir;
    std::vector<std::string> m_chiamate;
};

TEST_F(ComandiPrincipale, EachCommandRunsItsRoutineWithItsArguments)
{
    struct Caso {
        const char* nome;
        std::vector<std::string> attese;
    };
    // Meseatt1 sets the working month 2/2024 and Meseprec1 the month before, and both then open
    // the sheet. Cancella1 and Modcodicidaa1 reach the same quick-edit routine with modes 2 and 0.
    // The last four names open folders.
    const std::vector<Caso> casi{
        {"Meseatt1", {"mese 2/2024", "scheda"}},
        {"Meseprec1", {"mese 1/2024", "scheda"}},
        {"CodiciMovimento1", {"codici 1"}},
        {"Modcodicidaa1", {"modifica 0 chiedi"}},
        {"Cancella1", {"modifica 2 chiedi"}},
        {"Ricerca1", {"ricerca"}},
        {"Grafici1", {"analisi"}},
        {"Bilancio1", {"bilancio"}},
        {"SaldiTotali1", {"totali"}},
        {"PrimaNota1", {"riepilogo"}},
        {"Calcolatrice2", {"calcolatrice "}},
        {"SalvataggioPeriodico1", {"salvataggi"}},
        {"AvviaTeleassistenza1", {"teleassistenza"}},
        {"Manuale1", {"manuale"}},
        {"Programma1", {percorso(u"prog"_s)}},
        {"Livellosuperiore1", {percorso(QString())}},
        {"ApriCartellaDati1", {percorso(u"Dati/Archivi"_s)}},
        {"diScambioPdf1", {percorso(u"Scambio"_s)}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        m_chiamate.clear();
        EXPECT_TRUE(shell::EseguiComandoPrincipale(QString::fromLatin1(c.nome)));
        // Recorded paths may keep the trailing slash of the folder settings; cleanPath drops it so
        // they equal the cleaned expectations.
        for (std::string& s : m_chiamate)
            if (!s.empty() && s.front() == '/')
                s = QDir::cleanPath(QString::fromStdString(s)).toStdString();
        EXPECT_EQ(m_chiamate, c.attese);
    }
}

TEST_F(ComandiPrincipale, SheetsMonthsBackCrossTheYearAndNeedBothRoutines)
{
    // Three months before 2/2024 is 11/2023: the count crosses into the previous year.
    shell::ApriSchedaMesiPrima(3);
    EXPECT_EQ(m_chiamate, (std::vector<std::string>{"mese 11/2023", "scheda"}));

    m_chiamate.clear();
    // Without the month routine the sheet is not opened at all, yet the command still counts as
    // handled.
    shell::serviziPrincipale().impostaMeseAttivo = nullptr;
    EXPECT_TRUE(shell::EseguiComandoPrincipale(u"Meseatt1"_s));
    EXPECT_TRUE(m_chiamate.empty()) << "no month is set: the sheet does not open";
}

TEST_F(ComandiPrincipale, OtherNamesAreLeftToTheWindowAndEmptyRoutinesDoNothing)
{
    // These names, and the empty one, are not handled here; false leaves them to the caller.
    for (const char* nome : {"ScegliConto1", "Conti1", "DatiSistema1", "Versione1", ""})
        EXPECT_FALSE(shell::EseguiComandoPrincipale(QString::fromLatin1(nome))) << nome;
    // With every routine emptied, the commands still return true and nothing is called.
    shell::serviziPrincipale() = {};
    base::serviziAvvio().ApriTeleassistenza = nullptr;
    for (const char* nome : {"Ricerca1", "Cancella1", "Calcolatrice2", "Programma1",
                             "AvviaTeleassistenza1", "ManualeinPDF1"})
        EXPECT_TRUE(shell::EseguiComandoPrincipale(QString::fromLatin1(nome))) << nome;
    EXPECT_TRUE(m_chiamate.empty());
}

TEST_F(ComandiPrincipale, ThePdfManualOpensOnlyWhenItsFileExists)
{
    // The manual's path is resolved before the file exists, so the first command finds no file and
    // opens nothing.
    const QString pdf = QFileInfo(base::PercorsoManualePdf()).absoluteFilePath();
    EXPECT_TRUE(shell::EseguiComandoPrincipale(u"ManualeinPDF1"_s));
    EXPECT_TRUE(m_chiamate.empty());
    // An empty file at that path is enough for the second command to open it through
    // apriIndirizzo.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(pdf).absolutePath()));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(shell::EseguiComandoPrincipale(u"ManualeinPDF1"_s));
    ASSERT_EQ(m_chiamate.size(), 1u);
    EXPECT_EQ(QDir::cleanPath(QString::fromStdString(m_chiamate[0])), QDir::cleanPath(pdf));
}

}  // namespace
