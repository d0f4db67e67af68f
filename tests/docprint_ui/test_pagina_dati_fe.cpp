/*
 * Exercises the electronic invoice data window (TFormDocXml) and its page PaginaDatiFE by building
 * a ContestoCreazioneFE with fixed totals, constructing the window, finding child widgets by
 * object name, changing them and checking visibility, heights, captions and the data they write
 * back. Before each test the fixture resets global state, routes presenter output to a recording
 * presenter, puts the system data folder in a temporary directory and loads the default "ultima"
 * values; teardown undoes the presenter link and resets again. Stored data go out through
 * conclusione() into testata().sFattutaPa and come back through CaricaDatiFatturaElettronica or
 * PaginaDatiFE::leggi, and the saved window options come back through base::LeggiUltima.
 */
#include "base/cartelle.h"
#include "base/presenter.h"
#include "base/ultima.h"
#include "docprint/blocchi_dati_fe.h"
#include "docprint/codici_fe.h"
#include "docprint/dati_fattura_xml.h"
#include "docprint/ui/form_doc_xml.h"
#include "docprint/ui/pagina_dati_fe.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace docprint;
using namespace docprint::ui;
using B = BloccoDatiFE;

namespace {

// Shared setup plus helpers that look up widgets by object name, so each test can drive the window
// the way a user would.
class PaginaDatiFeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Checked first because cartella() builds its folder path from m_dir.
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        base::setPresenter(&m_rec);
        cartella();
    }
    // The presenter pointer refers to m_rec, which is destroyed with the fixture, so it is cleared
    // before anything else can reach it.
    void TearDown() override
    {
        base::setPresenter(nullptr);
        platform::resetAllState();
    }
    void cartella()
    {
        // Tests that call platform::resetAllState partway through call cartella() again to restore
        // this folder and the defaults.
        base::cartelle().CartellaDatiSys = m_dir.path() + u"/Sys/"_s;
        QDir().mkpath(base::cartelle().CartellaDatiSys);
        base::ImpostaDefaultUltima();
    }

    // The totals are consistent: 40 taxable at 22% gives 8.8 VAT, so 48.8 in all. sFattutaPa is
    // composed from d only when d is given; otherwise it keeps its default value.
    ContestoCreazioneFE contesto(const DatiCreazioneFE* d = nullptr)
    {
        ContestoCreazioneFE c;
        c.testata.TOTALI_IMP = {40, 0, 0, 0};
        c.testata.ALQ_IVA = {22, 0, 0, 0};
        c.testata.TOT_FATTURA = 48.8;
        c.opzioni.totaleConIva = 48.8;
        c.opzioni.periodo = 1;
        if (d)
            c.testata.sFattutaPa = ComponiDatiFatturaElettronica(*d, 1);
        c.descrizione = u"Fattura 7 di Cliente S.p.A."_s;
        // The XML folder and the error file both sit inside m_dir, so every test writes only under
        // its own temporary directory.
        c.cartellaXml = m_dir.path() + u"/Xml/"_s;
        c.fileErrori = m_dir.filePath(u"ErroriXml.dat"_s);
        return c;
    }

    template <class T>
    static T* trova(const QWidget& f, const QString& nome)
    {
        // A missing widget records a non-fatal failure that names it and returns nullptr; only the
        // CUP/CIG test stops on that case before using the pointer.
        T* w = f.findChild<T*>(nome);
        EXPECT_NE(w, nullptr) << nome.toStdString();
        return w;
    }
    // A block's tick box takes its object name from the spunta field of the block's row, read as
    // UTF-16.
    static QString nomeSpunta(B b) { return QString::fromUtf16(RigaBlocco(b).spunta); }
    static QFrame* pannello(const QWidget& f, B b)
    {
        // A panel is named "Panel_" followed by its tick box name (for example
        // "Panel_CheckBox_212"). Documento is the one exception here and uses the fixed name
        // "Panel_Documento".
        return trova<QFrame>(
            f, b == B::Documento ? u"Panel_Documento"_s : u"Panel_"_s + nomeSpunta(b));
    }

    // Holds the Sys folder, the Xml folder and the error file; QTemporaryDir deletes it when the
    // fixture is destroyed.
    QTemporaryDir m_dir;
    base::RecordingPresenter m_rec;
};

}  // namespace

TEST_F(PaginaDatiFeTest, SimplifiedInvoiceHidesItsBlocksAndUnticksTheirBoxes)
{
    DatiCreazioneFE d;
    // Uses pointers to members to tick ten flags, so they end up in the composed sFattutaPa before
    // the window reads them.
    for (bool DatiCreazioneFE::*m :
         {&DatiCreazioneFE::CheckBox_212, &DatiCreazioneFE::CheckBox_216,
          &DatiCreazioneFE::CheckBox_218, &DatiCreazioneFE::CheckBox_219,
          &DatiCreazioneFE::CheckBox_2110, &DatiCreazioneFE::CheckBox_2111,
          &DatiCreazioneFE::CheckBox_24, &DatiCreazioneFE::CheckBox_151,
          &DatiCreazioneFE::CheckBox_25, &DatiCreazioneFE::CheckBox_Art73})
        d.*m = true;
    ContestoCreazioneFE c = contesto(&d);
    // The credit note flag changes the document type caption checked below.
    c.testata.FE_SemplificataOk = true;
    c.testata.NotaCreditoOk = true;
    TFormDocXml f(c);

    // A block that a simplified invoice does not allow must arrive unticked, and if it is external
    // its panel must also be hidden. Every allowed block keeps its panel visible.
    for (const RigaBloccoFE& r : TabellaBlocchiFE()) {
        SCOPED_TRACE(nomeSpunta(r.blocco).toStdString());
        auto* spunta = trova<QCheckBox>(f, nomeSpunta(r.blocco));
        if (!r.semplificata) {
            EXPECT_FALSE(spunta->isChecked());
            if (BloccoEsternoFE(r.blocco)) {
                EXPECT_FALSE(pannello(f, r.blocco)->isVisibleTo(&f));
            }
        } else {
            EXPECT_TRUE(pannello(f, r.blocco)->isVisibleTo(&f));
        }
    }
    // CheckBox_25 belongs to an allowed block, so it keeps the tick it was stored with.
    EXPECT_TRUE(trova<QCheckBox>(f, u"CheckBox_25"_s)->isChecked());
    // These single fields are hidden in simplified mode even when their panels stay visible.
    for (const QString& nome : {u"Ed_TitOnor6"_s, u"Ed_NumEori6"_s, u"CheckBox_Art73"_s,
                                u"Ed_21162"_s, u"Ed_Rif_126"_s, u"StringGrid_Causale"_s}) {
        SCOPED_TRACE(nome.toStdString());
        EXPECT_FALSE(trova<QWidget>(f, nome)->isVisibleTo(&f));
    }
    auto* tipo = trova<QComboBox>(f, u"Cb_TipDoc4"_s);
    // In simplified mode the type list offers exactly the simplified document types.
    EXPECT_EQ(tipo->count(), TipiDocumentoSemplificati().size());
    EXPECT_EQ(trova<QLabel>(f, u"Label_TipDoc4"_s)->text(), u"Nota Credito Semplificata"_s);

    // conclusione() writes the window back into the header, so reading it again shows what was
    // stored: the unticked blocks are stored unticked.
    f.conclusione();
    DatiCreazioneFE letti;
    (void)CaricaDatiFatturaElettronica(f.testata().sFattutaPa, letti);
    EXPECT_FALSE(letti.CheckBox_212 || letti.CheckBox_218 || letti.CheckBox_219 ||
                 letti.CheckBox_2110 || letti.CheckBox_24 || letti.CheckBox_151 ||
                 letti.CheckBox_Art73);
    EXPECT_TRUE(letti.CheckBox_25);
}

TEST_F(PaginaDatiFeTest, WithholdingAndPensionFieldsFollowTheDocumentTotals)
{
    struct Caso {
        double ritenuta, contributi;
        bool semplificata;
        bool campiRitenuta, campiCassa;
    };
    // Any nonzero withholding, including -20, shows the withholding fields, and any nonzero
    // contribution shows the fund fields. The last case shows that a simplified invoice hides both
    // even when the totals are nonzero.
    const std::vector<Caso> casi{{0, 0, false, false, false},
                                 {20, 0, false, true, false},
                                 {0, 8, false, false, true},
                                 {-20, 8, false, true, true},
                                 {20, 8, true, false, false}};
    for (const Caso& k : casi) {
        SCOPED_TRACE(::testing::Message() << k.ritenuta << " " << k.contributi);
        ContestoCreazioneFE c = contesto();
        c.testata.TotaleRitAcc = k.ritenuta;
        c.testata.TotaleContrb = k.contributi;
        c.testata.FE_SemplificataOk = k.semplificata;
        TFormDocXml f(c);
        for (const QString& n : {u"Cb_TipRit4"_s, u"Cb_CasPag4"_s})
            EXPECT_EQ(trova<QWidget>(f, n)->isVisibleTo(&f), k.campiRitenuta);
        for (const QString& n : {u"Cb_TpCas4"_s, u"Cb_EsCas4"_s, u"Ed_RifAmm4"_s})
            EXPECT_EQ(trova<QWidget>(f, n)->isVisibleTo(&f), k.campiCassa);
        // The withholding panel stays visible as long as either group has a field to show.
        EXPECT_EQ(trova<QWidget>(f, u"Panel_Ritenuta"_s)->isVisibleTo(&f),
                  k.campiRitenuta || k.campiCassa);
    }
}

TEST_F(PaginaDatiFeTest, EnasarcoHeldBackShowsThePaymentReasonWithoutAWithholding)
{
    struct Caso {
        int tipoContributo;
        float percentuale;
        bool causale;
    };
    // Enasarco held back goes to RT04, whose CausalePagamento is Cb_CasPag4.
    const std::vector<Caso> casi{{3, -8.5f, true}, {3, 8.5f, false}, {1, -4, false}};
    for (const Caso& k : casi) {
        SCOPED_TRACE(::testing::Message() << k.tipoContributo << " " << k.percentuale);
        ContestoCreazioneFE c = contesto();
        // A nonzero contribution total keeps the fund fields visible in every case, while the zero
        // withholding keeps Cb_TipRit4 hidden.
        c.testata.TotaleContrb = 85;
        c.testata.TpContributi_123 = std::uint8_t(k.tipoContributo);
        c.testata.PercContrb3 = k.percentuale;
        TFormDocXml f(c);
        EXPECT_EQ(trova<QWidget>(f, u"Cb_CasPag4"_s)->isVisibleTo(&f), k.causale);
        EXPECT_FALSE(trova<QWidget>(f, u"Cb_TipRit4"_s)->isVisibleTo(&f));
        EXPECT_TRUE(trova<QWidget>(f, u"Cb_TpCas4"_s)->isVisibleTo(&f));
    }
}

TEST_F(PaginaDatiFeTest, PanelHeightsFollowTheTicks)
{
    TFormDocXml f(contesto());
    auto* pagina = trova<PaginaDatiFE>(f, u"TabSheet_Dati"_s);
    const double k = pagina->fattore();
    // Scales a height given at factor 1 and rounds it to the nearest integer. nearbyint uses the
    // current rounding mode, which by default rounds halves to even, so factor 1.5 turns 131
    // (196.5) into 196.
    auto h = [k](int px) { return int(std::nearbyint(k * px)); };
    struct Caso {
        QString spunta;  // ticked or unticked by a click
        B blocco;
        int altezza;  // at size factor 1, rounded after scaling
        int extra;    // pixels outside the scaling
    };
    // Each step clicks one tick box; the steps build on each other.
    const std::vector<Caso> passi{
        {u"CheckBox_212"_s, B::Ordini, 131, 0},
        {u"CheckBox_212"_s, B::Ordini, 22, 0},
        {u"CheckBox_217"_s, B::Sal, 131, 0},
        {u"CheckBox_24"_s, B::Pagamenti, 182, 0},
        {u"CheckBox_2111"_s, B::ReverseCharge, 77, 0},
        {u"CheckBox_Dett"_s, B::Dettaglio, 68, 0},
        {u"CheckBox_151"_s, B::Intermediario, 136, 0},
        {u"CheckBox_143_StabOrg"_s, B::StabileOrganizzazione, 78, 0},
        {u"CheckBox_144_RapprIt"_s, B::RappresentanteFiscale, 136, 0},
        {u"CheckBox_Parm"_s, B::Parametri, 114, 0},
        {u"CheckBox_25"_s, B::Allegati, 131, 0},
    };
    // The inner container must always be exactly 36 plus the maximum heights of the external
    // panels that are visible; somma() recomputes that after every step.
    auto* interno = trova<QWidget>(f, u"Panel_Dati"_s);
    auto somma = [&] {
        int s = 36;
        for (const RigaBloccoFE& r : TabellaBlocchiFE()) {
            if (BloccoEsternoFE(r.blocco) && pannello(f, r.blocco)->isVisibleTo(&f))
                s += pannello(f, r.blocco)->maximumHeight();
        }
        return s;
    };
    // Dettaglio starts ticked, so it is unticked here to make the CheckBox_Dett step below tick it
    // and expect the open height 68.
    trova<QCheckBox>(f, u"CheckBox_Dett"_s)->setChecked(false);
    for (const Caso& p : passi) {
        SCOPED_TRACE(p.spunta.toStdString());
        // click() toggles the box and also emits clicked, which setChecked does not, so every step
        // goes through the user's path. The second CheckBox_212 step closes Ordini back to 22.
        trova<QCheckBox>(f, p.spunta)->click();
        EXPECT_EQ(pannello(f, p.blocco)->maximumHeight(), h(p.altezza) + p.extra);
        EXPECT_EQ(interno->maximumHeight(), somma());
    }
    // Transport holds return and carrier: the three heights + 9, or its own + 3.
    auto* trasporto = pannello(f, B::Trasporto);
    EXPECT_EQ(trasporto->maximumHeight(), h(22) + 3);
    // Ticking the inner box alone leaves the height unchanged while the outer CheckBox_219 is
    // still unticked.
    trova<QCheckBox>(f, u"CheckBox_21912"_s)->setChecked(true);
    EXPECT_EQ(trasporto->maximumHeight(), h(22) + 3);
    trova<QCheckBox>(f, u"CheckBox_219"_s)->click();
    // Once open, the height is the three scaled parts plus 9; the return field shows and the
    // carrier VAT field stays hidden.
    EXPECT_EQ(trasporto->maximumHeight(), h(136) + h(105) + h(22) + 9);
    EXPECT_TRUE(trova<QWidget>(f, u"Ed_219121"_s)->isVisibleTo(&f));
    EXPECT_FALSE(trova<QWidget>(f, u"Ed_PivaV"_s)->isVisibleTo(&f));
    EXPECT_EQ(interno->maximumHeight(), somma());
    // Unticking "Altri ..." closes " Documento ".
    auto* altri = trova<QCheckBox>(f, u"CheckBox_AltriDoc"_s);
    altri->setChecked(false);
    // Closed, " Documento " shrinks to 57 scaled and hides the currency and stamp fields;
    // reopening restores 164.
    EXPECT_EQ(pannello(f, B::Documento)->maximumHeight(), h(57));
    EXPECT_FALSE(trova<QWidget>(f, u"Cbt_Divisa4"_s)->isVisibleTo(&f));
    EXPECT_FALSE(trova<QWidget>(f, u"CheckBox_BolVirt"_s)->isVisibleTo(&f));
    altri->setChecked(true);
    EXPECT_EQ(pannello(f, B::Documento)->maximumHeight(), h(164));
    EXPECT_TRUE(trova<QWidget>(f, u"Cbt_Divisa4"_s)->isVisibleTo(&f));
    EXPECT_TRUE(trova<QComboBox>(f, u"Cb_TipDoc4"_s)
                    ->toolTip()
                    .startsWith(u"Tipologia del documento oggetto della trasmissione"_s));
}

TEST_F(PaginaDatiFeTest, RecipientKindSetsTheCodeCaptionHintsAndPecField)
{
    TFormDocXml f(contesto());
    auto* codice = trova<QLineEdit>(f, u"Ed_CodUf1"_s);
    auto* pec = trova<QLineEdit>(f, u"Ed_PecCl1"_s);
    auto* pulsante = trova<QPushButton>(f, u"Button_CodSdI"_s);
    // Finds the caption through the QFormLayout that holds the code field, since the caption
    // changes with the recipient kind.
    auto etichetta = [&] {
        return qobject_cast<QLabel*>(qobject_cast<QFormLayout*>(codice->parentWidget()->layout())
                                         ->labelForField(codice))
            ->text();
    };
    // A public administration recipient gets an office code, with no PEC field and no fill button.
    trova<QRadioButton>(f, u"RadioButton_UPA6"_s)->setChecked(true);
    EXPECT_EQ(etichetta(), u"Codice Ufficio"_s);
    EXPECT_EQ(
        codice->toolTip(),
        u"Codice dell'ufficio dell’amministrazione dello stato destinatario della fattura, definito dall'amministrazione di appartenenza come riportato nella rubrica \"Indice PA\"."_s);
    EXPECT_FALSE(pec->isVisibleTo(&f));
    EXPECT_FALSE(pulsante->isVisibleTo(&f));

    // A private recipient gets an SdI code, together with the PEC field and the fill button.
    trova<QRadioButton>(f, u"RadioButton_Prv6"_s)->setChecked(true);
    EXPECT_EQ(etichetta(), u"Codice SdI"_s);
    EXPECT_EQ(
        codice->toolTip(),
        u"Codice Destinatario della fattura assegnato dal SdI o 0000000 se non ha un codice assegnato e si vuole utilizzare l'indirizzo pec del destinatario"_s);
    EXPECT_TRUE(pec->isVisibleTo(&f));
    EXPECT_TRUE(pulsante->isVisibleTo(&f));
    EXPECT_EQ(
        pulsante->toolTip(),
        u"Inserisce \"0000000\" per chi non ha il codice oppure, il codice \"XXXXXXX\" per i clienti esteri"_s);
    // With country "IT" the button fills "0000000"; with any other country, such as "FR", it fills
    // "XXXXXXX".
    trova<QLineEdit>(f, u"Ed_IT6"_s)->setText(u"IT"_s);
    pulsante->click();
    EXPECT_EQ(codice->text(), u"0000000"_s);
    trova<QLineEdit>(f, u"Ed_IT6"_s)->setText(u"FR"_s);
    pulsante->click();
    EXPECT_EQ(codice->text(), u"XXXXXXX"_s);
}

TEST_F(PaginaDatiFeTest, VirtualStampFieldsFollowThePeriodCode)
{
    struct Caso {
        int periodo;
        bool bollo;
        bool numero, importo, causale, griglia;
    };
    // With period code 0 the reason field always shows and the number and amount show only with
    // the stamp ticked. With codes 1 and 2 the grid replaces the reason, the amount follows the
    // stamp and the number stays hidden.
    const std::vector<Caso> casi{{0, false, false, false, true, false},
                                 {0, true, true, true, true, false},
                                 {1, false, false, false, false, true},
                                 {1, true, false, true, false, true},
                                 {2, true, false, true, false, true}};
    for (const Caso& k : casi) {
        SCOPED_TRACE(::testing::Message() << k.periodo << " " << k.bollo);
        // Each case starts clean and sets the stored AltriDoc option to false, so the box's
        // starting tick depends only on the stamp.
        platform::resetAllState();
        cartella();
        opzioniFinestraFE().CheckBox_AltriDoc = false;
        DatiCreazioneFE d;
        d.CheckBox_BolVirt = k.bollo;
        d.Ed_21162 = u"2,00"_s;
        ContestoCreazioneFE c = contesto(&d);
        c.opzioni.periodo = k.periodo;
        TFormDocXml f(c);
        // A ticked stamp duty opens " Documento " at preparation.
        auto* altri = trova<QCheckBox>(f, u"CheckBox_AltriDoc"_s);
        EXPECT_EQ(altri->isChecked(), k.bollo);
        // Opened by hand so the visibility of the stamp fields can be checked in every case.
        altri->setChecked(true);
        EXPECT_EQ(trova<QWidget>(f, u"Ed_21161"_s)->isVisibleTo(&f), k.numero);
        EXPECT_EQ(trova<QWidget>(f, u"Ed_21162"_s)->isVisibleTo(&f), k.importo);
        EXPECT_EQ(trova<QWidget>(f, u"Ed_Causale"_s)->isVisibleTo(&f), k.causale);
        EXPECT_EQ(trova<QWidget>(f, u"StringGrid_Causale"_s)->isVisibleTo(&f), k.griglia);
    }
}

TEST_F(PaginaDatiFeTest, IntermediaryAndNaturalPersonBoxesSetTheirFields)
{
    TFormDocXml f(contesto());
    // A natural-person seller's choice shows the self-invoice box until an intermediary is ticked.
    trova<QRadioButton>(f, u"RadioGroup_16_1"_s)->setChecked(true);
    EXPECT_TRUE(trova<QWidget>(f, u"CheckBox_Autofat"_s)->isVisibleTo(&f));
    // Ticking the intermediary forces item 2, disables the group, hides the self-invoice box and
    // shows the company name in place of the personal names.
    trova<QCheckBox>(f, u"CheckBox_151"_s)->setChecked(true);
    EXPECT_TRUE(trova<QRadioButton>(f, u"RadioGroup_16_2"_s)->isChecked());
    EXPECT_FALSE(trova<QWidget>(f, u"RadioGroup_16"_s)->isEnabled());
    EXPECT_FALSE(trova<QWidget>(f, u"CheckBox_Autofat"_s)->isVisibleTo(&f));
    EXPECT_TRUE(trova<QWidget>(f, u"Ed_15131_Den"_s)->isVisibleTo(&f));
    EXPECT_FALSE(trova<QWidget>(f, u"Ed_15132_Nome"_s)->isVisibleTo(&f));
    // The natural person box swaps the company name for first name and surname.
    trova<QCheckBox>(f, u"CheckBox_15Fis"_s)->setChecked(true);
    EXPECT_FALSE(trova<QWidget>(f, u"Ed_15131_Den"_s)->isVisibleTo(&f));
    EXPECT_TRUE(trova<QWidget>(f, u"Ed_15132_Nome"_s)->isVisibleTo(&f));
    EXPECT_TRUE(trova<QWidget>(f, u"Ed_15133_Cogn"_s)->isVisibleTo(&f));

    trova<QLineEdit>(f, u"Ed_15133_Cogn"_s)->setText(u"Verdi"_s);
    f.conclusione();
    DatiCreazioneFE letti;
    (void)CaricaDatiFatturaElettronica(f.testata().sFattutaPa, letti);
    EXPECT_TRUE(letti.CheckBox_151);
    EXPECT_TRUE(letti.CheckBox_15Fis);
    // The forced choice is stored as 2, matching the RadioGroup_16_2 button.
    EXPECT_EQ(letti.RadioGroup_16, 2);
    EXPECT_EQ(letti.Ed_15133_Cogn, u"Verdi"_s);
}

TEST_F(PaginaDatiFeTest, OptionsAreSavedWhenTheWindowsDataAreStoredEvenWhenProtected)
{
    ContestoCreazioneFE c = contesto();
    // Protected window: the invoice data are not written back, but the window options must still
    // reach the "ultima" file.
    c.opzioni.modificabile = false;
    {
        TFormDocXml f(c);
        // The first window must show the default ticks before they are changed.
        EXPECT_TRUE(trova<QCheckBox>(f, u"CheckBox1_Parm"_s)->isChecked());
        trova<QCheckBox>(f, u"CheckBox_AltriDoc"_s)->setChecked(false);
        trova<QCheckBox>(f, u"CheckBox1_Parm"_s)->setChecked(false);
        trova<QCheckBox>(f, u"CheckBox_VisPec"_s)->setChecked(true);
        trova<QRadioButton>(f, u"RadioGroup_Link_2"_s)->setChecked(true);
        trova<QRadioButton>(f, u"RadioGroup_Enasarco_1"_s)->setChecked(true);
        trova<QRadioButton>(f, u"RadioGroup_pec_3"_s)->setChecked(true);
        f.conclusione();
        EXPECT_TRUE(f.testata().sFattutaPa.isEmpty());  // protected: the data stay
    }
    // The inner block has already destroyed f, so the saved file can now be read.
    QStringList righe;
    ASSERT_TRUE(platform::readTextLines(base::PercorsoUltima(), righe).ok);
    // The file must reach at least 616 lines, so the check on index 483 is never out of range.
    ASSERT_GE(righe.size(), 616);
    EXPECT_EQ(righe.at(483), u"5"_s);  // line 484: item 2 + 3

    // A full reset followed by LeggiUltima proves the options come from the file, not from memory;
    // cartella() loads the defaults first and LeggiUltima overrides them.
    platform::resetAllState();
    cartella();
    base::LeggiUltima();
    TFormDocXml g(contesto());
    EXPECT_FALSE(trova<QCheckBox>(g, u"CheckBox_AltriDoc"_s)->isChecked());
    EXPECT_FALSE(trova<QCheckBox>(g, u"CheckBox1_Parm"_s)->isChecked());
    EXPECT_TRUE(trova<QCheckBox>(g, u"CheckBox_VisPec"_s)->isChecked());
    EXPECT_TRUE(trova<QRadioButton>(g, u"RadioGroup_Link_2"_s)->isChecked());
    EXPECT_TRUE(trova<QRadioButton>(g, u"RadioGroup_Enasarco_1"_s)->isChecked());
    // The button display choice starts at "Automatica" with every run.
    EXPECT_TRUE(trova<QRadioButton>(g, u"RadioGroup_pec_0"_s)->isChecked());
}

TEST_F(PaginaDatiFeTest, Issue68_ACupOrCigCodeShowsWholeInEveryReferenceGrid)
{
    TFormDocXml f(contesto());
    // Shown first, so the font change reaches widgets that already have their layout.
    f.show();
    // The window's fonts grow after the grids are built, as on a large screen.
    QFont grande = f.font();
    grande.setPointSizeF(grande.pointSizeF() * 1.5);
    f.setFont(grande);
    // Each reference grid is checked the same way; ASSERT_TRUE ends the whole test if one is
    // missing, because the loop uses t directly.
    for (const QString& nome : {u"StringGrid_212"_s, u"StringGrid_213"_s, u"StringGrid_214"_s,
                                u"StringGrid_215"_s, u"StringGrid_216"_s}) {
        SCOPED_TRACE(nome.toStdString());
        auto* t = trova<QTableWidget>(f, nome);
        ASSERT_TRUE(t);
        const QString codice = u"J11B22000010001"_s;
        for (int c = 5; c <= 6; ++c) {
            // Confirms that columns 5 and 6 are the CUP and CIG columns before filling them with a
            // 15-character code.
            EXPECT_TRUE(t->horizontalHeaderItem(c)->text().endsWith(c == 5 ? u"CUP"_s : u"CIG"_s));
            t->setItem(0, c, new QTableWidgetItem(codice));
        }
        // Lets the pending layout and resize events run before the widths are measured.
        QApplication::processEvents();
        for (int c = 5; c <= 6; ++c)
            EXPECT_GT(t->columnWidth(c), t->fontMetrics().horizontalAdvance(codice) + 4);
    }
}

// Stored data show as they were stored: the window empties nothing while it fills itself. A
// choice of the list's mode by the user then empties the bank of the rows that follow it.
TEST_F(PaginaDatiFeTest, Issue107_TheListsModeEmptiesBanksWhenTheUserChangesItNotWhenShown)
{
    DatiCreazioneFE d;
    d.CheckBox_24 = true;
    d.Cb_CondPag6 = 0;  // MP01
    // Grid rows here start at 1 and appear in the table one row lower: data row 1 is table row 0,
    // as the reads of cells (1, colIban) and (2, colIban) below show.
    GrigliaFE& g = d.griglia(GrigliaDatiFE::Pagamenti);
    const QStringList banca = {u"BancaX"_s, u"IT60X0542811101000000123456"_s, u"05428"_s,
                               u"11101"_s, u"BPMOIT22XXX"_s};
    for (int r : {1, 2}) {
        g.impostaCella(r, colImporto, u"24,40"_s);
        for (int c = colBanca; c <= colBic; ++c)
            g.impostaCella(r, c, banca.at(c - colBanca));
    }
    // Only row 2 gets a mode of its own; row 1 follows the mode chosen in the list.
    g.impostaCella(2, colModalita, u"MP05"_s);
    // The page is built alone with a default document, so mostra() and leggi() are tested without
    // the whole window.
    PaginaDatiFE p{DocumentoPaginaDatiFE{}};
    p.mostra(d);
    auto* t = trova<QTableWidget>(p, u"StringGrid_242"_s);
    auto bancaRiga = [t](int r) {
        QStringList celle;
        for (int c = colBanca; c <= colBic; ++c)
            celle << (t->item(r, c) ? t->item(r, c)->text() : QString());
        return celle;
    };
    // Filling the page changes nothing, so both rows show the bank exactly as stored.
    EXPECT_EQ(bancaRiga(0), banca);
    EXPECT_EQ(bancaRiga(1), banca);
    auto* lista = trova<QComboBox>(p, u"Cb_CondPag6"_s);
    // Choosing the cheque mode by hand empties the bank cells only in the row that follows the
    // list.
    lista->setCurrentIndex(lista->findText(u"MP02   assegno"_s));
    EXPECT_EQ(bancaRiga(0), QStringList(5, QString()));
    EXPECT_EQ(bancaRiga(1), banca);  // a transfer of its own
    DatiCreazioneFE letti;
    p.leggi(letti);
    // The cheque entry is stored as list index 1, and the emptied bank is stored as an empty IBAN
    // for data row 1.
    EXPECT_EQ(letti.Cb_CondPag6, 1);
    EXPECT_TRUE(letti.griglia(GrigliaDatiFE::Pagamenti).cella(1, colIban).isEmpty());
    EXPECT_EQ(letti.griglia(GrigliaDatiFE::Pagamenti).cella(2, colIban), banca.at(1));
}

// "riporta su tutte le righe" gives the rows with an amount the list's mode; a row left without
// a mode has the list's too, so under a transfer it keeps its bank.
TEST_F(PaginaDatiFeTest, Issue107_CopyingTheModeLeavesTheBankOfARowThatTakesTheListsTransfer)
{
    DatiCreazioneFE d;
    d.CheckBox_24 = true;
    d.Cb_CondPag6 = 4;  // MP05
    GrigliaFE& g = d.griglia(GrigliaDatiFE::Pagamenti);
    // Only row 1 has an amount; both rows have an IBAN.
    g.impostaCella(1, colImporto, u"48,80"_s);
    for (int r : {1, 2})
        g.impostaCella(r, colIban, u"IT60X0542811101000000123456"_s);
    PaginaDatiFE p{DocumentoPaginaDatiFE{}};
    p.mostra(d);
    auto* t = trova<QTableWidget>(p, u"StringGrid_242"_s);
    auto cella = [t](int r, int c) { return t->item(r, c) ? t->item(r, c)->text() : QString(); };
    // The copy button writes MP05 only into the row that has an amount, so table row 1 keeps no
    // mode. Both rows keep their IBAN, because each one is under a transfer mode, either its own
    // or the list's.
    trova<QPushButton>(p, u"Button_RipPag"_s)->click();
    EXPECT_EQ(cella(0, colModalita), u"MP05"_s);
    EXPECT_TRUE(cella(1, colModalita).isEmpty());
    EXPECT_EQ(cella(0, colIban), u"IT60X0542811101000000123456"_s);
    EXPECT_EQ(cella(1, colIban), u"IT60X0542811101000000123456"_s);
}
