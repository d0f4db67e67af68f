/*
 * Drives the invoice print dialog TFormFattSt through Qt widget actions and checks what reaches
 * its jobs, its pages and the instalment registers on disk. The fixture builds a ContestoStampa
 * for each mode in which every job only records its name, options and range, and document headers
 * come from an in-memory map. User messages go to a recording presenter, whose scripted answers
 * stand for the user's replies. Folders point into a temporary directory that is reset for every
 * test, so register files written by "Riporta Scadenze" can be read back and checked. Widgets are
 * found by object name, so renaming one in the dialog breaks these tests.
 */
#include "archive/archivio.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/presenter.h"
#include "base/testo.h"
#include "base/ui/controlli_comuni.h"
#include "docprint/editor_layout.h"
#include "docprint/ui/form_fatt_st.h"
#include "docprint/ui/lavori_stampa.h"
#include "docprint/ui/pagina_esporta.h"
#include "docprint/ui/pagina_filconad.h"
#include "docstore/scadenzari.h"
#include "docstore/ui/installa.h"
#include "platform/paths.h"
#include "platform/state_reset.h"
#include "report/tabella.h"
#include "report/ui/form_tabell.h"
#include "report_ui/copione_modale.h"
#include "shell/ui/contratto_finestra.h"
#include "support/digita_cella.h"
#include "support/file_bytes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace docprint;
using namespace docprint::ui;

namespace {

// Shared fixture: a fresh temporary data tree, the recording presenter and two invoice headers
// that the dialog reads by position.
class FormFattStTest : public ::testing::Test {
protected:
    // Global state is reset before the folders are set, so nothing left by an earlier test reaches
    // the dialog.
    void SetUp() override
    {
        // Every folder below lives inside this directory, so the test fails at once if it could
        // not be made.
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        const QString radice = m_dir.path() + u"/"_s;
        // The instalment registers (GSCA files) are written and read back under "Scad".
        QDir().mkpath(radice + u"Scad"_s);
        QDir().mkpath(radice + u"Server"_s);
        base::cartelle().CartellaScadenze = radice + u"Scad/"_s;
        base::cartelle().CartellaServer = radice + u"Server/"_s;
        base::cartelle().CartellaDatiSys = radice;
        // Documents looked up by the dialog's pages are sought here, not in the working folder.
        base::cartelle().CartellaParametri = radice;
        // 2024 is the year the headers, the context and LeggiScadenze all use.
        base::statoDate().AnnoLavoro = 2024;
        // The multi-user wait is replaced by a no-op, so no test sleeps while the code waits.
        base::statoMultiutente().wait = [](double) {};
        // While the guard lives, messages and questions go to m_rec, whose texts() the tests check
        // and whose answers list supplies the replies.
        m_guard = std::make_unique<base::ScopedPresenter>(&m_rec);

        // Position 12 is the open invoice, dated 10/01/2024 with a total of 1000, that every
        // context opens on.
        docstore::Rec_TestFatt2v t;
        t.NOMECLIFATT = 5;
        t.DGG = 10;
        t.DMM = 1;
        t.DAA = 2024;
        t.TOT_FATTURA = 1000;
        // The instalments page shows 3 as its code after opening on this header, as one test
        // checks.
        t.COPASC9 = 3;
        // The document's own instalments: a count of 2, then date and amount pairs, which the grid
        // shows in rows 0 and 1.
        t.sScadDoc = u"2|10/02/2024|500,00|10/03/2024|500,00|"_s;
        m_testate[12] = t;
        // Position 11 is the same invoice with its stock step already done, which the dialog
        // reports as already posted.
        docstore::Rec_TestFatt2v postata = t;
        postata.ScaricatoMag = 1;
        m_testate[11] = postata;
    }
    // The presenter guard is released first, then global state is reset, so the next test starts
    // clean.
    void TearDown() override
    {
        m_guard.reset();
        platform::resetAllState();
    }

    // Builds the context for a mode and a document type: the last document and the opening
    // position are both 12, so a range always ends at 12.
    ContestoStampa contesto(int modo, int tipo = 1)
    {
        ContestoStampa c;
        c.tipo = tipo;
        c.modo = modo;
        c.posizione = 12;
        c.anno = 2024;
        // Two series names, so the dialog has more than one series to offer.
        c.nomiSerie = {u"Bollettario A"_s, u"Bollettario B"_s};
        ContestoParametri cp;
        cp.tipo = tipo;
        cp.annoLavoro = 2024;
        // Defaults come first; the lines after override single models and numbered parameters, so
        // their order matters.
        ImpostaDefaultParametriDocumento(c.parametri, cp);
        c.parametri.modelloDefault = u"FATDIFF"_s;
        c.parametri.quintoModello = u"FATIMM"_s;
        c.parametri.modelloPrincipale = u"FATTURA"_s;
        c.parametri.secondoModello = u"-"_s;
        c.parametri.terzoModello = QString();
        c.parametri.quartoModello = u"COPIA"_s;
        c.parametri.numero[134] = 3;
        c.parametri.numero[135] = 1;
        c.parametri.numero[136] = 1;
        c.parametri.numero[140] = 1;
        c.parametri.numero[141] = 1;
        c.parametri.numero[206] = 0;
        c.dataLavoro = u"15/05/2024"_s;
        // Each account is a two-digit code, two spaces and a name; the options keep only the code,
        // for example "05" from "05  Iva".
        c.conti = {u"04  Vendite"_s, u"05  Iva"_s, u"06  Clienti"_s};
        c.nomeTipo = [](int, const docstore::Rec_TestFatt2v*) { return u"Fattura"_s; };
        // Every range the tests check ends at 12 because of this value.
        c.ultimoDocumento = [](int, int, int) { return 12; };
        // Captures the fixture, so a context must not outlive it; unknown positions give nullopt.
        c.leggiTestata = [this](int, int, int, int pos) -> std::optional<docstore::Rec_TestFatt2v> {
            const auto i = m_testate.find(pos);
            if (i == m_testate.end())
                return std::nullopt;
            return i->second;
        };
        c.nomeCliente = [](const docstore::Rec_TestFatt2v&) { return u"ROSSI & C."_s; };
        c.numeroFattura = [](const docstore::Rec_TestFatt2v&) { return u"12"_s; };
        c.registri = [] {
            return std::vector<docstore::CodS>{{1, 0, 0, 0, false, u"Clienti"_s},
                                               {2, 0, 0, 0, false, u"Banca"_s}};
        };
        // Each call makes a job that appends its name and keeps only the last options and range,
        // so a test sees the order of jobs and the arguments of the latest one.
        auto registra = [this](const char* nome) {
            return [this, nome](const OpzioniStampaDocumenti& o, const IntervalloStampa& r) {
                m_lavori.push_back(QString::fromLatin1(nome));
                m_opzioni = o;
                m_intervallo = r;
            };
        };
        c.lavori.stampa = registra("stampa");
        c.lavori.contabilizza = registra("contabilizza");
        c.lavori.pdf = registra("pdf");
        c.lavori.email = registra("email");
        c.lavori.esporta = registra("esporta");
        // The preview job records the file and document number and returns true.
        c.lavori.anteprima = [this](const OpzioniStampaDocumenti&, const QString& file, int n) {
            m_lavori.push_back(u"anteprima "_s + file + u' ' + QString::number(n));
            return true;
        };
        return c;
    }
    // Looks up a child by object name; a missing one fails the test with its name but execution
    // goes on with a null result.
    template <class T>
    static T* trova(QWidget& w, const QString& nome)
    {
        T* t = w.findChild<T*>(nome);
        EXPECT_NE(t, nullptr) << nome.toStdString();
        return t;
    }
    // isVisibleTo checks visibility relative to the dialog, so it works before the dialog is
    // shown; a missing widget counts as hidden.
    static bool vista(QWidget& f, const QString& nome)
    {
        QWidget* w = f.findChild<QWidget*>(nome);
        EXPECT_NE(w, nullptr) << nome.toStdString();
        return w && w->isVisibleTo(&f);
    }
    static QTabWidget* pagine(QWidget& f) { return trova<QTabWidget>(f, u"PageControl1"_s); }
    // Finds a tab by its title; a title with no tab gives false.
    static bool paginaVisibile(QWidget& f, const QString& titolo)
    {
        QTabWidget* p = pagine(f);
        for (int i = 0; i < p->count(); ++i)
            if (p->tabText(i) == titolo)
                return p->isTabVisible(i);
        return false;
    }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_rec;
    std::unique_ptr<base::ScopedPresenter> m_guard;
    std::map<int, docstore::Rec_TestFatt2v> m_testate;
    QStringList m_lavori;
    OpzioniStampaDocumenti m_opzioni;
    IntervalloStampa m_intervallo;
};

}  // namespace

// Every mode sets its own caption, the commands it shows and hides, and its default button; the
// "Modulo" tab is shown only in modes 1, 6 and 7.
TEST_F(FormFattStTest, EachModeShowsItsCaptionAndCommands)
{
    // Names listed in visibili must be visible to the dialog and those in nascosti hidden in that
    // mode.
    struct Caso {
        int modo;
        const char16_t* titolo;
        std::vector<const char16_t*> visibili;
        std::vector<const char16_t*> nascosti;
    };
    const std::vector<Caso> casi = {
        {0,
         u"Esporta Fattura",
         {u"Button_Exp", u"RadioGroup_EDI", u"Button_Apri"},
         {u"BitBtn1_St", u"Button_Email", u"BitBtn_Pdf"}},
        {1,
         u"Stampa Fattura",
         {u"BitBtn1_St", u"BitBtn_Pdf", u"Button_Email", u"GroupBox3"},
         {u"Button_Exp", u"RadioGroup_EDI", u"Button_Fil2"}},
        {2,
         u"Creazione Filconad Fattura",
         {u"Button_Fil2", u"BitBtn_Pdf", u"Label16"},
         {u"BitBtn1_St", u"RadioButton3", u"RadioButton4"}},
        {3,
         u"Crea il documento in formato Elettronico - Fattura",
         {u"Button_Elct", u"Button_Apri"},
         {u"BitBtn1_St", u"BitBtn_Pdf"}},
        {5,
         u"Contabilizza documento - Fattura",
         {u"BitBtn6b_ScarDoc", u"CheckBox1_Mag"},
         {u"BitBtn1_St", u"BitBtn6_ScarDoc", u"GroupBox3"}},
        {6,
         u"Crea documento in PDF Fattura",
         {u"BitBtn_Pdf", u"Button_Apri"},
         {u"BitBtn1_St", u"Button_Email"}},
        {7,
         u"Invia documento per Email Fattura",
         {u"Button_Email", u"Button_Apri"},
         {u"BitBtn1_St", u"BitBtn_Pdf"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.modo);
        TFormFattSt f(contesto(c.modo));
        EXPECT_EQ(f.windowTitle(), QString::fromUtf16(c.titolo));
        for (const char16_t* n : c.visibili)
            EXPECT_TRUE(vista(f, QString::fromUtf16(n))) << QString::fromUtf16(n).toStdString();
        for (const char16_t* n : c.nascosti)
            EXPECT_FALSE(vista(f, QString::fromUtf16(n))) << QString::fromUtf16(n).toStdString();
        // A mode with no command gives an empty name and has no default button to check.
        const QString comando = ComandoModo(c.modo);
        if (!comando.isEmpty()) {
            EXPECT_TRUE(trova<QPushButton>(f, comando)->isDefault());
        }
        EXPECT_EQ(paginaVisibile(f, u"Modulo"_s), c.modo == 1 || c.modo == 6 || c.modo == 7);
    }
}

// Mode 8 prints like mode 1, and a list of numbers switches it to a range limited to those
// numbers.
TEST_F(FormFattStTest, ModeEightWithNumbersOpensOnTheList)
{
    TFormFattSt f(contesto(8));
    EXPECT_EQ(f.windowTitle(), u"Stampa Fattura"_s);
    // An empty list behaves as mode 1.
    EXPECT_TRUE(trova<QRadioButton>(f, u"RadioButton3"_s)->isChecked());

    ContestoStampa c = contesto(8);
    // The range goes from the smallest number to the largest: "7 3 12" gives 3 to 12.
    c.numeri = u"7 3 12"_s;
    TFormFattSt g(c);
    EXPECT_TRUE(trova<QRadioButton>(g, u"RadioButton4"_s)->isChecked());
    EXPECT_TRUE(trova<QCheckBox>(g, u"CheckBox_SoloN"_s)->isChecked());
    EXPECT_EQ(trova<QLineEdit>(g, u"Edit_SoloN"_s)->text(), u"7 3 12"_s);
    // With a list of numbers the range end box is hidden.
    EXPECT_FALSE(vista(g, u"NumberBox2"_s));
    trova<QPushButton>(g, u"BitBtn1_St"_s)->click();
    ASSERT_EQ(m_lavori, QStringList{u"stampa"_s});
    EXPECT_EQ(m_intervallo.primo, 3);
    EXPECT_EQ(m_intervallo.ultimo, 12);
    EXPECT_TRUE(m_opzioni.soloNumeri);
}

// "Senza conferma" shows for a range with a posting step chosen; hidden, it is unticked, so a
// single document is never posted again without the question.
TEST_F(FormFattStTest, WithoutConfirmationShowsOnlyForARangeAndHiddenIsUnticked)
{
    // Mode 1 on a single document: the posting command shows and the checkbox does not.
    TFormFattSt f(contesto(1));
    ASSERT_TRUE(vista(f, u"BitBtn6_ScarDoc"_s));
    EXPECT_FALSE(vista(f, u"CheckBox_Auto"_s));
    trova<QRadioButton>(f, u"RadioButton4"_s)->click();
    ASSERT_TRUE(vista(f, u"CheckBox_Auto"_s));
    // Ticked while the range is chosen; going back to a single document must untick it as well as
    // hide it.
    trova<QCheckBox>(f, u"CheckBox_Auto"_s)->setChecked(true);
    trova<QRadioButton>(f, u"RadioButton3"_s)->click();
    EXPECT_FALSE(vista(f, u"CheckBox_Auto"_s));
    EXPECT_FALSE(trova<QCheckBox>(f, u"CheckBox_Auto"_s)->isChecked());
    // The posting job gets senzaConferma false, because the hidden box was unticked.
    trova<QPushButton>(f, u"BitBtn6_ScarDoc"_s)->click();
    ASSERT_EQ(m_lavori, QStringList{u"contabilizza"_s});
    EXPECT_FALSE(m_opzioni.senzaConferma);
}

// The customer label shows for a single document; a range hides it and shows the period combo, and
// the range options reach the job.
TEST_F(FormFattStTest, RangeAndPeriodReachTheJob)
{
    TFormFattSt f(contesto(1));
    EXPECT_EQ(trova<QLabel>(f, u"Label17"_s)->text(), u"ROSSI & C."_s);
    EXPECT_FALSE(vista(f, u"ComboBox_Per"_s));
    trova<QRadioButton>(f, u"RadioButton4"_s)->click();
    EXPECT_TRUE(vista(f, u"ComboBox_Per"_s));
    EXPECT_FALSE(vista(f, u"Label17"_s));
    EXPECT_EQ(trova<QLabel>(f, u"Label2"_s)->text(), u"a numero"_s);
    // A start of 4 with the last document at 12 gives the range 4 to 12.
    trova<QSpinBox>(f, u"NumberBox1"_s)->setValue(4);
    trova<QPushButton>(f, u"BitBtn1_St"_s)->click();
    EXPECT_EQ(m_intervallo.primo, 4);
    EXPECT_EQ(m_intervallo.ultimo, 12);

    // Index 3 picks a single-month period: the start box hides, the end box is disabled, and the
    // range becomes 1 to 12 with periodo 3.
    trova<QComboBox>(f, u"ComboBox_Per"_s)->setCurrentIndex(3);
    EXPECT_FALSE(trova<QSpinBox>(f, u"NumberBox2"_s)->isEnabled());
    EXPECT_FALSE(vista(f, u"NumberBox1"_s));
    EXPECT_EQ(trova<QLabel>(f, u"Label2"_s)->text(), u"fino al numero"_s);
    EXPECT_EQ(trova<QLabel>(f, u"Label_Per"_s)->text(), u"solo mese di"_s);
    trova<QPushButton>(f, u"BitBtn1_St"_s)->click();
    EXPECT_EQ(m_opzioni.periodo, 3);
    EXPECT_EQ(m_intervallo.primo, 1);
    EXPECT_EQ(m_intervallo.ultimo, 12);
}

// A run processes events: a second click on "Stampa" started a run within the first, which
// then waited for ever on the lock the first one held, and "Chiudi" closed the dialog under it.
TEST_F(FormFattStTest, Issue109_AClickWhileARunGoesStartsNoSecondRunAndClosesNothing)
{
    // The print job clicks "Stampa" again and tries to close the dialog while its own run is still
    // going.
    ContestoStampa c = contesto(1);
    TFormFattSt* finestra = nullptr;
    int corse = 0;
    bool aperta = false;
    c.lavori.stampa = [&](const OpzioniStampaDocumenti&, const IntervalloStampa&) {
        ++corse;
        // This click runs inside the first run, and it must not start a second one.
        trova<QPushButton>(*finestra, u"BitBtn1_St"_s)->click();
        finestra->reject();
        // Records whether reject() left the dialog open during the run.
        aperta = finestra->isVisible();
    };
    TFormFattSt f(std::move(c));
    finestra = &f;
    f.show();
    trova<QPushButton>(f, u"BitBtn1_St"_s)->click();
    EXPECT_EQ(corse, 1);
    EXPECT_TRUE(aperta);
    // Once the run is over both work again.
    trova<QPushButton>(f, u"BitBtn1_St"_s)->click();
    EXPECT_EQ(corse, 2);
}

// Position 11 has its stock step done, so that box opens unticked with the "already posted" label
// while the other steps stay ticked.
TEST_F(FormFattStTest, AnInvoicePostedForStockProposesTheOtherSteps)
{
    ContestoStampa c = contesto(1);
    c.posizione = 11;
    TFormFattSt f(c);
    EXPECT_FALSE(trova<QCheckBox>(f, u"CheckBox1_Mag"_s)->isChecked());
    EXPECT_TRUE(trova<QCheckBox>(f, u"CheckBox2_Eco"_s)->isChecked());
    EXPECT_TRUE(trova<QCheckBox>(f, u"CheckBox5_Pno"_s)->isChecked());
    EXPECT_EQ(trova<QLabel>(f, u"Label_Agg"_s)->text(), u"Già contabilizzato"_s);
    // Choosing document 12, which has no stock step done, ticks the box again and clears the
    // label.
    trova<QSpinBox>(f, u"NumberBox4"_s)->setValue(12);
    EXPECT_TRUE(trova<QCheckBox>(f, u"CheckBox1_Mag"_s)->isChecked());
    EXPECT_TRUE(trova<QLabel>(f, u"Label_Agg"_s)->text().isEmpty());
}

// In posting mode every step is ticked; EseguiAzione runs the posting job directly and returns
// false, since the dialog did not need to show.
TEST_F(FormFattStTest, PostingModeChecksEveryStepPostsAndCloses)
{
    ContestoStampa c = contesto(5);
    // With these two parameters at 0, all four step boxes must open ticked.
    c.parametri.numero[136] = 0;
    c.parametri.numero[135] = 0;
    TFormFattSt f(c);
    for (const QString& n :
         {u"CheckBox1_Mag"_s, u"CheckBox2_Eco"_s, u"CheckBox4_Sca"_s, u"CheckBox5_Pno"_s})
        EXPECT_TRUE(trova<QCheckBox>(f, n)->isChecked()) << n.toStdString();
    EXPECT_FALSE(f.EseguiAzione(int(AzioneStampa::Contabilizza)));
    ASSERT_EQ(m_lavori, QStringList{u"contabilizza"_s});
    EXPECT_TRUE(m_opzioni.magazzino && m_opzioni.primaNota && m_opzioni.scadenzario);
    // Row 1 takes its account from the second entry of conti, "05  Iva", keeping the code "05".
    EXPECT_EQ(m_opzioni.registrazioni[1].conto, u"05"_s);

    m_lavori.clear();
    f.show();
    // The posting command runs the job and then accepts the dialog.
    trova<QPushButton>(f, u"BitBtn6b_ScarDoc"_s)->click();
    EXPECT_EQ(m_lavori, QStringList{u"contabilizza"_s});
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // An action whose command the mode hides shows the dialog.
    EXPECT_TRUE(f.EseguiAzione(int(AzioneStampa::Email)));
}

// The posting rows read back as text, a clear asks for confirmation first, and a print with rows
// that have no accounts asks whether to go on.
TEST_F(FormFattStTest, PostingRowsRoundTripAndAzzeraAsksFirst)
{
    TFormFattSt f(contesto(1));
    auto* pn = f.findChild<QWidget*>(u"TabSheet4"_s);
    ASSERT_NE(pn, nullptr);
    EXPECT_EQ(trova<QComboBox>(f, u"ComboBoxB"_s)->currentText(), u"05  Iva"_s);
    EXPECT_EQ(trova<QLineEdit>(f, u"EditC"_s)->text(), u"EIF01"_s);
    EXPECT_EQ(f.LeggiOpzioniStampa().registrazioni[2].conto, u"06"_s);

    trova<QCheckBox>(f, u"CheckBox12"_s)->setChecked(true);
    // With CheckBoxB unticked, the second row serialises its flag as N.
    trova<QCheckBox>(f, u"CheckBoxB"_s)->setChecked(false);
    // A "|" typed in a row's text becomes a space in the serialised form "S|04|VEN 01|…", where
    // "|" separates the fields.
    trova<QLineEdit>(f, u"EditA"_s)->setText(u"VEN|01"_s);
    EXPECT_EQ(TestoRegistrazioniPN(f.LeggiOpzioniStampa().registrazioni),
              u"S|04|VEN 01|N|05|EIF01|S|06|EIF01|"_s);

    // Answer 0 declines the clear, so the row keeps what was typed.
    m_rec.answers = {0};
    trova<QPushButton>(f, u"Button2"_s)->click();
    EXPECT_EQ(m_rec.texts().last(), u"Confermi azzeramento campi"_s);
    EXPECT_EQ(trova<QLineEdit>(f, u"EditA"_s)->text(), u"VEN|01"_s);
    // Answer 1 confirms, and the rows match TestoRegistrazioniAzzerato.
    m_rec.answers = {1};
    trova<QPushButton>(f, u"Button2"_s)->click();
    EXPECT_EQ(TestoRegistrazioniPN(f.LeggiOpzioniStampa().registrazioni),
              TestoRegistrazioniAzzerato.toString());

    // Rows without accounts: the question decides whether the print goes on.
    m_rec.answers = {0};
    trova<QPushButton>(f, u"BitBtn1_St"_s)->click();
    EXPECT_EQ(m_rec.texts().last(), u"Conti Prima Nota non definiti. Continuo"_s);
    EXPECT_TRUE(m_lavori.isEmpty());
    // Button_Iniz restores the default rows, after which printing runs the job.
    trova<QPushButton>(f, u"Button_Iniz"_s)->click();
    trova<QPushButton>(f, u"BitBtn1_St"_s)->click();
    EXPECT_EQ(m_lavori, QStringList{u"stampa"_s});
}

TEST_F(FormFattStTest, ModulesPrintAlsoMaskAndTheEmptyLayout)
{
    // Module 3 opens chosen and its own "also" box is hidden; other modules' boxes add bits to the
    // mask.
    TFormFattSt f(contesto(1));
    EXPECT_TRUE(trova<QRadioButton>(f, u"RadioButton_3"_s)->isChecked());
    EXPECT_FALSE(vista(f, u"CheckBox_St3"_s));
    trova<QCheckBox>(f, u"CheckBox_St1"_s)->setChecked(true);
    trova<QCheckBox>(f, u"CheckBox_St6"_s)->setChecked(true);
    // Boxes St1 and St6 give 33, that is 1 plus 32.
    EXPECT_EQ(f.LeggiOpzioniStampa().mascheraStampaAnche, 33);
    // Choosing module 5 clears the mask and previews the empty layout for document 12.
    trova<QRadioButton>(f, u"RadioButton_5"_s)->click();
    EXPECT_EQ(f.LeggiOpzioniStampa().mascheraStampaAnche, 0);
    EXPECT_EQ(f.LeggiOpzioniStampa().modulo, 5);
    trova<QPushButton>(f, u"BitBtn8_Ant"_s)->click();
    EXPECT_EQ(m_lavori, QStringList{u"anteprima Vuoto.Pdp 12"_s});
}

// A job left null disables its button, marks it as not available and gives it a tooltip, while the
// other commands stay enabled.
TEST_F(FormFattStTest, JobsNotYetThereAreDisabledWithAReason)
{
    ContestoStampa c = contesto(1);
    c.lavori.pdf = nullptr;
    TFormFattSt f(c);
    auto* pdf = trova<QPushButton>(f, u"BitBtn_Pdf"_s);
    EXPECT_FALSE(pdf->isEnabled());
    EXPECT_TRUE(base::ui::isMarkedNotAvailable(pdf));
    EXPECT_FALSE(pdf->toolTip().isEmpty());
    EXPECT_TRUE(trova<QPushButton>(f, u"BitBtn1_St"_s)->isEnabled());
}

// Twice the tab count of Ctrl+Tab presses, then the same number of Ctrl+Shift+Tab presses, must
// each land only on visible tabs, wrapping around as they go.
TEST_F(FormFattStTest, CtrlTabSkipsTheHiddenPages)
{
    TFormFattSt f(contesto(1));
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QTabWidget* p = pagine(f);
    for (int giro = 0; giro < 2 * p->count(); ++giro) {
        QTest::keyClick(p, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_TRUE(p->isTabVisible(p->currentIndex()))
            << p->tabText(p->currentIndex()).toStdString();
    }
    for (int giro = 0; giro < 2 * p->count(); ++giro) {
        QTest::keyClick(p, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(p->isTabVisible(p->currentIndex()))
            << p->tabText(p->currentIndex()).toStdString();
    }
}

// In mode 7 Return runs the email command, and Escape rejects and hides the dialog.
TEST_F(FormFattStTest, EnterRunsTheModesCommandAndEscCloses)
{
    TFormFattSt f(contesto(7));
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QTest::keyClick(&f, Qt::Key_Return);
    EXPECT_EQ(m_lavori, QStringList{u"email"_s});
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_FALSE(f.isVisible());
}

// The instalments page appears only when enabled. It lists the document's instalments with
// weekdays, recalculates them from a code, normalises typed cells and copies the rows into the
// chosen register.
TEST_F(FormFattStTest, InstalmentsPageComputesTypesAndCopiesIntoARegister)
{
    ContestoStampa c = contesto(1);
    // Built on a temporary dialog, because the page is hidden while anticipoAbilitato is false.
    EXPECT_FALSE(paginaVisibile(*std::make_unique<TFormFattSt>(c), u"Anticipo Fatture"_s));
    c.anticipoAbilitato = true;
    // Index 1 picks the second register, "Banca", whose code 2 makes the file GSCA0002.DAT.
    c.indiceScadenzario = 1;
    TFormFattSt f(c);
    ASSERT_TRUE(paginaVisibile(f, u"Anticipo Fatture"_s));
    pagine(f)->setCurrentWidget(f.findChild<QWidget*>(u"TabSheet3"_s));
    auto* griglia = trova<QTableWidget>(f, u"StringGrid2"_s);
    // Grid row 1 is the document's second instalment, 10/03/2024, a Sunday.
    EXPECT_EQ(griglia->item(1, 2)->text(), u"10/03/2024"_s);
    EXPECT_EQ(griglia->item(1, 1)->text(), u"Dom"_s);
    EXPECT_EQ(trova<QLineEdit>(f, u"Edit1"_s)->text(), u"3"_s);
    EXPECT_EQ(trova<QLabel>(f, u"Label7"_s)->text(), u"Fattura N° 12 del 10/01/2024"_s);
    EXPECT_EQ(trova<QComboBox>(f, u"ComboBox1"_s)->currentText(), u"Banca"_s);
    // Column widths are checked once shown: column 2 takes about 30% of the viewport and the five
    // columns fill it, each within 2 pixels.
    f.resize(1000, 600);
    f.show();
    const int larghezza = griglia->viewport()->width();
    EXPECT_NEAR(griglia->columnWidth(2), larghezza * 0.3, 2);
    EXPECT_NEAR(griglia->columnWidth(0) + griglia->columnWidth(1) + griglia->columnWidth(2) +
                    griglia->columnWidth(3) + griglia->columnWidth(4),
                larghezza, 2);

    EXPECT_FALSE(vista(f, u"Button3"_s));
    // Only this calculation choice shows the "Calcola" button.
    trova<QRadioButton>(f, u"RadioGroup2_1"_s)->click();
    ASSERT_TRUE(vista(f, u"Button3"_s));
    // Code 3 over the total of 1000 gives three monthly instalments from 10/02; the third, in row
    // 2, is 10/04/2024 at 333,34, one cent above a third.
    trova<QPushButton>(f, u"Button3"_s)->click();
    EXPECT_EQ(griglia->item(2, 3)->text(), u"333,34"_s);
    EXPECT_EQ(griglia->item(2, 2)->text(), u"10/04/2024"_s);

    // A typed date and amount are normalised; the fourth instalment joins the others.
    ASSERT_TRUE(testsupport::digitaCella(griglia, 3, 2, u"1/5/24"_s));
    ASSERT_TRUE(testsupport::digitaCella(griglia, 3, 3, u"12"_s, Qt::Key_Tab));
    // "p" in column 4 becomes the paid mark 'P' on the copied instalment.
    ASSERT_TRUE(testsupport::digitaCella(griglia, 3, 4, u"p"_s));
    EXPECT_EQ(griglia->item(3, 2)->text(), u"01/05/2024"_s);
    EXPECT_EQ(griglia->item(3, 1)->text(), u"Mer"_s);
    EXPECT_EQ(griglia->item(3, 3)->text(), u"12,00"_s);

    // The three calculated instalments plus the typed fourth reach GSCA0002.DAT: four entries
    // summing to 1012.
    trova<QPushButton>(f, u"JvXPButton1"_s)->click();
    EXPECT_EQ(m_rec.texts().last(), u"Le Scadenze sono state riportate"_s);
    const docstore::LetturaScadenze l = docstore::LeggiScadenze(
        testsupport::readBytes(base::cartelle().CartellaScadenze + u"GSCA0002.DAT"_s), 2024);
    ASSERT_EQ(l.lista.size(), 4u);
    double somma = 0;
    for (const docstore::RecGSCA& v : l.lista)
        somma += v.IMPORTO;
    EXPECT_NEAR(somma, 1012, 1e-9);
    EXPECT_EQ(l.lista[3].Pagato, u'P');
    ContestoStampa valori;
    // registraValori writes the chosen register's index back into a context.
    f.registraValori(valori);
    EXPECT_EQ(valori.indiceScadenzario, 1);
}

// With no registers, "Visualizza" reports an undefined register and opens nothing. An amount that
// is not a number stops "Riporta Scadenze" before any file is written.
TEST_F(FormFattStTest, TheInstalmentsPageReportsAnUnknownRegisterAndABadAmountAndCopiesNothing)
{
    ContestoStampa c = contesto(1);
    c.anticipoAbilitato = true;
    c.registri = [] { return std::vector<docstore::CodS>{}; };
    int viste = 0;
    c.visualizzaScadenzario = [&](const QString&, const QString&) { ++viste; };
    {
        TFormFattSt f(c);
        pagine(f)->setCurrentWidget(f.findChild<QWidget*>(u"TabSheet3"_s));
        trova<QPushButton>(f, u"JvXPButton2"_s)->click();
        EXPECT_EQ(m_rec.texts().value(m_rec.texts().size() - 1),
                  u"Errore: Scadenzario non definito"_s);
        EXPECT_EQ(viste, 0);
    }
    c = contesto(1);
    c.anticipoAbilitato = true;
    TFormFattSt f(c);
    pagine(f)->setCurrentWidget(f.findChild<QWidget*>(u"TabSheet3"_s));
    auto* griglia = trova<QTableWidget>(f, u"StringGrid2"_s);
    ASSERT_NE(griglia->item(1, 3), nullptr);
    // Row 1 is copied by "Riporta", so its bad amount is met there.
    griglia->item(1, 3)->setText(u"12a"_s);
    trova<QPushButton>(f, u"JvXPButton1"_s)->click();
    EXPECT_EQ(m_rec.texts().value(m_rec.texts().size() - 1),
              u"Errore: Valore numerico errato (12a)"_s);
    EXPECT_FALSE(QFile::exists(base::cartelle().CartellaScadenze + u"GSCA0001.DAT"_s));
}

// "Visualizza" opened the chosen register in an editor titled after the register the program
// started on, and its save was logged under that name.
TEST_F(FormFattStTest, Issue109_VisualizzaNamesTheChosenRegisterInTheEditorAndItsLog)
{
    // The register list file and the register data are written through the docstore API, so the
    // editor opened by "Visualizza" finds them.
    base::cartelle().CartellaArchivi = m_dir.path() + u"/"_s;
    testsupport::writeBytes(base::cartelle().CartellaScadenze + u"gscacods.dat"_s,
                            docstore::ScriviScadenzari({{1, 0, 0, 0, false, u"Clienti"_s},
                                                        {2, 0, 0, 0, false, u"Fornitori"_s}}));
    docstore::StatoScadenze& s = docstore::statoScadenze();
    (void)docstore::ImpostaScadenzario(2);
    docstore::RecGSCA v;
    v.SG = 1;
    v.SM = 6;
    v.SA = 2024;
    v.Annotz = u"Affitto"_s;
    v.IMPORTO = 10;
    s.ListaScadenze = {v};
    ASSERT_TRUE(docstore::SalvaScadenze().ok);
    // As the program starts: the first register is the active one.
    (void)docstore::ImpostaScadenzario(1);
    s.DescrScadenzarioAttivo = u"Clienti"_s;

    // ImpostaServiziStampa fills in the real services; only the register list and the viewer are
    // taken from it, and the jobs stay recording.
    ContestoStampa programma = contesto(1);
    ImpostaServiziStampa(programma);
    ContestoStampa c = contesto(1);
    c.anticipoAbilitato = true;
    c.registri = programma.registri;
    c.visualizzaScadenzario = programma.visualizzaScadenzario;
    TFormFattSt f(c);
    pagine(f)->setCurrentWidget(f.findChild<QWidget*>(u"TabSheet3"_s));
    auto* registro = trova<QComboBox>(f, u"ComboBox1"_s);
    registro->setCurrentIndex(registro->findText(u"Fornitori"_s));
    ASSERT_EQ(registro->currentText(), u"Fornitori"_s);

    QString titolo;
    QString descrizione;
    // When FormScaden opens, its title and the first row's description are read, then BitBtn2
    // closes it.
    testreport::CopioneModale copione({{u"FormScaden"_s, [&](QWidget* w) {
                                            titolo = w->windowTitle();
                                            auto* g = w->findChild<QTableWidget*>(u"JvSg"_s);
                                            ASSERT_NE(g, nullptr);
                                            descrizione = g->item(0, 2)->text();
                                            w->findChild<QPushButton*>(u"BitBtn2"_s)->click();
                                        }}});
    trova<QPushButton>(f, u"JvXPButton2"_s)->click();
    EXPECT_TRUE(copione.finito());
    EXPECT_TRUE(titolo.endsWith(u"Scadenzario Fornitori"_s)) << titolo.toStdString();
    EXPECT_EQ(descrizione, u"Affitto"_s);
    // Writes the module log so its lines can be read: the save is logged under the chosen
    // register's name and not under the active one.
    base::ScriviLogModulo(6);
    QFile log(base::PercorsoLogModulo(6));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray righe = log.readAll();
    EXPECT_TRUE(righe.contains("Mod. Scadenzario Fornitori")) << righe.toStdString();
    EXPECT_FALSE(righe.contains("Mod. Scadenzario Clienti")) << righe.toStdString();
    // The program goes on with the register it had.
    EXPECT_EQ(s.CodiceScadenzarioAttivo, u"0001"_s);
    EXPECT_EQ(s.DescrScadenzarioAttivo, u"Clienti"_s);
}

// "Riporta Scadenze" wrote into the register numbered by the chosen line of the list, not the
// register chosen, when the list's codes skip a number or stand in another order.
TEST_F(FormFattStTest, Issue109_RiportaScadenzeWritesIntoTheChosenRegistersOwnCode)
{
    // registri is the list offered, scelto the name chosen, file the register file expected, and
    // intatti the files that must not exist afterwards.
    struct Caso {
        std::vector<docstore::CodS> registri;
        QString scelto;
        QString file;
        QStringList intatti;
    };
    const std::vector<Caso> casi = {
        {{{1, 0, 0, 0, false, u"Clienti"_s}, {3, 0, 0, 0, false, u"Banca"_s}},
         u"Banca"_s,
         u"gsca0003.dat"_s,
         {u"GSCA0001.DAT"_s, u"GSCA0002.DAT"_s}},
        {{{2, 0, 0, 0, false, u"Banca"_s}, {1, 0, 0, 0, false, u"Clienti"_s}},
         u"Clienti"_s,
         u"GSCA0001.DAT"_s,
         {u"GSCA0002.DAT"_s}},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.scelto.toStdString());
        // Emptied for each case, so the existence checks only see files from this case.
        QDir(base::cartelle().CartellaScadenze).removeRecursively();
        QDir().mkpath(base::cartelle().CartellaScadenze);
        ContestoStampa c = contesto(1);
        c.anticipoAbilitato = true;
        // Captures the case by reference, which holds because the loop variable outlives the
        // dialog.
        c.registri = [&k] { return k.registri; };
        TFormFattSt f(c);
        pagine(f)->setCurrentWidget(f.findChild<QWidget*>(u"TabSheet3"_s));
        auto* registro = trova<QComboBox>(f, u"ComboBox1"_s);
        registro->setCurrentIndex(registro->findText(k.scelto));
        ASSERT_EQ(registro->currentText(), k.scelto);
        trova<QPushButton>(f, u"JvXPButton1"_s)->click();
        EXPECT_EQ(m_rec.texts().last(), u"Le Scadenze sono state riportate"_s);
        const docstore::LetturaScadenze l = docstore::LeggiScadenze(
            testsupport::readBytes(
                platform::findExistingPath(base::cartelle().CartellaScadenze + k.file)),
            2024);
        // Only the document's two instalments are in the grid, so both are copied.
        EXPECT_EQ(l.lista.size(), 2u);
        for (const QString& nome : k.intatti)
            EXPECT_FALSE(QFile::exists(base::cartelle().CartellaScadenze + nome))
                << nome.toStdString();
    }
}

// Without a register to choose, "Riporta Scadenze" wrote into register 1 and said it had.
TEST_F(FormFattStTest, Issue107_WithoutARegisterRiportaScadenzeCopiesNothingAndSaysSo)
{
    ContestoStampa c = contesto(1);
    c.anticipoAbilitato = true;
    c.registri = [] { return std::vector<docstore::CodS>{}; };
    TFormFattSt f(c);
    pagine(f)->setCurrentWidget(f.findChild<QWidget*>(u"TabSheet3"_s));
    trova<QPushButton>(f, u"JvXPButton1"_s)->click();
    // value() gives an empty string if no message was recorded, so the check fails rather than
    // crashing.
    EXPECT_EQ(m_rec.texts().value(m_rec.texts().size() - 1), u"Errore: Scadenzario non definito"_s);
    EXPECT_FALSE(m_rec.texts().contains(u"Le Scadenze sono state riportate"_s));
    EXPECT_FALSE(QFile::exists(base::cartelle().CartellaScadenze + u"GSCA0001.DAT"_s));
}

// Letters in an instalment's date were read as the working date (shown and copied into the
// register as today), and a date the calendar lacks was emptied without a word. Both are
// reported and kept as typed, and "Riporta Scadenze" leaves their rows out as it does a bad
// date; a blank cell stays blank and a weekday before the date is still dropped.
TEST_F(FormFattStTest, Issue97_LettersInAnInstalmentsDateAreReportedKeptAndNotCopied)
{
    // Sets the working date, which a bad date must not be replaced by.
    base::ImpostaDataLavoro();
    ContestoStampa c = contesto(1);
    c.anticipoAbilitato = true;
    c.indiceScadenzario = 1;
    TFormFattSt f(c);
    pagine(f)->setCurrentWidget(f.findChild<QWidget*>(u"TabSheet3"_s));
    f.resize(1000, 600);
    f.show();
    auto* griglia = trova<QTableWidget>(f, u"StringGrid2"_s);
    struct Caso {
        int riga;
        QString scritto;
        QString cella;
        QString giorno;
        QString errore;
    };
    // Each case gives the row, the text typed, the expected cell and weekday, and the message; a
    // bad date is kept and reported, a leading weekday is replaced by the right one, and a blank
    // stays blank.
    const Caso casi[] = {
        {2, u"abc"_s, u"abc"_s, QString(), u"Errore: Data \"abc\" errata"_s},
        {3, u"31/11/2024"_s, u"31/11/2024"_s, QString(), u"Errore: Data \"31/11/2024\" errata"_s},
        {4, u"Lun 05/03/2024"_s, u"05/03/2024"_s, u"Mar"_s, QString()},
        {5, u" "_s, QString(), QString(), QString()},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.scritto.toStdString());
        m_rec.clear();
        // Message state is cleared with the recorder, so each case checks only its own messages.
        base::statoMessaggi() = {};
        ASSERT_TRUE(testsupport::digitaCella(griglia, k.riga, 2, k.scritto));
        EXPECT_EQ(griglia->item(k.riga, 2)->text(), k.cella);
        EXPECT_EQ(griglia->item(k.riga, 1)->text(), k.giorno);
        EXPECT_EQ(m_rec.texts().join(u'|'), k.errore);
        // Each row gets an amount of 10, so only its date decides whether it is copied.
        ASSERT_TRUE(testsupport::digitaCella(griglia, k.riga, 3, u"10"_s));
    }
    m_rec.clear();
    // Only rows with valid dates are copied: the two document instalments and row 4, three
    // entries, the last on 05/03/2024.
    trova<QPushButton>(f, u"JvXPButton1"_s)->click();
    EXPECT_EQ(m_rec.texts(), QStringList{u"Le Scadenze sono state riportate"_s});
    const docstore::LetturaScadenze l = docstore::LeggiScadenze(
        testsupport::readBytes(base::cartelle().CartellaScadenze + u"GSCA0002.DAT"_s), 2024);
    ASSERT_EQ(l.lista.size(), 3u);
    EXPECT_EQ(base::ChiaveData(l.lista[2].SG, l.lista[2].SM, l.lista[2].SA),
              base::ChiaveData(5, 3, 2024));
    f.hide();
}

// A payment-term code that is no number was read as code 0, and "Calcola" put one instalment of
// the whole total on the document date in place of the instalments shown. It is refused with
// its message and the instalments stay; a blank code is code 0. An amount that is no number was
// blanked as a 0 after its message: it stays as typed.
TEST_F(FormFattStTest, Issue107_ACodeOrAmountThatIsNoNumberIsRefusedAndKept)
{
    ContestoStampa c = contesto(1);
    c.anticipoAbilitato = true;
    TFormFattSt f(c);
    pagine(f)->setCurrentWidget(f.findChild<QWidget*>(u"TabSheet3"_s));
    f.show();
    auto* griglia = trova<QTableWidget>(f, u"StringGrid2"_s);
    auto* codice = trova<QLineEdit>(f, u"Edit1"_s);
    trova<QRadioButton>(f, u"RadioGroup2_1"_s)->click();
    // Collects "date amount" of the first four rows, to check that a refused code leaves the
    // instalments as they were.
    const auto rate = [griglia] {
        QStringList r;
        for (int i = 0; i < 4; ++i)
            r << griglia->item(i, 2)->text() + u' ' + griglia->item(i, 3)->text();
        return r;
    };
    const QStringList delDocumento = rate();
    ASSERT_EQ(delDocumento.first(), u"10/02/2024 500,00"_s);
    // Codes that are not numbers are refused with one message, and the code text and the
    // instalments stay unchanged.
    for (const QString& testo : {u"abc"_s, u"A1"_s}) {
        SCOPED_TRACE(testo.toStdString());
        m_rec.clear();
        base::statoMessaggi() = {};
        codice->setText(testo);
        trova<QPushButton>(f, u"Button3"_s)->click();
        EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Valore numerico errato ("_s + testo + u')'});
        EXPECT_EQ(rate(), delDocumento);
        EXPECT_EQ(codice->text(), testo);
    }
    m_rec.clear();
    base::statoMessaggi() = {};
    // A bad amount is reported and kept as typed rather than blanked.
    ASSERT_TRUE(testsupport::digitaCella(griglia, 1, 3, u"12a"_s));
    EXPECT_EQ(griglia->item(1, 3)->text(), u"12a"_s);
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Valore numerico errato (12a)"_s});
    m_rec.clear();
    // A blank code is code 0, accepted without a message, and it changes the instalments.
    codice->clear();
    trova<QPushButton>(f, u"Button3"_s)->click();
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
    EXPECT_NE(rate(), delDocumento);
    f.hide();
}

// Issue 92: "Riporta Scadenze" labelled the instalments with the invoice's number alone, not
// with the document label (its "[...]" part lost), and the grid was drawn with the window's own
// colours.
TEST_F(FormFattStTest, Issue92_TheInstalmentsTakeTheDocumentLabelAndTheGridItsColours)
{
    // 0xC0E0F0 is stored with red in the low byte, as the qt lambda reads it: red F0, green E0,
    // blue C0.
    base::Impostazioni& imp = base::impostazioni();
    imp.ColoreClienti = 0xC0E0F0;
    imp.EvidenziaRigaOk = false;
    ContestoStampa c = contesto(1);
    c.anticipoAbilitato = true;
    c.etichettaDocumento = [](const docstore::Rec_TestFatt2v&) { return u"12 [A12]"_s; };
    TFormFattSt f(c);
    pagine(f)->setCurrentWidget(f.findChild<QWidget*>(u"TabSheet3"_s));
    f.resize(1000, 600);
    f.show();
    auto* griglia = trova<QTableWidget>(f, u"StringGrid2"_s);
    // No current cell, so no sampled cell is drawn as current.
    griglia->setCurrentCell(-1, -1);
    // Pixels are sampled from inside each cell's top-right corner, away from grid lines and text.
    const QImage immagine = griglia->viewport()->grab().toImage();
    const auto colore = [&](int riga, int colonna) {
        const QRect r = griglia->visualRect(griglia->model()->index(riga, colonna));
        return immagine.pixelColor(r.right() - 2, r.top() + 2);
    };
    const auto qt = [](quint32 v) {
        return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
    };
    // Widget row 4 is grid row 5 (odd, white), row 5 grid row 6 (the customers' colour).
    EXPECT_EQ(colore(4, 3), QColor(Qt::white));
    EXPECT_EQ(colore(5, 3), qt(imp.ColoreClienti));
    // Column 4 is drawn darker than its row's colour, as LuminositaColore with -3 gives it.
    EXPECT_EQ(colore(4, 4), qt(base::LuminositaColore(0xFFFFFF, -3)));
    EXPECT_EQ(colore(5, 4), qt(base::LuminositaColore(imp.ColoreClienti, -3)));

    // The copied instalments carry the text from etichettaDocumento, "12 [A12]", and are written
    // into register 1.
    trova<QPushButton>(f, u"JvXPButton1"_s)->click();
    EXPECT_EQ(m_rec.texts().last(), u"Le Scadenze sono state riportate"_s);
    const QByteArray registro =
        testsupport::readBytes(base::cartelle().CartellaScadenze + u"GSCA0001.DAT"_s);
    EXPECT_TRUE(registro.contains("12 [A12]")) << registro.toStdString();
}

// Issue 72: "…" recalculated the dates without showing the chooser, and no window reached
// the payment-term builder.
TEST_F(FormFattStTest, Issue72_TheCodeButtonPicksFromTheCustomersTableAndReachesTheBuilder)
{
    // The table window and docstore UI are installed, and two tables are written as lines of code
    // then description; the customers' archive is set to use PagCli.
    base::cartelle().CartellaArchivi = m_dir.path() + u"/"_s;
    report::ui::installaFinestraTabella();
    docstore::ui::installa();
    testsupport::writeBytes(m_dir.filePath(u"PagCli.tab"_s),
                            "103\r\nFine mese, tre rate\r\n1\r\nUna rata\r\n");
    testsupport::writeBytes(m_dir.filePath(u"ScadFat1.tab"_s), "2\r\nDue rate\r\n");
    // These settings tie the customers' archive to the PagCli table, which the chooser opens as
    // its active file.
    archive::statoArchivi().ArchClienti =
        archive::CreaDescrittoreArchivio(archive::AClienti7, u"Clienti"_s);
    archive::RecArchivio& clienti = *archive::statoArchivi().ArchClienti;
    clienti.DAT.CorrCampiDef3[19] = 1;
    clienti.DatiCampi[1].NFTAB = u"PagCli"_s;
    clienti.DatiCampi[1].EsisteTabOk = true;

    ContestoStampa programma = contesto(1);
    ImpostaServiziStampa(programma);
    ContestoStampa c = contesto(1);
    c.anticipoAbilitato = true;
    c.scegliCodiceScadenze = programma.scegliCodiceScadenze;
    TFormFattSt f(c);
    pagine(f)->setCurrentWidget(f.findChild<QWidget*>(u"TabSheet3"_s));
    auto* griglia = trova<QTableWidget>(f, u"StringGrid2"_s);

    QString titolo;
    QString attuale;
    bool costruttore = false;
    // The handlers are expected in order: the chooser first, then the builder opened from it, then
    // the chooser again where row 0, code 103, is picked.
    testreport::CopioneModale copione(
        {{u"FormTabell"_s,
          [&](QWidget* w) {
              titolo = w->windowTitle();
              attuale = report::statoTabella().FileTabellaAttiva;
              auto* scadenze = w->findChild<QPushButton*>(u"BitBtn4"_s);
              ASSERT_NE(scadenze, nullptr);
              EXPECT_TRUE(scadenze->isVisible() && scadenze->isEnabled());
              // Clicked after the handler returns, so the builder opens from the chooser's own
              // event loop.
              QTimer::singleShot(0, scadenze, &QPushButton::click);
          }},
         {u"FormCreaSc"_s,
          [&](QWidget* w) {
              costruttore = true;
              w->findChild<QPushButton*>(u"BitBtnFine"_s)->click();
          }},
         {u"FormTabell"_s, [&](QWidget* w) {
              auto* vista = w->findChild<QTableWidget*>(u"StringGrid1_Vis"_s);
              const QRect r = vista->visualRect(vista->model()->index(0, 0));
              QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, r.center());
              w->findChild<QPushButton*>(u"BitBtn1"_s)->click();
          }}});
    trova<QToolButton>(f, u"SpeedButton3"_s)->click();
    EXPECT_TRUE(copione.finito());
    EXPECT_TRUE(titolo.contains(u"Codice Scadenze"_s)) << titolo.toStdString();
    EXPECT_TRUE(attuale.endsWith(u"PagCli.tab"_s)) << attuale.toStdString();
    EXPECT_TRUE(costruttore);
    EXPECT_EQ(trova<QLineEdit>(f, u"Edit1"_s)->text(), u"103"_s);
    // Code 103 gives month-end dates from 29/02/2024 to 30/04/2024, with 333,34 in the third row.
    EXPECT_EQ(griglia->item(0, 2)->text(), u"29/02/2024"_s);
    EXPECT_EQ(griglia->item(2, 2)->text(), u"30/04/2024"_s);
    EXPECT_EQ(griglia->item(2, 3)->text(), u"333,34"_s);

    // Without the customers' table the general one is offered; closing it changes nothing.
    archive::statoArchivi().ArchClienti.reset();
    testreport::CopioneModale annulla({{u"FormTabell"_s, [&](QWidget* w) {
                                            attuale = report::statoTabella().FileTabellaAttiva;
                                            QTest::keyClick(w, Qt::Key_Escape);
                                        }}});
    trova<QToolButton>(f, u"SpeedButton3"_s)->click();
    EXPECT_TRUE(annulla.finito());
    EXPECT_TRUE(attuale.endsWith(u"ScadFat1.tab"_s)) << attuale.toStdString();
    EXPECT_EQ(trova<QLineEdit>(f, u"Edit1"_s)->text(), u"103"_s);
    EXPECT_EQ(griglia->item(0, 2)->text(), u"29/02/2024"_s);
    // Frees the table window kept after the test, so none outlives it.
    report::ui::LiberaFormTabell();
}

// The two "Dati Esporta" tabs follow the export format; the FILCONAD page its commands.
TEST_F(FormFattStTest, ExportAndFilconadPagesShowWhereTheirCommandsAre)
{
    // Pages are prepared from the context first and inserted into the dialog after it is built.
    ContestoStampa c = contesto(0);
    const PagineStampa p = PreparaPagineStampa(c);
    TFormFattSt f(c);
    InserisciPagineStampa(f, p);
    QTabWidget* t = pagine(f);
    const auto visibile = [t](QWidget* w) { return t->isTabVisible(t->indexOf(w)); };
    // The EDI choice decides which data tab shows: format 2 shows "Dati Esporta", 7 the Datev
    // page, and 3 neither.
    trova<QRadioButton>(f, u"RadioGroup_EDI_2"_s)->click();
    EXPECT_TRUE(visibile(p.esporta));
    EXPECT_FALSE(visibile(p.esporta->paginaDatev()));
    trova<QRadioButton>(f, u"RadioGroup_EDI_7"_s)->click();
    EXPECT_FALSE(visibile(p.esporta));
    EXPECT_TRUE(visibile(p.esporta->paginaDatev()));
    trova<QRadioButton>(f, u"RadioGroup_EDI_3"_s)->click();
    EXPECT_FALSE(visibile(p.esporta));
    EXPECT_FALSE(visibile(p.esporta->paginaDatev()));
    EXPECT_FALSE(paginaVisibile(f, u"Filconad/EDI"_s));

    // In mode 2 the Filconad page shows and the export data tab does not.
    ContestoStampa c2 = contesto(2);
    const PagineStampa p2 = PreparaPagineStampa(c2);
    TFormFattSt g(c2);
    InserisciPagineStampa(g, p2);
    EXPECT_TRUE(paginaVisibile(g, u"Filconad/EDI"_s));
    EXPECT_FALSE(paginaVisibile(g, u"Dati Esporta"_s));
}

TEST_F(FormFattStTest, TheFilconadCommandWithoutASupplierCodeAsksForItOnItsPage)
{
    ContestoStampa c = contesto(2);
    const PagineStampa p = PreparaPagineStampa(c);
    TFormFattSt f(c);
    InserisciPagineStampa(f, p);
    f.show();
    // With no saved supplier code the command only reports it and moves to the Filconad page.
    trova<QPushButton>(f, u"Button_Fil2"_s)->click();
    EXPECT_TRUE(m_rec.texts().join(u" | "_s).contains(
        u"Inserire prima il Codice Fornitore dato dalla GDO e salvare i parametri"_s))
        << m_rec.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(pagine(f)->currentWidget(), p.filconad);
}

// The page was made with the document the dialog opened on; the file it names, deletes or
// writes is the one of the document chosen since.
TEST_F(FormFattStTest, TheFilconadPageNamesTheFileOfTheDocumentChosenSince)
{
    ContestoStampa c = contesto(2);
    const PagineStampa p = PreparaPagineStampa(c);
    TFormFattSt f(c);
    InserisciPagineStampa(f, p);
    f.show();
    // The file name holds the document number right-aligned, so 12 and 7 end in the same place.
    EXPECT_TRUE(p.filconad->fileFilconad().contains(u"Fatt   12"_s))
        << p.filconad->fileFilconad().toStdString();
    // Changing the document updates the name when the page is shown, and also when its own command
    // runs.
    trova<QSpinBox>(f, u"NumberBox4"_s)->setValue(7);
    pagine(f)->setCurrentWidget(p.filconad);
    EXPECT_TRUE(p.filconad->fileFilconad().contains(u"Fatt    7"_s))
        << p.filconad->fileFilconad().toStdString();
    trova<QSpinBox>(f, u"NumberBox4"_s)->setValue(8);
    p.filconad->Button_Fil1Click();
    EXPECT_TRUE(p.filconad->fileFilconad().contains(u"Fatt    8"_s))
        << p.filconad->fileFilconad().toStdString();
}

// The "Crea Filconad" command asks for the file of the document chosen in the dialog, which
// the page reads itself.
TEST_F(FormFattStTest, TheFilconadCommandAsksForTheFileOfTheDocumentChosenInTheDialog)
{
    // A saved supplier code lets the command go on and ask for the file.
    ParametriPaginaFilconad par;
    par.CodiceFornitoreGdo = u"12345"_s;
    ASSERT_TRUE(SalvaParametriFilconad(par).ok);
    ContestoStampa c = contesto(2);
    const PagineStampa p = PreparaPagineStampa(c);
    TFormFattSt f(c);
    InserisciPagineStampa(f, p);
    f.show();
    QStringList richiesti;
    QObject::connect(p.filconad, &PaginaFilconad::richiestaFilconad, &f,
                     [&richiesti](const QString& file) { richiesti.append(file); });
    // The request carries the file of document 8, chosen in the dialog after it opened, and
    // matches what the page reports.
    trova<QSpinBox>(f, u"NumberBox4"_s)->setValue(8);
    trova<QPushButton>(f, u"Button_Fil2"_s)->click();
    ASSERT_EQ(richiesti.size(), 1) << m_rec.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(richiesti.front().contains(u"Fatt    8"_s)) << richiesti.front().toStdString();
    EXPECT_EQ(p.filconad->fileFilconad(), richiesti.front());
}

// Issue 92: "Help" on page "Filconad/EDI" opened the mode's topic.
TEST_F(FormFattStTest, Issue92_HelpOnTheFilconadPageOpensItsOwnTopic)
{
    ContestoStampa c = contesto(2);
    const PagineStampa p = PreparaPagineStampa(c);
    TFormFattSt f(c);
    InserisciPagineStampa(f, p);
    // The help topic follows the current tab: the mode's topic, the Filconad page's own, and back.
    auto* contratto = f.findChild<shell::ui::ContrattoFinestra*>();
    ASSERT_NE(contratto, nullptr);
    EXPECT_EQ(contratto->argomentoAiuto(), u"vendite\\crea_file_filconad.html"_s);
    pagine(f)->setCurrentWidget(p.filconad);
    EXPECT_EQ(contratto->argomentoAiuto(), u"filconad.html"_s);
    pagine(f)->setCurrentIndex(0);
    EXPECT_EQ(contratto->argomentoAiuto(), u"vendite\\crea_file_filconad.html"_s);
}

// Issue 92: the FILCONAD settings that offer its commands when printing delivery notes and
// customer orders did nothing.
TEST_F(FormFattStTest, Issue92_TheFilconadCommandsShowForDeliveryNotesAndOrdersWhenAsked)
{
    struct Caso {
        int tipo;
        bool suDdt, suOrdini, visibile;
    };
    // Type 1 always shows the Filconad commands; type 2 only with the DdT setting, type 3 only
    // with the orders setting, and type 4 never.
    for (const Caso k :
         {Caso{1, false, false, true}, Caso{2, false, true, false}, Caso{2, true, false, true},
          Caso{3, true, false, false}, Caso{3, false, true, true}, Caso{4, true, true, false}}) {
        SCOPED_TRACE(std::to_string(k.tipo) + (k.suDdt ? " DdT" : "") +
                     (k.suOrdini ? " ordini" : ""));
        ContestoStampa c = contesto(1, k.tipo);
        c.filconadSuDdt = k.suDdt;
        c.filconadSuOrdini = k.suOrdini;
        const PagineStampa p = PreparaPagineStampa(c);
        TFormFattSt f(c);
        InserisciPagineStampa(f, p);
        EXPECT_EQ(vista(f, u"Button_Fil1"_s), k.visibile);
        EXPECT_EQ(vista(f, u"GroupBox_Fil"_s), k.visibile);
        EXPECT_EQ(paginaVisibile(f, u"Filconad/EDI"_s), k.visibile);
    }
}

// Issue 92: "Visualizza la dimensione max dei dati" opened unticked whatever its value, and
// passed that back to the layout editor.
TEST_F(FormFattStTest, Issue92_TheDataSizeBoxOpensWithItsCurrentValue)
{
    // The checkbox opens with the layout editor's current value, for both true and false.
    for (const bool valore : {true, false}) {
        statoEditorLayout().VisualizzaDimensioneDati = valore;
        TFormFattSt f(contesto(1));
        EXPECT_EQ(trova<QCheckBox>(f, u"CheckBox7"_s)->isChecked(), valore);
    }
}

// Issue 92: "Invio pec" stayed enabled while its sending ran.
TEST_F(FormFattStTest, Issue92_InvioPecIsDisabledWhileItRuns)
{
    // Set before Button_pec is expected to be enabled, here and in the range test.
    m_testate[12].FatturaPaOk = true;
    ContestoStampa c = contesto(1);
    c.pecAttiva = true;
    bool abilitatoDurante = true;
    TFormFattSt* dialogo = nullptr;
    // Reads the button's state from inside its own job.
    c.lavori.pec = [&](const OpzioniStampaDocumenti&, const IntervalloStampa&) {
        abilitatoDurante = dialogo->findChild<QPushButton*>(u"Button_pec"_s)->isEnabled();
    };
    TFormFattSt f(c);
    dialogo = &f;
    auto* pec = trova<QPushButton>(f, u"Button_pec"_s);
    ASSERT_TRUE(pec->isEnabled());
    pec->click();
    EXPECT_FALSE(abilitatoDurante);
    EXPECT_TRUE(pec->isEnabled()) << "enabled again for the document shown";
}

// Choosing "più documenti" leaves "Crea XML" and "Invio pec" as the document set them, and
// their jobs run over the range.
TEST_F(FormFattStTest, Issue109_ARangeKeepsTheElectronicCommandsAndRunsTheirJobs)
{
    // Each of the two modes is tried with each electronic command on a range from 4 to 12.
    m_testate[12].FatturaPaOk = true;
    for (const int modo : {1, 3}) {
        for (const QString& pulsante : {u"Button_Elct"_s, u"Button_pec"_s}) {
            SCOPED_TRACE(pulsante.toStdString() + ' ' + std::to_string(modo));
            m_lavori.clear();
            ContestoStampa c = contesto(modo);
            c.pecAttiva = true;
            c.lavori.creaXml = [this](const OpzioniStampaDocumenti&, const IntervalloStampa& r) {
                m_lavori.push_back(u"creaXml"_s);
                m_intervallo = r;
            };
            c.lavori.pec = [this](const OpzioniStampaDocumenti&, const IntervalloStampa& r) {
                m_lavori.push_back(u"pec"_s);
                m_intervallo = r;
            };
            TFormFattSt f(c);
            auto* b = trova<QPushButton>(f, pulsante);
            ASSERT_TRUE(b->isEnabled());
            // Switching to a range must keep the button enabled.
            trova<QRadioButton>(f, u"RadioButton4"_s)->click();
            EXPECT_TRUE(b->isEnabled());
            trova<QSpinBox>(f, u"NumberBox1"_s)->setValue(4);
            b->click();
            EXPECT_EQ(m_lavori, QStringList{pulsante == u"Button_pec"_s ? u"pec"_s : u"creaXml"_s});
            EXPECT_EQ(m_intervallo.primo, 4);
            EXPECT_EQ(m_intervallo.ultimo, 12);
        }
    }
}

// The label names the document read, also when the document has no name of its own.
TEST_F(FormFattStTest, Issue109_TheDocumentNameLabelFollowsTheDocumentRead)
{
    // Label4 shows the name of the document read, and turns empty for document 11, which has no
    // name.
    m_testate[12].NomeDoc = u"Fattura Accompagnatoria"_s;
    m_testate[11].NomeDoc = QString();
    TFormFattSt f(contesto(1));
    auto* nome = trova<QLabel>(f, u"Label4"_s);
    EXPECT_EQ(nome->text(), u"Fattura Accompagnatoria"_s);
    trova<QSpinBox>(f, u"NumberBox4"_s)->setValue(11);
    EXPECT_EQ(trova<QLabel>(f, u"Label17"_s)->text(), u"ROSSI & C."_s) << "document 11 was read";
    EXPECT_EQ(nome->text(), QString());
}

// Issue 100: Enter in the last instalment's amount left the cursor there (there is no next row
// to go to); it goes on to "P", as on the other cells of that row.
TEST_F(FormFattStTest, Issue100_EnterInTheInstalmentsGridMovesToTheNextRowsDateOrTheNextColumn)
{
    ContestoStampa c = contesto(1);
    c.anticipoAbilitato = true;
    TFormFattSt f(c);
    pagine(f)->setCurrentWidget(f.findChild<QWidget*>(u"TabSheet3"_s));
    f.resize(1000, 600);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    auto* griglia = trova<QTableWidget>(f, u"StringGrid2"_s);
    // The grid has 24 rows; Enter moves from an amount to the next row's date and from a date to
    // its amount, and stays put on the last row's column 4.
    ASSERT_EQ(griglia->rowCount(), 24);
    // Rows of the widget from 0: instalment 1 is row 0, instalment 24 row 23.
    struct Caso {
        int riga;
        int colonna;
        QString scritto;  // null: Enter with no editor open
        int versoRiga;
        int versoColonna;
    };
    // A null text means Enter is pressed with no editor open; other cases type the text and press
    // Enter.
    const Caso casi[] = {
        {0, 3, u"5"_s, 1, 2},      {0, 4, u"p"_s, 1, 2},        {4, 2, u"1/5/24"_s, 4, 3},
        {22, 3, u"7"_s, 23, 2},    {23, 2, u"2/5/24"_s, 23, 3}, {23, 3, u"5"_s, 23, 4},
        {23, 4, u"p"_s, 23, 4},    {23, 3, QString(), 23, 4},   {5, 3, QString(), 6, 2},
        {23, 4, QString(), 23, 4},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.riga);
        SCOPED_TRACE(k.colonna);
        SCOPED_TRACE(k.scritto.toStdString());
        if (k.scritto.isNull()) {
            griglia->setFocus();
            griglia->setCurrentCell(k.riga, k.colonna);
            QTest::keyClick(griglia, Qt::Key_Return);
        } else {
            ASSERT_TRUE(testsupport::digitaCella(griglia, k.riga, k.colonna, k.scritto));
        }
        EXPECT_EQ(griglia->currentRow(), k.versoRiga);
        EXPECT_EQ(griglia->currentColumn(), k.versoColonna);
    }
    // The "5" typed on the last row was normalised to 5,00.
    EXPECT_EQ(griglia->item(23, 3)->text(), u"5,00"_s);
    EXPECT_TRUE(m_lavori.isEmpty()) << "Enter in the grid prints nothing";
    EXPECT_TRUE(f.isVisible());
}

// Issue 100: Enter in "Codice Scadenze" reached the dialog's default command and printed the
// invoice. It stays in the box; elsewhere Enter still runs the mode's command.
TEST_F(FormFattStTest, Issue100_EnterInTheInstalmentCodePrintsNothing)
{
    ContestoStampa c = contesto(1);
    c.anticipoAbilitato = true;
    TFormFattSt f(c);
    pagine(f)->setCurrentWidget(f.findChild<QWidget*>(u"TabSheet3"_s));
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // Made the active window so key clicks reach the focused line edit.
    QApplication::setActiveWindow(&f);
    auto* codice = trova<QLineEdit>(f, u"Edit1"_s);
    auto* griglia = trova<QTableWidget>(f, u"StringGrid2"_s);
    const QString data = griglia->item(0, 2)->text();
    codice->setFocus();
    codice->selectAll();
    QTest::keyClicks(codice, u"5"_s);
    // Both Return and Enter are tried, because either could reach the default command.
    for (const Qt::Key tasto : {Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(codice, tasto);
    EXPECT_TRUE(m_lavori.isEmpty()) << m_lavori.join(u' ').toStdString();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(codice->text(), u"5"_s);
    // Typing a code alone does not recompute the instalments; only its commands do.
    EXPECT_EQ(griglia->item(0, 2)->text(), data) << "a code typed is computed by its commands";
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
    // Tab from the code does not stop on its "..." button, where Enter would print.
    QTest::keyClick(codice, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), f.findChild<QWidget*>(u"SpeedButton3"_s));
    EXPECT_EQ(trova<QWidget>(f, u"SpeedButton3"_s)->focusPolicy(), Qt::NoFocus);

    // Enter sent to the dialog itself still runs the mode's print command.
    QTest::keyClick(&f, Qt::Key_Return);
    EXPECT_EQ(m_lavori, QStringList{u"stampa"_s}) << "Enter elsewhere runs the mode's command";
}

// Installing the program's jobs fills every job the dialog can call; state is reset before and
// after so nothing leaks to other tests.
TEST(LavoriStampaProgramma, EveryJobOfTheDialogIsThere)
{
    platform::resetAllState();
    InstallaLavoriStampa();
    const LavoriStampa& l = lavoriStampa();
    EXPECT_TRUE(l.stampa && l.contabilizza && l.magazzino && l.pdf && l.pdfInCartella &&
                l.pdfScambio && l.email && l.pec && l.esporta && l.creaXml && l.nomeModulo &&
                l.pdfAnche);
    platform::resetAllState();
}
