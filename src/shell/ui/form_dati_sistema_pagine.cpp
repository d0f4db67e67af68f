// The eleven pages of "Dati di Sistema", built from VociDatSys: each control bound to its
// working value, tagged for the help pane and listed for the search.

#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/multiutente.h"
#include "base/testo.h"
#include "base/ui/controlli_comuni.h"
#include "shell/pagine_dati_sistema.h"
#include "shell/ui/form_dati_sistema.h"
#include "shell/ui/gruppo_radio.h"
#include "shell/ui/legame_controlli.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace shell::ui {

namespace {

QString testoDi(std::u16string_view t)
{
    return QString::fromUtf16(t.data(), qsizetype(t.size()));
}

QHBoxLayout* riga(QBoxLayout* colonna, QWidget* w)
{
    auto* r = new QHBoxLayout;
    r->addWidget(w);
    r->addStretch(1);
    colonna->addLayout(r);
    return r;
}

}  // namespace

void TFormDatSys::etichetta(QWidget* controllo, int tag)
{
    controllo->setProperty("tagHelp", tag);
}

void TFormDatSys::indicizza(QWidget* controllo, const QString& didascalia, int codice)
{
    m_voci.push_back({controllo, didascalia, codice});
}

void TFormDatSys::collegaAggiorna(QCheckBox* c)
{
    connect(c, &QCheckBox::clicked, this, [this] { AggiornaControlliDatSys(); });
}

void TFormDatSys::conSuggerimento(QWidget* w, int tag)
{
    w->setProperty("helpAlClic", true);
    m_conSuggerimento.push_back(w);
    if (auto* g = qobject_cast<GruppoRadio*>(w))
        connect(g, &GruppoRadio::indiceCambiato, this, [this, tag] {
            if (!m_caricando)
                MostraHelpTag(tag);
        });
}

void TFormDatSys::lega(QWidget* controllo)
{
    const LegameDatSys* l = LegameControllo(controllo->objectName());
    if (qobject_cast<QPushButton*>(controllo)) {  // a colour panel
        m_legami.push_back({[this, controllo, l](ValoriDatSys& v) {
                                impostaColore(
                                    static_cast<QPushButton*>(controllo),
                                    quint32(base::NumeroValore(l->valore, &v, l->indice)));
                            },
                            [controllo, l](ValoriDatSys& v) {
                                base::ImpostaNumeroValore(l->valore, &v, l->indice,
                                                          controllo->property("colore").toUInt());
                            }});
        return;
    }
    m_legami.push_back(
        {[controllo, l](ValoriDatSys& v) { MostraValore(controllo, l->valore, &v, l->indice); },
         [controllo, l](ValoriDatSys& v) { LeggiValore(controllo, l->valore, &v, l->indice); }});
}

QWidget* TFormDatSys::nuovaPagina(int codice, QVBoxLayout*& colonna)
{
    auto* scorrimento = new QScrollArea(m_pagineStack);
    scorrimento->setObjectName(u"TabSheet"_s + QString::number(codice));
    scorrimento->setWidgetResizable(true);
    scorrimento->setFrameShape(QFrame::NoFrame);
    auto* pagina = new QWidget;
    colonna = new QVBoxLayout(pagina);
    scorrimento->setWidget(pagina);
    m_pagineStack->addWidget(scorrimento);
    m_pagine[codice] = scorrimento;
    return pagina;
}

QWidget* TFormDatSys::creaControllo(const VoceDatSys& v, QWidget* genitore)
{
    const QString nome = testoDi(v.nome);
    const QString testo = testoDi(v.testo);
    QWidget* w = nullptr;
    switch (v.tipo) {
        case TipoVoceDatSys::Casella:
            w = base::ui::makeCheckBox(genitore, nome, testo);
            if (v.opzioni & Aggiorna)
                collegaAggiorna(static_cast<QCheckBox*>(w));
            break;
        case TipoVoceDatSys::Numero:
            w = base::ui::makeSpinBox(genitore, nome, v.minimo, v.massimo);
            break;
        case TipoVoceDatSys::Testo:
            w = new QLineEdit(genitore);
            break;
        case TipoVoceDatSys::Gruppo: {
            auto* g = new GruppoRadio(testo, genitore);
            g->setVoci(testoDi(v.voci).split(u'|'));
            g->setColonne(v.colonne);
            conSuggerimento(g, v.tag);
            w = g;
            break;
        }
        case TipoVoceDatSys::Scelta: {
            auto* s = new QComboBox(genitore);
            s->setEditable(v.opzioni & Editabile);
            s->addItems(testoDi(v.voci).split(u'|'));
            if (!s->isEditable())
                conSuggerimento(s, v.tag);
            w = s;
            break;
        }
        case TipoVoceDatSys::Colore:
            w = base::ui::makeButton(genitore, nome, QString());
            w->setFixedSize(48, 22);
            if (!serviziDatiSistema().ScegliColore) {
                base::ui::markNotAvailable(w, u"Scelta del colore non disponibile"_s);
            } else {
                auto* p = static_cast<QPushButton*>(w);
                connect(p, &QPushButton::clicked, this, [this, p] {
                    impostaColore(
                        p, serviziDatiSistema().ScegliColore(p->property("colore").toUInt()));
                });
            }
            break;
        case TipoVoceDatSys::Data: {
            auto* d = new QDateEdit(genitore);
            d->setDisplayFormat(u"dd/MM/yyyy"_s);
            d->setCalendarPopup(true);
            conSuggerimento(d, v.tag);
            w = d;
            break;
        }
        case TipoVoceDatSys::Pulsante:
            w = base::ui::makeButton(genitore, nome, testo);
            collegaPulsante(static_cast<QPushButton*>(w));
            break;
        case TipoVoceDatSys::Nota:
            w = new QLabel(testo, genitore);
            static_cast<QLabel*>(w)->setWordWrap(true);
            break;
        default:
            return nullptr;
    }
    w->setObjectName(nome);
    if (v.tag)
        etichetta(w, v.tag);
    const bool legabile = v.tipo != TipoVoceDatSys::Pulsante && v.tipo != TipoVoceDatSys::Nota &&
                          v.tipo != TipoVoceDatSys::Data;
    if (legabile && !(v.opzioni & Libera))
        lega(w);
    return w;
}

void TFormDatSys::costruisciPagine()
{
    for (int codice : CodiciPagine) {
        QVBoxLayout* colonna = nullptr;
        QWidget* pagina = nuovaPagina(codice, colonna);
        QBoxLayout* dove = colonna;
        QWidget* genitore = pagina;
        QHBoxLayout* ultimaRiga = nullptr;
        for (const VoceDatSys& v : VociDatSys()) {
            if (v.pagina != codice)
                continue;
            const QString nome = testoDi(v.nome);
            const QString testo = testoDi(v.testo);
            const bool indicizzata = !(v.opzioni & NonIndicizzata);
            if (v.opzioni & SoloIndice) {
                indicizza(nullptr, testo, codice);
                continue;
            }
            if (v.tipo == TipoVoceDatSys::Riquadro) {
                auto* r = new QGroupBox(testo, pagina);
                r->setObjectName(nome);
                colonna->addWidget(r);
                indicizza(r, testo, codice);
                dove = new QVBoxLayout(r);
                genitore = r;
                ultimaRiga = nullptr;
                m_posti[nome] = {r, &v};
                continue;
            }
            if (v.tipo == TipoVoceDatSys::FineRiquadro) {
                dove = colonna;
                genitore = pagina;
                ultimaRiga = nullptr;
                continue;
            }
            if (v.tipo == TipoVoceDatSys::Codice) {
                costruisciCodice(v, pagina, colonna);
                continue;
            }
            QWidget* w = creaControllo(v, genitore);
            // A control after its caption sits with it in a box of its own, so the two are
            // shown and hidden together.
            QWidget* posto = w;
            const bool conDidascalia =
                v.tipo == TipoVoceDatSys::Numero || v.tipo == TipoVoceDatSys::Testo ||
                v.tipo == TipoVoceDatSys::Scelta || v.tipo == TipoVoceDatSys::Colore ||
                v.tipo == TipoVoceDatSys::Data;
            if (conDidascalia) {
                posto = new QWidget(genitore);
                auto* r = new QHBoxLayout(posto);
                r->setContentsMargins(0, 0, 0, 0);
                if (!testo.isEmpty()) {
                    auto* l = new QLabel(testo, genitore);
                    l->setObjectName(u"Label"_s + nome);
                    if (v.opzioni & Sopra)
                        dove->addWidget(l);
                    else
                        r->addWidget(l);
                    if (indicizzata)
                        indicizza(l, testo, codice);
                }
                r->addWidget(w, v.tipo == TipoVoceDatSys::Testo ? 1 : 0);
            } else if (indicizzata && !testo.isEmpty()) {
                auto* g = qobject_cast<GruppoRadio*>(w);
                indicizza(w, g ? DidascaliaGruppo(g->title(), g->voci()) : testo, codice);
            }
            if ((v.opzioni & Accanto) && ultimaRiga) {
                ultimaRiga->insertWidget(ultimaRiga->count() - 1, posto);
            } else {
                ultimaRiga = riga(dove, posto);
                if (v.tipo == TipoVoceDatSys::Testo || v.tipo == TipoVoceDatSys::Nota)
                    ultimaRiga->setStretch(0, 1);
            }
            if (v.opzioni & Modificabile)
                m_modificabili.push_back(w);
            if (v.opzioni & Riservata)
                m_riservati.push_back(posto);
            m_posti[nome] = {posto, &v};
        }
        colonna->addStretch(1);
    }
    completaPagine();
}

void TFormDatSys::costruisciCodice(const VoceDatSys& v, QWidget* p, QVBoxLayout* c)
{
    const QString nome = testoDi(v.nome);
    const QString etichettaCodice = testoDi(v.testo);
    auto* e = new QLineEdit(p);
    e->setObjectName(u"EditArr"_s + nome);
    e->setReadOnly(true);
    e->setMinimumWidth(260);
    QPushButton* b = base::ui::makeButton(p, u"ButtonArr"_s + nome, u"..."_s);
    b->setToolTip(u"Consente la modifica del tipo di arrotondamento"_s);
    etichetta(e, v.tag);
    etichetta(b, v.tag);
    auto* r = new QHBoxLayout;
    auto* l = new QLabel(etichettaCodice, p);
    l->setMinimumWidth(140);
    r->addWidget(l);
    r->addWidget(e, 1);
    r->addWidget(b);
    c->addLayout(r);
    m_codici.push_back({etichettaCodice.trimmed(), LegameControllo(e->objectName()), e});
    const std::size_t i = m_codici.size() - 1;
    connect(b, &QPushButton::clicked, this, [this, i] { scegliCodice(m_codici[i]); });
    e->setProperty("indiceCodice", int(i));
}

void TFormDatSys::collegaPulsante(QPushButton* b)
{
    const QString nome = b->objectName();
    const auto testo = [this](const QString& n) { return findChild<QLineEdit*>(n); };
    std::function<void()> azione;
    if (nome.startsWith(u"Sfoglia")) {
        if (!serviziDatiSistema().ScegliCartella) {
            base::ui::markNotAvailable(b, u"Scelta della cartella non disponibile"_s);
            return;
        }
        if (nome.startsWith(u"SfogliaSalvataggio"))
            azione = [this, nome] { scegliCartellaSalvataggio(nome.right(1).toInt() - 1); };
        else
            azione = [this, nome, testo] {
                const QString edit = nome.mid(8);
                ScegliCartellaDatSys(testo(edit), findChild<QLabel*>(u"Label"_s + edit)->text());
            };
    } else if (nome.startsWith(u"DefaultSalvataggio")) {
        azione = [nome, testo] {
            testo(u"EditCartellaSalvataggio"_s + nome.right(1))
                ->setText(u".Salva"_s + nome.right(1));
        };
    } else if (nome == u"ButtonServerDefault") {
        azione = [this] { m_server->setText(u".Archivi"_s); };
    } else if (nome == u"ButtonPrimaNotaServer") {
        azione = [this] { m_primaNota->setText(m_server->text()); };
    } else if (nome == u"ButtonScambioServer") {
        azione = [this] { cartellaScambioDaServer(); };
    } else if (nome == u"ButtonAltreCartelleDefault") {
        azione = [this] {
            m_primaNota->setText(m_server->text());
            cartellaScambioDaServer();
        };
    } else if (nome == u"ButtonAggiornaNumProgr") {
        azione = [this] { aggiornaNumeroPrimaNota(); };
    } else if (nome == u"ButtonColoriDefault") {
        azione = [this] {
            impostaColore(findChild<QPushButton*>(u"PanelColoreClienti"_s), 0xE8FFFF);
            impostaColore(findChild<QPushButton*>(u"PanelColoreFornitori"_s), 0xFBEFE6);
            impostaColore(findChild<QPushButton*>(u"PanelColoreIntestTabelle"_s), 0xF5F1F1);
        };
    }
    if (azione)
        connect(b, &QPushButton::clicked, this, azione);
}

// What the description cannot say: limits and texts known only now, the dates of the last
// backups and the visibility of the window-size list.
void TFormDatSys::completaPagine()
{
    m_nome = findChild<QLineEdit*>(u"EditNomePostazione"_s);
    m_codicePostazione = findChild<QSpinBox*>(u"SpinEditPostazione"_s);
    m_codicePostazione->setMaximum(std::max(1, base::statoMultiutente().MaxUtenti));
    m_utentiCollegati = findChild<QLabel*>(u"LabelUtentiCollegati"_s);
    QString elenco;
    if (base::impostazioni().MultiutenteOk)
        base::ElencoUtentiCollegati(elenco);
    m_utentiCollegati->setText(m_utentiCollegati->text() + elenco);
    m_interoPercorso = findChild<QCheckBox*>(u"CheckBoxInteroPercorso"_s);
    m_server = findChild<QLineEdit*>(u"EditCartellaServer"_s);
    m_primaNota = findChild<QLineEdit*>(u"EditCartellaPrimaNota"_s);
    m_scambio = findChild<QLineEdit*>(u"EditCartellaScambio"_s);
    m_etichettaServer = findChild<QLabel*>(u"LabelEditCartellaServer"_s);
    const base::Cartelle& cart = base::cartelle();
    findChild<QLabel*>(u"LabelOrigine"_s)->setText(u"Origine  :   "_s + cart.CartellaDati);
    auto* programma = findChild<QLabel*>(u"LabelProgramma"_s);
    programma->setText(u"Programma:   "_s + cart.CartellaProgramma);
    programma->setVisible(cart.CartellaDati != cart.CartellaProgramma);
    findChild<QLabel*>(u"LabelSalvataggiBloccati"_s)->setStyleSheet(u"color: #c00000;"_s);
    m_numProgr = findChild<QLineEdit*>(u"EditNumProgrPN"_s);
    m_numProgr->setMaximumWidth(120);
    m_riservatiOk = findChild<QCheckBox*>(u"CheckBoxComandiRiservati"_s);
    m_annoDueCifre = findChild<QCheckBox*>(u"CheckBoxAnnoDueCifre"_s);
    m_scala = findChild<QCheckBox*>(u"CheckBoxScalaFinestre"_s);
    m_legami.push_back(
        {[](ValoriDatSys&) {},
         [this](ValoriDatSys& v) { v.scalaFinestreVisibile = !m_scala->isHidden(); }});
    for (std::size_t k = 0; k < m_salva.size(); ++k) {
        const QString n = QString::number(k + 1);
        m_salva[k].casella = findChild<QCheckBox*>(u"CheckBoxCartella"_s + n);
        m_salva[k].ultimo = findChild<QDateEdit*>(u"DateTimePicker"_s + n);
        m_salva[k].posto = m_posti.at(u"DateTimePicker"_s + n).posto;
        QDateEdit* data = m_salva[k].ultimo;
        m_legami.push_back({[](ValoriDatSys&) {},
                            [data, k, this](ValoriDatSys& v) {
                                v.ultimoSalvataggioVisibile[k] = !m_salva[k].posto->isHidden();
                                if (!v.ultimoSalvataggioVisibile[k])
                                    return;
                                const QDate d = data->date();
                                v.UltimoSalvataggio[k] =
                                    base::ChiaveData(d.day(), d.month(), d.year());
                            }});
    }
}

}  // namespace shell::ui
