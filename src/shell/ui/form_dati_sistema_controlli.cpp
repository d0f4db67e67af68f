// How the settings dialog's controls are made: each bound to its working value, tagged
// for the help pane and listed for the search.

#include "base/testo.h"
#include "base/ui/controlli_comuni.h"
#include "shell/ui/form_dati_sistema.h"
#include "shell/ui/gruppo_radio.h"
#include "shell/ui/legame_controlli.h"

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

// Stores the help tag as the dynamic property "tagHelp", the same property creaControllo sets from
// a description's tag.
void TFormDatSys::etichetta(QWidget* controllo, int tag)
{
    controllo->setProperty("tagHelp", tag);
}

// Adds the control to the search entries in m_voci, with the caption the search matches and the
// code of the page it lives on.
void TFormDatSys::indicizza(QWidget* controllo, const QString& didascalia, int codice)
{
    m_voci.push_back({controllo, didascalia, codice});
}

// A radio group is listed under one caption, built by DidascaliaGruppo from its title and its item
// texts.
void TFormDatSys::indicizzaGruppo(GruppoRadio* g, int codice)
{
    indicizza(g, DidascaliaGruppo(g->title(), g->voci()), codice);
}

// QCheckBox::clicked comes only from the user or from click(), not from setChecked, so filling the
// controls from code does not trigger this refresh.
void TFormDatSys::collegaAggiorna(QCheckBox* c)
{
    connect(c, &QCheckBox::clicked, this, [this] { AggiornaControlliDatSys(); });
}

void TFormDatSys::lega(QWidget* controllo)
{
    const LegameDatSys* l = LegameControllo(controllo->objectName());
    Q_ASSERT(l);
    // carica writes the working value into the control with MostraValore; salva reads the control
    // back into the values with LeggiValore. Both use the entry's value and index.
    m_legami.push_back(
        {[controllo, l](ValoriDatSys& v) { MostraValore(controllo, l->valore, &v, l->indice); },
         [controllo, l](ValoriDatSys& v) { LeggiValore(controllo, l->valore, &v, l->indice); }});
}

QCheckBox* TFormDatSys::casella(const QString& nome, const QString& testo, int tag)
{
    QCheckBox* c = base::ui::makeCheckBox(this, nome, testo);
    etichetta(c, tag);
    lega(c);
    return c;
}

QSpinBox* TFormDatSys::numero(const QString& nome, int minimo, int massimo, int tag)
{
    QSpinBox* s = base::ui::makeSpinBox(this, nome, minimo, massimo);
    etichetta(s, tag);
    lega(s);
    return s;
}

QLineEdit* TFormDatSys::testo(const QString& nome, int tag)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(nome);
    etichetta(e, tag);
    lega(e);
    return e;
}

// A radio group has its help shown on click and its hint taken from the help, as listed in
// m_conSuggerimento.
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
        // m_caricando is set while the controls are being filled, so an index changed by code does
        // not move the help pane.
        if (!m_caricando)
            MostraHelpTag(tag);
    });
    lega(g);
    return g;
}

QPushButton* TFormDatSys::pannelloColore(const QString& nome, int tag)
{
    QPushButton* p = base::ui::makeButton(this, nome, QString());
    p->setFixedSize(48, 22);
    etichetta(p, tag);
    const LegameDatSys* l = LegameControllo(nome);
    // The colour lives in the button's "colore" property. Loading paints it from the numeric
    // value, and saving writes that property back unchanged.
    m_legami.push_back({[this, p, l](ValoriDatSys& v) {
                            impostaColore(p, quint32(base::NumeroValore(l->valore, &v, l->indice)));
                        },
                        [p, l](ValoriDatSys& v) {
                            base::ImpostaNumeroValore(l->valore, &v, l->indice,
                                                      p->property("colore").toUInt());
                        }});
    // Without the colour service, the button is only marked as not available and no click handler
    // is connected.
    if (!serviziDatiSistema().ScegliColore) {
        base::ui::markNotAvailable(p, u"Scelta del colore non disponibile"_s);
    } else {
        connect(p, &QPushButton::clicked, this, [this, p] {
            impostaColore(p, serviziDatiSistema().ScegliColore(p->property("colore").toUInt()));
        });
    }
    return p;
}

// Builds a scrolling page named "TabSheet" plus the code, stacks it, and records it in m_pagine so
// AttivaPaginaCodice can find it. The caller receives the page's column through colonna.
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
