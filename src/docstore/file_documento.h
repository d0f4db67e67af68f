#pragma once

// The files of a document archive: names, the KEY, TST and DTT records, the DAT and NID
// counters and the mirror copies. The STR file is in file_str.h.
//
// KEY record (50 bytes), one per document position; record 0 is never a document:
//    0  4  NumDoc, the position (int32)
//    4  4  NUM_FATT (int32)
//    8  4  document date, ChiaveData31 (int32; 0 without day or month)
//   12  1  StampatoDoc3     13  1  TrasfIncass     14  1  ScaricatoMag
//   15  1  status: "N" in use, "A" empty, "V" free
//   16  4  header record in the TST file (int32; 99999999 none)
//   20  4  first row record in the DTT file (int32; 99999999 no rows)
//   24  4  NOMECLIFATT (int32; -1 none)
//   28 22  length byte and 21 characters (21 blanks when cleared)
//
// TST record (5126 bytes): the packed header (5121 bytes), NumDoc (int32) at 5121, Stato2
// at 5125. Packed header, zero-filled:
//    0  4  NumDoc                4  4  NUM_FATT
//    8  2  CodCli1              10  2  CodCli2              12  2  CodCli3
//   14  2  SCONTO2PERC          16  2  SCONTO3PERC          (low 16 bits, read unsigned)
//   18  4  NOMECLIFATT          22  4  COPASC9              26  2  Listino (low 16 bits)
//   28  2  DGG  30 DMM  32 DAA  34 IncG  36 IncM  38 IncA    (words)
//   40  8  ImpIncasso  48 SPEBOLLI  56 SPEVARIE  64 TrasportoDoc  72 TOT_NON_SOGG
//   80  8  TotaleRitAcc  88 TOT_IMPONIBILE  96 TOT_IMPOSTA  104 TOT_SCONTOF
//  112  8  TOT_FATTURA  120 TotaleMerce  128 TotaleContrb  136 TotalePeso
//  144  8  TotTrasportoDoc (a double on disk)  152 8 TotaleAcconti
//  160  4  ScontoPerc1 (a single on disk)  164 4 ScontoForf3 (a single on disk)
//  168  4  IVAVARIE  172 IVATRASP  176 PercRitAcc  180 PercContrb3  184 IvaContrb3 (singles)
//  188 32  TOTALI_IMP[4]        220 32  ALQ_IVA[4]  (doubles)
//  252  1  NuovoCli  253 StampatoDoc3  254 TrasfIncass  255 ScaricatoMag  256 NotaCreditoOk
//  257  1  TpContributi_123 x 20 + TipoDocForn2
//  258  1  NumUtenteIns5  259 RgG  260 RgM  261 CpG  262 CpM
//  263  2  RgA                 265  2  CpA
//  267  1  Tp_0no_1PA_2B2B x 30 + TpIvaPerCassa, + 100 with FE_SemplificataOk
//  268  1  TpBloccaTot
//  269  1  bit 0 FatturaPaOk, bit 1 SplitPaymentOk, bit 2 BloccaScadOk
//  270  2  TipoLavDoc          272  2  NumFaseDoc          274  1  FaseDocFineOk
//  275 4590  18 blocks of 255 bytes: length byte and up to 254 characters of the header text
// 4865  4  PercEsenzCONAI  4869 TotLordoCONAI  4873 PercImpRit (singles)
// 4877  1  StatoFE             4878  4  RecInz3, the STR chain of the text past 4572
// 4882 206 zero               5088  8  TotaleOmaggio
// 5096  4  ScontoPercAgg (a single on disk)  5100 16 ArrotVentIva[4]  5116 4 ArrotTotDoc
// 5120  1  NumUtenteMod5
//
// DTT record (380 bytes):
//    0  4  NREC_SUCC, the next row of the document (int32; 99999999 last)
//    4  4  NumDoc               8  1  Stato3 "N"
//    9 350 packed row:
//          0 QTA1  8 Ncolli  16 PRZ  24 CstUlt  32 IVA3  40 SC1 (doubles)
//         48 SC2  52 SC_3  56 CodProd1  60 CodProd2  64 CodProd3  68 CodProd0
//         72 nRecDbase (int32)  76 Numero  84 Larghezza  92 Altezza3  100 Profondita
//        108 length byte and up to 162 characters of the row text
//        271 RecInz3 (int32), the STR chain of the text past 162    275 75 zero
//  359 21  zero

#include "docstore/documento.h"
#include "docstore/file_str.h"
#include "platform/record_window.h"
#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace docstore {

inline constexpr int LunghezzaRecKey = 50;
inline constexpr int LunghezzaRecTestata = 5126;
inline constexpr int LunghezzaTestataCompatta = 5121;
inline constexpr int LunghezzaRecDettaglio = 380;
/// Characters of the header text kept in the 18 blocks; the rest goes to the STR file.
inline constexpr int LunghezzaTestiTestata = 4572;
/// The end mark of the header's fields.
inline constexpr char16_t MarcaFineTestata[] = u"#$*!";

/// One archive: a document type, year, series and customers or suppliers archive.
struct ArchivioDoc {
    int tipo = 4;
    int anno = 0;
    int serie = 0;
    int archivio = 0;  ///< NUMARCH of the customers (sales) or suppliers (purchases) archive
    QString cartella;  ///< CartellaParametri
};

/// NUMARCH of the suppliers archive for purchase types, of the customers archive
/// otherwise; 0 while the archives are not created.
[[nodiscard]] int NumArchivioDoc(int tipo);
/// The current archive: TipoDocCorrente, AnnoDocCorrente, the type's series, its archive
/// number and CartellaParametri.
/// The archive of a type, year and series in the shared parameters folder.
[[nodiscard]] ArchivioDoc ArchivioDocumenti(int tipo, int anno, int serie);
[[nodiscard]] ArchivioDoc ArchivioCorrente();
/// Code + "_" + two-digit year + series letter + archive number + "." + kind; the mirror
/// copy has "_" as the kind's third letter. The NID file has no mirror.
[[nodiscard]] QString NomeFileArchivioDoc(const ArchivioDoc& a, const QString& tipo, bool copia);
[[nodiscard]] QString NomeFileArchivioDoc(const QString& tipo, bool copia);
/// The picture n of the current document's archive in CartellaArchivi.
[[nodiscard]] QString NomeFileImmagineDoc(const ArchivioDoc& a, int n);

// Records. Readers take exactly one record's bytes; a wrong size is an error.
[[nodiscard]] QByteArray ScriviRecKey(const RecKeyDoc& k);
platform::Result LeggiRecKey(QByteArrayView record, RecKeyDoc& k);

/// The packed header's text: the fields, the end mark and sFattutaPa.
[[nodiscard]] QString TestoTestata(const Rec_TestFatt2v& t);

struct TestataScritta {
    QByteArray record;
    /// A field of the three before the end mark held the mark itself and was written empty,
    /// as it could not be read back.
    bool marcaSvuotata = false;
};
/// Packs the header; the text past 4572 characters goes to the STR bytes as the chain of
/// (posizione, row 0), and t.REC.RecInz3 and LungStrDoc take the new values.
[[nodiscard]] TestataScritta ScriviRecTestata(FileRec_TestFatt2v& t, QByteArray& str,
                                              std::int32_t posizione);
/// Unpacks one header, its text completed from the STR bytes. TpContributi_123 stored as 0
/// reads as TipoContributoDefault + 1.
platform::Result LeggiRecTestata(QByteArrayView record, QByteArrayView str,
                                 int TipoContributoDefault, FileRec_TestFatt2v& t,
                                 EsitoCatena& catena);
platform::Result LeggiRecTestata(QByteArrayView record, LettoreRecord& str,
                                 int TipoContributoDefault, FileRec_TestFatt2v& t,
                                 EsitoCatena& catena);

/// Memory for a list's large arrays. From 256 KB up it is mapped apart, in large pages where
/// the system gives them, and filled at once: the first list of a process otherwise waits on
/// a fault for every fresh 4 KB page. Throws std::bad_alloc.
[[nodiscard]] void* prendiMemoriaElenco(std::size_t byte);
/// Gives back what prendiMemoriaElenco gave for the same size.
void rendiMemoriaElenco(void* p, std::size_t byte) noexcept;

template <typename T>
struct MemoriaElenco {
    using value_type = T;
    MemoriaElenco() = default;
    template <typename U>
    MemoriaElenco(const MemoriaElenco<U>&) noexcept
    {
    }
    [[nodiscard]] T* allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(prendiMemoriaElenco(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { rendiMemoriaElenco(p, n * sizeof(T)); }
    friend bool operator==(const MemoriaElenco&, const MemoriaElenco&) { return true; }
};

/// The texts of a list's headers, one after another.
using TestiUnitiElenco = std::vector<char16_t, MemoriaElenco<char16_t>>;

/// The header texts a list may ask for: the first seventeen fields of the header text.
enum class TestiElenco : std::uint32_t {
    Nessuno = 0,
    DestFattNom1 = 1u << 0,
    DestFattNom2 = 1u << 1,
    DestMercNom = 1u << 2,
    DestFattInd = 1u << 3,
    DestFattCit = 1u << 4,
    DestMercInd = 1u << 5,
    DestMercCit = 1u << 6,
    TipoIncasso = 1u << 7,
    Prov = 1u << 8,
    Cap = 1u << 9,
    Zona = 1u << 10,
    NomeDoc = 1u << 11,
    ALFN_FATT2 = 1u << 12,
    PartitaIva = 1u << 13,
    CodiceFisc = 1u << 14,
    sRegPnotaDoc2 = 1u << 15,
    sScadDoc = 1u << 16,
    Tutti = (1u << 17) - 1,
};
inline constexpr int NumeroTestiElenco = 17;
[[nodiscard]] constexpr TestiElenco operator|(TestiElenco a, TestiElenco b)
{
    return TestiElenco(std::uint32_t(a) | std::uint32_t(b));
}
[[nodiscard]] constexpr bool contiene(TestiElenco insieme, TestiElenco t)
{
    return (std::uint32_t(insieme) & std::uint32_t(t)) != 0;
}

/// What a list shows of a header: numbers, dates, customer, totals and flags as
/// LeggiRecTestata gives them, and only the texts asked for (the others stay empty).
struct TestataElenco {
    std::int32_t NumDoc = 0;
    std::int32_t NUM_FATT = 0;
    std::int32_t CodCli1 = 0;
    std::int32_t CodCli2 = 0;
    std::int32_t CodCli3 = 0;
    std::int32_t NOMECLIFATT = 0;
    std::int32_t Listino = 0;
    std::uint16_t DGG = 0;
    std::uint16_t DMM = 0;
    std::uint16_t DAA = 0;
    std::uint16_t IncG = 0;
    std::uint16_t IncM = 0;
    std::uint16_t IncA = 0;
    double ImpIncasso = 0;
    double TOT_NON_SOGG = 0;
    double TotaleRitAcc = 0;
    double TOT_IMPONIBILE = 0;
    double TOT_IMPOSTA = 0;
    double TOT_SCONTOF = 0;
    double TOT_FATTURA = 0;
    double TotaleMerce = 0;
    double TotaleContrb = 0;
    double TotaleAcconti = 0;
    bool NuovoCli = false;
    std::uint8_t StampatoDoc3 = 0;
    bool TrasfIncass = false;
    std::uint8_t ScaricatoMag = 0;
    bool NotaCreditoOk = false;
    std::uint8_t TipoDocForn2 = 0;
    std::uint8_t TpContributi_123 = 0;
    std::uint8_t NumUtenteIns5 = 0;
    std::uint8_t NumUtenteMod5 = 0;
    std::uint8_t TpIvaPerCassa = 0;
    std::uint8_t Tp_0no_1PA_2B2B = 0;
    bool FE_SemplificataOk = false;
    std::uint8_t TpBloccaTot = 0;
    bool FatturaPaOk = false;
    bool SplitPaymentOk = false;
    bool BloccaScadOk = false;
    std::uint16_t TipoLavDoc = 0;
    std::uint16_t NumFaseDoc = 0;
    bool FaseDocFineOk = false;
    std::uint8_t StatoFE = 0;
    std::int32_t RecInz3 = 0;
    std::int32_t LungStrDoc = 0;
    /// NumDoc and Stato2 of the file record.
    std::int32_t NumDocFile = 0;
    QChar Stato2 = u'A';
    /// The texts asked for, one after another; a list's headers share one buffer, so a
    /// header costs no allocation of its own. Text k (TestiElenco's bit k: 0 DestFattNom1
    /// .. 16 sScadDoc) is (*testiUniti)[limiti[k], limiti[k + 1]).
    std::shared_ptr<const TestiUnitiElenco> testiUniti;
    std::array<std::int32_t, NumeroTestiElenco + 1> limiti{};

    /// One text; empty when it was not asked for.
    [[nodiscard]] QString testo(TestiElenco t) const;
};

/// One header for a list: the same checks, failures and STR chain outcome as
/// LeggiRecTestata, but only the texts asked for are decoded.
platform::Result LeggiRecTestataElenco(QByteArrayView record, QByteArrayView str,
                                       int TipoContributoDefault, TestiElenco testi,
                                       TestataElenco& t, EsitoCatena& catena);

/// The row text: code, description, unit and the columns up to the last one filled.
[[nodiscard]] QString TestoRiga(const Rec_DettFatt2v& r);
/// Packs a row; the text past 162 characters goes to the STR bytes as the chain of
/// (posizione, riga), and d.REC_F.RecInz3 takes its start.
[[nodiscard]] QByteArray ScriviRecDettaglio(FileRec_DettFatt2v& d, QByteArray& str,
                                            std::int32_t posizione, std::int32_t riga);
/// Unpacks one row. Its chain is checked against (doc, riga); a negative riga checks it
/// against the record's own NumDoc and the row its first link names (a row read on its own).
platform::Result LeggiRecDettaglio(QByteArrayView record, QByteArrayView str, double ivaDefault,
                                   std::int32_t doc, std::int32_t riga, FileRec_DettFatt2v& d,
                                   EsitoCatena& catena);
platform::Result LeggiRecDettaglio(QByteArrayView record, LettoreRecord& str, double ivaDefault,
                                   std::int32_t doc, std::int32_t riga, FileRec_DettFatt2v& d,
                                   EsitoCatena& catena);

// Whole files of fixed records.
/// A size that is not a whole number of records is an error naming the cut record and its
/// byte offset; the whole records before it are still counted.
platform::Result ControllaFileRecord(QByteArrayView file, int lunghezza, const QString& nome,
                                     qsizetype& record);
/// The same check on a file's size.
platform::Result ControllaDimensioneRecord(qint64 dimensione, int lunghezza, const QString& nome,
                                           qint64& record);

struct FileKey {
    std::vector<RecKeyDoc> record;
    platform::Result esito;
};
[[nodiscard]] FileKey LeggiFileKey(QByteArrayView file, const QString& nome = {});
[[nodiscard]] QByteArray ScriviFileKey(const std::vector<RecKeyDoc>& record);

/// A file of the archive whose records are read one at a time, as reading one document
/// does: only the records asked for are read.
class FileRecordDoc : public LettoreRecord {
public:
    /// A missing or unreadable file is a failure and leaves no records.
    platform::Result apri(const QString& percorso, int lunghezza);
    qint64 conta() const override { return m_conta; }
    QByteArrayView record(qint64 i) override;

private:
    QFile m_file;
    QByteArray m_buffer;
    int m_lunghezza = 1;
    qint64 m_conta = 0;
};

/// A file of the archive read record by record through a window mapped into memory where
/// the system allows it, else read into a buffer: a file of any size costs no more memory
/// than the window.
class FileArchivioLetto : public LettoreRecord {
public:
    /// A missing or unreadable file is a failure and leaves no records.
    platform::Result apri(const QString& percorso, int lunghezza);
    /// The file's size in bytes.
    qint64 dimensione() const { return m_file.size(); }
    qint64 conta() const override { return m_file.count(); }
    /// Record i, valid until the next call; empty past the whole records or on a read error.
    QByteArrayView record(qint64 i) override { return m_file.record(i); }
    qint64 prossimoConDati(qint64 i) override { return m_file.nextWithData(i); }

private:
    platform::RecordWindow m_file;
};

/// Bytes of a FileArchivioLetto's window over a file larger than FileInteroArchivioLetto;
/// a file up to that size is mapped whole, as one window.
inline constexpr qint64 FinestraArchivioLetto = platform::RecordWindowBytes;
inline constexpr qint64 FileInteroArchivioLetto = platform::WholeMappedBytes;

/// One position of an archive as a list reads it.
struct VoceElencoDoc {
    std::int32_t posizione = 0;
    RecKeyDoc key;
    /// The key names a header record within the TST file, and it was read.
    bool testataLetta = false;
    TestataElenco testata;
    /// The header's text chain loops, points outside its file or names another owner.
    bool catenaDanneggiata = false;
    /// The key or the header could not be read.
    platform::Result esito;
};

struct ElencoTestate {
    std::vector<VoceElencoDoc, MemoriaElenco<VoceElencoDoc>> voci;
    /// A KEY or TST file cut short (its whole records are listed) or not readable.
    platform::Result esito;
    /// The archive's lock could not be taken: nothing was read.
    bool bloccato = false;
};

/// Positions a list holds at most: past them the list is cut and says so.
inline constexpr qsizetype MaxVociElenco = 200000;

/// Every position from 1 of the KEY bytes whose key is not empty ("A"), with its header
/// read as reading the document reads it (a damaged key gives its failure and a cleared
/// key); only the texts asked for are decoded. A key of zero bytes only (a hole of a sparse
/// file) is empty too. Past MaxVociElenco positions the list stops with a failure. Each
/// file is gone through once.
[[nodiscard]] ElencoTestate LeggiTestateElenco(QByteArrayView key, QByteArrayView tst,
                                               QByteArrayView str, int TipoContributoDefault,
                                               TestiElenco testi);
/// The same over records read one at a time; a cut-short file is the caller's to report.
[[nodiscard]] ElencoTestate LeggiTestateElenco(LettoreRecord& key, LettoreRecord& tst,
                                               LettoreRecord& str, int TipoContributoDefault,
                                               TestiElenco testi);
/// The key record is listed: neither zero bytes only nor an empty ("A") key that reads.
[[nodiscard]] bool ChiaveInElenco(QByteArrayView record);
/// The positions past the last key record that holds data are holes or zeros: the last
/// position that may hold a document (0 for none).
[[nodiscard]] qint64 UltimaChiaveConDati(LettoreRecord& key);

/// The bytes of a file of the archive; a missing file is a failure.
platform::Result LeggiFileArchivio(const QString& percorso, QByteArray& byte);
/// Rewrites a file of the archive as a whole.
platform::Result ScriviFileArchivio(const QString& percorso, const QByteArray& byte);
/// Appends records to a file of the archive; on failure the file is as before.
platform::Result AccodaRecordArchivio(const QString& percorso, QByteArrayView record);

// The DAT file (rows of the DTT file as last written) and the NID file (last position used).
[[nodiscard]] int LeggiNumeroFile(QByteArrayView file);
[[nodiscard]] QByteArray ScriviNumeroFile(int n);
/// The first line of the file as an integer; 0 when the file does not open.
[[nodiscard]] int LeggiNumDtt(const QString& percorso);
platform::Result ScriviNumDtt(const QString& percorso, int n);

/// When the mirror KEY file is missing, copies TST, KEY, DTT and DAT to their mirror names.
platform::Result CreaCopiaSpecchio(const ArchivioDoc& a);

}  // namespace docstore
