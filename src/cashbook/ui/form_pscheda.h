#pragma once

#include "cashbook/ui/griglia_scheda.h"

#include <QDialog>

#include <array>
#include <vector>

class QAction;
class QCheckBox;
class QHBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QPushButton;

namespace cashbook::ui {

/// "Scheda Mensile": the movements of the active account and month.
class TFormpScheda : public QDialog {
    Q_OBJECT
public:
    explicit TFormpScheda(QWidget* parent = nullptr);

    /// Loads the sheet of the active account and month and sets every control.
    void prepara();
    GrigliaScheda* griglia() const { return m_griglia; }

    void ToolButton4Click();   // "Salva"
    void ToolButton11Click();  // " Ok "
    void BitBtn1Click();       // "OK"
    void ToolButton2Click();   // " Apri "
    void ToolButton6Click();   // "Cancella"
    void Cancellatuttelerighe1Click();
    void InvertiiSuccessiviImportiNegativi1Click();
    void ModificadatiColonna1Click();
    void ToolButton8_RipClick();  // "Riporta"
    void ToolButton7Click();      // "Calcol."
    void ToolButton17Click();     // "Ordina"
    void ToolButton_LegCodClick();
    void Button_RicGppClick();
    void ToolButton18Click();
    void ComboBox1Change();
    void ComboBox2Change();
    void SpeedButton_InsPrefClick();
    void SpeedButton_DelPrefClick();
    void SpeedButton1Click();  // to euro
    void SpeedButton2Click();  // to lire
    void CheckBox4Click();
    void CheckBox7Click();
    void CheckBox_CartClick();
    void Button_CartClick();  // the registration's archive folder
    void Button_trovClick();  // phrase search
    void Button_succClick();  // goes on with it
    void ComboBox_PrefChange();

    // Transfers through files, the system clipboard and other sheets.
    void ToolButton10Click();  // "Copia": all rows into "SchedaPn.tmp"
    void ToolButton15_CpRigaClick();
    void Copialarigaattivainappunti1Click();
    void Aggiungilarigaattivainappunti1Click();
    void Copiatuttelerigheinappunti1Click();
    void AggiungiTuttelerigheinappunti1Click();
    void CopialaRigaattivasuFile1Click();
    void AggiungilaRigaattivasuFile1Click();
    void Copiatuttelerighesufile2Click();
    void AggiungiTUTTElerighesuFile1Click();
    void ToolButton13Click();  // "Incolla"
    void IncolladaFile1Click();
    void IncolladaappuntiSostituendo1Click();
    void IncolladaappuntiAggiungendo1Click();
    void Button_IncClick();
    void CopialaColonnaAttivanegliappunti1Click();
    void IncollanellaColonnaAttiva1Click();
    void Copiarigaattivasu1Click();
    void Copiatuttelerighesu1Click();
    void Spostarigaattivasu1Click();
    void Spostatuttelerighesu1Click();
    void Button_SaldoClick();
    void ToolButton12_DuplClick();
    void JvXPButton_suClick();
    void JvXPButton_giuClick();
    void ToolButton16Click();  // "Tab."
    void ToolButton3Click();   // "Stampa"
    void JvXPButton1Click();   // the receipt

    /// Refreshes the current row, the totals up to it and the enabling state.
    void aggiornaRigaCorrente();
    void aggiornaTotali();
    void aggiornaAbilitazioni();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    bool FormCloseQuery();
    bool salva();
    void caricaCombiCodici();
    void opzioniDaControlli();
    void larghezzeColonne();
    int larghezzaContenuto(int colonna) const;
    void codiceScelto(const QString& codice);
    void cercaFrase(bool chiedi);
    void controlliDaOpzioni();
    void sceltaDaAsterisco(int riga);
    QWidget* paginaTotali();
    void rigaComandi(QHBoxLayout* riga, QWidget* barra);
    void copiaSuFile(int modo, bool soloRiga, bool accoda);
    void incollaAppunti(bool sostituisci, bool pulisci);
    void TrasferisciSuScheda(bool sposta, bool soloRiga);
    /// The grid's rows may have changed in number: the view follows, the cell stays.
    void dopoComando(int colonna, int riga);
    QWidget* paginaPreferenze();

    ModelloScheda* m_modello;
    GrigliaScheda* m_griglia;
    QTabWidget* m_pagine;
    std::array<QLabel*, 9> m_totali{};
    std::array<QLabel*, 3> m_titoliTotali{};
    QLabel* m_posizione = nullptr;
    QComboBox* m_comboEntrate = nullptr;  // ComboBox2
    QComboBox* m_comboUscite = nullptr;   // ComboBox1
    QComboBox* m_comboPrefisso = nullptr;
    QLineEdit* m_somma = nullptr;
    QCheckBox* m_sommaAttiva = nullptr;
    QCheckBox* m_descrizioni = nullptr;       // CheckBox1
    QCheckBox* m_blocca = nullptr;            // CheckBox4
    QCheckBox* m_saltaAnnotazione = nullptr;  // CheckBox8
    QCheckBox* m_colonnaProgr = nullptr;      // CheckBox7
    QCheckBox* m_coloriRighe = nullptr;       // CheckBox_rcol
    QCheckBox* m_stampaTotali = nullptr;      // CheckBox2
    QCheckBox* m_stampaMittente = nullptr;    // CheckBox5
    QCheckBox* m_stampaTabellare = nullptr;   // CheckBox6
    QCheckBox* m_cartellaOk = nullptr;        // CheckBox_Cart
    QCheckBox* m_aggiungiAppunti = nullptr;   // CheckBox_Agg
    std::array<QSpinBox*, 4> m_numeri{};      // SpinEdit1 .. SpinEdit4
    QPlainTextEdit* m_note = nullptr;         // Memo1
    QToolButton* m_cartella = nullptr;        // Button_Cart
    QToolButton* m_succ = nullptr;            // Button_succ
    QLabel* m_etichettaEntrate = nullptr;
    QLabel* m_etichettaUscite = nullptr;
    std::vector<QWidget*> m_modifica;      // disabled on a read-only row
    std::vector<QWidget*> m_comandiMassa;  // disabled for locked registrations
    QToolButton* m_ok = nullptr;
    QPushButton* m_okBasso = nullptr;
    QToolButton* m_insPrefisso = nullptr;
    QToolButton* m_delPrefisso = nullptr;
    QSpinBox* m_righeDaSpostare = nullptr;  // SpinEdit_NumR
    QToolButton* m_su = nullptr;
    QToolButton* m_giu = nullptr;
    QToolButton* m_copiaRiga = nullptr;
    QToolButton* m_duplica = nullptr;
    std::vector<QAction*> m_azioniModifica;  // menu entries off on a read-only row
    std::vector<QAction*> m_azioniMassa;     // menu entries off for locked registrations
    bool m_inAggiornamento = false;
};

/// Opens the sheet of the active account, month and year; true when it was closed with OK
/// or saved from the close question. The active account is restored on return.
bool ApriSchedaMensile();

}  // namespace cashbook::ui
