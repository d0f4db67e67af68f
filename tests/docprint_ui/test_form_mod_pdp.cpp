// The layout editor opened on a layout file as the document-model list opens it: the item
// under a point selected, a cell typed and confirmed into the file, Esc leaving the file
// as it was, a file confirmed unchanged written back byte for byte.

#include "base/cartelle.h"
#include "base/presenter.h"
#include "cashbook/servizi_cassa.h"
#include "docprint/editor_layout.h"
#include "docprint/file_layout.h"
#include "docprint/parametri_documento.h"
#include "docprint/print_layout.h"
#include "docprint/ui/form_mod_pdp.h"
#include "docprint/ui/installa.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"
#include "shell/archivio_documenti.h"
#include "support/control.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace docprint;
using docprint::ui::TFormModPdP;
using testsupport::control;

namespace {

QByteArray leggi(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class FormModPdP : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        base::setPresenter(&m_rec);
        const QString root = m_dir.path() + u"/"_s;
        base::Cartelle& c = base::cartelle();
        c.CartellaParametri = root;
        c.CartellaDati = root;
        c.CartellaServer = root;
        c.CartellaTmp = root;
        docstore::stato().TipoDocCorrente = 4;
        cashbook::serviziCassa().ArchivioDisponibile = [](int) { return true; };

        LayoutPdp l;
        l.TitoloModulo = u"Fattura di prova"_s;
        l.LarghezzaFoglio = 210;
        l.AltezzaFoglio = 297;
        l.YInizioDettaglio = 90;
        l.YFineDettaglio = 240;
        l.PassoRighe = 5;
        RecParDoc2 numero;
        numero.x1 = 150;
        numero.y1 = 30;
        numero.Lung1 = 40;
        numero.Size1 = 10;
        numero.Cart1 = u"Arial"_s;
        l.ParTestata[8] = numero;
        l.Disegni[0] = {1, 0, 0, 1, 10, 200, 80, 245};
        ASSERT_TRUE(platform::writeWholeFile(file(), ScriviLayout(l)).ok);
    }
    void TearDown() override
    {
        base::setPresenter(nullptr);
        platform::resetAllState();
    }

    QString file() const { return m_dir.path() + u"/Fattura.Pdp"_s; }

    // Runs azione on the editor once it is shown.
    bool apri(const std::function<void(TFormModPdP*)>& azione, double x = 0, double y = 0)
    {
        bool aperto = false;
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<TFormModPdP*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            aperto = true;
            azione(w);
        });
        const bool salvato = ui::EditLayoutFile(u"Fattura"_s, u"Pdp"_s, 0, false, x, y);
        EXPECT_TRUE(aperto);
        return salvato;
    }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_rec;
};

TEST_F(FormModPdP, OpensOnDimensionsWithTheSchemaExtentsAndTheFilesName)
{
    const bool salvato = apri([](TFormModPdP* w) {
        EXPECT_EQ(w->pagine()->currentIndex(), 0);
        EXPECT_TRUE(w->windowTitle().endsWith(u"Modifica File Parametri Fattura"_s));
        EXPECT_EQ(control<QLabel>(w, "LabelSchemaX")->text(),
                  u"Dimensioni Schema: - Orizzontali Min 10   Max 200"_s);
        EXPECT_EQ(w->pagine()->count(), 11);
        EXPECT_EQ(w->pagine()->tabText(5), u"Clienti "_s);
        EXPECT_EQ(w->griglia(2)->item(0, 0)->text(), u"1 - Pagamento"_s);
        EXPECT_EQ(w->griglia(1)->item(8, 3)->text(), u"150"_s);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_FALSE(salvato);
    // The key table is rewritten at every opening.
    EXPECT_TRUE(QFile::exists(m_dir.path() + u"/Key_PdP.tab"_s));
}

TEST_F(FormModPdP, ThePointGivenSelectsTheItemUnderIt)
{
    apri(
        [](TFormModPdP* w) {
            EXPECT_EQ(w->pagine()->currentWidget(), w->griglia(1));
            EXPECT_EQ(w->griglia(1)->currentRow(), 8);
            EXPECT_EQ(control<QPushButton>(w, "ButtonAttiva")->text(), u"Disattiva"_s);
            w->reject();
        },
        170, 31);
}

TEST_F(FormModPdP, ATypedCellIsConfirmedIntoTheFileAndEscLeavesItAsItWas)
{
    const QByteArray prima = leggi(file());
    EXPECT_FALSE(apri([](TFormModPdP* w) {
        w->griglia(1)->item(8, 3)->setText(u"120"_s);
        QTest::keyClick(w, Qt::Key_Escape);
    }));
    EXPECT_EQ(leggi(file()), prima);

    EXPECT_TRUE(apri([](TFormModPdP* w) {
        w->griglia(1)->item(8, 3)->setText(u"120,5"_s);
        w->griglia(2)->item(3, 1)->setText(u"Agente di zona"_s);
        control<QPushButton>(w, "BitBtnOk")->click();
    }));
    LayoutPdp letto;
    ASSERT_NE(LeggiLayout(leggi(file()), letto).formato, FormatoLayout::Sconosciuto);
    EXPECT_EQ(letto.ParTestata[8].x1, 120.5);
    EXPECT_EQ(letto.NomiDatiAgg[3], u"Agente di zona"_s);
    // The type's settings take the additional-data names.
    const ParametriDocumento p =
        LeggiParametriDocumento(docstore::NomeFileSysDoc(4, 0), contestoParametriCorrente());
    EXPECT_EQ(p.doc.NomiDatiAggDoc[3], u"Agente di zona"_s);
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
}

TEST_F(FormModPdP, ALayoutConfirmedUnchangedIsWrittenBackByteForByte)
{
    const QByteArray prima = leggi(file());
    EXPECT_TRUE(apri([](TFormModPdP* w) { control<QPushButton>(w, "BitBtnOk")->click(); }));
    EXPECT_EQ(leggi(file()), prima);
}

TEST_F(FormModPdP, ThePageSizeBoxSetsTheSwitchOfThePrintRunsNotTheLayout)
{
    const QByteArray prima = leggi(file());
    EXPECT_TRUE(apri([](TFormModPdP* w) {
        control<QCheckBox>(w, "CheckRilevaFoglio")->setChecked(true);
        control<QPushButton>(w, "BitBtnOk")->click();
    }));
    EXPECT_TRUE(statoStampaLayout().RilevaFoglioOk);
    EXPECT_EQ(leggi(file()), prima);
    apri([](TFormModPdP* w) {
        EXPECT_TRUE(control<QCheckBox>(w, "CheckRilevaFoglio")->isChecked());
        w->reject();
    });
}

TEST_F(FormModPdP, ABadNumberIsReportedOnceAndTheFileIsWrittenAllTheSame)
{
    EXPECT_TRUE(apri([](TFormModPdP* w) {
        w->griglia(4)->item(0, 2)->setText(u"largo"_s);
        w->griglia(1)->item(8, 2)->setText(u"44"_s);
        control<QPushButton>(w, "BitBtnOk")->click();
    }));
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts()[0].contains(u"Dati numerici errati"_s));
    LayoutPdp letto;
    (void)LeggiLayout(leggi(file()), letto);
    EXPECT_EQ(letto.ParTestata[8].Lung1, 44);
}

TEST_F(FormModPdP, WithoutTheArchivesTheEditorDoesNotOpen)
{
    cashbook::serviziCassa().ArchivioDisponibile = [](int) { return false; };
    EXPECT_FALSE(ui::EditLayoutFile(u"Fattura"_s, u"Pdp"_s, 0, false, 0, 0));
}

TEST_F(FormModPdP, TheModelListReachesTheEditorAndItsAuxiliaryList)
{
    ui::installa();
    const shell::ServiziDocumenti& s = shell::serviziDocumenti();
    ASSERT_TRUE(s.EditLayoutFile);
    ASSERT_TRUE(s.SalvaComboAusiliario);
    bool aperto = false;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TFormModPdP*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        aperto = true;
        w->reject();
    });
    s.EditLayoutFile(u"Fattura"_s, u"Pdp"_s);
    EXPECT_TRUE(aperto);
    s.SalvaComboAusiliario();
    const QByteArray aus = leggi(m_dir.path() + u"/ComboBox1_Aus.txt"_s);
    EXPECT_TRUE(aus.startsWith("[TS1]  -  ")) << aus.left(40).toStdString();
}

}  // namespace
