/*
 * Builds the layout editor's controls, each paired with a fill step that copies a LayoutPdp field
 * into the control and a save step that copies it back, both kept in m_legami. riempi runs every
 * fill step in build order and then re-applies the visibility rules recorded by dipende; salva
 * runs every save step with one shared error flag, which only the real-number fields ever pass on
 * to a parser. Several builders keep, in a shared pointer, what their fill step showed, so the
 * save step writes back only when the user changed the control. Fields are reached through
 * CampoLayout accessors on the bound layout.
 */
#include "docprint/ui/legami_layout.h"

#include "base/numeri.h"
#include "base/testo.h"
#include "base/ui/colori.h"
#include "base/ui/controlli_comuni.h"
#include "report/ui/controlli_ui.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace docprint::ui {

namespace {

// The number format code passed to FormattaNumero and TestoInNumeroErr for every real field.
constexpr int CodiceMisure = 11;

// Takes fields off the front until the text is used up, so the loop relies on EstraiCampoTagI
// shortening testo; an empty payload gives an empty list.
QStringList dividiTagI(QString testo)
{
    QStringList campi;
    while (!testo.isEmpty())
        campi << base::EstraiCampoTagI(testo);
    return campi;
}

// The inverse of dividiTagI: each field is wrapped again by CampoTagI and the results are
// concatenated in order.
QString unisciTagI(const QStringList& campi)
{
    QString testo;
    for (const QString& c : campi)
        testo += base::CampoTagI(c);
    return testo;
}

}  // namespace

void ImpostaColorePannello(QPushButton* pannello, std::int32_t colore)
{
    // The raw value is kept in the "colore" property, which ColorePannello reads back, so the
    // value saved is never derived from the stylesheet.
    pannello->setProperty("colore", colore);
    // Only the low 24 bits are painted and a negative value is painted as 0, but the property
    // still holds it: -1 is shown as colour 0 and saved as -1.
    const QColor q = base::ui::coloreQt(quint32(std::max(colore, 0)) & 0xFFFFFFu);
    pannello->setStyleSheet(
        u"QPushButton { background-color: %1; border: 1px solid gray; }"_s.arg(q.name()));
}

std::int32_t ColorePannello(const QPushButton* pannello)
{
    return pannello->property("colore").toInt();
}

QSpinBox* LegamiLayout::intero(QWidget* parent, const QString& nome, CampoLayout<std::int32_t> c,
                               int minimo, int massimo)
{
    // The spin box clamps to minimo..massimo; for example a stored 500 with massimo 100 shows 100
    // and records 100 in mostrato, so an untouched box saves nothing and 500 survives.
    QSpinBox* w = base::ui::makeSpinBox(parent, nome, minimo, massimo);
    // A value the box cannot hold is kept while the box is not touched.
    auto mostrato = std::make_shared<int>(0);
    m_legami.push_back({[this, w, c, mostrato] {
                            w->setValue(c(m_layout));
                            *mostrato = w->value();
                        },
                        [this, w, c, mostrato](bool&) {
                            // A save happens only when the box differs from what the fill step
                            // left in it.
                            if (w->value() != *mostrato)
                                c(m_layout) = w->value();
                        }});
    return w;
}

QLineEdit* LegamiLayout::reale(QWidget* parent, const QString& nome, CampoLayout<double> c)
{
    auto* w = new QLineEdit(parent);
    w->setObjectName(nome);
    w->setMaximumWidth(90);
    // The editor's confirm refuses a text here that does not read as a number.
    w->setProperty("numeroLayout", true);
    // Two decimals are shown: an untouched text keeps the value's other digits.
    auto mostrato = std::make_shared<QString>();
    // The fill step formats with CodiceMisure and remembers the exact text, so an untouched field
    // never passes through the parser and loses no digits.
    m_legami.push_back({[this, w, c, mostrato] {
                            *mostrato = base::FormattaNumero(CodiceMisure, false, c(m_layout));
                            w->setText(*mostrato);
                        },
                        [this, w, c, mostrato](bool& errati) {
                            // Only an edited text is parsed; unreadable text raises errati, which
                            // salva turns into its false result.
                            if (w->text() != *mostrato)
                                c(m_layout) =
                                    base::TestoInNumeroErr(w->text(), CodiceMisure, errati);
                        }});
    return w;
}

QCheckBox* LegamiLayout::booleano(QWidget* parent, const QString& nome, const QString& testo,
                                  CampoLayout<bool> c)
{
    QCheckBox* w = base::ui::makeCheckBox(parent, nome, testo);
    m_legami.push_back({[this, w, c] { w->setChecked(c(m_layout)); },
                        [this, w, c](bool&) { c(m_layout) = w->isChecked(); }});
    // Toggling re-applies every dependency at once, so controls that depend on this box appear or
    // vanish while the user edits, not only at the next riempi.
    QObject::connect(w, &QCheckBox::toggled, w, [this] { AggiornaVisibilitaEditor(); });
    return w;
}

QLineEdit* LegamiLayout::testo(QWidget* parent, const QString& nome, CampoLayout<QString> c)
{
    auto* w = new QLineEdit(parent);
    w->setObjectName(nome);
    m_legami.push_back({[this, w, c] { w->setText(c(m_layout)); },
                        [this, w, c](bool&) { c(m_layout) = w->text(); }});
    return w;
}

QPushButton* LegamiLayout::colore(QWidget* parent, const QString& nome, CampoLayout<std::int32_t> c)
{
    QPushButton* w = base::ui::makeButton(parent, nome, QString());
    w->setFixedSize(40, 20);
    w->setToolTip(u"Clicca per scegliere il colore"_s);
    // The panel shows colour 0 until riempi fills it from the layout.
    ImpostaColorePannello(w, 0);
    QObject::connect(w, &QPushButton::clicked, w, [w] {
        // The chooser opens on the panel's current value, and its answer becomes the value the
        // save step writes.
        ImpostaColorePannello(w, report::ui::ScegliColore(ColorePannello(w)));
    });
    m_legami.push_back({[this, w, c] { ImpostaColorePannello(w, c(m_layout)); },
                        [this, w, c](bool&) { c(m_layout) = ColorePannello(w); }});
    return w;
}

QGroupBox* LegamiLayout::scelta(QWidget* parent, const QString& nome, const QString& titolo,
                                const QStringList& voci, CampoLayout<std::int32_t> c)
{
    auto* g = new QGroupBox(titolo, parent);
    g->setObjectName(nome);
    auto* gruppo = new QButtonGroup(g);
    auto* righe = new QVBoxLayout(g);
    for (qsizetype i = 0; i < voci.size(); ++i) {
        auto* r = new QRadioButton(voci[i], g);
        r->setObjectName(nome + u"_"_s + QString::number(i));
        // Each button's id is its index in voci, so checkedId is directly the stored value.
        gruppo->addButton(r, int(i));
        righe->addWidget(r);
    }
    const int n = int(voci.size());
    // With no button checked, checkedId is -1 and the save step stores 0.
    m_legami.push_back(
        {[this, gruppo, c, n] {
             gruppo->button(base::LimitaIndice(c(m_layout), n))->setChecked(true);
         },
         [this, gruppo, c](bool&) { c(m_layout) = std::max(gruppo->checkedId(), 0); }});
    return g;
}

QComboBox* LegamiLayout::elenco(QWidget* parent, const QString& nome, const QStringList& voci,
                                CampoLayout<std::int32_t> c)
{
    auto* w = new QComboBox(parent);
    w->setObjectName(nome);
    w->addItems(voci);
    const int n = int(voci.size());
    // An empty combo has currentIndex -1, which is also saved as 0.
    m_legami.push_back({[this, w, c, n] { w->setCurrentIndex(base::LimitaIndice(c(m_layout), n)); },
                        [this, w, c](bool&) { c(m_layout) = std::max(w->currentIndex(), 0); }});
    return w;
}

QComboBox* LegamiLayout::nomeLibero(QWidget* parent, const QString& nome, const QStringList& voci,
                                    CampoLayout<QString> c)
{
    auto* w = new QComboBox(parent);
    w->setObjectName(nome);
    w->setEditable(true);
    // Typed text is never added to the items: it stays only as the current text.
    w->setInsertPolicy(QComboBox::NoInsert);
    w->setMinimumWidth(160);
    w->addItems(voci);
    m_legami.push_back({[this, w, c] {
                            // A matching item is selected when there is one, and the edit text is
                            // then set regardless, so a name outside voci is still shown and saved
                            // as it is.
                            const int i = w->findText(c(m_layout));
                            if (i >= 0)
                                w->setCurrentIndex(i);
                            w->setEditText(c(m_layout));
                        },
                        [this, w, c](bool&) { c(m_layout) = w->currentText(); }});
    return w;
}

QPlainTextEdit* LegamiLayout::righeTagI(QWidget* parent, const QString& nome,
                                        CampoLayout<QString> c)
{
    auto* w = new QPlainTextEdit(parent);
    w->setObjectName(nome);
    auto mostrato = std::make_shared<QString>();
    m_legami.push_back({[this, w, c, mostrato] {
                            *mostrato = dividiTagI(c(m_layout)).join(u'\n');
                            w->setPlainText(*mostrato);
                        },
                        [this, w, c, mostrato](bool&) {
                            // An untouched editor leaves the payload as it was; an emptied one
                            // saves an empty payload; otherwise each line becomes one field again,
                            // so fields A and B show as "A\nB".
                            const QString t = w->toPlainText();
                            if (t == *mostrato)
                                return;
                            c(m_layout) = t.isEmpty() ? QString() : unisciTagI(t.split(u'\n'));
                        }});
    return w;
}

std::vector<QLineEdit*> LegamiLayout::campiTagI(QWidget* parent, const QString& nome, int n,
                                                CampoLayout<QString> c)
{
    std::vector<QLineEdit*> edit;
    for (int i = 0; i < n; ++i) {
        auto* w = new QLineEdit(parent);
        // Object names run from nome1 to nomeN.
        w->setObjectName(nome + QString::number(i + 1));
        edit.push_back(w);
    }
    auto mostrato = std::make_shared<QStringList>();
    m_legami.push_back({[this, edit, c, mostrato] {
                            // The fill step consumes fields from the front of a copy, one per
                            // edit; a changed edit rewrites the payload from these n edits alone,
                            // so any field past the n-th does not survive it.
                            QString resto = c(m_layout);
                            mostrato->clear();
                            for (QLineEdit* w : edit) {
                                w->setText(base::EstraiCampoTagI(resto));
                                *mostrato << w->text();
                            }
                        },
                        [this, edit, c, mostrato](bool&) {
                            QStringList campi;
                            for (const QLineEdit* w : edit)
                                campi << w->text();
                            if (campi != *mostrato)
                                c(m_layout) = unisciTagI(campi);
                        }});
    return edit;
}

void LegamiLayout::dipende(QWidget* w, std::function<bool()> visibile)
{
    // Only recorded here: the rule takes effect at the next AggiornaVisibilitaEditor.
    m_dipendenze.push_back({w, std::move(visibile)});
}

void LegamiLayout::AggiornaVisibilitaEditor()
{
    for (const Dipendenza& d : m_dipendenze)
        d.w->setVisible(d.visibile());
}

void LegamiLayout::riempi()
{
    for (const Legame& l : m_legami)
        l.riempi();
    // Filling check boxes can already fire their toggled handlers, but this call also covers boxes
    // whose state did not change and rules that read other controls.
    AggiornaVisibilitaEditor();
}

bool LegamiLayout::salva()
{
    bool errati = false;
    // Every binding runs even after an error, so the readable fields still reach the layout.
    for (const Legame& l : m_legami)
        l.salva(errati);
    return !errati;
}

}  // namespace docprint::ui
