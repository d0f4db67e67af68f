#pragma once

// What every window does when shown, closed and hidden: geometry, scaling, colours, help topic,
// and the open cell editors written before it closes.

#include "base/ui/colori.h"
#include "shell/posizione_finestre.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class QAbstractButton;
class QPushButton;
class QHBoxLayout;
class QShortcut;
class QSplitter;

namespace shell::ui {

using base::ui::coloreQt;

/// What a control shows of the theme colours; set once, applied on every show.
enum class RuoloColore {
    Nessuno,
    Pannello,  // the panel carrying the gradient bar and the buttons
    Divisore,  // a sliding divider (QSplitter)
    Elenco,    // a picking list
};
void impostaRuoloColore(QWidget* controllo, RuoloColore ruolo);
/// Applies the theme colours to the window and to every control with a role.
void applicaColoriTema(QWidget* finestra);

/// The gradient bar: ColoreChiaro to ColoreScuro, left to right, read at every paint.
class BarraGradiente : public base::ui::SfondoGradiente {
public:
    explicit BarraGradiente(QWidget* parent = nullptr);
};

/// The bottom panel of a dialog: a gradient bar covering the panel colour, with a row of
/// buttons on it.
class PannelloPulsanti : public QWidget {
    Q_OBJECT
public:
    explicit PannelloPulsanti(QWidget* parent = nullptr);
    QHBoxLayout* righe() const { return m_righe; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    BarraGradiente* m_barra;
    QHBoxLayout* m_righe;
};

/// The windows' view of the screens. The main window registers itself; tests replace the
/// screens through ambiente.
struct StatoUiFinestre {
    QPointer<QWidget> principale;
    std::function<AmbienteSchermo()> ambiente;
};
StatoUiFinestre& statoUiFinestre();

/// The screens and the main window now; without a main window its rectangle is the work
/// area.
AmbienteSchermo ambienteSchermo();

/// Moves finestra so that it is centred over the main window, its top left corner kept in the
/// work area.
void CentraSullaPrincipale(QWidget* finestra);

/// For a window shown that grows (a control made visible): its layout applied, then the
/// window, frame included, kept inside its screen's work area, moved in by as little as it
/// takes and made no larger than the area.
void TieniNellAreaDiLavoro(QWidget* finestra);

/// A help viewer is installed (statoFinestre().apriPaginaHelp).
bool helpAvailable();

/// Makes a help button follow helpAvailable(): disabled without a help viewer, checked
/// again each time the button is shown. The caller connects its click.
void markHelpButton(QAbstractButton* pulsante);
/// A "Help" push button of window, named nome, marked as above, that opens the window's
/// topic through its contract.
QPushButton* helpButton(QWidget* finestra, const QString& nome);

/// The contract every window follows when shown, closed and hidden: size and position by name
/// (resizable windows), scaling, theme colours, translation and help topic. Before any close
/// event reaches the window (title bar, Alt+F4, close()) the open cell editors of its grids are
/// written through their rules, and a refused value keeps the window open; a command that
/// closes or saves without a close event does the same first through
/// base::ui::confermaCelleAperte. Created in the window's constructor; owned by the window:
///     new ContrattoFinestra(this, u"FormpScheda"_s, ContrattoFinestra::Tipo::Ridimensionabile,
///                           u"prima_nota\\scheda.html"_s);
class ContrattoFinestra : public QObject {
    Q_OBJECT
public:
    enum class Tipo {
        Ridimensionabile,  // position file "<nome>.pos"
        Fissa,             // no position file, centred over the main window
        Principale,        // the main window's own load
    };

    ContrattoFinestra(QWidget* finestra, const QString& nome, Tipo tipo,
                      const QString& argomentoAiuto = QString());

    /// Help topic; F1 and the help button open it through the help viewer. Without a
    /// viewer F1 is off.
    void setArgomentoAiuto(const QString& argomento);
    QString argomentoAiuto() const { return m_argomento; }
    /// The loaded width is raised to this, and the window is never made narrower.
    void setLarghezzaMinima(int larghezza);
    /// For the windows kept for the whole run: translated once per language, not at every
    /// showing.
    void conservaTimbroLingua() { m_conTimbroLingua = true; }
    /// A resizable window that keeps its size by name but opens centred over the main
    /// window, whole inside the work area, wherever it was closed.
    void centraAllaComparsa() { m_centrata = true; }

    /// Adjusts the loaded geometry before it is applied; the result counts as loaded.
    std::function<void(GeometriaForm& geometria, bool fileAperto)> regolaCaricamento;
    /// Asked on hide: false skips saving the position this time.
    std::function<bool()> salvareOra;

    const GeometriaForm& geometriaCaricata() const { return m_caricata; }
    bool fileAperto() const { return m_fileAperto; }
    double rapportoLarghezza() const { return m_rapportoLarghezza; }
    double rapportoAltezza() const { return m_rapportoAltezza; }
    /// The corner the position file keeps: the one loaded while the window was not moved
    /// since it was placed, so that its file stays as it was; once moved, the one the load
    /// placed (frame or inner), so that it opens again where it is.
    QPoint angoloDaSalvare() const;

public slots:
    void apriAiuto();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void allaComparsa();
    void allaScomparsa();
    void caricaGeometria();
    /// Scales fonts and designed sizes; gives back the dividers' panes at 100 %, which
    /// scalaDivisori sets once the window has its new size.
    std::vector<std::pair<QPointer<QSplitter>, QList<int>>> scalaControlli(double fattore);
    void scalaDivisori(const std::vector<std::pair<QPointer<QSplitter>, QList<int>>>& divisori,
                       double fattore);
    void scalaCaratteri(double fattore);
    void centraSullaPrincipale();
    void controllaTelaio();
    /// True when the window had to be moved.
    bool tieniDidascaliaSulloSchermo();
    /// A window scaled larger than its screen's work area is made to fit it, frame
    /// included, so that its buttons stay in reach. One that did not lie inside the area
    /// before scaling (placed so on purpose) only has its size limited.
    void tieniNellArea();
    void traduci();

    QWidget* m_finestra;
    QShortcut* m_f1;
    QString m_nome;
    Tipo m_tipo;
    QString m_argomento;
    int m_larghezzaMinima = 0;
    GeometriaForm m_caricata;
    bool m_fileAperto = false;
    bool m_mostrata = false;
    // Placed before its frame was known: the place given was the inner corner's.
    bool m_angoloInterno = false;
    // The inner corner once the window system had placed the window: a window still there
    // was not moved.
    QPoint m_angoloPosto;
    bool m_caratteriScalati = false;
    // Scaled on this showing: kept no larger than the work area; and when it lay inside the
    // area before, kept inside it.
    bool m_scalataOra = false;
    bool m_tieniNellArea = false;
    QSize m_minimoNonScalato;  // the least size the layout allowed at 100 % (0: none seen)
    // Until the window is first on screen with its frame, its caption is kept reachable.
    bool m_controllaTelaio = false;
    int m_controlliTelaio = 0;
    double m_rapportoLarghezza = 1;
    double m_rapportoAltezza = 1;
    bool m_conTimbroLingua = false;
    bool m_centrata = false;
    int m_timbroLingua = -1;
};

}  // namespace shell::ui
