#pragma once

// "Parametri di Stampa" of the table print: margins, fonts, columns, header, notes, totals
// and styles over statoStampaGriglia(), with the preview, print, PDF, e-mail and export
// requests.

#include "report/stampa_griglia.h"

#include <QDialog>
#include <QFont>
#include <QPrinter>

#include <functional>
#include <string_view>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace shell::ui {
class GruppoRadio;
}

namespace report {
struct ControlloStampa;
}

namespace report::ui {

class TFormAntStGrf : public QDialog {
    Q_OBJECT
public:
    explicit TFormAntStGrf(StatoStampaGriglia& stato, QWidget* parent = nullptr);

    /// Every control from stato.finestra (and the call state's column lists).
    void MostraValori();
    /// Every control into stato.finestra.
    void LeggiValori();
    /// Shows the tab "Parametri".
    void MostraParametri();
    /// The count of ticked "Dati da stampare" items, empty for none.
    void AggiornaConteggio();
    /// The visibility rules of the header, notes, spacing and logo controls.
    void AggiornaVisibilita();
    /// Fits the working grid's columns to their texts.
    void AdattaColonne();

    /// Shows the dialog modally; the action request starts cleared.
    int exec() override;
    /// Whether the dialog was closed by an action request.
    bool azioneRichiesta() const { return m_azione; }
    QPrinter& stampante() { return m_stampante; }

    // Dialogs of the buttons; tests replace them.
    std::function<bool(QPrinter&)> dialogoStampa;
    std::function<bool(QFont&, quint32& colore)> sceltaCarattere;
    std::function<QString(const QString& cartella)> sceltaImmagine;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    /// Builds the pages from ControlliStampaGriglia and takes the controls into the members.
    void costruisciPagine();
    QWidget* crea(const ControlloStampa& controllo, QWidget* genitore);
    /// Each member from the control of that objectName, pair after pair.
    template <class T, class... Altri>
    void prendi(T*& membro, std::u16string_view nome, Altri&&... altri);
    void collega();
    /// What a command that prints or saves reads: the open cell and the number boxes are
    /// taken first; false when one of them was refused (it said why) and nothing is read.
    bool prendiValori();

    void richiedi(bool anteprima, bool stampa);
    void stampa();
    void pdf();
    void email();
    void esporta();
    void caricaConfigurazione();
    void salvaConfigurazione();
    void salvaDefault();
    void cancellaDefault();
    void sceltaColoreLinee();
    void carattere(int quale);
    void inserisciIntestazione();
    void sfogliaLogo();
    void logoDefault();
    void sceltaTitolo();
    void inserisciRiga();
    void cancellaRiga();
    void aggiungiTag();
    void ordina();
    void aggiornaParteFissa();
    void colonnaSpostata(int logica, int da, int a);
    void sceltaArrotondamento(int riga);
    /// false when the text typed is no code the rounding chooser offers: the cell shows its
    /// code again.
    bool codiceDigitato(int riga, int colonna);
    void mostraGriglia();
    void leggiGriglia();
    void mostraArrotondamenti();
    void impostaColorePannello(quint32 colore);
    void prossimaStampaCambiata(int indice);
    /// The control of that objectName.
    QWidget* controllo(std::u16string_view nome) const;
    /// The working grid's current row (grid rows, 0 the caller's column numbers).
    int rigaCorrente() const;

    StatoStampaGriglia& m_stato;
    QPrinter m_stampante{QPrinter::HighResolution};
    bool m_azione = false;
    bool m_caricando = false;
    int m_prossimaMostrata = 0;
    quint32 m_coloreLinee = 0;
    QFont m_fontAdattato;  // the working grid's font when its columns were fitted
    bool m_comparsa = false;

    QTabWidget* m_pageControl1 = nullptr;
    // Bottom bar
    QPushButton* m_bitBtn1Ant = nullptr;
    QPushButton* m_buttonCarica = nullptr;
    QPushButton* m_bitBtn2 = nullptr;
    QPushButton* m_bitBtnPdf = nullptr;
    QPushButton* m_buttonApriPdf = nullptr;
    QPushButton* m_buttonExp = nullptr;
    QPushButton* m_buttonEmail = nullptr;
    QPushButton* m_buttonSalva = nullptr;
    QPushButton* m_bitBtnChiudi = nullptr;
    // Parametri
    QSpinBox* m_spinEdit1 = nullptr;
    QSpinBox* m_spinEdit2 = nullptr;
    QSpinBox* m_spinEdit3 = nullptr;
    QSpinBox* m_spinEdit4 = nullptr;
    QSpinBox* m_spinEdit5 = nullptr;
    QSpinBox* m_spinEdit6 = nullptr;
    QSpinBox* m_spinEdit8 = nullptr;
    QPushButton* m_panel6 = nullptr;
    QComboBox* m_comboBox2 = nullptr;
    shell::ui::GruppoRadio* m_radioGroup3 = nullptr;
    QSlider* m_trackBar1 = nullptr;
    QCheckBox* m_checkBoxAntAuto = nullptr;
    QCheckBox* m_checkBoxMailAuto = nullptr;
    QGroupBox* m_groupBoxCampi = nullptr;
    QListWidget* m_checkListBox1 = nullptr;
    QLabel* m_labelNsel = nullptr;
    QCheckBox* m_checkBoxCampi = nullptr;
    shell::ui::GruppoRadio* m_radioGroupTpSt = nullptr;
    QPushButton* m_button4Def = nullptr;
    QPushButton* m_button4DelDef = nullptr;
    // Dati
    QTableWidget* m_stringGridVis = nullptr;
    QCheckBox* m_checkBoxRinumera = nullptr;
    QCheckBox* m_checkBoxTg = nullptr;
    QSpinBox* m_spinEditMaxCar = nullptr;
    QCheckBox* m_checkBox7 = nullptr;
    QCheckBox* m_checkBoxTc = nullptr;
    QCheckBox* m_checkBox6 = nullptr;
    QCheckBox* m_checkBoxOrdCol = nullptr;
    QCheckBox* m_checkBoxMnc = nullptr;
    QCheckBox* m_checkBox11 = nullptr;
    QCheckBox* m_checkBoxPag = nullptr;
    // Intestazione
    QLineEdit* m_edit1 = nullptr;
    QCheckBox* m_checkBox10 = nullptr;
    QCheckBox* m_checkBoxIm2 = nullptr;
    QLineEdit* m_editIm2 = nullptr;
    QWidget* m_logo = nullptr;
    QDoubleSpinBox* m_logoX1 = nullptr;
    QDoubleSpinBox* m_logoX2 = nullptr;
    QDoubleSpinBox* m_logoY1 = nullptr;
    QDoubleSpinBox* m_logoY2 = nullptr;
    QCheckBox* m_checkBoxCtrX2 = nullptr;
    QCheckBox* m_checkBoxCtrY2 = nullptr;
    QPlainTextEdit* m_memoIniz1 = nullptr;
    QPlainTextEdit* m_memoIniz2 = nullptr;
    QCheckBox* m_checkBox8 = nullptr;
    QPushButton* m_buttonInsInt = nullptr;
    QCheckBox* m_checkBox2 = nullptr;
    QCheckBox* m_checkBox3 = nullptr;
    QCheckBox* m_checkBox4 = nullptr;
    QPushButton* m_buttonCarInt = nullptr;
    // Note finali
    QPlainTextEdit* m_memoFine1 = nullptr;
    QPlainTextEdit* m_memoFine2 = nullptr;
    QCheckBox* m_checkBox9 = nullptr;
    QCheckBox* m_checkBox1 = nullptr;
    QCheckBox* m_checkBox5 = nullptr;
    QCheckBox* m_checkBoxElimina = nullptr;
    QPushButton* m_buttonCarNote = nullptr;
    // Totali
    QCheckBox* m_checkBoxStTot = nullptr;
    QLineEdit* m_editTot = nullptr;
    QSpinBox* m_spinEditColTot = nullptr;
    QListWidget* m_checkListBoxTot = nullptr;
    QTableWidget* m_stringGridArrTot = nullptr;
    // Stili
    QListWidget* m_checkListBoxGrs = nullptr;
    QListWidget* m_checkListBoxRed = nullptr;
    QListWidget* m_checkListBoxBlu = nullptr;
};

/// Opens the table print for a grid (see ArgomentiStampaGriglia); argomenti.colonne
/// receives the printed-column string unless it ticks no column, base::ultima().ModoStampaTabellare
/// the choice of "Prossima stampa". With a direct PDF only the PDF is made. Never throws.
void ParametriStampaGriglia(Griglia& griglia, ArgomentiStampaGriglia& argomenti);

/// Installs the table print as the report API's print mode.
void installaStampaGriglia();

}  // namespace report::ui
