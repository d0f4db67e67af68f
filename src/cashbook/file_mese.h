#pragma once

// Month files, four text lines per movement: the one parser, the one formatter, safe writes.

#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

namespace cashbook {

inline constexpr int MaxCodiceMovimento = 5;
inline constexpr int MaxAnnotazione = 250;

/// One movement of a month file in memory.
struct TMovPrimaNota {
    qint32 dateKey = 0;  ///< day + 35 x month + 500 x year; 1..31 is a bare day
    qint32 day = 0;      ///< day, month and year are filled from dateKey
    qint32 month = 0;
    qint32 year = 0;
    QString code;        ///< at most 5 characters
    QString annotation;  ///< at most 250 characters
    double amount = 0;
    qint32 progressive = 0;
};

/// Unit state of the movement list.
struct StatoMovimenti {
    /// The month being loaded, edited or summed.
    std::vector<TMovPrimaNota> ListaMovimenti;
    /// The list holds a file read only in part: ScriviFileMese refuses to write it.
    bool listaParziale = false;
};

StatoMovimenti& statoMovimenti();

/// Bytes after RawMovement::annotation that can be read, though they are not part of it:
/// a filter may load whole 16-byte blocks.
inline constexpr int RiservaLetturaAnnotazione = 32;

/// A movement as the month file holds it, before any text is decoded. The views are
/// valid only during MovementSink::movement.
struct RawMovement {
    qint32 dateKey = 0;
    double amount = 0;
    QByteArrayView annotation;  ///< at most 250 bytes, Windows-1252
    QByteArrayView code;        ///< at most 5 bytes, trimmed, Windows-1252
    qint32 progressive = 0;
};

class MovementSink {
public:
    virtual ~MovementSink() = default;
    virtual void movement(const RawMovement& m) = 0;
};

/// How a month file was read.
struct [[nodiscard]] ReadOutcome {
    bool opened = false;
    int count = 0;  ///< movements handed on, also those read before a bad line
    /// A failure names the bad line and its byte offset; the file was read only in part.
    platform::Result status;
    bool partial() const { return !status.ok; }
};

/// The one parser of month files; it is fed line by line (line ends removed).
/// Four lines per movement: date key, amount, annotation, "code|progressive". The two
/// number lines skip blank lines, take the first token of the line (ended by a blank, a
/// tab or the line end) and ignore the rest of it; a token that is not a number stops
/// the parser. A movement cut short by the end of the file gets zero or empty values.
class MonthFileParser {
public:
    explicit MonthFileParser(MovementSink& sink) : m_sink(sink) {}

    /// False once a number line was bad; later lines are ignored.
    bool line(QByteArrayView text, qint64 offset);
    /// The four lines of a whole movement from the start of bytes at once, when the parser
    /// waits for a movement and the four lines are there, each with its line end and the
    /// byte after it, and the number lines are in the forms the program writes. The bytes
    /// taken, as line() would have taken them; 0 when nothing was taken and the lines must
    /// go through line() one by one.
    qsizetype movement(QByteArrayView bytes);
    /// The end of the file.
    void finish();

    int count() const { return m_count; }
    const platform::Result& status() const { return m_status; }

private:
    enum class Stage { Key, Amount, Annotation, CodeLine };
    void emitCurrent();
    /// Hands on the movement read so far with its "code|progressive" line; the bytes up to
    /// loadable (past the line) may be loaded, not used.
    void emitWithCodeLine(QByteArrayView text, const char* loadable = nullptr);
    /// Hands a movement to the sink and starts the next one.
    void send(const RawMovement& m);

    MovementSink& m_sink;
    Stage m_stage = Stage::Key;
    bool m_begun = false;
    qint32 m_key = 0;
    double m_amount = 0;
    char m_annotation[MaxAnnotazione + RiservaLetturaAnnotazione] = {};
    int m_annotationSize = 0;
    qint64 m_lineNumber = 0;
    int m_count = 0;
    platform::Result m_status;
};

/// Parses month-file bytes held in memory; CR LF, LF and a lone CR end a line.
ReadOutcome scanMonthBytes(QByteArrayView bytes, MovementSink& sink);
/// Streams a month file through the parser without loading it whole; a name in another
/// case is found too. Not opened: opened false, status ok.
ReadOutcome scanMonthFile(const QString& path, MovementSink& sink);

/// The four lines of one movement, each ended by CR LF, Windows-1252: the one writer of a
/// movement, whoever writes it. The annotation is trimmed, cleaned of control characters and
/// cut to 250 characters; the code is cut to 5 characters and a bar in it becomes a blank,
/// so the progressive after the bar reads back. The progressive goes out as the text given
/// (a sheet writes its progressive cell as it stands).
QByteArray formatMovementLines(qint32 dateKey, double amount, const QString& annotation,
                               const QString& code, const QString& progressive);
QByteArray formatMovement(qint32 dateKey, double amount, const QString& annotation,
                          const QString& code, qint32 progressive);
/// The whole month file of the list. Each bare day key is completed with mese and anno
/// and stored back; movements whose code and annotation are blank are left out.
QByteArray formatMonthFile(std::vector<TMovPrimaNota>& list, int& written, int mese, int anno);
/// formatMonthFile completing bare days with MeseAttivo and AnnoAttivo.
QByteArray formatMonthFile(std::vector<TMovPrimaNota>& list, int& written);
/// What an append writes before its first movement so that it starts on a line of its
/// own, given the last byte the month file holds (none for an empty file).
QByteArray lineEndBeforeAppend(std::optional<char> lastByte);

/// Rewrites a month file with bytes (formatMonthFile, formatMovementLines); empty bytes
/// delete it instead, and a file that stays there is a failure. A name in another case is
/// the file rewritten.
[[nodiscard]] platform::Result writeMonthFile(const QString& path, const QByteArray& bytes);

/// Appends month-file bytes (a line end first when the file's last line has none) with one
/// durable write, creating the file when missing; a failure leaves it byte for byte as it was.
/// A mark written first (monthAppendMark) lets settleMonthAppend take out what a power cut
/// left of the append. The caller holds the file's lock and, for an account with totals, its
/// totals' lock.
[[nodiscard]] platform::Result appendMonthFile(const QString& path, const QByteArray& bytes);
/// The mark of an append to a month file ("<file>.acc"), there only while the append is not
/// yet on disk.
[[nodiscard]] QString monthAppendMark(const QString& path);
/// Takes out of the month file what an append a power cut cut short left of itself, as its
/// mark says. The caller holds the file's lock or its totals' lock.
[[nodiscard]] platform::Result settleMonthAppend(const QString& path);

/// A month file's movements in a list of their own.
struct LetturaMese {
    std::vector<TMovPrimaNota> movimenti;
    ReadOutcome esito;
};
/// The movements of the file, read as LeggiFileMese reads them (dates split, a bad line
/// shown and marked partial), leaving ListaMovimenti alone.
LetturaMese leggiMese(const QString& path);
/// Logs and shows a month file read only in part.
void segnalaLetturaParziale(const QString& path, const ReadOutcome& letto);
/// Stable sort by (date key, progressive), dates split again.
void ordinaMovimenti(std::vector<TMovPrimaNota>& lista);
/// A bare day (1..31) completed with the month and year; any other key unchanged.
qint32 dataCompleta(qint32 chiave, int mese, int anno);

void LiberaMovimenti();
/// Appends the movements of the file to ListaMovimenti (emptied first when asked).
/// A file that cannot be opened reads as empty, without a message. A bad number line
/// ends the read: the movements before it stay in the list, the error is shown and the
/// list is marked partial, so it is never written back.
ReadOutcome LeggiFileMese(const QString& path, bool svuota);
/// Rewrites the file from ListaMovimenti (writeMonthFile); deletes it when no movement is
/// written. Refused, and nothing touched, while the list holds a file read only in part.
[[nodiscard]] platform::Result ScriviFileMese(const QString& path);
/// Stable sort by (date key, progressive), then ScomponiDateMovimenti.
void OrdinaMovimenti();
void ScomponiDateMovimenti();
/// A bare day (1..31) completed with MeseAttivo and AnnoAttivo; any other key unchanged.
qint32 DataCompleta(qint32 chiave);

}  // namespace cashbook
