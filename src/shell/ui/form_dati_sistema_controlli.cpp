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

QCheckBox* TFormDatSys::casella(const QString& nome, const QString& testo, int tag,
                                std::function<bool&(ValoriDatSys&)> f)
{
    QCheckBox* c = base::ui::makeCheckBox(this, nome, testo);
    etichetta(c, tag);
    m_legami.push_back({[c, f](ValoriDatSys& v) { c->setChecked(f(v)); },
                        [c, f](ValoriDatSys& v) { f(v) = c->isChecked(); }});
    return c;
}

QSpinBox* TFormDatSys::numero(const QString& nome, int minimo, int massimo, int tag,
                              std::function<int&(ValoriDatSys&)> f)
{
    QSpinBox* s = base::ui::makeSpinBox(this, nome, minimo, massimo);
    etichetta(s, tag);
    m_legami.push_back({[s, f](ValoriDatSys& v) { s->setValue(f(v)); },
                        [s, f](ValoriDatSys& v) { f(v) = s->value(); }});
    return s;
}

QLineEdit* TFormDatSys::testo(const QString& nome, int tag,
                              std::function<QString&(ValoriDatSys&)> f)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(nome);
    etichetta(e, tag);
    m_legami.push_back({[e, f](ValoriDatSys& v) { e->setText(f(v)); },
                        [e, f](ValoriDatSys& v) { f(v) = e->text(); }});
    return e;
}

GruppoRadio* TFormDatSys::gruppo(const QString& nome, const QString& titolo,
                                 const QStringList& voci, int tag,
                                 std::function<int&(ValoriDatSys&)> f)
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
    m_legami.push_back(
        {[g, f](ValoriDatSys& v) { g->setIndice(base::LimitaIndice(f(v), g->conteggio())); },
         [g, f](ValoriDatSys& v) { f(v) = std::max(g->indice(), 0); }});
    return g;
}

QPushButton* TFormDatSys::pannelloColore(const QString& nome, int tag,
                                         std::function<quint32&(ValoriDatSys&)> f)
{
    QPushButton* p = base::ui::makeButton(this, nome, QString());
    p->setFixedSize(48, 22);
    etichetta(p, tag);
    m_legami.push_back({[this, p, f](ValoriDatSys& v) { impostaColore(p, f(v)); },
                        [p, f](ValoriDatSys& v) { f(v) = p->property("colore").toUInt(); }});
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
