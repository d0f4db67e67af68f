#include "analysis/ui/comuni.h"

#include "base/ui/controlli_comuni.h"
#include "report/ui/griglia_widget.h"
#include "shell/avvio_programma.h"
#include "shell/ui/contratto_finestra.h"

#include <QBoxLayout>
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

}  // namespace analysis::ui
