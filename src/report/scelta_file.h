#pragma once

// File and folder choosers, and files or addresses opened through the desktop, never a shell.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace report {

/// The file choosers' shared results and counters of this run. DialoghiFileStdOk lives in the
/// last-use state.
struct StatoSceltaFile {
    QString FileScelto;
    QString FileCreato;
    int contatoreAnnulla = 0;  // consecutive cancels of a standard dialog
    QDateTime ultimoAnnulla;   // invalid until the first cancel
    QString cartellaPdf;       // where the PDF-name dialog starts next; empty the first time
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

StatoSceltaFile& statoSceltaFile();

/// One standard file dialog. Filters are in the "text|pattern|text|pattern" form.
struct RichiestaFile {
    QString titolo;
    QString nome;      // proposed file name
    QString cartella;  // start folder, already expanded
    QString filtro;
    bool salva = false;
    /// When set, an open dialog offers to open the file read-only and writes the choice here.
    bool* solaLettura = nullptr;
    /// When set, an open dialog lets the user choose several files and writes them all here.
    QStringList* scelti = nullptr;
    /// An open dialog that takes a name that does not exist: a folder is chosen by
    /// confirming a name in it.
    bool nomeLibero = false;
};

/// The platform's dialogs and shell (QFileDialog, QDesktopServices); tests install fakes.
struct ServiziFile {
    /// Empty: cancelled. Installed by the report windows.
    std::function<QString(const RichiestaFile&)> dialogoFile;
    /// Empty: cancelled. Installed by the report windows.
    std::function<QString(const QString& titolo, const QString& cartella)> dialogoCartella;
    /// Empty: nothing is opened. Installed by the report windows.
    std::function<bool(const QUrl&)> apriUrl;
};

ServiziFile& serviziFile();

/// The filter, or "File  |*." + estensione when it is empty.
QString FiltroOEstensione(const QString& filtro, const QString& estensione);
/// A "text|pattern|text|pattern" filter in the file dialog's form "text (pattern);;...";
/// "*.*" matches every name.
QString FiltroDialogo(const QString& filtro);

/// The file chooser engine; true when a file was chosen, its path in FileScelto.
bool FinestraFile(const QString& titolo, const QString& pulsante, const QString& nomeProposto,
                  const QString& cartella, const QString& estensione, const QString& filtro,
                  const QString& prefisso, const QString& estensioni, bool salva, bool cancella,
                  bool standard);
/// FinestraFile in the mode the user chose (DialoghiFileStdOk).
bool ScegliFile(const QString& titolo, const QString& pulsante, const QString& nomeProposto,
                const QString& cartella, const QString& estensione, const QString& filtro,
                const QString& prefisso, const QString& estensioni, bool salva, bool cancella);
/// FinestraFile always with the standard dialogs.
bool ScegliFileStd(const QString& titolo, const QString& pulsante, const QString& nomeProposto,
                   const QString& cartella, const QString& estensione, const QString& filtro,
                   const QString& prefisso, const QString& estensioni, bool salva, bool cancella);
/// The standard open dialog alone; the extension is forced unless empty or "*".
bool ScegliFileApri(const QString& titolo, const QString& nomeProposto, const QString& cartella,
                    const QString& estensione, const QString& filtro);
bool ScegliFileApriExt(const QString& titolo, const QString& nomeProposto, const QString& cartella,
                       const QString& estensione);
/// The standard open dialog with several files allowed; none when cancelled. The first goes
/// to FileScelto.
QStringList ScegliFileApriPiu(const QString& titolo, const QString& cartella,
                              const QString& filtro);
/// After quick repeated cancels of a standard dialog, offers the program's own chooser.
void ProponiAltraModalitaFile();

/// A folder, with a final '/'; the start folder when cancelled.
QString ScegliCartella(const QString& cartella, const QString& titolo);
/// A PDF file name; empty when cancelled.
QString ChiediNomePdf(const QString& nomeProposto);
/// Opens, reports or offers FileCreato by DopoCreazionePdf; nothing when it does not exist.
void MostraFileCreato(const QString& messaggio);

/// What the shell is asked to open: a web or mail address as it stands, anything else as a
/// local file (relative to CartellaDati when not absolute). Invalid for a blank text.
QUrl UrlDaAprire(const QString& destinazione);
/// Opens a file, document or web address with the desktop's own program; never through a
/// command line. Failures are not reported.
void ApriFileShell(const QString& destinazione);
/// Shows the folder in the file manager; a path starting with "." is relative to CartellaDati.
void EsploraCartella(const QString& cartella);
/// Whether the remote-support command is offered at all (the shell has installed its starter).
bool TeleassistenzaDisponibile();
/// Starts remote support through the shell's starter, when installed.
void ApriTeleassistenza();

/// The document whose archived files are asked for (the document store's current one).
struct DocumentoArchiviato {
    QString sigla;  // two-letter code of the document type ("FT", "DT" ...)
    int anno = 0;
    QString serie;  // series letter
    QString numeroArchivio;
    int numero = 0;
    QString ultimoPdf;  // the document's last PDF file, may be empty
};

/// CartellaArchivi + "File_Archiviati/": the root of every archived-files folder.
QString CartellaArchiviati();
/// CartellaArchivi + "File_Archiviati/" + type code + "/" + two-digit year + series +
/// archive number + "_" + number + "/"; the type folder is created when crea is set.
QString CartellaArchiviatiNome(const DocumentoArchiviato& doc, bool crea);
/// Creates the folder when crea is set and copies the last PDF into it when missing there;
/// true when the folder is available (never when crea is not set).
bool CartellaArchiviatiDoc(const DocumentoArchiviato& doc, bool crea, QString& risultato);
/// The cash-book archived-files folder of an account: ".../File_Archiviati/Pnota/000025/".
QString CartellaArchiviatiPnota(const QString& codice);
/// Creates and explores that folder; nothing for a blank code.
void ApriCartellaArchiviatiPnota(const QString& codice);

}  // namespace report
