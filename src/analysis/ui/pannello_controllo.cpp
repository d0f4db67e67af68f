/*
 * Builds and drives the search window's document-number check. crea makes the controls and the
 * layout, and it must run before the other methods, because they use the widget pointers it sets.
 * aggiornaTesti reads the radio buttons to show or hide the max field and to refill the prefix and
 * suffix. controlla hands the grid and the typed texts to ControllaNumeriDocumento and writes the
 * returned lines to the results box. doppioClic is reached through the filter installed on the
 * results box's viewport; it saves those lines to a file and opens that file in the viewer.
 */
#include "analysis/ui/pannello_controllo.h"

#include "analysis/analisi_ricerca.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/ui/controlli_comuni.h"
#include "shell/archivio_documenti.h"
#include "shell/avvio_programma.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace analysis::ui {

namespace {

// A named line edit with a tooltip, capped at larghezza pixels wide: 70 for prefix and suffix, 60
// for the max number.
QLineEdit* campo(QWidget* padre, const QString& nome, const QString& suggerimento, int larghezza)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(nome);
    e->setToolTip(suggerimento);
    e->setMaximumWidth(larghezza);
    return e;
}

QRadioButton* scelta(QWidget* padre, const QString& nome, const QString& testo,
                     const QString& suggerimento = QString())
{
    auto* r = new QRadioButton(testo, padre);
    r->setObjectName(nome);
    // The tooltip is set only when given, so "Prefisso/Suffisso" has none.
    if (!suggerimento.isEmpty())
        r->setToolTip(suggerimento);
    return r;
}

}  // namespace

QGroupBox* PannelloControlloNumeri::crea(QWidget* finestra, QObject* filtro)
{
    box = new QGroupBox(u" Controllo progressione numero documenti "_s, finestra);
    box->setObjectName(u"GroupBox_Cntr"_s);
    vendite = scelta(
        box, u"RadioButton_Vend"_s, u"(V...)"_s,
        u"Effettua un controllo più accurato utilizzando la nuova sigla per le Vendite (V3A23) "
        "che identifica univocamente un documento. Questa sigla è presente nelle registrazioni "
        "solo dal 2022 in poi."_s);
    // The three radio buttons share box as parent, so Qt's auto-exclusivity keeps exactly one
    // chosen; vendite starts as that one.
    vendite->setChecked(true);
    acquisti = scelta(
        box, u"RadioButton_Acqu"_s, u"(A...)"_s,
        u"Effettua un controllo più accurato utilizzando la nuova sigla per gli Acquisti (A3A23) "
        "che identifica univocamente un documento. Questa sigla è presente nelle registrazioni "
        "solo dal 2022 in poi."_s);
    prefissoSuffisso = scelta(box, u"RadioButton_PS"_s, u"Prefisso/Suffisso"_s);
    m_prefisso =
        campo(box, u"Edit_Pref"_s,
              u"Parte dell'annotazione che precede il numero del documento (es. F.)"_s, 70);
    m_suffisso = campo(box, u"Edit_Suff"_s,
                       u"Parte dell'annotazione che segue il numero del documento (es. di)"_s, 70);
    m_labelMax = new QLabel(u"Max N.doc"_s, box);
    m_max = campo(box, u"Edit_Ndoc"_s,
                  u"Indica il massimo numero di documento che deve essere controllato, se non si "
                  "inserisce prende coma massimo il numero di righe presenti nella ricerca"_s,
                  60);
    m_risultati = new QTextEdit(box);
    m_risultati->setObjectName(u"RichEdit1"_s);
    m_risultati->setReadOnly(true);
    m_risultati->setToolTip(u"Fare doppio clic per ingrandire l'Help"_s);
    m_risultati->setMaximumHeight(90);
    // The filter goes on the viewport rather than the QTextEdit because the viewport receives the
    // mouse events; doppioClic compares against the viewport for the same reason.
    m_risultati->viewport()->installEventFilter(filtro);
    auto* k1 = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{vendite, acquisti, prefissoSuffisso})
        k1->addWidget(w);
    k1->addStretch();
    auto* k2 = new QHBoxLayout;
    k2->addWidget(new QLabel(u"Prefisso"_s, box));
    k2->addWidget(m_prefisso);
    k2->addWidget(new QLabel(u"Suffisso"_s, box));
    k2->addWidget(m_suffisso);
    k2->addWidget(m_labelMax);
    k2->addWidget(m_max);
    k2->addStretch();
    pulsante = base::ui::makeButton(box, u"BitBtn6"_s, u"Controlla"_s);
    // Added after the stretch, so the button sits at the right end of the first row.
    k1->addWidget(pulsante);
    auto* vk = new QVBoxLayout(box);
    vk->addLayout(k1);
    vk->addLayout(k2);
    vk->addWidget(m_risultati);
    return box;
}

void PannelloControlloNumeri::aggiornaTesti()
{
    const bool ps = prefissoSuffisso->isChecked();
    m_labelMax->setVisible(!ps);
    m_max->setVisible(!ps);
    // The kind reaches TestiControlloNumeri as two flags; when both are false, the chosen button
    // is acquisti.
    const TestiControllo testi =
        TestiControlloNumeri(ps, vendite->isChecked(), shell::contestoDocCorrente().anno);
    m_prefisso->setText(testi.prefisso);
    m_suffisso->setText(testi.suffisso);
}

void PannelloControlloNumeri::controlla(report::Griglia& griglia, int conteggio)
{
    // The tags mode is the opposite of prefissoSuffisso; the max text is passed exactly as typed,
    // even when empty.
    const std::optional<QStringList> righe =
        ControllaNumeriDocumento(griglia, conteggio, !prefissoSuffisso->isChecked(),
                                 m_prefisso->text(), m_suffisso->text(), m_max->text());
    // An empty optional leaves the previous results in the box untouched.
    if (righe)
        m_risultati->setPlainText(righe->join(u'\n'));
}

bool PannelloControlloNumeri::doppioClic(QObject* oggetto, QEvent* evento)
{
    // Any other event or object returns false, so the event continues to its normal handling.
    if (evento->type() != QEvent::MouseButtonDblClick || oggetto != m_risultati->viewport())
        return false;
    // The results, bigger, in the program's text viewer as a help text: printable and
    // editable, never in the word processor.
    const QString file = SalvaRisultatiControllo(m_risultati->toPlainText().split(u'\n'));
    // An empty name means the file was not written; the message names the temporary file path, and
    // true is still returned because the double click has been handled.
    if (file.isEmpty()) {
        base::ErroreTrPiu(u"Impossibile scrivere il file "_s,
                          base::PercorsoTmp(u"Risultati.tmp"_s));
        return true;
    }
    // The viewer is an optional service; when it is unset, nothing is shown, but the event still
    // counts as handled.
    if (const auto& visualizza = shell::serviziPrincipale().VisualizzaFileRtf)
        visualizza(file, u"Help"_s, true, true, false);
    return true;
}

}  // namespace analysis::ui
