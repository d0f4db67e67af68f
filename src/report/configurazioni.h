#pragma once

// Named configurations: the files of one kind in a folder, listed, chosen, saved and deleted.

#include <QString>
#include <QStringList>

#include <functional>

namespace report {

/// What the configurations window is opened with, beside the module state.
struct RichiestaConfigurazioni {
    QString titolo;            // caption, before the shared caption prefix
    QString pulsanteConferma;  // empty: "Memorizza" in save mode, "Seleziona" in select mode
    QString nomeProposto;
    bool pulsanteStandard = false;  // the standard-dialog button is offered
};

/// The named-configurations module state of this run. NomiInizialiMaiuscoleOk and
/// CarattereConfigurazioni live in the last-use state (base::ultima()).
struct StatoConfigurazioni {
    int EsitoConfigurazioni = 0;  // 0 cancelled, 1 confirmed, 2 standard dialog asked
    bool SalvataggioConfigurazioneOk = false;
    bool CancellazioneConfigurazioneOk = false;
    QString TipoConfigurazione;
    QString EstensioniCollegate;  // "|" list
    QString CartellaConfigurazioni;
    QString PrefissoConfigurazioni;
    QString UltimoNomeConfigurazione;
    QString UltimoTipoConfigurazione;
    /// The name box's text when the window closed.
    QString nomeScelto;
};

StatoConfigurazioni& statoConfigurazioni();

/// Shows the configurations window modally; it sets EsitoConfigurazioni, nomeScelto and
/// the lower-case choice; empty: the chooser cancels. Installed by the report windows.
std::function<void(const RichiestaConfigurazioni&)>& finestraConfigurazioni();

/// The base name (no folder, no extension), in lower case with upper-case initials when
/// maiuscoleIniziali is set; empty for an empty name.
QString NomeVisualizzato(const QString& nome, bool maiuscoleIniziali);

/// The display names of the files PrefissoConfigurazioni + "*." + TipoConfigurazione in
/// CartellaConfigurazioni (matched without case) whose upper-cased file name contains
/// cerca (upper-cased; empty lists all), sorted without case.
QStringList ElencoConfigurazioni(const QString& cerca, bool maiuscoleIniziali);

/// The file of a listed name: the existing file whose name matches without case, else
/// CartellaConfigurazioni + nome + "." + TipoConfigurazione.
QString FileConfigurazione(const QString& nome);

/// Removes the configuration's file and the files with the same base name and each of
/// EstensioniCollegate. A file that cannot be deleted stays, without a message.
void CancellaConfigurazione(const QString& nome);

/// "Cancella" on the name at indice of nomi: asks the questions, deletes, and returns the
/// selection index to use after the list is refilled; -1 when the user said no.
int CancellaConfigurazioniScelte(const QStringList& nomi, int indice, bool chiediConferma,
                                 bool cancellaPrecedenti);

/// Which commands the window shows (AggiornaComandi).
struct ComandiConfigurazioni {
    bool conferma = false;
    bool cancella = false;
    bool chiediConferma = false;      // "chiedere conferma ad ogni cancellazione"
    bool cancellaPrecedenti = false;  // "Cancellare la riga evidenziata e tutte ..."
    QString suggerimentoCancella;
};

/// selezionato is the selected index, -1 for none.
ComandiConfigurazioni AggiornaComandi(const QString& nome, int selezionato,
                                      bool chiediConfermaSpuntato, bool cancellaPrecedentiSpuntato);

/// The window height before the common limits: (names + 2) x (item height + 1) + name group
/// + bottom panel + 42, limited to the main window's height - 6 when windows open over a
/// main window at least 480 high, else to 90 % of the screen.
int AltezzaConfigurazioni(int nomi, int altezzaVoce, int altezzaGruppoNome, int altezzaPannello,
                          int altezzaPrincipale, int altezzaSchermo);

/// The chooser; true when a file was chosen, its full path in FileScelto. In save mode the
/// typed name is cleaned before an existing configuration of that name asks
/// "Confermi riscrittura".
bool ScegliConfigurazioneFile(const QString& titolo, const QString& pulsanteConferma,
                              const QString& nomeProposto, const QString& cartella,
                              const QString& tipo, const QString& filtro, const QString& prefisso,
                              const QString& estensioni, bool salva, bool pulsanteStandard,
                              bool cancella);

/// ScegliConfigurazioneFile with the default confirm caption; the chosen path, empty when
/// nothing was chosen.
QString ScegliConfigurazione(const QString& titolo, const QString& nomeProposto,
                             const QString& cartella, const QString& tipo, const QString& filtro,
                             const QString& prefisso, const QString& estensioni, bool salva,
                             bool pulsanteStandard, bool cancella);

namespace arScNfil {
/// Rewrites file with testo (trimmed, control characters removed) as its only line;
/// nothing for a blank file name. Failures are logged, not shown.
void SalvaIn(const QString& file, const QString& testo);
/// The first line of file; empty for a blank name or a file that cannot be read.
QString CaricaDa(const QString& file);
}  // namespace arScNfil

/// Stores the document print defaults under a name of kind "~28" in CartellaPrimaNota.
void SalvaDefaultDoc(const QString& testo);
/// The defaults stored under a chosen name; empty when cancelled.
QString LeggiDefaultDoc();

}  // namespace report
