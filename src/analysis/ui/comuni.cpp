#include "analysis/ui/comuni.h"

#include "base/impostazioni.h"
#include "base/numeri.h"
#include "base/percorsi_condivisi.h"
#include "base/ui/controlli_comuni.h"
#include "cashbook/codici_movimento.h"
#include "report/configurazioni.h"
#include "report/ui/griglia_widget.h"
#include "shell/avvio_programma.h"
#include "shell/ui/contratto_finestra.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace analysis::ui {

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
