#pragma once

// "Elenco Descrizioni": a registration list, shown, filtered, edited and chosen from.

#include "report/griglia.h"

#include <QDialog>
#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace report::ui {
class GrigliaWidget;
}

namespace cashbook::ui {

class TFormTabPnota : public QDialog {
    Q_OBJECT
public:
    TFormTabPnota(const QString& titolo, int tabella, QWidget* parent = nullptr);
    ~TFormTabPnota() override;

    void LeggiTabPN();
    /// False when the file could not be written (reported), or when the user would not have
    /// a file that was not read whole replaced.
    bool ScriviTabPN();
    /// In edit mode, rows that differ from what was read or last saved.
    bool modificato() const;
    void FiltraTabPN(bool tutte);
    /// The view or edit mode of "Modifica": editing, which controls are shown, focus.
    void applicaModo();
    /// The record of the current row, 30 bar fields; empty when not accepted.
    QString recordScelto() const;
    bool accettato() const { return m_accettato; }
    bool modifica() const;
    QTableWidget* griglia() const { return m_griglia; }

protected:
    /// "Chiudi", the title bar and Esc: edits not saved are asked about.
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;
    /// A double click in the search box searches again.
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void showEvent(QShowEvent* event) override;

private:
    void CheckBox1Click();
    void BitBtn1Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void ComboBox_RicChange();
    void JvXPButton_RicClick();
    void Button_OrdinaClick();
    void Button_OptColClick();
    void larghezzeColonne();
    void cerca(int rigaInizio, int colonnaInizio);

    int m_tabella;
    QString m_titolo;
    bool m_accettato = false;
    int m_colonnaTrovata = 0;   // "Continua" goes on from the column of the last hit
    bool m_lettoIntero = true;  // a file not read whole is replaced only on request
    QTableWidget* m_griglia = nullptr;
    std::unique_ptr<report::ui::GrigliaWidget> m_vista;
    report::GrigliaTesti m_letto;  // StringGrid2_Letto
    QCheckBox* m_modifica = nullptr;
    QLineEdit* m_cerca = nullptr;
    QPushButton* m_contRic = nullptr;
    QComboBox* m_ric = nullptr;
    QPushButton* m_continua = nullptr;
    QPushButton* m_duplica = nullptr;
    QPushButton* m_cancella = nullptr;
    QPushButton* m_salva = nullptr;
    QPushButton* m_ordina = nullptr;
    QPushButton* m_optCol = nullptr;
};

/// The list window on table n; the chosen record, or an empty text.
QString ApriElencoRegistrazioni(const QString& titolo, int n);

}  // namespace cashbook::ui
