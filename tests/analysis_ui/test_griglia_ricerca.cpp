#include "analysis/analisi_fixture.h"
#include "analysis/ricerca.h"
#include "analysis/ui/griglia_ricerca.h"
#include "report/griglia.h"
#include "report/ui/griglia_widget.h"

#include <QColor>
#include <QSignalSpy>
#include <QTableWidget>

#include <memory>

using namespace Qt::StringLiterals;
using namespace analysis;

namespace {

class GrigliaRicercaTest : public analisitest::AnalisiTest {
protected:
    void SetUp() override
    {
        AnalisiTest::SetUp();
        QByteArray b;
        for (int i = 0; i < 130; ++i)
            b += cashbook::formatMovement(base::ChiaveData(i % 28 + 1, 5, 2024), i * 1.25,
                                          u"riga %1"_s.arg(i), i % 4 ? u"U0001"_s : u"E0011"_s,
                                          i + 1);
        writeBytes(
            cashbook::monthFilePath(base::cartelle().CartellaPrimaNota, u"01"_s, false, 5, 2024),
            b);
        mese(u"02"_s, 5, 2024, {{3, 5, 2024, 1000, u"E0011", u"riga banca"}});
        p.d1 = 1;
        p.m1 = 1;
        p.y1 = 2024;
        p.d2 = 31;
        p.m2 = 12;
        p.y2 = 2024;
        p.contoPrincipale = u"Cassa"_s;
        p.altriConti = true;
        p.tuttiConti = true;
        p.conti = {u"Banca"_s, u"Cassa"_s};
        p.annotazione = true;
    }

    ParametriRicerca p;
};

// The window's table takes the result in one pass; what it ends up holding is what the grid
// routines write cell by cell, over an empty table and over a longer earlier result.
TEST_F(GrigliaRicercaTest, WindowTableHoldsWhatTheCellByCellGridHolds)
{
    QTableWidget tabella(30, ColonneRicerca);
    report::ui::impostaParteFissa(&tabella, 1, 0);
    ui::GrigliaRicerca finestra(&tabella);
    finestra.setCell(ColData, 0, u"Data"_s);
    finestra.setCell(ColConto, 12, u"vecchio"_s);
    report::GrigliaTesti memoria = report::GrigliaTesti::copiaDi(finestra);

    struct Caso {
        const char16_t* testo;
        int trovate;
        bool commentiX;
    };
    const Caso casi[] = {
        {u"riga", 131, true},  {u"riga 1", 41, true}, {u"banca", 1, true},
        {u"nessuna", 0, true}, {u"riga", 131, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(QString::fromUtf16(c.testo).toStdString());
        p.testoAnnotazione = QString::fromUtf16(c.testo);
        p.commentiX = c.commentiX;
        int nFinestra = -1;
        int nMemoria = -1;
        EtichetteRicerca eFinestra;
        EtichetteRicerca eMemoria;
        QSignalSpy righe(tabella.model(), &QAbstractItemModel::dataChanged);
        ASSERT_TRUE(EseguiRicerca(p, finestra, nFinestra, eFinestra));
        ASSERT_TRUE(EseguiRicerca(p, memoria, nMemoria, eMemoria));
        EXPECT_EQ(nFinestra, c.trovate);
        EXPECT_EQ(nFinestra, nMemoria);
        EXPECT_EQ(eFinestra.trovate, eMemoria.trovate);
        EXPECT_EQ(eFinestra.media, eMemoria.media);
        ASSERT_EQ(finestra.rowCount(), memoria.rowCount());
        for (int r = 0; r < memoria.rowCount(); ++r)
            for (int col = 0; col < ColonneRicerca; ++col)
                ASSERT_EQ(finestra.cell(col, r), memoria.cell(col, r)) << col << ", " << r;
        // The view heard of the change.
        EXPECT_GE(righe.count(), 1);
    }
}

// A result cell keeps its text in itself; a change made after the search still reaches the
// view, and colouring, copying, editing and sorting keep the text.
TEST_F(GrigliaRicercaTest, ResultCellsBehaveAsPlainCellsAfterTheSearch)
{
    QTableWidget tabella(30, ColonneRicerca);
    report::ui::impostaParteFissa(&tabella, 1, 0);
    ui::GrigliaRicerca finestra(&tabella);
    p.testoAnnotazione = u"riga 1"_s;
    int n = 0;
    EtichetteRicerca e;
    ASSERT_TRUE(EseguiRicerca(p, finestra, n, e));
    ASSERT_GT(n, 2);
    QAbstractItemModel* modello = tabella.model();
    QTableWidgetItem* cella = tabella.item(0, ColAnnotazione);
    ASSERT_NE(cella, nullptr);
    EXPECT_TRUE(cella->text().startsWith(u"riga 1"_s));

    QSignalSpy cambi(modello, &QAbstractItemModel::dataChanged);
    cella->setText(u"cambiata"_s);
    EXPECT_EQ(cambi.count(), 1);
    EXPECT_EQ(modello->data(modello->index(0, ColAnnotazione)).toString(), u"cambiata"_s);
    cella->setForeground(QColor(Qt::red));
    EXPECT_EQ(cella->text(), u"cambiata"_s);
    EXPECT_EQ(cella->foreground().color(), QColor(Qt::red));
    const std::unique_ptr<QTableWidgetItem> copia(cella->clone());
    EXPECT_EQ(copia->text(), u"cambiata"_s);
    EXPECT_EQ(copia->foreground().color(), QColor(Qt::red));

    ASSERT_TRUE(modello->setData(modello->index(1, ColAnnotazione), u"aaa"_s));
    EXPECT_EQ(tabella.item(1, ColAnnotazione)->text(), u"aaa"_s);
    tabella.sortItems(ColAnnotazione);
    EXPECT_EQ(tabella.item(0, ColAnnotazione)->text(), u"aaa"_s);
    EXPECT_EQ(tabella.item(1, ColAnnotazione)->text(), u"cambiata"_s);
}

}  // namespace
