/*
 * Tests how the print dialog TFormFattSt keeps its settings between openings and how it saves and
 * loads the shared posting rows. The fixture resets global state and points the system, parameter
 * and posting folders into a temporary directory. It also routes messages to a recording presenter
 * and builds a ContestoStampa whose callbacks return one fixed invoice header and two registers.
 * Most tests save ValoriStampa, open a dialog, change its controls, then store them with
 * RegistraValoriStampa and read them back through salvati(). The others click the save and load
 * buttons, with the configurations window replaced by a stub that answers with a name.
 */
#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/impostazioni_condivise.h"
#include "base/presenter.h"
#include "base/ultima.h"
#include "docprint/ui/form_fatt_st.h"
#include "docprint/ui/valori_dialogo_stampa.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "report/configurazioni.h"
#include "support/file_bytes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace docprint;
using namespace docprint::ui;

namespace {

class ValoriDialogoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Resetting before pointing the folders here keeps state left by an earlier test out of
        // this one; TearDown resets again after dropping the presenter guard.
        platform::resetAllState();
        const QString radice = m_dir.path() + u"/"_s;
        for (const char* sub : {"Sys", "Param", "PrimaNota"})
            QDir().mkpath(radice + QString::fromLatin1(sub));
        base::Cartelle& k = base::cartelle();
        k.CartellaDatiSys = radice + u"Sys/"_s;
        k.CartellaParametri = radice + u"Param/"_s;
        k.CartellaPrimaNota = radice + u"PrimaNota/"_s;
        base::statoDate().AnnoLavoro = 2024;
        // The guard keeps m_rec as the presenter for the whole test, so every message shown lands
        // in m_rec.texts().
        m_guard = std::make_unique<base::ScopedPresenter>(&m_rec);
        base::ImpostaDefaultUltima();
    }
    void TearDown() override
    {
        m_guard.reset();
        platform::resetAllState();
    }

    // modo chooses what the dialog shows: with 1 the grouping checkboxes appear, and with 0 the
    // export radio buttons appear while CheckBox_RaggrArtAtt is hidden.
    ContestoStampa contesto(int modo)
    {
        ContestoStampa c;
        c.tipo = 1;
        c.modo = modo;
        c.posizione = 12;
        c.anno = 2024;
        ContestoParametri cp;
        cp.tipo = 1;
        cp.annoLavoro = 2024;
        ImpostaDefaultParametriDocumento(c.parametri, cp);
        c.parametri.numero[141] = 1;
        c.dataLavoro = u"15/05/2024"_s;
        // Each account string starts with its two-digit code; 04, 05 and 06 are the codes that
        // appear in the saved posting text.
        c.conti = {u"04  Vendite"_s, u"05  Iva"_s, u"06  Clienti"_s};
        c.nomeTipo = [](int, const docstore::Rec_TestFatt2v*) { return u"Fattura"_s; };
        c.ultimoDocumento = [](int, int, int) { return 12; };
        // Every lookup returns the same header, with one instalment of 1000,00 due 10/02/2024,
        // whatever the type, year, series or number asked for.
        c.leggiTestata = [](int, int, int, int) -> std::optional<docstore::Rec_TestFatt2v> {
            docstore::Rec_TestFatt2v t;
            t.NOMECLIFATT = 5;
            t.DGG = 10;
            t.DMM = 1;
            t.DAA = 2024;
            t.TOT_FATTURA = 1000;
            t.sScadDoc = u"1|10/02/2024|1000,00|"_s;
            return t;
        };
        c.nomeCliente = [](const docstore::Rec_TestFatt2v&) { return u"ROSSI"_s; };
        c.numeroFattura = [](const docstore::Rec_TestFatt2v&) { return u"12"_s; };
        // Register index 1 is "Banca", which is what indiceScadenzario = 1 selects in the first
        // test.
        c.registri = [] {
            return std::vector<docstore::CodS>{{1, 0, 0, 0, false, u"Clienti"_s},
                                               {2, 0, 0, 0, false, u"Banca"_s}};
        };
        c.lavori.stampa = [](const OpzioniStampaDocumenti&, const IntervalloStampa&) {};
        c.salvaRegistrazioniCondivise = SalvaRegistrazioniCondivise;
        // The dialog starts from whatever base::ultima() holds when it is built, so a dialog
        // opened after SalvaValoriStampa shows the saved values.
        ImpostaValoriStampa(c, LeggiValoriStampa(base::ultima()));
        return c;
    }
    template <class T>
    static T* trova(QWidget& w, const QString& nome)
    {
        // A missing child fails the test with its name but still returns null to the caller.
        T* t = w.findChild<T*>(nome);
        EXPECT_NE(t, nullptr) << nome.toStdString();
        return t;
    }
    // Reports the visibility of the first tab with this title, and false when no tab has it.
    static bool paginaVisibile(QWidget& f, const QString& titolo)
    {
        auto* p = trova<QTabWidget>(f, u"PageControl1"_s);
        for (int i = 0; i < p->count(); ++i)
            if (p->tabText(i) == titolo)
                return p->isTabVisible(i);
        return false;
    }
    static ValoriStampa salvati()
    {
        // Defaults are restored before reading, so the values come from the stored file and not
        // from what is still in memory.
        base::ImpostaDefaultUltima();
        base::LeggiUltima();
        return LeggiValoriStampa(base::ultima());
    }
    /// The configurations window answered with a name, or cancelled with an empty one.
    static void rispondiConfigurazione(const QString& nome)
    {
        // An empty name answers as a cancel (EsitoConfigurazioni 0); any other name answers as a
        // choice (1) of that name.
        report::finestraConfigurazioni() = [nome](const report::RichiestaConfigurazioni&) {
            report::statoConfigurazioni().EsitoConfigurazioni = nome.isEmpty() ? 0 : 1;
            report::statoConfigurazioni().nomeScelto = nome;
        };
    }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_rec;
    std::unique_ptr<base::ScopedPresenter> m_guard;
};

}  // namespace

TEST_F(ValoriDialogoTest, KeptValuesOpenTheDialogAndTheNextOpeningSeesWhatItLeft)
{
    ValoriStampa v;
    v.raggruppaSempre = true;
    v.nonPeso = true;
    v.formato[2] = 3;  // invoices: table index 2
    v.indiceScadenzario = 1;
    ASSERT_TRUE(SalvaValoriStampa(v));
    {
        // The dialog lives in its own scope, so it is destroyed before the values are read back.
        TFormFattSt f(contesto(1));
        EXPECT_TRUE(trova<QCheckBox>(f, u"CheckBox_RaggrArtAtt"_s)->isChecked());
        // Both grouping checkboxes follow the single raggruppaSempre value.
        EXPECT_TRUE(trova<QCheckBox>(f, u"CheckBox_RaggrArtDef"_s)->isChecked());
        EXPECT_TRUE(trova<QCheckBox>(f, u"CheckBox_Nps"_s)->isChecked());
        EXPECT_FALSE(trova<QCheckBox>(f, u"CheckBox_AntFat"_s)->isChecked());
        EXPECT_FALSE(paginaVisibile(f, u"Anticipo Fatture"_s));
        trova<QCheckBox>(f, u"CheckBox_RaggrArtDef"_s)->setChecked(false);
        trova<QCheckBox>(f, u"CheckBox_Nps"_s)->setChecked(false);
        // Ticking the advance checkbox shows the "Anticipo Fatture" page straight away, before
        // anything is saved.
        trova<QCheckBox>(f, u"CheckBox_AntFat"_s)->setChecked(true);
        EXPECT_TRUE(paginaVisibile(f, u"Anticipo Fatture"_s));
        RegistraValoriStampa(f);
    }
    ValoriStampa letti = salvati();
    EXPECT_FALSE(letti.raggruppaSempre);
    EXPECT_FALSE(letti.nonPeso);
    EXPECT_TRUE(letti.anticipoAbilitato);
    EXPECT_EQ(letti.formato[2], 3);  // the export choice is hidden in printing
    EXPECT_EQ(letti.indiceScadenzario, 1);

    // The next opening shows the instalments page and its register at once.
    TFormFattSt f(contesto(1));
    EXPECT_TRUE(trova<QCheckBox>(f, u"CheckBox_AntFat"_s)->isChecked());
    ASSERT_TRUE(paginaVisibile(f, u"Anticipo Fatture"_s));
    // The register combo sits on TabSheet3, so that page is made current before the combo is read.
    trova<QTabWidget>(f, u"PageControl1"_s)
        ->setCurrentWidget(f.findChild<QWidget*>(u"TabSheet3"_s));
    auto* registro = trova<QComboBox>(f, u"ComboBox1"_s);
    EXPECT_EQ(registro->currentText(), u"Banca"_s);
    registro->setCurrentIndex(0);
    RegistraValoriStampa(f);
    EXPECT_EQ(salvati().indiceScadenzario, 0);
}

TEST_F(ValoriDialogoTest, HiddenControlsLeaveTheirValuesAndTheExportChoiceIsPerType)
{
    ValoriStampa v;
    v.raggruppaSempre = true;
    // Seven entries, one per document type; the invoice entry at index 2 starts at 3.
    v.formato = {1, 0, 3, 0, 0, 0, 0};
    ASSERT_TRUE(SalvaValoriStampa(v));
    TFormFattSt f(contesto(0));
    EXPECT_TRUE(trova<QRadioButton>(f, u"RadioGroup_EDI_3"_s)->isChecked());
    // Choosing EDI_7 turns the invoice entry from 3 into 7 and leaves the other six entries as
    // they were.
    trova<QRadioButton>(f, u"RadioGroup_EDI_7"_s)->setChecked(true);
    EXPECT_FALSE(trova<QCheckBox>(f, u"CheckBox_RaggrArtAtt"_s)->isVisibleTo(&f));
    const ValoriStampa lasciati = ValoriLasciati(f, v);
    EXPECT_EQ(lasciati.formato, (std::array<int, 7>{1, 0, 7, 0, 0, 0, 0}));
    // The grouping checkbox is hidden when modo is 0, so the value it had stays unchanged.
    EXPECT_TRUE(lasciati.raggruppaSempre);
}

TEST_F(ValoriDialogoTest, SalvaInDefaultSavesTheSharedTextAndOffersANamedCopy)
{
    TFormFattSt f(contesto(1));
    // CheckBox12 is ticked before the save and load buttons are used; EditA fills the value of the
    // first row, account 04.
    trova<QCheckBox>(f, u"CheckBox12"_s)->setChecked(true);
    trova<QLineEdit>(f, u"EditA"_s)->setText(u"VEN01"_s);
    rispondiConfigurazione(u"Vendite"_s);
    trova<QPushButton>(f, u"Button3_SavDef"_s)->click();
    // Three rows of "S|code|value|", one per account. Only row 04 carries the edited VEN01; the
    // other two keep the default EIF01. The same text must reach the settings, the context, the
    // SysMul file and the named copy Vendite.~28.
    const QString atteso = u"S|04|VEN01|S|05|EIF01|S|06|EIF01|"_s;
    EXPECT_EQ(base::impostazioni().ParametriRegDoc, atteso);
    EXPECT_EQ(f.contesto().registrazioniCondivise, atteso);
    const QByteArray sysMul = testsupport::readBytes(base::PercorsoSysMul());
    EXPECT_TRUE(sysMul.contains(atteso.toLatin1())) << sysMul.constData();
    QStringList copia;
    ASSERT_TRUE(
        platform::readTextLines(base::cartelle().CartellaPrimaNota + u"Vendite.~28"_s, copia).ok);
    EXPECT_EQ(copia, QStringList{atteso});

    // Declining the named copy still keeps the shared text.
    trova<QLineEdit>(f, u"EditA"_s)->setText(u"VEN02"_s);
    // Cancelling the name still stores VEN02 in the shared text, and the posting folder keeps just
    // the one earlier copy.
    rispondiConfigurazione(QString());
    trova<QPushButton>(f, u"Button3_SavDef"_s)->click();
    EXPECT_EQ(base::impostazioni().ParametriRegDoc, u"S|04|VEN02|S|05|EIF01|S|06|EIF01|"_s);
    EXPECT_EQ(QDir(base::cartelle().CartellaPrimaNota).entryList(QDir::Files).size(), 1);
}

TEST_F(ValoriDialogoTest, AFailedSharedSaveSaysSo)
{
    // The parameter folder does not exist, so the shared save fails, a "Nel salvataggio dati"
    // message appears and no SysMul file is created.
    base::cartelle().CartellaParametri = m_dir.path() + u"/manca/"_s;
    TFormFattSt f(contesto(1));
    trova<QCheckBox>(f, u"CheckBox12"_s)->setChecked(true);
    rispondiConfigurazione(QString());
    trova<QPushButton>(f, u"Button3_SavDef"_s)->click();
    ASSERT_FALSE(m_rec.texts().isEmpty());
    EXPECT_TRUE(m_rec.texts().last().contains(u"Nel salvataggio dati"_s))
        << m_rec.texts().last().toStdString();
    EXPECT_FALSE(QFileInfo::exists(base::PercorsoSysMul()));
}

TEST_F(ValoriDialogoTest, LeggiDaDefaultLoadsANamedCopyIntoTheRows)
{
    // A named copy whose first row is empty (N|||) and whose third row is account 04 with value
    // TOT09.
    ASSERT_TRUE(platform::writeTextLines(base::cartelle().CartellaPrimaNota + u"Banca.~28"_s,
                                         {u"N|||S|05|IVA02|S|04|TOT09|"_s})
                    .ok);
    TFormFattSt f(contesto(1));
    trova<QCheckBox>(f, u"CheckBox12"_s)->setChecked(true);
    auto* leggi = trova<QPushButton>(f, u"Button1_LegDef"_s);
    EXPECT_TRUE(leggi->isEnabled());
    const QString prima = TestoRegistrazioniPN(f.LeggiOpzioniStampa().registrazioni);
    // A cancelled choice loads nothing, so the rows read the same as before the click.
    rispondiConfigurazione(QString());
    leggi->click();
    EXPECT_EQ(TestoRegistrazioniPN(f.LeggiOpzioniStampa().registrazioni), prima);
    rispondiConfigurazione(u"Banca"_s);
    leggi->click();
    EXPECT_EQ(TestoRegistrazioniPN(f.LeggiOpzioniStampa().registrazioni),
              u"N|||S|05|IVA02|S|04|TOT09|"_s);
    // Rows load by position, so the third row's value lands in EditC, just as the first row's
    // filled EditA.
    EXPECT_EQ(trova<QLineEdit>(f, u"EditC"_s)->text(), u"TOT09"_s);
}
