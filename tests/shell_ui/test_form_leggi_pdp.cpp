/*
 * Tests the document layout picker, which lists the .pdp files of a folder, through
 * ScegliModelloDocumento and through a directly built TFormLeggiPdp. The fixture points the
 * parameter folder at a temporary directory holding four empty .pdp files and sets the work year
 * to 2024. It also replaces the document services with lambdas: they keep a ContestoDoc in the
 * fixture, log reads, frees and previews in chiamate, name each kind "Tipo n", and return a blue
 * PNG as the preview unless the file name starts with "Rotto". Messages and scripted answers go
 * through a RecordingPresenter. Modal tests queue their actions with quandoApertoLeggiPdp before
 * the blocking call.
 */
#include "base/cartelle.h"
#include "base/date.h"
#include "base/domanda.h"
#include "base/presenter.h"
#include "base/routine_varie.h"
#include "platform/state_reset.h"
#include "shell/accessi.h"
#include "shell/archivio_documenti.h"
#include "shell/ui/form_leggi_pdp.h"
#include "shell/ui/gruppo_radio.h"
#include "shell/utenti.h"
#include "support/control.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using testsupport::control;
using namespace shell;
using namespace shell::ui;

namespace {

// Row texts in display order, for comparing a list with an expected QStringList.
QStringList voci(const QListWidget* elenco)
{
    QStringList testi;
    for (int i = 0; i < elenco->count(); ++i)
        testi.append(elenco->item(i)->text());
    return testi;
}

// Ticks the feature whose text matches exactly, and fails unless exactly one row matches.
void spunta(TFormLeggiPdp* f, const QString& descrizione)
{
    auto* attributi = control<QListWidget>(f, "CheckListBox1");
    const QList<QListWidgetItem*> trovate = attributi->findItems(descrizione, Qt::MatchExactly);
    ASSERT_EQ(trovate.size(), 1);
    trovate.first()->setCheckState(Qt::Checked);
}

// A 20×30 single-colour image encoded as PNG in memory, used as the bytes of a drawn preview.
QByteArray png(QColor colore)
{
    QImage immagine(20, 30, QImage::Format_RGB32);
    immagine.fill(colore);
    QByteArray byte;
    QBuffer buffer(&byte);
    buffer.open(QIODevice::WriteOnly);
    immagine.save(&buffer, "PNG");
    return byte;
}

// Same pattern as in the name/link tests: the timer fires inside the form's modal loop, and a form
// left open is rejected.
void quandoApertoLeggiPdp(std::function<void(TFormLeggiPdp*)> azione)
{
    QTimer::singleShot(0, [azione] {
        auto* f = qobject_cast<TFormLeggiPdp*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        azione(f);
        if (f->isVisible())
            f->reject();
    });
}

class FormLeggiPdp : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        // The work year the picker writes into the context: the first test expects contesto.anno
        // to become 2024.
        base::statoDate().AnnoLavoro = 2024;
        base::cartelle().CartellaParametri = m_dir.path() + u"/"_s;
        ServiziDocumenti& d = serviziDocumenti();
        // The save and restore hooks exchange the fixture's contesto, so tests can see what the
        // picker left in it.
        d.SalvaContestoDoc = [this] { return contesto; };
        d.RipristinaContestoDoc = [this](const ContestoDoc& c) { contesto = c; };
        d.LeggiDocumento = [this] { chiamate.append(u"leggi"_s); };
        d.LiberaRigheDoc = [this] { chiamate.append(u"libera"_s); };
        d.NomeTipoDocBreve = [](int tipo) { return u"Tipo %1"_s.arg(tipo); };
        d.PrintLayoutDocument = [this](const QString& file, bool piccola) {
            chiamate.append(u"anteprima "_s + file + (piccola ? u" piccola"_s : u""_s));
            // An empty result is how the layout engine fails to draw, used by the "Rotto" test.
            return file.startsWith(u"Rotto"_s) ? QByteArray() : png(Qt::blue);
        };
        // The mixed case checks the listing's normalisation: "FATTURA-IM.PDP" is shown as
        // "Fattura-im", with the extension dropped and only the first letter upper case.
        crea({u"FATTURA-IM.PDP"_s, u"fattura-sc-lg.pdp"_s, u"Preventivo1.pdp"_s, u"modello.pdp"_s});
    }
    void TearDown() override { platform::resetAllState(); }

    void crea(const QStringList& nomi)
    {
        for (const QString& nome : nomi) {
            QFile f(m_dir.filePath(nome));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }

    QTemporaryDir m_dir;
    // Starting context: kind 1 and an anno of 5000, so the later 2024 can only come from the
    // picker.
    ContestoDoc contesto{.tipo = 1, .anno = 5000, .serie = 0, .numero = 0};
    QStringList chiamate;
    base::RecordingPresenter m_presenter;
    // Declared after m_presenter, so the guard is built after it and destroyed before it.
    base::ScopedPresenter m_guard{&m_presenter};
};

TEST_F(FormLeggiPdp, ListsTheDocumentsKindAndFiltersByTheFeaturesTicked)
{
    quandoApertoLeggiPdp([&](TFormLeggiPdp* f) {
        EXPECT_EQ(f->windowTitle(), base::AggiungiPrefissoTitolo(u" Elenco Modelli documento"_s));
        const auto* tipo = control<GruppoRadio>(f, "RadioGroup1");
        // Kinds are named by NomeTipoDocBreve, followed by "Altri" and "Tutti". Index 2 is "Tipo
        // 1", matching contesto.tipo.
        EXPECT_EQ(tipo->voci(), QStringList({u"Tipo 4"_s, u"Tipo 2"_s, u"Tipo 1"_s, u"Tipo 3"_s,
                                             u"Altri"_s, u"Tutti"_s}));
        EXPECT_EQ(tipo->indice(), 2);
        auto* elenco = control<QListWidget>(f, "ListBox_Vis");
        // Only the invoice layouts belong to kind 1, so "Preventivo1" and "modello" are not
        // listed.
        EXPECT_EQ(voci(elenco), QStringList({u"Fattura-im"_s, u"Fattura-sc-lg"_s}));
        EXPECT_EQ(voci(control<QListWidget>(f, "CheckListBox1")),
                  QStringList({u"Fattura Immediata"_s, u"Logo Azienda"_s, u"Sconti"_s}));
        EXPECT_TRUE(control<QGroupBox>(f, "GroupBox3")->isVisible());

        // Ticking a feature keeps only the models that have it. CheckBox1 turns the filter into an
        // exclusion and changes the group's caption to match.
        spunta(f, u"Sconti"_s);
        EXPECT_EQ(voci(elenco), QStringList{u"Fattura-sc-lg"_s});
        control<QCheckBox>(f, "CheckBox1")->click();
        EXPECT_EQ(voci(elenco), QStringList{u"Fattura-im"_s});
        EXPECT_EQ(control<QGroupBox>(f, "GroupBox3")->title(),
                  u" NON visualizzare i modelli con ... "_s);

        // Another kind lists afresh, with no feature ticked.
        control<GruppoRadio>(f, "RadioGroup1")->pulsante(4)->click();
        EXPECT_EQ(voci(elenco), QStringList{u"Modello"_s});
        EXPECT_FALSE(control<QGroupBox>(f, "GroupBox3")->isVisible());
        EXPECT_FALSE(control<QCheckBox>(f, "CheckBox1")->isVisible());

        control<GruppoRadio>(f, "RadioGroup1")->pulsante(2)->click();
        // The user's click chooses the name (a row set by code alone is no choice).
        QTest::mouseClick(elenco->viewport(), Qt::LeftButton, {},
                          elenco->visualItemRect(elenco->item(1)).center());
        EXPECT_EQ(control<QGroupBox>(f, "GroupBox2")->title(), u" Anteprima: Fattura-sc-lg "_s);
        EXPECT_FALSE(control<QLabel>(f, "Image1")->pixmap().isNull());
        control<QPushButton>(f, "BitBtn1")->click();
    });
    // The name the user chose is returned, not the one passed in.
    EXPECT_EQ(ScegliModelloDocumento(u"Fattura-im"_s, false), u"Fattura-sc-lg"_s);
    // The context was used to read the document: "leggi" is logged first and "libera" last.
    EXPECT_EQ(contesto.numero, 1);
    EXPECT_EQ(contesto.anno, 2024);
    EXPECT_EQ(chiamate.first(), u"leggi"_s);
    EXPECT_EQ(chiamate.last(), u"libera"_s);
    // The small preview is requested for the listed name plus ".Pdp".
    EXPECT_TRUE(chiamate.contains(u"anteprima Fattura-sc-lg.Pdp piccola"_s));
}

TEST_F(FormLeggiPdp, CancelOrARefusedDocumentGivesBackTheLayoutPassedIn)
{
    quandoApertoLeggiPdp([](TFormLeggiPdp* f) { control<QPushButton>(f, "BitBtn2")->click(); });
    EXPECT_EQ(ScegliModelloDocumento(u"Fattura-im"_s, false), u"Fattura-im"_s);

    // User 2 has partial access, and the document's inserting user is 3, so the document is
    // refused.
    statoUtenti().ControlloAccessiOk = true;
    statoUtenti().AccessiParziali[2] = u"DOC"_s;
    statoAccessi().UtenteCorrente = u"ROSSI"_s;
    statoAccessi().NumeroUtenteCorrente = 2;
    statoAccessi().utenteInserimentoDocumento = [] { return 3; };
    chiamate.clear();
    // No action is queued for this call, so it must return the name passed in without showing the
    // form.
    EXPECT_EQ(ScegliModelloDocumento(u"Fattura-im"_s, false), u"Fattura-im"_s);
    EXPECT_EQ(m_presenter.texts(), QStringList{u"Errore: Accesso al documento non autorizzato"_s});
    EXPECT_FALSE(chiamate.contains(u"anteprima Fattura-im.Pdp piccola"_s)) << "no window";
}

TEST_F(FormLeggiPdp, DeletingTheShownModelAsksAndListsAgain)
{
    // The scripted "yes" answers the delete confirmation.
    m_presenter.answers = {base::RispostaSi};
    quandoApertoLeggiPdp([&](TFormLeggiPdp* f) {
        auto* elenco = control<QListWidget>(f, "ListBox_Vis");
        elenco->setCurrentRow(0);
        control<QPushButton>(f, "JvXPButton1")->click();
        EXPECT_EQ(voci(elenco), QStringList{u"Fattura-sc-lg"_s});
    });
    (void)ScegliModelloDocumento(u"Fattura-im"_s, false);
    EXPECT_EQ(m_presenter.texts(), QStringList{u"Confermi cancellazione modello \"Fattura-im\""_s});
    // The file on disk goes, though its name differs in case from the listed "Fattura-im".
    EXPECT_FALSE(QFile::exists(m_dir.filePath(u"FATTURA-IM.PDP"_s)));
    EXPECT_TRUE(QFile::exists(m_dir.filePath(u"fattura-sc-lg.pdp"_s)));
}

TEST_F(FormLeggiPdp, EnlargedViewNavigatesAndIsKeptForTheNextOpening)
{
    quandoApertoLeggiPdp([&](TFormLeggiPdp* f) {
        // The enlarged view hides the models panel and shows navigation. Prec is disabled on the
        // first model and Succ on the last.
        control<QPushButton>(f, "Button_Ingr")->click();
        EXPECT_FALSE(control<QGroupBox>(f, "GroupBox1")->isVisible());
        EXPECT_TRUE(control<QWidget>(f, "Panel_Navig")->isVisible());
        EXPECT_FALSE(control<QPushButton>(f, "Button_Prec")->isEnabled());
        control<QPushButton>(f, "Button_Succ")->click();
        EXPECT_EQ(statoLeggiPdp().ModelloCorrente, u"Fattura-sc-lg"_s);
        EXPECT_TRUE(control<QPushButton>(f, "Button_Prec")->isEnabled());
        EXPECT_FALSE(control<QPushButton>(f, "Button_Succ")->isEnabled());
        control<QPushButton>(f, "Button_ok")->click();
    });
    EXPECT_EQ(ScegliModelloDocumento(u"Fattura-im"_s, false), u"Fattura-sc-lg"_s);
    // The large preview is requested without " piccola".
    EXPECT_TRUE(chiamate.contains(u"anteprima Fattura-sc-lg.Pdp"_s)) << "the large preview";

    // The enlarged state persists in statoLeggiPdp, so the next opening starts enlarged. Reducing
    // clears AnteprimaGrandeOk.
    quandoApertoLeggiPdp([&](TFormLeggiPdp* f) {
        EXPECT_TRUE(control<QWidget>(f, "Panel_Navig")->isVisible());
        control<QPushButton>(f, "Button_Rid")->click();
        EXPECT_TRUE(control<QGroupBox>(f, "GroupBox1")->isVisible());
    });
    (void)ScegliModelloDocumento(u"Fattura-im"_s, false);
    EXPECT_FALSE(statoLeggiPdp().AnteprimaGrandeOk);
}

TEST_F(FormLeggiPdp, ALayoutTheEngineCannotDrawLeavesThePreviousPicture)
{
    crea({u"Rotto.pdp"_s});
    TFormLeggiPdp f;
    // "Tutti" lists every file, including the one named Rotto.pdp.
    f.impostaTipo(TipoModello::Tutti);
    f.ElencaModelli(true);
    f.MostraAnteprimaModello(u"Fattura-im"_s);
    const QImage prima = control<QLabel>(f, "Image1")->pixmap().toImage();
    ASSERT_FALSE(prima.isNull());
    f.MostraAnteprimaModello(m_dir.filePath(u"Rotto.pdp"_s));
    EXPECT_EQ(statoLeggiPdp().ModelloCorrente, u"Rotto"_s);
    // No bytes leave the old picture in place, while the current model and the caption still
    // follow the requested file.
    EXPECT_EQ(control<QLabel>(f, "Image1")->pixmap().toImage(), prima);
    EXPECT_EQ(control<QGroupBox>(f, "GroupBox2")->title(), u" Anteprima: Rotto "_s);
}

TEST_F(FormLeggiPdp, WithoutTheLayoutEngineThereIsNoPreviewAndNoEditor)
{
    // With every service hook cleared, listing still works, but there is no preview and editing is
    // disabled.
    serviziDocumenti() = {};
    TFormLeggiPdp f;
    f.impostaTipo(TipoModello::Fatture);
    f.ElencaModelli(true);
    f.MostraAnteprimaModello(u"Fattura-im"_s);
    EXPECT_TRUE(control<QLabel>(f, "Image1")->pixmap().isNull());
    EXPECT_FALSE(control<QPushButton>(f, "Button_Mod")->isEnabled());
    EXPECT_EQ(f.nomiElencati(), QStringList({u"Fattura-im"_s, u"Fattura-sc-lg"_s}));
}

}  // namespace

namespace {

TEST_F(FormLeggiPdp, Issue87_SwitchingViewsKeepsTheModelAndTheListFollowsMouseAndKeys)
{
    // Names with spaces. The model passed in as "Fattura Def" is found in the row shown as
    // "Fattura def".
    crea({u"Fattura Def.Pdp"_s, u"F-Proforma Def.Pdp"_s});
    quandoApertoLeggiPdp([&](TFormLeggiPdp* f) {
        // Activating the form lets focus and key clicks reach the list.
        QApplication::setActiveWindow(f);
        auto* elenco = control<QListWidget>(f, "ListBox_Vis");
        ASSERT_TRUE(elenco->currentItem()) << "the model passed in is found whatever its case";
        EXPECT_EQ(elenco->currentItem()->text(), u"Fattura def"_s);
        // "+" then the reduction: the list comes back and takes the focus.
        control<QPushButton>(f, "Button_Ingr")->click();
        control<QPushButton>(f, "Button_Rid")->click();
        elenco->setFocus();
        // Going enlarged and back keeps the current model and its caption.
        EXPECT_EQ(statoLeggiPdp().ModelloCorrente, u"Fattura Def"_s);
        EXPECT_EQ(control<QGroupBox>(f, "GroupBox2")->title(), u" Anteprima: Fattura Def "_s);
        control<QPushButton>(f, "BitBtn1")->click();
    });
    EXPECT_EQ(ScegliModelloDocumento(u"Fattura Def"_s, false), u"Fattura Def"_s);

    // The user's choice, by keys and by mouse, is the model shown and given back.
    quandoApertoLeggiPdp([&](TFormLeggiPdp* f) {
        QApplication::setActiveWindow(f);
        auto* elenco = control<QListWidget>(f, "ListBox_Vis");
        elenco->setFocus();
        const int riga = elenco->currentRow();
        // Moves one row off the current one, up or down, whichever exists.
        QTest::keyClick(elenco, riga > 0 ? Qt::Key_Up : Qt::Key_Down);
        const QString scelto = elenco->currentItem()->text();
        EXPECT_NE(scelto, u"Fattura def"_s);
        EXPECT_EQ(control<QGroupBox>(f, "GroupBox2")->title(), u" Anteprima: "_s + scelto + u" "_s);
        const QRect r = elenco->visualItemRect(elenco->item(riga));
        // Clicking the original row again makes it the model shown.
        QTest::mouseClick(elenco->viewport(), Qt::LeftButton, {}, r.center());
        EXPECT_EQ(statoLeggiPdp().ModelloCorrente.toLower(), u"fattura def"_s);
        control<QPushButton>(f, "BitBtn1")->click();
    });
    // Compared in lower case, since the name given back may keep either spelling.
    EXPECT_EQ(ScegliModelloDocumento(u"Fattura Def"_s, false).toLower(), u"fattura def"_s);
}

// The model list shows the invoice's layout; the kind turned to "DdT" lists "Ddt def", which
// Qt makes current by itself when the focus arrives by Tab. A click on it, and Enter, are the
// user's choice all the same: the preview and the name given back are "Ddt def".
TEST_F(FormLeggiPdp, Issue97_AClickOrEnterOnTheRowQtMadeCurrentChoosesIt)
{
    crea({u"Fattura Def.Pdp"_s, u"DdT Def.Pdp"_s});
    for (const bool invio : {false, true}) {
        SCOPED_TRACE(invio ? "Enter" : "click");
        quandoApertoLeggiPdp([&](TFormLeggiPdp* f) {
            QApplication::setActiveWindow(f);
            auto* gruppo = control<GruppoRadio>(f, "RadioGroup1");
            // The kind changes, but the preview stays on the invoice until a row is chosen.
            QTest::mouseClick(gruppo->pulsante(1), Qt::LeftButton);
            auto* elenco = control<QListWidget>(f, "ListBox_Vis");
            ASSERT_EQ(voci(elenco), QStringList{u"Ddt def"_s});
            EXPECT_EQ(control<QGroupBox>(f, "GroupBox2")->title(), u" Anteprima: Fattura Def "_s);
            // Tab focus lets Qt make row 0 current by itself, which must not count as a choice.
            elenco->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(elenco->currentRow(), 0) << "Qt makes the first row current";
            EXPECT_EQ(control<QGroupBox>(f, "GroupBox2")->title(), u" Anteprima: Fattura Def "_s)
                << "a row Qt makes current is no choice";
            if (invio) {
                // Enter both chooses the row and confirms, so no OK click follows in this branch.
                QTest::keyClick(elenco, Qt::Key_Return);
            } else {
                QTest::mouseClick(elenco->viewport(), Qt::LeftButton, {},
                                  elenco->visualItemRect(elenco->item(0)).center());
                EXPECT_EQ(control<QGroupBox>(f, "GroupBox2")->title(), u" Anteprima: Ddt def "_s);
                control<QPushButton>(f, "BitBtn1")->click();
            }
        });
        // Both paths give back the listed spelling "Ddt def", not the file's "DdT Def".
        EXPECT_EQ(ScegliModelloDocumento(u"Fattura Def"_s, false), u"Ddt def"_s);
    }
}

// The " Modelli " panel was 250 pixels wide, leaving the preview less room than designed.
TEST_F(FormLeggiPdp, Issue98_TheModelsPanelIs188PixelsWide)
{
    base::cartelle().CartellaDatiSys = m_dir.path() + u"/"_s;
    quandoApertoLeggiPdp([](TFormLeggiPdp* f) {
        auto* modelli = control<QGroupBox>(f, "GroupBox1");
        EXPECT_EQ(modelli->title(), u" Modelli "_s);
        EXPECT_EQ(modelli->width(), 188);
        // The panel keeps its fixed 188 width when the window grows.
        f->resize(900, 600);
        QApplication::processEvents();
        EXPECT_EQ(modelli->width(), 188);
    });
    (void)ScegliModelloDocumento(u"Fattura-im"_s, false);
}

// Inside the 188 px panel the attribute group's caption lost its end ("... modelli co").
TEST_F(FormLeggiPdp, Issue98_TheAttributeGroupsCaptionFitsThePanelEitherWay)
{
    base::cartelle().CartellaDatiSys = m_dir.path() + u"/"_s;
    quandoApertoLeggiPdp([](TFormLeggiPdp* f) {
        auto* gruppo = control<QGroupBox>(f, "GroupBox3");
        auto* non = control<QCheckBox>(f, "CheckBox1");
        for (bool spuntato : {false, true}) {
            non->setChecked(spuntato);
            QApplication::processEvents();
            SCOPED_TRACE(gruppo->title().toStdString());
            EXPECT_EQ(gruppo->title(), spuntato ? u" NON visualizzare i modelli con ... "_s
                                                : u" Visualizza solo i modelli con ... "_s);
            // The style computes the caption's rectangle. It must be at least as wide as the text
            // and end inside the group, in both checkbox states.
            QStyleOptionGroupBox opzione;
            opzione.initFrom(gruppo);
            opzione.text = gruppo->title();
            opzione.subControls = QStyle::SC_GroupBoxLabel;
            const QRect etichetta = gruppo->style()->subControlRect(
                QStyle::CC_GroupBox, &opzione, QStyle::SC_GroupBoxLabel, gruppo);
            EXPECT_GE(etichetta.width(),
                      QFontMetrics(gruppo->font()).horizontalAdvance(gruppo->title()));
            EXPECT_LE(etichetta.right(), gruppo->width());
        }
    });
    (void)ScegliModelloDocumento(u"Fattura-im"_s, false);
}

}  // namespace
