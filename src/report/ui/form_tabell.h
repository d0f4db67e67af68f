#pragma once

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

    void Button1_ModClick();
    void Button_2colClick();
    void Button1_colrClick();
    void Button_RicClick();
    void ComboBox_RicChange();

    QTableWidget* StringGrid1_Vis;
    QPushButton* BitBtn1;  // OK
    QPushButton* BitBtn2;  // Annulla
    QPushButton* BitBtn3;  // Stampa
    QPushButton* BitBtn4;  // Scadenze
    QPushButton* BitBtn5_Help;
    QPushButton* BitBtn6;  // import
    QPushButton* Button1_Mod;
    QPushButton* Button_Ordina;
    QCheckBox* CheckBox_Sav;
    QCheckBox* CheckBox_RipComm;
    QPushButton* Button_RipComm;
    QCheckBox* CheckBox_Integra;
    QPushButton* Button_Integra;
    QLineEdit* Edit_Cerca;
    QPushButton* Button_Cerca;
    QComboBox* ComboBox_Ric;
    QPushButton* Button_Ric;
    QPushButton* JvXPButton_su;
    QPushButton* JvXPButton_giu;
    QPushButton* Button_azz;
    QPushButton* Button_Scambio;
    QPushButton* Button_2col;
    QPushButton* Button1_colr;
    QPushButton* Button_copy;
    QPushButton* Button_Inc2;
    QPushButton* Button_CpCol;
    QPushButton* Button_Inc;
    QPushButton* Button_IncCol;
    QPushButton* Button_CpSu;
    QPushButton* Button_IncDa;
    QPushButton* Button_Def;
    QPushButton* Button_portale;
    QPushButton* Button_pec;
    QLabel* Label_font;
    /// Scratch objects of the whole program; used only for the length of one routine.
    QPlainTextEdit* Memo1;
    QTableWidget* JvSg_Aus;

    /// Where the save and read file dialogs start; the exchange folder the first time.
    QString cartellaFile;
    /// The window geometry per table.
    QString NomePosTabella;
    QString UltimaTabellaDimensionata;
    int statoScala = 0;  // 0 never scaled, 2 just scaled, 1 scaled and resized since

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormShow();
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
};

/// Creates the table dialog at program start and installs it, with the report windows
/// (file dialogs, configurations chooser), as the table module's window. The window
/// belongs to parent, or to the module when parent is null (LiberaFormTabell frees it).
TFormTabell* CreaFormTabell(QWidget* parent = nullptr);
/// The table dialog; null before CreaFormTabell.
TFormTabell* FormTabell();
/// Frees a window the module owns and uninstalls it.
void LiberaFormTabell();

}  // namespace report::ui
