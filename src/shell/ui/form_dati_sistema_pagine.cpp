// The eleven pages of "Dati di Sistema", built from VociDatSys: each control bound to its
// working value and tagged for the help pane; captions and their controls aligned in columns.

#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/multiutente.h"
#include "base/nomi_file.h"
#include "base/ui/campo_data.h"
#include "base/ui/controlli_comuni.h"
#include "shell/pagine_dati_sistema.h"
#include "shell/ui/form_dati_sistema.h"
#include "shell/ui/gruppo_radio.h"
#include "shell/ui/legame_controlli.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>

using namespace Qt::StringLiterals;

namespace shell::ui {

namespace {

/// A row of widgets closed by a stretch, so that later ones of the row go before it.
QHBoxLayout* nuovaRiga()
{
    // The trailing stretch pushes the row's widgets to the left. aggiungi relies on it always
    // being the last item.
    auto* r = new QHBoxLayout;
    r->addStretch(1);
    return r;
}

void aggiungi(QHBoxLayout* r, QWidget* w, int stretch = 0)
{
    // The widget goes just before the stretch. For example, in the row [stretch] with count 1, it
    // is inserted at 0, giving [w, stretch].
    r->insertWidget(r->count() - 1, w, stretch);
    // When the widget asks to widen, the trailing stretch's factor drops to 0, so the widget takes
    // the spare width. After the insert above, count is 2 and index 1 is the stretch.
    if (stretch)
        r->setStretch(r->count() - 1, 0);
}

}  // namespace

void TFormDatSys::lega(QWidget* controllo)
{
    const LegameDatSys* l = LegameControllo(controllo->objectName());
    // As in controlli, but loading goes through MostraValoreIntero. The binding is found by
    // objectName, so the name must already be set.
    m_legami.push_back(
        {[controllo, l](auto& v) { MostraValoreIntero(controllo, l->valore, &v, l->indice); },
         [controllo, l](ValoriDatSys& v) { LeggiValore(controllo, l->valore, &v, l->indice); }});
}

QWidget* TFormDatSys::creaControllo(const VoceDatSys& v, QWidget* genitore)
{
    // Both the control's object name and its visible text come from the description through
    // TestoVoce.
    const QString nome = TestoVoce(v.nome);
    const QString testo = TestoVoce(v.testo);
    QWidget* w = nullptr;
    switch (v.tipo) {
        case TipoVoceDatSys::Casella:
            w = base::ui::makeCheckBox(genitore, nome, testo);
            // Only entries with the Aggiorna option re-run AggiornaControlliDatSys, which
            // re-enables dependent controls when clicked.
            if (v.opzioni & Aggiorna)
                connect(static_cast<QCheckBox*>(w), &QCheckBox::clicked, this,
                        [this] { AggiornaControlliDatSys(); });
            break;
        case TipoVoceDatSys::Numero:
            w = base::ui::makeSpinBox(genitore, nome, v.minimo, v.massimo);
            break;
        case TipoVoceDatSys::Testo:
            w = new QLineEdit(genitore);
            break;
        case TipoVoceDatSys::Gruppo: {
            auto* g = new GruppoRadio(testo, genitore);
            g->setObjectName(nome);  // before the items, which are named after it
            // The description holds the radio items as one text separated by '|'. For example,
            // "A|B|C" gives three items.
            g->setVoci(TestoVoce(v.voci).split(u'|'));
            g->setColonne(v.colonne);
            connect(g, &GruppoRadio::indiceCambiato, this, [this, tag = v.tag] {
                if (!m_caricando)
                    MostraHelpTag(tag);
            });
            w = g;
            break;
        }
        case TipoVoceDatSys::Scelta:
            w = new QComboBox(genitore);
            // Only a combo with the Editabile option accepts typed text. Otherwise its value is
            // one of the listed items.
            static_cast<QComboBox*>(w)->setEditable(v.opzioni & Editabile);
            static_cast<QComboBox*>(w)->addItems(TestoVoce(v.voci).split(u'|'));
            break;
        case TipoVoceDatSys::Colore:
            w = base::ui::makeButton(genitore, nome, QString());
            w->setFixedSize(48, 22);
            if (!serviziDatiSistema().ScegliColore) {
                base::ui::markNotAvailable(w, u"Scelta del colore non disponibile"_s);
            } else {
                auto* p = static_cast<QPushButton*>(w);
                connect(p, &QPushButton::clicked, this, [p] {
                    ImpostaColorePannello(
                        p, serviziDatiSistema().ScegliColore(p->property("colore").toUInt()));
                });
            }
            break;
        case TipoVoceDatSys::Data:
            w = new base::ui::CampoData(genitore);
            break;
        case TipoVoceDatSys::Pulsante:
            w = base::ui::makeButton(genitore, nome, testo);
            collegaPulsante(static_cast<QPushButton*>(w));
            break;
        case TipoVoceDatSys::Nota:
        case TipoVoceDatSys::Didascalia:
            w = new QLabel(testo, genitore);
            static_cast<QLabel*>(w)->setWordWrap(v.tipo == TipoVoceDatSys::Nota);
            break;
        case TipoVoceDatSys::Codice:
            // A rounding code builds its own box, with names, tags and binding inside creaCodice,
            // so the common naming and binding below is skipped.
            return creaCodice(v, genitore);
        default:
            // Any type not handled here makes no control.
            return nullptr;
    }
    // The name is set before lega at the end, because lega finds the value binding by objectName.
    w->setObjectName(nome);
    if (!v.suggerimento.empty())
        w->setToolTip(TestoVoce(v.suggerimento));
    // A tag of 0 leaves the control without "tagHelp".
    if (v.tag)
        w->setProperty("tagHelp", v.tag);
    // A control whose value is chosen shows its help when clicked and its hint from the help.
    if (v.tipo == TipoVoceDatSys::Gruppo || v.tipo == TipoVoceDatSys::Data ||
        (v.tipo == TipoVoceDatSys::Scelta && !(v.opzioni & Editabile))) {
        w->setProperty("helpAlClic", true);
        m_conSuggerimento.push_back(w);
    }
    // Buttons, notes, captions and date fields are never bound here. The three backup dates get
    // save-only bindings in completaPagine. The Libera option opts any other entry out.
    const bool legabile = v.tipo != TipoVoceDatSys::Pulsante && v.tipo != TipoVoceDatSys::Nota &&
                          v.tipo != TipoVoceDatSys::Data && v.tipo != TipoVoceDatSys::Didascalia;
    if (legabile && !(v.opzioni & Libera))
        lega(w);
    return w;
}

// A control with a caption before it takes a row of the container's grid: the caption in
// the first column, the control (and the entries beside it) in the second. Any other entry
// ends the grid and takes a row of its own.
void TFormDatSys::costruisciPagine()
{
    // Each page code gets its own scroll area in the stack, built the same way nuovaPagina builds
    // one.
    for (int codice : CodiciPagine) {
        auto* scorrimento = new QScrollArea(m_pagineStack);
        scorrimento->setObjectName(u"TabSheet"_s + QString::number(codice));
        scorrimento->setWidgetResizable(true);
        scorrimento->setFrameShape(QFrame::NoFrame);
        auto* pagina = new QWidget;
        auto* colonna = new QVBoxLayout(pagina);
        scorrimento->setWidget(pagina);
        m_pagineStack->addWidget(scorrimento);
        m_pagine[codice] = scorrimento;

        // dove and genitore follow the current container (the page, or the open group box).
        // griglia is the caption grid being filled, and ultimaRiga is the row that Accanto entries
        // join.
        QVBoxLayout* dove = colonna;
        QWidget* genitore = pagina;
        QGridLayout* griglia = nullptr;
        QHBoxLayout* ultimaRiga = nullptr;
        for (const VoceDatSys& v : VociDatSys()) {
            // SoloIndice entries exist only for the search index and get no control.
            if (v.pagina != codice || (v.opzioni & SoloIndice))
                continue;
            const QString nome = TestoVoce(v.nome);
            const QString testo = TestoVoce(v.testo);
            if (v.tipo == TipoVoceDatSys::Riquadro || v.tipo == TipoVoceDatSys::FineRiquadro) {
                // Opening or closing a box resets the grid and the last row. An Accanto entry just
                // after a box boundary therefore starts a row of its own.
                griglia = nullptr;
                ultimaRiga = nullptr;
                genitore = pagina;
                dove = colonna;
                if (v.tipo == TipoVoceDatSys::FineRiquadro)
                    continue;
                auto* r = new QGroupBox(testo, pagina);
                r->setObjectName(nome);
                colonna->addWidget(r);
                dove = new QVBoxLayout(r);
                genitore = r;
                // The box is registered with no caption, so mostra can show or hide the whole box
                // by its name.
                m_posti[nome] = {r, nullptr, &v};
                continue;
            }
            QWidget* w = creaControllo(v, genitore);
            const bool didascalia = v.tipo == TipoVoceDatSys::Didascalia;
            // A separate caption is made only for a non-empty text on a control that does not
            // display its own text. Tick boxes, radio groups, buttons, notes and captions carry
            // their text themselves.
            const bool conDidascalia = !testo.isEmpty() && v.tipo != TipoVoceDatSys::Casella &&
                                       v.tipo != TipoVoceDatSys::Gruppo &&
                                       v.tipo != TipoVoceDatSys::Pulsante &&
                                       v.tipo != TipoVoceDatSys::Nota && !didascalia;
            QLabel* l = nullptr;
            if (conDidascalia) {
                l = new QLabel(testo, genitore);
                l->setObjectName(NomeDidascalia(v));
            }
            // A control beside the one before it sits with its caption in a box of its own,
            // so the two are shown and hidden together.
            QWidget* posto = w;
            // A captioned Accanto entry is wrapped with its caption in one box. Clearing l keeps
            // the caption from being placed again, and m_posti then records only the box.
            if ((v.opzioni & Accanto) && ultimaRiga && l) {
                posto = new QWidget(genitore);
                auto* r = new QHBoxLayout(posto);
                r->setContentsMargins(0, 0, 0, 0);
                r->addWidget(l);
                r->addWidget(w);
                l = nullptr;
            }
            const int allarga = VoceLarga(v);
            // An Accanto entry joins the previous entry's row, before that row's trailing stretch.
            if ((v.opzioni & Accanto) && ultimaRiga) {
                aggiungi(ultimaRiga, posto, allarga);
            } else if ((l || didascalia) && !(v.opzioni & Sopra)) {
                if (!griglia) {
                    griglia = new QGridLayout;
                    // Only the control column stretches, so the captions of consecutive rows line
                    // up in the first column.
                    griglia->setColumnStretch(1, 1);
                    dove->addLayout(griglia);
                }
                const int riga = griglia->rowCount();
                // A Didascalia sits in the caption column itself. Its row in the second column
                // stays empty, but later Accanto entries can still join it.
                griglia->addWidget(didascalia ? w : l, riga, 0);
                ultimaRiga = nuovaRiga();
                griglia->addLayout(ultimaRiga, riga, 1);
                if (!didascalia)
                    aggiungi(ultimaRiga, w, allarga);
            } else {
                // A full-width entry ends the grid, so the next captioned entry opens a new grid
                // below it.
                griglia = nullptr;
                if (l)
                    dove->addWidget(l);
                ultimaRiga = nuovaRiga();
                dove->addLayout(ultimaRiga);
                aggiungi(ultimaRiga, posto, allarga);
                if (v.opzioni & Destra)
                    static_cast<QLabel*>(w)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            if (v.opzioni & Riservata)  // shown by a tick box of its page: nothing may move
                base::ui::tieniPosto({posto, l});
            // Nameless entries are not registered in m_posti, so mostra cannot reach them.
            if (!nome.isEmpty())
                m_posti[nome] = {posto, l, &v};
        }
        // The final stretch keeps each page's content packed at the top.
        colonna->addStretch(1);
    }
    // The page fix-ups run only after every page exists, because they look up controls by name
    // across all pages.
    completaPagine();
}

QWidget* TFormDatSys::creaCodice(const VoceDatSys& v, QWidget* genitore)
{
    const QString nome = TestoVoce(v.nome);
    auto* posto = new QWidget(genitore);
    auto* r = new QHBoxLayout(posto);
    r->setContentsMargins(0, 0, 0, 0);
    auto* e = new QLineEdit(posto);
    e->setObjectName(u"EditArr"_s + nome);
    // The description is read-only. It changes only through the "..." button, which opens
    // scegliCodice.
    e->setReadOnly(true);
    e->setMinimumWidth(260);
    QPushButton* b = base::ui::makeButton(posto, u"ButtonArr"_s + nome, u"..."_s);
    b->setToolTip(u"Consente la modifica del tipo di arrotondamento"_s);
    e->setProperty("tagHelp", v.tag);
    b->setProperty("tagHelp", v.tag);
    r->addWidget(e, 1);
    r->addWidget(b);
    // The binding is looked up by the edit's name, "EditArr" plus the entry name. The caption used
    // by the chooser is trimmed.
    m_codici.push_back({TestoVoce(v.testo).trimmed(), LegameControllo(e->objectName()), e});
    const std::size_t i = m_codici.size() - 1;
    // The lambda captures the index, not a reference. Later push_backs may reallocate m_codici,
    // but the index stays valid.
    connect(b, &QPushButton::clicked, this, [this, i] { scegliCodice(m_codici[i]); });
    e->setProperty("indiceCodice", int(i));
    return posto;
}

void TFormDatSys::collegaPulsante(QPushButton* b)
{
    const QString nome = b->objectName();
    std::function<void()> azione;
    // Folder buttons are recognised by the "Sfoglia" prefix. Without the folder service they are
    // only marked unavailable, and nothing is connected.
    if (nome.startsWith(u"Sfoglia")) {
        if (!serviziDatiSistema().ScegliCartella) {
            base::ui::markNotAvailable(b, u"Scelta della cartella non disponibile"_s);
            return;
        }
        azione = [this, nome] { scegliCartella(nome); };
    } else if (nome == u"ButtonAggiornaNumProgr") {
        azione = [this] {
            // On a failed update, the focus returns to the number field so the value can be
            // corrected.
            if (!AggiornaNumeroPrimaNota(m_numProgr->text()))
                m_numProgr->setFocus();
        };
    } else if (nome == u"ButtonColoriDefault") {
        azione = [this] {
            // Restores fixed default colours on the three colour panels. They are written to the
            // panels only, and the bindings save them on OK.
            ImpostaColorePannello(findChild<QPushButton*>(u"PanelColoreClienti"_s), 0xE8FFFF);
            ImpostaColorePannello(findChild<QPushButton*>(u"PanelColoreFornitori"_s), 0xFBEFE6);
            ImpostaColorePannello(findChild<QPushButton*>(u"PanelColoreIntestTabelle"_s), 0xF5F1F1);
        };
    } else {
        azione = [this, nome] {
            // TestiPulsanteDatSys reads edits by name at click time through this reader. It
            // returns pairs of an edit name and the text to put in that edit.
            const auto testo = [this](const QString& n) {
                return findChild<QLineEdit*>(n)->text();
            };
            for (const auto& [edit, t] : TestiPulsanteDatSys(nome, testo))
                findChild<QLineEdit*>(edit)->setText(t);
        };
    }
    connect(b, &QPushButton::clicked, this, azione);
}

// What the description cannot say: limits and texts known only now, the dates of the last
// backups and the visibility of the window-size list.
void TFormDatSys::completaPagine()
{
    // The upper limit comes from MaxUtenti but is never below 1. For example, MaxUtenti 0 gives a
    // range of 1 to 1, never an empty one.
    findChild<QSpinBox*>(u"SpinEditPostazione"_s)
        ->setMaximum(std::max(1, base::statoMultiutente().MaxUtenti));
    auto* collegati = findChild<QLabel*>(u"LabelUtentiCollegati"_s);
    QString elenco;
    // The list of connected users is added to the label's own text only in multi-user operation.
    // Otherwise the label keeps its description text.
    if (base::impostazioni().MultiutenteOk)
        base::ElencoUtentiCollegati(elenco);
    collegati->setText(collegati->text() + elenco);
    m_interoPercorso = findChild<QCheckBox*>(u"CheckBoxInteroPercorso"_s);
    m_etichettaServer = findChild<QLabel*>(u"LabelEditCartellaServer"_s);
    const base::Cartelle& cart = base::cartelle();
    findChild<QLabel*>(u"LabelOrigine"_s)->setText(u"Origine  :   "_s + cart.CartellaDati);
    auto* programma = findChild<QLabel*>(u"LabelProgramma"_s);
    programma->setText(u"Programma:   "_s + cart.CartellaProgramma);
    // The program folder is shown only when it differs from the data folder.
    programma->setVisible(cart.CartellaDati != cart.CartellaProgramma);
    findChild<QLabel*>(u"LabelSalvataggiBloccati"_s)->setStyleSheet(u"color: #c00000;"_s);
    m_numProgr = findChild<QLineEdit*>(u"EditNumProgrPN"_s);
    m_numProgr->setMaximumWidth(120);
    findChild<QLineEdit*>(u"EditNomePostazione"_s)
        ->setPlaceholderText(u"Inserire il Nome utente"_s);
    findChild<QLineEdit*>(u"EditFattoreScalaPdf"_s)->setMaximumWidth(120);
    auto* scala = findChild<QCheckBox*>(u"CheckBoxScalaFinestre"_s);
    // This binding is save-only. It records whether the window-scale tick box is visible, and
    // loading does nothing.
    m_legami.push_back(
        {[](ValoriDatSys&) {},
         [scala](ValoriDatSys& v) { v.scalaFinestreVisibile = !scala->isHidden(); }});
    for (std::size_t k = 0; k < m_salva.size(); ++k) {
        // Picker k+1 backs folder k. For example, k 0 uses "DateTimePicker1".
        QDateEdit* data = findChild<QDateEdit*>(u"DateTimePicker"_s + QString::number(k + 1));
        m_salva[k] = data;
        m_legami.push_back({[](ValoriDatSys&) {},
                            [data, k](ValoriDatSys& v) {
                                v.ultimoSalvataggioVisibile[k] = !data->isHidden();
                                // A hidden date saves only its visibility. UltimoSalvataggio[k]
                                // then keeps the value it already had.
                                if (!v.ultimoSalvataggioVisibile[k])
                                    return;
                                const QDate d = data->date();
                                v.UltimoSalvataggio[k] =
                                    base::ChiaveData(d.day(), d.month(), d.year());
                            }});
    }
}

}  // namespace shell::ui
