#pragma once

// Control helpers the report windows share: tick lists, colours, period boxes, picture prints.

#include "base/ui/colori.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFont;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPrinter;
class QProgressBar;
class QTableWidget;
class QTableWidgetItem;
class QTextEdit;
class QTreeWidget;
class QWidget;

namespace shell::ui {
class GruppoRadio;
}

namespace report {
struct CarattereStampa;
}

namespace report::ui {

// A check-list box is a QListWidget of checkable items; a radio group a shell GruppoRadio.

void InvertiSpunteLista(QListWidget* lista);
void SpuntaTuttaLista(QListWidget* lista, bool stato);
/// One "S" or "N" per item.
QString SpunteInTesto(const QListWidget* lista);
int ContaSpunte(const QListWidget* lista);
/// Item i ticked when the string is empty or has "S" at position i.
void SpunteDaTestoDef(QListWidget* lista, const QString& flag);
/// Item i ticked when the string has "S" at position i; an empty string unticks all.
void SpunteDaTesto(QListWidget* lista, const QString& flag);
/// Refills the list with the items, ticked as SpunteDaTesto, without signalling changes.
void RiempiListaSpunte(QListWidget* lista, const QStringList& voci, const QString& spunte);
/// Calls azione for a click on the item that was already selected when the mouse went down:
/// Qt signals no selection change for it, yet the user chose it again.
void AlClicSullaVoceScelta(QListWidget* lista, std::function<void(QListWidgetItem*)> azione);

/// Paints a grid cell: background and text colours (0x00BBGGRR) and alignment (0 left,
/// 1 right, 2 centred).
void AspettoCella(QTableWidgetItem* cella, quint32 sfondo, quint32 testo, int allineamento);
/// The item of a cell, made when missing (editable or not as asked); an existing one is kept.
QTableWidgetItem* CellaTabella(QTableWidget* tabella, int riga, int colonna, bool modificabile);
/// A print font as a Qt font, and back (its colour kept apart); 9 points when it has no size.
QFont FontDaCarattere(const CarattereStampa& c);
CarattereStampa CarattereDaFont(const QFont& f, quint32 colore);
/// A text box's lines (none when empty), and the lines shown in the print font and its colour.
QStringList RigheMemo(const QPlainTextEdit* memo);
void MostraMemo(QPlainTextEdit* memo, const QStringList& righe, const CarattereStampa& c);
/// Shown (not hidden) and ticked.
bool CheckAttivo(const QCheckBox* casella);
void AbilitaControllo(QWidget* controllo, bool abilitato);
/// Sets the bar and lets pending events run, so it repaints inside a long loop.
void AvanzaProgresso(QProgressBar* barra, int posizione);
QString TestoRadioGroup(const shell::ui::GruppoRadio* gruppo);
QString CercaVoceCombo(const QComboBox* combo, const QString& testo);
/// Refills a box of fewer than 9 items with the 13 barcode kinds, then selects indice.
void RiempiComboBarcode(QComboBox* combo, int indice);
/// The numbering series 0..maxSerie of the current document type (their configured names
/// in nomiConfigurati) as the group's items; altezza 0 or less: the group's own height.
void RiempiRadioBollettari(shell::ui::GruppoRadio* gruppo, int altezza, bool adatta,
                           const QStringList& nomiConfigurati, int maxSerie);

using base::ui::coloreWindows;
/// The colour dialog preset to iniziale (0x00BBGGRR); true when a colour was chosen.
/// "Colore selezionato errato" when the dialog gives no valid colour.
bool SceltaColore(int iniziale, int& scelto);
/// The chosen colour, or colore itself when cancelled; a negative colour presets black.
int ScegliColore(int colore);
/// What a font dialog opens on for a font, and what it needs to give the font back.
struct FontDialogo {
    QFont iniziale;      ///< the family really drawn, the style named as the family names it
    QString richiesta;   ///< the family asked for
    QString disegnata;   ///< the family the desktop draws for it
    bool alias = false;  ///< the family asked for is only an alias of the one drawn
};
FontDialogo FontPerDialogo(const QFont& font);
/// The dialog's choice as a font: the style by weight and slant, an alias family kept under
/// its own name.
QFont FontDalDialogo(const FontDialogo& d, QFont scelto);
/// The font dialog, with the colour of the text (0x00BBGGRR) among its effects; on OK both
/// are changed and the result is true.
bool SceltaCarattereColore(QFont& font, quint32& colore, QWidget* parent);
/// The same font dialog without the colour, its object name given.
bool SceltaCarattere(QFont& font, QWidget* parent, const QString& nomeDialogo);
/// The window a report dialog opens over: the modal window the user works in, else the active
/// one, else the main window. The dialog stays above it without raising the main window.
QWidget* FinestraProprietaria();
/// Gives the label a new blank (white) picture of that size.
void ImmagineVuota(QLabel* immagine, int larghezza, int altezza);

void ImpostaPeriodoDate(QDateEdit* da, QDateEdit* a, int tipo);
/// Nothing unless the combo is shown and its chosen index is above 0.
void ImpostaPeriodoDaCombo(QDateEdit* da, QDateEdit* a, const QComboBox* periodo, int anno);

/// Picks a note from the lookup table and pastes it, between blanks, at the editor's
/// caret through the clipboard.
void InserisciAnnotazione(QTextEdit* editor, const QString& tabella);

/// Draws the picture stretched into the page less 9/210 of its width left and right and
/// 12/297 of its height top and bottom; false when it cannot be read or drawn.
bool StampaImmagineSu(QPrinter& stampante, const QString& file);
/// Nothing when the file does not exist; else the print dialog, then one page.
/// "Durante la stampa" on failure.
void StampaFileImmagine(const QString& file);
/// The tree's lines, each indented by one tab per level.
QStringList TestoAlbero(const QTreeWidget* albero);
/// The tree as indented text under the title, shown in the rich-text viewer for printing.
void StampaAlberoTesto(const QTreeWidget* albero, const QString& titolo);
/// The tree's picture on an A4 sheet, printed through StampaFileImmagine.
void StampaAlberoImmagine(QTreeWidget* albero, bool orizzontale);

}  // namespace report::ui
