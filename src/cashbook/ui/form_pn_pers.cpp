/*
 * Edits the summary sheet's column definitions in a grid: a heading row, then one row per
 * definition with its number, description, sub-description and accounts. ApriPersonalizzaDati
 * keeps a copy of the shared ColonneRiepilogo, fills the grid and runs the dialog. On OK it reads
 * the trimmed grid back; otherwise it restores the copy. While the dialog is open, "Salva su
 * Def.", "Carica da Def." and "Dati Iniziali" work directly on that shared state, and the grid is
 * refilled from it after a load. Column widths are recomputed whenever the dialog is shown or
 * resized.
 */
#include "cashbook/ui/form_pn_pers.h"

#include "base/messaggi.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/cursore_attesa.h"
#include "base/ui/entry_point.h"
#include "base/ui/griglia_modificabile.h"
#include "report/ui/griglia_widget.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace cashbook::ui {

namespace {

// One grid row per column definition, plus row 0 for the headings.
constexpr int RigheGriglia = NumColonneRiepilogo + 1;

}  // namespace

TFormPnPers::TFormPnPers(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormPnPers"_s);
    setWindowTitle(base::AggiungiPrefissoTitolo(u"Personalizza Dati"_s));
    new shell::ui::ContrattoFinestra(this, u"FormPnPers"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Fissa);
    m_griglia = new base::ui::GrigliaModificabile(this);
    m_griglia->setObjectName(u"StringGrid1"_s);
    // GrigliaWidget coordinates include the fixed heading row and the number column, so its 4
    // columns and RigheGriglia rows count them too.
    report::ui::impostaParteFissa(m_griglia, 1, 1);
    report::ui::GrigliaWidget g(m_griglia);
    g.setColCount(4);
    g.setRowCount(RigheGriglia);
    report::ui::ImpostaGrigliaSg(m_griglia);
    m_griglia->setTabKeyNavigation(true);

    auto* pannello = new shell::ui::PannelloPulsanti(this);
    QHBoxLayout* riga = pannello->righe();
    // Buttons are added in call order, so the panel reads OK, Salva su Def., Carica da Def., Dati
    // Iniziali, then a stretch and Annulla.
    auto pulsante = [&](const QString& nome, const QString& testo, const QString& suggerimento) {
        QPushButton* b = base::ui::makeButton(this, nome, testo);
        b->setToolTip(suggerimento);
        riga->addWidget(b);
        return b;
    };
    const base::ui::OkCancelButtons okAnnulla = base::ui::makeOkCancel(
        this, {.okName = u"BitBtn1"_s, .cancelName = u"BitBtn2"_s, .translated = false});
    okAnnulla.ok->setToolTip(u"Salva i dati ed esce"_s);
    okAnnulla.cancel->setToolTip(u"Esce senza salvare i dati"_s);
    riga->addWidget(okAnnulla.ok);
    connect(okAnnulla.ok, &QPushButton::clicked, this, &TFormPnPers::BitBtn1Click);
    connect(pulsante(u"BitBtn4"_s, u"Salva su Def."_s, u"Aggiorna i dati di default"_s),
            &QPushButton::clicked, this, &TFormPnPers::BitBtn4Click);
    connect(pulsante(u"BitBtn3"_s, u"Carica da Def."_s, u"Carica i dati di default"_s),
            &QPushButton::clicked, this, &TFormPnPers::BitBtn3Click);
    QPushButton* iniziali =
        pulsante(u"Button_iniz"_s, u"Dati Iniziali"_s, u"Carica la tabella con i dati iniziali"_s);
    connect(iniziali, &QPushButton::clicked, this, &TFormPnPers::Button_inizClick);
    riga->addStretch();
    riga->addWidget(okAnnulla.cancel);
    // Annulla was made with OK but stands at the far right: Tab reaches it last.
    QWidget::setTabOrder(iniziali, okAnnulla.cancel);
    connect(okAnnulla.cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* v = new QVBoxLayout(this);
    v->addWidget(m_griglia, 1);
    v->addWidget(pannello);
    resize(640, 530);
}

void TFormPnPers::riempiGriglia(const ColonneRiepilogoSet& colonne)
{
    // Definition colonne[0] goes to row 1 and is numbered "1", so colonne must hold at least
    // NumColonneRiepilogo entries.
    report::ui::GrigliaWidget g(m_griglia);
    const QStringList titoli = {u"N."_s, u"Descrizione"_s, u"Sotto-descrizione"_s, u"Conti"_s};
    for (int c = 0; c < 4; ++c)
        g.setCell(c, 0, titoli[c]);
    for (int r = 1; r < RigheGriglia; ++r) {
        const TColonnaRiepilogo& d = colonne[std::size_t(r - 1)];
        g.setCell(1, r, d.Descrizione);
        g.setCell(2, r, d.SottoDescrizione);
        g.setCell(3, r, d.Conti);
        g.setCell(0, r, QString::number(r));
    }
}

ColonneRiepilogoSet TFormPnPers::leggiGriglia() const
{
    const report::ui::GrigliaWidget g(m_griglia);
    // Each grid row r fills colonne[r - 1], mirroring riempiGriglia, so a fill followed by a read
    // gives back the same definitions apart from trimming.
    ColonneRiepilogoSet colonne;
    for (int r = 1; r < RigheGriglia; ++r) {
        TColonnaRiepilogo& d = colonne[std::size_t(r - 1)];
        d.Descrizione = base::TogliSpazi(g.cell(1, r));
        d.SottoDescrizione = base::TogliSpazi(g.cell(2, r));
        d.Conti = base::TogliSpazi(g.cell(3, r));
    }
    return colonne;
}

void TFormPnPers::BitBtn1Click()
{
    // A cell still being edited is settled first; if it is refused, the dialog stays open.
    if (!base::ui::confermaCelleAperte(this))
        return;
    // ApriPersonalizzaDati checks this flag, not the exec result, to decide whether the grid is
    // kept.
    m_accettato = true;
    accept();
}

void TFormPnPers::BitBtn4Click()
{
    if (!base::ui::confermaCelleAperte(this))
        return;
    // The shared state takes the grid before ScriviNomiPn writes it, and the write result is
    // ignored. A later Annulla restores the in-memory copy but not what was written.
    statoColonneRiepilogo().ColonneRiepilogo = leggiGriglia();
    const base::ui::CursoreAttesa attesa;
    (void)ScriviNomiPn();
}

void TFormPnPers::BitBtn3Click()
{
    // Defaults that cannot be read leave the grid as the user has it.
    StatoColonneRiepilogo& s = statoColonneRiepilogo();
    // A failed read restores these definitions and leaves the grid untouched before the error is
    // shown.
    const ColonneRiepilogoSet prima = s.ColonneRiepilogo;
    if (const platform::Result letto = LeggiFileNomiPn(); !letto.ok) {
        s.ColonneRiepilogo = prima;
        base::MostraErrore(letto.message);
    } else {
        riempiGriglia(s.ColonneRiepilogo);
    }
    m_griglia->setFocus();
}

void TFormPnPers::Button_inizClick()
{
    // The grid is refilled from the shared state once NomiPnIniziali has run.
    NomiPnIniziali();
    riempiGriglia(statoColonneRiepilogo().ColonneRiepilogo);
}

void TFormPnPers::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    larghezzeColonne();
}

void TFormPnPers::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    larghezzeColonne();
}

void TFormPnPers::larghezzeColonne()
{
    // The number column is the vertical header: 5 %, then 39 % for each text, the rest.
    const int w = m_griglia->viewport()->width() + m_griglia->verticalHeader()->width();
    m_griglia->verticalHeader()->setFixedWidth(std::max(24, w * 5 / 100));
    const int testo = w * 39 / 100;
    m_griglia->setColumnWidth(0, testo);
    m_griglia->setColumnWidth(1, testo);
    m_griglia->setColumnWidth(
        2, std::max(40, w - m_griglia->verticalHeader()->width() - 2 * testo - 2));
}

void ApriPersonalizzaDati()
{
    base::ui::entryPoint([] {
        StatoColonneRiepilogo& s = statoColonneRiepilogo();
        TFormPnPers finestra(QApplication::activeWindow());
        // The copy is taken before the dialog opens because its buttons change ColonneRiepilogo
        // directly; Annulla returns to this copy.
        s.ColonneRiepilogoCopia = s.ColonneRiepilogo;
        finestra.riempiGriglia(s.ColonneRiepilogo);
        finestra.griglia()->setFocus();
        finestra.exec();
        if (finestra.accettato())
            s.ColonneRiepilogo = finestra.leggiGriglia();
        else
            s.ColonneRiepilogo = s.ColonneRiepilogoCopia;
    });
}

}  // namespace cashbook::ui
