#pragma once

// The monthly sheet's window: the movements of one account and month, its controls and its
// commands.

#include "base/ui/casella_intero.h"
#include "cashbook/conto.h"
#include "cashbook/scheda.h"
#include "cashbook/ui/griglia_scheda.h"
#include "cashbook/vista_scheda.h"

#include <QDialog>

#include <array>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace cashbook::ui {

class PaginaPreferenzeScheda;
class PaginaTotaliScheda;

/// "Scheda Mensile": the movements of an account and month.
class TFormpScheda : public QDialog {
    Q_OBJECT
public:
    explicit TFormpScheda(QWidget* parent = nullptr);

    /// Loads the sheet of m and sets every control.
    void prepara(const MeseConto& m);
    /// prepara on the active account and month.
    void prepara() { prepara(meseAttivo()); }
    GrigliaScheda* griglia() const { return m_griglia; }

    void ToolButton4Click()  // "Salva"
    {
        if (base::ui::confermaCelleAperte(this))
            salva();
        m_griglia->setFocus();
    }
    void ToolButton11Click()  // " Ok "
    {
        // Only a save that succeeded counts as closed with OK.
        if (!base::ui::confermaCelleAperte(this) || !salva())
            return;
        statoScheda().chiusaOk = true;
        done(QDialog::Accepted);
    }
    void BitBtn1Click()  // "OK"
    {
        if (base::ui::confermaCelleAperte(this) && conversioneConfermata())
            ToolButton11Click();
    }
    void ToolButton2Click();  // " Apri "
    void ToolButton6Click();  // "Cancella"
    void Cancellatuttelerighe1Click();
    void InvertiiSuccessiviImportiNegativi1Click();
    void ModificadatiColonna1Click();
    void ToolButton8_RipClick();  // "Riporta"
    void ToolButton7Click();      // "Calcol."
    void ToolButton17Click();     // "Ordina"
    void ToolButton_LegCodClick() { scegliCodice(false, 0); }
    void Button_RicGppClick() { scegliCodice(true, 0); }
    void ToolButton18Click();
    void SpeedButton_InsPrefClick();
    void SpeedButton_DelPrefClick();
    void SpeedButton1Click() { convertiImporti(true); }   // to euro
    void SpeedButton2Click() { convertiImporti(false); }  // to lire
    void Button_CartClick() { apriCartellaRiga(m_griglia->rigaScheda()); }
    void Button_trovClick() { cercaFrase(true); }   // phrase search
    void Button_succClick() { cercaFrase(false); }  // goes on with it

    // Copies into "SchedaPn.tmp" (1) or a chosen "~29" file (2): the current row or all rows,
    // rewriting the file or appending to it.
    void ToolButton10Click() { copiaSuFile(1, false, false); }  // "Copia"
    void ToolButton15_CpRigaClick() { copiaSuFile(1, true, false); }
    void Copialarigaattivainappunti1Click() { copiaSuFile(1, true, false); }
    void Aggiungilarigaattivainappunti1Click() { copiaSuFile(1, true, true); }
    void Copiatuttelerigheinappunti1Click() { copiaSuFile(1, false, false); }
    void AggiungiTuttelerigheinappunti1Click() { copiaSuFile(1, false, true); }
    void CopialaRigaattivasuFile1Click() { copiaSuFile(2, true, false); }
    void AggiungilaRigaattivasuFile1Click() { copiaSuFile(2, true, true); }
    void Copiatuttelerighesufile2Click() { copiaSuFile(2, false, false); }
    void AggiungiTUTTElerighesuFile1Click() { copiaSuFile(2, false, true); }
    void ToolButton13Click();  // "Incolla"
    void IncolladaFile1Click();
    void IncolladaappuntiSostituendo1Click() { incollaAppunti(true, true); }
    void IncolladaappuntiAggiungendo1Click() { incollaAppunti(false, true); }
    void Button_IncClick() { incollaAppunti(false, false); }
    void CopialaColonnaAttivanegliappunti1Click();
    void IncollanellaColonnaAttiva1Click();
    void Copiarigaattivasu1Click() { TrasferisciSuScheda(false, true); }
    void Copiatuttelerighesu1Click() { TrasferisciSuScheda(false, false); }
    void Spostarigaattivasu1Click() { TrasferisciSuScheda(true, true); }
    void Spostatuttelerighesu1Click() { TrasferisciSuScheda(true, false); }
    void Button_SaldoClick();
    void ToolButton12_DuplClick();
    void JvXPButton_suClick() { spostaRighe(false); }
    void JvXPButton_giuClick() { spostaRighe(true); }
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
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void barraComandi(QWidget* barra);
    /// The commands the settings and the installed services offer, and the code chooser on
    /// a double click.
    void impostaComandi(QWidget* barra);
    /// The options changed on the Preferenze page or the prefix: the enabling follows, and
    /// after a tick the widths and the colours too.
    void opzioniCambiate(bool spunta);
    void larghezzeColonne();
    /// The widest value of each column, measured again only after the sheet's texts changed.
    const std::array<int, ColonneScheda>& larghezzeValori();
    void caricaCombiCodici();

    bool salva();
    void codiceScelto(const QString& codice);
    /// A code from the chooser (or the groups' tree) into row riga, the current row when 0.
    void scegliCodice(bool gruppi, int riga);
    void convertiImporti(bool aEuro);
    void cercaFrase(bool chiedi);
    void copiaSuFile(int modo, bool soloRiga, bool accoda);
    void incollaAppunti(bool sostituisci, bool pulisci);
    void TrasferisciSuScheda(bool sposta, bool soloRiga);
    void spostaRighe(bool giu);
    /// The grid's rows may have changed in number: the view follows, on the cell given or
    /// the current one.
    void dopoComando(int colonna = -1, int riga = -1);

    ModelloScheda* m_modello;
    GrigliaScheda* m_griglia;
    QTabWidget* m_pagine = nullptr;
    PaginaTotaliScheda* m_totali = nullptr;
    PaginaPreferenzeScheda* m_preferenze = nullptr;
    QToolButton* m_cartella = nullptr;  // Button_Cart
    QToolButton* m_succ = nullptr;      // Button_succ
    QToolButton* m_saldo = nullptr;     // Button_Saldo
    /// The commands and the field of ComandiScheda that offers each one.
    std::vector<std::pair<QWidget*, bool ComandiScheda::*>> m_abilitati;
    std::vector<std::pair<QAction*, bool ComandiScheda::*>> m_vociAbilitate;
    base::ui::CasellaIntero* m_righeDaSpostare = nullptr;  // SpinEdit_NumR
    bool m_inAggiornamento = false;
    std::optional<std::array<int, ColonneScheda>> m_valori;
};

/// Opens the sheet of the active account, month and year; true when it was closed with OK
/// or saved from the close question. The active account is restored on return.
bool ApriSchedaMensile();

}  // namespace cashbook::ui
