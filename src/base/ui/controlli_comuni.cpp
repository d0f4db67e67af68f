/*
 * Builds the controls the windows share, with their names, texts and Enter behaviour already set,
 * and attaches small behaviours to Qt objects through connections and properties. The
 * not-available mark is a dynamic property that both markNotAvailable overloads set and
 * isMarkedNotAvailable reads; the page-skipping handler keeps the last page shown inside its own
 * lambda.
 */
#include "base/ui/controlli_comuni.h"

#include "base/messaggi.h"
#include "base/traduzione.h"
#include "base/ui/casella_intero.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSizePolicy>
#include <QSpinBox>
#include <QTabWidget>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace base::ui {

namespace {

constexpr const char* notAvailableProperty = "notAvailable";

// Unlike the public makeButton, this leaves autoDefault as Qt sets it, so makeOkCancel can decide.
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text, bool translated)
{
    auto* b = new QPushButton(translated ? TraduciFrase(text) : text, parent);
    b->setObjectName(name);
    return b;
}

}  // namespace

OkCancelButtons makeOkCancel(QWidget* parent, const OkCancelStyle& style)
{
    OkCancelButtons b;
    b.ok = makeButton(parent, style.okName, style.okText, style.translated);
    b.cancel = makeButton(parent, style.cancelName, style.cancelText, style.translated);
    // Left alone otherwise: Qt then decides by whether the buttons sit in a dialog.
    if (!style.autoDefault) {
        b.ok->setAutoDefault(false);
        b.cancel->setAutoDefault(false);
    }
    // Only OK can become the default button; Annulla never does.
    if (style.okDefault)
        b.ok->setDefault(true);
    return b;
}

OkCancelButtons addOkCancel(QBoxLayout* row, QWidget* parent, const OkCancelStyle& style)
{
    const OkCancelButtons b = makeOkCancel(parent, style);
    row->addWidget(b.ok);
    row->addWidget(b.cancel);
    return b;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

bool TestoAppunti(QString& testo)
{
    const QString appunti = QGuiApplication::clipboard()->text();
    if (appunti.trimmed().isEmpty()) {
        AvvisoTr(u"Gli appunti non contengono testo"_s);
        return false;
    }
    testo = appunti;
    return true;
}

void mascheraPassword(QLineEdit* campo)
{
    campo->setEchoMode(QLineEdit::Password);
    campo->setStyleSheet(u"QLineEdit { lineedit-password-character: 42; }"_s);
}

void tieniPosto(std::initializer_list<QWidget*> controlli)
{
    for (QWidget* w : controlli) {
        if (!w)
            continue;
        QSizePolicy p = w->sizePolicy();
        // Without this, a hidden control gives its space back to the layout and the controls
        // around it move into that space.
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
}

QCheckBox* makeCheckBox(QWidget* parent, const QString& name, const QString& text)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    return c;
}

QSpinBox* makeSpinBox(QWidget* parent, const QString& name, int minimum, int maximum)
{
    auto* s = new CasellaIntero(parent);
    s->setObjectName(name);
    s->setRange(minimum, maximum);
    return s;
}

QSpinBox* makeSpinBox(QWidget* parent, const QString& name, int minimum, int maximum, int value)
{
    QSpinBox* s = makeSpinBox(parent, name, minimum, maximum);
    // This comes after the range is set because setValue clamps to the range: under QSpinBox's
    // default range of 0..99, a value of 2026 would become 99.
    s->setValue(value);
    return s;
}

void markNotAvailable(QWidget* control, const QString& reason)
{
    control->setEnabled(false);
    control->setToolTip(reason);
    control->setProperty(notAvailableProperty, true);
}

void markNotAvailable(QAction* action, const QString& reason)
{
    action->setEnabled(false);
    action->setToolTip(reason);
    action->setStatusTip(reason);
    action->setProperty(notAvailableProperty, true);
}

bool isMarkedNotAvailable(const QObject* control)
{
    // A null object or one never marked gives false, because an unset property reads as an invalid
    // variant whose toBool is false.
    return control && control->property(notAvailableProperty).toBool();
}

void AllaModificaDeiTesti(QAbstractItemModel* modello, QObject* contesto,
                          const std::function<void()>& f)
{
    // Several of these signals can arrive for one change, so f may run more than once; each
    // connection ends when contesto or modello is destroyed.
    QObject::connect(modello, &QAbstractItemModel::modelReset, contesto, f);
    QObject::connect(modello, &QAbstractItemModel::dataChanged, contesto, f);
    QObject::connect(modello, &QAbstractItemModel::rowsInserted, contesto, f);
    QObject::connect(modello, &QAbstractItemModel::rowsRemoved, contesto, f);
    QObject::connect(modello, &QAbstractItemModel::layoutChanged, contesto, f);
}

void SaltaPagineNascoste(QTabWidget* pagine)
{
    QObject::connect(pagine, &QTabWidget::currentChanged, pagine,
                     [pagine, prima = pagine->currentIndex()](int i) mutable {
                         const int n = pagine->count();
                         // prima is the page shown before this change. A hidden page just before
                         // prima, counting around the tabs, is left going backwards; any other
                         // hidden page is left going forwards. With four pages, prima 0 and hidden
                         // page 3: (0 + 4 - 1) % 4 is 3, so passo is -1 and pages 2, 1 and 0 are
                         // tried in turn. Since i is -1 only when there are no pages, n is never 0
                         // in the modulo.
                         if (i >= 0 && !pagine->isTabVisible(i)) {
                             const int passo = i == (prima + n - 1) % n ? -1 : 1;
                             for (int k = 1; k < n; ++k)
                                 if (const int j = ((i + passo * k) % n + n) % n;
                                     pagine->isTabVisible(j)) {
                                     // setCurrentIndex emits currentChanged again with j, which
                                     // runs this handler and records prima = j before the return;
                                     // when no page is shown, prima simply becomes i.
                                     pagine->setCurrentIndex(j);
                                     return;
                                 }
                         }
                         prima = i;
                     });
}

}  // namespace base::ui
