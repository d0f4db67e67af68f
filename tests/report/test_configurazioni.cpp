/*
 * Tests the report module's named configurations: saved settings files in a folder, one extension
 * per kind. A fake list window, set through finestraConfigurazioni, stands in for the user and
 * fixes the closing esito and the typed name. Each confirmation question goes through m_rec, where
 * answers queue the replies and entries record the texts asked. The tests also set
 * statoConfigurazioni and base settings to steer the calls, then check the paths returned, those
 * shared fields and the files on disk.
 */
#include "report/tabelle_fixture.h"

#include <QFileInfo>

#include <vector>

using namespace Qt::StringLiterals;
using report::statoConfigurazioni;

namespace {

// Fixture that points the configuration calls at the data folder and keeps what the fake window
// was asked.
class Configurazioni : public tabelletest::TabelleTest {
protected:
    void SetUp() override
    {
        TabelleTest::SetUp();
        // Taken after the base SetUp so it sees the folder that SetUp prepares; created files and
        // expected paths are built on it.
        m_cartella = base::cartelle().CartellaDati;
    }

    /// A window that closes with esito and the name box holding nome.
    void finestra(int esito, const QString& nome)
    {
        // Each later call to finestra replaces the earlier window. The hook writes esito and nome
        // into the shared state the caller reads after the window closes.
        report::finestraConfigurazioni() = [this, esito,
                                            nome](const report::RichiestaConfigurazioni& r) {
            m_richiesta = r;
            ++m_aperture;
            statoConfigurazioni().EsitoConfigurazioni = esito;
            statoConfigurazioni().nomeScelto = nome;
        };
    }
    // The contents do not matter; only whether a file with that name exists is tested.
    void crea(const QString& nome) { writeBytes(m_cartella + nome, "x\r\n"); }
    // Shared save call on the Saldi list: only the kind changes between tests, and the flags stay
    // the same for every call.
    QString salva(const QString& tipo = u"~04"_s)
    {
        return report::ScegliConfigurazione(u"Saldi"_s, QString(), QString(), tipo, QString(),
                                            QString(), QString(), true, false, true);
    }

    QString m_cartella;
    // Last request given to the window, so a test can inspect options such as pulsanteStandard.
    report::RichiestaConfigurazioni m_richiesta;
    // Counts the windows opened.
    int m_aperture = 0;
};

TEST_F(Configurazioni, DisplayNameDropsFolderAndExtension)
{
    struct Caso {
        const char* nome;
        bool maiuscole;
        const char* atteso;
    };
    // With capitals on, "SALDI BANCA" becomes "Saldi Banca". With them off, the case is kept. In
    // both modes the folder and the ".~04" extension are dropped, and an empty name stays empty.
    const std::vector<Caso> casi = {
        {"", true, ""},
        {"c:\\Conf\\SALDI BANCA.~04", true, "Saldi Banca"},
        {"/x/SALDI BANCA.~04", false, "SALDI BANCA"},
        {"riepilogo", true, "Riepilogo"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(report::NomeVisualizzato(QString::fromUtf8(c.nome), c.maiuscole),
                  QString::fromUtf8(c.atteso));
    }
}

TEST_F(Configurazioni, ListShowsFilesOfTheKindAndPrefix)
{
    // Only the four ".~04" names belong to the list. The ".~06" file and the ".~04.bak" file are
    // left out.
    for (const QString& f : {u"Saldi24.~04"_s, u"BANCA.~04"_s, u"altro.~06"_s, u"Rep_a.~04"_s,
                             u"rep_b.~04"_s, u"Cassa.~04.bak"_s})
        crea(f);
    statoConfigurazioni().CartellaConfigurazioni = m_cartella;
    statoConfigurazioni().TipoConfigurazione = u"~04"_s;
    // The filter is "an" and the capitals flag is false, so only BANCA matches, and it keeps its
    // case on disk.
    EXPECT_EQ(report::ElencoConfigurazioni(QString(), true),
              QStringList({u"Banca"_s, u"Rep_a"_s, u"Rep_b"_s, u"Saldi24"_s}));
    EXPECT_EQ(report::ElencoConfigurazioni(u"an"_s, false), QStringList({u"BANCA"_s}));
    // The prefix ignores case, so both "Rep_a" and "rep_b" match "REP".
    statoConfigurazioni().PrefissoConfigurazioni = u"REP"_s;
    EXPECT_EQ(report::ElencoConfigurazioni(QString(), false),
              QStringList({u"Rep_a"_s, u"rep_b"_s}));
}

TEST_F(Configurazioni, SavingANewNameGivesItsFileInDisplayForm)
{
    // An esito of 1 with a new name saves at once; no question is asked, so m_rec stays empty.
    finestra(1, u"MIO REPORT"_s);
    EXPECT_EQ(salva(), m_cartella + u"Mio Report.~04"_s);
    EXPECT_EQ(statoConfigurazioni().UltimoNomeConfigurazione, u"Mio Report"_s);
    EXPECT_EQ(statoConfigurazioni().UltimoTipoConfigurazione, u"~04"_s);
    EXPECT_TRUE(m_rec.entries.empty());

    // With initial capitals off, the typed name reaches the file as it is.
    base::ultima().NomiInizialiMaiuscoleOk = false;
    EXPECT_EQ(salva(), m_cartella + u"MIO REPORT.~04"_s);
}

TEST_F(Configurazioni, Issue13NameIsCleanedBeforeTheOverwriteQuestion)
{
    crea(u"Saldi24.~04"_s);
    // The "*" is removed, giving "Saldi24", before the existing file is looked up. The overwrite
    // question therefore names the file that exists.
    finestra(1, u"Saldi*24"_s);
    // A reply of 2 refuses the overwrite, so an empty path comes back; a reply of 1 accepts it.
    m_rec.answers = {2};
    EXPECT_EQ(salva(), QString());
    ASSERT_EQ(m_rec.entries.size(), 1u);
    EXPECT_EQ(m_rec.entries[0].text, u"Confermi riscrittura\"Saldi24\""_s);

    m_rec.answers = {1};
    EXPECT_EQ(salva(), m_cartella + u"Saldi24.~04"_s);
}

TEST_F(Configurazioni, OverwriteFindsTheFileWhateverItsCase)
{
    crea(u"SALDI24.~04"_s);
    finestra(1, u"saldi24"_s);
    m_rec.answers = {1};
    // The typed "saldi24" finds "SALDI24.~04", and the path keeps the case on disk.
    EXPECT_EQ(salva(), m_cartella + u"SALDI24.~04"_s);
    EXPECT_EQ(m_rec.entries.size(), 1u);
}

TEST_F(Configurazioni, BlankNameOrCancelGivesNothing)
{
    for (const auto& [esito, nome] : std::vector<std::pair<int, QString>>{
             {1, u"   "_s}, {1, u"///"_s}, {0, u"Nome"_s}, {2, u"Nome"_s}}) {
        SCOPED_TRACE(nome.toStdString());
        finestra(esito, nome);
        EXPECT_EQ(salva(), QString());
    }
}

TEST_F(Configurazioni, SelectingGivesTheListedFile)
{
    crea(u"Banca 2024.~06"_s);
    finestra(1, u"Banca 2024"_s);
    // In select mode the window is asked to show the standard-file button, and choosing a listed
    // name gives its path without any question.
    const QString f =
        report::ScegliConfigurazione(QString(), QString(), QString(), u"~06"_s, QString(),
                                     QString(), QString(), false, true, false);
    EXPECT_EQ(f, m_cartella + u"Banca 2024.~06"_s);
    EXPECT_TRUE(m_richiesta.pulsanteStandard);
    EXPECT_TRUE(m_rec.entries.empty());
}

TEST_F(Configurazioni, StandardDialogAskedInSelectMode)
{
    report::RichiestaFile chiesta;
    report::serviziFile().dialogoFile = [&](const report::RichiestaFile& r) {
        chiesta = r;
        return u"/altrove/Scelto.txt"_s;
    };
    // Here esito 2 leads to the standard file dialog, whose chosen path is reported through
    // statoSceltaFile.
    finestra(2, QString());
    EXPECT_TRUE(report::ScegliConfigurazioneFile(u"Apri"_s, QString(), u"prop"_s, u".Conf"_s,
                                                 u"~23"_s, QString(), QString(), QString(), false,
                                                 true, false));
    EXPECT_EQ(report::statoSceltaFile().FileScelto, u"/altrove/Scelto.txt"_s);
    EXPECT_EQ(chiesta.titolo, u"Apri"_s);
    // The filter is built from the kind "~23". The folder "Conf" comes from ".Conf" with its dot
    // removed, and the stored configuration folder gains a trailing slash.
    EXPECT_EQ(chiesta.filtro, u"File  |*.~23"_s);
    EXPECT_EQ(chiesta.cartella, m_cartella + u"Conf"_s);
    EXPECT_EQ(statoConfigurazioni().CartellaConfigurazioni, m_cartella + u"Conf/"_s);
}

TEST_F(Configurazioni, LastNameIsForgottenForAnotherKind)
{
    finestra(1, u"Primo"_s);
    (void)salva(u"~04"_s);
    // A cancelled save of the same kind keeps the last name. Saving with another kind clears it.
    finestra(0, QString());
    (void)salva(u"~04"_s);
    EXPECT_EQ(statoConfigurazioni().UltimoNomeConfigurazione, u"Primo"_s);
    (void)salva(u"~06"_s);
    EXPECT_TRUE(statoConfigurazioni().UltimoNomeConfigurazione.isEmpty());
}

TEST_F(Configurazioni, DeletingWithPreviousRowsRemovesTheirFurtherFiles)
{
    for (const QString& f : {u"A.~16"_s, u"A.dat"_s, u"B.~16"_s, u"B.dat"_s, u"C.~16"_s, u"C.dat"_s,
                             u"D.~16"_s, u"D.dat"_s})
        crea(f);
    auto& s = statoConfigurazioni();
    s.CartellaConfigurazioni = m_cartella;
    s.TipoConfigurazione = u"~16"_s;
    // Each listed name also owns a ".dat" file with the same base name, and deleting the name
    // deletes it too.
    s.EstensioniCollegate = u"dat|"_s;
    const QStringList nomi = report::ElencoConfigurazioni(QString(), true);
    ASSERT_EQ(nomi.size(), 4);

    m_rec.answers = {1};
    // Row 2 with the previous-rows mode covers the first three names, A to C, so D and its ".dat"
    // stay. A return of 0 means the deletion went ahead.
    EXPECT_EQ(report::CancellaConfigurazioniScelte(nomi, 2, false, true), 0);
    EXPECT_EQ(m_rec.entries.back().text, u"Confermi la cancellazione dei primi 3 elementi"_s);
    for (const char* f : {"A.~16", "A.dat", "B.~16", "B.dat", "C.~16", "C.dat"})
        EXPECT_FALSE(QFileInfo::exists(m_cartella + QString::fromLatin1(f))) << f;
    EXPECT_TRUE(QFileInfo::exists(m_cartella + u"D.dat"_s));

    m_rec.answers = {2};
    // Asking for one name uses a different question. Refusing with 2 returns -1 and leaves the
    // file in place.
    EXPECT_EQ(report::CancellaConfigurazioniScelte({u"D"_s}, 0, true, false), -1);
    EXPECT_EQ(m_rec.entries.back().text, u"Confermi cancellazione \"D\""_s);
    EXPECT_TRUE(QFileInfo::exists(m_cartella + u"D.~16"_s));
    m_rec.answers = {1};
    EXPECT_EQ(report::CancellaConfigurazioniScelte({u"D"_s}, 0, true, false), 0);
    EXPECT_FALSE(QFileInfo::exists(m_cartella + u"D.~16"_s));
}

TEST_F(Configurazioni, CommandsFollowModeAndSelection)
{
    struct Caso {
        const char* nome;
        bool salva;
        bool cancella;
        QString testo;
        int sel;
        bool conferma;
        bool chiedi;
        bool visConferma;
        bool visPrecedenti;
    };
    // The flags give the expected outputs in order: confirm enabled, delete and confirmation
    // visible, delete-previous visible. Delete-previous is offered only when a row past the first
    // is selected with confirmation off.
    const std::vector<Caso> casi = {
        {"save, name typed", true, false, u"x"_s, -1, true, true, false, false},
        {"save, blank", true, false, u" "_s, -1, true, false, false, false},
        {"select, nothing selected", false, true, QString(), -1, true, false, false, false},
        {"select, first selected", false, true, u"a"_s, 0, true, true, true, false},
        {"select, third, confirmation ticked", false, true, u"c"_s, 2, true, true, true, false},
        {"select, third, confirmation off", false, true, u"c"_s, 2, false, true, true, true},
        {"delete not offered", false, false, u"c"_s, 2, false, true, false, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        statoConfigurazioni().SalvataggioConfigurazioneOk = c.salva;
        statoConfigurazioni().CancellazioneConfigurazioneOk = c.cancella;
        const auto k = report::AggiornaComandi(c.testo, c.sel, c.conferma, true);
        EXPECT_EQ(k.conferma, c.chiedi);
        EXPECT_EQ(k.cancella, c.visConferma);
        // The same expectation covers two commands, so delete and its confirmation box always
        // appear together.
        EXPECT_EQ(k.chiediConferma, c.visConferma);
        EXPECT_EQ(k.cancellaPrecedenti, c.visPrecedenti);
        EXPECT_EQ(
            k.suggerimentoCancella,
            c.visPrecedenti
                ? u"Cancella la riga evidenziata e tutte le righe che la precedono nella lista"_s
                : u"Cancella la riga evidenziata"_s);
    }
}

TEST_F(Configurazioni, WindowHeightFromTheNames)
{
    // Three names give the height 5*17+50+60+42, while one hundred names with a limit of 1000 give
    // 900.
    EXPECT_EQ(report::AltezzaConfigurazioni(3, 16, 50, 60, 0, 1000), 5 * 17 + 50 + 60 + 42);
    EXPECT_EQ(report::AltezzaConfigurazioni(100, 16, 50, 60, 0, 1000), 900);
    // With AperturaFinestre set, a fifth argument of 600 gives 594, while 400 still gives 900.
    base::impostazioni().AperturaFinestre = 1;
    EXPECT_EQ(report::AltezzaConfigurazioni(100, 16, 50, 60, 600, 1000), 594);
    EXPECT_EQ(report::AltezzaConfigurazioni(100, 16, 50, 60, 400, 1000), 900);
}

TEST_F(Configurazioni, SingleLineFiles)
{
    const QString f = m_cartella + u"Def.~28"_s;
    // An empty path writes nothing and raises no error.
    report::arScNfil::SalvaIn(QString(), u"nulla"_s);
    report::arScNfil::SalvaIn(f, u"  perché\tsì  "_s);
    // Outer spaces and the tab are removed, the text is stored in Latin-1 and a CRLF ends the
    // line. Reading back returns the stored line, and a missing or blank path gives an empty
    // string.
    EXPECT_EQ(readBytes(f), QByteArray("perch\xE9s\xEC\r\n"));
    EXPECT_EQ(report::arScNfil::CaricaDa(f), u"perchésì"_s);
    EXPECT_EQ(report::arScNfil::CaricaDa(m_cartella + u"Manca.~28"_s), QString());
    EXPECT_EQ(report::arScNfil::CaricaDa(u"  "_s), QString());
}

TEST_F(Configurazioni, DocumentDefaultsByName)
{
    finestra(1, u"Fatture"_s);
    // Document defaults go into the first-note folder under the chosen name with the ".~28" kind.
    // Saving them turns the delete command on.
    report::SalvaDefaultDoc(u"S|N|3"_s);
    const QString f = base::cartelle().CartellaPrimaNota + u"Fatture.~28"_s;
    EXPECT_EQ(readBytes(f), QByteArray("S|N|3\r\n"));
    EXPECT_TRUE(statoConfigurazioni().CancellazioneConfigurazioneOk);
    m_rec.answers = {1};
    // Reading with reply 1 gives the stored line back and leaves saving off. A cancelled window
    // returns nothing.
    EXPECT_EQ(report::LeggiDefaultDoc(), u"S|N|3"_s);
    EXPECT_FALSE(statoConfigurazioni().SalvataggioConfigurazioneOk);
    finestra(0, QString());
    EXPECT_EQ(report::LeggiDefaultDoc(), QString());
}

}  // namespace
