/*
 * Shows the archive's selected elements as cards (photo plus chosen fields) one page at a time,
 * lets the user pick one by clicking its photo, and prints them all. The constructor stacks a view
 * page and a parameters page over a bottom panel. The parameters live only in the spin boxes and
 * check boxes: parametri() reads them back for every drawing and every print.
 * DisegnaPaginaCatalogo walks the selected list from m_primaScheda and records each card's
 * position so that clic can map a press to its element. ApriCatalogo loads the parameter file
 * before exec and writes it back afterwards, but only when the load succeeded.
 */
#include "archive/ui/form_cat_multi.h"

#include "archive/archivio.h"
#include "archive/campi.h"
#include "archive/caricamento.h"
#include "archive/elementi.h"
#include "archive/foto.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/cursore_attesa.h"
#include "base/ui/entry_point.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "report/configurazioni.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace archive::ui {

using namespace Qt::StringLiterals;

namespace {

// The field behind each box: article archives, then the others (0: box hidden).
constexpr std::array<int, 8> campiArticoli{1, 2, 3, 6, 7, 8, 9, 10};
// Entry i is the field for check box i in both groups, and a 0 hides the box. Non-article archives
// therefore show boxes 1–5, bound to fields 4, 5, 1, 8 and 9.
constexpr std::array<int, 8> campiAltri{4, 5, 1, 8, 9, 0, 0, 0};

// Default captions, indexed like the field tables; impostaDidascalie replaces one only when the
// archive gives that field a name.
const std::array<QString, 8>& didascalieCaselle()
{
    static const std::array<QString, 8> d{u"C. articolo"_s, u"C. a barre"_s, u"Descrizione"_s,
                                          u"Prezzo 1"_s,    u"Prezzo 2"_s,   u"Prezzo 3"_s,
                                          u"Prezzo 4"_s,    u"Prezzo 5"_s};
    return d;
}

// The spin box value goes through DimensioneCarattereCatalogo, so the drawn size can differ from
// the number the user typed.
QFont fontCatalogo(int punti)
{
    QFont f(u"Arial"_s);
    f.setPointSize(DimensioneCarattereCatalogo(punti));
    return f;
}

// Panel text in the form "shown/total", e.g. 24/40.
QString contatore(int n, int totale)
{
    return base::InteroInTestoOVuoto(n) + u'/' + base::InteroInTestoOVuoto(totale);
}

}  // namespace

// Order matters: impostaDidascalie needs the check boxes made by creaParametri, and
// aggiornaPulsantiPagina needs the arrows made by creaPannello.
TFormCatMulti::TFormCatMulti(RecArchivio& arc, bool stampa, QWidget* parent)
    : QDialog(parent), m_arc(arc)
{
    setObjectName(u"FormCatMulti"_s);
    setWindowTitle(base::AggiungiPrefissoTitolo(u"Elenco ricercato"_s));
    resize(820, 640);
    // A selection larger than MaxSchedeCatalogo is counted as the cap, so both the counter and the
    // page buttons stop there.
    m_totale = std::clamp(ContaSelezionati(m_arc.PElemtr), 0, MaxSchedeCatalogo);

    auto* colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->setSpacing(0);
    m_PageControl1 = new QStackedWidget(this);
    m_PageControl1->setObjectName(u"PageControl1"_s);
    m_TabSheetVis = creaVisualizza();
    m_TabSheetPar = creaParametri();
    m_PageControl1->addWidget(m_TabSheetVis);
    m_PageControl1->addWidget(m_TabSheetPar);
    colonna->addWidget(m_PageControl1, 1);
    colonna->addWidget(creaPannello());

    impostaDidascalie();
    m_BitBtn2->setVisible(stampa);
    m_PageControl1->setCurrentWidget(m_TabSheetVis);
    // No page has been laid out yet, so m_pagina still holds its default layout here.
    aggiornaPulsantiPagina();

    // Replaceable hook that StampaCatalogo calls first; a false answer cancels printing before
    // anything is drawn.
    dialogoStampa = [this](QPrinter& stampante) {
        QPrintDialog dialogo(&stampante, this);
        dialogo.setOption(QAbstractPrintDialog::PrintToFile, true);
        return dialogo.exec() == QDialog::Accepted;
    };
    // Replaceable hook; an empty answer makes leggiConfigurazione do nothing.
    sceltaConfigurazione = [this] {
        return report::ScegliConfigurazione(windowTitle(), QString(), base::CartellaDatiUtente(),
                                            u"~19"_s, QString(), QString(), QString(), false, true,
                                            true);
    };

    new shell::ui::ContrattoFinestra(this, u"FormCatMulti"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Ridimensionabile);
}

QWidget* TFormCatMulti::creaVisualizza()
{
    auto* pagina = new QWidget(m_PageControl1);
    pagina->setObjectName(u"TabSheetVis"_s);
    auto* layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(0, 0, 0, 0);
    m_ScrollBox1 = new QScrollArea(pagina);
    m_ScrollBox1->setObjectName(u"ScrollBox1"_s);
    // The label keeps the page image's own size, so a page larger than the view gets scroll bars
    // instead of being squeezed.
    m_ScrollBox1->setWidgetResizable(false);
    m_ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_Image1 = new QLabel;
    m_Image1->setObjectName(u"Image1"_s);
    m_Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_Image1->setToolTip(u"Clic per selezionare l’oggetto"_s);
    // Presses on the image reach eventFilter, which turns them into clic.
    m_Image1->installEventFilter(this);
    m_ScrollBox1->setWidget(m_Image1);
    layout->addWidget(m_ScrollBox1);
    return pagina;
}

QWidget* TFormCatMulti::creaParametri()
{
    auto* pagina = new QWidget(m_PageControl1);
    pagina->setObjectName(u"TabSheetPar"_s);
    auto* layout = new QVBoxLayout(pagina);
    auto* gruppi = new QHBoxLayout;
    layout->addLayout(gruppi);

    // Builds one group. The view and print groups share this layout, and only the view group gets
    // the rows box; the "Vis"/"St" suffix keeps their object names apart. Ranges: columns 1–50,
    // font 4–30, rows 0–99.
    const auto gruppo = [&](const QString& nome, const QString& titolo, bool vista,
                            std::array<QCheckBox*, 8>& caselle, QCheckBox*& foto2) {
        auto* g = new QGroupBox(titolo, pagina);
        g->setObjectName(nome);
        auto* griglia = new QGridLayout(g);
        const QString s = vista ? u"Vis"_s : u"St"_s;
        auto* colonne = base::ui::makeSpinBox(g, u"SpinEditCol"_s + s, 1, 50);
        auto* carattere = base::ui::makeSpinBox(g, u"SpinEditCar"_s + s, 4, 30);
        int riga = 0;
        griglia->addWidget(new QLabel(u"Colonne"_s, g), riga, 0);
        griglia->addWidget(colonne, riga++, 1);
        if (vista) {
            m_SpinEditRigVis = base::ui::makeSpinBox(g, u"SpinEditRigVis"_s, 0, 99);
            griglia->addWidget(new QLabel(u"Righe"_s, g), riga, 0);
            griglia->addWidget(m_SpinEditRigVis, riga++, 1);
            m_SpinEditColVis = colonne;
            m_SpinEditCarVis = carattere;
        } else {
            m_SpinEditColSt = colonne;
            m_SpinEditCarSt = carattere;
        }
        griglia->addWidget(new QLabel(u"Dim. Carattere"_s, g), riga, 0);
        griglia->addWidget(carattere, riga++, 1);
        // Eight boxes, index-matched to campiArticoli/campiAltri and to CampiVista/CampiStampa.
        for (std::size_t i = 0; i < caselle.size(); ++i) {
            caselle[i] = base::ui::makeCheckBox(g, u"CheckBox"_s + s + QString::number(i + 1),
                                                didascalieCaselle()[i]);
            griglia->addWidget(caselle[i], riga++, 0, 1, 2);
        }
        foto2 = base::ui::makeCheckBox(g, u"CheckBoxFoto2"_s + s, u"Usa foto n° 2"_s);
        griglia->addWidget(foto2, riga++, 0, 1, 2);
        for (QSpinBox* numero : g->findChildren<QSpinBox*>())
            numero->setMaximumWidth(80);
        griglia->setColumnStretch(2, 1);
        griglia->setRowStretch(riga, 1);
        gruppi->addWidget(g);
    };
    gruppo(u"GroupBoxVis"_s, u"Visualizza"_s, true, m_CheckBoxVis, m_CheckBoxFoto2Vis);
    gruppo(u"GroupBoxSt"_s, u"Stampa"_s, false, m_CheckBoxSt, m_CheckBoxFoto2St);
    // Needs both groups built, since it sets every spin box and check box; ApriCatalogo may then
    // overwrite these defaults from the file.
    impostaParametri(ParametriCatalogo{});

    auto* pulsanti = new QHBoxLayout;
    layout->addLayout(pulsanti);
    m_Button_Carica = base::ui::makeButton(pagina, u"Button_Carica"_s, u"Leggi Configurazione"_s);
    m_JvXPButton3 = base::ui::makeButton(pagina, u"JvXPButton3"_s, u"OK"_s);
    pulsanti->addWidget(m_Button_Carica);
    pulsanti->addStretch();
    pulsanti->addWidget(m_JvXPButton3);
    layout->addStretch();

    // OK goes back to the view and redraws with the edited parameters.
    connect(m_JvXPButton3, &QPushButton::clicked, this, [this] { mostraVisualizza(); });
    connect(m_Button_Carica, &QPushButton::clicked, this, [this] { leggiConfigurazione(); });
    return pagina;
}

QWidget* TFormCatMulti::creaPannello()
{
    m_Panel1 = new QWidget(this);
    m_Panel1->setObjectName(u"Panel1"_s);
    m_Panel1->setAutoFillBackground(true);
    m_Panel1->setFixedHeight(40);
    shell::ui::impostaRuoloColore(m_Panel1, shell::ui::RuoloColore::Pannello);
    m_JvXPButton1 = base::ui::makeButton(m_Panel1, u"JvXPButton1"_s, u"Personalizza"_s);
    m_JvXPButton1->setToolTip(u"Visualizza i parametri relativi alla ricerca rapida"_s);
    m_BitBtn2 = base::ui::makeButton(m_Panel1, u"BitBtn2"_s, u"Stampa"_s);
    // Made left to right, so Tab follows the panel.
    m_SpeedButton1 = base::ui::makeButton(m_Panel1, u"SpeedButton1"_s, u"◄"_s);
    m_SpeedButton1->setToolTip(u"Pagina precedente"_s);
    m_SpeedButton2 = base::ui::makeButton(m_Panel1, u"SpeedButton2"_s, u"►"_s);
    m_SpeedButton2->setToolTip(u"Pagina successiva"_s);
    m_BitBtn1 = base::ui::makeButton(m_Panel1, u"BitBtn1"_s, u"Chiudi"_s);
    // The fixed size gives disponiPannello a known width when it centres the arrows.
    for (QPushButton* b : {m_SpeedButton1, m_SpeedButton2})
        b->setFixedSize(25, 25);
    m_Label1 = new QLabel(m_Panel1);
    m_Label1->setObjectName(u"Label1"_s);
    // The panel has no layout: each resize reaches eventFilter, which calls disponiPannello to
    // place the controls by hand.
    m_Panel1->installEventFilter(this);

    connect(m_JvXPButton1, &QPushButton::clicked, this,
            [this] { m_PageControl1->setCurrentWidget(m_TabSheetPar); });
    connect(m_BitBtn1, &QPushButton::clicked, this, &QWidget::close);
    connect(m_BitBtn2, &QPushButton::clicked, this, [this] { StampaCatalogo(); });
    connect(m_SpeedButton1, &QPushButton::clicked, this, [this] { paginaPrecedente(); });
    connect(m_SpeedButton2, &QPushButton::clicked, this, [this] { paginaSuccessiva(); });
    return m_Panel1;
}

// Hides the boxes whose field number is 0 and renames the rest with the archive's field names.
void TFormCatMulti::impostaDidascalie()
{
    const bool articoli = m_arc.DAT.TipoArchArticoliOk;
    const auto& numeri = articoli ? campiArticoli : campiAltri;
    for (std::size_t i = 0; i < numeri.size(); ++i) {
        const bool presente = numeri[i] > 0;
        m_CheckBoxVis[i]->setVisible(presente);
        m_CheckBoxSt[i]->setVisible(presente);
        if (!presente)
            continue;
        // A field the archive lacks has no name: the box keeps its own caption.
        const QString nome = NomeCampoNum(&m_arc, numeri[i]);
        if (!nome.trimmed().isEmpty())
            m_CheckBoxVis[i]->setText(nome);
        // Only the first five print boxes copy the view caption; for article archives, print boxes
        // 6–8 keep their default captions.
        if (i < 5)
            m_CheckBoxSt[i]->setText(m_CheckBoxVis[i]->text());
    }
}

// Places the arrows 3 px either side of the centre, the counter just right of them, the left
// buttons from x=4 and Chiudi 6 px from the right edge. For a width of 800: meta 400, arrows at x
// 372 and 403, label from x 430 with width 800−430−102=268.
void TFormCatMulti::disponiPannello()
{
    const int larghezza = m_Panel1->width();
    const int meta = larghezza / 2;
    const int y = (m_Panel1->height() - m_SpeedButton1->height()) / 2;
    m_SpeedButton1->move(meta - m_SpeedButton1->width() - 3, y);
    m_SpeedButton2->move(meta + 3, y);
    const int sinistra = meta + m_SpeedButton1->width() + 5;
    m_Label1->setGeometry(sinistra, 0, std::max(larghezza - sinistra - 102, 0), m_Panel1->height());
    const auto altezzaPulsante = [&](QPushButton* b) {
        b->adjustSize();
        return (m_Panel1->height() - b->height()) / 2;
    };
    m_JvXPButton1->move(4, altezzaPulsante(m_JvXPButton1));
    m_BitBtn2->move(m_JvXPButton1->x() + m_JvXPButton1->width() + 4, altezzaPulsante(m_BitBtn2));
    m_BitBtn1->resize(std::max(m_BitBtn1->sizeHint().width(), 90), m_BitBtn1->sizeHint().height());
    m_BitBtn1->move(larghezza - m_BitBtn1->width() - 6,
                    (m_Panel1->height() - m_BitBtn1->height()) / 2);
}

// Mirror of impostaParametri over the same five numbers and sixteen flags.
ParametriCatalogo TFormCatMulti::parametri() const
{
    ParametriCatalogo p;
    p.ColonneVista = m_SpinEditColVis->value();
    p.CarattereVista = m_SpinEditCarVis->value();
    p.RigheVista = m_SpinEditRigVis->value();
    p.ColonneStampa = m_SpinEditColSt->value();
    p.CarattereStampa = m_SpinEditCarSt->value();
    for (std::size_t i = 0; i < 8; ++i) {
        p.CampiVista[i] = m_CheckBoxVis[i]->isChecked();
        p.CampiStampa[i] = m_CheckBoxSt[i]->isChecked();
    }
    return p;
}

void TFormCatMulti::impostaParametri(const ParametriCatalogo& p)
{
    m_SpinEditColVis->setValue(p.ColonneVista);
    m_SpinEditCarVis->setValue(p.CarattereVista);
    m_SpinEditRigVis->setValue(p.RigheVista);
    m_SpinEditColSt->setValue(p.ColonneStampa);
    m_SpinEditCarSt->setValue(p.CarattereStampa);
    for (std::size_t i = 0; i < 8; ++i) {
        m_CheckBoxVis[i]->setChecked(p.CampiVista[i]);
        m_CheckBoxSt[i]->setChecked(p.CampiStampa[i]);
    }
}

// Answers false only for a file that exists but cannot be opened. An empty path, a missing file or
// blank content all answer true and change nothing; ApriCatalogo relies on this to decide whether
// it may write the file back.
bool TFormCatMulti::LeggiParametriCatalogo(const QString& percorso)
{
    if (percorso.trimmed().isEmpty())
        return true;
    QFile file(platform::findExistingPath(percorso));
    if (!file.open(QIODevice::ReadOnly)) {
        if (!QFileInfo::exists(file.fileName()))
            return true;
        base::ErroreTrPiuTr(u"File ["_s, file.fileName(), u"] non leggibile"_s);
        return false;
    }
    const QByteArray bytes = file.readAll();
    // An empty file holds no parameters: read as all 0 it would blank the cards, and closing
    // would write the blanks back.
    if (bytes.trimmed().isEmpty())
        return true;
    bool errato = false;
    // The parsed values are applied even when errato is set; the flag only triggers the report on
    // the next line.
    impostaParametri(archive::LeggiParametriCatalogo(bytes, errato));
    base::SegnalaDatiErrati(errato, objectName());
    return true;
}

// Writes the parameters currently shown in the controls, replacing the whole file.
platform::Result TFormCatMulti::SalvaParametriCatalogo(const QString& percorso) const
{
    return platform::writeWholeFile(percorso, BytesParametriCatalogo(parametri()));
}

// Returns e itself when it is selected, otherwise the next selected element. At most MaxPassiLista
// steps are taken, so a very long or looping list ends with nullptr. Callers pass e->Psucc to move
// on.
ELEM* TFormCatMulti::prossimaScheda(ELEM* e) const
{
    for (std::int64_t passi = 0; e && passi < MaxPassiLista; ++passi, e = e->Psucc) {
        if (e->ValidoSel)
            return e;
    }
    return nullptr;
}

// Returns a null image when the photo path is not a regular file; the card is then drawn from that
// null image.
QImage TFormCatMulti::fotoScheda(const ELEM* e, bool seconda) const
{
    const QString file = NomeFileFoto(m_arc, e, seconda);
    if (!QFileInfo(file).isFile())
        return {};
    return QImage(file);
}

void TFormCatMulti::DisegnaPaginaCatalogo()
{
    base::ui::CursoreAttesa attesa;
    m_disegnoFallito = false;
    const auto fallito = [this] {
        m_disegnoFallito = true;
        base::ErroreTr(u"Durante la visualizzazione"_s);
    };
    try {
        const ParametriCatalogo p = parametri();
        const QFont font = fontCatalogo(p.CarattereVista);
        // A 1×1 image serves as the device so the line height is measured at the resolution the
        // page image is painted at.
        QImage misura(1, 1, QImage::Format_RGB32);
        // Lays out the page from the window width, the columns, rows and total, and the line
        // height.
        m_pagina = ImpostaPaginaCatalogo(width(), p.ColonneVista, p.RigheVista, m_totale,
                                         QFontMetrics(font, &misura).height());
        m_cliccabili.clear();
        const QSize dimensione(std::max(m_pagina.larghezzaPagina, 1),
                               std::max(m_pagina.altezzaPagina, 1));
        // creaPagina is a replaceable allocator; by default the page is a plain RGB32 image of the
        // layout's size.
        QImage pagina =
            creaPagina ? creaPagina(dimensione) : QImage(dimensione, QImage::Format_RGB32);
        // Every row on one page can ask for more memory than there is: no page then.
        if (pagina.isNull()) {
            fallito();
            return;
        }
        pagina.fill(Qt::white);
        QPainter pittore(&pagina);
        pittore.setFont(font);
        pittore.setPen(Qt::black);
        ELEM* e = prossimaScheda(m_arc.PElemtr);
        // Skips m_primaScheda selected elements: with 12 cards a page and m_primaScheda=12,
        // drawing starts at the 13th selected element.
        for (int saltate = 0; e && saltate < m_primaScheda; ++saltate)
            e = prossimaScheda(e->Psucc);
        int i = 0;
        // i is 1-based, as posizione expects.
        for (; e && i < m_pagina.schedePerPagina(); e = prossimaScheda(e->Psucc)) {
            ++i;
            const QPoint posizione = m_pagina.posizione(i);
            DisegnaSchedaCatalogo(
                pittore, m_pagina, posizione, TestiSchedaCatalogo(m_arc, e, p.CampiVista),
                fotoScheda(e, m_CheckBoxFoto2Vis->isChecked()), font.pointSize(), true);
            // Only cards up to MaxSchedeCatalogo are recorded for hit-testing.
            if (i <= MaxSchedeCatalogo)
                m_cliccabili.push_back({posizione, e});
            // Updated per card, so it ends on the last card drawn, e.g. 24/40.
            m_Label1->setText(contatore(m_primaScheda + i, m_totale));
        }
        pittore.end();
        m_Image1->setPixmap(QPixmap::fromImage(pagina));
        m_Image1->resize(pagina.size());
        // Runs after m_pagina is replaced, so the buttons follow the new cards-per-page count.
        aggiornaPulsantiPagina();
    } catch (const std::exception&) {
        fallito();
    }
}

// Example: total 30, 12 a page, m_primaScheda 24: since 24+12 ≥ 30, "next" is off. When everything
// fits on one page, both arrows are hidden.
void TFormCatMulti::aggiornaPulsantiPagina()
{
    const bool precedente = m_primaScheda > 0;
    const bool successiva = m_primaScheda + m_pagina.schedePerPagina() < m_totale;
    m_SpeedButton1->setEnabled(precedente);
    m_SpeedButton2->setEnabled(successiva);
    m_SpeedButton1->setVisible(precedente || successiva);
    m_SpeedButton2->setVisible(precedente || successiva);
}

void TFormCatMulti::mostraVisualizza()
{
    m_PageControl1->setCurrentWidget(m_TabSheetVis);
    DisegnaPaginaCatalogo();
}

void TFormCatMulti::paginaSuccessiva()
{
    // Not clamped here: the "next" button is enabled only while more cards remain.
    m_primaScheda += m_pagina.schedePerPagina();
    mostraVisualizza();
}

void TFormCatMulti::paginaPrecedente()
{
    // Clamped at 0, so a page size that changed since the last step cannot go negative.
    m_primaScheda = std::max(m_primaScheda - m_pagina.schedePerPagina(), 0);
    mostraVisualizza();
}

// Hit-tests only each card's photo box, not the whole card. A hit makes that element the only
// selected and grid-marked one, makes it current, sets the result and closes the window.
void TFormCatMulti::clic(QPoint punto)
{
    const auto colpita = std::find_if(
        m_cliccabili.begin(), m_cliccabili.end(),
        [&](const Cliccabile& c) { return m_pagina.casellaFoto(c.posizione).contains(punto); });
    if (colpita == m_cliccabili.end() || !colpita->elemento)
        return;
    ImpostaSelezioneTutti(m_arc.PE, false);
    ImpostaValidoGrdTutti(m_arc.PE, false);
    colpita->elemento->ValidoSel = true;
    colpita->elemento->ValidoGrd = true;
    m_arc.PElemtr = colpita->elemento;
    m_risultato = true;
    close();
}

// k counts the cards on the current sheet. When the sheet is full, a new page starts and k
// restarts at 1: with 3 a page, the 4th card goes to position 1 of page 2. A failed newPage ends
// the loop.
void TFormCatMulti::StampaCatalogo()
{
    if (!dialogoStampa(m_stampante))
        return;
    const ParametriCatalogo p = parametri();
    m_stampate = 0;
    m_stampante.setDocName(base::TitoloStampa(u"Catalogo"_s));
    base::ui::CursoreAttesa attesa;
    QPainter pittore;
    bool riuscita = false;
    try {
        riuscita = pittore.begin(&m_stampante);
        if (riuscita) {
            const QFont font = fontCatalogo(p.CarattereStampa);
            pittore.setFont(font);
            pittore.setPen(Qt::black);
            const LayoutCatalogo l =
                ImpostaStampaCatalogo(pittore.device()->width(), pittore.device()->height(),
                                      p.ColonneStampa, pittore.fontMetrics().height());
            const bool seconda = m_CheckBoxFoto2St->isChecked();
            int k = 0;
            for (ELEM* e = prossimaScheda(m_arc.PElemtr); e && riuscita;
                 e = prossimaScheda(e->Psucc)) {
                if (k < l.schedePerPagina()) {
                    ++k;
                } else {
                    riuscita = m_stampante.newPage();
                    k = 1;
                }
                DisegnaSchedaCatalogo(pittore, l, l.posizione(k),
                                      TestiSchedaCatalogo(m_arc, e, p.CampiStampa),
                                      fotoScheda(e, seconda), font.pointSize(), false);
                ++m_stampate;
                m_Label1->setText(contatore(m_stampate, m_totale));
                m_Label1->repaint();
            }
            // Succeeds only if ending the painter works, no step failed before, and the printer is
            // not in its error state.
            riuscita = pittore.end() && riuscita && m_stampante.printerState() != QPrinter::Error;
        }
    } catch (const std::exception&) {
        riuscita = false;
    }
    if (riuscita) {
        m_Label1->setText(u"Stampa effettuata"_s);
        return;
    }
    // On any failure the job is aborted, and the painter is ended if it is still open, before the
    // error is shown.
    m_stampante.abort();
    if (pittore.isActive())
        pittore.end();
    base::ErroreTr(u"Durante la stampa"_s);
}

// Repeats the checks LeggiParametriCatalogo skips quietly, so a file the user chose that is
// missing or empty is reported rather than ignored.
void TFormCatMulti::leggiConfigurazione()
{
    const QString scelto = sceltaConfigurazione();
    if (scelto.isEmpty())
        return;
    // A configuration that is missing, unreadable or empty is reported and changes nothing.
    const QString percorso = platform::findExistingPath(scelto);
    QFile file(percorso);
    if (!QFileInfo::exists(percorso)) {
        base::ErroreTrPiuTr(u"File ["_s, scelto, u"] non trovato"_s);
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        base::ErroreTrPiuTr(u"File ["_s, scelto, u"] non leggibile"_s);
        return;
    }
    if (file.readAll().trimmed().isEmpty()) {
        base::ErroreTrPiuTr(u"Il file "_s, scelto, u" è vuoto"_s);
        return;
    }
    // The result is not needed here: an unreadable file is already reported inside the call.
    LeggiParametriCatalogo(percorso);
}

// Image presses are consumed and run clic inside entryPoint. Panel resizes are handled and then
// passed on.
bool TFormCatMulti::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == m_Image1 && evento->type() == QEvent::MouseButtonPress) {
        const QPoint punto = static_cast<QMouseEvent*>(evento)->position().toPoint();
        base::ui::entryPoint([&] { clic(punto); });
        return true;
    }
    if (oggetto == m_Panel1 && evento->type() == QEvent::Resize)
        disponiPannello();
    return QDialog::eventFilter(oggetto, evento);
}

void TFormCatMulti::changeEvent(QEvent* evento)
{
    // The base handler runs first, so isActiveWindow already reflects the change.
    QDialog::changeEvent(evento);
    // After a failed drawing, coming back from its error box would fail and show it again
    // without end: only a command of the user draws again then.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow() && !m_disegnoFallito &&
        m_PageControl1->currentWidget() == m_TabSheetVis)
        DisegnaPaginaCatalogo();
}

// The first show draws the page, because the view page is current and the window width is now
// known.
void TFormCatMulti::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (m_PageControl1->currentWidget() == m_TabSheetVis)
        DisegnaPaginaCatalogo();
}

QString NomeFileParametriCatalogo(const RecArchivio& arc)
{
    return base::NomeFileSysUtente(arc.NOME_ARCH7 + u"-CatMult"_s, u".dat"_s);
}

// True only when the user clicked a card. A missing current element or an unavailable archive
// answers false without opening the window, and entryPoint is given false as its fallback.
bool ApriCatalogo(RecArchivio* arc, bool stampa)
{
    return base::ui::entryPoint(
        [&] {
            if (!EsisteElementoCorrente(arc) || !ArchivioDisponibile(arc->TipoArc7))
                return false;
            // A reload of the archive frees the element that was current.
            if (!EsisteElementoCorrente(arc))
                return false;
            // Read and written where it is, in whatever case a Windows folder gave its name.
            const QString file = platform::findExistingPath(NomeFileParametriCatalogo(*arc));
            TFormCatMulti finestra(*arc, stampa, QApplication::activeWindow());
            // A file there that did not read keeps what the user had in it: never written over.
            const bool letto = finestra.LeggiParametriCatalogo(file);
            // Runs modal; the parameters are saved after the window closes.
            finestra.exec();
            if (!letto)
                return finestra.risultato();
            // A failed write is reported, but the click result is still returned.
            if (const platform::Result r = finestra.SalvaParametriCatalogo(file); !r)
                base::ErroreTrPiu(u"Impossibile scrivere il file "_s, file + u": "_s + r.message);
            return finestra.risultato();
        },
        false, u"ApriCatalogo"_s);
}

}  // namespace archive::ui
