/*
 * Builds the controls and result grids the analysis windows share: named buttons, radio groups,
 * actions, number and code fields, and the cell styles that colour amounts, codes and the found
 * cell. Most helpers only create and wire Qt widgets, parented to the window or box given so they
 * are freed with it. sommaRiga reads the grid's current row, and clicERigheUtente pairs a
 * press-tracking event filter with the row-change follow-up so that one user action runs its
 * callback once.
 */
#include "analysis/ui/comuni.h"

#include "base/impostazioni.h"
#include "base/numeri.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ui/griglia_modificabile.h"
#include "base/ui/scelta_utente.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/conto_attivo.h"
#include "report/configurazioni.h"
#include "report/ui/griglia_widget.h"
#include "shell/accessi.h"
#include "shell/avvio_programma.h"
#include "shell/ricerca_frase.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_leggi_str.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace analysis::ui {

namespace {

// Text and background colours of the result cells, used by stileImporti.
constexpr quint32 verde = 0x008000;
constexpr quint32 rosso = 0x0000FF;
constexpr quint32 trovata = 0x00F200;
constexpr quint32 rigaTrovata = 0xA6FFA6;

}  // namespace

QPushButton* pulsante(QWidget* finestra, QBoxLayout* riga, const QString& nome,
                      const QString& testo, const QString& suggerimento)
{
    QPushButton* b = base::ui::makeButton(finestra, nome, testo);
    if (!suggerimento.isEmpty())
        b->setToolTip(suggerimento);
    riga->addWidget(b);
    return b;
}

QPushButton* pulsanteCalcolatrice(QWidget* finestra, QBoxLayout* riga)
{
    QPushButton* b = pulsante(finestra, riga, u"Button_calc"_s, u"Calcolatrice"_s,
                              u"Visualizza la calcolatrice"_s);
    // With no calculator service the button stays in place, marked unavailable, and gets no
    // handler.
    if (!shell::serviziPrincipale().ApriCalcolatrice) {
        base::ui::markNotAvailable(b, u"Calcolatrice non disponibile"_s);
        return b;
    }
    QObject::connect(b, &QPushButton::clicked, finestra, [] {
        // The service is looked up again at each click, not captured when the button is built.
        if (const auto& calcolatrice = shell::serviziPrincipale().ApriCalcolatrice)
            (void)calcolatrice(QString(), false);
    });
    return b;
}

QPushButton* pulsanteAiuto(QWidget* finestra, QBoxLayout* riga, const QString& nome)
{
    QPushButton* b = pulsante(finestra, riga, nome, u"Help"_s);
    shell::ui::markHelpButton(b);
    // The topic is the window's, wherever in it the button stands (a bottom panel too).
    QObject::connect(b, &QPushButton::clicked, b, [b] {
        if (auto* c = b->window()->findChild<shell::ui::ContrattoFinestra*>())
            c->apriAiuto();
    });
    return b;
}

QString testoCella(QTableWidget* tabella, int col, int riga)
{
    return report::ui::GrigliaWidget(tabella).cell(col, riga);
}

QTableWidget* grigliaRisultati(QWidget* finestra, int righe, int colonne,
                               std::function<report::ui::StileCella(int col, int riga)> stile)
{
    // The heading row is the widget's header; a window that lets its results be edited gets
    // the shared cell rules with them.
    auto* t = new base::ui::GrigliaModificabile(righe - 1, colonne, finestra);
    t->setObjectName(u"JvSg"_s);
    report::ui::impostaParteFissa(t, 1, 0);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->setVisible(false);
    auto* delegato = new report::ui::DelegatoGriglia(t);
    // No fixed columns: the delegate styles every column through stile.
    delegato->colonneFisse = 0;
    delegato->stile = std::move(stile);
    t->setItemDelegate(delegato);
    return t;
}

report::ui::StileCella stileImporti(QTableWidget* tabella, int col, int riga,
                                    const ColonneImporti& colonne, int scuro)
{
    report::ui::StileCella s;
    const report::ui::GrigliaWidget g(tabella);
    // Columns are tested in the order entrate, uscite, saldo; any other column takes its colour
    // from the row's code cell.
    if (col == colonne.entrate)
        s.testo = verde;
    else if (col == colonne.uscite)
        s.testo = rosso;
    else if (col == colonne.saldo)
        s.testo = base::ColoreImporto(g.cell(colonne.saldo, riga));
    else
        s.testo = cashbook::ColoreCodice(g.cell(colonne.codice, riga));
    const shell::StatoRicercaFrase& r = shell::statoRicercaFrase();
    // The found row of the phrase search overrides the alternation: the found cell and the rest of
    // that row get their own backgrounds.
    if (riga == r.rigaTrovata) {
        s.sfondo = col == r.colonnaTrovata ? trovata : rigaTrovata;
    } else {
        // Odd rows are white and even ones ColoreClienti; e.g. row 2 gets ColoreClienti, darkened
        // by scuro when that is not 0.
        s.sfondo = riga % 2 == 1 ? 0xFFFFFF : base::impostazioni().ColoreClienti;
        if (scuro != 0)
            s.sfondo = base::LuminositaColore(s.sfondo, scuro);
    }
    return s;
}

report::ui::StileCella stileAnalisi(int col, int riga)
{
    report::ui::StileCella s;
    static constexpr std::array<quint32, 5> testo{0x000000, 0x000080, 0x800000, 0x0000FF, 0x000000};
    // Columns beyond 4 use the last colour and negative ones the first, since col is clamped to
    // 0..4.
    s.testo = testo[std::size_t(std::clamp(col, 0, 4))];
    s.sfondo = riga % 2 == 1 ? 0xFFFFFF : base::impostazioni().ColoreClienti;
    if (col == 1 || col == 3)
        s.sfondo = base::LuminositaColore(s.sfondo, -3);
    // The heading row and columns 3 and up are centred; only the data rows of columns 1 and 2 are
    // right-aligned.
    s.centro = riga == 0 || col >= 3;
    s.destro = riga > 0 && (col == 1 || col == 2);
    return s;
}

void grigliaMostrata(QTableWidget* tabella)
{
    shell::ui::SegnaCellaTrovataJv(tabella, false, false);
    report::ui::ImpostaGrigliaJvSg(tabella);
}

void apriSulContoAttivo(const std::function<void(QWidget* padre)>& esegui)
{
    // Access is asked for module 13 with the right of the active account; on refusal nothing
    // opens.
    if (!shell::AccessoContoPnota(
            13, false, true, cashbook::dirittoConto(cashbook::statoContoAttivo().NumContoAttivo)))
        return;
    base::ui::entryPoint([&esegui] {
        // The copy restores the active account when the routine returns, whatever esegui changed.
        const cashbook::ContoAttivoScope copia;
        esegui(QApplication::activeWindow());
    });
}

QButtonGroup* gruppoRadio(QWidget* padre, const QString& nome, const QString& titolo,
                          const QStringList& voci, int colonne, int iniziale, QGroupBox** box)
{
    auto* g = new QGroupBox(titolo, padre);
    g->setObjectName(nome);
    auto* gruppo = new QButtonGroup(g);
    auto* griglia = new QGridLayout(g);
    // Items per column, rounded up: 10 items in 2 columns give 5, so item 7 lands in row 2 of
    // column 1.
    const int perColonna = (int(voci.size()) + colonne - 1) / colonne;
    for (int i = 0; i < voci.size(); ++i) {
        auto* r = new QRadioButton(voci[i], g);
        r->setObjectName(nome + u'_' + QString::number(i));
        gruppo->addButton(r, i);
        griglia->addWidget(r, i % perColonna, i / perColonna);
    }
    // iniziale must be a valid index: the group's ids are the item positions.
    gruppo->button(iniziale)->setChecked(true);
    if (box)
        *box = g;
    return gruppo;
}

QAction* comando(QWidget* contenitore, const QString& nome, const QString& testo,
                 const QString& suggerimento, QWidget* finestra, std::function<void()> azione)
{
    QAction* a = contenitore->addAction(testo);
    a->setObjectName(nome);
    if (!suggerimento.isEmpty())
        a->setToolTip(suggerimento);
    // finestra is the connection's context, so azione stops being run once finestra is destroyed.
    QObject::connect(a, &QAction::triggered, finestra, std::move(azione));
    return a;
}

QHBoxLayout* rigaControlli(std::initializer_list<QWidget*> controlli)
{
    auto* riga = new QHBoxLayout;
    for (QWidget* w : controlli)
        riga->addWidget(w);
    // The final stretch keeps the controls packed to the left.
    riga->addStretch();
    return riga;
}

void impostaIndice(QButtonGroup* gruppo, int indice)
{
    if (QAbstractButton* b = gruppo->button(indice))
        b->setChecked(true);
}

QSpinBox* casellaNumero(QWidget* padre, const QString& nome, int minimo, int massimo, int valore)
{
    QSpinBox* s = base::ui::makeSpinBox(padre, nome, minimo, massimo, valore);
    s->setGroupSeparatorShown(false);
    return s;
}

void riformattaNumero(QLineEdit* campo)
{
    QObject::connect(campo, &QLineEdit::editingFinished, campo,
                     [campo] { campo->setText(base::RiformattaNumero(campo->text(), 17, true)); });
}

void maiuscolo(QLineEdit* campo)
{
    QObject::connect(campo, &QLineEdit::textEdited, campo, [campo](const QString& t) {
        // The text is set only when it changes, so typing upper case or digits leaves the field
        // untouched.
        if (t != t.toUpper())
            campo->setText(t.toUpper());
    });
}

void normalizzaCodice(QLineEdit* campo)
{
    // Normalised only when editing ends, so a partly typed code is left alone.
    QObject::connect(campo, &QLineEdit::editingFinished, campo,
                     [campo] { campo->setText(cashbook::NormalizzaCodice(campo->text(), false)); });
}

QString scegliConfigurazione(QWidget* finestra, const QString& tipo, bool salva)
{
    // The chooser is titled after the window and rooted in the user's data folder.
    return report::ScegliConfigurazione(finestra->windowTitle(), QString(),
                                        base::CartellaDatiUtente(), tipo, QString(), QString(),
                                        QString(), salva, false, true);
}

void sommaRiga(QLineEdit* somma, QTableWidget* tabella, int colEntrate, int colUscite)
{
    const report::ui::GrigliaWidget g(tabella);
    const int r = g.row();
    const int tipo = base::impostazioni().TipoArrImportiPN;
    // A sum typed that is no number is said and kept as typed: the row is not added to 0.
    double attuale = 0;
    if (!base::TestoInNumeroOk(somma->text(), attuale, tipo)) {
        (void)base::TestoInNumeroMsg(somma->text(), tipo);
        return;
    }
    // Example: a box holding 100 with a row of 20 income and 5 expense becomes 115, written with
    // the same rounding type.
    const double totale = attuale + base::TestoInNumeroMsg(g.cell(colEntrate, r), tipo) -
                          base::TestoInNumeroMsg(g.cell(colUscite, r), tipo);
    somma->setText(base::FormattaNumero(tipo, true, totale));
}

namespace {

/// Whether the grid's last press came from the mouse, whose click then acts for the row it
/// made current.
class UltimaPressione : public QObject {
public:
    // Parented to the table, so it lives and dies with it.
    explicit UltimaPressione(QTableWidget* tabella) : QObject(tabella)
    {
        tabella->installEventFilter(this);
        // Mouse presses reach the viewport and key presses the table itself, so both are watched.
        tabella->viewport()->installEventFilter(this);
    }

    bool mouse = false;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        if (evento->type() == QEvent::MouseButtonPress)
            mouse = true;
        else if (evento->type() == QEvent::KeyPress)
            mouse = false;
        // The event is passed on, never consumed.
        return QObject::eventFilter(oggetto, evento);
    }
};

}  // namespace

void clicERigheUtente(QTableWidget* tabella, std::function<void()> azione)
{
    auto* pressione = new UltimaPressione(tabella);
    // Every click runs azione, whether or not the row changes.
    QObject::connect(tabella, &QTableWidget::cellClicked, pressione, [azione] { azione(); });
    base::ui::SeguiSceltaUtente(tabella, [pressione, azione](const QModelIndex&) {
        // Row changes reached by the keys run azione here; a row change made by a click is left to
        // cellClicked, so it counts once.
        if (!pressione->mouse)
            azione();
    });
}

}  // namespace analysis::ui
