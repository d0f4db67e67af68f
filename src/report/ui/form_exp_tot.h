#pragma once

// "Esporta": a grid's rows to a delimited or fixed-width text file, or to the clipboard.

#include "report/esportazione.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace shell::ui {
class GruppoRadio;
}

namespace report::ui {

/// The export dialog over its working grid; its choices come from and go back to the
/// last-use settings (EsportaGriglia does both).
class TFormExpTot : public QDialog {
    Q_OBJECT
    friend void EsportaGriglia(const Griglia& griglia, int colonne, int ultimaRiga, int primaRiga,
                               const QString& titolo, const QString& colonneScelte,
                               bool sceltaColonne);

public:
    explicit TFormExpTot(QWidget* parent = nullptr);

    /// Fills the working grid with rows primaRiga..ultimaRiga of the caller's grid and the
    /// column list from its headings.
    void caricaGriglia(const Griglia& griglia, int colonne, int ultimaRiga, int primaRiga);
    /// Sets the controls from the settings (the column ticks from colonne).
    void leggiImpostazioni(const QString& titolo, const QString& colonne);
    /// Writes every control back into the settings.
    void scriviImpostazioni(bool sceltaColonne) const;

    ParametriEsportazione parametri() const;
    std::vector<bool> spunte() const;
    /// "Esporta"; false when the file could not be written.
    bool EseguiEsportazione();
    void AggiornaEsportazione();

private:
    QTabWidget* m_pageControl1;
    shell::ui::GruppoRadio* m_radioGroup1_Tp;
    shell::ui::GruppoRadio* m_radioGroup2_Qu;
    shell::ui::GruppoRadio* m_radioGroup3_Del;
    shell::ui::GruppoRadio* m_radioGroup5_Nm;
    QCheckBox* m_checkBox2;
    QCheckBox* m_checkBox1;
    QCheckBox* m_checkBox_ExpStd;
    QLineEdit* m_edit1;
    QLineEdit* m_edit2;
    QPushButton* m_button_Sfoglia;
    QPushButton* m_speedButton_Cartella;
    QPushButton* m_speedButton_Esplora;
    QGroupBox* m_groupBox_Colonne;
    QListWidget* m_checkListBox1;
    QPushButton* m_button_SelTutti;
    QPushButton* m_button_Deseleziona;
    QTableWidget* m_stringGrid1;
    QPushButton* m_bitBtn_Esporta;
    QPushButton* m_bitBtn_Copia;
    QPushButton* m_speedButton_SalvaConf;
    QPushButton* m_speedButton_CaricaConf;
    QPushButton* m_bitBtn_Chiudi;

    void Sfoglia();
    void Copia();
    void salvaConfigurazione();
    void caricaConfigurazione();
    void impostaParametri(const ParametriEsportazione& p);
    void mostraPaginaDati();

    bool m_larghezzeAdattate = false;
};

/// Opens the export dialog on rows primaRiga..ultimaRiga of the grid (primaRiga is taken as
/// the headings row). sceltaColonne shows the column choice, ticked from
/// ColonneEsportazione; otherwise the ticks come from colonne.
void EsportaGriglia(const Griglia& griglia, int colonne, int ultimaRiga, int primaRiga,
                    const QString& titolo, const QString& colonneScelte, bool sceltaColonne);

/// Copies the ticked columns from rigaInizio on to the clipboard (through the notes buffer)
/// and says so.
void CopiaTabellaAppunti(const Griglia& griglia, const std::vector<bool>& spunte, int modoNumeri,
                         int rigaInizio);

}  // namespace report::ui
