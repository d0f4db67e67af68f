#pragma once

// Where windows open and how big: the saved positions, colours and the geometry contract.

#include "platform/result.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

namespace shell {

// Colours are Windows RGB values (0x00BBGGRR); a high byte 0xFF marks a system colour.
inline constexpr quint32 ColoreNeutro = 0xFF00000F;  // the system's button face
inline constexpr quint32 ColorePannelli = 0xC18765;
inline constexpr quint32 ColoreElenchi = 0xFAE9DE;

/// The geometry contract's state of this run.
struct StatoFinestre {
    /// Set by the main window only while it loads its own geometry.
    bool CaricaPosPrincipaleOk = false;
    /// Background of every window; kept here until the settings hold it.
    quint32 ColoreForm = ColoreNeutro;
    /// Opens a help topic (a path relative to the manual's folder). Empty: F1 and the help
    /// buttons are disabled. Installed by the shell's windows.
    std::function<void(const QString& argomento)> apriPaginaHelp;
};

StatoFinestre& statoFinestre();

/// Passes the topic to the help viewer when one is installed.
void apriAiuto(const QString& argomento);

/// True when window scaling is on with a percentage of 51 to 599 other than 100.
bool ScalaFormAttiva();

/// The position file of a window: the system folder + name + ".pos".
QString NomeFilePosForm(const QString& nome);

/// What the placement rules look at. Rectangles are in screen pixels; the main window's
/// rectangle is its frame position with its client size.
struct AmbienteSchermo {
    QRect areaLavoro;  // the primary screen without the task bar
    QRect desktop;     // the rectangle holding all screens
    QSize schermo;     // the primary screen's full size
    QRect principale;  // the main window
};

struct GeometriaForm {
    int larghezza = 0;
    int altezza = 0;
    int alto = 0;
    int sinistra = 0;
    friend bool operator==(const GeometriaForm&, const GeometriaForm&) = default;
};

int LarghezzaDefaultForm(const AmbienteSchermo& ambiente);
int AltezzaDefaultForm(const AmbienteSchermo& ambiente);

/// Keeps the window inside the main window; with forza (or no file, or mode 5) it takes
/// the main window's rectangle.
GeometriaForm AdattaAFinestraPrincipale(const GeometriaForm& letta, bool fileAperto, int modo,
                                        bool forza, const AmbienteSchermo& ambiente);

/// The placement rules: the geometry a window takes from the values read from its file
/// (all 0 when the file was not opened) in placement mode modo (AperturaFinestre).
/// principale is the main window's own load.
GeometriaForm posizionaForm(const GeometriaForm& letta, bool fileAperto, int modo, bool principale,
                            const AmbienteSchermo& ambiente);

struct FilePosizione {
    bool aperto = false;
    GeometriaForm geometria;
};

/// Reads the five lines of a position file; a line that is not a number reads as 0.
FilePosizione leggiFilePosizione(const QString& percorso);
/// Writes width, height, top, left and 0, one per line; a file already there under the
/// name in other case is rewritten rather than doubled.
[[nodiscard]] platform::Result scriviFilePosizione(const QString& percorso,
                                                   const GeometriaForm& geometria);

/// Where a window's frame goes so that its caption can be reached: its top inside the
/// desktop and at least a stretch of it across; a frame already so placed stays.
QPoint telaioRaggiungibile(const QRect& telaio, const QRect& desktop);

/// The inner rectangle a window takes so that its frame (the inner rectangle grown by cornice)
/// lies inside area: made no larger than the area leaves room for, then moved in by as
/// little as it takes.
QRect finestraNellArea(const QRect& finestra, const QMargins& cornice, const QRect& area);

/// Reads the window's position file and applies the placement rules for the current
/// AperturaFinestre. True when the file could be opened.
bool CaricaPosForm(const QString& nome, const AmbienteSchermo& ambiente, int& larghezza,
                   int& altezza, int& alto, int& sinistra);

/// Writes the position file when the window was moved or resized since it was loaded;
/// the size goes back to 100 % through the two ratios. A failed write is skipped silently.
void SalvaPosForm(const QString& nome, int larghezza, int altezza, int alto, int sinistra,
                  int larghezzaCaricata, int altezzaCaricata, int altoCaricato,
                  int sinistraCaricata, double rapportoLarghezza, double rapportoAltezza);

}  // namespace shell
