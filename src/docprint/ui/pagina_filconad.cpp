/*
 * Builds and drives the settings page for exporting a document in FILCONAD or Euritmo format.
 * costruisci lays out the controls, collega wires them, and CaricaPagina fills them from the
 * stored settings kept in m_parametri. The file name that is shown, viewed, mailed or removed
 * comes from m_doc and m_parametri, not from unsaved control values. m_doc is re-read through the
 * dialog callback when the page shows and before each file command. AggiornaPaginaFilconad
 * recomputes visibility and wording after each change and emits testiComandi, while
 * AbilitaParametriFilconad switches between the read-only view and the edit mode set by
 * m_CheckBox1.
 */
#include "docprint/ui/pagina_filconad.h"

#include "base/cartelle.h"
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "docstore/edi_corrente.h"
#include "docstore/edi_esportazione.h"
#include "docstore/filconad.h"
#include "docstore/ui/form_exp_edi.h"
#include "docstore/ui/form_leg_pfc.h"
#include "report/scelta_file.h"
#include "shell/ui/form_agg.h"
#include "shell/ui/form_vis_log.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace docprint::ui {

namespace {

// Names a widget and returns the same pointer, so creating, parenting and naming fit in one
// expression.
template <class T>
T* nominato(T* w, const char* nome)
{
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

// Wraps s in double quotes, so Filconad becomes "Filconad"; used for file words and file names
// inside texts.
QString virgolette(const QString& s)
{
    return u'"' + s + u'"';
}

}  // namespace

// With riempi false only m_parametri is loaded, so fileFilconad and parametriFilconad already
// reflect the stored settings while the controls stay empty until RiempiSeServe.
PaginaFilconad::PaginaFilconad(const DocumentoFilconad& documento, QWidget* parent, bool riempi)
    : QWidget(parent), m_doc(documento)
{
    setObjectName(u"TabSheet5"_s);
    setWindowTitle(u"Filconad/EDI"_s);
    // The default services open the program's own windows; a caller can replace any of them
    // through servizi() before it is used.
    m_servizi.scegliCartella = [](const QString& cartella, const QString& titolo) {
        return report::ScegliCartella(cartella, titolo);
    };
    m_servizi.apriCartella = [](const QString& cartella) { report::EsploraCartella(cartella); };
    m_servizi.visualizzaFile = [](const QString& titolo, const QString& file) {
        (void)shell::ui::VisualizzaFileTesto(titolo, file, false, true, false, true, false);
    };
    m_servizi.datiEuritmo = [] { (void)docstore::ui::MostraMittenteEDI(); };
    m_servizi.listaTracciati = [](int tipo, int serie) {
        docstore::ui::ApriListaTracciatiFilconad(tipo, serie);
    };
    m_servizi.storico = [] {
        // Pending module logs are written first so that the log opened next includes them.
        base::ScriviLogModuliPendenti();
        shell::ui::VisualizzaLog(u"Storico Esportazione Dati"_s, base::PercorsoLogModulo(10),
                                 QString(), QString(), false);
    };
    // costruisci must run before collega, which connects to the widgets costruisci creates.
    costruisci();
    collega();
    if (riempi)
        CaricaPagina();
    else
        m_parametri = CaricaParametriFilconad();
}

void PaginaFilconad::RiempiSeServe()
{
    // m_riempita is set by CaricaPagina, so repeated calls fill the controls only once; a direct
    // call to CaricaPagina refills them anyway.
    if (!m_riempita)
        CaricaPagina();
}

void PaginaFilconad::costruisci()
{
    m_CheckBox1 = nominato(new QCheckBox(u"Modifica parametri"_s, this), "CheckBox1");
    m_GroupBox1 = nominato(new QGroupBox(this), "GroupBox1");
    m_CheckBox_PiuCod = nominato(
        new QCheckBox(u"Più codici fornitore (dai dati aggiuntivi del documento)"_s, m_GroupBox1),
        "CheckBox_PiuCod");
    m_Label9 = nominato(new QLabel(u"Codice Fornitore dato dalla GDO"_s, m_GroupBox1), "Label9");
    m_Edit2 = nominato(new QLineEdit(m_GroupBox1), "Edit2");
    m_Label11 = nominato(new QLabel(u"Tipo tracciato record"_s, m_GroupBox1), "Label11");
    m_ComboBox2 = nominato(new QComboBox(m_GroupBox1), "ComboBox2");
    m_Label15 = nominato(new QLabel(m_GroupBox1), "Label15");
    m_Label10 = nominato(new QLabel(m_GroupBox1), "Label10");
    m_Edit3 = nominato(new QLineEdit(m_GroupBox1), "Edit3");
    m_BitBtn_DirServer = nominato(new QPushButton(u"..."_s, m_GroupBox1), "BitBtn_DirServer");
    m_JvXPButton9 = nominato(new QPushButton(u"Cartella di scambio"_s, m_GroupBox1), "JvXPButton9");
    m_CheckBox2 = nominato(new QCheckBox(m_GroupBox1), "CheckBox2");
    m_CheckBox4 = nominato(new QCheckBox(m_GroupBox1), "CheckBox4");
    m_CheckBox_QtaVal =
        nominato(new QCheckBox(u"Solo righe con quantità diversa da zero"_s, m_GroupBox1),
                 "CheckBox_QtaVal");
    m_Label13 =
        nominato(new QLabel(u"Visualizza i tasti anche nella stampa:"_s, m_GroupBox1), "Label13");
    m_CheckBox8o = nominato(new QCheckBox(u"Ordini"_s, m_GroupBox1), "CheckBox8o");
    m_CheckBox8d = nominato(new QCheckBox(u"DdT"_s, m_GroupBox1), "CheckBox8d");
    m_BitBtn7 = nominato(new QPushButton(u"Salva parametri"_s, m_GroupBox1), "BitBtn7");

    // The grid has three columns and r advances after each full row: row 0 is the several-codes
    // box, row 1 the supplier code, row 2 the layout type, row 4 the folder caption, row 5 the
    // folder box with its two buttons, and row 9 the print-window ticks with the save button.
    auto* g = new QGridLayout(m_GroupBox1);
    int r = 0;
    g->addWidget(m_CheckBox_PiuCod, r++, 0, 1, 3);
    g->addWidget(m_Label9, r, 0);
    g->addWidget(m_Edit2, r++, 1, 1, 2);
    g->addWidget(m_Label11, r, 0);
    g->addWidget(m_ComboBox2, r++, 1, 1, 2);
    g->addWidget(m_Label15, r++, 0, 1, 3);
    g->addWidget(m_Label10, r++, 0, 1, 3);
    g->addWidget(m_Edit3, r, 0);
    g->addWidget(m_BitBtn_DirServer, r, 1);
    g->addWidget(m_JvXPButton9, r++, 2);
    g->addWidget(m_CheckBox2, r++, 0, 1, 3);
    g->addWidget(m_CheckBox4, r++, 0, 1, 3);
    g->addWidget(m_CheckBox_QtaVal, r++, 0, 1, 3);
    auto* tasti = new QHBoxLayout;
    tasti->addWidget(m_Label13);
    tasti->addWidget(m_CheckBox8o);
    tasti->addWidget(m_CheckBox8d);
    tasti->addStretch();
    tasti->addWidget(m_BitBtn7);
    g->addLayout(tasti, r++, 0, 1, 3);

    m_Label12 = nominato(new QLabel(this), "Label12");
    m_BitBtn9 = nominato(new QPushButton(this), "BitBtn9");
    m_BitBtn10 = nominato(new QPushButton(this), "BitBtn10");
    m_Button_EmailFil1 = nominato(new QPushButton(this), "Button_EmailFil1");
    m_Button_Fil3 = nominato(new QPushButton(this), "Button_Fil3");
    m_BitBtn11 = nominato(new QPushButton(u"Apri Cartella"_s, this), "BitBtn11");
    m_BitBtn12 = nominato(new QPushButton(u"Tracciati personalizzati"_s, this), "BitBtn12");
    m_BitBtn1 = nominato(new QPushButton(u"Dati Euritmo (EDI)"_s, this), "BitBtn1");
    m_BitBtn4 = nominato(new QPushButton(u"Tracciati personalizzati"_s, this), "BitBtn4");
    m_BitBtn6 = nominato(new QPushButton(u"Storico"_s, this), "BitBtn6");

    // The file row, with its name, view, clear and email controls, shows only when the file
    // exists; the command row's buttons are shown or hidden by edit mode.
    auto* file = new QHBoxLayout;
    file->addWidget(m_Label12, 1);
    file->addWidget(m_BitBtn9);
    file->addWidget(m_BitBtn10);
    file->addWidget(m_Button_EmailFil1);
    auto* comandi = new QHBoxLayout;
    for (QPushButton* b : {m_Button_Fil3, m_BitBtn11, m_BitBtn12, m_BitBtn1, m_BitBtn4, m_BitBtn6})
        comandi->addWidget(b);
    comandi->addStretch();
    auto* l = new QVBoxLayout(this);
    l->addWidget(m_CheckBox1);
    l->addWidget(m_GroupBox1);
    l->addLayout(file);
    l->addLayout(comandi);
    l->addStretch();
}

void PaginaFilconad::collega()
{
    // Edit mode and the several-codes box change both which controls show and their wording, so
    // both refreshes run; the unique-file box changes only wording.
    auto rinfresca = [this] {
        AbilitaParametriFilconad();
        AggiornaPaginaFilconad();
    };
    connect(m_CheckBox1, &QCheckBox::clicked, this, rinfresca);
    connect(m_CheckBox_PiuCod, &QCheckBox::clicked, this, rinfresca);
    connect(m_CheckBox2, &QCheckBox::clicked, this, &PaginaFilconad::AggiornaPaginaFilconad);
    // m_aggiorna is false while CaricaPagina fills the controls, so a selection change during
    // filling does not refresh a half-filled page.
    connect(m_ComboBox2, &QComboBox::currentIndexChanged, this, [this] {
        if (m_aggiorna)
            AggiornaPaginaFilconad();
    });
    connect(m_BitBtn7, &QPushButton::clicked, this, &PaginaFilconad::SalvaParametriFilconad);
    connect(m_BitBtn9, &QPushButton::clicked, this, &PaginaFilconad::VisualizzaFileFilconad);
    connect(m_BitBtn10, &QPushButton::clicked, this, &PaginaFilconad::AzzeraFileFilconad);
    connect(m_Button_Fil3, &QPushButton::clicked, this, &PaginaFilconad::Button_Fil1Click);
    connect(m_Button_EmailFil1, &QPushButton::clicked, this, [this] {
        // The dialog's current document is read first, so the mailed file belongs to the document
        // chosen there.
        documentoDelDialogo();
        emit richiestaEmail(fileFilconad());
    });
    connect(m_BitBtn11, &QPushButton::clicked, this, [this] {
        const QString c = m_Edit3->text().trimmed();
        // An empty folder box falls back to the shared exchange folder.
        m_servizi.apriCartella(c.isEmpty() ? base::cartelle().CartellaScambio : c);
    });
    connect(m_BitBtn_DirServer, &QPushButton::clicked, this, [this] {
        const QString c = m_servizi.scegliCartella(m_Edit3->text(), m_Label10->text());
        // An empty result, as after cancelling, leaves the box unchanged.
        if (!c.isEmpty())
            m_Edit3->setText(c);
    });
    connect(m_JvXPButton9, &QPushButton::clicked, this,
            [this] { m_Edit3->setText(base::cartelle().CartellaScambio); });
    connect(m_BitBtn1, &QPushButton::clicked, this, [this] { m_servizi.datiEuritmo(); });
    auto lista = [this] {
        // The list may add, rename or remove layouts, so the combo is reloaded and the texts
        // refreshed once the call returns.
        m_servizi.listaTracciati(m_doc.tipo, m_doc.serie);
        caricaTipi();
        AggiornaPaginaFilconad();
    };
    connect(m_BitBtn4, &QPushButton::clicked, this, lista);
    connect(m_BitBtn12, &QPushButton::clicked, this, lista);
    connect(m_BitBtn6, &QPushButton::clicked, this, [this] { m_servizi.storico(); });
}

void PaginaFilconad::impostaDocumento(const DocumentoFilconad& documento)
{
    m_doc = documento;
    // The file name depends on the document, so the file row and texts are recomputed.
    AggiornaPaginaFilconad();
}

void PaginaFilconad::caricaTipi()
{
    // Blocks currentIndexChanged while the items are replaced, so clear and addItems trigger no
    // refresh.
    const QSignalBlocker blocco(m_ComboBox2);
    QStringList tipi;
    docstore::CaricaTipiTracciatoFilconad(tipi);
    m_ComboBox2->clear();
    m_ComboBox2->addItems(tipi);
    // A negative index leaves the combo with no selection and reports the stored layout type as
    // wrong.
    const int indice = IndiceTipoTracciato(m_parametri.TipoTracciatoFilconad, int(tipi.size()));
    m_ComboBox2->setCurrentIndex(indice);
    if (indice < 0)
        base::MostraErrore(MessaggioTipoTracciatoErrato(m_parametri.TipoTracciatoFilconad));
}

void PaginaFilconad::CaricaPagina()
{
    // Marked filled first, so a later RiempiSeServe does nothing.
    m_riempita = true;
    m_aggiorna = false;
    // The settings are re-read from storage, which discards unsaved edits in the controls.
    m_parametri = CaricaParametriFilconad();
    const ParametriPaginaFilconad& p = m_parametri;
    m_Edit2->setText(p.CodiceFornitoreGdo);
    m_Edit3->setText(p.CartellaEdiFilconad);
    m_Edit3->setPlaceholderText(base::CartellaFileEdi());
    m_Edit3->setToolTip(base::CartellaFileEdi());
    m_CheckBox2->setChecked(p.FilconadUnico);
    m_CheckBox4->setChecked(p.FilconadEstensioneTxt);
    m_CheckBox_QtaVal->setChecked(p.FilconadSaltaQtaZero);
    m_CheckBox8d->setChecked(p.FilconadSuDdtOk);
    m_CheckBox8o->setChecked(p.FilconadSuOrdiniOk);
    m_CheckBox_PiuCod->setChecked(p.PiuCodiciFornitore);
    // Types load after the check boxes while m_aggiorna is still false; refreshes are allowed only
    // after that and then run once in full.
    caricaTipi();
    m_aggiorna = true;
    AbilitaParametriFilconad();
    AggiornaPaginaFilconad();
}

int PaginaFilconad::tipoScelto() const
{
    // Takes the first space-separated word of the combo text as the type: text starting with "9 "
    // gives 9, and empty or non-numeric text gives 0 because toInt returns 0 on failure.
    return m_ComboBox2->currentText().trimmed().section(u' ', 0, 0).toInt();
}

docstore::ParametriEdi PaginaFilconad::parametriEdi() const
{
    // Built from the stored settings, not the controls, so unsaved edits do not change the file
    // name; the folder, PDF prefix and suffix come from program-wide state.
    docstore::ParametriEdi p;
    p.FilconadUnico = m_parametri.FilconadUnico;
    p.FilconadEstensioneTxt = m_parametri.FilconadEstensioneTxt;
    p.PiuCodiciFornitore = m_parametri.PiuCodiciFornitore;
    p.TipoTracciatoFilconad = m_parametri.TipoTracciatoFilconad;
    p.CodiceFornitoreGdo = m_parametri.CodiceFornitoreGdo;
    p.CartellaFileEdi = base::CartellaFileEdi();
    p.PrefissoPdf = base::impostazioni().PrefissoPdf;
    p.suffissoFile = docstore::statoEdi().suffissoFile;
    return p;
}

QString PaginaFilconad::nomeBase() const
{
    return NomeBaseFilconad(m_doc.anno, m_doc.tipo, m_doc.testoNumero, m_doc.posizione,
                            m_doc.serie);
}

QString PaginaFilconad::fileFilconad() const
{
    return docstore::NomeFileFilconad(nomeBase(), parametriEdi());
}

docstore::ParametriFilconad PaginaFilconad::parametriFilconad() const
{
    // Holds only the fields the FILCONAD writer takes; the folder and extension flag are left out.
    docstore::ParametriFilconad p;
    p.CodiceFornitoreGdo = m_parametri.CodiceFornitoreGdo;
    p.TipoTracciatoFilconad = m_parametri.TipoTracciatoFilconad;
    p.FilconadUnico = m_parametri.FilconadUnico;
    p.FilconadSaltaQtaZero = m_parametri.FilconadSaltaQtaZero;
    p.PiuCodiciFornitore = m_parametri.PiuCodiciFornitore;
    return p;
}

void PaginaFilconad::AggiornaPaginaFilconad()
{
    // In edit mode the file row stays hidden even when the file exists.
    const bool modifica = m_CheckBox1->isChecked();
    const QString file = fileFilconad();
    const bool esiste = !modifica && QFileInfo::exists(file);
    for (QWidget* w :
         {static_cast<QWidget*>(m_BitBtn9), static_cast<QWidget*>(m_Label12),
          static_cast<QWidget*>(m_BitBtn10), static_cast<QWidget*>(m_Button_EmailFil1)})
        w->setVisible(esiste);
    // The label is set even while hidden, so it is current whenever the row shows.
    m_Label12->setText(virgolette(file) + u"   Creato"_s);
    // Open folder and the first custom-layouts button show outside edit mode; Euritmo data, the
    // second custom-layouts button and history show only in edit mode.
    m_BitBtn11->setVisible(!modifica);
    m_BitBtn12->setVisible(!modifica);
    m_BitBtn1->setVisible(modifica);
    m_BitBtn4->setVisible(modifica);
    m_BitBtn6->setVisible(modifica);

    // f names the format in descriptions and w names the file on buttons. Several codes give f
    // Filconad/Euritmo with w still Filconad; a single code with type 9 and a selected item gives
    // Euritmo for both; any other case keeps Filconad for both.
    QString f = u"Filconad"_s;
    QString w = u"Filconad"_s;
    if (m_CheckBox_PiuCod->isChecked()) {
        f = u"Filconad/Euritmo"_s;
    } else if (tipoScelto() == 9 && m_ComboBox2->currentIndex() >= 0) {
        f = u"Euritmo"_s;
        w = u"Euritmo"_s;
    }
    const QString qw = virgolette(w);
    setWindowTitle(u"Filconad/EDI"_s);
    const QString suggerimento = u"Spuntare se si vogliono modificare i dati relativi al "_s + f;
    setToolTip(suggerimento);
    m_CheckBox1->setToolTip(suggerimento);
    m_Label10->setText(u"Cartella dove memorizzare il file "_s + f);
    m_GroupBox1->setTitle(
        u" Parametri relativi all’esportazione delle Fatture secondo il tracciato "_s + f + u' ');
    m_CheckBox2->setText(u"File "_s + qw + u" unico per più Fatture"_s);
    m_CheckBox2->setToolTip(u"Indica se il file "_s + qw +
                            u" deve essere unico o differenziato per ogni fattura"_s);
    m_CheckBox4->setText(u"Estensione "_s + f + u" in txt"_s);
    m_CheckBox4->setToolTip(u"Indica se creare il file "_s + qw +
                            u" con estensione testo (.txt)"_s);
    const QString tasti = u"Indica se visualizzare i tasti per l’esportazione in formato "_s + qw;
    m_CheckBox8o->setToolTip(tasti + u" anche nella finestra di Stampa dgli Ordini"_s);
    m_CheckBox8d->setToolTip(tasti + u" anche nella finestra di Stampa dei DdT"_s);
    m_BitBtn_DirServer->setToolTip(
        u"Consente di selezionare la cartella dove memorizzare il file "_s + qw);
    m_BitBtn7->setToolTip(u"Consente di salvare i parametri relativi al file "_s + f);
    m_Button_EmailFil1->setText(u"Email "_s + w);
    m_Button_EmailFil1->setToolTip(u"Consente di inviare una email con allegato il file "_s + w);
    m_BitBtn9->setText(u"Visualizza "_s + w);
    m_BitBtn9->setToolTip(u"Visualizza il contenuto del file "_s + w);
    m_BitBtn11->setToolTip(u"Apre la cartella dove viene memorizzato il file "_s + w);
    m_Button_Fil3->setText(u"Crea "_s + w);
    // Follows the unique-file box: when ticked, the buttons read as emptying and appending to a
    // shared file; otherwise they read as deleting and creating the document's own file.
    if (m_CheckBox2->isChecked()) {
        m_BitBtn10->setText(u"Azzera "_s + w);
        m_BitBtn10->setToolTip(u"Azzera il file "_s + w);
        m_Button_Fil3->setToolTip(u"Aggiunge al file "_s + w +
                                  u" presente nell’apposita cartella il documento attivo"_s);
    } else {
        m_BitBtn10->setText(u"Cancella "_s + w);
        m_BitBtn10->setToolTip(u"Cancella il singolo file "_s + w);
        m_Button_Fil3->setToolTip(u"Consente di creare il "_s + w +
                                  u" del documento attivo nell’apposita cartella"_s);
    }
    m_Label15->setText(u"Tipo tracciato record: "_s + m_ComboBox2->currentText());
    // Emitted on every refresh so that the dialog's own FILCONAD commands carry the same word and
    // hints.
    emit testiComandi(w, m_Button_Fil3->toolTip(), m_Button_EmailFil1->toolTip());
}

void PaginaFilconad::AbilitaParametriFilconad()
{
    const bool modifica = m_CheckBox1->isChecked();
    const bool unCodice = !m_CheckBox_PiuCod->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_BitBtn7, m_JvXPButton9, m_BitBtn_DirServer, m_CheckBox2, m_CheckBox_PiuCod,
             m_CheckBox4, m_CheckBox_QtaVal, m_Label13, m_CheckBox8d, m_CheckBox8o})
        w->setVisible(modifica);
    // Outside edit mode the group box is disabled, so the fields still visible in it are
    // read-only.
    m_GroupBox1->setEnabled(modifica);
    // The supplier code and layout type matter only with a single code, and even then show only in
    // edit mode.
    for (QWidget* w : std::initializer_list<QWidget*>{m_Label9, m_Edit2, m_Label11, m_ComboBox2})
        w->setVisible(modifica && unCodice);
    // Label15 shows the type read-only where the editable row is hidden. With one code outside
    // edit mode it shows; in edit mode or with several codes it does not, because Label9 was just
    // hidden or shown by the rule above.
    m_Label15->setVisible(m_Label9->isHidden() && unCodice);
    m_Label15->setText(u"Tipo tracciato record: "_s + m_ComboBox2->currentText());
}

void PaginaFilconad::SalvaParametriFilconad()
{
    ParametriPaginaFilconad p;
    // Reads the controls, not m_parametri; the code and folder are trimmed before storing.
    p.CodiceFornitoreGdo = m_Edit2->text().trimmed();
    p.CartellaEdiFilconad = m_Edit3->text().trimmed();
    p.TipoTracciatoFilconad = tipoScelto();
    p.FilconadUnico = m_CheckBox2->isChecked();
    p.FilconadEstensioneTxt = m_CheckBox4->isChecked();
    p.FilconadSaltaQtaZero = m_CheckBox_QtaVal->isChecked();
    p.FilconadSuDdtOk = m_CheckBox8d->isChecked();
    p.FilconadSuOrdiniOk = m_CheckBox8o->isChecked();
    p.PiuCodiciFornitore = m_CheckBox_PiuCod->isChecked();
    const platform::Result r = docprint::SalvaParametriFilconad(p);
    if (!r) {
        // On failure the message and its location are shown, and m_parametri and edit mode stay as
        // they were.
        base::MostraErrore(r.message + u"\r\n"_s + r.location);
        return;
    }
    // The stored settings, and with them the file name, change only after a successful save.
    m_parametri = p;
    m_Edit3->setPlaceholderText(base::CartellaFileEdi());
    m_Edit3->setToolTip(base::CartellaFileEdi());
    // Refreshed before the message, so the page already shows the new names when it appears.
    AggiornaPaginaFilconad();
    base::MostraMessaggio(MessaggioParametriFilconadSalvati());
    // setChecked emits no clicked signal, so the refresh that a click on the box would trigger is
    // called explicitly below.
    m_CheckBox1->setChecked(false);
    AbilitaParametriFilconad();
    AggiornaPaginaFilconad();
}

void PaginaFilconad::documentoDelDialogo()
{
    // Without a callback, m_doc stays as the constructor or impostaDocumento set it.
    if (m_documentoDialogo)
        m_doc = m_documentoDialogo();
}

void PaginaFilconad::AzzeraFileFilconad()
{
    documentoDelDialogo();
    const QString file = fileFilconad();
    // The confirmation wording follows the stored unique-file setting; in both cases the file
    // itself is removed.
    const QString azione = m_parametri.FilconadUnico ? u"azzeramento"_s : u"cancellazione"_s;
    if (!base::Domanda(u"Confermi "_s + azione + u" file "_s +
                       virgolette(QFileInfo(file).fileName())))
        return;
    // A missing file is not an error; only a failed removal of an existing file is reported. The
    // refresh then hides the file row.
    if (QFile::exists(file) && !QFile::remove(file))
        base::MostraErrore(u"Impossibile cancellare il file "_s + file);
    AggiornaPaginaFilconad();
}

void PaginaFilconad::VisualizzaFileFilconad()
{
    documentoDelDialogo();
    const QString file = fileFilconad();
    // The viewer title is the bare file name; the file is derived again from the current document
    // first.
    m_servizi.visualizzaFile(QFileInfo(file).fileName(), file);
}

void PaginaFilconad::Button_Fil1Click()
{
    documentoDelDialogo();
    // With a single supplier code, a blank code refuses the command: the page is brought forward
    // and opened in edit mode with a warning, and no request is sent. With several codes no code
    // is required here.
    if (!m_parametri.PiuCodiciFornitore && m_parametri.CodiceFornitoreGdo.trimmed().isEmpty()) {
        emit attivaPagina();
        m_CheckBox1->setChecked(true);
        AbilitaParametriFilconad();
        AggiornaPaginaFilconad();
        base::MostraAvviso(
            u"Inserire prima il Codice Fornitore dato dalla GDO e salvare i parametri"_s);
        return;
    }
    // Only the file name is passed; the dialog runs the preview that writes the file.
    emit richiestaFilconad(fileFilconad());
}

void PaginaFilconad::filconadEseguito()
{
    // The create button is hidden, and the refresh shows the file row if the preview wrote the
    // file.
    m_Button_Fil3->hide();
    AggiornaPaginaFilconad();
}

void PaginaFilconad::impostaFil3Visibile(bool visibile)
{
    m_Button_Fil3->setVisible(visibile);
}

void PaginaFilconad::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Each time the page shows, the dialog's document is re-read and visibility and wording are
    // recomputed, because either may have changed while the page was hidden.
    documentoDelDialogo();
    AbilitaParametriFilconad();
    AggiornaPaginaFilconad();
}

}  // namespace docprint::ui
