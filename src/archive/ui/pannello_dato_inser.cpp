/*
 * The record editor's side panel, a tab widget. The "Dato" page shows the help, info or notes of
 * the current field, and the "Foto" page shows the element's photo and loads or clears it. The
 * choices live in statoInser().opzioni, shared with the editor. Radio clicks write them there and
 * call aggiorna, and photo controls call aggiornaFoto. m_foto is the image on screen, and
 * m_fotoCaricata is the last file loaded here, kept so the editor can reuse it for the remaining
 * selected elements.
 */
#include "archive/ui/pannello_dato_inser.h"

#include "archive/inserimento.h"
#include "archive/inserimento_vista.h"
#include "base/cartelle.h"
#include "base/messaggi.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/testo_rtf.h"
#include "report/scelta_file.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace archive::ui {

namespace {

// The low byte is red: 0x00112233 gives red 0x33, green 0x22 and blue 0x11.
QColor coloreQt(qint64 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

/// Radio buttons in a row, named prefisso + their own suffix, ids from 0.
QButtonGroup* gruppoScelte(QWidget* padre, QHBoxLayout* riga, const QString& nome,
                           const QStringList& testi, const QStringList& suffissi)
{
    // Button ids are the list positions, and suffissi must hold at least as many entries as testi.
    auto* gruppo = new QButtonGroup(padre);
    gruppo->setObjectName(nome);
    for (int i = 0; i < testi.size(); ++i) {
        auto* b = new QRadioButton(testi[i], padre);
        b->setObjectName(nome + u'_' + suffissi[i]);
        gruppo->addButton(b, i);
        riga->addWidget(b);
    }
    return gruppo;
}

}  // namespace

PannelloDatoInser::PannelloDatoInser(bool conFoto, QWidget* parent) : QTabWidget(parent)
{
    setObjectName(u"PageControl2"_s);
    addTab(creaPaginaDato(), u"Dato"_s);
    // The photo page is always built, because other methods use its controls; without photos it is
    // only hidden.
    QWidget* foto = creaPaginaFoto();
    if (conFoto) {
        addTab(foto, u"Foto"_s);
        // The panel opens on the photo page when the remembered option asks for it.
        if (statoInser().opzioni.fotoPrima)
            setCurrentWidget(foto);
    } else {
        foto->hide();
    }

    connect(m_RadioGroup_Help, &QButtonGroup::idClicked, this, [this](int id) {
        statoInser().opzioni.sceltaHelp = id;
        aggiorna();
    });
    // The chosen view is kept in m_vistaDato and passed to PannelloHelpInser on each refresh.
    connect(m_RadioGroup1, &QButtonGroup::idClicked, this, [this](int id) {
        m_vistaDato = id;
        aggiorna();
    });
    connect(m_Button_CaricaFoto, &QPushButton::clicked, this, [this] { caricaFoto(); });
    connect(m_Button_CancellaFoto, &QPushButton::clicked, this, [this] { cancellaFoto(); });
    // Loads the file named by the element's path field, and does nothing when that path is empty.
    connect(m_Button_Poly, &QPushButton::clicked, this, [this] {
        const QString file = FileFotoPercorsoInser();
        if (!file.isEmpty())
            usaFoto(file);
    });
    // Only stored: it changes which page opens at the next construction.
    connect(m_CheckBox_FotoPrima, &QCheckBox::toggled, this,
            [](bool on) { statoInser().opzioni.fotoPrima = on; });
    connect(m_CheckBox_VisFoto, &QCheckBox::toggled, this, [this](bool on) {
        statoInser().opzioni.visFoto = on;
        aggiornaFoto();
    });
    connect(m_CheckBox_Foto2, &QCheckBox::toggled, this, [this](bool on) {
        statoInser().opzioni.foto2 = on;
        aggiornaFoto();
    });
}

QWidget* PannelloDatoInser::creaPaginaDato()
{
    auto* help = new QWidget(this);
    auto* colHelp = new QVBoxLayout(help);
    auto* scelte = new QHBoxLayout;
    const QStringList voci{u"dato"_s, u"help"_s, u"info"_s, u"note"_s};
    // The texts double as name suffixes, for example "RadioGroup_Help_dato".
    m_RadioGroup_Help = gruppoScelte(help, scelte, u"RadioGroup_Help"_s, voci, voci);
    colHelp->addLayout(scelte);
    auto* viste = new QHBoxLayout;
    m_RadioGroup1 =
        gruppoScelte(help, viste, u"RadioGroup1"_s, {u"Campo"_s, u"Tabella"_s, u"Tab.Privata"_s},
                     {u"0"_s, u"1"_s, u"2"_s});
    m_RadioGroup1->button(0)->setChecked(true);
    viste->addStretch();
    colHelp->addLayout(viste);
    m_Label2_help = new QLabel(help);
    m_Label2_help->setObjectName(u"Label2_help"_s);
    m_Label2_help->setWordWrap(true);
    m_Label2_Tab = new QLabel(help);
    m_Label2_Tab->setObjectName(u"Label2_Tab"_s);
    m_RichEdit_help = new QTextEdit(help);
    m_RichEdit_help->setObjectName(u"RichEdit_help"_s);
    m_RichEdit_help->setReadOnly(true);
    colHelp->addWidget(m_Label2_help);
    colHelp->addWidget(m_Label2_Tab);
    colHelp->addWidget(m_RichEdit_help, 1);
    return help;
}

QWidget* PannelloDatoInser::creaPaginaFoto()
{
    auto* foto = new QWidget(this);
    auto* colFoto = new QVBoxLayout(foto);
    m_Image1 = new QLabel(foto);
    m_Image1->setObjectName(u"Image1"_s);
    m_Image1->setMinimumSize(200, 160);
    m_Image1->setAlignment(Qt::AlignCenter);
    m_CheckBox_VisFoto = base::ui::makeCheckBox(foto, u"CheckBox_VisFoto"_s, u"Visualizza foto"_s);
    m_CheckBox_Foto2 = base::ui::makeCheckBox(foto, u"CheckBox_Foto2"_s, u"Seconda foto"_s);
    m_Button_CaricaFoto = base::ui::makeButton(foto, u"Button_CaricaFoto"_s, u"Carica foto"_s);
    m_Button_CancellaFoto =
        base::ui::makeButton(foto, u"Button_CancellaFoto"_s, u"Cancella foto"_s);
    m_CheckBox_CaricaFotoAuto =
        base::ui::makeCheckBox(foto, u"CheckBox_CaricaFotoAuto"_s, u"Carica la foto per tutti"_s);
    m_CheckBox_CaricaFotoAuto->setToolTip(
        u"Carica la stessa foto per tutti gli elementi selezionati restanti"_s);
    m_Button_Poly = base::ui::makeButton(foto, u"Button_Poly"_s, u"Foto dal percorso"_s);
    m_Button_Poly->setToolTip(u"Carica la foto indicata nel campo del percorso"_s);
    // Hidden until aggiornaFoto finds a path to offer.
    m_Button_Poly->hide();
    m_CheckBox_FotoPrima =
        base::ui::makeCheckBox(foto, u"CheckBox_FotoPrima"_s, u"Apri sulla pagina Foto"_s);
    m_CheckBox_FotoPrima->setToolTip(u"Indica se mostrare per prima la pagina della foto"_s);
    m_CheckBox_FotoPrima->setChecked(statoInser().opzioni.fotoPrima);
    colFoto->addWidget(m_Image1, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_CheckBox_VisFoto, m_CheckBox_Foto2, m_Button_CaricaFoto, m_Button_Poly,
             m_Button_CancellaFoto, m_CheckBox_CaricaFotoAuto, m_CheckBox_FotoPrima})
        colFoto->addWidget(w);
    return foto;
}

void PannelloDatoInser::impostaTesti(bool modificabile)
{
    StatoInser& s = statoInser();
    const RecArchivio* arc = s.ArchivioInser;
    // The box is ticked only when the archive manages photos and shows them while inserting; a
    // null archive leaves it unticked.
    m_CheckBox_VisFoto->setChecked(arc && arc->DAT.GestFotoOk && arc->DAT.VisFotoInsOk);
    // Written directly because setChecked emits toggled only when the tick changes, and the option
    // would otherwise keep a stale value.
    s.opzioni.visFoto = m_CheckBox_VisFoto->isChecked();
    m_CheckBox_Foto2->setChecked(s.opzioni.foto2);
    m_Button_CaricaFoto->setEnabled(modificabile);
    m_Button_CancellaFoto->setEnabled(modificabile);
    const int scelta = SceltaHelpInizialeInser();
    s.opzioni.sceltaHelp = scelta;
    m_RadioGroup_Help->button(scelta)->setChecked(true);
    // Notes (id 3) cannot be chosen while inserting.
    m_RadioGroup_Help->button(3)->setEnabled(!s.InserOk);
}

void PannelloDatoInser::aggiorna()
{
    const StatoInser& s = statoInser();
    const int scelta = s.opzioni.sceltaHelp;
    static const QStringList titoli{u"Dato"_s, u"Help"_s, u"Info"_s, u"Note"_s};
    // titoli.value gives an empty title for a choice outside 0 to 3.
    setTabText(0, titoli.value(scelta));
    const int p = PosizioneCorrenteInser();
    m_Label2_help->setText(RigaHelpCampoInser(p));
    m_Label2_Tab->setText(SecondaRigaHelpInser(s.rigaCorrente));
    // The view buttons only apply to the "dato" choice.
    for (QAbstractButton* b : m_RadioGroup1->buttons())
        b->setEnabled(scelta == 0);
    const PannelloHelp contenuto = PannelloHelpInser(scelta, m_vistaDato, p);
    QFont f = m_RichEdit_help->font();
    f.setPointSize(contenuto.punti);
    m_RichEdit_help->setFont(f);
    switch (contenuto.tipo) {
        case PannelloHelp::Tipo::Testo:
            m_RichEdit_help->setPlainText(contenuto.testo);
            break;
        case PannelloHelp::Tipo::FileRtf:
            mostraFileHelp(contenuto.testo);
            break;
        case PannelloHelp::Tipo::Html:
            m_RichEdit_help->setHtml(contenuto.testo);
            break;
    }
    // A marker in the text colours the panel.
    const qint64 colore = ColoreTestoHelpInser(m_RichEdit_help->toPlainText());
    // A fresh palette is taken from the panel each time, so a colour from an earlier field does
    // not stay; a negative value means no marker.
    QPalette pal = palette();
    if (colore >= 0)
        pal.setColor(QPalette::Base, coloreQt(colore));
    m_RichEdit_help->setPalette(pal);
}

void PannelloDatoInser::mostraFileHelp(const QString& file)
{
    // Cleared first, so an empty name or a file that fails to load leaves a blank panel.
    m_RichEdit_help->clear();
    if (file.isEmpty())
        return;
    platform::RtfDocument doc;
    if (base::ui::loadRtfFile(file, doc))
        base::ui::fillTextDocument(doc, *m_RichEdit_help->document());
}

void PannelloDatoInser::aggiornaFoto()
{
    const StatoInser& s = statoInser();
    // The path button shows only when the path field yields a file, and works only while inserting
    // or modifying.
    m_Button_Poly->setVisible(!FileFotoPercorsoInser().isEmpty());
    m_Button_Poly->setEnabled(s.InserOk || s.ModificaOk);
    // While a photo is being copied to every element, m_foto is kept instead of being reloaded
    // from the element's own file.
    if (!s.CopiaFotoInser) {
        m_foto = QImage();
        const QString file = FileFotoMostrataInser();
        if (!file.isEmpty())
            m_foto.load(file);
    }
    // Nothing is shown when there is no image or the show box is off.
    if (m_foto.isNull() || !s.opzioni.visFoto) {
        m_Image1->setPixmap({});
        m_Image1->setText(QString());
        return;
    }
    // Scaled to the label's current size while keeping the aspect ratio.
    m_Image1->setPixmap(QPixmap::fromImage(m_foto).scaled(m_Image1->size(), Qt::KeepAspectRatio,
                                                          Qt::SmoothTransformation));
}

void PannelloDatoInser::offriFotoPerTutti(bool offri)
{
    m_CheckBox_CaricaFotoAuto->setVisible(offri);
    // Unticked when hidden, so fotoPerTutti() cannot stay true with no box on screen.
    if (!offri)
        m_CheckBox_CaricaFotoAuto->setChecked(false);
}

bool PannelloDatoInser::fotoPerTutti() const
{
    // True only when an image was loaded in this panel by usaFoto.
    return m_CheckBox_CaricaFotoAuto->isChecked() && !m_fotoCaricata.isNull();
}

void PannelloDatoInser::riprendiFotoPerTutti()
{
    StatoInser& s = statoInser();
    // Reuses the last loaded image for the next element. The copy flag makes aggiornaFoto keep
    // m_foto instead of reloading it, and the modified flag marks the element as changed.
    m_foto = m_fotoCaricata;
    s.CopiaFotoInser = true;
    s.ModificatoInser = true;
    m_CheckBox_VisFoto->setChecked(true);
}

void PannelloDatoInser::caricaFoto()
{
    // The filter offers jpg, jpeg, png and bmp files, starting in the archives folder.
    if (report::ScegliFileApri(u"Carica foto"_s, QString(), base::cartelle().CartellaArchivi,
                               QString(), u"Immagini|*.jpg;*.jpeg;*.png;*.bmp"_s))
        usaFoto(report::statoSceltaFile().FileScelto);
}

void PannelloDatoInser::usaFoto(const QString& file)
{
    QImage foto(file);
    // An unreadable image is reported and the current photo stays as it was.
    if (foto.isNull()) {
        base::ErroreTr(u"Immagine non valida: "_s + file);
        return;
    }
    m_foto = foto;
    // Kept a second time so "Carica la foto per tutti" can reuse it.
    m_fotoCaricata = foto;
    FotoCambiataInser(true);
    m_CheckBox_VisFoto->setChecked(true);
    aggiornaFoto();
}

void PannelloDatoInser::cancellaFoto()
{
    FotoCambiataInser(false);
    m_foto = QImage();
    // Both images are cleared, so a deleted photo cannot be reused for the other elements.
    m_fotoCaricata = QImage();
    aggiornaFoto();
}

}  // namespace archive::ui
