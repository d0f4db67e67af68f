#pragma once

// "Codici Movimento": the editor of the active account's income and expense codes.

#include "base/ui/griglia_modificabile.h"
#include "cashbook/editor_codici.h"

#include <QDialog>
#include <QTableWidget>

#include <functional>

class QComboBox;
class QPushButton;
class QSplitter;
class QToolButton;

namespace cashbook::ui {

/// A code grid: its cell rules run where an edit ends, through the shared grid rules.
class GrigliaCodiciMov : public base::ui::GrigliaModificabile {
    Q_OBJECT
public:
    using base::ui::GrigliaModificabile::GrigliaModificabile;
};

/// "Codici Movimento": the income codes and the other codes of the active account.
class TFormpCodMov : public QDialog {
    Q_OBJECT
public:
    explicit TFormpCodMov(bool cambioConto, QWidget* parent = nullptr);

    /// Loads a codes file into the grids, replacing them or appending.
    void CaricaGriglieCodici(const QString& percorso, bool sostituisci);
    /// Writes the active account's codes file from the grids; false when it failed.
    bool SalvaGriglieCodici();
    QTableWidget* grigliaEntrate() const { return m_entrate; }
    QTableWidget* grigliaUscite() const { return m_uscite; }
    bool salvato() const { return m_salvato; }
    bool modificato() const { return m_modificato; }

    void BitBtn1Click();       // "OK"
    void ToolButton4Click();   // "Da .. a": the bulk change from the current code
    void ToolButton11Click();  // a code from the tree of groups
    void ToolButton7Click();   // "Cancella Riga "
    void ToolButton3Click();   // import, replacing
    void ToolButton12Click();  // import, appending
    void ToolButton9Click();   // sort by code
    void ToolButton10Click();  // sort by description
    void ToolButton5Click();   // print
    void ComboBox1Change();
    void Button_trovEClick();  // phrase search "nelle entrate"
    void Button_succEClick();
    void Button_trovUClick();  // phrase search "nelle uscite"
    void Button_succUClick();
    /// The file dialog of the imports; tests replace it.
    std::function<QString()> scegliFile;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    /// A double click on the toolbar repaints it and beeps.
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool FormCloseQuery();
    /// The active account's codes file into the grids; one that cannot be read is reported.
    void caricaCodiciConto();
    /// "Copia" and "Aggiungi": a file that is missing, unreadable or holds no codes is
    /// reported and leaves the grids as they are.
    bool importaCodici(const QString& percorso, bool sostituisci);
    void tasto(GrigliaCodiciMov* griglia, const base::ui::CellaLasciata& c);
    GriglieCodici leggi() const;
    void scrivi(const GriglieCodici& g);
    void impostaTitolo();
    void ordina(int colonna);
    void larghezze();
    void altezze();
    void cercaFrase(QTableWidget* griglia, bool chiedi);
    void dimenticaTrovata();

    GrigliaCodiciMov* m_entrate;
    GrigliaCodiciMov* m_uscite;
    QTableWidget* m_ultima;
    QComboBox* m_conti;
    QSplitter* m_divisore = nullptr;
    QToolButton* m_ordinaCodice;
    QToolButton* m_ordinaDescrizione;
    QPushButton* m_succE = nullptr;
    QPushButton* m_succU = nullptr;
    QTableWidget* m_trovata = nullptr;  // the grid of the found cell
    QString m_contoScelto;
    bool m_salvato = false;
    bool m_modificato = false;
    bool m_nonLetto = false;  // the codes file is there but was not read
};

/// The editor over the active account's codes; true when the codes were saved.
bool ApriEditorCodici(bool cambioConto);
/// The program's command for movement codes; true tells the caller to reload its codes.
bool ApriCodiciMovimento(bool cambioConto);

}  // namespace cashbook::ui
