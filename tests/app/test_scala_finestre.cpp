// The window size of the settings ("Modifica la dimensione delle finestre") as the program
// applies it on the walk data: the sizes the windows are designed with grow with the text.

#include "base/cartelle.h"
#include "base/nomi_file.h"
#include "shell/ui/form_dati_sistema.h"
#include "shell/ui/gruppo_radio.h"
#include "support/programma_dati_prova.h"
#include "support/test_env.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The offscreen screen of this test is the smallest the program is used on.
const bool schermo = [] {
    // The lambda runs during static initialization, before any QApplication exists, so the
    // offscreen platform reads the screen size from this JSON file under the source root; the
    // later check that the available area is 1366 x 768 depends on it.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + testsupport::sourceRoot().toUtf8() +
                                   "/tests/app/schermo_1366x768.json");
    return true;
}();

// Registered as a global environment, so its TearDown runs once, after every test of the program
// has finished.
class LiberaFinestreScala : public ::testing::Environment {
public:
    void TearDown() override { app::liberaFormDellaCorsa(); }
};
// googletest takes ownership of the environment; it is registered during static initialization.
const auto* const liberaFinestreScala =
    ::testing::AddGlobalTestEnvironment(new LiberaFinestreScala);

int scalato(int pixel, int percentuale)
{
    // The division is done in double, so the fraction survives until nearbyint rounds it:
    // scalato(185, 125) is 231.25, which gives 231, and scalato(188, 125) gives 235.
    return int(std::nearbyint(pixel * percentuale / 100.0));
}

/// The room a push button gives its text, and what the text needs.
void attendeTestoIntero(QPushButton* b)
{
    // The option carries the button's own state and text, so the style returns the content
    // rectangle the button would paint; the text's advance must fit in its width.
    QStyleOptionButton opzione;
    opzione.initFrom(b);
    opzione.text = b->text();
    const QRect contenuto = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opzione, b);
    EXPECT_GE(contenuto.width(), b->fontMetrics().horizontalAdvance(b->text()))
        << b->text().toStdString();
}

/// The caption of a group, up to its last letter (its closing blank shows nothing), in the room
/// the style gives it inside the group.
void attendeDidascaliaIntera(QGroupBox* g)
{
    QStyleOptionGroupBox opzione;
    opzione.initFrom(g);
    opzione.text = g->title();
    // Only the label sub-control is asked for, so the rectangle returned is the caption's own room
    // inside the group.
    opzione.subControls = QStyle::SC_GroupBoxLabel;
    const QRect etichetta =
        g->style()->subControlRect(QStyle::CC_GroupBox, &opzione, QStyle::SC_GroupBoxLabel, g);
    QString scritta = g->title();
    // Trailing blanks are not painted, so only the text up to its last letter has to fit; a
    // caption such as " Anteprima: x " is measured without its final blank.
    while (scritta.endsWith(u' '))
        scritta.chop(1);
    EXPECT_GE(etichetta.width(), g->fontMetrics().horizontalAdvance(scritta))
        << g->title().toStdString();
    // Besides being wide enough, the caption must also end inside the group's own width.
    EXPECT_LE(etichetta.right(), g->width()) << g->title().toStdString();
}

class ScalaFinestre : public testsupport::ProgrammaDatiProva {
protected:
    /// Sets the window size in the settings dialog, as the user does.
    void impostaScala(int percentuale)
    {
        // The callback is registered before comando opens the dialog, so it runs on the dialog as
        // soon as it appears.
        quandoAperta(u"FormDatSys"_s, [percentuale](QWidget& w) {
            auto& d = static_cast<shell::ui::TFormDatSys&>(w);
            d.AttivaPaginaCodice(92);
            auto* modifica = w.findChild<QCheckBox*>(u"CheckBoxModifica"_s);
            // Each box is clicked only when it is unchecked, so it ends checked whatever the saved
            // settings were, and a second call (125 after 100) does not turn it off again.
            if (!modifica->isChecked())
                modifica->click();
            auto* scala = w.findChild<QCheckBox*>(u"CheckBoxScalaFinestre"_s);
            if (!scala->isChecked())
                scala->click();
            auto* lista = w.findChild<QComboBox*>(u"ComboBoxScala"_s);
            // MatchStartsWith finds an entry that begins with, for example, "125%"; when no entry
            // matches, the index is -1 and the ASSERT below leaves the callback.
            lista->setCurrentIndex(
                lista->findText(QString::number(percentuale) + u'%', Qt::MatchStartsWith));
            ASSERT_GE(lista->currentIndex(), 0);
            w.findChild<QPushButton*>(u"BitBtnOk"_s)->click();
        });
        comando(u"DatiSistema1"_s);
        // Once the dialog has closed through OK, the stored setting must hold the chosen
        // percentage.
        ASSERT_EQ(base::impostazioni().ScalaFinestre, percentuale);
    }
};

TEST_F(ScalaFinestre,
       Issue98_TheDesignedSizesOfTheHelpModelsAndPrintingWindowsGrowWithTheWindowSize)
{
    const QString manuale = m_base + u"Altri/Manuale/"_s;
    QDir().mkpath(manuale);
    QFile indice(manuale + u"IndiceHelp.txt"_s);
    ASSERT_TRUE(indice.open(QIODevice::WriteOnly));
    indice.write(
        "1|Introduzione|introduzione.html\r\n2|Prima nota|  ...  \r\n"
        "\t3|Conti|prima_nota\\conti.html\r\n");
    indice.close();
    // A model whose name declares features, so that the list shows the group that filters by
    // them.
    const QString parametri = base::CartellaODati(base::cartelle().CartellaParametri);
    ASSERT_TRUE(QFile::copy(parametri + u"Fattura Def.Pdp"_s, parametri + u"Fattura-sc-lg.Pdp"_s));

    // The width at 100 % is stored on the first pass; the loop order 100 then 125 is therefore
    // required, and at 100 the check compares the button with itself.
    int sfogliaNormale = 0;
    for (int percentuale : {100, 125}) {
        SCOPED_TRACE(percentuale);
        impostaScala(percentuale);

        int indiceLargo = 0;
        quandoAperta(u"FormHelpHtml"_s, [&](QWidget& w) {
            // value(0) gives 0 when the splitter has no panes; the expected first pane is 185 at
            // 100 % and 231 at 125 %.
            indiceLargo = w.findChild<QSplitter*>(u"JvOutlookSplitter1"_s)->sizes().value(0);
            chiudi(w);
        });
        comando(u"Manuale1"_s);
        EXPECT_EQ(indiceLargo, scalato(185, percentuale));

        bool elencoAperto = false;
        quandoAperta(u"FormFattSt"_s, [&](QWidget& w) {
            auto* pagine = w.findChild<QTabWidget*>(u"PageControl1"_s);
            pagine->setCurrentWidget(w.findChild<QWidget*>(u"TabSheet2"_s));
            // Processing events lets the shown tab lay out its widgets before the button is
            // measured.
            QApplication::processEvents();
            auto* sfoglia = w.findChild<QPushButton*>(u"Button1"_s);
            EXPECT_EQ(sfoglia->text(), u"Sfoglia ..."_s);
            attendeTestoIntero(sfoglia);
            if (percentuale == 100)
                sfogliaNormale = sfoglia->width();
            EXPECT_GE(sfoglia->width(), scalato(sfogliaNormale, percentuale))
                << "the text keeps the room around it it has at 100 %";
            auto* anteprima = w.findChild<QCheckBox*>(u"CheckBox11"_s);
            if (!anteprima->isChecked())
                anteprima->click();
            quandoAperta(u"FormLeggiPdp"_s, [&](QWidget& l) {
                elencoAperto = true;
                auto* modelli = l.findChild<QGroupBox*>(u"GroupBox1"_s);
                // The models group is expected to be 188 at 100 % and 235 at 125 %.
                EXPECT_EQ(modelli->width(), scalato(188, percentuale));
                auto* attributi = l.findChild<QGroupBox*>(u"GroupBox3"_s);
                EXPECT_TRUE(attributi->isVisible());
                // The caption is checked with CheckBox1 both unchecked and checked, each time
                // after the layout has settled.
                for (bool non : {false, true}) {
                    auto* casella = l.findChild<QCheckBox*>(u"CheckBox1"_s);
                    if (casella->isChecked() != non)
                        casella->click();
                    QApplication::processEvents();
                    attendeDidascaliaIntera(attributi);
                }
                auto* tipi = l.findChild<shell::ui::GruppoRadio*>(u"RadioGroup1"_s);
                // Each of the six type buttons must get at least its size hint and must end inside
                // the models group.
                for (int i = 0; i < 6; ++i) {
                    QAbstractButton* b = tipi->pulsante(i);
                    SCOPED_TRACE(b->text().toStdString());
                    EXPECT_GE(b->width(), b->sizeHint().width());
                    EXPECT_LE(b->mapTo(modelli, QPoint(b->width(), 0)).x(), modelli->width());
                }
                chiudi(l);
            });
            // The click is queued on the event loop, so the modal list it opens runs outside this
            // callback; when the list closes, the click returns and the invoice window is closed.
            QTimer::singleShot(0, sfoglia, [&w, sfoglia] {
                sfoglia->click();
                chiudi(w);
            });
        });
        comando(u"StampaFatture1"_s);
        // Without this, a list that never opened would skip every check above unnoticed.
        EXPECT_TRUE(elencoAperto);
    }
}

// At 125 % on 1366 x 768 the settings dialog opened 1280 x 835, so its OK and Annulla were
// below the screen's edge. It opens within the screen, with its buttons on it.
TEST_F(ScalaFinestre, Issue107_AtALargerSizeTheSettingsDialogKeepsItsButtonsOnTheScreen)
{
    impostaScala(125);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(area.size(), QSize(1366, 768));
    bool aperta = false;
    quandoAperta(u"FormDatSys"_s, [&](QWidget& w) {
        aperta = true;
        // frameGeometry includes the window's frame, so the whole window, not only its client
        // area, must lie inside the available area.
        EXPECT_TRUE(area.contains(w.frameGeometry()))
            << w.width() << "x" << w.height() << " at " << w.x() << "," << w.y();
        EXPECT_GT(w.geometry().top(), area.top()) << "its caption is on the screen";
        for (const char* nome : {"BitBtnOk", "BitBtnAnnulla"}) {
            SCOPED_TRACE(nome);
            auto* b = w.findChild<QPushButton*>(QString::fromLatin1(nome));
            ASSERT_TRUE(b);
            EXPECT_TRUE(b->isVisible());
            // The button's rectangle is taken in global coordinates, so it can be compared with
            // the screen area.
            EXPECT_TRUE(area.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())));
        }
        // Its text still grew with the window size.
        auto* ok = w.findChild<QPushButton*>(u"BitBtnOk"_s);
        attendeTestoIntero(ok);
        // The dialog is left by Annulla, so the setting must stay at 125 as impostaScala stored
        // it.
        QTest::mouseClick(w.findChild<QPushButton*>(u"BitBtnAnnulla"_s), Qt::LeftButton);
    });
    comando(u"DatiSistema1"_s);
    EXPECT_TRUE(aperta);
    EXPECT_EQ(base::impostazioni().ScalaFinestre, 125) << "Annulla kept the settings";
}

}  // namespace
