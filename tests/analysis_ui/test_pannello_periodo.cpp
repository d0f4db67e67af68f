/*
 * Tests the period-and-accounts panel that the balance and search dialogs share. It checks that
 * the panel heads each dialog's Tab order, and that the panel reads dates, main account, the other
 * and all ticks and the tick list back into a PeriodoConti. It also checks how the whole-year
 * choice shapes the remembered period, and the helpers that turn ticks into S/N strings and dates
 * into day numbers.
 */
#include "analysis/analisi_fixture.h"
#include "analysis/periodo_conti.h"
#include "analysis/ui/form_pbilanc.h"
#include "analysis/ui/form_pricerc.h"
#include "analysis/ui/pannello_periodo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

class PannelloPeriodoTest : public analisitest::AnalisiTest {};

/// The named controls reached with Tab, in order (Qt's own inner parts left out).
QStringList ordineTab(QWidget& finestra)
{
    QStringList nomi;
    QWidget* w = finestra.nextInFocusChain();
    while (w != &finestra) {
        if ((w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty() &&
            !w->objectName().startsWith(u"qt_"_s))
            nomi << w->objectName();
        w = w->nextInFocusChain();
    }
    return nomi;
}

TEST_F(PannelloPeriodoTest, ThePanelComesFirstInTheTabOrderOfBothWindows)
{
    struct Caso {
        const char* nome;
        std::function<std::unique_ptr<QDialog>()> crea;
        QString altri;
        QString tutti;
        QString dopo;  ///< the first control after the panel
    };
    const std::vector<Caso> casi{
        {"Bilancio", [] { return std::make_unique<analysis::ui::TFormpBilanc>(); },
         u"CheckBox9_Altri"_s, u"CheckBox10_Tutti"_s, u"CheckBox7c"_s},
        {"Ricerca", [] { return std::make_unique<analysis::ui::TFormpRicerc>(); }, u"CheckBox9"_s,
         u"CheckBox10"_s, u"CheckBox1"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const std::unique_ptr<QDialog> f = c.crea();
        const QStringList attesi{u"ComboBox1"_s,
                                 u"RadioButton_anno"_s,
                                 u"SpinEdit_anno"_s,
                                 u"RadioButton_dal"_s,
                                 u"DateTimePicker_dal"_s,
                                 u"DateTimePicker_al"_s,
                                 u"ComboBox_Per"_s,
                                 c.altri,
                                 c.tutti,
                                 u"CheckListBox1"_s,
                                 u"Button_Sel"_s,
                                 u"Button_Des"_s,
                                 c.dopo};
        // Only the first attesi.size() names are compared, so controls after the one that follows
        // the panel may come in any order.
        EXPECT_EQ(ordineTab(*f).mid(0, attesi.size()), attesi);
    }
}

TEST_F(PannelloPeriodoTest, ReadsPeriodAccountsAndTicksAndKeepsThePeriod)
{
    QWidget finestra;
    analysis::ui::PannelloPeriodoConti p;
    p.crea(&finestra, {22, u"al"_s, u"CheckBox9"_s, u"CheckBox10"_s, 90});
    p.caricaConti();
    ASSERT_EQ(p.lista->count(), p.conto->count());
    EXPECT_EQ(p.conto->currentText(), u"Cassa"_s);

    // Every row is then ticked by seleziona and the first one unticked, so leggi must report the
    // first row false and the last true.
    p.applica({true, QDate(2024, 3, 15), QDate(2024, 5, 10), 2023, false});
    p.altri->setChecked(true);
    p.seleziona->click();
    p.lista->item(0)->setCheckState(Qt::Unchecked);
    analysis::PeriodoConti letto;
    p.leggi(letto);
    EXPECT_EQ(QDate(letto.y1, letto.m1, letto.d1), QDate(2024, 3, 15));
    EXPECT_EQ(QDate(letto.y2, letto.m2, letto.d2), QDate(2024, 5, 10));
    EXPECT_EQ(letto.contoPrincipale, u"Cassa"_s);
    EXPECT_TRUE(letto.altriConti);
    EXPECT_FALSE(letto.tuttiConti);
    ASSERT_EQ(letto.conti.size(), p.lista->count());
    ASSERT_EQ(letto.spuntati.size(), std::size_t(p.lista->count()));
    EXPECT_FALSE(letto.spuntati[0]);
    EXPECT_TRUE(letto.spuntati.back());

    // "anno" turns the period into that whole year; the memory keeps what is shown.
    EXPECT_EQ(p.memoria().perAnno, false);
    // In year mode memoria gives 1 January to 31 December of the year passed to applica (2023),
    // not the 15 March to 10 May still in the pickers.
    p.perAnno->setChecked(true);
    EXPECT_TRUE(p.annoIntero());
    const analysis::ui::MemoriaPeriodo m = p.memoria();
    EXPECT_EQ(m.dal, QDate(2023, 1, 1));
    EXPECT_EQ(m.al, QDate(2023, 12, 31));
    EXPECT_EQ(m.anno, 2023);
    EXPECT_TRUE(m.perAnno);
    p.deseleziona->click();
    // After deseleziona, spunteLista writes one N per row.
    EXPECT_EQ(analysis::ui::spunteLista(p.lista), QString(p.lista->count(), u'N'));
}

TEST_F(PannelloPeriodoTest, TicksAndDatesAsTheConfigurationFilesKeepThem)
{
    QListWidget lista;
    for (const QString& s : {u"Banca"_s, u"Cassa"_s, u"Unica"_s, u"Altro"_s})
        analysis::ui::aggiungiSpuntabile(&lista, s);
    struct Caso {
        QString letto;
        QString scritto;
    };
    // The cases show that an upper- or lower-case S ticks a row, characters past the fourth row
    // are ignored, and missing ones leave rows unticked. spunteLista always writes one upper-case
    // S or N per row: "sNs" becomes SNSN and "xS?S" becomes NSNS.
    for (const Caso& c : std::vector<Caso>{{u"SNSN"_s, u"SNSN"_s},
                                           {u"sNs"_s, u"SNSN"_s},
                                           {u"NNNNSS"_s, u"NNNN"_s},
                                           {QString(), u"NNNN"_s},
                                           {u"xS?S"_s, u"NSNS"_s}}) {
        SCOPED_TRACE(c.letto.toStdString());
        analysis::ui::applicaSpunteLista(&lista, c.letto);
        EXPECT_EQ(analysis::ui::spunteLista(&lista), c.scritto);
    }

    QDateEdit data;
    data.setDate(QDate(2024, 1, 1));
    // Day numbers run so that 1 January 2024 is 45292 and 2 is 1 January 1900; the first number is
    // checked both ways.
    EXPECT_EQ(analysis::ui::giorniData(&data), 45292);
    EXPECT_EQ(analysis::ui::dataGiorni(45292), QDate(2024, 1, 1));
    EXPECT_EQ(analysis::ui::dataGiorni(2), QDate(1900, 1, 1));
}

}  // namespace
