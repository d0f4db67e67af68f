#include "base/date.h"
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "base/ui/colori.h"
#include "base/ultima.h"
#include "cashbook/cassa_fixture.h"
#include "cashbook/gruppi_codici.h"
#include "cashbook/importo_file.h"
#include "cashbook/installa.h"
#include "cashbook/preferenze_scheda.h"
#include "cashbook/scheda.h"
#include "cashbook/ui/form_psccmov.h"
#include "cashbook/ui/form_pscheda.h"
#include "cashbook/ui/form_ric_cat.h"
#include "cashbook/ui/installa.h"
#include "frase_test.h"
#include "presenter_cursore.h"
#include "report/anteprima.h"
#include "report/layout_stampa.h"
#include "report/scelta_file.h"
#include "report/stampa_griglia.h"
#include "report/ui/form_ant_st_grf.h"
#include "report/ui/form_mod_col.h"
#include "report_ui/copione_modale.h"
#include "shell/accessi.h"
#include "shell/avvio_programma.h"
#include "shell/ricerca_frase.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

template <class T>
T* figlio(QWidget& finestra, const char* nome)
{
    T* w = finestra.findChild<T*>(QString::fromLatin1(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
}

using cashbook::ui::TFormpScheda;

class FormSchedaTest : public cassatest::CassaTest {
protected:
    void SetUp() override
    {
        CassaTest::SetUp();
        base::statoDate().oggiFisso = QDate(2024, 3, 14);
        writeConti({u"CS001"_s, u"Cassa"_s, u"BS002"_s, u"Banca"_s});
        writeBytes(conti(u"CodCassa.cmv"_s), "E0003\r\nIncassi\r\nU0001\r\nAffitto\r\n");
        cashbook::ImpostaContoAttivoN(1, u"Cassa"_s);
        cashbook::statoContoAttivo().MeseAttivo = 3;
        cashbook::statoContoAttivo().AnnoAttivo = 2024;
    }

    /// Types text into the current cell of the grid as a user does, then Enter.
    static void digita(TFormpScheda& f, const QString& testo)
    {
        QTest::keyClicks(f.griglia(), testo.left(1));
        QWidget* editor = QApplication::focusWidget();
        if (editor && editor != f.griglia() && testo.size() > 1)
            QTest::keyClicks(editor, testo.mid(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();  // the editor commits through the event loop
    }

    /// Opens the sheet through the main window's command and runs script on it once it is
    /// active with the focus in its grid: the command's result, and whether the script ran.
    static std::pair<bool, bool> apriScheda(const std::function<void(TFormpScheda&)>& script)
    {
        testreport::CopioneModale copione({{u"FormpScheda"_s, [&script](QWidget* w) {
                                                auto& f = *static_cast<TFormpScheda*>(w);
                                                QApplication::setActiveWindow(&f);
                                                f.griglia()->setFocus();
                                                if (QTest::qWaitForWindowActive(&f))
                                                    script(f);
                                            }}});
        const bool aperta = shell::serviziPrincipale().ApriSchedaMensile();
        return {aperta, copione.finito()};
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

    static QString totale(TFormpScheda& f, int r, int c)
    {
        return f.findChild<QLabel*>(u"LabelTotale%1%2"_s.arg(r).arg(c))->text();
    }

    static QColor sfondo(TFormpScheda& f, int col, int riga)
    {
        return f.griglia()->model()->index(riga - 1, col).data(Qt::BackgroundRole).value<QColor>();
    }

    /// Three saved movements of March 2024: rent, an invoice cashed, the light bill.
    void scriviTreMovimenti()
    {
        const int base = 35 * 3 + 500 * 2024;
        writeBytes(
            mese(),
            cashbook::formatMovement(base + 2, 500, u"Affitto marzo"_s, u"U0001"_s, 1) +
                cashbook::formatMovement(base + 5, 100, u"Incasso fattura 12"_s, u"E0003"_s, 2) +
                cashbook::formatMovement(base + 9, 80, u"Fattura luce"_s, u"U0001"_s, 3));
    }

    QString mese() const { return cashbook::NomeFileMese(3, 2024); }
    QString saldi() const { return cashbook::NomeFileSaldi(u"01"_s, 2024); }
};

TEST_F(FormSchedaTest, TypedRowIsSavedByteForByteAndReopensTheSame)
{
    writeBytes(saldi(), cashbook::formatTotalsFile({0, 100, 20}, {0, 30}));
    {
        TFormpScheda f;
        mostra(f);
        EXPECT_EQ(f.windowTitle(), u"Scheda di Marzo 2024 - Cassa"_s);
        digita(f, u"5"_s);
        digita(f, u"+3"_s);
        digita(f, u"Incasso fattura"_s);
        digita(f, u"1250,5"_s);
        EXPECT_EQ(f.griglia()->rigaScheda(), 2);
        EXPECT_EQ(f.griglia()->colonnaScheda(), 0);
        EXPECT_EQ(cella(f, 1, 1), u"E0003"_s);
        EXPECT_TRUE(cashbook::statoScheda().modificata);
        f.findChild<QToolButton*>(u"ToolButton4"_s)->click();
        EXPECT_FALSE(cashbook::statoScheda().modificata);
        f.close();
    }
    EXPECT_EQ(readBytes(mese()), "1012110\r\n" + cashbook::formatFileAmount(1250.5) +
                                     "\r\nIncasso fattura\r\nE0003|1000\r\n");
    EXPECT_EQ(readBytes(saldi()), cashbook::formatTotalsFile({0, 100, 20, 1250.5}, {0, 30, 0, 0}));

    cashbook::statoScheda() = {};
    TFormpScheda f;
    mostra(f);
    EXPECT_EQ(cella(f, 0, 1), u"05"_s);
    EXPECT_EQ(cella(f, 1, 1), u"E0003"_s);
    EXPECT_EQ(cella(f, 2, 1), u"Incasso fattura"_s);
    EXPECT_EQ(cella(f, 3, 1), base::FormattaNumero(12, true, 1250.5));
    EXPECT_EQ(cella(f, 5, 1), u"1000"_s);
    EXPECT_EQ(totale(f, 0, 0), base::FormattaNumero(12, false, 1250.5));
    EXPECT_EQ(totale(f, 0, 1), base::FormattaNumero(12, false, 120));
    EXPECT_EQ(totale(f, 2, 2), base::FormattaNumero(12, false, 1370.5 - 30));
    f.close();
}

TEST_F(FormSchedaTest, CloseQuestionSavesDiscardsOrStays)
{
    struct Caso {
        int risposta;
        bool chiusa;
        bool salvato;
    };
    for (const Caso& c : std::vector<Caso>{{1, true, true}, {2, true, false}, {0, false, false}}) {
        SCOPED_TRACE(c.risposta);
        QFile::remove(mese());
        cashbook::statoScheda() = {};
        TFormpScheda f;
        mostra(f);
        digita(f, u"7"_s);
        digita(f, u"-1"_s);
        m_rec.entries.clear();
        m_rec.answers = {c.risposta};
        f.close();
        EXPECT_EQ(f.isVisible(), !c.chiusa);
        EXPECT_EQ(m_rec.texts(), QStringList{u"Salvare le modifiche"_s});
        EXPECT_EQ(QFile::exists(mese()), c.salvato);
        EXPECT_EQ(cashbook::statoScheda().chiusaOk, c.salvato);
        cashbook::statoScheda().modificata = false;
        f.close();
    }
}

TEST_F(FormSchedaTest, LockedSheetClosesWithoutQuestion)
{
    cashbook::statoScheda().opzioni.bloccaModifica = true;
    TFormpScheda f;
    mostra(f);
    cashbook::statoScheda().modificata = true;
    EXPECT_FALSE(f.findChild<QToolButton*>(u"ToolButton11"_s)->isEnabled());
    f.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(m_rec.entries.empty());
    EXPECT_FALSE(QFile::exists(mese()));
    cashbook::statoScheda().opzioni = {};
}

// "Blocca modifica accidentale" disabled the bulk commands too (Inverti, Ordina, Euro/Lire,
// "Incolla da File" ...): now only the commands the read-only state names are off.
TEST_F(FormSchedaTest, Issue89_BloccaModificaDisablesOnlyTheCommandsOnTheRow)
{
    scriviTreMovimenti();
    cashbook::statoScheda().opzioni.bloccaModifica = true;
    TFormpScheda f;
    mostra(f);
    f.griglia()->vaiA(0, 2);
    const auto abilitato = [&f](const char* nome) {
        const QString n = QString::fromLatin1(nome);
        if (auto* b = f.findChild<QToolButton*>(n))
            return b->isEnabled();
        if (auto* a = f.findChild<QAction*>(n))
            return a->isEnabled();
        ADD_FAILURE() << nome;
        return false;
    };
    for (const char* nome :
         {"ToolButton6", "ToolButton8_Rip", "ToolButton12_Dupl", "ToolButton16", "ToolButton13",
          "Button_Inc", "IncolladaAppunti1", "IncolladaappuntiAggiungendo1",
          "IncollanellaColonnaAttiva1", "ToolButton11"})
        EXPECT_FALSE(abilitato(nome)) << nome;
    for (const char* nome :
         {"InvertiisuccessiviimportiNegativi1", "ToolButton17", "SpeedButton1", "SpeedButton2",
          "IncolladaFile1", "ToolButton14_IncFile", "Cancellatuttelerighe1", "ModificadatiColonna1",
          "IncolladaappuntiSostituendo1", "ToolButton15_CpRiga", "JvXPButton_su", "JvXPButton_giu",
          "ToolButton4"})
        EXPECT_TRUE(abilitato(nome)) << nome;
    EXPECT_FALSE(f.findChild<QComboBox*>(u"ComboBox1"_s)->isEnabled());
    EXPECT_FALSE(f.findChild<QComboBox*>(u"ComboBox2"_s)->isEnabled());
    f.close();
    cashbook::statoScheda().opzioni = {};
}

// Rows already saved are read-only under RegistrazioniBloccate, and the bulk commands are
// disabled for such users.
TEST_F(FormSchedaTest, LockedRegistrationsDisableEditingOfSavedRowsAndBulkCommands)
{
    writeBytes(mese(), "1012110\r\n" + cashbook::formatFileAmount(10) + "\r\na\r\nE0003|5\r\n");
    cashbook::statoScheda().registrazioniBloccate = true;
    TFormpScheda f;
    mostra(f);
    for (const char* nome :
         {"Cancellatuttelerighe1", "InvertiisuccessiviimportiNegativi1", "ToolButton17"})
        EXPECT_FALSE(f.findChild<QToolButton*>(QString::fromLatin1(nome))->isEnabled()) << nome;
    f.griglia()->vaiA(2, 1);
    EXPECT_FALSE(f.findChild<QToolButton*>(u"ToolButton6"_s)->isEnabled());
    EXPECT_FALSE(f.griglia()->model()->flags(f.griglia()->model()->index(0, 2)) &
                 Qt::ItemIsEditable);
    f.griglia()->vaiA(0, 2);
    EXPECT_TRUE(f.findChild<QToolButton*>(u"ToolButton6"_s)->isEnabled());
    digita(f, u"6"_s);
    digita(f, u"-1"_s);
    EXPECT_EQ(cella(f, 1, 2), u"U0001"_s);
    f.findChild<QToolButton*>(u"ToolButton4"_s)->click();
    EXPECT_TRUE(readBytes(mese()).startsWith("1012110\r\n"));
    EXPECT_TRUE(readBytes(mese()).contains("U0001|"));
    f.close();
}

// Choosing a locked row filled its empty annotation from its code's description: the row then
// differed from the one saved, and every later save of the sheet was refused.
TEST_F(FormSchedaTest, Issue109_ChoosingALockedRowLeavesItAsSavedAndTheNewRowSaves)
{
    const QByteArray riga = "1012110\r\n" + cashbook::formatFileAmount(10) + "\r\n\r\nE0003|5\r\n";
    writeBytes(mese(), riga);
    cashbook::statoScheda().registrazioniBloccate = true;
    cashbook::statoScheda().opzioni.descrizioneInAnnotazione = true;
    TFormpScheda f;
    mostra(f);
    // The row chosen, by its annotation and by its code.
    f.griglia()->vaiA(2, 1);
    f.griglia()->vaiA(1, 1);
    EXPECT_EQ(cella(f, 2, 1), QString());
    f.griglia()->vaiA(0, 2);
    digita(f, u"6"_s);
    digita(f, u"-1"_s);
    m_rec.clear();
    f.findChild<QToolButton*>(u"ToolButton4"_s)->click();
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'\n').toStdString();
    const QByteArray scritto = readBytes(mese());
    EXPECT_TRUE(scritto.startsWith(riga)) << scritto.toStdString();
    EXPECT_TRUE(scritto.contains("U0001|")) << scritto.toStdString();
    f.close();
    cashbook::statoScheda().opzioni = {};
}

TEST_F(FormSchedaTest, EntryRoutineOpensTheSheetAndRestoresTheAccount)
{
    QTimer::singleShot(0, [] {
        auto* f = qobject_cast<TFormpScheda*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        cashbook::statoContoAttivo().MeseAttivo = 7;  // a transfer switched it
        f->findChild<QToolButton*>(u"ToolButton11"_s)->click();
    });
    EXPECT_TRUE(cashbook::ui::ApriSchedaMensile());
    EXPECT_EQ(cashbook::statoContoAttivo().MeseAttivo, 3);
    EXPECT_FALSE(QFile::exists(mese()));  // nothing typed: an empty sheet has no file
}

// The second workstation: holds the named lock of the month file until told to stop.
TEST(FormSchedaSecondaPostazione, HoldsTheSheetLock)
{
    const QString radice = qEnvironmentVariable("SCHEDA_TEST_RADICE");
    if (radice.isEmpty())
        GTEST_SKIP() << "run by the multi-user test only";
    base::cartelle().CartellaServer = radice + u"/Server/"_s;
    base::impostazioni().MultiutenteOk = true;
    base::impostazioni().NumPostazione = 2;
    const QString file = qEnvironmentVariable("SCHEDA_TEST_FILE");
    ASSERT_TRUE(base::BloccaArchivio(file));
    QFile pronto(radice + u"/pronto"_s);
    ASSERT_TRUE(pronto.open(QIODevice::WriteOnly));
    pronto.close();
    for (int i = 0; i < 300 && !QFile::exists(radice + u"/fine"_s); ++i)
        QTest::qWait(50);
    base::SbloccaArchivio(file);
}

TEST_F(FormSchedaTest, SecondWorkstationCannotOpenTheSameSheet)
{
    const QString radice = m_dir.path();
    QDir().mkpath(radice + u"/Server"_s);
    base::cartelle().CartellaServer = radice + u"/Server/"_s;
    base::impostazioni().MultiutenteOk = true;
    base::impostazioni().NumPostazione = 1;

    QProcess altra;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"SCHEDA_TEST_RADICE"_s, radice);
    env.insert(u"SCHEDA_TEST_FILE"_s, mese());
    altra.setProcessEnvironment(env);
    altra.start(QCoreApplication::applicationFilePath(),
                {u"--gtest_filter=FormSchedaSecondaPostazione.*"_s});
    for (int i = 0; i < 200 && !QFile::exists(radice + u"/pronto"_s); ++i)
        QTest::qWait(50);
    ASSERT_TRUE(QFile::exists(radice + u"/pronto"_s))
        << altra.readAllStandardOutput().toStdString();

    m_rec.answers = {2};  // do not retry
    EXPECT_FALSE(cashbook::ui::ApriSchedaMensile());
    EXPECT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts().value(0).contains(u"Prima Nota Contabile"_s));

    QFile fine(radice + u"/fine"_s);
    ASSERT_TRUE(fine.open(QIODevice::WriteOnly));
    fine.close();
    ASSERT_TRUE(altra.waitForFinished(10000));
    EXPECT_EQ(altra.exitCode(), 0);

    // Released, the sheet opens.
    QTimer::singleShot(0, [] {
        if (auto* f = qobject_cast<TFormpScheda*>(QApplication::activeModalWidget()))
            f->findChild<QToolButton*>(u"ToolButton11"_s)->click();
    });
    EXPECT_TRUE(cashbook::ui::ApriSchedaMensile());
}

TEST_F(FormSchedaTest, PhraseSearchMarksTheFoundCellWithinTheUsedRows)
{
    scriviTreMovimenti();
    shell::statoRicercaFrase() = {};
    TFormpScheda f;
    mostra(f);
    // An annotation after the last row with a day or a code is not searched.
    cashbook::statoScheda().griglia[5][cashbook::ColAnnotazione] = u"fattura extra"_s;
    auto* succ = f.findChild<QToolButton*>(u"Button_succ"_s);
    EXPECT_FALSE(succ->isEnabled());
    const QColor verde = shell::ui::coloreQt(0x00F200);
    const QColor verdeRiga = shell::ui::coloreQt(0xA6FFA6);
    struct Passo {
        const char* pulsante;
        const char* frase;
        int riga;  // 0: nothing found
        int colonna;
    };
    const std::vector<Passo> passi = {{"Button_trov", "fattura", 2, 2},
                                      {"Button_succ", nullptr, 3, 2},
                                      {"Button_succ", nullptr, 0, 0},
                                      {"Button_trov", "u0001", 1, 1}};
    for (const Passo& p : passi) {
        SCOPED_TRACE(std::string(p.pulsante) + " " + (p.frase ? p.frase : ""));
        if (p.frase)
            cassatest::rispondiFrase(QString::fromLatin1(p.frase));
        f.findChild<QToolButton*>(QString::fromLatin1(p.pulsante))->click();
        EXPECT_EQ(succ->isEnabled(), p.riga != 0);
        for (int r = 1; r <= 5; ++r)
            for (int c = 0; c < cashbook::ColonneScheda; ++c) {
                const QColor atteso = r != p.riga      ? sfondo(f, c, r)
                                      : c == p.colonna ? verde
                                                       : verdeRiga;
                EXPECT_EQ(sfondo(f, c, r), atteso) << r << " " << c;
                if (r != p.riga) {
                    EXPECT_NE(sfondo(f, c, r), verde) << r << " " << c;
                }
            }
        if (p.riga != 0) {
            EXPECT_EQ(f.griglia()->rigaScheda(), p.riga);
            EXPECT_EQ(f.griglia()->colonnaScheda(), p.colonna);
        }
    }
    EXPECT_FALSE(cashbook::statoScheda().modificata);
    f.close();
}

TEST_F(FormSchedaTest, PreferencesAreKeptForTheNextSheet)
{
    {
        TFormpScheda f;
        mostra(f);
        EXPECT_FALSE(f.findChild<QCheckBox*>(u"CheckBox_Cart"_s)->isChecked());
        f.findChild<QCheckBox*>(u"CheckBox2"_s)->click();
        f.findChild<QCheckBox*>(u"CheckBox6"_s)->click();
        f.findChild<QCheckBox*>(u"CheckBox7"_s)->click();
        f.findChild<QCheckBox*>(u"CheckBox_Agg"_s)->click();
        f.findChild<QSpinBox*>(u"SpinEdit2"_s)->setValue(3);
        f.findChild<QSpinBox*>(u"SpinEdit4"_s)->setValue(7);
        f.findChild<QPlainTextEdit*>(u"Memo1"_s)->setPlainText(u"da ricordare"_s);
        f.findChild<QComboBox*>(u"ComboBox_Pref"_s)->setEditText(u"->"_s);
        f.close();
    }
    const cashbook::OpzioniScheda& o = cashbook::statoScheda().opzioni;
    EXPECT_TRUE(o.stampaTotali);
    EXPECT_FALSE(o.stampaMittente);
    EXPECT_TRUE(o.stampaTabellare);
    EXPECT_TRUE(o.ColonnaNumProgrOk);
    EXPECT_TRUE(o.aggiungiAppunti);
    EXPECT_EQ(o.numeroCopie, 3);
    EXPECT_EQ(o.registrazioniDaStampare, 7);
    EXPECT_EQ(o.note, u"da ricordare"_s);
    EXPECT_EQ(o.prefisso, u"->"_s);

    TFormpScheda g;
    mostra(g);
    EXPECT_TRUE(g.findChild<QCheckBox*>(u"CheckBox2"_s)->isChecked());
    EXPECT_TRUE(g.findChild<QCheckBox*>(u"CheckBox7"_s)->isChecked());
    EXPECT_EQ(g.findChild<QSpinBox*>(u"SpinEdit2"_s)->value(), 3);
    EXPECT_EQ(g.findChild<QPlainTextEdit*>(u"Memo1"_s)->toPlainText(), u"da ricordare"_s);
    EXPECT_EQ(g.findChild<QComboBox*>(u"ComboBox_Pref"_s)->currentText(), u"->"_s);
    EXPECT_TRUE(g.findChild<QToolButton*>(u"SpeedButton_InsPref"_s)->isEnabled());
    g.close();
}

TEST_F(FormSchedaTest, FolderButtonOpensTheRegistrationsFolder)
{
    scriviTreMovimenti();
    base::cartelle().CartellaArchivi = m_dir.path() + u"/Archivi/"_s;
    QList<QUrl> aperti;
    report::serviziFile().apriUrl = [&aperti](const QUrl& u) {
        aperti.push_back(u);
        return true;
    };
    TFormpScheda f;
    mostra(f);
    auto* cartella = f.findChild<QToolButton*>(u"Button_Cart"_s);
    EXPECT_TRUE(cartella->isHidden());
    f.findChild<QCheckBox*>(u"CheckBox_Cart"_s)->click();
    EXPECT_TRUE(cartella->isHidden());  // the empty row after the movements has no folder
    f.griglia()->vaiA(2, 2);
    EXPECT_FALSE(cartella->isHidden());
    EXPECT_TRUE(cartella->isEnabled());
    cartella->click();
    const QString atteso = m_dir.path() + u"/Archivi/File_Archiviati/Pnota/000002/"_s;
    ASSERT_EQ(aperti.size(), 1);
    EXPECT_EQ(QDir(aperti[0].toLocalFile()).absolutePath(), QDir(atteso).absolutePath());
    EXPECT_TRUE(QDir(atteso).exists());
    f.close();
    report::serviziFile().apriUrl = nullptr;
    cashbook::statoScheda().opzioni = {};
}

TEST_F(FormSchedaTest, CarryForwardButtonOnlyOnADecemberMonthlySheet)
{
    writeConti({u"CS001"_s, u"Cassa"_s, u"BS002"_s, u"Banca"_s, u"SS003"_s, u"Unica"_s});
    struct Caso {
        int conto;
        const char* descrizione;
        int mese;
        bool visibile;
    };
    for (const Caso& c : std::vector<Caso>{
             {1, "Cassa", 12, true}, {1, "Cassa", 3, false}, {3, "Unica", 12, false}}) {
        SCOPED_TRACE(std::string(c.descrizione) + " " + std::to_string(c.mese));
        cashbook::ImpostaContoAttivoN(c.conto, QString::fromLatin1(c.descrizione));
        cashbook::statoContoAttivo().MeseAttivo = c.mese;
        TFormpScheda f;
        mostra(f);
        auto* saldo = f.findChild<QToolButton*>(u"Button_Saldo"_s);
        EXPECT_EQ(!saldo->isHidden(), c.visibile);
        EXPECT_TRUE(saldo->isEnabled());
        f.close();
    }
}

TEST_F(FormSchedaTest, AsteriskInTheCodeColumnOpensTheCodeChooser)
{
    struct Caso {
        bool scegli;
        QString codice;
        int colonnaDopo;
    };
    for (const Caso& c : std::vector<Caso>{{true, u"U0001"_s, cashbook::ColAnnotazione},
                                           {false, QString(), cashbook::ColAnnotazione}}) {
        SCOPED_TRACE(c.scegli);
        cashbook::statoScheda() = {};
        TFormpScheda f;
        mostra(f);
        digita(f, u"5"_s);
        // The chooser opens once the editor has closed: answer it when it shows.
        bool risposto = false;
        QTimer attesa;
        attesa.setInterval(10);
        QObject::connect(&attesa, &QTimer::timeout, [&] {
            auto* s = qobject_cast<cashbook::ui::TFormpScCmov*>(QApplication::activeModalWidget());
            if (!s)
                return;
            attesa.stop();
            risposto = true;
            if (c.scegli) {
                s->grigliaUscite()->setCurrentCell(0, 0);
                emit s->grigliaUscite()->cellClicked(0, 0);
                s->BitBtn1Click();
            } else {
                s->findChild<QPushButton*>(u"BitBtn2"_s)->click();
            }
        });
        attesa.start();
        digita(f, u"*"_s);
        for (int i = 0; i < 100 && !risposto; ++i)
            QTest::qWait(10);
        QCoreApplication::processEvents();
        EXPECT_TRUE(risposto);
        EXPECT_EQ(cella(f, 1, 1), c.codice);
        EXPECT_EQ(f.griglia()->rigaScheda(), 1);
        EXPECT_EQ(f.griglia()->colonnaScheda(), c.colonnaDopo);
        cashbook::statoScheda().modificata = false;
        f.close();
    }
}

}  // namespace

namespace {

// " Apri " answered No to the save question and then cancelled in the chooser: the sheet
// stays open with its edits, and closing it still asks.
TEST_F(FormSchedaTest, CancelledOpenKeepsTheEditsUnsaved)
{
    TFormpScheda f;
    mostra(f);
    digita(f, u"7"_s);
    digita(f, u"-1"_s);
    m_rec.entries.clear();
    m_rec.answers = {2};
    QTimer::singleShot(0, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    f.ToolButton2Click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(cashbook::statoScheda().riapri);
    EXPECT_TRUE(cashbook::statoScheda().modificata);
    m_rec.entries.clear();
    m_rec.answers = {2};
    f.close();
    EXPECT_EQ(m_rec.texts(), QStringList{u"Salvare le modifiche"_s});
    EXPECT_FALSE(f.isVisible());
}

// A failed save from " Ok " leaves the window open and does not count as closed with OK,
// also when the user then gives up.
TEST_F(FormSchedaTest, FailedOkSaveIsNotReportedAsClosedWithOk)
{
    const QByteArray contenuto = cashbook::formatMovement(1012110, 10, u"a"_s, u"E0003"_s, 5) +
                                 "abc\r\n" +
                                 cashbook::formatMovement(1012111, 20, u"b"_s, u"U0001"_s, 6);
    writeBytes(mese(), contenuto);
    TFormpScheda f;
    mostra(f);
    m_rec.answers = {2, 2, 2};
    f.ToolButton11Click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(cashbook::statoScheda().chiusaOk);
    EXPECT_EQ(readBytes(mese()), contenuto);
    cashbook::statoScheda().modificata = true;
    f.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(cashbook::statoScheda().chiusaOk);
}

// The month file's lock is released after the sheet has closed; when that write to the
// shared lock table fails, the failure is logged and shown and the program goes on.
TEST_F(FormSchedaTest, Issue17_FailedUnlockOnCloseIsLoggedAndTheProgramStaysUp)
{
    if (!QFileInfo::exists(u"/dev/full"_s))
        GTEST_SKIP() << "needs /dev/full";
    const QString radice = m_dir.path();
    ASSERT_TRUE(QDir().mkpath(radice + u"/Server"_s));
    ASSERT_TRUE(QDir().mkpath(radice + u"/Tmp"_s));
    base::cartelle().CartellaServer = radice + u"/Server/"_s;
    base::cartelle().CartellaTmp = radice + u"/Tmp/"_s;
    base::impostazioni().MultiutenteOk = true;
    base::impostazioni().NumPostazione = 1;

    QTimer::singleShot(0, [] {
        auto* f = qobject_cast<TFormpScheda*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        // The lock table becomes a file every write to fails (a full disk) while the
        // sheet is open.
        const QString tabella = base::PercorsoInfoMuCf();
        ASSERT_TRUE(QFile::exists(tabella));
        ASSERT_TRUE(QFile::remove(tabella));
        ASSERT_TRUE(QFile::link(u"/dev/full"_s, tabella));
        f->findChild<QToolButton*>(u"ToolButton11"_s)->click();
    });
    EXPECT_TRUE(cashbook::ui::ApriSchedaMensile());
    EXPECT_EQ(cashbook::statoContoAttivo().MeseAttivo, 3);
    const QString log = QString::fromLatin1(readBytes(radice + u"/Tmp/ErrArch.txt"_s));
    EXPECT_TRUE(log.contains(u"Sblocco "_s + mese())) << log.toStdString();
    EXPECT_TRUE(log.contains(u"Errore IO"_s)) << log.toStdString();
    EXPECT_TRUE(m_rec.texts().join(u'|').contains(u"Errore IO"_s))
        << m_rec.texts().join(u'|').toStdString();
}

// The calculator key opens the calculator in return mode: an amount goes in and its result
// replaces the cell, a text column starts empty and takes the result after a blank; the
// cursor then moves on as after Enter.
TEST_F(FormSchedaTest, CalculatorKeyFillsTheCurrentCell)
{
    shell::ServiziPrincipale& servizi = shell::serviziPrincipale();
    servizi.ApriCalcolatrice = nullptr;
    {
        TFormpScheda senza;
        EXPECT_FALSE(senza.findChild<QToolButton*>(u"ToolButton7"_s)->isEnabled());
    }
    QStringList chiamate;
    servizi.ApriCalcolatrice = [&chiamate](const QString& testo, bool riporta) {
        chiamate.append(u"[%1] %2"_s.arg(testo).arg(riporta));
        return testo.isEmpty() ? u"12,50"_s : u"25"_s;
    };
    TFormpScheda f;
    mostra(f);
    auto* calcola = f.findChild<QToolButton*>(u"ToolButton7"_s);
    ASSERT_TRUE(calcola->isEnabled());
    digita(f, u"5"_s);
    digita(f, u"+3"_s);
    digita(f, u"Incasso"_s);
    ASSERT_EQ(f.griglia()->colonnaScheda(), cashbook::ColEntrate);
    digita(f, u"20"_s);
    f.griglia()->vaiA(cashbook::ColEntrate, 1);
    calcola->click();
    EXPECT_EQ(cella(f, cashbook::ColEntrate, 1), u"25,00"_s);
    // The cursor stays where the result went.
    EXPECT_EQ(f.griglia()->rigaScheda(), 1);
    EXPECT_EQ(f.griglia()->colonnaScheda(), cashbook::ColEntrate);
    EXPECT_TRUE(f.griglia()->hasFocus());

    f.griglia()->vaiA(cashbook::ColAnnotazione, 1);
    calcola->click();
    EXPECT_EQ(cella(f, cashbook::ColAnnotazione, 1), u"Incasso 12,50"_s);
    EXPECT_EQ(chiamate, (QStringList{u"[20,00] 1"_s, u"[] 1"_s}));
    servizi.ApriCalcolatrice = nullptr;
}

}  // namespace

namespace {

bool fuocoNellaGriglia(TFormpScheda& f)
{
    QWidget* w = QApplication::focusWidget();
    return w && (w == f.griglia() || f.griglia()->isAncestorOf(w));
}

/// Types where the keyboard focus is, as a user does, then presses Enter there.
void scrivi(const QString& testo)
{
    if (!testo.isEmpty()) {
        QTest::keyClicks(QApplication::focusWidget(), testo.left(1));
        QTest::keyClicks(QApplication::focusWidget(), testo.mid(1));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
}

/// Answers the next code chooser by double-clicking the first code of one of its grids.
class RispostaScelta {
public:
    explicit RispostaScelta(bool entrate)
    {
        m_attesa.setInterval(5);
        QObject::connect(&m_attesa, &QTimer::timeout, [this, entrate] {
            auto* s = qobject_cast<cashbook::ui::TFormpScCmov*>(QApplication::activeModalWidget());
            if (!s)
                return;
            m_attesa.stop();
            QTableWidget* g = entrate ? s->grigliaEntrate() : s->grigliaUscite();
            const QPoint p = g->visualItemRect(g->item(0, 0)).center();
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, p);
            risposto = true;
        });
        m_attesa.start();
    }
    bool risposto = false;

private:
    QTimer m_attesa;
};

/// A code chosen as a user does: "Scelta", a click on a list's label, or a list itself.
void scegli(TFormpScheda& f, const QString& via, bool entrate)
{
    if (via.startsWith(u"ComboBox"_s)) {
        auto* c = f.findChild<QComboBox*>(via);
        c->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(c, Qt::Key_Down);
        QCoreApplication::processEvents();
        return;
    }
    RispostaScelta r(entrate);
    QWidget* w = f.findChild<QWidget*>(via);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    // The window manager gives the sheet back its activation when the chooser has gone; the
    // offscreen platform has none, so the test does it.
    f.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_TRUE(r.risposto) << via.toStdString();
}

TEST_F(FormSchedaTest, Issue19_AfterAChoiceTypingGoesOnInTheRowsNextCell)
{
    struct Caso {
        const char* via;
        bool entrate;
        const char* codice;
        int colonnaImporto;
    };
    const std::vector<Caso> casi = {{"ToolButton_LegCod", false, "U0001", cashbook::ColUscite},
                                    {"LabelCodiciEntrate", true, "E0003", cashbook::ColEntrate},
                                    {"LabelCodiciUscite", false, "U0001", cashbook::ColUscite},
                                    {"ComboBox2", true, "E0003", cashbook::ColEntrate},
                                    {"ComboBox1", false, "U0001", cashbook::ColUscite}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.via);
        QFile::remove(mese());
        cashbook::statoScheda() = {};
        TFormpScheda f;
        mostra(f);
        scrivi(u"5"_s);
        scegli(f, QString::fromLatin1(c.via), c.entrate);
        EXPECT_EQ(cella(f, 1, 1), QString::fromLatin1(c.codice));
        EXPECT_TRUE(fuocoNellaGriglia(f));
        EXPECT_EQ(f.griglia()->rigaScheda(), 1);
        EXPECT_EQ(f.griglia()->colonnaScheda(), cashbook::ColAnnotazione);
        // The next Enter finishes the annotation: it does not press "OK".
        scrivi(u"Pagato in contanti"_s);
        EXPECT_EQ(cella(f, 2, 1), u"Pagato in contanti"_s);
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(cashbook::statoScheda().chiusaOk);
        EXPECT_FALSE(QFile::exists(mese()));
        EXPECT_EQ(f.griglia()->colonnaScheda(), c.colonnaImporto);
        EXPECT_TRUE(fuocoNellaGriglia(f));
        cashbook::statoScheda().modificata = false;
        f.close();
    }
}

TEST_F(FormSchedaTest, Issue19_AMonthTypedWithKeyboardAndMouseNeverLosesFocus)
{
    TFormpScheda f;
    mostra(f);
    auto controlla = [&f](const char* passo) {
        SCOPED_TRACE(passo);
        EXPECT_TRUE(fuocoNellaGriglia(f));
        EXPECT_TRUE(f.isVisible());
    };
    scrivi(u"1"_s);
    scegli(f, u"ToolButton_LegCod"_s, false);
    controlla("Scelta");
    scrivi(u"Affitto gennaio"_s);
    scrivi(u"500"_s);
    controlla("row 1");
    scrivi(u"2"_s);
    scrivi(u"+3"_s);
    scrivi(u"Incasso"_s);
    scrivi(u"120"_s);
    controlla("row 2");
    scrivi(u"3"_s);
    scegli(f, u"ComboBox2"_s, true);
    controlla("list of income codes");
    scrivi(u"Fattura 7"_s);
    scrivi(u"80"_s);
    controlla("row 3");
    scrivi(u"4"_s);
    scegli(f, u"LabelCodiciUscite"_s, false);
    controlla("label of the expense codes");
    scrivi(u"Luce"_s);
    scrivi(u"45,5"_s);
    controlla("row 4");
    // The mouse puts the cursor on the day of row 5.
    const QPoint giorno = f.griglia()->visualRect(f.griglia()->model()->index(4, 0)).center();
    QTest::mouseClick(f.griglia()->viewport(), Qt::LeftButton, {}, giorno);
    scrivi(u"6"_s);
    scrivi(u"-1"_s);
    scrivi(u"Varie"_s);
    scrivi(u"10"_s);
    controlla("row 5");
    EXPECT_EQ(f.griglia()->rigaScheda(), 6);
    EXPECT_EQ(f.griglia()->colonnaScheda(), cashbook::ColGiorno);

    const std::vector<std::array<const char*, 4>> attese = {{"01", "U0001", "Affitto gennaio", ""},
                                                            {"02", "E0003", "Incasso", "120"},
                                                            {"03", "E0003", "Fattura 7", "80"},
                                                            {"04", "U0001", "Luce", ""},
                                                            {"06", "U0001", "Varie", ""}};
    for (int r = 1; r <= 5; ++r) {
        SCOPED_TRACE(r);
        const auto& a = attese[static_cast<size_t>(r - 1)];
        EXPECT_EQ(cella(f, 0, r), QString::fromLatin1(a[0]));
        EXPECT_EQ(cella(f, 1, r), QString::fromLatin1(a[1]));
        EXPECT_EQ(cella(f, 2, r), QString::fromLatin1(a[2]));
        if (*a[3]) {
            EXPECT_EQ(base::TestoInNumero(cella(f, 3, r), 12),
                      QString::fromLatin1(a[3]).toDouble());
        }
    }
    EXPECT_EQ(base::TestoInNumero(cella(f, 4, 4), 12), 45.5);
    f.findChild<QToolButton*>(u"ToolButton4"_s)->click();
    EXPECT_EQ(readBytes(mese()).count("\r\n"), 20);
    EXPECT_TRUE(fuocoNellaGriglia(f));
    f.close();
}

TEST_F(FormSchedaTest, Issue19_ColumnsShowWholeValuesAndHeadings)
{
    writeConti({u"CS001"_s, u"Cassa"_s, u"BS002"_s, u"Banca"_s, u"SS003"_s, u"Unica"_s});
    struct Caso {
        bool unica;
        bool progressivo;
        int larghezza;
    };
    const std::vector<Caso> casi = {{false, true, 1000},
                                    {false, false, 1000},
                                    {false, true, 700},
                                    {true, true, 800},
                                    {true, false, 1366}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(c.unica) + " " + std::to_string(c.progressivo) + " " +
                     std::to_string(c.larghezza));
        cashbook::statoScheda() = {};
        cashbook::statoScheda().opzioni.ColonnaNumProgrOk = c.progressivo;
        if (c.unica)
            cashbook::ImpostaContoAttivoN(3, u"Unica"_s);
        else
            cashbook::ImpostaContoAttivoN(1, u"Cassa"_s);
        const int chiave = c.unica ? 5 + 35 * 11 + 500 * 2026 : 5 + 35 * 3 + 500 * 2024;
        writeBytes(mese(),
                   cashbook::formatMovement(chiave, 1234567.89, u"Incasso"_s, u"E0003"_s, 1008) +
                       cashbook::formatMovement(chiave, 12, u"Affitto"_s, u"U0001"_s, 7));
        TFormpScheda f;
        f.resize(c.larghezza, 600);
        mostra(f);
        QCoreApplication::processEvents();
        QTableView* g = f.griglia();
        const QFontMetrics fm = g->fontMetrics();
        const int margine =
            2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
        const QHeaderView* h = g->horizontalHeader();
        const QFontMetrics fmh = h->fontMetrics();
        const int margineTitolo = 2 * g->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        EXPECT_EQ(cella(f, 0, 1), c.unica ? u"05/11/2026"_s : u"05"_s);
        EXPECT_EQ(cella(f, 5, 2), u"1008"_s);
        for (int col : {0, 1, 3, 4, 5}) {
            SCOPED_TRACE(col);
            const QString titolo = h->model()->headerData(col, Qt::Horizontal).toString();
            EXPECT_GE(g->columnWidth(col), fmh.horizontalAdvance(titolo) + margineTitolo);
            EXPECT_GE(g->columnWidth(col), h->sectionSizeHint(col));
            for (int r = 1; r <= 2; ++r)
                EXPECT_GE(g->columnWidth(col), fm.horizontalAdvance(cella(f, col, r)) + margine);
        }
        // The shares of the width stay where the values fit in them.
        const int w = g->viewport()->width();
        EXPECT_GE(g->columnWidth(3), static_cast<int>(w * 0.15));
        EXPECT_GE(g->columnWidth(0), static_cast<int>(w * (c.unica ? 0.10 : 0.03)));
        EXPECT_GE(g->columnWidth(2), h->sectionSizeHint(2));
        // A single sheet shows only the month's column of the totals.
        EXPECT_FALSE(f.findChild<QLabel*>(u"LabelTitoloTotale0"_s)->isHidden());
        for (const char* nome : {"LabelTitoloTotale1", "LabelTitoloTotale2", "LabelTotale01"})
            EXPECT_EQ(f.findChild<QLabel*>(QString::fromLatin1(nome))->isHidden(), c.unica) << nome;
        f.close();
    }
    cashbook::statoScheda().opzioni = {};
}

TEST_F(FormSchedaTest, ColumnWidthsMatchMeasuringEveryValue)
{
    // A month of varied values: amounts of every size made of narrow and wide digits,
    // codes of several letters, progressive numbers of one to five digits. The widths must be
    // those of measuring every value, after opening, resizing and editing.
    const int base = 35 * 3 + 500 * 2024;
    const char* const codici[] = {"E0003", "U0001", "X0001", "W0002", "I1111", "M8888"};
    QByteArray bytes;
    for (int i = 1; i <= 600; ++i) {
        const double valori[] = {i * 37.91, 11111.11 / i,    1.0 * i, 88888.88 - i * 100.37,
                                 4444.44,   19.11 * (i % 50)};
        bytes += cashbook::formatMovement(base + 1 + i % 28, valori[i % 6], u"Nota %1"_s.arg(i * 7),
                                          QString::fromLatin1(codici[i % 6]),
                                          i % 7 == 0 ? 11111 : i * 13 % 10000);
    }
    writeBytes(mese(), bytes);
    cashbook::statoScheda().opzioni.ColonnaNumProgrOk = true;
    TFormpScheda f;
    f.resize(1000, 600);
    mostra(f);
    QCoreApplication::processEvents();
    QTableView* g = f.griglia();
    const auto misuraTutto = [g] {
        const QFontMetrics fm = g->fontMetrics();
        const int margine =
            2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1) + 2;
        std::array<int, cashbook::ColonneScheda> titoli{};
        for (int c = 0; c < cashbook::ColonneScheda; ++c)
            titoli[size_t(c)] = g->horizontalHeader()->sectionSizeHint(c);
        return cashbook::larghezzeColonneScheda(
            g->viewport()->width(), false, true, titoli,
            [&fm, margine](const QString& t) { return fm.horizontalAdvance(t) + margine; });
    };
    const auto larghezze = [g] {
        std::array<int, cashbook::ColonneScheda> w{};
        for (int c = 0; c < cashbook::ColonneScheda; ++c)
            w[size_t(c)] = g->columnWidth(c);
        return w;
    };
    ASSERT_TRUE(cella(f, cashbook::ColAnnotazione, 600).startsWith(u"Nota "_s));
    EXPECT_EQ(larghezze(), misuraTutto());
    for (int larghezza : {700, 1366, 900}) {
        SCOPED_TRACE(larghezza);
        f.resize(larghezza, 600);
        QCoreApplication::processEvents();
        EXPECT_EQ(larghezze(), misuraTutto());
    }
    // A wider amount typed in widens its column at once.
    const int prima = g->columnWidth(cashbook::ColEntrate);
    int riga = 1;
    while (cella(f, cashbook::ColCodice, riga) != u"E0003"_s)
        ++riga;
    g->setCurrentIndex(g->model()->index(riga - 1, cashbook::ColEntrate));
    digita(f, u"8888888,88"_s);
    ASSERT_EQ(base::TestoInNumero(cella(f, cashbook::ColEntrate, riga), 12), 8888888.88);
    EXPECT_EQ(larghezze(), misuraTutto());
    EXPECT_GT(g->columnWidth(cashbook::ColEntrate), prima);
    f.close();
    cashbook::statoScheda().opzioni = {};
}

TEST_F(FormSchedaTest, Issue19_EveryCommandIsInViewOnA1366PixelScreen)
{
    base::impostazioni().ComandiConversioneOk = true;
    cashbook::statoContoAttivo().MeseAttivo = 12;
    cashbook::statoScheda().opzioni.cartellaRegistrazione = true;
    // A registration, whose row has the folder button.
    writeBytes(
        cashbook::NomeFileMese(12, 2024),
        cashbook::formatMovement(35 * 12 + 500 * 2024 + 2, 500, u"Affitto"_s, u"U0001"_s, 1));
    for (int larghezza : {1366, 1000}) {
        SCOPED_TRACE(larghezza);
        TFormpScheda f;
        f.resize(larghezza, 700);
        mostra(f);
        f.griglia()->vaiA(0, 1);
        QCoreApplication::processEvents();
        EXPECT_LE(f.width(), 1366);
        const QList<QToolButton*> comandi =
            f.findChild<QWidget*>(u"ToolBar1"_s)->findChildren<QToolButton*>();
        int visibili = 0;
        for (QToolButton* b : comandi) {
            if (b->isHidden())
                continue;
            ++visibili;
            SCOPED_TRACE(b->objectName().toStdString());
            const QRect r(b->mapTo(&f, QPoint(0, 0)), b->size());
            EXPECT_TRUE(f.rect().contains(r));
            EXPECT_EQ(b->visibleRegion().boundingRect(), b->rect());
        }
        EXPECT_GE(visibili, 20);
        for (const char* nome : {"ToolButton2", "Button_Saldo", "SpeedButton1", "Button_Cart"})
            EXPECT_FALSE(f.findChild<QToolButton*>(QString::fromLatin1(nome))->isHidden()) << nome;
        f.close();
    }
    cashbook::statoScheda().opzioni = {};
}

TEST_F(FormSchedaTest, Issue19_SortShowsTheNewCurrentRowsCode)
{
    scriviTreMovimenti();
    TFormpScheda f;
    mostra(f);
    f.griglia()->vaiA(cashbook::ColUscite, 1);
    auto* entrate = f.findChild<QComboBox*>(u"ComboBox2"_s);
    auto* uscite = f.findChild<QComboBox*>(u"ComboBox1"_s);
    EXPECT_EQ(uscite->currentText(), u"Affitto"_s);
    testreport::CopioneModale copione({{u"FormTabOrd"_s, [](QWidget* d) {
                                            figlio<QRadioButton>(*d, "RadioGroup_Cre1")->click();
                                            figlio<QPushButton>(*d, "BitBtnOrdina")->click();
                                        }}});
    f.findChild<QToolButton*>(u"ToolButton17"_s)->click();
    ASSERT_TRUE(copione.finito());
    // By expense ascending: the cashed invoice (no expense) comes first.
    EXPECT_EQ(cella(f, 1, 1), u"E0003"_s);
    EXPECT_EQ(cella(f, 2, 1), u"Incasso fattura 12"_s);
    EXPECT_EQ(entrate->currentText(), u"Incassi"_s);
    EXPECT_EQ(uscite->currentIndex(), -1);
    cashbook::statoScheda().modificata = false;
    f.close();
}

TEST_F(FormSchedaTest, Issue84_SortOpensTheGridSortDialogPresetOnTheCurrentColumn)
{
    const int base = 35 * 3 + 500 * 2024;
    writeBytes(mese(),
               cashbook::formatMovement(base + 2, 500, u"Affitto marzo"_s, u"U0001"_s, 1) +
                   cashbook::formatMovement(base + 5, 100, u"Incasso fattura 12"_s, u"E0003"_s, 2) +
                   cashbook::formatMovement(base + 7, 250, u"Incasso fattura 13"_s, u"E0003"_s, 3) +
                   cashbook::formatMovement(base + 9, 80, u"Fattura luce"_s, u"U0001"_s, 4));
    TFormpScheda f;
    mostra(f);
    f.griglia()->vaiA(cashbook::ColEntrate, 1);
    bool cancellato = false;
    testreport::CopioneModale copione(
        {{u"FormTabOrd"_s,
          [&cancellato](QWidget* d) {
              // "Chiudi" leaves the sheet as it was.
              cancellato = true;
              figlio<QPushButton>(*d, "BitBtnChiudi")->click();
          }},
         {u"FormTabOrd"_s, [](QWidget* d) {
              EXPECT_EQ(d->windowTitle(), u"Ordina Scheda di Marzo 2024 - Cassa"_s);
              EXPECT_EQ(figlio<QLabel>(*d, "Label1")->text(), u"Entrate"_s);
              EXPECT_EQ(figlio<QComboBox>(*d, "ComboBox1")->currentText(), u"Entrate"_s);
              EXPECT_TRUE(figlio<QRadioButton>(*d, "RadioGroup_Tp1")->isChecked()) << "numeric";
              EXPECT_TRUE(figlio<QRadioButton>(*d, "RadioGroup_Cre2")->isChecked()) << "auto";
              EXPECT_EQ(figlio<QLabel>(*d, "Label4")->text(), u"4 elementi da ordinare"_s);
              figlio<QRadioButton>(*d, "RadioGroup_Cre0")->click();
              figlio<QPushButton>(*d, "BitBtnOrdina")->click();
          }}});
    auto* ordina = f.findChild<QToolButton*>(u"ToolButton17"_s);
    ordina->click();
    ASSERT_TRUE(cancellato);
    EXPECT_EQ(cella(f, 2, 1), u"Affitto marzo"_s);
    EXPECT_FALSE(cashbook::statoScheda().modificata);
    ordina->click();
    ASSERT_TRUE(copione.finito());
    // Descending by income: the larger invoice first, then the smaller one.
    EXPECT_EQ(cella(f, 2, 1), u"Incasso fattura 13"_s);
    EXPECT_EQ(cella(f, 2, 2), u"Incasso fattura 12"_s);
    EXPECT_TRUE(cashbook::statoScheda().modificata);
    EXPECT_EQ(f.focusWidget(), f.griglia());
    cashbook::statoScheda().modificata = false;
    f.close();
}

// Typed into the sheet the main window opens: a refused amount stays in the cell as typed and
// the cursor on it; the totals say "Importo errato" at once; " Ok " and "Si" to the close question
// refuse to save it (it used to go back, or be saved as 0), and the mended amount is saved.
TEST_F(FormSchedaTest, Issue87_ARefusedAmountStaysAsTypedAndTheSaveRefusesIt)
{
    cashbook::installa();
    cashbook::ui::installa();
    scriviTreMovimenti();
    const QByteArray letti = readBytes(mese());
    QStringList celle;
    QStringList totali;
    QStringList salvataggi;
    bool aperta = false;
    const auto [apertaOk, finito] = apriScheda([&](TFormpScheda& f) {
        f.griglia()->vaiA(cashbook::ColGiorno, 4);
        digita(f, u"10"_s);
        digita(f, u"+3"_s);
        digita(f, u"Incasso"_s);
        m_rec.clear();
        base::statoMessaggi() = {};
        digita(f, u"12,3x"_s);
        celle << m_rec.texts().join(u'|') << cella(f, cashbook::ColEntrate, 4)
              << QString::number(f.griglia()->rigaScheda() * 10 + f.griglia()->colonnaScheda());
        // A click on the row below, where Enter went already, shows the totals up to it; the
        // bad amount, reported when typed, is not reported again.
        m_rec.clear();
        base::statoMessaggi() = {};
        QTest::mouseClick(f.griglia()->viewport(), Qt::LeftButton, {},
                          f.griglia()->visualRect(f.griglia()->model()->index(4, 2)).center());
        totali << m_rec.texts().join(u'|') << totale(f, 0, 0);
        m_rec.clear();
        base::statoMessaggi() = {};
        figlio<QToolButton>(f, "ToolButton11")->click();
        salvataggi << m_rec.texts().join(u'|');
        // The close question's "Si" saves nothing either, and the sheet stays.
        m_rec.clear();
        base::statoMessaggi() = {};
        m_rec.answers = {1};
        f.close();
        salvataggi << m_rec.texts().join(u'|');
        aperta = f.isVisible();
        f.griglia()->vaiA(cashbook::ColEntrate, 4);
        digita(f, u"12,3"_s);
        figlio<QToolButton>(f, "ToolButton11")->click();
    });
    EXPECT_TRUE(apertaOk);
    EXPECT_TRUE(finito);
    EXPECT_EQ(celle, (QStringList{u"Errore: Valore numerico errato (12,3x)"_s, u"12,3x"_s,
                                  QString::number(5 * 10 + cashbook::ColGiorno)}));
    EXPECT_EQ(totali, (QStringList{QString(), base::FormattaNumero(12, false, 100)}));
    const QString rifiuto = u"Errore: Dati numerici errati|Errore: Nel salvataggio scheda"_s;
    EXPECT_EQ(salvataggi, (QStringList{rifiuto, u"Salvare le modifiche|"_s + rifiuto}));
    EXPECT_TRUE(aperta);
    const QByteArray scritti = readBytes(mese());
    EXPECT_TRUE(scritti.startsWith(letti)) << scritti.toStdString();
    EXPECT_TRUE(scritti.contains("\r\n" + cashbook::formatFileAmount(12.3) + "\r\nIncasso\r\n"))
        << scritti.toStdString();
}

// Left with Enter or Tab, a refused amount moves the cursor on as any cell does (it kept it
// once): its error once, the bad cell counted as 0 in the totals, its text kept; " Ok " saves
// nothing.
TEST_F(FormSchedaTest, Issue89_ARefusedAmountLeftWithEnterOrTabMovesOnAndCountsAsZero)
{
    cashbook::installa();
    cashbook::ui::installa();
    scriviTreMovimenti();
    const QByteArray letti = readBytes(mese());
    struct Caso {
        int riga;
        QStringList prima;  ///< typed from column 0, each with Enter
        Qt::Key tasto;      ///< leaves the amount
        int colonna;        ///< where the refused text stands afterwards
        int rigaDopo;       ///< where the cursor went
    };
    const Caso casi[] = {
        {4, {u"10"_s, u"+3"_s, u"Incasso"_s}, Qt::Key_Return, cashbook::ColEntrate, 5},
        {5, {u"11"_s, u"U0001"_s, u"Affitto"_s}, Qt::Key_Tab, cashbook::ColUscite, 5},
        {6, {}, Qt::Key_Return, cashbook::ColUscite, 6},
    };
    QStringList visti;
    QStringList attesi;
    const QString entrate = u"100,00"_s;
    const QString uscite = u"580,00"_s;
    const auto [apertaOk, finito] = apriScheda([&](TFormpScheda& f) {
        for (const Caso& c : casi) {
            f.griglia()->vaiA(c.prima.isEmpty() ? cashbook::ColEntrate : cashbook::ColGiorno,
                              c.riga);
            for (const QString& t : c.prima)
                digita(f, t);
            m_rec.clear();
            base::statoMessaggi() = {};
            QTest::keyClicks(f.griglia(), u"1"_s);
            QTest::keyClicks(QApplication::focusWidget(), u"2,3x"_s);
            QTest::keyClick(QApplication::focusWidget(), c.tasto);
            QCoreApplication::processEvents();
            visti << QString::number(c.riga) + u' ' + m_rec.texts().join(u'|') + u' ' +
                         cella(f, c.colonna, c.riga) + u' ' +
                         QString::number(f.griglia()->rigaScheda()) + u' ' + totale(f, 0, 0) +
                         u' ' + totale(f, 1, 0);
            attesi << QString::number(c.riga) + u" Errore: Valore numerico errato (12,3x) "_s +
                          u"12,3x "_s + QString::number(c.rigaDopo) + u' ' + entrate + u' ' +
                          uscite;
        }
        m_rec.clear();
        base::statoMessaggi() = {};
        figlio<QToolButton>(f, "ToolButton11")->click();
        visti << m_rec.texts().join(u'|');
        attesi << u"Errore: Dati numerici errati|Errore: Nel salvataggio scheda"_s;
        cashbook::statoScheda().modificata = false;
        f.close();
    });
    EXPECT_FALSE(apertaOk);
    EXPECT_TRUE(finito);
    EXPECT_EQ(visti, attesi);
    EXPECT_EQ(readBytes(mese()), letti);
}

// The month is read and written under the hourglass: the message of a load (a day the month
// lacks) and those of a save ("Salva", " Ok " and the close question's "Si") come under it, and
// it is gone afterwards.
TEST_F(FormSchedaTest, Issue89_TheMonthIsReadAndWrittenUnderTheHourglass)
{
    cassatest::PresenterCursore cursori;
    const base::ScopedPresenter guardia(&cursori);
    cashbook::statoContoAttivo().MeseAttivo = 11;
    const int novembre = 35 * 11 + 500 * 2024;
    writeBytes(cashbook::NomeFileMese(11, 2024),
               cashbook::formatMovement(novembre + 31, 20, u"Trentuno"_s, u"E0003"_s, 1));
    TFormpScheda f;
    mostra(f);
    f.griglia()->vaiA(cashbook::ColEntrate, 1);
    digita(f, u"12,3x"_s);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    base::statoMessaggi() = {};
    figlio<QToolButton>(f, "ToolButton4")->click();
    figlio<QToolButton>(f, "ToolButton11")->click();
    cursori.answers = {1};
    f.close();
    EXPECT_TRUE(f.isVisible());
    // The load's error; the amount's (typed, outside; the totals that follow do not repeat
    // it); the three saves' (the close question is asked outside, and not recorded among the
    // messages' cursors).
    const QStringList testi = cursori.texts();
    ASSERT_EQ(testi.size(), 9) << testi.join(u'|').toStdString();
    EXPECT_TRUE(testi[0].startsWith(u"Errore: Giorno errato, righe mantenute"_s));
    EXPECT_EQ(testi[2], u"Errore: Dati numerici errati"_s);
    EXPECT_EQ(testi[6], u"Salvare le modifiche"_s);
    const auto w = Qt::WaitCursor;
    EXPECT_EQ(cursori.forme, (std::vector<Qt::CursorShape>{w, Qt::ArrowCursor, w, w, w, w, w, w}))
        << testi.join(u'|').toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    cashbook::statoScheda().modificata = false;
    f.close();
}

// The receipt, printed from the sheet: "numero di copie" at 0 prints one copy and the option is
// kept as 1, on the page and in the last-session settings at once.
TEST_F(FormSchedaTest, Issue89_AReceiptWithNoCopiesKeepsTheOptionAsOne)
{
    scriviTreMovimenti();
    TFormpScheda f;
    mostra(f);
    f.findChild<QSpinBox*>(u"SpinEdit2"_s)->setValue(0);
    const QString pdf = m_dir.path() + u"/ricevuta.pdf"_s;
    testreport::CopioneModale copione({{u"DialogoRicevuta"_s, [&pdf](QWidget* w) {
                                            auto* d = static_cast<QPrintDialog*>(w);
                                            d->printer()->setOutputFormat(QPrinter::PdfFormat);
                                            d->printer()->setOutputFileName(pdf);
                                            d->done(QDialog::Accepted);
                                        }}});
    figlio<QToolButton>(f, "JvXPButton1")->click();
    EXPECT_TRUE(copione.finito());
    EXPECT_TRUE(readBytes(pdf).startsWith("%PDF"));
    EXPECT_EQ(f.findChild<QSpinBox*>(u"SpinEdit2"_s)->value(), 1);
    EXPECT_EQ(base::ultima().SchedaCopieRicevuta, 1);
    f.close();
}

// "n. di registrazioni da stampare" at 1 printed the current row and the next one: the
// receipt holds as many registrations as the option says, from the current row (at least
// that row).
TEST_F(FormSchedaTest, Issue107_TheReceiptPrintsAsManyRegistrationsAsTheOptionSays)
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
    scriviTreMovimenti();
    TFormpScheda f;
    mostra(f);
    const QStringList righe{u"Affitto marzo"_s, u"Incasso fattura 12"_s, u"Fattura luce"_s};
    struct Caso {
        int registrazioni;
        int stampate;  ///< rows from the first
    };
    const std::vector<Caso> casi{{0, 1}, {1, 1}, {2, 2}, {3, 3}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.registrazioni);
        f.findChild<QSpinBox*>(u"SpinEdit4"_s)->setValue(c.registrazioni);
        f.griglia()->setFocus();
        f.griglia()->setCurrentIndex(f.griglia()->model()->index(0, 2));
        const QString pdf = m_dir.path() + u"/ricevuta%1.pdf"_s.arg(c.registrazioni);
        testreport::CopioneModale copione({{u"DialogoRicevuta"_s, [&pdf](QWidget* w) {
                                                auto* d = static_cast<QPrintDialog*>(w);
                                                d->printer()->setOutputFormat(QPrinter::PdfFormat);
                                                d->printer()->setOutputFileName(pdf);
                                                d->done(QDialog::Accepted);
                                            }}});
        figlio<QToolButton>(f, "JvXPButton1")->click();
        ASSERT_TRUE(copione.finito());
        QProcess testo;
        testo.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        ASSERT_TRUE(testo.waitForFinished(60000));
        const QString stampato = QString::fromUtf8(testo.readAllStandardOutput());
        for (int r = 0; r < righe.size(); ++r)
            EXPECT_EQ(stampato.contains(righe[r]), r < c.stampate) << righe[r].toStdString() << "\n"
                                                                   << stampato.toStdString();
    }
    f.close();
}

// "1x" typed as "n. di registrazioni da stampare" read as 1 and the receipt printed one. The
// receipt takes the numbers as typed: one that does not read (or is out of range) prints
// nothing, with the message, and the box and the option keep their number; one that reads is
// printed with.
TEST_F(FormSchedaTest, Issue107_AReceiptNumberThatDoesNotReadPrintsNothing)
{
    scriviTreMovimenti();
    TFormpScheda f;
    mostra(f);
    auto* registrazioni = f.findChild<QSpinBox*>(u"SpinEdit4"_s);
    registrazioni->setValue(1);
    const auto ricevuta = [&f](const QString& pdf) {
        bool aperta = false;
        testreport::CopioneModale copione({{u"DialogoRicevuta"_s, [&](QWidget* w) {
                                                aperta = true;
                                                auto* d = static_cast<QPrintDialog*>(w);
                                                d->printer()->setOutputFormat(QPrinter::PdfFormat);
                                                d->printer()->setOutputFileName(pdf);
                                                d->done(QDialog::Accepted);
                                            }}});
        figlio<QToolButton>(f, "JvXPButton1")->click();
        return aperta;
    };
    for (const QString& digitato : {u"1x"_s, u"abc"_s, u"10000"_s}) {
        SCOPED_TRACE(digitato.toStdString());
        m_rec.clear();
        f.griglia()->setCurrentIndex(f.griglia()->model()->index(0, 2));
        registrazioni->setFocus();
        registrazioni->selectAll();
        QTest::keyClicks(registrazioni, digitato);
        const QString pdf = m_dir.path() + u"/rifiutata.pdf"_s;
        EXPECT_FALSE(ricevuta(pdf));
        EXPECT_FALSE(QFileInfo::exists(pdf));
        EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Numero \""_s + digitato + u"\" errato"_s});
        EXPECT_EQ(registrazioni->text(), u"1"_s);
        EXPECT_EQ(cashbook::statoScheda().opzioni.registrazioniDaStampare, 1);
    }
    m_rec.clear();
    f.griglia()->setCurrentIndex(f.griglia()->model()->index(0, 2));
    registrazioni->setFocus();
    registrazioni->selectAll();
    QTest::keyClicks(registrazioni, u"2"_s);
    const QString pdf = m_dir.path() + u"/ricevuta.pdf"_s;
    EXPECT_TRUE(ricevuta(pdf));
    EXPECT_TRUE(readBytes(pdf).startsWith("%PDF"));
    EXPECT_EQ(cashbook::statoScheda().opzioni.registrazioniDaStampare, 2);
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
    if (!QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty()) {
        QProcess testo;
        testo.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        ASSERT_TRUE(testo.waitForFinished(60000));
        const QString stampato = QString::fromUtf8(testo.readAllStandardOutput());
        EXPECT_TRUE(stampato.contains(u"Incasso fattura 12"_s)) << stampato.toStdString();
        EXPECT_FALSE(stampato.contains(u"Fattura luce"_s)) << stampato.toStdString();
    }
    f.close();
}

QStringList& avvisiQt()
{
    static QStringList a;
    return a;
}

void registraAvviso(QtMsgType, const QMessageLogContext&, const QString& testo)
{
    avvisiQt().push_back(testo);
}

/// Shows each message in a real modal box, as the program does, and closes it.
class PresenterModale : public base::RecordingPresenter {
public:
    void message(const QString& title, const QString& text, bool readConfirmation,
                 bool* dontShowAgain) override
    {
        RecordingPresenter::message(title, text, readConfirmation, dontShowAgain);
        QMessageBox box;
        box.setText(text);
        QTimer::singleShot(20, &box, [&box] { box.done(0); });
        box.exec();
    }
};

TEST_F(FormSchedaTest, ADayTheMonthDoesNotHaveIsRefusedAndTheCursorMovesOn)
{
    cashbook::statoContoAttivo().MeseAttivo = 11;
    cashbook::statoContoAttivo().AnnoAttivo = 2026;
    TFormpScheda f;
    mostra(f);
    for (const auto& [tasto, giorno] :
         {std::pair{Qt::Key_Tab, u"31"_s}, std::pair{Qt::Key_Return, u"32"_s}}) {
        SCOPED_TRACE(int(tasto));
        m_rec.clear();
        base::statoMessaggi() = {};
        f.griglia()->vaiA(0, 1);
        QTest::keyClicks(f.griglia(), giorno.left(1));
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, f.griglia());
        QTest::keyClicks(editor, giorno.mid(1));
        QTest::keyClick(editor, tasto);
        QCoreApplication::processEvents();
        EXPECT_TRUE(m_rec.texts().join(u'|').contains(u"Giorno errato"_s));
        // Shown as typed, for the user to mend; the cursor goes on as from any cell.
        EXPECT_EQ(cella(f, 0, 1), giorno);
        EXPECT_EQ(f.griglia()->rigaScheda(), 1);
        EXPECT_EQ(f.griglia()->colonnaScheda(), 1);
    }
    f.griglia()->vaiA(0, 1);
    digita(f, u"30"_s);
    EXPECT_EQ(cella(f, 0, 1), u"30"_s);
    EXPECT_EQ(f.griglia()->colonnaScheda(), 1);
    cashbook::statoScheda().modificata = false;
    f.close();
}

TEST_F(FormSchedaTest, Issue19_AMessageWhileACellIsCheckedClosesTheEditorOnce)
{
    PresenterModale modale;
    const base::ScopedPresenter guardia(&modale);
    avvisiQt().clear();
    const QtMessageHandler prima = qInstallMessageHandler(registraAvviso);
    {
        TFormpScheda f;
        mostra(f);
        scrivi(u"45"_s);
        // Shown once: the editor is not committed a second time when the box takes the focus.
        ASSERT_EQ(modale.texts().size(), 1);
        EXPECT_TRUE(modale.texts()[0].contains(u"Giorno errato"_s));
        // The refused day stays as typed, and the cursor goes on.
        EXPECT_EQ(cella(f, 0, 1), u"45"_s);
        EXPECT_EQ(f.griglia()->colonnaScheda(), 1);
        f.activateWindow();  // as the window manager does when the box has gone
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        EXPECT_TRUE(fuocoNellaGriglia(f));
        f.griglia()->vaiA(0, 1);
        // A command pressed with the cell still open takes what was typed.
        QTest::keyClicks(QApplication::focusWidget(), u"7"_s);
        testreport::CopioneModale chiudi({{u"FormTabOrd"_s, [](QWidget* d) {
                                               figlio<QPushButton>(*d, "BitBtnChiudi")->click();
                                           }}});
        f.findChild<QToolButton*>(u"ToolButton17"_s)->click();
        EXPECT_TRUE(chiudi.finito());
        EXPECT_EQ(cella(f, 0, 1), u"07"_s);
        EXPECT_EQ(f.griglia()->indexWidget(f.griglia()->currentIndex()), nullptr);
        cashbook::statoScheda().modificata = false;
        f.close();
    }
    qInstallMessageHandler(prima);
    for (const QString& a : avvisiQt())
        EXPECT_FALSE(a.contains(u"does not belong to this view"_s)) << a.toStdString();
}

TEST_F(FormSchedaTest, Issue19_PreferencesAreKeptBetweenRuns)
{
    cashbook::statoPreferenzeScheda() = {};
    QTimer::singleShot(0, [] {
        auto* f = qobject_cast<TFormpScheda*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        // A new installation has the first one ticked already.
        f->findChild<QCheckBox*>(u"CheckBox1"_s)->setChecked(true);
        f->findChild<QCheckBox*>(u"CheckBox7"_s)->setChecked(true);
        f->findChild<QCheckBox*>(u"CheckBox_Cart"_s)->click();
        f->findChild<QSpinBox*>(u"SpinEdit2"_s)->setValue(3);
        f->findChild<QComboBox*>(u"ComboBox_Pref"_s)->setEditText(u"->"_s);
        f->findChild<QToolButton*>(u"ToolButton11"_s)->click();
    });
    EXPECT_TRUE(cashbook::ui::ApriSchedaMensile());
    EXPECT_TRUE(QFile::exists(cashbook::PercorsoPreferenzeScheda()));

    // The next run starts from nothing in memory.
    cashbook::statoScheda() = {};
    cashbook::statoPreferenzeScheda() = {};
    bool controllato = false;
    QTimer::singleShot(0, [&controllato] {
        auto* f = qobject_cast<TFormpScheda*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->findChild<QCheckBox*>(u"CheckBox1"_s)->isChecked());
        EXPECT_TRUE(f->findChild<QCheckBox*>(u"CheckBox7"_s)->isChecked());
        EXPECT_FALSE(f->findChild<QCheckBox*>(u"CheckBox_Cart"_s)->isChecked());
        EXPECT_EQ(f->findChild<QSpinBox*>(u"SpinEdit2"_s)->value(), 3);
        EXPECT_EQ(f->findChild<QComboBox*>(u"ComboBox_Pref"_s)->currentText(), u"->"_s);
        controllato = true;
        f->findChild<QToolButton*>(u"ToolButton11"_s)->click();
    });
    EXPECT_TRUE(cashbook::ui::ApriSchedaMensile());
    EXPECT_TRUE(controllato);
    cashbook::statoScheda().opzioni = {};
}

TEST_F(FormSchedaTest, BulkColumnEditChangesTheUsedRowsAndGivesTheFocusBack)
{
    scriviTreMovimenti();
    TFormpScheda f;
    mostra(f);
    auto* comando = f.findChild<QToolButton*>(u"ModificadatiColonna1"_s);
    ASSERT_TRUE(comando->isEnabled());
    f.griglia()->vaiA(cashbook::ColAnnotazione, 2);
    bool aperto = false;
    testreport::CopioneModale copione(
        {{u"FormModCol"_s, [&](QWidget* w) {
              auto& d = *static_cast<report::ui::TFormModCol*>(w);
              aperto = true;
              EXPECT_TRUE(figlio<QRadioButton>(d, "RadioButton2")->isHidden());
              figlio<QRadioButton>(d, "RadioButton4")->click();
              figlio<QLineEdit>(d, "Edit6")->setText(u"N. "_s);
              figlio<QPushButton>(d, "BitBtn1n")->click();
          }}});
    comando->click();
    ASSERT_TRUE(aperto);
    EXPECT_EQ(cella(f, 2, 1), u"N. Affitto marzo"_s);
    EXPECT_EQ(cella(f, 2, 3), u"N. Fattura luce"_s);
    EXPECT_EQ(cella(f, 2, 4), u""_s);
    EXPECT_TRUE(cashbook::statoScheda().modificata);
    EXPECT_EQ(f.focusWidget(), f.griglia());
    m_rec.answers = {1};  // save on close
    f.close();
    EXPECT_TRUE(readBytes(mese()).contains("\r\nN. Fattura luce\r\n"));
}

// A double click chose the code from the tree of groups only on the code column. While the
// groups' "Codici" is shown, a double click on any cell of a row chooses the row's code: it goes
// into the code column and the cursor on to the annotation; a cancelled tree changes nothing and
// the cursor stays. Without the groups, or on a row that may not change, the double click does
// what it does in any grid.
TEST_F(FormSchedaTest, Issue98_ADoubleClickAnywhereOnTheGridChoosesTheCodeFromTheTree)
{
    writeBytes(cashbook::NomeFileGruppi(false, 0),
               "15|ENTRATE\r\n\t1|Vendite\r\n\t\t2|Contanti\r\n");
    cashbook::ui::installa();
    enum Atteso { Albero, Annullato, Editor, Niente };
    struct Caso {
        int gestione;
        int colonna;
        bool blocca;
        Atteso atteso;
    };
    using cashbook::ColAnnotazione, cashbook::ColCodice, cashbook::ColGiorno, cashbook::ColUscite,
        cashbook::ColProgressivo;
    for (const Caso& c :
         {Caso{2, ColCodice, false, Albero}, Caso{2, ColAnnotazione, false, Albero},
          Caso{2, ColGiorno, false, Albero}, Caso{2, ColUscite, false, Albero},
          Caso{2, ColProgressivo, false, Albero}, Caso{2, ColUscite, false, Annullato},
          Caso{2, ColAnnotazione, true, Niente}, Caso{0, ColCodice, false, Editor},
          Caso{0, ColAnnotazione, false, Editor}}) {
        SCOPED_TRACE(c.gestione * 100 + c.colonna * 10 + c.atteso);
        base::impostazioni().GestioneCodiciMov = c.gestione;
        cashbook::statoScheda() = {};
        cashbook::statoScheda().opzioni.bloccaModifica = c.blocca;
        TFormpScheda f;
        mostra(f);
        if (!c.blocca) {
            digita(f, u"5"_s);
            f.griglia()->vaiA(ColUscite, 1);
            digita(f, u"12"_s);
        }
        const QString prima = cella(f, ColCodice, 1);
        bool aperto = false;
        testreport::CopioneModale copione(
            {{u"FormRicCat"_s, [&](QWidget* w) {
                  aperto = true;
                  if (c.atteso == Annullato) {
                      static_cast<QDialog*>(w)->reject();
                      return;
                  }
                  auto* t = w->findChild<QTreeWidget*>();
                  QTreeWidgetItem* i =
                      t->findItems(u"Contanti"_s, Qt::MatchExactly | Qt::MatchRecursive)[0];
                  t->scrollToItem(i);
                  QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                                    t->visualItemRect(i).center());
              }}});
        const QModelIndex indice = f.griglia()->model()->index(0, c.colonna);
        const QPoint punto = f.griglia()->visualRect(indice).center();
        QTest::mouseClick(f.griglia()->viewport(), Qt::LeftButton, {}, punto);
        QTest::mouseDClick(f.griglia()->viewport(), Qt::LeftButton, {}, punto);
        QCoreApplication::processEvents();
        EXPECT_EQ(aperto, c.atteso == Albero || c.atteso == Annullato);
        // (An editor closed before may still wait for its deletion.)
        const auto editori = f.griglia()->viewport()->findChildren<QLineEdit*>();
        EXPECT_EQ(std::any_of(editori.begin(), editori.end(),
                              [](const QLineEdit* e) { return e->isVisible(); }),
                  c.atteso == Editor);
        if (c.atteso == Albero) {
            EXPECT_EQ(cella(f, ColCodice, 1), u"E1201"_s);
            EXPECT_EQ(cella(f, cashbook::ColEntrate, 1), u"12,00"_s);  // placed by the code's side
            EXPECT_EQ(f.griglia()->colonnaScheda(), ColAnnotazione);
            EXPECT_EQ(f.griglia()->rigaScheda(), 1);
            EXPECT_TRUE(cashbook::statoScheda().modificata);
        } else if (c.atteso != Editor) {
            EXPECT_EQ(cella(f, ColCodice, 1), prima);
            EXPECT_EQ(f.griglia()->colonnaScheda(), c.colonna);
        }
        cashbook::statoScheda().modificata = false;
        f.close();
    }
}

}  // namespace

namespace {

// The sheet's table print: "Stampare i Totali" with Entrate and Uscite ticked prints their sums
// to the cent for Cassa and Banca; the "#" marker labels the row.
TEST_F(FormSchedaTest, TablePrintTotalsKeepTheCentsOnEveryAccount)
{
    base::impostazioni().SeparatoreMigliaia = 1;
    base::impostazioni().TipoArrImportiPN = 12;
    writeBytes(conti(u"CodBanca.cmv"_s), "E0003\r\nIncassi\r\nU0002\r\nBonifici\r\n");
    struct Caso {
        int conto;
        QString descrizione;
        QString uscita;
        int movimenti;
        QStringList totali;  // the printed totals row from column 0; empty: no totals row
    };
    const std::vector<Caso> casi = {
        {1, u"Cassa"_s, u"U0001"_s, 3, {u"#"_s, u""_s, u""_s, u"4 000,00"_s, u"2 406,60"_s}},
        {2, u"Banca"_s, u"U0002"_s, 3, {u"#"_s, u""_s, u""_s, u"4 000,00"_s, u"2 406,60"_s}},
        // One movement prints no totals row, on every account.
        {2, u"Banca"_s, u"U0002"_s, 1, {}},
        {1, u"Cassa"_s, u"U0001"_s, 1, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE((c.descrizione + QString::number(c.movimenti)).toStdString());
        cashbook::ImpostaContoAttivoN(c.conto, c.descrizione);
        const int base = 35 * 3 + 500 * 2024;
        QByteArray movimenti =
            cashbook::formatMovement(base + 2, 2000.3, u"Affitto"_s, c.uscita, 1);
        if (c.movimenti > 1)
            movimenti += cashbook::formatMovement(base + 5, 4000, u"Incasso"_s, u"E0003"_s, 2) +
                         cashbook::formatMovement(base + 9, 406.3, u"Luce"_s, c.uscita, 3);
        writeBytes(mese(), movimenti);
        cashbook::statoScheda() = {};
        TFormpScheda f;
        mostra(f);
        figlio<QCheckBox>(f, "CheckBox6")->setChecked(true);
        QStringList stampata;
        bool aperta = false;
        testreport::CopioneModale copione(
            {{u"FormAntStGrf"_s, [&](QWidget* w) {
                  aperta = true;
                  auto* d = static_cast<report::ui::TFormAntStGrf*>(w);
                  figlio<QCheckBox>(*d, "CheckBox_StTot")->setChecked(true);
                  auto* lista = figlio<QListWidget>(*d, "CheckListBox_Tot");
                  lista->item(3)->setCheckState(Qt::Checked);
                  lista->item(4)->setCheckState(Qt::Checked);
                  d->LeggiValori();
                  const report::GrigliaStampa g =
                      report::PreparaGrigliaStampa(report::statoStampaGriglia());
                  const int ultima = report::statoStampaGriglia().chiamata.ultimaRiga;
                  if (report::statoStampaGriglia().finestra.grigliaLavoro.cell(0, ultima + 1) ==
                      u"#"_s)
                      stampata = g.celle.rowTexts(ultima).mid(0, 5);
                  figlio<QPushButton>(*d, "BitBtn_Chiudi")->click();
              }}});
        f.findChild<QToolButton*>(u"ToolButton3"_s)->click();
        EXPECT_TRUE(aperta);
        EXPECT_EQ(stampata, c.totali);
        f.close();
    }
}

}  // namespace

namespace {

// A quick typist: each key comes before the program has gone back to its loop. Enter used to
// leave its commit to the loop, so the next keys still went to the old cell, and the late
// commit fell on an editor already closed ("does not belong to this view").
TEST_F(FormSchedaTest, Issue80_QuicklyTypedRowsAreKeptWithTheirTotalsAndNoWarnings)
{
    avvisiQt().clear();
    const QtMessageHandler prima = qInstallMessageHandler(registraAvviso);
    {
        TFormpScheda f;
        mostra(f);
        auto* pagina = f.findChild<QLabel*>(u"LabelTotale00"_s)->parentWidget();
        const int larghezza = pagina->width();
        const std::vector<std::array<QString, 4>> righe = {
            {u"1"_s, u"+3"_s, u"Incasso"_s, u"20"_s},
            {u"2"_s, u"+3"_s, u"Incasso fattura"_s, u"22,3"_s},
            {u"3"_s, u"-1"_s, u"Affitto"_s, u"42,3"_s},
        };
        for (const auto& r : righe) {
            for (const QString& testo : r) {
                QTest::keyClicks(QApplication::focusWidget(), testo.left(1));
                QTest::keyClicks(QApplication::focusWidget(), testo.mid(1));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(cella(f, 3, 1), u"20,00"_s);
        EXPECT_EQ(cella(f, 3, 2), u"22,30"_s);
        EXPECT_EQ(cella(f, 4, 3), u"42,30"_s);
        EXPECT_EQ(cella(f, 2, 3), u"Affitto"_s);
        EXPECT_EQ(f.griglia()->rigaScheda(), 4);
        EXPECT_EQ(f.griglia()->colonnaScheda(), cashbook::ColGiorno);
        EXPECT_EQ(totale(f, 0, 0), u"42,30"_s);
        EXPECT_EQ(totale(f, 1, 0), u"42,30"_s);
        EXPECT_EQ(totale(f, 0, 2), u"42,30"_s);
        EXPECT_EQ(totale(f, 2, 2), u"0,00"_s);
        EXPECT_EQ(pagina->width(), larghezza);
        cashbook::statoScheda().modificata = false;
        f.close();
    }
    qInstallMessageHandler(prima);
    for (const QString& a : avvisiQt())
        EXPECT_FALSE(a.contains(u"does not belong to this view"_s)) << a.toStdString();
}

}  // namespace

namespace {

// The receipt's options were loose on the page: they stand in the group " Nella stampa della
// ricevuta ... ". "Stampa Tabellare" follows the mode a print ended in: switched to text in
// the table-print dialog, the tick goes off.
TEST_F(FormSchedaTest, Issue89_TheReceiptGroupAndTheLastPrintMode)
{
    scriviTreMovimenti();
    TFormpScheda f;
    mostra(f);
    auto* gruppo = f.findChild<QGroupBox*>(u"GroupBox1"_s);
    ASSERT_TRUE(gruppo);
    EXPECT_EQ(gruppo->title(), u" Nella stampa della ricevuta ... "_s);
    for (const char* nome :
         {"SpinEdit1", "SpinEdit2", "SpinEdit3", "SpinEdit4", "CheckBox5", "Memo1"})
        EXPECT_TRUE(gruppo->findChild<QWidget*>(QString::fromLatin1(nome))) << nome;

    auto* tabellare = f.findChild<QCheckBox*>(u"CheckBox6"_s);
    tabellare->setChecked(true);
    ASSERT_TRUE(cashbook::statoScheda().opzioni.stampaTabellare);
    int testi = 0;
    report::statoAnteprima().mostraFinestra = [&testi] { ++testi; };
    testreport::CopioneModale copione({{u"FormAntStGrf"_s, [](QWidget* d) {
                                            figlio<QRadioButton>(*d, "RadioGroup_TpSt_0")->click();
                                            figlio<QPushButton>(*d, "BitBtn_Chiudi")->click();
                                        }}});
    f.findChild<QToolButton*>(u"ToolButton3"_s)->click();
    report::statoAnteprima().mostraFinestra = {};
    EXPECT_TRUE(copione.finito());
    EXPECT_EQ(testi, 1);
    EXPECT_FALSE(cashbook::statoScheda().opzioni.stampaTabellare);
    EXPECT_FALSE(tabellare->isChecked());
    // A later change of another option keeps it.
    f.findChild<QCheckBox*>(u"CheckBox8"_s)->click();
    EXPECT_FALSE(cashbook::statoScheda().opzioni.stampaTabellare);
    cashbook::statoScheda().opzioni = {};
    f.close();
}

}  // namespace

namespace {

// A day its month lacks was refused when typed ("Giorno errato"), yet the next "Salva" wrote it
// to the month file. It now stops the save as a bad amount does; a row read so from an older
// file is still written back as it was read. On a monthly sheet and on a single sheet.
TEST_F(FormSchedaTest, Issue97_ATypedDayItsMonthLacksStopsTheSaveAndAReadOneIsKept)
{
    cashbook::installa();
    cashbook::ui::installa();
    writeConti({u"CS001"_s, u"Cassa"_s, u"BS002"_s, u"Banca"_s, u"SS003"_s, u"Unica"_s});
    struct Caso {
        int conto;
        QString nome;
        QString giorno;  ///< typed, its month lacks it
        QString errore;  ///< shown when typed
        QString mendato;
    };
    const Caso casi[] = {
        {1, u"Cassa"_s, u"31"_s, u"Errore: Giorno errato"_s, u"30"_s},
        {3, u"Unica"_s, u"31/11/2024"_s, u"Errore: Data \"31/11/2024\" errata"_s, u"30/11/2024"_s},
    };
    const int novembre = 35 * 11 + 500 * 2024;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome.toStdString());
        cashbook::ImpostaContoAttivoN(c.conto, c.nome);
        cashbook::statoContoAttivo().MeseAttivo = 11;
        cashbook::statoContoAttivo().AnnoAttivo = 2024;
        cashbook::statoScheda() = {};
        const QString file =
            c.conto == 3 ? cashbook::NomeFileSchedaUnica(3) : cashbook::NomeFileMese(11, 2024);
        const QByteArray letto =
            cashbook::formatMovement(novembre + 4, 10, u"Quattro"_s, u"E0003"_s, 1) +
            cashbook::formatMovement(novembre + 31, 20, u"Trentuno"_s, u"E0003"_s, 2);
        writeBytes(file, letto);
        QStringList visti;
        const auto [chiusaOk, finito] = apriScheda([&](TFormpScheda& f) {
            f.griglia()->vaiA(cashbook::ColGiorno, 3);
            m_rec.clear();
            base::statoMessaggi() = {};
            digita(f, c.giorno);
            visti << m_rec.texts().join(u'|') << cella(f, cashbook::ColGiorno, 3);
            digita(f, u"+3"_s);
            digita(f, u"Nuovo"_s);
            digita(f, u"5"_s);
            // Another cell mended, then "Salva".
            f.griglia()->vaiA(cashbook::ColAnnotazione, 1);
            digita(f, u"Quattro bis"_s);
            m_rec.clear();
            base::statoMessaggi() = {};
            figlio<QToolButton>(f, "ToolButton4")->click();
            visti << m_rec.texts().join(u'|')
                  << (readBytes(file) == letto ? u"invariato"_s : u"scritto"_s);
            f.griglia()->vaiA(cashbook::ColGiorno, 3);
            digita(f, c.mendato);
            m_rec.clear();
            base::statoMessaggi() = {};
            figlio<QToolButton>(f, "ToolButton11")->click();
            visti << m_rec.texts().join(u'|');
        });
        EXPECT_TRUE(finito);
        EXPECT_TRUE(chiusaOk);
        EXPECT_EQ(visti, (QStringList{c.errore, c.giorno,
                                      u"Errore: data errata|Errore: Nel salvataggio scheda"_s,
                                      u"invariato"_s, QString()}));
        const QByteArray scritto = readBytes(file);
        EXPECT_TRUE(scritto.startsWith(
            cashbook::formatMovement(novembre + 4, 10, u"Quattro bis"_s, u"E0003"_s, 1) +
            cashbook::formatMovement(novembre + 31, 20, u"Trentuno"_s, u"E0003"_s, 2)))
            << scritto.toStdString();
        EXPECT_TRUE(scritto.contains("\r\n" + QByteArray::number(novembre + 30) + "\r\n" +
                                     cashbook::formatFileAmount(5) + "\r\nNuovo\r\nE0003|"))
            << scritto.toStdString();
    }
}

// Letters in the single sheet's date column were stripped to nothing and taken for the working
// date, shown and saved so. They are reported and kept as typed, and the save refuses them; a
// blank cell stays blank; a weekday before the date is still dropped.
TEST_F(FormSchedaTest, Issue97_LettersInTheSingleSheetsDateColumnAreReportedAndKept)
{
    cashbook::installa();
    cashbook::ui::installa();
    writeConti({u"CS001"_s, u"Cassa"_s, u"BS002"_s, u"Banca"_s, u"SS003"_s, u"Unica"_s});
    cashbook::ImpostaContoAttivoN(3, u"Unica"_s);
    // The working date as the program sets it at start: what the letters were read as.
    base::ImpostaDataLavoro();
    const QString file = cashbook::NomeFileSchedaUnica(3);
    QStringList visti;
    const auto [chiusaOk, finito] = apriScheda([&](TFormpScheda& f) {
        const auto data = [&](int riga, const QString& testo) {
            f.griglia()->vaiA(cashbook::ColGiorno, riga);
            m_rec.clear();
            base::statoMessaggi() = {};
            digita(f, testo);
            visti << cella(f, cashbook::ColGiorno, riga) + u'|' + m_rec.texts().join(u'|');
        };
        data(1, u"abc"_s);
        digita(f, u"+3"_s);
        digita(f, u"Vendita"_s);
        digita(f, u"12"_s);
        data(2, u" "_s);
        m_rec.clear();
        base::statoMessaggi() = {};
        figlio<QToolButton>(f, "ToolButton4")->click();
        visti << m_rec.texts().join(u'|') + u'|' +
                     (QFile::exists(file) ? u"scritto"_s : u"nessun file"_s);
        data(1, u"Lun 05/03/2026"_s);
        figlio<QToolButton>(f, "ToolButton11")->click();
    });
    EXPECT_TRUE(finito);
    EXPECT_TRUE(chiusaOk);
    EXPECT_EQ(visti,
              (QStringList{u"abc|Errore: Data \"abc\" errata"_s, u"|"_s,
                           u"Errore: data errata|Errore: Nel salvataggio scheda|nessun file"_s,
                           u"05/03/2026|"_s}));
    const QByteArray scritto = readBytes(file);
    EXPECT_TRUE(scritto.startsWith(QByteArray::number(base::ChiaveData(5, 3, 2026)) + "\r\n"))
        << scritto.toStdString();
}

// A date with a letter in it ("1x/05/2026") was read as four parts and became 01/03/2005; a month
// and year alone ("03/2026") became day 3 of the working month. Both are no date: reported, kept
// as typed, and refused by the save until a date is typed.
TEST_F(FormSchedaTest, Issue107_ADateCellThatIsNoDateIsReportedKeptAndNotSaved)
{
    cashbook::installa();
    cashbook::ui::installa();
    writeConti({u"CS001"_s, u"Cassa"_s, u"BS002"_s, u"Banca"_s, u"SS003"_s, u"Unica"_s});
    cashbook::ImpostaContoAttivoN(3, u"Unica"_s);
    base::ImpostaDataLavoro();
    const QString file = cashbook::NomeFileSchedaUnica(3);
    QStringList visti;
    const auto [chiusaOk, finito] = apriScheda([&](TFormpScheda& f) {
        const auto data = [&](const QString& testo) {
            f.griglia()->vaiA(cashbook::ColGiorno, 1);
            m_rec.clear();
            base::statoMessaggi() = {};
            digita(f, testo);
            visti << cella(f, cashbook::ColGiorno, 1) + u'|' + m_rec.texts().join(u'|');
        };
        for (const QString& testo : {u"1x/05/2026"_s, u"03/2026"_s, u"5/13/2026"_s}) {
            data(testo);
            if (testo == u"1x/05/2026"_s) {
                digita(f, u"+3"_s);
                digita(f, u"Vendita"_s);
                digita(f, u"12"_s);
            }
        }
        m_rec.clear();
        base::statoMessaggi() = {};
        figlio<QToolButton>(f, "ToolButton4")->click();
        visti << m_rec.texts().join(u'|') + u'|' +
                     (QFile::exists(file) ? u"scritto"_s : u"nessun file"_s);
        data(u"1/5/2026"_s);
        figlio<QToolButton>(f, "ToolButton11")->click();
    });
    EXPECT_TRUE(finito);
    EXPECT_TRUE(chiusaOk);
    EXPECT_EQ(visti,
              (QStringList{u"1x/05/2026|Errore: Data \"1x/05/2026\" errata"_s,
                           u"03/2026|Errore: Data \"03/2026\" errata"_s,
                           u"5/13/2026|Errore: Data \"5/13/2026\" errata"_s,
                           u"Errore: data errata|Errore: Nel salvataggio scheda|nessun file"_s,
                           u"01/05/2026|"_s}));
    const QByteArray scritto = readBytes(file);
    EXPECT_TRUE(scritto.startsWith(QByteArray::number(base::ChiaveData(1, 5, 2026)) + "\r\n"))
        << scritto.toStdString();
}

// A bad amount gave two boxes when typed ("Valore numerico errato", then the totals' "Importo
// errato") and one more at every move to another row. It is reported once when typed and again
// when a save needs it.
TEST_F(FormSchedaTest, Issue97_ABadAmountIsReportedWhenTypedAndWhenSavedNotOnEveryMove)
{
    cashbook::installa();
    cashbook::ui::installa();
    scriviTreMovimenti();
    const QByteArray letti = readBytes(mese());
    QStringList visti;
    const auto [chiusaOk, finito] = apriScheda([&](TFormpScheda& f) {
        f.griglia()->vaiA(cashbook::ColGiorno, 4);
        digita(f, u"10"_s);
        digita(f, u"+3"_s);
        digita(f, u"Incasso"_s);
        m_rec.clear();
        base::statoMessaggi() = {};
        digita(f, u"12,3x"_s);
        visti << m_rec.texts().join(u'|');
        // Clicks and Enter over the rows, as a user who takes longer than the seconds within
        // which an error is not shown again.
        m_rec.clear();
        for (const int riga : {1, 5, 4, 2, 6}) {
            base::statoMessaggi() = {};
            QTest::mouseClick(
                f.griglia()->viewport(), Qt::LeftButton, {},
                f.griglia()->visualRect(f.griglia()->model()->index(riga - 1, 2)).center());
            QTest::keyClick(f.griglia(), Qt::Key_Return);
            QTest::keyClick(f.griglia(), Qt::Key_Down);
        }
        visti << m_rec.texts().join(u'|') << totale(f, 0, 0);
        m_rec.clear();
        base::statoMessaggi() = {};
        figlio<QToolButton>(f, "ToolButton4")->click();
        visti << m_rec.texts().join(u'|');
        cashbook::statoScheda().modificata = false;
        f.close();
    });
    EXPECT_TRUE(finito);
    EXPECT_FALSE(chiusaOk);
    EXPECT_EQ(visti, (QStringList{u"Errore: Valore numerico errato (12,3x)"_s, QString(),
                                  base::FormattaNumero(12, false, 100),
                                  u"Errore: Dati numerici errati|"
                                  u"Errore: Nel salvataggio scheda"_s}));
    EXPECT_EQ(readBytes(mese()), letti);
}

// Enter after a refused day or amount kept the cursor on it. It moves one column right, as after
// any cell (an income row's amount goes on to the next row's day): the text stays, its error is
// shown and the save stays refused.
TEST_F(FormSchedaTest, Issue98_EnterAfterARefusedDayOrAmountMovesOnAsAfterAnyCell)
{
    cashbook::installa();
    cashbook::ui::installa();
    cashbook::statoContoAttivo().MeseAttivo = 11;
    struct Caso {
        int colonna;
        int riga;
        QStringList prima;  ///< typed from the cell on, each with Enter
        QString errato;
        QString errore;
        int colonnaDopo;
        int rigaDopo;
    };
    const Caso casi[] = {
        {cashbook::ColGiorno, 1, {}, u"31"_s, u"Errore: Giorno errato"_s, cashbook::ColCodice, 1},
        {cashbook::ColGiorno,
         2,
         {u"4"_s, u"+3"_s, u"Incasso"_s},
         u"1,2x"_s,
         u"Errore: Valore numerico errato (1,2x)"_s,
         cashbook::ColGiorno,
         3},
        {cashbook::ColGiorno,
         3,
         {u"5"_s, u"U0001"_s, u"Affitto"_s},
         u"3,4x"_s,
         u"Errore: Valore numerico errato (3,4x)"_s,
         cashbook::ColGiorno,
         4},
    };
    QStringList visti;
    QStringList attesi;
    const auto [chiusaOk, finito] = apriScheda([&](TFormpScheda& f) {
        for (const Caso& c : casi) {
            f.griglia()->vaiA(c.colonna, c.riga);
            for (const QString& t : c.prima)
                digita(f, t);
            const int colonna = f.griglia()->colonnaScheda();
            m_rec.clear();
            base::statoMessaggi() = {};
            digita(f, c.errato);
            visti << m_rec.texts().join(u'|') + u' ' + cella(f, colonna, c.riga) + u' ' +
                         QString::number(f.griglia()->colonnaScheda()) + u' ' +
                         QString::number(f.griglia()->rigaScheda());
            attesi << c.errore + u' ' + c.errato + u' ' + QString::number(c.colonnaDopo) + u' ' +
                          QString::number(c.rigaDopo);
        }
        m_rec.clear();
        base::statoMessaggi() = {};
        figlio<QToolButton>(f, "ToolButton11")->click();
        visti << QString::number(m_rec.texts().filter(u"Nel salvataggio scheda"_s).size());
        attesi << u"1"_s;
        cashbook::statoScheda().modificata = false;
        f.close();
    });
    EXPECT_TRUE(finito);
    EXPECT_FALSE(chiusaOk);
    EXPECT_EQ(visti, attesi);
    EXPECT_FALSE(QFile::exists(cashbook::NomeFileMese(11, 2024)));
}

// "Somma importi riga attiva" added a row only when the current row changed (also when a
// command or a key moved it), so a second click on a row, or a click on the current one, added
// nothing. Every click on a row adds its income and takes off its expense; keys add nothing.
TEST_F(FormSchedaTest, Issue98_TheSumBoxAddsTheRowOfEveryClickAlsoTheCurrentOne)
{
    scriviTreMovimenti();  // 500 expense, 100 income, 80 expense
    TFormpScheda f;
    mostra(f);
    figlio<QCheckBox>(f, "CheckBox3")->setChecked(true);
    auto* somma = figlio<QLineEdit>(f, "Edit1");
    const auto clic = [&f](int riga) {
        QTest::mouseClick(
            f.griglia()->viewport(), Qt::LeftButton, {},
            f.griglia()->visualRect(f.griglia()->model()->index(riga - 1, 2)).center());
    };
    clic(2);
    clic(2);
    EXPECT_EQ(somma->text(), base::FormattaNumero(12, false, 200));
    QTest::keyClick(f.griglia(), Qt::Key_Up);
    QTest::keyClick(f.griglia(), Qt::Key_Down);
    EXPECT_EQ(somma->text(), base::FormattaNumero(12, false, 200));
    clic(3);
    EXPECT_EQ(somma->text(), base::FormattaNumero(12, false, 120));
    figlio<QToolButton>(f, "SpeedButton6")->click();
    clic(1);
    EXPECT_EQ(somma->text(), base::FormattaNumero(12, false, -500));
    f.close();
}

// "Calcol." moved the cursor on as Enter does: the result goes into the cell (after a blank on
// the text columns) and the cursor stays on it.
TEST_F(FormSchedaTest, Issue98_TheCalculatorsResultGoesIntoTheCellAndTheCursorStays)
{
    shell::ServiziPrincipale& servizi = shell::serviziPrincipale();
    servizi.ApriCalcolatrice = [](const QString& testo, bool) {
        return testo.isEmpty() ? u"3*4"_s : u"7"_s;
    };
    scriviTreMovimenti();
    TFormpScheda f;
    mostra(f);
    struct Caso {
        int colonna;
        int riga;
        QString cella;
    };
    const Caso casi[] = {
        {cashbook::ColUscite, 1, u"7,00"_s},
        {cashbook::ColAnnotazione, 2, u"Incasso fattura 12 3*4"_s},
        {cashbook::ColGiorno, 3, u"07"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.colonna);
        f.griglia()->vaiA(c.colonna, c.riga);
        figlio<QToolButton>(f, "ToolButton7")->click();
        EXPECT_EQ(cella(f, c.colonna, c.riga), c.cella);
        EXPECT_EQ(f.griglia()->colonnaScheda(), c.colonna);
        EXPECT_EQ(f.griglia()->rigaScheda(), c.riga);
        EXPECT_TRUE(fuocoNellaGriglia(f));
    }
    servizi.ApriCalcolatrice = nullptr;
    cashbook::statoScheda().modificata = false;
    f.close();
}

}  // namespace

namespace {

// The grid kept the rows of the sheet opened before it: after a month of 70 movements (220
// rows), a month of 5 showed "6/219". Each window has the rows of its own month: 151 (150 data
// rows), or the movements + 150 when more than 60 were read.
TEST_F(FormSchedaTest, Issue98_EachSheetWindowHasTheRowCountOfItsOwnMonth)
{
    cashbook::installa();
    cashbook::ui::installa();
    struct Caso {
        int mese;
        int movimenti;
        QString posizione;
    };
    const Caso casi[] = {
        {3, 70, u"71/220"_s}, {4, 5, u"6/151"_s},   {5, 0, u"1/151"_s},
        {6, 61, u"62/211"_s}, {7, 60, u"61/151"_s},
    };
    for (const Caso& c : casi) {
        QByteArray righe;
        for (int i = 0; i < c.movimenti; ++i)
            righe += cashbook::formatMovement(1 + i % 28 + 35 * c.mese + 500 * 2024, 10 + i,
                                              u"Riga %1"_s.arg(i + 1), u"U0001"_s, 100 + i);
        if (c.movimenti > 0)
            writeBytes(cashbook::NomeFileMese(c.mese, 2024), righe);
    }
    QStringList visti;
    QStringList attesi;
    for (const Caso& c : casi) {
        cashbook::statoContoAttivo().MeseAttivo = c.mese;
        const auto [chiusaOk, finito] = apriScheda([&](TFormpScheda& f) {
            visti << QString::number(c.mese) + u' ' + figlio<QLabel>(f, "LabelPosizione")->text() +
                         u' ' + QString::number(f.griglia()->model()->rowCount());
            f.close();
        });
        EXPECT_TRUE(finito);
        EXPECT_FALSE(chiusaOk);
        // "Posizione" counts the grid's header row too; the model holds the data rows.
        attesi << QString::number(c.mese) + u' ' + c.posizione + u' ' +
                      QString::number(c.posizione.section(u'/', 1).toInt() - 1);
    }
    EXPECT_EQ(visti, attesi);
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
}

}  // namespace

namespace {

// The save of a row with a day or amount that is not a number named the sheet and the text
// ("Dati numerici errati -> Scheda [abc]"). It shows "Dati numerici errati", the save and the
// copy into the sheet's clipboard file still refused; the error when typed is unchanged.
TEST_F(FormSchedaTest, Issue98_ADayOrAmountThatIsNotANumberIsSavedAsDatiNumericiErrati)
{
    cashbook::installa();
    cashbook::ui::installa();
    scriviTreMovimenti();
    const QByteArray letti = readBytes(mese());
    struct Caso {
        QStringList riga;  ///< day, code, annotation, amount of row 4, each with Enter
        QString digitato;
    };
    const Caso casi[] = {
        {{u"10"_s, u"+3"_s, u"Incasso"_s, u"abc"_s}, u"Errore: Valore numerico errato (abc)"_s},
        {{u"4x"_s, u"+3"_s, u"Incasso"_s, u"7"_s}, u"Errore: Giorno errato"_s},
    };
    const QString rifiuto = u"Errore: Dati numerici errati|Errore: Nel salvataggio scheda"_s;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.riga.join(u' ').toStdString());
        QStringList visti;
        const auto [chiusaOk, finito] = apriScheda([&](TFormpScheda& f) {
            f.griglia()->vaiA(cashbook::ColGiorno, 4);
            m_rec.clear();
            for (const QString& t : c.riga)
                digita(f, t);
            visti << m_rec.texts().join(u'|');
            for (const char* comando : {"ToolButton4", "ToolButton10"}) {
                m_rec.clear();
                base::statoMessaggi() = {};
                figlio<QToolButton>(f, comando)->click();
                visti << m_rec.texts().join(u'|');
            }
            cashbook::statoScheda().modificata = false;
            f.close();
        });
        EXPECT_TRUE(finito);
        EXPECT_FALSE(chiusaOk);
        EXPECT_EQ(visti, (QStringList{c.digitato, rifiuto, rifiuto}));
        EXPECT_EQ(readBytes(mese()), letti);
        EXPECT_FALSE(QFileInfo::exists(cashbook::NomeFileAppuntiScheda()));
    }
}

}  // namespace

namespace {

struct ParolaStampata {
    QString testo;
    double xMin = 0;
    double xMax = 0;
};

std::vector<ParolaStampata> paroleStampate(const QString& pdf)
{
    QProcess p;
    p.start(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
    EXPECT_TRUE(p.waitForFinished(60000));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression parola(
        uR"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re"_s);
    std::vector<ParolaStampata> out;
    for (auto it = parola.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out.push_back({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return out;
}

// "Stampa Tabellare" printed every column of the sheet right-aligned, the description too. It
// now aligns as the text print does: the amounts to the right, every other column to the left.
TEST_F(FormSchedaTest, Issue107_TheTablePrintAlignsAsTheTextPrint)
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
    scriviTreMovimenti();
    TFormpScheda f;
    mostra(f);
    figlio<QCheckBox>(f, "CheckBox6")->setChecked(true);
    const QString pdf = m_dir.filePath(u"scheda.pdf"_s);
    testreport::CopioneModale copione({{u"FormAntStGrf"_s,
                                        [&](QWidget* w) {
                                            auto* d = static_cast<report::ui::TFormAntStGrf*>(w);
                                            d->dialogoStampa = [&](QPrinter& p) {
                                                p.setOutputFormat(QPrinter::PdfFormat);
                                                p.setOutputFileName(pdf);
                                                return true;
                                            };
                                            figlio<QPushButton>(*d, "BitBtn2")->click();
                                        }},
                                       {u"FormAntStGrf"_s, [](QWidget* d) {
                                            figlio<QPushButton>(*d, "BitBtn_Chiudi")->click();
                                        }}});
    f.findChild<QToolButton*>(u"ToolButton3"_s)->click();
    EXPECT_TRUE(copione.finito());
    const std::vector<ParolaStampata> parole = paroleStampate(pdf);
    const auto trova = [&](const QString& testo) {
        const auto w = std::find_if(parole.cbegin(), parole.cend(),
                                    [&](const ParolaStampata& p) { return p.testo == testo; });
        EXPECT_NE(w, parole.cend()) << testo.toStdString();
        return w == parole.cend() ? ParolaStampata{} : *w;
    };
    // The descriptions start together; the expenses end together.
    const ParolaStampata affitto = trova(u"Affitto"_s);
    const ParolaStampata incasso = trova(u"Incasso"_s);
    const ParolaStampata fattura = trova(u"Fattura"_s);
    EXPECT_NEAR(incasso.xMin, affitto.xMin, 1);
    EXPECT_NEAR(fattura.xMin, affitto.xMin, 1);
    EXPECT_NEAR(trova(u"80,00"_s).xMax, trova(u"500,00"_s).xMax, 1);
    f.close();
}

// A click in the row already current did not refresh it: a code typed over E0003 left
// "Codici entrate" on its description and the totals on the old amounts, and so did "Calcol.".
TEST_F(FormSchedaTest, Issue108_AClickInTheCurrentRowRefreshesItsCodeListsAndTotals)
{
    scriviTreMovimenti();
    shell::ServiziPrincipale& servizi = shell::serviziPrincipale();
    servizi.ApriCalcolatrice = [](const QString&, bool) { return u"7"_s; };
    TFormpScheda f;
    mostra(f);
    auto* entrate = figlio<QComboBox>(f, "ComboBox2");
    auto* uscite = figlio<QComboBox>(f, "ComboBox1");
    const auto importo = [](double x) { return base::FormattaNumero(12, false, x); };
    f.griglia()->vaiA(cashbook::ColCodice, 2);  // E0003, 100 cashed
    ASSERT_EQ(entrate->currentText(), u"Incassi"_s);
    ASSERT_EQ(totale(f, 0, 0), importo(100));
    digita(f, u"U0001"_s);
    ASSERT_EQ(f.griglia()->rigaScheda(), 2);
    const QModelIndex annotazione = f.griglia()->model()->index(1, cashbook::ColAnnotazione);
    QTest::mouseClick(f.griglia()->viewport(), Qt::LeftButton, {},
                      f.griglia()->visualRect(annotazione).center());
    EXPECT_EQ(entrate->currentText(), QString());
    EXPECT_EQ(uscite->currentText(), u"Affitto"_s);
    EXPECT_EQ(totale(f, 0, 0), importo(0));
    EXPECT_EQ(totale(f, 1, 0), importo(600));

    // The calculator's result counts in the totals at once.
    f.griglia()->vaiA(cashbook::ColUscite, 1);
    ASSERT_EQ(totale(f, 1, 0), importo(500));
    figlio<QToolButton>(f, "ToolButton7")->click();
    EXPECT_EQ(cella(f, cashbook::ColUscite, 1), u"7,00"_s);
    EXPECT_EQ(totale(f, 1, 0), importo(7));
    servizi.ApriCalcolatrice = nullptr;
    cashbook::statoScheda().modificata = false;
    f.close();
}

// With "Saltare la digitazione dell'Annotazione" ticked, a code chosen from the lists put the
// cursor on the amount: a chosen code goes on to the annotation whatever the tick.
TEST_F(FormSchedaTest, Issue108_AChosenCodeGoesOnToTheAnnotation)
{
    for (const bool salta : {false, true}) {
        for (const char* via : {"ComboBox2", "ComboBox1", "ToolButton_LegCod"}) {
            SCOPED_TRACE(std::string(via) + (salta ? ", skipping" : ""));
            QFile::remove(mese());
            cashbook::statoScheda() = {};
            TFormpScheda f;
            mostra(f);
            auto* tick = figlio<QCheckBox>(f, "CheckBox8");
            if (tick->isChecked() != salta)
                tick->click();
            f.griglia()->setFocus();
            scrivi(u"5"_s);
            scegli(f, QString::fromLatin1(via), qstrcmp(via, "ComboBox2") == 0);
            EXPECT_FALSE(cella(f, cashbook::ColCodice, 1).isEmpty());
            EXPECT_EQ(f.griglia()->rigaScheda(), 1);
            EXPECT_EQ(f.griglia()->colonnaScheda(), cashbook::ColAnnotazione);
            cashbook::statoScheda().modificata = false;
            f.close();
        }
    }
    cashbook::statoScheda().opzioni = {};
}

// The group chooser "Codici" stood only in the toolbar: it is also beside the code lists of
// "Totali", both shown only while groups of codes are active, and it chooses the row's code.
TEST_F(FormSchedaTest, Issue108_TheGroupChooserIsBesideTheCodeListsAndInTheToolbar)
{
    writeBytes(cashbook::NomeFileGruppi(false, 0),
               "15|ENTRATE\r\n\t1|Vendite\r\n\t\t2|Contanti\r\n");
    cashbook::ui::installa();
    for (const int gestione : {2, 0}) {
        SCOPED_TRACE(gestione);
        base::impostazioni().GestioneCodiciMov = gestione;
        cashbook::statoScheda() = {};
        TFormpScheda f;
        mostra(f);
        auto* pagina =
            figlio<QWidget>(f, "PageControl1")->findChild<QToolButton*>(u"Button_RicGpp"_s);
        auto* gemello =
            figlio<QWidget>(f, "ToolBar1")->findChild<QToolButton*>(u"ToolButton_RicGpp"_s);
        ASSERT_NE(pagina, nullptr);
        ASSERT_NE(gemello, nullptr);
        EXPECT_EQ(pagina->isVisible(), gestione == 2);
        EXPECT_EQ(gemello->isVisible(), gestione == 2);
        EXPECT_EQ(pagina->text(), u"Codici"_s);
        EXPECT_EQ(gemello->text(), u"Codici"_s);
        if (gestione == 2) {
            digita(f, u"5"_s);
            testreport::CopioneModale copione(
                {{u"FormRicCat"_s, [](QWidget* w) {
                      auto* t = w->findChild<QTreeWidget*>();
                      QTreeWidgetItem* i =
                          t->findItems(u"Contanti"_s, Qt::MatchExactly | Qt::MatchRecursive)[0];
                      t->scrollToItem(i);
                      QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                                        t->visualItemRect(i).center());
                  }}});
            pagina->click();
            EXPECT_TRUE(copione.finito());
            EXPECT_EQ(cella(f, cashbook::ColCodice, 1), u"E1201"_s);
            EXPECT_EQ(f.griglia()->colonnaScheda(), cashbook::ColAnnotazione);
        }
        cashbook::statoScheda().modificata = false;
        f.close();
    }
}

// The folder button stood on every row, merely disabled: it shows on a row with a day, a code
// and a progressive, and keeps its place in the toolbar on the others.
TEST_F(FormSchedaTest, Issue108_TheFolderButtonShowsOnlyOnARowWithARegistration)
{
    scriviTreMovimenti();
    cashbook::statoScheda().opzioni.cartellaRegistrazione = true;
    TFormpScheda f;
    mostra(f);
    f.griglia()->vaiA(cashbook::ColAnnotazione, 5);
    digita(f, u"solo una nota"_s);
    auto* cartella = figlio<QToolButton>(f, "Button_Cart");
    const int x = [&] {
        f.griglia()->vaiA(0, 1);
        return cartella->geometry().x();
    }();
    struct Caso {
        int riga;
        bool visibile;
    };
    for (const Caso& c : {Caso{1, true}, Caso{4, false}, Caso{5, false}, Caso{3, true}}) {
        SCOPED_TRACE(c.riga);
        f.griglia()->vaiA(0, c.riga);
        EXPECT_EQ(cartella->isVisible(), c.visibile);
        EXPECT_TRUE(cartella->sizePolicy().retainSizeWhenHidden());
        EXPECT_EQ(cartella->geometry().x(), x);
    }
    f.findChild<QCheckBox*>(u"CheckBox_Cart"_s)->click();  // the option off: never shown
    f.griglia()->vaiA(0, 1);
    EXPECT_FALSE(cartella->isVisible());
    cashbook::statoScheda().modificata = false;
    f.close();
    cashbook::statoScheda().opzioni = {};
}

// "Modifica dati Colonna" wrote any text into the days and amounts: what it writes passes the
// checks of a typed cell. A day or amount that does not read stays as written, with one
// message for all; amounts are formatted and placed by their code's side; codes completed.
TEST_F(FormSchedaTest, Issue108_TheBulkColumnEditRunsTheCellChecks)
{
    struct Caso {
        const char* nome;
        int colonna;
        const char* pulsante;
        const char* campo;
        QString testo;
        std::array<std::array<QString, 2>, 3> celle;  // rows 1 to 3: the column, "Entrate"
        QStringList messaggi;
    };
    using cashbook::ColCodice, cashbook::ColEntrate, cashbook::ColGiorno, cashbook::ColUscite;
    const std::vector<Caso> casi = {
        {"day 45",
         ColGiorno,
         "RadioButton8",
         "Edit10",
         u"45"_s,
         {{{u"45"_s, u""_s}, {u"45"_s, u""_s}, {u"45"_s, u""_s}}},
         {u"Errore: Giorno errato"_s}},
        {"day with a suffix",
         ColGiorno,
         "RadioButton5",
         "Edit7",
         u"x"_s,
         {{{u"02x"_s, u""_s}, {u"05x"_s, u""_s}, {u"09x"_s, u""_s}}},
         {u"Errore: Giorno errato"_s}},
        {"day 7",
         ColGiorno,
         "RadioButton8",
         "Edit10",
         u"7"_s,
         {{{u"07"_s, u""_s}, {u"07"_s, u""_s}, {u"07"_s, u""_s}}},
         {}},
        {"amount 12",
         ColUscite,
         "RadioButton8",
         "Edit10",
         u"12"_s,
         {{{u"12,00"_s, u""_s}, {u""_s, u"100,00"_s}, {u"12,00"_s, u""_s}}},
         {}},
        {"amount with a suffix",
         ColUscite,
         "RadioButton5",
         "Edit7",
         u"x"_s,
         {{{u"500,00x"_s, u""_s}, {u""_s, u"100,00"_s}, {u"80,00x"_s, u""_s}}},
         {u"Errore: Valore numerico errato (500,00x)"_s}},
        {"code +3",
         ColCodice,
         "RadioButton8",
         "Edit10",
         u"+3"_s,
         {{{u"E0003"_s, u"500,00"_s}, {u"E0003"_s, u"100,00"_s}, {u"E0003"_s, u"80,00"_s}}},
         {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        scriviTreMovimenti();
        cashbook::statoScheda() = {};
        m_rec.clear();
        base::statoMessaggi().UltimoErrore.clear();  // each case's own error is shown
        TFormpScheda f;
        mostra(f);
        f.griglia()->vaiA(c.colonna, 1);
        testreport::CopioneModale copione({{u"FormModCol"_s, [&c](QWidget* w) {
                                                figlio<QRadioButton>(*w, c.pulsante)->click();
                                                figlio<QLineEdit>(*w, c.campo)->setText(c.testo);
                                                figlio<QPushButton>(*w, "BitBtn1n")->click();
                                            }}});
        figlio<QToolButton>(f, "ModificadatiColonna1")->click();
        ASSERT_TRUE(copione.finito());
        for (int r = 1; r <= 3; ++r) {
            SCOPED_TRACE(r);
            const auto& atteso = c.celle.at(std::size_t(r - 1));
            EXPECT_EQ(cella(f, c.colonna, r), atteso[0]);
            if (c.colonna != ColGiorno) {
                EXPECT_EQ(cella(f, ColEntrate, r), atteso[1]);
            }
        }
        EXPECT_EQ(m_rec.texts(), c.messaggi);
        EXPECT_TRUE(cashbook::statoScheda().modificata);
        // The column is as wide as the texts written into it, with the cell's margins.
        QTableView* g = f.griglia();
        const int margine =
            2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1) + 2;
        EXPECT_GE(g->columnWidth(c.colonna),
                  g->fontMetrics().horizontalAdvance(c.celle[0][0]) + margine);
        cashbook::statoScheda().modificata = false;
        f.close();
    }
}

}  // namespace

namespace {

// A code chosen from the lists or the chooser that the row already had counted as a change:
// closing then asked about a sheet nobody had changed. Only another code is a change.
TEST_F(FormSchedaTest, Issue106_ChoosingTheCodeTheRowAlreadyHasIsNoChange)
{
    struct Caso {
        const char* via;
        int riga;
        bool cambia;
    };
    const std::vector<Caso> casi = {
        {"ComboBox1", 1, false},          // Affitto on the rent's row
        {"ToolButton_LegCod", 1, false},  // U0001 from the chooser
        {"ComboBox2", 2, false},          // Incassi on the invoice's row
        {"ComboBox2", 1, true},           // Incassi on the rent's row
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.via) + " " + std::to_string(c.riga));
        scriviTreMovimenti();
        cashbook::statoScheda() = {};
        TFormpScheda f;
        mostra(f);
        f.griglia()->vaiA(cashbook::ColUscite, c.riga);
        const QString codice = cella(f, cashbook::ColCodice, c.riga);
        cashbook::statoScheda().modificata = false;
        if (qstrcmp(c.via, "ToolButton_LegCod") == 0) {
            scegli(f, QString::fromLatin1(c.via), false);
        } else {
            auto* combo = figlio<QComboBox>(f, c.via);
            combo->setCurrentIndex(
                combo->findText(qstrcmp(c.via, "ComboBox1") == 0 ? u"Affitto"_s : u"Incassi"_s));
            emit combo->activated(combo->currentIndex());
        }
        EXPECT_EQ(cashbook::statoScheda().modificata, c.cambia);
        EXPECT_EQ(cella(f, cashbook::ColCodice, c.riga) != codice, c.cambia);
        EXPECT_EQ(f.griglia()->colonnaScheda(), cashbook::ColAnnotazione);
        m_rec.clear();
        m_rec.answers = {base::RispostaNo};
        f.close();
        EXPECT_EQ(m_rec.texts(), c.cambia ? QStringList{u"Salvare le modifiche"_s} : QStringList());
    }
}

}  // namespace

namespace {

// A month file there but unreadable opened as an empty sheet with no word, and only the save
// refused: the user is told as the sheet opens, and the save still refuses to replace it.
TEST_F(FormSchedaTest, Issue106_AMonthFileThatCannotBeReadIsToldAsTheSheetOpens)
{
    const QString cartella = pn(u"m0300001.24"_s);  // found in any case
    ASSERT_TRUE(QDir().mkpath(cartella));
    cashbook::ui::installa();
    QStringList allApertura;
    const auto [aperta, eseguito] = apriScheda([&](TFormpScheda& f) {
        allApertura = m_rec.texts();
        digita(f, u"5"_s);
        figlio<QToolButton>(f, "ToolButton4")->click();  // "Salva"
        cashbook::statoScheda().modificata = false;
        f.close();
    });
    EXPECT_TRUE(eseguito);
    EXPECT_EQ(allApertura, QStringList{u"Errore: Lettura file "_s + cartella});
    EXPECT_TRUE(m_rec.texts().contains(u"Errore: Nel salvataggio scheda"_s))
        << m_rec.texts().join(u'|').toStdString();
    EXPECT_TRUE(QFileInfo(cartella).isDir());
}

}  // namespace

namespace {

// "Posizione" gave the data rows only: an empty month showed "1/150". It gives the grid's own
// row count, its header row included, as the cursor moves and after a month that grew it.
TEST_F(FormSchedaTest, Issue109_PosizioneCountsTheGridsHeaderRowToo)
{
    cashbook::installa();
    cashbook::ui::installa();
    QByteArray righe;
    for (int i = 0; i < 70; ++i)
        righe += cashbook::formatMovement(1 + i % 28 + 35 * 4 + 500 * 2024, 10 + i,
                                          u"Riga %1"_s.arg(i + 1), u"U0001"_s, 100 + i);
    writeBytes(cashbook::NomeFileMese(4, 2024), righe);
    QStringList visti;
    for (const int m : {3, 4}) {
        cashbook::statoContoAttivo().MeseAttivo = m;
        const auto [chiusaOk, finito] = apriScheda([&](TFormpScheda& f) {
            auto* posizione = figlio<QLabel>(f, "LabelPosizione");
            visti << posizione->text();
            QTest::keyClick(f.griglia(), Qt::Key_Down);
            visti << posizione->text();
            f.close();
        });
        EXPECT_TRUE(finito);
    }
    EXPECT_EQ(visti, (QStringList{u"1/151"_s, u"2/151"_s, u"71/220"_s, u"72/220"_s}));
}

}  // namespace

// A typed code that matched no code was emptied without a word, and the row saved with no code.
// It is reported and kept as typed, and the save refuses it until a code is typed.
TEST_F(FormSchedaTest, Issue109_ATypedCodeThatMatchesNoneIsReportedKeptAndNotSaved)
{
    cashbook::installa();
    cashbook::ui::installa();
    const QString file = cashbook::NomeFileMese(3, 2024);
    const QByteArray letto =
        cashbook::formatMovement(35 * 3 + 500 * 2024 + 4, 10, u"Quattro"_s, u"E0003"_s, 1);
    writeBytes(file, letto);
    QStringList visti;
    const auto [chiusaOk, finito] = apriScheda([&](TFormpScheda& f) {
        const auto codice = [&](const QString& testo) {
            f.griglia()->vaiA(cashbook::ColCodice, 2);
            m_rec.clear();
            base::statoMessaggi() = {};
            digita(f, testo);
            visti << cella(f, cashbook::ColCodice, 2) + u'|' + m_rec.texts().join(u'|');
        };
        f.griglia()->vaiA(cashbook::ColGiorno, 2);
        digita(f, u"5"_s);
        codice(u"zzz"_s);
        digita(f, u"Nuovo"_s);
        digita(f, u"7"_s);
        m_rec.clear();
        base::statoMessaggi() = {};
        figlio<QToolButton>(f, "ToolButton4")->click();
        visti << m_rec.texts().join(u'|') + u'|' +
                     (readBytes(file) == letto ? u"invariato"_s : u"scritto"_s);
        codice(u"affi"_s);
        figlio<QToolButton>(f, "ToolButton11")->click();
    });
    EXPECT_TRUE(finito);
    EXPECT_TRUE(chiusaOk);
    EXPECT_EQ(visti,
              (QStringList{u"zzz|Errore: Codice \"zzz\" non trovato"_s,
                           u"Errore: Codice errato|Errore: Nel salvataggio scheda|invariato"_s,
                           u"U0001|"_s}));
    EXPECT_EQ(readBytes(file), letto + cashbook::formatMovement(35 * 3 + 500 * 2024 + 5, 7,
                                                                u"Nuovo"_s, u"U0001"_s, 1000));
}

namespace {

// "Modifica dati Colonna" writing a code that matches no code emptied the column without a word
// and the rows were saved with no code. It is reported once, kept as written, and the save
// refuses it, as a code typed in a cell.
TEST_F(FormSchedaTest, Issue109_TheBulkColumnEditKeepsAndReportsACodeThatMatchesNone)
{
    scriviTreMovimenti();
    const QByteArray prima = readBytes(mese());
    TFormpScheda f;
    mostra(f);
    f.griglia()->vaiA(cashbook::ColCodice, 1);
    testreport::CopioneModale copione({{u"FormModCol"_s, [](QWidget* w) {
                                            figlio<QRadioButton>(*w, "RadioButton8")->click();
                                            figlio<QLineEdit>(*w, "Edit10")->setText(u"zzz"_s);
                                            figlio<QPushButton>(*w, "BitBtn1n")->click();
                                        }}});
    figlio<QToolButton>(f, "ModificadatiColonna1")->click();
    ASSERT_TRUE(copione.finito());
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Codice \"zzz\" non trovato"_s});
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(cella(f, cashbook::ColCodice, r), u"zzz"_s) << r;
    m_rec.clear();
    figlio<QToolButton>(f, "ToolButton4")->click();
    EXPECT_EQ(m_rec.texts(),
              (QStringList{u"Errore: Codice errato"_s, u"Errore: Nel salvataggio scheda"_s}));
    EXPECT_EQ(readBytes(mese()), prima);
    cashbook::statoScheda().modificata = false;
    f.close();
}

// The "Totali" page widens with its figures and the grid narrows by as much while the window
// keeps its size. The columns kept the shares of the wider grid: a horizontal scroll bar came
// and "N.Progressivo" was cut. They share the grid's width as it is, whichever way it changes.
TEST_F(FormSchedaTest, Issue109_TheColumnsShareTheGridsWidthWhenTheTotalsWidenOrNarrow)
{
    const int base = 35 * 3 + 500 * 2024;
    writeBytes(mese(), cashbook::formatMovement(base + 2, 10, u"Affitto"_s, u"U0001"_s, 1005));
    cashbook::installa();
    cashbook::ui::installa();
    base::ultima().ColonnaNumProgrOk = true;  // "Visualizzare colonna numero progressivo"
    struct Passo {
        const char* come;
        std::function<void(TFormpScheda&)> fai;
        int verso;  ///< the grid's width afterwards: -1 narrower, +1 wider than before the step
    };
    const std::vector<Passo> passi{
        {"a large amount typed",
         [](TFormpScheda& f) {
             f.griglia()->vaiA(cashbook::ColGiorno, 2);
             for (const QString& testo : {u"7"_s, u"U0001"_s, u"grosso"_s, u"987654321098"_s})
                 digita(f, testo);
         },
         -1},
        {"its row deleted",
         [](TFormpScheda& f) {
             f.griglia()->vaiA(cashbook::ColGiorno, 2);
             f.findChild<QToolButton*>(u"ToolButton6"_s)->click();
         },
         +1},
    };
    // Per step: the window's size kept, the grid's width change, the columns' width and the
    // viewport's, the scroll bar, the progressive shown.
    struct Visto {
        bool stessaFinestra;
        int verso;
        int colonne, vista;
        bool barra;
        QString progressivo;
    };
    std::vector<Visto> visti;
    int iniziale = 0;
    int vistaIniziale = -1;
    const auto [aperta, eseguito] = apriScheda([&](TFormpScheda& f) {
        f.resize(1000, 600);
        QCoreApplication::processEvents();
        QTableView* g = f.griglia();
        const auto somma = [g] {
            int w = 0;
            for (int c = 0; c < cashbook::ColonneScheda; ++c)
                w += g->columnWidth(c);
            return w;
        };
        iniziale = somma();
        vistaIniziale = g->viewport()->width();
        const QSize finestra = f.size();
        for (const Passo& p : passi) {
            const int prima = g->width();
            p.fai(f);
            // Each layout passes its new size up with an event of its own: the page, the
            // tabs, the window.
            for (int i = 0; i < 4; ++i)
                QCoreApplication::processEvents();
            const int dopo = g->width();
            visti.push_back({f.size() == finestra,
                             dopo > prima   ? 1
                             : dopo < prima ? -1
                                            : 0,
                             somma(), g->viewport()->width(), g->horizontalScrollBar()->isVisible(),
                             cella(f, cashbook::ColProgressivo, 1)});
        }
        cashbook::statoScheda().modificata = false;
        f.close();
    });
    EXPECT_TRUE(eseguito);
    EXPECT_FALSE(aperta);
    ASSERT_EQ(iniziale, vistaIniziale);
    ASSERT_EQ(visti.size(), passi.size());
    for (std::size_t i = 0; i < passi.size(); ++i) {
        SCOPED_TRACE(passi[i].come);
        const Visto& v = visti[i];
        EXPECT_TRUE(v.stessaFinestra);
        EXPECT_EQ(v.verso, passi[i].verso) << "the totals change the grid's width";
        EXPECT_EQ(v.colonne, v.vista);
        EXPECT_FALSE(v.barra);
        EXPECT_EQ(v.progressivo, u"1005"_s);
    }
    cashbook::statoScheda().opzioni = {};
}

}  // namespace

// The day and amount columns were darkened by Qt's own step, much darker than the program's
// brightness routine every other darkened colour takes.
TEST_F(FormSchedaTest, Issue109_TheDayAndAmountColumnsAreDarkenedByTheProgramsBrightnessStep)
{
    TFormpScheda f;
    mostra(f);
    for (const int riga : {1, 2}) {
        // The annotation column keeps the row's own colour, white or the alternate one.
        const quint32 proprio = base::ui::coloreWindows(sfondo(f, 2, riga));
        const struct {
            int col;
            int passo;
        } casi[] = {{0, 6}, {3, 3}, {4, 3}};
        for (const auto& c : casi) {
            SCOPED_TRACE(riga * 10 + c.col);
            EXPECT_EQ(sfondo(f, c.col, riga),
                      base::ui::coloreQt(base::LuminositaColore(proprio, -c.passo)));
        }
    }
    const QColor bianca = sfondo(f, 2, 1) == QColor(Qt::white) ? sfondo(f, 0, 1) : sfondo(f, 0, 2);
    EXPECT_EQ(bianca, QColor(249, 249, 249));
    f.close();
}
