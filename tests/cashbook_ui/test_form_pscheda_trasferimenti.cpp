#include "base/date.h"
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/numeri.h"
#include "base/ultima.h"
#include "cashbook/cassa_fixture.h"
#include "cashbook/file_mese.h"
#include "cashbook/installa.h"
#include "cashbook/progressivi.h"
#include "cashbook/saldi.h"
#include "cashbook/scheda.h"
#include "cashbook/tabella_conto.h"
#include "cashbook/ui/form_pscheda.h"
#include "cashbook/ui/form_tab_sch.h"
#include "cashbook/ui/installa.h"
#include "cashbook/ui/stampa_scheda.h"
#include "presenter_cursore.h"
#include "report/anteprima.h"
#include "report/scelta_file.h"
#include "report_ui/copione_modale.h"
#include "shell/avvio_programma.h"
#include "shell/note.h"
#include "support/child_process.h"
#include "support/print_qstring.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using cashbook::ui::TFormpScheda;

class TrasferimentiSchedaTest : public cassatest::CassaTest {
protected:
    void SetUp() override
    {
        CassaTest::SetUp();
        QDir().mkpath(m_dir.path() + u"/Archivi"_s);
        base::cartelle().CartellaArchivi = m_dir.path() + u"/Archivi/"_s;
        base::statoDate().oggiFisso = QDate(2024, 3, 14);
        writeConti({u"CS001"_s, u"Cassa"_s, u"CS002"_s, u"Cassa due"_s});
        writeBytes(conti(u"CodCassa.cmv"_s),
                   "E0003\r\nIncassi\r\nU0001\r\nAffitto\r\nE0099\r\nSaldo iniziale\r\n");
        cashbook::ImpostaContoAttivoN(1, u"Cassa"_s);
        cashbook::statoContoAttivo().MeseAttivo = 3;
        cashbook::statoContoAttivo().AnnoAttivo = 2024;
        cashbook::statoSaldi().lockWaitMs = 0;
        cashbook::LoadNumProgrPNota(true);
    }

    static void mostra(TFormpScheda& f)
    {
        f.prepara();
        f.show();
        QApplication::setActiveWindow(&f);
        f.griglia()->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }

    static QString cella(TFormpScheda& f, int col, int riga)
    {
        return f.griglia()->model()->index(riga - 1, col).data().toString();
    }

    static QByteArray treMovimenti()
    {
        const int base = 35 * 3 + 500 * 2024;
        return cashbook::formatMovement(base + 2, 500, u"Affitto marzo"_s, u"U0001"_s, 1) +
               cashbook::formatMovement(base + 5, 100, u"Incasso fattura 12"_s, u"E0003"_s, 2) +
               cashbook::formatMovement(base + 9, 80, u"Fattura luce"_s, u"U0001"_s, 3);
    }

    template <class T>
    static T* figlio(QWidget& w, const QString& nome)
    {
        T* c = w.findChild<T*>(nome);
        EXPECT_NE(c, nullptr) << nome.toStdString();
        return c;
    }

    static void azione(TFormpScheda& f, const QString& nome)
    {
        QAction* a = f.findChild<QAction*>(nome);
        ASSERT_NE(a, nullptr) << nome.toStdString();
        ASSERT_TRUE(a->isEnabled()) << nome.toStdString();
        a->trigger();
    }

    QString mese(int m = 3, const QString& conto = u"01"_s) const
    {
        return pn(u"M"_s + QString::number(m).rightJustified(2, u'0') + u"000"_s + conto +
                  u".24"_s);
    }

    std::pair<cashbook::SaldiMesi, cashbook::SaldiMesi> totali(const QString& conto) const
    {
        cashbook::SaldiMesi in{};
        cashbook::SaldiMesi out{};
        EXPECT_TRUE(
            cashbook::parseTotalsBytes(readBytes(pn(u"SLD000"_s + conto + u".24"_s)), in, out).ok);
        return {in, out};
    }
};

}  // namespace

TEST_F(TrasferimentiSchedaTest, CopyAndPasteThroughSchedaPnTmpByteForByte)
{
    writeBytes(mese(), treMovimenti());
    {
        TFormpScheda f;
        mostra(f);
        figlio<QToolButton>(f, u"ToolButton10"_s)->click();
        EXPECT_EQ(readBytes(cashbook::NomeFileAppuntiScheda()), treMovimenti());
        EXPECT_EQ(f.focusWidget(), f.griglia());
        f.close();
    }
    // Pasted into April's empty sheet: the same rows, the same progressives, to be saved.
    cashbook::statoContoAttivo().MeseAttivo = 4;
    TFormpScheda f;
    mostra(f);
    figlio<QToolButton>(f, u"ToolButton13"_s)->click();
    EXPECT_EQ(cella(f, cashbook::ColAnnotazione, 3), u"Fattura luce"_s);
    EXPECT_EQ(cella(f, cashbook::ColProgressivo, 2), u"2"_s);
    EXPECT_TRUE(cashbook::statoScheda().modificata);
    EXPECT_EQ(f.focusWidget(), f.griglia());
    cashbook::statoScheda().modificata = false;
    f.close();
}

TEST_F(TrasferimentiSchedaTest, ListFilesAndTheSystemClipboard)
{
    writeBytes(mese(), treMovimenti());
    const QString lista = pn(u"marzo.~29"_s);
    QString filtro;
    report::serviziFile().dialogoFile = [&](const report::RichiestaFile& r) {
        filtro = r.filtro;
        return lista;
    };
    TFormpScheda f;
    mostra(f);
    f.griglia()->vaiA(0, 2);
    azione(f, u"CopialaRigaattivasuFile1"_s);
    EXPECT_TRUE(filtro.contains(u"*.~29"_s)) << filtro.toStdString();
    EXPECT_EQ(readBytes(lista), cashbook::formatMovement(35 * 3 + 500 * 2024 + 5, 100,
                                                         u"Incasso fattura 12"_s, u"E0003"_s, 2));
    azione(f, u"IncolladaFile1"_s);
    EXPECT_EQ(cella(f, cashbook::ColAnnotazione, 4), u"Incasso fattura 12"_s);

    QApplication::clipboard()->setText(u"21/03/2024\tU0001\tDa appunti\t\t7,00\t\r\n"_s);
    azione(f, u"IncolladaappuntiAggiungendo1"_s);
    EXPECT_EQ(cella(f, cashbook::ColGiorno, 5), u"21"_s);
    EXPECT_EQ(cella(f, cashbook::ColAnnotazione, 5), u"Da appunti"_s);
    EXPECT_TRUE(cashbook::statoScheda().modificata);
    EXPECT_EQ(f.focusWidget(), f.griglia());
    cashbook::statoScheda().modificata = false;
    f.close();
    report::serviziFile().dialogoFile = {};
}

TEST_F(TrasferimentiSchedaTest, MovedRowGoesToTheChosenSheetAndBothTotalsFollow)
{
    writeBytes(mese(), treMovimenti());
    TFormpScheda f;
    mostra(f);
    f.griglia()->vaiA(0, 1);
    bool scelto = false;
    testreport::CopioneModale copione(
        {{u"FormpScSche"_s, [&](QWidget* w) {
              scelto = true;
              EXPECT_EQ(w->windowTitle().contains(u"Scheda su cui spostare i dati"_s), true);
              auto* conti = figlio<QComboBox>(*w, u"ComboBox1"_s);
              conti->setCurrentIndex(conti->findText(u"Cassa due"_s, Qt::MatchContains));
              figlio<QRadioButton>(*w, u"RadioMese3"_s)->click();
              figlio<QPushButton>(*w, u"BitBtn1"_s)->click();
          }}});
    azione(f, u"Spostarigaattivasu1"_s);
    ASSERT_TRUE(scelto);
    EXPECT_EQ(
        readBytes(mese(3, u"02"_s)),
        cashbook::formatMovement(35 * 3 + 500 * 2024 + 2, 500, u"Affitto marzo"_s, u"U0001"_s, 1));
    EXPECT_EQ(totali(u"02"_s).second[3], 500);
    EXPECT_TRUE(cella(f, cashbook::ColAnnotazione, 1).isEmpty());
    EXPECT_EQ(cashbook::statoContoAttivo().NumContoAttivo, u"01"_s);
    EXPECT_EQ(f.focusWidget(), f.griglia());
    f.findChild<QToolButton*>(u"ToolButton4"_s)->click();
    EXPECT_EQ(totali(u"01"_s).second[3], 80);
    EXPECT_EQ(totali(u"01"_s).first[3], 100);
    f.close();
}

TEST_F(TrasferimentiSchedaTest, CarryForwardButtonWritesKeyOneIntoJanuary)
{
    cashbook::statoContoAttivo().MeseAttivo = 12;
    const int base = 35 * 12 + 500 * 2024;
    writeBytes(mese(12), cashbook::formatMovement(base + 2, 300, u"Incasso"_s, u"E0003"_s, 1) +
                             cashbook::formatMovement(base + 3, 50, u"Affitto"_s, u"U0001"_s, 2));
    TFormpScheda f;
    mostra(f);
    auto* saldo = figlio<QToolButton>(f, u"Button_Saldo"_s);
    ASSERT_TRUE(saldo->isEnabled());
    saldo->click();
    EXPECT_EQ(readBytes(pn(u"M0100001.25"_s)),
              cashbook::formatMovement(1, 250, u"Saldo iniziale"_s, u"E0099"_s, 1000));
    ASSERT_FALSE(m_rec.texts().isEmpty());
    EXPECT_TRUE(m_rec.texts().last().endsWith(u") riportato nella scheda di Gennaio 2025"_s));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.focusWidget(), f.griglia());
    f.close();
}

// "Saldo" pressed twice appended two balance rows to January: its income counted twice. A
// second press finds the balance carried and says so; a changed balance replaces it once the
// user agrees; January's other rows stay as they were.
TEST_F(TrasferimentiSchedaTest, Issue107_ASecondCarryReplacesTheFirstOnceTheUserAgrees)
{
    cashbook::statoContoAttivo().MeseAttivo = 12;
    const int dicembre = 35 * 12 + 500 * 2024;
    const QByteArray altra =
        cashbook::formatMovement(35 + 500 * 2025 + 10, 40, u"Incasso gennaio"_s, u"E0003"_s, 7);
    writeBytes(pn(u"M0100001.25"_s), altra);
    ASSERT_TRUE(cashbook::ricalcolaSaldi(cashbook::contoAttivo(), 2025).esito.ok);
    const auto riporto = [](double saldo, int progressivo) {
        return cashbook::formatMovement(1, saldo, u"Saldo iniziale"_s, u"E0099"_s, progressivo);
    };
    const auto entrateGennaio = [this] {
        cashbook::SaldiMesi in{};
        cashbook::SaldiMesi out{};
        EXPECT_TRUE(cashbook::parseTotalsBytes(readBytes(pn(u"SLD00001.25"_s)), in, out).ok);
        return in[1];
    };
    struct Pressione {
        const char* come;
        double incasso;             ///< December's income (its expense is 50)
        std::vector<int> risposte;  ///< to the question
        QStringList messaggi;
        QByteArray gennaio;
        double entrate;  ///< January's income total
    };
    const QString domanda =
        u"Nella scheda di Gennaio 2025 è già riportato il saldo (250,00): sostituirlo con il "
        u"saldo attuale (350,00)?"_s;
    const std::vector<Pressione> pressioni{
        {"the first carry",
         300,
         {},
         {u"Saldo (250,00) riportato nella scheda di Gennaio 2025"_s},
         altra + riporto(250, 1000),
         290},
        {"the same balance again",
         300,
         {},
         {u"Saldo (250,00) già riportato nella scheda di Gennaio 2025"_s},
         altra + riporto(250, 1000),
         290},
        {"a new balance, not replaced",
         400,
         {base::RispostaNo},
         {domanda},
         altra + riporto(250, 1000),
         290},
        {"a new balance, replaced",
         400,
         {base::RispostaSi},
         {domanda, u"Saldo (350,00) riportato nella scheda di Gennaio 2025"_s},
         altra + riporto(350, 1000),
         390},
    };
    for (const Pressione& p : pressioni) {
        SCOPED_TRACE(p.come);
        writeBytes(mese(12),
                   cashbook::formatMovement(dicembre + 2, p.incasso, u"Incasso"_s, u"E0003"_s, 1) +
                       cashbook::formatMovement(dicembre + 3, 50, u"Affitto"_s, u"U0001"_s, 2));
        TFormpScheda f;
        mostra(f);
        m_rec.clear();
        m_rec.answers = p.risposte;
        figlio<QToolButton>(f, u"Button_Saldo"_s)->click();
        EXPECT_EQ(m_rec.texts(), p.messaggi);
        EXPECT_EQ(readBytes(pn(u"M0100001.25"_s)), p.gennaio);
        EXPECT_EQ(entrateGennaio(), p.entrate);
        f.close();
    }
}

TEST_F(TrasferimentiSchedaTest, DuplicateAndRowMovesKeepTheFocusInTheGrid)
{
    writeBytes(mese(), treMovimenti());
    TFormpScheda f;
    mostra(f);
    f.griglia()->vaiA(cashbook::ColAnnotazione, 1);
    auto* duplica = figlio<QToolButton>(f, u"ToolButton12_Dupl"_s);
    ASSERT_TRUE(duplica->isEnabled());
    duplica->click();
    EXPECT_EQ(cella(f, cashbook::ColAnnotazione, 2), u"Affitto marzo"_s);
    EXPECT_EQ(cella(f, cashbook::ColAnnotazione, 4), u"Fattura luce"_s);
    EXPECT_EQ(f.focusWidget(), f.griglia());

    auto* su = figlio<QToolButton>(f, u"JvXPButton_su"_s);
    auto* giu = figlio<QToolButton>(f, u"JvXPButton_giu"_s);
    f.griglia()->vaiA(cashbook::ColAnnotazione, 1);
    EXPECT_FALSE(su->isEnabled());
    giu->click();
    EXPECT_EQ(f.griglia()->rigaScheda(), 2);
    EXPECT_EQ(f.griglia()->colonnaScheda(), cashbook::ColAnnotazione);
    EXPECT_TRUE(su->isEnabled());
    figlio<QSpinBox>(f, u"SpinEdit_NumR"_s)->setValue(2);
    f.griglia()->vaiA(cashbook::ColAnnotazione, 4);
    su->click();
    EXPECT_EQ(cella(f, cashbook::ColAnnotazione, 3), u"Fattura luce"_s);
    EXPECT_EQ(cella(f, cashbook::ColAnnotazione, 4), u"Affitto marzo"_s);
    EXPECT_EQ(f.focusWidget(), f.griglia());
    cashbook::statoScheda().modificata = false;
    f.close();
}

// "1x" typed as the rows to move read as 1 and the arrow moved one row. The arrows take the
// count as typed: one that does not read (or is out of range) moves nothing, with the message,
// and the box shows its count again; one that reads moves that many rows.
TEST_F(TrasferimentiSchedaTest, Issue107_ARowCountThatDoesNotReadMovesNoRow)
{
    writeBytes(mese(), treMovimenti());
    TFormpScheda f;
    mostra(f);
    auto* quante = figlio<QSpinBox>(f, u"SpinEdit_NumR"_s);
    auto* su = figlio<QToolButton>(f, u"JvXPButton_su"_s);
    const QStringList prima{u"Affitto marzo"_s, u"Incasso fattura 12"_s, u"Fattura luce"_s};
    const auto righe = [&f] {
        QStringList r;
        for (int i = 1; i <= 3; ++i)
            r << cella(f, cashbook::ColAnnotazione, i);
        return r;
    };
    for (const QString& digitato : {u"1x"_s, u"abc"_s, u"0"_s, u"2/3"_s}) {
        SCOPED_TRACE(digitato.toStdString());
        m_rec.clear();
        f.griglia()->vaiA(cashbook::ColAnnotazione, 3);
        quante->setFocus();
        quante->selectAll();
        QTest::keyClicks(quante, digitato);
        su->click();
        EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Numero \""_s + digitato + u"\" errato"_s});
        EXPECT_EQ(quante->text(), u"1"_s);
        EXPECT_EQ(righe(), prima);
        EXPECT_FALSE(cashbook::statoScheda().modificata);
    }
    m_rec.clear();
    f.griglia()->vaiA(cashbook::ColAnnotazione, 3);
    quante->setFocus();
    quante->selectAll();
    QTest::keyClicks(quante, u"2"_s);
    su->click();
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
    EXPECT_EQ(righe(),
              (QStringList{u"Incasso fattura 12"_s, u"Fattura luce"_s, u"Affitto marzo"_s}));
    cashbook::statoScheda().modificata = false;
    f.close();
}

TEST_F(TrasferimentiSchedaTest, TabFillsTheRowFromTheStandardRegistrationsAndRoundTrips)
{
    const QString tabella = base::cartelle().CartellaArchivi + u"Tab_CodCassa.tab"_s;
    const QByteArray bytes =
        "Affitto negozio|05|U0001||850,00|\r\nogni mese\r\n"
        "Incasso|01|E0003|10,00||\r\n\r\n";
    writeBytes(tabella, bytes);
    TFormpScheda f;
    mostra(f);
    f.griglia()->vaiA(cashbook::ColGiorno, 1);
    bool aperta = false;
    testreport::CopioneModale copione(
        {{u"FormTabSch"_s, [&](QWidget* w) {
              aperta = true;
              EXPECT_EQ(w->windowTitle(), u"Tabella relativa al conto: Cassa"_s);
              auto* g = figlio<QTableWidget>(*w, u"StringGrid1"_s);
              EXPECT_FALSE(figlio<QPushButton>(*w, u"BitBtn6"_s)->isVisible());
              // The columns fit their contents.
              EXPECT_GE(g->columnWidth(cashbook::TabAnnotazione),
                        g->fontMetrics().horizontalAdvance(u"Affitto negozio"_s));
              EXPECT_LE(g->columnViewportPosition(cashbook::TabCommento) +
                            g->columnWidth(cashbook::TabCommento),
                        g->viewport()->width());
              g->setCurrentCell(0, cashbook::TabAnnotazione);
              // Enter in view mode moves on (it used to confirm); OK confirms.
              QTest::keyClick(g, Qt::Key_Return);
              EXPECT_TRUE(w->isVisible());
              g->setCurrentCell(0, cashbook::TabAnnotazione);
              figlio<QPushButton>(*w, u"BitBtn1"_s)->click();
          }}});
    figlio<QToolButton>(f, u"ToolButton16"_s)->click();
    ASSERT_TRUE(aperta);
    EXPECT_EQ(cella(f, cashbook::ColAnnotazione, 1), u"Affitto negozio"_s);
    EXPECT_EQ(cella(f, cashbook::ColCodice, 1), u"U0001"_s);
    EXPECT_EQ(cella(f, cashbook::ColProgressivo, 1), u"1000"_s);
    EXPECT_EQ(cashbook::RigaTabellaScheda(1), u"Affitto negozio|05|U0001||850,00|"_s);
    // An amount came: the cursor is on the next row, in the grid.
    EXPECT_EQ(f.griglia()->rigaScheda(), 2);
    EXPECT_EQ(f.focusWidget(), f.griglia());
    EXPECT_EQ(readBytes(tabella), bytes);  // confirmed in view mode: not rewritten
    cashbook::statoScheda().modificata = false;
    f.close();
}

TEST_F(TrasferimentiSchedaTest, TableWindowEditsFiltersAndKeepsTheFileUntilConfirmed)
{
    const QString tabella = base::cartelle().CartellaArchivi + u"Tab_CodCassa.tab"_s;
    const QByteArray bytes =
        "Affitto negozio|05|U0001||850,00|\r\nogni mese\r\n"
        "Incasso|01|E0003|10,00||\r\n\r\n";
    writeBytes(tabella, bytes);
    QString risultato;
    // Cancelled after edits: the default comes back and the file stays.
    testreport::CopioneModale annulla(
        {{u"FormTabSch"_s, [&](QWidget* w) {
              figlio<QPushButton>(*w, u"Button1"_s)->click();
              EXPECT_TRUE(figlio<QPushButton>(*w, u"Button_azz"_s)->isVisible());
              w->close();
          }}});
    cashbook::ui::ApriTabellaConto(u"T"_s, u"Tab_CodCassa.tab"_s, u"x|||||"_s, risultato);
    EXPECT_EQ(risultato, u"x|||||"_s);
    EXPECT_EQ(readBytes(tabella), bytes);

    // A filter packs the matching rows from row 1; OK in edit mode rewrites the file.
    testreport::CopioneModale modifica(
        {{u"FormTabSch"_s, [&](QWidget* w) {
              auto* g = figlio<QTableWidget>(*w, u"StringGrid1"_s);
              figlio<QLineEdit>(*w, u"Edit_Cerca"_s)->setText(u"inc"_s);
              EXPECT_EQ(g->item(0, cashbook::TabAnnotazione)->text(), u"Incasso"_s);
              figlio<QPushButton>(*w, u"Button1"_s)->click();
              EXPECT_TRUE(figlio<QPushButton>(*w, u"BitBtn6"_s)->isVisible());
              EXPECT_FALSE(figlio<QLineEdit>(*w, u"Edit_Cerca"_s)->isVisible());
              g->setCurrentCell(1, cashbook::TabAnnotazione);
              g->item(1, cashbook::TabAnnotazione)->setText(u"Incasso|cassa"_s);
              figlio<QPushButton>(*w, u"BitBtn1"_s)->click();
          }}});
    cashbook::ui::ApriTabellaConto(u"T"_s, u"Tab_CodCassa.tab"_s, u"x|||||"_s, risultato);
    EXPECT_EQ(risultato, u"Incasso cassa|01|E0003|10,00||"_s);
    EXPECT_EQ(readBytes(tabella),
              "Affitto negozio|05|U0001||850,00|\r\nogni mese\r\n"
              "Incasso cassa|01|E0003|10,00||\r\n\r\n");

    // No file name: no window.
    cashbook::ui::ApriTabellaConto(u"T"_s, u" .tab"_s, u"d"_s, risultato);
    EXPECT_EQ(risultato, u"d"_s);
}

// A table edited and confirmed is written under the hourglass; when it cannot be written the
// user is told (the edits used to be lost without a word) and the row still comes back.
TEST_F(TrasferimentiSchedaTest, Issue89_ATableThatCannotBeWrittenSaysSo)
{
    cassatest::PresenterCursore cursori;
    const base::ScopedPresenter guardia(&cursori);
    // A folder where the file should be: it cannot be read (replacing it is asked, and
    // granted here) and is never written.
    const QString cartella = base::cartelle().CartellaArchivi + u"Tab_CodCassa.tab"_s;
    ASSERT_TRUE(QDir().mkpath(cartella));
    cursori.answers = {base::RispostaSi};
    QString risultato;
    testreport::CopioneModale modifica({{u"FormTabSch"_s, [&](QWidget* w) {
                                             auto* g = figlio<QTableWidget>(*w, u"StringGrid1"_s);
                                             figlio<QPushButton>(*w, u"Button1"_s)->click();
                                             g->setCurrentCell(0, cashbook::TabAnnotazione);
                                             g->setItem(0, cashbook::TabAnnotazione,
                                                        new QTableWidgetItem(u"Affitto"_s));
                                             figlio<QPushButton>(*w, u"BitBtn1"_s)->click();
                                         }}});
    cashbook::ui::ApriTabellaConto(u"T"_s, u"tab_codcassa.TAB"_s, u"x|||||"_s, risultato);
    EXPECT_TRUE(modifica.finito());
    EXPECT_EQ(risultato, u"Affitto|||||"_s);
    ASSERT_EQ(cursori.texts().size(), 3) << cursori.texts().join(u'|').toStdString();
    EXPECT_TRUE(cursori.texts()[0].startsWith(u"Errore: Lettura file "_s + cartella + u": "_s));
    EXPECT_EQ(
        cursori.texts()[1],
        u"Il file "_s + cartella + u" non è stato letto: sostituirlo con i dati della tabella"_s);
    EXPECT_EQ(cursori.texts()[2], u"Errore: Nel salvataggio dati"_s);
    EXPECT_EQ(cursori.forme, (std::vector<Qt::CursorShape>{Qt::ArrowCursor, Qt::WaitCursor}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(TrasferimentiSchedaTest, ReceiptPrintsToPdf)
{
    writeBytes(mese(), treMovimenti());
    TFormpScheda f;
    mostra(f);
    cashbook::statoScheda().opzioni.registrazioniDaStampare = 1;
    cashbook::statoScheda().opzioni.note = u"Grazie"_s;
    const QString pdf = m_dir.path() + u"/ricevuta.pdf"_s;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    cashbook::ui::StampaRicevuta(printer, 1, f.windowTitle());
    const QByteArray b = readBytes(pdf);
    EXPECT_TRUE(b.startsWith("%PDF")) << b.left(8).toStdString();
    EXPECT_GT(b.size(), 1000);
    f.close();
}

TEST_F(TrasferimentiSchedaTest, TextReportShowsTheTitleRowsAndTotals)
{
    writeBytes(mese(), treMovimenti());
    shell::statoNote().IntestazioneStudio[0] = u"Ditta Rossi"_s;
    QStringList mostrate;
    report::statoAnteprima().mostraFinestra = [&] { mostrate = report::statoAnteprima().righe; };
    TFormpScheda f;
    mostra(f);
    cashbook::statoScheda().opzioni.stampaTabellare = false;
    cashbook::statoScheda().opzioni.stampaTotali = true;
    figlio<QToolButton>(f, u"ToolButton3"_s)->click();
    ASSERT_FALSE(mostrate.isEmpty());
    EXPECT_EQ(mostrate[0].trimmed(), u"Scheda di Marzo 2024 - Cassa - Ditta Rossi"_s);
    EXPECT_FALSE(mostrate.filter(u"Fattura luce"_s).isEmpty());
    EXPECT_FALSE(mostrate.filter(u"Totali: "_s).isEmpty());
    EXPECT_FALSE(mostrate.filter(u"mesi precedenti"_s).isEmpty());
    EXPECT_TRUE(mostrate.filter(u"N.Progressivo"_s).isEmpty());
    EXPECT_EQ(f.focusWidget(), f.griglia());
    report::statoAnteprima().mostraFinestra = {};
    f.close();
}

// The clipboard commands let 31 February into the sheet, saved with no date and reported only
// after the save: each now refuses such a row as the list pastes do, naming it, and keeps the
// rest. The sheet is opened by the main window's command, pasted into and saved with OK.
TEST_F(TrasferimentiSchedaTest, Issue71_ClipboardCommandsRefuseADayTheMonthDoesNotHave)
{
    cashbook::installa();
    cashbook::ui::installa();
    cashbook::statoContoAttivo().MeseAttivo = 2;
    const int febbraio = 35 * 2 + 500 * 2024;
    const QByteArray salvati =
        cashbook::formatMovement(febbraio + 2, 500, u"Affitto febbraio"_s, u"U0001"_s, 1) +
        cashbook::formatMovement(febbraio + 9, 80, u"Fattura luce"_s, u"U0001"_s, 2);
    const QString righe =
        u"05\tE0003\tCinque\t10,00\t\t\r\n"
        u"31\tE0003\tTrentuno\t20,00\t\t\r\n"
        u"29/02/2024\tU0001\tVentinove\t\t30,00\t\r\n"_s;
    const QString rifiutoRiga2 =
        u"Errore: Giorno errato, righe non incollate:\nriga 2: 31 - Trentuno"_s;
    using Salvato = std::pair<int, QString>;
    struct Caso {
        QString comando;
        QString appunti;
        QString messaggio;
        QString giornoRiga4;  ///< the last row pasted as the grid shows it; empty: none
        std::vector<Salvato> attesi;
    };
    const std::vector<Caso> casi = {
        {u"IncolladaappuntiAggiungendo1"_s,
         righe,
         rifiutoRiga2,
         u"29"_s,
         {{2, u"Affitto febbraio"_s},
          {9, u"Fattura luce"_s},
          {5, u"Cinque"_s},
          {29, u"Ventinove"_s}}},
        {u"IncolladaappuntiSostituendo1"_s,
         righe,
         rifiutoRiga2,
         QString(),
         {{5, u"Cinque"_s}, {29, u"Ventinove"_s}}},
        // Without the day clean-up the date stays as pasted; its first two digits are the day.
        {u"Button_Inc"_s,
         righe,
         rifiutoRiga2,
         u"29/02/2024"_s,
         {{2, u"Affitto febbraio"_s},
          {9, u"Fattura luce"_s},
          {5, u"Cinque"_s},
          {29, u"Ventinove"_s}}},
        // Into the day column from row 1: row 1 keeps its day, row 2 takes the 12.
        {u"IncollanellaColonnaAttiva1"_s,
         u"30\r\n12\r\n"_s,
         u"Errore: Giorno errato, righe non incollate:\nriga 1: 30 - Affitto febbraio"_s,
         QString(),
         {{2, u"Affitto febbraio"_s}, {12, u"Fattura luce"_s}}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.comando.toStdString());
        writeBytes(mese(2), salvati);
        m_rec.entries.clear();
        base::statoMessaggi().UltimoErrore.clear();  // the same error twice is shown once
        QStringList celle;
        testreport::CopioneModale copione({{u"FormpScheda"_s, [&](QWidget* w) {
                                                auto* f = static_cast<TFormpScheda*>(w);
                                                f->griglia()->vaiA(cashbook::ColGiorno, 1);
                                                QApplication::clipboard()->setText(c.appunti);
                                                if (auto* a = f->findChild<QAction*>(c.comando))
                                                    a->trigger();
                                                else
                                                    figlio<QToolButton>(*f, c.comando)->click();
                                                for (int r = 1; r <= 4; ++r)
                                                    celle.append(cella(*f, cashbook::ColGiorno, r));
                                                figlio<QToolButton>(*f, u"ToolButton11"_s)->click();
                                            }}});
        EXPECT_TRUE(shell::serviziPrincipale().ApriSchedaMensile());
        EXPECT_TRUE(copione.finito());
        EXPECT_EQ(m_rec.texts(), QStringList{c.messaggio});
        ASSERT_EQ(celle.size(), 4);
        EXPECT_EQ(celle[3], c.giornoRiga4);
        const cashbook::LetturaMese letto = cashbook::leggiMese(mese(2));
        std::vector<Salvato> scritti;
        for (const cashbook::TMovPrimaNota& m : letto.movimenti) {
            EXPECT_EQ(m.month, 2) << m.annotation.toStdString();
            scritti.emplace_back(m.day, m.annotation);
        }
        std::vector<Salvato> attesi = c.attesi;
        std::sort(attesi.begin(), attesi.end());
        std::sort(scritti.begin(), scritti.end());
        EXPECT_EQ(scritti, attesi);
    }
}

// A move marks the sheet changed before its target is chosen: a chooser left with "Annulla" or a
// move onto the sheet itself still asks about the sheet on closing; a copy does not.
TEST_F(TrasferimentiSchedaTest, Issue100_AMoveMarksTheSheetChangedBeforeItsTargetIsChosen)
{
    cashbook::installa();
    cashbook::ui::installa();
    struct Caso {
        QString comando;
        bool stessaScheda;  ///< false: the chooser is left with "Annulla"
        QStringList messaggi;
    };
    const QString stessa =
        u"Attenzione: Non è possibile spostare i dati sulla stessa scheda di prima nota"_s;
    const std::vector<Caso> casi = {
        {u"Spostarigaattivasu1"_s, false, {u"Salvare le modifiche"_s}},
        {u"Spostatuttelerighesu1"_s, true, {stessa, u"Salvare le modifiche"_s}},
        {u"Copiarigaattivasu1"_s, false, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.comando.toStdString());
        writeBytes(mese(), treMovimenti());
        cashbook::statoScheda() = {};
        m_rec.entries.clear();
        m_rec.answers = {2};  // "No": the sheet closes as it was
        TFormpScheda f;
        mostra(f);
        f.griglia()->vaiA(0, 1);
        testreport::CopioneModale copione(
            {{u"FormpScSche"_s, [&](QWidget* w) {
                  figlio<QPushButton>(*w, c.stessaScheda ? u"BitBtn1"_s : u"BitBtn2"_s)->click();
              }}});
        azione(f, c.comando);
        EXPECT_TRUE(copione.finito());
        f.close();  // the title bar's X
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(m_rec.texts(), c.messaggi);
        EXPECT_EQ(readBytes(mese()), treMovimenti());
    }
}

// The sheet's pastes from an empty clipboard, or from its own clipboard file before anything
// was copied there, said nothing: they say so, and the sheet keeps its rows, unchanged.
TEST_F(TrasferimentiSchedaTest, Issue106_APasteFromNothingSaysSoAndLeavesTheSheet)
{
    writeBytes(mese(), treMovimenti());
    struct Caso {
        const char* comando;
        QString messaggio;
    };
    const QString nessunTesto = u"Errore: Nessun testo negli appunti"_s;
    const std::vector<Caso> casi = {
        {"IncolladaappuntiSostituendo1", nessunTesto},
        {"IncolladaappuntiAggiungendo1", nessunTesto},
        {"IncollanellaColonnaAttiva1", nessunTesto},
        {"IncolladaAppunti1",
         u"Errore: File "_s + cashbook::NomeFileAppuntiScheda() + u" non trovato"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.comando);
        QApplication::clipboard()->clear();
        QFile::remove(cashbook::NomeFileAppuntiScheda());
        cashbook::statoScheda() = {};
        m_rec.clear();
        base::statoMessaggi().UltimoErrore.clear();  // each case's own error is shown
        TFormpScheda f;
        mostra(f);
        f.griglia()->vaiA(cashbook::ColAnnotazione, 2);
        azione(f, QString::fromLatin1(c.comando));
        EXPECT_EQ(m_rec.texts(), QStringList{c.messaggio});
        EXPECT_EQ(cella(f, cashbook::ColAnnotazione, 1), u"Affitto marzo"_s);
        EXPECT_EQ(cella(f, cashbook::ColAnnotazione, 2), u"Incasso fattura 12"_s);
        EXPECT_EQ(cella(f, cashbook::ColAnnotazione, 4), QString());
        EXPECT_FALSE(cashbook::statoScheda().modificata);
        f.close();
    }
    EXPECT_EQ(readBytes(mese()), treMovimenti());
}

// A clipboard of blank lines only emptied the sheet on "Sostituendo" (and "Aggiungendo" added
// empty rows as a change): it is a paste of nothing.
TEST_F(TrasferimentiSchedaTest, Issue106_AClipboardOfBlankLinesLeavesTheSheet)
{
    writeBytes(mese(), treMovimenti());
    struct Caso {
        const char* comando;
        QString appunti;
    };
    const std::vector<Caso> casi = {
        {"IncolladaappuntiSostituendo1", u"\r\n\r\n"_s},
        {"IncolladaappuntiSostituendo1", u" \t \n\t\n   "_s},
        {"IncolladaappuntiAggiungendo1", u"\n\n\n"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.comando) + " " + c.appunti.toStdString());
        QApplication::clipboard()->setText(c.appunti);
        cashbook::statoScheda() = {};
        m_rec.clear();
        base::statoMessaggi().UltimoErrore.clear();
        TFormpScheda f;
        mostra(f);
        azione(f, QString::fromLatin1(c.comando));
        EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Nessun testo negli appunti"_s});
        EXPECT_EQ(cella(f, cashbook::ColAnnotazione, 1), u"Affitto marzo"_s);
        EXPECT_EQ(cella(f, cashbook::ColAnnotazione, 2), u"Incasso fattura 12"_s);
        EXPECT_FALSE(cashbook::statoScheda().modificata);
        f.close();  // no question: nothing changed
        EXPECT_EQ(m_rec.texts().size(), 1);
    }
    EXPECT_EQ(readBytes(mese()), treMovimenti());
}

// Rows pasted from the sheet's clipboard file or from a list file were not a change: closing
// dropped them without the save question. They are asked about, and "Si" writes them.
TEST_F(TrasferimentiSchedaTest, Issue106_RowsPastedFromAFileAreAskedAboutOnClosing)
{
    writeBytes(mese(), treMovimenti());
    {
        TFormpScheda f;
        mostra(f);
        figlio<QToolButton>(f, u"ToolButton10"_s)->click();  // "Copia": all rows to the file
        f.close();
    }
    const QString lista = pn(u"MARZO.~29"_s);  // a list file named in another case
    writeBytes(lista, treMovimenti());
    report::serviziFile().dialogoFile = [&](const report::RichiestaFile&) {
        return pn(u"marzo.~29"_s);
    };
    struct Caso {
        const char* comando;
        int risposta;
    };
    for (const Caso& c :
         {Caso{"IncolladaAppunti1", base::RispostaSi}, Caso{"IncolladaFile1", base::RispostaSi},
          Caso{"IncolladaFile1", base::RispostaNo}}) {
        SCOPED_TRACE(std::string(c.comando) + std::to_string(c.risposta));
        QFile::remove(mese(4));
        cashbook::statoContoAttivo().MeseAttivo = 4;
        cashbook::statoScheda() = {};
        m_rec.clear();
        m_rec.answers = {c.risposta};
        TFormpScheda f;
        mostra(f);
        azione(f, QString::fromLatin1(c.comando));
        ASSERT_EQ(cella(f, cashbook::ColAnnotazione, 3), u"Fattura luce"_s);
        f.close();
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(m_rec.texts(), QStringList{u"Salvare le modifiche"_s});
        EXPECT_EQ(readBytes(mese(4)).contains("Fattura luce"), c.risposta == base::RispostaSi);
    }
    report::serviziFile().dialogoFile = {};
    cashbook::statoContoAttivo().MeseAttivo = 3;
}

// "Importa" from a table that is missing, cannot be read or holds no rows emptied the grid,
// and OK in edit mode wrote the emptiness over the account's table; a table of the account
// that could not be read showed empty with no word. Such a source is reported and the grid
// keeps its rows; the account's own table is replaced only on request.
TEST_F(TrasferimentiSchedaTest, Issue106_ImportaFromATableWithNoRowsKeepsTheRows)
{
    cashbook::ui::installa();
    const QString tabella = base::cartelle().CartellaArchivi + u"Tab_CodCassa.tab"_s;
    const QByteArray righe = "Affitto negozio|05|U0001||850,00|\r\nogni mese\r\n";
    const QString cartella = base::cartelle().CartellaArchivi + u"CARTELLA.TAB"_s;
    ASSERT_TRUE(QDir().mkpath(cartella));
    writeBytes(base::cartelle().CartellaArchivi + u"Vuota.tab"_s, "\r\n\r\n");
    struct Caso {
        QString scelto;
        QString messaggio;
    };
    const std::vector<Caso> casi = {
        {u"Nessuna.tab"_s,
         u"Errore: File "_s + base::cartelle().CartellaArchivi + u"Nessuna.tab non trovato"_s},
        {u"cartella.tab"_s, u"Errore: Lettura file "_s + cartella + u": "_s},
        {u"Vuota.tab"_s,
         u"Errore: Nessuna riga nel file "_s + base::cartelle().CartellaArchivi + u"Vuota.tab"_s},
    };
    base::ultima().DialoghiFileStdOk = true;  // the system's file dialog
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.scelto.toStdString());
        writeBytes(tabella, righe);
        report::serviziFile().dialogoFile = [&c](const report::RichiestaFile&) {
            return base::cartelle().CartellaArchivi + c.scelto;
        };
        m_rec.clear();
        QString prima;
        testreport::CopioneModale copione(
            {{u"FormTabSch"_s, [&](QWidget* w) {
                  auto* g = figlio<QTableWidget>(*w, u"StringGrid1"_s);
                  figlio<QPushButton>(*w, u"Button1"_s)->click();
                  figlio<QPushButton>(*w, u"BitBtn6"_s)->click();
                  prima = g->item(0, cashbook::TabAnnotazione)
                              ? g->item(0, cashbook::TabAnnotazione)->text()
                              : QString();
                  g->setCurrentCell(0, cashbook::TabAnnotazione);
                  figlio<QPushButton>(*w, u"BitBtn1"_s)->click();
              }}});
        QString risultato;
        cashbook::ui::ApriTabellaConto(u"T"_s, u"Tab_CodCassa"_s, u"x|||||"_s, risultato);
        EXPECT_TRUE(copione.finito());
        EXPECT_EQ(prima, u"Affitto negozio"_s);
        ASSERT_EQ(m_rec.texts().size(), 1) << m_rec.texts().join(u'|').toStdString();
        EXPECT_TRUE(m_rec.texts()[0].startsWith(c.messaggio)) << m_rec.texts()[0].toStdString();
        EXPECT_EQ(readBytes(tabella), righe);
    }
    report::serviziFile().dialogoFile = {};

    // The account's own table, unreadable: told at opening, and OK in edit mode asks first.
    QFile::remove(tabella);
    ASSERT_TRUE(QDir().mkpath(base::cartelle().CartellaArchivi + u"TAB_CODCASSA.TAB"_s));
    m_rec.clear();
    m_rec.answers = {base::RispostaNo};
    testreport::CopioneModale copione({{u"FormTabSch"_s, [&](QWidget* w) {
                                            figlio<QPushButton>(*w, u"Button1"_s)->click();
                                            figlio<QPushButton>(*w, u"BitBtn1"_s)->click();
                                        }}});
    QString risultato;
    cashbook::ui::ApriTabellaConto(u"T"_s, u"Tab_CodCassa"_s, u"x|||||"_s, risultato);
    EXPECT_TRUE(copione.finito());
    const QString propria = base::cartelle().CartellaArchivi + u"TAB_CODCASSA.TAB"_s;
    ASSERT_EQ(m_rec.texts().size(), 2) << m_rec.texts().join(u'|').toStdString();
    EXPECT_TRUE(m_rec.texts()[0].startsWith(u"Errore: Lettura file "_s + propria + u": "_s));
    EXPECT_EQ(m_rec.texts()[1], u"Il file "_s + propria +
                                    u" non è stato letto: sostituirlo con i dati della tabella"_s);
    EXPECT_TRUE(QFileInfo(propria).isDir());
}

namespace {

/// The sheet chooser's account and month as it opens, then the choice: an account (empty:
/// "Annulla") and a month.
struct SceltaScheda {
    QString conto;
    int mese = 0;
};

QString sceltaIniziale(QWidget& w)
{
    int mese = 0;
    for (int m = 1; m <= 12; ++m)
        if (auto* r = w.findChild<QRadioButton*>(u"RadioMese%1"_s.arg(m)); r && r->isChecked())
            mese = m;
    return w.findChild<QComboBox*>(u"ComboBox1"_s)->currentText() + u' ' + QString::number(mese);
}

void scegliScheda(QWidget& w, const SceltaScheda& s)
{
    if (s.conto.isEmpty()) {
        w.findChild<QPushButton*>(u"BitBtn2"_s)->click();
        return;
    }
    auto* conti = w.findChild<QComboBox*>(u"ComboBox1"_s);
    conti->setCurrentIndex(conti->findText(s.conto, Qt::MatchEndsWith));
    w.findChild<QRadioButton*>(u"RadioMese%1"_s.arg(s.mese))->click();
    w.findChild<QPushButton*>(u"BitBtn1"_s)->click();
}

}  // namespace

// The sheet chooser of a transfer remembered the sheet itself once it was chosen and refused:
// the next transfer started there. It starts on the last sheet that was a target.
TEST_F(TrasferimentiSchedaTest, Issue109_TheSheetItselfRefusedIsNotTheNextTransfersStart)
{
    cashbook::installa();
    cashbook::ui::installa();
    writeBytes(mese(), treMovimenti());
    TFormpScheda f;
    mostra(f);
    f.griglia()->vaiA(0, 1);
    const std::vector<SceltaScheda> scelte = {
        {u"Cassa due"_s, 4}, {u"Cassa"_s, 3}, {u"Cassa due"_s, 5}, {QString(), 0}};
    QStringList inizi;
    for (const SceltaScheda& s : scelte) {
        testreport::CopioneModale copione({{u"FormpScSche"_s, [&](QWidget* w) {
                                                inizi << sceltaIniziale(*w);
                                                scegliScheda(*w, s);
                                            }}});
        azione(f, u"Copiarigaattivasu1"_s);
        EXPECT_TRUE(copione.finito());
    }
    EXPECT_EQ(inizi,
              (QStringList{u"Cassa 3"_s, u"Cassa due 4"_s, u"Cassa due 4"_s, u"Cassa due 5"_s}));
    EXPECT_TRUE(m_rec.texts().contains(
        u"Attenzione: Non è possibile copiare i dati sulla stessa scheda di prima nota"_s))
        << m_rec.texts().join(u'|').toStdString();
    EXPECT_TRUE(QFile::exists(mese(4, u"02"_s)));
    EXPECT_TRUE(QFile::exists(mese(5, u"02"_s)));
    f.close();
}

// A copy into another sheet took its progressive numbers, and wrote them to NumPrgPN.dat,
// before it held the target's lock: a lock refused by another workstation still used them
// up. The numbers are taken once the lock is held.
TEST_F(TrasferimentiSchedaTest, Issue109_ACopyRefusedByTheTargetsLockTakesNoProgressiveNumber)
{
    cashbook::installa();
    cashbook::ui::installa();
    writeBytes(mese(), treMovimenti());
    base::impostazioni().MultiutenteOk = true;
    base::impostazioni().NumPostazione = 1;
    base::cartelle().CartellaServer = base::cartelle().CartellaBase;
    base::statoMultiutente().wait = [](double) {};
    ASSERT_TRUE(base::CreaRecMultiUt(true));
    writeBytes(cashbook::PercorsoNumProgr(), "1500\r\n1500\r\n");
    const QString target = mese(3, u"02"_s);
    auto altra = std::make_unique<testsupport::HeldChild>([&] {
        base::impostazioni().NumPostazione = 2;
        return base::BloccaArchivio(target);
    });
    ASSERT_TRUE(altra->ready());

    TFormpScheda f;
    mostra(f);
    f.griglia()->vaiA(0, 1);
    const auto copia = [&] {
        testreport::CopioneModale copione({{u"FormpScSche"_s, [](QWidget* w) {
                                                scegliScheda(*w, {u"Cassa due"_s, 3});
                                            }}});
        azione(f, u"Copiarigaattivasu1"_s);
        EXPECT_TRUE(copione.finito());
    };
    m_rec.answers = {base::RispostaNo, base::RispostaNo};
    copia();
    EXPECT_TRUE(m_rec.texts().join(u'|').contains(u"postazione N° 2"_s))
        << m_rec.texts().join(u'|').toStdString();
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(readBytes(cashbook::PercorsoNumProgr()), "1500\r\n1500\r\n");

    // The other workstation lets go: the copy takes the next number.
    altra.reset();
    base::impostazioni().NumPostazione = 2;
    base::SbloccaArchivio(target);
    base::impostazioni().NumPostazione = 1;
    m_rec.clear();
    copia();
    EXPECT_EQ(readBytes(target), cashbook::formatMovement(35 * 3 + 500 * 2024 + 2, 500,
                                                          u"Affitto marzo"_s, u"U0001"_s, 1500));
    EXPECT_EQ(readBytes(cashbook::PercorsoNumProgr()), "1501\r\n1500\r\n");
    f.close();
}

// "Sposta … su" then "No" at the closing question left the movement in both sheets: the
// registration counted twice. The moved movements leave the sheet's month file at once, its
// totals following; the grid's other edits stay unsaved until the user saves.
TEST_F(TrasferimentiSchedaTest, Issue109_AMovedRowIsInOneSheetOnlyWhateverTheAnswerOnClosing)
{
    cashbook::installa();
    cashbook::ui::installa();
    const int base = 35 * 3 + 500 * 2024;
    const QByteArray affitto =
        cashbook::formatMovement(base + 2, 500, u"Affitto marzo"_s, u"U0001"_s, 1);
    const QByteArray incasso =
        cashbook::formatMovement(base + 5, 100, u"Incasso fattura 12"_s, u"E0003"_s, 2);
    const QByteArray luce =
        cashbook::formatMovement(base + 9, 80, u"Fattura luce"_s, u"U0001"_s, 3);
    const QByteArray luceMarzo =
        cashbook::formatMovement(base + 9, 80, u"Fattura luce marzo"_s, u"U0001"_s, 3);
    const QByteArray nuova = cashbook::formatMovement(base + 12, 7, u"Nuova"_s, u"U0001"_s, 1000);
    struct Caso {
        const char* nome;
        QString comando;
        int riga;             ///< the row moved (4: one typed now, never saved)
        int risposta;         ///< to "Salvare le modifiche"
        QByteArray mese;      ///< March of Cassa afterwards (empty: no file)
        QByteArray spostate;  ///< March of Cassa due
    };
    const std::vector<Caso> casi = {
        {"one row, No", u"Spostarigaattivasu1"_s, 1, base::RispostaNo, incasso + luce, affitto},
        {"one row, Si", u"Spostarigaattivasu1"_s, 1, base::RispostaSi, incasso + luceMarzo + nuova,
         affitto},
        {"every row, No",
         u"Spostatuttelerighesu1"_s,
         1,
         base::RispostaNo,
         {},
         affitto + incasso + luceMarzo + nuova},
        {"a row never saved, No", u"Spostarigaattivasu1"_s, 4, base::RispostaNo, treMovimenti(),
         nuova},
    };
    const auto totaliMarzo = [this](const QString& conto) {
        const auto [in, out] = totali(conto);
        return std::pair{in[3], out[3]};
    };
    const auto somme = [](const QByteArray& bytes) {
        std::pair<double, double> s;
        struct Somme final : cashbook::MovementSink {
            std::pair<double, double>* s;
            void movement(const cashbook::RawMovement& m) override
            {
                (m.code.startsWith("E") ? s->first : s->second) += m.amount;
            }
        } sink;
        sink.s = &s;
        (void)cashbook::scanMonthBytes(bytes, sink);
        return s;
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        writeBytes(mese(), treMovimenti());
        QFile::remove(mese(3, u"02"_s));
        QFile::remove(pn(u"SLD00002.24"_s));
        ASSERT_TRUE(cashbook::ricalcolaSaldi(cashbook::contoAttivo(), 2024).esito.ok);
        writeBytes(cashbook::PercorsoNumProgr(), "1000\r\n1000\r\n");
        cashbook::LoadNumProgrPNota(true);
        cashbook::statoScheda() = {};
        m_rec.clear();
        testreport::CopioneModale copione(
            {{u"FormpScheda"_s, [&](QWidget* w) {
                  auto& f = *static_cast<TFormpScheda*>(w);
                  QApplication::setActiveWindow(&f);
                  f.griglia()->setFocus();
                  EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
                  const auto digita = [&](int col, int riga, const QString& testo) {
                      f.griglia()->vaiA(col, riga);
                      QTest::keyClicks(f.griglia(), testo.left(1));
                      QTest::keyClicks(QApplication::focusWidget(), testo.mid(1));
                      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                      QCoreApplication::processEvents();
                  };
                  digita(cashbook::ColAnnotazione, 3, u"Fattura luce marzo"_s);
                  digita(cashbook::ColGiorno, 4, u"12"_s);
                  digita(cashbook::ColCodice, 4, u"u1"_s);
                  digita(cashbook::ColAnnotazione, 4, u"Nuova"_s);
                  digita(cashbook::ColUscite, 4, u"7"_s);
                  f.griglia()->vaiA(cashbook::ColAnnotazione, c.riga);
                  {
                      // The chooser opens inside this step: it needs its own script.
                      testreport::CopioneModale scelta({{u"FormpScSche"_s, [](QWidget* w) {
                                                             scegliScheda(*w, {u"Cassa due"_s, 3});
                                                         }}});
                      azione(f, c.comando);
                      EXPECT_TRUE(scelta.finito());
                  }
                  m_rec.answers = {c.risposta};
                  f.close();
              }}});
        (void)shell::serviziPrincipale().ApriSchedaMensile();
        EXPECT_TRUE(copione.finito());
        EXPECT_EQ(QString::fromLatin1(readBytes(mese())), QString::fromLatin1(c.mese));
        EXPECT_EQ(QFile::exists(mese()), !c.mese.isEmpty());
        EXPECT_EQ(QString::fromLatin1(readBytes(mese(3, u"02"_s))),
                  QString::fromLatin1(c.spostate));
        EXPECT_EQ(totaliMarzo(u"01"_s), somme(c.mese));
        EXPECT_EQ(totaliMarzo(u"02"_s), somme(c.spostate));
    }
}

// "Incolla nella Colonna Attiva" wrote codes and amounts as pasted: "e3" stayed lower case
// and unpadded, a description was no code, an amount stood on the other side of its code,
// and the save read the row's empty side as 0. Pasted cells are read as typed ones are.
TEST_F(TrasferimentiSchedaTest, Issue109_CodesAndAmountsPastedIntoAColumnAreReadAsTypedOnes)
{
    using Salvato = std::tuple<QString, double, QString>;  // code, amount, annotation
    struct Caso {
        int colonna;
        QString appunti;
        QStringList messaggi;
        QStringList celle;  ///< the pasted column's rows 1 to 3 as the grid shows them
        std::vector<Salvato> attesi;
    };
    const std::vector<Salvato> salvati = {{u"U0001"_s, 500, u"Affitto marzo"_s},
                                          {u"E0003"_s, 100, u"Incasso fattura 12"_s},
                                          {u"U0001"_s, 80, u"Fattura luce"_s}};
    const std::vector<Caso> casi = {
        // A code written loosely, a sign and a description: each the code it stands for,
        // its row's amount moved to that code's side.
        {cashbook::ColCodice,
         u"e3\r\n-1\r\n saldo \r\n"_s,
         {},
         {u"E0003"_s, u"U0001"_s, u"E0099"_s},
         {{u"E0003"_s, 500, u"Affitto marzo"_s},
          {u"U0001"_s, 100, u"Incasso fattura 12"_s},
          {u"E0099"_s, 80, u"Fattura luce"_s}}},
        // A text that is no code is said once and kept for the user to mend; the save
        // refuses it rather than write it, and the month file stays as it was.
        {cashbook::ColCodice,
         u"nulla\r\n"_s,
         {u"Errore: Codice \"nulla\" non trovato"_s, u"Errore: Codice errato"_s,
          u"Errore: Nel salvataggio scheda"_s},
         {u"nulla"_s, u"E0003"_s, u"U0001"_s},
         salvati},
        // Amounts into "Entrate" of expense rows: formatted, and on their code's side.
        {cashbook::ColEntrate,
         u"1500\r\n200\r\n7,5\r\n"_s,
         {},
         {QString(), u"200,00"_s, QString()},
         {{u"U0001"_s, 1500, u"Affitto marzo"_s},
          {u"E0003"_s, 200, u"Incasso fattura 12"_s},
          {u"U0001"_s, 7.5, u"Fattura luce"_s}}},
        {cashbook::ColUscite,
         u"12x\r\n"_s,
         {u"Errore: Valore numerico errato (12x)"_s, u"Errore: Dati numerici errati"_s,
          u"Errore: Nel salvataggio scheda"_s},
         {u"12x"_s, QString(), u"80,00"_s},
         salvati},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.appunti.toStdString());
        writeBytes(mese(), treMovimenti());
        cashbook::statoScheda() = {};
        m_rec.clear();
        base::statoMessaggi().UltimoErrore.clear();
        TFormpScheda f;
        mostra(f);
        f.griglia()->vaiA(c.colonna, 1);
        QApplication::clipboard()->setText(c.appunti);
        azione(f, u"IncollanellaColonnaAttiva1"_s);
        QStringList celle;
        for (int r = 1; r <= 3; ++r)
            celle.append(cella(f, c.colonna, r));
        EXPECT_EQ(celle, c.celle);
        figlio<QToolButton>(f, u"ToolButton4"_s)->click();  // "Salva"
        EXPECT_EQ(m_rec.texts(), c.messaggi);
        m_rec.answers = {base::RispostaNo};  // a refused save is not saved on closing either
        f.close();
        std::vector<Salvato> scritti;
        for (const cashbook::TMovPrimaNota& m : cashbook::leggiMese(mese()).movimenti)
            scritti.emplace_back(m.code, m.amount, m.annotation);
        EXPECT_EQ(scritti, c.attesi);
    }
}

// A clipboard of blanks pasted into a column said nothing and marked the sheet changed, so
// closing asked about a change never made: it is a paste of nothing, as for whole rows.
TEST_F(TrasferimentiSchedaTest, Issue109_BlanksPastedIntoAColumnAreAPasteOfNothing)
{
    writeBytes(mese(), treMovimenti());
    for (const QString& appunti : {u"   "_s, u" \r\n\t\r\n"_s}) {
        SCOPED_TRACE(appunti.toStdString());
        QApplication::clipboard()->setText(appunti);
        cashbook::statoScheda() = {};
        m_rec.clear();
        base::statoMessaggi().UltimoErrore.clear();
        TFormpScheda f;
        mostra(f);
        f.griglia()->vaiA(cashbook::ColAnnotazione, 1);
        azione(f, u"IncollanellaColonnaAttiva1"_s);
        EXPECT_EQ(cella(f, cashbook::ColAnnotazione, 1), u"Affitto marzo"_s);
        f.close();  // no question: nothing changed
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Nessun testo negli appunti"_s});
    }
    EXPECT_EQ(readBytes(mese()), treMovimenti());
}

// Rows pasted from the clipboard kept their codes and amounts as pasted: "e3" with its amount
// under "Uscite" was saved as an income of 0, a description stood for no code. They are read
// as typed ones, in both ways of pasting rows.
TEST_F(TrasferimentiSchedaTest, Issue109_CodesAndAmountsOfPastedRowsAreReadAsTypedOnes)
{
    const QString righe = u"08\te3\tTre\t\t15\t\r\n12\taffitto\tNove\t7,5\t\t\r\n"_s;
    using Salvato = std::tuple<int, QString, double, QString>;  // day, code, amount, annotation
    const std::vector<Salvato> incollati = {{8, u"E0003"_s, 15, u"Tre"_s},
                                            {12, u"U0001"_s, 7.5, u"Nove"_s}};
    for (const char* comando : {"IncolladaappuntiAggiungendo1", "IncolladaappuntiSostituendo1"}) {
        SCOPED_TRACE(comando);
        writeBytes(mese(), treMovimenti());
        cashbook::statoScheda() = {};
        m_rec.clear();
        TFormpScheda f;
        mostra(f);
        QApplication::clipboard()->setText(righe);
        azione(f, QString::fromLatin1(comando));
        figlio<QToolButton>(f, u"ToolButton4"_s)->click();  // "Salva"
        EXPECT_EQ(m_rec.texts(), QStringList());
        f.close();
        std::vector<Salvato> scritti;
        for (const cashbook::TMovPrimaNota& m : cashbook::leggiMese(mese()).movimenti)
            if (m.day == 8 || m.day == 12)
                scritti.emplace_back(m.day, m.code, m.amount, m.annotation);
        EXPECT_EQ(scritti, incollati);
    }
}
