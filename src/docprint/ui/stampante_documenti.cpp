/*
 * Supplies a run's printer chooser and its wait window. The chooser is a static function object
 * whose default is the print dialog, so it can be swapped. The wait window forwards to the
 * shell's.
 */
#include "docprint/ui/stampante_documenti.h"

#include "platform/state_reset.h"
#include "shell/ui/form_messaggio.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

using namespace Qt::Literals::StringLiterals;

namespace docprint::ui {

namespace {

bool dialogoStampante(QPrinter& stampante)
{
    // The dialog is modal over the active window and lets the user print to a file.
    QPrintDialog dialogo(&stampante, QApplication::activeWindow());
    dialogo.setObjectName(u"PrintDialog1"_s);
    dialogo.setOption(QAbstractPrintDialog::PrintToFile, true);
    return dialogo.exec() == QDialog::Accepted;
}

}  // namespace

std::function<bool(QPrinter& stampante)>& sceltaStampanteDocumenti()
{
    // Made on the first call; its routine puts the printer dialog back as the chooser.
    static const platform::StateReset reset{[] { sceltaStampanteDocumenti() = dialogoStampante; }};
    static std::function<bool(QPrinter&)> scelta = dialogoStampante;
    return scelta;
}

AttesaStampa AttesaStampaProgramma()
{
    AttesaStampa a;
    a.apri = [](const QString& testo, bool barra) { shell::ui::ApriAttesa(testo, barra); };
    a.aggiorna = [](const QString& testo, int passo, int totale) {
        shell::ui::AggiornaAttesa(testo, passo, totale);
    };
    a.chiudi = [] { shell::ui::ChiudiAttesa(); };
    return a;
}

}  // namespace docprint::ui
