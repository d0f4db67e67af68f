#include "analysis/ui/comuni.h"

#include "base/impostazioni.h"
#include "base/numeri.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/conto_attivo.h"
#include "report/configurazioni.h"
#include "report/ui/griglia_widget.h"
#include "shell/accessi.h"
#include "shell/avvio_programma.h"
#include "shell/ricerca_frase.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_leggi_str.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace analysis::ui {

namespace {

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
    if (!shell::serviziPrincipale().ApriCalcolatrice) {
        base::ui::markNotAvailable(b, u"Calcolatrice non disponibile"_s);
        return b;
    }
    QObject::connect(b, &QPushButton::clicked, finestra, [] {
        if (const auto& calcolatrice = shell::serviziPrincipale().ApriCalcolatrice)
            (void)calcolatrice(QString(), false);
    });
    return b;
}

QPushButton* pulsanteAiuto(QWidget* finestra, QBoxLayout* riga, const QString& nome)
{
    QPushButton* b = pulsante(finestra, riga, nome, u"Help"_s);
    shell::ui::markHelpButton(b);
    QObject::connect(b, &QPushButton::clicked, finestra, [finestra] {
        if (auto* c = finestra->findChild<shell::ui::ContrattoFinestra*>())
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
    auto* t = new QTableWidget(righe, colonne, finestra);
    t->setObjectName(u"JvSg"_s);
    report::ui::impostaParteFissa(t, 1, 0);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->setVisible(false);
    auto* delegato = new report::ui::DelegatoGriglia(t);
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
    if (col == colonne.entrate)
        s.testo = verde;
    else if (col == colonne.uscite)
        s.testo = rosso;
    else if (col == colonne.saldo)
        s.testo = base::ColoreImporto(g.cell(colonne.saldo, riga));
    else
        s.testo = cashbook::ColoreCodice(g.cell(colonne.codice, riga));
    const shell::StatoRicercaFrase& r = shell::statoRicercaFrase();
    if (riga == r.rigaTrovata) {
        s.sfondo = col == r.colonnaTrovata ? trovata : rigaTrovata;
    } else {
        s.sfondo = riga % 2 == 1 ? 0xFFFFFF : base::impostazioni().ColoreClienti;
        if (scuro != 0)
            s.sfondo = base::LuminositaColore(s.sfondo, scuro);
    }
    return s;
}

void grigliaMostrata(QTableWidget* tabella)
{
    shell::ui::SegnaCellaTrovataJv(tabella, false, false);
    report::ui::ImpostaGrigliaJvSg(tabella);
}

void apriSulContoAttivo(const std::function<void(QWidget* padre)>& esegui)
{
    if (!shell::AccessoContoPnota(
            13, false, true, cashbook::dirittoConto(cashbook::statoContoAttivo().NumContoAttivo)))
        return;
    base::ui::entryPoint([&esegui] {
        const cashbook::ContoAttivoScope copia;
        esegui(QApplication::activeWindow());
    });
}

void maiuscolo(QLineEdit* campo)
{
    QObject::connect(campo, &QLineEdit::textEdited, campo, [campo](const QString& t) {
        if (t != t.toUpper())
            campo->setText(t.toUpper());
    });
}

void normalizzaCodice(QLineEdit* campo)
{
    QObject::connect(campo, &QLineEdit::editingFinished, campo,
                     [campo] { campo->setText(cashbook::NormalizzaCodice(campo->text(), false)); });
}

QString scegliConfigurazione(QWidget* finestra, const QString& tipo, bool salva)
{
    return report::ScegliConfigurazione(finestra->windowTitle(), QString(),
                                        base::CartellaDatiUtente(), tipo, QString(), QString(),
                                        QString(), salva, false, true);
}

void sommaRiga(QLineEdit* somma, QTableWidget* tabella, int colEntrate, int colUscite)
{
    const report::ui::GrigliaWidget g(tabella);
    const int r = g.row();
    const int tipo = base::impostazioni().TipoArrImportiPN;
    const double totale = base::TestoInNumeroMsg(somma->text(), tipo) +
                          base::TestoInNumeroMsg(g.cell(colEntrate, r), tipo) -
                          base::TestoInNumeroMsg(g.cell(colUscite, r), tipo);
    somma->setText(base::FormattaNumero(tipo, true, totale));
}

}  // namespace analysis::ui
