#include "cashbook/cassa_fixture.h"
#include "cashbook/gruppi_codici.h"
#include "cashbook/ui/form_pcodmov.h"
#include "cashbook/ui/form_psccmov.h"
#include "cashbook/ui/form_ric_cat.h"
#include "cashbook/ui/installa.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace cashbook;

namespace {

class FormRicCatTest : public cassatest::CassaTest {
protected:
    void SetUp() override
    {
        CassaTest::SetUp();
        writeConti({u"CS001"_s, u"Cassa"_s});
        ImpostaContoAttivoN(1, u"Cassa"_s);
    }

    static QTreeWidgetItem* trova(QTreeWidget* t, const QString& testo)
    {
        const QList<QTreeWidgetItem*> items =
            t->findItems(testo, Qt::MatchExactly | Qt::MatchRecursive);
        return items.isEmpty() ? nullptr : items.front();
    }

    static void clicca(QTreeWidget* t, QTreeWidgetItem* item)
    {
        t->scrollToItem(item);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(item).center());
    }
};

}  // namespace

TEST_F(FormRicCatTest, EditingTheTreeSavesTheGroupsFileAndTheCodes)
{
    base::impostazioni().GestioneCodiciMov = 1;
    writeBytes(NomeFileGruppiDefault(), "15|ENTRATE\r\n31|USCITE\r\n");
    ui::TFormRicCat f(0, false, false, false, true);
    f.show();
    QTreeWidget* t = f.albero();
    auto* nome = f.findChild<QLineEdit*>(u"Edit1"_s);
    auto* sottogruppo = f.findChild<QPushButton*>(u"BitBtn4"_s);
    ASSERT_TRUE(nome && sottogruppo);
    EXPECT_FALSE(f.findChild<QPushButton*>(u"BitBtn1"_s)->isVisible());

    clicca(t, trova(t, u"ENTRATE"_s));
    ASSERT_TRUE(sottogruppo->isEnabled());
    for (const QString& testo : {u"Vendite"_s, u"Varie"_s}) {
        t->setCurrentItem(trova(t, u"ENTRATE"_s));
        nome->setText(testo);
        sottogruppo->click();
    }
    f.findChild<QPushButton*>(u"Button_Sav"_s)->click();
    EXPECT_EQ(f.risultato(), -3);
    EXPECT_EQ(readBytes(NomeFileGruppi(false, 0)),
              QByteArray("15|ENTRATE\r\n\t32|Vendite\r\n\t1|Varie\r\n31|USCITE\r\n"));
    EXPECT_EQ(readBytes(NomeFileCodici()),
              QByteArray("EV001\r\nVendite\r\nE1001\r\nVarie\r\nU0001\r\n\r\n"));
    EXPECT_EQ(readBytes(NomeFileGruppiDefault()), QByteArray("15|ENTRATE\r\n31|USCITE\r\n"));
}

TEST_F(FormRicCatTest, ChoosingAGroupGivesItsNumberAndPath)
{
    writeBytes(NomeFileGruppi(true, 4), "1|Radice\r\n\t3|Tre\r\n\t\t12|Dodici\r\n");
    ui::TFormRicCat f(4, false, true, true, false);
    f.show();
    QTreeWidget* t = f.albero();
    clicca(t, trova(t, u"Dodici"_s));
    EXPECT_EQ(f.risultato(), 12);
    EXPECT_EQ(ui::statoGruppi().PercorsoGruppo, u"|12|3|1|"_s);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(FormRicCatTest, TheCodeChooserTakesTheCodeFromTheTree)
{
    base::impostazioni().GestioneCodiciMov = 1;
    ui::installa();
    writeBytes(NomeFileGruppi(false, 0), "15|ENTRATE\r\n\t1|Vendite\r\n\t\t2|Contanti\r\n");
    writeBytes(NomeFileCodici(), "E1201\r\nContanti - Vendite\r\n");
    QTimer::singleShot(0, [this] {
        auto* f = qobject_cast<ui::TFormRicCat*>(QApplication::activeModalWidget());
        ASSERT_TRUE(f);
        clicca(f->albero(), trova(f->albero(), u"Contanti"_s));
    });
    QString codice;
    EXPECT_TRUE(ui::ScegliCodice(false, true, false, codice));
    EXPECT_EQ(codice, u"E1201"_s);
    EXPECT_EQ(ui::statoSceltaCodice().DescrizioneCodiceScelto, u"Contanti - Vendite"_s);
}

TEST_F(FormRicCatTest, TheCodeEditorsTreeButtonPutsTheGroupsCode)
{
    base::impostazioni().GestioneCodiciMov = 2;
    writeBytes(NomeFileGruppi(false, 0), "15|ENTRATE\r\n\t1|Vendite\r\n\t\t2|Contanti\r\n");
    writeBytes(NomeFileCodici(), "E0001\r\nVendite\r\n");
    ui::TFormpCodMov editor(true);
    editor.show();
    auto* albero = editor.findChild<QToolButton*>(u"ToolButton11"_s);
    ASSERT_TRUE(albero);
    ASSERT_TRUE(albero->isVisible());
    editor.grigliaEntrate()->setCurrentCell(1, 0);
    QTimer::singleShot(0, [this] {
        auto* f = qobject_cast<ui::TFormRicCat*>(QApplication::activeModalWidget());
        ASSERT_TRUE(f);
        clicca(f->albero(), trova(f->albero(), u"Contanti"_s));
    });
    albero->click();
    EXPECT_EQ(editor.grigliaEntrate()->item(1, 0)->text(), u"E1201"_s);
    EXPECT_TRUE(editor.modificato());
}

TEST_F(FormRicCatTest, TheChoosersGroupsButtonGivesAPattern)
{
    base::impostazioni().GestioneCodiciMov = 2;
    ui::installa();
    writeBytes(NomeFileGruppi(false, 0), "15|ENTRATE\r\n\t1|Vendite\r\n\t\t2|Contanti\r\n");
    writeBytes(NomeFileCodici(), "E1201\r\nContanti - Vendite\r\n");
    QTimer::singleShot(0, [this] {
        QWidget* scelta = QApplication::activeModalWidget();
        ASSERT_TRUE(qobject_cast<ui::TFormpScCmov*>(scelta));
        auto* gruppi = scelta->findChild<QPushButton*>(u"Button_Grp"_s);
        ASSERT_TRUE(gruppi && gruppi->isVisibleTo(scelta));
        QTimer::singleShot(0, [this] {
            auto* f = qobject_cast<ui::TFormRicCat*>(QApplication::activeModalWidget());
            ASSERT_TRUE(f);
            clicca(f->albero(), trova(f->albero(), u"Vendite"_s));
        });
        gruppi->click();
    });
    QString codice;
    EXPECT_TRUE(ui::ScegliCodiceTabella(false, true, true, codice));
    EXPECT_EQ(codice, u"E1***"_s);
}
