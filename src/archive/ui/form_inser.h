#pragma once

// The record editor: one element of an archive as a grid of fields to insert, modify, view
// or delete; its entry routines are how other windows open an element.

#include <QDialog>
#include <QString>

#include <array>

class QBoxLayout;
class QCheckBox;
class QImage;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QVBoxLayout;

namespace base::ui {
struct CellaLasciata;
}

namespace archive {
struct RecArchivio;
struct ELEM;
}  // namespace archive

namespace archive::ui {

class BarraMenuInser;
class PannelloDatoInser;

/// Works on the editor state (archive::statoInser()) prepared by the entry routines.
class TFormInser : public QDialog {
    Q_OBJECT
public:
    explicit TFormInser(QWidget* parent = nullptr);
    ~TFormInser() override;

    /// Copies the state's values into the grids and the labels.
    void aggiornaGriglie();

protected:
    void closeEvent(QCloseEvent* event) override;
    /// Esc leaves as "Chiudi" does, through the question on unsaved changes.
    void keyPressEvent(QKeyEvent* event) override;
    /// A cell editor opened in a grid reports its typing to the length label.
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void costruisci();
    void costruisciOpzioni(QVBoxLayout* colonna, QBoxLayout* testa);
    void collega();
    void impostaTesti();
    /// A value typed is processed once its editor is closed.
    void cellaModificata(QTableWidget* griglia, const base::ui::CellaLasciata& c);
    void rigaCorrenteCambiata(int riga);
    void aggiornaPannelloHelp();
    /// Table button beside the current main-grid row when the field has a table, else hidden.
    void posizionaPulsanteTabella();
    /// The length label of the current field; inModifica: the text being typed.
    void aggiornaLunghezza(const QString* inModifica = nullptr);
    void lunghezzaInModifica(const QString& testo);
    void salva();
    /// The save of salva without what follows it; false when nothing was stored.
    bool registra();
    /// True when the changes are saved or given up, false when the user stays with them.
    bool lasciaModifiche();
    void duplica();
    void apriNote();
    void scegliDaTabella();
    void nuovoInserimento();
    int rigaPrincipale(const QTableWidget* griglia, int riga) const;

    // Commands beyond the save (form_inser_comandi.cpp).
    void costruisciComandi(QBoxLayout* testa, QBoxLayout* opzioni, QBoxLayout* comandi);
    void collegaComandi();
    void impostaTestiComandi();
    void aggiornaComandi();
    void aggiornaBarra();
    void copiaAppunti();
    void incollaAppunti();
    /// Shows the next selected element; false when none is left or its lock is busy. A
    /// record that cannot be read closes the window (true: nothing more to do).
    bool passaAlSuccessivo();
    void successivo();
    void cancella();
    /// The first free automatic code, or a new internal barcode, into its field.
    void nuovoCodice(bool codiceBarre);
    /// The article's new internal barcode, or the fiscal code worked out in its dialog.
    void codiceCalcolato();
    /// Saves an insert: once, or the consecutive elements with only the code updated.
    bool salvaInserimento();

    BarraMenuInser* m_MainMenu1 = nullptr;
    QCheckBox* m_CheckBox3 = nullptr;
    QCheckBox* m_CheckBox_InsN = nullptr;
    QSpinBox* m_SpinEdit_InsN = nullptr;
    QCheckBox* m_Label_RipCod = nullptr;
    QCheckBox* m_CheckBox_Cod = nullptr;
    QCheckBox* m_CheckBox_Bar = nullptr;
    QPushButton* m_BitBtn_Copia = nullptr;
    QPushButton* m_BitBtn_Incolla = nullptr;
    QPushButton* m_BitBtn_Succ = nullptr;
    QPushButton* m_BitBtn_CodAut = nullptr;
    QPushButton* m_BitBtn_CodFis = nullptr;
    QPushButton* m_BitBtn_Lettere = nullptr;
    QPushButton* m_BitBtn_Email = nullptr;
    QWidget* m_Panel_Bar = nullptr;
    QLabel* m_Label_Bar = nullptr;
    QProgressBar* m_Panel_BarPerc = nullptr;

    bool m_aggiornando = false;
    /// The last value processed lets the cursor go on to the next one.
    bool m_avanza = false;
    QLabel* m_Label1 = nullptr;
    QLabel* m_Label_CodInt = nullptr;
    QLabel* m_Label3 = nullptr;
    QLabel* m_Panel4_Colr = nullptr;
    QTabWidget* m_PageControl1 = nullptr;
    PannelloDatoInser* m_PageControl2 = nullptr;
    QTableWidget* m_StringGridk2 = nullptr;
    std::array<QTableWidget*, 5> m_pagine{};
    QPushButton* m_BitBtn1 = nullptr;
    QPushButton* m_BitBtn2 = nullptr;
    QPushButton* m_BitBtn_Duplica = nullptr;
    QPushButton* m_Button_Note = nullptr;
    QPushButton* m_Button_tab = nullptr;
    QCheckBox* m_CheckBox1 = nullptr;
    QCheckBox* m_CheckBox2 = nullptr;
    QCheckBox* m_CheckBox4 = nullptr;
    QCheckBox* m_CheckBox_NoMovQta = nullptr;
    QCheckBox* m_CheckBox_sav = nullptr;
    QCheckBox* m_CheckBox_CodAut = nullptr;
    QSpinBox* m_SpinEdit_CodAut = nullptr;
};

/// The picture shown written as the saved element's photo (JPEG), or its photo file deleted,
/// as the save asked (FileFotoDaScrivereInser).
void ScriviFotoElemento(const QImage& foto);

/// Opens the editor on a new element of arc (sorgente: the element to copy from, or nil).
/// True when an element was inserted.
bool InserisciElemento(RecArchivio* arc, bool applicaPreimpostati, bool offriSuccessione,
                       ELEM* sorgente, bool salvaAutomatico, bool usaTestoPreimpostato);

/// Opens the editor on elemento: modo 0 modify, 1 view, 2 delete. True when the action was
/// done.
bool ModificaElemento(RecArchivio* arc, ELEM* elemento, int modo, bool flagChiamante,
                      bool offriEstratto);

}  // namespace archive::ui
