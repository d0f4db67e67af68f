#pragma once

// The print layouts ("models", files "*.Pdp") of trade documents: their kinds, the
// optional features their names declare and the list the model chooser shows.

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace shell {

/// One optional feature a layout's name declares: its code ("-im-") and description.
struct AttributoModello {
    QString codice;
    QString descrizione;
};

inline constexpr int NumAttributiModello = 26;

/// The 26 features, numbered 1..26 by their index + 1.
const std::array<AttributoModello, NumAttributiModello>& AttributiModello();
/// The name followed by "-" contains the code of feature n (1..26).
[[nodiscard]] bool HaAttributo(const QString& nome, int n);
/// The first feature 1..25 with that description, else 26.
[[nodiscard]] int IndiceAttributo(const QString& descrizione);

/// The kind choices of the list, in their order.
enum class TipoModello { Preventivi, DdT, Fatture, Ordini, Altri, Tutti };

/// The kind chosen at opening: "Altri" on request, else by the document type.
[[nodiscard]] TipoModello TipoModelloIniziale(int tipoDocumento, bool altri);
/// The name belongs to the kind by its first letter (P, D, F, O; Altri: none of them).
[[nodiscard]] bool ModelloDelTipo(const QString& nome, TipoModello tipo);

/// The names of the "*.Pdp" files of a folder (extension in any case): without extension,
/// first letter upper case and the rest lower case, blank ones left out, each once,
/// sorted without regard to case.
QStringList NomiFileModelli(const QString& cartella);

/// What the list shows of one kind.
struct ElencoModelli {
    QStringList nomi;       ///< the full names, in order
    QStringList attributi;  ///< with ricostruisci: the descriptions found, sorted
};

/// The names of one kind. With ricostruisci every name of the kind is kept and the
/// features they declare are collected; otherwise a name is kept when it has every
/// feature ticked (1..26), or, with non, none of them.
ElencoModelli ElencaModelli(const QStringList& nomi, TipoModello tipo, bool ricostruisci,
                            const std::vector<int>& spuntati, bool non);

/// The name shown for a full name: a name holding "-" and three blanks is shown up to its
/// first blank.
[[nodiscard]] QString NomeModelloMostrato(const QString& nome);

/// The path of a model in the folder: the existing file of that name and extension
/// "Pdp" in any case, else the name with ".Pdp".
[[nodiscard]] QString PercorsoModello(const QString& cartella, const QString& nome);
/// Asks "Confermi cancellazione modello "name"" and deletes the model's file; false when
/// the file is not there, the user said no or it could not be removed (then shown).
bool CancellaModello(const QString& cartella, const QString& nome);

}  // namespace shell
