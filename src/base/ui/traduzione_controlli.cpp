/*
 * Passes the visible texts of Qt controls through the translation routines TraduciFrase,
 * TraduciCornice and Traduci, and stores each result back in the control it came from. Three small
 * helpers translate a tool tip, a framed text or a button, and the public translators, one per
 * control kind, are built on them; each public translator returns without effect on a null
 * pointer. TraduciFinestra walks every descendant of a window and hands it to the translator of
 * the first kind it matches. It returns at once while translationLayerOn is false.
 * TraduciFinestraConTimbro calls it only when DaTradurreConTimbro accepts the stamp passed in.
 */
#include "base/ui/traduzione_controlli.h"

#include "base/testo.h"
#include "base/traduzione.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

namespace base {

namespace {

// The widget is used without a null check, so every caller checks it first.
void translateHint(QWidget* w)
{
    w->setToolTip(TraduciFrase(w->toolTip()));
}

/// Framed texts are trimmed first, so a text translated twice is not framed twice.
QString framed(const QString& testo)
{
    return TraduciCornice(TogliSpazi(testo));
}

void translateButton(QAbstractButton* pulsante)
{
    if (!pulsante)
        return;
    pulsante->setText(TraduciFrase(pulsante->text()));
    translateHint(pulsante);
}

}  // namespace

void TraduciTabSheet(QTabWidget* schede, int indice)
{
    // An index outside the tab range returns quietly instead of reaching setTabText.
    if (!schede || indice < 0 || indice >= schede->count())
        return;
    schede->setTabText(indice, TraduciFrase(schede->tabText(indice)));
}

void TraduciMenuItem(QAction* voce)
{
    if (voce)
        voce->setText(TraduciFrase(voce->text()));
}

void TraduciMenuItem(QMenu* menu)
{
    if (menu)
        menu->setTitle(TraduciFrase(menu->title()));
}

void TraduciLabeledEdit(QLabel* etichetta, QLineEdit* campo)
{
    if (etichetta)
        etichetta->setText(TraduciFrase(etichetta->text()));
    if (campo)
        translateHint(campo);
}

void TraduciEdit(QLineEdit* campo)
{
    if (!campo)
        return;
    // A line edit's text hint is its placeholder; its own text is data typed by the user and is
    // left as it is.
    campo->setPlaceholderText(TraduciFrase(campo->placeholderText()));
    translateHint(campo);
}

void TraduciLabel(QLabel* etichetta)
{
    if (etichetta)
        translateHint(etichetta);
}

// These button variants differ only in name: each one forwards to translateButton, so caption and
// tool tip are treated alike.
void TraduciRadioButton(QAbstractButton* pulsante)
{
    translateButton(pulsante);
}
void TraduciBitBtn(QAbstractButton* pulsante)
{
    translateButton(pulsante);
}
void TraduciSpeedButton(QAbstractButton* pulsante)
{
    translateButton(pulsante);
}
void TraduciButton(QAbstractButton* pulsante)
{
    translateButton(pulsante);
}
void TraduciToolButton(QAbstractButton* pulsante)
{
    translateButton(pulsante);
}
void TraduciCheckBox(QAbstractButton* pulsante)
{
    translateButton(pulsante);
}
void TraduciJvXPButton(QAbstractButton* pulsante)
{
    translateButton(pulsante);
}

void TraduciGroupBox(QGroupBox* gruppo)
{
    if (!gruppo)
        return;
    // The title is trimmed and then framed (see framed), unlike the plain captions elsewhere.
    gruppo->setTitle(framed(gruppo->title()));
    translateHint(gruppo);
}

void TraduciRadioGroup(QGroupBox* gruppo)
{
    if (!gruppo)
        return;
    TraduciGroupBox(gruppo);
    // findChildren searches the whole subtree, so radio buttons inside nested widgets are reached
    // too. Only their captions are translated here, not their tool tips.
    const auto voci = gruppo->findChildren<QRadioButton*>();
    for (QRadioButton* voce : voci)
        voce->setText(TraduciFrase(voce->text()));
}

void TraduciRadioGroup2(QGroupBox* gruppo)
{
    // Identical to TraduciRadioGroup, null check included.
    TraduciRadioGroup(gruppo);
}

void TraduciStringGrid(QTableWidget* griglia)
{
    if (!griglia)
        return;
    translateHint(griglia);
    // Only columns that have a header item are touched; the cell contents stay as they are.
    for (int c = 0; c < griglia->columnCount(); ++c) {
        if (QTableWidgetItem* intestazione = griglia->horizontalHeaderItem(c))
            intestazione->setText(TraduciFrase(intestazione->text()));
    }
}

void TraduciComboBox(QComboBox* combo)
{
    if (!combo)
        return;
    translateHint(combo);
    // The selection and the edit text are captured before any item changes. The restored index
    // then selects the same row, and the framed edit text is built from what the box showed, not
    // from a translated item.
    const int scelta = combo->currentIndex();
    const QString testo = combo->isEditable() ? combo->currentText() : QString();
    for (int i = 0; i < combo->count(); ++i)
        combo->setItemText(i, TraduciFrase(combo->itemText(i)));
    combo->setCurrentIndex(scelta);
    // A non-editable box shows its selected item: there is no text of its own.
    if (combo->isEditable())
        combo->setEditText(framed(testo));
}

void TraduciHintComboBox(QComboBox* combo)
{
    if (combo)
        translateHint(combo);
}

void TraduciFinestra(QWidget* finestra)
{
    // The window title goes through Traduci rather than TraduciFrase, and the title is left
    // untouched while the layer is off.
    if (!finestra || !translationLayerOn())
        return;
    finestra->setWindowTitle(Traduci(finestra->windowTitle()));
    // The search is recursive and typed QObject, so actions owned by the window are visited along
    // with its nested widgets. The order of the casts below matters: a radio button or check box
    // is a QAbstractButton and ends up in TraduciButton.
    const auto figli = finestra->findChildren<QObject*>();
    for (QObject* figlio : figli) {
        if (auto* schede = qobject_cast<QTabWidget*>(figlio)) {
            for (int i = 0; i < schede->count(); ++i)
                TraduciTabSheet(schede, i);
        } else if (auto* voce = qobject_cast<QAction*>(figlio)) {
            TraduciMenuItem(voce);
        } else if (auto* etichetta = qobject_cast<QLabel*>(figlio)) {
            TraduciLabel(etichetta);
        } else if (auto* campo = qobject_cast<QLineEdit*>(figlio)) {
            // The edit inside a combo or spin box belongs to it.
            QObject* padre = campo->parent();
            if (!qobject_cast<QComboBox*>(padre) && !qobject_cast<QAbstractSpinBox*>(padre))
                TraduciEdit(campo);
        } else if (auto* gruppo = qobject_cast<QGroupBox*>(figlio)) {
            TraduciGroupBox(gruppo);
        } else if (auto* pulsante = qobject_cast<QAbstractButton*>(figlio)) {
            TraduciButton(pulsante);
        } else if (auto* griglia = qobject_cast<QTableWidget*>(figlio)) {
            TraduciStringGrid(griglia);
        } else if (auto* combo = qobject_cast<QComboBox*>(figlio)) {
            TraduciComboBox(combo);
        }
    }
}

void TraduciFinestraConTimbro(QWidget* finestra, int& timbroLingua)
{
    // The window is translated only when DaTradurreConTimbro returns true for the stamp it is
    // given.
    if (DaTradurreConTimbro(timbroLingua))
        TraduciFinestra(finestra);
}

}  // namespace base
