#pragma once

// Paths of named files and folders: help and support files, server and exchange folders.

#include <QChar>
#include <QDate>
#include <QString>

namespace base {

struct StatoPercorsiCondivisi {
    int StatoVersStore = 0;  // 0 not looked for, 1 "VersStore.txt" exists, 2 it does not
};

/// The state of this run.
StatoPercorsiCondivisi& statoPercorsiCondivisi();

/// "K_": the program's prefix in the suite's shared help files.
QString PrefissoProgramma();
/// "_" + the company number from 1 in two digits; empty for the first company.
QString SuffissoAzienda();

// Altri folder
QString PercorsoHelp(const QString& nome);
QString PercorsoHelpP(const QString& nome);
QString PercorsoRtfHelp(const QString& nome, int n);
QString PercorsoMemoCerca(int tipo);
/// The barcode generator's path: kept as a name only (barcodes are drawn in process).
QString PercorsoZint();
QString PercorsoDatiQRC();
QString PercorsoImgQRC();
/// The remote-support program in Altri/Help: "TeamViewerQS", else the customised
/// "TeleassistenzaQS", each without or with ".exe"; "TeleassistenzaQS.exe" when none exists.
QString PercorsoTeleassistenza();
/// The updater in Altri/Help: "AggPgm" without or with ".exe"; "AggPgm.exe" when missing.
QString PercorsoAggiornatore();
QString PercorsoManualePdf();
QString PercorsoDGrafico();
QString PercorsoStGraf();
QString PercorsoNoteStGraf(QChar c);
/// Looked up once per run.
bool EsisteVersStore();

// Data folders
QString PercorsoDInstall();
QString PercorsoServer(const QString& nome);
QString CartellaServerEspansa();
QString PercorsoScambio(const QString& nome);
QString CartellaScambioEspansa();
QString CartellaFileEdi();
QString CartellaFileCsv();
QString CartellaModuliStampa();
QString CartellaSysUtente();
QString PercorsoSysUtente(const QString& nome);
QString CartellaDatiUtente();

// System settings files with the company suffix
QString NomeFileSysAzienda(const QString& nome, const QString& estensione);
QString NomeFileSysArchivi(const QString& nome, const QString& estensione);
QString NomeFileSysUtente(const QString& nome, const QString& estensione);
QString EspandiPercorsoRelativo(const QString& percorso);
QString DescrizioneAzienda();

// Other names
/// The bare name of the first file matching the mask (by name, case ignored), else
/// the default.
QString PrimoFileTrovato(const QString& maschera, const QString& predefinito);
bool CreaCartellaSeManca(const QString& cartella);
/// The program file's date as "dd/mm/yyyy".
QString DataVersioneProgramma();
/// The date text of a file's modification day, as DataVersioneProgramma reports it;
/// empty when the file does not exist.
QString dataVersioneFile(const QString& percorso);
QString SuffissoEseguibileAggiornamento();

}  // namespace base
