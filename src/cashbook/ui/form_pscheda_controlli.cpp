// The sheet's controls: how they are built and laid out, and how the Preferenze page
// moves between them and the sheet's options.

#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/numeri.h"
#include "base/presenter.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ultima.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/griglia_dati_scheda.h"
#include "cashbook/preferenze_scheda.h"
#include "cashbook/scheda.h"
#include "cashbook/ui/form_pcodmov.h"
#include "cashbook/ui/form_psccmov.h"
#include "cashbook/ui/form_pscheda.h"
#include "cashbook/ui/form_pscsche.h"
#include "report/scelta_file.h"
#include "report/ui/form_mod_col.h"
#include "shell/accessi.h"
#include "shell/avvio_programma.h"
#include "shell/ricerca_frase.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_leggi_str.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace cashbook::ui {

namespace {

// Creates a text-only tool button owned by padre, with nome as its object name and text as its
// label. When suggerimento is omitted, the tooltip stays empty.
QToolButton* pulsante(QWidget* padre, const QString& nome, const QString& testo,
                      const QString& suggerimento = QString())
{
    auto* b = new QToolButton(padre);
    b->setObjectName(nome);
    b->setText(testo);
    b->setToolTip(suggerimento);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

}  // namespace

// Window

TFormpScheda::TFormpScheda(QWidget* parent)
    : QDialog(parent), m_modello(new ModelloScheda(this)), m_griglia(new GrigliaScheda(this))
{
    setObjectName(u"FormpScheda"_s);
    setWindowTitle(u"Scheda Mensile"_s);
    new shell::ui::ContrattoFinestra(this, u"FormpScheda"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Ridimensionabile,
                                     u"prima_nota\\scheda.html"_s);
    m_griglia->setObjectName(u"JvSg"_s);
    m_griglia->setModel(m_modello);
    // The cell editor opens when the user types any key, double clicks, or presses the platform
    // edit key. Moving the current cell alone never opens it.
    m_griglia->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows keep a fixed height the user cannot drag: the font height plus 6 pixels, so a 16 pixel
    // font gives 22 pixel rows.
    m_griglia->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_griglia->verticalHeader()->setDefaultSectionSize(m_griglia->fontMetrics().height() + 6);
    // Users may drag column widths. larghezzeColonne sets them again after each edited cell,
    // through the cellaModificata connection further down.
    m_griglia->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    // Two rows, so that every command stays in view on a 1366 pixel wide screen.
    auto* barra = new QWidget(this);
    barra->setObjectName(u"ToolBar1"_s);
    // The bar stacks its rows of commands vertically with no margins and 2 pixels between rows.
    // rigaComandi fills the third row.
    auto* righe = new QVBoxLayout(barra);
    righe->setContentsMargins(0, 0, 0, 0);
    righe->setSpacing(2);
    auto* riga1 = new QHBoxLayout;
    auto* riga2 = new QHBoxLayout;
    righe->addLayout(riga1);
    righe->addLayout(riga2);
    // aggiungi adds buttons to whichever layout riga points at. The lambda captures riga by
    // reference, so switching riga to riga2 later sends the following buttons to the second row.
    QHBoxLayout* riga = riga1;
    // Puts the button on the current row and connects its click to slot. It returns the button so
    // the caller can keep it or hide it.
    auto aggiungi = [&](QToolButton* b, auto slot) {
        riga->addWidget(b);
        if constexpr (!std::is_same_v<decltype(slot), std::nullptr_t>) {
            // A command acts on what the user typed, also when the cell is still open.
            connect(b, &QToolButton::clicked, m_griglia, &GrigliaScheda::confermaEditor);
            connect(b, &QToolButton::clicked, this, slot);
        } else
            b->setEnabled(false);  // opens a window not available yet
        return b;
    };
    aggiungi(pulsante(barra, u"ToolButton2"_s, u" Apri "_s), &TFormpScheda::ToolButton2Click);
    aggiungi(pulsante(barra, u"ToolButton4"_s, u"Salva"_s), &TFormpScheda::ToolButton4Click);
    // The toolbar's OK button is kept in m_ok. The lower OK button is kept separately in
    // m_okBasso.
    m_ok =
        aggiungi(pulsante(barra, u"ToolButton11"_s, u" Ok "_s), &TFormpScheda::ToolButton11Click);
    auto* cancella =
        aggiungi(pulsante(barra, u"ToolButton6"_s, u"Cancella"_s, u"Cancella la Riga attiva"_s),
                 &TFormpScheda::ToolButton6Click);
    auto* tutte =
        aggiungi(pulsante(barra, u"Cancellatuttelerighe1"_s, u"Cancella Tutte le righe"_s),
                 &TFormpScheda::Cancellatuttelerighe1Click);
    auto* inverti = aggiungi(pulsante(barra, u"InvertiisuccessiviimportiNegativi1"_s,
                                      u"Inverti i successivi importi Negativi"_s),
                             &TFormpScheda::InvertiiSuccessiviImportiNegativi1Click);
    auto* riporta = aggiungi(pulsante(barra, u"ToolButton8_Rip"_s, u"Riporta"_s),
                             &TFormpScheda::ToolButton8_RipClick);
    auto* ordina =
        aggiungi(pulsante(barra, u"ToolButton17"_s, u"Ordina"_s), &TFormpScheda::ToolButton17Click);
    auto* scelta = aggiungi(pulsante(barra, u"ToolButton_LegCod"_s, u"Scelta"_s),
                            &TFormpScheda::ToolButton_LegCodClick);
    auto* editor =
        aggiungi(pulsante(barra, u"ToolButton18"_s, u"Codici"_s), &TFormpScheda::ToolButton18Click);
    // The code chooser and the code editor buttons are hidden only when GestioneCodiciMov equals
    // 1. Any other value shows both.
    const bool tabella = base::impostazioni().GestioneCodiciMov != 1;
    scelta->setVisible(tabella);
    editor->setVisible(tabella);
    auto* gruppi = aggiungi(pulsante(barra, u"Button_RicGpp"_s, u"Codici"_s),
                            &TFormpScheda::Button_RicGppClick);
    gruppi->setVisible(GruppiCodiciAttivi());
    // While the groups' "Codici" is offered, a double click on a code chooses it from the tree.
    m_griglia->doppioClic = [this, gruppi](const QModelIndex& cella) {
        if (cella.column() != ColCodice || gruppi->isHidden() || SchedaSolaLettura(cella.row() + 1))
            return false;
        // Button_RicGppClick calls scegliCodice with row 0, so the chosen code goes into the
        // grid's current row.
        Button_RicGppClick();
        return true;
    };
    // The stretch keeps the first row's buttons packed to the left. riga2 gets the same treatment
    // below.
    riga1->addStretch();
    riga = riga2;
    auto* tab =
        aggiungi(pulsante(barra, u"ToolButton16"_s, u"Tab."_s), &TFormpScheda::ToolButton16Click);
    auto* calcolatrice =
        aggiungi(pulsante(barra, u"ToolButton7"_s, u"Calcol."_s), &TFormpScheda::ToolButton7Click);
    // The calculator button is enabled only when the main services provide ApriCalcolatrice.
    calcolatrice->setEnabled(bool(shell::serviziPrincipale().ApriCalcolatrice));
    aggiungi(pulsante(barra, u"ToolButton3"_s, u"Stampa"_s), &TFormpScheda::ToolButton3Click);
    aggiungi(pulsante(barra, u"JvXPButton1"_s, u"Ricevuta"_s,
                      u"Stampa una ricevuta relativa alla riga corrente"_s),
             &TFormpScheda::JvXPButton1Click);
    auto* modificaColonna =
        aggiungi(pulsante(barra, u"ModificadatiColonna1"_s, u"Modifica dati Colonna"_s),
                 &TFormpScheda::ModificadatiColonna1Click);
    auto* euro =
        aggiungi(pulsante(barra, u"SpeedButton1"_s, u"Euro"_s, u"Converte gli importi in Euro"_s),
                 &TFormpScheda::SpeedButton1Click);
    auto* lire =
        aggiungi(pulsante(barra, u"SpeedButton2"_s, u"Lire"_s, u"Converte gli importi in Lire"_s),
                 &TFormpScheda::SpeedButton2Click);
    aggiungi(pulsante(barra, u"Button_trov"_s, u"Trova"_s,
                      u"Consente la ricerca di una frase all'interno della tabella"_s),
             &TFormpScheda::Button_trovClick);
    m_succ =
        aggiungi(pulsante(barra, u"Button_succ"_s, u"Succ."_s), &TFormpScheda::Button_succClick);
    // Succ. is created disabled.
    m_succ->setEnabled(false);
    m_cartella =
        aggiungi(pulsante(barra, u"Button_Cart"_s, u"Cartella"_s), &TFormpScheda::Button_CartClick);
    aggiungi(pulsante(barra, u"Button_Saldo"_s, u"Saldo"_s,
                      u"Riporta il Saldo Totale nella successiva scheda del mese di gennaio"_s),
             &TFormpScheda::Button_SaldoClick);
    riga2->addStretch();
    // A third row holds the copy, paste, transfer, duplicate and move commands built by
    // rigaComandi.
    auto* riga3 = new QHBoxLayout;
    righe->addLayout(riga3);
    rigaComandi(riga3, barra);
    // The dialog's eventFilter receives the bar's events.
    barra->installEventFilter(this);
    // The Euro and Lire conversion buttons are visible only when ComandiConversioneOk is set.
    euro->setVisible(base::impostazioni().ComandiConversioneOk);
    lire->setVisible(base::impostazioni().ComandiConversioneOk);

    m_pagine = new QTabWidget(this);
    m_pagine->setObjectName(u"PageControl1"_s);
    // paginaTotali and paginaPreferenze also create controls stored in fields, among them
    // m_comboEntrate and m_comboUscite. They must run before those fields are put into m_modifica
    // below.
    m_pagine->addTab(paginaTotali(), u"Totali"_s);
    m_pagine->addTab(paginaPreferenze(), u"Preferenze"_s);

    auto* basso = new QHBoxLayout;
    basso->addStretch();
    // The OK and Cancel pair is named BitBtn1 and BitBtn3, with untranslated texts, and OK is not
    // made the default button.
    const base::ui::OkCancelButtons okAnnulla = base::ui::addOkCancel(basso, this,
                                                                      {.okName = u"BitBtn1"_s,
                                                                       .cancelName = u"BitBtn3"_s,
                                                                       .translated = false,
                                                                       .okDefault = false});
    m_okBasso = okAnnulla.ok;
    auto* annulla = okAnnulla.cancel;
    auto* aiuto = shell::ui::helpButton(this, u"BitBtn2"_s);
    basso->addWidget(aiuto);
    // The lower OK goes through BitBtn1Click, which confirms open cells and the conversion before
    // ToolButton11Click saves. Cancel calls close, which delivers a close event to the overridden
    // closeEvent.
    connect(m_okBasso, &QPushButton::clicked, this, &TFormpScheda::BitBtn1Click);
    connect(annulla, &QPushButton::clicked, this, &TFormpScheda::close);

    auto* centro = new QHBoxLayout;
    // The stretch factors 3 and 1 give the grid about three quarters of the spare width and the
    // tab pages the rest.
    centro->addWidget(m_griglia, 3);
    centro->addWidget(m_pagine, 1);
    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(barra);
    tutto->addLayout(centro, 1);
    tutto->addLayout(basso);

    // insert appends to m_modifica, so the paste, duplicate and move buttons that rigaComandi
    // already added stay in the list. m_comandiMassa, in contrast, is assigned whole.
    m_modifica.insert(m_modifica.end(), {m_comboEntrate, m_comboUscite, cancella, riporta, tab});
    m_comandiMassa = {tutte, inverti, ordina, euro, lire, modificaColonna};

    // A move to another row refreshes the whole row's data through aggiornaRigaCorrente. A move
    // within the same row only refreshes the enabling.
    connect(m_griglia->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& ora, const QModelIndex& prima) {
                if (ora.row() != prima.row())
                    aggiornaRigaCorrente();
                else
                    aggiornaAbilitazioni();
            });
    connect(m_modello, &ModelloScheda::cellaModificata, this, [this] {
        aggiornaAbilitazioni();
        larghezzeColonne();
    });
    // After the editor has closed and Enter has moved on.
    connect(m_modello, &ModelloScheda::sceltaCodiceRichiesta, this,
            &TFormpScheda::sceltaDaAsterisco, Qt::QueuedConnection);
    // Enter belongs to the grid: outside it, it must never press "OK" in the middle of a row.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // Initial size only; the window stays resizable.
    resize(1000, 600);
}

// Builds the third command row: Copia and Incolla with their drop-down menus, the paste-from-file
// and clipboard buttons, the transfer menu, Duplica, Su, Giù and the count of rows to move. Each
// button and menu item commits the open cell first and then runs its command.
void TFormpScheda::rigaComandi(QHBoxLayout* riga, QWidget* barra)
{
    // Each command acts on what the user typed, also when the cell is still open.
    auto comando = [this](QToolButton* b, void (TFormpScheda::*slot)()) {
        connect(b, &QToolButton::clicked, m_griglia, &GrigliaScheda::confermaEditor);
        connect(b, &QToolButton::clicked, this, slot);
        return b;
    };
    // Adds a named item to menu. As with the buttons, confermaEditor is connected before the
    // command's slot, so it runs first.
    auto voce = [this](QMenu* menu, const QString& nome, const QString& testo,
                       void (TFormpScheda::*slot)()) {
        QAction* a = menu->addAction(testo);
        a->setObjectName(nome);
        connect(a, &QAction::triggered, m_griglia, &GrigliaScheda::confermaEditor);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };

    // A click on the button itself copies all rows to the clipboard, since ToolButton10Click calls
    // copiaSuFile(1, false, false). Its arrow opens the menu of variants.
    auto* copia = comando(
        pulsante(barra, u"ToolButton10"_s, u"Copia"_s, u"Copia TUTTE le righe in Appunti"_s),
        &TFormpScheda::ToolButton10Click);
    auto* menuCopia = new QMenu(copia);
    menuCopia->setObjectName(u"PopupMenuCopia"_s);
    voce(menuCopia, u"Copialarigaattivainappunti1"_s, u"Copia la Riga attiva in Appunti"_s,
         &TFormpScheda::Copialarigaattivainappunti1Click);
    voce(menuCopia, u"Aggiungilarigaattivainappunti1"_s, u"Aggiungi la Riga attiva in Appunti"_s,
         &TFormpScheda::Aggiungilarigaattivainappunti1Click);
    voce(menuCopia, u"Copiatuttelerigheinappunti1"_s, u"Copia TUTTE le righe in Appunti"_s,
         &TFormpScheda::Copiatuttelerigheinappunti1Click);
    voce(menuCopia, u"AggiungiTuttelerigheinappunti1"_s, u"Aggiungi TUTTE le righe in Appunti"_s,
         &TFormpScheda::AggiungiTuttelerigheinappunti1Click);
    menuCopia->addSeparator();
    voce(menuCopia, u"CopialaRigaattivasuFile1"_s, u"Copia la Riga attiva su File"_s,
         &TFormpScheda::CopialaRigaattivasuFile1Click);
    voce(menuCopia, u"AggiungilaRigaattivasuFile1"_s, u"Aggiungi la Riga attiva su File"_s,
         &TFormpScheda::AggiungilaRigaattivasuFile1Click);
    voce(menuCopia, u"Copiatuttelerighesufile2"_s, u"Copia TUTTE le righe su File"_s,
         &TFormpScheda::Copiatuttelerighesufile2Click);
    voce(menuCopia, u"AggiungiTUTTElerighesuFile1"_s, u"Aggiungi TUTTE le righe su File"_s,
         &TFormpScheda::AggiungiTUTTElerighesuFile1Click);
    menuCopia->addSeparator();
    voce(menuCopia, u"CopialaColonnaAttivanegliappunti1"_s,
         u"Copia la Colonna Attiva negli appunti"_s,
         &TFormpScheda::CopialaColonnaAttivanegliappunti1Click);
    copia->setMenu(menuCopia);
    // MenuButtonPopup splits the button: the main part runs the command and the arrow shows the
    // menu.
    copia->setPopupMode(QToolButton::MenuButtonPopup);
    riga->addWidget(copia);
    // m_copiaRiga copies only the active row, since ToolButton15_CpRigaClick calls copiaSuFile(1,
    // true, false).
    m_copiaRiga = comando(
        pulsante(barra, u"ToolButton15_CpRiga"_s, u"Riga"_s, u"Copia la Riga attiva in Appunti"_s),
        &TFormpScheda::ToolButton15_CpRigaClick);
    riga->addWidget(m_copiaRiga);

    auto* incolla =
        comando(pulsante(barra, u"ToolButton13"_s, u"Incolla"_s, u"Incolla da Appunti"_s),
                &TFormpScheda::ToolButton13Click);
    auto* menuIncolla = new QMenu(incolla);
    menuIncolla->setObjectName(u"PopupMenuIncolla"_s);
    // Paste items that edit rows go into m_azioniModifica. Paste with replacement and both move
    // items go into m_azioniMassa. The copy items go into neither list.
    m_azioniModifica.push_back(voce(menuIncolla, u"IncolladaAppunti1"_s, u"Incolla da Appunti"_s,
                                    &TFormpScheda::ToolButton13Click));
    m_azioniModifica.push_back(voce(menuIncolla, u"IncolladaFile1"_s, u"Incolla da File"_s,
                                    &TFormpScheda::IncolladaFile1Click));
    menuIncolla->addSeparator();
    m_azioniMassa.push_back(voce(menuIncolla, u"IncolladaappuntiSostituendo1"_s,
                                 u"Incolla da appunti - Sostituendo"_s,
                                 &TFormpScheda::IncolladaappuntiSostituendo1Click));
    m_azioniModifica.push_back(voce(menuIncolla, u"IncolladaappuntiAggiungendo1"_s,
                                    u"Incolla da appunti - Aggiungendo"_s,
                                    &TFormpScheda::IncolladaappuntiAggiungendo1Click));
    m_azioniModifica.push_back(voce(menuIncolla, u"IncollanellaColonnaAttiva1"_s,
                                    u"Incolla nella Colonna Attiva"_s,
                                    &TFormpScheda::IncollanellaColonnaAttiva1Click));
    incolla->setMenu(menuIncolla);
    incolla->setPopupMode(QToolButton::MenuButtonPopup);
    riga->addWidget(incolla);
    auto* daFile =
        comando(pulsante(barra, u"ToolButton14_IncFile"_s, u"da File"_s, u"Incolla da File"_s),
                &TFormpScheda::IncolladaFile1Click);
    riga->addWidget(daFile);
    auto* incApp = comando(pulsante(barra, u"Button_Inc"_s, u"Inc. Appunti"_s,
                                    u"Incolla il contenuto degli appunti nella scheda"_s),
                           &TFormpScheda::Button_IncClick);
    riga->addWidget(incApp);

    // The transfer button is not passed through comando, so a click on it only opens its menu.
    // InstantPopup shows the menu on any click, and each item commits the open cell through voce.
    auto* trasferisci = pulsante(barra, u"ToolButton_Trasf"_s, u"Da .. a"_s,
                                 u"Copia o sposta le righe su un'altra scheda"_s);
    auto* menuTrasf = new QMenu(trasferisci);
    menuTrasf->setObjectName(u"PopupMenuTrasferisci"_s);
    voce(menuTrasf, u"Copiarigaattivasu1"_s, u"Copia Riga attiva su …"_s,
         &TFormpScheda::Copiarigaattivasu1Click);
    voce(menuTrasf, u"Copiatuttelerighesu1"_s, u"Copia Tutte le righe su …"_s,
         &TFormpScheda::Copiatuttelerighesu1Click);
    menuTrasf->addSeparator();
    m_azioniMassa.push_back(voce(menuTrasf, u"Spostarigaattivasu1"_s, u"Sposta Riga attiva su …"_s,
                                 &TFormpScheda::Spostarigaattivasu1Click));
    m_azioniMassa.push_back(voce(menuTrasf, u"Spostatuttelerighesu1"_s,
                                 u"Sposta Tutte le righe su ..."_s,
                                 &TFormpScheda::Spostatuttelerighesu1Click));
    trasferisci->setMenu(menuTrasf);
    trasferisci->setPopupMode(QToolButton::InstantPopup);
    riga->addWidget(trasferisci);

    m_duplica = comando(
        pulsante(barra, u"ToolButton12_Dupl"_s, u"Duplica riga"_s, u"Duplica la Riga attiva"_s),
        &TFormpScheda::ToolButton12_DuplClick);
    riga->addWidget(m_duplica);
    m_su = comando(pulsante(barra, u"JvXPButton_su"_s, u"Su"_s,
                            u"Sposta la riga attuale nella posizione precedente"_s),
                   &TFormpScheda::JvXPButton_suClick);
    m_giu = comando(pulsante(barra, u"JvXPButton_giu"_s, u"Giù"_s,
                             u"Sposta la riga attuale nella posizione successiva"_s),
                    &TFormpScheda::JvXPButton_giuClick);
    riga->addWidget(m_su);
    riga->addWidget(m_giu);
    // The count starts at 1 and ranges from 1 to 99999. Its tooltip describes it as the number of
    // preceding rows to move.
    m_righeDaSpostare = new QSpinBox(barra);
    m_righeDaSpostare->setObjectName(u"SpinEdit_NumR"_s);
    m_righeDaSpostare->setRange(1, 99999);
    m_righeDaSpostare->setValue(1);
    m_righeDaSpostare->setToolTip(u"Numero di righe da spostare (precedenti)"_s);
    riga->addWidget(m_righeDaSpostare);
    riga->addStretch();
    // These buttons join m_modifica. The transfer button and the copy buttons are not added to it.
    m_modifica.insert(m_modifica.end(), {incolla, incApp, daFile, m_duplica, m_su, m_giu});
}

// Builds the Totali page. A four by four grid holds column titles in row 0, row names in column 0,
// and nine value labels. The page also holds the code combos, the active-row sum, the prefix
// controls and the position label, all stored in fields.
QWidget* TFormpScheda::paginaTotali()
{
    auto* p = new QWidget(this);
    auto* g = new QGridLayout(p);
    const QStringList colonne = {u"del mese"_s, u"mesi precedenti"_s, u"totale"_s};
    const QStringList righe = {u"Entrate"_s, u"Uscite"_s, u"Saldo"_s};
    for (int c = 0; c < 3; ++c) {
        auto* l = new QLabel(colonne[c], p);
        l->setObjectName(u"LabelTitoloTotale%1"_s.arg(c));
        g->addWidget(l, 0, c + 1);
        // The three column titles are kept in m_titoliTotali, indices 0 to 2.
        m_titoliTotali[static_cast<size_t>(c)] = l;
    }
    for (int r = 0; r < 3; ++r) {
        g->addWidget(new QLabel(righe[r], p), r + 1, 0);
        for (int c = 0; c < 3; ++c) {
            auto* l = new QLabel(p);
            // The object name joins row and column, so row 2 (Saldo) in column 1 (mesi precedenti)
            // becomes "LabelTotale21".
            l->setObjectName(u"LabelTotale%1%2"_s.arg(r).arg(c));
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            g->addWidget(l, r + 1, c + 1);
            // Values are stored row by row at r * 3 + c, so Uscite (r = 1) under totale (c = 2)
            // lands at index 5.
            m_totali[static_cast<size_t>(r * 3 + c)] = l;
        }
    }
    auto* etE = new QLabel(u"Codici entrate"_s, p);
    etE->setObjectName(u"LabelCodiciEntrate"_s);
    // The dialog's eventFilter also receives the events of both code labels.
    etE->installEventFilter(this);
    m_etichettaEntrate = etE;
    m_comboEntrate = new QComboBox(p);
    m_comboEntrate->setObjectName(u"ComboBox2"_s);
    auto* etU = new QLabel(u"Codici uscite"_s, p);
    etU->setObjectName(u"LabelCodiciUscite"_s);
    etU->installEventFilter(this);
    m_etichettaUscite = etU;
    m_comboUscite = new QComboBox(p);
    m_comboUscite->setObjectName(u"ComboBox1"_s);
    // Labels and combos each span all four grid columns, in rows 4 to 7, below the totals.
    g->addWidget(etE, 4, 0, 1, 4);
    g->addWidget(m_comboEntrate, 5, 0, 1, 4);
    g->addWidget(etU, 6, 0, 1, 4);
    g->addWidget(m_comboUscite, 7, 0, 1, 4);
    // activated fires only when the user picks an item, not when code sets the current index.
    connect(m_comboEntrate, &QComboBox::activated, this, &TFormpScheda::ComboBox2Change);
    connect(m_comboUscite, &QComboBox::activated, this, &TFormpScheda::ComboBox1Change);

    m_sommaAttiva = new QCheckBox(u"Somma importi riga attiva"_s, p);
    m_sommaAttiva->setObjectName(u"CheckBox3"_s);
    m_somma = new QLineEdit(p);
    m_somma->setObjectName(u"Edit1"_s);
    auto* pulisci = pulsante(p, u"SpeedButton6"_s, u"C"_s, u"Ripulisce casella somma"_s);
    // The "C" button empties the sum box.
    connect(pulisci, &QToolButton::clicked, m_somma, &QLineEdit::clear);
    g->addWidget(m_sommaAttiva, 8, 0, 1, 2);
    g->addWidget(m_somma, 8, 2);
    g->addWidget(pulisci, 8, 3);

    m_comboPrefisso = new QComboBox(p);
    m_comboPrefisso->setObjectName(u"ComboBox_Pref"_s);
    m_comboPrefisso->setEditable(true);
    // The prefix combo is editable, so the prefix can be one of the listed items or any typed
    // text. currentTextChanged fires for both cases.
    m_comboPrefisso->addItems({u"<S>"_s, u"!"_s, u"#"_s, u"$"_s, u"%"_s, u"&"_s, u"*"_s, u"+"_s,
                               u"-"_s, u"--->"_s, u"-->"_s, u"->"_s, u"/"_s, u"<"_s, u"="_s, u"?"_s,
                               u"@"_s, u"^"_s, u"~"_s});
    // Index -1 starts the combo empty, with no listed prefix chosen.
    m_comboPrefisso->setCurrentIndex(-1);
    m_insPrefisso = pulsante(p, u"SpeedButton_InsPref"_s, u">"_s,
                             u"Inserisce nella riga attiva il prefisso riportato a lato"_s);
    m_delPrefisso =
        pulsante(p, u"SpeedButton_DelPref"_s, u"<"_s, u"Cancella il prefisso dalla riga attiva"_s);
    connect(m_insPrefisso, &QToolButton::clicked, this, &TFormpScheda::SpeedButton_InsPrefClick);
    connect(m_delPrefisso, &QToolButton::clicked, this, &TFormpScheda::SpeedButton_DelPrefClick);
    connect(m_comboPrefisso, &QComboBox::currentTextChanged, this,
            &TFormpScheda::ComboBox_PrefChange);
    g->addWidget(m_comboPrefisso, 9, 0, 1, 2);
    g->addWidget(m_insPrefisso, 9, 2);
    g->addWidget(m_delPrefisso, 9, 3);

    m_posizione = new QLabel(p);
    m_posizione->setObjectName(u"LabelPosizione"_s);
    g->addWidget(new QLabel(u"Posizione"_s, p), 10, 0);
    g->addWidget(m_posizione, 10, 1, 1, 3);
    // Row 11 takes all spare height, keeping the controls packed at the top of the page.
    g->setRowStretch(11, 1);
    return p;
}

// Builds the Preferenze page: ten check boxes, four numeric boxes with their labels, and the Note
// text. Most controls report every change through opzioniDaControlli.
QWidget* TFormpScheda::paginaPreferenze()
{
    auto* p = new QWidget(this);
    auto* v = new QVBoxLayout(p);
    auto casella = [&](const QString& nome, const QString& testo) {
        auto* c = new QCheckBox(testo, p);
        c->setObjectName(nome);
        v->addWidget(c);
        return c;
    };
    m_descrizioni = casella(u"CheckBox1"_s, u"Riporta nelle annotazioni le descr. dei codici"_s);
    m_blocca = casella(u"CheckBox4"_s, u"Blocca modifica accidentale della P. Nota"_s);
    m_stampaTotali = casella(u"CheckBox2"_s, u"Stampa i totali nella stampa della P. Nota"_s);
    m_stampaMittente = casella(u"CheckBox5"_s, u"stampare mittente"_s);
    m_stampaTabellare = casella(u"CheckBox6"_s, u"Stampa Tabellare"_s);
    m_colonnaProgr = casella(u"CheckBox7"_s, u"Visualizzare colonna numero progressivo"_s);
    m_saltaAnnotazione = casella(u"CheckBox8"_s, u"Saltare la digitazione dell'Annotazione"_s);
    m_cartellaOk =
        casella(u"CheckBox_Cart"_s, u"Associare una cartella ad ogni singola registrazione"_s);
    m_coloriRighe = casella(u"CheckBox_rcol"_s, u"Evidenziare le righe entrate / uscite"_s);
    m_aggiungiAppunti =
        casella(u"CheckBox_Agg"_s, u"Aggiungi senza cancellare gli appunti precedenti"_s);
    const QStringList testi = {u"righe vuote iniziali"_s, u"numero di copie"_s,
                               u"lunghezza minima della ricevuta"_s,
                               u"n. di registrazioni da stampare"_s};
    auto* numeri = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        auto* n = new QSpinBox(p);
        // The boxes are named SpinEdit1 to SpinEdit4 and kept in m_numeri[0] to m_numeri[3]. In
        // order, these are initial empty rows, number of copies, minimum receipt length and
        // registrations to print, as opzioniDaControlli reads them.
        n->setObjectName(u"SpinEdit%1"_s.arg(i + 1));
        // Each value ranges from 0 to 9999.
        n->setRange(0, 9999);
        numeri->addWidget(n, i, 0);
        numeri->addWidget(new QLabel(testi[i], p), i, 1);
        m_numeri[static_cast<size_t>(i)] = n;
        connect(n, &QSpinBox::valueChanged, this, &TFormpScheda::opzioniDaControlli);
    }
    v->addLayout(numeri);
    v->addWidget(new QLabel(u"Note"_s, p));
    m_note = new QPlainTextEdit(p);
    m_note->setObjectName(u"Memo1"_s);
    v->addWidget(m_note, 1);
    connect(m_note, &QPlainTextEdit::textChanged, this, &TFormpScheda::opzioniDaControlli);
    // Blocca, the progressive number column and Cartella each have their own handler instead of
    // opzioniDaControlli.
    connect(m_blocca, &QCheckBox::toggled, this, &TFormpScheda::CheckBox4Click);
    connect(m_colonnaProgr, &QCheckBox::toggled, this, &TFormpScheda::CheckBox7Click);
    connect(m_cartellaOk, &QCheckBox::toggled, this, &TFormpScheda::CheckBox_CartClick);
    for (QCheckBox* c : {m_descrizioni, m_saltaAnnotazione, m_stampaTotali, m_stampaMittente,
                         m_stampaTabellare, m_aggiungiAppunti})
        connect(c, &QCheckBox::toggled, this, &TFormpScheda::opzioniDaControlli);
    // The colour option is stored in base::ultima(), not in the sheet's options. The viewport is
    // repainted so the grid shows the change at once.
    connect(m_coloriRighe, &QCheckBox::toggled, this, [this](bool on) {
        base::ultima().ColoriCodiciOk = on;
        m_griglia->viewport()->update();
    });
    return p;
}

// Copies every Preferenze control and the prefix into statoScheda().opzioni, through a reference.
// Each call writes the full set, so it does not matter which control's signal triggered it. The
// colour check box is left out because it lives in base::ultima().
void TFormpScheda::opzioniDaControlli()
{
    OpzioniScheda& o = statoScheda().opzioni;
    o.descrizioneInAnnotazione = m_descrizioni->isChecked();
    o.bloccaModifica = m_blocca->isChecked();
    o.saltaAnnotazione = m_saltaAnnotazione->isChecked();
    o.stampaTotali = m_stampaTotali->isChecked();
    o.stampaMittente = m_stampaMittente->isChecked();
    o.stampaTabellare = m_stampaTabellare->isChecked();
    o.ColonnaNumProgrOk = m_colonnaProgr->isChecked();
    o.cartellaRegistrazione = m_cartellaOk->isChecked();
    o.aggiungiAppunti = m_aggiungiAppunti->isChecked();
    o.righeVuoteIniziali = m_numeri[0]->value();
    o.numeroCopie = m_numeri[1]->value();
    o.lunghezzaMinimaRicevuta = m_numeri[2]->value();
    o.registrazioniDaStampare = m_numeri[3]->value();
    o.note = m_note->toPlainText();
    // The prefix is the combo's current text, whether picked from the list or typed.
    o.prefisso = m_comboPrefisso->currentText();
}

// Copies the sheet's options back into the controls. Every control written here has its signals
// blocked until the function returns. Without the blockers, the first setChecked would run
// opzioniDaControlli, which would copy the still-old values of the other controls over the options
// being loaded.
void TFormpScheda::controlliDaOpzioni()
{
    // A copy of the options, so the values read below cannot change while the controls are being
    // set.
    const OpzioniScheda o = statoScheda().opzioni;
    const std::vector<QSignalBlocker> blocchi = [this] {
        std::vector<QSignalBlocker> b;
        for (QObject* w : std::initializer_list<QObject*>{
                 m_descrizioni, m_blocca, m_saltaAnnotazione, m_coloriRighe, m_stampaTotali,
                 m_stampaMittente, m_stampaTabellare, m_colonnaProgr, m_cartellaOk,
                 m_aggiungiAppunti, m_numeri[0], m_numeri[1], m_numeri[2], m_numeri[3], m_note,
                 m_comboPrefisso})
            b.emplace_back(w);
        return b;
    }();
    m_descrizioni->setChecked(o.descrizioneInAnnotazione);
    m_blocca->setChecked(o.bloccaModifica);
    m_saltaAnnotazione->setChecked(o.saltaAnnotazione);
    // The colour box is set from base::ultima(), where its handler stores the value.
    m_coloriRighe->setChecked(base::ultima().ColoriCodiciOk);
    m_stampaTotali->setChecked(o.stampaTotali);
    m_stampaMittente->setChecked(o.stampaMittente);
    m_stampaTabellare->setChecked(o.stampaTabellare);
    m_colonnaProgr->setChecked(o.ColonnaNumProgrOk);
    m_cartellaOk->setChecked(o.cartellaRegistrazione);
    m_aggiungiAppunti->setChecked(o.aggiungiAppunti);
    m_numeri[0]->setValue(o.righeVuoteIniziali);
    m_numeri[1]->setValue(o.numeroCopie);
    m_numeri[2]->setValue(o.lunghezzaMinimaRicevuta);
    m_numeri[3]->setValue(o.registrazioniDaStampare);
    m_note->setPlainText(o.note);
    // Clearing the index first means the stored prefix is shown as typed text, even when it
    // matches no listed item. With signals blocked, ComboBox_PrefChange does not run here.
    m_comboPrefisso->setCurrentIndex(-1);
    m_comboPrefisso->setEditText(o.prefisso);
}

}  // namespace cashbook::ui
