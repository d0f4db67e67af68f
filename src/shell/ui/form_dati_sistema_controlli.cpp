// How the settings dialog's controls are made: each bound to its working value, tagged
// for the help pane and listed for the search.

#include "base/testo.h"
#include "base/ui/controlli_comuni.h"
#include "shell/ui/form_dati_sistema.h"
#include "shell/ui/gruppo_radio.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace shell::ui {

namespace {

double valoreDi(const LegameDatSys& l, const ValoriDatSys& v)
{
    return base::NumeroValore(l.valore, &v, l.indice);
}

void impostaValore(const LegameDatSys& l, ValoriDatSys& v, double x)
{
    base::ImpostaNumeroValore(l.valore, &v, l.indice, x);
}

QString testoDi(const LegameDatSys& l, const ValoriDatSys& v)
{
    return base::TestoValore(l.valore, &v, l.indice);
}

void impostaTesto(const LegameDatSys& l, ValoriDatSys& v, const QString& s)
{
    base::ImpostaTestoValore(l.valore, &v, l.indice, s);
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

void TFormDatSys::indicizzaGruppo(GruppoRadio* g, int codice)
{
    indicizza(g, DidascaliaGruppo(g->title(), g->voci()), codice);
}

void TFormDatSys::collegaAggiorna(QCheckBox* c)
{
    connect(c, &QCheckBox::clicked, this, [this] { AggiornaControlliDatSys(); });
}

void TFormDatSys::lega(QWidget* controllo,
                       std::function<void(const LegameDatSys&, ValoriDatSys&)> carica,
                       std::function<void(const LegameDatSys&, ValoriDatSys&)> salva)
{
    const LegameDatSys* l = LegameControllo(controllo->objectName());
    Q_ASSERT(l);
    m_legami.push_back({[l, carica](ValoriDatSys& v) { carica(*l, v); },
                        [l, salva](ValoriDatSys& v) { salva(*l, v); }});
}

QCheckBox* TFormDatSys::casella(const QString& nome, const QString& testo, int tag)
{
    QCheckBox* c = base::ui::makeCheckBox(this, nome, testo);
    etichetta(c, tag);
    lega(
        c, [c](const LegameDatSys& l, ValoriDatSys& v) { c->setChecked(valoreDi(l, v) != 0); },
        [c](const LegameDatSys& l, ValoriDatSys& v) { impostaValore(l, v, c->isChecked()); });
    return c;
}

QSpinBox* TFormDatSys::numero(const QString& nome, int minimo, int massimo, int tag)
{
    QSpinBox* s = base::ui::makeSpinBox(this, nome, minimo, massimo);
    etichetta(s, tag);
    lega(
        s, [s](const LegameDatSys& l, ValoriDatSys& v) { s->setValue(int(valoreDi(l, v))); },
        [s](const LegameDatSys& l, ValoriDatSys& v) { impostaValore(l, v, s->value()); });
    return s;
}

QLineEdit* TFormDatSys::testo(const QString& nome, int tag)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(nome);
    etichetta(e, tag);
    lega(
        e, [e](const LegameDatSys& l, ValoriDatSys& v) { e->setText(testoDi(l, v)); },
        [e](const LegameDatSys& l, ValoriDatSys& v) { impostaTesto(l, v, e->text()); });
    return e;
}

GruppoRadio* TFormDatSys::gruppo(const QString& nome, const QString& titolo,
                                 const QStringList& voci, int tag)
{
    auto* g = new GruppoRadio(titolo, this);
    g->setObjectName(nome);
    g->setVoci(voci);
    etichetta(g, tag);
    g->setProperty("helpAlClic", true);
    m_conSuggerimento.push_back(g);
    connect(g, &GruppoRadio::indiceCambiato, this, [this, tag] {
        if (!m_caricando)
            MostraHelpTag(tag);
    });
    lega(
        g,
        [g](const LegameDatSys& l, ValoriDatSys& v) {
            g->setIndice(base::LimitaIndice(int(valoreDi(l, v)), g->conteggio()));
        },
        [g](const LegameDatSys& l, ValoriDatSys& v) {
            impostaValore(l, v, std::max(g->indice(), 0));
        });
    return g;
}

QPushButton* TFormDatSys::pannelloColore(const QString& nome, int tag)
{
    QPushButton* p = base::ui::makeButton(this, nome, QString());
    p->setFixedSize(48, 22);
    etichetta(p, tag);
    lega(
        p,
        [this, p](const LegameDatSys& l, ValoriDatSys& v) {
            impostaColore(p, quint32(valoreDi(l, v)));
        },
        [p](const LegameDatSys& l, ValoriDatSys& v) {
            impostaValore(l, v, p->property("colore").toUInt());
        });
    if (!serviziDatiSistema().ScegliColore) {
        base::ui::markNotAvailable(p, u"Scelta del colore non disponibile"_s);
    } else {
        connect(p, &QPushButton::clicked, this, [this, p] {
            impostaColore(p, serviziDatiSistema().ScegliColore(p->property("colore").toUInt()));
        });
    }
    return p;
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

}  // namespace shell::ui
