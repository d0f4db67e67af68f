#pragma once

// "Controlli accessi al programma": the editor of users, rights and access switches.

#include "shell/accessi_modifica.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace shell::ui {

class ContrattoFinestra;
class GruppoRadio;

/// The text windows the rights dialog opens on the access log; the viewers install them.
/// An empty one leaves its button disabled.
struct ServiziFinestreAccessi {
    /// The log viewer: file, caption.
    std::function<void(const QString& file, const QString& titolo)> visualizzaFile;
    /// The editable text window: file, caption.
    std::function<void(const QString& file, const QString& titolo)> modificaFile;
};
ServiziFinestreAccessi& serviziFinestreAccessi();

/// The administrator's editor of users, rights, the administrator password and the
/// access switches ("Controlli accessi al programma").
class TFormDatiPassword : public QDialog {
    Q_OBJECT
public:
    explicit TFormDatiPassword(QWidget* parent = nullptr);

    /// Fills the grids and controls and shows the " Vari " page.
    void carica(const DatiDialogoAccessi& dati);
    /// The values to save, after the leaving step of the page in view.
    DatiDialogoAccessi dati();

    /// Grid row of the users grid of user n (1..100).
    static int rigaUtente(int n) { return n - 1; }

public slots:
    /// Leaves the page in view (its edits count, its checks are made), then closes.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    /// A grid of a page not yet shown has no width of its own: its columns are sized when
    /// its viewport is resized or shown.
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void costruisciUtente();
    void costruisciAccessi();
    void costruisciVari();
    void paginaCambiata(int indice);
    void mostraAccessi();
    void lasciaAccessi();
    void lasciaVari();
    /// The check of the administrator's new password; empty when it passes or is not asked.
    QString erroreVari() const;
    void StringGridStatoClick();
    void RadioGroup1Click(int indice);
    void impostaTutti(int indice);
    void aggiornaVisibilita();
    void cellaUtenteCambiata(QTableWidgetItem* item);
    void cancellaLog();
    void adattaColonne();
    void adattaColonneStato();
    void adattaColonneUtente();
    QString cellaUtente(int colonna, int riga) const;

    DatiDialogoAccessi m_dati;
    ContrattoFinestra* m_contratto;
    int m_paginaPrecedente = -1;
    bool m_normalizzando = false;
    QTabWidget* m_pageControl1 = nullptr;
    QWidget* m_tabSheetUtente = nullptr;
    QWidget* m_tabSheetAccessi = nullptr;
    QWidget* m_tabSheetVari = nullptr;
    QTableWidget* m_stringGridUtente = nullptr;
    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    GruppoRadio* m_radioGroup1 = nullptr;
    QPushButton* m_buttonTuttiLiberi = nullptr;
    QPushButton* m_buttonTuttiBloccati = nullptr;
    QTableWidget* m_stringGridStato = nullptr;
    QListWidget* m_listBox1 = nullptr;
    QLabel* m_label5 = nullptr;
    QLineEdit* m_edit4 = nullptr;
    QCheckBox* m_checkBox2 = nullptr;
    QLabel* m_label3 = nullptr;
    QLineEdit* m_edit1 = nullptr;
    QLabel* m_label4 = nullptr;
    QLineEdit* m_edit2 = nullptr;
    QLineEdit* m_edit3 = nullptr;
    GruppoRadio* m_radioGroup2 = nullptr;
    QCheckBox* m_checkBoxEscludi = nullptr;
    QCheckBox* m_checkBox4 = nullptr;
    QCheckBox* m_checkBox1 = nullptr;
    QPushButton* m_button1Vis = nullptr;
    QPushButton* m_button2Mod = nullptr;
    QCheckBox* m_checkBox3 = nullptr;
    QPushButton* m_button2 = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QPushButton* m_buttonHelp = nullptr;
    QPushButton* m_buttonAnnulla = nullptr;
};

/// The entry routine of the "Controllo Accessi" command: loads the users file, passes the
/// administrator gate, shows the dialog and saves on "OK".
void ApriControlloAccessi();

}  // namespace shell::ui
