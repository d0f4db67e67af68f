#include "cashbook/cassa_fixture.h"
#include "cashbook/categorie.h"
#include "cashbook/servizi_cassa.h"
#include "cashbook/ui/form_categ.h"
#include "report/anteprima.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace cashbook;

namespace {

class FormCategTest : public cassatest::CassaTest {};

}  // namespace

TEST_F(FormCategTest, TypedTitleAndEntriesAreSavedAtOk)
{
    writeBytes(NomeFileCategorie(),
               "\r\n\r\n\r\n\r\n\r\n\r\n\r\nUno\r\nFineListaDatiPersonalizzati\r\n");
    CaricaCategorie();
    ui::TFormCateg f(6);
    f.show();
    auto* nome = f.findChild<QLineEdit*>(u"Edit1"_s);
    ASSERT_TRUE(nome);
    EXPECT_EQ(nome->text(), u"Cat. Merceologica"_s);
    nome->clear();
    QTest::keyClicks(nome, u"Reparto"_s);
    f.griglia()->item(0, 1)->setText(u"Ferramenta"_s);
    f.findChild<QPushButton*>(u"BitBtn1"_s)->click();
    EXPECT_EQ(readBytes(NomeFileCategorie()),
              QByteArray("\r\n\r\n\r\n\r\n\r\n\r\nReparto\r\nUno\r\nFineListaDatiPersonalizzati\r\n"
                         "FineListaDatiPersonalizzati\r\nFineListaDatiPersonalizzati\r\n"
                         "FineListaDatiPersonalizzati\r\nFineListaDatiPersonalizzati\r\n"
                         "FineListaDatiPersonalizzati\r\nFerramenta\r\n"
                         "FineListaDatiPersonalizzati\r\n"));
}

TEST_F(FormCategTest, Issue33_PastingMoreLinesThanAListHoldsChangesNothing)
{
    ui::TFormCateg f(0);
    f.show();
    f.griglia()->item(0, 1)->setText(u"resta"_s);
    QStringList righe;
    for (int k = 1; k <= 1001; ++k)
        righe << u"voce %1"_s.arg(k);
    QApplication::clipboard()->setText(righe.join(u"\r\n"_s));
    auto* incolla = f.findChild<QPushButton*>(u"Button_Inc"_s);
    incolla->click();
    EXPECT_EQ(f.griglia()->item(0, 1)->text(), u"resta"_s);
    EXPECT_EQ(f.griglia()->rowCount(), MaxVociCategoria);
    ASSERT_EQ(m_rec.texts().size(), 1);

    righe.removeLast();
    QApplication::clipboard()->setText(righe.join(u"\r\n"_s) + u"\r\n"_s);
    incolla->click();
    EXPECT_EQ(f.griglia()->item(0, 1)->text(), u"voce 1"_s);
    EXPECT_EQ(f.griglia()->item(999, 1)->text(), u"voce 1000"_s);
}

TEST_F(FormCategTest, PrintHandsTheFilledRowsToThePreviewUnderTheTitle)
{
    report::statoAnteprima() = report::StatoAnteprima();
    report::statoAnteprima().mostraFinestra = [] {};
    ui::TFormCateg f(1);
    f.show();
    auto* nome = f.findChild<QLineEdit*>(u"Edit1"_s);
    nome->setText(u"Zone"_s);
    f.griglia()->item(0, 1)->setText(u"Nord"_s);
    f.griglia()->item(2, 1)->setText(u"Isole"_s);
    auto* stampa = f.findChild<QPushButton*>(u"BitBtn2"_s);
    ASSERT_TRUE(stampa->isEnabled());
    stampa->click();
    const QStringList righe = report::statoAnteprima().righe;
    report::statoAnteprima() = report::StatoAnteprima();
    const QString testo = righe.join(u'\n');
    EXPECT_TRUE(testo.contains(u"Tabella: Zone"_s)) << testo.toStdString();
    for (const QString& atteso : {u"N."_s, u"Nord"_s, u"Isole"_s, u" 3"_s})
        EXPECT_TRUE(testo.contains(atteso)) << atteso.toStdString();
    // Printing saves nothing.
    EXPECT_FALSE(QFileInfo::exists(NomeFileCategorie()));
}

TEST_F(FormCategTest, TheEditorOpensOnlyWhenTheArchivesAreAvailable)
{
    struct Caso {
        const char* nome;
        bool installato;
        bool disponibile;
        bool apre;
    };
    const std::vector<Caso> casi = {
        {"no archives installed", false, false, false},
        {"archives missing", true, false, false},
        {"archives available", true, true, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        std::vector<int> chiesti;
        serviziCassa().ArchivioDisponibile = nullptr;
        if (c.installato) {
            serviziCassa().ArchivioDisponibile = [&chiesti, &c](int tipo) {
                chiesti.push_back(tipo);
                return c.disponibile;
            };
        }
        bool aperto = false;
        if (c.apre) {
            QTimer::singleShot(0, [&aperto] {
                auto* f = qobject_cast<ui::TFormCateg*>(QApplication::activeModalWidget());
                aperto = f != nullptr;
                if (f)
                    f->reject();
            });
        }
        ui::ApriCategorie(4);
        EXPECT_EQ(aperto, c.apre);
        EXPECT_EQ(chiesti, c.installato ? std::vector<int>{4} : std::vector<int>{});
        EXPECT_EQ(statoCategorie().ListaAttiva, 4);
    }
}
