// The page "Filconad/EDI": which controls show in each state, the stored settings typed and
// saved, the layout-type error, the command refused without a supplier code, the file
// deleted on confirmation.

#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/presenter.h"
#include "docprint/esporta_documenti.h"
#include "docprint/ui/pagina_filconad.h"
#include "docstore/edi_corrente.h"
#include "docstore/filconad.h"
#include "platform/state_reset.h"
#include "support/control.h"
#include "support/file_bytes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace docprint;
using docprint::ui::DocumentoFilconad;
using docprint::ui::PaginaFilconad;
using testsupport::control;

namespace {

// Fixture with temporary parameters and exchange folders, a presenter that records each message,
// and one page at a time held in m_pagina.
class PaginaFilconadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        base::setPresenter(&m_rec);
        base::cartelle().CartellaParametri = m_dir.path() + u"/"_s;
        // The exchange folder is set and also made on disk, so it exists before any page is built.
        base::cartelle().CartellaScambio = m_dir.path() + u"/scambio/"_s;
        QDir().mkpath(m_dir.path() + u"/scambio"_s);
    }
    void TearDown() override
    {
        // The page is destroyed before the presenter is unhooked, so it never outlives the
        // presenter it was built with.
        m_pagina.reset();
        base::setPresenter(nullptr);
        platform::resetAllState();
    }

    PaginaFilconad& pagina()
    {
        // A document of type 1, year 2014, position 41. The page's file name is built from these
        // values, as the refusal test reads back.
        DocumentoFilconad d;
        d.tipo = 1;
        d.anno = 2014;
        d.posizione = 41;
        d.testoNumero = u"41"_s;
        // Each call destroys the previous page, so a reference returned by an earlier call must
        // not be used afterwards.
        m_pagina = std::make_unique<PaginaFilconad>(d);
        m_pagina->show();
        return *m_pagina;
    }

    // isHidden reads the widget's own hidden flag, whether or not its parents are on screen.
    static bool mostrato(QWidget* w) { return !w->isHidden(); }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_rec;
    std::unique_ptr<PaginaFilconad> m_pagina;
};

TEST_F(PaginaFilconadTest, ControlsShowByEditingSeveralCodesAndTheFile)
{
    // One row of expected visibility for a combination of editing (CheckBox1 clicked), several
    // supplier codes and an existing file.
    struct Caso {
        bool modifica;
        bool piuCodici;
        bool file;
        bool vediFile;    // BitBtn9, Label12, BitBtn10, Button_EmailFil1
        bool vediCodice;  // Label9, Edit2, Label11, ComboBox2
        bool vediLabel15;
    };
    // Only five of the eight combinations are checked.
    const std::vector<Caso> casi = {
        {false, false, false, false, false, true}, {false, false, true, true, false, true},
        {false, true, true, true, false, false},   {true, false, true, false, true, false},
        {true, true, false, false, false, false},
    };
    for (const Caso& c : casi) {
        // The trace reads as three digits. For example, 101 means editing with a file but a single
        // code.
        SCOPED_TRACE(int(c.modifica) * 100 + int(c.piuCodici) * 10 + int(c.file));
        ParametriPaginaFilconad p;
        p.CodiceFornitoreGdo = u"F1"_s;
        p.PiuCodiciFornitore = c.piuCodici;
        // The settings are saved before the page is built, so the new page reads them when it is
        // made.
        ASSERT_TRUE(SalvaParametriFilconad(p));
        PaginaFilconad& f = pagina();
        // The file is removed first so that one written by the previous case does not count.
        QFile::remove(f.fileFilconad());
        if (c.file)
            testsupport::writeBytes(f.fileFilconad(), "riga\r\n");
        if (c.modifica)
            control<QCheckBox>(f, "CheckBox1")->click();
        // The refresh is called by hand after the file is written or removed, so the visibility
        // reflects the file.
        f.AggiornaPaginaFilconad();
        for (const char* n : {"BitBtn9", "Label12", "BitBtn10", "Button_EmailFil1"})
            EXPECT_EQ(mostrato(control<QWidget>(f, n)), c.vediFile) << n;
        // BitBtn11 and BitBtn12 show only while not editing. The group below shows only while
        // editing.
        for (const char* n : {"BitBtn11", "BitBtn12"})
            EXPECT_EQ(mostrato(control<QWidget>(f, n)), !c.modifica) << n;
        for (const char* n : {"BitBtn1", "BitBtn4", "BitBtn6", "BitBtn7", "JvXPButton9",
                              "BitBtn_DirServer", "CheckBox2", "CheckBox_PiuCod", "CheckBox4",
                              "CheckBox_QtaVal", "Label13", "CheckBox8d", "CheckBox8o"})
            EXPECT_EQ(mostrato(control<QWidget>(f, n)), c.modifica) << n;
        EXPECT_EQ(control<QGroupBox>(f, "GroupBox1")->isEnabled(), c.modifica);
        for (const char* n : {"Label9", "Edit2", "Label11", "ComboBox2"})
            EXPECT_EQ(mostrato(control<QWidget>(f, n)), c.vediCodice) << n;
        EXPECT_EQ(mostrato(control<QWidget>(f, "Label15")), c.vediLabel15);
        // Label12 names the file in quotes followed by "   Creato" when the file exists and
        // editing is off.
        if (c.file && !c.modifica) {
            EXPECT_EQ(control<QLabel>(f, "Label12")->text(),
                      u'"' + f.fileFilconad() + u"\"   Creato"_s);
        }
    }
}

TEST_F(PaginaFilconadTest, CaptionsNameTheFormat)
{
    ParametriPaginaFilconad p;
    p.CodiceFornitoreGdo = u"F1"_s;
    // Layout type 9 makes the captions say Euritmo, and with FilconadUnico on, BitBtn10 reads
    // "Azzera".
    p.TipoTracciatoFilconad = 9;
    p.FilconadUnico = true;
    ASSERT_TRUE(SalvaParametriFilconad(p));
    PaginaFilconad& f = pagina();
    EXPECT_EQ(control<QPushButton>(f, "Button_Fil3")->text(), u"Crea Euritmo"_s);
    EXPECT_EQ(control<QPushButton>(f, "BitBtn10")->text(), u"Azzera Euritmo"_s);
    EXPECT_EQ(control<QCheckBox>(f, "CheckBox2")->text(),
              u"File \"Euritmo\" unico per più Fatture"_s);
    control<QCheckBox>(f, "CheckBox1")->click();
    control<QCheckBox>(f, "CheckBox_PiuCod")->click();
    EXPECT_EQ(control<QGroupBox>(f, "GroupBox1")->title(),
              u" Parametri relativi all’esportazione delle Fatture secondo il tracciato "
              u"Filconad/Euritmo "_s);
    EXPECT_EQ(control<QPushButton>(f, "Button_EmailFil1")->text(), u"Email Filconad"_s);
    // FilconadUnico started checked, so this click unchecks CheckBox2, and BitBtn10 switches to
    // the "Cancella" caption.
    control<QCheckBox>(f, "CheckBox2")->click();
    EXPECT_EQ(control<QPushButton>(f, "BitBtn10")->text(), u"Cancella Filconad"_s);
    EXPECT_EQ(control<QPushButton>(f, "Button_Fil3")->toolTip(),
              u"Consente di creare il Filconad del documento attivo nell’apposita cartella"_s);
}

TEST_F(PaginaFilconadTest, TypedSettingsAreSavedAndReachTheWriters)
{
    PaginaFilconad& f = pagina();
    control<QCheckBox>(f, "CheckBox1")->click();
    auto* codice = control<QLineEdit>(f, "Edit2");
    codice->setFocus();
    QTest::keyClicks(codice, u"GDO77"_s);
    // Index 8 of ComboBox2 is read back below as layout type 8.
    control<QComboBox>(f, "ComboBox2")->setCurrentIndex(8);
    // As the checks below show, CheckBox2 sets FilconadUnico and CheckBox_QtaVal sets
    // FilconadSaltaQtaZero.
    control<QCheckBox>(f, "CheckBox2")->click();
    control<QCheckBox>(f, "CheckBox_QtaVal")->click();
    // BitBtn7 saves the settings. Editing then ends, so CheckBox1 is unchecked and Label15 shows
    // again.
    control<QPushButton>(f, "BitBtn7")->click();
    EXPECT_EQ(m_rec.texts().last(), u"I parametri Filconad/Euritmo sono stati salvati"_s);
    EXPECT_FALSE(control<QCheckBox>(f, "CheckBox1")->isChecked());
    EXPECT_TRUE(mostrato(control<QWidget>(f, "Label15")));
    // Saving also updates the shared EDI state, not only the file.
    EXPECT_EQ(docstore::statoEdi().CodiceFornitoreGdo, u"GDO77"_s);
    EXPECT_EQ(docstore::statoEdi().TipoTracciatoFilconad, 8);
    EXPECT_TRUE(docstore::statoEdi().FilconadUnico);
    // parametriFilconad is what the page hands to the file writers.
    const docstore::ParametriFilconad w = f.parametriFilconad();
    EXPECT_TRUE(w.FilconadSaltaQtaZero);
    EXPECT_EQ(w.TipoTracciatoFilconad, 8);

    // All state is wiped and pointed at the same folder, proving the values come back from the
    // file and not from memory.
    platform::resetAllState();
    base::setPresenter(&m_rec);
    base::cartelle().CartellaParametri = m_dir.path() + u"/"_s;
    const ParametriPaginaFilconad letti = CaricaParametriFilconad();
    EXPECT_EQ(letti.CodiceFornitoreGdo, u"GDO77"_s);
    EXPECT_TRUE(letti.FilconadUnico);
    EXPECT_TRUE(letti.FilconadSaltaQtaZero);
}

TEST_F(PaginaFilconadTest, AStoredLayoutTypeBeyondTheListIsAnError)
{
    ParametriPaginaFilconad p;
    // Type 40 is past the last combo entry, so no item is selected and an error is shown while the
    // page is built.
    p.TipoTracciatoFilconad = 40;
    ASSERT_TRUE(SalvaParametriFilconad(p));
    PaginaFilconad& f = pagina();
    EXPECT_EQ(control<QComboBox>(f, "ComboBox2")->currentIndex(), -1);
    EXPECT_TRUE(m_rec.texts().contains(
        u"Errore: Attenzione Tipo Tracciato Record Filconad non definito (Tipo = 40)"_s));
}

TEST_F(PaginaFilconadTest, WithoutASupplierCodeTheCommandIsRefused)
{
    // The default settings have no supplier code.
    PaginaFilconad& f = pagina();
    QSignalSpy attiva(&f, &PaginaFilconad::attivaPagina);
    QSignalSpy richiesta(&f, &PaginaFilconad::richiestaFilconad);
    // The click asks for the page to be shown and turns editing on, but emits no request for the
    // file.
    control<QPushButton>(f, "Button_Fil3")->click();
    EXPECT_EQ(attiva.count(), 1);
    EXPECT_EQ(richiesta.count(), 0);
    EXPECT_TRUE(control<QCheckBox>(f, "CheckBox1")->isChecked());
    EXPECT_EQ(
        m_rec.texts().last(),
        u"Attenzione: Inserire prima il Codice Fornitore dato dalla GDO e salvare i parametri"_s);

    ParametriPaginaFilconad p;
    p.CodiceFornitoreGdo = u"F1"_s;
    ASSERT_TRUE(SalvaParametriFilconad(p));
    PaginaFilconad& g = pagina();
    QSignalSpy richiesta2(&g, &PaginaFilconad::richiestaFilconad);
    // Once a code is saved, the command emits richiestaFilconad carrying the page's file path.
    g.Button_Fil1Click();
    ASSERT_EQ(richiesta2.count(), 1);
    EXPECT_EQ(richiesta2.at(0).at(0).toString(), g.fileFilconad());
    EXPECT_TRUE(g.fileFilconad().endsWith(u"FILCONAD-2-2014 Fatt   41"_s))
        << g.fileFilconad().toStdString();
    // filconadEseguito reports that the file was made, and the create button then hides.
    g.filconadEseguito();
    EXPECT_FALSE(mostrato(control<QWidget>(g, "Button_Fil3")));
}

TEST_F(PaginaFilconadTest, TheFileIsDeletedOnlyOnConfirmation)
{
    ParametriPaginaFilconad p;
    p.CodiceFornitoreGdo = u"F1"_s;
    ASSERT_TRUE(SalvaParametriFilconad(p));
    PaginaFilconad& f = pagina();
    testsupport::writeBytes(f.fileFilconad(), "riga\r\n");
    // The page checks for the file only when refreshed, so the refresh follows the write.
    f.AggiornaPaginaFilconad();
    // The recorder answers the confirmation with 0, so the file stays. The question names the file
    // alone, without its folder.
    m_rec.answers = {0};
    control<QPushButton>(f, "BitBtn10")->click();
    EXPECT_TRUE(QFile::exists(f.fileFilconad()));
    EXPECT_EQ(m_rec.texts().last(),
              u"Confermi cancellazione file \""_s + QFileInfo(f.fileFilconad()).fileName() + u'"');
    // Answer 1 confirms the deletion: the file is deleted and the file controls hide.
    m_rec.answers = {1};
    control<QPushButton>(f, "BitBtn10")->click();
    EXPECT_FALSE(QFile::exists(f.fileFilconad()));
    EXPECT_FALSE(mostrato(control<QWidget>(f, "BitBtn9")));
}

}  // namespace

TEST_F(PaginaFilconadTest, Issue100_TheTypeChoiceOffersUserLayoutsOnlyFromTheLayoutList)
{
    {
        PaginaFilconad& f = pagina();
        auto* tipi = control<QComboBox>(f, "ComboBox2");
        // With no saved layout list, the combo offers the 12 built-in types, numbered 0 to 11.
        ASSERT_EQ(tipi->count(), 12);
        EXPECT_EQ(tipi->itemText(11), u"11   Ex Tipo 0"_s);
    }
    // Each entry of a saved list of user layouts is added after the built-in types, numbered from
    // 101.
    ASSERT_TRUE(docstore::SalvaListaTracciatiFilconad({u"Conad"_s}).ok);
    PaginaFilconad& f = pagina();
    auto* tipi = control<QComboBox>(f, "ComboBox2");
    ASSERT_EQ(tipi->count(), 13);
    EXPECT_EQ(tipi->itemText(12), u"101  Conad"_s);
}
