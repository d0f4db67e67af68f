/*
 * Builds the Qt widget for one entry of the print dialog's control table. CreaControlloStampa
 * switches on the entry's kind and returns a widget parented to genitore, set up from the entry's
 * name, caption, range, '|'-separated items or column count. TestoControlloStampa turns each of
 * the table's UTF-16 texts into a QString. Pages and panels come back as plain QWidgets.
 */
#include "report/ui/controlli_stampa_griglia.h"

#include "base/ui/casella_decimale.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/griglia_modificabile.h"
#include "shell/ui/gruppo_radio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

using namespace Qt::StringLiterals;

namespace report::ui {

QString TestoControlloStampa(std::u16string_view testo)
{
    // The length is passed explicitly because a string_view need not end in a terminator. The
    // size_t is cast to Qt's signed size type.
    return QString::fromUtf16(testo.data(), qsizetype(testo.size()));
}

QWidget* CreaControlloStampa(const ControlloStampa& c, QWidget* genitore)
{
    const QString nome = TestoControlloStampa(c.nome);
    const QString testo = TestoControlloStampa(c.testo);
    // A kind value outside the listed cases falls through to the nullptr at the end, so callers
    // must check the result.
    switch (c.tipo) {
        case TipoControlloStampa::Pagina:
            return new QWidget(genitore);
        case TipoControlloStampa::Riquadro:
            return new QGroupBox(testo, genitore);
        case TipoControlloStampa::Pannello:
            return new QWidget(genitore);
        case TipoControlloStampa::Casella:
            return base::ui::makeCheckBox(genitore, nome, testo);
        case TipoControlloStampa::Pulsante:
            return base::ui::makeButton(genitore, nome, testo);
        case TipoControlloStampa::Etichetta:
            return new QLabel(testo, genitore);
        case TipoControlloStampa::Numero: {
            // Name, minimum and maximum all come from the table entry. The 64-pixel floor keeps a
            // box from shrinking below a usable width.
            QSpinBox* s = base::ui::makeSpinBox(genitore, nome, c.minimo, c.massimo);
            s->setMinimumWidth(64);
            return s;
        }
        case TipoControlloStampa::NumeroMm: {
            // The logo's millimetres: the file keeps them with up to eight decimals, so the
            // box holds as many, or a value read and saved back unchanged would come back
            // rounded.
            auto* s = new base::ui::CasellaDecimale(genitore);
            s->setDecimals(8);
            s->setRange(-1e9, 1e9);
            return s;
        }
        case TipoControlloStampa::Testo:
            return new QLineEdit(genitore);
        case TipoControlloStampa::Scelta: {
            auto* s = new QComboBox(genitore);
            s->setEditable(true);
            // Enter keeps the typed spacing in the box without adding it to the list.
            s->setInsertPolicy(QComboBox::NoInsert);
            // The items are one string split on '|': "1|2|5" gives three items. An empty string
            // still gives one empty item, because split keeps empty parts.
            s->addItems(TestoControlloStampa(c.voci).split(u'|'));
            return s;
        }
        case TipoControlloStampa::Gruppo: {
            auto* g = new shell::ui::GruppoRadio(testo, genitore);
            g->setObjectName(nome);  // before the items, which are named after it
            g->setVoci(TestoControlloStampa(c.voci).split(u'|'));
            // The table's colonneVoci sets how many columns the radio items are laid out in.
            g->setColonne(c.colonneVoci);
            return g;
        }
        case TipoControlloStampa::Cursore: {
            auto* s = new QSlider(Qt::Horizontal, genitore);
            // The slider shares the spin box's minimo/massimo fields for its range.
            s->setRange(c.minimo, c.massimo);
            return s;
        }
        case TipoControlloStampa::Colore: {
            // The colour button has no caption; only its object name identifies it.
            QPushButton* b = base::ui::makeButton(genitore, nome, QString());
            b->setMinimumWidth(64);
            return b;
        }
        case TipoControlloStampa::Memo:
            return new QPlainTextEdit(genitore);
        case TipoControlloStampa::Tabella: {
            auto* t = new base::ui::GrigliaModificabile(genitore);
            t->verticalHeader()->hide();
            t->setWordWrap(false);
            return t;
        }
        case TipoControlloStampa::Lista:
            return new QListWidget(genitore);
    }
    // Reached only for a kind not handled above.
    return nullptr;
}

}  // namespace report::ui
