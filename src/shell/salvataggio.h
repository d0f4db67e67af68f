#pragma once

// The periodic backup: which of the three backup folders is due, and the copy of the data,
// invoice, PDF and settings folders into it.

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace shell {

/// What one backup run reads. parametriSalvataggio() fills it from this run's settings,
/// folders and working date; the backup dialog changes it for its one run.
struct ParametriSalvataggio {
    bool SalvataggioOk = true;
    bool ConfermaSalvataggioOk = false;
    bool SoloModificatiOk = true;
    std::array<bool, 3> SalvaCartellaOk{true, true, true};
    /// As set: a text starting with "." lies in the data folder.
    std::array<QString, 3> CartellaSalvataggio;
    std::array<int, 3> GiorniSalvataggio{1, 1, 1};
    std::array<int, 3> UltimoSalvataggio{};  ///< date keys
    int Cartella3Mensile = 0;
    int SalvaFileAccessori = 1;
    int SalvaFotoArchivi = 0;
    int TipoArchivioStorico = 2;

    QString CartellaDati;       ///< where "NoSalvataggioPeriodico.txt" blocks the runs
    QString CartellaDatiSys;    ///< the workstation's settings files
    QString cartellaArchivi;    ///< R: the data root
    QString cartellaPrimaNota;  ///< P
    QString cartellaPdf;        ///< D; empty: none
    QString cartellaXml;        ///< X; empty: none
    int GiornoLavoro = 1;
    int MeseLavoro = 1;
    int AnnoLavoro = 2000;
};

/// The settings, folders and working date of this run, with the last-backup dates of the
/// last-use state.
ParametriSalvataggio parametriSalvataggio();

/// What a run did.
struct EsitoSalvataggio {
    /// The last-backup keys after the run: a folder's key moves only after a clean copy.
    std::array<int, 3> UltimoSalvataggio{};
    /// The folders the run backed up (whether every file could be copied or not).
    std::array<bool, 3> salvata{};
    int copiati = 0;
    int falliti = 0;
    /// A folder could not be created or its data root held no file.
    bool erroreCartella = false;
    /// The files that could not be copied, as source paths.
    QStringList nonCopiati;

    bool eseguito() const { return salvata[0] || salvata[1] || salvata[2]; }
    /// A folder was backed up and nothing failed.
    bool completo() const { return eseguito() && falliti == 0 && !erroreCartella; }
};

/// One backup run over p: at most one of the folders, the first due in the order 3, 2, 1
/// (folder 1 with an interval of 0 also on every automatic run). Asks through the
/// presenter when confirmation is on, and reports a folder it cannot use and the files it
/// could not copy. Folders and files it creates are readable by the user only. Relative
/// backup folders read CartellaDati, SuffissoPercorsiOk and NumAzienda.
EsitoSalvataggio EseguiSalvataggio(const ParametriSalvataggio& p, bool forzato);

/// The hook behind the main window's automatic runs: a run over parametriSalvataggio()
/// whose new dates go into the last-use state (saved with it at shut-down).
void SalvataggioPeriodico(bool forzato);

/// The message window a run shows its progress in.
struct MessaggiSalvataggio {
    /// Shows the list empty, titled. Installed by the shell's windows.
    std::function<void(const QString& titolo)> ApriMessaggiMemo;
    /// Adds a line. Installed by the shell's windows.
    std::function<void(const QString& testo)> AggiungiMessaggioMemo;
    /// Hides the list. Installed by the shell's windows.
    std::function<void()> ChiudiMessaggiMemo;
};

MessaggiSalvataggio& messaggiSalvataggio();

/// The backup folders of a run: "." relative ones in the data folder (with the company
/// suffix when that is on); with Cartella3Mensile 1 folder 3 gets "-" and the short name
/// of the working month.
std::array<QString, 3> CartelleSalvataggio(const ParametriSalvataggio& p);

/// True when the extension (2 or 3 characters, case ignored) keeps the file out of a
/// backup; accessory files (PDF, SV0..SV9 ...) pass only when accessori is set.
bool EstensioneEsclusaBackup(const QString& nome, bool accessori);

/// Whether accessory files (or, with SalvaFotoArchivi, photos) go into a copy of this
/// kind: 3 folder 1, 2 folders 2 and 3, 0 photos and HL files.
bool AccessoriAmmessi(int tipo, int impostazione);

/// The historic-archive folder of a document type (1..7, 30) under the invoice folder; the
/// document store names it when installed, else the types' default names are used.
QString NomeArchivioStorico(int tipoDocumento, int TipoArchivioStorico);

/// The document types whose historic archive a backup copies, in order.
std::vector<int> TipiArchivioStorico(int TipoArchivioStorico);

}  // namespace shell
