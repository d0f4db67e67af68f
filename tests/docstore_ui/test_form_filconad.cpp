// The FILCONAD layout list and layout editor, driven as users reach them; the manual pages and
// grid look of the document store's windows.

#include "base/cartelle.h"
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/presenter.h"
#include "base/testo.h"
#include "base/ui/colori.h"
#include "docstore/edi_esportazione.h"
#include "docstore/edi_mittente.h"
#include "docstore/filconad.h"
#include "docstore/ui/form_crea_sc.h"
#include "docstore/ui/form_exp_edi.h"
#include "docstore/ui/form_leg_pfc.h"
#include "docstore/ui/form_mod_pfc.h"
#include "docstore/ui/form_scaden.h"
#include "platform/state_reset.h"
#include "report/anteprima.h"
#include "report/griglia.h"
#include "report/ui/griglia_widget.h"
#include "shell/indice_help.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_sc_allineam.h"
#include "shell/ui/form_sc_tipo.h"
#include "shell/ui/gruppo_radio.h"
#include "shell/ui/installa.h"
#include "support/control.h"
#include "support/file_bytes.h"
#include "support/test_env.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;
using testsupport::control;
using namespace docstore;
using docstore::ui::TFormLegPfc;
using docstore::ui::TFormModPfc;

namespace {

QByteArray leggi(const QString& p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class FinestreFilconad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        const QString radice = m_dir.path() + u"/"_s;
        base::cartelle().CartellaParametri = radice;
        base::cartelle().CartellaDatiSys = radice;
        base::cartelle().CartellaArchivi = radice;
        base::setPresenter(&m_rec);
    }
    void TearDown() override
    {
        base::setPresenter(nullptr);
        platform::resetAllState();
    }
    QString percorso(const QString& nome) const { return m_dir.path() + u'/' + nome; }
    static QString cella(QTableWidget* t, int r, int c)
    {
        const QTableWidgetItem* it = t->item(r, c);
        return it ? it->text() : QString();
    }

    /// Types text into a cell and ends with a key: through the cell's editor, or (editor
    /// false) with the text already in the cell and the key pressed on the grid.
    static void digita(QTableWidget* t, int r, int c, const QString& testo, Qt::Key tasto,
                       bool editor)
    {
        t->setFocus();
        t->setCurrentCell(r, c);
        if (!editor) {
            t->item(r, c)->setText(testo);
            QTest::keyClick(t, tasto);
            return;
        }
        t->editItem(t->item(r, c));
        auto* e = qobject_cast<QLineEdit*>(t->indexWidget(t->currentIndex()));
        ASSERT_NE(e, nullptr);
        e->setText(testo);
        QTest::keyClick(e, tasto);
        // Enter commits and closes the editor through a queued call.
        QCoreApplication::processEvents();
    }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_rec;
};

TEST_F(FinestreFilconad, ListInsertsOpensAndDeletesKeepingNumbers)
{
    ASSERT_TRUE(SalvaListaTracciatiFilconad({u"Conad"_s, u"Sigma"_s, u"Crai"_s}).ok);
    TFormLegPfc f;
    auto* grid = control<QTableWidget>(f, "StringGrid1");
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(cella(grid, 2, 0), u"103"_s);
    EXPECT_FALSE(control<QWidget>(f, "Panel2")->isVisibleTo(&f));
    EXPECT_EQ(control<QPushButton>(f, "BitBtnChiudi")->text(), u"Chiudi"_s);

    QStringList titoli;
    f.sceltaFile = [&](const QString& titolo) {
        titoli.append(titolo);
        return percorso(u"NUOVO esselunga.pfc"_s);
    };
    QString aperto;
    f.apriTracciato = [&](const QString& p) {
        aperto = p;
        return true;
    };

    // Opening the current layout in the editor.
    grid->setCurrentCell(1, 1);
    control<QPushButton>(f, "BitBtnTracciato")->click();
    EXPECT_EQ(aperto, percorso(u"Sigma.pfc"_s));

    control<QPushButton>(f, "BitBtnModLista")->click();
    EXPECT_TRUE(control<QWidget>(f, "Panel2")->isVisibleTo(&f));
    EXPECT_EQ(control<QPushButton>(f, "BitBtnChiudi")->text(), u"Annulla"_s);
    control<QPushButton>(f, "BitBtnInserisci")->click();
    ASSERT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(titoli, QStringList{u"Tracciato record da inserire"_s});
    EXPECT_EQ(cella(grid, 3, 0), u"104"_s);
    EXPECT_EQ(cella(grid, 3, 1), u"Nuovo Esselunga"_s);

    grid->setCurrentCell(1, 1);
    control<QPushButton>(f, "BitBtnCancella")->click();
    control<QPushButton>(f, "BitBtnSalva")->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(leggi(NomeFileListaFilconad()),
              QByteArray("Vrs_22-08-2017\r\n4\r\nConad\r\n\r\nCrai\r\nNuovo Esselunga\r\n"));
    EXPECT_TRUE(NomeFileTracciatoFilconad(102).isEmpty());
    EXPECT_EQ(NomeFileTracciatoFilconad(103), percorso(u"Crai.pfc"_s));
}

TEST_F(FinestreFilconad, Issue83_TheListShowsEachRowsHelpTextAndADoubleClickOpensIt)
{
    const QString aiuto = m_dir.path() + u"/Altri/Help/"_s;
    ASSERT_TRUE(QDir().mkpath(aiuto));
    base::cartelle().CartellaAltri = m_dir.path() + u"/Altri/"_s;
    const QString nota = aiuto + u"FormLegPfc02.rtf"_s;
    const auto scrivi = [](const QString& file, const char* testo) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("{\\rtf1\\ansi ") + testo + "\\par}");
    };
    scrivi(nota, "Sigma: prezzi con tre decimali");
    ASSERT_TRUE(SalvaListaTracciatiFilconad({u"Conad"_s, u"Sigma"_s}).ok);
    // The program's own help viewer, in which the user writes a new text and saves it.
    shell::ui::installa();
    QString titolo;
    std::function<void()> scriviNelVisore = [&] {
        auto* w = QApplication::activeModalWidget();
        if (!w || w->objectName() != u"FormVisMan"_s) {
            QTimer::singleShot(10, scriviNelVisore);
            return;
        }
        titolo = w->windowTitle();
        auto* editor = control<QTextEdit>(w, "NuovoRichEdit");
        editor->setFocus();
        editor->selectAll();
        QTest::keyClicks(editor, u"Sigma: prezzi con due decimali"_s);
        control<QPushButton>(w, "Button_sav")->click();
    };

    TFormLegPfc f;
    f.show();
    auto* grid = control<QTableWidget>(f, "StringGrid1");
    auto* testo = control<QTextEdit>(f, "RichEdit1");
    grid->setCurrentCell(1, 1);
    EXPECT_EQ(testo->toPlainText().trimmed(), u"Sigma: prezzi con tre decimali"_s);
    QTimer::singleShot(0, scriviNelVisore);
    QTest::mouseDClick(testo->viewport(), Qt::LeftButton);
    EXPECT_TRUE(titolo.endsWith(u"Help"_s)) << titolo.toStdString();
    EXPECT_EQ(testo->toPlainText().trimmed(), u"Sigma: prezzi con due decimali"_s);
    EXPECT_TRUE(leggi(nota).contains("due decimali"));
    // A row without a text of its own shows the file it would be.
    grid->setCurrentCell(0, 1);
    EXPECT_EQ(testo->toPlainText(), aiuto + u"FormLegPfc01.rtf"_s);
}

TEST_F(FinestreFilconad, Issue83_AWidthThatIsNotANumberIsReportedWhileEditing)
{
    const QString p = percorso(u"Conad.pfc"_s);
    ASSERT_TRUE(
        SalvaTracciatoFilconad(p, TracciatoFilconadPredefinito(CreaCatalogoCampiFilconad({}))).ok);
    TFormModPfc f(p);
    f.show();
    auto* testata = control<QTableWidget>(f, "StringGrid1_Test");
    digita(testata, 1, ColLunghezza, u"abc"_s, Qt::Key_Tab, true);
    EXPECT_TRUE(
        m_rec.texts().contains(u"Errore: Dati numerici errati -> Nella colonna Lunghezza [abc]"_s))
        << m_rec.texts().join(u'\n').toStdString();
    EXPECT_EQ(cella(testata, 1, ColInizio), QString());
    EXPECT_EQ(cella(testata, 1, ColFine), QString());
    // The next row starts after the first, whose width is 2.
    EXPECT_EQ(cella(testata, 2, ColInizio), u"3"_s);
}

TEST_F(FinestreFilconad, ListWithoutFileOffersDefaultAndAnnullaWritesNothing)
{
    TFormLegPfc f;
    auto* grid = control<QTableWidget>(f, "StringGrid1");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(cella(grid, 0, 0), u"101"_s);
    EXPECT_EQ(cella(grid, 0, 1), u"Default"_s);
    control<QPushButton>(f, "BitBtnModLista")->click();
    control<QPushButton>(f, "BitBtnCancella")->click();
    control<QPushButton>(f, "BitBtnChiudi")->click();
    EXPECT_FALSE(QFile::exists(NomeFileListaFilconad()));
}

// Issue 106: a layout list or a layout whose file did not read whole (cut short, or a count
// that is no number) opened on "Default" or on what was read, and "Salva" wrote that over the
// file: the list's numbers then named other layouts. Such a file is now replaced only after
// the user says so; "No" leaves it as it was and the window open.
TEST_F(FinestreFilconad, Issue106_AListOrLayoutNotReadWholeIsReplacedOnlyAfterAsking)
{
    const QByteArray tracciato =
        ScriviTracciatoFilconadBytes(TracciatoFilconadPredefinito(CreaCatalogoCampiFilconad({})));
    struct Caso {
        const char* nome;
        bool lista;  // the list window, else the layout editor
        QByteArray byte;
        int risposta;
    };
    const Caso casi[] = {
        {"list cut short, no", true, "Vrs_22-08-2017\r\n3\r\nConad\r\n", base::RispostaNo},
        {"list cut short, yes", true, "Vrs_22-08-2017\r\n3\r\nConad\r\n", base::RispostaSi},
        {"list count no number, no", true, "Vrs_22-08-2017\r\nx\r\nConad\r\n", base::RispostaNo},
        {"layout cut short, no", false, tracciato.left(tracciato.size() / 2), base::RispostaNo},
        {"layout cut short, yes", false, tracciato.left(tracciato.size() / 2), base::RispostaSi},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        // Named in another case than the program's own: the file is found all the same.
        const QString file = k.lista ? percorso(u"LISTANFPFC.DAT"_s) : percorso(u"conad.PFC"_s);
        QFile::remove(file);
        testsupport::writeBytes(file, k.byte);
        m_rec.clear();
        m_rec.answers = {k.risposta};
        const QString domanda =
            u"Il file "_s + file +
            u" non è stato letto per intero: sostituirlo con i dati della finestra"_s;
        std::unique_ptr<QDialog> f;
        if (k.lista) {
            f = std::make_unique<TFormLegPfc>();
            f->show();
            EXPECT_EQ(cella(control<QTableWidget>(*f, "StringGrid1"), 0, 1), u"Default"_s);
            control<QPushButton>(*f, "BitBtnModLista")->click();
            control<QPushButton>(*f, "BitBtnSalva")->click();
        } else {
            f = std::make_unique<TFormModPfc>(percorso(u"Conad.pfc"_s));
            f->show();
            control<QPushButton>(*f, "BitBtnSalva")->click();
        }
        const bool si = k.risposta == base::RispostaSi;
        EXPECT_EQ(m_rec.texts().filter(domanda).size(), 1)
            << m_rec.texts().join(u" | "_s).toStdString();
        EXPECT_EQ(leggi(file) == k.byte, !si);
        if (k.lista) {
            EXPECT_EQ(f->isVisible(), !si);
        }
    }
}

TEST_F(FinestreFilconad, EditorEditsARowSavesAndLeavesWithEscape)
{
    const QString p = percorso(u"Conad.pfc"_s);
    ASSERT_TRUE(
        SalvaTracciatoFilconad(p, TracciatoFilconadPredefinito(CreaCatalogoCampiFilconad({}))).ok);

    TFormModPfc f(p);
    f.show();
    auto* pagine = control<QTabWidget>(f, "PageControl1");
    EXPECT_EQ(pagine->currentIndex(), 0);
    auto* testata = control<QTableWidget>(f, "StringGrid1_Test");
    EXPECT_EQ(cella(testata, 0, 0), u"301  Tipo Record"_s);
    EXPECT_EQ(cella(testata, 1, 1), u"3"_s);

    // A width typed into row 2 moves the positions of the rows below it.
    digita(testata, 1, 3, u" 007 "_s, Qt::Key_Return, true);
    EXPECT_EQ(cella(testata, 1, 3), u"7"_s);
    EXPECT_EQ(cella(testata, 1, 2), u"9"_s);
    EXPECT_EQ(cella(testata, 2, 1), u"10"_s);

    // Changing a row's type from "N" to "D" changes the Arr/Trasf button.
    auto* arr = control<QPushButton>(f, "BitBtnArrTrasf");
    EXPECT_TRUE(arr->isVisibleTo(&f));
    EXPECT_EQ(arr->text(), u"Arrotond."_s);
    digita(testata, 1, 4, u" d"_s, Qt::Key_Return, true);
    EXPECT_EQ(cella(testata, 1, 4), u"D"_s);
    EXPECT_EQ(arr->text(), u"Trasf. Data"_s);

    // A catalogue field onto an empty row, then the row removed.
    testata->setCurrentCell(20, 3);
    auto* campi = control<QComboBox>(f, "ComboBox1_Test1");
    campi->setCurrentIndex(16);  // 316  Totale Documento
    control<QPushButton>(f, "BitBtnRiporta1")->click();
    EXPECT_EQ(cella(testata, 20, 0), u"316  Totale Documento"_s);
    EXPECT_EQ(cella(testata, 20, 3), u"13"_s);
    testata->setCurrentCell(3, 3);
    control<QPushButton>(f, "BitBtnEliminaRiga")->click();
    EXPECT_EQ(cella(testata, 3, 0), u"305  Rif. Numero DdT"_s);
    EXPECT_EQ(cella(testata, 19, 0), u"316  Totale Documento"_s);

    control<QCheckBox>(f, "CheckBoxUsa3")->setChecked(true);
    control<QPushButton>(f, "BitBtnSalva")->click();
    TracciatoFilconad letto;
    ASSERT_TRUE(CaricaTracciatoFilconad(p, CreaCatalogoCampiFilconad({}), letto).ok);
    EXPECT_EQ(letto.griglie[0][2][ColLunghezza], u"7"_s);
    EXPECT_EQ(letto.griglie[0][2][ColTipo], u"D"_s);
    EXPECT_EQ(letto.griglie[0][20][ColNome], u"316  Totale Documento"_s);
    EXPECT_EQ(letto.opzioni[OpzUsaTotali], 1);
    EXPECT_EQ(UltimaRigaFilconad(letto.griglie[0]), 20);

    // Esc after "Salva" leaves without the saved flag; the file stays written.
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.salvato());
    EXPECT_EQ(leggi(p), ScriviTracciatoFilconadBytes(letto));
}

TEST_F(FinestreFilconad, EditorSaveAndCloseReturnsSavedAndExportImportUseTheChooser)
{
    const QString p = percorso(u"Nuovo.pfc"_s);
    TFormModPfc f(p);
    auto* dett = control<QTableWidget>(f, "StringGrid2_Dett");
    EXPECT_TRUE(cella(dett, 0, 0).isEmpty());
    control<QPushButton>(f, "BitBtnInizializza")->click();
    EXPECT_EQ(cella(dett, 0, 0), u"01  Tipo Record"_s);

    const QString esportato = percorso(u"Copia.pfc"_s);
    QStringList titoli;
    f.sceltaFile = [&](const QString& titolo, bool) {
        titoli.append(titolo);
        return esportato;
    };
    control<QPushButton>(f, "BitBtnEsporta")->click();
    ASSERT_TRUE(QFile::exists(esportato));

    m_rec.answers = {1};
    control<QPushButton>(f, "BitBtnAzzera")->click();
    EXPECT_TRUE(cella(dett, 0, 0).isEmpty());
    control<QPushButton>(f, "BitBtnImporta")->click();
    EXPECT_EQ(cella(dett, 0, 0), u"01  Tipo Record"_s);
    EXPECT_EQ(titoli,
              (QStringList{u"File parametri dove esportare"_s, u"File parametri da importare"_s}));

    control<QPushButton>(f, "BitBtnSalvaChiudi")->click();
    EXPECT_TRUE(f.salvato());
    EXPECT_EQ(leggi(p), leggi(esportato));
}

// The row commands of the editor act on the current row of the page shown, and only while a
// cell of a record grid beyond the name column is current.
TEST_F(FinestreFilconad, Issue91_TheEditorsRowCommandsActOnTheCurrentRowOfThePageShown)
{
    // Only the detail record is used: the editor opens on its page.
    TracciatoFilconad t = TracciatoFilconadPredefinito(CreaCatalogoCampiFilconad({}));
    t.opzioni[OpzUsaTestata] = 0;
    t.opzioni[OpzUsaDettaglio] = 1;
    t.opzioni[OpzUsaTotali] = 0;
    const QString p = percorso(u"Dettaglio.pfc"_s);
    ASSERT_TRUE(SalvaTracciatoFilconad(p, t).ok);
    TFormModPfc f(p);
    f.show();
    auto* pagine = control<QTabWidget>(f, "PageControl1");
    EXPECT_EQ(pagine->currentIndex(), 1);
    EXPECT_FALSE(control<QTableWidget>(f, "StringGrid1_Test")->isVisibleTo(&f));
    auto* dett = control<QTableWidget>(f, "StringGrid2_Dett");
    const GrigliaFilconad& g = t.griglie[1];

    auto* inserisci = control<QPushButton>(f, "BitBtnInserisciRiga");
    // The row's name is its heading: making it current takes the width of that row.
    dett->setCurrentCell(1, ColNome);
    EXPECT_EQ(dett->currentRow(), 1);
    EXPECT_EQ(dett->currentColumn(), ColLunghezza);
    EXPECT_TRUE(inserisci->isVisibleTo(&f));

    // The widths of the rows that have one, each after a "-".
    control<QPushButton>(f, "BitBtnCopia")->click();
    EXPECT_EQ(QApplication::clipboard()->text(), LarghezzeFilconad(g));
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(u'-' + g[1][ColLunghezza]));

    // "Inserisci riga": an empty row here, the rows below moved down and placed after it.
    inserisci->click();
    EXPECT_TRUE(cella(dett, 1, ColNome).isEmpty());
    EXPECT_EQ(cella(dett, 2, ColNome), g[2][ColNome]);
    EXPECT_EQ(cella(dett, 2, ColInizio), g[2][ColInizio]);
    EXPECT_EQ(cella(dett, 3, ColNome), g[3][ColNome]);

    // "Azzera riga": the definition goes, the name stays; the rows below move up.
    dett->setCurrentCell(2, ColLunghezza);
    control<QPushButton>(f, "BitBtnAzzeraRiga")->click();
    EXPECT_EQ(cella(dett, 2, ColNome), g[2][ColNome]);
    for (int c = ColLunghezza; c < ColonneFilconad; ++c)
        EXPECT_TRUE(cella(dett, 2, c).isEmpty()) << c;
    EXPECT_EQ(cella(dett, 3, ColInizio), g[2][ColInizio]);

    // "Riporta solo il Nome": the chosen field's name, the row's definition kept.
    dett->setCurrentCell(3, ColLunghezza);
    const QString larghezza = cella(dett, 3, ColLunghezza);
    auto* campi = control<QComboBox>(f, "ComboBox2_Dett1");
    campi->setCurrentIndex(campi->count() - 1);
    control<QCheckBox>(f, "CheckBoxSoloNome2")->setChecked(true);
    control<QPushButton>(f, "BitBtnRiporta2")->click();
    EXPECT_EQ(cella(dett, 3, ColNome), campi->itemText(campi->count() - 1));
    EXPECT_EQ(cella(dett, 3, ColLunghezza), larghezza);

    // On "Parametri" no row command is offered.
    pagine->setCurrentIndex(3);
    EXPECT_FALSE(inserisci->isVisibleTo(&f));
    EXPECT_FALSE(control<QPushButton>(f, "BitBtnArrTrasf")->isVisibleTo(&f));
}

// The choosers of the row commands open on the cell's value and write the value chosen.
TEST_F(FinestreFilconad, Issue91_TheEditorsChoosersStartFromTheCellAndWriteTheChoice)
{
    TracciatoFilconad t = TracciatoFilconadPredefinito(CreaCatalogoCampiFilconad({}));
    t.griglie[0][2][ColTipo] = u"N"_s;
    t.griglie[0][2][ColArrTrasf] = u"2"_s;
    t.griglie[0][2][ColAllinea] = QString();
    const QString p = percorso(u"Scelte.pfc"_s);
    ASSERT_TRUE(SalvaTracciatoFilconad(p, t).ok);
    TFormModPfc f(p);
    f.show();
    auto* testata = control<QTableWidget>(f, "StringGrid1_Test");
    testata->setCurrentCell(1, ColLunghezza);

    // Answers the chooser: gives its preset value back and moves its choice by passo.
    auto scegli = [](int passo) {
        auto preset = std::make_shared<int>(-1);
        QTimer::singleShot(0, [preset, passo] {
            auto* d = qobject_cast<shell::ui::TFormScTipo*>(QApplication::activeModalWidget());
            if (!d)
                return;
            *preset = d->valoreScelto();
            auto* gruppo = control<shell::ui::GruppoRadio>(*d, "RadioGroup1");
            gruppo->setIndice(gruppo->indice() + passo);
            d->accept();
        });
        return preset;
    };
    // "Arrotond.": the number of decimals + 1 is offered; the choice - 1 is written.
    auto preset = scegli(1);
    control<QPushButton>(f, "BitBtnArrTrasf")->click();
    EXPECT_EQ(*preset, 3);
    EXPECT_EQ(cella(testata, 1, ColArrTrasf), u"3"_s);
    // "Tipo Dato": "N" is the second choice; the third writes "D" and the button follows.
    preset = scegli(1);
    control<QPushButton>(f, "BitBtnTipoDato")->click();
    EXPECT_EQ(*preset, 2);
    EXPECT_EQ(cella(testata, 1, ColTipo), u"D"_s);
    EXPECT_EQ(control<QPushButton>(f, "BitBtnArrTrasf")->text(), u"Trasf. Data"_s);
    // "Trasf. Data": the date order of the cell is offered, the next one written.
    preset = scegli(1);
    control<QPushButton>(f, "BitBtnArrTrasf")->click();
    EXPECT_EQ(*preset, 3);
    EXPECT_EQ(cella(testata, 1, ColArrTrasf), u"4"_s);
    // "Trasforma" on a text row without a transformation: 0 is offered, 1 written.
    testata->setCurrentCell(2, ColLunghezza);
    testata->item(2, ColTipo)->setText(u"A"_s);
    testata->item(2, ColArrTrasf)->setText(QString());
    preset = scegli(1);
    control<QPushButton>(f, "BitBtnArrTrasf")->click();
    EXPECT_EQ(*preset, 0);
    EXPECT_EQ(cella(testata, 2, ColArrTrasf), u"1"_s);

    // "Allinea": the cell's alignment is offered; the default choice empties the cell.
    testata->item(2, ColAllinea)->setText(u"3"_s);
    auto allineamento = std::make_shared<int>(-1);
    QTimer::singleShot(0, [allineamento] {
        auto* d = qobject_cast<shell::ui::TFormScAllineam*>(QApplication::activeModalWidget());
        if (!d)
            return;
        *allineamento = d->valoreScelto();
        control<shell::ui::GruppoRadio>(*d, "RadioGroup2")->setIndice(0);
        d->accept();
    });
    control<QPushButton>(f, "BitBtnAllinea")->click();
    EXPECT_EQ(*allineamento, 3);
    EXPECT_TRUE(cella(testata, 2, ColAllinea).isEmpty());

    // The column-width button fits the columns to their texts, and back.
    const int prima = testata->columnWidth(ColLunghezza);
    control<QPushButton>(f, "BitBtnLarghezze")->click();
    EXPECT_NE(testata->columnWidth(ColLunghezza), prima);
    control<QPushButton>(f, "BitBtnLarghezze")->click();
    EXPECT_EQ(testata->columnWidth(ColLunghezza), prima);
}

TEST_F(FinestreFilconad, EditorTabAndEnterRunTheDittoShortcutsAndTidyTheCell)
{
    // Rows 1 and 2 of the header: widths 3 and 5, types "A" and "N", a default in row 1.
    TracciatoFilconad t = TracciatoFilconadPredefinito(CreaCatalogoCampiFilconad({}));
    GrigliaFilconad& g = t.griglie[0];
    for (std::size_t r = 1; r < g.size(); ++r)
        for (int c = ColLunghezza; c < ColonneFilconad; ++c)
            g[r][c].clear();
    g[1][ColLunghezza] = u"3"_s;
    g[1][ColTipo] = u"A"_s;
    g[1][ColDefault] = u"X1"_s;
    g[2][ColLunghezza] = u"5"_s;
    g[2][ColTipo] = u"N"_s;
    const QString p = percorso(u"Ditto.pfc"_s);
    ASSERT_TRUE(SalvaTracciatoFilconad(p, t).ok);

    struct Caso {
        int riga;  // widget row: grid row - 1
        int colonna;
        QString digitato;
        Qt::Key tasto;
        bool editor;
        QString atteso;
        QString inizio;  // start of row 3 after the key, "" when not checked
    };
    const std::vector<Caso> casi = {
        {2, ColLunghezza, u"+"_s, Qt::Key_Tab, true, u"5"_s, u"9"_s},
        {2, ColLunghezza, u"+"_s, Qt::Key_Return, false, u"5"_s, u"9"_s},
        {2, ColLunghezza, u"++1"_s, Qt::Key_Return, true, u"3"_s, u"9"_s},
        {2, ColLunghezza, u" 007 "_s, Qt::Key_Enter, true, u"7"_s, u"9"_s},
        {2, ColLunghezza, u"0"_s, Qt::Key_Tab, true, QString(), QString()},
        {2, ColTipo, u" n "_s, Qt::Key_Return, true, u"N"_s, QString()},
        {2, ColTipo, u"+"_s, Qt::Key_Tab, false, u"N"_s, QString()},
        {2, ColTipo, u"++1"_s, Qt::Key_Return, true, u"A"_s, QString()},
        {2, ColDefault, u"++1"_s, Qt::Key_Return, true, u"X1"_s, QString()},
        {2, ColDefault, u"+"_s, Qt::Key_Tab, true, QString(), QString()},
        // The first row has no row above: "+" stays as typed.
        {0, ColLunghezza, u"+"_s, Qt::Key_Return, true, u"+"_s, QString()},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE((c.digitato + u" col "_s + QString::number(c.colonna) +
                      (c.editor ? u" editor"_s : u" grid"_s))
                         .toStdString());
        TFormModPfc f(p);
        f.show();
        auto* testata = control<QTableWidget>(f, "StringGrid1_Test");
        m_rec.clear();
        digita(testata, c.riga, c.colonna, c.digitato, c.tasto, c.editor);
        EXPECT_EQ(cella(testata, c.riga, c.colonna), c.atteso);
        // A shortcut that copies is never first refused as a width.
        if (c.digitato.startsWith(u'+') && c.atteso != c.digitato) {
            EXPECT_FALSE(m_rec.texts().join(u'\n').contains(u"Dati numerici errati"_s))
                << m_rec.texts().join(u'\n').toStdString();
        }
        if (!c.inizio.isEmpty()) {
            EXPECT_EQ(cella(testata, c.riga, ColInizio), c.inizio);
            const int fine = c.inizio.toInt() + c.atteso.toInt() - 1;
            EXPECT_EQ(cella(testata, c.riga, ColFine), QString::number(fine));
        }
        if (c.tasto == Qt::Key_Tab)
            EXPECT_EQ(testata->currentColumn(), c.colonna + 1);
        else
            EXPECT_EQ(testata->currentColumn(), c.colonna);
        f.close();
    }
}

TEST_F(FinestreFilconad, Issue87_APlusInTheWidthTakesTheWidthAboveBeforeAnyCheck)
{
    TracciatoFilconad t = TracciatoFilconadPredefinito(CreaCatalogoCampiFilconad({}));
    GrigliaFilconad& g = t.griglie[0];
    g[1][ColLunghezza] = u"3"_s;
    g[2][ColLunghezza] = u"5"_s;
    const QString p = percorso(u"Ditto.pfc"_s);
    ASSERT_TRUE(SalvaTracciatoFilconad(p, t).ok);
    for (const Qt::Key tasto : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(tasto == Qt::Key_Return ? "Enter" : "Tab");
        m_rec.clear();
        TFormModPfc f(p);
        f.show();
        QApplication::setActiveWindow(&f);
        auto* testata = control<QTableWidget>(f, "StringGrid1_Test");
        testata->setFocus();
        testata->setCurrentCell(2, ColLunghezza);
        // The key opens the cell's editor, which takes the next one.
        QTest::keyClick(testata, Qt::Key_Plus);
        QTest::keyClick(QApplication::focusWidget(), tasto);
        EXPECT_EQ(cella(testata, 2, ColLunghezza), u"5"_s);
        EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'\n').toStdString();
        f.close();
    }
}

TEST_F(FinestreFilconad, ListEnterRepeatsTheNameAboveAndMovesToTheNextRow)
{
    ASSERT_TRUE(SalvaListaTracciatiFilconad({u"Conad"_s, u"Sigma"_s, u"Crai"_s, QString()}).ok);
    TFormLegPfc f;
    f.show();
    auto* grid = control<QTableWidget>(f, "StringGrid1");
    ASSERT_EQ(grid->rowCount(), 4);
    f.resize(700, 500);
    EXPECT_EQ(grid->columnWidth(0), grid->viewport()->width() * 16 / 100);

    // Viewing: Enter moves on and the names cannot be typed.
    grid->setFocus();
    grid->setCurrentCell(0, 1);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);

    control<QPushButton>(f, "BitBtnModLista")->click();
    digita(grid, 3, 1, u"+"_s, Qt::Key_Return, true);
    EXPECT_EQ(cella(grid, 3, 1), u"Crai"_s);
    digita(grid, 1, 1, u"++1"_s, Qt::Key_Return, false);
    EXPECT_EQ(cella(grid, 1, 1), u"Conad"_s);
    EXPECT_EQ(grid->currentRow(), 2);
    // The number column is never typed over.
    EXPECT_FALSE(grid->item(2, 0)->flags().testFlag(Qt::ItemIsEditable));

    control<QPushButton>(f, "BitBtnSalva")->click();
    EXPECT_EQ(leggi(NomeFileListaFilconad()),
              QByteArray("Vrs_22-08-2017\r\n4\r\nConad\r\nConad\r\nCrai\r\nCrai\r\n"));
}

}  // namespace

namespace {

// The layout list's printout is report 6: its table-print settings are the set "Ds_06".
TEST_F(FinestreFilconad, Issue88_TheListsPrintoutIsReportSix)
{
    base::cartelle().CartellaTmp = m_dir.path() + u"/"_s;
    ASSERT_TRUE(SalvaListaTracciatiFilconad({u"Conad"_s}).ok);
    QString insieme;
    report::statoAnteprima().stampaGraficaGriglia = [&](report::DatiStampaGriglia& d) {
        insieme = d.nomeDati;
    };
    TFormLegPfc f;
    control<QPushButton>(f, "BitBtnStampa")->click();
    EXPECT_EQ(insieme, u"Ds_06"_s);
}

}  // namespace
TEST_F(FinestreFilconad, Issue91_TheEditorsGridsKeepNameAndPositionsInViewAndTakeTheirColours)
{
    const QString p = percorso(u"Conad.pfc"_s);
    ASSERT_TRUE(
        SalvaTracciatoFilconad(p, TracciatoFilconadPredefinito(CreaCatalogoCampiFilconad({}))).ok);
    TFormModPfc f(p);
    f.resize(500, 400);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    auto* testata = control<QTableWidget>(f, "StringGrid1_Test");
    // The grids draw their cells through the program's grid look.
    auto* delegato = qobject_cast<report::ui::DelegatoGriglia*>(testata->itemDelegate());
    ASSERT_NE(delegato, nullptr);
    ASSERT_TRUE(delegato->stile);
    const quint32 alterno = base::impostazioni().ColoreClienti;
    struct Caso {
        int col, row;
        quint32 sfondo, testo;
    };
    for (const Caso& c :
         {Caso{0, 1, base::LuminositaColore(0xFFFFFF, -6), 0},
          Caso{2, 2, base::LuminositaColore(alterno, -6), 0}, Caso{3, 1, 0xFFFFFF, 0x0000FF},
          Caso{4, 2, base::LuminositaColore(alterno, -3), 0},
          Caso{7, 1, base::LuminositaColore(0xFFFFFF, -3), 0}, Caso{8, 2, alterno, 0x000080},
          Caso{9, 1, 0xFFFFFF, 0x800000}, Caso{10, 2, alterno, 0x800000},
          Caso{11, 1, 0xFFFFFF, 0}}) {
        SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
        const report::ui::StileCella s = delegato->stile(c.col, c.row);
        EXPECT_EQ(s.sfondo, c.sfondo);
        EXPECT_EQ(s.testo, c.testo);
    }
    // Columns 0-2 stay where they are while the grid scrolls to its last column.
    auto* fisse = testata->findChild<QTableView*>(u"StringGrid1_Test_Fisse"_s);
    ASSERT_NE(fisse, nullptr);
    EXPECT_TRUE(fisse->isVisible());
    EXPECT_EQ(fisse->width(),
              testata->columnWidth(0) + testata->columnWidth(1) + testata->columnWidth(2));
    const QPoint prima = fisse->mapTo(&f, QPoint(0, 0));
    testata->horizontalScrollBar()->setValue(testata->horizontalScrollBar()->maximum());
    QCoreApplication::processEvents();
    EXPECT_GT(testata->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(fisse->mapTo(&f, QPoint(0, 0)), prima);
    EXPECT_EQ(fisse->model()->index(0, 0).data().toString(), u"301  Tipo Record"_s);
    // A click on a kept cell makes the width of its row current.
    QTest::mouseClick(fisse->viewport(), Qt::LeftButton, {},
                      fisse->visualRect(fisse->model()->index(2, 0)).center());
    EXPECT_EQ(testata->currentRow(), 2);
    EXPECT_EQ(testata->currentColumn(), ColLunghezza);
}

TEST_F(FinestreFilconad, Issue91_EachWindowHasItsManualPageAndTheProgramsGridLook)
{
    struct Finestra {
        const char* nome;
        std::function<std::unique_ptr<QWidget>()> crea;
        bool nellIndice;
    };
    const Finestra finestre[] = {
        {"FormLegPfc", [] { return std::make_unique<docstore::ui::TFormLegPfc>(); }, true},
        {"FormModPfc",
         [this] {
             return std::make_unique<docstore::ui::TFormModPfc>(m_dir.path() + u"/Nuovo.pfc"_s);
         },
         true},
        {"FormExpEDI",
         [] {
             return std::make_unique<docstore::ui::TFormExpEDI>(
                 docstore::EdiModoMittente, docstore::EdiInvoic, docstore::MittenteEdi{},
                 docstore::ui::InfoDocumentoEdi{}, std::array<QString, 33>{});
         },
         true},
        {"FormScaden",
         [] { return std::make_unique<docstore::ui::TFormScaden>(true, false, QString()); }, false},
        {"FormCreaSc", [] { return std::make_unique<docstore::ui::TFormCreaSc>(false); }, false},
    };
    shell::IndiceHelp indice;
    ASSERT_TRUE(
        shell::CaricaIndiceHelp(testsupport::sourceRoot() + u"/help/IndiceHelp.txt"_s, indice).ok);
    // A number selects its page: given twice, it sends one entry to the other's page.
    std::map<int, QString> numeri;
    for (const auto& voce : indice.voci) {
        const auto [gia, nuovo] = numeri.emplace(voce.numero, voce.titolo);
        EXPECT_TRUE(nuovo) << voce.numero << ": " << gia->second.toStdString() << " / "
                           << voce.titolo.toStdString();
    }
    for (const auto& [nome, crea, nellIndice] : finestre) {
        SCOPED_TRACE(nome);
        const std::unique_ptr<QWidget> f = crea();
        const auto* contratto = f->findChild<shell::ui::ContrattoFinestra*>();
        ASSERT_NE(contratto, nullptr);
        QString pagina = contratto->argomentoAiuto();
        pagina.replace(u'\\', u'/');
        EXPECT_TRUE(QFileInfo(testsupport::sourceRoot() + u"/help/"_s + pagina).isFile())
            << pagina.toStdString();
        if (nellIndice) {
            const bool elencata =
                std::any_of(indice.voci.begin(), indice.voci.end(), [&](const auto& voce) {
                    return shell::TestoLink(indice, voce.numero).replace(u'\\', u'/') == pagina;
                });
            EXPECT_TRUE(elencata) << pagina.toStdString();
        }
        for (QTableWidget* t : f->findChildren<QTableWidget*>()) {
            SCOPED_TRACE(t->objectName().toStdString());
            EXPECT_TRUE(t->horizontalHeader()->styleSheet().contains(u"QHeaderView::section"_s));
        }
    }
}

namespace {

// The parts of a widget painted since the last clear.
class Ridisegni : public QObject {
public:
    explicit Ridisegni(QWidget* w) { w->installEventFilter(this); }
    QRegion dipinto;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            dipinto += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

}  // namespace

// The current row is drawn in the highlight colour whole, in the kept columns too, and the
// row left loses it, whether a key or a click moves the cursor.
TEST_F(FinestreFilconad, Issue100_TheCurrentRowsColourFollowsTheCursor)
{
    base::impostazioni().EvidenziaRigaOk = true;
    const QString p = percorso(u"Conad.pfc"_s);
    ASSERT_TRUE(
        SalvaTracciatoFilconad(p, TracciatoFilconadPredefinito(CreaCatalogoCampiFilconad({}))).ok);
    const QColor evidenziata = base::ui::coloreQt(report::ColoreRigaEvidenziata);
    enum class Mossa { Tasti, ClicCampo, ClicNome };
    for (const Mossa mossa : {Mossa::Tasti, Mossa::ClicCampo, Mossa::ClicNome}) {
        SCOPED_TRACE(int(mossa));
        TFormModPfc f(p);
        f.resize(1200, 700);
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        auto* testata = control<QTableWidget>(f, "StringGrid1_Test");
        auto* fisse = testata->findChild<QTableView*>(u"StringGrid1_Test_Fisse"_s);
        ASSERT_NE(fisse, nullptr);
        testata->setFocus();
        testata->setCurrentCell(1, ColLunghezza);
        QCoreApplication::processEvents();

        Ridisegni griglia(testata->viewport());
        Ridisegni tenute(fisse->viewport());
        if (mossa == Mossa::ClicCampo) {
            QTest::mouseClick(testata->viewport(), Qt::LeftButton, {},
                              testata->visualRect(testata->model()->index(4, ColAllinea)).center());
        } else if (mossa == Mossa::ClicNome) {
            QTest::mouseClick(fisse->viewport(), Qt::LeftButton, {},
                              fisse->visualRect(fisse->model()->index(4, ColNome)).center());
        } else {
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(testata, Qt::Key_Down);
        }
        ASSERT_EQ(testata->currentRow(), 4);
        QCoreApplication::processEvents();

        const auto rettangolo = [](QTableView* v, int r, int c) {
            return v->visualRect(v->model()->index(r, c));
        };
        for (const int r : {1, 4}) {
            SCOPED_TRACE(r);
            // Both rows are drawn again, not only the cells the cursor left and reached.
            EXPECT_TRUE(griglia.dipinto.contains(rettangolo(testata, r, ColArrTrasf)));
            EXPECT_TRUE(griglia.dipinto.contains(rettangolo(testata, r, ColTipo)));
            EXPECT_TRUE(tenute.dipinto.contains(rettangolo(fisse, r, ColInizio)));

            const QImage g = testata->viewport()->grab().toImage();
            const QImage t = fisse->viewport()->grab().toImage();
            const QRect a = rettangolo(testata, r, ColArrTrasf);
            const QRect n = rettangolo(fisse, r, ColInizio);
            EXPECT_EQ(g.pixelColor(a.right() - 3, a.top() + 2) == evidenziata, r == 4);
            EXPECT_EQ(t.pixelColor(n.right() - 3, n.top() + 2) == evidenziata, r == 4);
        }
    }
}

// Name and positions are the row's heading: a click on any of them makes the row's width
// current, so the row commands stay offered; keys do not leave the editable columns either.
TEST_F(FinestreFilconad, Issue100_AClickOnTheRowsNameOrPositionsTakesItsWidth)
{
    const QString p = percorso(u"Conad.pfc"_s);
    ASSERT_TRUE(
        SalvaTracciatoFilconad(p, TracciatoFilconadPredefinito(CreaCatalogoCampiFilconad({}))).ok);
    TFormModPfc f(p);
    f.resize(1200, 700);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    auto* testata = control<QTableWidget>(f, "StringGrid1_Test");
    auto* fisse = testata->findChild<QTableView*>(u"StringGrid1_Test_Fisse"_s);
    ASSERT_NE(fisse, nullptr);
    // No strip of its own before the name.
    EXPECT_TRUE(testata->verticalHeader()->isHidden());
    EXPECT_EQ(fisse->x(), testata->frameWidth());

    const QStringList pulsanti{u"BitBtnEliminaRiga"_s, u"BitBtnInserisciRiga"_s,
                               u"BitBtnAzzeraRiga"_s,  u"BitBtnTipoDato"_s,
                               u"BitBtnArrTrasf"_s,    u"BitBtnAllinea"_s,
                               u"BitBtnCopia"_s};
    for (const int colonna : {ColNome, ColInizio, ColFine}) {
        SCOPED_TRACE(colonna);
        testata->setCurrentCell(0, ColNote);
        QTest::mouseClick(fisse->viewport(), Qt::LeftButton, {},
                          fisse->visualRect(fisse->model()->index(3, colonna)).center());
        EXPECT_EQ(testata->currentRow(), 3);
        EXPECT_EQ(testata->currentColumn(), ColLunghezza);
        for (const QString& nome : pulsanti)
            EXPECT_TRUE(f.findChild<QPushButton*>(nome)->isVisibleTo(&f)) << nome.toStdString();
    }

    testata->setFocus();
    for (const Qt::Key tasto : {Qt::Key_Left, Qt::Key_Home}) {
        testata->setCurrentCell(5, ColLunghezza);
        QTest::keyClick(testata, tasto);
        EXPECT_EQ(testata->currentRow(), 5);
        EXPECT_EQ(testata->currentColumn(), ColLunghezza);
    }
}

// Tab and Shift+Tab step over name and positions to the row before or after; a click on their
// headings moves nothing.
TEST_F(FinestreFilconad, Issue100_TabStepsOverTheKeptColumnsAndTheirHeadingsDoNothing)
{
    const QString p = percorso(u"Conad.pfc"_s);
    ASSERT_TRUE(
        SalvaTracciatoFilconad(p, TracciatoFilconadPredefinito(CreaCatalogoCampiFilconad({}))).ok);
    TFormModPfc f(p);
    f.resize(1200, 700);
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    auto* testata = control<QTableWidget>(f, "StringGrid1_Test");
    const int ultima = testata->columnCount() - 1;
    const struct Caso {
        int riga, colonna;
        Qt::Key tasto;
        int rigaAttesa, colonnaAttesa;
    } casi[] = {
        {7, ColLunghezza, Qt::Key_Backtab, 6, ultima},
        {0, ColLunghezza, Qt::Key_Backtab, 0, ColLunghezza},
        {6, ultima, Qt::Key_Tab, 7, ColLunghezza},
        {7, ColLunghezza, Qt::Key_Left, 7, ColLunghezza},
        {7, ColLunghezza, Qt::Key_Home, 7, ColLunghezza},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.riga << "," << c.colonna << " key " << c.tasto);
        testata->setFocus();
        testata->setCurrentCell(c.riga, c.colonna);
        QTest::keyClick(QApplication::focusWidget(), c.tasto,
                        c.tasto == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(testata->currentRow(), c.rigaAttesa);
        EXPECT_EQ(testata->currentColumn(), c.colonnaAttesa);
    }

    auto* fisse = testata->findChild<QTableView*>(u"StringGrid1_Test_Fisse"_s);
    ASSERT_NE(fisse, nullptr);

    // In a window too narrow for the whole row, the cell reached is never under name and
    // positions: what is typed goes where it is seen.
    f.resize(700, 600);
    QApplication::processEvents();
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << "narrow " << c.riga << "," << c.colonna);
        testata->setFocus();
        testata->setCurrentCell(c.riga, c.colonna);
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), c.tasto,
                        c.tasto == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::processEvents();
        const QRect cella =
            testata->visualRect(testata->model()->index(c.rigaAttesa, c.colonnaAttesa));
        EXPECT_GE(cella.left(), fisse->width());
        EXPECT_TRUE(testata->viewport()->rect().intersects(cella));
    }
    // Scrolled by hand under them, the current cell comes back into view when a key is typed.
    testata->setFocus();
    testata->setCurrentCell(5, ColLunghezza);
    QApplication::processEvents();
    testata->horizontalScrollBar()->setValue(testata->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    ASSERT_LT(testata->visualRect(testata->currentIndex()).left(), fisse->width());
    QTest::keyClick(testata, Qt::Key_8);
    QApplication::processEvents();
    EXPECT_GE(testata->visualRect(testata->currentIndex()).left(), fisse->width());

    for (const int sezione : {ColNome, ColInizio, ColFine}) {
        SCOPED_TRACE(sezione);
        testata->setCurrentCell(8, ColLunghezza);
        QHeaderView* intestazioni = fisse->horizontalHeader();
        QTest::mouseClick(
            intestazioni->viewport(), Qt::LeftButton, {},
            QPoint(intestazioni->sectionViewportPosition(sezione) + 5, intestazioni->height() / 2));
        EXPECT_EQ(testata->currentRow(), 8);
        EXPECT_EQ(testata->currentColumn(), ColLunghezza);
    }
}
