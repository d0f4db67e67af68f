#pragma once

// "Tabella": the lookup-table dialog that picks a value from a table or edits it.

#include "report/tabella.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace report::ui {

class GrigliaWidget;

/// The table dialog: pick a value from a lookup table, or edit the table. Created once at
/// start (CreaFormTabell) and reused by every ApriTabella call; its hidden memo and grid
/// serve the program as scratch objects.
class TFormTabell : public QDialog {
    Q_OBJECT
public:
    explicit TFormTabell(QWidget* parent = nullptr);
    ~TFormTabell() override;

    /// The grid routines' view of StringGrid1_Vis.
    GrigliaWidget& griglia() const { return *m_griglia; }

    // The preparation and show of one ApriTabella call.
    void mostraTabella(const RichiestaTabella& richiesta);

    void LarghezzeColonneTabella();
    void AltezzaFormTabella(int h);
    void DimensionaFormTabella(const QString& nome);
    void GeometriaFormTabella(const QString& nome);
    void SalvaGeometriaTabella();
    void VisibilitaComandiTabella();
    void OpzioniGrigliaTabella();
    void AbilitaSpostaRiga();
    void FiltraTabella(bool tutte);
    void CodiceScadenzeTabella();
    void StampaTabella();
    void ImportaTabella();
    void OrdinaTabella();
    void SalvaTabellaSuFile();
    void LeggiTabellaDaFile();
    /// The table file chosen in the program's chooser, with the extension "tab"; empty when
    /// cancelled. The chooser starts where the last one ended.
    QString fileTabellaScelto(const QString& titolo, bool salva);

    void Button1_ModClick();
    void Button_2colClick();
    void Button1_colrClick();
    void Button_RicClick();
    void ComboBox_RicChange();

    /// Where the save and read file dialogs start; the exchange folder the first time.
    QString cartellaFile;
    /// The window geometry per table.
    QString NomePosTabella;
    QString UltimaTabellaDimensionata;
    int statoScala = 0;  // 0 never scaled, 2 just scaled, 1 scaled and resized since

protected:
    bool event(QEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormShow();
    /// The window's minimum width for the commands now shown.
    void larghezzaMinima();
    void conferma();
    /// The ditto shortcuts at the current cell, then for Enter the move to the next cell.
    void tastoInvio(bool invio, bool ctrl);
    /// The search text into the search box's sorted history.
    void aggiungiRicerca();
    QPushButton* pulsante(const QString& nome, const QString& testo, const QString& suggerimento);

    std::unique_ptr<GrigliaWidget> m_griglia;
    int m_colonnaRicerca = 0;
    int m_timbroLingua = -1;
    double m_scalaLarghezza = 1;
    double m_scalaAltezza = 1;
    int m_larghezzaCaricata = 0;
    int m_altezzaCaricata = 0;
    int m_altoCaricato = 0;
    int m_sinistraCaricata = 0;
    QTableWidget* m_stringGrid1Vis = nullptr;
    QPushButton* m_bitBtn1 = nullptr;
    QPushButton* m_bitBtn2 = nullptr;
    QPushButton* m_bitBtn3 = nullptr;
    QPushButton* m_bitBtn4 = nullptr;
    QPushButton* m_bitBtn5Help = nullptr;
    QPushButton* m_bitBtn6 = nullptr;
    QPushButton* m_button1Mod = nullptr;
    QPushButton* m_buttonOrdina = nullptr;
    QCheckBox* m_checkBoxSav = nullptr;
    QCheckBox* m_checkBoxRipComm = nullptr;
    QPushButton* m_buttonRipComm = nullptr;
    QCheckBox* m_checkBoxIntegra = nullptr;
    QPushButton* m_buttonIntegra = nullptr;
    QLineEdit* m_editCerca = nullptr;
    QPushButton* m_buttonCerca = nullptr;
    QComboBox* m_comboBoxRic = nullptr;
    QPushButton* m_buttonRic = nullptr;
    QPushButton* m_jvXPButtonSu = nullptr;
    QPushButton* m_jvXPButtonGiu = nullptr;
    QPushButton* m_buttonAzz = nullptr;
    QPushButton* m_buttonScambio = nullptr;
    QPushButton* m_button2col = nullptr;
    QPushButton* m_button1Colr = nullptr;
    QPushButton* m_buttonCopy = nullptr;
    QPushButton* m_buttonInc2 = nullptr;
    QPushButton* m_buttonCpCol = nullptr;
    QPushButton* m_buttonInc = nullptr;
    QPushButton* m_buttonIncCol = nullptr;
    QPushButton* m_buttonCpSu = nullptr;
    QPushButton* m_buttonIncDa = nullptr;
    QPushButton* m_buttonDef = nullptr;
    QPushButton* m_buttonPortale = nullptr;
    QPushButton* m_buttonPec = nullptr;
    QLabel* m_labelFont = nullptr;
    // Scratch objects, used only for the length of one routine.
    QPlainTextEdit* m_memo1 = nullptr;
    QTableWidget* m_jvSgAus = nullptr;
};

/// Creates the table dialog at program start; its grid becomes the table module's grid.
/// The window belongs to parent, or to the module when parent is null (LiberaFormTabell
/// frees it).
TFormTabell* CreaFormTabell(QWidget* parent = nullptr);
/// The table dialog; null before CreaFormTabell.
TFormTabell* FormTabell();
/// Frees a window the module owns; the module's grid goes back to its own.
void LiberaFormTabell();
/// Makes the dialog the table module's window; the first table shown before it exists
/// creates it, owned by the module. Called by report::ui::installa().
void installaFinestraTabella();

}  // namespace report::ui
