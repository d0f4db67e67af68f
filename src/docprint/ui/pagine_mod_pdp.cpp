/*
 * Builds the tab pages of the LayoutPdp layout editor: dimensions, images, codes and preferences.
 * Each page creates its controls through LegamiLayout, passing the LayoutPdp field they edit as
 * campo(...) or as a per-slot accessor. It registers enable rules with l.dipende as predicates
 * over other controls. Controls that are needed after construction are stored in
 * ControlliPagineLayout. Three pages are wrapped in a frameless scroll area; the codes page
 * returns its tab widget. AggiornaSuggerimentiFonti sets the image-source tooltips from the
 * checked radio buttons.
 */
#include "docprint/ui/pagine_mod_pdp.h"

#include "base/cartelle.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/testo_dati.h"
#include "docprint/editor_layout.h"
#include "docprint/ui/legami_layout.h"
#include "report/scelta_file.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace docprint::ui {

namespace {

// Format code shared by vuoto and mm, so measures are parsed and written back in the same format.
constexpr int CodiceMisure = 11;
// Upper bound of the integer millimetre fields built with mmIntero and of the image corner fields.
constexpr int MaxMm = 9999;

// A caption and its control on one line, shown and hidden together.
QWidget* riga(QWidget* parent, const QString& etichetta, QWidget* controllo)
{
    auto* r = new QWidget(parent);
    auto* h = new QHBoxLayout(r);
    h->setContentsMargins(0, 0, 0, 0);
    auto* l = new QLabel(etichetta, r);
    // The buddy ties the caption to its control, so the caption passes focus to that control.
    l->setBuddy(controllo);
    h->addWidget(l);
    // The stretch pushes each control to the right edge, which lines up the controls within a
    // group.
    h->addStretch(1);
    h->addWidget(controllo);
    return r;
}

QGroupBox* gruppo(QWidget* parent, const QString& titolo, const QString& nome)
{
    auto* g = new QGroupBox(titolo, parent);
    g->setObjectName(nome);
    // A layout created with the box as parent becomes the box's layout. aggiungi and the pages
    // call g->layout() and rely on it being this QVBoxLayout.
    new QVBoxLayout(g);
    return g;
}

void aggiungi(QGroupBox* g, std::initializer_list<QWidget*> controlli)
{
    // g must come from gruppo; a box without a layout would give a null layout() here.
    for (QWidget* w : controlli)
        g->layout()->addWidget(w);
}

QWidget* scorrevole(QWidget* contenuto, QWidget* parent, const QString& nome)
{
    auto* s = new QScrollArea(parent);
    s->setObjectName(nome);
    // Resizable, so the page follows the area's width and scroll bars appear only when the page
    // does not fit.
    s->setWidgetResizable(true);
    s->setFrameShape(QFrame::NoFrame);
    s->setWidget(contenuto);
    return s;
}

bool vuoto(const QLineEdit* e)
{
    // A blank entry and an entry of 0 both count as empty once read through TestoInNumero.
    return base::TestoInNumero(e->text(), CodiceMisure) == 0;
}

QString mm(double x)
{
    return base::FormattaNumero(CodiceMisure, false, x);
}

QSpinBox* mmIntero(LegamiLayout& l, QWidget* p, const QString& nome, CampoLayout<std::int32_t> c)
{
    // Limits the field to 0..MaxMm.
    return l.intero(p, nome, std::move(c), 0, MaxMm);
}

}  // namespace

QWidget* PaginaDimensioni(LegamiLayout& l, QWidget* parent, ControlliPagineLayout& c)
{
    // Created without a parent; setWidget in scorrevole hands it to the scroll area.
    auto* pagina = new QWidget;
    pagina->setObjectName(u"TabSheetDimensioni"_s);

    QGroupBox* foglio = gruppo(pagina, u" Foglio "_s, u"GroupFoglio"_s);
    QLineEdit* titolo = l.testo(foglio, u"TitoloModulo"_s, campo(&LayoutPdp::TitoloModulo));
    titolo->setMinimumWidth(220);
    // Kept in c so that code outside this page can reach the title field.
    c.titolo = titolo;
    // Made with makeCheckBox rather than l.booleano, so it is not bound to a LayoutPdp field.
    c.rilevaFoglio = base::ui::makeCheckBox(foglio, u"CheckRilevaFoglio"_s,
                                            u"Rilevare le dimensioni del foglio di stampa"_s);
    aggiungi(foglio,
             {riga(foglio, u"Titolo del modulo"_s, titolo),
              riga(foglio, u"Larghezza foglio (mm)"_s,
                   mmIntero(l, foglio, u"LarghezzaFoglio"_s, campo(&LayoutPdp::LarghezzaFoglio))),
              riga(foglio, u"Altezza foglio (mm)"_s,
                   mmIntero(l, foglio, u"AltezzaFoglio"_s, campo(&LayoutPdp::AltezzaFoglio))),
              riga(foglio, u"Spazio iniziale (mm)"_s,
                   mmIntero(l, foglio, u"SpazioIniziale"_s, campo(&LayoutPdp::SpazioIniziale))),
              riga(foglio, u"Spazio sinistro (mm)"_s,
                   mmIntero(l, foglio, u"SpazioSinistro"_s, campo(&LayoutPdp::SpazioSinistro))),
              l.scelta(foglio, u"Orientamento"_s, u" Orientamento "_s,
                       {u"Predefinito della stampante"_s, u"Orizzontale"_s, u"Verticale"_s},
                       campo(&LayoutPdp::Orientamento)),
              l.booleano(foglio, u"StampaDoppiaVertOk"_s,
                         u"Stampa doppia verticale (due copie per foglio)"_s,
                         campo(&LayoutPdp::StampaDoppiaVertOk)),
              l.booleano(foglio, u"StampaDoppiaOrizOk"_s,
                         u"Stampa doppia orizzontale (due copie affiancate)"_s,
                         campo(&LayoutPdp::StampaDoppiaOrizOk)),
              c.rilevaFoglio});

    QGroupBox* dettaglio = gruppo(pagina, u" Dettaglio "_s, u"GroupDettaglio"_s);
    QCheckBox* annotazioni = l.booleano(dettaglio, u"PassoAnnotazioniOk"_s,
                                        u"Passo diverso per annotazioni e righe brevi"_s,
                                        campo(&LayoutPdp::PassoAnnotazioniOk));
    QCheckBox* dividi = l.booleano(dettaglio, u"DividiDescrizioniOk"_s,
                                   u"Dividi le descrizioni lunghe su più righe"_s,
                                   campo(&LayoutPdp::DividiDescrizioniOk));
    QWidget* passoAnnotazioni =
        riga(dettaglio, u"Passo annotazioni (mm)"_s,
             l.reale(dettaglio, u"PassoAnnotazioni"_s, campo(&LayoutPdp::PassoAnnotazioni)));
    QCheckBox* colonne =
        l.booleano(dettaglio, u"DettaglioColonneOk"_s, u"Dettaglio su più colonne"_s,
                   campo(&LayoutPdp::DettaglioColonneOk));
    QWidget* numColonne =
        riga(dettaglio, u"Numero colonne"_s,
             l.intero(dettaglio, u"NumColonne"_s, campo(&LayoutPdp::NumColonne), 0, 99));
    QWidget* larghezzaColonna =
        riga(dettaglio, u"Larghezza colonna (mm)"_s,
             l.reale(dettaglio, u"LarghezzaColonna"_s, campo(&LayoutPdp::LarghezzaColonna)));
    aggiungi(
        dettaglio,
        {riga(dettaglio, u"Inizio dettaglio Y (mm)"_s,
              mmIntero(l, dettaglio, u"YInizioDettaglio"_s, campo(&LayoutPdp::YInizioDettaglio))),
         riga(dettaglio, u"Fine dettaglio Y (mm)"_s,
              mmIntero(l, dettaglio, u"YFineDettaglio"_s, campo(&LayoutPdp::YFineDettaglio))),
         riga(dettaglio, u"Passo righe (mm)"_s,
              l.reale(dettaglio, u"PassoRighe"_s, campo(&LayoutPdp::PassoRighe))),
         dividi, annotazioni, passoAnnotazioni, colonne, numColonne, larghezzaColonna});
    // Short rows come from split descriptions: either option uses the annotation step.
    l.dipende(passoAnnotazioni, [=] { return annotazioni->isChecked() || dividi->isChecked(); });
    // The column count and width apply only to a multi-column detail, so both follow the same box.
    l.dipende(numColonne, [=] { return colonne->isChecked(); });
    l.dipende(larghezzaColonna, [=] { return colonne->isChecked(); });

    QGroupBox* piede = gruppo(pagina, u" Piede "_s, u"GroupPiede"_s);
    QCheckBox* manuale = l.booleano(piede, u"PiedeManualeOk"_s, u"Posizione manuale del piede"_s,
                                    campo(&LayoutPdp::PiedeManualeOk));
    QWidget* xPiede =
        riga(piede, u"X piede (mm)"_s, mmIntero(l, piede, u"XPiede"_s, campo(&LayoutPdp::XPiede)));
    QWidget* yPiede =
        riga(piede, u"Y piede (mm)"_s, mmIntero(l, piede, u"YPiede"_s, campo(&LayoutPdp::YPiede)));
    aggiungi(piede, {l.booleano(piede, u"EliminaPiedeOk"_s, u"Non stampare il piede"_s,
                                campo(&LayoutPdp::EliminaPiedeOk)),
                     manuale, xPiede, yPiede});
    // Without a drawn bottom the footer always goes where these say.
    auto senzaFondo = [&l] {
        // Example: a drawing with Spessore 0.3 and Y2 250 makes this false, so the footer position
        // is then enabled only by the manual box. This lambda holds l by reference, and the rule
        // lambdas below copy it, so they refer to l.
        for (const RecDisegnoPdp& d : l.layout().Disegni) {
            if (d.Spessore > 0 && d.Y2 > 0)
                return false;
        }
        return true;
    };
    // Each call re-reads l.layout().Disegni, so the result follows the drawings as they stand when
    // the rule is checked.
    l.dipende(xPiede, [=] { return manuale->isChecked() || senzaFondo(); });
    l.dipende(yPiede, [=] { return manuale->isChecked() || senzaFondo(); });

    QGroupBox* separatori = gruppo(pagina, u" Righe separatrici "_s, u"GroupRigaSep"_s);
    QCheckBox* sepOk = l.booleano(separatori, u"RigaSepOk"_s, u"Riga di separazione tra le righe"_s,
                                  campo(&LayoutPdp::RigaSepOk));
    QLineEdit* sepX1 = l.reale(separatori, u"RigaSepX1"_s, campo(&LayoutPdp::RigaSepX1));
    QLineEdit* sepX2 = l.reale(separatori, u"RigaSepX2"_s, campo(&LayoutPdp::RigaSepX2));
    QLineEdit* sepSpazio =
        l.reale(separatori, u"RigaSepSpazio"_s, campo(&LayoutPdp::RigaSepSpazio));
    QCheckBox* sepImporti =
        l.booleano(separatori, u"RigaSepImportiOk"_s, u"Solo accanto alle righe con importo"_s,
                   campo(&LayoutPdp::RigaSepImportiOk));
    QWidget* sepDopo = l.booleano(separatori, u"RigaSepDopoOk"_s, u"Dopo la riga con importo"_s,
                                  campo(&LayoutPdp::RigaSepDopoOk));
    // Every field in this list depends only on sepOk. sepDopo stays out of the list because it
    // needs a second condition.
    std::vector<QWidget*> campiSep{
        riga(separatori, u"Da X (mm)"_s, sepX1),
        riga(separatori, u"A X (mm)"_s, sepX2),
        riga(separatori, u"Spazio sotto la riga (mm)"_s, sepSpazio),
        riga(separatori, u"Colore"_s,
             l.colore(separatori, u"RigaSepColore"_s, campo(&LayoutPdp::RigaSepColore))),
        sepImporti,
        l.booleano(separatori, u"RigaSepVuoteOk"_s, u"Solo prima delle righe vuote"_s,
                   campo(&LayoutPdp::RigaSepVuoteOk))};
    // Order in the group: the switch first, then its fields, then sepDopo last.
    separatori->layout()->addWidget(sepOk);
    for (QWidget* w : campiSep) {
        separatori->layout()->addWidget(w);
        l.dipende(w, [=] { return sepOk->isChecked(); });
    }
    separatori->layout()->addWidget(sepDopo);
    // "Dopo la riga con importo" means something only when separators are on and restricted to
    // rows with an amount.
    l.dipende(sepDopo, [=] { return sepOk->isChecked() && sepImporti->isChecked(); });
    // Prefills only on switching on with both X fields empty, so values the user typed are never
    // overwritten. Example: with schema extents minX 10 and maxX 200, the fields get 11 and 199
    // and a spacing of 1.2. The border style is added here and is not removed when the box is
    // switched off.
    QObject::connect(sepOk, &QCheckBox::toggled, separatori, [=](bool acceso) {
        if (!acceso || !vuoto(sepX1) || !vuoto(sepX2))
            return;
        // The extents are read from the editor state when the box is toggled, not when the page is
        // built.
        const EstensioniSchema& e = statoEditorLayout().estensioni;
        sepX1->setText(mm(e.minX + 1));
        sepX2->setText(mm(e.maxX - 1));
        sepSpazio->setText(mm(1.2));
        separatori->setStyleSheet(u"QGroupBox#GroupRigaSep { border: 1px solid gray; }"_s);
    });

    QGroupBox* scure = gruppo(pagina, u" Righe scure "_s, u"GroupRigheScure"_s);
    QCheckBox* scureOk =
        l.booleano(scure, u"RigheChiareScureOk"_s, u"Righe alternate chiare e scure"_s,
                   campo(&LayoutPdp::RigheChiareScureOk));
    QLineEdit* scureX1 = l.reale(scure, u"RigheScureX1"_s, campo(&LayoutPdp::RigheScureX1));
    QLineEdit* scureX2 = l.reale(scure, u"RigheScureX2"_s, campo(&LayoutPdp::RigheScureX2));
    scure->layout()->addWidget(scureOk);
    for (QWidget* w :
         {riga(scure, u"Da X (mm)"_s, scureX1), riga(scure, u"A X (mm)"_s, scureX2),
          riga(scure, u"Colore"_s,
               l.colore(scure, u"ColoreRigheScure"_s, campo(&LayoutPdp::ColoreRigheScure)))}) {
        scure->layout()->addWidget(w);
        l.dipende(w, [=] { return scureOk->isChecked(); });
    }
    // Same prefill for the dark rows, but the full extents are used with no 1 mm margin and there
    // is no spacing field.
    QObject::connect(scureOk, &QCheckBox::toggled, scure, [=](bool acceso) {
        if (!acceso || !vuoto(scureX1) || !vuoto(scureX2))
            return;
        const EstensioniSchema& e = statoEditorLayout().estensioni;
        scureX1->setText(mm(e.minX));
        scureX2->setText(mm(e.maxX));
    });

    QGroupBox* caratteri = gruppo(pagina, u" Caratteri "_s, u"GroupCaratteri"_s);
    aggiungi(caratteri, {l.booleano(caratteri, u"RiduciCaratteriOk"_s,
                                    u"Riduci i caratteri dei testi che non entrano"_s,
                                    campo(&LayoutPdp::RiduciCaratteriOk)),
                         riga(caratteri, u"Variazione caratteri in stampa"_s,
                              l.intero(caratteri, u"VariazioneCarStampa"_s,
                                       campo(&LayoutPdp::VariazioneCarStampa), -99, 99)),
                         riga(caratteri, u"Variazione caratteri nei Pdf"_s,
                              l.intero(caratteri, u"VariazioneCarPdf"_s,
                                       campo(&LayoutPdp::VariazioneCarPdf), -99, 99))});

    // Grid: the sheet group spans rows 0–1 of column 0. Detail and footer stack in column 1,
    // separators and dark rows in column 2, and the characters and transform groups share row 2.
    // The stretch on the empty column 3 keeps the groups packed to the left.
    auto* griglia = new QGridLayout;
    griglia->addWidget(foglio, 0, 0, 2, 1, Qt::AlignTop);
    griglia->addWidget(dettaglio, 0, 1, Qt::AlignTop);
    griglia->addWidget(piede, 1, 1, Qt::AlignTop);
    griglia->addWidget(separatori, 0, 2, Qt::AlignTop);
    griglia->addWidget(scure, 1, 2, Qt::AlignTop);
    griglia->addWidget(caratteri, 2, 0, Qt::AlignTop);
    griglia->addWidget(GruppoTrasforma(pagina, c.trasforma), 2, 1, 1, 2, Qt::AlignTop);
    griglia->setColumnStretch(3, 1);
    auto* v = new QVBoxLayout(pagina);
    v->addLayout(griglia);
    // The loop fills every slot of c.estensioni. Slots 0–2 are named below, so the array needs at
    // least three entries.
    for (QLabel*& e : c.estensioni) {
        e = new QLabel(pagina);
        base::ui::markDataText(e);
        v->addWidget(e);
    }
    c.estensioni[0]->setObjectName(u"LabelSchemaX"_s);
    c.estensioni[1]->setObjectName(u"LabelSchemaY"_s);
    c.estensioni[2]->setObjectName(u"LabelSegue"_s);
    v->addStretch(1);
    return scorrevole(pagina, parent, u"ScrollDimensioni"_s);
}

QWidget* PaginaImmagini(LegamiLayout& l, QWidget* parent, const DatiPagineLayout& d,
                        ControlliPagineLayout& c)
{
    auto* pagina = new QWidget;
    pagina->setObjectName(u"TabSheetImmagini"_s);
    auto* griglia = new QGridLayout;
    // Made first because each image's browse handler reads it. It is added at the bottom of the
    // page.
    QCheckBox* percorsoCompleto = l.booleano(pagina, u"PercorsoCompletoOk"_s,
                                             u"Memorizza il percorso completo dei file immagine"_s,
                                             campo(&LayoutPdp::PercorsoCompletoOk));
    // k is 1-based and used for object names and captions; n is the 0-based index into Immagini.
    // For example, k = 3 gives the prefix "Immagine3_" and Immagini[2].
    for (int k = 1; k <= NumImmagini; ++k) {
        const auto n = std::size_t(k - 1);
        const QString p = u"Immagine"_s + QString::number(k) + u"_"_s;
        QGroupBox* g = gruppo(pagina, u" Immagine "_s + QString::number(k) + u" "_s,
                              u"GroupImmagine"_s + QString::number(k));
        // Turns a pointer to an ImmaginePdp member into an accessor that returns a reference to
        // that member in this slot's Immagini entry. n is captured by value, so each slot keeps
        // its own index after the loop moves on.
        auto blocco = [n](auto membro) {
            return [ n, membro ](LayoutPdp & lay) -> auto&
            {
                return lay.Immagini[n].*membro;
            };
        };
        QCheckBox* inserire =
            l.booleano(g, p + u"Inserire"_s, u"Inserire"_s, blocco(&ImmaginePdp::Inserire));
        QLineEdit* nome = l.testo(g, p + u"NomeFile"_s, blocco(&ImmaginePdp::NomeFile));
        nome->setMinimumWidth(200);
        QPushButton* sfoglia =
            base::ui::makeButton(g, u"ButtonSfoglia"_s + QString::number(k), u"..."_s);
        sfoglia->setToolTip(u"Sceglie il file immagine"_s);
        QObject::connect(sfoglia, &QPushButton::clicked, g, [=] {
            // The dialog opens in the parameters folder, as given by CartellaODati.
            const QString cartella = base::CartellaODati(base::cartelle().CartellaParametri);
            if (!report::ScegliFileApri(
                    u"File immagine"_s, QString(), cartella, u"*"_s,
                    u"Immagini|*.bmp;*.jpg;*.jpeg;*.png;*.gif|Tutti i file|*.*"_s))
                return;
            // When ScegliFileApri returns true, the chosen path is read from the shared
            // file-choice state.
            const QString scelto = report::statoSceltaFile().FileScelto;
            // A bare name is looked for in the parameters folder.
            const bool inCartella =
                QFileInfo(scelto).absolutePath() == QDir(cartella).absolutePath();
            // Example: with folder /p, choosing /p/logo.png stores "logo.png" unless the full path
            // is requested, and choosing /x/logo.png stores the full path.
            nome->setText(percorsoCompleto->isChecked() || !inCartella
                              ? scelto
                              : QFileInfo(scelto).fileName());
        });
        auto* file = new QWidget(g);
        auto* fh = new QHBoxLayout(file);
        fh->setContentsMargins(0, 0, 0, 0);
        fh->addWidget(new QLabel(u"Nome"_s, file));
        fh->addWidget(nome, 1);
        fh->addWidget(sfoglia);
        std::vector<QWidget*> campi{
            file,
            riga(g, u"X1 (mm)"_s, l.intero(g, p + u"X1"_s, blocco(&ImmaginePdp::X1), 0, MaxMm)),
            riga(g, u"Y1 (mm)"_s, l.intero(g, p + u"Y1"_s, blocco(&ImmaginePdp::Y1), 0, MaxMm)),
            riga(g, u"X2 (mm, 0 = automatico)"_s,
                 l.intero(g, p + u"X2"_s, blocco(&ImmaginePdp::X2), 0, MaxMm)),
            riga(g, u"Y2 (mm, 0 = automatico)"_s,
                 l.intero(g, p + u"Y2"_s, blocco(&ImmaginePdp::Y2), 0, MaxMm)),
            l.booleano(g, p + u"CentraX"_s, u"Centra in orizzontale"_s,
                       blocco(&ImmaginePdp::CentraX)),
            l.booleano(g, p + u"CentraY"_s, u"Centra in verticale"_s,
                       blocco(&ImmaginePdp::CentraY))};
        // Only images from 3 on get a source choice. Image 3 binds FonteImmagine3, any later image
        // binds FonteImmagine4, and the group goes into c.fonti[k - 3].
        if (k >= 3) {
            const QStringList fonti{u"File indicato in \"Nome\""_s, u"Allegato jpg"_s,
                                    u"Firma grafica"_s, u"Foto "_s + d.elementoControparte};
            QGroupBox* fonte =
                l.scelta(g, u"FonteImmagine"_s + QString::number(k), u" Fonte "_s, fonti,
                         campo(k == 3 ? &LayoutPdp::FonteImmagine3 : &LayoutPdp::FonteImmagine4));
            c.fonti[std::size_t(k - 3)] = fonte;
            // Toggling any radio button refreshes the tooltips of every source group. c is
            // captured by reference, so it must outlive the page; d is captured by copy.
            for (QRadioButton* r : fonte->findChildren<QRadioButton*>())
                QObject::connect(r, &QRadioButton::toggled, fonte,
                                 [&c, d] { AggiornaSuggerimentiFonti(c, d); });
            campi.push_back(fonte);
        }
        g->layout()->addWidget(inserire);
        for (QWidget* w : campi) {
            g->layout()->addWidget(w);
            l.dipende(w, [=] { return inserire->isChecked(); });
        }
        // Two groups per row: k = 1 goes to (0,0), k = 2 to (0,1) and k = 3 to (1,0).
        griglia->addWidget(g, (k - 1) / 2, (k - 1) % 2, Qt::AlignTop);
    }
    griglia->setColumnStretch(2, 1);
    auto* v = new QVBoxLayout(pagina);
    v->addLayout(griglia);
    v->addWidget(l.booleano(pagina, u"PaginaFinaleOk"_s, u"Pagina finale con l'immagine 4"_s,
                            campo(&LayoutPdp::PaginaFinaleOk)));
    v->addWidget(l.booleano(pagina, u"StretchDrawOk"_s,
                            u"In stampa disegna le immagini adattandole al riquadro"_s,
                            campo(&LayoutPdp::StretchDrawOk)));
    v->addWidget(percorsoCompleto);
    v->addStretch(1);
    return scorrevole(pagina, parent, u"ScrollImmagini"_s);
}

void AggiornaSuggerimentiFonti(const ControlliPagineLayout& c, const DatiPagineLayout& d)
{
    // A null slot is skipped.
    for (QGroupBox* g : c.fonti) {
        if (!g)
            continue;
        // The source is the index of the checked button in the order findChildren lists them, or
        // -1 when none is checked.
        int fonte = -1;
        const QList<QRadioButton*> voci = g->findChildren<QRadioButton*>();
        for (qsizetype i = 0; i < voci.size(); ++i) {
            if (voci[i]->isChecked())
                fonte = int(i);
        }
        g->setToolTip(SuggerimentoFonteImmagine(fonte, d.elementoControparte, d.fotoControparte));
    }
}

QWidget* PaginaCodici(LegamiLayout& l, QWidget* parent, ControlliPagineLayout& c)
{
    c.codici = new QTabWidget(parent);
    c.codici->setObjectName(u"PageControlCodici"_s);
    // Captions of the SEPA fields, in order; their count is also the number of edits asked of
    // campiTagI.
    static const std::array<QString, 5> campiSepa{u"Beneficiario"_s, u"IBAN"_s, u"BIC"_s,
                                                  u"Importo"_s, u"Causale"_s};
    for (int k = 1; k <= NumCodici; ++k) {
        const auto n = std::size_t(k - 1);
        const QString p = u"Codice"_s + QString::number(k) + u"_"_s;
        // Only the last code slot is the SEPA payment QR; every other slot is a generic code.
        const bool sepa = k == NumCodici;
        auto* pagina = new QWidget(c.codici);
        pagina->setObjectName(u"TabSheetCodice"_s + QString::number(k));
        auto blocco = [n](auto membro) {
            return [ n, membro ](LayoutPdp & lay) -> auto&
            {
                return lay.Codici[n].*membro;
            };
        };
        auto* v = new QVBoxLayout(pagina);
        QCheckBox* inserire =
            l.booleano(pagina, p + u"Inserire"_s,
                       sepa ? u"Inserire il QR code di pagamento SEPA"_s : u"Inserire il codice"_s,
                       blocco(&CodicePdp::Inserire));
        v->addWidget(inserire);
        auto* misure = new QWidget(pagina);
        auto* m = new QHBoxLayout(misure);
        m->setContentsMargins(0, 0, 0, 0);
        // X, Y, L and H share one line, each a real field bound to the matching CodicePdp member.
        for (const auto& [nome, membro] :
             {std::pair{u"X"_s, &CodicePdp::X}, std::pair{u"Y"_s, &CodicePdp::Y},
              std::pair{u"L"_s, &CodicePdp::L}, std::pair{u"H"_s, &CodicePdp::H}}) {
            m->addWidget(
                riga(misure, nome + u" (mm)"_s, l.reale(misure, p + nome, blocco(membro))));
        }
        m->addStretch(1);
        std::vector<QWidget*> campi{misure};
        if (sepa) {
            const std::vector<QLineEdit*> edit = l.campiTagI(
                pagina, p + u"Testo"_s, int(campiSepa.size()), blocco(&CodicePdp::Testo));
            // edit[i] is paired with campiSepa[i], which relies on campiTagI returning no more
            // edits than the count passed to it.
            for (std::size_t i = 0; i < edit.size(); ++i) {
                edit[i]->setMinimumWidth(300);
                campi.push_back(riga(pagina, campiSepa[i], edit[i]));
            }
        } else {
            campi.push_back(riga(
                pagina, u"Tipo di codice"_s,
                l.elenco(pagina, p + u"TipoCodice"_s,
                         {u"Codice QR"_s, u"Data Matrix (ECC200)"_s, u"Maxicode"_s, u"Code 128"_s},
                         blocco(&CodicePdp::TipoCodice))));
            auto* etichetta = new QLabel(u"Dati del codice (uno per riga)"_s, pagina);
            campi.push_back(etichetta);
            // The other codes edit the same Testo field as a multi-line block, one datum per line.
            campi.push_back(l.righeTagI(pagina, p + u"Testo"_s, blocco(&CodicePdp::Testo)));
        }
        for (QWidget* w : campi) {
            v->addWidget(w);
            l.dipende(w, [=] { return inserire->isChecked(); });
        }
        v->addStretch(1);
        c.codici->addTab(pagina, sepa ? u"SEPA"_s : u"Codice "_s + QString::number(k));
    }
    // Returned without a scroll area; the tab widget was given parent directly.
    return c.codici;
}

QWidget* PaginaPreferenze(LegamiLayout& l, QWidget* parent, const DatiPagineLayout& d)
{
    auto* pagina = new QWidget;
    pagina->setObjectName(u"TabSheetPreferenze"_s);

    QGroupBox* numero = gruppo(pagina, u" Numero documento "_s, u"GroupNumero"_s);
    aggiungi(
        numero,
        {l.booleano(numero, u"StampaPrefissoNumOk"_s, u"\"N. \" prima del numero"_s,
                    campo(&LayoutPdp::StampaPrefissoNumOk)),
         l.booleano(numero, u"StampaSerieOk"_s, u"Serie dopo il numero (/A, /B ...)"_s,
                    campo(&LayoutPdp::StampaSerieOk)),
         l.booleano(numero, u"StampaAnnoOk"_s, u"Anno dopo il numero"_s,
                    campo(&LayoutPdp::StampaAnnoOk)),
         riga(numero, u"Cifre minime del numero"_s,
              l.intero(numero, u"CifreMinNumDoc"_s, campo(&LayoutPdp::CifreMinNumDoc), 0, 20))});

    QGroupBox* righe = gruppo(pagina, u" Righe e totali "_s, u"GroupRighe"_s);
    // The last two limits come from NumSlotDatiAgg and NumSlotCostanti, so a nonzero value selects
    // one of those slots.
    aggiungi(
        righe,
        {riga(righe, u"Campo articolo aggiuntivo"_s,
              l.nomeLibero(righe, u"CampoAggDettaglio"_s, d.campiArticoli,
                           campo(&LayoutPdp::CampoAggDettaglio))),
         riga(righe, u"Righe da stampare"_s,
              l.testo(righe, u"RigheDaStampare"_s, campo(&LayoutPdp::RigheDaStampare))),
         riga(righe, u"Scritta per sconto 100%"_s,
              l.testo(righe, u"ScrittaSconto100"_s, campo(&LayoutPdp::ScrittaSconto100))),
         l.booleano(righe, u"ImportiIvaCompresaOk"_s, u"Importi delle righe IVA compresa"_s,
                    campo(&LayoutPdp::ImportiIvaCompresaOk)),
         l.booleano(righe, u"CodiceSenzaLottoOk"_s, u"Codice articolo senza lotto"_s,
                    campo(&LayoutPdp::CodiceSenzaLottoOk)),
         l.booleano(righe, u"SdoppiaBarraOk"_s, u"Un dato con \"|\" va in parte alla posizione 2"_s,
                    campo(&LayoutPdp::SdoppiaBarraOk)),
         l.booleano(righe, u"SoloIvaEsenteOk"_s, u"Descrizioni IVA solo per le esenzioni"_s,
                    campo(&LayoutPdp::SoloIvaEsenteOk)),
         l.scelta(righe, u"TipoCategorie"_s, u" Categorie "_s,
                  {u"Numero"_s, u"Descrizione"_s, u"Numero-Descrizione"_s},
                  campo(&LayoutPdp::TipoCategorie)),
         riga(righe, u"Dato aggiuntivo del cambio (0 = lire)"_s,
              l.intero(righe, u"DatoAggCambio"_s, campo(&LayoutPdp::DatoAggCambio), 0,
                       NumSlotDatiAgg)),
         riga(righe, u"Costante per lo split payment"_s,
              l.intero(righe, u"RigaCostSplitPayment"_s, campo(&LayoutPdp::RigaCostSplitPayment), 0,
                       NumSlotCostanti))});

    QGroupBox* foto = gruppo(pagina, u" Foto articoli "_s, u"GroupFoto"_s);
    QCheckBox* fotoOk =
        l.booleano(foto, u"FotoOk"_s, u"Stampa la foto in ogni riga"_s, campo(&LayoutPdp::FotoOk));
    QCheckBox* passoDiverso =
        l.booleano(foto, u"FotoPassoDiversoOk"_s, u"Passo proprio delle foto"_s,
                   campo(&LayoutPdp::FotoPassoDiversoOk));
    // Built before the loop but added after it, because its rule needs two boxes rather than just
    // fotoOk.
    QWidget* passo = riga(foto, u"Passo foto (mm)"_s,
                          l.reale(foto, u"FotoPasso"_s, campo(&LayoutPdp::FotoPasso)));
    foto->layout()->addWidget(fotoOk);
    for (QWidget* w :
         {riga(foto, u"X1 (mm)"_s, mmIntero(l, foto, u"FotoX1"_s, campo(&LayoutPdp::FotoX1))),
          riga(foto, u"X2 (mm, 0 = automatico)"_s,
               mmIntero(l, foto, u"FotoX2"_s, campo(&LayoutPdp::FotoX2))),
          riga(foto, u"Spazio sopra (mm)"_s,
               mmIntero(l, foto, u"FotoSpazioSopra"_s, campo(&LayoutPdp::FotoSpazioSopra))),
          riga(foto, u"Altezza (mm, 0 = passo righe)"_s,
               mmIntero(l, foto, u"FotoAltezza"_s, campo(&LayoutPdp::FotoAltezza))),
          static_cast<QWidget*>(l.booleano(foto, u"UsaFoto2Ok"_s, u"Usa la seconda foto"_s,
                                           campo(&LayoutPdp::UsaFoto2Ok))),
          static_cast<QWidget*>(passoDiverso)}) {
        foto->layout()->addWidget(w);
        l.dipende(w, [=] { return fotoOk->isChecked(); });
    }
    foto->layout()->addWidget(passo);
    // The photo step is enabled only when photos are on and they have their own step.
    l.dipende(passo, [=] { return fotoOk->isChecked() && passoDiverso->isChecked(); });

    QGroupBox* barre = gruppo(pagina, u" Codici a barre "_s, u"GroupCodBar"_s);
    QCheckBox* barreOk =
        l.booleano(barre, u"CodBarRigaOk"_s, u"Codice a barre dell'articolo in ogni riga"_s,
                   campo(&LayoutPdp::CodBarRigaOk));
    barre->layout()->addWidget(barreOk);
    for (QWidget* w :
         {static_cast<QWidget*>(l.booleano(barre, u"CodBarRigaCifreOk"_s,
                                           u"Cifre sotto il codice"_s,
                                           campo(&LayoutPdp::CodBarRigaCifreOk))),
          riga(barre, u"X (mm)"_s,
               l.reale(barre, u"CodBarRigaX"_s, campo(&LayoutPdp::CodBarRigaX))),
          riga(barre, u"Spazio sopra (mm)"_s,
               l.reale(barre, u"CodBarRigaSopra"_s, campo(&LayoutPdp::CodBarRigaSopra))),
          riga(barre, u"Altezza (mm)"_s,
               l.reale(barre, u"CodBarRigaAltezza"_s, campo(&LayoutPdp::CodBarRigaAltezza))),
          riga(barre, u"Modulo (mm)"_s,
               l.reale(barre, u"CodBarRigaModulo"_s, campo(&LayoutPdp::CodBarRigaModulo)))}) {
        barre->layout()->addWidget(w);
        l.dipende(w, [=] { return barreOk->isChecked(); });
    }
    // The barcode defaults have no enable rule; they stay editable whatever CodBarRigaOk says.
    aggiungi(
        barre,
        {riga(barre, u"Modulo predefinito (mm)"_s,
              l.reale(barre, u"ModuloCodBarDefault"_s, campo(&LayoutPdp::ModuloCodBarDefault))),
         riga(barre, u"Riduzione modulo % (30 aghi, 15 getto, 0 laser)"_s,
              l.intero(barre, u"RiduzioneModuloPerc"_s, campo(&LayoutPdp::RiduzioneModuloPerc), 0,
                       100)),
         riga(barre, u"Caratteri massimi (0 = nessun limite)"_s,
              l.intero(barre, u"LungMaxCodBar"_s, campo(&LayoutPdp::LungMaxCodBar), 0, 999))});

    // The grid is installed on the page directly. The stretch on row 3 and column 3 keeps the
    // groups packed at the top left.
    auto* griglia = new QGridLayout(pagina);
    griglia->addWidget(numero, 0, 0, Qt::AlignTop);
    griglia->addWidget(righe, 1, 0, 2, 1, Qt::AlignTop);
    griglia->addWidget(foto, 0, 1, 2, 1, Qt::AlignTop);
    griglia->addWidget(barre, 0, 2, 2, 1, Qt::AlignTop);
    griglia->setColumnStretch(3, 1);
    griglia->setRowStretch(3, 1);
    return scorrevole(pagina, parent, u"ScrollPreferenze"_s);
}

}  // namespace docprint::ui
