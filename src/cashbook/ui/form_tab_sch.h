#pragma once

// "Tabella relativa al conto": the standard registrations of an account's movement codes.

#include "base/ui/griglia_modificabile.h"
#include "cashbook/tabella_conto.h"

#include <QDialog>

#include <memory>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace report::ui {
class GrigliaWidget;
}

namespace cashbook::ui {

class TFormTabSch : public QDialog {
    Q_OBJECT
public:
    TFormTabSch(const QString& percorso, QWidget* parent = nullptr);
    ~TFormTabSch() override;

    QTableWidget* griglia() const { return m_griglia; }
    bool confermato() const { return m_confermato; }
    bool modifica() const { return m_modifica; }
    /// The grid's rows 1 to the last row, as the table file holds them.
    std::vector<RigaTabella> righe() const;
    /// The row text of the current row.
    QString rigaCorrente() const;
    /// Loads the table file in place of the grid's rows; one that is there but cannot be
    /// read is reported.
    void carica(const QString& percorso);
    /// The table file is there but was not read.
    bool nonLetto() const { return m_nonLetto; }

    void BitBtn1Click();  // "OK"
    void Button1Click();  // "Modifica"
    void Button_OrdinaClick();
    void BitBtn6Click();      // "Importa"
    void Button_CancClick();  // "Riga"
    void Button_azzClick();   // "Azzera"
    void BitBtn4Click();      // "Codici"
    void BitBtn3Click();      // "Stampa"
    void Edit_CercaChange();
    void ComboBox_RicChange();
    void JvXPButton_RicClick();
    void JvXPButton_suClick();
    void JvXPButton_giuClick();
    void Button_IncColClick();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void applicaModo();
    void abilitaSposta();
    void adattaColonne();
    void codiceInRiga(int riga, const QString& codice);
    /// The ditto shortcuts, then the code's normalisation and description.
    void lasciaCella(const base::ui::CellaLasciata& c);
    int ultimaRiga() const;
    void caricaRighe(const std::vector<RigaTabella>& righe);
    int altezzaIniziale(int alto) const;

    QString m_percorso;
    base::ui::GrigliaModificabile* m_griglia;
    std::unique_ptr<report::ui::GrigliaWidget> m_sg;
    std::vector<RigaTabella> m_letto;  // StringGrid2_Letto
    QLineEdit* m_filtro = nullptr;
    QToolButton* m_pulsanteFiltro = nullptr;
    QComboBox* m_cerca = nullptr;
    QToolButton* m_continua = nullptr;
    QToolButton* m_su = nullptr;
    QToolButton* m_giu = nullptr;
    QPushButton* m_modificaPulsante = nullptr;
    std::vector<QWidget*> m_soloModifica;
    bool m_modifica = false;
    bool m_confermato = false;
    bool m_nonLetto = false;
    int m_colonnaTrovata = 0;
};

/// Opens the table modally; risultato becomes the row text of the row the user confirmed,
/// or stays predefinito. A confirmation in edit mode rewrites the table file first. An empty
/// file name, or one starting with ".", opens nothing.
void ApriTabellaConto(const QString& titolo, const QString& nomeFile, const QString& predefinito,
                      QString& risultato);

}  // namespace cashbook::ui
