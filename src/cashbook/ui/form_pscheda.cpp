/*
 * Shows and edits one month's sheet of an account: a grid over ModelloScheda on the shared
 * statoScheda(), a toolbar and three menus built from the comandi table, and two side pages for
 * totals and preferences. Commands change the shared sheet through free functions and then refresh
 * the view, most through dopoComando, which reloads the model, puts the cursor back and runs
 * aggiornaRigaCorrente for code, totals and enabled commands. Each button or menu action
 * registered with a ComandiScheda flag is enabled in aggiornaAbilitazioni, which runs whenever the
 * current cell moves or a cell is modified. ApriSchedaMensile opens the dialog in a loop, so
 * "Apri" can close it and have a sheet opened again.
 */
#include "cashbook/ui/form_pscheda.h"

#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/cursore_attesa.h"
#include "base/ui/entry_point.h"
#include "base/ultima.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/griglia_dati_scheda.h"
#include "cashbook/trasferimenti_scheda.h"
#include "cashbook/ui/form_pcodmov.h"
#include "cashbook/ui/form_psccmov.h"
#include "cashbook/ui/form_pscsche.h"
#include "cashbook/ui/form_tab_sch.h"
#include "cashbook/ui/ordina_scheda.h"
#include "cashbook/ui/pagina_preferenze_scheda.h"
#include "cashbook/ui/pagina_totali_scheda.h"
#include "cashbook/ui/stampa_scheda.h"
#include "cashbook/vista_scheda.h"
#include "report/scelta_file.h"
#include "report/ui/form_mod_col.h"
#include "shell/avvio_programma.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_leggi_str.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace cashbook::ui {

namespace {

// The sheet row at that index of the shared grid, whose index 0 is its header row, so a sheet row
// number is passed as it is; the index is not checked, so callers must pass an existing row.
RigaScheda& rigaDati(int riga)
{
    return statoScheda().griglia[static_cast<size_t>(riga)];
}

/// Where a command sits: a row of the toolbar or one of its three menus.
enum Posto { Fila1, Fila2, Fila3, MenuCopia, MenuIncolla, MenuTrasferisci };
// One command of the table; an entry with no name is a separator and appears here only in menus,
// and an entry with no command gets a button whose click runs nothing.
struct Voce {
    Posto posto;
    const char16_t* nome;  ///< none: a separator
    const char16_t* testo;
    const char16_t* suggerimento;
    void (TFormpScheda::*comando)();
    bool ComandiScheda::*abilitato;  ///< none: always offered
    bool salvaOChiude = false;       ///< writes the open cell itself, stopping if it is refused
};

using F = TFormpScheda;
using C = ComandiScheda;
// No flag: the command is never registered for enabling and so is never disabled.
constexpr bool C::*Libero = nullptr;
constexpr bool C::*Modifica = &C::modifica;
constexpr bool C::*Massa = &C::massa;
// Three rows, so that every command stays in view on a 1366 pixel wide screen.
const Voce comandi[] = {
    {Fila1, u"ToolButton2", u" Apri ", u"", &F::ToolButton2Click, Libero, true},
    {Fila1, u"ToolButton4", u"Salva", u"", &F::ToolButton4Click, Libero, true},
    {Fila1, u"ToolButton11", u" Ok ", u"", &F::ToolButton11Click, &C::conferma, true},
    {Fila1, u"ToolButton6", u"Cancella", u"Cancella la Riga attiva", &F::ToolButton6Click,
     Modifica},
    {Fila1, u"Cancellatuttelerighe1", u"Cancella Tutte le righe", u"",
     &F::Cancellatuttelerighe1Click, Massa},
    {Fila1, u"InvertiisuccessiviimportiNegativi1", u"Inverti i successivi importi Negativi", u"",
     &F::InvertiiSuccessiviImportiNegativi1Click, Massa},
    {Fila1, u"ToolButton8_Rip", u"Riporta", u"", &F::ToolButton8_RipClick, &C::riporta},
    {Fila1, u"ToolButton17", u"Ordina", u"", &F::ToolButton17Click, Massa},
    {Fila1, u"ToolButton_LegCod", u"Scelta", u"", &F::ToolButton_LegCodClick, Libero},
    {Fila1, u"ToolButton18", u"Codici", u"", &F::ToolButton18Click, Libero},
    {Fila1, u"ToolButton_RicGpp", u"Codici", u"", &F::Button_RicGppClick, Libero},
    {Fila2, u"ToolButton16", u"Tab.", u"", &F::ToolButton16Click, Modifica},
    {Fila2, u"ToolButton7", u"Calcol.", u"", &F::ToolButton7Click, Libero},
    {Fila2, u"ToolButton3", u"Stampa", u"", &F::ToolButton3Click, Libero},
    {Fila2, u"JvXPButton1", u"Ricevuta", u"Stampa una ricevuta relativa alla riga corrente",
     &F::JvXPButton1Click, Libero},
    {Fila2, u"ModificadatiColonna1", u"Modifica dati Colonna", u"", &F::ModificadatiColonna1Click,
     Massa},
    {Fila2, u"SpeedButton1", u"Euro", u"Converte gli importi in Euro", &F::SpeedButton1Click,
     Massa},
    {Fila2, u"SpeedButton2", u"Lire", u"Converte gli importi in Lire", &F::SpeedButton2Click,
     Massa},
    {Fila2, u"Button_trov", u"Trova", u"Consente la ricerca di una frase all'interno della tabella",
     &F::Button_trovClick, Libero},
    {Fila2, u"Button_succ", u"Succ.", u"", &F::Button_succClick, Libero},
    {Fila2, u"Button_Cart", u"Cartella", u"", &F::Button_CartClick, &C::cartella},
    {Fila2, u"Button_Saldo", u"Saldo",
     u"Riporta il Saldo Totale nella successiva scheda del mese di gennaio", &F::Button_SaldoClick,
     Libero},
    {Fila3, u"ToolButton10", u"Copia", u"Copia TUTTE le righe in Appunti", &F::ToolButton10Click,
     Libero},
    {Fila3, u"ToolButton15_CpRiga", u"Riga", u"Copia la Riga attiva in Appunti",
     &F::ToolButton15_CpRigaClick, &C::copiaRiga},
    {Fila3, u"ToolButton13", u"Incolla", u"Incolla da Appunti", &F::ToolButton13Click, Modifica},
    {Fila3, u"ToolButton14_IncFile", u"da File", u"Incolla da File", &F::IncolladaFile1Click,
     Libero},
    {Fila3, u"Button_Inc", u"Inc. Appunti", u"Incolla il contenuto degli appunti nella scheda",
     &F::Button_IncClick, Modifica},
    {Fila3, u"ToolButton_Trasf", u"Da .. a", u"Copia o sposta le righe su un'altra scheda", nullptr,
     Libero},
    {Fila3, u"ToolButton12_Dupl", u"Duplica riga", u"Duplica la Riga attiva",
     &F::ToolButton12_DuplClick, &C::duplica},
    {Fila3, u"JvXPButton_su", u"Su", u"Sposta la riga attuale nella posizione precedente",
     &F::JvXPButton_suClick, &C::su},
    {Fila3, u"JvXPButton_giu", u"Giù", u"Sposta la riga attuale nella posizione successiva",
     &F::JvXPButton_giuClick, &C::giu},
    {MenuCopia, u"Copialarigaattivainappunti1", u"Copia la Riga attiva in Appunti", u"",
     &F::Copialarigaattivainappunti1Click, Libero},
    {MenuCopia, u"Aggiungilarigaattivainappunti1", u"Aggiungi la Riga attiva in Appunti", u"",
     &F::Aggiungilarigaattivainappunti1Click, Libero},
    {MenuCopia, u"Copiatuttelerigheinappunti1", u"Copia TUTTE le righe in Appunti", u"",
     &F::Copiatuttelerigheinappunti1Click, Libero},
    {MenuCopia, u"AggiungiTuttelerigheinappunti1", u"Aggiungi TUTTE le righe in Appunti", u"",
     &F::AggiungiTuttelerigheinappunti1Click, Libero},
    {MenuCopia, nullptr, nullptr, nullptr, nullptr, Libero},
    {MenuCopia, u"CopialaRigaattivasuFile1", u"Copia la Riga attiva su File", u"",
     &F::CopialaRigaattivasuFile1Click, Libero},
    {MenuCopia, u"AggiungilaRigaattivasuFile1", u"Aggiungi la Riga attiva su File", u"",
     &F::AggiungilaRigaattivasuFile1Click, Libero},
    {MenuCopia, u"Copiatuttelerighesufile2", u"Copia TUTTE le righe su File", u"",
     &F::Copiatuttelerighesufile2Click, Libero},
    {MenuCopia, u"AggiungiTUTTElerighesuFile1", u"Aggiungi TUTTE le righe su File", u"",
     &F::AggiungiTUTTElerighesuFile1Click, Libero},
    {MenuCopia, nullptr, nullptr, nullptr, nullptr, Libero},
    {MenuCopia, u"CopialaColonnaAttivanegliappunti1", u"Copia la Colonna Attiva negli appunti", u"",
     &F::CopialaColonnaAttivanegliappunti1Click, Libero},
    {MenuIncolla, u"IncolladaAppunti1", u"Incolla da Appunti", u"", &F::ToolButton13Click,
     Modifica},
    {MenuIncolla, u"IncolladaFile1", u"Incolla da File", u"", &F::IncolladaFile1Click, Libero},
    {MenuIncolla, nullptr, nullptr, nullptr, nullptr, Libero},
    {MenuIncolla, u"IncolladaappuntiSostituendo1", u"Incolla da appunti - Sostituendo", u"",
     &F::IncolladaappuntiSostituendo1Click, Massa},
    {MenuIncolla, u"IncolladaappuntiAggiungendo1", u"Incolla da appunti - Aggiungendo", u"",
     &F::IncolladaappuntiAggiungendo1Click, Modifica},
    {MenuIncolla, u"IncollanellaColonnaAttiva1", u"Incolla nella Colonna Attiva", u"",
     &F::IncollanellaColonnaAttiva1Click, Modifica},
    {MenuTrasferisci, u"Copiarigaattivasu1", u"Copia Riga attiva su …", u"",
     &F::Copiarigaattivasu1Click, Libero},
    {MenuTrasferisci, u"Copiatuttelerighesu1", u"Copia Tutte le righe su …", u"",
     &F::Copiatuttelerighesu1Click, Libero},
    {MenuTrasferisci, nullptr, nullptr, nullptr, nullptr, Libero},
    {MenuTrasferisci, u"Spostarigaattivasu1", u"Sposta Riga attiva su …", u"",
     &F::Spostarigaattivasu1Click, Massa},
    {MenuTrasferisci, u"Spostatuttelerighesu1", u"Sposta Tutte le righe su ...", u"",
     &F::Spostatuttelerighesu1Click, Massa},
};

}  // namespace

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
    // The same triggers aggiornaAbilitazioni restores while editing is allowed and clears on rows
    // that may not change.
    m_griglia->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed rows a little taller than a line: the font height plus 6 pixels.
    m_griglia->verticalHeader()->setDefaultSectionSize(m_griglia->fontMetrics().height() + 6);
    m_griglia->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The grid's width changes also when the window keeps its size (the "Totali" page widens
    // with its figures, a scroll bar comes or goes): the shares follow the grid's own width.
    m_griglia->viewport()->installEventFilter(this);

    auto* barra = new QWidget(this);
    barra->setObjectName(u"ToolBar1"_s);
    // The toolbar is filtered only to catch double clicks on it, see eventFilter.
    barra->installEventFilter(this);
    barraComandi(barra);
    m_pagine = new QTabWidget(this);
    m_pagine->setObjectName(u"PageControl1"_s);
    m_totali = new PaginaTotaliScheda(this);
    m_pagine->addTab(m_totali, u"Totali"_s);
    connect(m_totali, &PaginaTotaliScheda::codiceScelto, this, &TFormpScheda::codiceScelto);
    connect(m_totali, &PaginaTotaliScheda::sceltaCodici, this, &F::ToolButton_LegCodClick);
    // The groups controls of the Totali page follow whether groups of codes are active when the
    // dialog is built.
    m_totali->mostraGruppi(GruppiCodiciAttivi());
    // Connected in this order, so an open cell is written before the group chooser runs.
    connect(m_totali, &PaginaTotaliScheda::sceltaGruppi, m_griglia, &GrigliaScheda::confermaEditor);
    connect(m_totali, &PaginaTotaliScheda::sceltaGruppi, this, &F::Button_RicGppClick);
    connect(m_totali, &PaginaTotaliScheda::inserisciPrefisso, this, &F::SpeedButton_InsPrefClick);
    connect(m_totali, &PaginaTotaliScheda::togliPrefisso, this, &F::SpeedButton_DelPrefClick);
    connect(m_totali, &PaginaTotaliScheda::prefissoCambiato, this,
            [this] { opzioniCambiate(false); });
    m_preferenze = new PaginaPreferenzeScheda(this);
    connect(m_preferenze, &PaginaPreferenzeScheda::cambiate, this, &TFormpScheda::opzioniCambiate);
    m_pagine->addTab(m_preferenze, u"Preferenze"_s);

    auto* basso = new QHBoxLayout;
    basso->addStretch();
    const base::ui::OkCancelButtons okAnnulla = base::ui::addOkCancel(basso, this,
                                                                      {.okName = u"BitBtn1"_s,
                                                                       .cancelName = u"BitBtn3"_s,
                                                                       .translated = false,
                                                                       .okDefault = false});
    // OK follows the conferma flag like the toolbar's " Ok "; Cancel and help are never disabled
    // here.
    m_abilitati.emplace_back(okAnnulla.ok, &ComandiScheda::conferma);
    basso->addWidget(shell::ui::helpButton(this, u"BitBtn2"_s));
    connect(okAnnulla.ok, &QPushButton::clicked, this, &TFormpScheda::BitBtn1Click);
    // Cancel closes the window, so closeEvent settles unsaved changes.
    connect(okAnnulla.cancel, &QPushButton::clicked, this, &TFormpScheda::close);

    auto* centro = new QHBoxLayout;
    centro->addWidget(m_griglia, 3);
    centro->addWidget(m_pagine, 1);
    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(barra);
    tutto->addLayout(centro, 1);
    tutto->addLayout(basso);

    connect(m_griglia->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& ora, const QModelIndex& prima) {
                // A move to another row refreshes code, position and totals; a move within the row
                // only re-evaluates which commands apply.
                if (ora.row() != prima.row())
                    aggiornaRigaCorrente();
                else
                    aggiornaAbilitazioni();
            });
    // Any change of the texts (an edit, a paste, a reload) measures the values again.
    base::ui::AllaModificaDeiTesti(m_modello, this, [this] { m_valori.reset(); });
    // An edited cell may change which commands apply and how wide the columns must be.
    connect(m_modello, &ModelloScheda::cellaModificata, this, [this] {
        aggiornaAbilitazioni();
        larghezzeColonne();
    });
    // "Somma importi riga attiva" adds the row of every click, the current one too; a click
    // refreshes its row, the current one too (an edit in it may have changed its code).
    connect(m_griglia, &QAbstractItemView::clicked, this, [this](const QModelIndex& cella) {
        // The model counts rows from 0, the sheet and the Totali page from 1.
        m_totali->sommaRiga(cella.row() + 1);
        aggiornaRigaCorrente();
    });
    // After the editor has closed and Enter has moved on.
    connect(
        m_modello, &ModelloScheda::sceltaCodiceRichiesta, this,
        [this](int riga) { scegliCodice(true, riga); }, Qt::QueuedConnection);
    // Enter belongs to the grid: outside it, it must never press "OK" in the middle of a row.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    resize(1000, 600);
}

void TFormpScheda::barraComandi(QWidget* barra)
{
    auto* colonna = new QVBoxLayout(barra);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->setSpacing(2);
    // One horizontal layout per toolbar row, indexed by Fila1 to Fila3, whose values are 0 to 2.
    std::array<QHBoxLayout*, 3> file{};
    for (QHBoxLayout*& f : file)
        colonna->addLayout(f = new QHBoxLayout);
    // The three menus, in the order of their places, and their buttons.
    const std::pair<const char16_t*, const char16_t*> conMenu[] = {
        {u"PopupMenuCopia", u"ToolButton10"},
        {u"PopupMenuIncolla", u"ToolButton13"},
        {u"PopupMenuTrasferisci", u"ToolButton_Trasf"}};
    std::array<QMenu*, 3> menu{};
    // Menu i serves the place MenuCopia + i, matching the order of conMenu.
    for (size_t i = 0; i < menu.size(); ++i) {
        menu[i] = new QMenu(barra);
        menu[i]->setObjectName(QString::fromUtf16(conMenu[i].first));
    }
    for (const Voce& v : comandi) {
        const auto testo = [](const char16_t* t) { return t ? QString::fromUtf16(t) : QString(); };
        // Places after Fila3 are menus; the menu index is the place minus MenuCopia, so
        // MenuTrasferisci gives 2.
        if (v.posto > Fila3) {
            QMenu* m = menu[v.posto - MenuCopia];
            if (!v.nome) {
                m->addSeparator();
                continue;
            }
            QAction* a = m->addAction(testo(v.testo));
            a->setObjectName(testo(v.nome));
            // An open cell is written before the command runs; menu entries have no salvaOChiude
            // exception.
            connect(a, &QAction::triggered, m_griglia, &GrigliaScheda::confermaEditor);
            connect(a, &QAction::triggered, this, v.comando);
            if (v.abilitato)
                m_vociAbilitate.emplace_back(a, v.abilitato);
            continue;
        }
        auto* b = new QToolButton(barra);
        b->setObjectName(testo(v.nome));
        b->setText(testo(v.testo));
        b->setToolTip(testo(v.suggerimento));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // An entry with no command, "Da .. a", gets no click connection and only opens its menu.
        if (v.comando) {
            // A command acts on what the user typed, also when the cell is still open.
            if (!v.salvaOChiude)
                connect(b, &QToolButton::clicked, m_griglia, &GrigliaScheda::confermaEditor);
            connect(b, &QToolButton::clicked, this, v.comando);
        }
        // A toolbar entry's place is also its row index in file.
        file[v.posto]->addWidget(b);
        if (v.abilitato)
            m_abilitati.emplace_back(b, v.abilitato);
    }
    m_righeDaSpostare = new base::ui::CasellaIntero(barra);
    m_righeDaSpostare->setObjectName(u"SpinEdit_NumR"_s);
    // How many rows Su and Giù move, from 1 to 99999.
    m_righeDaSpostare->setRange(1, 99999);
    m_righeDaSpostare->setToolTip(u"Numero di righe da spostare (precedenti)"_s);
    file[Fila3]->addWidget(m_righeDaSpostare);
    for (QHBoxLayout* f : file)
        f->addStretch();

    const auto b = [barra](const QString& nome) { return barra->findChild<QToolButton*>(nome); };
    for (size_t i = 0; i < menu.size(); ++i) {
        // findChild returns null for a name not in the table, so each button named in conMenu has
        // to be there.
        QToolButton* conIlMenu = b(QString::fromUtf16(conMenu[i].second));
        // "Copia" and "Incolla" keep their own click command and open the menu from the button's
        // arrow.
        conIlMenu->setMenu(menu[i]);
        // "Da .. a" has no command of its own: a click opens its menu.
        conIlMenu->setPopupMode(i < 2 ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
    }
    // Visibility and enabling that depend on settings are applied once every button exists.
    impostaComandi(barra);
}

void TFormpScheda::impostaComandi(QWidget* barra)
{
    const auto b = [barra](const QString& nome) { return barra->findChild<QToolButton*>(nome); };
    // Setting 1 hides "Scelta" and the table's "Codici", leaving the groups' "Codici".
    const bool tabella = base::impostazioni().GestioneCodiciMov != 1;
    b(u"ToolButton_LegCod"_s)->setVisible(tabella);
    b(u"ToolButton18"_s)->setVisible(tabella);
    // The group chooser and its toolbar twin, both while groups of codes are active.
    QToolButton* gruppi = b(u"ToolButton_RicGpp"_s);
    gruppi->setVisible(GruppiCodiciAttivi());
    // While the groups' "Codici" is offered, a double click on any cell of a row chooses the
    // row's code from the tree; a row that may not change gets none.
    m_griglia->doppioClic = [this, gruppi](const QModelIndex& cella) {
        // Checked at each double click, so it follows the button's visibility at that moment; the
        // +1 turns the model row into the sheet row.
        if (gruppi->isHidden() || SchedaSolaLettura(cella.row() + 1))
            return false;
        Button_RicGppClick();
        return true;
    };
    // Enabled only when the shell offers a calculator; ToolButton7Click checks again before using
    // it.
    b(u"ToolButton7"_s)->setEnabled(bool(shell::serviziPrincipale().ApriCalcolatrice));
    b(u"SpeedButton1"_s)->setVisible(base::impostazioni().ComandiConversioneOk);
    b(u"SpeedButton2"_s)->setVisible(base::impostazioni().ComandiConversioneOk);
    // Kept for prepara, cercaFrase and aggiornaAbilitazioni, which change them later.
    m_succ = b(u"Button_succ"_s);
    m_cartella = b(u"Button_Cart"_s);
    m_saldo = b(u"Button_Saldo"_s);
}

void TFormpScheda::opzioniCambiate(bool spunta)
{
    // The shared options take the preferences page's values and the Totali prefix before commands
    // are re-evaluated.
    OpzioniScheda& o = statoScheda().opzioni;
    m_preferenze->leggi(o);
    o.prefisso = m_totali->prefisso();
    aggiornaAbilitazioni();
    // Only a preferences change also stores the row-colour choice and redoes widths and painting;
    // a prefix change passes false.
    if (spunta) {
        base::ultima().ColoriCodiciOk = m_preferenze->coloriRighe();
        larghezzeColonne();
        m_griglia->viewport()->update();
    }
}

void TFormpScheda::prepara(const MeseConto& m)
{
    // Every opening starts on the Totali page with "Succ." off and no found cell marked.
    m_pagine->setCurrentIndex(0);
    m_preferenze->mostra(statoScheda().opzioni);
    m_totali->impostaPrefisso(statoScheda().opzioni.prefisso);
    m_modello->trovataQui = false;
    m_succ->setEnabled(false);
    // "Saldo" appears only where riportoSaldoOfferto allows carrying the balance from this month.
    m_saldo->setVisible(riportoSaldoOfferto(m));
    {
        const base::ui::CursoreAttesa attesa;
        // The wait cursor covers only the loading of the month; it is gone before the view is
        // filled.
        apriMeseScheda(m);
    }
    setWindowTitle(statoScheda().titolo);
    caricaCombiCodici();
    m_modello->ricarica();
    larghezzeColonne();
    // The cursor goes to the first column of the row after the last loaded registration, capped at
    // the model's row count: 12 loaded rows in a 100-row model give row 13.
    m_griglia->vaiA(0, std::min(statoScheda().righeCaricate + 1, m_modello->rowCount()));
    aggiornaTotali();
    aggiornaRigaCorrente();
}

void TFormpScheda::caricaCombiCodici()
{
    // The Totali page's code list is refilled from the codes of the sheet's own account.
    m_totali->mostraCodici(caricaCodiciScheda(statoScheda().mese.conto));
}

void TFormpScheda::larghezzeColonne()
{
    // The shares of the client width, widened where a heading or a value would be cut; each
    // as the view draws it, the heading with its margins, a value with the item's.
    const StatoScheda& s = statoScheda();
    std::array<int, ColonneScheda> titoli{};
    for (int c = 0; c < ColonneScheda; ++c)
        titoli[size_t(c)] = m_griglia->horizontalHeader()->sectionSizeHint(c);
    const std::array<int, ColonneScheda> w =
        larghezzeColonneScheda(m_griglia->viewport()->width(), s.mese.conto.schedaUnica,
                               s.opzioni.ColonnaNumProgrOk, titoli, larghezzeValori());
    for (int c = 0; c < ColonneScheda; ++c)
        m_griglia->setColumnWidth(c, w[size_t(c)]);
}

const std::array<int, ColonneScheda>& TFormpScheda::larghezzeValori()
{
    // Measured once and cached; the text-change hook clears the cache, so measuring happens again
    // only after the texts change.
    if (!m_valori) {
        const QFontMetrics fm = m_griglia->fontMetrics();
        const QFontMetricsF fmf(m_griglia->font());
        // Cell margin in pixels: twice the style's focus-frame margin plus one, plus 2, so a style
        // margin of 1 gives 2 × 2 + 2 = 6.
        const int margine =
            2 * (m_griglia->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_griglia) +
                 1) +
            2;
        // Strings are measured with integer metrics, single characters with fractional ones.
        m_valori = larghezzeValoriScheda(
            [&fm](const QString& testo) { return fm.horizontalAdvance(testo); },
            [&fmf](QChar c) { return fmf.horizontalAdvance(c); }, margine);
    }
    return *m_valori;
}

void TFormpScheda::aggiornaTotali()
{
    m_totali->mostraTotali(statoScheda().totali, statoScheda().mese.conto.schedaUnica);
}

void TFormpScheda::aggiornaRigaCorrente()
{
    // A call made while one is running, by a signal the refresh itself raises, returns at once
    // instead of recursing.
    if (m_inAggiornamento)
        return;
    m_inAggiornamento = true;
    const int riga = m_griglia->rigaScheda();
    const QString descrizione = rigaCorrenteScheda(riga);
    // The Totali page selects the row's description and is told whether the row's code is an
    // income.
    m_totali->selezionaCodice(descrizione,
                              CodiceEntrata(statoScheda().griglia[size_t(riga)][ColCodice]));
    // The grid's own row count, its header row included.
    m_totali->mostraPosizione(riga, static_cast<int>(statoScheda().griglia.size()));
    // The model is repainted and the totals redone before the commands are re-evaluated for this
    // row.
    m_modello->aggiornaTutto();
    aggiornaTotali();
    aggiornaAbilitazioni();
    m_inAggiornamento = false;
}

void TFormpScheda::aggiornaAbilitazioni()
{
    const int riga = m_griglia->rigaScheda();
    // Commands depend on the row, the model's row count and whether a prefix is typed on the
    // Totali page.
    const ComandiScheda c =
        comandiScheda(riga, m_modello->rowCount(), !m_totali->prefisso().isEmpty());
    // A row that may not change cannot be edited and is selected as a whole row, which cercaFrase
    // reads as a search over the row.
    m_griglia->setEditTriggers(c.modifica ? QAbstractItemView::AnyKeyPressed |
                                                QAbstractItemView::DoubleClicked |
                                                QAbstractItemView::EditKeyPressed
                                          : QAbstractItemView::NoEditTriggers);
    m_griglia->setSelectionBehavior(c.modifica ? QAbstractItemView::SelectItems
                                               : QAbstractItemView::SelectRows);
    // Each registered button or action takes the ComandiScheda field its table entry named.
    for (const auto& [pulsante, campo] : m_abilitati)
        pulsante->setEnabled(c.*campo);
    for (const auto& [voce, campo] : m_vociAbilitate)
        voce->setEnabled(c.*campo);
    m_totali->abilita(c.modifica, c.prefisso);
    // Only on a row with a registration's folder; its place stays while the option is on.
    QSizePolicy posto = m_cartella->sizePolicy();
    posto.setRetainSizeWhenHidden(c.cartellaVisibile);
    m_cartella->setSizePolicy(posto);
    // With the option on but no folder on this row the button is hidden while keeping its place,
    // so the toolbar does not shift from row to row.
    m_cartella->setVisible(c.cartellaVisibile && c.cartella);
}

bool TFormpScheda::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == m_griglia->viewport() && evento->type() == QEvent::Resize) {
        larghezzeColonne();
        // false, so the viewport still handles its own resize.
        return false;
    }
    // The toolbar is recognised by its name; a double click on it is consumed with a repaint and a
    // beep.
    if (oggetto->objectName() == u"ToolBar1"_s && evento->type() == QEvent::MouseButtonDblClick) {
        static_cast<QWidget*>(oggetto)->update();
        base::presenter().beep();
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

bool TFormpScheda::salva()
{
    const base::ui::CursoreAttesa attesa;
    // Only the outcome flag is kept; the model is repainted whether or not the save succeeded.
    const bool ok = salvaScheda(statoScheda().mese).esito.ok;
    m_modello->aggiornaTutto();
    return ok;
}

void TFormpScheda::closeEvent(QCloseEvent* event)
{
    // A dialog already accepted closes without questions; otherwise chiusuraScheda decides, given
    // salva as the way to save.
    if (result() == QDialog::Accepted || chiusuraScheda([this] { return salva(); }))
        event->accept();
    else
        event->ignore();
}

void TFormpScheda::reject()
{
    // Open cells must be committed first; either refusal keeps the dialog open.
    if (base::ui::confermaCelleAperte(this) && chiusuraScheda([this] { return salva(); }))
        QDialog::reject();
}

void TFormpScheda::ToolButton2Click()
{
    // Open cells and pending changes are settled before the chooser appears.
    if (!base::ui::confermaCelleAperte(this) || !chiusuraScheda([this] { return salva(); }))
        return;
    // A cancelled chooser keeps the sheet open: its edits must still be asked about.
    if (ScegliScheda(QString(), true)) {
        // The changes were settled above, so the sheet counts as unchanged and the loop in
        // ApriSchedaMensile opens a sheet again.
        statoScheda().modificata = false;
        statoScheda().riapri = true;
        done(QDialog::Rejected);
    }
}

void TFormpScheda::dopoComando(int colonna, int riga)
{
    // A negative column means the cell the cursor is on now, read before the model reloads.
    if (colonna < 0) {
        colonna = m_griglia->colonnaScheda();
        riga = m_griglia->rigaScheda();
    }
    m_modello->ricarica();
    // The row is kept between 1 and the row count, and 1 on an empty model: row 0 becomes 1, row
    // 150 of 120 becomes 120.
    m_griglia->vaiA(colonna, std::clamp(riga, 1, std::max(m_modello->rowCount(), 1)));
    aggiornaRigaCorrente();
    m_griglia->setFocus(Qt::OtherFocusReason);
}

void TFormpScheda::ToolButton6Click()
{
    CancellaRigaScheda(m_griglia->rigaScheda());
    // The row now current takes the deleted row's place, with its own code and totals.
    aggiornaRigaCorrente();
}

void TFormpScheda::Cancellatuttelerighe1Click()
{
    // A "no" keeps every row.
    if (!base::Domanda(u"Confermi la cancellazione di tutte le righe"_s))
        return;
    CancellaTutteLeRighe();
    aggiornaRigaCorrente();
}

void TFormpScheda::InvertiiSuccessiviImportiNegativi1Click()
{
    // Works from the current row on; only the model is repainted.
    InvertiImportiNegativi(m_griglia->rigaScheda());
    m_modello->aggiornaTutto();
}

void TFormpScheda::ModificadatiColonna1Click()
{
    const int col = m_griglia->colonnaScheda();
    // The column goes through the report grid's column editor, given the column's code, the last
    // row and the text columns; the row and widths are refreshed only when it reports a change.
    if (ModificaColonnaScheda(col, m_griglia->rigaScheda(), [col](report::Griglia& g) {
            return report::ui::ModificaColonnaJvSg(g, CodiceColonnaScheda(col), UltimaRigaScheda(),
                                                   ColonneTestoScheda());
        })) {
        aggiornaRigaCorrente();
        larghezzeColonne();  // the texts written may be wider
    }
    m_griglia->setFocus();
}

void TFormpScheda::ToolButton8_RipClick()
{
    // The Totali page's codes text goes into the current row's description.
    RiportaDescrizione(m_griglia->rigaScheda(), m_totali->testoCodici());
    m_modello->aggiornaTutto();
}

void TFormpScheda::ToolButton7Click()
{
    const auto& calcolatrice = shell::serviziPrincipale().ApriCalcolatrice;
    // Without a calculator service nothing happens.
    if (!calcolatrice)
        return;
    const int col = m_griglia->colonnaScheda();
    const int riga = m_griglia->rigaScheda();
    // The model counts rows from 0, the sheet from 1.
    const QModelIndex cella = m_modello->index(riga - 1, col);
    const QString valore = cella.data(Qt::EditRole).toString();
    // The cell's edit text is converted for the calculator and the result back for the column; an
    // empty optional leaves the cell as it was.
    const QString risultato = calcolatrice(valorePerCalcolatrice(col, valore), true);
    if (const std::optional<QString> testo = cellaDaCalcolatrice(col, valore, risultato))
        m_modello->setData(cella, *testo, Qt::EditRole);
    // The cursor stays on the cell that took the result, and the totals count it.
    m_griglia->vaiA(col, riga);
    aggiornaRigaCorrente();
    m_griglia->setFocus();
}

void TFormpScheda::ToolButton17Click()
{
    m_griglia->confermaEditor();
    // The sort dialog gets the window title and the current column and row.
    OrdinaSchedaDaDialogo(windowTitle(), m_griglia->colonnaScheda(), m_griglia->rigaScheda());
    // The current row now holds another registration: its code, combos and totals follow.
    aggiornaRigaCorrente();
}

void TFormpScheda::codiceScelto(const QString& codice)
{
    // An open editor is committed first, so the chosen code is applied after what was typed.
    m_griglia->confermaEditor();
    int riga = m_griglia->rigaScheda();
    // An empty code, as from a cancelled chooser, or a read-only row changes nothing but the
    // focus.
    if (!codice.isEmpty() && !SchedaSolaLettura(riga)) {
        // The code the row has, chosen again, is no change.
        if (codice != rigaDati(riga)[ColCodice]) {
            ImpostaCodiceRiga(riga, codice);
            aggiornaRigaCorrente();
        }
        // On to the annotation, whatever Enter skips after a typed code.
        m_griglia->vaiA(ColAnnotazione, riga);
    }
    // Whatever had the focus (a combo, the chooser's button), typing goes on in the grid.
    m_griglia->setFocus(Qt::OtherFocusReason);
}

void TFormpScheda::scegliCodice(bool gruppi, int riga)
{
    QString codice;
    // With gruppi the tree opens with the table as fallback, otherwise the chooser the setting
    // picks; neither shows the codes editor, both offer "Gruppi".
    const bool scelto = gruppi ? ScegliCodiceGruppo(false, true, false, codice)
                               : ScegliCodice(false, true, false, codice);
    // The chooser used the one code list: the sheet loads it again.
    caricaCombiCodici();
    // Only a real row moves the cursor: to the code column when a code came back, otherwise it
    // stays in the current column.
    if (riga > 0)
        m_griglia->vaiA(scelto && !codice.isEmpty() ? ColCodice : m_griglia->colonnaScheda(), riga);
    // codiceScelto then writes the code and moves on to the annotation.
    codiceScelto(scelto ? codice : QString());
}

void TFormpScheda::ToolButton18Click()
{
    // The editor's result is ignored; the combos are reloaded in any case.
    ApriCodiciMovimento(false);
    caricaCombiCodici();
    m_griglia->setFocus(Qt::OtherFocusReason);
}

void TFormpScheda::SpeedButton_InsPrefClick()
{
    const int riga = m_griglia->rigaScheda();
    // The annotation is copied as it reads after the prefix was inserted.
    InserisciPrefisso(riga, m_totali->prefisso());
    QApplication::clipboard()->setText(rigaDati(riga)[ColAnnotazione]);
    m_modello->aggiornaTutto();
}

void TFormpScheda::SpeedButton_DelPrefClick()
{
    TogliPrefisso(m_griglia->rigaScheda(), m_totali->prefisso());
    m_modello->aggiornaTutto();
}

void TFormpScheda::convertiImporti(bool aEuro)
{
    // Every amount may have changed, so the totals are shown again too.
    ConvertiImportiScheda(aEuro);
    m_modello->aggiornaTutto();
    aggiornaTotali();
}

void TFormpScheda::cercaFrase(bool chiedi)
{
    // The prompt's answer decides whether the search starts from the top; colonna and riga start
    // at the cursor and come back as the cell to go to.
    const bool dallInizio = shell::ui::askSearchPhrase(chiedi);
    int colonna = m_griglia->colonnaScheda();
    int riga = m_griglia->rigaScheda();
    // With row selection the whole row is searched.
    const bool selezioneRighe = m_griglia->selectionBehavior() == QAbstractItemView::SelectRows;
    const bool trovata = cercaFraseScheda(dallInizio, selezioneRighe, colonna, riga);
    // The cursor moves only when the sheet has at least one row.
    if (UltimaRigaScheda() >= 1)
        m_griglia->vaiA(colonna, riga);
    // The model marks the found cell and "Succ." is enabled only after a hit.
    m_modello->trovataQui = trovata;
    m_succ->setEnabled(trovata);
    m_griglia->viewport()->update();
}

void TFormpScheda::copiaSuFile(int modo, bool soloRiga, bool accoda)
{
    // Mode 2 writes to a chosen file and writes nothing when the chooser is cancelled; other modes
    // get no file name.
    const QString file = modo == 2 ? SceltaListaScheda(u"Salvare su..."_s, true) : QString();
    if (modo != 2 || !file.isEmpty())
        (void)SalvaScheda(modo, soloRiga, accoda, m_griglia->rigaScheda(), file);
    m_griglia->setFocus(Qt::OtherFocusReason);
}

void TFormpScheda::ToolButton13Click()
{
    (void)CaricaScheda(1);
    // The view is refreshed whatever the paste returned.
    dopoComando();
}

void TFormpScheda::IncolladaFile1Click()
{
    const QString file = SceltaListaScheda(u"Incollare da..."_s, false);
    // A cancelled file chooser loads nothing, but the view is still refreshed.
    if (!file.isEmpty())
        (void)CaricaScheda(2, file);
    dopoComando();
}

void TFormpScheda::incollaAppunti(bool sostituisci, bool pulisci)
{
    // The clipboard text replaces or adds rows as the two flags ask.
    IncollaTestoScheda(QApplication::clipboard()->text(), sostituisci, pulisci);
    dopoComando();
}

void TFormpScheda::CopialaColonnaAttivanegliappunti1Click()
{
    // The text of the current column, taken with the current row, goes to the clipboard.
    QApplication::clipboard()->setText(
        TestoColonnaScheda(m_griglia->colonnaScheda(), m_griglia->rigaScheda()));
    m_griglia->setFocus(Qt::OtherFocusReason);
}

void TFormpScheda::IncollanellaColonnaAttiva1Click()
{
    const int col = m_griglia->colonnaScheda();
    const int riga = m_griglia->rigaScheda();
    IncollaColonnaScheda(QApplication::clipboard()->text(), col, riga);
    // The cursor returns to the cell the paste started from.
    dopoComando(col, riga);
}

void TFormpScheda::TrasferisciSuScheda(bool sposta, bool soloRiga)
{
    StatoScheda& s = statoScheda();
    const int col = m_griglia->colonnaScheda();
    const int riga = m_griglia->rigaScheda();
    // A move is a change from the start: a chooser left or a refused target asks on closing.
    if (sposta)
        s.modificata = true;
    TrasferisciSuSchedaScelta(sposta, soloRiga, riga);
    // The cursor goes back to where the transfer started, clamped to the rows left after a move.
    dopoComando(col, riga);
}

void TFormpScheda::Button_SaldoClick()
{
    // When carrying the balance asks to close, the dialog goes through reject and its closing
    // questions; otherwise the view is refreshed.
    if (RiportaSaldoGennaio().chiudi)
        reject();
    else
        dopoComando();
}

void TFormpScheda::ToolButton12_DuplClick()
{
    const int riga = m_griglia->rigaScheda();
    DuplicaRigaScheda(riga);
    // The cursor stays on the row that was duplicated.
    dopoComando(m_griglia->colonnaScheda(), riga);
}

void TFormpScheda::spostaRighe(bool giu)
{
    // The typed count is taken first and nothing runs if it is not accepted; the cursor then goes
    // to the row SpostaRigheScheda returns.
    if (m_righeDaSpostare->prendiTesto())
        dopoComando(m_griglia->colonnaScheda(),
                    SpostaRigheScheda(m_griglia->rigaScheda(), m_righeDaSpostare->value(), giu));
}

void TFormpScheda::ToolButton16Click()
{
    int riga = m_griglia->rigaScheda();
    int col = m_griglia->colonnaScheda();
    // The current row's table text is the default; ApplicaRigaTabella gets both the result and
    // that default.
    const QString predefinito = RigaTabellaScheda(riga);
    const Conto& conto = statoScheda().mese.conto;
    QString risultato;
    ApriTabellaConto(u"Tabella relativa al conto: "_s + conto.descrizione,
                     nomeFileTabellaConto(conto), predefinito, risultato);
    // cellaDopoTabella gets the outcome and the row count along with col and riga, which
    // dopoComando then uses.
    cellaDopoTabella(ApplicaRigaTabella(riga, risultato, predefinito), m_modello->rowCount(), col,
                     riga);
    dopoComando(col, riga);
}

void TFormpScheda::ToolButton3Click()
{
    StampaScheda(windowTitle());
    // "Stampa Tabellare" follows the mode the print ended in.
    m_preferenze->mostra(statoScheda().opzioni);
    dopoComando();
}

void TFormpScheda::JvXPButton1Click()
{
    // The numbers typed on the preferences page must be taken first; the page is shown again only
    // when a receipt printed.
    if (m_preferenze->prendiNumeri() &&
        RicevutaScheda(m_griglia->rigaScheda(), windowTitle(), this))
        m_preferenze->mostra(statoScheda().opzioni);  // no copies printed one, and is now 1
    m_griglia->setFocus(Qt::OtherFocusReason);
}

bool ApriSchedaMensile()
{
    StatoScheda& s = statoScheda();
    // The sheet's own account and month are passed on; the active ones are restored after.
    const ContoAttivoScope ripristino;
    SalvaContoAttivo(s.copiaScheda);
    s.chiusaOk = false;
    const bool ammessa = base::ui::entryPoint(
        [&s] {
            do {
                // Cleared on each pass; ToolButton2Click sets it to have the loop run again.
                s.riapri = false;
                // The active month is read on each pass, so a new pass opens whatever month is
                // active then.
                const MeseConto m = meseAttivo();
                const AperturaScheda apertura = apriSchedaMensile(m);
                // A refused opening ends with false; an outcome other than Negata or Aperta shows
                // no dialog but still frees the codes and checks the loop flag.
                if (apertura == AperturaScheda::Negata)
                    return false;
                if (apertura == AperturaScheda::Aperta) {
                    try {
                        TFormpScheda finestra(QApplication::activeWindow());
                        finestra.prepara(m);
                        finestra.exec();
                    } catch (...) {
                        chiudiSchedaMensile(m);
                        throw;
                    }
                    chiudiSchedaMensile(m);
                }
                // The code list is freed after each pass, whether or not the dialog was shown.
                LiberaCodici();
            } while (s.riapri);
            return true;
        },
        true);
    // True only when the entry point ran and chiusaOk, reset above before the loop, was set while
    // the sheet was open.
    return ammessa && s.chiusaOk;
}

}  // namespace cashbook::ui
