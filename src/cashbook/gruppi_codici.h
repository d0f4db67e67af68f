#pragma once
// Trees of movement-code groups (".gmv") and of archive search groups ("CatRc{n}.dat").

#include "platform/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace cashbook {

/// One node of a group tree; the tree is kept flat in tree order (each node followed by its
/// sub-tree), a node's level telling its depth (0 = root).
struct TNodoGruppo {
    int livello = 0;
    int numero = 0;  ///< sub-group index 1..36 in codes mode, group number otherwise; 0 = none
    QString testo;
};

/// Byte-order mark a groups file came with; it is written back the same way.
enum class MarcaGruppi { Nessuna, Utf8, Utf16Le, Utf16Be };

struct FileGruppi {
    std::vector<TNodoGruppo> nodi;
    MarcaGruppi marca = MarcaGruppi::Nessuna;
    bool lettoInParte = false;  // the file was there but could not be read whole
};

/// Parses a groups file: one line per node, one TAB or blank per level, then "number|name".
/// Windows-1252 unless a byte-order mark says otherwise; CR LF or LF. A line more than one
/// level deeper than the one before fails, naming line and byte offset.
[[nodiscard]] platform::Result LeggiGruppi(const QByteArray& bytes, FileGruppi& out);
/// The bytes of a groups file, CR LF, in the encoding (and with the mark) it was read in.
QByteArray ScriviGruppi(const FileGruppi& file);

/// "GruppiCodMov" + the active account's codes file name without extension + ".gmv" in
/// CartellaContiPN (codes mode), or "CatRc" + archive + ".dat" in CartellaParametri.
QString NomeFileGruppi(bool categorie, int archivio);
QString NomeFileGruppiDefault();

/// Reads a groups file by path: a missing or unreadable file fails, as a malformed one does.
[[nodiscard]] platform::Result LeggiFileGruppi(const QString& percorso, FileGruppi& out);
/// Reads the mode's file, in codes mode the default file when the account has none, else a
/// single root "<vuoto>". A malformed file is reported and gives the single root too.
FileGruppi CaricaGruppi(bool categorie, int archivio);
/// Writes the tree to the mode's file (never the default one); an empty tree deletes it.
[[nodiscard]] platform::Result SalvaFileGruppi(const FileGruppi& file, bool categorie,
                                               int archivio);

/// Symbol of a sub-group index: "1".."9", "0", "A".."Z"; "*" out of 1..36.
QChar SimboloSottogruppo(int indice);
int PadreNodo(const std::vector<TNodoGruppo>& nodi, int i);
/// Codes mode: the symbols from the node up to its root ("Max quattro livelli di
/// sottogruppi" past five); categories mode: "|" + each number + "|", node first.
QString PercorsoNodo(const std::vector<TNodoGruppo>& nodi, int i, bool categorie);
/// Names of the node and its ancestors below the root, leaf first, joined by " - ".
QString DescrizioneNodo(const std::vector<TNodoGruppo>& nodi, int i);
/// Codes mode: renumbers the node's siblings, keeping the free numbers and giving the
/// others the initial of their name or the lowest free index; reports clashes and overflow.
void NumeraSottogruppi(std::vector<TNodoGruppo>& nodi, int i);
/// Numbers every node still numbered 0.
void NumeraTutti(std::vector<TNodoGruppo>& nodi);
/// Forgets every number and numbers the whole tree again, so symbols follow the initials.
void RiassegnaSottogruppi(std::vector<TNodoGruppo>& nodi);
/// Codes mode: the family picture of a node by its name at any level, 0 ENTRATE, 1 USCITE,
/// 2 COMMENTI (upper-cased); -1 for any other node and in categories mode.
int ImmagineNodo(const QString& testo, bool categorie);
/// Categories mode: the highest number in the tree + 1.
int NuovoNumeroCategoria(const std::vector<TNodoGruppo>& nodi);
/// The codes file (pairs of lines: code, description) of the tree's leaves, in tree order.
QByteArray TestoCodiciDaGruppi(const std::vector<TNodoGruppo>& nodi);
/// The codes of the tree's leaves, in tree order, as the export writes them.
QStringList CodiciDaGruppi(const std::vector<TNodoGruppo>& nodi);
/// The codes of the active account's codes file that the tree's leaves do not give and
/// that are not among noti: what an export of the tree would drop. None when the file is
/// missing or unreadable.
QStringList CodiciSoloInTabella(const std::vector<TNodoGruppo>& nodi, const QStringList& noti);
/// Whether the tree's leaves give at least one income (E) or expense (U) code.
bool HaCodiciEntrataUscita(const std::vector<TNodoGruppo>& nodi);
/// Rewrites the active account's codes file from the tree; "Nel salvataggio codici
/// movimento" when that fails.
[[nodiscard]] platform::Result EsportaGruppiInCodici(const std::vector<TNodoGruppo>& nodi);

}  // namespace cashbook
