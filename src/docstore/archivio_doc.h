#pragma once

// Reading and saving whole documents in an archive and its mirror copy: the locks between
// workstations, the recovery mark of a save and the repair of a damaged copy.
//
// A save writes the main files first and the mirror second. Before the first write it
// leaves the mark "<KEY file>.ric" holding the position and the phase (1: the main copy is
// being written and the mirror holds the old document; 2: the main copy holds the new one
// and the mirror is being written). The next reader finds the mark, takes the write lock
// and copies the document from the sound copy over the other, so a kill or a full disk at
// any write leaves the document as it was or as saved.

#include "docstore/documento.h"
#include "docstore/file_documento.h"
#include "platform/file_lock.h"
#include "platform/result.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace docstore {

/// The lock of one archive between workstations and processes: readers share it, a writer
/// holds it alone. The system lock is taken whether or not multi-user mode is on, since two
/// windows of one machine write the same files too; in multi-user mode the archive's slot of
/// the shared slot table (NumBloccoDoc) is taken under it, so other workstations see it. The
/// slot is taken once per process. Released at the latest when the object goes. Out of
/// multi-user mode a lock file that cannot be made refuses nothing but a save into a folder
/// this user may only read.
class BloccoDoc {
public:
    explicit BloccoDoc(const ArchivioDoc& a);
    ~BloccoDoc();
    BloccoDoc(const BloccoDoc&) = delete;
    BloccoDoc& operator=(const BloccoDoc&) = delete;
    /// Takes the lock shared, waiting up to attesaMs; true when it was refused.
    [[nodiscard]] bool BloccaDocLettura(int attesaMs);
    /// Takes the lock exclusive; true when it was refused.
    [[nodiscard]] bool BloccaDocScrittura(int attesaMs);
    void SbloccaArchivioDoc();
    void SbloccaArchivioDocSe(bool flag);
    [[nodiscard]] bool preso() const { return m_lock.has_value(); }

private:
    bool prendi(platform::FileLock::Mode modo, int attesaMs);
    /// The slot; false when another workstation holds it and the user gave up.
    bool prendiSlot(bool condiviso);
    void liberaSlot() noexcept;

    QString m_percorso;
    int m_slot = 0;
    bool m_slotPreso = false;
    std::optional<platform::FileLock> m_lock;
};

/// A document as read from one copy of its archive.
struct DocumentoLetto {
    RecKeyDoc key;
    FileRec_TestFatt2v testata;
    RigheDoc righe;
    /// The row chain ran into another document: what was met. Empty otherwise.
    QString guasto;
    /// A row chain or text chain loops, points outside its file or names another owner.
    bool catenaDanneggiata = false;
    /// How the overflow texts of the header and rows read, all of them together.
    EsitoCatena testi;
    /// The STR file of the copy read.
    QString fileStr;
    /// A file of the copy is there but could not be read.
    platform::Result esito;
    /// A text runs on into the STR file, which is there but did not open: esito says so.
    bool strNonAperto = false;

    /// The header was saved under the key's position (an empty position passes).
    bool stessoDocumento() const { return testata.NumDoc == key.NumDoc; }
    bool sano() const
    {
        return esito.ok && guasto.isEmpty() && !catenaDanneggiata && stessoDocumento();
    }
};

/// What a read or a save reads of the run's settings.
struct ImpostazioniArchivio {
    double ivaDefault = 22;
    int TipoContributoDefault = 0;
    /// 1: warn when the previous document's number or date is ahead.
    int ControlloSequenzaDoc = 2;
    /// A new document skips the positions other workstations took.
    bool multiutente = false;
    /// Further attempts at opening the STR file (base::NumTentativiIO).
    int NumTentativiIO = 3;
    /// How long a lock is waited for.
    int attesaBloccoMs = 5000;
    /// A save creates a missing KEY, TST or DTT file of the year's main copy only after the
    /// question ChiediCreaFile asks; off: it creates them silently.
    bool chiediCreazione = false;
    /// The type's alphanumeric numbering, for the number in the documents' log.
    bool NumerazioneAlfaOk = true;
};

/// Reads position pos (below 1: 1) of one copy; never writes and takes no lock. A position
/// past the KEY file, or one whose key is empty, gives a cleared key and header.
[[nodiscard]] DocumentoLetto LeggiDocumentoCopia(const ArchivioDoc& a, int pos, bool copia,
                                                 const ImpostazioniArchivio& imp);

enum class ParteDoc { Testata = 1, Righe = 2, Tutto = 3 };

struct EsitoSalvataggio {
    platform::Result esito;
    /// The position written (a new document may move past ones other workstations took).
    int posizione = 0;
    bool numeroCambiato = false;
    /// A row record was appended or changed.
    bool righeCambiate = false;
    /// A row of the old chain belonged to another document; the rest was appended.
    bool righeEstranee = false;
    /// The DTT file had fewer records than its DAT file recorded.
    bool dettaglioRidotto = false;
    /// Order warnings of the main copy, to show.
    QStringList avvisi;
    /// The key as written to the main copy.
    RecKeyDoc key;
    /// An STR file the save could not open or write: "File [...] non trovato (Sav)".
    QString erroreStr;
};

/// Saves the document at position pos (below 1: the header's position, or 1) into the main
/// copy and then the mirror, under the archive's write lock and the recovery mark. parte
/// Testata writes header and key (the rows on file stay as they are). The header takes
/// the position, status "N" and a "-" for an empty first name line; key gives NOMECLIFATT
/// and the key text. Shows nothing but the creation questions of chiediCreazione; a failure,
/// or a creation declined, leaves each copy as it was or as saved.
[[nodiscard]] EsitoSalvataggio SalvaDocumento(const ArchivioDoc& a, int pos,
                                              FileRec_TestFatt2v& testata, const RecKeyDoc& key,
                                              RigheDoc& righe, ParteDoc parte, bool nuovo,
                                              const ImpostazioniArchivio& imp);

struct LetturaDocumento {
    DocumentoLetto doc;
    /// The lock could not be taken: nothing was read.
    bool bloccato = false;
    /// The main copy was damaged and has been rewritten from the mirror.
    bool ripristinato = false;
    /// The main copy was damaged and so was the mirror: doc holds the mirror's content.
    bool specchioGuasto = false;
    /// A save cut short was completed or undone before reading.
    bool recuperato = false;
    /// The overflow texts of the first copy read, and its STR file: what SegnalaCatena says.
    EsitoCatena testi;
    QString fileStr;
};

/// Reads a whole document under the shared lock. A save cut short is settled first, and a
/// damaged main copy is restored from a sound mirror; both under the write lock. Creates
/// the mirror when its KEY file is missing.
[[nodiscard]] LetturaDocumento LeggiDocumento(const ArchivioDoc& a, int pos,
                                              const ImpostazioniArchivio& imp);
/// Key and header of the main copy under the shared lock (rows not read).
[[nodiscard]] LetturaDocumento LeggiTestataDoc(const ArchivioDoc& a, int pos,
                                               const ImpostazioniArchivio& imp);
/// Every document of the main copy for a list (LeggiTestateElenco) under the shared lock,
/// after a save cut short is settled; the mirror while a failed repair leaves it the sound
/// copy. Missing files give an empty list.
[[nodiscard]] ElencoTestate LeggiElencoTestate(const ArchivioDoc& a, TestiElenco testi,
                                               const ImpostazioniArchivio& imp);
/// The last position of either copy's KEY file that may hold a document (0 for none), -1
/// when neither copy has a KEY file. Positions past it are empty, however long the file.
[[nodiscard]] int UltimaPosizioneDoc(const ArchivioDoc& a);
/// Settles a save cut short; true when a mark was found and settled.
bool RecuperaArchivio(const ArchivioDoc& a, const ImpostazioniArchivio& imp);

/// The position after the last used one from the NID file, read under the archive's shared
/// lock; ok false when the file did not open or the lock was refused (bloccato).
struct ProssimoNumero {
    int posizione = 1;
    bool ok = false;
    bool bloccato = false;
};
[[nodiscard]] ProssimoNumero LeggiProssimoNumDoc(const ArchivioDoc& a,
                                                 const ImpostazioniArchivio& imp);

/// The lock file and the recovery mark of an archive.
[[nodiscard]] QString FileBloccoArchivio(const ArchivioDoc& a);
[[nodiscard]] QString FileRecuperoArchivio(const ArchivioDoc& a);
/// Why the archive's lock was not had: "Archivio documenti occupato", or, when its folder
/// cannot be written (the lock file cannot be made), that the folder is read-only.
[[nodiscard]] platform::Result BloccoArchivioNonPreso(const ArchivioDoc& a);

// The current document (TipoDocCorrente, AnnoDocCorrente, the series, LetNumDoc, Testata,
// RecKey and the rows of stato()), with the messages the user sees.
[[nodiscard]] ImpostazioniArchivio impostazioniArchivio();
/// Reads the current position; "Nella lettura del documento N. ..." when locked out. False,
/// with "File [...] non trovato (Load)" and an empty document, when a text runs on into an
/// STR file that does not open.
bool LeggiDocumento();
bool LeggiTestataDoc();
/// Header and key of the current document to both copies.
bool SalvaTestataDoc();
/// Header, rows and key of the current document to both copies.
bool SalvaDocumento(bool nuovo);
/// LetNumDoc := the position after the last used one; false, LetNumDoc unchanged, when the
/// archive is locked, and false when the NID file did not open.
bool LeggiProssimoNumDoc();

}  // namespace docstore
