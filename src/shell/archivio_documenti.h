#pragma once

// The records of a document archive as the record viewer lists them, and the services of
// the document store and the layout engine that the shell's document windows call.

#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace shell {

/// The store's current document: type (1..7, 30), year, series (0..11) and number.
struct ContestoDoc {
    int tipo = 4;
    int anno = 0;
    int serie = 0;
    int numero = 0;
};

/// One row of the record viewer's grid.
using RigaLogDoc = std::array<QString, 6>;

/// What the document windows need from the document store and the layout engine.
struct ServiziDocumenti {
    /// The store's current type, year, series and number. Installed by the document store.
    std::function<ContestoDoc()> SalvaContestoDoc;
    /// Makes the context the store's current one (the series through ImpostaSerieDoc).
    /// Installed by the document store.
    std::function<void(const ContestoDoc& contesto)> RipristinaContestoDoc;
    /// Full path of the current archive's file of a kind ("KEY", "TST", "DTT", "STR"), of
    /// its mirror copy on request. Installed by the document store.
    std::function<QString(const QString& tipo, bool copia)> NomeFileArchivioDoc;
    /// Reads the current document into the store's header and rows (the store reports its
    /// own failures). Installed by the document store.
    std::function<void()> LeggiDocumento;
    /// Frees the current document's rows. Installed by the document store.
    std::function<void()> LiberaRigheDoc;
    /// The plural name of a document type (1..7) cut to 12 characters.
    /// Installed by the document store.
    std::function<QString(int tipo)> NomeTipoDocBreve;
    /// The historic-archive folder of a document type for the backup setting, with the
    /// configured names of the types. Installed by the document store.
    std::function<QString(int tipo, int TipoArchivioStorico)> NomeArchivioStorico;
    /// Makes a document type (1..7) the store's current one, its series and document left as
    /// they are. Installed by the document store.
    std::function<void(int tipo)> ImpostaTipoDocCorrente;
    /// Draws the current document through a layout file as a preview (the small one on
    /// request) and gives the preview picture (BitmapAnteprima) as encoded image bytes;
    /// empty when the layout cannot be drawn. Installed by the document printing windows.
    std::function<QByteArray(const QString& fileLayout, bool anteprimaPiccola)> PrintLayoutDocument;
    /// The layout editor on a model (name, extension); returns when the editor closes.
    /// Installed by the document printing windows.
    std::function<void(const QString& nome, const QString& estensione)> EditLayoutFile;
    /// Writes the layout editor's auxiliary list when the editor asked for it.
    /// Installed by the document printing windows.
    std::function<void()> SalvaComboAusiliario;
};

ServiziDocumenti& serviziDocumenti();

/// The store's context through its hook; without a store: type 4, the working year,
/// series 0, number 0.
ContestoDoc contestoDocCorrente();
/// Sets the store's context through its hook; nothing without a store.
void impostaContestoDoc(const ContestoDoc& contesto);

/// The notes table "Tab_Note.tab" of CartellaParametri (the phrases of the notes).
QString NomeFileTabNote();

/// True for the sales types 1, 2, 3, 4 and 30.
[[nodiscard]] bool DocVendita(int tipo);

/// The kinds of record of a document archive.
enum class TipoRecordDoc { Key, Testata, Dettaglio };

/// "KEY", "TST" or "DTT".
QString EstensioneRecordDoc(TipoRecordDoc tipo);
/// 50, 5126 or 380 bytes.
int LunghezzaRecordDoc(TipoRecordDoc tipo);

inline constexpr int LunghezzaRecKey = 50;
inline constexpr int LunghezzaRecTestata = 5126;
inline constexpr int LunghezzaRecDettaglio = 380;
inline constexpr int LunghezzaRecStr = 100;

/// The fields of a key record the viewer shows.
struct RecKeyDoc {
    std::int32_t NumDoc = 0;
    std::int32_t NumFatt = 0;
    QChar Stato;
    std::int32_t RecTestata = 0;
    std::int32_t RecDettaglio = 0;
};

/// The header fields the viewer and the access check read.
struct Rec_TestFatt2v {
    QString PartitaIva;
    QString DestFattNom1;
    QString DestFattNom2;
    int DGG = 0;
    int DMM = 0;
    int DAA = 0;
    int NumUtenteIns5 = 0;
};

struct FileRec_TestFatt2v {
    Rec_TestFatt2v REC;
    std::int32_t NumDoc = 0;
    QChar Stato2;
};

/// The row fields the viewer reads.
struct Rec_DettFatt2v {
    QString CodArt;
    QString DSCR;
};

struct FileRec_DettFatt2v {
    std::int32_t NREC_SUCC = 0;
    std::int32_t NumDoc = 0;
    QChar Stato3;
    Rec_DettFatt2v REC_F;
};

/// A key record of 50 bytes. A shorter buffer reads as zeros past its end.
RecKeyDoc LeggiRecKey(QByteArrayView record);
/// A header record of 5126 bytes; its long text is completed from the overflow records of
/// the STR file's bytes (strFile) when its chain start says so. Texts are Windows-1252.
FileRec_TestFatt2v LeggiRecTestata(QByteArrayView record, QByteArrayView strFile);
/// A row record of 380 bytes, its text completed from the STR file's bytes.
FileRec_DettFatt2v LeggiRecDettaglio(QByteArrayView record, QByteArrayView strFile);
/// The text of an overflow chain of the STR file's bytes from record inizio (nothing when
/// inizio is not 1..99999998); at most 255 links are followed, so a chain that loops ends.
QString LeggiTestoStr(std::int32_t inizio, QByteArrayView strFile);

/// The size check of an archive file: bytes, whole records, bytes div records (0 without
/// records) and the record length.
struct MisuraFileDoc {
    qint64 byte = 0;
    qint64 record = 0;
    qint64 quoziente = 0;
    int lunghezza = 0;
};
MisuraFileDoc MisuraFile(qint64 byte, int lunghezza);
/// The "Info" line of the check; empty when the file holds no whole record.
QString TestoMisuraFile(const MisuraFileDoc& misura);

/// A header the current user may see: its own status is not "A" (empty), and when the
/// user is restricted to his own documents, it was entered by him.
[[nodiscard]] bool TestataVisibile(const FileRec_TestFatt2v& testata);

/// The headings of a record kind.
RigaLogDoc IntestazioniLogDoc(TipoRecordDoc tipo);
/// Column widths as fractions of the grid's width; the last column takes the rest (0).
std::array<double, 6> QuoteColonneLogDoc(TipoRecordDoc tipo);

/// Rows the record viewer lists at most, whatever the file's size.
inline constexpr qint64 MaxRigheLogDoc = 200000;
/// Bytes of the largest STR file the viewer reads the overflow texts from.
inline constexpr qint64 MaxStrLogDoc = qint64(64) << 20;

/// One loading of the record viewer.
struct ElencoLogDoc {
    bool aperto = false;  ///< the file could be read
    MisuraFileDoc misura;
    std::vector<RigaLogDoc> righe;
};

/// The grid rows of an archive file's bytes, RecordDaLeggere of its whole records being
/// listed at most, and never more than MaxRigheLogDoc; header records are listed only when
/// TestataVisibile, and "N." counts the rows listed. strFile holds the STR file's bytes.
ElencoLogDoc ElencaRecordDoc(TipoRecordDoc tipo, QByteArrayView file, QByteArrayView strFile,
                             bool limita, int limite);
/// The same from a path, read a block at a time; a file that cannot be opened gives aperto
/// false. A missing STR file, or one past MaxStrLogDoc, leaves the overflow texts out.
ElencoLogDoc ElencaFileRecordDoc(TipoRecordDoc tipo, const QString& file, const QString& strFile,
                                 bool limita, int limite);
/// How many records the viewer lists: the whole records (at most 99999999), cut to the
/// limit when one is set, plus the nine spare rows of its loop.
qint64 RecordDaLeggere(qint64 record, bool limita, int limite);

/// The rows of tutte that pass the search: "N.Doc" equal to nDoc (when given) and one cell
/// holding, in upper case, each of the given texts; all rows with mostraTutto or nothing
/// to look for. The texts are trimmed and upper-cased here.
std::vector<RigaLogDoc> FiltraLogDoc(const std::vector<RigaLogDoc>& tutte, const QString& nDoc,
                                     const QString& testo1, const QString& testo2,
                                     bool mostraTutto);

}  // namespace shell
