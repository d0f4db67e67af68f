#pragma once

// The controls of the settings dialog's pages, in page order: what each is, its caption and
// help number, how it sits on its page and which tick box shows or enables it. The dialog
// builds its pages from this list and binds each control to its value through LegamiDatSys.

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace shell {

enum class TipoVoceDatSys : std::uint8_t {
    Casella,       ///< a check box on a row of its own
    Numero,        ///< a spin box (minimo..massimo), after its caption
    Testo,         ///< a line edit, after (or under) its caption
    Gruppo,        ///< a radio group; voci holds its items separated by "|"
    Scelta,        ///< a list (editable with Editabile), after its caption; voci its items
    Colore,        ///< a colour panel
    Data,          ///< a date, after its caption
    Codice,        ///< a rounding code: its caption, its description, a button to choose it
    Pulsante,      ///< a button; the dialog connects it by its name
    Nota,          ///< a caption on a row of its own
    Didascalia,    ///< a caption starting a row of captions and controls; Accanto ones follow
    Riquadro,      ///< a frame titled testo; the next entries go inside it
    FineRiquadro,  ///< closes the frame
};

/// Bits of VoceDatSys::opzioni.
enum OpzioneVoceDatSys : int {
    Modificabile = 1,    ///< enabled only with "Modifica" ticked
    Riservata = 2,       ///< shown only with the reserved commands on
    Aggiorna = 4,        ///< clicking it re-runs the enabling rules
    NonIndicizzata = 8,  ///< not listed in the search
    Accanto = 16,        ///< on the row of the entry before it
    SoloIndice = 32,     ///< a caption listed in the search, with no control
    Sopra = 64,          ///< its caption on a row of its own above it
    Editabile = 128,     ///< a list the user may also type in
    Libera = 256,        ///< a control bound to no value
    Negata = 512,        ///< shown or enabled while its tick box is clear
    AttivaSe = 1024,     ///< the tick box enables it rather than shows it
    Destra = 2048,       ///< a caption at the right end of its row
};

struct VoceDatSys {
    int pagina = 0;
    TipoVoceDatSys tipo = TipoVoceDatSys::Casella;
    std::u16string_view nome;   ///< objectName
    std::u16string_view testo;  ///< caption, title or the caption before the control
    int tag = 0;                ///< help number
    int minimo = 0;
    int massimo = 0;
    std::u16string_view voci{};
    int opzioni = 0;
    int colonne = 1;                     ///< columns of a radio group
    std::u16string_view se{};            ///< the tick box that shows (or enables) it
    std::u16string_view suggerimento{};  ///< its hint
};

/// Every control of every page, in page order.
std::span<const VoceDatSys> VociDatSys();
/// A text of the list (a name, caption, item list or hint) as a QString.
[[nodiscard]] QString TestoVoce(std::u16string_view testo);

/// Whether the control takes the free width of its row: a text, a rounding code, a radio
/// group or a note.
bool VoceLarga(const VoceDatSys& v);

/// The objectName of the caption of a control that has one before it ("Label" + name).
QString NomeDidascalia(const VoceDatSys& v);

/// A caption of the settings search: the control whose visibility decides whether it is
/// listed (empty: always listed), the caption and its page.
struct VoceIndiceDatSys {
    QString controllo;
    QString didascalia;
    int codice = 0;
    QStringList altri;  ///< listed also while one of these controls is visible
};
/// Whether a caption is listed now: its control or one of the others is visible (visibile
/// tells it by name); one naming no control always is.
bool VoceIndiceVisibile(const VoceIndiceDatSys& voce,
                        const std::function<bool(const QString& controllo)>& visibile);
/// The search captions of every page, in page order: frames by their title, radio groups by
/// their title and items, other controls by their caption.
std::vector<VoceIndiceDatSys> VociIndiceDatSys();

struct ValoriDatSys;

/// How a rule leaves a control: shown (or, with soloAttiva, enabled) or not.
struct StatoVoceDatSys {
    QString nome;
    bool si = false;
    bool soloAttiva = false;
};
/// Every rule of the pages, in order, given whether each tick box is ticked (the dialog's
/// "Modifica" and the reserved commands among them): the controls a tick box shows or
/// enables, the workstation controls of the multi-user mode, the date of each last backup
/// (when its folder is ticked and has one) and the two-digit year box.
std::vector<StatoVoceDatSys> StatiVociDatSys(
    const std::function<bool(const QString& casella)>& spuntata, const ValoriDatSys& valori,
    bool multiutente, bool dataGiornoPrima);

/// The texts a button of the folder and backup pages puts in line edits, by objectName,
/// given the texts they hold now; none for any other button.
std::vector<std::pair<QString, QString>> TestiPulsanteDatSys(
    const QString& pulsante, const std::function<QString(const QString&)>& testo);

/// What a "Sfoglia" button chooses: the line edit of the folder, the chooser's title and
/// whether the folder is stored relative to the program (unless the whole path is asked
/// for). An empty edit for any other button.
struct SceltaCartellaDatSys {
    QString edit;
    QString titolo;
    bool relativa = false;
};
SceltaCartellaDatSys SceltaCartellaPulsante(const QString& pulsante, bool multiutente);

/// The hint of a control with help text tag: the text's first line + " §" + tag, when the
/// help text has more than one line; empty otherwise or when it cannot be read.
QString SuggerimentoHelpDatSys(int tag);

/// Rewrites the settings-search file when it exists, from the lines of the dialog's search
/// index built with every caption (RigaIndiceCerca); a failure shows "Nel salvataggio dati"
/// and the file's path.
void SalvaIndiceCercaDatSys(const QStringList& indice);

/// The date of a date key; an invalid date for a key that is none.
QDate DataDaChiave(int chiave);
/// The description of a rounding code as the dialog shows it.
QString TestoArrotondamento(int codice);

/// The nodes of the page tree in order, each with the position of its parent (-1 for a
/// top node).
struct NodoAlbero {
    QString testo;
    int codice = 0;
    int padre = -1;
};
std::vector<NodoAlbero> NodiAlberoPagine(int modo, int& codiceSelezionato);

/// The width of the page tree: the saved one (or the suggested one when none is saved) held
/// between a quarter and a half of the window.
int LarghezzaAlberoDatSys(int larghezzaFinestra, int salvata, int suggerita);

}  // namespace shell
