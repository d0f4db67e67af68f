/*
 * Editor dialog for one category list. ApriCategorie checks the list index, module access and
 * archive availability, rereads the categories file, then runs TFormCateg modally. The dialog
 * fills a fixed-size two-column grid from the shared category state, with the numbers read-only
 * and the entries editable. The user can paste from the clipboard, append a movement code or
 * print. OK copies the title and every row back into that state and saves the list. A failed read
 * sets a flag so that OK asks before overwriting the file.
 */
#include "cashbook/ui/form_categ.h"

#include "base/domanda.h"
#include "base/messaggi.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ui/griglia_modificabile.h"
#include "cashbook/categorie.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/impostazioni_cassa.h"
#include "cashbook/servizi_cassa.h"
#include "cashbook/ui/form_psccmov.h"
#include "platform/paths.h"
#include "report/anteprima.h"
#include "report/ui/griglia_widget.h"
#include "shell/accessi.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace cashbook::ui {

namespace {

// The archive kind of articles, customers and suppliers together, which the lists feed.
constexpr int archiviCategorie = 4;

QString testoCella(const QTableWidget* g, int riga, int colonna)
{
    const QTableWidgetItem* item = g->item(riga, colonna);
    return item ? item->text() : QString();
}

QString argomentoAiuto(int lista)
{
    // Lists 3 and above get the articles help topic, and lower lists the customers topic.
    return lista >= 3 ? u"analisi\\categorie_articoli.html"_s
                      : u"analisi\\categorie_clienti.html"_s;
}

}  // namespace

void ApriCategorie(int lista)
{
    base::ui::entryPoint([lista] {
        // The active list is recorded before any check, so it changes even when the editor then
        // does not open.
        statoCategorie().ListaAttiva = lista;
        const auto& disponibile = serviziCassa().ArchivioDisponibile;
        // An out-of-range index, a denied access, an empty ArchivioDisponibile service or one that
        // refuses the archive all end here without a message.
        if (lista < 0 || lista >= NumeroListeCategorie || !shell::AccessoModulo(15, true, true) ||
            !disponibile || !disponibile(archiviCategorie))
            return;
        // The file holds every list: one that could not be read is not replaced unasked.
        const platform::Result letto = LeggiFileCategorie();
        if (!letto.ok)
            base::MostraErrore(letto.message);
        // Built on the stack and run with exec, so the dialog and its grid exist only for this
        // call.
        TFormCateg finestra(lista, QApplication::activeWindow());
        finestra.segnaNonLetto(!letto.ok);
        finestra.exec();
    });
}

TFormCateg::TFormCateg(int lista, QWidget* parent) : QDialog(parent), m_lista(lista)
{
    setObjectName(u"FormCateg"_s);
    setWindowTitle(base::statoRoutineVarie().PrefissoTitoli + u"Personalizza Categorie"_s);
    m_nome = new QLineEdit(this);
    m_nome->setObjectName(u"Edit1"_s);
    auto* griglia = new base::ui::GrigliaModificabile(MaxVociCategoria, 2, this);
    m_griglia = griglia;
    m_griglia->setObjectName(u"StringGrid1"_s);
    // Enter repeats the entry above into a "+" and goes down the same column.
    griglia->regole = [this](const base::ui::CellaLasciata& c) {
        // Only leaving the entry column with Enter triggers the ditto. The zero-based row is
        // turned into the one-based row RipetiCellaJvSgRC takes, and returning true always lets
        // the cell be left.
        if (c.cella.column() == 1 && c.fine == base::ui::FineCella::Invio)
            report::ui::RipetiCellaJvSgRC(m_griglia, 1, c.cella.row() + 1, 1);
        return true;
    };
    griglia->dopoInvio = [griglia](const QModelIndex& c) {
        // Enter moves straight down in the same column instead of across to the next cell.
        return griglia->model()->index(c.row() + 1, c.column());
    };
    report::ui::ImpostaGrigliaSg(m_griglia);
    m_griglia->verticalHeader()->setVisible(false);
    m_griglia->horizontalHeader()->setStretchLastSection(true);

    auto* incolla = base::ui::makeButton(this, u"Button_Inc"_s, u"Incolla"_s);
    incolla->setToolTip(u"Incolla il contenuto degli appunti nella tabella"_s);
    auto* codici = base::ui::makeButton(this, u"BitBtn4_Cod"_s, u"Codici"_s);
    codici->setToolTip(u"Consente di selezionare i codici movimento"_s);
    // The codes button is shown only for lists 3 and above, and only when RegRigheDocOk is set.
    codici->setVisible(lista >= 3 && impostazioniCassa().RegRigheDocOk);
    auto* stampa = base::ui::makeButton(this, u"BitBtn2"_s, u"Stampa"_s);
    auto* ok = base::ui::makeButton(this, u"BitBtn1"_s, u"OK"_s);
    auto* annulla = base::ui::makeButton(this, u"BitBtn3"_s, u"Annulla"_s);
    new shell::ui::ContrattoFinestra(this, u"FormCateg"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Ridimensionabile,
                                     argomentoAiuto(lista));
    auto* aiuto = shell::ui::helpButton(this, u"BitBtn4"_s);

    auto* alto = new QHBoxLayout;
    alto->addWidget(new QLabel(u"Nome"_s, this));
    alto->addWidget(m_nome, 1);
    auto* pannello = new shell::ui::PannelloPulsanti(this);
    QHBoxLayout* basso = pannello->righe();
    for (QPushButton* b : {incolla, codici, stampa})
        basso->addWidget(b);
    basso->addStretch();
    for (QPushButton* b : {ok, annulla, aiuto})
        basso->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(alto);
    v->addWidget(m_griglia, 1);
    v->addWidget(pannello);

    connect(ok, &QPushButton::clicked, this, &TFormCateg::BitBtn1Click);
    connect(annulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(stampa, &QPushButton::clicked, this, &TFormCateg::BitBtn2Click);
    connect(incolla, &QPushButton::clicked, this, &TFormCateg::Button_IncClick);
    connect(codici, &QPushButton::clicked, this, &TFormCateg::BitBtn4_CodClick);
    connect(m_nome, &QLineEdit::editingFinished, this, [this] {
        // The column heading follows the name only when editing ends, not on each keystroke.
        m_griglia->setHorizontalHeaderLabels({u"N."_s, m_nome->text()});
    });
    riempi();
    resize(460, 560);
}

void TFormCateg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    larghezzeColonne();
}

void TFormCateg::larghezzeColonne()
{
    // The number column gets 16% of the viewport width, rounded to nearest: 400 px gives 64.
    // Column 1 takes the rest through setStretchLastSection.
    m_griglia->setColumnWidth(0, int(std::nearbyint(m_griglia->viewport()->width() * 0.16)));
}

void TFormCateg::riempi()
{
    m_nome->setText(TitoloCategoria(m_lista));
    m_griglia->setHorizontalHeaderLabels({u"N."_s, TitoloCategoria(m_lista)});
    const VociCategoria& voci = statoCategorie().Voci[std::size_t(m_lista)];
    // Grid row k - 1 shows entry k, so index 0 of the list is never shown or written back.
    for (int k = 1; k <= MaxVociCategoria; ++k) {
        // Numbers are right-justified to two characters (" 7", "42"). Any row from 1000 up is
        // labelled "1.000".
        auto* numero = new QTableWidgetItem(k < 1000 ? QString::number(k).rightJustified(2, u' ')
                                                     : u"1.000"_s);
        // Clearing ItemIsEditable keeps the number column out of the user's reach.
        numero->setFlags(numero->flags() & ~Qt::ItemIsEditable);
        m_griglia->setItem(k - 1, 0, numero);
        m_griglia->setItem(k - 1, 1, new QTableWidgetItem(voci[std::size_t(k)]));
    }
}

void TFormCateg::BitBtn1Click()
{
    // A false result from confermaCelleAperte leaves the dialog open with nothing stored.
    if (!base::ui::confermaCelleAperte(this))
        return;
    const QString file = platform::findExistingPath(NomeFileCategorie());
    // Only a file that exists and was not read raises the question. Declining keeps the dialog
    // open and the state untouched.
    if (m_nonLetto && QFileInfo::exists(file) &&
        !base::Domanda(u"Il file "_s + file +
                       u" non è stato letto: sostituirlo con le liste delle categorie"_s))
        return;
    StatoCategorie& s = statoCategorie();
    // The title and all rows go into the shared state before saving, including blank rows, which
    // clear old entries.
    s.Titoli[std::size_t(m_lista)] = m_nome->text();
    VociCategoria& voci = s.Voci[std::size_t(m_lista)];
    // The grid never holds more rows than a list has entries.
    for (int k = 1; k <= MaxVociCategoria; ++k)
        voci[std::size_t(k)] = testoCella(m_griglia, k - 1, 1);
    (void)SalvaCategorie(m_lista);
    accept();
}

void TFormCateg::BitBtn2Click()
{
    int ultima = 0;
    // The scan stops at the first non-blank entry from the bottom. An all-blank list leaves ultima
    // at 0, and then only the heading row is printed.
    for (int k = m_griglia->rowCount(); k >= 1 && ultima == 0; --k)
        if (!base::StringaVuota(testoCella(m_griglia, k - 1, 1)))
            ultima = k;
    // Two columns by ultima + 1 rows: row 0 is the heading and rows 1..ultima are the entries,
    // copied with their number labels.
    report::GrigliaTesti stampa(2, ultima + 1);
    stampa.setRow(0, {u"N."_s, m_nome->text()});
    for (int k = 1; k <= ultima; ++k)
        stampa.setRow(k, {testoCella(m_griglia, k - 1, 0), testoCella(m_griglia, k - 1, 1)});
    QString colonne;
    report::AnteprimaStampaGriglia(stampa, 6, 0, 1, 0, ultima, 0, {}, {}, {}, false, colonne,
                                   base::PrefissoDataLavoro() + u"Tabella: "_s + m_nome->text(),
                                   QString());
}

void TFormCateg::Button_IncClick()
{
    // Blanks only are no entries: pasted, they would empty the list.
    const QString testo = QApplication::clipboard()->text();
    // trimmed() makes a clipboard of only spaces or newlines count as empty.
    if (testo.trimmed().isEmpty()) {
        base::ErroreTr(u"Nessun testo negli appunti"_s);
        return;
    }
    // Splitting on LF and then chopping one trailing CR accepts both LF and CRLF text.
    QStringList righe = testo.split(u'\n');
    for (QString& r : righe) {
        if (r.endsWith(u'\r'))
            r.chop(1);
    }
    QStringList voci;
    // IncollaVociCategoria turns the lines into entries. A false result leaves the grid as it was.
    if (!IncollaVociCategoria(righe, voci))
        return;
    // Every row is rewritten: pasted entries fill from the top and every row after them is
    // blanked, so pasting replaces the whole list instead of merging into it.
    for (int k = 0; k < MaxVociCategoria; ++k)
        m_griglia->item(k, 1)->setText(k < voci.size() ? voci[k] : QString());
}

void TFormCateg::BitBtn4_CodClick()
{
    const int riga = m_griglia->currentRow();
    // With no current row there is no entry to append a code to.
    if (riga < 0)
        return;
    // The codes offered are those of the account the accounts list gives that description.
    const QString descrizione = statoContoAttivo().DesContoAttivo;
    // The active account is switched to the one whose description is the current active
    // description, so ScegliCodice offers that account's codes.
    AttivaContoDaDescrizione(descrizione);
    QString codice;
    // A cancelled choice or an empty code leaves the entry unchanged.
    if (!ScegliCodice(true, true, true, codice) || codice.isEmpty())
        return;
    QTableWidgetItem* item = m_griglia->item(riga, 1);
    // VoceConCodice builds the new entry text from the current entry and the chosen code.
    item->setText(VoceConCodice(item->text(), codice));
}

}  // namespace cashbook::ui
