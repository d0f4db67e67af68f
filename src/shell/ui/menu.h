#pragma once

// The main window's menus and toolbar as a table of commands, and how entry routines open windows.

#include <QIcon>
#include <QKeySequence>
#include <QPixmap>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QDialog;
class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;
class QWidget;

namespace shell::ui {

/// One entry of the main menu: component name, caption, the caption of the toolbar button
/// that runs the same command (empty when none), its hint and shortcut.
struct VoceMenu {
    QString nome;
    QString testo;
    QString pulsante;
    QString suggerimento;
    QKeySequence scorciatoia;
    /// Entries of a submenu, in order.
    std::vector<VoceMenu> voci;
};

struct MenuPrincipale {
    QString nome;
    QString testo;
    std::vector<VoceMenu> voci;
};

/// The four menus of the main window with their entries, in menu order.
const std::vector<MenuPrincipale>& vociMenuPrincipale();

/// The toolbar buttons, in order: the component name of the menu entry each runs (or the
/// button's own name for the quick-account buttons and "Mesi").
const std::vector<QString>& ordinePulsanti();

/// Component names of entry k (1..12) of "Scheda P.N. mesi precedenti" and of the "Mesi"
/// drop-down ("p011".."p121").
QString nomeVoceMesiPrecedenti(int k);
QString nomePopupMesi(int k);

/// Whether the routine behind a command (a component name) is installed; a command
/// without one is shown disabled.
bool ComandoDisponibile(const QString& nome);
/// Why a command cannot do its work now and where the user can change that; empty otherwise.
/// Such a command stays enabled and says so when clicked, since a disabled entry shows no hint.
QString MotivoComandoNonDisponibile(const QString& nome);

/// The menus and toolbar buttons of the main window, by component name.
struct ComandiPrincipale {
    std::array<QMenu*, 4> menu{};  ///< Pnota1, Analisi1, Utilit1, Help1
    QMenu* popupMesi = nullptr;    ///< PopupMenu1
    std::map<QString, QAction*> voci;
    std::map<QString, QToolButton*> pulsanti;  ///< "ToolButton_" + the entry's name
};

/// Fills the menu bar with the four menus and builds the "Mesi" drop-down.
void costruisciMenuPrincipale(QMenuBar* barra, QWidget* proprietario, ComandiPrincipale& c);
/// Adds the toolbar buttons in their order; the menus must exist.
void costruisciPulsanti(QToolBar* barra, ComandiPrincipale& c);
/// Runs azione from the entry nome and from its toolbar button, if any. While menu is
/// switched off (during the login) the entry's shortcut does nothing either; a null menu is
/// never switched off.
void collegaComando(const ComandiPrincipale& c, QObject* contesto, const QString& nome, QMenu* menu,
                    const std::function<void()>& azione);

/// How an entry routine opens its window.
struct AperturaFinestra {
    int modulo = 0;           ///< access module checked first; 0 none
    bool modifica = false;    ///< the window may change data
    bool salvaConto = false;  ///< the window may change the active account
};

/// The common opening pattern of the entry routines: the access check (a refusal returns
/// -1 at once), the active-account snapshot, the form created with the main window as
/// parent and its caption prefixed, shown modally, freed, the context restored. Returns
/// the dialog's result; an exception is shown as an error and gives -1.
int ApriFinestraModale(const AperturaFinestra& apertura,
                       const std::function<std::unique_ptr<QDialog>(QWidget* parent)>& crea);

/// The window every entry routine parents its dialogs to.
QWidget* finestraPrincipale();

/// The program's icon, drawn in the theme colours with the program's initial (no picture
/// file comes with the program).
QIcon iconaProgramma();
/// One size of the icon, with the letter given.
QPixmap disegnaIconaProgramma(int lato, const QString& iniziale);

/// Opens an address with the desktop's handler (browser, mail program, file manager).
void apriIndirizzoDesktop(const QString& indirizzo);

}  // namespace shell::ui
