// Every list and grid that acts on the row the user chooses, opened as a user opens it on the
// data folder dati_prova writes, every subsystem wired as at start: the focus arrives by Tab
// (Qt then makes a row current by itself, or the window made one current), which chooses
// nothing; a click on that current row, and Enter on it, choose it.

#include "app/programma.h"
#include "base/date.h"
#include "cashbook/ui/form_ric_cat.h"
#include "mail/ui/form_calc_date.h"
#include "shell/ui/form_leggi_pdp.h"
#include "shell/ui/gruppo_radio.h"
#include "shell_ui/form1_fixture.h"
#include "support/print_qstring.h"
#include "support/scrivi_dati_prova.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

class LiberaFinestreScelta : public ::testing::Environment {
public:
    void TearDown() override { app::liberaFormDellaCorsa(); }
};
const auto* const liberaFinestreScelta =
    ::testing::AddGlobalTestEnvironment(new LiberaFinestreScelta);

/// A window on the way to the list and what the user does there.
struct Passo {
    QString finestra;
    std::function<void(QWidget&)> azione;
};

struct Caso {
    const char* nome;
    /// The main-menu entry, or the entry routine a deeper window opens it by.
    QString voce = {};
    std::function<void()> apri = {};
    std::vector<Passo> strada = {};
    QString finestra;
    /// Brings the list into view, as the user finds it.
    std::function<void(QWidget&)> prepara = {};
    QString vista;
    /// What the window shows of the user's choice.
    std::function<QString(QWidget&)> scelta;
    /// What it shows once the current row is chosen.
    std::function<QString(QWidget&, const QModelIndex&)> attesa;
    /// What the user does next with the row chosen, when the choice shows only then.
    std::function<void(QWidget&)> dopo = {};
    /// Enter on the row the focus made current chooses it; false where nothing is chosen
    /// before the user reaches a row (the groups tree).
    bool invioSceglie = true;
};

/// Clicks a control later, so the modal window it opens runs outside the driver's step.
void clicDopo(QWidget& w, const QString& nome)
{
    auto* b = w.findChild<QAbstractButton*>(nome);
    ASSERT_NE(b, nullptr) << nome.toStdString();
    QTimer::singleShot(0, b, [b] { b->click(); });
}

void chiudi(QWidget& w)
{
    if (auto* d = qobject_cast<QDialog*>(&w))
        d->done(QDialog::Rejected);
    else
        w.close();
}

QString testoIndice(const QModelIndex& i)
{
    return i.data(Qt::DisplayRole).toString();
}

class SceltaUtente : public form1test::Form1Fixture {
protected:
    void SetUp() override
    {
        Form1Fixture::SetUp();
        app::installaServizi();
    }
    void TearDown() override
    {
        forms = {};
        Form1Fixture::TearDown();
    }

    void avvia()
    {
        const testsupport::DatiProva dati = testsupport::scriviDatiProva(m_base);
        ASSERT_TRUE(dati.ok) << dati.errore.toStdString();
        base::statoDate().oggiFisso = QDate(dati.anno, 1, 15);
        forms = app::creaFormAvvio();
        shell::ui::TForm1& f = *forms.Form1;
        f.show();
        ASSERT_TRUE(attendi([&f] { return f.avvioCompletato() || !f.isVisible(); }));
        ASSERT_TRUE(f.avvioCompletato());
        attendi([this] { return modali.contains(u"Versione"_s); });
        fermaChiusuraModali();
        presenter.clear();
    }

    /// The focus arrives by Tab, then the current row is chosen by a click or by Enter.
    void provaFinestra(const Caso& caso, QWidget& w, bool invio)
    {
        QApplication::setActiveWindow(&w);
        if (caso.prepara)
            caso.prepara(w);
        auto* vista = w.findChild<QAbstractItemView*>(caso.vista);
        ASSERT_NE(vista, nullptr) << caso.vista.toStdString();
        const QString prima = caso.scelta(w);
        vista->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const QModelIndex corrente = vista->currentIndex();
        ASSERT_TRUE(corrente.isValid()) << "a row is current once the list has the focus";
        const QString attesa = caso.attesa(w, corrente);
        ASSERT_NE(prima, attesa) << "the case must show a change";
        EXPECT_EQ(caso.scelta(w), prima) << "a row made current by itself is no choice";
        if (invio) {
            QTest::keyClick(vista, Qt::Key_Return);
        } else {
            vista->scrollTo(corrente);
            QTest::mouseClick(vista->viewport(), Qt::LeftButton, {},
                              vista->visualRect(corrente).center());
        }
        if (caso.dopo)
            caso.dopo(w);
        EXPECT_EQ(caso.scelta(w), attesa);
    }

    /// Opens the case's window as the user does, tries it, and closes every window again.
    void prova(const Caso& caso, bool invio)
    {
        bool fatto = false;
        bool occupato = false;
        std::set<std::size_t> percorsi;
        QTimer passo;
        QObject::connect(&passo, &QTimer::timeout, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (occupato || !w)
                return;
            occupato = true;
            if (!fatto && w->objectName() == caso.finestra) {
                fatto = true;
                provaFinestra(caso, *w, invio);
                if (w->isVisible())
                    chiudi(*w);
            } else {
                bool sullaStrada = false;
                for (std::size_t i = 0; !fatto && i < caso.strada.size(); ++i) {
                    if (caso.strada[i].finestra != w->objectName() || percorsi.count(i))
                        continue;
                    percorsi.insert(i);
                    sullaStrada = true;
                    caso.strada[i].azione(*w);
                    break;
                }
                if (!sullaStrada && (fatto || !w->objectName().isEmpty()))
                    chiudi(*w);
            }
            occupato = false;
        });
        passo.start(20);
        if (caso.apri) {
            caso.apri();
        } else {
            shell::ui::TForm1& f = *forms.Form1;
            f.aggiornaDisponibilita();
            QAction* voce = f.voce(caso.voce);
            ASSERT_TRUE(voce && voce->isEnabled()) << caso.voce.toStdString();
            voce->trigger();
        }
        passo.stop();
        EXPECT_TRUE(fatto) << caso.finestra.toStdString() << " never opened";
        EXPECT_TRUE(forms.Form1->isVisible()) << "the program is still running";
    }

    app::FormAvvio forms;
};

TEST_F(SceltaUtente, Issue97_AClickOrEnterOnTheCurrentRowIsTheUsersChoiceInEveryList)
{
    avvia();
    const auto titolo = [](const char* nome) {
        return
            [nome](QWidget& w) { return w.findChild<QLabel*>(QString::fromLatin1(nome))->text(); };
    };
    const auto cerca = [](QWidget& w) {
        w.findChild<QTabWidget*>(u"PageControlSinistra"_s)->setCurrentIndex(1);
        QTest::keyClicks(w.findChild<QLineEdit*>(u"EditCerca"_s), u"cartella dati"_s);
    };
    const std::vector<Caso> casi = {
        {.nome = "the document models",
         .apri = [] { (void)shell::ui::ScegliModelloDocumento(u"Fattura Def"_s, false); },
         .finestra = u"FormLeggiPdp"_s,
         // The invoice's layout is shown; the delivery notes are listed, none of them current.
         .prepara =
             [](QWidget& w) {
                 auto* tipo = w.findChild<shell::ui::GruppoRadio*>(u"RadioGroup1"_s);
                 QTest::mouseClick(tipo->pulsante(1), Qt::LeftButton);
             },
         .vista = u"ListBox_Vis"_s,
         .scelta = [](QWidget& w) { return w.findChild<QGroupBox*>(u"GroupBox2"_s)->title(); },
         .attesa = [](QWidget&,
                      const QModelIndex& i) { return u" Anteprima: "_s + testoIndice(i) + u' '; }},
        {.nome = "the settings search",
         .voce = u"DatiSistema1"_s,
         .finestra = u"FormDatSys"_s,
         .prepara = cerca,
         .vista = u"ListBoxCerca"_s,
         .scelta = titolo("Label_cf"),
         .attesa = [](QWidget&, const QModelIndex&) { return u"Archivi -> Cartelle"_s; }},
        {.nome = "the settings tree after a search",
         .voce = u"DatiSistema1"_s,
         .finestra = u"FormDatSys"_s,
         .prepara =
             [cerca](QWidget& w) {
                 cerca(w);
                 auto* risultati = w.findChild<QAbstractItemView*>(u"ListBoxCerca"_s);
                 const QModelIndex primo = risultati->model()->index(0, 0);
                 QTest::mouseClick(risultati->viewport(), Qt::LeftButton, {},
                                   risultati->visualRect(primo).center());
                 w.findChild<QTabWidget*>(u"PageControlSinistra"_s)->setCurrentIndex(0);
             },
         .vista = u"TreeView1"_s,
         .scelta = titolo("Label_cf"),
         .attesa = [](QWidget&, const QModelIndex& i) { return testoIndice(i); }},
        {.nome = "the modules' states",
         .voce = u"ControlloAccessi1"_s,
         .strada = {{u"FormPassWord"_s,
                     [](QWidget& w) {
                         w.findChild<QLineEdit*>(u"Edit2"_s)->setText(u"TELU BRA"_s);
                         clicDopo(w, u"BitBtn1"_s);
                     }}},
         .finestra = u"FormDatiPassword"_s,
         // A state typed as its letter becomes its name when its row is chosen.
         .prepara =
             [](QWidget& w) {
                 w.findChild<QTableWidget*>(u"StringGridUtente"_s)->setCurrentCell(0, 2);
                 auto* pagine = w.findChild<QTabWidget*>(u"PageControl1"_s);
                 pagine->setCurrentWidget(w.findChild<QWidget*>(u"TabSheetAccessi"_s));
                 auto* stati = w.findChild<QTableWidget*>(u"StringGridStato"_s);
                 // As a file read gives it: a letter typed is named at once.
                 const QSignalBlocker blocco(stati);
                 stati->item(stati->currentRow(), 1)->setText(u"p"_s);
             },
         .vista = u"StringGridStato"_s,
         .scelta =
             [](QWidget& w) {
                 const auto* stati = w.findChild<QTableWidget*>(u"StringGridStato"_s);
                 return stati->item(stati->currentRow(), 1)->text();
             },
         .attesa = [](QWidget&, const QModelIndex&) { return u"Protetto"_s; }},
        {.nome = "the date calculator",
         .apri =
             [] {
                 QString risultato;
                 mail::ui::ApriCalcolaDate(QString(), false, false, risultato);
             },
         .finestra = u"FormCalcDate"_s,
         // The window makes a cell of today's month current; the first date is cleared.
         .prepara =
             [](QWidget& w) {
                 auto* giorni = w.findChild<QTableWidget*>(u"GrigliaCalendario"_s);
                 for (int r = 0; r < giorni->rowCount(); ++r) {
                     if (giorni->item(r, 3) && !giorni->item(r, 3)->text().isEmpty()) {
                         giorni->setCurrentCell(r, 3);
                         break;
                     }
                 }
                 w.findChild<QLineEdit*>(u"EditPrimaData"_s)->clear();
             },
         .vista = u"GrigliaCalendario"_s,
         .scelta = [](QWidget& w) { return w.findChild<QLineEdit*>(u"EditPrimaData"_s)->text(); },
         .attesa =
             [](QWidget& w, const QModelIndex& i) {
                 return base::DataInTesto(testoIndice(i).toInt(),
                                          w.findChild<QSpinBox*>(u"SpinMese"_s)->value(),
                                          w.findChild<QSpinBox*>(u"SpinAnno"_s)->value());
             }},
        {.nome = "the movement codes",
         .voce = u"CodiciMovimento1"_s,
         .finestra = u"FormpCodMov"_s,
         .vista = u"StringGrid2u"_s,
         // "Cancella Riga " clears the row of the grid the user chose last.
         .scelta =
             [](QWidget& w) {
                 const auto* uscite = w.findChild<QTableWidget*>(u"StringGrid2u"_s);
                 const QTableWidgetItem* codice = uscite->item(uscite->currentRow(), 0);
                 return codice ? codice->text() : QString();
             },
         .attesa = [](QWidget&, const QModelIndex&) { return QString(); },
         .dopo = [](QWidget& w) { w.findChild<QToolButton*>(u"ToolButton7"_s)->click(); }},
        {.nome = "the groups of the movement codes",
         .apri = [] { (void)cashbook::ui::ApriGruppiCodici(0, 1, false, false, false, false); },
         .finestra = u"FormRicCat"_s,
         .vista = u"TreeView1"_s,
         .scelta = titolo("Label1"),
         .attesa = [](QWidget&, const QModelIndex& i) { return testoIndice(i); },
         .invioSceglie = false},
    };
    for (const Caso& caso : casi) {
        for (const bool invio : {false, true}) {
            if (invio && !caso.invioSceglie)
                continue;
            SCOPED_TRACE(std::string(caso.nome) + (invio ? ", Enter" : ", click"));
            prova(caso, invio);
        }
    }
}

}  // namespace
