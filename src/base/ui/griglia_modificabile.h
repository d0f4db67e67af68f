#pragma once

// Editable grids: the cell rules run where an edit ends, once the cell editor is closed, and
// Enter and Tab do the same whether an editor is open or not.

#include <QAbstractItemDelegate>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>
#include <QTableWidget>

#include <functional>

namespace base::ui {

/// How the user left a cell.
enum class FineCella {
    Invio,
    Tab,
    TabIndietro,
    /// A click elsewhere, the focus gone to another control, a command that needs the text.
    Altrove,
};

struct CellaLasciata {
    QModelIndex cella;
    FineCella fine = FineCella::Invio;
    /// An editor was open on the cell and its text went into the grid.
    bool scritta = false;
    /// ... and the text differs from the one the cell had when the editor opened.
    bool cambiata = false;
    /// The modifier keys held with Enter or Tab.
    Qt::KeyboardModifiers modificatori;
};

/// A table view or widget whose cells are edited. What a window does when a cell is left
/// (ditto shortcuts, normalising a code, refusing a value with its message) goes in regole;
/// it runs after the editor has written its text and is gone, so a message it shows can
/// take the focus safely. Esc in an open editor only cancels the edit. A click on a button that
/// takes the focus from a value the rules refuse does not press the button.
/// While the grid takes no edits (NoEditTriggers), Enter and Tab are Qt's own (Enter emits
/// activated for the window) unless tastiInSolaLettura is set.
template <class Vista>
class CelleModificabili : public Vista {
public:
    using Vista::Vista;

    /// The rules on the cell left, its text already in the grid. false: the value is refused
    /// and the cursor stays on the cell.
    std::function<bool(const CellaLasciata&)> regole;
    /// Where Enter takes the cursor once the rules accepted the cell; an invalid index (and
    /// no function) stays. Tab and Shift+Tab move as Qt does; a cell left otherwise stays
    /// where the user went.
    std::function<QModelIndex(const QModelIndex& cella)> dopoInvio;
    /// Where Tab takes the cursor, when the window moves it otherwise than Qt.
    std::function<QModelIndex(const QModelIndex& cella)> dopoTab;
    /// Asked first on a double click on a cell; true when it took the click (a chooser), so
    /// no editor opens.
    std::function<bool(const QModelIndex& cella)> doppioClic;
    /// Enter and Tab run the rules and the moves above also while the grid takes no edits.
    bool tastiInSolaLettura = false;
    /// Typing letters moves to the next row that starts with them (Qt's keyboard search).
    bool ricercaDaTastiera = true;

    void keyboardSearch(const QString& testo) override
    {
        if (ricercaDaTastiera)
            Vista::keyboardSearch(testo);
    }

    /// The first columns that are fixed (the grid's "colonneFisse" property, which the phrase
    /// search reads too): the cursor never goes onto them, by key or click.
    int colonneFisse() const { return this->property("colonneFisse").toInt(); }

    /// In single selection the current cell stays selected: Ctrl with a click or Space selects
    /// it again instead of taking its selection away.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& indice,
                                                         const QEvent* evento) const override
    {
        QItemSelectionModel::SelectionFlags f = Vista::selectionCommand(indice, evento);
        if (this->selectionMode() == QAbstractItemView::SingleSelection && indice.isValid() &&
            (f & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)))
            return QItemSelectionModel::ClearAndSelect |
                   (f & (QItemSelectionModel::Rows | QItemSelectionModel::Columns));
        return f;
    }

    /// Writes and closes an open editor and runs the rules on its cell, as a click elsewhere
    /// would: a command that does not take the focus acts on what the user typed. false when
    /// the rules refused the value.
    bool confermaEditor();
    /// The cell whose editor is open; invalid when none is.
    QModelIndex cellaInModifica() const { return m_cella; }

protected:
    bool edit(const QModelIndex& index, QAbstractItemView::EditTrigger trigger,
              QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    QModelIndex moveCursor(QAbstractItemView::CursorAction azione,
                           Qt::KeyboardModifiers modificatori) override;

private:
    bool modificabile() const;
    /// Writes the editor's text, closes it and applies the rules and the move of fine.
    bool termina(FineCella fine, Qt::KeyboardModifiers modificatori = {});
    /// Closes the editor without writing (Esc).
    void annulla();
    void chiudi(QWidget* editor, QAbstractItemDelegate::EndEditHint hint);
    CellaLasciata lasciata(FineCella fine, Qt::KeyboardModifiers modificatori) const;
    bool lascia(const CellaLasciata& c);
    QModelIndex predefinita(const CellaLasciata& c);

    QPointer<QWidget> m_editor;
    QPersistentModelIndex m_cella;
    QVariant m_testoPrima;
    bool m_inScrittura = false;
    bool m_scritto = false;
    /// Why the editor lost the focus, when it did, and the control that took it.
    Qt::FocusReason m_uscita = Qt::OtherFocusReason;
    QPointer<QWidget> m_fuocoA;
};

extern template class CelleModificabili<QTableWidget>;
extern template class CelleModificabili<QTableView>;

using GrigliaModificabile = CelleModificabili<QTableWidget>;
using VistaModificabile = CelleModificabili<QTableView>;

/// Whether the grid's cell edits go through the shared rules above.
bool usaCelleModificabili(const QAbstractItemView* vista);

/// Writes the open cell editor of every editable grid of finestra's window through its grid's
/// rules, as a click elsewhere would, so that a close or a save acts on what the user typed.
/// false when the rules refused a value (they showed why): the close or save does not go on.
bool confermaCelleAperte(QWidget* finestra);

}  // namespace base::ui
