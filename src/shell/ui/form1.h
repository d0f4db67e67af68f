#pragma once

// The main window; its creation and closing are the program's start-up and shut-down.

#include "shell/ui/menu.h"

#include <QComboBox>
#include <QMainWindow>
#include <QString>

#include <array>
#include <functional>
#include <map>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QToolBar;
class QToolButton;

namespace shell::ui {

class ContrattoFinestra;
class BarraStatoPrincipale;
class SfondoPrincipale;

/// Selects the item equal to the text; true when found.
bool SelezionaTestoCombo(const QString& testo, QComboBox* combo);

/// The main window: menus and toolbar, the active-account selector, the status bar, the
/// background panel with the exit button, and the timer of the daily backup. Its creation
/// runs the program's start-up and its closing the shut-down.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    /// Runs FormCreate: the single-instance guard, the theme colours, the wait window, the
    /// start-up initialisation, the backup at start and the arming of the daily backup.
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    /// The menu entry (or "Mesi" drop-down item "p011".."p121") with that component name.
    QAction* voce(const QString& nome) const;
    /// The toolbar button with that component name ("ToolButton_" + the menu entry's name,
    /// or ToolButton_TrCassa, ToolButton_TrBanca).
    QToolButton* pulsante(const QString& nome) const;

    /// The start after the window is shown (login, menus, status bar) has run.
    bool avvioCompletato() const { return m_avvioCompletato; }

    // Operations the commands call afterwards.
    /// The activation check; true when the window had to close.
    bool AggiornaStatoProgramma(bool flag);
    void CaricaComboConti();
    void SelezionaContoAttivoCombo();
    void AbilitaComandiMese();
    void AttivaContoRapido(int numero);
    void AggiornaMenuUtilita();
    void AggiornaComandiRapidi();
    void AggiornaBarraStato();
    void ArmaSalvataggioGiornaliero(bool armato);
    void AbilitaMenuPrincipali(bool abilita);
    void AggiornaMenuMesi();
    void AggiornaMenuHelp();
    void AdattaSfondo();
    void AggiornaSfondo();
    void Timer1Timer();
    void ComboBox1Change();

    // Commands
    void ScegliConto1Click();
    void ApriScheda1Click();
    void RegMultipla1Click();
    void Conti1Click();
    void SaldiMensili1Click();
    void DatiSistema1Click();
    void Logprogramma1Click();
    void ControlloAccessi1Click();
    void Mettiinpausa1Click();
    void Versione1Click();
    void Aggiornamentionline1Click();
    void Aggiornamenti1Click();
    void ToolButton_TrCassaClick();
    void ToolButton_TrBancaClick();
    void BitBtn1Click();

    /// Enables each command whose routine is installed; the others stay disabled.
    void aggiornaDisponibilita();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build();
    void buildMenus();
    void buildToolBar();
    void connectCommands();
    void connectMonths();
    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormClose();
    void FormResize();
    void finishStart();
    void updateTitle();
    void PosizionaPulsanteFine();
    void SalvaPosizionePrincipale();
    void closeSoon();
    void runGuarded(const char* comando, const std::function<void()>& azione);
    void setCommandEnabled(const QString& nome, bool abilitata);

    ComandiPrincipale m_comandi;
    ContrattoFinestra* m_contratto = nullptr;
    bool m_mostrata = false;
    bool m_avvioCompletato = false;
    bool m_chiusa = false;
    QMenu* m_pnota1 = nullptr;
    QMenu* m_analisi1 = nullptr;
    QMenu* m_utilit1 = nullptr;
    QMenu* m_help1 = nullptr;
    QMenu* m_popupMenu1 = nullptr;
    QToolBar* m_toolBar1 = nullptr;
    QComboBox* m_comboBox1 = nullptr;
    BarraStatoPrincipale* m_statusBar1 = nullptr;
    SfondoPrincipale* m_panel1 = nullptr;
    QWidget* m_splitter1 = nullptr;
    QTimer* m_timer1 = nullptr;
};

}  // namespace shell::ui
