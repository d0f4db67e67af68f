#include "analysis/analisi_fixture.h"
#include "analysis/ricerca.h"
#include "analysis/ui/griglia_ricerca.h"
#include "analysis/ui/memoria_celle.h"
#include "report/griglia.h"
#include "report/ui/griglia_widget.h"

#include <QColor>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTableWidget>
#include <QThread>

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

// Result cells keep texts of any length and alphabet, made ahead on a reading thread or on
// the table's own, and take longer or shorter ones once in the table.
TEST_F(GrigliaRicercaTest, CellsOfEveryLengthAndAlphabetKeepTheirTexts)
{
    QTableWidget tabella(30, ColonneRicerca);
    report::ui::impostaParteFissa(&tabella, 1, 0);
    ui::GrigliaRicerca finestra(&tabella);
    std::vector<RigaRicerca> righe;
    for (int n = 0; n <= 60; ++n) {
        RigaRicerca riga;
        for (int c = 0; c < ColonneRicerca; ++c)
            riga[std::size_t(c)] = QString(n, QChar(u'a' + c));
        riga[ColAnnotazione] = u"\u20ac "_s + QString(n, u'\u00e8');  // outside Latin-1
        riga[ColConto] = QString(n, u'\u00ff');
        righe.push_back(riga);
    }
    finestra.iniziaRisultati();
    const std::vector<RigaRicerca> prima(righe.begin(), righe.begin() + 30);
    const std::vector<RigaRicerca> dopo(righe.begin() + 30, righe.end());
    const std::unique_ptr<BloccoPreparato> celle = finestra.preparaRisultati(prima);
    ASSERT_NE(celle, nullptr);
    finestra.aggiungiRisultati(40, 1, prima, celle.get());
    finestra.aggiungiRisultati(70, 31, dopo, nullptr);
    finestra.fineRisultati();
    for (int r = 1; r <= int(righe.size()); ++r)
        for (int c = 0; c < ColonneRicerca; ++c)
            ASSERT_EQ(finestra.cell(c, r), righe[std::size_t(r - 1)][std::size_t(c)])
                << c << ", " << r;
    for (int n : {0, 3, 7, 8, 23, 24, 40, 80}) {
        SCOPED_TRACE(n);
        const QString testo = QString(n, u'z') + u"\u0100"_s.left(n % 2);
        finestra.setCell(ColData, 5, testo);
        finestra.setCell(ColSaldo, 60, testo);
        EXPECT_EQ(finestra.cell(ColData, 5), testo);
        EXPECT_EQ(finestra.cell(ColSaldo, 60), testo);
    }
}

}  // namespace

namespace {

// The result's cells live as long as the table: its blocks of memory go with it.
TEST_F(GrigliaRicercaTest, ResultCellsGiveTheirMemoryBackWithTheTable)
{
    const int prima = ui::blocchiMemoriaCelle();
    for (const int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        p.threads = threads;
        {
            auto tabella = std::make_unique<QTableWidget>(30, ColonneRicerca);
            report::ui::impostaParteFissa(tabella.get(), 1, 0);
            ui::GrigliaRicerca finestra(tabella.get());
            int n = 0;
            EtichetteRicerca e;
            ASSERT_TRUE(EseguiRicerca(p, finestra, n, e));
            EXPECT_EQ(n, 131);
            EXPECT_EQ(finestra.cell(ColAnnotazione, 131), u"riga banca"_s);
            // Cells made on the reading threads hold blocks of their own.
            if (threads > 1) {
                EXPECT_GT(ui::blocchiMemoriaCelle(), prima);
            }
        }
        // At most the block this thread still fills is held. A reading thread gives its own
        // block back as it ends, which may come just after the pool has seen it finish.
        QDeadlineTimer attesa(5000);
        while (ui::blocchiMemoriaCelle() > prima + 1 && !attesa.hasExpired())
            QThread::msleep(5);
        EXPECT_LE(ui::blocchiMemoriaCelle(), prima + 1);
    }
}

}  // namespace
