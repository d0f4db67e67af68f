#pragma once

// The HTML manual: its folder, its index file "IndiceHelp.txt" and the log of missing topics.

#include "platform/result.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace shell {

/// Entry numbers run from 1 to this; an index holds at most this many linked entries.
inline constexpr int MaxLinkHelp = 900;

/// The link (and title) of an entry entered blank.
QString LinkVuotoHelp();

struct VoceIndiceHelp {
    int livello = 0;  // 0 for the top level
    int numero = 0;   // selects the entry's link; outside 1..900 it has none
    QString titolo;
    friend bool operator==(const VoceIndiceHelp&, const VoceIndiceHelp&) = default;
};

/// An index as the viewer holds it: the entries in tree order (each followed by its
/// sub-entries) and the link of each entry number.
struct IndiceHelp {
    std::vector<VoceIndiceHelp> voci;
    /// LinkHelpTab[n] is the page of entry number n (1..900); element 0 is unused.
    std::vector<QString> LinkHelpTab = std::vector<QString>(MaxLinkHelp + 1);
};

/// The link of an entry number: its page for 1..900, else ">>Err:" and the number.
QString TestoLink(const IndiceHelp& indice, int numero);
/// Whether clicking an entry with this link text opens a page.
bool LinkApribile(const QString& testo);

/// Parses the lines of an index. A line's depth is the number of tabs or blanks that start
/// it; a line more than one level deeper than the line before it is taken one level below
/// that line. The rest is "number|title|link" (the link is everything after the second
/// "|"); a number that is not one reads as 0.
IndiceHelp LeggiIndiceHelp(const QStringList& righe);
/// The lines of the index as saved: one tab per level, then number, title and link text.
QStringList RigheIndiceHelp(const IndiceHelp& indice);

/// Reads an index file (Windows-1252). A missing or unreadable file gives an empty index
/// and a failure.
platform::Result CaricaIndiceHelp(const QString& percorso, IndiceHelp& indice);
/// Rewrites the index file as a whole.
[[nodiscard]] platform::Result SalvaIndiceHelp(const QString& percorso, const IndiceHelp& indice);

/// The smallest number 1..900 whose link is empty and that no entry carries; 0 when every
/// number is taken.
int NuovoNumeroLink(const IndiceHelp& indice);
/// Stores title and link (trimmed, LinkVuotoHelp() when blank) of entry voce. An entry
/// without a number of its own first takes a free one; when none is free only its title
/// changes. False when the link could not be stored.
bool ImpostaLink(IndiceHelp& indice, int voce, const QString& nome, const QString& link);

/// Stores the title (trimmed, LinkVuotoHelp() when blank) of entry voce; true when it
/// changed.
bool ImpostaTitolo(IndiceHelp& indice, int voce, const QString& titolo);

/// Adds an entry after the last sibling of entry selezionata (at the end for -1 or an
/// empty index) and returns its position.
int InserisciGruppo(IndiceHelp& indice, int selezionata, int numero, const QString& titolo);
/// Adds an entry as the last child of entry selezionata and returns its position.
int InserisciSottogruppo(IndiceHelp& indice, int selezionata, int numero, const QString& titolo);

/// Moves entry trascinata (with its sub-entries) dropped on entry destinazione: at the same
/// depth it goes before the target; one level deeper it becomes the target's last child;
/// one level shallower it goes before the target at the target's depth. Any other depth
/// difference, the same entry, or a target inside the dragged entry moves nothing (-1);
/// otherwise the entry's new position.
int SpostaVoceIndice(IndiceHelp& indice, int trascinata, int destinazione);

/// The state of the help viewer of this run.
struct StatoHelpHtml {
    IndiceHelp indice;
    QString FileIndiceHelp;
    /// The page last shown (full path).
    QString UrlHelpCorrente;
    bool ModificaHelpOk = false;
    bool IndiceHelpModificatoOk = false;
    /// The index file is there but could not be read: the index shown is not what it holds,
    /// and is written over it only when the user says so.
    bool IndiceNonLetto = false;
    /// The manual that comes with the program; empty: looked for beside the program.
    QString cartellaManualeProgramma;
};
StatoHelpHtml& statoHelpHtml();

/// The manual that comes with the program: "help/" beside the program, then
/// "../share/primanota/help/"; empty when neither exists. Reads CartellaProgramma.
QString CartellaManualeProgramma();
/// The manual's folder, ending with '/'. In view mode "Manuale/" under the Altri folder when
/// it holds the start page, else the program's own manual; in edit mode the program's own
/// manual (the Altri folder's when the program has none).
QString CartellaManualeHtml(bool modifica);
/// A name (with '\' or '/') in the manual's folder, matched without case.
QString PercorsoManualeHtml(const QString& nome, bool modifica);

/// The start page of the manual.
QString PaginaInizialeHelp();
/// The page a help button's topic names: empty for a blank topic, else the topic with
/// ".html" added when it has no extension.
QString PaginaArgomento(const QString& argomento);

/// Appends "date time -> topic" to "Arg_Help.dat" in the system folder.
platform::Result RegistraArgomentoMancante(const QString& argomento, const QDateTime& quando);

/// The file to show for a page: the page itself when it exists in the manual's folder,
/// else the start page after the topic is logged as missing (mancante set).
QString FilePaginaManuale(const QString& pagina, bool modifica, const QDateTime& quando,
                          bool* mancante = nullptr);

}  // namespace shell
