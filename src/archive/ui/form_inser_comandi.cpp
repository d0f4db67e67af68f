/*
 * Builds and drives the editor's commands beyond the save: a progress bar in the heading; options
 * for deleting all, consecutive inserts and code suffixes; and buttons for next element,
 * clipboard, automatic and calculated codes, letters and email. The option boxes write straight
 * into statoInser().opzioni. aggiornaComandi rereads that state and the boxes to decide what is
 * shown, so it runs after every change that can alter visibility. The archive layer performs each
 * action on the shared state, and the form then refreshes its texts and grids from it. Whether a
 * box is hidden is also read back as a condition when deleting or saving.
 */
#include "archive/campi.h"
#include "archive/elementi.h"
#include "archive/inserimento.h"
#include "archive/inserimento_vista.h"
#include "archive/servizi_archivio.h"
#include "archive/ui/barra_menu_inser.h"
#include "archive/ui/form_cod_fis.h"
#include "archive/ui/form_inser.h"
#include "archive/ui/pannello_dato_inser.h"
#include "base/messaggi.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace archive::ui {

void TFormInser::costruisciComandi(QBoxLayout* testa, QBoxLayout* opzioni, QBoxLayout* comandi)
{
    m_Panel_Bar = new QWidget(this);
    m_Panel_Bar->setObjectName(u"Panel_Bar"_s);
    auto* barra = new QHBoxLayout(m_Panel_Bar);
    barra->setContentsMargins(0, 0, 0, 0);
    m_Label_Bar = new QLabel(m_Panel_Bar);
    m_Label_Bar->setObjectName(u"Label_Bar"_s);
    m_Panel_BarPerc = new QProgressBar(m_Panel_Bar);
    m_Panel_BarPerc->setObjectName(u"Panel_BarPerc"_s);
    // The range is a percentage, and the format prints the value followed by a percent sign.
    m_Panel_BarPerc->setRange(0, 100);
    m_Panel_BarPerc->setFormat(u"%p %"_s);
    m_Panel_BarPerc->setMaximumWidth(200);
    // Whether its text fits depends on the width the bar is given.
    m_Panel_BarPerc->installEventFilter(this);
    barra->addWidget(m_Label_Bar);
    barra->addWidget(m_Panel_BarPerc);
    // Placed at index 1 of the heading row, after its first item.
    testa->insertWidget(1, m_Panel_Bar);

    m_CheckBox3 = base::ui::makeCheckBox(this, u"CheckBox3"_s, u"cancella tutti"_s);
    m_CheckBox_InsN = base::ui::makeCheckBox(this, u"CheckBox_InsN"_s, QString());
    // From 1 to 9999 consecutive inserts.
    m_SpinEdit_InsN = base::ui::makeSpinBox(this, u"SpinEdit_InsN"_s, 1, 9999);
    m_Label_RipCod = base::ui::makeCheckBox(this, u"Label_RipCod"_s, QString());
    m_CheckBox_Cod = base::ui::makeCheckBox(this, u"CheckBox_Cod"_s, u"Codice"_s);
    m_CheckBox_Bar = base::ui::makeCheckBox(this, u"CheckBox_Bar"_s, u"Cod. Barre"_s);
    // The order of this list is the order of the option row, and likewise for the buttons below.
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_CheckBox3, m_CheckBox_InsN, m_SpinEdit_InsN,
                                         m_Label_RipCod, m_CheckBox_Cod, m_CheckBox_Bar})
        opzioni->addWidget(w);

    m_BitBtn_Succ = base::ui::makeButton(this, u"BitBtn_Succ"_s, u"Successivo"_s);
    m_BitBtn_Succ->setToolTip(u"Passa all'elemento selezionato successivo"_s);
    m_BitBtn_Copia = base::ui::makeButton(this, u"BitBtn_Copia"_s, u"Copia"_s);
    m_BitBtn_Copia->setToolTip(u"Copia in appunti"_s);
    m_BitBtn_Incolla = base::ui::makeButton(this, u"BitBtn_Incolla"_s, u"Incolla"_s);
    m_BitBtn_Incolla->setToolTip(u"Incolla da appunti"_s);
    m_BitBtn_CodAut = base::ui::makeButton(this, u"BitBtn_CodAut"_s, u"Nuovo codice"_s);
    m_BitBtn_CodFis = base::ui::makeButton(this, u"BitBtn_CodFis"_s, QString());
    m_BitBtn_Lettere = base::ui::makeButton(this, u"BitBtn_Lettere"_s, u"Lettere"_s);
    m_BitBtn_Lettere->setToolTip(u"Lettere e documenti con i dati dell'elemento"_s);
    m_BitBtn_Email = base::ui::makeButton(this, u"BitBtn_Email"_s, u"Email"_s);
    m_BitBtn_Email->setToolTip(u"Email all'indirizzo dell'elemento"_s);
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_BitBtn_Succ, m_BitBtn_Copia, m_BitBtn_Incolla, m_BitBtn_CodAut, m_BitBtn_CodFis,
             m_BitBtn_Lettere, m_BitBtn_Email})
        comandi->addWidget(w);
    // The connections are made once, when the commands are built.
    collegaComandi();
}

void TFormInser::collegaComandi()
{
    // Letters and mail belong to the mail subsystem, built after the archives.
    const auto perElemento = [this](auto membro) {
        // Takes a pointer to a ServiziArchivio member so both buttons share one handler. At click
        // time the handler reads the service and the current archive and element. A missing
        // service, or no archive or element, makes the click do nothing.
        return [this, membro] {
            base::ui::entryPoint([membro] {
                const StatoInser& s = statoInser();
                if (const auto& apri = serviziArchivio().*membro;
                    apri && s.ArchivioInser && s.ElementoInser)
                    apri(s.ArchivioInser, s.ElementoInser);
            });
        };
    };
    connect(m_BitBtn_Lettere, &QPushButton::clicked, this,
            perElemento(&ServiziArchivio::ApriLettereElemento));
    connect(m_BitBtn_Email, &QPushButton::clicked, this,
            perElemento(&ServiziArchivio::ApriEmailElemento));
    connect(m_BitBtn_Succ, &QPushButton::clicked, this,
            [this] { base::ui::entryPoint([this] { successivo(); }); });
    connect(m_BitBtn_Copia, &QPushButton::clicked, this,
            [this] { base::ui::entryPoint([this] { copiaAppunti(); }); });
    connect(m_BitBtn_Incolla, &QPushButton::clicked, this,
            [this] { base::ui::entryPoint([this] { incollaAppunti(); }); });
    connect(m_BitBtn_CodAut, &QPushButton::clicked, this,
            [this] { base::ui::entryPoint([this] { nuovoCodice(false); }); });
    connect(m_BitBtn_CodFis, &QPushButton::clicked, this,
            [this] { base::ui::entryPoint([this] { codiceCalcolato(); }); });
    // These three only record the choice; the boxes that change what is offered also call
    // aggiornaComandi.
    connect(m_CheckBox3, &QCheckBox::toggled, this,
            [](bool on) { statoInser().opzioni.cancellaTutti = on; });
    connect(m_CheckBox_InsN, &QCheckBox::toggled, this, [this](bool on) {
        statoInser().opzioni.inserisciN = on;
        aggiornaComandi();
    });
    connect(m_SpinEdit_InsN, &QSpinBox::valueChanged, this, [this](int n) {
        statoInser().opzioni.numeroInserimenti = n;
        aggiornaComandi();
    });
    connect(m_Label_RipCod, &QCheckBox::toggled, this,
            [](bool on) { statoInser().opzioni.aggiungiCodice = on; });
    connect(m_CheckBox_Cod, &QCheckBox::toggled, this,
            [](bool on) { statoInser().opzioni.suffissoCodice = on; });
    connect(m_CheckBox_Bar, &QCheckBox::toggled, this,
            [](bool on) { statoInser().opzioni.suffissoBarre = on; });
    // The consecutive inserts are offered only while no other insert option is ticked.
    connect(m_CheckBox2, &QCheckBox::toggled, this, [this] { aggiornaComandi(); });
    connect(m_CheckBox4, &QCheckBox::toggled, this, [this] { aggiornaComandi(); });
}

// Texts come from TestiComandiEditor and the ticks from the stored options. A setChecked or
// setValue that changes a box fires its handler, which writes the same value back and may call
// aggiornaComandi early.
void TFormInser::impostaTestiComandi()
{
    const OpzioniInser& o = statoInser().opzioni;
    const TestiComandiInser t = TestiComandiEditor();
    m_CheckBox_InsN->setText(t.inserisciN);
    m_CheckBox_InsN->setToolTip(t.suggerimentoInserisciN);
    m_SpinEdit_InsN->setToolTip(t.suggerimentoInserisciN);
    m_Label_RipCod->setText(t.ripetiCodice);
    m_Label_RipCod->setToolTip(t.suggerimentoRipetiCodice);
    m_CheckBox_Cod->setToolTip(t.suggerimentoSuffissoCodice);
    m_CheckBox_Bar->setToolTip(t.suggerimentoSuffissoBarre);
    m_CheckBox_InsN->setChecked(o.inserisciN);
    m_SpinEdit_InsN->setValue(o.numeroInserimenti);
    m_Label_RipCod->setChecked(o.aggiungiCodice);
    m_CheckBox_Cod->setChecked(o.suffissoCodice);
    m_CheckBox_Bar->setChecked(o.suffissoBarre);
    m_CheckBox3->setChecked(o.cancellaTutti);
    // Copy needs only an archive; Paste is enabled separately from the clipboard's availability.
    m_BitBtn_Copia->setEnabled(statoInser().ArchivioInser != nullptr);
    // Only an element already in the archive has data to write or mail.
    const StatoInser& s = statoInser();
    const bool elemento = !s.InserOk && s.ElementoInser != nullptr;
    m_BitBtn_Lettere->setVisible(elemento);
    m_BitBtn_Email->setVisible(elemento);
    // markNotAvailable runs after the visibility is set, so a visible button without its service
    // carries the reason why.
    if (!serviziArchivio().ApriLettereElemento)
        base::ui::markNotAvailable(m_BitBtn_Lettere, u"Le lettere non sono disponibili"_s);
    if (!serviziArchivio().ApriEmailElemento)
        base::ui::markNotAvailable(m_BitBtn_Email, u"La posta elettronica non è disponibile"_s);
    m_BitBtn_CodAut->setVisible(t.codiceAutomatico);
    if (!t.suggerimentoCodiceAutomatico.isEmpty())
        m_BitBtn_CodAut->setToolTip(t.suggerimentoCodiceAutomatico);
    m_BitBtn_CodFis->setText(t.codiceCalcolato);
    if (t.codiceCalcolatoDisponibile) {
        m_BitBtn_CodFis->setToolTip(t.suggerimentoCodiceCalcolato);
        m_BitBtn_CodFis->setEnabled(true);
    } else {
        base::ui::markNotAvailable(m_BitBtn_CodFis, t.suggerimentoCodiceCalcolato);
    }
    m_BitBtn_CodFis->setVisible(t.codiceCalcolatoVisibile);
    // Runs last so visibility reflects every box set above.
    aggiornaComandi();
}

void TFormInser::nuovoCodice(bool codiceBarre)
{
    if (NuovoCodiceInser(codiceBarre))
        aggiornaGriglie();
}

void TFormInser::codiceCalcolato()
{
    const RecArchivio* arc = statoInser().ArchivioInser;
    // In an article archive the calculated code is a new internal barcode. Elsewhere the fiscal
    // code dialog opens, and the grids refresh only when it returns true.
    if (arc && arc->DAT.TipoArchArticoliOk) {
        nuovoCodice(true);
        return;
    }
    if (ApriCodiceFiscaleInser(this))
        aggiornaGriglie();
}

void TFormInser::aggiornaComandi()
{
    const StatoInser& s = statoInser();
    const RecArchivio* arc = s.ArchivioInser;
    const OpzioniInser& o = s.opzioni;
    const bool codici = arc && (arc->DAT.InserCodAutoOk || arc->DAT.InsCodBarAutoOk);
    // The boxes, not the options: their own handlers may not have run yet.
    const bool insN = s.InserOk && !m_CheckBox4->isChecked() && !m_CheckBox2->isChecked() && codici;
    m_CheckBox_InsN->setVisible(insN);
    m_SpinEdit_InsN->setVisible(insN);
    // The repeat options appear only for more than one insert. For example, ticked with 3 shows
    // them, while ticked with 1 hides them.
    const bool ripeti = insN && o.inserisciN && o.numeroInserimenti > 1;
    m_Label_RipCod->setVisible(ripeti);
    // arc cannot be null here, since ripeti requires codici, which requires arc.
    m_CheckBox_Cod->setVisible(ripeti && arc->DAT.InserCodAutoOk);
    m_CheckBox_Bar->setVisible(ripeti && arc->DAT.InsCodBarAutoOk);

    const int restanti = SelezionatiRestanti();
    // With 3 selected elements still to go, the box shows "Cancella tutti (3)"; with 1 it stays
    // hidden.
    m_CheckBox3->setVisible(s.CancellaOk && restanti > 1);
    m_CheckBox3->setText(u"Cancella tutti ("_s + QString::number(restanti) + u')');
    // Successivo is offered only outside an insert, and only while another selected element
    // exists.
    m_BitBtn_Succ->setVisible(!s.InserOk && ProssimoSelezionato() != nullptr);
    // Only worth offering while another selected element is still to come.
    m_PageControl2->offriFotoPerTutti(s.ModificaOk && arc && arc->DAT.GestFotoOk && restanti > 1);
    m_BitBtn_Incolla->setEnabled(IncollaAppuntiDisponibile());
    m_MainMenu1->aggiorna();
}

void TFormInser::aggiornaBarra()
{
    const BarraInser b = BarraPercentualeInser();
    m_Panel_Bar->setVisible(b.visibile);
    m_Label_Bar->setText(b.testo);
    m_Panel_BarPerc->setValue(b.percento);
    m_Panel_BarPerc->setVisible(b.percento > 0);
    // Whether the percentage text is drawn depends on both the value and the bar's current width.
    m_Panel_BarPerc->setTextVisible(TestoNellaBarraInser(b.percento, m_Panel_BarPerc->width()));
}

void TFormInser::copiaAppunti()
{
    // On failure the message is shown; the commands refresh either way so Paste can follow the
    // clipboard.
    const platform::Result r = CopiaAppuntiInser();
    if (!r)
        base::ErroreTr(r.message);
    aggiornaComandi();
}

void TFormInser::incollaAppunti()
{
    // Availability is checked again, since the button state may be older than the clipboard.
    if (!IncollaAppuntiDisponibile())
        return;
    const platform::Result r = IncollaAppuntiInser();
    if (!r) {
        base::ErroreTr(r.message);
        return;
    }
    aggiornaGriglie();
}

bool TFormInser::passaAlSuccessivo()
{
    ELEM* prossimo = ProssimoSelezionato();
    // With no next element, or its lock busy, nothing changes and the current element stays shown.
    if (!prossimo || !BloccaElementoInser(prossimo))
        return false;
    // Read before the next element is shown, so the choice made on this one can be carried over
    // once the texts are reset.
    const bool fotoAuto = m_PageControl2->fotoPerTutti();
    if (!MostraElementoInser(prossimo)) {
        // An unread record is never shown for editing: the window closes.
        accept();
        return true;
    }
    impostaTesti();
    if (fotoAuto)
        m_PageControl2->riprendiFotoPerTutti();
    aggiornaGriglie();
    // The cursor returns to row 0, column 2 of the main grid.
    m_StringGridk2->setCurrentCell(0, 2);
    return true;
}

void TFormInser::successivo()
{
    // Moving on waits for the unsaved changes to be saved or given up; the result of the move is
    // ignored.
    if (!lasciaModifiche())
        return;
    (void)passaAlSuccessivo();
}

void TFormInser::cancella()
{
    // A stale tick counts only while the box is visible, so a hidden box deletes just the current
    // element.
    const bool tutti = statoInser().opzioni.cancellaTutti && !m_CheckBox3->isHidden();
    if (!base::Domanda(DomandaCancellazioneInser(tutti)))
        return;
    for (;;) {
        // The next element is taken before the current one is deleted, then locked and shown as
        // the new current element.
        ELEM* prossimo = ProssimoSelezionato();
        // A failed delete stops the loop, and the element still shown is refreshed below.
        if (!CancellaElementoInser())
            break;
        // After a successful delete with no next element to lock and show, the window closes as
        // accepted.
        if (!prossimo || !BloccaElementoInser(prossimo) || !MostraElementoInser(prossimo)) {
            accept();
            return;
        }
        // A single delete stops here, with the next element already shown; "all" keeps deleting
        // until a delete fails or the selection runs out.
        if (!tutti)
            break;
    }
    impostaTesti();
    aggiornaGriglie();
    m_StringGridk2->setCurrentCell(0, 2);
}

bool TFormInser::salvaInserimento()
{
    const OpzioniInser& o = statoInser().opzioni;
    // The consecutive path needs the box visible, ticked and a count above 1; otherwise one plain
    // SalvaDati(true, false).
    if (!(!m_CheckBox_InsN->isHidden() && o.inserisciN && o.numeroInserimenti > 1))
        return SalvaDati(true, false);
    // Code repetition applies only while its box is visible.
    const bool ripeti = !m_Label_RipCod->isHidden() && o.aggiungiCodice;
    // Counts as saved when at least one element was inserted.
    return InserisciConsecutiviInser(o.numeroInserimenti, ripeti, o.suffissoCodice,
                                     o.suffissoBarre) > 0;
}

}  // namespace archive::ui
