/*
 * Builds the print parameters dialog of the text preview and runs it through ParametriAnteprima.
 * ParametriAnteprima copies the stored settings from base::ultima() and base::impostazioni() into
 * the controls, shows the dialog modally and copies the values back only on OK. The column list is
 * filled from vociColonne and turned back into the column string by colonneDaSpunte, one tick per
 * item in list order. While the dialog is shown, the two splitting checkboxes and the page set-up
 * call AggiornaParametriAnteprima, which swaps the sheet-width boxes and hides the splitting
 * options. Picking the other print kind rejects the dialog at once.
 */
#include "report/ui/form_an_st_parametri.h"

#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/routine_varie.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ultima.h"
#include "report/anteprima.h"
#include "report/anteprima_parametri.h"
#include "report/ui/controlli_ui.h"
#include "report/ui/form_anteprima_st.h"
#include "shell/ui/contratto_finestra.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <exception>

using namespace Qt::StringLiterals;

namespace report::ui {

TFormAnStParametri::TFormAnStParametri(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormAnStParametri"_s);
    setWindowTitle(u"Parametri di Stampa"_s);

    auto* layout = new QVBoxLayout(this);
    auto* corpo = new QHBoxLayout;
    layout->addLayout(corpo, 1);

    auto* sinistra = new QVBoxLayout;
    corpo->addLayout(sinistra);
    auto* griglia = new QGridLayout;
    sinistra->addLayout(griglia);
    m_labelLarghezza = new QLabel(u"Larghezza foglio mm"_s, this);
    m_labelLarghezza->setObjectName(u"LabelLarghezza"_s);
    // Portrait and landscape widths get two boxes that share grid cell (0,1).
    // AggiornaParametriAnteprima shows one of them, chosen by FoglioOrizzontaleOk, so each
    // orientation keeps its own width.
    m_spinEdit1 = base::ui::makeSpinBox(this, u"SpinEdit1"_s, 0, 2000);
    m_spinEdit4 = base::ui::makeSpinBox(this, u"SpinEdit4"_s, 0, 2000);
    griglia->addWidget(m_labelLarghezza, 0, 0);
    griglia->addWidget(m_spinEdit1, 0, 1);
    griglia->addWidget(m_spinEdit4, 0, 1);  // the landscape box takes the portrait box's place
    // The caption names the current orientation. A click opens the same page set-up as "Imposta
    // stampante", and that set-up is where the orientation changes in this dialog.
    m_bitBtn4 = base::ui::makeButton(this, u"BitBtn4"_s, u"Foglio Verticale"_s);
    griglia->addWidget(m_bitBtn4, 0, 2);
    griglia->addWidget(new QLabel(u"Dimensione carattere"_s, this), 1, 0);
    m_spinEdit2 = base::ui::makeSpinBox(this, u"SpinEdit2"_s, 0, 200);
    griglia->addWidget(m_spinEdit2, 1, 1);
    griglia->addWidget(new QLabel(u"Interlinea"_s, this), 2, 0);
    m_spinEdit3 = base::ui::makeSpinBox(this, u"SpinEdit3"_s, 0, 999);
    griglia->addWidget(m_spinEdit3, 2, 1);

    m_checkBox1 = base::ui::makeCheckBox(this, u"CheckBox1"_s, u"Riga separatrice orizzontale"_s);
    m_checkBox4 = base::ui::makeCheckBox(this, u"CheckBox4"_s, u"Riga separatrice verticale"_s);
    m_checkBox5 = base::ui::makeCheckBox(this, u"CheckBox5"_s, u"Stampare i dati su più righe"_s);
    sinistra->addWidget(m_checkBox1);
    sinistra->addWidget(m_checkBox4);
    sinistra->addWidget(m_checkBox5);

    // Splitting options. The whole box hides while "Stampare i dati su più righe" is ticked; the
    // row count and truncation inside it show only while CheckBox2 is ticked.
    m_groupBoxDividere = new QGroupBox(this);
    m_groupBoxDividere->setObjectName(u"GroupBoxDividere"_s);
    auto* dividere = new QGridLayout(m_groupBoxDividere);
    m_checkBox2 = base::ui::makeCheckBox(m_groupBoxDividere, u"CheckBox2"_s,
                                         u"Dividere i dati lunghi su più righe"_s);
    dividere->addWidget(m_checkBox2, 0, 0, 1, 2);
    m_labelRighe = new QLabel(u"Righe aggiuntive"_s, m_groupBoxDividere);
    m_labelRighe->setObjectName(u"LabelRighe"_s);
    m_spinEdit5 = base::ui::makeSpinBox(m_groupBoxDividere, u"SpinEdit5"_s, 0, 99);
    dividere->addWidget(m_labelRighe, 1, 0);
    dividere->addWidget(m_spinEdit5, 1, 1);
    m_checkBox3 =
        base::ui::makeCheckBox(m_groupBoxDividere, u"CheckBox3"_s, u"Troncare le parole"_s);
    dividere->addWidget(m_checkBox3, 2, 0, 1, 2);
    sinistra->addWidget(m_groupBoxDividere);

    m_radioGroupTpSt = new QGroupBox(u" Prossima stampa "_s, this);
    m_radioGroupTpSt->setObjectName(u"RadioGroup_TpSt"_s);
    auto* tipi = new QVBoxLayout(m_radioGroupTpSt);
    m_radioTesto = new QRadioButton(u"Testo -> Word"_s, m_radioGroupTpSt);
    m_radioTesto->setObjectName(u"RadioTesto"_s);
    m_radioTabellare = new QRadioButton(u"Tabellare"_s, m_radioGroupTpSt);
    m_radioTabellare->setObjectName(u"RadioTabellare"_s);
    tipi->addWidget(m_radioTesto);
    tipi->addWidget(m_radioTabellare);
    sinistra->addWidget(m_radioGroupTpSt);
    sinistra->addStretch();

    auto* colonne = new QGroupBox(u" Scegliere i dati da stampare : "_s, this);
    colonne->setObjectName(u"GroupBoxColonne"_s);
    auto* righeColonne = new QVBoxLayout(colonne);
    m_checkListBox1 = new QListWidget(colonne);
    m_checkListBox1->setObjectName(u"CheckListBox1"_s);
    righeColonne->addWidget(m_checkListBox1);
    auto* scelte = new QHBoxLayout;
    m_bitBtnTutti = base::ui::makeButton(colonne, u"BitBtnTutti"_s, u"Seleziona tutti"_s);
    m_bitBtnNessuno = base::ui::makeButton(colonne, u"BitBtnNessuno"_s, u"Deseleziona tutti"_s);
    scelte->addWidget(m_bitBtnTutti);
    scelte->addWidget(m_bitBtnNessuno);
    righeColonne->addLayout(scelte);
    corpo->addWidget(colonne, 1);

    auto* pannello = new shell::ui::PannelloPulsanti(this);
    m_bitBtnStampante =
        base::ui::makeButton(pannello, u"BitBtnStampante"_s, u"Imposta stampante"_s);
    pannello->righe()->addWidget(m_bitBtnStampante);
    pannello->righe()->addStretch();
    // okDefault and autoDefault are both off, so neither button is set up as the dialog's default.
    const base::ui::OkCancelButtons okAnnulla =
        base::ui::addOkCancel(pannello->righe(), pannello,
                              {.okName = u"BitBtnOk"_s,
                               .cancelName = u"BitBtnAnnulla"_s,
                               .translated = false,
                               .okDefault = false,
                               .autoDefault = false});
    m_bitBtnOk = okAnnulla.ok;
    m_bitBtnAnnulla = okAnnulla.cancel;
    layout->addWidget(pannello);

    // The default page set-up edits the printer in place and returns true only when it is
    // accepted. It is a std::function member, so it can be swapped.
    dialogoImpostaStampante = [this](QPrinter& stampante) {
        QPageSetupDialog dialogo(&stampante, this);
        return dialogo.exec() == QDialog::Accepted;
    };

    connect(m_bitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_bitBtnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_bitBtnStampante, &QPushButton::clicked, this, &TFormAnStParametri::impostaStampante);
    connect(m_bitBtn4, &QPushButton::clicked, this, &TFormAnStParametri::impostaStampante);
    connect(m_bitBtnTutti, &QPushButton::clicked, this, [this] { spuntaTutti(true); });
    connect(m_bitBtnNessuno, &QPushButton::clicked, this, [this] { spuntaTutti(false); });
    // CheckBox2 and CheckBox5 decide which splitting controls show, so each toggle redoes that
    // state.
    connect(m_checkBox2, &QCheckBox::toggled, this,
            &TFormAnStParametri::AggiornaParametriAnteprima);
    connect(m_checkBox5, &QCheckBox::toggled, this,
            &TFormAnStParametri::AggiornaParametriAnteprima);
    // Picking the other print kind ends the dialog as "Annulla" does; a click on the kind
    // already chosen changes nothing and keeps what was typed. The kind set before the
    // dialog shows is no pick.
    for (QRadioButton* tipo : {m_radioTesto, m_radioTabellare})
        connect(tipo, &QRadioButton::toggled, this, [this](bool scelto) {
            // reject() makes exec return Rejected. The caller then stores only the print mode and
            // none of the typed values.
            if (scelto && isVisible())
                reject();
        });

    new shell::ui::ContrattoFinestra(this, u"FormAnStParametri"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Fissa);
}

void TFormAnStParametri::AggiornaParametriAnteprima()
{
    // The orientation is read from the shared state on each call, so the visible width box follows
    // the last page set-up.
    const bool orizzontale = base::ultima().FoglioOrizzontaleOk;
    m_spinEdit1->setVisible(!orizzontale);
    m_spinEdit4->setVisible(orizzontale);
    // Ticking CheckBox2 while the extra rows are 0 raises them to 1. A ticked box therefore never
    // saves 0, which ParametriAnteprima would read back as unticked.
    if (m_checkBox2->isChecked() && m_spinEdit5->value() <= 0)
        m_spinEdit5->setValue(1);
    const bool dividere = m_checkBox2->isChecked();
    m_labelRighe->setVisible(dividere);
    m_spinEdit5->setVisible(dividere);
    m_checkBox3->setVisible(dividere);
    m_bitBtn4->setText(orizzontale ? u"Foglio Orizzontale"_s : u"Foglio Verticale"_s);
    // The whole splitting group hides while the data print on more rows.
    m_groupBoxDividere->setVisible(!m_checkBox5->isChecked());
}

void TFormAnStParametri::impostaStampante()
{
    // After the set-up closes, the orientation is read back from the preview printer and stored in
    // base::ultima(). The width box and the button caption then follow it.
    base::ui::entryPoint([&] {
        QPrinter& stampante = stampanteAnteprima();
        dialogoImpostaStampante(stampante);
        base::ultima().FoglioOrizzontaleOk =
            stampante.pageLayout().orientation() == QPageLayout::Landscape;
        AggiornaParametriAnteprima();
    });
}

void TFormAnStParametri::spuntaTutti(bool spunta)
{
    // Sets every item of the column list to the same state; an empty list is left as it is.
    for (int i = 0; i < m_checkListBox1->count(); ++i)
        m_checkListBox1->item(i)->setCheckState(spunta ? Qt::Checked : Qt::Unchecked);
}

bool ParametriAnteprima(report::Griglia& griglia, int primaColonna, int ultimaColonna,
                        QString& colonne, bool sceltaModo)
{
    return base::ui::entryPoint(
        [&] {
            TFormAnStParametri dialogo(FinestraProprietaria());
            base::Ultima& u = base::ultima();
            base::Impostazioni& imp = base::impostazioni();
            ApplicaDefaultStampa();
            dialogo.m_spinEdit1->setValue(u.LarghezzaFoglioVert);
            dialogo.m_spinEdit4->setValue(u.LarghezzaFoglioOriz);
            dialogo.m_spinEdit2->setValue(imp.CarattereAnteprima);
            dialogo.m_spinEdit3->setValue(u.InterlineaAnteprima);
            dialogo.m_checkBox1->setChecked(u.RigaSepOrizzontaleOk);
            dialogo.m_checkBox4->setChecked(u.RigaSepVerticaleOk);
            dialogo.m_checkBox5->setChecked(u.DatiSuPiuRigheOk);
            // SpinEdit5 gets its value before CheckBox2 is ticked, because the tick fires
            // AggiornaParametriAnteprima, which would raise a 0 count to 1. With RigheAggiuntive 3
            // the box is ticked and keeps 3; with 0 it stays unticked.
            dialogo.m_spinEdit5->setValue(u.RigheAggiuntive);
            dialogo.m_checkBox2->setChecked(u.RigheAggiuntive > 0);
            dialogo.m_checkBox3->setChecked(u.TroncaParoleOk);
            dialogo.m_radioGroupTpSt->setVisible(sceltaModo);
            // Without the table print installed it cannot be picked, and the next print is
            // the text preview whatever the report's stored mode says.
            const bool tabellare = bool(statoAnteprima().stampaGraficaGriglia);
            dialogo.m_radioTabellare->setEnabled(tabellare);
            // Selected even when hidden, so that leaving the dialog keeps the mode.
            (u.ModoStampaTabellare && tabellare ? dialogo.m_radioTabellare : dialogo.m_radioTesto)
                ->setChecked(true);

            // One checkable item per column, in the order vociColonne gives; colonneDaSpunte reads
            // the ticks back in that same order.
            for (const VoceColonna& voce :
                 vociColonne(griglia, primaColonna, ultimaColonna, colonne)) {
                auto* item = new QListWidgetItem(voce.testo, dialogo.m_checkListBox1);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(voce.spuntata ? Qt::Checked : Qt::Unchecked);
            }
            // Needed once by hand, since toggled fires only on a real change and an unchanged
            // checkbox leaves the controls unsynced.
            dialogo.AggiornaParametriAnteprima();
            dialogo.setWindowTitle(base::AggiungiPrefissoTitolo(dialogo.windowTitle()));
            // exec returns Rejected alike for Annulla, for closing the window and for a print kind
            // pick.
            const bool ok = dialogo.exec() == QDialog::Accepted;

            // Without the table print the report keeps its stored mode for when it comes.
            if (tabellare)
                u.ModoStampaTabellare = dialogo.m_radioTabellare->isChecked();
            if (!ok)
                return false;
            // Only after OK are these values stored; a rejection leaves all of them as they were.
            u.LarghezzaFoglioVert = dialogo.m_spinEdit1->value();
            u.LarghezzaFoglioOriz = dialogo.m_spinEdit4->value();
            imp.CarattereAnteprima = dialogo.m_spinEdit2->value();
            u.InterlineaAnteprima = dialogo.m_spinEdit3->value();
            // An unticked CheckBox2 stores 0 extra rows whatever SpinEdit5 still shows. Example: 2
            // rows typed and then unticked saves 0.
            if (!dialogo.m_checkBox2->isChecked())
                dialogo.m_spinEdit5->setValue(0);
            u.RigheAggiuntive = dialogo.m_spinEdit5->value();
            u.RigaSepOrizzontaleOk = dialogo.m_checkBox1->isChecked();
            u.RigaSepVerticaleOk = dialogo.m_checkBox4->isChecked();
            u.DatiSuPiuRigheOk = dialogo.m_checkBox5->isChecked();
            u.TroncaParoleOk = dialogo.m_checkBox3->isChecked();
            ApplicaDefaultStampa();
            // One bool per list item, true when ticked, in list order.
            std::vector<bool> spunte;
            for (int i = 0; i < dialogo.m_checkListBox1->count(); ++i)
                spunte.push_back(dialogo.m_checkListBox1->item(i)->checkState() == Qt::Checked);
            colonne = colonneDaSpunte(spunte);
            return true;
        },
        false);
}

}  // namespace report::ui
