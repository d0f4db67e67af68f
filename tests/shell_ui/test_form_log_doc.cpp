/*
 * Tests TFormLogDoc, which lists the key, Testata and Dettaglio records of a document archive. It
 * is driven modally through VisualizzaRecordDocumenti and also directly, by constructing the
 * window and calling prepara. SetUp points the parameter folder at a temporary directory and plugs
 * the save, restore and file-name hooks of serviziDocumenti into the fixture's own ContestoDoc, so
 * tests can watch the context the window sets and puts back. Tests write archive files under the
 * names that hook builds, pick a record kind and press the load button, then check the rows, the
 * headings and the size line in Label4, plus filtering, search and printing.
 */
#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/presenter.h"
#include "base/routine_varie.h"
#include "base/ui/controlli_comuni.h"
#include "platform/state_reset.h"
#include "shell/accessi.h"
#include "shell/archivio_documenti.h"
#include "shell/archivio_fixture.h"
#include "shell/ui/form_log_doc.h"
#include "shell/ui/form_vis_log.h"
#include "shell/ui/gruppo_radio.h"
#include "shell/ui/installa.h"
#include "shell/utenti.h"
#include "support/control.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using testsupport::control;
using namespace shell;
using namespace shell::ui;
using archiviotest::Testata;

namespace {

// Maps type codes 1 to 7 to the two-letter prefix of an archive file name, and any other code to
// "PR". For example, tipo 1 gives "FT" and tipo 2 gives "DT".
QString sigla(int tipo)
{
    static const QStringList sigle{u"FT"_s, u"DT"_s, u"OC"_s, u"PR"_s, u"FF"_s, u"DF"_s, u"OF"_s};
    return tipo >= 1 && tipo <= 7 ? sigle[tipo - 1] : u"PR"_s;
}

// Collects column c of every shown row in row order, so one column can be compared as a whole.
std::vector<QString> colonna(const std::vector<RigaLogDoc>& righe, int c)
{
    std::vector<QString> valori;
    for (const RigaLogDoc& r : righe)
        valori.push_back(r[size_t(c)]);
    return valori;
}

class FormLogDoc : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        base::impostazioni().SeparatoreMigliaia = 0;
        base::statoDate().AnnoLavoro = 2024;
        // QTemporaryDir removes the folder with the fixture, so archive files never outlive a
        // test.
        base::cartelle().CartellaParametri = m_dir.path() + u"/"_s;
        ServiziDocumenti& d = serviziDocumenti();
        // The store's context is simply the fixture's contesto, read by the save hook and
        // overwritten by the restore hook.
        d.SalvaContestoDoc = [this] { return contesto; };
        d.RipristinaContestoDoc = [this](const ContestoDoc& c) { contesto = c; };
        // The store's names: type code, two-digit year, series letter, archive 1, kind.
        d.NomeFileArchivioDoc = [this](const QString& tipo, bool copia) {
            QString estensione = tipo;
            // With copia the third extension character becomes '_', so "KEY" gives "KE_", the copy
            // read in MirrorCopyIsReadOnRequest.
            if (copia)
                estensione[2] = u'_';
            // tipo 1, anno 2024 and serie 0 build "FT_24A1." plus the extension. tipo 2, anno 2023
            // and serie 2 build "DT_23C1.".
            return m_dir.filePath(sigla(contesto.tipo) + u'_' +
                                  QString::number(contesto.anno % 100).rightJustified(2, u'0') +
                                  QChar(u'A' + contesto.serie) + u"1."_s + estensione);
        };
    }
    void TearDown() override { platform::resetAllState(); }

    void scrivi(const QString& nome, const QByteArray& byte)
    {
        QFile f(m_dir.filePath(nome));
        // A file that cannot be opened fails the test and leaves this helper before writing.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(byte);
    }

    /// Picks the record kind (0 Key, 1 Testata, 2 Dettaglio) and presses "Visualizza".
    static void visualizza(TFormLogDoc& f, int tipo)
    {
        control<GruppoRadio>(f, "RadioGroup3")->pulsante(tipo)->click();
        control<QPushButton>(f, "BitBtn1")->click();
    }
    // Label4 holds the size line, with file size, record count, bytes per record and record size.
    static QString info(const TFormLogDoc& f) { return control<QLabel>(f, "Label4")->text(); }
    static QStringList intestazioni(const TFormLogDoc& f)
    {
        const auto* g = control<QTableWidget>(f, "StringGrid1_Vis");
        QStringList testi;
        for (int c = 0; c < g->columnCount(); ++c)
            testi.append(g->horizontalHeaderItem(c)->text());
        return testi;
    }

    // Writes the three FT_24A1 files: three key records, two headers (document 1 of user 2 and
    // document 2 of user 3) and three row records.
    void archivioFatture2024()
    {
        scrivi(u"FT_24A1.KEY"_s, archiviotest::key(0, 0, 'A', 99999999, 99999999) +
                                     archiviotest::key(1, 1, 'N', 0, 0) +
                                     archiviotest::key(2, 2, 'N', 1, 2));
        scrivi(u"FT_24A1.TST"_s,
               archiviotest::testata({.numDoc = 1,
                                      .utente = 2,
                                      .giorno = 3,
                                      .mese = 1,
                                      .anno = 2024,
                                      .nome1 = u"Rossi"_s,
                                      .nome2 = u"Mario"_s,
                                      .partitaIva = u"IT1"_s}) +
                   archiviotest::testata(
                       {.numDoc = 2, .utente = 3, .nome1 = u"Bianchi"_s, .partitaIva = u"IT2"_s}));
        scrivi(u"FT_24A1.DTT"_s, archiviotest::riga(99999999, 1, 'N', u"A1~Penne~PZ~"_s) +
                                     archiviotest::riga(99999999, 2, 'N', u"B2~Matite~PZ~"_s) +
                                     archiviotest::riga(1, 2, 'N', u"C3~Gomme~PZ~"_s));
    }

    QTemporaryDir m_dir;
    // Starts out unlike any archive the tests load, so after the window closes the checks can tell
    // that this exact context was put back.
    ContestoDoc contesto{.tipo = 5, .anno = 2019, .serie = 3, .numero = 9};
    base::RecordingPresenter m_presenter;
    // Declared after the presenter, so the guard is destroyed first, while the presenter it points
    // to still exists.
    base::ScopedPresenter m_guard{&m_presenter};
};

TEST_F(FormLogDoc, TheGridOpensWithTheHeadingsOfTheRowRecords)
{
    archivioFatture2024();
    QStringList viste;
    // The headings are read before any kind is loaded; Escape then closes the window and lets the
    // call return.
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<TFormLogDoc*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        viste = intestazioni(*f);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    VisualizzaRecordDocumenti();
    // At opening the grid carries the Dettaglio headings.
    const RigaLogDoc attese = IntestazioniLogDoc(TipoRecordDoc::Dettaglio);
    EXPECT_EQ(viste, QStringList(attese.begin(), attese.end()));
}

TEST_F(FormLogDoc, ListsKeyHeaderAndRowRecordsOfAnArchiveWithTheirSizeCheck)
{
    archivioFatture2024();
    bool aperto = false;
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<TFormLogDoc*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        aperto = true;
        EXPECT_EQ(f->windowTitle(),
                  base::AggiungiPrefissoTitolo(u"Visualizzazione Record Documenti"_s));
        EXPECT_EQ(control<QSpinBox>(f, "SpinEdit2")->value(), 2024);
        // While the window is open, the context year follows the working year 2024 shown in
        // SpinEdit2.
        EXPECT_EQ(contesto.anno, 2024) << "the working year while the window is open";

        // Loading kind 0 with the default choices sets the context to type 1 and series 0, which
        // is why the FT_24A1 files are read.
        visualizza(*f, 0);
        EXPECT_EQ(contesto.tipo, 1);
        EXPECT_EQ(contesto.serie, 0);
        EXPECT_EQ(intestazioni(*f), QStringList({u"N."_s, u"N.Doc"_s, u"Rec-Test"_s, u"St"_s,
                                                 u"Rec-Dett"_s, u"NumFatt"_s}));
        EXPECT_EQ(f->righeMostrate(),
                  (std::vector<RigaLogDoc>{
                      {u""_s, u""_s, u"99.999.999"_s, u"A"_s, u"99.999.999"_s, u""_s},
                      {u"1"_s, u"1"_s, u""_s, u"N"_s, u""_s, u"1"_s},
                      {u"2"_s, u"2"_s, u"1"_s, u"N"_s, u"2"_s, u"2"_s}}));
        // 150 bytes over 3 records gives 50 per record, equal to the record size 50, so no error
        // marker is appended.
        EXPECT_EQ(info(*f),
                  u"Size file = 150   N.rec = 3 >>>  Size File x Rec = 50  Size Rec = 50"_s);

        // The Testata rows join the two name parts with a space and show the date as dd/mm/yyyy; a
        // header with no second name keeps the trailing space and shows no date.
        visualizza(*f, 1);
        EXPECT_EQ(intestazioni(*f).at(4), u"Nome"_s);
        EXPECT_EQ(f->righeMostrate(),
                  (std::vector<RigaLogDoc>{
                      {u""_s, u"1"_s, u"IT1"_s, u"N"_s, u"Rossi Mario"_s, u"03/01/2024"_s},
                      {u"1"_s, u"2"_s, u"IT2"_s, u"N"_s, u"Bianchi "_s, u""_s}}));

        visualizza(*f, 2);
        EXPECT_EQ(intestazioni(*f).at(5), u"Descrizione"_s);
        EXPECT_EQ(colonna(f->righeMostrate(), 5),
                  (std::vector<QString>{u"Penne"_s, u"Matite"_s, u"Gomme"_s}));
        EXPECT_EQ(colonna(f->righeMostrate(), 2),
                  (std::vector<QString>{u"99.999.999"_s, u"99.999.999"_s, u"1"_s}));

        // Column widths follow the kind's fractions of the grid's width.
        const auto* g = control<QTableWidget>(f, "StringGrid1_Vis");
        EXPECT_GT(g->columnWidth(4), g->columnWidth(0));
        EXPECT_LT(g->columnWidth(3), g->columnWidth(0));
        QTest::keyClick(f, Qt::Key_Escape);
    });
    VisualizzaRecordDocumenti();
    ASSERT_TRUE(aperto);
    EXPECT_EQ(contesto.tipo, 5) << "the store's context is put back";
    EXPECT_EQ(contesto.anno, 2019);
    EXPECT_EQ(contesto.serie, 3);
    EXPECT_EQ(contesto.numero, 9);
    EXPECT_TRUE(m_presenter.texts().isEmpty());
}

TEST_F(FormLogDoc, ReportsASizeMismatchAndListsTheRecordsAllTheSame)
{
    scrivi(u"DT_23C1.KEY"_s,
           archiviotest::key(1, 1, 'N', 0, 0) + archiviotest::key(2, 2, 'N', 1, 1) + "xyz");
    TFormLogDoc f;
    // Year 2023, RadioGroup2 button 1 and RadioGroup1 button 2 make the hook build the DT_23C1
    // name written above.
    f.prepara(2023);
    control<GruppoRadio>(f, "RadioGroup2")->pulsante(1)->click();
    control<GruppoRadio>(f, "RadioGroup1")->pulsante(2)->click();
    visualizza(f, 0);
    // 103 bytes over 2 records gives 51 by integer division, which differs from 50, so the error
    // marker is appended, yet both whole records are listed.
    EXPECT_EQ(info(f),
              u"Size file = 103   N.rec = 2 >>>  Size File x Rec = 51  Size Rec = 50"
              " >>>>>>  E R R O R E <<<<<<"_s);
    EXPECT_EQ(f.righeMostrate().size(), 2u);

    // A kind whose file is not there leaves the grid empty and the line as it was.
    visualizza(f, 1);
    EXPECT_TRUE(f.righeMostrate().empty());
    EXPECT_TRUE(info(f).contains(u"E R R O R E"_s));
}

TEST_F(FormLogDoc, MirrorCopyIsReadOnRequest)
{
    scrivi(u"FT_24A1.KEY"_s, archiviotest::key(1, 1, 'N', 0, 0));
    scrivi(u"FT_24A1.KE_"_s,
           archiviotest::key(1, 1, 'N', 0, 0) + archiviotest::key(2, 5, 'N', 1, 1));
    TFormLogDoc f;
    f.prepara(2024);
    // Without CheckBox2_cp the KEY file, holding one record, is read; ticked, the KE_ file,
    // holding two, is read.
    visualizza(f, 0);
    EXPECT_EQ(f.righeMostrate().size(), 1u);
    control<QCheckBox>(f, "CheckBox2_cp")->setChecked(true);
    visualizza(f, 0);
    EXPECT_EQ(f.righeMostrate().size(), 2u);
}

TEST_F(FormLogDoc, Issue23_UserRestrictedToHisOwnDocumentsSeesOnlyHisHeaders)
{
    archivioFatture2024();
    // With access control on, user 2 limited to "DOC" sees only document 1, the header saved by
    // user 2, even though the store's current document belongs to user 3.
    statoUtenti().ControlloAccessiOk = true;
    statoUtenti().AccessiParziali[2] = u"DOC"_s;
    statoAccessi().UtenteCorrente = u"ROSSI"_s;
    statoAccessi().NumeroUtenteCorrente = 2;
    // The store's current document is somebody else's.
    statoAccessi().utenteInserimentoDocumento = [] { return 3; };
    TFormLogDoc f;
    f.prepara(2024);
    visualizza(f, 1);
    EXPECT_EQ(colonna(f.righeMostrate(), 1), std::vector<QString>{u"1"_s});

    // Switching to user 3 with "P01 DOC" leaves only document 2, whose first column is then empty.
    statoAccessi().utenteInserimentoDocumento = [] { return 2; };
    statoAccessi().NumeroUtenteCorrente = 3;
    statoUtenti().AccessiParziali[3] = u"P01 DOC"_s;
    visualizza(f, 1);
    EXPECT_EQ(colonna(f.righeMostrate(), 1), std::vector<QString>{u"2"_s});
    EXPECT_EQ(colonna(f.righeMostrate(), 0), std::vector<QString>{u""_s});
}

TEST_F(FormLogDoc, SearchRunsOnEnterAndShowAllBringsEveryRowBack)
{
    archivioFatture2024();
    TFormLogDoc f;
    f.prepara(2024);
    visualizza(f, 2);
    // Return in Edit_Cerca2 runs the search without a button press, and "matite" finds "Matite",
    // so the match ignores case.
    auto* testo = control<QLineEdit>(f, "Edit_Cerca2");
    QTest::keyClicks(testo, u"matite"_s);
    QTest::keyClick(testo, Qt::Key_Return);
    EXPECT_EQ(colonna(f.righeMostrate(), 4), std::vector<QString>{u"B2"_s});

    auto* numero = control<QLineEdit>(f, "Edit_Cerca1");
    // Adding document number 1 and pressing Button_Ric finds nothing, since the only match belongs
    // to document 2; JvXPButton1 then brings all three rows back.
    QTest::keyClicks(numero, u"1"_s);
    control<QPushButton>(f, "Button_Ric")->click();
    EXPECT_TRUE(f.righeMostrate().empty()) << "Matite belongs to document 2";

    control<QPushButton>(f, "JvXPButton1")->click();
    EXPECT_EQ(f.righeMostrate().size(), 3u);
}

TEST_F(FormLogDoc, PrintsTheRowsShownAsReport32)
{
    archivioFatture2024();
    int report = -1;
    int ultimaColonna = -1;
    int ultimaRiga = -1;
    QList<int> sinistra;
    QString titolo;
    QStringList intestazioni;
    // The print hook records what the window passes and writes "SSSSSS" back into the column
    // string, which the window then keeps in statoLogDoc.
    serviziVisLog().stampaGriglia = [&](QTableWidget* griglia, int n, int colonna, int riga,
                                        const QList<int>& s, QString& colonne, const QString& t) {
        report = n;
        ultimaColonna = colonna;
        ultimaRiga = riga;
        sinistra = s;
        titolo = t;
        colonne = u"SSSSSS"_s;
        intestazioni.append(griglia->horizontalHeaderItem(0)->text());
    };
    TFormLogDoc f;
    f.prepara(2024);
    visualizza(f, 0);
    control<QPushButton>(f, "BitBtn2")->click();
    // For the key records the window prints report 32, with the last column index 5 of six and
    // every column listed in s.
    EXPECT_EQ(report, 32);
    EXPECT_EQ(ultimaColonna, 5);
    EXPECT_EQ(ultimaRiga, 3) << "three keys below the headings";
    EXPECT_EQ(sinistra, QList<int>({0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(intestazioni.first(), u"N."_s);
    // The title is the window title with PrefissoDataLavoro put before it.
    EXPECT_EQ(titolo, base::PrefissoDataLavoro() + f.windowTitle());
    EXPECT_EQ(statoLogDoc().ColonneStampaLogDoc, u"SSSSSS"_s);
}

// The date put before printout titles kept four digits with "Anno a due cifre": it is the
// system's short date as every other date shown.
TEST_F(FormLogDoc, Issue109_ThePrintoutTitlesDateFollowsTheTwoDigitYearSetting)
{
    archivioFatture2024();
    base::StatoDate& d = base::statoDate();
    d.GiornoLavoro = 16;
    d.MeseLavoro = 12;
    d.AnnoLavoro = 2026;
    base::impostazioni().StampaDataOk = true;
    QString titolo;
    serviziVisLog().stampaGriglia = [&](QTableWidget*, int, int, int, const QList<int>&, QString&,
                                        const QString& t) { titolo = t; };
    // With StampaDataOk on and the working date set to 16/12/2026, the title's date prefix drops
    // to two year digits only when AnnoDueCifreOk is on. A fresh window is built on each pass.
    for (const bool dueCifre : {true, false}) {
        SCOPED_TRACE(dueCifre);
        base::impostazioni().AnnoDueCifreOk = dueCifre;
        TFormLogDoc f;
        f.prepara(2024);
        visualizza(f, 0);
        control<QPushButton>(f, "BitBtn2")->click();
        EXPECT_EQ(titolo, (dueCifre ? u"[16/12/26] "_s : u"[16/12/2026] "_s) + f.windowTitle());
    }
}

TEST_F(FormLogDoc, LogViewersDocumentsButtonOpensTheRecordViewer)
{
    // installaVisualizzatori connects the log viewer's documents button, which opens TFormLogDoc
    // modally; the timer rejects it at once.
    installaVisualizzatori();
    TFormVisLog log;
    log.mostraPulsanteDocumenti(true);
    auto* documenti = control<QPushButton>(log, "JvXPButton2");
    ASSERT_TRUE(documenti->isEnabled());
    bool aperto = false;
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<TFormLogDoc*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        aperto = true;
        f->reject();
    });
    documenti->click();
    EXPECT_TRUE(aperto);
    // Even when the window is rejected straight away, the saved context is restored afterwards.
    EXPECT_EQ(contesto.anno, 2019) << "the store's context is put back";
}

TEST_F(FormLogDoc, WithoutTheDocumentStoreNothingCanBeLoaded)
{
    // With every service hook empty, the window disables loading, marks it as not available and
    // disables printing.
    serviziDocumenti() = {};
    TFormLogDoc f;
    EXPECT_FALSE(control<QPushButton>(f, "BitBtn1")->isEnabled());
    EXPECT_TRUE(base::ui::isMarkedNotAvailable(control<QPushButton>(f, "BitBtn1")));
    EXPECT_FALSE(control<QPushButton>(f, "BitBtn2")->isEnabled());
}

}  // namespace
