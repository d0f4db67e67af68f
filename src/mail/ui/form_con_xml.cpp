/*
 * Edits the archiving record of one electronic document in five phases: issue, signature,
 * transmission, received notifications, and time validation. Alongside them it shows the year
 * folder in which the files are kept. Each phase is a check box plus a group; ticking it shows the
 * group, and aggiornaFasi sizes the panels. Boxes are reached by object name through m_campi,
 * buttons by findChild, and every click runs inside entryPoint. AggiornaDatiDocumentoFE must run
 * after construction to load the record, set captions and visibility, and take the snapshot that
 * closeEvent compares with record() to ask about unsaved changes. The notification grid and the
 * phase 4 boxes share one row through m_riga (1-based): mostraRiga copies the row into the boxes
 * and scriviRiga writes the date and annotation back.
 */
#include "mail/ui/form_con_xml.h"

#include "base/cartelle.h"
#include "base/date.h"
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/traduzione.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ui/griglia_modificabile.h"
#include "base/ultima.h"
#include "mail/fattura_elettronica.h"
#include "mail/ui/form_vs_xml3.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "report/anteprima.h"
#include "report/scelta_file.h"
#include "report/ui/form_anteprima_st.h"
#include "report/ui/griglia_widget.h"
#include "shell/avvio_programma.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace mail::ui {

namespace {

QString traduci(const QString& testo)
{
    return base::TraduciFrase(testo);
}

const QString Titolo = u"Dati relativi all’emissione e archiviazione del documento"_s;

/// The date boxes; each may stay empty.
const QStringList CampiData = {u"Ed_Fs1_Data"_s, u"Ed_Fs2_Data"_s, u"Ed_Fs3_DataTra"_s,
                               u"Ed_Fs4_DataNot"_s, u"Ed_Fs5_Data"_s};

/// A box's or cell's text as "dd/mm/yyyy" or blank; false, said and kept, when no date.
template <class T>
bool leggiData(T* t)
{
    // The text is rewritten only when normalizing changes it, so a box already in form emits no
    // change.
    const std::optional<QString> data = base::normalizzaDataCella(t->text());
    if (data && *data != t->text())
        t->setText(*data);
    return data.has_value();
}

/// The user's help folder, then the one shipped beside the program.
QStringList cartelleHelp()
{
    // Only the folder part of the path PercorsoHelp builds is used; the file name given is just a
    // placeholder to build it from.
    return {QFileInfo(base::PercorsoHelp(u"x"_s)).path(),
            QCoreApplication::applicationDirPath() + u"/help"_s};
}

}  // namespace

TFormConXml::TFormConXml(const DocumentoFE& documento, QWidget* parent)
    : QDialog(parent), m_doc(documento)
{
    setObjectName(u"FormConXml"_s);
    setWindowTitle(base::AggiungiPrefissoTitolo(traduci(Titolo)));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // Created without a parent; setWidget on the scroll area below takes it over.
    auto* interno = new QWidget;
    interno->setObjectName(u"Panel_Int"_s);
    auto* colonna = new QVBoxLayout(interno);

    // Phase 1
    QGroupBox* g1 = fase(1, u"Fase 1 - Emissione del documento Elettronico"_s);
    auto* l1 = new QGridLayout(g1);
    l1->addWidget(new QLabel(traduci(u"Numero"_s), g1), 0, 0);
    l1->addWidget(campo(u"Ed_Fs1_Numr"_s, true), 0, 1);
    l1->addWidget(new QLabel(traduci(u"Data"_s), g1), 0, 2);
    l1->addWidget(campo(u"Ed_Fs1_Data"_s, false), 0, 3);
    l1->addWidget(pulsante(u"BitBtn_Fs1_Agg"_s, u"Aggiorna"_s,
                           u"Aggiorna i dati relativi a numero e data documento se questi sono "
                           u"stati variati"_s),
                  0, 4);
    auto* etichettaFile1 = new QLabel(traduci(u"File prima della firma digitale"_s), g1);
    etichettaFile1->setObjectName(u"Label_Fs1_File"_s);
    l1->addWidget(etichettaFile1, 1, 0);
    l1->addWidget(campo(u"Ed_Fs1_File"_s, true), 1, 1, 1, 3);
    auto* r1 = new QHBoxLayout;
    r1->addWidget(pulsante(u"BitBtn_Fs1_Sel"_s, u"..."_s, u"Consente di selezionare il file"_s));
    r1->addWidget(pulsante(u"BitBtn_Fs1_Vis"_s, u"Visualizza"_s,
                           u"Visualizza il contenuto del file con il visualizzatore di default"_s));
    l1->addLayout(r1, 1, 4);

    // Phase 2
    QGroupBox* g2 = fase(2, u"Fase 2 - Firma digitale del documento"_s);
    auto* l2 = new QGridLayout(g2);
    auto* etichettaFile2 =
        new QLabel(traduci(u"File dopo l’eventuale firma digitale del documento"_s), g2);
    etichettaFile2->setObjectName(u"Label_Fs2_File"_s);
    l2->addWidget(etichettaFile2, 0, 0);
    l2->addWidget(campo(u"Ed_Fs2_File"_s, true), 0, 1, 1, 3);
    auto* r2 = new QHBoxLayout;
    r2->addWidget(pulsante(u"BitBtn_Fs2_Sel"_s, u"..."_s, u"Consente di selezionare il file"_s));
    r2->addWidget(pulsante(u"BitBtn_Fs2_Vis"_s, u"Visualizza"_s,
                           u"Visualizza il contenuto del file con il visualizzatore di default"_s));
    r2->addWidget(pulsante(u"BitBtn_Fs2_UgFile"_s, u"= File"_s,
                           u"Assegna la stessa data e lo stesso file del documento prima della "
                           u"firma"_s));
    l2->addLayout(r2, 0, 4);
    l2->addWidget(new QLabel(traduci(u"Firmato in data"_s), g2), 1, 0);
    l2->addWidget(campo(u"Ed_Fs2_Data"_s, false), 1, 1);
    l2->addWidget(pulsante(u"BitBtn_Fs2_Data"_s, u"Oggi"_s,
                           u"Consente l’inserimento facilitato della data"_s),
                  1, 2);
    l2->addWidget(pulsante(u"BitBtn_Fs2_UgTra"_s, u"= Data"_s,
                           u"Assegna alla data della firma quella del documento"_s),
                  1, 3);

    // Phase 3
    QGroupBox* g3 =
        fase(3, u"Fase 3 - Trasmissione del documento al SdI (Sistema di Interscambio)"_s);
    auto* l3 = new QGridLayout(g3);
    l3->addWidget(new QLabel(traduci(u"Trasmesso in data"_s), g3), 0, 0);
    l3->addWidget(campo(u"Ed_Fs3_DataTra"_s, false), 0, 1);
    l3->addWidget(pulsante(u"BitBtn_Fs3_DataTra"_s, u"Oggi"_s,
                           u"Consente l’inserimento facilitato della data"_s),
                  0, 2);
    l3->addWidget(pulsante(u"BitBtn_Fs3_UgTra"_s, u"= Data"_s,
                           u"Assegna alla data della di trasmissione quella del documento"_s),
                  0, 3);
    auto* etichettaCanale =
        new QLabel(traduci(u"Canale di trasmissione utilizzato per l’invio del file"_s), g3);
    etichettaCanale->setObjectName(u"Label1"_s);
    l3->addWidget(etichettaCanale, 1, 0, 1, 2);
    m_canale = new QComboBox(g3);
    m_canale->setObjectName(u"Cb_Fs3_CanTra"_s);
    for (const QString& c : CanaliTrasmissione())
        m_canale->addItem(c);
    etichettaCanale->setBuddy(m_canale);
    misuraCanale();
    l3->addWidget(m_canale, 1, 2, 1, 2);
    l3->addWidget(pulsante(u"ButtonMemTr"_s, u"Memorizza"_s,
                           u"Memorizza come default la tipologia di trasmissione"_s),
                  1, 4);

    // Phase 4
    QGroupBox* g4 = fase(4, u"Fase 4 - Registrazione delle Notifiche ricevute"_s);
    auto* l4 = new QGridLayout(g4);
    l4->addWidget(new QLabel(traduci(u"N."_s), g4), 0, 0);
    l4->addWidget(campo(u"Ed_Fs4_Numr"_s, true), 0, 1);
    l4->addWidget(new QLabel(traduci(u"Data Notifica"_s), g4), 0, 2);
    l4->addWidget(campo(u"Ed_Fs4_DataNot"_s, false), 0, 3);
    auto* r4a = new QHBoxLayout;
    r4a->addWidget(pulsante(u"BitBtn_Fs4_DataRic"_s, u"Oggi"_s,
                            u"Consente l’inserimento facilitato della data"_s));
    r4a->addWidget(
        pulsante(u"Button8"_s, u"+"_s, u"Aggiunge nuove righe nella tabella sottostante"_s));
    r4a->addWidget(pulsante(u"SpeedButton9"_s, u"Cancella riga"_s,
                            u"Cancella il contenuto della riga attiva"_s));
    l4->addLayout(r4a, 0, 4);
    m_etichettaFileNot = new QLabel(traduci(u"File Notifica ..."_s), g4);
    m_etichettaFileNot->setObjectName(u"Label_Fs4_FileNot"_s);
    l4->addWidget(m_etichettaFileNot, 1, 0);
    l4->addWidget(campo(u"Ed_Fs4_FileNot"_s, true), 1, 1, 1, 3);
    auto* r4 = new QHBoxLayout;
    r4->addWidget(pulsante(u"BitBtn_Fs4_SelNot"_s, u"..."_s, u"Consente di selezionare il file"_s));
    r4->addWidget(
        pulsante(u"BitBtn_Fs4_VisNot"_s, u"Visualizza"_s, u"Visualizza il contenuto del file"_s));
    r4->addStretch(1);
    l4->addLayout(r4, 1, 4);
    // Kept hidden: it only holds the notification type of the shown row, which the viewer of the
    // notification file uses to pick its style sheet.
    m_esito = new QComboBox(g4);
    m_esito->setObjectName(u"Cb_Fs4_EsitoNot"_s);
    for (int t = 0; t < VociEsitoNotifica; ++t)
        m_esito->addItem(VoceEsitoNotifica(t));
    m_esito->setVisible(false);
    l4->addWidget(new QLabel(traduci(u"Annotazioni"_s), g4), 2, 0);
    l4->addWidget(campo(u"Ed_Fs4_Annot"_s, false), 2, 1, 1, 3);
    auto* r4b = new QHBoxLayout;
    r4b->addWidget(pulsante(u"SpeedButton1"_s, u"Cerca notifiche"_s,
                            u"Ricerca e carica le Notifiche relative al documento attivo presenti "
                            u"nella cartella di archiviazione"_s));
    r4b->addWidget(pulsante(u"SpeedButton8"_s, u"Adatta colonne"_s,
                            u"Adatta la larghezza delle colonne al contenuto delle stesse nella "
                            u"tabella sottostante"_s));
    r4b->addStretch(1);
    l4->addLayout(r4b, 2, 4);
    auto* griglia = new base::ui::GrigliaModificabile(6, ColonneNotifiche, g4);
    m_griglia = griglia;
    m_griglia->setObjectName(u"StringGrid_Fs4"_s);
    m_griglia->setHorizontalHeaderLabels({traduci(u"N."_s), traduci(u"Data"_s), traduci(u"Esito"_s),
                                          traduci(u"File"_s), traduci(u"Annotazioni"_s)});
    m_griglia->verticalHeader()->setVisible(false);
    report::ui::ImpostaGrigliaSg(m_griglia);
    m_griglia->horizontalHeader()->setStretchLastSection(true);
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia->setTabKeyNavigation(false);
    // The notification fields write the shown row back whenever it is left: a cell typed in
    // the grid is what they show from then on.
    // A date refused stays in its cell and the fields show it: writing them back keeps it.
    griglia->regole = [this](const base::ui::CellaLasciata& c) {
        // Only a cell in column 1 that was written to is checked as a date. Any other cell is
        // accepted as typed. If the changed cell lies in the shown row (m_riga - 1), the boxes are
        // refreshed from the grid.
        QTableWidgetItem* i = m_griglia->item(c.cella.row(), 1);
        const bool accettata = !c.scritta || c.cella.column() != 1 || !i || leggiData(i);
        if (c.cambiata && c.cella.row() == m_riga - 1)
            mostraRiga(m_riga);
        return accettata;
    };
    l4->addWidget(m_griglia, 3, 0, 1, 5);
    l4->setRowStretch(3, 1);

    // Phase 5
    QGroupBox* g5 = fase(5, u"Fase 5 - Validazione temporale dei documenti (conservazione)"_s);
    auto* l5 = new QGridLayout(g5);
    l5->addWidget(new QLabel(traduci(u"File contenente la validazione temporale"_s), g5), 0, 0);
    l5->addWidget(campo(u"Ed_Fs5_File"_s, true), 0, 1, 1, 3);
    auto* r5 = new QHBoxLayout;
    r5->addWidget(pulsante(u"BitBtn_Fs5_Sel"_s, u"..."_s, u"Consente di selezionare il file"_s));
    r5->addWidget(pulsante(u"BitBtn_Fs5_Vis"_s, u"Visualizza"_s,
                           u"Visualizza il contenuto del file con il visualizzatore di default"_s));
    l5->addLayout(r5, 0, 4);
    l5->addWidget(new QLabel(traduci(u"Validato in data"_s), g5), 1, 0);
    l5->addWidget(campo(u"Ed_Fs5_Data"_s, false), 1, 1);
    l5->addWidget(pulsante(u"BitBtn_Fs5_Data"_s, u"Oggi"_s,
                           u"Consente l’inserimento facilitato della data"_s),
                  1, 2);
    m_copia =
        pulsante(u"BitBtn_Copy"_s, u"Copia"_s,
                 u"Copia i dati della \"Validazione temporale dei documenti\" negli appunti"_s);
    m_incolla = pulsante(u"BitBtn_Inc"_s, u"Incolla"_s,
                         u"Incolla i dati della Validazione temporale dei documenti "
                         u"precedentemente copiati negli appunti"_s);
    l5->addWidget(m_copia, 1, 3);
    l5->addWidget(m_incolla, 1, 4);

    auto* cartella = new QGroupBox(
        traduci(u"Cartella attiva per l’archiviazione dei Dati relativi alla Conservazione dei "
                u"Documenti"_s),
        interno);
    cartella->setObjectName(u"GroupBox_Dir"_s);
    auto* lc = new QVBoxLayout(cartella);
    lc->addWidget(campo(u"Ed_Dir_Att"_s, true));

    m_cartella = cartella;
    // Each phase is a panel of the height its tick gives; the groups are packed to fit it.
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->setSpacing(0);
    // Each panel stacks the phase's check box above its group. aggiornaFasi later fixes the
    // panels' heights and the group's visibility.
    for (int n = 1; n <= 5; ++n) {
        auto* pannello = new QWidget(interno);
        pannello->setObjectName(u"Panel_Fs"_s + QString::number(n));
        auto* v = new QVBoxLayout(pannello);
        v->setContentsMargins(4, 2, 4, 0);
        v->setSpacing(0);
        v->addWidget(m_fasi[n]);
        v->addWidget(m_gruppi[n], 1);
        if (auto* g = qobject_cast<QGridLayout*>(m_gruppi[n]->layout())) {
            g->setContentsMargins(6, 3, 6, 3);
            g->setVerticalSpacing(3);
        }
        m_pannelli[n] = pannello;
        colonna->addWidget(pannello);
    }
    colonna->addWidget(cartella);
    colonna->addStretch(1);
    m_interno = interno;
    auto* scorri = new QScrollArea(this);
    scorri->setObjectName(u"ScrollBox1"_s);
    scorri->setWidgetResizable(true);
    scorri->setWidget(interno);

    // A new pane is empty: the text last asked for by number no longer stands for what it
    // shows, so this window's first column loads again.
    report::statoAnteprima().ultimoNumeroInfo = -1;
    m_info = new QTextEdit(this);
    m_info->setObjectName(u"RichEdit1"_s);
    m_info->setReadOnly(true);
    m_info->setToolTip(traduci(u"Fare doppio clic per ingrandire l'Help"_s));
    m_info->setMaximumHeight(70);
    // Double clicks on the help pane reach eventFilter, which opens the full help text.
    m_info->viewport()->installEventFilter(this);

    auto* pannello = new shell::ui::PannelloPulsanti(this);
    QPushButton* salva = base::ui::makeButton(pannello, u"BitBtn1_Sav"_s, traduci(u"Salva"_s));
    QPushButton* esci = base::ui::makeButton(pannello, u"BitBtn2_Esci"_s, traduci(u"Esci"_s));
    QPushButton* apriCartella =
        base::ui::makeButton(pannello, u"BitBtn3_Cart"_s, traduci(u"Apri Cartella"_s));
    // helpButton creates the button on the dialog, so it is moved to the button panel before being
    // laid out there.
    QPushButton* help = shell::ui::helpButton(this, u"BitBtn4"_s);
    help->setParent(pannello);
    pannello->righe()->addStretch(1);
    for (QPushButton* b : {salva, esci, apriCartella, help})
        pannello->righe()->addWidget(b);

    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(scorri, 1);
    tutto->addWidget(m_info);
    tutto->addWidget(pannello);

    m_contratto = new shell::ui::ContrattoFinestra(
        this, u"FormConXml"_s, shell::ui::ContrattoFinestra::Tipo::Ridimensionabile,
        u"vendite\\fattura_elettronica.html"_s);

    // Buttons are found by object name, so each name here must match one given at creation.
    // Q_ASSERT checks this only in debug builds.
    auto su = [this](const QString& nome, const std::function<void()>& f) {
        QPushButton* b = findChild<QPushButton*>(nome);
        Q_ASSERT(b);
        connect(b, &QPushButton::clicked, this, [f] { base::ui::entryPoint([&f] { f(); }); });
    };
    su(u"BitBtn1_Sav"_s, [this] { SalvaClick(); });
    su(u"BitBtn2_Esci"_s, [this] { EsciClick(); });
    su(u"BitBtn3_Cart"_s, [this] { report::EsploraCartella(m_cartellaAnno); });
    // Takes number and date from the document as it is now. An invalid date leaves the box empty.
    su(u"BitBtn_Fs1_Agg"_s, [this] {
        m_campi[u"Ed_Fs1_Numr"_s]->setText(m_doc.numero);
        m_campi[u"Ed_Fs1_Data"_s]->setText(
            m_doc.data.isValid() ? m_doc.data.toString(u"dd/MM/yyyy"_s) : QString());
    });
    // e indexes CampiData: 1 is the signature date, 2 transmission, 3 notification, 4 validation.
    // The order of that list is relied on here.
    for (const auto& [b, e] : {std::pair{u"BitBtn_Fs2_Data"_s, 1},
                               {u"BitBtn_Fs3_DataTra"_s, 2},
                               {u"BitBtn_Fs4_DataRic"_s, 3},
                               {u"BitBtn_Fs5_Data"_s, 4}})
        su(b, [this, e] { m_campi[CampiData[e]]->setText(base::DataLavoroTesto()); });
    su(u"BitBtn_Fs2_UgTra"_s,
       [this] { m_campi[u"Ed_Fs2_Data"_s]->setText(m_campi[u"Ed_Fs1_Data"_s]->text()); });
    su(u"BitBtn_Fs3_UgTra"_s,
       [this] { m_campi[u"Ed_Fs3_DataTra"_s]->setText(m_campi[u"Ed_Fs1_Data"_s]->text()); });
    su(u"BitBtn_Fs2_UgFile"_s, [this] {
        m_campi[u"Ed_Fs2_Data"_s]->setText(m_campi[u"Ed_Fs1_Data"_s]->text());
        m_campi[u"Ed_Fs2_File"_s]->setText(m_campi[u"Ed_Fs1_File"_s]->text());
    });
    // The default lives with the workstation's last-session values, kept at once.
    su(u"ButtonMemTr"_s, [this] {
        const int canale = m_canale->currentIndex();
        // The channel index is written to the last-use values at once, independently of the Save
        // button.
        if (!base::updateUltima(
                [canale](base::Ultima& u) { u.CanaleTrasmissioneDefault = canale; }))
            base::ErroreTr(u"Nel salvataggio dati"_s);
    });
    // c is copied out of the map, which is a temporary, so each lambda holds its own field name.
    for (const auto& [n, campoFile] :
         std::map<QString, QString>{{u"BitBtn_Fs1_Vis"_s, u"Ed_Fs1_File"_s},
                                    {u"BitBtn_Fs2_Vis"_s, u"Ed_Fs2_File"_s},
                                    {u"BitBtn_Fs5_Vis"_s, u"Ed_Fs5_File"_s}}) {
        const QString c = campoFile;
        su(n, [this, c] { visualizza(m_campi[c]->text()); });
    }
    for (const auto& [n, campoFile] :
         std::map<QString, QString>{{u"BitBtn_Fs1_Sel"_s, u"Ed_Fs1_File"_s},
                                    {u"BitBtn_Fs2_Sel"_s, u"Ed_Fs2_File"_s},
                                    {u"BitBtn_Fs5_Sel"_s, u"Ed_Fs5_File"_s}}) {
        const QString c = campoFile;
        su(n, [this, c] {
            // The dialog starts in the invoice XML folder for public-administration invoices,
            // otherwise in the PDF document folder. scegliFile returns only the file name, after
            // copying into the year folder.
            const QString scelto =
                scegliFile(traduci(u"Consente di selezionare il file"_s),
                           u"File Xml|*.xml|File p7m|*.p7m|File pdf|*.pdf|Tutti *.*|*.*"_s,
                           m_doc.fatturaPaOk ? base::cartelle().CartellaXmlFatture
                                             : base::cartelle().CartellaPdfDocumenti);
            if (!scelto.isEmpty())
                m_campi[c]->setText(scelto);
        });
    }
    su(u"Button8"_s, [this] { AggiungiRigheClick(); });
    su(u"SpeedButton9"_s, [this] { CancellaRigaClick(); });
    su(u"SpeedButton1"_s, [this] { CercaNotificheClick(); });
    su(u"SpeedButton8"_s, [this] { adattaColonne(); });
    su(u"BitBtn_Fs4_SelNot"_s, [this] { SelezionaNotificaClick(); });
    su(u"BitBtn_Fs4_VisNot"_s, [this] { VisualizzaNotificaClick(); });
    su(u"BitBtn_Copy"_s, [this] { CopiaValidazioneClick(); });
    su(u"BitBtn_Inc"_s, [this] { IncollaValidazioneClick(); });
    // Every tick or untick lays the panels out again.
    for (auto& [n, casella] : m_fasi)
        connect(casella, &QCheckBox::toggled, this, [this] { aggiornaFasi(); });
    connect(m_griglia, &QTableWidget::currentCellChanged, this,
            [this](int riga, int colonna, int prima) {
                if (riga != prima && prima >= 0)
                    scriviRiga();
                if (riga >= 0 && riga != prima)
                    mostraRiga(riga + 1);
                m_fileInfo = base::PercorsoRtfHelp(u"FormConXml"_s, 401 + std::max(0, colonna));
                report::ui::CaricaInfoRichEdit(m_info, 1, u"FormConXml"_s,
                                               401 + std::max(0, colonna));
            });
    // Each date box is normalized when it is left. A box holding no date is reported and keeps its
    // text.
    for (const QString& n : CampiData)
        connect(m_campi[n], &QLineEdit::editingFinished, this, [e = m_campi[n]] { leggiData(e); });
    // The two editable notification boxes write back to the shown row as soon as they are left.
    for (const QString& n : {u"Ed_Fs4_DataNot"_s, u"Ed_Fs4_Annot"_s})
        connect(m_campi[n], &QLineEdit::editingFinished, this, [this] { scriviRiga(); });
    resize(776, 638);
}

QGroupBox* TFormConXml::fase(int n, const QString& titolo)
{
    auto* casella = new QCheckBox(traduci(titolo), this);
    casella->setObjectName(u"CheckBox_Fs"_s + QString::number(n));
    auto* gruppo = new QGroupBox(this);
    gruppo->setObjectName(u"GroupBox_Fs"_s + QString::number(n));
    m_fasi[n] = casella;
    m_gruppi[n] = gruppo;
    return gruppo;
}

// Registers the box under its object name. All later code reaches it by that exact name.
QLineEdit* TFormConXml::campo(const QString& nome, bool solaLettura)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(nome);
    e->setReadOnly(solaLettura);
    m_campi[nome] = e;
    return e;
}

QPushButton* TFormConXml::pulsante(const QString& nome, const QString& testo,
                                   const QString& suggerimento)
{
    QPushButton* b = base::ui::makeButton(this, nome, traduci(testo));
    b->setToolTip(traduci(suggerimento));
    return b;
}

// Loads the record from the year folder under the invoice XML folder. If the folder cannot be
// used, the path is shown with an error marker. Captions follow the signature and SdI options, and
// phases 3 and 4 exist only for public-administration invoices. The snapshot is taken last, from
// record(), so it reflects the boxes as displayed. Closing without edits then finds no difference.
QString TFormConXml::AggiornaDatiDocumentoFE()
{
    const base::Impostazioni& imp = base::impostazioni();
    RecordFE r;
    const DatiDocumentoFE dati = mail::AggiornaDatiDocumentoFE(
        CartellaAnnoFE(base::CartellaODati(base::cartelle().CartellaXmlFatture), m_doc.anno), m_doc,
        cartelleHelp(), QDate::fromString(base::DataLavoroTesto(), u"dd/MM/yyyy"_s), r);
    m_cartellaAnno = dati.cartella.percorso;
    m_campi[u"Ed_Dir_Att"_s]->setText(dati.cartella.ok ? m_cartellaAnno
                                                       : u"> > > Errore < < < "_s + m_cartellaAnno);
    m_percorso = dati.percorso;
    m_lettura = dati.lettura;
    const bool firma = imp.OpzioneSys170;
    findChild<QLabel*>(u"Label_Fs1_File"_s)
        ->setText(firma ? traduci(u"File prima della firma digitale"_s)
                        : traduci(u"File in Xml"_s));
    m_fasi[2]->setText(firma ? traduci(u"Fase 2 - Eventuale firma digitale del documento"_s)
                             : traduci(u"Fase 2 - Eventuale firma digitale del documento (non "
                                       u"attivo)"_s));
    m_fasi[3]->setText(imp.OpzioneSys171
                           ? traduci(u"Fase 3 - Trasmissione del documento al SdI (Sistema di "
                                     u"Interscambio)"_s)
                           : traduci(u"Fase 3 - Trasmissione del documento"_s));
    // The caption names the document as it is now; the record keeps the number it was sent as.
    m_fasi[1]->setText(TitoloFase1(m_doc, m_doc.numero));
    // Cleared before being shown, so these phases stay unticked while hidden.
    if (!m_doc.fatturaPaOk) {
        r.fase3 = false;
        r.fase4 = false;
    }
    mostraRecord(r);
    m_fasi[5]->setVisible(imp.OpzioneSys174);
    m_fasi[3]->setVisible(m_doc.fatturaPaOk);
    m_fasi[4]->setVisible(m_doc.fatturaPaOk);
    aggiornaFasi();
    m_copia->setVisible(!r.fileValidazione.isEmpty() && !r.dataValidazione.isEmpty());
    const StatoArchivioFE& s = statoArchivioFE();
    m_incolla->setVisible(!s.appuntiFile.isEmpty() && !s.appuntiData.isEmpty());
    // If (0,0) was already current, no cellChanged signal arrives, so row 1 is shown explicitly.
    m_griglia->setCurrentCell(0, 0);
    mostraRiga(1);
    m_fotografia = FotografiaRecordFE(record());
    return m_percorso;
}

void TFormConXml::mostraRecord(const RecordFE& r)
{
    // With the grid's signals blocked, replacing rows and items cannot trigger scriviRiga with
    // boxes that still belong to the old record. The check boxes still signal, so aggiornaFasi
    // runs for each tick.
    const QSignalBlocker blocco(m_griglia);
    m_fasi[1]->setChecked(r.fase1);
    m_fasi[2]->setChecked(r.fase2);
    m_fasi[3]->setChecked(r.fase3);
    m_fasi[4]->setChecked(r.fase4);
    m_fasi[5]->setChecked(r.fase5);
    m_campi[u"Ed_Fs1_Numr"_s]->setText(r.numero);
    m_campi[u"Ed_Fs1_Data"_s]->setText(r.data);
    m_campi[u"Ed_Fs1_File"_s]->setText(r.fileXml);
    m_campi[u"Ed_Fs2_File"_s]->setText(r.fileFirmato);
    m_campi[u"Ed_Fs2_Data"_s]->setText(r.dataFirma);
    m_campi[u"Ed_Fs3_DataTra"_s]->setText(r.dataTrasmissione);
    // A stored channel outside the list is shown as the nearest end of it.
    m_canale->setCurrentIndex(std::clamp(r.canale, 0, m_canale->count() - 1));
    m_campi[u"Ed_Fs5_File"_s]->setText(r.fileValidazione);
    m_campi[u"Ed_Fs5_Data"_s]->setText(r.dataValidazione);
    m_griglia->setRowCount(int(r.righe.size()));
    for (int i = 0; i < int(r.righe.size()); ++i)
        for (int c = 0; c < ColonneNotifiche; ++c)
            m_griglia->setItem(i, c, new QTableWidgetItem(r.righe[std::size_t(i)][std::size_t(c)]));
}

// Missing grid cells are read as empty texts, and no selection in the channel list is stored as
// channel 0.
RecordFE TFormConXml::record() const
{
    RecordFE r;
    const auto testo = [this](const char16_t* n) {
        return m_campi.at(QString::fromUtf16(n))->text();
    };
    r.fase1 = m_fasi.at(1)->isChecked();
    r.numero = testo(u"Ed_Fs1_Numr");
    r.data = testo(u"Ed_Fs1_Data");
    r.fileXml = testo(u"Ed_Fs1_File");
    r.fase2 = m_fasi.at(2)->isChecked();
    r.fileFirmato = testo(u"Ed_Fs2_File");
    r.dataFirma = testo(u"Ed_Fs2_Data");
    r.fase3 = m_fasi.at(3)->isChecked();
    r.dataTrasmissione = testo(u"Ed_Fs3_DataTra");
    r.canale = std::max(0, m_canale->currentIndex());
    r.fase4 = m_fasi.at(4)->isChecked();
    r.fase5 = m_fasi.at(5)->isChecked();
    r.fileValidazione = testo(u"Ed_Fs5_File");
    r.dataValidazione = testo(u"Ed_Fs5_Data");
    r.righe.resize(std::size_t(m_griglia->rowCount()));
    for (int i = 0; i < m_griglia->rowCount(); ++i)
        for (int c = 0; c < ColonneNotifiche; ++c) {
            const QTableWidgetItem* cella = m_griglia->item(i, c);
            r.righe[std::size_t(i)][std::size_t(c)] = cella ? cella->text() : QString();
        }
    return r;
}

// riga is 1-based, so row 1 reads grid row 0. Types 1 to 10 name the file label after the
// notification's outcome. When the annotation is empty and a file is given, the file's description
// fills both the box and the grid cell.
void TFormConXml::mostraRiga(int riga)
{
    m_riga = riga;
    const auto cella = [this, riga](int c) {
        const QTableWidgetItem* i = m_griglia->item(riga - 1, c);
        return i ? i->text() : QString();
    };
    m_campi[u"Ed_Fs4_Numr"_s]->setText(cella(0));
    m_campi[u"Ed_Fs4_DataNot"_s]->setText(cella(1));
    const int tipo = TipoNotificaDaTesto(cella(2));
    m_esito->setCurrentIndex(tipo);
    m_etichettaFileNot->setText(tipo >= 1 && tipo <= 10
                                    ? u"File \""_s + VoceEsitoNotifica(tipo) + u'"'
                                    : traduci(u"File Notifica ..."_s));
    m_campi[u"Ed_Fs4_FileNot"_s]->setText(cella(3));
    QString annotazione = cella(4);
    if (annotazione.isEmpty() && !cella(3).isEmpty()) {
        annotazione = DescrizioneNotificaDaFile(cella(3));
        if (QTableWidgetItem* i = m_griglia->item(riga - 1, 4))
            i->setText(annotazione);
    }
    m_campi[u"Ed_Fs4_Annot"_s]->setText(annotazione);
}

// Only the date and the annotation go back; number, outcome and file change only in the grid or
// through the notification commands. With m_riga 0 (nothing shown), r is -1 and nothing is
// written.
void TFormConXml::scriviRiga()
{
    const int r = m_riga - 1;
    if (r < 0 || r >= m_griglia->rowCount())
        return;
    const auto imposta = [this, r](int c, const QString& t) {
        if (QTableWidgetItem* i = m_griglia->item(r, c))
            i->setText(t);
        else
            m_griglia->setItem(r, c, new QTableWidgetItem(t));
    };
    imposta(1, m_campi[u"Ed_Fs4_DataNot"_s]->text());
    imposta(4, m_campi[u"Ed_Fs4_Annot"_s]->text());
}

// isHidden reads the explicit hide set by AggiornaDatiDocumentoFE, so it works before the window
// is shown. A panel's height comes from AltezzaFaseFE for its tick and the width factor. The inner
// widget gets the panels' total plus the folder group and 30 pixels.
void TFormConXml::aggiornaFasi()
{
    int altezza = 0;
    for (int n = 1; n <= 5; ++n) {
        const bool spuntata = m_fasi[n]->isChecked();
        m_gruppi[n]->setVisible(!m_fasi[n]->isHidden() && spuntata);
        m_pannelli[n]->setVisible(!m_fasi[n]->isHidden());
        m_pannelli[n]->setFixedHeight(AltezzaFaseFE(n, spuntata, m_fattore));
        altezza += m_pannelli[n]->height();
    }
    m_interno->setFixedHeight(altezza + m_cartella->sizeHint().height() + 30);
}

// For example, a longest channel of 200 pixels gives a list 236 pixels wide. The height factor for
// the phases is then derived from that width.
void TFormConXml::misuraCanale()
{
    // The list is as wide as its longest channel: enlarged fonts make it wider.
    const QFontMetrics fm(m_canale->font());
    int larghezza = 0;
    for (int i = 0; i < m_canale->count(); ++i)
        larghezza = std::max(larghezza, fm.horizontalAdvance(m_canale->itemText(i)));
    m_canale->setFixedWidth(larghezza + 36);
    m_fattore = FattoreAltezzaFE(m_canale->width());
}

void TFormConXml::showEvent(QShowEvent* event)
{
    // The window's scaling may have enlarged its font on the way to the screen.
    misuraCanale();
    aggiornaFasi();
    QDialog::showEvent(event);
}

void TFormConXml::adattaColonne()
{
    m_griglia->resizeColumnsToContents();
}

// The chosen file is copied into the year folder unless it already lies there under the same name.
// Cancelling or a failed copy gives an empty text, so the caller's box is left unchanged.
QString TFormConXml::scegliFile(const QString& titolo, const QString& filtro,
                                const QString& cartella)
{
    if (!report::ScegliFileApri(titolo, QString(), cartella, u"*"_s, filtro))
        return {};
    const QString scelto = report::statoSceltaFile().FileScelto;
    const QString destinazione = QDir(m_cartellaAnno).filePath(QFileInfo(scelto).fileName());
    if (QFileInfo(scelto).absoluteFilePath() != QFileInfo(destinazione).absoluteFilePath()) {
        const platform::Result r = platform::copyWholeFile(scelto, destinazione);
        if (!r) {
            base::ErroreTrPiu(u"Copia file "_s, scelto + u": "_s + r.message);
            return {};
        }
    }
    return QFileInfo(destinazione).fileName();
}

// A blank name does nothing. Names are resolved inside the year folder, and a missing file is
// reported instead of opened.
void TFormConXml::visualizza(const QString& nome)
{
    if (nome.trimmed().isEmpty())
        return;
    const QString p = platform::findExistingPath(QDir(m_cartellaAnno).filePath(nome));
    if (!QFileInfo::exists(p)) {
        base::ErroreTrPiu(u"File non trovato: "_s, p);
        return;
    }
    VisualizzaFileFattura(p);
}

// With 6 rows and a cap large enough, rows 7 to 15 are added. Each gets its number in column 0 and
// empty items in the other cells.
void TFormConXml::AggiungiRigheClick()
{
    const int prima = m_griglia->rowCount();
    const int dopo = std::min(prima + 9, MaxRigheNotifiche - 1);
    m_griglia->setRowCount(dopo);
    for (int i = prima; i < dopo; ++i) {
        m_griglia->setItem(i, 0, new QTableWidgetItem(QString::number(i + 1)));
        for (int c = 1; c < ColonneNotifiche; ++c)
            m_griglia->setItem(i, c, new QTableWidgetItem);
    }
}

// Keeps the row number in column 0, empties the other cells, then refreshes the boxes from the
// cleared row.
void TFormConXml::CancellaRigaClick()
{
    const int r = m_griglia->currentRow();
    if (r < 0)
        return;
    for (int c = 1; c < ColonneNotifiche; ++c)
        if (QTableWidgetItem* i = m_griglia->item(r, c))
            i->setText(QString());
    mostraRiga(r + 1);
}

// The boxes are written back first, so the search starts from what is on screen. On success the
// grid is reloaded and the same row is shown again.
void TFormConXml::CercaNotificheClick()
{
    scriviRiga();
    RecordFE r = record();
    if (CercaNotificheFE(r, m_cartellaAnno, m_doc.nfXml, base::DataLavoroTesto())) {
        mostraRecord(r);
        mostraRiga(m_riga);
        adattaColonne();
    }
}

// RegistraNotificaDaFile reports the 1-based row it used. The grid moves there and its boxes are
// shown.
void TFormConXml::SelezionaNotificaClick()
{
    const QString scelto = scegliFile(traduci(u"Consente di selezionare il file"_s),
                                      u"File Xml|*.xml|Tutti *.*|*.*"_s, m_cartellaAnno);
    if (scelto.isEmpty())
        return;
    scriviRiga();
    RecordFE r = record();
    int riga = 0;
    if (RegistraNotificaDaFile(r, scelto, base::DataLavoroTesto(), &riga)) {
        mostraRecord(r);
        m_griglia->setCurrentCell(riga - 1, 0);
        mostraRiga(riga);
        adattaColonne();
    }
}

void TFormConXml::VisualizzaNotificaClick()
{
    const QString nome = m_campi[u"Ed_Fs4_FileNot"_s]->text().trimmed();
    if (nome.isEmpty())
        return;
    const QString p = platform::findExistingPath(QDir(m_cartellaAnno).filePath(nome));
    if (!QFileInfo::exists(p)) {
        base::ErroreTrPiu(u"File non trovato: "_s, p);
        return;
    }
    // The index mostraRiga set from the row's outcome picks the style sheet for the notification
    // viewer.
    const int tipo = m_esito->currentIndex();
    MostraDocumentoElettronico(p, PercorsoFoglioStileNotifica(cartelleHelp(), tipo), QString(),
                               false, true);
}

// The copy lives in the program's session state, not the system clipboard, and "Incolla" appears
// only when both file and date are present.
void TFormConXml::CopiaValidazioneClick()
{
    StatoArchivioFE& s = statoArchivioFE();
    s.appuntiFile = m_campi[u"Ed_Fs5_File"_s]->text();
    s.appuntiData = m_campi[u"Ed_Fs5_Data"_s]->text();
    m_incolla->setVisible(!s.appuntiFile.isEmpty() && !s.appuntiData.isEmpty());
}

// Ticking phase 5 shows its group through the toggled connection.
void TFormConXml::IncollaValidazioneClick()
{
    const StatoArchivioFE& s = statoArchivioFE();
    m_campi[u"Ed_Fs5_File"_s]->setText(s.appuntiFile);
    m_campi[u"Ed_Fs5_Data"_s]->setText(s.appuntiData);
    m_fasi[5]->setChecked(true);
}

// Boxes are checked in CampiData order, and focus goes to the first one that holds no date. Grid
// dates are checked after the boxes are written back, so a date typed in the box is checked in its
// cell. Empty texts pass.
bool TFormConXml::dateValide()
{
    for (const QString& n : CampiData)
        if (!leggiData(m_campi[n])) {
            m_campi[n]->setFocus();
            return false;
        }
    scriviRiga();
    for (int i = 0; i < m_griglia->rowCount(); ++i)
        if (QTableWidgetItem* cella = m_griglia->item(i, 1); cella && !leggiData(cella)) {
            m_griglia->setCurrentCell(i, 1);
            return false;
        }
    return true;
}

// m_chiusa tells closeEvent that the question about changes is already settled.
void TFormConXml::SalvaClick()
{
    if (!base::ui::confermaCelleAperte(this))
        return;
    scriviRiga();
    if (!dateValide() || !SostituzioneConfermataFE(m_lettura, m_percorso))
        return;
    m_salva = true;
    m_chiusa = true;
    close();
}

void TFormConXml::EsciClick()
{
    close();
}

// Closing by any other route compares the record with the snapshot. "Yes" needs valid dates and a
// confirmed replacement, "No" closes without saving, and any other answer keeps the window open.
// m_chiusa is reset so each closing decides afresh.
void TFormConXml::closeEvent(QCloseEvent* event)
{
    if (!m_chiusa) {
        scriviRiga();
        if (FotografiaRecordFE(record()) != m_fotografia) {
            switch (base::ChiediSalvaModifiche()) {
                case base::RispostaSi:
                    if (!dateValide() || !SostituzioneConfermataFE(m_lettura, m_percorso)) {
                        event->ignore();
                        return;
                    }
                    m_salva = true;
                    break;
                case base::RispostaNo:
                    break;
                default:
                    event->ignore();
                    return;
            }
        }
    }
    m_chiusa = false;
    QDialog::closeEvent(event);
}

bool TFormConXml::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == m_info->viewport() && evento->type() == QEvent::MouseButtonDblClick) {
        ingrandisciInfo();
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

void TFormConXml::ingrandisciInfo()
{
    // Nothing happens when the viewer service is not set or the help file is missing.
    const auto& visualizza = shell::serviziPrincipale().VisualizzaFileRtf;
    const QString file = platform::findExistingPath(m_fileInfo);
    if (!visualizza || m_fileInfo.isEmpty() || !QFileInfo::exists(file))
        return;
    // The help text opens printable and editable, never in the word processor.
    visualizza(file, u"Help"_s, true, true, false);
}

void TFormConXml::keyPressEvent(QKeyEvent* event)
{
    // Escape goes through close(), so closeEvent asks about unsaved changes rather than the dialog
    // closing through reject().
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace mail::ui
