// "Elenco Descrizioni" as the registration window opens it: the search box in edit mode, the
// double clicks, the sort dialog's presets and the grid's look.

#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "cashbook/cassa_fixture.h"
#include "cashbook/liste_registrazioni.h"
#include "cashbook/ui/installa.h"
#include "passo_scegli_da_elenco.h"
#include "platform/text_file.h"
#include "report/ui/griglia_widget.h"
#include "report_ui/copione_modale.h"
#include "shell/avvio_programma.h"
#include "support/control.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using testsupport::control;

namespace {

class FormTabPnotaTest : public cassatest::CassaTest {
protected:
    void SetUp() override
    {
        CassaTest::SetUp();
        writeConti({u"CS001"_s, u"Cassa"_s, u"BS002"_s, u"Banca"_s});
        cashbook::ImpostaContoAttivo(u"CS001"_s, u"Cassa"_s);
        cashbook::LoadNumProgrPNota(true);
        cashbook::ui::installa();
        const auto record = [](const QString& tipo, const QString& rif) {
            return cashbook::RecordRegistrazione(QStringList{tipo, u"01/02/2024"_s, rif});
        };
        ASSERT_TRUE(cashbook::AccodaTabPN(record(u"Affitto"_s, u"marzo"_s), -1).ok);
        ASSERT_TRUE(cashbook::AccodaTabPN(record(u"Versamento"_s, u"Rif Affitto 2"_s), -1).ok);
    }

    /// The list opened from the registration window's "Scegli da Elenco"; azione works on it,
    /// then the registration window's type of operation is read and the window closed.
    QString daElenco(const std::function<void(QWidget*)>& azione)
    {
        QString tipo;
        testreport::CopioneModale copione({cassatest::passoScegliDaElenco(),
                                           {u"FormTabPnota"_s,
                                            [&azione](QWidget* w) {
                                                QApplication::setActiveWindow(w);
                                                if (QTest::qWaitForWindowActive(w))
                                                    azione(w);
                                                if (w->isVisible())
                                                    control<QPushButton>(w, "BitBtn2")->click();
                                            }},
                                           {u"FormRegMultipla"_s, [&tipo](QWidget* w) {
                                                tipo = control<QLineEdit>(w, "EditT1")->text();
                                                control<QPushButton>(w, "BitBtn2")->click();
                                            }}});
        shell::serviziPrincipale().ApriRegistrazioniMultiple();
        EXPECT_TRUE(copione.finito());
        return tipo;
    }

    /// The row of a type of operation, the grid's first column ("N." is its fixed column).
    static int rigaDi(QTableWidget* g, const QString& tipo)
    {
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, 0) && g->item(r, 0)->text() == tipo)
                return r;
        return -1;
    }
};

}  // namespace

// In edit mode the first character typed in the search box moved to the matching cell, whose
// editor opened and took the next keys: "rif" turned "Rif Affitto 2" into "if", and "Salva"
// wrote it. The search only selects the cell.
TEST_F(FormTabPnotaTest, Issue87_TypingInTheSearchBoxNeverWritesIntoTheTable)
{
    QString cella;
    bool inModifica = true;
    bool fuocoNelCampo = false;
    int riga = -1;
    int colonna = -1;
    const QString tipo = daElenco([&](QWidget* w) {
        auto* g = control<QTableWidget>(w, "StringGrid1");
        control<QCheckBox>(w, "CheckBox1")->click();
        QLineEdit* ricerca = control<QComboBox>(w, "ComboBox_Ric")->lineEdit();
        QTest::mouseClick(ricerca, Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), u"rif"_s);
        fuocoNelCampo = QApplication::focusWidget() == ricerca->parentWidget();
        const auto editori = g->viewport()->findChildren<QLineEdit*>();
        inModifica = std::any_of(editori.begin(), editori.end(),
                                 [](const QLineEdit* e) { return e->isVisible(); });
        riga = g->currentRow();
        colonna = g->currentColumn();
        control<QPushButton>(w, "BitBtn5")->click();
        const int r = rigaDi(g, u"Versamento"_s);
        cella = r >= 0 ? g->item(r, 2)->text() : QString();
        EXPECT_EQ(riga, r);
    });
    EXPECT_TRUE(tipo.isEmpty());
    EXPECT_TRUE(fuocoNelCampo);
    EXPECT_FALSE(inModifica);
    EXPECT_EQ(colonna, 2);  // "Riferimento"
    EXPECT_EQ(cella, u"Rif Affitto 2"_s);
    QStringList righe;
    ASSERT_TRUE(platform::readTextLines(cashbook::NomeFileTabPN(-1), righe).ok);
    EXPECT_TRUE(righe.contains(u"Rif Affitto 2"_s)) << righe.join(u'|').toStdString();
}

// "Continua" started again from column "N." and found the same cell of another column each time.
TEST_F(FormTabPnotaTest, Issue109_ContinuaGoesOnToTheNextHitInEveryColumn)
{
    QStringList trovate;
    bool continuaAllaFine = true;
    daElenco([&](QWidget* w) {
        auto* g = control<QTableWidget>(w, "StringGrid1");
        control<QCheckBox>(w, "CheckBox1")->click();
        auto* continua = control<QPushButton>(w, "JvXPButton_Ric");
        const auto cella = [g] {
            const QTableWidgetItem* i = g->item(g->currentRow(), g->currentColumn());
            return i ? i->text() : QString();
        };
        control<QComboBox>(w, "ComboBox_Ric")->setEditText(u"AFFITTO"_s);
        trovate.append(cella());
        continua->click();
        trovate.append(cella());
        continua->click();
        continuaAllaFine = continua->isEnabled();
    });
    // Both hits, "Affitto" and "Rif Affitto 2", each once, and then no more.
    trovate.sort();
    EXPECT_EQ(trovate, (QStringList{u"Affitto"_s, u"Rif Affitto 2"_s}));
    EXPECT_FALSE(continuaAllaFine);
}

// A double click on the grid accepts in edit mode too, and a double click in the search box
// searches from the top again.
TEST_F(FormTabPnotaTest, DoubleClicksAcceptTheRowAndSearchAgain)
{
    int dopoRicerca = -1;
    int trovata = -1;
    const QString tipo = daElenco([&](QWidget* w) {
        auto* g = control<QTableWidget>(w, "StringGrid1");
        control<QCheckBox>(w, "CheckBox1")->click();
        auto* ricerca = control<QComboBox>(w, "ComboBox_Ric");
        ricerca->setEditText(u"VERSAMENTO"_s);
        trovata = rigaDi(g, u"Versamento"_s);
        g->setCurrentCell(trovata == 0 ? 1 : 0, 2);
        QTest::mouseDClick(ricerca->lineEdit(), Qt::LeftButton);
        dopoRicerca = g->currentRow();
        const int affitto = rigaDi(g, u"Affitto"_s);
        const QPoint punto = g->visualItemRect(g->item(affitto, 2)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, punto);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, punto);
    });
    EXPECT_EQ(dopoRicerca, trovata);
    EXPECT_EQ(tipo, u"Affitto"_s);
}

// "Ordina" opens on "Data" as dates and on any other column as text; the grid has the
// program's row height.
TEST_F(FormTabPnotaTest, SortOpensAsDateOnDataAndAsTextElsewhereAndTheGridHasTheSharedLook)
{
    base::impostazioni().AltezzaRigheTab = 27;
    std::vector<std::pair<int, bool>> tipi;  // the column, the type ticked
    int altezza = 0;
    daElenco([&](QWidget* w) {
        auto* g = control<QTableWidget>(w, "StringGrid1");
        altezza = g->verticalHeader()->defaultSectionSize();
        for (const auto& [colonna, tipo] :
             {std::pair{2, "RadioGroup_Tp2"}, std::pair{3, "RadioGroup_Tp0"},
              std::pair{1, "RadioGroup_Tp0"}}) {
            report::ui::GrigliaWidget(g).setCurrent(colonna, 1);
            testreport::CopioneModale ordina(
                {{u"FormTabOrd"_s, [&, tipo = tipo](QWidget* d) {
                      tipi.emplace_back(colonna, control<QRadioButton>(d, tipo)->isChecked());
                      control<QPushButton>(d, "BitBtnChiudi")->click();
                  }}});
            control<QPushButton>(w, "Button_Ordina")->click();
        }
    });
    EXPECT_EQ(tipi, (std::vector<std::pair<int, bool>>{{2, true}, {3, true}, {1, true}}));
    EXPECT_EQ(altezza, 27);
}

// "Salva" on a list that could not be written said nothing, unticked "Modifica" and showed the
// edits as saved: the failure is shown and the edits stay in edit mode.
TEST_F(FormTabPnotaTest, Issue89_AListThatCannotBeWrittenSaysSoAndStaysInEditMode)
{
    // A folder in the file's place: the rename over it fails even for root.
    const QString lista = cashbook::NomeFileTabPN(-1);
    QFile::remove(lista);
    ASSERT_TRUE(QDir().mkpath(lista));
    bool inModifica = false;
    QString cella;
    daElenco([&](QWidget* w) {
        auto* g = control<QTableWidget>(w, "StringGrid1");
        control<QCheckBox>(w, "CheckBox1")->click();
        g->setItem(0, 0, new QTableWidgetItem(u"Nuova"_s));
        // The folder could not be read either: replacing it is asked first.
        m_rec.answers = {base::RispostaSi};
        control<QPushButton>(w, "BitBtn5")->click();
        inModifica = control<QCheckBox>(w, "CheckBox1")->isChecked();
        cella = g->item(0, 0) ? g->item(0, 0)->text() : QString();
        // Unticking drops the edit that could not be written only once the user says so.
        m_rec.answers = {base::RispostaNo};
        control<QCheckBox>(w, "CheckBox1")->click();  // closed with nothing to write again
    });
    EXPECT_TRUE(inModifica);
    EXPECT_EQ(cella, u"Nuova"_s);
    ASSERT_EQ(m_rec.texts().size(), 4) << m_rec.texts().join(u'\n').toStdString();
    EXPECT_EQ(m_rec.texts()[3], u"Salvare le modifiche"_s);
    EXPECT_TRUE(m_rec.texts()[0].startsWith(u"Errore: Lettura file "_s + lista));
    EXPECT_TRUE(m_rec.texts()[2].startsWith(u"Errore: Elenco registrazioni non salvato: "_s))
        << m_rec.texts().join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo(lista).isDir());
}

// The model list's cells are painted on the information colour: the shared painter drew them
// white whatever the grid's palette said.
TEST_F(FormTabPnotaTest, Issue89_TheModelListIsPaintedOnTheInformationColour)
{
    QColor colore;
    daElenco([&](QWidget* w) {
        auto* g = control<QTableWidget>(w, "StringGrid1");
        g->setCurrentCell(0, 1);
        const QRect cella = g->visualRect(g->model()->index(3, 2));
        colore = g->viewport()->grab().toImage().pixelColor(cella.center() + QPoint(0, 1));
    });
    EXPECT_EQ(colore, QColor(0xFF, 0xFF, 0xE1)) << colore.name().toStdString();
}

// "N." scrolled away with the fields and took the Tab key's first stop, and in view mode a
// click selected the whole row: the row numbers are the fixed column, and view mode selects a
// cell, moves by Tab and sizes columns as edit mode does.
TEST_F(FormTabPnotaTest, Issue98_NIsAFixedColumnAndViewModeSelectsCellsAsEditModeDoes)
{
    struct Visto {
        bool modifica = false;
        int selezionate = 0;
        int colonnaDopoClic = -1;
        int colonnaDopoTab = -1;
        int rigaDopoTab = -1;
        bool righe = false;
    };
    std::vector<Visto> visti;
    QString angolo;
    QString numero;
    QString prima;
    bool intestazioneRighe = false;
    daElenco([&](QWidget* w) {
        auto* g = control<QTableWidget>(w, "StringGrid1");
        report::ui::GrigliaWidget vista(g);
        angolo = vista.cell(0, 0);
        numero = vista.cell(0, 1);
        prima = g->horizontalHeaderItem(0)->text();
        intestazioneRighe = g->verticalHeader()->isVisible();
        for (bool modifica : {false, true}) {
            if (modifica)
                control<QCheckBox>(w, "CheckBox1")->click();
            Visto v;
            v.modifica = modifica;
            const QRect cella = g->visualRect(g->model()->index(0, 2));
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cella.center());
            v.selezionate = int(g->selectionModel()->selectedIndexes().size());
            v.colonnaDopoClic = g->currentColumn();
            v.righe = g->showGrid() &&
                      g->horizontalHeader()->sectionResizeMode(0) == QHeaderView::Interactive &&
                      g->verticalScrollBar()->hasTracking() &&
                      g->horizontalScrollBar()->hasTracking();
            QTest::keyClick(g, Qt::Key_Tab);
            v.colonnaDopoTab = g->currentColumn();
            v.rigaDopoTab = g->currentRow();
            visti.push_back(v);
        }
    });
    EXPECT_EQ(angolo, u"N."_s);
    EXPECT_EQ(numero.trimmed(), u"1"_s);
    EXPECT_EQ(prima, u"Tipo Operazione"_s);
    EXPECT_TRUE(intestazioneRighe);
    for (const Visto& v : visti) {
        SCOPED_TRACE(v.modifica ? "edit mode" : "view mode");
        EXPECT_EQ(v.selezionate, 1);
        EXPECT_EQ(v.colonnaDopoClic, 2);
        EXPECT_EQ(v.colonnaDopoTab, 3);
        EXPECT_EQ(v.rigaDopoTab, 0);
        EXPECT_TRUE(v.righe);
    }
}

// Enter in "Cerca ..." or on the grid in view mode took OK (Qt's automatic default button)
// and overwrote the registration with the current row; the box had a clear button of Qt's.
TEST_F(FormTabPnotaTest, Issue98_EnterNeitherInCercaNorOnTheGridAcceptsTheList)
{
    bool apertaDopoRicerca = false;
    bool apertaDopoGriglia = false;
    const QString tipo = daElenco([&](QWidget* w) {
        auto* cerca = control<QLineEdit>(w, "Edit_Cerca");
        ASSERT_TRUE(cerca->isVisible());
        EXPECT_FALSE(cerca->isClearButtonEnabled()) << "a button the window does not have";
        cerca->setFocus();
        QTest::keyClick(cerca, Qt::Key_Return);
        apertaDopoRicerca = w->isVisible();
        auto* g = control<QTableWidget>(w, "StringGrid1");
        g->setFocus();
        g->setCurrentCell(0, 2);
        QTest::keyClick(g, Qt::Key_Return);
        apertaDopoGriglia = w->isVisible();
    });
    EXPECT_TRUE(apertaDopoRicerca);
    EXPECT_TRUE(apertaDopoGriglia);
    EXPECT_TRUE(tipo.isEmpty()) << tipo.toStdString();
}

namespace {

/// Types into a cell of the list as a user does (the grid's row and column), then Enter.
void digitaCella(QWidget* w, int riga, int colonna, const QString& testo)
{
    auto* g = control<QTableWidget>(w, "StringGrid1");
    g->setFocus();
    g->setCurrentCell(riga, colonna);
    QTest::keyClicks(g, testo.left(1));
    QTest::keyClicks(QApplication::focusWidget(), testo.mid(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
}

}  // namespace

// A list file that could not be read, or was read only in part, showed empty or partial with a
// word only in the debug log, and ticking "Modifica" then "Chiudi" wrote the grid over it. The
// user is told; closing writes nothing; a save of edits asks before it replaces the file.
TEST_F(FormTabPnotaTest, Issue106_AListNotReadWholeIsToldAndNeverWrittenBackUnasked)
{
    const QString lista = cashbook::NomeFileTabPN(-1);
    const QByteArray intera = readBytes(lista);
    const QByteArray tagliata = intera.left(intera.lastIndexOf("Rif Affitto 2"));
    const QString cartella = base::cartelle().CartellaPrimaNota + u"TABP_N.DAT"_s;
    struct Caso {
        const char* nome;
        bool leggibile;
        bool modifica;  // a cell edited, then "OK": the replacing is asked and refused
    };
    for (const Caso& c : {Caso{"cut short", true, false}, Caso{"cut short, edited", true, true},
                          Caso{"a folder", false, false}}) {
        SCOPED_TRACE(c.nome);
        QFile::remove(lista);
        QDir(cartella).removeRecursively();
        QString percorso = lista;
        if (c.leggibile) {
            writeBytes(lista, tagliata);
        } else {
            ASSERT_TRUE(QDir().mkpath(cartella));  // found in any case
            percorso = cartella;
        }
        m_rec.clear();
        base::statoMessaggi().UltimoErrore.clear();  // each case's own error is shown
        m_rec.answers = {base::RispostaNo, base::RispostaNo};
        bool apertaDopoOk = false;
        daElenco([&](QWidget* w) {
            control<QCheckBox>(w, "CheckBox1")->click();
            if (c.modifica) {
                digitaCella(w, 0, 2, u"Nuovo riferimento"_s);
                control<QPushButton>(w, "BitBtn1")->click();
                apertaDopoOk = w->isVisible();
            }
            control<QPushButton>(w, "BitBtn2")->click();
        });
        QStringList attesi = {u"Errore: Lettura file "_s + percorso};
        if (c.modifica)
            attesi << u"Il file "_s + percorso +
                          u" non è stato letto per intero: sostituirlo con i dati dell'elenco"_s
                   << u"Salvare le modifiche"_s;
        ASSERT_EQ(m_rec.texts().size(), attesi.size()) << m_rec.texts().join(u'|').toStdString();
        for (qsizetype i = 0; i < attesi.size(); ++i)
            EXPECT_TRUE(m_rec.texts()[i].startsWith(attesi[i])) << m_rec.texts()[i].toStdString();
        EXPECT_EQ(apertaDopoOk, c.modifica);
        if (c.leggibile)
            EXPECT_EQ(readBytes(lista), tagliata);
        else
            EXPECT_TRUE(QFileInfo(cartella).isDir());
    }
}

// Unticking "Modifica" refilled the grid from the list as read: an edit not saved vanished
// without a word. It is asked about as on closing; "Annulla" stays in edit mode with it.
TEST_F(FormTabPnotaTest, Issue109_UntickingModificaAsksAboutEditsNotSaved)
{
    const QString lista = cashbook::NomeFileTabPN(-1);
    const QByteArray prima = readBytes(lista);
    struct Caso {
        const char* nome;
        int risposta;
        bool inModifica;
        bool cellaNuova;
        bool scritto;
    };
    const std::vector<Caso> casi = {
        {"Si", base::RispostaSi, false, true, true},
        {"No", base::RispostaNo, false, false, false},
        {"Annulla", base::RispostaAnnulla, true, true, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        writeBytes(lista, prima);
        m_rec.clear();
        bool inModifica = false;
        QString cella;
        QString letta;
        daElenco([&](QWidget* w) {
            control<QCheckBox>(w, "CheckBox1")->click();
            auto* g = control<QTableWidget>(w, "StringGrid1");
            letta = g->item(0, 2) ? g->item(0, 2)->text() : QString();
            digitaCella(w, 0, 2, u"Nuovo riferimento"_s);
            m_rec.answers = {c.risposta};
            control<QCheckBox>(w, "CheckBox1")->click();
            inModifica = control<QCheckBox>(w, "CheckBox1")->isChecked();
            cella = g->item(0, 2) ? g->item(0, 2)->text() : QString();
            // Whatever stays in edit mode is dropped on the way out.
            m_rec.answers = {base::RispostaNo};
            control<QPushButton>(w, "BitBtn2")->click();
        });
        ASSERT_FALSE(m_rec.texts().isEmpty());
        EXPECT_EQ(m_rec.texts().first(), u"Salvare le modifiche"_s);
        EXPECT_EQ(inModifica, c.inModifica);
        EXPECT_NE(letta, u"Nuovo riferimento"_s);
        EXPECT_EQ(cella, c.cellaNuova ? u"Nuovo riferimento"_s : letta);
        EXPECT_EQ(readBytes(lista).contains("Nuovo riferimento"), c.scritto);
    }
}

// Ticking "Modifica" and closing rewrote the list even with nothing changed, and "Chiudi"
// wrote edits without a word. Nothing changed writes nothing; edits are written by "OK", and
// asked about on "Chiudi" and the title bar.
TEST_F(FormTabPnotaTest, Issue106_ClosingWithModificaWritesOnlyEditsAndAsksAboutThem)
{
    const QString lista = cashbook::NomeFileTabPN(-1);
    const QByteArray prima = readBytes(lista);
    enum Chiusura { Chiudi, TitleBar, Ok };
    struct Caso {
        const char* nome;
        bool modifica;
        Chiusura chiusura;
        int risposta;
        bool domanda;
        bool scritto;
    };
    const std::vector<Caso> casi = {
        {"nothing changed", false, Chiudi, 0, false, false},
        {"nothing changed, OK", false, Ok, 0, false, false},
        {"edited, No", true, Chiudi, base::RispostaNo, true, false},
        {"edited, Si", true, TitleBar, base::RispostaSi, true, true},
        {"edited, OK", true, Ok, 0, false, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        writeBytes(lista, prima);
        m_rec.clear();
        m_rec.answers = {c.risposta};
        daElenco([&](QWidget* w) {
            control<QCheckBox>(w, "CheckBox1")->click();
            if (c.modifica)
                digitaCella(w, 0, 2, u"Nuovo riferimento"_s);
            if (c.chiusura == Ok)
                control<QPushButton>(w, "BitBtn1")->click();
            else if (c.chiusura == Chiudi)
                control<QPushButton>(w, "BitBtn2")->click();
            else
                w->close();
        });
        EXPECT_EQ(m_rec.texts(),
                  c.domanda ? QStringList{u"Salvare le modifiche"_s} : QStringList());
        const QByteArray dopo = readBytes(lista);
        EXPECT_EQ(dopo != prima, c.scritto);
        EXPECT_EQ(dopo.contains("Nuovo riferimento"), c.scritto);
    }
}
