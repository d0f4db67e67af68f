/*
 * Checks the report subsystem's file and folder choosing with every outside effect replaced. SetUp
 * swaps the clock, the file and folder dialogs and the URL opener for lambdas that log each
 * request and return m_risposta, where an empty answer stands for a cancel. Each test then reads
 * the outcome from the shared statoSceltaFile() and other global state, while questions go through
 * the fixture's m_rec, which records texts and plays back queued answers. The tests cover
 * extension forcing, the program's own chooser, the offer to switch dialog mode after quick
 * cancels, created-file handling, targets handed to the shell, archive folders and the translation
 * of "|"-separated filters into Qt filter strings.
 */
#include "base/impostazioni.h"
#include "base/presenter.h"
#include "report/tabelle_fixture.h"
#include "shell/avvio_programma.h"
#include "shell/installa.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

using namespace Qt::StringLiterals;
using report::statoSceltaFile;

namespace {

// Fixture whose hooks live in global service objects, so SetUp reinstalls them before every test;
// the two vectors collect every dialog request and opened URL in call order.
class SceltaFile : public tabelletest::TabelleTest {
protected:
    void SetUp() override
    {
        TabelleTest::SetUp();
        // The clock reads m_ora, so a test spaces two cancels by exactly the seconds it passes to
        // addSecs, and the quick-cancel rule is judged on these times.
        statoSceltaFile().now = [this] { return m_ora; };
        report::serviziFile().dialogoFile = [this](const report::RichiestaFile& r) {
            m_richieste.push_back(r);
            return m_risposta;
        };
        report::serviziFile().dialogoCartella = [this](const QString& titolo,
                                                       const QString& cartella) {
            // A folder request goes into the same vector as file requests, carrying only the title
            // and the start folder, with salva false.
            m_richieste.push_back({titolo, QString(), cartella, QString(), false});
            return m_risposta;
        };
        report::serviziFile().apriUrl = [this](const QUrl& url) {
            m_aperti.push_back(url);
            return true;
        };
    }

    // Fixed arguments keep the expected values predictable: the start folder ".Pdf" comes back as
    // the data folder plus "Pdf", and only the save flag and the extension vary between calls.
    bool scegli(bool salva = true, const QString& estensione = u"pdf"_s)
    {
        return report::ScegliFile(u"Titolo"_s, u"OK"_s, u"nome"_s, u".Pdf"_s, estensione, QString(),
                                  QString(), QString(), salva, false);
    }

    // A fixed start time keeps the gaps between cancels exact.
    QDateTime m_ora{QDate(2024, 5, 10), QTime(10, 0, 0)};
    // Left empty, every dialog call reads as a cancel.
    QString m_risposta;
    std::vector<report::RichiestaFile> m_richieste;
    std::vector<QUrl> m_aperti;
};

TEST_F(SceltaFile, ChosenNameTakesTheGivenExtension)
{
    // Standard dialogs on, so each choice goes through the dialogoFile hook.
    base::ultima().DialoghiFileStdOk = true;
    struct Caso {
        const char* estensione;
        const char* scelto;
        const char* atteso;
    };
    // The dot in the folder "b.c" is not taken for an extension. ".txt" is replaced, a missing
    // extension is added, and an empty or "*" extension keeps the chosen name as typed.
    const std::vector<Caso> casi = {
        {"pdf", "/a/b.c/Report.txt", "/a/b.c/Report.pdf"},
        {"pdf", "/a/b.c/Report", "/a/b.c/Report.pdf"},
        {"", "/a/Report.txt", "/a/Report.txt"},
        {"*", "/a/Report.txt", "/a/Report.txt"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.scelto);
        m_risposta = QString::fromUtf8(c.scelto);
        EXPECT_TRUE(scegli(true, QString::fromUtf8(c.estensione)));
        EXPECT_EQ(statoSceltaFile().FileScelto, QString::fromUtf8(c.atteso));
    }
    const report::RichiestaFile& r = m_richieste.back();
    EXPECT_EQ(r.titolo, u"Titolo"_s);
    EXPECT_TRUE(r.salva);
    // Title and folder are checked on the last request only, while the filter is taken from the
    // first one, built from "pdf".
    EXPECT_EQ(r.cartella, base::cartelle().CartellaDati + u"Pdf"_s);
    EXPECT_EQ(m_richieste.front().filtro, u"File  |*.pdf"_s);
}

TEST_F(SceltaFile, ProgramChooserWhenStandardDialogsAreOff)
{
    base::ultima().DialoghiFileStdOk = false;
    report::RichiestaConfigurazioni chiesta;
    // With standard dialogs off, the program's chooser is called through finestraConfigurazioni
    // and no file dialog is requested; the hook plays back a confirmed choice of "Mio".
    report::finestraConfigurazioni() = [&](const report::RichiestaConfigurazioni& r) {
        chiesta = r;
        report::statoConfigurazioni().EsitoConfigurazioni = 1;
        report::statoConfigurazioni().nomeScelto = u"Mio"_s;
    };
    EXPECT_TRUE(scegli(true, u"~23"_s));
    EXPECT_TRUE(m_richieste.empty());
    EXPECT_EQ(chiesta.pulsanteConferma, u"OK"_s);
    EXPECT_TRUE(chiesta.pulsanteStandard);
    // The name is built from the data folder, "Pdf/", the chosen name, a dot and the extension, so
    // "Mio" with "~23" gives ".../Pdf/Mio.~23".
    EXPECT_EQ(statoSceltaFile().FileScelto, base::cartelle().CartellaDati + u"Pdf/Mio.~23"_s);
    EXPECT_EQ(report::statoConfigurazioni().TipoConfigurazione, u"~23"_s);
}

TEST_F(SceltaFile, QuickCancelsOfferTheOtherModeOnce)
{
    // Gives the system data folder a place inside the test's data folder before any question is
    // answered.
    base::cartelle().CartellaDatiSys = base::cartelle().CartellaDati + u"Sys/"_s;
    base::ultima().DialoghiFileStdOk = true;
    // The single queued answer, 2, is the No to the question raised by the second cancel, which
    // comes two seconds after the first.
    m_rec.answers = {2};
    EXPECT_FALSE(scegli());
    m_ora = m_ora.addSecs(2);
    EXPECT_FALSE(scegli());
    // The first cancel only starts the count, and the question appears once, on the second.
    ASSERT_EQ(m_rec.entries.size(), 1u);
    EXPECT_EQ(m_rec.entries[0].text,
              u"Vuoi utilizzare l’altra modalità di finestre di dialogo per i file"_s);
    // No: not asked again in this run, even after a choice.
    m_risposta = u"/a/x.pdf"_s;
    EXPECT_TRUE(scegli());
    m_risposta.clear();
    // These cancels come a second apart and would each count as quick, yet after the No nothing
    // more is asked and the mode stays standard.
    for (int i = 0; i < 3; ++i) {
        m_ora = m_ora.addSecs(1);
        EXPECT_FALSE(scegli());
    }
    EXPECT_EQ(m_rec.entries.size(), 1u);
    EXPECT_TRUE(base::ultima().DialoghiFileStdOk);
}

TEST_F(SceltaFile, YesSwitchesToTheProgramChooserAndSavesIt)
{
    base::cartelle().CartellaDatiSys = base::cartelle().CartellaDati + u"Sys/"_s;
    base::ultima().DialoghiFileStdOk = true;
    m_rec.answers = {1};
    EXPECT_FALSE(scegli());
    // Three seconds apart still counts as quick; answering 1 turns standard dialogs off, and the
    // settings file at PercorsoUltima() is then expected to exist.
    m_ora = m_ora.addSecs(3);
    EXPECT_FALSE(scegli());
    EXPECT_FALSE(base::ultima().DialoghiFileStdOk);
    EXPECT_TRUE(QFileInfo::exists(base::PercorsoUltima()));
}

TEST_F(SceltaFile, SlowOrInterruptedCancelsAskNothing)
{
    base::ultima().DialoghiFileStdOk = true;
    EXPECT_FALSE(scegli());
    // Four seconds apart is past the limit, so the second cancel starts a new count instead of
    // asking.
    m_ora = m_ora.addSecs(4);
    EXPECT_FALSE(scegli());  // more than 3 seconds apart
    m_risposta = u"/a/x.pdf"_s;
    EXPECT_TRUE(scegli());  // a choice starts counting anew
    m_risposta.clear();
    // One second after a successful choice, this cancel is only the first of a new count, so still
    // no question.
    m_ora = m_ora.addSecs(1);
    EXPECT_FALSE(scegli());
    EXPECT_TRUE(m_rec.entries.empty());

    // Cancels of the standard dialogs asked directly count only in the standard mode.
    base::ultima().DialoghiFileStdOk = false;
    // The counter is zeroed so earlier cancels cannot carry over; three direct cancels with
    // standard mode off then raise nothing.
    statoSceltaFile().contatoreAnnulla = 0;
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(report::ScegliFileStd(u"T"_s, QString(), QString(), QString(), u"x"_s,
                                           QString(), QString(), QString(), false, false));
    EXPECT_TRUE(m_rec.entries.empty());
}

TEST_F(SceltaFile, OpenDialogForcesTheExtensionUnlessStar)
{
    m_risposta = u"/a/Dati.txt"_s;
    // ScegliFileApri asks with salva false and forces its extension on the returned name, so
    // "Dati.txt" becomes "Dati.csv".
    EXPECT_TRUE(report::ScegliFileApri(u"Leggi"_s, QString(), QString(), u"csv"_s, QString()));
    EXPECT_EQ(statoSceltaFile().FileScelto, u"/a/Dati.csv"_s);
    EXPECT_EQ(m_richieste.back().filtro, u"File  |*.csv"_s);
    EXPECT_FALSE(m_richieste.back().salva);
    // With "*" the name is kept as the dialog returned it.
    EXPECT_TRUE(report::ScegliFileApriExt(u"Leggi"_s, QString(), QString(), u"*"_s));
    EXPECT_EQ(statoSceltaFile().FileScelto, u"/a/Dati.txt"_s);
    m_risposta.clear();
    // With an explicit filter and a cancel, the call fails and FileScelto is cleared rather than
    // keeping the earlier choice.
    EXPECT_FALSE(report::ScegliFileApri(u"Leggi"_s, QString(), QString(), u"csv"_s, u"X|*.x"_s));
    EXPECT_TRUE(statoSceltaFile().FileScelto.isEmpty());
}

TEST_F(SceltaFile, FolderChoice)
{
    const QString dati = base::cartelle().CartellaDati;
    m_risposta = u"/srv/backup"_s;
    // A leading dot makes the argument relative to the data folder, and the returned folder gains
    // a trailing slash.
    EXPECT_EQ(report::ScegliCartella(u".Salva1"_s, u"Cartella"_s), u"/srv/backup/"_s);
    EXPECT_EQ(m_richieste.back().cartella, dati + u"Salva1"_s);
    m_risposta.clear();
    // On cancel the argument comes back unchanged, not as an empty string.
    EXPECT_EQ(report::ScegliCartella(u".Salva1"_s, u"Cartella"_s), u".Salva1"_s);

    // With SelCartellePrecOk the choice goes through the file dialog. The proposed name "Nome" and
    // an all-files-and-folders filter are sent, the start folder loses its trailing slash, and the
    // last part of the answer is dropped so that its parent folder is returned with a slash.
    base::impostazioni().SelCartellePrecOk = true;
    m_risposta = u"/srv/backup/Nome"_s;
    EXPECT_EQ(report::ScegliCartella(u"/srv/old/"_s, u"Cartella"_s), u"/srv/backup/"_s);
    const report::RichiestaFile& r = m_richieste.back();
    EXPECT_EQ(r.nome, u"Nome"_s);
    EXPECT_EQ(r.cartella, u"/srv/old"_s);
    EXPECT_EQ(r.filtro, u"Tutti i file *.*|*.*|Solo le Cartelle |*."_s);
    (void)report::ScegliCartella(QString(), u"Cartella"_s);
    EXPECT_EQ(m_richieste.back().cartella, dati);
}

TEST_F(SceltaFile, PdfNameStartsInTheExchangeFolderThenTheLastOne)
{
    m_risposta = u"/doc/Fattura 12.txt"_s;
    // The proposed name drops the "/", so "Fattura 12/2024" becomes "Fattura 122024", and the
    // answer's extension is forced to ".pdf".
    EXPECT_EQ(report::ChiediNomePdf(u"Fattura 12/2024"_s), u"/doc/Fattura 12.pdf"_s);
    const report::RichiestaFile& r = m_richieste.back();
    EXPECT_EQ(r.nome, u"Fattura 122024"_s);
    EXPECT_EQ(r.titolo, u"Nome da dare al documento in Pdf"_s);
    EXPECT_EQ(r.filtro, u"File pdf |*.pdf"_s);
    EXPECT_EQ(r.cartella, base::cartelle().CartellaScambio);
    EXPECT_TRUE(r.salva);
    m_risposta.clear();
    // After a cancel the result is empty, and this request starts in the folder of the last chosen
    // name instead of the exchange folder.
    EXPECT_EQ(report::ChiediNomePdf(u"x"_s), QString());
    EXPECT_EQ(m_richieste.back().cartella, u"/doc/"_s);
}

TEST_F(SceltaFile, CreatedFileByMode)
{
    const QString file = m_root + u"Report.pdf"_s;
    statoSceltaFile().FileCreato = file;
    base::impostazioni().DopoCreazionePdf = 1;
    // The file is not on disk yet, so nothing opens and nothing is said.
    report::MostraFileCreato(QString());
    EXPECT_TRUE(m_aperti.empty());  // not created yet
    writeBytes(file, "%PDF");

    struct Caso {
        int modo;
        std::vector<int> risposte;
        int aperti;
        QString testo;
    };
    // Modes: 1 opens without a word, 2 only reports, 3 does nothing, and 0 or 7 ask first and open
    // only on answer 1.
    const std::vector<Caso> casi = {
        {1, {}, 1, QString()},
        {2, {}, 0, u"File "_s + file + u" creato"_s},
        {3, {}, 0, QString()},
        {0, {1}, 1, u"File "_s + file + u" creato. Lo visualizzo"_s},
        {7, {2}, 0, u"File "_s + file + u" creato. Lo visualizzo"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.modo);
        m_aperti.clear();
        m_rec.clear();
        m_rec.answers = c.risposte;
        base::impostazioni().DopoCreazionePdf = c.modo;
        report::MostraFileCreato(QString());
        EXPECT_EQ(int(m_aperti.size()), c.aperti);
        if (c.aperti) {
            EXPECT_EQ(m_aperti[0], QUrl::fromLocalFile(file));
        }
        EXPECT_EQ(m_rec.texts().join(u'|'), c.testo);
    }
    m_rec.clear();
    base::impostazioni().DopoCreazionePdf = 2;
    // In mode 2 a passed text replaces the default message.
    report::MostraFileCreato(u"Fatto"_s);
    EXPECT_EQ(m_rec.texts(), QStringList{u"Fatto"_s});
}

TEST_F(SceltaFile, ShellOpensAddressesAndLocalFilesOnly)
{
    const QString dati = base::cartelle().CartellaDati;
    struct Caso {
        QString destinazione;
        QUrl atteso;
    };
    const std::vector<Caso> casi = {
        {u"https://example.com/a?b=1"_s, QUrl(u"https://example.com/a?b=1"_s)},
        {u"mailto:a@example.com"_s, QUrl(u"mailto:a@example.com"_s)},
        {u"www.example.com"_s, QUrl(u"https://www.example.com"_s)},
        {u"Manuale.pdf"_s, QUrl::fromLocalFile(dati + u"Manuale.pdf"_s)},
        {u"/tmp/a b.pdf"_s, QUrl::fromLocalFile(u"/tmp/a b.pdf"_s)},
        {u"C:\\Doc\\x.pdf"_s, QUrl::fromLocalFile(dati + u"C:/Doc/x.pdf"_s)},
        {u"calc.exe & rm -rf /"_s, QUrl::fromLocalFile(dati + u"calc.exe & rm -rf /"_s)},
        {u"  "_s, QUrl()},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.destinazione.toStdString());
        EXPECT_EQ(report::UrlDaAprire(c.destinazione), c.atteso);
    }
    // A blank target opens nothing.
    report::ApriFileShell(u"   "_s);
    EXPECT_TRUE(m_aperti.empty());
    // ".Scambio" resolves under the data folder, with no trailing slash.
    report::EsploraCartella(u".Scambio"_s);
    ASSERT_EQ(m_aperti.size(), 1u);
    EXPECT_EQ(m_aperti[0], QUrl::fromLocalFile(dati + u"Scambio"_s));
}

// The report subsystem's remote-support command had a starter of its own, fed by an address
// nothing ever set: it goes through the shell's (issue 88), with its download page and its
// refusal of anything but a web address.
TEST_F(SceltaFile, Issue88_RemoteSupportGoesThroughTheShellsStarter)
{
    // Before shell::installa the remote-support command reports itself unavailable and opens
    // nothing.
    EXPECT_FALSE(report::TeleassistenzaDisponibile());
    report::ApriTeleassistenza();
    shell::installa();
    QStringList aperti;
    shell::serviziPrincipale().apriIndirizzo = [&aperti](const QString& a) { aperti.append(a); };
    ASSERT_TRUE(report::TeleassistenzaDisponibile());
    base::RecordingPresenter presenter;
    base::ScopedPresenter guardia(&presenter);
    // A local program path is refused: nothing reaches the shell's opener, and the presenter shows
    // "Attenzione: " followed by the shell's reason.
    base::impostazioni().indirizzoTeleassistenza = u"/usr/bin/xterm"_s;
    report::ApriTeleassistenza();
    EXPECT_TRUE(aperti.isEmpty());
    EXPECT_EQ(presenter.texts(),
              QStringList{u"Attenzione: "_s + shell::MotivoTeleassistenzaNonDisponibile()});
    base::impostazioni().indirizzoTeleassistenza = u"https://support.example.com"_s;
    report::ApriTeleassistenza();
    EXPECT_EQ(aperti, QStringList{u"https://support.example.com"_s});
    // The web address goes only to the shell's opener, never to the report's own URL hook.
    EXPECT_TRUE(m_aperti.empty());
}

TEST_F(SceltaFile, ArchivedFilesFolders)
{
    const QString archiviati = base::cartelle().CartellaArchivi + u"File_Archiviati/"_s;
    // The number is trimmed and zero-padded to six characters; the folder is created and opened
    // with a trailing slash.
    report::ApriCartellaArchiviatiPnota(u" 25 "_s);
    EXPECT_TRUE(QFileInfo(archiviati + u"Pnota/000025"_s).isDir());
    ASSERT_EQ(m_aperti.size(), 1u);
    EXPECT_EQ(m_aperti[0], QUrl::fromLocalFile(archiviati + u"Pnota/000025/"_s));
    // A blank number or "../" opens nothing.
    report::ApriCartellaArchiviatiPnota(u"  "_s);
    report::ApriCartellaArchiviatiPnota(u"../"_s);
    EXPECT_EQ(m_aperti.size(), 1u);
    // The slash is removed before padding, so "AB/1" becomes "000AB1".
    EXPECT_EQ(report::CartellaArchiviatiPnota(u"AB/1"_s), archiviati + u"Pnota/000AB1/"_s);

    const QString pdf = m_root + u"Tmp/FT_12.pdf"_s;
    writeBytes(pdf, "%PDF");
    const report::DocumentoArchiviato doc{u"FT"_s, 2024, u"A"_s, u"1"_s, 12, pdf};
    // The folder name is built from the type, a two-digit year, the two series parts and the
    // number: FT, 2024, "A", "1" and 12 give "FT/24A1_12/". Building the name creates nothing on
    // disk.
    EXPECT_EQ(report::CartellaArchiviatiNome(doc, false), archiviati + u"FT/24A1_12/"_s);
    EXPECT_FALSE(QFileInfo::exists(archiviati + u"FT"_s));
    QString cartella;
    // Without the create flag a missing folder makes the call fail. With it, the folder is made
    // and the document is copied in under its own file name.
    EXPECT_FALSE(report::CartellaArchiviatiDoc(doc, false, cartella));
    EXPECT_TRUE(report::CartellaArchiviatiDoc(doc, true, cartella));
    EXPECT_EQ(cartella, archiviati + u"FT/24A1_12/"_s);
    EXPECT_EQ(readBytes(cartella + u"FT_12.pdf"_s), QByteArray("%PDF"));
}

}  // namespace

namespace {

TEST(FiltroDialogo, Issue72_ADescriptionNamingItsPatternsShowsThemOnce)
{
    struct Caso {
        QString filtro;
        QString atteso;
    };
    // A description already holding its patterns in brackets does not get them again, and the
    // pairs are joined by ";;".
    const std::vector<Caso> casi = {
        {u"Lettere (*.rtf)|*.rtf|Files di Testo (*.TXT)|*.TXT"_s,
         u"Lettere (*.rtf);;Files di Testo (*.TXT)"_s},
        {u"Modelli Lettere (*.mlc)|*.mlc"_s, u"Modelli Lettere (*.mlc)"_s},
        // Other words in brackets are no patterns: the patterns follow them.
        {u"Immagini (bmp, jpg)|*.bmp;*.jpg"_s, u"Immagini (bmp, jpg) (*.bmp *.jpg)"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.filtro.toStdString());
        EXPECT_EQ(report::FiltroDialogo(c.filtro), c.atteso);
    }
}

// A description naming "*.*" shows it once, as written; the dialog matches it to every name.
TEST(FiltroDialogo, Issue99_ADescriptionNamingAllFilesShowsThePatternOnce)
{
    EXPECT_EQ(report::FiltroDialogo(u"All files (*.*)|*.*"_s), u"All files (*.*)"_s);
    EXPECT_EQ(report::FiltroDialogo(u"Testi (*.txt)|*.txt|All files (*.*)|*.*"_s),
              u"Testi (*.txt);;All files (*.*)"_s);
}

TEST(FiltroDialogo, WindowsFiltersBecomeQtFilters)
{
    struct Caso {
        QString filtro;
        QString atteso;
    };
    // Each "description|patterns" pair becomes "description (patterns)". A ";" between patterns
    // becomes a space and a trailing space in the description is dropped; a string without "|"
    // gives an empty filter.
    const std::vector<Caso> casi = {
        {u"File pdf |*.pdf"_s, u"File pdf (*.pdf)"_s},
        {u"Tutti i file *.*|*.*|Solo le Cartelle |*."_s,
         u"Tutti i file *.* (*.*);;Solo le Cartelle (*.)"_s},
        {u"Immagini|*.jpg;*.png|Tabelle|*.tab"_s, u"Immagini (*.jpg *.png);;Tabelle (*.tab)"_s},
        {u"senza modello"_s, QString()},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.filtro.toStdString());
        EXPECT_EQ(report::FiltroDialogo(c.filtro), c.atteso);
    }
}

}  // namespace
