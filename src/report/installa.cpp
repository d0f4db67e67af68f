/*
 * Wires the report core into the rest of the program. installa() stores three lambdas in hook
 * fields owned by the shell and base subsystems, each forwarding to a report routine. hooks()
 * lists, for every hook the report core declares, whether it holds a callable at that moment.
 * hooks() reads only report-side fields, which installa() never writes, so the two can be called
 * in either order.
 */
#include "report/installa.h"

#include "base/avvio.h"
#include "report/anteprima.h"
#include "report/configurazioni.h"
#include "report/layout_stampa.h"
#include "report/scelta_file.h"
#include "report/tabella.h"
#include "shell/avvio_programma.h"
#include "shell/dati_sistema.h"

namespace report {

void installa()
{
    // Each assignment overwrites whatever the field held, so a second call installs the same
    // lambdas again.
    shell::serviziDatiSistema().ScegliCartella = [](const QString& cartella,
                                                    const QString& titolo) {
        return ScegliCartella(cartella, titolo);
    };
    base::serviziAvvio().dialogoApriNome = [](const QString& titolo, const QString& nome,
                                              const QString& cartella, const QString& filtro) {
        RichiestaFile r{titolo, nome, cartella, filtro, false};
        r.nomeLibero = true;
        // serviziFile().dialogoFile is looked up each time the lambda runs, not when it is
        // installed, so a dialog set later is still used; with none set the lambda returns an
        // empty string.
        const auto& dialogo = serviziFile().dialogoFile;
        return dialogo ? dialogo(r) : QString();
    };
    shell::serviziPrincipale().ScegliFileStd =
        [](const QString& titolo, const QString& nome, const QString& cartella,
           const QString& estensione, const QString& filtro, bool salva) {
            // ScegliFileStd reports only success or failure; on success the chosen path is read
            // from the shared statoSceltaFile(), and a false result yields an empty string.
            return ScegliFileStd(titolo, QString(), nome, cartella, estensione, filtro, QString(),
                                 QString(), salva, false)
                       ? statoSceltaFile().FileScelto
                       : QString();
        };
}

base::HookList hooks()
{
    // The references are taken on each call, so every flag reflects the field as it is now; bool()
    // tests it without invoking it.
    const StatoAnteprima& a = statoAnteprima();
    const FinestraTabella& f = finestraTabella();
    const ServiziTabella& t = serviziTabella();
    const ServiziFile& s = serviziFile();
    const ServiziEmail& e = serviziEmail();
    using K = base::HookKind;
    // Each entry gives the declaring header, the owning struct, the field, whether it is filled,
    // and its kind; finestraConfigurazioni belongs to no struct, so its second column is empty.
    return {
        {"report/anteprima.h", "StatoAnteprima", "mostraFinestra", bool(a.mostraFinestra),
         K::Installed},
        {"report/anteprima.h", "StatoAnteprima", "parametriAnteprima", bool(a.parametriAnteprima),
         K::Installed},
        {"report/anteprima.h", "StatoAnteprima", "stampaGraficaGriglia",
         bool(a.stampaGraficaGriglia), K::Installed},
        {"report/anteprima.h", "StatoAnteprima", "cursoreAttesa", bool(a.cursoreAttesa),
         K::Installed},
        {"report/tabella.h", "FinestraTabella", "mostra", bool(f.mostra), K::Installed},
        {"report/tabella.h", "FinestraTabella", "larghezzeColonne", bool(f.larghezzeColonne),
         K::Installed},
        {"report/tabella.h", "ServiziTabella", "apriCategorie", bool(t.apriCategorie),
         K::Installed},
        {"report/tabella.h", "ServiziTabella", "CreaCodiceScadenze", bool(t.CreaCodiceScadenze),
         K::Installed},
        {"report/tabella.h", "ServiziTabella", "SostituisciMacroDoc", bool(t.SostituisciMacroDoc),
         K::Installed},
        {"report/scelta_file.h", "ServiziFile", "dialogoFile", bool(s.dialogoFile), K::Installed},
        {"report/scelta_file.h", "ServiziFile", "dialogoCartella", bool(s.dialogoCartella),
         K::Installed},
        {"report/scelta_file.h", "ServiziFile", "apriUrl", bool(s.apriUrl), K::Installed},
        {"report/layout_stampa.h", "ServiziEmail", "ApriPostaElettronica",
         bool(e.ApriPostaElettronica), K::Installed},
        {"report/layout_stampa.h", "ServiziEmail", "InviaTestoEmail", bool(e.InviaTestoEmail),
         K::Installed},
        {"report/configurazioni.h", "", "finestraConfigurazioni", bool(finestraConfigurazioni()),
         K::Installed},
    };
}

}  // namespace report
