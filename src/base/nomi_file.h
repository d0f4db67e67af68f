#pragma once

// Folder and file names joined, split and changed ('\' accepted too), and file operations on them.

#include <QDateTime>
#include <QString>

namespace base {

// Folder texts end with '/'; every routine that tests or splits a separator also
// accepts '\'. A folder text starting with "." is relative to CartellaDati.

/// Joins folder and name; an empty name becomes "Temp" after a warning.
QString UnisciPercorso(const QString& cartella, const QString& nome);
/// An empty text, without warning, when the name is empty after trimming.
QString UnisciPercorsoOVuoto(const QString& cartella, const QString& nome);
/// A name holding a separator anywhere is returned as it is.
QString UnisciNomeNudo(const QString& cartella, const QString& nome);
/// Joins the folder with the file-name part of percorso.
QString UnisciNomeFile(const QString& cartella, const QString& percorso);
QString UnisciCambiaEstensione(const QString& cartella, const QString& nome,
                               const QString& estensione);
/// ConBarraFinale(folder) + name, without the "." rule nor trimming.
QString UnisciCartella(const QString& cartella, const QString& nome);

QString PercorsoProgramma(const QString& nome);
QString PercorsoAltri(const QString& nome);
QString PercorsoTmp(const QString& nome);
QString PercorsoDati(const QString& nome);
QString PercorsoSys(const QString& nome);

QString UnisciSottocartella(const QString& cartella, const QString& sotto);
QString CartellaPdf(const QString& cartella);
QString CartellaXml(const QString& cartella);
QString CartellaDocPdf(const QString& cartella);
QString ConBarraFinale(const QString& cartella);
QString ConBarraFinaleMaiuscolo(const QString& cartella);

QString EspandiCartellaDati(const QString& testo);
QString CartellaODati(const QString& cartella);
QString CartellaDiFileODati(const QString& cartella, const QString& file);
QString CartellaSys();
QString CartellaOAltra(const QString& prima, const QString& seconda);
QString CartellaPadre(const QString& percorso);
QString RendiRelativo(const QString& percorso, bool relativo);
QString PercorsoRelativo(const QString& percorso);

/// 1-based position of the '.' that starts the extension in the file-name part;
/// 0 when there is none.
int PosizioneEstensione(const QString& nome);
QString EstensioneFile(const QString& nome);
QString EstensioneODefault(const QString& nome, const QString& predefinita);
QString TogliEstensione(const QString& nome);
QString CambiaEstensione(const QString& nome, const QString& estensione);
QString AggiungiEstensione(const QString& nome, const QString& estensione);
QString SostituisciEstensione(const QString& nome, const QString& estensione);
QString NomeFileDaPercorso(const QString& percorso);
QString NomeBaseFile(const QString& percorso);
QString CartellaDiFile(const QString& percorso);
QString AccorciaNomeFile(const QString& percorso, int n);
bool StessoNomeFile(const QString& a, const QString& b);

/// Existing files are found without case. Failures are not reported.
void CancellaFile(const QString& nome);
/// Never loses an existing target when the rename fails.
[[nodiscard]] bool RinominaFile(const QString& vecchio, const QString& nuovo);
[[nodiscard]] bool CambiaEstensioneFile(const QString& nome, const QString& estensione);
/// Windows-1252 text, lines ended by CR LF; the target is written whole.
[[nodiscard]] bool CopiaFileTesto(const QString& origine, const QString& destinazione);
/// Size of the first file matching the name (wildcards allowed); 0 when none.
qint32 DimensioneFile(const QString& nome);
/// Last-write time of the first matching file; invalid when none.
QDateTime DataOraFile(const QString& nome);
/// dd/MM/yyyy of DataOraFile, empty when there is no file.
QString DataFileTesto(const QString& nome);

QString DataOraPerFile(bool giornoPrima);
QString FilePaginaAiuto(const QString& file, const QString& argomento);

}  // namespace base
