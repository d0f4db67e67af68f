/*
 * Tests of the multiple-registration window and of the list window it fills from, driving each
 * widget by its object name through control<>, typing as a user does with scrivi, and checking
 * field texts, the messages gathered in m_rec and the files written: the month movement files, the
 * list file of registrations and the state file. The fixture gives every test the same accounts,
 * the active account "Banca", a default VAT rate and a work date of 15 March 2024. Some tests open
 * the window as the main window does, through serviziPrincipale, and hand CopioneModale a list of
 * window-name and lambda pairs; finito() then tells whether every step ran. Settings, the state
 * file's data, the message state and the calculator and help hooks are global, so tests reset or
 * restore the parts they change.
 */
#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/ui/colori.h"
#include "base/ultima.h"
#include "cashbook/cassa_fixture.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/liste_registrazioni.h"
#include "cashbook/registrazioni_multiple.h"
#include "cashbook/ui/form_psccmov.h"
#include "cashbook/ui/form_reg_multipla.h"
#include "cashbook/ui/form_tab_pnota.h"
#include "cashbook/ui/installa.h"
#include "passo_scegli_da_elenco.h"
#include "platform/text_file.h"
#include "report_ui/copione_modale.h"
#include "shell/avvio_programma.h"
#include "shell/posizione_finestre.h"
#include "shell/ui/contratto_finestra.h"
#include "support/control.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;
using testsupport::control;

namespace {

// Shared set-up for every test of the registration window: eight accounts, Banca active, a VAT
// rate and a fixed work date, so the amounts and file names the tests expect are the same on each
// run.
class FormRegMultiplaTest : public cassatest::CassaTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first; the writes below go into the cash book it prepares.
        CassaTest::SetUp();
        // Accounts are written as code then description; their order gives the numbers shown in
        // the combos, so "Fornitori", the fourth pair, is listed as "04  Fornitori" and "Cassa" as
        // "01  Cassa".
        writeConti({u"CS001"_s, u"Cassa"_s, u"BS002"_s, u"Banca"_s, u"CS003"_s, u"Tre"_s,
                    u"CS004"_s, u"Fornitori"_s, u"CS005"_s, u"IVA"_s, u"CS006"_s, u"Erario"_s,
                    u"CS007"_s, u"Sette"_s, u"CS008"_s, u"Incassi / Pagamenti"_s});
        // Banca is the account whose window this is; the codes file tests below change the active
        // account only to write another account's codes, then set Banca back.
        cashbook::ImpostaContoAttivo(u"BS002"_s, u"Banca"_s);
        // The documents' template proposes the rate of the settings.
        base::impostazioni().AliquotaIvaDefault = 21;
        cashbook::LoadNumProgrPNota(true);
        // The work date becomes the registration date: ChiaveData(15, 3, 2024) is the movements'
        // date key, and month 03 and year 24 appear in file names such as M0300005.24.
        base::StatoDate& d = base::statoDate();
        d.AnnoLavoro = 2024;
        d.MeseLavoro = 3;
        d.GiornoLavoro = 15;
    }

    // Runs after every test of this fixture, whether it passed or not.
    void TearDown() override
    {
        // The calculator test installs a hook whose lambda captures that test's locals by
        // reference; clearing it here keeps a later test from calling into a finished frame.
        shell::serviziPrincipale().ApriCalcolatrice = nullptr;
        CassaTest::TearDown();
    }

    /// Types into an edit and leaves it with Enter, as a user does.
    static void scrivi(QLineEdit* e, const QString& testo)
    {
        // Focus first so the edit gets the key events and, on leaving, its own checks and
        // formatting run.
        e->setFocus();
        // Select all so the typed text replaces what the field held instead of being inserted into
        // it.
        e->selectAll();
        QTest::keyClicks(e, testo);
        // Return is the user's way of confirming the field: it is what turns "100" into "100,00"
        // and recomputes the other amounts.
        QTest::keyClick(e, Qt::Key_Return);
    }
};

}  // namespace

// A whole document typed into the window: amounts are derived from the taxable amount, a missing
// code blocks registration, and a full registration writes movement files and the list of
// registrations.
TEST_F(FormRegMultiplaTest, DocumentTypedInTheWindowIsRegisteredAndListed)
{
    // PreparaRegMultipla is called after construction and before show, as in every test here, to
    // load accounts and the type's settings.
    cashbook::ui::TFormRegMultipla f;
    f.PreparaRegMultipla();
    f.show();
    // A new document starts on the fourth account and with the settings' rate, 21 from SetUp.
    EXPECT_EQ(control<QComboBox>(&f, "ComboBoxA1")->currentText(), u"04  Fornitori"_s);
    EXPECT_EQ(control<QLineEdit>(&f, "EditB0")->text(), u"21"_s);
    // The deposit edit stays hidden until its tick, CheckBoxD1, is clicked.
    EXPECT_FALSE(control<QLineEdit>(&f, "EditD1")->isVisible());

    scrivi(control<QLineEdit>(&f, "EditT1"), u"Fattura acquisto"_s);
    scrivi(control<QLineEdit>(&f, "EditT2"), u"12"_s);
    // Worked example: taxable 100 at 21% gives VAT 100 × 21 / 100 = 21,00, total 121,00, and the
    // balance starts equal to the total.
    scrivi(control<QLineEdit>(&f, "EditA1"), u"100"_s);
    EXPECT_EQ(control<QLineEdit>(&f, "EditA1")->text(), u"100,00"_s);
    EXPECT_EQ(control<QLineEdit>(&f, "EditB1")->text(), u"21,00"_s);
    EXPECT_EQ(control<QLineEdit>(&f, "EditC1")->text(), u"121,00"_s);
    EXPECT_EQ(control<QLineEdit>(&f, "EditE1")->text(), u"121,00"_s);

    // Ticking the deposit shows its edit; the balance is not recomputed until asked.
    control<QCheckBox>(&f, "CheckBoxD1")->click();
    ASSERT_TRUE(control<QLineEdit>(&f, "EditD1")->isVisible());
    scrivi(control<QLineEdit>(&f, "EditD1"), u"50"_s);
    // The balance button computes total minus deposit: 121 − 50 = 71,00.
    control<QPushButton>(&f, "LabelE1i")->click();
    EXPECT_EQ(control<QLineEdit>(&f, "EditE1")->text(), u"71,00"_s);

    // Without codes nothing is registered.
    control<QPushButton>(&f, "BitBtn1")->click();
    // With no movement codes the registration is refused, the error is recorded and the window
    // stays open for correction.
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Conti e/o codici movimento non definiti"_s});
    EXPECT_TRUE(f.isVisible());
    m_rec.clear();

    // One code per line, A to E; the first is typed short and lower case on purpose.
    const QStringList codici{u"u1"_s, u"U0002"_s, u"U0003"_s, u"U0004"_s, u"U0005"_s};
    const char* const edit[] = {"EditA2", "EditB2", "EditC2", "EditD2", "EditE2"};
    for (int i = 0; i < codici.size(); ++i)
        scrivi(control<QLineEdit>(&f, edit[i]), codici.at(i));
    // "u1" left with Return reads back as "U0001": the code is upper-cased and padded with zeros
    // to five characters.
    EXPECT_EQ(control<QLineEdit>(&f, "EditA2")->text(), u"U0001"_s);
    // Accepted registration closes the dialog with Accepted after its confirmation message.
    control<QPushButton>(&f, "BitBtn1")->click();
    EXPECT_EQ(m_rec.texts(), QStringList{u"Registrazione effettuata"_s});
    EXPECT_EQ(f.result(), QDialog::Accepted);

    // Same date key as the registration date from SetUp, so formatMovement builds exactly the
    // bytes expected in the files.
    const int chiave = base::ChiaveData(15, 3, 2024);
    // The VAT line, 21 with code U0002, goes to the file of account 05 (IVA); its description
    // joins operation, " Rif. " and reference, with a VAT marker.
    EXPECT_EQ(readBytes(pn(u"M0300005.24"_s)),
              cashbook::formatMovement(chiave, 21, u"Fattura acquisto Rif. 12 ***IVA***"_s,
                                       u"U0002"_s, 1001));
    // Deposit 50 and balance 71 both go to the file of account 01, the deposit line's default,
    // appended in line order with their own codes.
    EXPECT_EQ(readBytes(pn(u"M0300001.24"_s)),
              cashbook::formatMovement(chiave, 50, u"Fattura acquisto Rif. 12 (Acc)"_s, u"U0004"_s,
                                       1003) +
                  cashbook::formatMovement(chiave, 71, u"Fattura acquisto Rif. 12 (Saldo)"_s,
                                           u"U0005"_s, 1004));
    // Registration also writes the list of registrations: the general list (-1) and the list of
    // the year 2024.
    QStringList righe;
    ASSERT_TRUE(platform::readTextLines(cashbook::NomeFileTabPN(-1), righe).ok);
    // Count of lines of the general list file after one registration.
    EXPECT_EQ(righe.size(), 44);
    // The year's list starts with the operation text at its fifth line, index 4.
    ASSERT_TRUE(platform::readTextLines(cashbook::NomeFileTabPN(2024), righe).ok);
    EXPECT_EQ(righe.at(4), u"Fattura acquisto"_s);
}

// A document whose default accounts do not exist writes no movement at all and keeps what the user
// typed, so the user can fix and register again.
TEST_F(FormRegMultiplaTest, Issue44_DocumentWithAnErrorWritesNothingAndKeepsTheDeposit)
{
    // A new user's cash book: only "Cassa" and "Banca", so the document's own accounts are
    // missing.
    writeConti({u"CS001"_s, u"Cassa"_s, u"BS002"_s, u"Banca"_s});
    // Set before the window is built, so the new document proposes 22 instead of SetUp's 21.
    base::impostazioni().AliquotaIvaDefault = 22;
    cashbook::ui::TFormRegMultipla f;
    f.PreparaRegMultipla();
    f.show();
    EXPECT_EQ(control<QLineEdit>(&f, "EditB0")->text(), u"22"_s);

    scrivi(control<QLineEdit>(&f, "EditT1"), u"Acquisto"_s);
    scrivi(control<QLineEdit>(&f, "EditA1"), u"1000"_s);
    // 1000 at 22% gives 220,00; the total 1 220,00 shows a space as thousands separator.
    EXPECT_EQ(control<QLineEdit>(&f, "EditB1")->text(), u"220,00"_s);
    EXPECT_EQ(control<QLineEdit>(&f, "EditC1")->text(), u"1 220,00"_s);
    control<QCheckBox>(&f, "CheckBoxD1")->click();
    scrivi(control<QLineEdit>(&f, "EditD1"), u"220"_s);
    // The deposit line defaults to Cassa, which exists even in this short list.
    EXPECT_EQ(control<QComboBox>(&f, "ComboBoxD1")->currentText(), u"01  Cassa"_s);
    EXPECT_EQ(control<QLineEdit>(&f, "EditE1")->text(), u"1 220,00"_s);
    // The balance line is moved to Banca so that line can be registered later.
    auto* banca = control<QComboBox>(&f, "ComboBoxE1");
    banca->setCurrentIndex(banca->findText(u"02  Banca"_s));
    scrivi(control<QLineEdit>(&f, "EditE2"), u"U0002"_s);
    // The balance is typed over by hand; the refused registration must not undo it.
    scrivi(control<QLineEdit>(&f, "EditE1"), u"1000"_s);

    // The other lines still point at missing accounts or lack codes, so the same refusal as in the
    // first test follows.
    control<QPushButton>(&f, "BitBtn1")->click();
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Conti e/o codici movimento non definiti"_s});
    EXPECT_TRUE(f.isVisible());
    // No file named M* in the movements folder: a failed check writes nothing, not even the lines
    // that were valid.
    EXPECT_TRUE(
        QDir(base::cartelle().CartellaPrimaNota).entryList({u"M*"_s}, QDir::Files).isEmpty());
    m_rec.clear();

    // The failed registration kept the deposit. Without VAT and total the deposit takes the
    // taxable amount; the deposit typed again, "importo" gives the balance that remains.
    EXPECT_EQ(control<QLineEdit>(&f, "EditD1")->text(), u"220,00"_s);
    // Unticking VAT and total leaves the taxable amount as the document's amount, and the deposit
    // is proposed again from it: 1 000,00.
    control<QCheckBox>(&f, "CheckBoxB1")->click();
    control<QCheckBox>(&f, "CheckBoxC1")->click();
    EXPECT_EQ(control<QLineEdit>(&f, "EditD1")->text(), u"1 000,00"_s);
    // The deposit retyped as 220 gives a balance of 1000 − 220 = 780,00 once the balance button is
    // clicked.
    scrivi(control<QLineEdit>(&f, "EditD1"), u"220"_s);
    control<QPushButton>(&f, "LabelE1i")->click();
    EXPECT_EQ(control<QLineEdit>(&f, "EditE1")->text(), u"780,00"_s);

    // Clicking line A's tick changes which lines are registered; only deposit and balance
    // movements are expected afterwards.
    control<QCheckBox>(&f, "CheckBoxA1")->click();
    scrivi(control<QLineEdit>(&f, "EditD2"), u"U0001"_s);
    // The balance line's payment tick is cleared only if set, so the test does not depend on its
    // start state.
    if (auto* pag = control<QCheckBox>(&f, "CheckBoxPagE1"); pag->isChecked())
        pag->click();
    // The deposit line now has code U0001 and every registered line has an account, so
    // registration succeeds.
    control<QPushButton>(&f, "BitBtn1")->click();
    EXPECT_EQ(m_rec.texts(), QStringList{u"Registrazione effettuata"_s});
    const int chiave = base::ChiaveData(15, 3, 2024);
    // Deposit 220 in the Cassa file (00001), balance 780 in the Banca file (00002), each labelled
    // "(Acc)" or "(Saldo)".
    EXPECT_EQ(readBytes(pn(u"M0300001.24"_s)),
              cashbook::formatMovement(chiave, 220, u"Acquisto (Acc)"_s, u"U0001"_s, 1000));
    EXPECT_EQ(readBytes(pn(u"M0300002.24"_s)),
              cashbook::formatMovement(chiave, 780, u"Acquisto (Saldo)"_s, u"U0002"_s, 1001));
}

// Templates saved for three types go into the state file and come back in a later run, after the
// in-memory state is wiped and the file is read again.
TEST_F(FormRegMultiplaTest, Issue84_TemplatesSavedAreLoadedInTheNextRun)
{
    // One type to save: its radio button, the operation text and line E's code to tell the
    // templates apart.
    struct Modello {
        const char* tipo;
        QString operazione;
        QString codiceE;
    };
    // Documents and deposits share a line of the state file; the counter-postings have
    // the next one.
    const std::vector<Modello> modelli{{"RadioGroup1_0", u"Fattura"_s, u"E0001"_s},
                                       {"RadioGroup1_1", u"Versamento"_s, u"E0002"_s},
                                       {"RadioGroup1_2", u"Giroconto"_s, u"E0003"_s}};
    {
        // First run in its own scope, so this window is destroyed before the second run builds a
        // new one.
        cashbook::ui::TFormRegMultipla f;
        f.PreparaRegMultipla();
        f.show();
        for (const Modello& m : modelli) {
            control<QRadioButton>(&f, m.tipo)->click();
            scrivi(control<QLineEdit>(&f, "EditT1"), m.operazione);
            scrivi(control<QLineEdit>(&f, "EditE2"), m.codiceE);
            // Button_Sav stores the current type's template; no message is expected from any of
            // the three saves.
            control<QPushButton>(&f, "Button_Sav")->click();
        }
        f.close();
    }
    // The streamed join shows every message should the check fail.
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
    QStringList righe;
    // The state file on disk is read directly to see that the templates were written, not only
    // kept in memory.
    ASSERT_TRUE(platform::readTextLines(base::PercorsoUltima(), righe).ok);
    // Fixed lines of the state file hold the templates; the document template and the
    // counter-posting template start with their operation text followed by "|".
    EXPECT_TRUE(righe.value(110).startsWith(u"Fattura|"_s)) << righe.value(110).toStdString();
    EXPECT_TRUE(righe.value(382).startsWith(u"Giroconto|"_s)) << righe.value(382).toStdString();

    // The next run reads the state file; "Inizializza" loads each type's template.
    base::ultima() = {};
    // With both in-memory states empty, anything the form shows next can only come from
    // LeggiUltima reading the file.
    cashbook::statoRegMultipla() = {};
    base::LeggiUltima();
    cashbook::ui::TFormRegMultipla f;
    f.PreparaRegMultipla();
    f.show();
    // Types are visited starting from the second: the window opens on the first type, and only a
    // change of type loads a template, so this order makes each click a change.
    for (const Modello& m : {modelli[1], modelli[2], modelli[0]}) {
        SCOPED_TRACE(m.tipo);
        control<QRadioButton>(&f, m.tipo)->click();
        EXPECT_EQ(control<QLineEdit>(&f, "EditT1")->text(), m.operazione);
        EXPECT_EQ(control<QLineEdit>(&f, "EditE2")->text(), m.codiceE);
    }
    // A type without a template gets the standard settings.
    control<QRadioButton>(&f, "RadioGroup1_3")->click();
    // The fourth type was never saved, so its standard settings leave the operation empty.
    EXPECT_TRUE(control<QLineEdit>(&f, "EditT1")->text().isEmpty());
}

// The calculator's result went into the amount last edited and recomputed the total; the
// calculator is a desk tool here and its result goes into no field.
TEST_F(FormRegMultiplaTest, Issue89_CalculatorResultGoesIntoNoField)
{
    // The hook replaces the real calculator; it counts openings, keeps the flag it was given and
    // returns text ending in "250", which would show up in any field it were written to.
    int aperture = 0;
    bool riporta = true;
    shell::serviziPrincipale().ApriCalcolatrice = [&](const QString& testo, bool r) {
        ++aperture;
        riporta = r;
        return testo + u"250"_s;
    };
    cashbook::ui::TFormRegMultipla f;
    f.PreparaRegMultipla();
    f.show();
    f.activateWindow();
    scrivi(control<QLineEdit>(&f, "EditA1"), u"100"_s);
    // Clicked after editing the taxable amount, the field that the calculator would be tied to, if
    // any.
    control<QPushButton>(&f, "Button_calc")->click();
    EXPECT_EQ(aperture, 1);
    // The form asks the calculator not to hand its result back.
    EXPECT_FALSE(riporta);
    // Every amount keeps the value derived from 100 at 21%, proving "250" went nowhere.
    for (const auto& [campo, testo] :
         std::vector<std::pair<const char*, QString>>{{"EditA1", u"100,00"_s},
                                                      {"EditB1", u"21,00"_s},
                                                      {"EditC1", u"121,00"_s},
                                                      {"EditE1", u"121,00"_s}})
        EXPECT_EQ(control<QLineEdit>(&f, campo)->text(), testo) << campo;

    // Enter in an amount registers nothing; Esc closes without registering.
    EXPECT_TRUE(f.isVisible());
    // Esc in an amount closes the dialog as rejected and records no message.
    QTest::keyClick(control<QLineEdit>(&f, "EditA1"), Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

// A document kept its deposit when "acconto" was ticked or "Totale" unticked, and leaving the
// deposit recomputed the balance. Each tick proposes the total (or, without it, amounts 1 and 2)
// again; leaving the deposit only reformats it.
TEST_F(FormRegMultiplaTest, Issue89_DocumentTicksProposeTheAmountsAgain)
{
    // One step of the sequence: an action on the form, then the deposit and balance the form must
    // show after it.
    struct Passo {
        const char* azione;
        std::function<void(QWidget*)> fai;
        QString acconto;
        QString saldo;
    };
    // Trace with taxable 100 at 21%: ticking the deposit proposes the total 121; a typed deposit
    // stays 50 and the balance waits at 121; the balance button gives 71; unticking the total
    // proposes amounts 1 and 2, 100 and 21; ticking it again gives 121 and 121.
    const std::vector<Passo> passi{
        {"deposit ticked takes the total",
         [](QWidget* f) { control<QCheckBox>(f, "CheckBoxD1")->click(); }, u"121,00"_s,
         u"121,00"_s},
        {"deposit typed and left",
         [](QWidget* f) { scrivi(control<QLineEdit>(f, "EditD1"), u"50"_s); }, u"50,00"_s,
         u"121,00"_s},
        {"balance label", [](QWidget* f) { control<QPushButton>(f, "LabelE1i")->click(); },
         u"50,00"_s, u"71,00"_s},
        {"total unticked: taxable amount and VAT",
         [](QWidget* f) { control<QCheckBox>(f, "CheckBoxC1")->click(); }, u"100,00"_s, u"21,00"_s},
        {"total ticked again", [](QWidget* f) { control<QCheckBox>(f, "CheckBoxC1")->click(); },
         u"121,00"_s, u"121,00"_s},
    };
    cashbook::ui::TFormRegMultipla f;
    f.PreparaRegMultipla();
    f.show();
    f.activateWindow();
    // Every step starts from this one taxable amount.
    scrivi(control<QLineEdit>(&f, "EditA1"), u"100"_s);
    for (const Passo& p : passi) {
        SCOPED_TRACE(p.azione);
        // Steps run in order on the same form, so each one starts from the state the previous one
        // left.
        p.fai(&f);
        EXPECT_EQ(control<QLineEdit>(&f, "EditD1")->text(), p.acconto);
        EXPECT_EQ(control<QLineEdit>(&f, "EditE1")->text(), p.saldo);
    }
    // No step may produce a message.
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

// A record chosen with "Scegli da Elenco" whose ticks differ from the form's had its amounts
// recomputed after the fill: a typed total, deposit or balance was replaced. The amounts shown
// are the ones the record keeps.
TEST_F(FormRegMultiplaTest, Issue89_RecordChosenFromTheListKeepsItsAmounts)
{
    // A record with its own ticks, chosen from the list, must fill the form with the amounts it
    // keeps, even when the form would compute others.
    cashbook::ui::installa();
    // Each case is a whole record and the five amounts the form must show, empty where that
    // amount's edit is hidden.
    struct Caso {
        const char* nome;
        QStringList campi;
        std::array<QString, 5> importi;
    };
    // The 30 fields: type of operation, date, reference; per line tick, (rate,) amount, (payment
    // date,) account, code; the two "Agg. I/P", reference only, type.
    const std::vector<Caso> casi{
        {"counter-posting without total",
         u"Giroconto|01/02/2024|R1|S|100,00|02|U0001|S||20,00|02|U0002|N||01||"
         u"S|30,00||01|E0001|S|90,00||01|E0002|N|N|N|2"_s.split(u'|'),
         {u"100,00"_s, u"20,00"_s, QString(), u"30,00"_s, u"90,00"_s}},
        {"document with a typed total and deposit",
         u"Fattura|01/02/2024|R2|S|100,00|04|U0001|S|21|21,00|05|U0002|S|122,00|06|U0003|"
         u"S|40,00||01|U0004|S|82,00||01|U0005|N|S|N|0"_s.split(u'|'),
         {u"100,00"_s, u"21,00"_s, u"122,00"_s, u"40,00"_s, u"82,00"_s}},
    };
    // Each case starts from an empty list so the appended record is the only row, row 0.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The split must give exactly the number of fields a record has, else the record does not
        // describe the case.
        ASSERT_EQ(c.campi.size(), cashbook::CampiRegistrazione);
        QFile::remove(cashbook::NomeFileTabPN(-1));
        ASSERT_TRUE(cashbook::AccodaTabPN(cashbook::RecordRegistrazione(c.campi), -1).ok);
        // Amounts read inside the window's step, before it closes; hidden edits count as empty.
        std::array<QString, 5> mostrati;
        // Three steps: the shared list-choosing step, then the list window choosing row 0, then
        // the registration window filled from that row.
        testreport::CopioneModale copione(
            {cassatest::passoScegliDaElenco(),
             {u"FormTabPnota"_s,
              [](QWidget* w) {
                  // The list window is made active before its grid is driven; whether the wait
                  // succeeds is not checked.
                  QApplication::setActiveWindow(w);
                  (void)QTest::qWaitForWindowActive(w);
                  // Row 0 is the case's record; its cell is made current and OK takes it.
                  control<QTableWidget>(w, "StringGrid1")->setCurrentCell(0, 1);
                  control<QPushButton>(w, "BitBtn1")->click();
              }},
             {u"FormRegMultipla"_s, [&mostrati](QWidget* w) {
                  // Fields of the five amounts, in the order of importi.
                  const char* const campi[] = {"EditA1", "EditB1", "EditC1", "EditD1", "EditE1"};
                  for (std::size_t i = 0; i < mostrati.size(); ++i) {
                      auto* e = control<QLineEdit>(w, campi[i]);
                      // In the first case the total's tick is N, so EditC1 is hidden and recorded
                      // empty; in the second the typed total 122 stays although 100 + 21 is 121,
                      // and the balance 82 is 122 − 40, not 121 − 40.
                      mostrati.at(i) = e->isVisible() ? e->text() : QString();
                  }
                  // Leaves the window without registering.
                  control<QPushButton>(w, "BitBtn2")->click();
              }}});
        // Opened as the main window opens it; the steps above drive each modal window it shows.
        shell::serviziPrincipale().ApriRegistrazioniMultiple();
        EXPECT_TRUE(copione.finito());
        EXPECT_EQ(mostrati, c.importi);
    }
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
}

// The heading group's list button read "...": it is captioned as the bottom panel's, and
// fills the form from the list as that one does.
TEST_F(FormRegMultiplaTest, Issue98_TheHeadingsListButtonReadsScegliDaElenco)
{
    // The heading's list button must be captioned like the bottom panel's and fill the form from
    // the list in the same way.
    cashbook::ui::installa();
    // A record of three fields only is enough for the list and for filling the operation.
    ASSERT_TRUE(cashbook::AccodaTabPN(cashbook::RecordRegistrazione(
                                          QStringList{u"Affitto"_s, u"01/02/2024"_s, u"marzo"_s}),
                                      -1)
                    .ok);
    // Captions of both list buttons, read inside the window's step.
    QStringList didascalie;
    QString tipo;
    testreport::CopioneModale copione(
        {{u"FormRegMultipla"_s,
          [&didascalie](QWidget* w) {
              // The heading group's list button.
              auto* elenco = control<QPushButton>(w, "JvXPButton2");
              didascalie << elenco->text() << control<QPushButton>(w, "BitBtn3")->text();
              // Queued, so this step returns before the list window opens; the list window then
              // opens from the event loop, where the next step of the script finds it.
              QMetaObject::invokeMethod(elenco, &QPushButton::click, Qt::QueuedConnection);
          }},
         {u"FormTabPnota"_s,
          [](QWidget* w) {
              QApplication::setActiveWindow(w);
              (void)QTest::qWaitForWindowActive(w);
              control<QTableWidget>(w, "StringGrid1")->setCurrentCell(0, 1);
              control<QPushButton>(w, "BitBtn1")->click();
          }},
         {u"FormRegMultipla"_s, [&tipo](QWidget* w) {
              // The chosen record's operation must be in the form once the list window closes.
              tipo = control<QLineEdit>(w, "EditT1")->text();
              control<QPushButton>(w, "BitBtn2")->click();
          }}});
    shell::serviziPrincipale().ApriRegistrazioniMultiple();
    EXPECT_TRUE(copione.finito());
    // Both buttons read the same caption.
    EXPECT_EQ(didascalie, (QStringList{u"Scegli da Elenco"_s, u"Scegli da Elenco"_s}));
    EXPECT_EQ(tipo, u"Affitto"_s);
}

TEST_F(FormRegMultiplaTest, ListWindowFiltersEditsAndHandsBackTheRow)
{
    // Builds a record from operation and reference, with a fixed date, as the list window will
    // show it.
    const auto record = [](const QString& tipo, const QString& rif) {
        QStringList campi{tipo, u"01/02/2024"_s, rif};
        return cashbook::RecordRegistrazione(campi);
    };
    // "Versamento" is appended first, "Affitto" second.
    ASSERT_TRUE(cashbook::AccodaTabPN(record(u"Versamento"_s, u"RIF 1"_s), -1).ok);
    ASSERT_TRUE(cashbook::AccodaTabPN(record(u"Affitto"_s, u"marzo"_s), -1).ok);

    // A list window on the general list, -1, with its title.
    cashbook::ui::TFormTabPnota f(u"Elenco Descrizioni"_s, -1);
    // The file is read and the view mode applied before showing, as the window expects.
    f.LeggiTabPN();
    f.applicaModo();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // "Tipo Operazione" is the grid's first column: "N." is its fixed column.
    QTableWidget* g = f.griglia();
    // "Affitto" is in the first row though appended second.
    EXPECT_EQ(g->item(0, 0)->text(), u"Affitto"_s);
    // The save button appears only in edit mode.
    EXPECT_FALSE(control<QPushButton>(&f, "BitBtn5")->isVisible());

    // Typing "rif" keeps only the row whose reference is "RIF 1": the search matches regardless of
    // case, and nothing in the "Affitto" row contains it.
    QTest::keyClicks(control<QLineEdit>(&f, "Edit_Cerca"), u"rif"_s);
    EXPECT_EQ(g->item(0, 0)->text(), u"Versamento"_s);
    // The filtered grid leaves the row after the match empty.
    EXPECT_EQ(g->item(1, 0)->text(), QString());

    // Edit mode shows every row as read; delete the first and save.
    control<QCheckBox>(&f, "CheckBox1")->click();
    // Edit mode shows save and hides the search; its first row is "Versamento", the first one in
    // the file.
    EXPECT_TRUE(control<QPushButton>(&f, "BitBtn5")->isVisible());
    EXPECT_FALSE(control<QLineEdit>(&f, "Edit_Cerca")->isVisible());
    EXPECT_EQ(g->item(0, 0)->text(), u"Versamento"_s);
    // Selects the row that BitBtn4 then deletes, and BitBtn5 saves the list.
    g->setCurrentCell(0, 0);
    control<QPushButton>(&f, "BitBtn4")->click();
    control<QPushButton>(&f, "BitBtn5")->click();
    QStringList righe;
    // The file after saving holds only "Affitto"; the checks look at fixed lines of it.
    ASSERT_TRUE(platform::readTextLines(cashbook::NomeFileTabPN(-1), righe).ok);
    EXPECT_EQ(righe.at(1), u"1"_s);
    EXPECT_EQ(righe.at(34), u"Affitto"_s);
    // Saving leaves edit mode by itself.
    EXPECT_FALSE(control<QCheckBox>(&f, "CheckBox1")->isChecked());

    // Back in view mode the list is what was saved.
    control<QLineEdit>(&f, "Edit_Cerca")->clear();
    // Back in view mode with no search text, only the saved row is listed.
    EXPECT_EQ(g->item(0, 0)->text(), u"Affitto"_s);
    EXPECT_EQ(g->item(1, 0)->text(), QString());
    // A click then a double click on the row's cell, at its centre in viewport coordinates, as a
    // user picks a row.
    const QRect cella = g->visualItemRect(g->item(0, 0));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cella.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cella.center());
    // The double click accepts the window and hands back the whole record of the row, fields
    // joined by "|".
    EXPECT_TRUE(f.accettato());
    EXPECT_TRUE(f.recordScelto().startsWith(u"Affitto|01/02/2024|marzo|"_s));
}

TEST_F(FormRegMultiplaTest, WindowFitsASmallScreen)
{
    // The window with its full layout, built and shown as in use.
    cashbook::ui::TFormRegMultipla f;
    f.PreparaRegMultipla();
    f.show();
    // Both the least width the layout needs and the size it takes fit a 1024×768 screen.
    EXPECT_LE(f.minimumSizeHint().width(), 1024);
    EXPECT_LE(f.width(), 1024);
    EXPECT_LE(f.height(), 768);
}

TEST_F(FormRegMultiplaTest, ACodeDescriptionIsShownWhole)
{
    // The codes file named by NomeFileCodici belongs to the active account, so Fornitori is made
    // active only to write its codes.
    cashbook::ImpostaContoAttivo(u"CS004"_s, u"Fornitori"_s);
    const QString codici = cashbook::NomeFileCodici();
    QDir().mkpath(QFileInfo(codici).absolutePath());
    // The codes file alternates code and description lines; the first description is long on
    // purpose.
    ASSERT_TRUE(platform::writeTextLines(codici, {u"U0001"_s, u"Bonifico a fornitori esteri"_s,
                                                  u"U0002"_s, u"Pagamento"_s})
                    .ok);
    // Banca back as the active account before the window is built.
    cashbook::ImpostaContoAttivo(u"BS002"_s, u"Banca"_s);
    cashbook::ui::TFormRegMultipla f;
    f.PreparaRegMultipla();
    f.show();
    // Lets layout settle so the labels' widths are final before they are measured.
    QApplication::processEvents();
    // Every line A to E, with both codes, set on the Fornitori account.
    for (const char* riga : {"A", "B", "C", "D", "E"}) {
        for (const QString& codice : {u"U0001"_s, u"U0002"_s}) {
            const std::string r = riga;
            // Object names are built from the line's letter, as in "ComboBoxA1" and "EditA2".
            auto* conto = control<QComboBox>(&f, ("ComboBox" + r + "1").c_str());
            conto->setCurrentIndex(conto->findText(u"04  Fornitori"_s));
            scrivi(control<QLineEdit>(&f, ("Edit" + r + "2").c_str()), codice);
            QApplication::processEvents();
            const QLabel* l = control<QLabel>(&f, ("Label" + r + "2").c_str());
            SCOPED_TRACE(r + " " + l->text().toStdString());
            // A description was found for the code, so the label does not show a placeholder.
            EXPECT_NE(l->text().trimmed(), u"-"_s) << "the code has a description";
            // The label's inner width is at least the drawn width of its text, so the description
            // is not cut.
            EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(l->text()));
        }
    }
    // Even with the long description the window stays within a 1366-pixel-wide screen.
    EXPECT_LE(f.width(), 1366);

    // Chosen with the line's chooser button, the description is shown whole as well.
    cashbook::ui::TFormRegMultipla g;
    // A second window, so the chooser's result starts from a fresh form.
    g.PreparaRegMultipla();
    g.show();
    QApplication::processEvents();
    for (const char* riga : {"A", "D"}) {
        const std::string r = riga;
        SCOPED_TRACE(r);
        auto* conto = control<QComboBox>(&g, ("ComboBox" + r + "1").c_str());
        conto->setCurrentIndex(conto->findText(u"04  Fornitori"_s));
        // The codes chooser opens modally; its step takes the first code listed for the line's
        // account.
        testreport::CopioneModale copione({{u"FormpScCmov"_s, [](QWidget* w) {
                                                auto* s =
                                                    qobject_cast<cashbook::ui::TFormpScCmov*>(w);
                                                ASSERT_TRUE(s);
                                                // setCurrentCell does not emit cellClicked, which
                                                // the chooser reacts to, so the signal is emitted by
                                                // hand.
                                                s->grigliaUscite()->setCurrentCell(0, 0);
                                                emit s->grigliaUscite()->cellClicked(0, 0);
                                                // Confirms the choice and closes the chooser.
                                                s->BitBtn1Click();
                                            }}});
        // The line's chooser button opens the codes window for that line's account.
        control<QPushButton>(&g, ("SpeedButton" + r + "1").c_str())->click();
        ASSERT_TRUE(copione.finito());
        QApplication::processEvents();
        // The chosen code fills the line's code edit, and its description the label and the
        // label's hint.
        EXPECT_EQ(control<QLineEdit>(&g, ("Edit" + r + "2").c_str())->text(), u"U0001"_s);
        const QLabel* l = control<QLabel>(&g, ("Label" + r + "2").c_str());
        EXPECT_EQ(l->text(), u"Bonifico a fornitori esteri"_s);
        EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(l->text()));
        EXPECT_EQ(l->toolTip(), u"Bonifico a fornitori esteri"_s);
    }
    // A line whose account is taken away shows no description, and its hint goes with it.
    control<QComboBox>(&g, "ComboBoxA1")->setCurrentIndex(-1);
    // With no account the line's label and hint are both cleared.
    EXPECT_EQ(control<QLabel>(&g, "LabelA2")->text(), QString());
    EXPECT_TRUE(control<QLabel>(&g, "LabelA2")->toolTip().isEmpty());
}

// The description label showed "  -   " for a code the codes file does not describe and for a
// line without account or code. It shows the code's description from the file: empty then.
TEST_F(FormRegMultiplaTest, Issue109_TheDescriptionLabelIsTheCodesDescriptionFromTheFile)
{
    // Codes written for Fornitori, then Banca made active again, as in the previous test.
    cashbook::ImpostaContoAttivo(u"CS004"_s, u"Fornitori"_s);
    const QString codici = cashbook::NomeFileCodici();
    QDir().mkpath(QFileInfo(codici).absolutePath());
    // U0002 is in the file with an empty description.
    ASSERT_TRUE(
        platform::writeTextLines(codici, {u"U0001"_s, u"Pagamento"_s, u"U0002"_s, QString()}).ok);
    cashbook::ImpostaContoAttivo(u"BS002"_s, u"Banca"_s);
    cashbook::ui::TFormRegMultipla f;
    f.PreparaRegMultipla();
    f.show();
    QApplication::processEvents();
    // The line's account (empty: none), the code typed, and the description the label must show.
    struct Caso {
        QString conto;
        QString codice;
        QString descrizione;
    };
    // Known code gives its description; a code missing from the file, a code with an empty
    // description, no code and no account all give an empty label.
    const std::vector<Caso> casi = {
        {u"04  Fornitori"_s, u"U0001"_s, u"Pagamento"_s},
        {u"04  Fornitori"_s, u"U0009"_s, QString()},
        {u"04  Fornitori"_s, u"U0002"_s, QString()},
        {u"04  Fornitori"_s, QString(), QString()},
        {QString(), u"U0001"_s, QString()},
    };
    auto* conto = control<QComboBox>(&f, "ComboBoxC1");
    for (const Caso& c : casi) {
        SCOPED_TRACE((c.conto + u' ' + c.codice).toStdString());
        // Index -1 leaves the line without an account.
        conto->setCurrentIndex(c.conto.isEmpty() ? -1 : conto->findText(c.conto));
        auto* codice = control<QLineEdit>(&f, "EditC2");
        codice->setFocus();
        // Ctrl+A and Delete empty the edit first; typing an empty code types nothing, so a
        // selection alone would leave the previous code in place.
        QTest::keyClick(codice, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(codice, Qt::Key_Delete);
        QTest::keyClicks(codice, c.codice);
        // Return leaves the code, which looks up its description.
        QTest::keyClick(codice, Qt::Key_Return);
        // Lets the label update before it is read.
        QApplication::processEvents();
        EXPECT_EQ(control<QLabel>(&f, "LabelC2")->text(), c.descrizione);
    }
}

namespace {

// An amount that is not a number is reported when it is left and stays as typed.
TEST_F(FormRegMultiplaTest, AnAmountThatIsNotANumberIsReportedAndKept)
{
    // Each amount field is tried in turn on the same window.
    cashbook::ui::TFormRegMultipla f;
    f.PreparaRegMultipla();
    f.show();
    QApplication::processEvents();
    for (const char* campo : {"EditA1", "EditC1", "EditE1"}) {
        SCOPED_TRACE(campo);
        // Messages and message state cleared per field, since the same error in a short time is
        // shown only once.
        m_rec.clear();
        base::statoMessaggi() = {};
        auto* e = control<QLineEdit>(&f, campo);
        ASSERT_TRUE(e->isVisible());
        // "abc" left with Return: the field is not reformatted nor emptied.
        scrivi(e, u"abc"_s);
        EXPECT_EQ(e->text(), u"abc"_s);
        // The first recorded message is the one from leaving the field.
        EXPECT_EQ(m_rec.texts().value(0), u"Errore: dati numerici errati"_s)
            << m_rec.texts().join(u'|').toStdString();
    }
}

}  // namespace

// An amount (or the VAT rate) left with a text that is no number was reported the first time
// only: left again unchanged, it said nothing. It is reported each time it is left; Enter and
// then a click elsewhere, one leave, still report it once.
TEST_F(FormRegMultiplaTest, Issue109_ANumberFieldThatIsNoNumberIsReportedEachTimeItIsLeft)
{
    // The same bad text left three times in different ways must give one message each time.
    cashbook::ui::TFormRegMultipla f;
    f.PreparaRegMultipla();
    f.show();
    // The window must be active for focus changes between its edits to deliver the focus events
    // that trigger the check.
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // Focus goes to the operation edit to leave the field under test.
    auto* altrove = control<QLineEdit>(&f, "EditT1");
    // Three amount fields and the VAT rate.
    for (const char* nome : {"EditA1", "EditB1", "EditB0", "EditC1"}) {
        SCOPED_TRACE(nome);
        auto* campo = control<QLineEdit>(&f, nome);
        ASSERT_TRUE(campo->isVisible());
        QStringList visti;
        // One leave: clear messages, focus the field as a mouse click would, run the given way of
        // leaving, then record text and messages as "text|messages".
        const auto lascia = [&](const std::function<void()>& come) {
            m_rec.clear();
            base::statoMessaggi() = {};  // the same error within 3 seconds is shown once
            campo->setFocus(Qt::MouseFocusReason);
            come();
            // Pending events run so the focus change and its message happen before recording.
            QApplication::processEvents();
            visti << campo->text() + u'|' + m_rec.texts().join(u'|');
        };
        // First leave: "1x" typed and left by Tab.
        lascia([&] {
            campo->selectAll();
            QTest::keyClicks(campo, u"1x"_s);
            altrove->setFocus(Qt::TabFocusReason);
        });
        // Second leave: nothing changed, left by Tab.
        lascia([&] { altrove->setFocus(Qt::TabFocusReason); });
        // Third leave: Enter then a mouse focus change; counted as one leave, so one message.
        lascia([&] {
            QTest::keyClick(campo, Qt::Key_Return);
            altrove->setFocus(Qt::MouseFocusReason);
        });
        // Each leave shows the kept text and one error.
        const QString errore = u"1x|Errore: dati numerici errati"_s;
        EXPECT_EQ(visti, (QStringList{errore, errore, errore}));
        // Cleared so this field no longer holds a bad value while the next field is tried.
        campo->clear();
    }
}

// Hints of the window's fields and buttons, the input colour of each line's code and account, and
// the help page the help button opens.
TEST_F(FormRegMultiplaTest, Issue89_HintsInputColourAndHelpTopic)
{
    cashbook::ui::TFormRegMultipla f;
    f.PreparaRegMultipla();
    f.show();
    // Object names paired with the hint each must carry.
    const std::pair<const char16_t*, const char16_t*> suggerimenti[] = {
        {u"EditA1", u"Imponibile"},
        {u"EditB1", u"Imposta"},
        {u"EditC1", u"Importo totale"},
        {u"EditD1", u"Importo acconto"},
        {u"EditE1", u"Importo a saldo"},
        {u"EditB0", u"Percentuale IVA"},
        {u"LabelC1i", u"Assegna l'importo"},
        {u"DateTimePickerD1", u"Data Pagamento"},
        {u"CheckBoxPagD1", u"Indica se aggiornare il conto Incassi/Pagamenti"},
        {u"CheckBox2", u"Se riportare solo riferimento e tipo nell'annotazione della P.N."},
        {u"BitBtn1", u"Effettua le registrazioni di prima nota"},
        {u"Button_ae", u"Aggiorna l'Elenco delle registrazioni con quella attuale"},
        {u"SpinEdit1", u"Anno  Riepilogo"},
    };
    // A missing widget stops the test with its name.
    for (const auto& [nome, testo] : suggerimenti) {
        auto* w = f.findChild<QWidget*>(QString::fromUtf16(nome));
        ASSERT_TRUE(w) << QString::fromUtf16(nome).toStdString();
        EXPECT_EQ(w->toolTip(), QString::fromUtf16(testo))
            << QString::fromUtf16(nome).toStdString();
    }
    // The input colour as a Qt colour, compared with each edit's and combo's base colour.
    const QColor colore = base::ui::coloreQt(0x00FAE9DE);
    // One pass per line, A to E.
    for (const QChar riga : u"ABCDE"_s) {
        auto* codice = f.findChild<QLineEdit*>(u"Edit"_s + riga + u"2"_s);
        auto* conto = f.findChild<QComboBox*>(u"ComboBox"_s + riga + u"1"_s);
        auto* scelta = f.findChild<QPushButton*>(u"SpeedButton"_s + riga + u"1"_s);
        ASSERT_TRUE(codice && conto && scelta);
        EXPECT_EQ(codice->toolTip(), u"Codice movimento"_s);
        EXPECT_EQ(scelta->toolTip(), u"Elenco codici movimento"_s);
        // Code edit and account combo both use the input colour as background.
        EXPECT_EQ(codice->palette().color(QPalette::Base), colore);
        EXPECT_EQ(conto->palette().color(QPalette::Base), colore);
        // A list-only combo is painted with the button colour, in a lighter gradient: the
        // field must show the input colour's blue tint, not the plain grey.
        const QImage disegno = conto->grab().toImage();
        // A point a quarter across and half down, inside the combo's field.
        const QColor punto = disegno.pixelColor(disegno.width() / 4, disegno.height() / 2);
        EXPECT_GE(punto.blue() - punto.red(), 8) << "line " << QString(riga).toStdString();
    }
    QString aperto;
    // The hook captures the page asked for instead of opening it; it is cleared after the click so
    // no other test calls it.
    shell::statoFinestre().apriPaginaHelp = [&aperto](const QString& a) { aperto = a; };
    auto* aiuto = f.findChild<QPushButton*>(u"JvXPButton1"_s);
    ASSERT_TRUE(aiuto);
    // Enabled by hand so the click is delivered whatever state the button starts in.
    aiuto->setEnabled(true);
    aiuto->click();
    shell::statoFinestre().apriPaginaHelp = nullptr;
    // The help topic is a relative page path with a backslash separator.
    EXPECT_EQ(aperto, u"prima_nota\\registrazione_pnotam.html"_s);
}

TEST_F(FormRegMultiplaTest, Issue89_SmallCommandsOfTheHeadingAndTheLines)
{
    // A tour of the window's small commands, on one window whose state carries from one command to
    // the next.
    cashbook::ui::TFormRegMultipla f;
    f.PreparaRegMultipla();
    f.show();
    // "Incolla": the reference from the clipboard.
    QGuiApplication::clipboard()->setText(u"FT 7/2024"_s);
    // Button_Inc copies the clipboard text into the reference.
    control<QPushButton>(&f, "Button_Inc")->click();
    EXPECT_EQ(control<QLineEdit>(&f, "EditT2")->text(), u"FT 7/2024"_s);

    // "Contropartite": " % " becomes "  =  " and copies amount 1, as "importo" of the deposit.
    control<QRadioButton>(&f, "RadioGroup1_2")->click();
    // The deposit tick is set so the deposit's "  =  " button has a line to act on.
    control<QCheckBox>(&f, "CheckBoxD1")->setChecked(true);
    scrivi(control<QLineEdit>(&f, "EditA1"), u"40"_s);
    // Under this type line B's button reads "  =  " and copies amount 1 instead of computing a
    // percentage.
    auto* b = control<QPushButton>(&f, "LabelB1i");
    EXPECT_EQ(b->text(), u"  =  "_s);
    EXPECT_EQ(b->toolTip(), u"Assegna l'importo"_s);
    // B set to 1, then its button gives A's 40,00.
    scrivi(control<QLineEdit>(&f, "EditB1"), u"1"_s);
    b->click();
    EXPECT_EQ(control<QLineEdit>(&f, "EditB1")->text(), u"40,00"_s);
    // D set to 3, then its button gives 40,00 too: the deposit copies amount 1 as well.
    scrivi(control<QLineEdit>(&f, "EditD1"), u"3"_s);
    control<QPushButton>(&f, "LabelD1i")->click();
    EXPECT_EQ(control<QLineEdit>(&f, "EditD1")->text(), u"40,00"_s);

    // "data": the payment dates take the registration date.
    const QDate giorno(2024, 5, 2);
    // Registration date of 2 May 2024; both payment-date buttons copy it.
    control<QDateEdit>(&f, "DateTimePickerT1")->setDate(giorno);
    control<QPushButton>(&f, "LabelD1d")->click();
    control<QPushButton>(&f, "LabelE1d")->click();
    EXPECT_EQ(control<QDateEdit>(&f, "DateTimePickerD1")->date(), giorno);
    EXPECT_EQ(control<QDateEdit>(&f, "DateTimePickerE1")->date(), giorno);

    // "Azzera" asks; No keeps every field, Yes empties them.
    m_rec.clear();
    // The recorder's scripted answer: 0 is No to the question, and the fields stay.
    m_rec.answers = {0};
    control<QPushButton>(&f, "Button_Azz")->click();
    // Exactly one question asked.
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts().front().contains(u"Confermi l'azzeramento dei campi"_s));
    EXPECT_EQ(control<QLineEdit>(&f, "EditA1")->text(), u"40,00"_s);
    // Answer 1, Yes: the fields, the reference and line A's account are emptied.
    m_rec.answers = {1};
    control<QPushButton>(&f, "Button_Azz")->click();
    EXPECT_TRUE(control<QLineEdit>(&f, "EditA1")->text().isEmpty());
    EXPECT_TRUE(control<QLineEdit>(&f, "EditT2")->text().isEmpty());
    EXPECT_EQ(control<QComboBox>(&f, "ComboBoxA1")->currentIndex(), -1);

    // "Inizializza" asks too; Yes gives the type's standard accounts.
    m_rec.clear();
    // No to "Inizializza": the account stays empty as "Azzera" left it.
    m_rec.answers = {0};
    control<QPushButton>(&f, "Button_Inz")->click();
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts().front().contains(u"Confermi l'inizializzazione dei campi"_s));
    EXPECT_EQ(control<QComboBox>(&f, "ComboBoxA1")->currentIndex(), -1);
    // Yes to "Inizializza": the counter-posting type's standard account for line A is Banca.
    m_rec.answers = {1};
    control<QPushButton>(&f, "Button_Inz")->click();
    EXPECT_EQ(control<QComboBox>(&f, "ComboBoxA1")->currentText(), u"02  Banca"_s);

    // "  =  " of the total copies amount 1.
    control<QCheckBox>(&f, "CheckBoxC1")->setChecked(true);
    // Amount 5 then total 1; the total's "  =  " copies amount 1, giving 5,00.
    scrivi(control<QLineEdit>(&f, "EditA1"), u"5"_s);
    scrivi(control<QLineEdit>(&f, "EditC1"), u"1"_s);
    control<QPushButton>(&f, "LabelC1i")->click();
    EXPECT_EQ(control<QLineEdit>(&f, "EditC1")->text(), u"5,00"_s);
}

TEST_F(FormRegMultiplaTest, Issue89_InSuccessionTheWindowStaysAndAggElencoAddsToTheList)
{
    // With "Reg. in successione" ticked the window stays after registering, and Button_ae adds the
    // current registration to the list.
    cashbook::ui::TFormRegMultipla f;
    f.PreparaRegMultipla();
    f.show();
    // The second type, whose balance follows amount 1.
    control<QRadioButton>(&f, "RadioGroup1_1")->click();
    scrivi(control<QLineEdit>(&f, "EditT1"), u"Giroconto"_s);
    scrivi(control<QLineEdit>(&f, "EditA1"), u"10"_s);
    // The balance button copies the 10 of amount 1: 10,00.
    control<QPushButton>(&f, "LabelE1i")->click();
    EXPECT_EQ(control<QLineEdit>(&f, "EditE1")->text(), u"10,00"_s);
    scrivi(control<QLineEdit>(&f, "EditA2"), u"U0001"_s);
    scrivi(control<QLineEdit>(&f, "EditE2"), u"E0001"_s);

    // The read's result is not checked: before the first addition the list file may not exist, and
    // only the later size is compared.
    QStringList prima;
    (void)platform::readTextLines(cashbook::NomeFileTabPN(-1), prima);
    m_rec.clear();
    // Button_ae reports "Elenco aggiornato" and appends the registration to the general list.
    control<QPushButton>(&f, "Button_ae")->click();
    EXPECT_EQ(m_rec.texts(), QStringList{u"Elenco aggiornato"_s});
    QStringList dopo;
    ASSERT_TRUE(platform::readTextLines(cashbook::NomeFileTabPN(-1), dopo).ok);
    // The list grew and now holds the operation text as a line.
    EXPECT_GT(dopo.size(), prima.size());
    EXPECT_TRUE(dopo.contains(u"Giroconto"_s));

    // Succession ticked before registering.
    control<QCheckBox>(&f, "CheckBox_succ")->click();
    m_rec.clear();
    // Registration still confirms as usual.
    control<QPushButton>(&f, "BitBtn1")->click();
    EXPECT_EQ(m_rec.texts(), QStringList{u"Registrazione effettuata"_s});
    EXPECT_TRUE(f.isVisible()) << "\"Reg. in successione\" keeps the window for the next one";
    // Operation and balance kept for the next registration.
    EXPECT_EQ(control<QLineEdit>(&f, "EditT1")->text(), u"Giroconto"_s);
    EXPECT_EQ(control<QLineEdit>(&f, "EditE1")->text(), u"10,00"_s);
}

TEST_F(FormRegMultiplaTest, Issue89_PaymentTicksShownForDocumentsWithTheSettingOnly)
{
    // Run once with the setting on and once off.
    for (const bool impostazione : {true, false}) {
        base::impostazioni().RegIncassiPagamentiOk = impostazione;
        cashbook::ui::TFormRegMultipla f;
        f.PreparaRegMultipla();
        f.show();
        // The deposit tick is set again after each type change, so the payment ticks' visibility
        // depends only on setting and type.
        control<QCheckBox>(&f, "CheckBoxD1")->setChecked(true);
        for (const char* tipo : {"RadioGroup1_0", "RadioGroup1_2", "RadioGroup1_3"}) {
            SCOPED_TRACE(testing::Message() << impostazione << tipo);
            control<QRadioButton>(&f, tipo)->click();
            control<QCheckBox>(&f, "CheckBoxD1")->setChecked(true);
            // Only the first type, documents, shows the VAT rate and, with the setting on, the
            // payment ticks.
            const bool documenti = std::string(tipo) == "RadioGroup1_0";
            EXPECT_EQ(control<QCheckBox>(&f, "CheckBoxPagD1")->isVisible(),
                      impostazione && documenti);
            EXPECT_EQ(control<QCheckBox>(&f, "CheckBoxPagE1")->isVisible(),
                      impostazione && documenti);
            EXPECT_EQ(control<QLineEdit>(&f, "EditB0")->isVisible(), documenti);
        }
    }
}

TEST_F(FormRegMultiplaTest, Issue89_EachTypeCaptionsItsGroupsAndTicks)
{
    // Per type: the captions of the two groups and of the five ticks.
    struct Caso {
        const char* tipo;
        QString parte;
        QString contro;
        QStringList spunte;  // empty: the ticks are hidden
    };
    // Deposits hide every tick and "CheckBox2"; the fourth type has no group captions.
    const std::vector<Caso> casi{
        {"RadioGroup1_0",
         u" Importi Documento "_s,
         u" Importi Pagamento "_s,
         {u"Importo"_s, u"IVA"_s, u"Totale"_s, u"acconto"_s, u"a saldo"_s}},
        {"RadioGroup1_1",
         u" Conto di Uscita (Prelievo) "_s,
         u" Conto di Entrata (Versamento) "_s,
         {}},
        {"RadioGroup1_2",
         u" Partita "_s,
         u" Contropartita "_s,
         {u"Importo 1"_s, u"Importo 2"_s, u"Totale"_s, u"Somma 1"_s, u"Somma 2"_s}},
        {"RadioGroup1_3",
         QString(),
         QString(),
         {u"Importo 1"_s, u"Importo 2"_s, u"Importo 3"_s, u"Importo 4"_s, u"Importo 5"_s}},
    };
    cashbook::ui::TFormRegMultipla f;
    f.PreparaRegMultipla();
    f.show();
    // Ticks of lines A to E.
    const char* const spunte[] = {"CheckBoxA1", "CheckBoxB1", "CheckBoxC1", "CheckBoxD1",
                                  "CheckBoxE1"};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tipo);
        control<QRadioButton>(&f, c.tipo)->click();
        EXPECT_EQ(control<QGroupBox>(&f, "GroupBox4_Part")->title(), c.parte);
        EXPECT_EQ(control<QGroupBox>(&f, "GroupBox1_Contr")->title(), c.contro);
        // "CheckBox2" shows exactly when the ticks show.
        EXPECT_EQ(control<QCheckBox>(&f, "CheckBox2")->isVisible(), !c.spunte.isEmpty());
        for (int i = 0; i < 5; ++i) {
            auto* s = control<QCheckBox>(&f, spunte[i]);
            EXPECT_EQ(s->isVisible(), !c.spunte.isEmpty());
            // Captions checked only where the ticks are shown.
            if (!c.spunte.isEmpty()) {
                EXPECT_EQ(s->text(), c.spunte.at(i));
            }
        }
    }
}

TEST_F(FormRegMultiplaTest, Issue89_BottomPanelCarriesTheThemesGradientAndPanelColour)
{
    // Each bottom button sits on a button panel whose own window colour differs from the form's.
    cashbook::ui::TFormRegMultipla f;
    f.PreparaRegMultipla();
    f.show();
    for (const char* nome :
         {"BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4", "Button_ae", "Button_calc", "JvXPButton1"}) {
        SCOPED_TRACE(nome);
        // qobject_cast gives null if the parent is not a button panel, and the assert then stops
        // this button's check.
        auto* pannello = qobject_cast<shell::ui::PannelloPulsanti*>(
            control<QPushButton>(&f, nome)->parentWidget());
        ASSERT_TRUE(pannello);
        EXPECT_NE(pannello->palette().color(QPalette::Window), f.palette().color(QPalette::Window));
    }
    // The panel must not push the window past a 1024×768 screen.
    EXPECT_LE(f.width(), 1024);
    EXPECT_LE(f.height(), 768);
}

namespace {

// Leaving an amount that is not a number showed two errors, the second "Dati numerici errati
// ->  [abc]". The amount, or the VAT rate, left as typed shows "dati numerici errati" once; a
// tick that recomputes the amounts over it, and "Registra P.N.", show "Dati numerici errati".
TEST_F(FormRegMultiplaTest, Issue98_ABadAmountIsReportedOnceWhenLeftAndAgainWhenUsed)
{
    // Leaving a bad amount or rate reports it once, in lower case; using it later, by a tick that
    // recomputes or by registering, reports it again in upper case.
    cashbook::ui::installa();
    // One step: an action, then exactly the messages it must produce.
    struct Passo {
        const char* azione;
        std::function<void(QWidget*)> fai;
        QStringList messaggi;
    };
    // Every line's code is typed before registering, so the refusal comes from the bad amounts
    // alone.
    const std::vector<Passo> passi{
        {"taxable amount left",
         [](QWidget* f) { scrivi(control<QLineEdit>(f, "EditA1"), u"abc"_s); },
         {u"Errore: dati numerici errati"_s}},
        {"VAT amount left",
         [](QWidget* f) { scrivi(control<QLineEdit>(f, "EditB1"), u"2x"_s); },
         {u"Errore: dati numerici errati"_s}},
        {"VAT rate left",
         [](QWidget* f) { scrivi(control<QLineEdit>(f, "EditB0"), u"y"_s); },
         {u"Errore: dati numerici errati"_s}},
        {"deposit ticked",
         [](QWidget* f) { control<QCheckBox>(f, "CheckBoxD1")->click(); },
         {u"Errore: Dati numerici errati"_s}},
        {"codes typed",
         [](QWidget* f) {
             // Codes typed in every line raise no message.
             for (const char* e : {"EditA2", "EditB2", "EditC2", "EditD2", "EditE2"})
                 scrivi(control<QLineEdit>(f, e), u"U1"_s);
         },
         {}},
        {"registered",
         [](QWidget* f) { control<QPushButton>(f, "BitBtn1")->click(); },
         {u"Errore: Dati numerici errati"_s}},
    };
    // Each step's label with its messages, against the expected ones, so a failure shows every
    // step at once.
    QStringList visti;
    QStringList attesi;
    // Runs in the window opened by the main window, which must be active for focus events.
    testreport::CopioneModale copione({{u"FormRegMultipla"_s, [&](QWidget* w) {
                                            QApplication::setActiveWindow(w);
                                            (void)QTest::qWaitForWindowActive(w);
                                            // Steps in order on one window; the bad texts typed
                                            // earlier stay for later steps.
                                            for (const Passo& p : passi) {
                                                m_rec.clear();
                                                // Message state reset so a repeated error is not
                                                // held back.
                                                base::statoMessaggi() = {};
                                                p.fai(w);
                                                const QString azione =
                                                    QString::fromLatin1(p.azione) + u": "_s;
                                                visti << azione + m_rec.texts().join(u'|');
                                                attesi << azione + p.messaggi.join(u'|');
                                            }
                                            // After all steps the taxable amount still holds
                                            // "abc".
                                            visti << control<QLineEdit>(w, "EditA1")->text();
                                            attesi << u"abc"_s;
                                            // Leaves without registering.
                                            control<QPushButton>(w, "BitBtn2")->click();
                                        }}});
    shell::serviziPrincipale().ApriRegistrazioniMultiple();
    EXPECT_TRUE(copione.finito());
    EXPECT_EQ(visti, attesi);
    // No movement file in the movements folder: nothing was registered.
    EXPECT_EQ(QDir(pn(QString())).entryList({u"M*"_s}, QDir::Files), QStringList());
}

}  // namespace

namespace {

/// Opens the registration window as the main window does and runs azione on it; it then
/// leaves by "Annulla".
void finestraRegistrazioni(const std::function<void(QWidget*)>& azione)
{
    // Opens the window through serviziPrincipale, runs the caller's action, then leaves by
    // Annulla; finito() checks the window did open.
    cashbook::ui::installa();
    // The window's step runs azione with the open window, then clicks Annulla.
    testreport::CopioneModale copione({{u"FormRegMultipla"_s, [&azione](QWidget* w) {
                                            azione(w);
                                            control<QPushButton>(w, "BitBtn2")->click();
                                        }}});
    // Returns once the window has closed.
    shell::serviziPrincipale().ApriRegistrazioniMultiple();
    EXPECT_TRUE(copione.finito());
}

}  // namespace

// "Incolla" with nothing on the clipboard emptied the reference: it stays, and the user is
// told; a text on the clipboard is pasted.
TEST_F(FormRegMultiplaTest, Issue106_IncollaWithAnEmptyClipboardKeepsTheReference)
{
    // Clipboard content, reference expected after "Incolla" and messages.
    struct Caso {
        QString appunti;
        QString riferimento;
        QStringList messaggi;
    };
    // An empty clipboard keeps the typed reference with a message; a text replaces it with no
    // message.
    for (const Caso& c : {Caso{QString(), u"FATT 123"_s, {u"Errore: Nessun testo negli appunti"_s}},
                          Caso{u"RIF 9"_s, u"RIF 9"_s, {}}}) {
        SCOPED_TRACE(c.appunti.toStdString());
        // Clearing the clipboard stands for the empty case.
        if (c.appunti.isEmpty())
            QApplication::clipboard()->clear();
        else
            QApplication::clipboard()->setText(c.appunti);
        m_rec.clear();
        QString riferimento;
        // The reference typed first, so the test can see whether it survives.
        finestraRegistrazioni([&](QWidget* w) {
            scrivi(control<QLineEdit>(w, "EditT2"), u"FATT 123"_s);
            control<QPushButton>(w, "Button_Inc")->click();
            riferimento = control<QLineEdit>(w, "EditT2")->text();
        });
        // Read inside the window's step, after the paste.
        EXPECT_EQ(riferimento, c.riferimento);
        EXPECT_EQ(m_rec.texts(), c.messaggi);
    }
}

// With "Inizializza" ticked, a click on "Documenti", the type already chosen, loaded the
// template over what was typed and left every field blank: only a change of type loads it.
TEST_F(FormRegMultiplaTest, Issue106_AClickOnTheTypeAlreadyChosenKeepsWhatWasTyped)
{
    // The three fields read after each click on a type.
    struct Visto {
        QString riferimento;
        QString tipo;
        QString importo;
    };
    std::vector<Visto> visti;
    // Opened by the main window, where "Inizializza" is ticked and "Documenti" is chosen.
    finestraRegistrazioni([&](QWidget* w) {
        // Preconditions: without the tick, clicks on a type would load nothing and the test would
        // prove nothing.
        ASSERT_TRUE(control<QCheckBox>(w, "CheckBox_iniz")->isChecked());
        ASSERT_TRUE(control<QRadioButton>(w, "RadioGroup1_0")->isChecked());
        scrivi(control<QLineEdit>(w, "EditT2"), u"FATT 123"_s);
        scrivi(control<QLineEdit>(w, "EditT1"), u"ACQUISTO"_s);
        scrivi(control<QLineEdit>(w, "EditA1"), u"100"_s);
        // Records reference, operation and amount as shown now.
        const auto guarda = [&] {
            visti.push_back({control<QLineEdit>(w, "EditT2")->text(),
                             control<QLineEdit>(w, "EditT1")->text(),
                             control<QLineEdit>(w, "EditA1")->text()});
        };
        // First the type already chosen, then another.
        for (const char* tipo : {"RadioGroup1_0", "RadioGroup1_2"}) {
            auto* r = control<QRadioButton>(w, tipo);
            // A real mouse click near the button's left edge, as a user clicks it.
            QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
            guarda();
        }
    });
    // One record per click.
    ASSERT_EQ(visti.size(), 2u);
    // The type already chosen leaves every field as typed.
    EXPECT_EQ(visti[0].riferimento, u"FATT 123"_s);
    EXPECT_EQ(visti[0].tipo, u"ACQUISTO"_s);
    EXPECT_EQ(visti[0].importo, u"100,00"_s);
    // Another type is a change: its standard settings come in.
    EXPECT_EQ(visti[1].riferimento, QString());
    // The change to counter-postings loads its standard settings, which leave these fields empty.
    EXPECT_EQ(visti[1].tipo, QString());
    EXPECT_EQ(visti[1].importo, QString());
}

// "Incolla" with blanks only on the clipboard put them into the reference in place of what
// was typed: blanks are no text, said so, and the reference stays.
TEST_F(FormRegMultiplaTest, Issue109_IncollaWithBlanksOnlyKeepsTheReference)
{
    // Spaces only, and spaces with tabs and line breaks.
    for (const QString& appunti : {u"   "_s, u" \t\r\n \r\n"_s}) {
        SCOPED_TRACE(appunti.toStdString());
        // The clipboard holds the blanks before the window opens.
        QApplication::clipboard()->setText(appunti);
        m_rec.clear();
        base::statoMessaggi().UltimoErrore.clear();  // the same error twice is shown once
        QString riferimento;
        // Reference typed, then "Incolla" pressed.
        finestraRegistrazioni([&](QWidget* w) {
            scrivi(control<QLineEdit>(w, "EditT2"), u"FATT 123"_s);
            control<QPushButton>(w, "Button_Inc")->click();
            riferimento = control<QLineEdit>(w, "EditT2")->text();
        });
        // The typed reference stays and the same message as an empty clipboard follows.
        EXPECT_EQ(riferimento, u"FATT 123"_s);
        EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Nessun testo negli appunti"_s});
    }
}

// "03/2025" typed as the summary's year read as 3202, and "Riepilogo" listed year 3202. A year
// that does not read is refused with its message, and neither "Riepilogo" nor OK acts on
// another year.
TEST_F(FormRegMultiplaTest, Issue107_AYearThatDoesNotReadIsRefusedAndListsNothing)
{
    // Text typed into the summary year and how the year is then used.
    struct Caso {
        QString digitato;
        const char* come;  ///< Enter in the box, or the button clicked with the focus left in it
    };
    // Enter in the box, "Riepilogo" (BitBtn4) or OK (BitBtn1), each with text that is not a year,
    // including the all-digit "20255".
    const std::vector<Caso> casi{{u"03/2025"_s, "enter"},
                                 {u"1x/05"_s, "BitBtn4"},
                                 {u"abc"_s, "BitBtn4"},
                                 {u"20255"_s, "BitBtn4"},
                                 {u"03/2025"_s, "BitBtn1"}};
    // A new window per case, so no case sees another's year.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.digitato.toStdString() + " " + c.come);
        cashbook::ui::TFormRegMultipla f;
        f.PreparaRegMultipla();
        f.show();
        QApplication::setActiveWindow(&f);
        // Message state cleared so each case's message is shown.
        m_rec.clear();
        base::statoMessaggi() = {};
        QStringList aperte;
        // Every 5 ms the timer closes any modal window other than this form and records its title;
        // an empty list proves no summary or other window opened, and the test never blocks on
        // one.
        QTimer chiudi;
        QObject::connect(&chiudi, &QTimer::timeout, [&] {
            if (QWidget* w = QApplication::activeModalWidget(); w && w != &f) {
                aperte << w->windowTitle();
                w->close();
            }
        });
        // Started before typing, since the window would open during the click or key below.
        chiudi.start(5);
        // The year box, with its whole text selected so typing replaces the year.
        auto* anno = control<QSpinBox>(&f, "SpinEdit1");
        anno->setFocus();
        anno->selectAll();
        QTest::keyClicks(anno, c.digitato);
        // Enter in the box, else the named button clicked with the focus still in the box.
        if (std::string_view(c.come) == "enter")
            QTest::keyClick(anno, Qt::Key_Return);
        else
            control<QPushButton>(&f, c.come)->click();
        // Stopped before the checks; nothing else is to be closed.
        chiudi.stop();
        // The message quotes the text exactly as typed.
        EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Numero \""_s + c.digitato + u"\" errato"_s});
        // A window that did open is named by its title on failure.
        EXPECT_TRUE(aperte.isEmpty()) << aperte.join(u'|').toStdString();
        // The box is back to 2024, the year it showed, both in value and in text.
        EXPECT_EQ(anno->value(), 2024);
        EXPECT_EQ(anno->text(), u"2024"_s);
        // Even OK leaves the window open on a refused year.
        EXPECT_TRUE(f.isVisible());
    }
}
