#pragma once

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
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;

namespace shell::ui {

class ContrattoFinestra;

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
    void ApriSchedaMesiPrima(int n);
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
    void Meseprec1Click();
    void Meseatt1Click();
    void RegMultipla1Click();
    void CodiciMovimento1Click();
    void Conti1Click();
    void Modcodicidaa1Click();
    void Cancella1Click();
    void Ricerca1Click();
    void Grafici1Click();
    void Bilancio1Click();
    void SaldiMensili1Click();
    void SaldiTotali1Click();
    void PrimaNota1Click();
    void DatiSistema1Click();
    void Calcolatrice2Click();
    void Lettere1Click();
    void SalvataggioPeriodico1Click();
    void Logprogramma1Click();
    void ControlloAccessi1Click();
    void SbloccaArchivi1Click();
    void Mettiinpausa1Click();
    void Livellosuperiore1Click();
    void Programma1Click();
    void ApriCartellaDati1Click();
    void diScambioPdf1Click();
    void AvviaTeleassistenza1Click();
    void Versione1Click();
    void AssistenzaTelefonica1Click();
    void Aggiornamentionline1Click();
    void ComeutilizzarlosuunachiavettaUSB1Click();
    void ComedisinstallareilProgramma1Click();
    void Aggiornamenti1Click();
    void Manuale1Click();
    void ManualeinPDF1Click();
    void ToolButton_TrCassaClick();
    void ToolButton_TrBancaClick();
    void BitBtn1Click();

    /// Enables each command whose routine is installed; the others stay disabled.
    void aggiornaDisponibilita();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void build();
    void buildMenus();
    void buildToolBar();
    void connectCommands();
    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormClose();
    void FormResize();
    void finishStart();
    void updateTitle();
    void ControllaUtenteDuplicato();
    void PosizionaPulsanteFine();
    void CaricaSfondo();
    void SalvaPosizionePrincipale();
    void closeSoon();
    void runGuarded(const char* comando, const std::function<void()>& azione);
    void showInformation(int argomento, const QString& voce);
    void setCommandEnabled(const QString& nome, bool abilitata);

    ComandiPrincipale m_comandi;
    ContrattoFinestra* m_contratto = nullptr;
    bool m_mostrata = false;
    bool m_avvioCompletato = false;
    bool m_chiusa = false;
    bool m_pulsanteFinePosizionato = false;
    bool m_sfondoCaricato = false;
    int m_altezzaSfondo = -1;
    QMenu* m_pnota1 = nullptr;
    QMenu* m_analisi1 = nullptr;
    QMenu* m_utilit1 = nullptr;
    QMenu* m_help1 = nullptr;
    QMenu* m_popupMenu1 = nullptr;
    QToolBar* m_toolBar1 = nullptr;
    QComboBox* m_comboBox1 = nullptr;
    QStatusBar* m_statusBar1 = nullptr;
    QWidget* m_panel1 = nullptr;
    QWidget* m_splitter1 = nullptr;
    QLabel* m_image1 = nullptr;
    QLabel* m_imageTarvo = nullptr;
    QPushButton* m_bitBtn1 = nullptr;
    QTimer* m_timer1 = nullptr;
    std::array<QLabel*, 3> m_pannelliStato{};
};

}  // namespace shell::ui
