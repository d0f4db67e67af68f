#pragma once

// The log viewer: a log's "|" fields in a grid, with an and/or search over the rows.

#include "shell/righe_log.h"

#include <QDialog>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace shell::ui {

class ContrattoFinestra;

/// What the log viewer reaches in subsystems built after the shell. An empty one leaves its
/// button disabled.
struct ServiziVisLog {
    /// Prints the grid through the report output: report number, last column and row,
    /// the columns aligned left, the kept column string and the title. Installed by the
    /// report windows.
    std::function<void(QTableWidget* griglia, int numeroReport, int ultimaColonna, int ultimaRiga,
                       const QList<int>& sinistra, QString& colonne, const QString& titolo)>
        stampaGriglia;
    /// The document-archive record viewer. Installed by the shell's windows.
    std::function<void()> apriRecordDocumenti;
};
ServiziVisLog& serviziVisLog();

/// The log viewer's state of this run.
struct StatoVisLog {
    /// The "|"-separated column titles given by the opener.
    QString TitoliColonneLog;
    /// The column string the report output keeps for this viewer.
    QString ColonneStampaLog;
};
StatoVisLog& statoVisLog();

class TFormVisLog : public QDialog {
    Q_OBJECT
public:
    explicit TFormVisLog(QWidget* parent = nullptr);

    /// Loads the file with the titles of statoVisLog(); a file that cannot be read leaves
    /// the grid empty under its titles.
    void carica(const QString& file);
    /// Fills the grid with the rows of the full copy that pass the search texts.
    void FiltraLog(bool mostraTutto);
    void mostraPulsanteDocumenti(bool visibile);
    /// The first search text.
    void impostaRicerca(const QString& testo);
    /// The last grid row with text in column 0 or 1 after the latest filter.
    int ultimaRiga() const { return m_ultimaRiga; }
    /// Rows of the grid, row 0 (the titles) included.
    int righeGriglia() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void adattaColonne();
    /// Scrolls the last row found to the bottom of the view.
    void mostraFine();
    void stampa();

    ContrattoFinestra* m_contratto;
    std::vector<QStringList> m_letto;
    bool m_caricato = false;
    int m_ultimaRiga = 0;
    QTableWidget* m_stringGrid1Vis;
    QLineEdit* m_editCerca1;
    QLineEdit* m_editCerca2;
    QLineEdit* m_editCerca3;
    QRadioButton* m_radioButton1And;
    QRadioButton* m_radioButton2;
    QPushButton* m_buttonRic;
    QPushButton* m_jvXPButton1;
    QPushButton* m_jvXPButton2;
    QLabel* m_label1;
    QPushButton* m_bitBtn3;
    QPushButton* m_bitBtn2;
};

/// Shows a log file modally. ricerca: a search text run at once (trimmed, upper case);
/// titoli: the "|"-separated column titles; documenti: the documents button is offered.
void VisualizzaLog(const QString& titolo, const QString& file, const QString& ricerca,
                   const QString& titoli, bool documenti);

}  // namespace shell::ui
