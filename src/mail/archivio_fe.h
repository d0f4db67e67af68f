#pragma once

// The yearly archive of issued electronic invoices: its folder, the names of its records
// and the exchange system's notification files.

#include "mail/file_cdx.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace mail {

/// What the archive takes of the current document.
struct DocumentoFE {
    QString sigla;  ///< kind code: "FT", "DT" ...
    int anno = 0;
    QString serie;   ///< series letter "A" .. "L"
    QString numero;  ///< the number as printed
    QString suffissoSerie;
    QString cliente;
    QDate data;
    QString partitaIva;
    QString codiceFiscale;
    QString nfXml;  ///< XML file name without extension; empty when none was made
    bool fatturaPaOk = false;
    bool semplificataOk = false;  ///< a simplified electronic invoice
};

struct ServiziArchivioFE {
    /// The current document of the document store; nullopt when there is none. Installed by
    /// the document store.
    std::function<std::optional<DocumentoFE>()> DocumentoCorrenteFE;
};

ServiziArchivioFE& serviziArchivioFE();

/// What the archive window keeps for the run.
struct StatoArchivioFE {
    /// The validation data copied by "Copia", for "Incolla".
    QString appuntiFile;
    QString appuntiData;
};
StatoArchivioFE& statoArchivioFE();

/// One name component: "-" as a blank, only file-name characters, trimmed, then "-".
[[nodiscard]] QString ComponenteNomeFE(const QString& testo);
/// The record's file name: eight components, then ".cdx".
[[nodiscard]] QString NomeFileArchivioFE(const DocumentoFE& d);
/// cartellaXml + "Anno_" + year.
[[nodiscard]] QString CartellaAnnoFE(const QString& cartellaXml, int anno);

/// "0" before 1 February 2015, "1" from then, "2" from 1 January 2017.
[[nodiscard]] QString CodicePeriodoTesto(const QDate& data);

/// The style sheets a new year folder receives: the period's invoice sheet (and
/// "fatturapa_v1.0.xsl" in 2015), then the notification sheets of kinds 1-5 and 7-10.
[[nodiscard]] QStringList FogliStileCartellaFE(const QDate& dataLavoro);

/// What preparing the year folder gave.
struct CartellaFE {
    QString percorso;
    bool ok = false;
    QStringList mancanti;  ///< sheets the help folder did not have
};

/// Creates the year folder when missing and, when it lacks "AT_v1.1.xsl", copies the
/// style sheets into it from the first help folder that has each (no programs: they would
/// not run here). A folder that holds "AT_v1.1.xsl" is left as it is.
[[nodiscard]] CartellaFE PreparaCartellaAnnoFE(const QString& cartellaXml, int anno,
                                               const QStringList& cartelleHelp,
                                               const QDate& dataLavoro);

/// PreparaCartellaAnnoFE on the year folder given by its path.
[[nodiscard]] CartellaFE PreparaCartellaFE(const QString& cartellaAnno,
                                           const QStringList& cartelleHelp,
                                           const QDate& dataLavoro);

// Notification kinds: 0 none, 1 NS, 2 MT, 3 RC, 4 MC, 5 SE, 6 refusal, 7 NE, 8 EC, 9 DT,
// 10 AT, 11 other.
inline constexpr int VociEsitoNotifica = 12;
[[nodiscard]] int TipoNotificaDaFile(const QString& nomeFile);
/// The kind code of a grid's "Esito" cell, limited to the kinds; a text that is no number
/// is said ("Valore numerico errato (...)") and counts as 0.
[[nodiscard]] int TipoNotificaDaTesto(const QString& testo);
[[nodiscard]] QString DescrizioneNotifica(int tipo);
[[nodiscard]] QString DescrizioneNotificaDaFile(const QString& nomeFile);
[[nodiscard]] QString VoceEsitoNotifica(int tipo);
[[nodiscard]] QString FoglioStileNotifica(int tipo);
/// The sheet in the first help folder that has it; in the first folder when none has.
[[nodiscard]] QString PercorsoFoglioStileNotifica(const QStringList& cartelleHelp, int tipo);

/// The transmission channels, by stored index (entries 6 and 7 are empty).
[[nodiscard]] QStringList CanaliTrasmissione();
/// The channel proposed for a new record: a negative default becomes 1 when invoices go
/// through the web portal, else 0; then limited to the list.
[[nodiscard]] int CanaleProposto(int predefinito, bool portale);

/// The window's height factor: 1.2 when the channel list is wider than 250 pixels (enlarged
/// fonts), else 1.
[[nodiscard]] double FattoreAltezzaFE(int larghezzaCanale);
/// A phase panel's height in pixels: 90 ticked and 30 not (phase 4: 219 and 30), times the
/// factor, rounded.
[[nodiscard]] int AltezzaFaseFE(int fase, bool spuntata, double fattore);

/// Puts the file in the first row whose "File" is empty or the same file (the grid grows
/// by 9 rows when none is free), with the date, its kind and, when the row has none, its
/// description. False for an empty name or a file already registered. riga gets the row.
bool RegistraNotificaDaFile(RecordFE& r, const QString& nomeFile, const QString& data,
                            int* riga = nullptr);
/// Registers every file of the year folder named nfXml + "_*.xml"; true when any was added.
bool CercaNotificheFE(RecordFE& r, const QString& cartellaAnno, const QString& nfXml,
                      const QString& data);

/// How loading a record went.
enum class LetturaArchivioFE {
    Letto,     ///< read whole
    Mancante,  ///< no record yet (or no path): the phase-1 values of the document
    NonLetto,  ///< there, but it could not be read: the phase-1 values of the document
    InParte,   ///< read only in part: cut short, or a count or channel that is no number
};

/// A fresh record (channel default, empty grid of 7 rows) filled from the file, with the
/// version and bad-number messages shown; the open is logged as "CaricaDa >>> " + path,
/// an unreadable file or one read only in part is reported ("Lettura file ...") and a
/// missing one is not. A file not read gives the grid of a record with no rows (9) and the
/// phase-1 values of the document.
LetturaArchivioFE LeggiArchivioFE(const QString& percorso, const DocumentoFE& d, RecordFE& r);
/// LeggiArchivioFE; true when the file was read, whole or in part.
bool CaricaArchivioFE(const QString& percorso, const DocumentoFE& d, RecordFE& r);
/// Loads the record, lets cambia change it and saves it. A record that is there but could
/// not be read, or was read only in part, is never written over: the refusal is shown and
/// false returned, as it is for a failed save.
bool AggiornaArchivioFE(const QString& percorso, const DocumentoFE& d,
                        const std::function<void(RecordFE&)>& cambia);
/// What the settings make of a record as it is opened, in the window and by the routines that
/// record a phase alike: without the signature phase, a record with an XML file and no signed
/// one takes phase 2 with the XML file and its date; without the time validation, phase 5 is
/// unticked.
void AdattaRecordFE(RecordFE& r, bool firmaDigitale, bool validazione);

/// What opening a document's record gave.
struct DatiDocumentoFE {
    CartellaFE cartella;
    QString percorso;  ///< the record file
    LetturaArchivioFE lettura = LetturaArchivioFE::Mancante;
};
/// Prepares the year folder (one that cannot be made is said: "Nella creazione della
/// cartella "), loads the document's record from it (LeggiArchivioFE) and adapts it to the
/// workstation's settings (AdattaRecordFE).
DatiDocumentoFE AggiornaDatiDocumentoFE(const QString& cartellaAnno, const DocumentoFE& d,
                                        const QStringList& cartelleHelp, const QDate& dataLavoro,
                                        RecordFE& r);
/// AggiornaDatiDocumentoFE, then cambia and the save, as AggiornaArchivioFE: a record not read
/// whole is never written over. False, and nothing written, when the folder cannot be made.
bool RegistraArchivioDocumentoFE(const QString& cartellaAnno, const DocumentoFE& d,
                                 const QStringList& cartelleHelp, const QDate& dataLavoro,
                                 const std::function<void(RecordFE&)>& cambia);

/// Writes the record; a failure is logged as "SalvaIn" with its I/O code and shown, and the
/// old file kept.
bool SalvaArchivioFE(const QString& percorso, const RecordFE& r);
/// The values of a record joined, to tell whether anything changed.
[[nodiscard]] QString FotografiaRecordFE(const RecordFE& r);

/// The title of the signed file's chooser: the label of the phase-2 file field.
[[nodiscard]] QString TitoloFileFirmatoFE();
/// The signed file's chooser filter ("text|pattern" pairs): with the XML file's name (no
/// extension) first the signed copies of that invoice, then p7m, every file, XML and PDF.
[[nodiscard]] QString FiltroFileFirmatoFE(const QString& nomeXml);
/// Whether the bytes are a signed document: a PKCS#7 envelope that carries its content
/// (".p7m"), an XML document with an XML signature inside (XAdES), or a PDF with a
/// signature field. The signature itself is not checked.
[[nodiscard]] bool FileFirmatoFE(const QByteArray& bytes);

/// The phase-1 values taken from the document.
void ImpostaDefaultFase1(RecordFE& r, const DocumentoFE& d);
/// "Fase 1 - Emissione del documento ..." for the document.
[[nodiscard]] QString TitoloFase1(const DocumentoFE& d, const QString& numero);

}  // namespace mail
