// The due-date register editor and the payment-term code builder, driven as users reach them.

#include "archive/archivio.h"
#include "archive/campi.h"
#include "archive/elementi.h"
#include "archive/ui/form_ricer.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/numeri.h"
#include "base/presenter.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ui/colori.h"
#include "base/ultima.h"
#include "docstore/codici_scadenze.h"
#include "docstore/griglia_scadenze.h"
#include "docstore/installa.h"
#include "docstore/scadenzari.h"
#include "docstore/ui/form_crea_sc.h"
#include "docstore/ui/form_scaden.h"
#include "docstore/ui/installa.h"
#include "platform/state_reset.h"
#include "report/anteprima.h"
#include "report/tabella.h"
#include "report/ui/form_ant_st_grf.h"
#include "report/ui/form_tab_ord.h"
#include "report/ui/form_tabell.h"
#include "report/ui/installa.h"
#include "shell/colonne.h"
#include "shell/indice_help.h"
#include "shell/ui/colonne_griglia.h"
#include "shell/ui/gruppo_radio.h"
#include "shell/ui/installa.h"
#include "support/caselle_reali.h"
#include "support/child_process.h"
#include "support/control.h"
#include "support/file_bytes.h"
#include "support/test_env.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;
using testsupport::control;
using namespace docstore;

namespace {

/// Runs azione on the modal window of type T once it is open; a window still open
/// afterwards is closed, so a failed expectation never leaves the test waiting.
template <class T>
void quandoApertoScaden(std::function<void(T&)> azione, int tentativi = 400)
{
    QTimer::singleShot(5, [azione, tentativi] {
        if (auto* f = qobject_cast<T*>(QApplication::activeModalWidget())) {
            azione(*f);
            if (f->isVisible())
                f->reject();
        } else if (tentativi > 0) {
            quandoApertoScaden<T>(azione, tentativi - 1);
        }
    });
}

class FinestraScadenze : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        const QString radice = m_dir.path() + u"/"_s;
        QDir().mkpath(radice + u"Scad"_s);
        QDir().mkpath(radice + u"Server"_s);
        base::cartelle().CartellaScadenze = radice + u"Scad/"_s;
        base::cartelle().CartellaServer = radice + u"Server/"_s;
        base::cartelle().CartellaParametri = radice;
        base::cartelle().CartellaDatiSys = radice;
        base::cartelle().CartellaTmp = radice;
        base::statoDate().AnnoLavoro = 2024;
        base::statoDate().oggiFisso = QDate(2024, 3, 15);
        base::statoDate().DataLavoroOggiOk = true;
        base::statoMultiutente().wait = [](double) {};
        base::setPresenter(&m_rec);
        shell::ui::installa();
        report::ui::installa();
        docstore::installa();
        docstore::ui::installa();
        statoScadenze().DescrScadenzarioAttivo = u"Clienti"_s;
        ImpostaScadenzario(1);
    }
    void TearDown() override
    {
        base::setPresenter(nullptr);
        platform::resetAllState();
    }

    static RecGSCA voce(int g, int m, int a, const QString& descr, double importo,
                        bool pagato = false)
    {
        RecGSCA v;
        v.SG = std::uint16_t(g);
        v.SM = std::uint16_t(m);
        v.SA = std::uint16_t(a);
        v.Rd = base::ChiaveData31(g, m, a);
        v.Annotz = descr;
        v.IMPORTO = importo;
        v.Pagato = pagato ? u'P' : u' ';
        return v;
    }

    void scriviRegistro(const std::vector<RecGSCA>& lista)
    {
        statoScadenze().ListaScadenze = lista;
        ASSERT_TRUE(SalvaScadenze().ok);
        CaricaScadenze();
    }

    static QString cella(QTableWidget* t, int r, int c)
    {
        const QTableWidgetItem* i = t->item(r, c);
        return i ? i->text() : QString();
    }

    /// Types text into a cell through the grid's editor, then Enter.
    static void digita(QTableWidget* t, int r, int c, const QString& testo)
    {
        t->setCurrentCell(r, c);
        t->editItem(t->item(r, c));
        QLineEdit* riga = nullptr;
        for (QLineEdit* e : t->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                riga = e;
        ASSERT_TRUE(riga) << "no cell editor";
        riga->selectAll();
        QTest::keyClicks(riga, testo);
        QTest::keyClick(riga, Qt::Key_Return);
    }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_rec;
};

}  // namespace

TEST_F(FinestraScadenze, OverdueTodayAndFutureEntriesAreMarkedAndColoured)
{
    scriviRegistro({voce(14, 3, 2024, u"Ieri"_s, 10), voce(15, 3, 2024, u"Oggi"_s, 20),
                    voce(16, 3, 2024, u"Domani"_s, 30, true)});
    docstore::ui::TFormScaden f(true, false, QString());
    auto* g = control<QTableWidget>(f, "JvSg");
    EXPECT_EQ(f.windowTitle().contains(u"Scadenzario Clienti"_s), true);
    EXPECT_EQ(g->rowCount(), 3 + RigheVuoteScadenze);
    EXPECT_EQ(cella(g, 0, 0), u"Gio <"_s);
    EXPECT_EQ(cella(g, 1, 0), u"Ven ="_s);
    EXPECT_EQ(cella(g, 2, 0), u"Sab"_s);
    const QColor scaduta = g->item(0, 2)->background().color();
    const QColor oggi = g->item(1, 2)->background().color();
    const QColor futura = g->item(2, 2)->background().color();
    EXPECT_NE(scaduta, oggi);
    EXPECT_NE(oggi, futura);
    EXPECT_NE(scaduta, futura);
    EXPECT_EQ(g->currentRow(), 3) << "the first empty row";
    EXPECT_DOUBLE_EQ(f.totali().pagate, 30);
    EXPECT_DOUBLE_EQ(f.totali().nonPagate, 30);
}

TEST_F(FinestraScadenze, MarkingPaidTypingAndSavingWriteTheRegister)
{
    scriviRegistro({voce(1, 4, 2024, u"Affitto"_s, 500), voce(1, 5, 2024, u"Tasse"_s, 200)});
    bool risultato = false;
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<docstore::ui::TFormScaden*>(QApplication::activeModalWidget());
        ASSERT_TRUE(f);
        auto* g = control<QTableWidget>(f, "JvSg");
        g->setCurrentCell(0, 1);
        control<QPushButton>(f, "Button_Pag")->click();
        EXPECT_EQ(cella(g, 0, 5), u"P"_s);
        EXPECT_EQ(cella(g, 0, 6), u"15/03/2024"_s);
        EXPECT_DOUBLE_EQ(f->totali().pagate, 500);
        EXPECT_DOUBLE_EQ(f->totali().nonPagate, 200);
        // A new entry typed into the first empty row; a row with an amount and no
        // description is dropped on save.
        digita(g, 2, 1, u"10/06/2024"_s);
        digita(g, 2, 2, u"Assicurazione"_s);
        digita(g, 2, 3, u"75,5"_s);
        digita(g, 3, 3, u"99"_s);
        EXPECT_EQ(cella(g, 2, 0), u"Lun"_s);
        EXPECT_TRUE(f->modificato());
        control<QPushButton>(f, "BitBtn2")->click();
    });
    risultato = docstore::ui::ApriScadenzario(true, false, QString());
    EXPECT_TRUE(risultato);
    CaricaScadenze();
    const std::vector<RecGSCA>& l = statoScadenze().ListaScadenze;
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].Pagato, u'P');
    EXPECT_EQ(l[0].DataPag, base::ChiaveData(15, 3, 2024));
    EXPECT_EQ(l[2].Annotz, u"Assicurazione"_s);
    EXPECT_DOUBLE_EQ(l[2].IMPORTO, 75.5);
}

TEST_F(FinestraScadenze, ABadAmountKeepsTheWindowOpenAndTheFileWhole)
{
    scriviRegistro({voce(1, 4, 2024, u"Affitto"_s, 500)});
    const QByteArray prima = testsupport::readBytes(NomeFileScadenze());
    docstore::ui::TFormScaden f(true, false, QString());
    f.show();
    auto* g = control<QTableWidget>(f, "JvSg");
    // A value the leave-cell rule could not read stays in the cell as typed.
    g->item(0, 3)->setText(u"cinquecento"_s);
    control<QPushButton>(f, "BitBtn2")->click();
    EXPECT_TRUE(f.isVisible()) << "the window stays open on a failed save";
    EXPECT_FALSE(f.salvato());
    EXPECT_FALSE(m_rec.texts().filter(u"Nel salvataggio dati"_s).isEmpty())
        << m_rec.texts().join(u'\n').toStdString();
    EXPECT_EQ(testsupport::readBytes(NomeFileScadenze()), prima);
}

TEST_F(FinestraScadenze, CancelOnCloseKeepsTheChanges)
{
    scriviRegistro({voce(1, 4, 2024, u"Affitto"_s, 500)});
    docstore::ui::TFormScaden f(true, false, QString());
    f.show();
    auto* g = control<QTableWidget>(f, "JvSg");
    g->setCurrentCell(0, 1);
    control<QPushButton>(f, "Button_Canc")->click();
    EXPECT_TRUE(f.modificato());
    m_rec.answers = {0};  // Annulla
    // While editing, "Chiudi" is the way out: Esc is not its key then.
    control<QPushButton>(f, "BitBtnChiudi")->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(cella(g, 0, 2).isEmpty());
    EXPECT_FALSE(m_rec.texts().filter(u"Salvare le modifiche"_s).isEmpty())
        << m_rec.texts().join(u'\n').toStdString();
}

TEST_F(FinestraScadenze, BrowsingIsReadOnlyAndAvantiWritesNothing)
{
    scriviRegistro({voce(1, 4, 2024, u"Affitto"_s, 500)});
    const QByteArray prima = testsupport::readBytes(NomeFileScadenze());
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<docstore::ui::TFormScaden*>(QApplication::activeModalWidget());
        ASSERT_TRUE(f);
        auto* g = control<QTableWidget>(f, "JvSg");
        EXPECT_EQ(g->editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_TRUE(control<QWidget>(f, "Panel2")->isVisible());
        EXPECT_FALSE(control<QPushButton>(f, "Button_Pag")->isVisible());
        auto* avanti = control<QPushButton>(f, "BitBtn2");
        EXPECT_EQ(avanti->text(), u"&Avanti"_s);
        EXPECT_TRUE(avanti->isDefault());
        avanti->click();
    });
    EXPECT_TRUE(docstore::ui::ApriScadenzario(false, true, QString()));
    EXPECT_EQ(testsupport::readBytes(NomeFileScadenze()), prima);
}

TEST_F(FinestraScadenze, ModificaReloadsWhatOthersAppendedBeforeEditing)
{
    scriviRegistro({voce(1, 4, 2024, u"Affitto"_s, 500)});
    // Loaded, then another workstation appends a document's instalment.
    const testsupport::ChildOutcome c = testsupport::runInChild([](QByteArray& report) {
        report = AggiungiScadenza(u"ROSSI"_s, u"15"_s, {}, 0, 1, 1, 1, false, true, 20, 4, 2024, 3,
                                  2, 2024, 80, {})
                     ? "ok"
                     : "fallito";
        return 0;
    });
    ASSERT_TRUE(c.exited);
    ASSERT_EQ(c.report, "ok");
    ImpostaScadenzario(1);
    ASSERT_EQ(statoScadenze().ListaScadenze.size(), 1u) << "the copy shown is the older one";

    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<docstore::ui::TFormScaden*>(QApplication::activeModalWidget());
        ASSERT_TRUE(f);
        auto* g = control<QTableWidget>(f, "JvSg");
        control<QCheckBox>(f, "CheckBoxModifica")->click();
        EXPECT_FALSE(f->bloccoPreso().isEmpty());
        EXPECT_NE(g->editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_EQ(cella(g, 1, 2), u"1/1 F 15 del 03/02/2024 ROSSI"_s);
        g->setCurrentCell(0, 1);
        control<QPushButton>(f, "Button_Pag")->click();
        control<QPushButton>(f, "BitBtn2")->click();
    });
    EXPECT_TRUE(docstore::ui::ApriScadenzario(false, true, QString()));
    CaricaScadenze();
    ASSERT_EQ(statoScadenze().ListaScadenze.size(), 2u) << "the appended instalment is kept";
    EXPECT_EQ(statoScadenze().ListaScadenze[0].Pagato, u'P');
    // The lock is free again: an append goes through.
    EXPECT_TRUE(AggiungiScadenza(u"B"_s, u"16"_s, {}, 0, 1, 1, 1, false, true, 21, 4, 2024, 3, 2,
                                 2024, 1, {}));
}

TEST_F(FinestraScadenze, TheTableDialogsScadenzeButtonBuildsACode)
{
    ASSERT_TRUE(report::serviziTabella().CreaCodiceScadenze);
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<docstore::ui::TFormCreaSc*>(QApplication::activeModalWidget());
        ASSERT_TRUE(f);
        EXPECT_TRUE(control<QLineEdit>(f, "Edit1")->text().isEmpty());
        EXPECT_FALSE(control<QPushButton>(f, "BitBtnRiporta")->isVisible());
        control<QSpinBox>(f, "SpinEdit1")->setValue(3);
        control<shell::ui::GruppoRadio>(f, "RadioGroup_Mese")->setIndice(1);
        control<QDateEdit>(f, "DateTimePicker1")->setDate(QDate(2024, 1, 10));
        control<QPushButton>(f, "BitBtnCalcola")->click();
        EXPECT_EQ(control<QLineEdit>(f, "Edit1")->text(), u"103"_s);
        EXPECT_EQ(control<QLabel>(f, "Label5")->text(), u"29/02/2024 31/03/2024 30/04/2024"_s);
        EXPECT_TRUE(control<QPushButton>(f, "BitBtnRiporta")->isVisible());
        control<shell::ui::GruppoRadio>(f, "RadioGroup1")->setIndice(1);
        control<QPushButton>(f, "BitBtnCalcola")->click();
        EXPECT_EQ(control<QLineEdit>(f, "Edit1")->text(), u"300"_s);
        control<shell::ui::GruppoRadio>(f, "RadioGroup1")->setIndice(0);
        control<QCheckBox>(f, "CheckBox1")->setChecked(true);
        control<QPushButton>(f, "BitBtnCalcola")->click();
        control<QPushButton>(f, "BitBtnRiporta")->click();
    });
    EXPECT_EQ(report::serviziTabella().CreaCodiceScadenze(u"1"_s, true), u"-103"_s);

    // "Fine" keeps the initial code.
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<docstore::ui::TFormCreaSc*>(QApplication::activeModalWidget());
        ASSERT_TRUE(f);
        control<QPushButton>(f, "BitBtnCalcola")->click();
        control<QPushButton>(f, "BitBtnFine")->click();
    });
    EXPECT_EQ(report::serviziTabella().CreaCodiceScadenze(u"1"_s, true), u"1"_s);
}

// The code box is named by its hint alone: the builder shows no caption beside it.
TEST_F(FinestraScadenze, Issue100_TheBuildersCodeBoxHasOnlyItsHint)
{
    bool visto = false;
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<docstore::ui::TFormCreaSc*>(QApplication::activeModalWidget());
        ASSERT_TRUE(f);
        visto = true;
        auto* codice = control<QLineEdit>(f, "Edit1");
        EXPECT_EQ(codice->toolTip(), u"Codice Scadenza"_s);
        EXPECT_TRUE(codice->placeholderText().isEmpty());
        control<QDateEdit>(f, "DateTimePicker1")->setDate(QDate(2024, 1, 10));
        control<QSpinBox>(f, "SpinEdit1")->setValue(1);
        control<QPushButton>(f, "BitBtnCalcola")->click();
        QStringList didascalie;
        for (const QLabel* l : f->findChildren<QLabel*>())
            if (l->isVisible())
                didascalie << l->text();
        didascalie.sort();
        QStringList attese{u"Numero di rate"_s, u"Giorni aggiuntivi su ogni rata "_s,
                           u"dalla data"_s, u"vengono generate le seguenti scadenze:"_s,
                           u"10/02/2024"_s};
        attese.sort();
        EXPECT_EQ(didascalie, attese);
        // The box stays where it can be read: beside nothing, at least as wide as its hint.
        EXPECT_GE(codice->width(), codice->fontMetrics().horizontalAdvance(u"Codice Scadenza"_s));
        control<QPushButton>(f, "BitBtnFine")->click();
    });
    EXPECT_EQ(report::serviziTabella().CreaCodiceScadenze(u"1"_s, true), u"1"_s);
    EXPECT_TRUE(visto);
}

TEST_F(FinestraScadenze, Issue71_TheBuildersDateBoxTakesAWholeTypedDate)
{
    base::statoDate().oggiFisso = QDate(2026, 11, 30);
    base::ImpostaDataLavoro();
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<docstore::ui::TFormCreaSc*>(QApplication::activeModalWidget());
        ASSERT_TRUE(f);
        control<QSpinBox>(f, "SpinEdit1")->setValue(2);
        control<QPushButton>(f, "BitBtnCalcola")->click();
        const int codice = control<QLineEdit>(f, "Edit1")->text().toInt();
        auto* data = control<QDateEdit>(f, "DateTimePicker1");
        EXPECT_EQ(data->date(), QDate(2026, 11, 30));
        data->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        data->selectAll();
        QTest::keyClicks(data, u"31/12/2026"_s);
        EXPECT_EQ(data->date(), QDate(2026, 12, 31));
        EXPECT_EQ(control<QLabel>(f, "Label5")->text(),
                  TestoScadenzeCodice(31, 12, 2026, 0, 240, codice));
        // A day the month does not have is refused and the date stays.
        data->selectAll();
        QTest::keyClicks(data, u"31/11/2026"_s);
        EXPECT_EQ(data->date(), QDate(2026, 12, 31));
        EXPECT_FALSE(m_rec.texts().isEmpty());
        control<QPushButton>(f, "BitBtnFine")->click();
    });
    EXPECT_EQ(report::serviziTabella().CreaCodiceScadenze(u"1"_s, true), u"1"_s);
}

TEST_F(FinestraScadenze, TheTableDialogOpensTheBuilderFromItsScadenzeButton)
{
    report::ui::CreaFormTabell();
    bool aperto = false;
    quandoApertoScaden<report::ui::TFormTabell>([&](report::ui::TFormTabell& t) {
        auto* scadenze = control<QPushButton>(t, "BitBtn4");
        EXPECT_TRUE(scadenze->isVisible());
        ASSERT_TRUE(scadenze->isEnabled());
        quandoApertoScaden<docstore::ui::TFormCreaSc>([&](docstore::ui::TFormCreaSc& f) {
            aperto = true;
            control<QPushButton>(&f, "BitBtnCalcola")->click();
            // Opened only to look at a code: nothing to bring back.
            EXPECT_FALSE(control<QPushButton>(&f, "BitBtnRiporta")->isVisible());
            control<QPushButton>(&f, "BitBtnFine")->click();
        });
        scadenze->click();
    });
    (void)report::ApriTabella(u"Pagamenti"_s, u"Codice"_s, u"Pagamenti"_s, QString(), true, true,
                              true, false, false, 0);
    report::ui::LiberaFormTabell();
    EXPECT_TRUE(aperto);
}

namespace {

/// A customers archive in memory: field 1 is the name.
void archivioClienti(std::initializer_list<const char*> nomi)
{
    archive::CreaDescrittoriArchivi(u"PERSONALE"_s);
    archive::RecArchivio* arc = archive::statoArchivi().ArchClienti.get();
    archive::AzzeraTabellaCampi(arc->DatiCampi);
    archive::INF_CAMPI& f = arc->DatiCampi[1];
    f.NomeCampo = u"Ragione Sociale"_s;
    f.InizioCampo = 1;
    f.LunghCampo = 30;
    arc->Arita = 1;
    arc->DAT.CorrCampiDef3[1] = 1;
    arc->DAT.NumElemRicerca = 100;
    arc->DAT.NomeFArchivio7 = u"CLIENTI"_s;
    archive::RicalcolaCampiAttivi(*arc);
    archive::ELEM* prima = nullptr;
    int codice = 0;
    for (const char* nome : nomi) {
        archive::ELEM* e = archive::newElement(*arc);
        archive::REC_254 rec;
        rec.s = QByteArray(30, ' ');
        archive::ScriviCampoPos(arc, rec, QString::fromUtf8(nome), 1);
        archive::ImpostaTestoElemento(e, rec);
        e->CodiceInt = ++codice;
        archive::linkAfter(*arc, prima, e);
        prima = e;
    }
}

/// Chooses the row of the search dialog once it is open.
void scegliInRicerca(int riga)
{
    quandoApertoScaden<archive::ui::TFormRicer>([riga](archive::ui::TFormRicer& f) {
        auto* t = f.findChild<QTableWidget*>(u"DrawGrid1"_s);
        ASSERT_TRUE(t);
        ASSERT_GT(t->rowCount(), riga);
        t->setCurrentCell(riga, 2);
        f.findChild<QPushButton*>(u"BitBtn3"_s)->click();
    });
}

}  // namespace

TEST_F(FinestraScadenze, TheCustomerButtonAppendsTheChosenNameToTheDescriptionOrTheNotes)
{
    archivioClienti({"ROSSI MARIO", "BIANCHI ANNA"});
    archive::statoArchivi().ArchFornitori.reset();
    scriviRegistro({voce(1, 4, 2024, u"Affitto"_s, 500)});
    docstore::ui::TFormScaden f(true, false, QString());
    auto* g = control<QTableWidget>(f, "JvSg");
    auto* clienti = control<QPushButton>(f, "Button_Clienti");
    ASSERT_TRUE(clienti->isEnabled());
    EXPECT_FALSE(control<QPushButton>(f, "Button_Fornitori")->isEnabled())
        << "no suppliers archive";

    // From the date column the name goes after the description.
    g->setCurrentCell(0, ColDataSc);
    scegliInRicerca(1);
    clienti->click();
    EXPECT_EQ(cella(g, 0, ColDescrizioneSc), u"Affitto BIANCHI ANNA"_s);
    EXPECT_TRUE(f.modificato());
    // From the notes column it goes into the notes.
    g->setCurrentCell(0, ColNoteSc);
    scegliInRicerca(0);
    clienti->click();
    EXPECT_EQ(cella(g, 0, ColNoteSc), u"ROSSI MARIO"_s);
    EXPECT_EQ(cella(g, 0, ColDescrizioneSc), u"Affitto BIANCHI ANNA"_s);
    // Leaving the search without a choice changes nothing.
    quandoApertoScaden<archive::ui::TFormRicer>([](archive::ui::TFormRicer& r) { r.reject(); });
    clienti->click();
    EXPECT_EQ(cella(g, 0, ColNoteSc), u"ROSSI MARIO"_s);

    // Saved, the names are in the register.
    control<QPushButton>(f, "BitBtn2")->click();
    EXPECT_TRUE(f.salvato());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Issue 80: the customer search kept its results in the working folder of the test run.
TEST_F(FinestraScadenze, Issue80_TheCustomerSearchWritesNothingIntoTheWorkingFolder)
{
    archivioClienti({"ROSSI MARIO", "BIANCHI ANNA"});
    scriviRegistro({voce(1, 4, 2024, u"Affitto"_s, 500)});
    QTemporaryDir lavoro;
    const QString prima = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(lavoro.path()));
    {
        docstore::ui::TFormScaden f(true, false, QString());
        control<QTableWidget>(f, "JvSg")->setCurrentCell(0, ColDataSc);
        scegliInRicerca(1);
        control<QPushButton>(f, "Button_Clienti")->click();
        EXPECT_EQ(cella(control<QTableWidget>(f, "JvSg"), 0, ColDescrizioneSc),
                  u"Affitto BIANCHI ANNA"_s);
    }
    ASSERT_TRUE(QDir::setCurrent(prima));
    EXPECT_EQ(QDir(lavoro.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
    EXPECT_FALSE(QDir(m_dir.path()).entryList({u"Ric_*.tmp"_s}, QDir::Files).isEmpty());
}

TEST_F(FinestraScadenze, TheCustomerButtonIsHiddenWhileBrowsing)
{
    archivioClienti({"ROSSI MARIO"});
    scriviRegistro({voce(1, 4, 2024, u"Affitto"_s, 500)});
    docstore::ui::TFormScaden f(false, true, QString());
    EXPECT_TRUE(control<QPushButton>(f, "Button_Clienti")->isHidden());
    EXPECT_TRUE(control<QPushButton>(f, "Button_Fornitori")->isHidden());
}

TEST_F(FinestraScadenze, ColumnWidthsAreSavedRestoredAndDeleted)
{
    scriviRegistro({voce(1, 4, 2024, u"Affitto"_s, 500)});
    const QString file = shell::NomeFileLayoutColonne(u"FormScaden"_s);
    auto azione = [](docstore::ui::TFormScaden& f, const QString& testo) {
        auto* menu = control<QPushButton>(f, "Button_Larghezze")->menu();
        ASSERT_TRUE(menu);
        for (QAction* a : menu->actions())
            if (a->text() == testo) {
                a->trigger();
                return;
            }
        ADD_FAILURE() << "no menu entry " << testo.toStdString();
    };
    {
        docstore::ui::TFormScaden f(true, false, QString());
        f.show();
        auto* g = control<QTableWidget>(f, "JvSg");
        g->setColumnWidth(ColDescrizioneSc, 222);
        azione(f, u"Blocca e Memorizza"_s);
        ASSERT_TRUE(QFile::exists(file));
        EXPECT_EQ(shell::ui::marcaLayout(g), 1);
        f.hide();
    }
    {
        docstore::ui::TFormScaden f(true, false, QString());
        f.show();
        auto* g = control<QTableWidget>(f, "JvSg");
        EXPECT_EQ(shell::ui::larghezzaColonna(g, ColDescrizioneSc), 221)
            << "the saved width, less the grid line";
        EXPECT_EQ(shell::ui::marcaLayout(g), 1);
        // Optimising now leaves the saved widths for the next opening.
        azione(f, u"Ottimizza solo ora"_s);
        EXPECT_EQ(shell::ui::marcaLayout(g), 2);
        EXPECT_TRUE(QFile::exists(file));
        azione(f, u"Automatica"_s);
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_EQ(shell::ui::marcaLayout(g), 2);
        f.hide();
    }
}

namespace {

// The register's printout is report 9: its table-print settings are the set "Ds_09".
TEST_F(FinestraScadenze, Issue88_ThePrintoutIsReportNine)
{
    scriviRegistro({voce(1, 4, 2024, u"Affitto"_s, 500)});
    QString insieme;
    report::statoAnteprima().stampaGraficaGriglia = [&](report::DatiStampaGriglia& d) {
        insieme = d.nomeDati;
    };
    docstore::ui::TFormScaden f(true, false, QString());
    control<QPushButton>(f, "BitBtnStampa")->click();
    EXPECT_EQ(insieme, u"Ds_09"_s);
}

}  // namespace
TEST_F(FinestraScadenze, Issue91_TheOptimiseButtonSwitchesAutomaticWidthsThatFollowTheTyping)
{
    scriviRegistro({voce(1, 4, 2024, u"Affitto"_s, 500)});
    docstore::ui::TFormScaden f(true, false, QString());
    f.show();
    auto* g = control<QTableWidget>(f, "JvSg");
    auto* ottimizza = control<QPushButton>(f, "Button_Ottimizza");
    EXPECT_TRUE(ottimizza->isCheckable());
    EXPECT_FALSE(ottimizza->isChecked());
    const QString lungo(80, u'x');
    const auto scrivi = [g](const QString& testo) {
        g->item(0, ColDescrizioneSc)->setText(testo);
        QCoreApplication::processEvents();
    };
    // Off: a long description leaves the column as it is.
    g->setColumnWidth(ColDescrizioneSc, 90);
    scrivi(lungo);
    EXPECT_EQ(g->columnWidth(ColDescrizioneSc), 90);
    // On: the columns adapt at once and follow what is typed.
    QTest::mouseClick(ottimizza, Qt::LeftButton);
    EXPECT_TRUE(ottimizza->isChecked());
    const int adattata = g->columnWidth(ColDescrizioneSc);
    EXPECT_GT(adattata, 90);
    scrivi(lungo + lungo);
    EXPECT_GT(g->columnWidth(ColDescrizioneSc), adattata);
    // The menu's "Ottimizza solo ora" switches them off again, and the button with it.
    for (QAction* a : control<QPushButton>(f, "Button_Larghezze")->menu()->actions())
        if (a->text() == u"Ottimizza solo ora"_s)
            a->trigger();
    EXPECT_FALSE(ottimizza->isChecked());
    g->setColumnWidth(ColDescrizioneSc, 90);
    scrivi(u"breve"_s);
    EXPECT_EQ(g->columnWidth(ColDescrizioneSc), 90);
    f.hide();
}

namespace {

/// Types into the current cell as a user does: the keys go to the grid, whose first key opens
/// the editor; the last key (Enter, Tab) goes to whatever has the focus then.
void scriviCella(QTableWidget* g, int r, int c, const QString& testo, Qt::Key fine)
{
    // A box closed gives the window back its activation, as the window system does.
    QApplication::setActiveWindow(g->window());
    g->setFocus();
    g->setCurrentCell(r, c);
    const auto fuoco = [g] {
        return QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget*>(g);
    };
    for (const QChar c : testo)
        QTest::keyClicks(fuoco(), QString(c));
    QTest::keyClick(fuoco(), fine);
    QApplication::processEvents();
}

}  // namespace

TEST_F(FinestraScadenze, Issue87_BoxesOfACellLeftWithEnterLeaveTheProgramAliveAndMoveOneCell)
{
    scriviRegistro({voce(1, 4, 2024, u"Affitto"_s, 500)});
    for (const Qt::Key tasto : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(tasto == Qt::Key_Return ? "boxes closed with Enter" : "with Esc");
        // The same error is not shown twice within seconds: each round is a user of its own.
        base::statoMessaggi() = {};
        testsupport::CaselleReali caselle(tasto);
        base::setPresenter(&caselle);
        docstore::ui::TFormScaden f(true, false, QString());
        f.show();
        QApplication::setActiveWindow(&f);
        auto* g = control<QTableWidget>(f, "JvSg");
        scriviCella(g, 1, 1, u"10/06/2024"_s, Qt::Key_Return);
        EXPECT_EQ(g->currentRow(), 1);
        EXPECT_EQ(g->currentColumn(), 2) << "Enter moves one cell";
        scriviCella(g, 1, 2, u"Rata"_s, Qt::Key_Return);
        EXPECT_EQ(g->currentColumn(), 3);
        scriviCella(g, 1, 3, u"abc"_s, Qt::Key_Return);
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(caselle.testi.filter(u"abc"_s).isEmpty())
            << caselle.testi.join(u'\n').toStdString();
        EXPECT_EQ(cella(g, 1, 3), u"abc"_s) << "a refused amount stays as typed";
        EXPECT_EQ(g->currentRow(), 2) << "Enter on the amount goes to the next row's date";
        EXPECT_EQ(g->currentColumn(), 1);
        base::setPresenter(&m_rec);
        f.hide();
    }
}

TEST_F(FinestraScadenze, Issue87_ADateThatDoesNotExistIsReportedAndNeverSaved)
{
    scriviRegistro({voce(1, 4, 2024, u"Affitto"_s, 500)});
    const QByteArray prima = testsupport::readBytes(NomeFileScadenze());
    testsupport::CaselleReali caselle;
    base::setPresenter(&caselle);
    docstore::ui::TFormScaden f(true, false, QString());
    f.show();
    QApplication::setActiveWindow(&f);
    auto* g = control<QTableWidget>(f, "JvSg");
    const std::pair<QString, Qt::Key> casi[] = {{u"31/02/2026"_s, Qt::Key_Tab},
                                                {u"35/13/2026"_s, Qt::Key_Return}};
    for (const auto& [data, fine] : casi) {
        SCOPED_TRACE(data.toStdString());
        caselle.testi.clear();
        scriviCella(g, 0, 1, data, fine);
        EXPECT_EQ(caselle.testi, QStringList{u"Errore: Data \""_s + data + u"\" errata"_s});
        EXPECT_EQ(cella(g, 0, 1), data) << "the text stays as typed";
        EXPECT_EQ(g->currentColumn(), 2);
    }
    control<QPushButton>(f, "BitBtn2")->click();
    EXPECT_TRUE(f.isVisible()) << "the save is refused";
    EXPECT_FALSE(caselle.testi.filter(u"35/13/2026"_s).isEmpty());
    EXPECT_EQ(testsupport::readBytes(NomeFileScadenze()), prima);
    base::setPresenter(&m_rec);
}

TEST_F(FinestraScadenze, Issue87_AnAmountLineThatDidNotReadIsNeverSavedAsZero)
{
    scriviRegistro({voce(1, 4, 2024, u"Affitto"_s, 500)});
    QByteArray byte = testsupport::readBytes(NomeFileScadenze());
    ASSERT_TRUE(byte.contains("500.00000000"));
    byte.replace("500.00000000", "12,5x");
    testsupport::writeBytes(NomeFileScadenze(), byte);
    CaricaScadenze();
    EXPECT_FALSE(m_rec.texts().filter(u"Dati numerici errati"_s).isEmpty());
    docstore::ui::TFormScaden f(true, false, QString());
    f.show();
    auto* g = control<QTableWidget>(f, "JvSg");
    EXPECT_EQ(cella(g, 0, 3), u"12,5x"_s) << "the line is shown as it is";
    control<QPushButton>(f, "BitBtn2")->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(testsupport::readBytes(NomeFileScadenze()), byte) << "the register stays whole";
}

TEST_F(FinestraScadenze, Issue87_EscInACellEditorCancelsTheEditOnly)
{
    scriviRegistro({voce(1, 4, 2024, u"Affitto"_s, 500)});
    docstore::ui::TFormScaden f(true, false, QString());
    f.show();
    QApplication::setActiveWindow(&f);
    auto* g = control<QTableWidget>(f, "JvSg");
    scriviCella(g, 0, 2, u"Nuovo"_s, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible()) << "Esc ends the edit, not the window";
    EXPECT_EQ(cella(g, 0, 2), u"Affitto"_s);
    EXPECT_FALSE(f.modificato());
    QTest::keyClick(g, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible()) << "while editing, Esc with no editor open does not close it";
}

// Rows alternate white and the theme's customer colour; the amount column is that colour
// three steps darker, as the program's other grids draw it.
TEST_F(FinestraScadenze, Issue91_RowsTakeTheThemesAlternateColourAndTheAmountsADarkerShade)
{
    base::impostazioni().ColoreClienti = 0xC0E0F0;
    scriviRegistro({voce(16, 3, 2024, u"Prima"_s, 10), voce(17, 3, 2024, u"Seconda"_s, 20)});
    docstore::ui::TFormScaden f(true, false, QString());
    auto* g = control<QTableWidget>(f, "JvSg");
    const QColor bianco(Qt::white);
    const QColor alterno = base::ui::coloreQt(0xC0E0F0);
    const auto scuro = [](const QColor& c) {
        return base::ui::coloreQt(base::LuminositaColore(base::ui::coloreWindows(c), -3));
    };
    EXPECT_EQ(g->item(0, ColDescrizioneSc)->background().color(), bianco);
    EXPECT_EQ(g->item(1, ColDescrizioneSc)->background().color(), alterno);
    EXPECT_EQ(g->item(0, ColImportoSc)->background().color(), scuro(bianco));
    EXPECT_EQ(g->item(1, ColImportoSc)->background().color(), scuro(alterno));
}

// Closing the type table without a choice leaves the cell and the register untouched: no
// save question on leaving.
TEST_F(FinestraScadenze, Issue91_TheTypeTableClosedWithoutAChoiceChangesNothing)
{
    RecGSCA v = voce(16, 3, 2024, u"Affitto"_s, 10);
    v.TIPOSC = u"E.1"_s;
    scriviRegistro({v});
    report::ui::CreaFormTabell();
    docstore::ui::TFormScaden f(true, false, QString());
    auto* g = control<QTableWidget>(f, "JvSg");
    g->setCurrentCell(0, ColTipoSc);
    bool aperta = false;
    quandoApertoScaden<report::ui::TFormTabell>([&](report::ui::TFormTabell& t) {
        aperta = true;
        t.reject();
    });
    control<QPushButton>(f, "Button_Tipo")->click();
    report::ui::LiberaFormTabell();
    EXPECT_TRUE(aperta);
    EXPECT_EQ(cella(g, 0, ColTipoSc), u"E.1"_s);
    EXPECT_FALSE(f.modificato());
}

// F1 in both windows opens the manual the program ships on the window's own page, with its
// entry selected in the index; every entry number is its own ("Ordinare i dati" once shared
// 44 with the FILCONAD page and opened that page).
TEST_F(FinestraScadenze, Issue91_F1OpensTheRegistersAndTheCodeBuildersPagesListedInTheManual)
{
    shell::ui::installaVisualizzatori();
    const QString manuale = testsupport::sourceRoot() + u"/help/"_s;
    shell::statoHelpHtml().cartellaManualeProgramma = manuale;
    const auto paginaMostrata = [](QWidget* aiuto) {
        return control<QTextBrowser>(aiuto, "WebBrowser1")->source().toLocalFile();
    };
    docstore::ui::TFormScaden scadenze(true, false, QString());
    docstore::ui::TFormCreaSc codici(true);
    const struct {
        QWidget* finestra;
        QString pagina;
        QString voce;
    } casi[] = {{&scadenze, u"scadenze/in_scadenza.html"_s, u"Lo scadenzario"_s},
                {&codici, u"utilita/codici_scadenze.html"_s, u"I codici delle scadenze"_s}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.pagina.toStdString());
        c.finestra->show();
        QApplication::setActiveWindow(c.finestra);
        ASSERT_TRUE(QTest::qWaitForWindowActive(c.finestra));
        QString mostrata;
        QString selezionata;
        QString ordinare;
        QTimer::singleShot(0, [&] {
            QWidget* aiuto = QApplication::activeModalWidget();
            ASSERT_NE(aiuto, nullptr);
            mostrata = paginaMostrata(aiuto);
            auto* albero = control<QTreeWidget>(aiuto, "TreeView1");
            if (albero->currentItem())
                selezionata = albero->currentItem()->text(0);
            const auto trovate =
                albero->findItems(u"Ordinare i dati"_s, Qt::MatchExactly | Qt::MatchRecursive);
            if (!trovate.isEmpty()) {
                albero->setCurrentItem(trovate.first());
                emit albero->itemClicked(trovate.first(), 0);
                ordinare = paginaMostrata(aiuto);
            }
            aiuto->close();
        });
        QTest::keyClick(c.finestra, Qt::Key_F1);
        EXPECT_EQ(mostrata, manuale + c.pagina);
        EXPECT_EQ(selezionata, c.voce);
        EXPECT_EQ(ordinare, manuale + u"utilita/ordina_dati.html"_s);
        c.finestra->hide();
    }
}

// With every command on show (editing, browsing, the conversion on) the window still fits
// the smallest screen the program is used on.
TEST_F(FinestraScadenze, Issue91_TheEditorFitsA1366PixelWideScreenWithEveryCommandShown)
{
    base::impostazioni().ComandiConversioneOk = true;
    scriviRegistro({voce(16, 3, 2024, u"Affitto"_s, 10)});
    docstore::ui::TFormScaden f(true, true, QString());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_TRUE(control<QPushButton>(f, "Button1")->isVisible());
    EXPECT_TRUE(control<QPushButton>(f, "Button_Fornitori")->isVisible());
    EXPECT_LE(f.minimumSizeHint().width(), 1366 - 20);
    f.hide();
}

// A due-today row stands apart from the rows around it with the theme's default colours.
TEST_F(FinestraScadenze, Issue91_ADueTodayRowStandsApartFromTheDefaultAlternateRows)
{
    scriviRegistro({voce(16, 3, 2024, u"Domani"_s, 10), voce(15, 3, 2024, u"Oggi"_s, 20)});
    docstore::ui::TFormScaden f(true, false, QString());
    auto* g = control<QTableWidget>(f, "JvSg");
    ASSERT_EQ(cella(g, 0, ColDescrizioneSc), u"Oggi"_s);
    const QColor oggi = g->item(0, ColDescrizioneSc)->background().color();
    const QColor alterno = base::ui::coloreQt(base::impostazioni().ColoreClienti);
    const int distanza = std::abs(oggi.red() - alterno.red()) +
                         std::abs(oggi.green() - alterno.green()) +
                         std::abs(oggi.blue() - alterno.blue());
    EXPECT_GE(distanza, 60) << oggi.name().toStdString() << " " << alterno.name().toStdString();
}

// The search box takes what is typed in upper case and finds it from the top; "Continua"
// goes on from the row after the current one and keeps the text in a sorted history.
TEST_F(FinestraScadenze, Issue91_TheSearchFindsFromTheTopGoesOnAndKeepsASortedHistory)
{
    scriviRegistro({voce(10, 3, 2024, u"Zeta affitto"_s, 10), voce(11, 3, 2024, u"Luce"_s, 20),
                    voce(12, 3, 2024, u"Affitto aprile"_s, 30)});
    docstore::ui::TFormScaden f(true, false, QString());
    auto* g = control<QTableWidget>(f, "JvSg");
    auto* casella = control<QComboBox>(f, "ComboBoxCerca");
    auto* continua = control<QPushButton>(f, "Button_CercaAvanti");
    casella->setEditText(u"luce"_s);
    EXPECT_EQ(casella->currentText(), u"LUCE"_s);
    EXPECT_EQ(g->currentRow(), 1);
    continua->click();
    casella->setEditText(u"affitto"_s);
    EXPECT_EQ(g->currentRow(), 0);
    continua->click();
    EXPECT_EQ(g->currentRow(), 2);
    EXPECT_EQ(casella->currentText(), u"AFFITTO"_s);
    ASSERT_EQ(casella->count(), 2);
    EXPECT_EQ(casella->itemText(0), u"AFFITTO"_s);
    EXPECT_EQ(casella->itemText(1), u"LUCE"_s);
}

// The row commands and their effect on the file: "Annuale", "Anno +1", the conversion into
// lire, a paste after its question (added below the entries, which stay); the partial sums
// shown only above the last amount; the save logged under the register's caption.
TEST_F(FinestraScadenze, Issue91_TheRowCommandsPasteAndConversionReachTheSavedRegister)
{
    base::cartelle().CartellaArchivi = m_dir.path() + u"/"_s;
    base::impostazioni().ComandiConversioneOk = true;
    scriviRegistro({voce(1, 4, 2024, u"Affitto"_s, 10, true), voce(1, 5, 2024, u"Tasse"_s, 20)});
    docstore::ui::TFormScaden f(true, false, QString());
    f.show();
    auto* g = control<QTableWidget>(f, "JvSg");
    auto* parziali = control<QLabel>(f, "LabelParziali");
    g->setCurrentCell(0, ColDescrizioneSc);
    EXPECT_TRUE(parziali->isVisible());
    control<QPushButton>(f, "Button_Annuale")->click();
    EXPECT_EQ(cella(g, 0, ColTipoSc), u"ANNUALE"_s);
    control<QPushButton>(f, "Button_Anno")->click();
    EXPECT_EQ(cella(g, 0, ColDataSc), u"01/04/2025"_s);
    EXPECT_EQ(cella(g, 0, ColGiornoSc), u"Mar"_s);
    EXPECT_TRUE(cella(g, 0, ColPagatoSc).trimmed().isEmpty());
    g->setCurrentCell(1, ColDescrizioneSc);
    EXPECT_FALSE(parziali->isVisible());
    control<QPushButton>(f, "Button1")->click();
    EXPECT_EQ(cella(g, 1, ColImportoSc), u"38 725,40"_s);

    QApplication::clipboard()->setText(u"01/06/2024\tIncollata\t5\r\n"_s);
    m_rec.answers = {0};  // No: nothing pasted
    control<QPushButton>(f, "Button_Incolla")->click();
    EXPECT_TRUE(cella(g, 2, ColDescrizioneSc).isEmpty());
    m_rec.answers = {1};
    control<QPushButton>(f, "Button_Incolla")->click();
    EXPECT_FALSE(m_rec.texts().filter(u"Incollo i dati degli appunti"_s).isEmpty());
    EXPECT_EQ(cella(g, 2, ColDescrizioneSc), u"Incollata"_s);
    EXPECT_EQ(cella(g, 2, ColGiornoSc), u"Sab"_s);
    control<QPushButton>(f, "BitBtn2")->click();
    EXPECT_TRUE(f.salvato());

    CaricaScadenze();
    const std::vector<RecGSCA>& l = statoScadenze().ListaScadenze;
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].Annotz, u"Tasse"_s);
    EXPECT_DOUBLE_EQ(l[0].IMPORTO, 38725.4);
    EXPECT_EQ(l[1].Annotz, u"Incollata"_s);
    EXPECT_EQ(l[2].SA, 2025);
    EXPECT_EQ(l[2].TIPOSC, u"ANNUALE"_s);
    EXPECT_EQ(l[2].Pagato, u' ');
    base::ScriviLogModulo(6);
    QFile log(base::PercorsoLogModulo(6));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Mod. Scadenzario Clienti"));
}

// "Ordina" sorts the rows with descriptions by the current column, in the sort dialog titled
// after the register; each row keeps the colour of its own date.
TEST_F(FinestraScadenze, Issue91_SortingByTheCurrentColumnKeepsEachRowsColour)
{
    scriviRegistro({voce(1, 3, 2024, u"Tasse"_s, 10), voce(1, 4, 2024, u"Affitto"_s, 20),
                    voce(1, 5, 2024, u"Bollo"_s, 30)});
    docstore::ui::TFormScaden f(true, false, QString());
    auto* g = control<QTableWidget>(f, "JvSg");
    const QColor scaduta = g->item(0, ColDescrizioneSc)->background().color();
    const QColor normale = g->item(2, ColDescrizioneSc)->background().color();
    ASSERT_NE(scaduta, normale);
    g->setCurrentCell(0, ColDescrizioneSc);
    QString titolo;
    quandoApertoScaden<report::ui::TFormTabOrd>([&](report::ui::TFormTabOrd& o) {
        titolo = o.windowTitle();
        control<QPushButton>(o, "BitBtnOrdina")->click();
    });
    control<QPushButton>(f, "Button_Ordina")->click();
    EXPECT_TRUE(titolo.contains(u"Ordina Scadenzario Clienti"_s)) << titolo.toStdString();
    EXPECT_EQ(cella(g, 0, ColDescrizioneSc), u"Affitto"_s);
    EXPECT_EQ(cella(g, 1, ColDescrizioneSc), u"Bollo"_s);
    EXPECT_EQ(cella(g, 2, ColDescrizioneSc), u"Tasse"_s);
    EXPECT_EQ(cella(g, 2, ColGiornoSc), u"Ven <"_s);
    EXPECT_EQ(g->item(2, ColDescrizioneSc)->background().color(), scaduta);
    EXPECT_EQ(g->item(0, ColDescrizioneSc)->background().color(), normale);
}

// Issue 106: "Ordina" reorders the rows the register is saved in, and did not count as a
// change. A load sorts the register by date and description, so entries of one date and one
// description come back in the order they were saved: a sort that moved those was lost by
// "Chiudi" without the save question. Such a sort now asks on closing. A sort whose order the
// next load makes anyway, a sort dialog closed without sorting and a register only browsed
// ask nothing.
TEST_F(FinestraScadenze, Issue106_ASortThatMovesWhatTheRegisterKeepsIsAskedAboutOnClosing)
{
    // Two instalments of one date and description, the larger saved first.
    const std::vector<RecGSCA> registro = {voce(1, 3, 2024, u"Rata"_s, 20),
                                           voce(1, 3, 2024, u"Rata"_s, 10),
                                           voce(1, 5, 2024, u"Affitto"_s, 30)};
    struct Caso {
        const char* nome;
        bool modifica;
        int colonna;
        bool ordina;  // "Ordina" (ascending) in the sort dialog, else its "Chiudi"
        int risposta;
        bool chiesto;
        std::vector<double> salvati;  // the amounts the register reads back
    };
    const std::vector<double> iniziali = {20, 10, 30};
    const Caso casi[] = {
        {"by amount, yes", true, ColImportoSc, true, base::RispostaSi, true, {10, 20, 30}},
        {"by amount, no", true, ColImportoSc, true, base::RispostaNo, true, iniziali},
        {"by description", true, ColDescrizioneSc, true, base::RispostaSi, false, iniziali},
        {"sort dialog closed", true, ColImportoSc, false, base::RispostaSi, false, iniziali},
        {"browsing", false, ColImportoSc, true, base::RispostaSi, false, iniziali},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        scriviRegistro(registro);
        m_rec.clear();
        m_rec.answers = {k.risposta};
        bool finestra = false;
        QTimer::singleShot(0, [&] {
            auto* f = qobject_cast<docstore::ui::TFormScaden*>(QApplication::activeModalWidget());
            ASSERT_TRUE(f);
            finestra = true;
            auto* g = control<QTableWidget>(f, "JvSg");
            g->setCurrentCell(0, k.colonna);
            const QString primaDescrizione = cella(g, 0, ColDescrizioneSc);
            quandoApertoScaden<report::ui::TFormTabOrd>([&](report::ui::TFormTabOrd& o) {
                control<QRadioButton>(o, "RadioGroup_Cre1")->click();
                control<QPushButton>(o, k.ordina ? "BitBtnOrdina" : "BitBtnChiudi")->click();
            });
            control<QPushButton>(f, "Button_Ordina")->click();
            if (k.ordina && k.colonna == ColDescrizioneSc) {
                EXPECT_EQ(cella(g, 0, ColDescrizioneSc), u"Affitto"_s) << "the grid is sorted";
            } else if (!k.ordina) {
                EXPECT_EQ(cella(g, 0, ColDescrizioneSc), primaDescrizione);
            }
            control<QPushButton>(f, "BitBtnChiudi")->click();
            EXPECT_FALSE(f->isVisible());
        });
        (void)docstore::ui::ApriScadenzario(k.modifica, !k.modifica, QString());
        ASSERT_TRUE(finestra);
        EXPECT_EQ(!m_rec.texts().filter(u"Salvare le modifiche"_s).isEmpty(), k.chiesto)
            << m_rec.texts().join(u'\n').toStdString();
        CaricaScadenze();
        std::vector<double> salvati;
        for (const RecGSCA& v : statoScadenze().ListaScadenze)
            salvati.push_back(v.IMPORTO);
        EXPECT_EQ(salvati, k.salvati);
    }
}

// Issue 106: a second click on "Modifica" once editing had begun unticked the box while the
// register stayed open for editing, its lock held. The box stays ticked: editing lasts until
// the window closes.
TEST_F(FinestraScadenze, Issue106_ASecondClickOnModificaLeavesItTickedAndTheRegisterEditable)
{
    scriviRegistro({voce(1, 4, 2024, u"Affitto"_s, 500)});
    bool finestra = false;
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<docstore::ui::TFormScaden*>(QApplication::activeModalWidget());
        ASSERT_TRUE(f);
        finestra = true;
        auto* modifica = control<QCheckBox>(f, "CheckBoxModifica");
        auto* g = control<QTableWidget>(f, "JvSg");
        for (int clic = 1; clic <= 2; ++clic) {
            SCOPED_TRACE(clic);
            QTest::mouseClick(modifica, Qt::LeftButton);
            EXPECT_TRUE(modifica->isChecked());
            EXPECT_NE(g->editTriggers(), QAbstractItemView::NoEditTriggers);
            EXPECT_EQ(control<QPushButton>(f, "BitBtn2")->text(), u"&Salva"_s);
        }
        control<QPushButton>(f, "BitBtnChiudi")->click();
    });
    (void)docstore::ui::ApriScadenzario(false, true, QString());
    EXPECT_TRUE(finestra);
}

// Issue 106: a register whose file could not be read opened empty without a word, and "Salva"
// wrote what was typed into that empty grid over the register. The window now says the file
// was not read, and a save asks before replacing it: "No" keeps the window open and writes
// nothing.
TEST_F(FinestraScadenze, Issue106_ARegisterThatCouldNotBeReadIsReplacedOnlyAfterAsking)
{
    // A folder where the register's file is: it exists and does not read.
    const QString registro = NomeFileScadenze();
    ASSERT_TRUE(QDir().mkpath(registro + u"/dentro"_s));
    const QString domanda =
        u"Il file "_s + registro +
        u" non è stato letto per intero: sostituirlo con i dati della finestra"_s;
    struct Caso {
        const char* nome;
        int risposta;
        bool salvataggioTentato;
    };
    const Caso casi[] = {{"no", base::RispostaNo, false}, {"yes", base::RispostaSi, true}};
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        CaricaScadenze();
        EXPECT_TRUE(statoScadenze().ListaScadenze.empty());
        m_rec.clear();
        m_rec.answers = {k.risposta, base::RispostaNo};
        bool finestra = false;
        QTimer::singleShot(0, [&] {
            auto* f = qobject_cast<docstore::ui::TFormScaden*>(QApplication::activeModalWidget());
            ASSERT_TRUE(f);
            finestra = true;
            auto* g = control<QTableWidget>(f, "JvSg");
            digita(g, 0, ColDataSc, u"10/06/2024"_s);
            digita(g, 0, ColDescrizioneSc, u"Assicurazione"_s);
            control<QPushButton>(f, "BitBtn2")->click();
            EXPECT_TRUE(f->isVisible()) << "nothing was saved";
            // "No" to the save question on closing.
            control<QPushButton>(f, "BitBtnChiudi")->click();
        });
        EXPECT_FALSE(docstore::ui::ApriScadenzario(true, false, QString()));
        ASSERT_TRUE(finestra);
        const QStringList testi = m_rec.texts();
        EXPECT_FALSE(testi.filter(registro + u" non è stato letto"_s).isEmpty())
            << testi.join(u'\n').toStdString();
        EXPECT_EQ(testi.filter(domanda).size(), 1) << testi.join(u'\n').toStdString();
        EXPECT_EQ(!testi.filter(u"Nel salvataggio dati"_s).isEmpty(), k.salvataggioTentato)
            << testi.join(u'\n').toStdString();
        EXPECT_TRUE(QFileInfo::exists(registro + u"/dentro"_s));
    }
}

// Issue 106: "Incolla" counted as a change whatever the clipboard held, so an empty clipboard
// made "Chiudi" ask to save a register nothing had changed. Only rows pasted count.
TEST_F(FinestraScadenze, Issue106_PastingAnEmptyClipboardIsNoChangeToAskAbout)
{
    scriviRegistro({voce(1, 4, 2024, u"Affitto"_s, 500)});
    struct Caso {
        const char* nome;
        QString appunti;
        bool chiesto;
    };
    const Caso casi[] = {{"empty", QString(), false},
                         {"one row", u"10/06/2024\tAssicurazione\t75"_s, true}};
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        QApplication::clipboard()->setText(k.appunti);
        m_rec.clear();
        m_rec.answers = {base::RispostaSi, base::RispostaNo};
        docstore::ui::TFormScaden f(true, false, QString());
        f.show();
        control<QPushButton>(f, "Button_Incolla")->click();
        EXPECT_EQ(f.modificato(), k.chiesto);
        control<QPushButton>(f, "BitBtnChiudi")->click();
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(!m_rec.texts().filter(u"Salvare le modifiche"_s).isEmpty(), k.chiesto)
            << m_rec.texts().join(u'\n').toStdString();
    }
}

// Letters in a date cell were stripped to nothing and read as the working date, shown and saved
// so. They are now reported and kept as typed, and the save refuses them; a blank cell stays
// blank and a weekday typed before the date is still dropped.
TEST_F(FinestraScadenze, Issue97_LettersInADateCellAreReportedKeptAndNeverSaved)
{
    // The working date as the program sets it at start: what the letters were read as.
    base::ImpostaDataLavoro();
    scriviRegistro({voce(1, 4, 2024, u"Affitto"_s, 500)});
    const QByteArray prima = testsupport::readBytes(NomeFileScadenze());
    QStringList visti;
    QStringList attesi;
    bool apertaDopoRifiuto = false;
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<docstore::ui::TFormScaden*>(QApplication::activeModalWidget());
        ASSERT_TRUE(f);
        auto* g = control<QTableWidget>(f, "JvSg");
        const auto scrivi = [&](int r, int c, const QString& testo) {
            m_rec.clear();
            base::statoMessaggi() = {};
            digita(g, r, c, testo);
            visti << cella(g, r, c) + u'|' + cella(g, r, ColGiornoSc) + u'|' +
                         m_rec.texts().join(u'|');
        };
        digita(g, 1, ColDescrizioneSc, u"Rata"_s);
        scrivi(1, ColDataSc, u"abc"_s);
        attesi << u"abc||Errore: Data \"abc\" errata"_s;
        scrivi(0, ColDataPagSc, u"xyz"_s);
        attesi << u"xyz|Lun|Errore: Data \"xyz\" errata"_s;
        m_rec.clear();
        control<QPushButton>(f, "BitBtn2")->click();
        visti << m_rec.texts().join(u'|');
        attesi << u"Errore: Nel salvataggio dati: Data \"xyz\" errata (riga 1, Data Pag.)"_s;
        apertaDopoRifiuto = f->isVisible();
        scrivi(0, ColDataPagSc, u" "_s);
        attesi << u"|Lun|"_s;
        m_rec.clear();
        control<QPushButton>(f, "BitBtn2")->click();
        visti << m_rec.texts().join(u'|');
        attesi << u"Errore: Nel salvataggio dati: Data \"abc\" errata (riga 2, Data)"_s;
        scrivi(1, ColDataSc, u"Lun 05/03/2026"_s);
        attesi << u"05/03/2026|Gio|"_s;
        control<QPushButton>(f, "BitBtn2")->click();
    });
    EXPECT_TRUE(docstore::ui::ApriScadenzario(true, false, QString()));
    EXPECT_TRUE(apertaDopoRifiuto);
    EXPECT_EQ(visti, attesi) << visti.join(u'#').toStdString();
    EXPECT_NE(testsupport::readBytes(NomeFileScadenze()), prima);
    CaricaScadenze();
    const std::vector<RecGSCA>& l = statoScadenze().ListaScadenze;
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].DataPag, 0);
    EXPECT_EQ(l[1].Annotz, u"Rata"_s);
    EXPECT_EQ(base::ChiaveData(l[1].SG, l[1].SM, l[1].SA), base::ChiaveData(5, 3, 2026));
}

// A due date with a letter in it ("1x/05/2026") was read as 01/03/2005 and a payment date of a
// month and year ("03/2026") as day 3 of the working month, shown and saved so. Both are now
// reported, kept as typed and refused by the save.
TEST_F(FinestraScadenze, Issue107_ADateCellThatIsNoDateIsReportedKeptAndNeverSaved)
{
    base::ImpostaDataLavoro();
    scriviRegistro({voce(1, 4, 2024, u"Affitto"_s, 500)});
    QStringList visti;
    QStringList attesi;
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<docstore::ui::TFormScaden*>(QApplication::activeModalWidget());
        ASSERT_TRUE(f);
        auto* g = control<QTableWidget>(f, "JvSg");
        const auto scrivi = [&](int r, int c, const QString& testo) {
            m_rec.clear();
            base::statoMessaggi() = {};
            digita(g, r, c, testo);
            visti << cella(g, r, c) + u'|' + cella(g, r, ColGiornoSc) + u'|' +
                         m_rec.texts().join(u'|');
        };
        scrivi(0, ColDataSc, u"1x/05/2026"_s);
        attesi << u"1x/05/2026||Errore: Data \"1x/05/2026\" errata"_s;
        scrivi(0, ColDataPagSc, u"03/2026"_s);
        attesi << u"03/2026||Errore: Data \"03/2026\" errata"_s;
        m_rec.clear();
        control<QPushButton>(f, "BitBtn2")->click();
        visti << m_rec.texts().join(u'|');
        attesi << u"Errore: Nel salvataggio dati: Data \"1x/05/2026\" errata (riga 1, Data)"_s;
        scrivi(0, ColDataSc, u"1/5/2026"_s);
        attesi << u"01/05/2026|Ven|"_s;
        scrivi(0, ColDataPagSc, u"3/4/2026"_s);
        attesi << u"03/04/2026|Ven|"_s;
        control<QPushButton>(f, "BitBtn2")->click();
    });
    EXPECT_TRUE(docstore::ui::ApriScadenzario(true, false, QString()));
    EXPECT_EQ(visti, attesi) << visti.join(u'#').toStdString();
    CaricaScadenze();
    const std::vector<RecGSCA>& l = statoScadenze().ListaScadenze;
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(base::ChiaveData(l[0].SG, l[0].SM, l[0].SA), base::ChiaveData(1, 5, 2026));
    EXPECT_EQ(l[0].DataPag, base::ChiaveData(3, 4, 2026));
}

// A bad amount was reported again at every click or Enter elsewhere (the totals follow every
// move), and letters typed meanwhile went into the box. It is reported once when typed and
// again when a save needs it; the boxes are real, so a box that came up would take the keys.
TEST_F(FinestraScadenze, Issue97_ABadAmountIsReportedWhenTypedAndWhenSavedNotOnEveryMove)
{
    scriviRegistro({voce(1, 4, 2024, u"Affitto"_s, 500), voce(1, 5, 2024, u"Tasse"_s, 200)});
    const QByteArray prima = testsupport::readBytes(NomeFileScadenze());
    testsupport::CaselleReali caselle;
    base::setPresenter(&caselle);
    docstore::ui::TFormScaden f(true, false, QString());
    f.show();
    QApplication::setActiveWindow(&f);
    auto* g = control<QTableWidget>(f, "JvSg");
    scriviCella(g, 0, ColImportoSc, u"12,5x"_s, Qt::Key_Return);
    EXPECT_EQ(caselle.testi, QStringList{u"Errore: Valore numerico errato (12,5x)"_s});
    EXPECT_EQ(g->currentRow(), 1);
    // Each move as a user who takes longer than the seconds within which an error is not
    // shown again.
    caselle.testi.clear();
    const auto sposta = [&](int r, int c, const QString& testo, Qt::Key fine) {
        base::statoMessaggi() = {};
        scriviCella(g, r, c, testo, fine);
    };
    sposta(1, ColDescrizioneSc, u"Tasse bis"_s, Qt::Key_Return);
    sposta(1, ColNoteSc, u"nota"_s, Qt::Key_Return);
    sposta(0, ColTipoSc, u"mensile"_s, Qt::Key_Tab);
    base::statoMessaggi() = {};
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualRect(g->model()->index(1, ColImportoSc)).center());
    EXPECT_TRUE(caselle.testi.isEmpty()) << caselle.testi.join(u'\n').toStdString();
    EXPECT_EQ(cella(g, 1, ColDescrizioneSc), u"Tasse bis"_s);
    EXPECT_EQ(cella(g, 1, ColNoteSc), u"nota"_s);
    EXPECT_EQ(cella(g, 0, ColTipoSc), u"MENSILE"_s);
    EXPECT_EQ(cella(g, 0, ColImportoSc), u"12,5x"_s);

    base::statoMessaggi() = {};
    control<QPushButton>(f, "BitBtn2")->click();
    ASSERT_EQ(caselle.testi.size(), 1);
    EXPECT_TRUE(caselle.testi[0].contains(u"Valore numerico errato (12,5x)"_s))
        << caselle.testi[0].toStdString();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(testsupport::readBytes(NomeFileScadenze()), prima);
    base::setPresenter(&m_rec);
    f.hide();
}

// On an empty register the columns took the width of their headings only, too narrow for what
// is then typed ("15/12/2", "Mar :"): the weekday and the two date columns hold a whole date.
TEST_F(FinestraScadenze, Issue97_OnAnEmptyRegisterTheDateColumnsShowAWholeDateAndItsWeekday)
{
    scriviRegistro({});
    docstore::ui::TFormScaden f(true, false, QString());
    f.resize(980, 600);
    f.show();
    QApplication::setActiveWindow(&f);
    auto* g = control<QTableWidget>(f, "JvSg");
    scriviCella(g, 0, ColDataSc, u"16/12/2020"_s, Qt::Key_Return);
    scriviCella(g, 1, ColDataSc, u"15/03/2024"_s, Qt::Key_Return);
    scriviCella(g, 2, ColDataPagSc, u"28/08/2028"_s, Qt::Key_Return);
    EXPECT_EQ(cella(g, 0, ColGiornoSc), u"Mer <"_s);
    EXPECT_EQ(cella(g, 1, ColGiornoSc), u"Ven ="_s);
    for (const int c : {int(ColGiornoSc), int(ColDataSc), int(ColDataPagSc)}) {
        SCOPED_TRACE(c);
        const int larghezza = g->columnWidth(c);
        g->resizeColumnToContents(c);
        EXPECT_GE(larghezza, g->columnWidth(c)) << "what it shows is cut";
    }
    f.hide();
}

// Esc closed the editor also while the register was being edited: "Chiudi" answers Esc only
// when not editing (browsing without "Modifica"); while editing it is clicked.
TEST_F(FinestraScadenze, Issue99_EscClosesTheEditorOnlyWhenItIsNotEditing)
{
    scriviRegistro({voce(1, 4, 2024, u"Affitto"_s, 500)});
    struct Caso {
        const char* nome;
        bool modifica;
        bool scorrimento;
        bool spunta;  ///< "Modifica" ticked while browsing
        bool chiusaDaEsc;
    };
    const Caso casi[] = {
        {"editing", true, false, false, false},
        {"browsing", false, true, false, true},
        {"browsing, then Modifica", false, true, true, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        m_rec.clear();
        bool chiusaDaEsc = false;
        QTimer::singleShot(0, [&] {
            auto* f = qobject_cast<docstore::ui::TFormScaden*>(QApplication::activeModalWidget());
            ASSERT_TRUE(f);
            if (c.spunta)
                control<QCheckBox>(f, "CheckBoxModifica")->click();
            auto* g = control<QTableWidget>(f, "JvSg");
            g->setFocus();
            QTest::keyClick(g, Qt::Key_Escape);
            QApplication::processEvents();
            chiusaDaEsc = !f->isVisible();
            if (f->isVisible())
                control<QPushButton>(f, "BitBtnChiudi")->click();
        });
        EXPECT_FALSE(docstore::ui::ApriScadenzario(c.modifica, c.scorrimento, QString()));
        EXPECT_EQ(chiusaDaEsc, c.chiusaDaEsc);
        EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
    }
}

namespace {

struct ParolaPdf {
    QString testo;
    double xMin = 0;
    double xMax = 0;
    double yMin = 0;
    double yMax = 0;
};

std::vector<ParolaPdf> paroleConPosizione(const QString& pdf)
{
    QProcess p;
    p.start(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
    EXPECT_TRUE(p.waitForFinished(60000));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression parola(
        uR"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"_s);
    std::vector<ParolaPdf> out;
    for (auto it = parola.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(3).toDouble(),
                       m.captured(2).toDouble(), m.captured(4).toDouble()});
    }
    return out;
}

// The printed totals: each caption and its sum right-aligned in a fifth of the printable
// width, after a blank fifth; the amounts right-aligned and the texts left-aligned.
TEST_F(FinestraScadenze, Issue99_ThePrintedTotalsStandInFifthsOfTheLine)
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
    scriviRegistro(
        {voce(1, 4, 2024, u"Affitto"_s, 500, true), voce(1, 5, 2024, u"Bolletta luce"_s, 1234.5)});
    const QString pdf = m_dir.filePath(u"scadenze.pdf"_s);
    docstore::ui::TFormScaden f(true, false, QString());
    quandoApertoScaden<report::ui::TFormAntStGrf>([&](report::ui::TFormAntStGrf& d) {
        d.dialogoStampa = [&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            return true;
        };
        quandoApertoScaden<report::ui::TFormAntStGrf>([](report::ui::TFormAntStGrf&) {});
        control<QPushButton>(d, "BitBtn2")->click();
    });
    control<QPushButton>(f, "BitBtnStampa")->click();
    ASSERT_TRUE(QFile::exists(pdf));

    const std::vector<ParolaPdf> parole = paroleConPosizione(pdf);
    const auto trova = [&](const QString& testo, double dopoY = -1) -> const ParolaPdf* {
        for (const ParolaPdf& w : parole)
            if (w.testo == testo && w.yMin > dopoY)
                return &w;
        ADD_FAILURE() << testo.toStdString();
        return nullptr;
    };
    const ParolaPdf* totali = trova(u"Totali:"_s);
    ASSERT_TRUE(totali);
    const ParolaPdf* didascalie[3] = {trova(u"Pagate"_s, totali->yMin),
                                      trova(u"pagate"_s, totali->yMin),
                                      trova(u"Sommano"_s, totali->yMin)};
    ASSERT_TRUE(didascalie[0] && didascalie[1] && didascalie[2]);
    // The thousands separator splits a sum into words: its last one ends it.
    const ParolaPdf* somme[3] = {trova(u"500,00"_s, didascalie[0]->yMin),
                                 trova(u"234,50"_s, didascalie[0]->yMin),
                                 trova(u"734,50"_s, didascalie[0]->yMin)};
    ASSERT_TRUE(somme[0] && somme[1] && somme[2]);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(somme[k]->xMax, didascalie[k]->xMax, 0.6) << k;
    // A fifth apart, the first ending two fifths from the line's start.
    const double quinto = didascalie[1]->xMax - didascalie[0]->xMax;
    EXPECT_NEAR(didascalie[2]->xMax - didascalie[1]->xMax, quinto, 0.6);
    EXPECT_GT(quinto, 80);
    EXPECT_NEAR(didascalie[0]->xMax - totali->xMin, 2 * quinto, 12);

    // Rows: the description starts where its heading starts, the amount ends where its
    // heading ends.
    const ParolaPdf* descrizione = trova(u"Descrizione"_s);
    const ParolaPdf* affitto = trova(u"Affitto"_s);
    const ParolaPdf* importo = trova(u"Importo"_s);
    const ParolaPdf* cinquecento = trova(u"500,00"_s);
    ASSERT_TRUE(descrizione && affitto && importo && cinquecento);
    EXPECT_NEAR(affitto->xMin, descrizione->xMin, 1);
    EXPECT_NEAR(cinquecento->xMax, importo->xMax, 1);
    EXPECT_LT(cinquecento->yMin, totali->yMin);
}

// With no payment date in the register, "Data Pag." got the width of an empty column: its
// heading shrank to a few points and ran into "Annotazioni". Every heading of the printout
// keeps the size of the others and stands apart from its neighbours.
TEST_F(FinestraScadenze, Issue107_AnEmptyColumnKeepsItsHeadingWholeAndApart)
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
    scriviRegistro({voce(1, 4, 2024, u"Affitto del magazzino di via Roma"_s, 500),
                    voce(1, 5, 2024, u"Bolletta luce"_s, 1234.5)});
    const QString pdf = m_dir.filePath(u"intestazioni.pdf"_s);
    docstore::ui::TFormScaden f(true, false, QString());
    quandoApertoScaden<report::ui::TFormAntStGrf>([&](report::ui::TFormAntStGrf& d) {
        d.dialogoStampa = [&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            return true;
        };
        quandoApertoScaden<report::ui::TFormAntStGrf>([](report::ui::TFormAntStGrf&) {});
        control<QPushButton>(d, "BitBtn2")->click();
    });
    control<QPushButton>(f, "BitBtnStampa")->click();
    ASSERT_TRUE(QFile::exists(pdf));

    const std::vector<ParolaPdf> parole = paroleConPosizione(pdf);
    const auto descrizione = std::find_if(parole.cbegin(), parole.cend(), [](const ParolaPdf& w) {
        return w.testo == u"Descrizione"_s;
    });
    ASSERT_NE(descrizione, parole.cend());
    std::vector<ParolaPdf> intestazioni;
    for (const ParolaPdf& w : parole)
        if (std::abs(w.yMax - descrizione->yMax) < 1)
            intestazioni.push_back(w);
    std::sort(intestazioni.begin(), intestazioni.end(),
              [](const ParolaPdf& a, const ParolaPdf& b) { return a.xMin < b.xMin; });
    QStringList testi;
    for (const ParolaPdf& w : intestazioni)
        testi << w.testo;
    EXPECT_EQ(testi, (QStringList{u"Data"_s, u"Descrizione"_s, u"Importo"_s, u"Tipo"_s, u"P"_s,
                                  u"Data"_s, u"Pag."_s, u"Annotazioni"_s}));
    const double altezza = descrizione->yMax - descrizione->yMin;
    for (std::size_t i = 0; i < intestazioni.size(); ++i) {
        SCOPED_TRACE(intestazioni[i].testo.toStdString());
        EXPECT_NEAR(intestazioni[i].yMax - intestazioni[i].yMin, altezza, 0.1 * altezza);
        if (i + 1 < intestazioni.size()) {
            EXPECT_LT(intestazioni[i].xMax, intestazioni[i + 1].xMin);
        }
    }
}

// The same in the text preview: each caption and sum ends at the end of its fifth of the
// line's characters.
TEST_F(FinestraScadenze, Issue99_ThePreviewedTotalsStandInFifthsOfTheLine)
{
    scriviRegistro(
        {voce(1, 4, 2024, u"Affitto"_s, 500, true), voce(1, 5, 2024, u"Bolletta luce"_s, 1234.5)});
    base::ultima().ModiStampaReport = QString(15, u'N');
    QStringList righe;
    report::statoAnteprima().mostraFinestra = [&] { righe = report::statoAnteprima().righe; };
    docstore::ui::TFormScaden f(true, false, QString());
    control<QPushButton>(f, "BitBtnStampa")->click();
    const int quinto = report::statoAnteprima().LarghezzaStampaCar / 5;
    ASSERT_GT(quinto, 10);
    qsizetype i = 0;
    while (i < righe.size() && !righe[i].contains(u"Sommano"_s))
        ++i;
    ASSERT_GT(i, 0) << righe.join(u'\n').toStdString();
    ASSERT_LT(i + 1, righe.size());
    const QString attese[2] = {
        QString(quinto, u' ') + u"Pagate"_s.rightJustified(quinto) +
            u"Non pagate"_s.rightJustified(quinto) + u"Sommano"_s.rightJustified(quinto),
        QString(quinto, u' ') + u"500,00"_s.rightJustified(quinto) +
            base::FormattaNumero(base::impostazioni().TipoArrScadenze, true, 1234.5)
                .rightJustified(quinto) +
            base::FormattaNumero(base::impostazioni().TipoArrScadenze, true, 1734.5)
                .rightJustified(quinto)};
    // Every line of the preview starts with the same margin.
    const QString margine = righe[i].left(righe[i].size() - attese[0].size());
    EXPECT_TRUE(margine.trimmed().isEmpty() && margine.size() <= 2) << righe[i].toStdString();
    EXPECT_EQ(righe[i], margine + attese[0]);
    EXPECT_EQ(righe[i + 1], margine + attese[1]);
}

}  // namespace

// A double click on the type of a hidden entry chose the type into the main grid's current row
// and left the hidden entry as it was.
TEST_F(FinestraScadenze, Issue109_ADoubleClickOnAHiddenEntrysTypeChangesThatEntryOnly)
{
    base::cartelle().CartellaArchivi = m_dir.path() + u"/"_s;
    testsupport::writeBytes(m_dir.filePath(u"TipoScad.tab"_s), "ZZZ\r\nUltimo tipo\r\n");
    RecGSCA visibile = voce(1, 4, 2024, u"Affitto"_s, 10);
    visibile.TIPOSC = u"R.1"_s;
    RecGSCA nascosta = voce(1, 5, 2024, u"Tasse"_s, 20);
    nascosta.TIPOSC = u"H.1"_s;
    scriviRegistro({visibile, nascosta});
    statoScadenze().ListaScadenze[1].Nascondi3 = true;
    report::ui::CreaFormTabell();
    docstore::ui::TFormScaden f(true, false, QString());
    f.show();
    auto* g = control<QTableWidget>(f, "JvSg");
    auto* g2 = control<QTableWidget>(f, "JvSg2");
    ASSERT_EQ(cella(g2, 0, ColDescrizioneSc), u"Tasse"_s);
    g->setCurrentCell(0, ColTipoSc);
    bool aperta = false;
    quandoApertoScaden<report::ui::TFormTabell>([&](report::ui::TFormTabell& t) {
        aperta = true;
        auto* vista = t.findChild<QTableWidget*>(u"StringGrid1_Vis"_s);
        ASSERT_NE(vista, nullptr);
        const QRect r = vista->visualRect(vista->model()->index(0, 0));
        QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, r.center());
        t.findChild<QPushButton*>(u"BitBtn1"_s)->click();
    });
    const QRect r = g2->visualRect(g2->model()->index(0, ColTipoSc));
    QTest::mouseDClick(g2->viewport(), Qt::LeftButton, {}, r.center());
    report::ui::LiberaFormTabell();
    EXPECT_TRUE(aperta);
    EXPECT_EQ(cella(g, 0, ColTipoSc), u"R.1"_s);
    EXPECT_EQ(cella(g2, 0, ColTipoSc), u"ZZZ"_s);
    EXPECT_TRUE(f.modificato());
    control<QPushButton>(f, "BitBtn2")->click();
    EXPECT_TRUE(f.salvato());

    CaricaScadenze();
    const std::vector<RecGSCA>& l = statoScadenze().ListaScadenze;
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].TIPOSC, u"R.1"_s);
    EXPECT_EQ(l[1].TIPOSC, u"ZZZ"_s);
}

// A row with a description and no date was saved on the working date without a word: an empty
// date cell read as today. Now the save is refused with the date's own message and the file
// kept whole, in either grid; rows left wholly empty between entries stay ignored.
TEST_F(FinestraScadenze, Issue107_ARowWithADescriptionAndNoDateIsRefusedOnSaveAndTheFileKeptWhole)
{
    // The working date as the program sets it at start: an empty date text reads as that day.
    base::ImpostaDataLavoro();
    ASSERT_EQ(base::statoDate().GiornoLavoro, 15);
    struct Caso {
        const char* nome;
        bool nascosta;
        const char* dove;
    };
    for (const Caso& caso : {Caso{"visible row", false, "riga 4, Data"},
                             Caso{"hidden row", true, "riga nascosta 1, Data"}}) {
        SCOPED_TRACE(caso.nome);
        m_rec.clear();
        scriviRegistro({voce(1, 4, 2024, u"Affitto"_s, 500), voce(1, 5, 2024, u"Tasse"_s, 200)});
        const QByteArray prima = testsupport::readBytes(NomeFileScadenze());
        docstore::ui::TFormScaden f(true, false, QString());
        f.show();
        auto* g = control<QTableWidget>(f, caso.nascosta ? "JvSg2" : "JvSg");
        // Typed after an empty row: the description and the amount, never a date.
        const int riga = caso.nascosta ? 0 : 3;
        digita(g, riga, ColDescrizioneSc, u"Assicurazione"_s);
        digita(g, riga, ColImportoSc, u"75"_s);
        EXPECT_TRUE(cella(g, riga, ColDataSc).isEmpty());
        control<QPushButton>(f, "BitBtn2")->click();
        EXPECT_TRUE(f.isVisible()) << "the window stays open";
        EXPECT_FALSE(f.salvato());
        EXPECT_TRUE(m_rec.texts().contains(u"Errore: Nel salvataggio dati: Data \"\" errata ("_s +
                                           QString::fromLatin1(caso.dove) + u')'))
            << m_rec.texts().join(u'\n').toStdString();
        EXPECT_EQ(testsupport::readBytes(NomeFileScadenze()), prima) << "the register stays whole";

        // Once dated, the row is saved; the empty row before it is no entry.
        digita(g, riga, ColDataSc, u"10/06/2024"_s);
        control<QPushButton>(f, "BitBtn2")->click();
        EXPECT_TRUE(f.salvato());
        CaricaScadenze();
        const std::vector<RecGSCA>& l = statoScadenze().ListaScadenze;
        ASSERT_EQ(l.size(), 3u);
        EXPECT_EQ(l[2].Annotz, u"Assicurazione"_s);
        EXPECT_EQ(l[2].Rd, base::ChiaveData31(10, 6, 2024));
        EXPECT_DOUBLE_EQ(l[2].IMPORTO, 75);
        f.hide();
    }
}

// A paid-date key of the file that is no date (month 0) showed blank and went back as 0 on the
// next save. It is shown as read and written back unchanged unless the user types a date there.
TEST_F(FinestraScadenze, Issue107_APaidDateKeyThatIsNoDateIsShownAndWrittenBackUnchanged)
{
    const int chiave = 2026 * 500 + 0 * 35 + 31;  // 31/00/2026
    ASSERT_EQ(chiave, 1013031);
    RecGSCA a = voce(1, 4, 2024, u"Affitto"_s, 500, true);
    a.DataPag = chiave;
    RecGSCA b = voce(1, 5, 2024, u"Tasse"_s, 200, true);
    b.DataPag = chiave;
    scriviRegistro({a, b});
    ASSERT_EQ(statoScadenze().ListaScadenze[0].DataPag, chiave);
    docstore::ui::TFormScaden f(true, false, QString());
    f.show();
    auto* g = control<QTableWidget>(f, "JvSg");
    EXPECT_EQ(cella(g, 0, ColDataPagSc), u"1013031"_s) << "shown, never blank";
    // Another cell of the row changed; the second row's paid date typed anew.
    digita(g, 0, ColNoteSc, u"bonifico"_s);
    digita(g, 1, ColDataPagSc, u"02/05/2024"_s);
    control<QPushButton>(f, "BitBtn2")->click();
    ASSERT_TRUE(f.salvato()) << m_rec.texts().join(u'\n').toStdString();
    CaricaScadenze();
    const std::vector<RecGSCA>& l = statoScadenze().ListaScadenze;
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].NotePag, u"bonifico"_s);
    EXPECT_EQ(l[0].DataPag, chiave) << "kept as read";
    EXPECT_EQ(l[1].DataPag, base::ChiaveData(2, 5, 2024));
    f.hide();
}

// A bad amount in the register's file was reported twice as the register opened: by the load,
// then again by the totals of the first row made current. It is reported once.
TEST_F(FinestraScadenze, Issue107_ABadAmountInTheFileIsReportedOnceAsTheRegisterOpens)
{
    scriviRegistro({voce(1, 4, 2024, u"Affitto"_s, 500), voce(1, 5, 2024, u"Tasse"_s, 200)});
    QByteArray byte = testsupport::readBytes(NomeFileScadenze());
    ASSERT_TRUE(byte.contains("500.00000000"));
    byte.replace("500.00000000", "12abc");
    testsupport::writeBytes(NomeFileScadenze(), byte);
    m_rec.clear();
    bool aperta = false;
    quandoApertoScaden<QDialog>([&](QDialog& f) {
        aperta = f.objectName() == u"FormScaden"_s;
        EXPECT_EQ(cella(control<QTableWidget>(f, "JvSg"), 0, ColImportoSc), u"12abc"_s);
    });
    CaricaScadenze();
    (void)docstore::ui::ApriScadenzario(true, false, QString());
    EXPECT_TRUE(aperta);
    EXPECT_EQ(m_rec.texts().filter(u"12abc"_s).size(), 1)
        << m_rec.texts().join(u'\n').toStdString();
}

// "Anno +1" on a row without a date read the empty date as the working date and wrote the
// working date a year on into the row. A row without a date is left as it is.
TEST_F(FinestraScadenze, Issue107_NextYearOnARowWithoutADateLeavesItUndated)
{
    base::ImpostaDataLavoro();
    scriviRegistro({voce(1, 4, 2024, u"Affitto"_s, 500)});
    docstore::ui::TFormScaden f(true, false, QString());
    f.show();
    auto* g = control<QTableWidget>(f, "JvSg");
    digita(g, 1, ColDescrizioneSc, u"Senza data"_s);
    g->setCurrentCell(1, ColDescrizioneSc);
    control<QPushButton>(f, "Button_Anno")->click();
    EXPECT_TRUE(cella(g, 1, ColDataSc).isEmpty()) << cella(g, 1, ColDataSc).toStdString();
    EXPECT_TRUE(cella(g, 1, ColGiornoSc).isEmpty());
    // A dated row still moves on a year.
    g->setCurrentCell(0, ColDescrizioneSc);
    control<QPushButton>(f, "Button_Anno")->click();
    EXPECT_EQ(cella(g, 0, ColDataSc), u"01/04/2025"_s);
    f.hide();
}

namespace {

/// Sorts the editor's grid by column colonna, ascending, through the sort dialog.
void ordinaPer(docstore::ui::TFormScaden& f, int colonna)
{
    auto* g = control<QTableWidget>(f, "JvSg");
    g->setCurrentCell(0, colonna);
    quandoApertoScaden<report::ui::TFormTabOrd>([](report::ui::TFormTabOrd& o) {
        control<QRadioButton>(o, "RadioGroup_Cre1")->click();
        control<QPushButton>(o, "BitBtnOrdina")->click();
    });
    control<QPushButton>(f, "Button_Ordina")->click();
}

}  // namespace

// An amount line of the file that did not read was matched on save by its text: a valid row
// showing the same text was refused too, even once the bad row was deleted or typed anew, and
// the register could not be saved at all. What did not read belongs to its row: a sort carries
// it, "Cancella" takes it away, a typed amount is judged as typed.
TEST_F(FinestraScadenze, Issue109_AnUnreadAmountLineRefusesOnlyItsOwnRowWhereverItMoves)
{
    // "Tasse" holds the line that did not read; "Affitto" shows the very same text.
    scriviRegistro({voce(1, 4, 2024, u"Tasse"_s, 500), voce(1, 5, 2024, u"Affitto"_s, 1250.5)});
    QByteArray byte = testsupport::readBytes(NomeFileScadenze());
    ASSERT_TRUE(byte.contains("500.00000000"));
    byte.replace("\n500.00000000", "\n1 250,50");
    testsupport::writeBytes(NomeFileScadenze(), byte);
    struct Caso {
        const char* nome;
        std::function<void(docstore::ui::TFormScaden&, QTableWidget*)> azione;
        bool salvato;
        QString errore;                                    // the refusal shown, when not saved
        std::vector<std::pair<QString, double>> registro;  // what reads back when saved
    };
    const std::vector<Caso> casi = {
        {"nothing done: the bad row itself is refused",
         [](docstore::ui::TFormScaden&, QTableWidget*) {},
         false,
         u"Errore: Nel salvataggio dati: Valore numerico errato (1 250,50) (riga 1, Importo)"_s,
         {}},
        {"Cancella on the bad row",
         [](docstore::ui::TFormScaden& f, QTableWidget* g) {
             g->setCurrentCell(0, ColDescrizioneSc);
             control<QPushButton>(f, "Button_Canc")->click();
         },
         true,
         {},
         {{u"Affitto"_s, 1250.5}}},
        {"the amount typed anew",
         [](docstore::ui::TFormScaden&, QTableWidget* g) {
             digita(g, 0, ColImportoSc, u"1250,5"_s);
         },
         true,
         {},
         {{u"Tasse"_s, 1250.5}, {u"Affitto"_s, 1250.5}}},
        {"sorted: the refusal names the row the line moved to",
         [](docstore::ui::TFormScaden& f, QTableWidget* g) {
             ordinaPer(f, ColDescrizioneSc);
             EXPECT_EQ(cella(g, 0, ColDescrizioneSc), u"Affitto"_s);
         },
         false,
         u"Errore: Nel salvataggio dati: Valore numerico errato (1 250,50) (riga 2, Importo)"_s,
         {}},
        {"sorted, then the bad row deleted",
         [](docstore::ui::TFormScaden& f, QTableWidget* g) {
             ordinaPer(f, ColDescrizioneSc);
             ASSERT_EQ(cella(g, 1, ColDescrizioneSc), u"Tasse"_s);
             g->setCurrentCell(1, ColDescrizioneSc);
             control<QPushButton>(f, "Button_Canc")->click();
         },
         true,
         {},
         {{u"Affitto"_s, 1250.5}}},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        testsupport::writeBytes(NomeFileScadenze(), byte);
        CaricaScadenze();
        m_rec.clear();
        bool aperta = false;
        quandoApertoScaden<QDialog>([&](QDialog& d) {
            auto* finestra = qobject_cast<docstore::ui::TFormScaden*>(&d);
            ASSERT_TRUE(finestra);
            docstore::ui::TFormScaden& f = *finestra;
            aperta = true;
            auto* g = control<QTableWidget>(f, "JvSg");
            ASSERT_EQ(cella(g, 0, ColImportoSc), u"1 250,50"_s);
            ASSERT_EQ(cella(g, 1, ColImportoSc), u"1 250,50"_s);
            k.azione(f, g);
            m_rec.clear();
            control<QPushButton>(f, "BitBtn2")->click();
            EXPECT_EQ(f.isVisible(), !k.salvato);
            if (!k.salvato) {
                EXPECT_EQ(m_rec.texts().filter(u"Nel salvataggio"_s), QStringList{k.errore})
                    << m_rec.texts().join(u'\n').toStdString();
            }
            // Closed without saving, whatever the case left.
            m_rec.answers = {base::RispostaNo};
        });
        EXPECT_EQ(docstore::ui::ApriScadenzario(true, false, QString()), k.salvato);
        ASSERT_TRUE(aperta);
        if (!k.salvato) {
            EXPECT_EQ(testsupport::readBytes(NomeFileScadenze()), byte) << "the file stays whole";
            continue;
        }
        CaricaScadenze();
        std::vector<std::pair<QString, double>> letti;
        for (const RecGSCA& v : statoScadenze().ListaScadenze)
            letti.emplace_back(v.Annotz, v.IMPORTO);
        EXPECT_EQ(letti, k.registro);
    }
}

// A paid date typed into a new row was refused as the cell was left, then saved without an
// error when it was the text of another row's paid-date key that is no date. Only the row
// that holds such a key keeps it; a typed one is judged as typed.
TEST_F(FinestraScadenze, Issue109_ATypedPaidDateEqualToAnotherRowsUnreadKeyIsRefusedOnSave)
{
    RecGSCA a = voce(1, 4, 2024, u"Tasse"_s, 500, true);
    a.DataPag = 1013031;  // 31/00/2026
    scriviRegistro({a, voce(1, 5, 2024, u"Affitto"_s, 200)});
    const QByteArray prima = testsupport::readBytes(NomeFileScadenze());
    struct Caso {
        const char* nome;
        bool ordina;  // sorted by description first: "Tasse" moves to the second row
        QString dataPag;
        QString errore;
    };
    const Caso casi[] = {
        {"the other row's key", false, u"1013031"_s,
         u"Errore: Nel salvataggio dati: Data \"1013031\" errata (riga 3, Data Pag.)"_s},
        {"the other row's key, rows sorted", true, u"1013031"_s,
         u"Errore: Nel salvataggio dati: Data \"1013031\" errata (riga 3, Data Pag.)"_s},
        {"a date", true, u"02/05/2024"_s, {}},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        testsupport::writeBytes(NomeFileScadenze(), prima);
        CaricaScadenze();
        m_rec.clear();
        bool aperta = false;
        quandoApertoScaden<QDialog>([&](QDialog& d) {
            auto* finestra = qobject_cast<docstore::ui::TFormScaden*>(&d);
            ASSERT_TRUE(finestra);
            docstore::ui::TFormScaden& f = *finestra;
            aperta = true;
            auto* g = control<QTableWidget>(f, "JvSg");
            if (k.ordina)
                ordinaPer(f, ColDescrizioneSc);
            digita(g, 2, ColDataSc, u"10/06/2024"_s);
            digita(g, 2, ColDescrizioneSc, u"Nuova"_s);
            digita(g, 2, ColDataPagSc, k.dataPag);
            m_rec.clear();
            control<QPushButton>(f, "BitBtn2")->click();
            EXPECT_EQ(m_rec.texts().filter(u"Nel salvataggio"_s),
                      k.errore.isEmpty() ? QStringList() : QStringList{k.errore})
                << m_rec.texts().join(u'\n').toStdString();
            m_rec.answers = {base::RispostaNo};
        });
        const bool salvato = docstore::ui::ApriScadenzario(true, false, QString());
        ASSERT_TRUE(aperta);
        EXPECT_EQ(salvato, k.errore.isEmpty());
        if (!salvato) {
            EXPECT_EQ(testsupport::readBytes(NomeFileScadenze()), prima);
            continue;
        }
        CaricaScadenze();
        const std::vector<RecGSCA>& l = statoScadenze().ListaScadenze;
        ASSERT_EQ(l.size(), 3u);
        EXPECT_EQ(l[0].Annotz, u"Tasse"_s);
        EXPECT_EQ(l[0].DataPag, 1013031) << "the row's own key goes back as read";
        EXPECT_EQ(l[2].DataPag, base::ChiaveData(2, 5, 2024));
    }
}

// While the register held an amount line that did not read, every "Ordina" counted as a
// change and closing asked to save, whether or not the sort moved anything the register keeps.
TEST_F(FinestraScadenze, Issue109_ASortThatMovesNothingIsNoChangeBesideAnUnreadAmount)
{
    // Two instalments of one date and description: their order is the one the file keeps.
    scriviRegistro({voce(1, 3, 2024, u"Rata"_s, 20), voce(1, 3, 2024, u"Rata"_s, 777),
                    voce(1, 5, 2024, u"Affitto"_s, 30)});
    QByteArray byte = testsupport::readBytes(NomeFileScadenze());
    ASSERT_TRUE(byte.contains("777.00000000"));
    byte.replace("777.00000000", "12,5x");
    struct Caso {
        const char* nome;
        int colonna;
        bool chiesto;
    };
    const Caso casi[] = {
        {"by description: the load sorts by date anyway", ColDescrizioneSc, false},
        {"by date: nothing moves", ColDataSc, false},
        {"by notes: nothing moves", ColNoteSc, false},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        testsupport::writeBytes(NomeFileScadenze(), byte);
        CaricaScadenze();
        m_rec.clear();
        m_rec.answers = {base::RispostaNo};
        bool aperta = false;
        quandoApertoScaden<QDialog>([&](QDialog& d) {
            auto* finestra = qobject_cast<docstore::ui::TFormScaden*>(&d);
            ASSERT_TRUE(finestra);
            docstore::ui::TFormScaden& f = *finestra;
            aperta = true;
            ordinaPer(f, k.colonna);
            EXPECT_EQ(f.modificato(), k.chiesto);
            control<QPushButton>(f, "BitBtnChiudi")->click();
            EXPECT_FALSE(f.isVisible());
        });
        (void)docstore::ui::ApriScadenzario(true, false, QString());
        ASSERT_TRUE(aperta);
        EXPECT_EQ(!m_rec.texts().filter(u"Salvare le modifiche"_s).isEmpty(), k.chiesto)
            << m_rec.texts().join(u'\n').toStdString();
        EXPECT_EQ(testsupport::readBytes(NomeFileScadenze()), byte);
    }
}

// "Cancella" emptied the current row and left Segna "Pagata" enabled on a row with no date;
// "Anno +1" cleared the paid mark and left it disabled. It follows the row as the commands
// leave it.
TEST_F(FinestraScadenze, Issue109_SegnaPagataFollowsTheRowThatCancellaOrNextYearLeaves)
{
    struct Caso {
        const char* nome;
        bool pagata;
        const char* pulsante;
        bool prima;
        bool dopo;
    };
    const Caso casi[] = {
        {"Cancella on an unpaid row", false, "Button_Canc", true, false},
        {"Cancella on a paid row", true, "Button_Canc", false, false},
        {"Anno +1 on a paid row", true, "Button_Anno", false, true},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        scriviRegistro({voce(1, 4, 2024, u"Affitto"_s, 500, k.pagata)});
        bool aperta = false;
        quandoApertoScaden<QDialog>([&](QDialog& d) {
            auto* finestra = qobject_cast<docstore::ui::TFormScaden*>(&d);
            ASSERT_TRUE(finestra);
            docstore::ui::TFormScaden& f = *finestra;
            aperta = true;
            auto* g = control<QTableWidget>(f, "JvSg");
            g->setCurrentCell(0, ColDescrizioneSc);
            auto* pag = control<QPushButton>(f, "Button_Pag");
            EXPECT_EQ(pag->isEnabled(), k.prima);
            control<QPushButton>(f, k.pulsante)->click();
            EXPECT_EQ(g->currentRow(), 0);
            EXPECT_EQ(pag->isEnabled(), k.dopo);
            m_rec.answers = {base::RispostaNo};
        });
        (void)docstore::ui::ApriScadenzario(true, false, QString());
        ASSERT_TRUE(aperta);
    }
}

// "Cancella" on an empty row, "Anno +1" on a row without a date, "Annuale" on a yearly entry
// and the conversion of a register without amounts changed nothing, yet closing asked to save.
// A row command is a change only where it changes the grid.
TEST_F(FinestraScadenze, Issue109_ARowCommandThatChangesNothingIsNoChangeToAskAbout)
{
    base::impostazioni().ComandiConversioneOk = true;
    RecGSCA annuale = voce(1, 4, 2024, u"Affitto"_s, 500);
    annuale.TIPOSC = u"ANNUALE"_s;
    RecGSCA senzaImporto = voce(1, 5, 2024, u"Nota"_s, 0);
    struct Caso {
        const char* nome;
        std::vector<RecGSCA> registro;
        int riga;
        const char* pulsante;
        bool chiesto;
    };
    const Caso casi[] = {
        {"Cancella on an empty row", {annuale}, 1, "Button_Canc", false},
        {"Cancella on an entry", {annuale}, 0, "Button_Canc", true},
        {"Anno +1 on an empty row", {annuale}, 1, "Button_Anno", false},
        {"Anno +1 on an entry", {annuale}, 0, "Button_Anno", true},
        {"Annuale on a yearly entry", {annuale}, 0, "Button_Annuale", false},
        {"Annuale on another entry", {senzaImporto}, 0, "Button_Annuale", true},
        {"conversion without amounts", {senzaImporto}, 0, "Button1", false},
        {"conversion with an amount", {annuale}, 0, "Button1", true},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        scriviRegistro(k.registro);
        const QByteArray prima = testsupport::readBytes(NomeFileScadenze());
        m_rec.clear();
        m_rec.answers = {base::RispostaNo};
        bool aperta = false;
        quandoApertoScaden<QDialog>([&](QDialog& d) {
            auto* f = qobject_cast<docstore::ui::TFormScaden*>(&d);
            ASSERT_TRUE(f);
            aperta = true;
            control<QTableWidget>(*f, "JvSg")->setCurrentCell(k.riga, ColDescrizioneSc);
            control<QPushButton>(*f, k.pulsante)->click();
            EXPECT_EQ(f->modificato(), k.chiesto);
            control<QPushButton>(*f, "BitBtnChiudi")->click();
            EXPECT_FALSE(f->isVisible());
        });
        (void)docstore::ui::ApriScadenzario(true, false, QString());
        ASSERT_TRUE(aperta);
        EXPECT_EQ(!m_rec.texts().filter(u"Salvare le modifiche"_s).isEmpty(), k.chiesto)
            << m_rec.texts().join(u'\n').toStdString();
        EXPECT_EQ(testsupport::readBytes(NomeFileScadenze()), prima);
    }
}

// An amount line of the file that did not read ("1 250,50") was refused by the save, yet the
// footer and the printout's totals read its text as a number and raised no read-error flag.
// Such a cell counts as a bad amount until the user types a value, then it is judged as typed.
TEST_F(FinestraScadenze, Issue109_AnUnreadAmountLineIsLeftOutOfTheTotalsAndRaisesTheFlag)
{
    scriviRegistro({voce(1, 4, 2024, u"Tasse"_s, 500), voce(1, 5, 2024, u"Affitto"_s, 200)});
    QByteArray byte = testsupport::readBytes(NomeFileScadenze());
    ASSERT_TRUE(byte.contains("500.00000000"));
    byte.replace("\n500.00000000", "\n1 250,50");
    base::ultima().ModiStampaReport = QString(15, u'N');
    const int tipoArr = base::impostazioni().TipoArrScadenze;
    const auto somma = [tipoArr](double x) { return base::FormattaNumero(tipoArr, true, x); };
    struct Caso {
        const char* nome;
        QString digitato;  // typed into the unread cell, empty for none
        double totale;
        bool segnalato;
    };
    const std::vector<Caso> casi = {
        {"the unread line shown", {}, 200, true},
        // Shown again as "1 250,50", the very text of the line, now typed.
        {"the same amount typed anew", u"1250,5"_s, 1450.5, false},
        {"another amount typed", u"300"_s, 500, false},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        testsupport::writeBytes(NomeFileScadenze(), byte);
        CaricaScadenze();
        docstore::ui::TFormScaden f(true, false, QString());
        f.show();
        QApplication::setActiveWindow(&f);
        auto* g = control<QTableWidget>(f, "JvSg");
        ASSERT_EQ(cella(g, 0, ColImportoSc), u"1 250,50"_s);
        if (!k.digitato.isEmpty())
            digita(g, 0, ColImportoSc, k.digitato);
        EXPECT_EQ(cella(g, 0, ColImportoSc), k.digitato == u"300"_s ? u"300,00"_s : u"1 250,50"_s);
        g->setCurrentCell(1, ColDescrizioneSc);
        const QString footer = control<QLabel>(f, "LabelTotali")->text();
        EXPECT_TRUE(footer.endsWith(u"Sommano: 2  "_s + somma(k.totale))) << footer.toStdString();

        QStringList righe;
        report::statoAnteprima().mostraFinestra = [&] { righe = report::statoAnteprima().righe; };
        m_rec.clear();
        control<QPushButton>(f, "BitBtnStampa")->click();
        const QStringList flag = m_rec.texts().filter(u"Dati numerici errati"_s);
        EXPECT_EQ(flag.size(), k.segnalato ? 1 : 0) << m_rec.texts().join(u'\n').toStdString();
        if (k.segnalato && !flag.isEmpty()) {
            EXPECT_TRUE(flag[0].contains(u"1 250,50"_s)) << flag[0].toStdString();
        }
        qsizetype i = 0;
        while (i < righe.size() && !righe[i].contains(u"Sommano"_s))
            ++i;
        ASSERT_LT(i + 1, righe.size()) << righe.join(u'\n').toStdString();
        EXPECT_TRUE(righe[i + 1].endsWith(somma(k.totale))) << righe[i + 1].toStdString();
        f.hide();
    }
}

// "Conversione" read the amount line of the file that did not read as a number, converted it
// and so wrote it into the register as a real amount. It is left as it is, still refused.
TEST_F(FinestraScadenze, Issue109_TheConversionLeavesAnUnreadAmountLineAsItIs)
{
    scriviRegistro({voce(1, 4, 2024, u"Tasse"_s, 500), voce(1, 5, 2024, u"Affitto"_s, 200)});
    QByteArray byte = testsupport::readBytes(NomeFileScadenze());
    ASSERT_TRUE(byte.contains("500.00000000"));
    byte.replace("\n500.00000000", "\n1 250,50");
    testsupport::writeBytes(NomeFileScadenze(), byte);
    CaricaScadenze();
    base::impostazioni().ComandiConversioneOk = true;
    const int tipoArr = base::impostazioni().TipoArrScadenze;
    docstore::ui::TFormScaden f(true, false, QString());
    auto* g = control<QTableWidget>(f, "JvSg");
    control<QPushButton>(f, "Button1")->click();
    EXPECT_EQ(cella(g, 0, ColImportoSc), u"1 250,50"_s);
    EXPECT_EQ(cella(g, 1, ColImportoSc),
              base::FormattaNumero(tipoArr, true, base::EuroInLire(200)));
    m_rec.clear();
    control<QPushButton>(f, "BitBtn2")->click();
    EXPECT_EQ(m_rec.texts().filter(u"Nel salvataggio"_s),
              QStringList{u"Errore: Nel salvataggio dati: Valore numerico errato (1 250,50) "
                          u"(riga 1, Importo)"_s})
        << m_rec.texts().join(u'\n').toStdString();
    EXPECT_EQ(testsupport::readBytes(NomeFileScadenze()), byte);
}
