/*
 * Checks the two pages of the sheet's settings. The preferences page takes an OpzioniScheda
 * through mostra and gives it back through leggi, and it emits cambiate only when the user edits a
 * control. The totals page shows the totals texts and hides the earlier-period figures on a single
 * sheet. It also lists and selects codes, holds the prefix, enables its controls and shows the
 * position.
 */
#include "base/impostazioni.h"
#include "base/numeri.h"
#include "base/ultima.h"
#include "cashbook/cassa_fixture.h"
#include "cashbook/scheda.h"
#include "cashbook/ui/pagina_preferenze_scheda.h"
#include "cashbook/ui/pagina_totali_scheda.h"
#include "cashbook/vista_scheda.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using cashbook::OpzioniScheda;

namespace {

class PagineSchedaTest : public cassatest::CassaTest {};

// Finds the child of type T with that object name; when none exists a failure naming it is
// recorded and the null pointer is still returned.
template <class T>
T* figlio(QWidget& w, const char* nome)
{
    T* c = w.findChild<T*>(QString::fromLatin1(nome));
    EXPECT_NE(c, nullptr) << nome;
    return c;
}

}  // namespace

// The page shows the options it is given and reads back the same ones, the prefix (on the
// other page) left as it was; a tick says so, a number or the note does not.
TEST_F(PagineSchedaTest, PreferencesPageShowsAndReadsTheOptions)
{
    cashbook::ui::PaginaPreferenzeScheda pagina(nullptr);
    QSignalSpy cambiate(&pagina, &cashbook::ui::PaginaPreferenzeScheda::cambiate);
    OpzioniScheda o;
    o.descrizioneInAnnotazione = true;
    o.ColonnaNumProgrOk = true;
    o.aggiungiAppunti = true;
    o.numeroCopie = 3;
    o.registrazioniDaStampare = 2;
    o.note = u"Grazie"_s;
    // ColoriCodiciOk is a global setting, not a field of OpzioniScheda, yet the page is expected
    // to report it through coloriRighe.
    base::ultima().ColoriCodiciOk = true;
    pagina.mostra(o);
    // Filling the page from code must emit nothing; only the clicks further down count as changes.
    EXPECT_TRUE(cambiate.isEmpty());
    EXPECT_TRUE(figlio<QCheckBox>(pagina, "CheckBox7")->isChecked());
    // CheckBox4 is the control that leggi turns into bloccaModifica, left false in o.
    EXPECT_FALSE(figlio<QCheckBox>(pagina, "CheckBox4")->isChecked());
    EXPECT_TRUE(figlio<QCheckBox>(pagina, "CheckBox_rcol")->isChecked());
    EXPECT_EQ(figlio<QSpinBox>(pagina, "SpinEdit2")->value(), 3);

    OpzioniScheda letti;
    // The prefix belongs to the other page, so leggi must leave a value already there untouched.
    letti.prefisso = u"->"_s;
    pagina.leggi(letti);
    EXPECT_TRUE(letti.descrizioneInAnnotazione);
    EXPECT_TRUE(letti.ColonnaNumProgrOk);
    EXPECT_TRUE(letti.aggiungiAppunti);
    EXPECT_FALSE(letti.bloccaModifica);
    EXPECT_EQ(letti.numeroCopie, 3);
    EXPECT_EQ(letti.registrazioniDaStampare, 2);
    EXPECT_EQ(letti.note, u"Grazie"_s);
    EXPECT_EQ(letti.prefisso, u"->"_s);
    EXPECT_TRUE(pagina.coloriRighe());

    figlio<QCheckBox>(pagina, "CheckBox4")->click();
    figlio<QSpinBox>(pagina, "SpinEdit1")->setValue(4);
    // The click sends true and the spin box sends false: a tick says so, a number does not.
    ASSERT_EQ(cambiate.size(), 2);
    EXPECT_TRUE(cambiate[0][0].toBool());
    EXPECT_FALSE(cambiate[1][0].toBool());
    pagina.leggi(letti);
    EXPECT_TRUE(letti.bloccaModifica);
    EXPECT_EQ(letti.righeVuoteIniziali, 4);
}

TEST_F(PagineSchedaTest, TotalsPageShowsTheFiguresAndOnlyTheMonthOnASingleSheet)
{
    cashbook::ui::PaginaTotaliScheda pagina(nullptr);
    cashbook::TotaliScheda t;
    t.entrateMese = 100;
    t.uscitePrecedenti = 5;
    // Both passes show the same totals; the labels with names ending in 00 and 22 take the first
    // and the ninth of testiTotaliScheda's texts.
    for (bool unica : {false, true}) {
        SCOPED_TRACE(unica);
        pagina.mostraTotali(t, unica);
        EXPECT_EQ(figlio<QLabel>(pagina, "LabelTotale00")->text(),
                  cashbook::testiTotaliScheda(t)[0]);
        EXPECT_EQ(figlio<QLabel>(pagina, "LabelTotale22")->text(),
                  cashbook::testiTotaliScheda(t)[8]);
        EXPECT_EQ(figlio<QLabel>(pagina, "LabelTotale12")->isHidden(), unica);
        EXPECT_EQ(figlio<QLabel>(pagina, "LabelTitoloTotale1")->isHidden(), unica);
        EXPECT_FALSE(figlio<QLabel>(pagina, "LabelTotale00")->isHidden());
    }

    // With true, "Vendite" is selected in ComboBox2 while ComboBox1 keeps index -1, and
    // testoCodici returns that selection.
    pagina.mostraCodici({{u"Incassi"_s, u"Vendite"_s}, {u"Affitto"_s}});
    pagina.selezionaCodice(u"Vendite"_s, true);
    EXPECT_EQ(figlio<QComboBox>(pagina, "ComboBox2")->currentText(), u"Vendite"_s);
    EXPECT_EQ(figlio<QComboBox>(pagina, "ComboBox1")->currentIndex(), -1);
    EXPECT_EQ(pagina.testoCodici(), u"Vendite"_s);

    QSignalSpy prefisso(&pagina, &cashbook::ui::PaginaTotaliScheda::prefissoCambiato);
    // Setting the prefix from code emits no prefissoCambiato.
    pagina.impostaPrefisso(u"<S>"_s);
    EXPECT_TRUE(prefisso.isEmpty());
    EXPECT_EQ(pagina.prefisso(), u"<S>"_s);
    // With both flags false the code list and the insert-prefix button are disabled; with both
    // true the delete-prefix button is enabled.
    pagina.abilita(false, false);
    EXPECT_FALSE(figlio<QComboBox>(pagina, "ComboBox2")->isEnabled());
    EXPECT_FALSE(figlio<QToolButton>(pagina, "SpeedButton_InsPref")->isEnabled());
    pagina.abilita(true, true);
    EXPECT_TRUE(figlio<QToolButton>(pagina, "SpeedButton_DelPref")->isEnabled());
    // The position is written as current/total, so 3 and 151 give "3/151".
    pagina.mostraPosizione(3, 151);
    EXPECT_EQ(figlio<QLabel>(pagina, "LabelPosizione")->text(), u"3/151"_s);
}
