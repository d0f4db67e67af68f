#pragma once

// What the record editor shows of its state (row captions, the mode's texts, the help
// panel), the window-free steps of its commands and of its entry routines.

#include "archive/archivio.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <utility>

namespace archive {

/// The captions of a main-grid row: its number ("#" marks a field with a table) and the
/// field's name ("* " marks a duplicate-control field).
struct DidascalieRiga {
    QString numero;
    QString nome;
};
[[nodiscard]] DidascalieRiga DidascalieRigaInser(int riga);
/// The value cells' background (0x00BBGGRR): the fields' colour, else the archive kind's.
[[nodiscard]] qint64 SfondoGrigliaInser();
/// Label1: "Ins.pos. " + the new element's place on an insert, else the selected elements
/// left.
[[nodiscard]] QString TestoPosizioneInser();
/// The main-grid row shown at row riga of page pagina (1-5); -1 when none.
[[nodiscard]] int RigaPrincipaleInser(int pagina, int riga);

/// The mode's word of the caption, the save button's caption and its hint.
struct TestiModo {
    QString parola;
    QString pulsante;
    QString suggerimento;
};
[[nodiscard]] TestiModo TestiModoInser();
/// The help choice the window opens with: the archive's, at most "help" on an insert.
[[nodiscard]] int SceltaHelpInizialeInser();

/// The field position of the current row; 0 when the grid is empty.
[[nodiscard]] int PosizioneCorrenteInser();
/// The hint of the table button for the field at pos; empty when the field has no table.
[[nodiscard]] QString SuggerimentoTabellaInser(int pos);
/// The lines of the table file the panel shows (FileTabellaPannelloInser) joined by "\n";
/// empty when there is none or it cannot be read.
[[nodiscard]] QString TestoTabellaPannelloInser(int pos, bool privata);
/// The info panel as HTML: "name: value" a line in black, 3 points below the panel's punti;
/// TpInfo 3 and 7 show the value in red, 2 points below, on a line of its own; 5 and 7 add a
/// blank line.
[[nodiscard]] QString HtmlInfoInser(int punti = 10);
/// The notes of the element shown in modify or view mode; empty otherwise.
[[nodiscard]] QString TestoNoteInser();
/// The text of the element's name or description row, for the notes window.
[[nodiscard]] QString DescrizioneNoteInser();
/// The help panel's colour (0x00BBGGRR) asked by a marker in its text; -1 for none.
[[nodiscard]] qint64 ColoreTestoHelpInser(const QString& testo);

/// What the side panel shows for the field at pos.
struct PannelloHelp {
    enum class Tipo { Testo, FileRtf, Html };
    Tipo tipo = Tipo::Testo;
    QString testo;   ///< the text, the help file's path or the HTML
    int punti = 10;  ///< the font's point size
};
/// scelta: 0 data, 1 help, 2 info, 3 notes; vista (data only): 0 the value, 1 the table,
/// 2 the private table.
[[nodiscard]] PannelloHelp PannelloHelpInser(int scelta, int vista, int pos);

/// The captions and hints of the editor's commands that name the archive's elements.
struct TestiComandiInser {
    QString inserisciN;  ///< CheckBox_InsN, also the hint of SpinEdit_InsN
    QString suggerimentoInserisciN;
    QString ripetiCodice;  ///< Label_RipCod
    QString suggerimentoRipetiCodice;
    QString suggerimentoSuffissoCodice;  ///< CheckBox_Cod
    QString suggerimentoSuffissoBarre;   ///< CheckBox_Bar
    /// BitBtn_CodAut: shown on an insert or modify when the archive has an automatic code.
    bool codiceAutomatico = false;
    QString suggerimentoCodiceAutomatico;
    /// BitBtn_CodFis: the barcode of an article archive, else the fiscal code (not offered).
    QString codiceCalcolato;
    QString suggerimentoCodiceCalcolato;
    bool codiceCalcolatoDisponibile = false;
    bool codiceCalcolatoVisibile = false;
};
[[nodiscard]] TestiComandiInser TestiComandiEditor();

/// The commands of the editor's menu that depend on the archive's options.
struct MenuInser {
    /// "Aggiorna Tabella" and the name of field 1 in double quotes, for an archive whose
    /// table is updated (AggiornareTabOk); empty: hidden.
    QString aggiornaTabella;
    /// "Visualizza Griglia": an article archive with the price-table field.
    bool grigliaPrezzi = false;
    /// "Visualizza Tabella Vuoti": customers and suppliers when deposits are handled.
    bool tabellaVuoti = false;
};
[[nodiscard]] MenuInser MenuEditorInser();
/// Adds the value of field 1 to its lookup table when it is not there yet, with the
/// element's description as comment for an article; reports what was done. A table that
/// cannot be read is reported and left as it was.
void AggiornaTabellaInser();
/// Surname and name for the fiscal code, from field 1: its first word, then the rest.
[[nodiscard]] std::pair<QString, QString> NomeCodiceFiscaleInser();
/// The fiscal code written into field 10, processed as a typed value; false when the mode
/// changes nothing or the archive has no fiscal-code field.
bool ScriviCodiceFiscaleInser(const QString& codice);
/// The question before a delete: of the element shown, or of every selected one left.
[[nodiscard]] QString DomandaCancellazioneInser(bool tutti);

/// True when no change is pending, or after "Salvare le modifiche": "Si" when salva stored the
/// element, "No" at once; "Annulla" keeps the changes where they are.
[[nodiscard]] bool LasciaModificheInser(const std::function<bool()>& salva);
/// A fresh element after an insert in succession: record text cleared, grids refilled and
/// automatic codes given.
void NuovoInserimentoInser();
/// The element shown becomes a new one to insert, with new automatic codes ("Duplica").
void DuplicaInser();
/// The current field's value chosen from its table and processed; the main-grid row the
/// cursor goes to (the next one when the processing moves on), -1 when nothing changed.
int ScegliDaTabellaInser();

/// The photo file to show: empty when photos are hidden, no element is shown or its photo is
/// to be deleted.
[[nodiscard]] QString FileFotoMostrataInser();
/// A picture loaded (caricata) or the photo deleted, for the save to apply; the record is
/// marked modified.
void FotoCambiataInser(bool caricata);
/// The existing file the folder-path field (NcPrcCrt) names, when photos are managed; empty
/// otherwise.
[[nodiscard]] QString FileFotoPercorsoInser();
/// The lock of the element shown swapped for el's (none to view); false, the old lock kept,
/// when el's is busy.
[[nodiscard]] bool BloccaElementoInser(ELEM* el);
/// The first free automatic code, or a new internal barcode, into its field; false when the
/// archive has no such field or the mode changes nothing.
bool NuovoCodiceInser(bool codiceBarre);

/// After a save: the element's photo file deleted when asked; the file the picture shown is
/// to be written to when one was loaded and photos are shown, else empty. Both requests are
/// cleared.
[[nodiscard]] QString FileFotoDaScrivereInser();
/// Writes the picture's JPEG bytes to file; empty bytes (a picture the encoder refused) or a
/// failed write are reported and leave the old photo.
void ScriviFotoInser(const QString& file, const QByteArray& jpeg);
/// The window's ticks into the program's settings (a failure is reported), the photo and
/// help choices into the archive's station options when they changed.
void SalvaOpzioniInser();

/// What the entry routine of an insert holds until the window has closed.
struct AperturaInser {
    bool ok = false;
    QString risorsa;  ///< the archive lock taken
    bool offriSuccessione = false;
    bool successione = false;  ///< the remembered "Inserisci in successione" tick
};
/// The steps of an insert before the window: state reset, options read, access checked,
/// archive locked, grids filled, automatic codes and presets applied. Not ok (nothing held)
/// when the archive is unavailable, not accessible or its lock busy.
[[nodiscard]] AperturaInser ApriInserimentoInser(RecArchivio* arc, bool applicaPreimpostati,
                                                 bool offriSuccessione, ELEM* sorgente,
                                                 bool salvaAutomatico, bool usaTestoPreimpostato);
/// After the window or the automatic save: the succession tick restored, the options saved,
/// the archive lock released.
void ChiudiInserimentoInser(const AperturaInser& apertura);
/// The steps of a modify, view or delete before the window: access checked, the element's
/// record read, its lock taken (except to view), grids filled. False when refused (nothing
/// held).
[[nodiscard]] bool ApriModificaInser(RecArchivio* arc, ELEM* elemento, int modo,
                                     bool flagChiamante);
/// After the window: the options saved, the element's lock released.
void ChiudiModificaInser();

}  // namespace archive
