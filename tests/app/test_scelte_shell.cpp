// The shell's windows choose files and folders through the program's own chooser, as the
// program wires it: the text viewer's "Salva con Nome", the backup dialog's folder buttons and the
// help viewer's link dialog. The desktop's dialogs are the outside stand-ins.

#include "app/programma.h"
#include "app/programma_avviato.h"
#include "base/cartelle.h"
#include "base/impostazioni_sistema.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "cashbook/progressivi.h"
#include "platform/paths.h"
#include "report/scelta_file.h"
#include "shell/log_accessi.h"
#include "shell/ui/form_dati_sistema.h"
#include "shell_ui/form1_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

class LiberaFinestre : public ::testing::Environment {
public:
    void TearDown() override { app::liberaFormDellaCorsa(); }
};
const auto* const liberaFinestre = ::testing::AddGlobalTestEnvironment(new LiberaFinestre);

class ScelteShell : public apptest::ProgrammaAvviato {
protected:
    void SetUp() override
    {
        ProgrammaAvviato::SetUp();
        preparaInstallazione();
        ASSERT_NO_FATAL_FAILURE(avvia());
        // The desktop's dialogs: what they were asked, and the answer.
        report::serviziFile().dialogoFile = [this](const report::RichiestaFile& r) {
            richieste.push_back(r);
            return rispostaFile;
        };
        report::serviziFile().dialogoCartella = [this](const QString& titolo,
                                                       const QString& cartella) {
            cartelleChieste.append(titolo + u" | "_s + cartella);
            return rispostaCartella;
        };
    }
    /// Runs passo on every modal window until it answers true (it has done its work). A step
    /// that opens another modal window must not wait for it here: this timer does not fire
    /// while its step runs.
    void suOgniModale(const std::function<bool(QWidget*)>& passo)
    {
        m_passi.stop();
        m_passi.disconnect();
        m_passi.setInterval(10);
        QObject::connect(&m_passi, &QTimer::timeout, [this, passo] {
            if (QWidget* w = QApplication::activeModalWidget(); w && passo(w))
                m_passi.stop();
        });
        m_passi.start();
    }

    std::vector<report::RichiestaFile> richieste;
    QString rispostaFile;
    QStringList cartelleChieste;
    QString rispostaCartella;

private:
    QTimer m_passi;
};

// "Salva con Nome" of the text viewer: "prova.log" typed becomes "prova.txt" in the exchange
// folder, as the program's chooser replaces the extension.
TEST_F(ScelteShell, Issue88_SaveAsOfTheTextViewerGoesThroughTheProgramsChooser)
{
    const QString scambio = base::CartellaScambioEspansa();
    QDir().mkpath(scambio);
    rispostaFile = scambio + u"prova.log"_s;
    bool salvato = false;
    suOgniModale([&](QWidget* w) {
        if (w->objectName() == u"FormPassWord"_s) {
            QTest::keyClicks(w->findChild<QLineEdit*>(u"Edit2"_s), u"telu bra"_s);
            w->findChild<QPushButton*>(u"BitBtn1"_s)->click();
        } else if (w->objectName() == u"FormDatiPassword"_s) {
            if (salvato) {
                w->findChild<QPushButton*>(u"ButtonAnnulla"_s)->click();
                return true;
            }
            w->findChild<QTabWidget*>(u"PageControl1"_s)->setCurrentIndex(2);
            // The viewer it opens is modal: clicked from the event loop, not from here.
            QTimer::singleShot(0, w->findChild<QPushButton*>(u"Button2_Mod"_s),
                               &QPushButton::click);
        } else if (w->objectName() == u"FormAgg"_s) {
            w->findChild<QPushButton*>(u"Button_ConNome"_s)->click();
            salvato = true;
            w->findChild<QPushButton*>(u"BitBtn1"_s)->click();
        }
        return false;
    });
    forms.Form1->voce(u"ControlloAccessi1"_s)->trigger();

    ASSERT_EQ(richieste.size(), 1u) << presenter.texts().join(u'\n').toStdString();
    EXPECT_EQ(richieste[0].titolo, u"Salva "_s);
    EXPECT_TRUE(richieste[0].salva);
    EXPECT_EQ(QDir(richieste[0].cartella).canonicalPath(), QDir(scambio).canonicalPath());
    EXPECT_TRUE(richieste[0].filtro.startsWith(u"File testo|*.txt"_s))
        << richieste[0].filtro.toStdString();
    EXPECT_TRUE(QFileInfo::exists(scambio + u"prova.txt"_s));
    EXPECT_FALSE(QFileInfo::exists(scambio + u"prova.log"_s));
}

// The backup dialog's folder buttons go through the program's folder chooser with their
// titles, starting from the folder typed; a cancel leaves the folder as typed.
TEST_F(ScelteShell, Issue88_TheBackupDialogsFolderButtonsUseTheProgramsChooser)
{
    const QString scelta = m_base + u"Copie"_s;
    QDir().mkpath(scelta);
    QStringList cartelle;
    suOgniModale([&](QWidget* w) {
        if (w->objectName() != u"FormSavPer"_s)
            return false;
        auto* edit = w->findChild<QLineEdit*>(u"Edit11"_s);
        edit->setText(u".Salva1"_s);
        rispostaCartella = QString();
        w->findChild<QAbstractButton*>(u"BitBtn6"_s)->click();
        cartelle << edit->text();
        rispostaCartella = scelta;
        w->findChild<QAbstractButton*>(u"BitBtn6"_s)->click();
        cartelle << edit->text();
        QTest::keyClick(w, Qt::Key_Escape);
        return true;
    });
    forms.Form1->voce(u"SalvataggioPeriodico1"_s)->trigger();

    ASSERT_EQ(cartelleChieste.size(), 2) << presenter.texts().join(u'\n').toStdString();
    EXPECT_EQ(cartelleChieste[0],
              u"Prima directory di salvataggio | "_s + base::EspandiCartellaDati(u".Salva1"_s));
    EXPECT_EQ(cartelle, (QStringList{u".Salva1"_s, scelta + u"/"_s}));
}

// The help viewer's link dialog chooses the page through the program's chooser, starting in
// the data folder with the link typed, and takes back the page's name.
TEST_F(ScelteShell, Issue88_TheHelpLinkDialogsBrowseButtonUsesTheProgramsChooser)
{
    const QString manuale = m_base + u"Altri/Manuale/"_s;
    QDir().mkpath(manuale);
    QFile indice(manuale + u"IndiceHelp.txt"_s);
    ASSERT_TRUE(indice.open(QIODevice::WriteOnly));
    indice.write("1|Conti|prima_nota\\conti.html\r\n");
    indice.close();
    rispostaFile = base::CartellaServerEspansa() + u"Guida/Scheda Conti.HTML"_s;
    QStringList edit;
    bool aperto = false;
    bool sfogliato = false;
    bool scelto = false;
    suOgniModale([&](QWidget* w) {
        if (w->objectName() == u"FormHelpHtml"_s) {
            if (scelto) {
                QTest::keyClick(w, Qt::Key_Escape);
                return true;
            }
            if (aperto)
                return false;
            aperto = true;
            auto* albero = w->findChild<QTreeWidget*>(u"TreeView1"_s);
            albero->setCurrentItem(albero->topLevelItem(0));
            // The dialog it opens is modal: triggered from the event loop, not from here.
            QTimer::singleShot(0, w->findChild<QAction*>(u"ModificaLink1"_s), &QAction::trigger);
        } else if (w->objectName() == u"FormLeggiNomeLink"_s) {
            if (!sfogliato) {
                sfogliato = true;
                w->findChild<QLineEdit*>(u"LabeledEdit1"_s)->clear();
                // A chooser it might open is modal: clicked from the event loop.
                QTimer::singleShot(0, w->findChild<QPushButton*>(u"SpeedButton_Sfoglia"_s),
                                   &QPushButton::click);
                return false;
            }
            edit << w->findChild<QLineEdit*>(u"LabeledEdit1"_s)->text()
                 << w->findChild<QLineEdit*>(u"LabeledEdit2"_s)->text();
            scelto = true;
            w->findChild<QPushButton*>(u"BitBtn2"_s)->click();
        } else if (auto* altro = qobject_cast<QDialog*>(w)) {
            altro->reject();  // no desktop dialog of its own: closed, so the test cannot hang
        }
        return false;
    });
    forms.Form1->voce(u"Manuale1"_s)->trigger();

    ASSERT_EQ(richieste.size(), 1u) << presenter.texts().join(u'\n').toStdString();
    EXPECT_EQ(richieste[0].titolo, u"File Help"_s);
    EXPECT_FALSE(richieste[0].salva);
    EXPECT_EQ(richieste[0].nome, u"prima_nota\\conti.html"_s);
    EXPECT_EQ(QDir(richieste[0].cartella).canonicalPath(),
              QDir(base::CartellaServerEspansa()).canonicalPath());
    EXPECT_EQ(richieste[0].filtro, u"File Help |*.html"_s);
    EXPECT_EQ(edit, (QStringList{u"Scheda Conti"_s, u"Scheda Conti.HTML"_s}));
}

// A counter typed as letters became 0 and was written at once, restarting the numbering; a
// window size or a PDF scale that was no number was stored as 0 by OK. Each is refused with
// its text, kept as typed, and nothing is written.
TEST_F(ScelteShell, Issue107_ANumberThatIsNoNumberIsRefusedAndKeptAsTyped)
{
    const auto contenuto = [](const QString& percorso) {
        QFile f(platform::findExistingPath(percorso));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray sys = contenuto(base::PercorsoFileSys());
    ASSERT_FALSE(sys.isEmpty());
    QByteArray contatore;
    struct Esito {
        bool aperta = false;
        QString testo;
        int pagina = 0;
        int nodo = -1;  // the page the tree names; -1 for a page the test showed itself
    };
    std::vector<Esito> esiti;
    suOgniModale([&](QWidget* w) {
        auto* d = qobject_cast<shell::ui::TFormDatSys*>(w);
        if (!d)
            return false;
        const auto clic = [d](const char* nome) {
            auto* b = d->findChild<QAbstractButton*>(QString::fromLatin1(nome));
            EXPECT_TRUE(b && b->isVisible() && b->isEnabled()) << nome;
            if (b)
                b->click();
        };
        const auto scrivi = [](QLineEdit* e, const QString& t) {
            e->selectAll();
            QTest::keyClicks(e, t);
        };
        const auto nodo = [d] {
            const QTreeWidgetItem* n = d->findChild<QTreeWidget*>(u"TreeView1"_s)->currentItem();
            return n ? n->data(0, Qt::UserRole).toInt() : 0;
        };
        clic("CheckBoxModifica");
        // The counter: a number is written at once; letters or nothing change nothing.
        d->AttivaPaginaCodice(70);
        auto* numero = d->findChild<QLineEdit*>(u"EditNumProgrPN"_s);
        scrivi(numero, u"3000"_s);
        clic("ButtonAggiornaNumProgr");
        contatore = contenuto(cashbook::PercorsoNumProgr());
        for (const QString& t : {u"12a"_s, u" "_s}) {
            scrivi(numero, t);
            clic("ButtonAggiornaNumProgr");
            esiti.push_back({d->isVisible(), numero->text(), d->paginaAttiva(), -1});
        }
        // The window size and the PDF scale: OK keeps the dialog on the field.
        d->AttivaPaginaCodice(92);
        clic("CheckBoxScalaFinestre");
        auto* scala = d->findChild<QComboBox*>(u"ComboBoxScala"_s);
        scala->lineEdit()->selectAll();
        QTest::keyClicks(scala->lineEdit(), u"grande"_s);
        d->AttivaPaginaCodice(30);
        clic("BitBtnOk");
        esiti.push_back({d->isVisible(), scala->currentText(), d->paginaAttiva(), nodo()});
        scala->setCurrentIndex(scala->findText(u"125%"_s, Qt::MatchStartsWith));
        d->AttivaPaginaCodice(90);
        clic("CheckBoxComandiRiservati");
        auto* pdf = d->findChild<QLineEdit*>(u"EditFattoreScalaPdf"_s);
        scrivi(pdf, u"1,3x"_s);
        d->AttivaPaginaCodice(30);
        clic("BitBtnOk");
        esiti.push_back({d->isVisible(), pdf->text(), d->paginaAttiva(), nodo()});
        clic("BitBtnAnnulla");
        return true;
    });
    forms.Form1->voce(u"DatiSistema1"_s)->trigger();

    ASSERT_EQ(esiti.size(), 4u) << presenter.texts().join(u'\n').toStdString();
    const std::vector<std::pair<QString, int>> attesi{
        {u"12a"_s, 70}, {u" "_s, 70}, {u"grande"_s, 92}, {u"1,3x"_s, 90}};
    for (std::size_t i = 0; i < esiti.size(); ++i) {
        SCOPED_TRACE(attesi[i].first.toStdString());
        EXPECT_TRUE(esiti[i].aperta);
        EXPECT_EQ(esiti[i].testo, attesi[i].first);
        EXPECT_EQ(esiti[i].pagina, attesi[i].second);
        if (esiti[i].nodo >= 0) {
            EXPECT_EQ(esiti[i].nodo, attesi[i].second);
        }
    }
    EXPECT_EQ(presenter.texts(), (QStringList{u"Errore: Valore numerico errato (12a)"_s,
                                              u"Errore: Valore numerico errato ( )"_s,
                                              u"Errore: Valore numerico errato (grande)"_s,
                                              u"Errore: Valore numerico errato (1,3x)"_s}));
    EXPECT_EQ(base::statoRoutineVarie().NumProgrPN, 3000);
    EXPECT_FALSE(contatore.isEmpty());
    EXPECT_EQ(contenuto(cashbook::PercorsoNumProgr()), contatore);
    EXPECT_EQ(contenuto(base::PercorsoFileSys()), sys) << "Annulla wrote nothing";
}

// "Modifica Accessi" edits the access file. One that could not be read showed "<Vuoto> File
// Accessi" and OK wrote that line over it; a missing one gave the placeholder as its first
// line. One that cannot be read is said so and only shown; a missing one starts empty.
TEST_F(ScelteShell, Issue106_TheAccessFileEditorNeverWritesThePlaceholderOverTheFile)
{
    const QString file = shell::PercorsoLogAccessi();
    struct Caso {
        const char* nome;
        bool illeggibile;
    };
    for (const Caso& c : {Caso{"missing", false}, Caso{"unreadable", true}}) {
        SCOPED_TRACE(c.nome);
        presenter.clear();
        struct {
            QString testo;
            bool scrivibile = true;
            bool ok = true;
        } visto;
        bool fatto = false;
        suOgniModale([&](QWidget* w) {
            if (w->objectName() == u"FormPassWord"_s) {
                QTest::keyClicks(w->findChild<QLineEdit*>(u"Edit2"_s), u"telu bra"_s);
                w->findChild<QPushButton*>(u"BitBtn1"_s)->click();
            } else if (w->objectName() == u"FormDatiPassword"_s) {
                if (fatto) {
                    w->findChild<QPushButton*>(u"ButtonAnnulla"_s)->click();
                    return true;
                }
                QFile::remove(file);
                if (c.illeggibile)
                    QDir().mkpath(file);
                w->findChild<QTabWidget*>(u"PageControl1"_s)->setCurrentIndex(2);
                QTimer::singleShot(0, w->findChild<QPushButton*>(u"Button2_Mod"_s),
                                   &QPushButton::click);
            } else if (w->objectName() == u"FormAgg"_s) {
                auto* memo = w->findChild<QPlainTextEdit*>(u"Memo1"_s);
                visto = {memo->toPlainText(), !memo->isReadOnly(),
                         w->findChild<QPushButton*>(u"BitBtn2_Sav"_s)->isVisible()};
                fatto = true;
                if (visto.scrivibile && visto.ok) {
                    QTest::keyClicks(memo, u"Riga nuova"_s);
                    w->findChild<QPushButton*>(u"BitBtn2_Sav"_s)->click();
                } else {
                    w->findChild<QPushButton*>(u"BitBtn1"_s)->click();
                }
            }
            return false;
        });
        forms.Form1->voce(u"ControlloAccessi1"_s)->trigger();
        ASSERT_TRUE(fatto) << presenter.texts().join(u'\n').toStdString();
        if (c.illeggibile) {
            EXPECT_EQ(visto.testo, u"<Vuoto> File Accessi"_s);
            EXPECT_FALSE(visto.scrivibile);
            EXPECT_FALSE(visto.ok);
            EXPECT_TRUE(QFileInfo(file).isDir());
            ASSERT_FALSE(presenter.texts().isEmpty());
            EXPECT_TRUE(presenter.texts().last().contains(u"Lettura file "_s + file))
                << presenter.texts().join(u'\n').toStdString();
            QDir(file).removeRecursively();
        } else {
            EXPECT_EQ(visto.testo, QString());
            EXPECT_TRUE(visto.scrivibile);
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("Riga nuova\r\n"));
        }
    }
}

}  // namespace
